// The front-panel display on the simulated Pemto, through the program's transport and the driver: the
// frame-rate code kept in a virtual register while the scaled layer is off, the display control's
// fields and codes, and the configuration saved in virtual registers.

#include "vlk4/widgets/VLK4PanelDisplayWidget.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Drives the panel display block and checks the whole control word after each step, so a setter
// that disturbs a neighbouring field is caught. The frame rate lives in two places: a virtual
// register that holds the code at all times, and the control register's rate field, which carries
// it just while the scaler is on. Tests therefore look at the control word with Word and at the
// held code with PanelRate. They also plant raw words to see how the getters decode them, codes
// without a meaning included.
constexpr uint32_t kBase = 0xA80;
constexpr uint32_t kControl = kBase + 1;
// Comes to 0x8000B50, a virtual register that is reached through the register cache.
constexpr uint32_t kPanelRate = 0x8000000 + 0xB40 + 16;

class VLK4PanelDisplayWidgetTest : public VLK4BlockOnBoardTest<VLK4PanelDisplayWidget>
{
protected:
    VLK4PanelDisplayWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_PanelDisplay, 0)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mPanel = GetBlock(0);
    }

    // The odd starting value keeps a read that stores nothing from passing for a rate code. EXPECT
    // is used because gtest's ASSERT macros cannot stand in a function that returns a value.
    uint32_t PanelRate()
    {
        unsigned value = 0xDEAD;
        EXPECT_EQ(2, mDevice.GetDeviceControl()->GetRegisterCache()->RegisterRead(kPanelRate, &value,
                                                                                  0xFFFFFFFF, 0));
        return value;
    }

    VLK4PanelDisplayWidget* mPanel = nullptr;
};

TEST_F(VLK4PanelDisplayWidgetTest, RateIsHeldWhileTheScalerIsOffAndCopiedOnEnable)
{
    SetWord(kControl, 0x00000F80); // panel on, pages 1, colour bars; scaler off
    EXPECT_EQ(2, mPanel->SetVideoFrameRate(VLK4_VideoRate_2500));
    EXPECT_EQ(0x00000F80u, Word(kControl));
    EXPECT_EQ(5u, PanelRate());
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    EXPECT_EQ(2, mPanel->GetVideoFrameRate(rate));
    EXPECT_EQ(VLK4_VideoRate_2500, rate);

    EXPECT_EQ(2, mPanel->SetScalerEnable(true));
    // Enabling sets bit 6 and copies the held code 5 into bits 12 to 15: 0x0F80 + 0x40 + 0x5000 =
    // 0x5FC0.
    EXPECT_EQ(0x00005FC0u, Word(kControl));
    EXPECT_EQ(2, mPanel->SetVideoFrameRate(VLK4_VideoRate_5994));
    EXPECT_EQ(0x00002FC0u, Word(kControl));
    // With the scaler on, a new rate goes to both places, so the held copy is current when the
    // scaler goes off.
    EXPECT_EQ(2u, PanelRate());

    EXPECT_EQ(2, mPanel->SetScalerEnable(false));
    EXPECT_EQ(0x00000F80u, Word(kControl)); // free run
    // The rate field in the control word is now zero, so 59.94 can come from the held code alone.
    EXPECT_EQ(2, mPanel->GetVideoFrameRate(rate));
    EXPECT_EQ(VLK4_VideoRate_5994, rate);
}

TEST_F(VLK4PanelDisplayWidgetTest, RatesAndStandardsTakeThePanelsCodes)
{
    // Without the scaler the codes would stay in the virtual register and the field checked below
    // would remain zero.
    ASSERT_EQ(2, mPanel->SetScalerEnable(true));
    const struct
    {
        VLK4VideoRate rate;
        unsigned code;
    } rates[] = {{VLK4_VideoRate_2398, 7}, {VLK4_VideoRate_2400, 6}, {VLK4_VideoRate_2500, 5},
                 {VLK4_VideoRate_2997, 4}, {VLK4_VideoRate_3000, 3}, {VLK4_VideoRate_5000, 8},
                 {VLK4_VideoRate_5994, 2}, {VLK4_VideoRate_6000, 1}, {VLK4_VideoRate_4800, 0}};
    for (const auto& r : rates)
    {
        ASSERT_EQ(2, mPanel->SetVideoFrameRate(r.rate));
        EXPECT_EQ(r.code, (Word(kControl) >> 12) & 0xF) << r.rate;
    }
    // Scaler on with code 9, which no rate in the table has. The getter reports -2 instead of
    // choosing a rate.
    SetWord(kControl, 0x9040);
    VLK4VideoRate rate{};
    EXPECT_EQ(-2, mPanel->GetVideoFrameRate(rate));

    const struct
    {
        VLK4VideoStandard standard;
        unsigned code;
    } standards[] = {{VLK4_VideoStandard_1080i, 0},   {VLK4_VideoStandard_720p, 1},
                     {VLK4_VideoStandard_486i, 2},    {VLK4_VideoStandard_576i, 3},
                     {VLK4_VideoStandard_1080p, 4},   {VLK4_VideoStandard_2k1080p, 6},
                     {VLK4_VideoStandard_2k1080i, 7}, {VLK4_VideoStandard_486p, 4}};
    // 1080p and 486p share code 4, so the code alone cannot tell them apart when read back. Code 5
    // belongs to none of these standards and is refused by the getter below.
    for (const auto& s : standards)
    {
        ASSERT_EQ(2, mPanel->SetVideoStandard(s.standard));
        EXPECT_EQ(s.code, Word(kControl) & 7) << s.standard;
    }
    SetWord(kControl, 5);
    VLK4VideoStandard standard{};
    EXPECT_EQ(-2, mPanel->GetVideoStandard(standard));
    SetWord(kControl, 6);
    EXPECT_EQ(2, mPanel->GetVideoStandard(standard));
    EXPECT_EQ(VLK4_VideoStandard_2k1080p, standard);
}

