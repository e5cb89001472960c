# The system master volume through libpulse (PulseAudio, or PipeWire's pulse server).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)

zirbel_add_library(zirbel_mixer
    mastervolume.cpp
    LINK zirbel_platform)
target_link_libraries(zirbel_mixer PRIVATE PkgConfig::PULSE)
