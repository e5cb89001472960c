// The first sound that reaches the sound server: records the default sink's monitor with a
// small fragment, starts a command, and prints how long after the command's start the first
// sample above a threshold arrived.
//
//   bench_firstsound TIMEOUT_S -- cmd args...    prints "<pid> <ms>" or "<pid> TIMEOUT"
//
// The command either is the player itself (launch to first sound) or something that asks a
// running player to play (a key press, an IPC message): the same moment is measured for
// every player. The command is not waited for; it keeps running after this program ends.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// 64 stereo frames of 16 bits: 1.45 ms at 44.1 kHz.
constexpr size_t kChunkBytes = 256;
// Over the dither and the encoder's edge; a tone reaches thousands at once.
constexpr int kThreshold = 200;

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: %s TIMEOUT_S -- cmd args...\n", argv[0]);
        return 2;
    }
    const double timeoutMs = std::atof(argv[1]) * 1e3;
    const pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 2};
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = kChunkBytes;
    int error = 0;
    pa_simple *rec = pa_simple_new(nullptr, "firstsound", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                                   "monitor", &spec, nullptr, &attr, &error);
    if (!rec) {
        std::fprintf(stderr, "firstsound: %s\n", pa_strerror(error));
        return 2;
    }
    // Whatever the sink played before the command is no answer to it: read until a quarter
    // second of silence has passed.
    int16_t buffer[kChunkBytes / 2];
    for (int quiet = 0; quiet < 172;) {
        if (pa_simple_read(rec, buffer, sizeof buffer, &error) < 0)
            return 2;
        bool silent = true;
        for (int16_t sample : buffer)
            silent = silent && std::abs(sample) <= kThreshold;
        quiet = silent ? quiet + 1 : 0;
    }
    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(2, 1);
        setsid();
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    for (;;) {
        if (pa_simple_read(rec, buffer, sizeof buffer, &error) < 0)
            return 2;
        const double t = nowMs() - t0;
        for (int16_t sample : buffer) {
            if (std::abs(sample) > kThreshold) {
                std::printf("%d %.1f\n", int(pid), t);
                return 0;
            }
        }
        if (t > timeoutMs)
            break;
        int status = 0;
        waitpid(pid, &status, WNOHANG); // a trigger command ends at once; reap it
    }
    std::printf("%d TIMEOUT\n", int(pid));
    return 1;
}
