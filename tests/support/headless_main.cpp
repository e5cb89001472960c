// main() of the tests that need a display and a sound server: one private session for the
// whole test program, stopped at its end even when tests fail.
#include "support/headlesssession.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    zirbel::test::HeadlessSession session;
    if (!session.start()) {
        std::fprintf(stderr, "could not start the private display and sound server\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    session.stop();
    return result;
}
