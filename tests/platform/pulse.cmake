# The master volume against the private sound server of a headless session.
zirbel_add_test(platform_mixer_tests mastervolume_test.cpp HEADLESS TIMEOUT 120 LINK zirbel_mixer)
