/*
 * Drives EKVBuffer through its three kinds of storage: heap blocks it allocates, caller memory it
 * is attached to, and named shared memory. Each test calls AllocateBuffer or AttachBuffer, then
 * reads back pointer, size, alignment, name and data window to see what the call left behind. The
 * calls answer 2 for success, -2 when storage could not be provided as asked and -4 when the data
 * window does not fit. Ownership runs through the whole suite: new storage replaces the old, and
 * attached memory stays the caller's.
 */
#include "ekvstuff/common/EKVBuffer.h"

#include "ekvstuff/system/EKVMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

// Supplies a share name private to one test. The process id keeps parallel test runs apart and the
// tag keeps tests within one process apart. Declare it before the buffers that use it, so that
// they are destroyed first and the name is unlinked last.
class TestShare
{
public:
    explicit TestShare(const char* tag)
        : mName("EKVBufferTest." + std::to_string(getpid()) + "." + tag), mObject("/Global\\" + mName)
    {
        // An object left by a crashed run whose process id has come round again would otherwise be
        // opened in place of a fresh one.
        shm_unlink(mObject.c_str());
    }
    ~TestShare() { shm_unlink(mObject.c_str()); }
    const char* Name() const { return mName.c_str(); }

private:
    // Must stay declared ahead of mObject, whose initializer reads it; members are initialized in
    // declaration order.
    std::string mName;
    std::string mObject;
};

// Checks the full empty state, which includes a null name and a zero size. A zero-size share keeps
// its name and a null attachment keeps its size, so neither of those would pass here.
void ExpectEmpty(const EKVBuffer& buffer)
{
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 0u);
    EXPECT_EQ(buffer.GetBufferAlignment(), 0u);
    EXPECT_EQ(buffer.GetBufferName(), nullptr);
    EXPECT_EQ(buffer.GetDataOffset(), 0u);
    EXPECT_EQ(buffer.GetDataSize(), 0u);
}

} // namespace

TEST(EKVBuffer, NewBufferIsEmpty)
{
    EKVBuffer buffer;
    ExpectEmpty(buffer);
}

TEST(EKVBuffer, PlainAllocationGivesTheSizeAsked)
{
    EKVBuffer buffer;
    ASSERT_EQ(buffer.AllocateBuffer(1000, 0, nullptr), 2);
    ASSERT_NE(buffer.GetBuffer(), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 1000u);
    EXPECT_EQ(buffer.GetBufferName(), nullptr);
    EXPECT_GE(buffer.GetBufferAlignment(), 1u);
    EXPECT_EQ(buffer.GetDataOffset(), 0u);
    EXPECT_EQ(buffer.GetDataSize(), 0u);
    // Touches the whole requested span, so a block shorter than reported shows up under a memory
    // checker.
    std::memset(buffer.GetBuffer(), 0x11, 1000);
}

TEST(EKVBuffer, PlainAllocationOfZeroFailsAndLeavesTheBufferEmpty)
{
    EKVBuffer buffer;
    // Starts from a buffer that holds storage, so the failing call below also proves that the old
    // 64 bytes are given up rather than kept.
    ASSERT_EQ(buffer.AllocateBuffer(64, 0, nullptr), 2);
    EXPECT_EQ(buffer.AllocateBuffer(0, 0, nullptr), -2);
    ExpectEmpty(buffer);
}

TEST(EKVBuffer, AlignedAllocationUpTo4096Succeeds)
{
    for (uint64_t alignment : {16ull, 256ull, 4096ull})
    {
        SCOPED_TRACE(alignment);
        EKVBuffer buffer;
        ASSERT_EQ(buffer.AllocateBuffer(5000, alignment, nullptr), 2);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetBuffer()) % alignment, 0u);
        EXPECT_GE(buffer.GetBufferAlignment(), alignment);
        EXPECT_EQ(buffer.GetBufferSize(), 5000u);
        std::memset(buffer.GetBuffer(), 0x22, 5000);
    }

    EKVBuffer page;
    ASSERT_EQ(page.AllocateBuffer(100, 4096, nullptr), 2);
    // A page-aligned block reports exactly 4096 even if its address happens to be aligned more
    // strictly, because the reported value stops there.
    EXPECT_EQ(page.GetBufferAlignment(), 4096u);
}

TEST(EKVBuffer, AlignmentAbove4096CannotBeConfirmedAndFails)
{
    EKVBuffer buffer;
    // The reported alignment tops out at 4096, so a request for 8192 can never be matched by it,
    // wherever the block lands.
    EXPECT_EQ(buffer.AllocateBuffer(100, 8192, nullptr), -2);
    ExpectEmpty(buffer);
}

