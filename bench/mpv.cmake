# Opening and starting a medium on the libmpv engine.
add_executable(bench_mpvengine mpvengine_bench.cpp)
target_link_libraries(bench_mpvengine PRIVATE zirbel_mpv benchmark::benchmark)
