# The libmpv engine on a private display and sound server, with real media.
zirbel_add_test(platform_mpv_tests mpvengine_test.cpp HEADLESS TIMEOUT 300
    LINK zirbel_mpv zirbel_midi Qt6::Widgets)
