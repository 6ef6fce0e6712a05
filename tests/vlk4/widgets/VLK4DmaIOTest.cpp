/*
 * Checks how a DMA block picks an engine per direction, which requests it turns into a driver
 * message and which it refuses before sending. The fixture replaces the driver with a reply
 * function that answers engine queries from a list of direction bits and records each transfer
 * message, so tests compare both the returned status and what was sent. Open must come after
 * Initialize, and it asks for engines by rising index until a query fails. The last test instead
 * moves real bytes through a simulated board and compares memory contents.
 */
#include "vlk4/widgets/VLK4DmaIO.h"

#include "ekvstuff/common/EKVBuffer.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/platform/iokit/kernel/HeldKernelClock.h"
#include "tests/vlk4/device/VLK4CapturingIO.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/widgets/VLK4DmaTransferBuffer.h"
#include "vlk4/widgets/VLK4DmaTransferSegment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

namespace
{

// Message types, read from the first eight bytes of a message. The reply function leaves a message
// of another type unchanged.
constexpr uint64_t kDmaTransfer = 9;
constexpr uint64_t kDmaInfo = 12;

// A transfer message as the driver would receive it.
struct Sent
{
    uint64_t group;
    uint64_t engine;
    uint64_t host;
    uint64_t card;
    uint64_t bytes;
    uint64_t flags;
};

// Holds the control context and the scripted driver behind it. Each test makes its own block,
// which as a local is destroyed before these members.
class VLK4DmaIOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reply function is installed only after this succeeds, so the counters below see just
        // the traffic of the block under test.
        ASSERT_EQ(2, mControl.Initialize(&mTransport, "Pemto", 1));
        mTransport.reply = [this](unsigned char* message)
        {
            uint64_t type = 0;
            uint64_t engine = 0;
            std::memcpy(&type, message, sizeof(type));
            // Both message types carry the engine index at offset 72, so it is read before the
            // type is looked at.
            std::memcpy(&engine, message + 72, sizeof(engine));
            if (type == kDmaInfo)
            {
                mInfoAsked++;
                // Engines are numbered from 0, so two entries answer indexes 0 and 1, and index 2
                // gets the end status at offset 16.
                if (engine >= mEngineBits.size())
                {
                    VLK4CapturingIO::Put(message, 16, static_cast<uint64_t>(mEndOfList));
                    return;
                }
                uint64_t flags = 0;
                std::memcpy(&flags, message + 56, sizeof(flags));
                // The direction bits are added to the flags the block sent, so bits already set in
                // the request survive.
                VLK4CapturingIO::Put(message, 56, flags | mEngineBits[engine]);
                VLK4CapturingIO::Put(message, 80, uint64_t{1} << 30);
                VLK4CapturingIO::Put(message, 88, 0x4000000);
                VLK4CapturingIO::Put(message, 16, 2);
                return;
            }
            if (type == kDmaTransfer)
            {
                Sent sent{};
                std::memcpy(&sent.group, message + 64, 8);
                std::memcpy(&sent.engine, message + 72, 8);
                std::memcpy(&sent.host, message + 80, 8);
                std::memcpy(&sent.card, message + 88, 8);
                std::memcpy(&sent.bytes, message + 96, 8);
                std::memcpy(&sent.flags, message + 56, 8);
                mTransfers.push_back(sent);
                // The transfer is recorded before this comparison, so the count starts at 1: a
                // mFailTransfer of 2 fails the second transfer, and the default 0 matches none.
                const bool fail = mTransfers.size() == mFailTransfer;
                VLK4CapturingIO::Put(message, 16, fail ? static_cast<uint64_t>(-9) : 2);
            }
        };
    }

    // Opens a block on engines with these direction bits (bit 0 system to card, bit 1 card to system).
    void OpenWith(VLK4DmaIO& block, std::vector<uint64_t> engineBits)
    {
        mEngineBits = std::move(engineBits);
        ASSERT_EQ(2, block.Initialize(&mControl, 0));
        ASSERT_EQ(2, block.Open());
    }

    VLK4CapturingIO mTransport;
    VLK4DeviceControl mControl;
    std::vector<uint64_t> mEngineBits;
    // Status given for an index past the last engine. With -4 Open still succeeds; a test sets
    // another value to make the listing itself fail.
    int64_t mEndOfList = -4;
    size_t mFailTransfer = 0;
    int mInfoAsked = 0;
    std::vector<Sent> mTransfers;
    // Only the address is used: the reply function records it and never touches the bytes.
    uint8_t mHost[4096] = {};
};

