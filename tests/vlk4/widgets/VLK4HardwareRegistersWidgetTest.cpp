// The Oskel's hardware registers block through the program's transport and the driver, its registers on a
// simulated board standing for the Oskel; and its failing reads over a transport of plain registers.

#include "vlk4/widgets/VLK4HardwareRegistersWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Oskel's table places the block at register 64.
constexpr uint32_t kStrobe = 64;
constexpr uint32_t kDebugOut = 65;
constexpr uint32_t kDebugIn = 66;
constexpr uint32_t kCounters = 67;
constexpr uint32_t kVersion = 68;

// The fixture holds a simulated board with the Oskel device opened on it, and the tests compare
// two views of the same words: the widget's calls and direct Peek and Poke of the board's
// registers. gtest builds a new fixture for each test, so register values left by one test do not
// reach the next.
class VLK4HardwareRegistersWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both checks are fatal, since a failure in SetUp keeps the test body from running and
        // dereferencing a null mBlock.
        ASSERT_TRUE(mOskel.opened);
        mBlock = mOskel.Get<VLK4HardwareRegistersWidget>(VLK4_WidgetType_HardwareRegisters);
        ASSERT_NE(nullptr, mBlock);
    }

    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel};
    VLK4HardwareRegistersWidget* mBlock = nullptr;
};

// The strobe word holds the sync mode in its low bits and the scan mode at bit 4. Three strobe
// modes serve five sync values, so None and External are both written as 1 and read back as Frame.
TEST_F(VLK4HardwareRegistersWidgetTest, SyncModesBecomeStrobeModesAndBack)
{
    struct Row
    {
        VLK4RegisterSync sync;
        uint32_t strobe;
        VLK4RegisterSync back;
    };
    const Row rows[] = {
        {VLK4_RegisterSync_None, 1, VLK4_RegisterSync_Frame},
        {VLK4_RegisterSync_Frame, 1, VLK4_RegisterSync_Frame},
        {VLK4_RegisterSync_Field, 0, VLK4_RegisterSync_Field},
        {VLK4_RegisterSync_Immediate, 2, VLK4_RegisterSync_Immediate},
        {VLK4_RegisterSync_External, 1, VLK4_RegisterSync_Frame},
    };
    // The upper 28 bits are set beforehand to show that each write replaces only the mode. The
    // word is not reset between rows, so going from Frame to Field must also clear bit 0:
    // 0xFFFFFFF1 becomes 0xFFFFFFF0.
    mOskel.Poke(kStrobe, 0xFFFFFFF0);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.sync);
        ASSERT_EQ(2, mBlock->SetRegisterSync(row.sync));
        EXPECT_EQ(0xFFFFFFF0u | row.strobe, mOskel.Peek(kStrobe));
        // No row expects External back, so a getter that left its output alone would fail here.
        VLK4RegisterSync back = VLK4_RegisterSync_External;
        ASSERT_EQ(2, mBlock->GetRegisterSync(back));
        EXPECT_EQ(row.back, back);
    }
    // A strobe mode the block never sets reads as no sync.
    mOskel.Poke(kStrobe, 0x7);
    VLK4RegisterSync back = VLK4_RegisterSync_Frame;
    ASSERT_EQ(2, mBlock->GetRegisterSync(back));
    EXPECT_EQ(VLK4_RegisterSync_None, back);

    // The strobe word still holds 0x7, so setting bit 4 gives 0x17 and clearing it gives 0x7
    // again, with the sync bits kept both times.
    ASSERT_EQ(2, mBlock->SetProgressiveMode(VLK4_HardwareRegistersProgressiveMode_Progressive));
    EXPECT_EQ(0x17u, mOskel.Peek(kStrobe));
    VLK4HardwareRegistersProgressiveMode mode = VLK4_HardwareRegistersProgressiveMode_Interlaced;
    ASSERT_EQ(2, mBlock->GetProgressiveMode(mode));
    EXPECT_EQ(VLK4_HardwareRegistersProgressiveMode_Progressive, mode);
    ASSERT_EQ(2, mBlock->SetProgressiveMode(VLK4_HardwareRegistersProgressiveMode_Interlaced));
    EXPECT_EQ(0x7u, mOskel.Peek(kStrobe));
}

