// The older LTC block over plain registers with the Zefra Rack's features (no device class creates it):
// rate codes row for row, the timecode words, loopback and detect.

#include "vlk4/widgets/VLK4LTCControlWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Zefra Rack places the block at video word 0xFF0.
constexpr uint32_t cBase = 0xFF0;

// The registers are plain memory here, so each test plays the hardware: it presets words, calls
// the block and looks at the words again. gtest builds a new fixture for each test, so no register
// value carries over.
class VLK4LTCControlWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the features hang off the initialised control, and the block is set
        // up last, once the Rack's table is in.
        ASSERT_EQ(2, mControl.Initialize(&mIO, "ZefraRack", 1));
        ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_ZefraRack, 0));
        ASSERT_EQ(2, mBlock.Initialize(&mControl, 0));
    }

    // Members are destroyed in reverse order, so the block goes before the control and the
    // registers it was given pointers to.
    VLK4RegisterMemoryIO mIO;
    VLK4DeviceControl mControl;
    VLK4LTCControlWidget mBlock;
};

TEST_F(VLK4LTCControlWidgetTest, RateCodesRowForRow)
{
    // 0 for the rates without a code: -2 and the loopback bit and everything else untouched.
    const uint32_t codes[18] = {0, 0, 0, 7, 6, 5, 4, 3, 0, 0, 8, 2, 1, 0, 0, 0, 0, 0};
    for (uint32_t rate = 0; rate < 18; rate++)
    {
        SCOPED_TRACE(rate);
        // Starting from all ones shows that only the low four bits change: code 7 gives
        // 0xFFFFFFF7.
        mIO.registers[cBase + 4] = 0xFFFFFFFFu;
        const EKVStatus status = mBlock.SetFrameRate(static_cast<VLK4VideoRate>(rate));
        if (codes[rate] == 0)
        {
            EXPECT_EQ(-2, status);
            EXPECT_EQ(0xFFFFFFFFu, mIO.registers[cBase + 4]);
            continue;
        }
        EXPECT_EQ(2, status);
        EXPECT_EQ(0xFFFFFFF0u | codes[rate], mIO.registers[cBase + 4]);
        VLK4VideoRate back = VLK4_VideoRate_Unknown;
        EXPECT_EQ(2, mBlock.GetFrameRate(back));
        EXPECT_EQ(rate, static_cast<uint32_t>(back));
    }
    // Codes 9 and 10 have no rate in this block, and a refused read must leave the caller's preset
    // rate alone.
    for (uint32_t code : {0u, 9u, 10u, 15u})
    {
        mIO.registers[cBase + 4] = code;
        VLK4VideoRate rate = VLK4_VideoRate_2500;
        EXPECT_EQ(-2, mBlock.GetFrameRate(rate)) << code;
        EXPECT_EQ(VLK4_VideoRate_2500, rate);
    }
}

TEST_F(VLK4LTCControlWidgetTest, WordsLoopbackAndDetect)
{
    EXPECT_EQ(2, mBlock.SetTimeCodeOutputLow(0x11111111));
    EXPECT_EQ(2, mBlock.SetTimeCodeOutputHigh(0x22222222));
    EXPECT_EQ(0x11111111u, mIO.registers[cBase]);
    EXPECT_EQ(0x22222222u, mIO.registers[cBase + 1]);
    mIO.registers[cBase + 2] = 0x33333333;
    mIO.registers[cBase + 3] = 0x44444444;
    unsigned value = 0;
    EXPECT_EQ(2, mBlock.GetTimeCodeInputLow(value));
    EXPECT_EQ(0x33333333u, value);
    EXPECT_EQ(2, mBlock.GetTimeCodeInputHigh(value));
    EXPECT_EQ(0x44444444u, value);
    EXPECT_EQ(2, mBlock.GetTimeCodeOutputHigh(value));
    EXPECT_EQ(0x22222222u, value);

    // Rate code 5 is already in the word; loopback adds bit 4, so 0x05 becomes 0x15 and the rate
    // survives.
    mIO.registers[cBase + 4] = 0x5;
    EXPECT_EQ(2, mBlock.SetLTCLoopbackEnable(true));
    EXPECT_EQ(0x15u, mIO.registers[cBase + 4]);
    bool enabled = false;
    EXPECT_EQ(2, mBlock.GetLTCLoopbackEnable(enabled));
    EXPECT_TRUE(enabled);
    // Every bit but bit 0 is set, so a detect that looked at more than bit 0 would report true.
    mIO.registers[cBase + 5] = 0xFFFFFFFE;
    bool detected = true;
    EXPECT_EQ(2, mBlock.GetLTCInputDetect(detected));
    EXPECT_FALSE(detected);

    // The same word just gave false, so a value still true proves that a failed read leaves the
    // argument unwritten.
    mIO.failing.insert(cBase + 5);
    detected = true;
    EXPECT_GT(1, mBlock.GetLTCInputDetect(detected));
    EXPECT_TRUE(detected);
    EXPECT_EQ(-12, VLK4LTCControlWidget().Initialize(&mControl, 1));
}

} // namespace