TEST_F(VLK4DmaIOTest, EachDirectionUsesTheFirstEngineThatServesIt)
{
    struct Case
    {
        std::vector<uint64_t> bits;
        uint64_t toCard;
        uint64_t fromCard;
    };
    // In {2, 2, 1} engine 0 is the first with bit 1, so it serves card to system although engine 1
    // could too; engine 2 is the only one with bit 0 and serves system to card.
    const std::vector<Case> cases = {
        {{3}, 0, 0},
        {{1, 2, 3}, 0, 1},
        {{2, 2, 1}, 2, 0},
    };
    for (const Case& c : cases)
    {
        mTransfers.clear();
        // A new block for each case, so engines found in the previous case cannot be reused.
        VLK4DmaIO block;
        OpenWith(block, c.bits);
        EXPECT_EQ(2, block.DoDma(true, mHost, 0x1000, 64, 1, 0, 0, false));
        EXPECT_EQ(2, block.DoDma(false, mHost, 0x2000, 128, 1, 0, 0, false));
        ASSERT_EQ(2u, mTransfers.size());
        EXPECT_EQ(c.toCard, mTransfers[0].engine);
        EXPECT_EQ(1u, mTransfers[0].flags);
        EXPECT_EQ(0x1000u, mTransfers[0].card);
        EXPECT_EQ(64u, mTransfers[0].bytes);
        EXPECT_EQ(c.fromCard, mTransfers[1].engine);
        EXPECT_EQ(2u, mTransfers[1].flags);
        EXPECT_EQ(reinterpret_cast<uint64_t>(mHost), mTransfers[1].host);
        EXPECT_EQ(128u, mTransfers[1].bytes);
    }
}

TEST_F(VLK4DmaIOTest, WithoutEnginesEveryTransferFailsAfterAskingAgain)
{
    VLK4DmaIO block;
    OpenWith(block, {});
    // An empty list costs one query, for engine 0. Each failing transfer below repeats that query
    // once, giving 2 and then 3.
    EXPECT_EQ(1, mInfoAsked);
    EXPECT_EQ(-2, block.DoDma(false, mHost, 0, 16, 1, 0, 0, false));
    EXPECT_EQ(2, mInfoAsked);
    EXPECT_EQ(-2, block.DoDma(true, mHost, 0, 16, 1, 0, 0, false));
    EXPECT_EQ(3, mInfoAsked);
    EXPECT_TRUE(mTransfers.empty());

    // An engine that appears later is found by the retry.
    mEngineBits = {2};
    EXPECT_EQ(2, block.DoDma(false, mHost, 0, 16, 1, 0, 0, false));
    EXPECT_EQ(1u, mTransfers.size());
}

TEST_F(VLK4DmaIOTest, AFailingInformationRequestEndsOpenWithItsStatus)
{
    // Engine 0 is answered normally and the query for engine 1 returns -9, which Open passes on
    // instead of treating it as the end of the list.
    mEndOfList = -9;
    VLK4DmaIO block;
    mEngineBits = {1};
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    EXPECT_EQ(-9, block.Open());
    // The engine found before the failure stays.
    EXPECT_EQ(2, block.DoDma(true, mHost, 0, 16, 1, 0, 0, false));
    EXPECT_EQ(1u, mTransfers.size());
}

TEST_F(VLK4DmaIOTest, EmptyTransfersSendNothing)
{
    VLK4DmaIO block;
    OpenWith(block, {3});
    EXPECT_EQ(2, block.DoDma(false, mHost, 0, 0, 1, 0, 0, false));
    // Span 512 passes, the segment size of 0 then sends nothing.
    EXPECT_EQ(2, block.DoDma(true, mHost, 0, 0, 3, 256, 0, false));
    VLK4DmaTransferBuffer buffer;
    // Direction 2 is card to system. The byte count keeps its initial value, and the request
    // succeeds without a message.
    buffer.direction = 2;
    EXPECT_EQ(2, block.DoDma(&buffer));
    EXPECT_TRUE(mTransfers.empty());
}

