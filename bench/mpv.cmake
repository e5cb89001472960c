# Opening and starting a medium: on the player's engine and its command strings, and on
# libmpv used directly, the floor the player is measured against.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBMPV REQUIRED IMPORTED_TARGET mpv)
add_executable(bench_mpvengine mpvengine_bench.cpp)
target_link_libraries(bench_mpvengine PRIVATE zirbel_mpv benchmark::benchmark PkgConfig::LIBMPV)
