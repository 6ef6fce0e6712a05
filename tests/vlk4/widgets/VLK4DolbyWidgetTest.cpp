// The Dolby decoder module's link through the program's transport and the driver, against a simulated
// module behind the boot FPGA's link words: the frames byte for byte, the busy wait, the module's
// acknowledge, its result polls and its result frame, and the groups that have no row or no write address.

#include "vlk4/widgets/VLK4DolbyWidget.h"

#include "platform/sim/peers/SimDolbyModulePeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DravineDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The boot FPGA's place plus the link's.
constexpr uint32_t kLink = 0x1100 + 0x10;

using Frame = std::vector<uint8_t>;
using Frames = std::vector<Frame>;

// These three are the fixed frames of a read. A read request is 8 bytes long and a write request
// is 10, so a frame's length alone tells a request from a poll in the recorded list.
const Frame kPoll = {0xFB, 0x82, 0x81};
const Frame kResultRequest = {0x82, 0x80, 0x09};
const Frame kAcknowledge = {0x04};

// Each test gets its own opened device, its Dolby block and a simulated module on the link. The
// failure counters are static members of the widget class and outlive the fixture, so tests either
// reset them or compare against a value taken beforehand.
class VLK4DolbyWidgetTest : public ::testing::Test
{
protected:
    // The order matters: the block comes from the opened device, and its register offset is
    // checked before the simulated module is installed at that same place. A failed ASSERT here
    // keeps the test body from running with a null pointer.
    void SetUp() override
    {
        ASSERT_TRUE(mDravine.opened);
        mDolby = mDravine.Get<VLK4DolbyWidget>(VLK4_WidgetType_Dolby);
        ASSERT_NE(nullptr, mDolby);
        ASSERT_EQ(kLink, mDolby->GetRegisterOffset());
        mModule = SimDolbyModulePeer::Install(mDravine.Registers(), kLink);
        // Static, so a failure run left by an earlier test would carry over, and the first failure
        // of the next test would no longer count as the first of its run.
        VLK4DolbyWidget::errorCount = 0;
    }

    // What a call printed on the standard output.
    template <class Call> std::string OutputOf(Call call)
    {
        // The capture has to be closed before the text can be read, and gtest allows one capture
        // of stdout at a time, so a call passed in here must not start another.
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }

    // Members are destroyed in reverse order, so the fixture lets go of the module before the
    // board goes. The widget pointer is borrowed from the device and is not deleted here.
    VLK4ProductOnBoard<VLK4DravineDevice> mDravine{"Pemto", VLK4_DeviceType_Dravine};
    VLK4DolbyWidget* mDolby = nullptr;
    std::shared_ptr<SimDolbyModulePeer> mModule;
};

TEST_F(VLK4DolbyWidgetTest, AReadSendsItsRequestPollsAndAcknowledgesTheResult)
{
    // The value sits in the fifth and sixth bytes of the seven-byte result, high byte first: 0xAB
    // and 0xCD become 0xABCD.
    mModule->SetResult({0x00, 0x00, 0x00, 0x00, 0xAB, 0xCD, 0x00});
    // Ready at the third poll means exactly three poll frames in the expected list below, followed
    // by the result request and the acknowledge.
    mModule->SetReadyAtPoll(3);
    unsigned short value = 0;
    ASSERT_EQ(2, mDolby->GetDolbyRegisterValue(eDolbyParameterAccess_0, 5, value));
    EXPECT_EQ(0xABCD, value);
    // Group 0 reads at 0x60 and the parameter is 5. The checksum covers the last three bytes
    // before it: 02 + 60 + 05 = 0x67, and 0x100 - 0x67 = 0x99.
    EXPECT_EQ(Frames({{0xFB, 0x82, 0x80, 0x02, 0x02, 0x60, 0x05, 0x99},
                      kPoll,
                      kPoll,
                      kPoll,
                      kResultRequest,
                      kAcknowledge}),
              mModule->Frames());
    EXPECT_EQ(0, VLK4DolbyWidget::errorCount);
}

TEST_F(VLK4DolbyWidgetTest, TheRequestsCarryTheirGroupsAddressesAndChecksums)
{
    unsigned short value = 0;
    ASSERT_EQ(2, mDolby->ReadDolbyRegisterValue(7, 0x2D, value));
    ASSERT_EQ(2, mDolby->SetDolbyRegisterValue(eDolbyParameterAccess_1, 3, 0x1234));
    // A parameter number keeps its low 8 bits.
    ASSERT_EQ(2, mDolby->WriteDolbyRegisterValue(0, 0x105, 0x00FF));
    // One read makes four frames here (request, one poll, result request, acknowledge) and each
    // write makes one, since a write is not polled. That gives the six frames and puts the writes
    // at indexes 4 and 5.
    const Frames frames = mModule->Frames();
    ASSERT_EQ(6u, frames.size());
    // 02 + 80 + 2D = 0xAF, so the checksum is 0x51.
    EXPECT_EQ(Frame({0xFB, 0x82, 0x80, 0x02, 0x02, 0x80, 0x2D, 0x51}), frames[0]);
    EXPECT_EQ(kPoll, frames[1]);
    EXPECT_EQ(kResultRequest, frames[2]);
    EXPECT_EQ(kAcknowledge, frames[3]);
    // The value travels high byte first, after the write address 0x6F of group 1: 04 + 6F + 03 +
    // 12 + 34 = 0xBC, checksum 0x44.
    EXPECT_EQ(Frame({0xFB, 0x82, 0x80, 0x02, 0x04, 0x6F, 0x03, 0x12, 0x34, 0x44}), frames[4]);
    // 04 + 61 + 05 + 00 + FF = 0x169: checksum 0x97.
    EXPECT_EQ(Frame({0xFB, 0x82, 0x80, 0x02, 0x04, 0x61, 0x05, 0x00, 0xFF, 0x97}), frames[5]);
}

