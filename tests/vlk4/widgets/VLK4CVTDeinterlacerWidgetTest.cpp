// The Oskel's de-interlacer core through the program's transport and the driver: the format word under
// its mask, the cadence debug and output multiplexer codes, the low-angle weights, the core's own
// registers and the standards it reports.

#include "vlk4/widgets/VLK4CVTDeinterlacerWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Where the Oskel's table places the block.
constexpr uint32_t kBase = 2240;

// Opens a simulated Oskel for each test and takes its de-interlacer block. The block's words are
// plain registers here with no peer installed behind them, so a test can seed a word, call the
// driver and read the same word back. mBlock comes from the device and is not freed here.
class VLK4CVTDeinterlacerWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mOskel.opened);
        mBlock = mOskel.Get<VLK4CVTDeinterlacerWidget>(VLK4_WidgetType_CVTDeinterlacer);
        ASSERT_NE(nullptr, mBlock);
    }

    // Takes word offsets within the block, not core register numbers: core register 0 is word 16,
    // at board register 2240 + 16 = 2256.
    uint32_t Word(uint32_t word) { return mOskel.Peek(kBase + word); }
    void SetWord(uint32_t word, uint32_t value) { mOskel.Poke(kBase + word, value); }

    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel};
    VLK4CVTDeinterlacerWidget* mBlock = nullptr;
};

TEST_F(VLK4CVTDeinterlacerWidgetTest, TheFormatGoesUnderItsMaskAndUnlistedFormatsRunAs1080i30)
{
    // The last two rows, the unknown format and 1080p50, get the same 0x30 as 1080i29.97, and the
    // call reports success for them as well.
    const struct
    {
        VLK4VideoFormat format;
        uint32_t bits;
    } cases[] = {
        {VLK4_VideoFormat_720x486i_2997, 0x240},    {VLK4_VideoFormat_720x576i_2500, 0x350},
        {VLK4_VideoFormat_1920x1080psf_2398, 0x50}, {VLK4_VideoFormat_2048x1080i_2500, 0x50},
        {VLK4_VideoFormat_1920x1080i_2997, 0x30},   {VLK4_VideoFormat_Unknown, 0x30},
        {VLK4_VideoFormat_1920x1080p_5000, 0x30},
    };
    for (const auto& c : cases)
    {
        // Starting from all ones shows both halves of a masked write: bits 4 to 10 must be cleared
        // before the new code goes in, and the others must stay set. For 0x240 the word becomes
        // 0xFFFFFA4F.
        SetWord(0, 0xFFFFFFFF);
        EXPECT_EQ(2, mBlock->SetVideoFormat(c.format)) << c.format;
        EXPECT_EQ(0xFFFFF80Fu | c.bits, Word(0)) << c.format;
    }
}

TEST_F(VLK4CVTDeinterlacerWidgetTest, CadenceDebugModesAreTheFieldPlusOne)
{
    // Bit 0 lies outside the mode field and must survive each change of mode.
    SetWord(1, 0x1);
    // The field starts at bit 8 and holds the mode less one, so mode 4 is stored as 3, which makes
    // 0x301 with bit 0. The getter adds the one back.
    EXPECT_EQ(2, mBlock->SetCadenceDebugMode(VLK4_CVTDeinterlacerDebugMode_FlywheelStatus));
    EXPECT_EQ(0x301u, Word(1));
    VLK4CVTDeinterlacerDebugMode mode = VLK4_CVTDeinterlacerDebugMode_None;
    EXPECT_EQ(2, mBlock->GetCadenceDebugMode(mode));
    EXPECT_EQ(VLK4_CVTDeinterlacerDebugMode_FlywheelStatus, mode);
    // 0 and values past 4 select the first mode.
    EXPECT_EQ(2, mBlock->SetCadenceDebugMode(static_cast<VLK4CVTDeinterlacerDebugMode>(5)));
    EXPECT_EQ(0x1u, Word(1));
    // The previous call already left the first mode selected, so the field is filled again.
    // Otherwise a call that did nothing would pass too.
    SetWord(1, 0x201);
    EXPECT_EQ(2, mBlock->SetCadenceDebugMode(VLK4_CVTDeinterlacerDebugMode_None));
    EXPECT_EQ(0x1u, Word(1));
}

TEST_F(VLK4CVTDeinterlacerWidgetTest, LowAngleWeightsLandInTheirNibbles)
{
    // Four different digits make it plain which nibble a region uses. Region 3 is the lowest, so
    // 0xABCD becomes 0xABC7, and region 1 is bits 8 to 11, which read back as 0xB. Region 4
    // carries on in the top nibble of word 17.
    SetWord(16, 0xABCD);
    EXPECT_EQ(2, mBlock->SetCVT_LowAngleRegionWeight(VLK4_CVTDeinterlacerLowAngleRegion_3, 0x7));
    EXPECT_EQ(0xABC7u, Word(16));
    EXPECT_EQ(2, mBlock->SetCVT_LowAngleRegionWeight(VLK4_CVTDeinterlacerLowAngleRegion_4, 0x2));
    EXPECT_EQ(0x2000u, Word(17));
    unsigned weight = 0;
    EXPECT_EQ(2, mBlock->GetCVT_LowAngleRegionWeight(VLK4_CVTDeinterlacerLowAngleRegion_1, weight));
    EXPECT_EQ(0xBu, weight);

    // A region outside the table is refused with -4 before either weight word changes.
    EXPECT_EQ(-4,
              mBlock->SetCVT_LowAngleRegionWeight(static_cast<VLK4CVTDeinterlacerLowAngleRegion>(7), 0xF));
    EXPECT_EQ(0xABC7u, Word(16));
    EXPECT_EQ(0x2000u, Word(17));
    // Values no lookup would give, to show that a refused region leaves the caller's word number
    // as it was.
    unsigned word = 99;
    unsigned mask = 99;
    unsigned shift = 99;
    EXPECT_EQ(-4, mBlock->GetLowAngleRegionRegister(static_cast<VLK4CVTDeinterlacerLowAngleRegion>(7), word,
                                                    mask, shift));
    EXPECT_EQ(99u, word);
}

