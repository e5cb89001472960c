# The libmpv media engine. mpv draws into an X window of the engine's own, which the engine
# places inside the player's video window through xcb.
#
# libmpv is not linked: the engine loads it when something is first played (see mpvlibrary.h),
# so a start does not load mpv and the libraries it brings along. Its header gives the types;
# the file to load is libmpv's soname, read here from the library that pkg-config finds.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

zirbel_soname(ZIRBEL_LIBMPV_SONAME mpv libmpv.so.2 ${MPV_LIBRARY_DIRS})

zirbel_add_library(zirbel_mpv
    mpvengine.cpp
    mpvlibrary.cpp
    LINK zirbel_platform)
target_include_directories(zirbel_mpv PRIVATE
    $<TARGET_PROPERTY:PkgConfig::MPV,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(zirbel_mpv PRIVATE
    $<TARGET_PROPERTY:PkgConfig::MPV,INTERFACE_COMPILE_OPTIONS>)
target_compile_definitions(zirbel_mpv PRIVATE ZIRBEL_LIBMPV_SONAME="${ZIRBEL_LIBMPV_SONAME}")
# The balance goes to the sound server as the volume of the player's streams (zirbel_mixer).
target_link_libraries(zirbel_mpv PRIVATE PkgConfig::XCB zirbel_mixer ${CMAKE_DL_LIBS})
