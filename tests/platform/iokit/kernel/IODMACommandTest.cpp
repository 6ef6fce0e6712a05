/*
 * Exercises how a DMA command turns prepared memory into address and length segments for a device.
 * The fixture describes and prepares a 200,000-byte buffer; each test then makes a command,
 * attaches the descriptor and asks gen64IOVMSegments for segments. Offset and count work in both
 * directions there: the offset moves on past the bytes covered, and the count goes in as the room
 * in the array and comes out as the number of segments written. A command yields segments only for
 * a range prepared through it, either while attaching or by its own prepare.
 */
#include "platform/iokit/kernel/IODMACommand.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOMemoryDescriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
class IODMACommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The descriptor refers to this storage by address, so the vector must not be resized
        // while the descriptor is in use.
        mBuffer.assign(200000, 0);
        mDescriptor = IOMemoryDescriptor::withAddressRange(Base(), mBuffer.size(), kIODirectionIn,
                                                           IORegistry::ProcessTask());
        ASSERT_NE(mDescriptor, nullptr);
        ASSERT_EQ(mDescriptor->prepare(), kIOReturnSuccess);
    }

    void TearDown() override
    {
        // Balances the prepare in SetUp before the reference is dropped.
        mDescriptor->complete();
        mDescriptor->release();
    }

    uint64_t Base() const { return reinterpret_cast<uint64_t>(mBuffer.data()); }

    // A maximum segment size of 0 sets no limit, as the first test shows by getting 199,000 bytes
    // in one segment.
    static IODMACommand* Command(UInt64 maxSegment = 0, UInt8 bits = 64)
    {
        return IODMACommand::withSpecification(IODMACommand::OutputHost64, bits, maxSegment,
                                               IODMACommand::kMapped, 0, 4);
    }

    std::vector<uint8_t> mBuffer;
    IOMemoryDescriptor* mDescriptor = nullptr;
};

TEST_F(IODMACommandTest, APreparedRangeIsOneSegmentFromAnyOffset)
{
    IODMACommand* command = Command();
    ASSERT_NE(command, nullptr);
    // With true the whole range is prepared while attaching, so no separate prepare call is
    // needed.
    ASSERT_EQ(command->setMemoryDescriptor(mDescriptor, true), kIOReturnSuccess);
    EXPECT_EQ(command->getMemoryDescriptor(), mDescriptor);

    IODMACommand::Segment64 segments[4] = {};
    UInt64 offset = 1000;
    UInt32 count = 4;
    ASSERT_EQ(command->gen64IOVMSegments(&offset, segments, &count), kIOReturnSuccess);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(segments[0].fIOVMAddr, Base() + 1000);
    EXPECT_EQ(segments[0].fLength, mBuffer.size() - 1000);
    // The offset was advanced from 1000 by the 199,000 bytes covered, which is exactly the end of
    // the buffer.
    EXPECT_EQ(offset, mBuffer.size());

    // At the end nothing more; past it an overrun.
    count = 4;
    EXPECT_EQ(command->gen64IOVMSegments(&offset, segments, &count), kIOReturnSuccess);
    EXPECT_EQ(count, 0u);
    // One byte past the end is an error, unlike the end itself, which succeeds with no segments.
    offset = mBuffer.size() + 1;
    EXPECT_EQ(command->gen64IOVMSegments(&offset, segments, &count), kIOReturnOverrun);

    EXPECT_EQ(command->clearMemoryDescriptor(true), kIOReturnSuccess);
    EXPECT_EQ(command->getMemoryDescriptor(), nullptr);
    command->release();
}