TEST_F(VLK4DmaIOTest, ASpanBeyond32BitsIsNotTakenForAnEmptyOne)
{
    VLK4DmaIO block;
    OpenWith(block, {3});
    // (2 - 1) * 0x80000000 + 0x80000000 is 0 in 32 bits: the transfer would vanish silently.
    EXPECT_EQ(-11, block.DoDma(false, mHost, 0, 0x80000000u, 2, 0x80000000u, 0, false));
    EXPECT_TRUE(mTransfers.empty());
}

TEST_F(VLK4DmaIOTest, SeveralSegmentsAreRefusedRatherThanHalfMoved)
{
    VLK4DmaIO block;
    OpenWith(block, {3});
    // The span is (4 - 1) * 512 + 256 = 1792 bytes, with gaps between the segments.
    EXPECT_EQ(-11, block.DoDma(false, mHost, 0, 256, 4, 512, 0, false));
    VLK4DmaTransferSegment segment;
    segment.direction = 1;
    segment.hostAddress = mHost;
    segment.segmentSize = 256;
    segment.segmentCount = 2;
    // A pitch equal to the segment size makes the two segments one unbroken run of 512 bytes, and
    // still they are refused: the count decides, not the gaps.
    segment.firstPitch = 256;
    EXPECT_EQ(-11, block.DoDma(&segment));
    EXPECT_TRUE(mTransfers.empty());

    // A single segment is one range.
    segment.segmentCount = 1;
    segment.cardAddress = 0x300;
    EXPECT_EQ(2, block.DoDma(&segment));
    ASSERT_EQ(1u, mTransfers.size());
    EXPECT_EQ(0x300u, mTransfers[0].card);
    EXPECT_EQ(256u, mTransfers[0].bytes);
}

TEST_F(VLK4DmaIOTest, BadRequestsAreRefused)
{
    VLK4DmaIO block;
    OpenWith(block, {3});
    // The casts choose between the overloads for one transfer and for a list; a plain nullptr
    // would fit both.
    EXPECT_EQ(-6, block.DoDma(static_cast<VLK4DmaTransferBase*>(nullptr)));
    EXPECT_EQ(-6, block.DoDma(static_cast<std::list<VLK4DmaTransferBase*>*>(nullptr)));
    VLK4DmaTransferBuffer buffer;
    buffer.hostAddress = mHost;
    buffer.byteCount = 16;
    // An engine may have both direction bits set, but a request must name one direction, so 3 is
    // refused even though this engine serves both.
    buffer.direction = 3;
    EXPECT_EQ(-2, block.DoDma(&buffer));
    VLK4DmaTransferBase bare;
    // The direction is valid here, so the refusal comes from the plain base type, which describes
    // no range to move.
    bare.direction = 2;
    EXPECT_EQ(-2, block.DoDma(&bare));
    EXPECT_TRUE(mTransfers.empty());

    buffer.Clear();
    EXPECT_EQ(0u, buffer.direction);
    EXPECT_EQ(nullptr, buffer.hostAddress);
    EXPECT_EQ(0u, buffer.byteCount);
}

TEST_F(VLK4DmaIOTest, AListStopsAtItsFirstFailure)
{
    VLK4DmaIO block;
    OpenWith(block, {3});
    // Sized up front, because the list keeps pointers to the elements and growing the vector would
    // invalidate them.
    std::vector<VLK4DmaTransferBuffer> buffers(3);
    std::list<VLK4DmaTransferBase*> list;
    for (size_t i = 0; i < buffers.size(); i++)
    {
        buffers[i].direction = 2;
        buffers[i].hostAddress = mHost;
        buffers[i].cardAddress = static_cast<uint32_t>(0x100 * (i + 1));
        buffers[i].byteCount = 32;
        list.push_back(&buffers[i]);
    }
    std::list<VLK4DmaTransferBase*> empty;
    // An empty list succeeds and sends nothing, so the failure count set next starts at the list's
    // first buffer.
    EXPECT_EQ(2, block.DoDma(&empty));

    mFailTransfer = 2;
    EXPECT_EQ(-9, block.DoDma(&list));
    // The third buffer is never sent, while the first, already moved, is not undone.
    ASSERT_EQ(2u, mTransfers.size());
    EXPECT_EQ(0x100u, mTransfers[0].card);
    EXPECT_EQ(0x200u, mTransfers[1].card);
}

