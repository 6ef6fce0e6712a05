/*
 * Exercises an allocator that hands out address ranges from one pool and keeps its blocks, free
 * and used, in a single list. A manager has to be initialized first; after that blocks are
 * acquired, released and merged, and reset restores one free block of the full size. Calls answer
 * 2 on success, -107 before initialization, -11 for a bad argument or unknown start, and -16 when
 * no free block is large enough. Most tests compare the whole listing, so block order, sizes and
 * leftovers count as much as the returned start addresses.
 */
#include "vlk4/common/VLK4BufferMemoryMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The allocator is observed through its own listing: every block in list order, then an empty line.

namespace
{

// dump writes to standard output, so its text is caught there. Google Test allows one capture at a
// time, so this must not be called while another is running.
std::string Listing(VLK4BufferMemoryMgr& manager)
{
    testing::internal::CaptureStdout();
    manager.dump();
    return testing::internal::GetCapturedStdout();
}

// The text has to match dump character for character, with lower-case hexadecimal and no prefix.
// The end is inclusive: size 0x4000 at 0 ends at 3fff.
std::string Used(uint32_t size, uint32_t start, uint32_t end)
{
    char line[80];
    std::snprintf(line, sizeof(line), "USED: size=%x start=%x end=%x\n", size, start, end);
    return line;
}

std::string Free(uint32_t size, uint32_t start, uint32_t end)
{
    char line[80];
    std::snprintf(line, sizeof(line), "FREE: size=%x start=%x end=%x\n", size, start, end);
    return line;
}

} // namespace

