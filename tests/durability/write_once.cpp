// The kill test's driver: one write of a file the player keeps, again and again, each in a
// process of its own that the test kills.
//
//   durability_write_once WRITE FOLDER
//
// WRITE is a name of storedwrites.h ("tags", "options", ...), FOLDER holds the files as
// they stand before the write. The driver reads what the write needs once and says
// "ready". Then, for every line on its standard input, it forks a writer, which says
// "writing PID" and calls the writer; when the writer process has ended the driver says
// "exited N" (0: the write reported success, 1: a failure) or "killed". The ended writer
// is reaped only when the next line comes, so its PID stays its own until the test, which
// kills by that PID, has heard of its end. Exits with 2 on a wrong command line.
//
//   echo | durability_write_once tags /tmp/folder
#include "durability/storedwrites.h"

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char **argv)
{
    const auto write =
        argc == 3 ? zirbel::test::storedWriteNamed(QString::fromLocal8Bit(argv[1])) : std::nullopt;
    if (!write) {
        std::fprintf(stderr, "usage: %s tags|options|list|lyrics|associations FOLDER\n", argv[0]);
        return 2;
    }
    const auto run = zirbel::test::prepareWrite(*write, QFile::decodeName(argv[2]));
    std::puts("ready");
    std::fflush(stdout);

    pid_t writer = -1;
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        if (writer > 0)
            ::waitpid(writer, nullptr, 0);
        writer = ::fork();
        if (writer == 0) {
            std::printf("writing %d\n", int(::getpid()));
            std::fflush(stdout);
            ::_exit(run() ? 0 : 1);
        }
        siginfo_t end = {};
        if (writer < 0 || ::waitid(P_PID, id_t(writer), &end, WEXITED | WNOWAIT) != 0)
            std::puts("exited -1");
        else if (end.si_code == CLD_EXITED)
            std::printf("exited %d\n", end.si_status);
        else
            std::puts("killed");
        std::fflush(stdout);
    }
    if (writer > 0)
        ::waitpid(writer, nullptr, 0);
    return 0;
}
