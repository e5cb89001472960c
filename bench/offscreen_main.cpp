// main() of the benchmarks of windows: an application on the offscreen platform (unless
// another is asked for), then every benchmark the program holds, then what they hold
// destroyed before the application.
#include "offscreen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::function<void()>> &endings()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}

} // namespace

void zirbel::bench::beforeTheApplicationEnds(std::function<void()> action)
{
    endings().push_back(std::move(action));
}

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto action = endings().rbegin(); action != endings().rend(); ++action)
        (*action)();
    endings().clear();
    return 0;
}