TEST(VLK4BufferMemoryMgrTest, NewManagerRefusesEverythingButInitialize)
{
    VLK4BufferMemoryMgr manager;
    // An unlikely start value shows that a refused request leaves the caller's variable alone.
    // Later tests use 1234 the same way.
    unsigned start = 1234;
    EXPECT_EQ(manager.acquireBlock(0x4000, 1, start), -107);
    EXPECT_EQ(start, 1234u);
    EXPECT_EQ(manager.releaseBlock(0), -107);
    EXPECT_EQ(manager.reset(), -107);
    EXPECT_EQ(Listing(manager), "\n");
    EXPECT_EQ(manager.initialize(0), -11);
    // The refused size 0 has not initialized the manager, so reset still answers -107.
    EXPECT_EQ(manager.reset(), -107);
    EXPECT_EQ(manager.initialize(0x100000), 2);
    EXPECT_EQ(Listing(manager), Free(0x100000, 0, 0xFFFFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, BlocksAreRoundedPastTheNextBoundaryAndTakenFirstFit)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned first = 99;
    EXPECT_EQ(manager.acquireBlock(0x4000, 2, first), 2);
    EXPECT_EQ(first, 0u);
    unsigned second = 99;
    // One byte less than 0x4000 fits a single 0x4000 unit, while 0x4000 itself already takes two.
    // The first request therefore used 2 x 0x8000 = 0x10000, which is where this one starts.
    EXPECT_EQ(manager.acquireBlock(0x3FFF, 1, second), 2);
    EXPECT_EQ(second, 0x10000u);
    // The free block keeps its place at the head of the list and shrinks from the front; used
    // blocks are added at the end. What remains is 0x100000 - 0x14000 = 0xEC000.
    EXPECT_EQ(Listing(manager), Free(0xEC000, 0x14000, 0xFFFFF) + Used(0x10000, 0, 0xFFFF) +
                                    Used(0x4000, 0x10000, 0x13FFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, RoundingOfEachBlock)
{
    struct Case
    {
        unsigned size, count, taken;
    };
    // Each block takes the next multiple of 0x4000 above its size, even when the size is already a
    // multiple, and the count is applied after that rounding. 0x8000 becomes 0xC000, and three of
    // them take 0x24000. Rounding the product instead would give 0x18000 + 0x4000 = 0x1C000. Size
    // 0 still costs one unit per block, so four take 0x10000.
    const Case cases[] = {
        {0, 1, 0x4000},      {1, 1, 0x4000},       {0x3FFF, 1, 0x4000}, {0x4000, 1, 0x8000},
        {0x4001, 1, 0x8000}, {0x8000, 3, 0x24000}, {0, 4, 0x10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        VLK4BufferMemoryMgr manager;
        ASSERT_EQ(manager.initialize(0x100000), 2);
        unsigned start = 99;
        ASSERT_EQ(manager.acquireBlock(c.size, c.count, start), 2);
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(Listing(manager),
                  Free(0x100000 - c.taken, c.taken, 0xFFFFF) + Used(c.taken, 0, c.taken - 1) + "\n");
    }
}

TEST(VLK4BufferMemoryMgrTest, ReleasingMergesNeighboursInEitherOrder)
{
    // Releasing a first leaves the middle block to join free space on both sides; releasing b
    // first lets the free space grow downwards. Both have to end in one block.
    for (bool firstFirst : {true, false})
    {
        SCOPED_TRACE(firstFirst);
        VLK4BufferMemoryMgr manager;
        ASSERT_EQ(manager.initialize(0x100000), 2);
        unsigned a = 0;
        unsigned b = 0;
        ASSERT_EQ(manager.acquireBlock(0x4000, 2, a), 2);
        ASSERT_EQ(manager.acquireBlock(0x3FFF, 1, b), 2);
        EXPECT_EQ(manager.releaseBlock(firstFirst ? a : b), 2);
        EXPECT_EQ(manager.releaseBlock(firstFirst ? b : a), 2);
        EXPECT_EQ(Listing(manager), Free(0x100000, 0, 0xFFFFF) + "\n");
    }
}

TEST(VLK4BufferMemoryMgrTest, ReleasedHoleIsReusedFirstFit)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    ASSERT_EQ(manager.acquireBlock(0x7000, 1, a), 2); // 0x8000 at 0
    ASSERT_EQ(manager.acquireBlock(0x7000, 1, b), 2); // 0x8000 at 0x8000
    ASSERT_EQ(b, 0x8000u);
    ASSERT_EQ(manager.releaseBlock(a), 2);
    // The list is in creation order: the large free block comes first and takes the request.
    ASSERT_EQ(manager.acquireBlock(0x1000, 1, c), 2);
    EXPECT_EQ(c, 0x10000u);
    // The rest of the large block, exactly: from now on only the hole is left.
    unsigned d = 0;
    // 0xE8000 is rounded up to 0xEC000, which is just what lies between 0x14000 and the end of the
    // pool at 0x100000.
    ASSERT_EQ(manager.acquireBlock(0xE8000, 1, d), 2);
    EXPECT_EQ(d, 0x14000u);
    unsigned e = 0;
    ASSERT_EQ(manager.acquireBlock(0x7FFF, 1, e), 2);
    EXPECT_EQ(e, 0u);
    unsigned f = 1234;
    // Even size 0 needs 0x4000, and nothing is free any more.
    EXPECT_EQ(manager.acquireBlock(0, 1, f), -16);
    EXPECT_EQ(f, 1234u);
}

TEST(VLK4BufferMemoryMgrTest, UsingUpAFreeBlockLeavesItWithSizeZeroUntilReleased)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned a = 0;
    unsigned b = 0;
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, a), 2);  // 0x8000 at 0
    ASSERT_EQ(manager.acquireBlock(0xF4000, 1, b), 2); // the remaining 0xF8000
    EXPECT_EQ(b, 0x8000u);
    // An empty free block has its end one below its start, here 0x100000 and 0xFFFFF. It stays in
    // the list but cannot serve a request, not even one of size 0.
    EXPECT_EQ(Listing(manager),
              Free(0, 0x100000, 0xFFFFF) + Used(0x8000, 0, 0x7FFF) + Used(0xF8000, 0x8000, 0xFFFFF) + "\n");
    unsigned c = 1234;
    EXPECT_EQ(manager.acquireBlock(0, 1, c), -16);
    EXPECT_EQ(c, 1234u);

    EXPECT_EQ(manager.releaseBlock(b), 2);
    // The empty block at 0x100000 touches the end of b, so the two merge and the result stands at
    // the head of the list, where the empty block was.
    EXPECT_EQ(Listing(manager), Free(0xF8000, 0x8000, 0xFFFFF) + Used(0x8000, 0, 0x7FFF) + "\n");
    EXPECT_EQ(manager.releaseBlock(a), 2);
    EXPECT_EQ(Listing(manager), Free(0x100000, 0, 0xFFFFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, TooLargeRequestsFindNothing)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned start = 1234;
    EXPECT_EQ(manager.acquireBlock(0x100000, 1, start), -16);  // needs 0x104000
    EXPECT_EQ(manager.acquireBlock(0x4000, 0x21, start), -16); // 0x108000
    EXPECT_EQ(start, 1234u);
    EXPECT_EQ(Listing(manager), Free(0x100000, 0, 0xFFFFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, RequestsBeyondThirtyTwoBitsDoNotWrap)
{
    struct Case
    {
        unsigned size, count;
    };
    // Each of these wraps round to a small request in 32-bit arithmetic.
    const Case cases[] = {
        {0x4000, 0x20000},    // 0x8000 x 0x20000 = 2^32, 0 when wrapped
        {0x4000, 0x20001},    // 2^32 + 0x8000, 0x8000 when wrapped
        {0xFFFFFFFF, 1},      // rounds up to 2^32
        {0xFFFFC000, 1},      // rounds up to 2^32 as well
        {0x80000000, 2},      // 2 x 0x80004000
        {0x1000, 0xFFFFFFFF}, // 0x4000 x (2^32 - 1)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.count);
        VLK4BufferMemoryMgr manager;
        // The pool is as large as 32 bits can express, so a request that wrapped round would find
        // room and fail the test. The last address is 0xFFFFFFFE, as the size is one short of
        // 2^32.
        ASSERT_EQ(manager.initialize(0xFFFFFFFF), 2);
        unsigned start = 1234;
        EXPECT_EQ(manager.acquireBlock(c.size, c.count, start), -16);
        EXPECT_EQ(start, 1234u);
        EXPECT_EQ(Listing(manager), Free(0xFFFFFFFF, 0, 0xFFFFFFFE) + "\n");
    }
    // The largest request that fits in 32 bits is still served.
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0xFFFFFFFF), 2);
    unsigned start = 1234;
    // 0xFFFFBFFF rounds up to 0xFFFFC000, which leaves 0x3FFF. That is less than one unit, so the
    // rest can serve no further request.
    EXPECT_EQ(manager.acquireBlock(0xFFFFBFFF, 1, start), 2);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(Listing(manager),
              Free(0x3FFF, 0xFFFFC000, 0xFFFFFFFE) + Used(0xFFFFC000, 0, 0xFFFFBFFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, CountZeroIsRefused)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned start = 1234;
    // A count of 0 is an invalid argument, -11, and not a lack of room, -16.
    EXPECT_EQ(manager.acquireBlock(0x4000, 0, start), -11);
    EXPECT_EQ(start, 1234u);
    EXPECT_EQ(Listing(manager), Free(0x100000, 0, 0xFFFFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, ReleasingAnUnknownStartChangesNothing)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned a = 0;
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, a), 2);
    const std::string before = Listing(manager);
    // 1, 0x4000 and 0x7FFF lie inside the used block, the last two values beyond the pool. Only
    // the exact start names a block. 0x8000 is left out because the free block starts there, and
    // releasing a free block succeeds.
    for (unsigned start : {1u, 0x4000u, 0x7FFFu, 0x100000u + 1, 0xFFFFFFFFu})
    {
        EXPECT_EQ(manager.releaseBlock(start), -11) << start;
    }
    EXPECT_EQ(Listing(manager), before);
}

TEST(VLK4BufferMemoryMgrTest, ReleaseFreesTheUsedBlockWhereAnEmptyFreeBlockSharesItsStart)
{
    // A hole used up completely keeps, as an empty free block, the start of the block after it.
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x20000), 2);
    unsigned a = 0;
    unsigned b = 0;
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, a), 2);  // 0x8000 at 0
    ASSERT_EQ(manager.acquireBlock(0x14000, 1, b), 2); // 0x18000 at 0x8000, the rest
    ASSERT_EQ(manager.releaseBlock(a), 2);
    unsigned c = 0;
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, c), 2); // the hole again, used up
    ASSERT_EQ(c, 0u);
    EXPECT_EQ(Listing(manager), Free(0, 0x20000, 0x1FFFF) + Free(0, 0x8000, 0x7FFF) +
                                    Used(0x18000, 0x8000, 0x1FFFF) + Used(0x8000, 0, 0x7FFF) + "\n");

    // Both the empty free block and b start at 0x8000, and the empty one comes first in the list.
    // Stopping at the first match would report success and leave b in use. Once b is free, it
    // absorbs both empty blocks.
    EXPECT_EQ(manager.releaseBlock(b), 2);
    EXPECT_EQ(Listing(manager), Free(0x18000, 0x8000, 0x1FFFF) + Used(0x8000, 0, 0x7FFF) + "\n");
    EXPECT_EQ(manager.releaseBlock(c), 2);
    EXPECT_EQ(Listing(manager), Free(0x20000, 0, 0x1FFFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, ReleasingAFreeBlockAgainSucceedsAndChangesNothing)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned a = 0;
    unsigned b = 0;
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, a), 2);
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, b), 2);
    ASSERT_EQ(manager.releaseBlock(a), 2);
    const std::string before = Listing(manager);
    // The start still names a listed block, so this answers 2, unlike an unknown start.
    EXPECT_EQ(manager.releaseBlock(a), 2);
    EXPECT_EQ(Listing(manager), before);
}