TEST_F(VLK4PanelDisplayWidgetTest, LayersPagesAndSource)
{
    EXPECT_EQ(2, mPanel->SetGraphicEnable(false));
    // The graphics bit is inverted: turning the layer off sets bit 9.
    EXPECT_EQ(0x200u, Word(kControl));
    EXPECT_EQ(2, mPanel->SetScalerBufferIndex(3));
    EXPECT_EQ(2, mPanel->SetGraphicsBufferIndex(2));
    EXPECT_EQ(2, mPanel->SetInputBlackEnable(true));
    EXPECT_EQ(2, mPanel->SetFreeRunEnable(true));
    // Four bits for four settings: graphics off, scaler page 1, input black and free run. A page
    // index keeps its lowest bit, so 3 became 1 and the graphics page 2 became 0, which adds
    // nothing to the word.
    EXPECT_EQ(0x10608u, Word(kControl));
    bool on = true;
    EXPECT_EQ(2, mPanel->GetGraphicEnable(on));
    EXPECT_FALSE(on);
    unsigned page = 7;
    EXPECT_EQ(2, mPanel->GetScalerBufferIndex(page));
    EXPECT_EQ(1u, page);
    // The pages in use are read from a register of their own, apart from the pages asked for. Bit
    // 1 is the scaler's, so 0x2 gives 1 for the scaler and 0 for the graphics.
    SetWord(kBase + 4, 0x2);
    EXPECT_EQ(2, mPanel->GetActiveScalerBufferIndex(page));
    EXPECT_EQ(1u, page);
    EXPECT_EQ(2, mPanel->GetActiveGraphicsBufferIndex(page));
    EXPECT_EQ(0u, page);

    EXPECT_EQ(2, mPanel->SetFrameBufferAddress(0x12345678));
    EXPECT_EQ(0x12345678u, Word(kBase + 2));

    // The source code takes the low byte. The upper bytes are filled beforehand to show that the
    // write keeps them.
    SetWord(kBase + 63, 0xABCDEF00);
    EXPECT_EQ(2, mPanel->SetVideoSource(VLK4_VideoSource_ColorLUT5)); // code 0x1B on the Pemto
    EXPECT_EQ(0xABCDEF1Bu, Word(kBase + 63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mPanel->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_ColorLUT5, source);

    VLK4PanelDisplayInfo info{};
    EXPECT_EQ(2, mPanel->GetDisplayInfo(info));
    EXPECT_EQ(320u, info.width);
    EXPECT_EQ(240u, info.height);
    // 320 x 240 pixels at 4 bytes each make 307200 bytes, and the two pages together twice that.
    EXPECT_EQ(307200u, info.bufferSize);
    EXPECT_EQ(614400u, info.pagesSize);
}

TEST_F(VLK4PanelDisplayWidgetTest, ConfigurationSetsTheDisplayAndRefusesOtherColourSpaces)
{
    VLK4VideoConfiguration rgb(VLK4_VideoFormat_1920x1080p_2500);
    ASSERT_EQ(2, rgb.SetVideoColorSpace(VLK4_VideoColorSpace_RGB));
    ASSERT_EQ(2, rgb.SetVideoSampling(VLK4_VideoSampling_444));
    EXPECT_EQ(2, mPanel->SetVideoConfiguration(&rgb));
    EXPECT_EQ(0x34u, Word(kControl)); // 1080p, 4:4:4, RGB; the rate waits for the scaler
    EXPECT_EQ(5u, PanelRate());
    VLK4VideoConfiguration back;
    EXPECT_EQ(2, mPanel->GetVideoConfiguration(&back));
    // The scaler is off, so the 25 Hz in this comparison has to come from the held code.
    EXPECT_TRUE(back == rgb);

    // The format is the same as before, so its standard and rate would write the same values
    // again. The unchanged word below speaks for the colour space and sampling bits.
    VLK4VideoConfiguration sd(VLK4_VideoFormat_1920x1080p_2500);
    ASSERT_EQ(2, sd.SetVideoColorSpace(VLK4_VideoColorSpace_YUV601));
    EXPECT_EQ(-2, mPanel->SetVideoConfiguration(&sd));
    EXPECT_EQ(0x34u, Word(kControl)); // RGB and 4:4:4 left as they were
    EXPECT_EQ(-2, mPanel->SetVideoSampling(VLK4_VideoSampling_Bayer));
    EXPECT_EQ(-6, mPanel->SetVideoConfiguration(nullptr));
    EXPECT_EQ(-6, mPanel->GetVideoConfiguration(nullptr));
}

} // namespace