TEST(EKVBuffer, AchievedAlignmentIsTheLargestPowerOfTwoUpTo4096)
{
    // The base is aligned to 8192, so the offset alone decides the alignment of each address
    // tried. Offset 24 is 16 + 8 and gives 8; 6144 is 4096 + 2048 and gives 2048; offset 0 would
    // allow 8192 but is capped at 4096.
    std::unique_ptr<uint8_t, void (*)(void*)> base(
        static_cast<uint8_t*>(EKVMemory::AllocateAligned(16384, 8192)), EKVMemory::FreeAligned);
    ASSERT_NE(base, nullptr);
    struct Case
    {
        uint64_t offset;
        uint64_t alignment;
    };
    const Case cases[] = {{0, 4096}, {1, 1},       {2, 2},       {6, 2},       {8, 8},
                          {24, 8},   {1024, 1024}, {2048, 2048}, {4096, 4096}, {6144, 2048}};
    EKVBuffer buffer;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset);
        ASSERT_EQ(buffer.AttachBuffer(base.get() + c.offset, 100), 2);
        EXPECT_EQ(buffer.GetBufferAlignment(), c.alignment);
    }
    buffer.FreeBuffer();
}

TEST(EKVBuffer, DataWindowOutsideTheBufferIsReportedButKept)
{
    EKVBuffer buffer;
    ASSERT_EQ(buffer.AllocateBuffer(1000, 0, nullptr), 2);

    // The error does not undo the change: the rejected size is stored, so a caller that ignores
    // the result is left with a window past the end.
    EXPECT_EQ(buffer.SetDataSize(1001), -4);
    EXPECT_EQ(buffer.GetDataSize(), 1001u);
    EXPECT_EQ(buffer.SetDataSize(1000), 2);
    EXPECT_EQ(buffer.GetDataSize(), 1000u);

    // Offset and size together must fit.
    EXPECT_EQ(buffer.SetDataOffset(1), -4);
    EXPECT_EQ(buffer.GetDataOffset(), 1u);
    EXPECT_EQ(buffer.SetDataSize(999), 2);
    EXPECT_EQ(buffer.GetData(), static_cast<uint8_t*>(buffer.GetBuffer()) + 1);

    // A window so large it would wrap around is still outside.
    EXPECT_EQ(buffer.SetDataSize(UINT64_MAX), -4);
    EXPECT_EQ(buffer.SetDataSize(10), 2);
    // With a size of 10 the 64-bit sum wraps round to 4, which a plain comparison of offset plus
    // size against 1000 would accept.
    EXPECT_EQ(buffer.SetDataOffset(UINT64_MAX - 5), -4);
}

TEST(EKVBuffer, NewStorageResetsTheDataWindow)
{
    EKVBuffer buffer;
    ASSERT_EQ(buffer.AllocateBuffer(1000, 0, nullptr), 2);
    buffer.SetDataOffset(10);
    buffer.SetDataSize(20);
    ASSERT_EQ(buffer.AllocateBuffer(2000, 64, nullptr), 2);
    EXPECT_EQ(buffer.GetBufferSize(), 2000u);
    EXPECT_EQ(buffer.GetDataOffset(), 0u);
    EXPECT_EQ(buffer.GetDataSize(), 0u);
}

TEST(EKVBuffer, AttachedMemoryIsNeverReleasedByTheBuffer)
{
    auto* memory = new uint8_t[256];
    std::memset(memory, 0x6B, 256);
    {
        EKVBuffer buffer;
        ASSERT_EQ(buffer.AttachBuffer(memory, 256), 2);
        EXPECT_EQ(buffer.GetBuffer(), memory);
        EXPECT_EQ(buffer.GetBufferSize(), 256u);
        EXPECT_EQ(buffer.GetBufferName(), nullptr);
        // Re-attaching and freeing release only what the buffer owns.
        ASSERT_EQ(buffer.AttachBuffer(memory, 128), 2);
        EXPECT_EQ(buffer.FreeBuffer(), 2);
        ExpectEmpty(buffer);
        // Leaves the memory attached at the end of the scope, so the destructor is covered as well
        // as FreeBuffer.
        ASSERT_EQ(buffer.AttachBuffer(memory, 256), 2);
    }
    for (int i = 0; i < 256; i++)
    {
        ASSERT_EQ(memory[i], 0x6B);
    }
    // Had the buffer released it, this would be a second release.
    delete[] memory;
}

TEST(EKVBuffer, AttachingReleasesOwnedStorage)
{
    uint8_t outside[64] = {};
    EKVBuffer buffer;
    ASSERT_EQ(buffer.AllocateBuffer(1000, 0, nullptr), 2);
    ASSERT_EQ(buffer.AttachBuffer(outside, sizeof(outside)), 2);
    EXPECT_EQ(buffer.GetBuffer(), outside);
}

