// The Oskel's mixer/keyer through the program's transport and the driver: the layer fields, the matte and
// the four crosspoint selects; the key source buses that cannot be chosen; a key source whose code does
// not fit its seven bits, on a device whose crosspoint has such codes.

#include "vlk4/widgets/VLK4MixerKeyerWidget.h"

#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

constexpr uint32_t kBase = 1792;

class VLK4MixerKeyerWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mOskel.opened);
        mBlock = mOskel.Get<VLK4MixerKeyerWidget>(VLK4_WidgetType_MixerKeyer);
        ASSERT_NE(nullptr, mBlock);
    }

    uint32_t Word(uint32_t word) { return mOskel.Peek(kBase + word); }
    void SetWord(uint32_t word, uint32_t value) { mOskel.Poke(kBase + word, value); }

    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel, "Oskel"};
    VLK4MixerKeyerWidget* mBlock = nullptr;
};

TEST_F(VLK4MixerKeyerWidgetTest, LayersTakeTheirSelectLessOneInTheirOwnField)
{
    SetWord(0, 0x1000);
    EXPECT_EQ(2, mBlock->SetSourcePrioritySelect(VLK4_MixerKeyerLayer_Middle,
                                                 VLK4_MixerKeyerLayerSelect_StillStoreBlack));
    EXPECT_EQ(0x1070u, Word(0));
    EXPECT_EQ(
        2, mBlock->SetSourcePrioritySelect(VLK4_MixerKeyerLayer_Top, VLK4_MixerKeyerLayerSelect_ThisChannel));
    EXPECT_EQ(2,
              mBlock->SetSourcePrioritySelect(VLK4_MixerKeyerLayer_Bottom, VLK4_MixerKeyerLayerSelect_Black));
    EXPECT_EQ(0x1174u, Word(0));
    VLK4MixerKeyerLayerSelect select = VLK4_MixerKeyerLayerSelect_LayerOff;
    EXPECT_EQ(2, mBlock->GetSourcePrioritySelect(VLK4_MixerKeyerLayer_Middle, select));
    EXPECT_EQ(VLK4_MixerKeyerLayerSelect_StillStoreBlack, select);

    EXPECT_EQ(-4, mBlock->SetSourcePrioritySelect(static_cast<VLK4MixerKeyerLayer>(4),
                                                  VLK4_MixerKeyerLayerSelect_Black));
    EXPECT_EQ(-4, mBlock->SetSourcePrioritySelect(VLK4_MixerKeyerLayer_Top,
                                                  static_cast<VLK4MixerKeyerLayerSelect>(9)));
    EXPECT_EQ(-4, mBlock->SetSourcePrioritySelect(VLK4_MixerKeyerLayer_Top,
                                                  static_cast<VLK4MixerKeyerLayerSelect>(0)));
    EXPECT_EQ(0x1174u, Word(0));
    VLK4MixerKeyerPixelFormat format = VLK4_MixerKeyerPixelFormat_422;
    EXPECT_EQ(2, mBlock->GetPixelFormat(format));
    EXPECT_EQ(VLK4_MixerKeyerPixelFormat_444, format);
    EXPECT_EQ(-11, mBlock->SetPixelFormat(static_cast<VLK4MixerKeyerPixelFormat>(2)));
}

TEST_F(VLK4MixerKeyerWidgetTest, TheMatteIsLumaThenCbAndCrWithoutConversion)
{
    EXPECT_EQ(2, mBlock->SetBackgroundMatteGeneratorRGB(0x1000, 0x2000, 0x3000));
    EXPECT_EQ(0x1000u, Word(1) & 0xFFFF);
    EXPECT_EQ(0x30002000u, Word(2));
    unsigned short a = 0;
    unsigned short b = 0;
    unsigned short c = 0;
    EXPECT_EQ(2, mBlock->GetBackgroundMatteGeneratorRGB(a, b, c));
    EXPECT_EQ(0x1000, a);
    EXPECT_EQ(0x2000, b);
    EXPECT_EQ(0x3000, c);
}

