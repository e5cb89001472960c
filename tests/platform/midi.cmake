# MIDI files made into sound with the system's General MIDI soundfont; no display needed.
zirbel_add_test(platform_midi_tests midisynth_test.cpp LINK zirbel_midi)
