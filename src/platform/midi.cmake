# MIDI files made into sound with libfluidsynth and a General MIDI soundfont, for the engine.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)

zirbel_add_library(zirbel_midi
    midisynth.cpp
    LINK zirbel_platform)
target_link_libraries(zirbel_midi PRIVATE PkgConfig::FLUIDSYNTH)