TEST_F(IODMACommandTest, TheMaximumSegmentSizeCutsTheRange)
{
    IODMACommand* command = Command(61440);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->setMemoryDescriptor(mDescriptor, true), kIOReturnSuccess);
    IODMACommand::Segment64 segments[8] = {};
    UInt64 offset = 0;
    UInt32 count = 8;
    ASSERT_EQ(command->gen64IOVMSegments(&offset, segments, &count), kIOReturnSuccess);
    // 200,000 bytes: three full segments and the rest.
    ASSERT_EQ(count, 4u);
    for (UInt32 i = 0; i < 3; i++)
    {
        // The segments follow each other without a gap, each starting 61440 bytes after the one
        // before.
        EXPECT_EQ(segments[i].fIOVMAddr, Base() + 61440 * i);
        EXPECT_EQ(segments[i].fLength, 61440u);
    }
    // 3 * 61440 is 184,320, which leaves 15,680 bytes.
    EXPECT_EQ(segments[3].fLength, 200000u - 3 * 61440);
    command->release();
}

TEST_F(IODMACommandTest, SegmentsComeOnlyFromAPreparedPart)
{
    IODMACommand* command = Command();
    ASSERT_NE(command, nullptr);
    IODMACommand::Segment64 segment = {};
    UInt64 offset = 0;
    UInt32 count = 1;
    // No descriptor is attached yet.
    EXPECT_EQ(command->gen64IOVMSegments(&offset, &segment, &count), kIOReturnNotReady);
    ASSERT_EQ(command->setMemoryDescriptor(mDescriptor, false), kIOReturnSuccess);
    // Attached with false, the descriptor is known but no part of it is prepared through this
    // command.
    EXPECT_EQ(command->gen64IOVMSegments(&offset, &segment, &count), kIOReturnNotReady);

    // Prepares 8192 bytes from offset 4096, so segments exist for offsets 4096 up to 12288.
    ASSERT_EQ(command->prepare(4096, 8192), kIOReturnSuccess);
    offset = 0;
    // Offset 0 lies before the prepared part and counts as an overrun, as an offset past the end
    // does.
    EXPECT_EQ(command->gen64IOVMSegments(&offset, &segment, &count), kIOReturnOverrun);
    offset = 4096;
    count = 1;
    ASSERT_EQ(command->gen64IOVMSegments(&offset, &segment, &count), kIOReturnSuccess);
    // Offsets count from the start of the descriptor, not from the start of the prepared part.
    EXPECT_EQ(segment.fIOVMAddr, Base() + 4096);
    EXPECT_EQ(segment.fLength, 8192u);
    // A part past the descriptor's end cannot be prepared.
    EXPECT_EQ(command->complete(), kIOReturnSuccess);
    // 199,990 + 11 is 200,001, one byte more than the descriptor covers.
    EXPECT_EQ(command->prepare(mBuffer.size() - 10, 11), kIOReturnBadArgument);
    // The failed prepare left nothing to complete.
    EXPECT_EQ(command->complete(), kIOReturnNotReady);
    command->release();
}

TEST_F(IODMACommandTest, AnAddressBeyondTheDevicesWidthIsRefused)
{
    // A device of 16 address bits reaches no buffer of this process.
    IODMACommand* command = Command(0, 16);
    ASSERT_NE(command, nullptr);
    // Attaching succeeds even so; the width is checked only when segments are generated.
    ASSERT_EQ(command->setMemoryDescriptor(mDescriptor, true), kIOReturnSuccess);
    IODMACommand::Segment64 segment = {};
    UInt64 offset = 0;
    UInt32 count = 1;
    EXPECT_EQ(command->gen64IOVMSegments(&offset, &segment, &count), kIOReturnNotPermitted);
    // The count went in as 1 and comes back as 0, so a caller that goes by it uses no segment.
    EXPECT_EQ(count, 0u);
    command->release();

    // A command needs an output function and at least one address bit.
    EXPECT_EQ(IODMACommand::withSpecification(nullptr, 64, 0), nullptr);
    EXPECT_EQ(IODMACommand::withSpecification(IODMACommand::OutputHost64, 0, 0), nullptr);
}
} // namespace
