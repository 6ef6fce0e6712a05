// The simple keyer on the simulated Pemto, through the program's transport and the driver: opacity,
// the foreground alpha override and its enable bit, and the two crosspoint inputs.

#include "vlk4/widgets/VLK4SimpleKeyerWidget.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Pemto's keyer ("Mixer Overlay").
constexpr uint32_t kBase = 0xF80;

class VLK4SimpleKeyerWidgetTest : public VLK4BlockOnBoardTest<VLK4SimpleKeyerWidget>
{
protected:
    VLK4SimpleKeyerWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_SimpleKeyer, kBase)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mKeyer = GetBlock(0);
    }

    VLK4SimpleKeyerWidget* mKeyer = nullptr;
};

TEST_F(VLK4SimpleKeyerWidgetTest, TheAlphaWriteKeepsTheEnableBitAndTheOpacityItsOwnWord)
{
    EXPECT_EQ(2, mKeyer->SetForegroundAlphaOverrideEnabled(true));
    EXPECT_EQ(0x100u, Word(2));
    EXPECT_EQ(2, mKeyer->SetForegroundAlphaOverrideAlpha(200));
    EXPECT_EQ(0x1C8u, Word(2));
    unsigned char alpha = 0;
    bool enabled = false;
    EXPECT_EQ(2, mKeyer->GetForegroundAlphaOverrideAlpha(alpha));
    EXPECT_EQ(200, alpha);
    EXPECT_EQ(2, mKeyer->GetForegroundAlphaOverrideEnabled(enabled));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(2, mKeyer->SetForegroundAlphaOverrideEnabled(false));
    EXPECT_EQ(0xC8u, Word(2));

    EXPECT_EQ(2, mKeyer->SetKeyOpacity(0x7F));
    EXPECT_EQ(0x7Fu, Word(1));
    SetWord(1, 0xABCD12);
    unsigned char opacity = 0;
    EXPECT_EQ(2, mKeyer->GetKeyOpacity(opacity));
    EXPECT_EQ(0x12, opacity);
}

TEST_F(VLK4SimpleKeyerWidgetTest, InputsAreTheSourcesCrosspointCodesInTheirBytes)
{
    // Colour LUT 1 is code 0x12 on the Pemto's main bus, colour-space converter 2 code 0x0E.
    EXPECT_EQ(2, mKeyer->SetForegroundInputSelect(VLK4_VideoSource_ColorLUT1));
    EXPECT_EQ(2, mKeyer->SetBackgroundInputSelect(VLK4_VideoSource_ColorSpaceConverter2));
    EXPECT_EQ(0x12000E00u, Word(63));
    VLK4VideoSource foreground = VLK4_VideoSource_Unused;
    VLK4VideoSource background = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mKeyer->GetForegroundInputSelect(foreground));
    EXPECT_EQ(2, mKeyer->GetBackgroundInputSelect(background));
    EXPECT_EQ(VLK4_VideoSource_ColorLUT1, foreground);
    EXPECT_EQ(VLK4_VideoSource_ColorSpaceConverter2, background);
}

TEST_F(VLK4SimpleKeyerWidgetTest, ASourceTheDeviceLacksWritesNothing)
{
    SetWord(63, 0x12000E00);
    // The Bayer framer outputs exist only on the Trivak Ultra.
    EXPECT_EQ(-6, mKeyer->SetForegroundInputSelect(VLK4_VideoSource_BayerFramer1OutA));
    EXPECT_EQ(-6, mKeyer->SetBackgroundInputSelect(VLK4_VideoSource_BayerFramer2OutB));
    EXPECT_EQ(0x12000E00u, Word(63));
    // A code no source has is reported, the argument left alone.
    SetWord(63, 0xEE000000);
    VLK4VideoSource foreground = VLK4_VideoSource_Black;
    EXPECT_EQ(-2, mKeyer->GetForegroundInputSelect(foreground));
    EXPECT_EQ(VLK4_VideoSource_Black, foreground);
}

} // namespace