TEST_F(VLK4CVTDeinterlacerWidgetTest, CoreRegistersAreWords16To31)
{
    // Core register n is block word 16 + n, so 15 is the last and lands in word 31. A mask of 0
    // here means no masking: the whole value is written.
    EXPECT_EQ(2, mBlock->SetCVTRegister(15, 0x1234, 0, 0));
    EXPECT_EQ(0x1234u, Word(31));
    // One past the last register would be word 32, so the index is refused and that word stays 0.
    EXPECT_EQ(-4, mBlock->SetCVTRegister(16, 0x5555, 0, 0));
    EXPECT_EQ(0u, Word(32));
    // The upper half is filled to show that it does not leak into the 16-bit result: 0x1234 under
    // mask 0xFF00, shifted down by 8, is 0x12.
    SetWord(16, 0xFFFF1234);
    unsigned short value = 0;
    EXPECT_EQ(2, mBlock->GetCVTRegister(0, &value, 0xFF00, 8));
    EXPECT_EQ(0x12, value);
    // A refused read must leave the caller's variable alone, so it is given a value to keep.
    value = 7;
    EXPECT_EQ(-4, mBlock->GetCVTRegister(16, &value, 0, 0));
    EXPECT_EQ(7, value);
}

TEST_F(VLK4CVTDeinterlacerWidgetTest, ReportedStandardsDecodeAndUnknownCodesGiveNoFormat)
{
    // Codes without a standard, such as 0 and 12, still return success. A caller has to look at
    // the format, not the status, to notice them.
    const struct
    {
        uint32_t code;
        VLK4VideoFormat format;
    } cases[] = {
        {2, VLK4_VideoFormat_1920x1080i_2997},  {3, VLK4_VideoFormat_1920x1080i_2500},
        {8, VLK4_VideoFormat_720x486i_2997},    {9, VLK4_VideoFormat_720x576i_2500},
        {10, VLK4_VideoFormat_720x486p_5994},   {11, VLK4_VideoFormat_720x576p_5000},
        {14, VLK4_VideoFormat_1920x1080p_5994}, {15, VLK4_VideoFormat_1920x1080p_5000},
        {0, VLK4_VideoFormat_Unknown},          {12, VLK4_VideoFormat_Unknown},
    };
    for (const auto& c : cases)
    {
        // The input standard in bits 0-3, the output standard in bits 4-7, the IP version above.
        SetWord(26, 0x4200 | (c.code << 4) | c.code);
        // Neither output starts at a format from the table, so both getters must write their
        // result, the unknown format included.
        VLK4VideoFormat input = VLK4_VideoFormat_720x486psf_2398;
        VLK4VideoFormat output = VLK4_VideoFormat_720x486psf_2398;
        EXPECT_EQ(2, mBlock->GetInputStandard(input));
        EXPECT_EQ(2, mBlock->GetOutputStandard(output));
        EXPECT_EQ(c.format, input) << c.code;
        EXPECT_EQ(c.format, output) << c.code;
    }
    unsigned char version = 0;
    // The word still holds the last row's value, 0x42CC, so the version has to come out as 0x42
    // without the two standards below it.
    EXPECT_EQ(2, mBlock->GetIPVersion(version));
    EXPECT_EQ(0x42, version);
}

TEST_F(VLK4CVTDeinterlacerWidgetTest, FieldSettersDropBitsBeyondTheirWidth)
{
    // The gain is the top nibble of the low half and the clamp its low byte. Gain 0x1F leaves 0xF
    // and gives 0xFFFF with nothing spilling into bit 16, then clamp 0x1AB leaves 0xAB and gives
    // 0xFFAB.
    SetWord(30, 0xFFF);
    EXPECT_EQ(2, mBlock->SetCVT_MotionGain(0x1F));
    EXPECT_EQ(0xFFFFu, Word(30));
    EXPECT_EQ(2, mBlock->SetCVT_MotionClamp(0x1AB));
    EXPECT_EQ(0xFFABu, Word(30));
    // Bit 0 of word 0 is still set when the call returns.
    EXPECT_EQ(2, mBlock->Reset());
    EXPECT_EQ(1u, Word(0) & 1);
    // The invalid selector is refused, unlike an out-of-range debug mode, which falls back to the
    // first. The film mode selector is stored as code 5 in bits 12 to 15 of word 20.
    EXPECT_EQ(-4, mBlock->SetCVT_OutputMUXSelect(VLK4_CVTDeinterlacerOutputMuxSelect_Invalid));
    EXPECT_EQ(2, mBlock->SetCVT_OutputMUXSelect(VLK4_CVTDeinterlacerOutputMuxSelect_FilmMode));
    EXPECT_EQ(0x5000u, Word(20));
    VLK4CVTDeinterlacerOutputMuxSelect select = VLK4_CVTDeinterlacerOutputMuxSelect_Invalid;
    EXPECT_EQ(2, mBlock->GetCVT_OutputMUXSelect(select));
    EXPECT_EQ(VLK4_CVTDeinterlacerOutputMuxSelect_FilmMode, select);
    // Both setters answer -2 here, not the -4 that this block gives for an argument out of range.
    EXPECT_EQ(-2, mBlock->SetInputVideoNumLinesExtraBlankingF1(3));
    EXPECT_EQ(-2, mBlock->SetInputVideoNumLinesExtraBlankingF2(3));
}

} // namespace