TEST_F(VLK4DolbyWidgetTest, TheChecksumMakesTheCountedBytesSumToZero)
{
    unsigned char bytes[] = {0x02, 0x60, 0x05};
    EXPECT_EQ(0x99u, mDolby->DolbyCalculateMessageChecksum(bytes, 3));
    // A sum of zero must give 0, because 0x100 - 0 does not fit the single byte that the frame has
    // for it. A null buffer also gives 0, even with a count of 3.
    unsigned char zero[] = {0x00};
    EXPECT_EQ(0u, mDolby->DolbyCalculateMessageChecksum(zero, 1));
    EXPECT_EQ(0u, mDolby->DolbyCalculateMessageChecksum(nullptr, 3));
    unsigned mask = 0;
    // The seed of 9 differs from the expected shift of 0, so the check below proves that the call
    // stored it.
    unsigned shift = 9;
    EXPECT_EQ(2, mDolby->DolbyGetDataMaskAndShift(3, mask, shift));
    EXPECT_EQ(0xFFu, mask);
    EXPECT_EQ(0u, shift);
    EXPECT_EQ(-2, mDolby->DolbyGetDataMaskAndShift(4, mask, shift));
}

TEST_F(VLK4DolbyWidgetTest, TheBusWaitTakesTheHundredthReadAndNoMore)
{
    // The word the wait hands back once the link is free; it is put there first so that the result
    // can be recognised.
    mDravine.Poke(kLink, 0x5A);
    // With 99 busy answers the hundredth read finds the link free, which is the last one a limit
    // of 100 permits.
    mModule->SetBusyReads(99);
    unsigned data = 0;
    EXPECT_EQ(2, mDolby->DolbySPIWaitForBus(0, &data, 100));
    EXPECT_EQ(0x5Au, data);
    EXPECT_EQ(99, mModule->BusyReads());

    const int before = VLK4DolbyWidget::DolbySPIWaitForBusFailed;
    // One more busy answer uses up the whole limit: the call times out with -3, leaves the
    // caller's 7 alone, raises the counter by one and prints the new count without a line end.
    mModule->SetBusyReads(100);
    data = 7;
    std::string printed = OutputOf([&] { EXPECT_EQ(-3, mDolby->DolbySPIWaitForBus(0, &data, 100)); });
    EXPECT_EQ(7u, data);
    EXPECT_EQ(before + 1, VLK4DolbyWidget::DolbySPIWaitForBusFailed);
    EXPECT_EQ("DolbySPIWaitForBusFailed " + std::to_string(before + 1), printed);
    // A limit of 0 leaves no read that could find the link free, so this is a timeout as well.
    EXPECT_EQ(-3, mDolby->DolbySPIWaitForBus(0, &data, 0));
}

TEST_F(VLK4DolbyWidgetTest, ALinkThatStaysBusyTimesTheSendOut)
{
    mModule->SetBusyReads(SimDolbyModulePeer::cNever);
    unsigned short value = 0x1111;
    // Both counters are compared by difference. Each rises by exactly one, which shows that the
    // send gives up at its first failed byte and that the string is not sent again.
    const int sends = VLK4DolbyWidget::DolbySPISendOneByteFailed;
    const int strings = VLK4DolbyWidget::DolbySendStringFailed;
    const std::string printed = OutputOf([&] { EXPECT_EQ(-3, mDolby->ReadDolbyRegisterValue(0, 1, value)); });
    EXPECT_EQ(0x1111, value);
    EXPECT_EQ(sends + 1, VLK4DolbyWidget::DolbySPISendOneByteFailed);
    EXPECT_EQ(strings + 1, VLK4DolbyWidget::DolbySendStringFailed);
    EXPECT_NE(std::string::npos, printed.find("WARNING EKV_STATUS_TIMEOUT "));
    EXPECT_NE(std::string::npos, printed.find("DolbySendStringFailed " + std::to_string(strings + 1)));
    EXPECT_TRUE(mModule->Frames().empty());
}

