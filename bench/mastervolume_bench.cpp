// The master volume's calls on the sound server of the environment (tools/headless-session
// gives a private one): a set and a read over the kept connection, as a dragged slider makes
// them, and what a server that never answers costs: the first call its time-out, the calls
// after it while they are held off.
#include "platform/mastervolume.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using zirbel::platform::MasterVolume;

namespace {

void BM_SetOverTheKeptConnection(benchmark::State &state)
{
    MasterVolume mixer;
    int value = 0;
    for (auto _ : state) {
        if (!mixer.write(value))
            state.SkipWithError("the sound server refused the volume");
        value = (value + 300) % 65536;
    }
}
BENCHMARK(BM_SetOverTheKeptConnection)->Unit(benchmark::kMicrosecond);

void BM_ReadOverTheKeptConnection(benchmark::State &state)
{
    MasterVolume mixer;
    for (auto _ : state) {
        if (!mixer.read())
            state.SkipWithError("the volume could not be read");
    }
}
BENCHMARK(BM_ReadOverTheKeptConnection)->Unit(benchmark::kMicrosecond);

// A socket that takes connections and never answers, in place of the server.
class SilentServer
{
public:
    SilentServer()
    {
        char folder[] = "/tmp/zirbel-silent-XXXXXX";
        if (!::mkdtemp(folder))
            return;
        m_path = std::string(folder) + "/native";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            ::listen(m_fd, 1024);
        m_saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
        ::setenv("PULSE_SERVER", ("unix:" + m_path).c_str(), 1);
    }
    ~SilentServer()
    {
        ::setenv("PULSE_SERVER", m_saved.c_str(), 1);
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(m_path.c_str());
        ::rmdir(m_path.substr(0, m_path.rfind('/')).c_str());
    }

private:
    int m_fd = -1;
    std::string m_path;
    std::string m_saved;
};

// Each iteration a new mixer's first call: it waits for the answer until the time-out.
void BM_FirstCallToASilentServer(benchmark::State &state)
{
    const SilentServer silent;
    for (auto _ : state) {
        MasterVolume mixer;
        if (mixer.read())
            state.SkipWithError("the silent server answered");
    }
}
BENCHMARK(BM_FirstCallToASilentServer)->Unit(benchmark::kMillisecond)->Iterations(5);

// The calls after that time-out, while they are held off.
void BM_HeldOffCall(benchmark::State &state)
{
    const SilentServer silent;
    MasterVolume mixer;
    mixer.read();
    for (auto _ : state) {
        if (mixer.write(30000))
            state.SkipWithError("the silent server took the volume");
    }
}
BENCHMARK(BM_HeldOffCall)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
