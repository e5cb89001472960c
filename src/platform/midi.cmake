# MIDI files made into sound with libfluidsynth and a General MIDI soundfont, for the engine.
#
# libfluidsynth is not linked: the synthesizer loads it when the first MIDI file opens (see
# midisynth.cpp), so a start does not load it and the thirty libraries it brings along. Its
# header gives the types; the file to load is its soname, read from the library pkg-config finds.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)

zirbel_soname(ZIRBEL_LIBFLUIDSYNTH_SONAME fluidsynth libfluidsynth.so.3 ${FLUIDSYNTH_LIBRARY_DIRS})

zirbel_add_library(zirbel_midi
    midisynth.cpp
    LINK zirbel_platform)
target_include_directories(zirbel_midi PRIVATE
    $<TARGET_PROPERTY:PkgConfig::FLUIDSYNTH,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(zirbel_midi PRIVATE
    $<TARGET_PROPERTY:PkgConfig::FLUIDSYNTH,INTERFACE_COMPILE_OPTIONS>)
target_compile_definitions(zirbel_midi PRIVATE
    ZIRBEL_LIBFLUIDSYNTH_SONAME="${ZIRBEL_LIBFLUIDSYNTH_SONAME}")
target_link_libraries(zirbel_midi PRIVATE ${CMAKE_DL_LIBS})
