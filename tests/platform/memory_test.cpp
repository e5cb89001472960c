#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>

using zirbel::platform::returnFreedMemory;

// A large block freed and asked for again is still a mapping of its own, given back when it
// is freed; by default the first free would move the second block into the heap, which keeps
// it.
TEST(Memory, LargeBlocksStayInMappingsOfTheirOwnAfterOneWasFreed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address checker brings an allocator of its own";
#endif
    returnFreedMemory();
    const size_t size = 4 << 20;
    for (int round = 0; round < 2; ++round) {
        const size_t before = mallinfo2().hblkhd;
        void *volatile block = std::malloc(size); // volatile: kept by the optimizer
        ASSERT_NE(block, nullptr);
        EXPECT_GE(mallinfo2().hblkhd, before + size) << "round " << round;
        std::free(block);
        EXPECT_EQ(mallinfo2().hblkhd, before) << "round " << round;
    }
}
