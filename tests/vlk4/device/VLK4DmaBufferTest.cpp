/*
 * Takes one DMA buffer through growth, reuse, release and a fresh request, checking its start
 * address and reported size at each step.
 */
#include "vlk4/device/VLK4DmaBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{

TEST(VLK4DmaBufferTest, TheBufferIsPageAlignedAndGrowsOnlyWhenAskedForMore)
{
    VLK4DmaBuffer buffer;
    EXPECT_EQ(0u, buffer.GetSize());

    void* first = buffer.SetupAndGetBufferStart(10000);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 4096);
    EXPECT_EQ(10000u, buffer.GetSize());
    // The whole size is usable.
    std::memset(first, 0xA5, 10000);

    // As large or smaller: the same buffer.
    EXPECT_EQ(first, buffer.SetupAndGetBufferStart(10000));
    // The size stays 10000 after a request for 1, since it tells what the buffer holds and not
    // what was last asked for.
    EXPECT_EQ(first, buffer.SetupAndGetBufferStart(1));
    EXPECT_EQ(10000u, buffer.GetSize());

    // 12289 bytes exceed the 10000 held, and end one byte into a fourth page.
    void* larger = buffer.SetupAndGetBufferStart(3 * 4096 + 1);
    ASSERT_NE(nullptr, larger);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(larger) % 4096);
    EXPECT_EQ(3u * 4096 + 1, buffer.GetSize());
    std::memset(larger, 0x5A, 3 * 4096 + 1);

    // Size 0 frees it.
    EXPECT_EQ(nullptr, buffer.SetupAndGetBufferStart(0));
    EXPECT_EQ(0u, buffer.GetSize());
    void* again = buffer.SetupAndGetBufferStart(64);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(64u, buffer.GetSize());
}

} // namespace