TEST_F(VLK4MixerKeyerWidgetTest, TheFourSelectsShareWordSixtyThreeAroundTheBusBits)
{
    SetWord(63, 0x00800080);
    // On the Oskel: SDI In 2 is 0x01, HDMI In 0x04, Fiber In 1B 0x12, Video Processor 2 0x0C.
    EXPECT_EQ(2, mBlock->SetInputSelects(VLK4_VideoSource_SDIIn2, VLK4_VideoSource_HDMIIn,
                                         VLK4_VideoSource_FiberIn1B, VLK4_VideoSource_VideoProcessor2));
    EXPECT_EQ(0x128C0184u, Word(63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mBlock->GetFgKey_InputSelect(source));
    EXPECT_EQ(VLK4_VideoSource_VideoProcessor2, source);
    EXPECT_EQ(2, mBlock->GetBgKey_InputSelect(source));
    EXPECT_EQ(VLK4_VideoSource_HDMIIn, source);
    EXPECT_EQ(2, mBlock->SetBgKey_InputSelect(VLK4_VideoSource_CompositeIn));
    EXPECT_EQ(0x128C0185u, Word(63));
}

TEST_F(VLK4MixerKeyerWidgetTest, OneMissingSourceStopsAllFourSelects)
{
    SetWord(63, 0x01020304);
    // The Oskel has no colour LUTs.
    EXPECT_EQ(-6, mBlock->SetInputSelects(VLK4_VideoSource_SDIIn2, VLK4_VideoSource_HDMIIn,
                                          VLK4_VideoSource_ColorLUT1, VLK4_VideoSource_VideoProcessor2));
    EXPECT_EQ(0x01020304u, Word(63));
}

TEST_F(VLK4MixerKeyerWidgetTest, KeySourceBusesCannotBeChosen)
{
    SetWord(63, 0x00800080);
    EXPECT_EQ(-11, mBlock->SetBgKeySourceBus(VLK4_MixerKeyerKeySourceBus_YG));
    EXPECT_EQ(-11, mBlock->SetFgKeySourceBus(VLK4_MixerKeyerKeySourceBus_KA));
    EXPECT_EQ(0x00800080u, Word(63));
    VLK4MixerKeyerKeySourceBus bus = VLK4_MixerKeyerKeySourceBus_KA;
    EXPECT_EQ(-13, mBlock->GetBgKeySourceBus(bus));
    EXPECT_EQ(-13, mBlock->GetFgKeySourceBus(bus));
}

// The Trivak Ultra's crosspoint has codes of eight bits (the Bayer framer outputs, 0x80 up); a mixer
// placed on it by the Oskel's table shows what a key code too wide for its field does.
TEST(VLK4MixerKeyerWideCodeTest, AKeyCodeWiderThanSevenBitsIsRefusedAndNothingWritten)
{
    VLK4SimulatedBoard board("TrivakUltra");
    VLK4TestDevice device;
    VLK4TestDevice::sProduct = [](VLK4TestDevice& product)
    {
        EKVStatus status = product.LoadTable(VLK4_FeatureTable_TrivakUltraMain);
        if (status > 0)
        {
            status = product.LoadTable(VLK4_FeatureTable_Oskel);
        }
        return status > 0 ? product.MapWidget(new VLK4MixerKeyerWidget, VLK4_WidgetType_MixerKeyer, 0)
                          : status;
    };
    ASSERT_EQ(2, device.Initialize(board.Device()));
    ASSERT_EQ(2, device.Open());
    auto* block = dynamic_cast<VLK4MixerKeyerWidget*>(device.GetWidget(VLK4_WidgetType_MixerKeyer, 0));
    ASSERT_NE(nullptr, block);
    const uint32_t reg = block->GetRegisterOffset() + 63;
    board.Hardware().Registers().Poke(reg, 0x11223344);
    // Bayer Framer 1 Out B is 0x81: its top bit would be lost, or land in the bus bit.
    EXPECT_EQ(-4, block->SetFgKey_InputSelect(VLK4_VideoSource_BayerFramer1OutB));
    EXPECT_EQ(-4, block->SetBgKey_InputSelect(VLK4_VideoSource_BayerFramer1OutB));
    EXPECT_EQ(-4, block->SetInputSelects(VLK4_VideoSource_Black, VLK4_VideoSource_BayerFramer1OutB,
                                         VLK4_VideoSource_Black, VLK4_VideoSource_Black));
    EXPECT_EQ(0x11223344u, board.Hardware().Registers().Peek(reg));
    // In a video field, eight bits fit.
    EXPECT_EQ(2, block->SetFgVideo_InputSelect(VLK4_VideoSource_BayerFramer1OutB));
    EXPECT_EQ(0x81223344u, board.Hardware().Registers().Peek(reg));
    device.Close();
    VLK4TestDevice::Reset();
}

} // namespace