TEST(EKVBuffer, AttachingNullGivesAnEmptyBufferOfTheGivenSize)
{
    EKVBuffer buffer;
    // The size is stored even though there is no memory behind it, so a nonzero size does not
    // prove that the pointer can be used.
    ASSERT_EQ(buffer.AttachBuffer(nullptr, 100), 2);
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 100u);
    EXPECT_EQ(buffer.GetBufferAlignment(), 0u);
}

TEST(EKVBuffer, SwappedBuffersExchangeStorageAndDataAndEachReleasesWhatItThenOwns)
{
    uint8_t outside[64] = {};
    auto owned = std::make_unique<EKVBuffer>();
    auto attached = std::make_unique<EKVBuffer>();
    ASSERT_EQ(owned->AllocateBuffer(5000, 256, nullptr), 2);
    // Remembers the address so that the swap can be shown to move the block itself rather than
    // copy its contents.
    void* const storage = owned->GetBuffer();
    ASSERT_EQ(owned->SetDataOffset(100), 2);
    ASSERT_EQ(owned->SetDataSize(4000), 2);
    ASSERT_EQ(attached->AttachBuffer(outside, sizeof(outside)), 2);
    ASSERT_EQ(attached->SetDataSize(48), 2);

    owned->Swap(*attached);
    EXPECT_EQ(owned->GetBuffer(), outside);
    EXPECT_EQ(owned->GetBufferSize(), 64u);
    EXPECT_EQ(owned->GetDataOffset(), 0u);
    EXPECT_EQ(owned->GetDataSize(), 48u);
    EXPECT_EQ(attached->GetBuffer(), storage);
    EXPECT_EQ(attached->GetBufferSize(), 5000u);
    EXPECT_GE(attached->GetBufferAlignment(), 256u);
    EXPECT_EQ(attached->GetDataOffset(), 100u);
    EXPECT_EQ(attached->GetDataSize(), 4000u);
    EXPECT_EQ(attached->GetData(), static_cast<uint8_t*>(storage) + 100);

    // The outside memory is a stack array and the storage an aligned block: releasing either the wrong way
    // fails under the sanitizers.
    owned.reset();
    attached.reset();
}

TEST(EKVBuffer, SharedBuffersOfOneNameShareStorage)
{
    TestShare share("shared");
    EKVBuffer first;
    EKVBuffer second;
    ASSERT_EQ(first.AllocateBuffer(100, 0, share.Name()), 2);
    ASSERT_EQ(second.AllocateBuffer(100, 0, share.Name()), 2);

    // A share is sized in whole pages, so 100 bytes become 4096, and the last byte of the page is
    // usable below.
    EXPECT_EQ(first.GetBufferSize(), 4096u);
    EXPECT_EQ(first.GetBufferAlignment(), 4096u);
    ASSERT_NE(first.GetBufferName(), nullptr);
    EXPECT_STREQ(first.GetBufferName(), share.Name());
    // Compares addresses, not text: the buffer holds its own copy of the name and does not depend
    // on the caller's string.
    EXPECT_NE(first.GetBufferName(), share.Name());
    // Both buffers see the same address within one process, so the view has to outlive whichever
    // of them lets go first.
    EXPECT_EQ(second.GetBuffer(), first.GetBuffer());

    static_cast<uint8_t*>(first.GetBuffer())[4095] = 0x99;
    EXPECT_EQ(static_cast<uint8_t*>(second.GetBuffer())[4095], 0x99);

    // Releasing one leaves the other's view in place.
    first.FreeBuffer();
    ExpectEmpty(first);
    EXPECT_EQ(static_cast<uint8_t*>(second.GetBuffer())[4095], 0x99);
}

TEST(EKVBuffer, SharedBufferOfZeroSizeIsEmptyButSucceeds)
{
    TestShare share("zero");
    EKVBuffer buffer;
    // Unlike a plain allocation of zero, which fails with -2, this succeeds and keeps the name
    // while having no memory.
    ASSERT_EQ(buffer.AllocateBuffer(0, 0, share.Name()), 2);
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 0u);
    EXPECT_STREQ(buffer.GetBufferName(), share.Name());
}

TEST(EKVBuffer, EmptyShareNameMeansPlainStorage)
{
    EKVBuffer buffer;
    ASSERT_EQ(buffer.AllocateBuffer(100, 0, ""), 2);
    // A size of exactly 100 tells plain storage from a share, which would have been rounded up to
    // 4096.
    EXPECT_EQ(buffer.GetBufferSize(), 100u);
    EXPECT_EQ(buffer.GetBufferName(), nullptr);
}
