#pragma once

#include <functional>

// The benchmarks of windows (offscreen_main.cpp): what they hold is destroyed before the
// application, since a window cannot outlive it.
namespace zirbel::bench {

// Runs the action once the benchmarks have run, while the application still exists.
void beforeTheApplicationEnds(std::function<void()> action);

// The program's one fixture of type T: made at its first use, destroyed once the benchmarks
// have run, before the application.
template <typename T>
T &windowFixture()
{
    static T *const fixture = [] {
        auto *made = new T;
        beforeTheApplicationEnds([made] { delete made; });
        return made;
    }();
    return *fixture;
}

} // namespace zirbel::bench
