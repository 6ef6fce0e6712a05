// The Oskel's RQ7 boot block through the program's transport and the driver, its registers on a simulated
// board with the co-processor's FIFO peer where the Oskel places the block; and its failing reads over a
// transport of plain registers.

#include "vlk4/widgets/VLK4RQ7BootWidget.h"

#include "platform/sim/peers/SimRQ7BootPeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The Oskel's table places the block at register 4352.
constexpr uint32_t kBase = 4352;

// Puts the block and the simulated co-processor on the same registers. The block queues bytes and
// gives commands, and the peer records both, stores the programmed pages by byte address and
// decides at which poll the FIFO reads empty.
class VLK4RQ7BootWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mOskel.opened);
        mBlock = mOskel.Get<VLK4RQ7BootWidget>(VLK4_WidgetType_RQ7Boot);
        ASSERT_NE(nullptr, mBlock);
        mPeer = SimRQ7BootPeer::Install(mOskel.Registers(), kBase);
    }

    // Writes a page and gives what the block printed.
    EKVStatus WritePage(std::vector<uint8_t> data, unsigned short page, std::string& printed)
    {
        // Only one capture of stderr can be open at a time, so each one is closed here before the
        // test goes on. The block reports trouble as text as well as by status, and the tests
        // compare both.
        testing::internal::CaptureStderr();
        const EKVStatus status =
            mBlock->VCPWritePage(data.data(), static_cast<unsigned short>(data.size()), page);
        printed = testing::internal::GetCapturedStderr();
        return status;
    }

    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel};
    VLK4RQ7BootWidget* mBlock = nullptr;
    std::shared_ptr<SimRQ7BootPeer> mPeer;
};

// Because 3 is odd, the 256 byte values of a full page are all different, so a lost, doubled or
// swapped byte shows. The values wrap at 256: byte 85 is 0. The first 0xFF comes at byte 170, so a
// shorter ramp cannot be mistaken for padding.
std::vector<uint8_t> Ramp(size_t count)
{
    std::vector<uint8_t> data(count);
    for (size_t i = 0; i < count; i++)
    {
        data[i] = static_cast<uint8_t>(i * 3 + 1);
    }
    return data;
}