TEST_F(VLK4HardwareRegistersWidgetTest, LEDsAndPingBitsShareTheDebugOutputWord)
{
    mOskel.Poke(kDebugOut, 0);
    // A toggle flips the bit numbered by its argument, here 1 << 3 = 0x8, and the second call
    // finds it set and clears it.
    ASSERT_EQ(2, mBlock->TogglePing(3));
    EXPECT_EQ(0x8u, mOskel.Peek(kDebugOut));
    ASSERT_EQ(2, mBlock->TogglePing(3));
    EXPECT_EQ(0x0u, mOskel.Peek(kDebugOut));

    struct Row
    {
        VLK4HardwareRegistersLEDID led;
        uint32_t bit;
    };
    // The three LEDs are bits 0 to 2 of the word, the same bits as pings 0 to 2. An LED value
    // outside the enumeration falls back to LED1's bit instead of being refused, as the last row
    // shows with 9.
    const Row rows[] = {
        {VLK4_HardwareRegistersLEDID_LED1, 0x1},
        {VLK4_HardwareRegistersLEDID_LED2, 0x2},
        {VLK4_HardwareRegistersLEDID_LED3, 0x4},
        {static_cast<VLK4HardwareRegistersLEDID>(9), 0x1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.led);
        // Bit 31 belongs to no LED and must survive both switching on and switching off.
        mOskel.Poke(kDebugOut, 0x80000000);
        ASSERT_EQ(2, mBlock->SetLED(row.led, VLK4_HardwareRegistersLEDControl_On));
        EXPECT_EQ(0x80000000u | row.bit, mOskel.Peek(kDebugOut));
        VLK4HardwareRegistersLEDControl control = VLK4_HardwareRegistersLEDControl_Off;
        ASSERT_EQ(2, mBlock->GetLED(row.led, control));
        EXPECT_EQ(VLK4_HardwareRegistersLEDControl_On, control);
        ASSERT_EQ(2, mBlock->SetLED(row.led, VLK4_HardwareRegistersLEDControl_Off));
        EXPECT_EQ(0x80000000u, mOskel.Peek(kDebugOut));
    }

    // The last row left 0x80000000 in the word, so ping 31, the highest valid one, reads as on.
    bool on = false;
    ASSERT_EQ(2, mBlock->GetPing(31, on));
    EXPECT_TRUE(on);
    ASSERT_EQ(2, mBlock->SetPing(31, false));
    EXPECT_EQ(0u, mOskel.Peek(kDebugOut));

    // Past bit 31 nothing is written.
    mOskel.Poke(kDebugOut, 0x12345678);
    // Valid ping numbers are 0 to 31. The range has to be checked before the mask is made, because
    // shifting a 32-bit value by 32 is undefined in C++. The refused getter also leaves its output
    // as it was.
    EXPECT_EQ(-4, mBlock->SetPing(32, true));
    EXPECT_EQ(-4, mBlock->TogglePing(32));
    on = true;
    EXPECT_EQ(-4, mBlock->GetPing(32, on));
    EXPECT_TRUE(on);
    EXPECT_EQ(0x12345678u, mOskel.Peek(kDebugOut));
}