TEST_F(VLK4DmaIOTest, CloseForgetsTheEnginesAndOpenListsThemAgain)
{
    VLK4DmaIO block;
    OpenWith(block, {3});
    EXPECT_EQ(2, block.Open());
    // Two queries in total, for engine 0 and for the end of the list: the second Open on an open
    // block asks nothing.
    EXPECT_EQ(2, mInfoAsked);
    EXPECT_EQ(2, block.Close());
    mEngineBits = {1, 2};
    // No Open is called after Close: the transfer lists the engines itself and finds the new
    // engine 1 for card to system. The old list would have given engine 0.
    EXPECT_EQ(2, block.DoDma(false, mHost, 0, 16, 1, 0, 0, false));
    ASSERT_EQ(1u, mTransfers.size());
    EXPECT_EQ(1u, mTransfers[0].engine);
}

// A camera frame moved from the board's memory into host memory, through the driver.
TEST(VLK4DmaIORoadTest, AFrameMovesFromCardMemoryIntoABuffer)
{
    // The driver's 75 ms wait for the engine runs on the held clock: a busy machine cannot fail the move.
    HeldKernelClock clock;
    // Declared before the device, so it is destroyed after it.
    VLK4SimulatedBoard board("Pemto");
    VLK4TestDevice::sProduct = [](VLK4TestDevice& device)
    {
        const EKVStatus status = device.LoadTable(VLK4_FeatureTable_Pemto);
        // Success is a positive status, here 2, so zero counts as a failure as well.
        if (status <= 0)
        {
            return status;
        }
        return device.MapWidget(new VLK4DmaIO, VLK4_WidgetType_DmaIO, 0);
    };
    VLK4TestDevice device;
    ASSERT_EQ(2, device.Initialize(board.Device()));
    ASSERT_EQ(2, device.Open());
    auto* dma = dynamic_cast<VLK4DmaIO*>(device.GetWidget(VLK4_WidgetType_DmaIO, 0));
    ASSERT_NE(nullptr, dma);

    // 4096 x 2160 pixels of 12-bit packed Bayer.
    constexpr uint32_t kFrameBytes = 4096 * 2160 * 3 / 2;
    constexpr uint32_t kCardAddress = 0x2000000;
    std::vector<uint8_t> frame(kFrameBytes);
    // A fixed seed gives the same bytes on each run. The top byte of the state is used because the
    // low bits of such a generator repeat after short periods.
    uint32_t state = 0x12345678;
    for (uint8_t& byte : frame)
    {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    ASSERT_TRUE(board.Hardware().CardMemory().Write(kCardAddress, frame.data(), frame.size()));

    EKVBuffer buffer;
    ASSERT_EQ(2, buffer.AllocateBuffer(kFrameBytes));
    // Zeroed so that a transfer that reports success without moving data fails the comparison.
    std::memset(buffer.GetBuffer(), 0, kFrameBytes);
    EXPECT_EQ(2, dma->DoDma(false, buffer.GetBuffer(), kCardAddress, kFrameBytes, 1, 0, 0, false));
    EXPECT_EQ(0, std::memcmp(frame.data(), buffer.GetBuffer(), kFrameBytes));

    // And back to another place on the card.
    EXPECT_EQ(2, dma->DoDma(true, buffer.GetBuffer(), kCardAddress + kFrameBytes, 4096, 1, 0, 0, false));
    // The target, 0x2000000 + 13271040 = 0x2CA8000, is the first byte after the frame, so the
    // bytes read back can only match if the second transfer wrote them.
    std::vector<uint8_t> back(4096);
    ASSERT_TRUE(board.Hardware().CardMemory().Read(kCardAddress + kFrameBytes, back.data(), back.size()));
    EXPECT_EQ(0, std::memcmp(frame.data(), back.data(), back.size()));

    device.Close();
    VLK4TestDevice::Reset();
}

} // namespace
