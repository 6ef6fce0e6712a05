/*
 * Checks the bookkeeping behind allocating and freeing: each outstanding block takes one of a
 * fixed number of slots, and a missing slot is reported on stderr. The tests free what they
 * allocate, because a block left behind would take a slot that the filling test counts on.
 */
#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

TEST(VLK4MacMemory, The2049thOutstandingAllocationFailsUntilABlockIsFreed)
{
    std::vector<void*> blocks;
    for (uint32_t i = 0; i < cVLK4MemorySlotCount; i++)
    {
        void* block = VLK4Allocate(16);
        ASSERT_NE(block, nullptr) << i;
        blocks.push_back(block);
    }

    CaptureStderr();
    void* refused = VLK4Allocate(16);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(log.find("VLK4AllocateAligned: out of memory slots\n"), std::string::npos) << log;

    // One free opens exactly one slot. The aligned allocation takes it, so aligned and plain
    // blocks draw on the same slots and the next request is refused again.
    VLK4Free(blocks[1000]);
    void* again = VLK4AllocateAligned(64, 64);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % 64, 0u);
    // Replaces the stale pointer, so the loop below frees the new block and not the old address.
    blocks[1000] = again;
    EXPECT_EQ(VLK4Allocate(16), nullptr);

    for (void* block : blocks)
    {
        VLK4Free(block);
    }
}

TEST(VLK4MacMemory, FreeingAnUnknownAddressIsReportedAndChangesNothing)
{
    void* block = VLK4Allocate(32);
    ASSERT_NE(block, nullptr);
    int local = 0;

    CaptureStderr();
    VLK4Free(&local);
    // One byte into a live block is still unknown: only the exact address handed out is matched.
    VLK4FreeAligned(static_cast<char*>(block) + 1);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(log, "VLK4Free: can not find memory slot\nVLK4Free: can not find memory slot\n");

    // The block is still known: freeing it is silent, and only once.
    CaptureStderr();
    VLK4Free(block);
    EXPECT_EQ(GetCapturedStderr(), "");
    CaptureStderr();
    VLK4Free(block);
    EXPECT_EQ(GetCapturedStderr(), "VLK4Free: can not find memory slot\n");

    CaptureStderr();
    VLK4Free(nullptr);
    EXPECT_EQ(GetCapturedStderr(), "") << "null is ignored";
}

TEST(VLK4MacMemory, TheKernelHasNoSharedMemory)
{
    EXPECT_EQ(VLK4AllocateShared("EKVDebugShare", 4096), nullptr);
}
} // namespace