TEST_F(VLK4HardwareRegistersWidgetTest, DebugInputFieldCountersAndVersion)
{
    // Each byte has its own value, so a getter that picks the wrong byte shows. The counters run
    // from the top byte down: VP1 input 0x11, VP1 output 0x22, VP2 input 0x33, VP2 output 0x44.
    // The version word gives 3, 10 and 7 from its lower three bytes, and its top byte, 0xFF here,
    // must not leak into the major number.
    mOskel.Poke(kDebugIn, 0xCAFEF00D);
    mOskel.Poke(kCounters, 0x11223344);
    mOskel.Poke(kVersion, 0xFF030A07);
    unsigned data = 0;
    ASSERT_EQ(2, mBlock->GetDebugData(data));
    EXPECT_EQ(0xCAFEF00Du, data);
    unsigned char count = 0;
    ASSERT_EQ(2, mBlock->GetVP1InputFieldCounter(count));
    EXPECT_EQ(0x11, count);
    ASSERT_EQ(2, mBlock->GetVP1OutputFieldCounter(count));
    EXPECT_EQ(0x22, count);
    ASSERT_EQ(2, mBlock->GetVP2InputFieldCounter(count));
    EXPECT_EQ(0x33, count);
    ASSERT_EQ(2, mBlock->GetVP2OutputFieldCounter(count));
    EXPECT_EQ(0x44, count);
    unsigned char major = 0;
    unsigned char minor = 0;
    unsigned char revision = 0;
    ASSERT_EQ(2, mBlock->GetFpgaBitfileVersion(major, minor, revision));
    EXPECT_EQ(3, major);
    EXPECT_EQ(10, minor);
    EXPECT_EQ(7, revision);
}

// Here the widget is set up by hand on a register memory whose reads can be made to fail, so no
// board fixture is needed. The control must be initialized and given the Oskel's table before the
// block can find its registers.
TEST(VLK4HardwareRegistersWidgetFailureTest, FailedReadsGiveTheDefaultsWithTheReadsStatus)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Oskel", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Oskel, 0));
    VLK4HardwareRegistersWidget block;
    ASSERT_EQ(2, block.Initialize(&control, 0));
    // The table has one such block, so instance 1 is refused.
    EXPECT_EQ(-12, VLK4HardwareRegistersWidget().Initialize(&control, 1));
    // The failures are switched on only after the block has been initialized, so the statuses
    // below come from the calls under test.
    io.failing = {kStrobe, kDebugOut, kDebugIn, kCounters, kVersion};

    // These three getters overwrite their output even when the read fails. Each variable starts
    // with a different value from the expected default, which proves the write.
    VLK4HardwareRegistersProgressiveMode mode = VLK4_HardwareRegistersProgressiveMode_Progressive;
    EXPECT_EQ(-2, block.GetProgressiveMode(mode));
    EXPECT_EQ(VLK4_HardwareRegistersProgressiveMode_Unknown, mode);
    VLK4HardwareRegistersLEDControl control2 = VLK4_HardwareRegistersLEDControl_On;
    EXPECT_EQ(-2, block.GetLED(VLK4_HardwareRegistersLEDID_LED2, control2));
    EXPECT_EQ(VLK4_HardwareRegistersLEDControl_Unknown, control2);
    VLK4RegisterSync sync = VLK4_RegisterSync_Immediate;
    EXPECT_EQ(-2, block.GetRegisterSync(sync));
    EXPECT_EQ(VLK4_RegisterSync_None, sync);

    // The others leave their outputs.
    bool on = true;
    EXPECT_EQ(-2, block.GetPing(5, on));
    EXPECT_TRUE(on);
    // Toggling depends on the word's present value, so it cannot go ahead when the read fails and
    // passes on that status.
    EXPECT_EQ(-2, block.TogglePing(5));
    unsigned data = 9;
    EXPECT_EQ(-2, block.GetDebugData(data));
    EXPECT_EQ(9u, data);
    unsigned char count = 9;
    EXPECT_EQ(-2, block.GetVP1InputFieldCounter(count));
    EXPECT_EQ(9, count);
    unsigned char major = 1;
    unsigned char minor = 2;
    unsigned char revision = 3;
    EXPECT_EQ(-2, block.GetFpgaBitfileVersion(major, minor, revision));
    EXPECT_EQ(1, major);
    EXPECT_EQ(2, minor);
    EXPECT_EQ(3, revision);
}

} // namespace