TEST_F(VLK4DolbyWidgetTest, AWrongAcknowledgeFailsAndLeavesTheValueReportingOncePerRun)
{
    // The module answers the request with 0x00 where 0x04 is expected. Each such read returns -2,
    // keeps the caller's value and adds one to errorCount, while the message is printed for the
    // first failure of a run alone.
    mModule->SetAcknowledge(0x00);
    for (int attempt = 1; attempt <= 5; ++attempt)
    {
        SCOPED_TRACE(attempt);
        unsigned short value = 0x7777;
        const std::string printed =
            OutputOf([&] { EXPECT_EQ(-2, mDolby->ReadDolbyRegisterValue(2, 1, value)); });
        EXPECT_EQ(0x7777, value);
        EXPECT_EQ(attempt, VLK4DolbyWidget::errorCount);
        const bool reported = printed.find("received 0x00 from first read message\n") != std::string::npos &&
                              printed.find("\t\tExpected a 0x04 from first read \n") != std::string::npos;
        EXPECT_EQ(attempt == 1, reported);
    }
    // Neither a poll nor a result request followed any of them.
    for (const Frame& frame : mModule->Frames())
    {
        EXPECT_EQ(8u, frame.size());
    }
    // A good acknowledge ends the run.
    mModule->SetAcknowledge(0x04);
    // One successful read puts errorCount back to 0, so the next failure would be reported again.
    unsigned short value = 0;
    ASSERT_EQ(2, mDolby->ReadDolbyRegisterValue(2, 1, value));
    EXPECT_EQ(0, VLK4DolbyWidget::errorCount);
}

TEST_F(VLK4DolbyWidgetTest, AModuleThatNeverHasItsResultReadyTimesOut)
{
    // The poll loop stops after 200 polls with -3. The result set below is there so that a value
    // read in spite of that would show as 0x1234 instead of 0x5555.
    mModule->SetReadyAtPoll(SimDolbyModulePeer::cNever);
    mModule->SetResult({0, 0, 0, 0, 0x12, 0x34, 0});
    unsigned short value = 0x5555;
    EXPECT_EQ(-3, mDolby->ReadDolbyRegisterValue(1, 9, value));
    EXPECT_EQ(0x5555, value);
    EXPECT_EQ(200, mModule->Polls());
    // No result was asked for.
    for (const Frame& frame : mModule->Frames())
    {
        EXPECT_NE(kResultRequest, frame);
    }
    // Called directly with these arguments the poll returns -2, which keeps a refusal apart from
    // the -3 of a timeout.
    EXPECT_EQ(-2, mDolby->DolbyPollForResponse(8, 0));
    EXPECT_EQ(-2, mDolby->DolbyPollForResponse(0, 5));
}

TEST_F(VLK4DolbyWidgetTest, GroupsWithoutARowOrAWriteAddressAreRefusedBeforeTheLink)
{
    unsigned short value = 3;
    // Groups run from 0 to 7, so 8 is the first without a row; the next call tries the largest
    // value to show that the index check holds for an unsigned number of any size.
    EXPECT_EQ(-11, mDolby->ReadDolbyRegisterValue(8, 0, value));
    EXPECT_EQ(-11, mDolby->GetDolbyRegisterValue(static_cast<eDolbyParameterAccess_t>(0xFFFFFFFF), 0, value));
    // Groups 2 to 7 have a row but a write address of 0, and 8 has no row. Both cases give the
    // same -11, before a byte reaches the link.
    for (unsigned group = 2; group <= 8; ++group)
    {
        EXPECT_EQ(-11, mDolby->WriteDolbyRegisterValue(group, 0, 1)) << group;
    }
    EXPECT_EQ(3, value);
    EXPECT_TRUE(mModule->Frames().empty());
}

// The table is a static member, so no device is needed. The two writable groups have a write
// address one above the read address; a read-only group is marked with 1 and has 0 in its place.
TEST(VLK4DolbyWidgetTableTest, TheParameterGroupsAndTheirAddresses)
{
    struct Row
    {
        uint32_t count;
        uint32_t readOnly;
        uint32_t read;
        uint32_t write;
    };
    const Row rows[] = {{19, 0, 0x60, 0x61}, {46, 0, 0x6E, 0x6F}, {3, 1, 0x70, 0},  {15, 1, 0x72, 0},
                        {75, 1, 0x7A, 0},    {46, 1, 0x7C, 0},    {46, 1, 0x7E, 0}, {46, 1, 0x80, 0}};
    for (uint32_t group = 0; group < 8; ++group)
    {
        const VLK4DolbyWidget::ParameterAccess& access = VLK4DolbyWidget::DolbyParameterAccessTable[group];
        EXPECT_EQ(0u, access.reserved);
        EXPECT_EQ(group, access.group);
        EXPECT_EQ(rows[group].count, access.count);
        EXPECT_EQ(rows[group].readOnly, access.readOnly);
        EXPECT_EQ(rows[group].read, access.readAddress);
        EXPECT_EQ(rows[group].write, access.writeAddress);
    }
}

} // namespace