TEST(VLK4BufferMemoryMgrTest, FreeBlockBetweenUsedBlocksStaysApart)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, a), 2);
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, b), 2);
    ASSERT_EQ(manager.acquireBlock(0x4000, 1, c), 2);
    ASSERT_EQ(manager.releaseBlock(b), 2);
    // False means that no two free blocks touched, so nothing was merged.
    EXPECT_FALSE(manager.mergeFree()); // b lies between two used blocks
    manager.defrag();
    // A released block keeps its place in the list, between a and c, so the list is not in address
    // order.
    EXPECT_EQ(Listing(manager), Free(0xE8000, 0x18000, 0xFFFFF) + Used(0x8000, 0, 0x7FFF) +
                                    Free(0x8000, 0x8000, 0xFFFF) + Used(0x8000, 0x10000, 0x17FFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, ResetReleasesEverythingAndInitializeStartsAgain)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    unsigned a = 0;
    ASSERT_EQ(manager.acquireBlock(0x4000, 3, a), 2);
    EXPECT_EQ(manager.reset(), 2);
    EXPECT_EQ(Listing(manager), Free(0x100000, 0, 0xFFFFF) + "\n");

    // This block is still in use when initialize is called below; the old list is dropped with it
    // and the new size takes over.
    ASSERT_EQ(manager.acquireBlock(0x4000, 3, a), 2);
    EXPECT_EQ(manager.initialize(0x40000), 2);
    EXPECT_EQ(Listing(manager), Free(0x40000, 0, 0x3FFFF) + "\n");
    // A refused size keeps what there was.
    EXPECT_EQ(manager.initialize(0), -11);
    EXPECT_EQ(Listing(manager), Free(0x40000, 0, 0x3FFFF) + "\n");
}

TEST(VLK4BufferMemoryMgrTest, EraseLeavesAnInitialisedManagerWithNothingToHandOut)
{
    VLK4BufferMemoryMgr manager;
    ASSERT_EQ(manager.initialize(0x100000), 2);
    // erase empties the list but the manager stays initialized and remembers its size. Requests
    // therefore fail with -16 and not -107, releases with -11, and reset can bring back the full
    // 0x100000.
    manager.erase();
    EXPECT_EQ(Listing(manager), "\n");
    unsigned start = 1234;
    EXPECT_EQ(manager.acquireBlock(0x4000, 1, start), -16);
    EXPECT_EQ(manager.releaseBlock(0), -11);
    EXPECT_EQ(manager.reset(), 2);
    EXPECT_EQ(Listing(manager), Free(0x100000, 0, 0xFFFFF) + "\n");
}
