// Preloaded into the player by tests that look at it while libmpv is still loading: a load of
// libmpv waits ZIRBEL_TEST_MPV_LOAD_DELAY_MS milliseconds before it starts.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" void *dlopen(const char *file, int mode)
{
    using Load = void *(*)(const char *, int);
    static const Load load = reinterpret_cast<Load>(dlsym(RTLD_NEXT, "dlopen"));
    const char *delay = std::getenv("ZIRBEL_TEST_MPV_LOAD_DELAY_MS");
    if (file && delay && std::strstr(file, "libmpv")) {
        const long ms = std::atol(delay);
        const timespec pause{ms / 1000, (ms % 1000) * 1000000L};
        nanosleep(&pause, nullptr);
    }
    return load(file, mode);
}
