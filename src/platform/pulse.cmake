# The system master volume and the balance of the player's own streams through libpulse
# (PulseAudio, or PipeWire's pulse server).
#
# libpulse is not linked: it is loaded when the sound server is first asked for something (see
# pulselibrary.h), so a start that never asks loads neither it nor the libraries it brings.
# Its headers give the types; the file to load is libpulse's soname.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
zirbel_soname(ZIRBEL_LIBPULSE_SONAME pulse libpulse.so.0 ${PULSE_LIBRARY_DIRS})

zirbel_add_library(zirbel_mixer
    mastervolume.cpp
    pulselibrary.cpp
    streambalance.cpp
    LINK zirbel_platform)
target_include_directories(zirbel_mixer PRIVATE
    $<TARGET_PROPERTY:PkgConfig::PULSE,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(zirbel_mixer PRIVATE
    $<TARGET_PROPERTY:PkgConfig::PULSE,INTERFACE_COMPILE_OPTIONS>)
target_compile_definitions(zirbel_mixer PRIVATE ZIRBEL_LIBPULSE_SONAME="${ZIRBEL_LIBPULSE_SONAME}")
target_link_libraries(zirbel_mixer PRIVATE ${CMAKE_DL_LIBS})
