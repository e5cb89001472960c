# The libmpv media engine. mpv draws into an X window of the engine's own, which the engine
# places inside the player's video window through xcb.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

zirbel_add_library(zirbel_mpv
    mpvengine.cpp
    LINK zirbel_platform)
target_link_libraries(zirbel_mpv PRIVATE PkgConfig::MPV PkgConfig::XCB)