TEST_F(VLK4RQ7BootWidgetTest, AShortPageIsPaddedWithOnesBeforeTheProgramCommand)
{
    const std::vector<uint8_t> data = Ramp(100);
    std::string printed;
    ASSERT_EQ(2, WritePage(data, 7, printed));

    const std::vector<uint8_t> bytes = mPeer->Bytes();
    ASSERT_EQ(256u, bytes.size());
    EXPECT_EQ(data, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
    // 100 data bytes leave 156 of the page's 256 to be filled with 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(156, 0xFF), std::vector<uint8_t>(bytes.begin() + 100, bytes.end()));
    // Write enable, then program, both after the whole page was queued.
    const std::vector<SimRQ7BootPeer::Command> commands = mPeer->Commands();
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(6u, commands[0].command);
    // The peer notes how many bytes were queued when each command came, so 256 at the write enable
    // proves that neither command ran ahead of the padding.
    EXPECT_EQ(256u, commands[0].queued);
    EXPECT_EQ(2u, commands[1].command);
    EXPECT_EQ(256u, commands[1].queued);
    // Page 7 is byte address 0x700.
    ASSERT_EQ(1u, mPeer->Pages().count(0x700));
    EXPECT_EQ(bytes, mPeer->Pages().at(0x700));
    // Drained at the first poll: nothing to say.
    EXPECT_EQ("", printed);
}

TEST_F(VLK4RQ7BootWidgetTest, AFullPageIsSentWithoutPaddingAndItsAddressSplitOverTwoRegisters)
{
    const std::vector<uint8_t> data = Ramp(256);
    std::string printed;
    ASSERT_EQ(2, WritePage(data, 0x1234, printed));
    EXPECT_EQ(data, mPeer->Bytes());
    // The byte address is the page times 256, here 0x123400. Its upper part 0x12 goes into word 17
    // and its lower 16 bits 0x3400 into word 18.
    EXPECT_EQ(0x12u, mOskel.Peek(kBase + 17));
    EXPECT_EQ(0x3400u, mOskel.Peek(kBase + 18));
    EXPECT_EQ(1u, mPeer->Pages().count(0x123400));
    EXPECT_EQ("", printed);
}

TEST_F(VLK4RQ7BootWidgetTest, ASlowDrainIsReportedWithItsPollsAndANeverDrainingFIFOTimesOut)
{
    // A FIFO that is empty at the first poll prints nothing. From the second on, the count is
    // reported with 3 msec for each try, so three tries give 9.
    mPeer->SetDrainAtPoll(3);
    std::string printed;
    ASSERT_EQ(2, WritePage(Ramp(10), 1, printed));
    EXPECT_EQ("FIFO empty after 3 tries (9 msec)\n", printed);

    mPeer->SetDrainAtPoll(SimRQ7BootPeer::cNeverDrains);
    // Giving up prints two lines, the timeout with the page number and then the usual count, and
    // returns -2.
    EXPECT_EQ(-2, WritePage(Ramp(10), 2, printed));
    EXPECT_EQ("Timeout waiting for VCP FIFO empty for page 2\nFIFO empty after 21 tries (63 msec)\n",
              printed);
    // The peer sees 20 reads after the program command while the text says 21 tries, and its 63
    // msec is 21 times 3.
    EXPECT_EQ(20, mPeer->PollsSinceProgram());
}

TEST_F(VLK4RQ7BootWidgetTest, MoreThanAPageIsRefusedWithoutTouchingTheFIFO)
{
    std::string printed;
    // One byte over the limit is enough. The length is checked before the first byte is queued, so
    // nothing is left in the FIFO for a later page.
    EXPECT_EQ(-2, WritePage(Ramp(257), 0, printed));
    EXPECT_EQ("VCPWritePage: Cannot write 257, please write in blocks <= 256\n", printed);
    EXPECT_TRUE(mPeer->Bytes().empty());
    EXPECT_TRUE(mPeer->Commands().empty());
}

TEST_F(VLK4RQ7BootWidgetTest, PowerStartUpEraseAndTheBoardsIdentity)
{
    ASSERT_EQ(2, mBlock->Begin());
    // Bit 15 is the FIFO's empty flag and reads set while nothing is queued. The control bits are
    // the rest: 0x11 after Begin, 0x02 after power off and 0x12 after End.
    EXPECT_EQ(0x8011u, mOskel.Peek(kBase + 16));
    ASSERT_EQ(2, mBlock->VCPPower(false));
    EXPECT_EQ(0x8002u, mOskel.Peek(kBase + 16));
    ASSERT_EQ(2, mBlock->End());
    EXPECT_EQ(0x8012u, mOskel.Peek(kBase + 16));

    // The erase sends its own write enable first, so two calls give three commands: 6 and 0xC7
    // from the erase, then 4 from disabling writes.
    ASSERT_EQ(2, mBlock->VCPBulkEraseFlash());
    ASSERT_EQ(2, mBlock->VCPWriteEnable(false));
    const std::vector<SimRQ7BootPeer::Command> commands = mPeer->Commands();
    ASSERT_EQ(3u, commands.size());
    EXPECT_EQ(6u, commands[0].command);
    EXPECT_EQ(0xC7u, commands[1].command);
    EXPECT_EQ(4u, commands[2].command);

    // All bits above the id are set as well, so the getter has to mask after shifting: 0xF5 is
    // 1111 0101, and its bits 4 to 1 give 1010.
    mOskel.Poke(kBase + 0, 0xFFFFFFF5); // product id 0b1010 in bits 4-1
    unsigned id = 0;
    ASSERT_EQ(2, mBlock->GetProductID(id));
    EXPECT_EQ(0xAu, id);

    // Present while bit 3 is clear; the FIFO flags follow the peer.
    mOskel.Poke(kBase + 16, 0x8);
    bool present = true;
    ASSERT_EQ(2, mBlock->isVCPPresent(present));
    EXPECT_FALSE(present);
    // Every other bit of the low half is set, so only the clear bit 3 can make the co-processor
    // present.
    mOskel.Poke(kBase + 16, 0xFFF7);
    ASSERT_EQ(2, mBlock->isVCPPresent(present));
    EXPECT_TRUE(present);
    bool empty = false;
    bool full = true;
    ASSERT_EQ(2, mBlock->isVCPWriteFIFOEmpty(empty));
    ASSERT_EQ(2, mBlock->isVCPWriteFIFOFull(full));
    EXPECT_TRUE(empty);
    EXPECT_FALSE(full);
}

// The block over plain registers, some of which fail.
struct MemoryRQ7
{
    // The order matters: the control needs its transport, and the block finds its registers
    // through the feature table, so the table is added before the block is initialized. The first
    // step that fails stops the rest and leaves initialized false.
    MemoryRQ7()
    {
        initialized = control.Initialize(&io, "Oskel", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Oskel, 0) == 2 &&
                      block.Initialize(&control, 0) == 2;
    }

    // Declared before the control that is given its address, so it is destroyed after the control
    // and the block.
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4RQ7BootWidget block;
    bool initialized = false;
};

TEST(VLK4RQ7BootWidgetFailureTest, FailedAccessesAreReportedAndReturned)
{
    MemoryRQ7 rq7;
    ASSERT_TRUE(rq7.initialized);
    // Word 16 holds the FIFO flags and the power bits, so its failure reaches the flag getters,
    // Begin and the wait after a page.
    rq7.io.failing.insert(kBase + 16);

    // Starts as true because a failed read must also set the result to false, not just return the
    // status.
    bool flag = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(-2, rq7.block.isVCPWriteFIFOFull(flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_EQ(-2, rq7.block.isVCPWriteFIFOEmpty(flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ("isVCPWriteFIFOFull failed with status: -2\nisVCPWriteFIFOEmpty failed with status: -2\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(-2, rq7.block.Begin());

    // The whole page queued, then the flag read fails: no command follows.
    std::vector<uint8_t> data(16, 0x5A);
    testing::internal::CaptureStderr();
    EXPECT_EQ(-2, rq7.block.VCPWritePage(data.data(), 16, 3));
    testing::internal::GetCapturedStderr();
    // The plain registers hold an entry only once something is stored there, so a count of zero
    // means that the command word was never written.
    EXPECT_EQ(0u, rq7.io.registers.count(kBase + 19));

    // A data byte that cannot be written ends the page there.
    rq7.io.failing = {kBase + 20};
    // Assigning replaces the whole set, so the flag word works again and only the data port at
    // word 20 fails.
    testing::internal::CaptureStderr();
    EXPECT_EQ(-2, rq7.block.VCPWritePage(data.data(), 16, 3));
    EXPECT_EQ("VCPWritePage: Failed to write 0x5A to byte 0\n", testing::internal::GetCapturedStderr());
    testing::internal::CaptureStderr();
    // With a length of zero there are no data bytes, so the page starts with padding and the
    // message names the padding at byte 0.
    EXPECT_EQ(-2, rq7.block.VCPWritePage(data.data(), 0, 3));
    EXPECT_EQ("VCPWritePage: Failed to write 0xFF padding to byte 0\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(0u, rq7.io.registers.count(kBase + 19));
}

TEST(VLK4RQ7BootWidgetFailureTest, AFIFOThatIsNotFullAfterAPageIsReportedAndTheWriteGoesOn)
{
    MemoryRQ7 rq7;
    ASSERT_TRUE(rq7.initialized);
    // Plain storage: the FIFO reads empty and never full.
    rq7.io.registers[kBase + 16] = 0x8000;
    std::vector<uint8_t> data(256, 0x11);
    testing::internal::CaptureStderr();
    // Not reading full is only a warning: the call goes on to program the page and returns 2. The
    // stored empty flag ends the wait at the first poll, so no drain message follows.
    EXPECT_EQ(2, rq7.block.VCPWritePage(data.data(), 256, 5));
    EXPECT_EQ("Fifo is not full after writing page 5\n", testing::internal::GetCapturedStderr());
    // Plain storage keeps the last write only, so the program command 2 has replaced the write
    // enable 6 before it.
    EXPECT_EQ(2u, rq7.io.registers[kBase + 19]);
    EXPECT_EQ(0x11u, rq7.io.registers[kBase + 20]);
}

TEST(VLK4RQ7BootWidgetFailureTest, AnInstanceTheTableDoesNotPlaceIsAbsent)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Oskel", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Oskel, 0));
    VLK4RQ7BootWidget block;
    // The feature table is present but has no entry for instance 1, so the block reports -12 when
    // it is initialized, before any register is used.
    EXPECT_EQ(-12, block.Initialize(&control, 1));
}

} // namespace
