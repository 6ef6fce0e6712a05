// The Oskel's RGB proc amp through the program's transport and the driver, with the simulated LUT data
// port: coefficients and their limits, the paired offsets, the LUT data words and a whole LUT load in
// the port's order, and the preset numbers of whole matrices.

#include "vlk4/widgets/VLK4RGBProcAmpWidget.h"

#include "platform/sim/peers/SimProcAmpLUTPeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/common/VLK4VideoLut.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{

// Drives one RGB proc amp block through its setters and checks the packed register words, then
// reads them back through the getters. Plain registers are seen through Word and SetWord, while
// the LUT tests look at the peer on the same register space, which logs each data word with its
// channels and counts address resets. Many tests first put a pattern in a word, because several
// fields share it and a setter must change its own bits alone. Status 2 is success, and the
// negative codes are refusals.
constexpr uint32_t kBase = 1600;

class VLK4RGBProcAmpWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mOskel.opened);
        mBlock = mOskel.Get<VLK4RGBProcAmpWidget>(VLK4_WidgetType_RGBProcAmp);
        ASSERT_NE(nullptr, mBlock);
        // The peer is installed on the register space the block writes to and at the block's own
        // base, so that LUT writes made through the driver reach it.
        mPort = SimProcAmpLUTPeer::Install(mOskel.Registers(), kBase);
    }

    uint32_t Word(uint32_t word) { return mOskel.Peek(kBase + word); }
    void SetWord(uint32_t word, uint32_t value) { mOskel.Poke(kBase + word, value); }

    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel, "Oskel"};
    VLK4RGBProcAmpWidget* mBlock = nullptr;
    std::shared_ptr<SimProcAmpLUTPeer> mPort;
};

// A coefficient is a two's complement number in bits 0 to 26, where 1.0 is 0x1000000. The range is
// -4.0 to 4.0 less one step of 2^-24, and values outside it are limited and not wrapped.
TEST_F(VLK4RGBProcAmpWidgetTest, CoefficientsAreTwentySevenBitsWithTwentyFourFractionBitsAndLimited)
{
    // The five bits above the field are set beforehand and must survive: 0xF8000000 with 0x1000000
    // gives 0xF9000000.
    SetWord(3, 0xF8000000);
    EXPECT_EQ(2, mBlock->SetCSC1_CoefficientA0(1.0));
    EXPECT_EQ(0xF9000000u, Word(3));
    EXPECT_EQ(2, mBlock->SetCSC1_CoefficientA1(-1.0));
    EXPECT_EQ(0x7000000u, Word(4));
    EXPECT_EQ(2, mBlock->SetCSC2_CoefficientC2(5.0));
    EXPECT_EQ(0x3FFFFFFu, Word(26));
    double value = 0;
    EXPECT_EQ(2, mBlock->GetCSC2_CoefficientC2(value));
    EXPECT_DOUBLE_EQ(3.999999940395355, value);
    int raw = 0;
    // The int overload gives the unscaled field with its sign extended from bit 26, so 0x7000000
    // reads as -16777216, which is -1.0 times 2^24.
    EXPECT_EQ(2, mBlock->GetCSC1_CoefficientA1(raw));
    EXPECT_EQ(-16777216, raw);
    // Far beyond the field, and beyond what an int holds once scaled.
    EXPECT_EQ(2, mBlock->SetCSC1_CoefficientB0(-1.0e12));
    EXPECT_EQ(0x4000000u, Word(6));
    EXPECT_EQ(2, mBlock->SetCSC1_CoefficientB1(1.0e12));
    EXPECT_EQ(0x3FFFFFFu, Word(7));
    EXPECT_EQ(67108863, mBlock->HardwareLimit(2147483647));
}

TEST_F(VLK4RGBProcAmpWidgetTest, PairedOffsetsKeepTheOtherHalf)
{
    SetWord(27, 0x1234);
    // The offset goes into the high half as 16-bit two's complement, -64 being 0xFFC0, and the
    // 0x1234 in the low half stays.
    EXPECT_EQ(2, mBlock->SetCSC2_OutputVideoOffsetB(-64));
    EXPECT_EQ(0xFFC01234u, Word(27));
    short offset = 0;
    EXPECT_EQ(2, mBlock->GetCSC2_OutputVideoOffsetB(offset));
    EXPECT_EQ(-64, offset);
    // Three offsets fill one and a half words: the first two share word 1, low half first, and the
    // third is the low half of word 2, the only half compared.
    EXPECT_EQ(2, mBlock->SetCSC1_InputVideoOffsets(-1, 2, -3));
    EXPECT_EQ(0x0002FFFFu, Word(1));
    EXPECT_EQ(0xFFFDu, Word(2) & 0xFFFF);
}

TEST_F(VLK4RGBProcAmpWidgetTest, ChromaFilterSelectsRefuseZeroAndReadCodeThreeAsZero)
{
    // Sets code 3 in the decimator's field at bits 16 and 17. The interpolator's setter must keep
    // it, and the decimator's getter must report it as Unknown.
    SetWord(0, 0x30000);
    EXPECT_EQ(-4, mBlock->SetChromaInterpolatorFilterSelect(VLK4_RGBProcAmpChromaFilterSelect_Unknown));
    EXPECT_EQ(0x30000u, Word(0));
    EXPECT_EQ(2, mBlock->SetChromaInterpolatorFilterSelect(VLK4_RGBProcAmpChromaFilterSelect_None));
    EXPECT_EQ(0x32000u, Word(0));
    VLK4RGBProcAmpChromaFilterSelect select = VLK4_RGBProcAmpChromaFilterSelect_Full;
    EXPECT_EQ(2, mBlock->GetChromaDecimatorFilterSelect(select));
    EXPECT_EQ(VLK4_RGBProcAmpChromaFilterSelect_Unknown, select);
}

// A data word holds the level in bits 0 to 10 as two's complement and a seven-bit slope from bit
// 11. Level -1 with slope 1 is 0x7FF + 0x800 = 0xFFF. Levels are limited to -512 .. 1535, so -600
// becomes 0x600, but the slope is cut to its width, so 0x80 becomes 0.
TEST_F(VLK4RGBProcAmpWidgetTest, LUTDataWordsCarryTheLevelCodeAndTheSlope)
{
    SetWord(14, 0x700);
    const struct
    {
        short level;
        int slope;
        uint32_t word;
    } cases[] = {
        {-600, 0, 0x600}, {2000, 0, 0x5FF},      {-1, 1, 0xFFF},
        {-512, 0, 0x600}, {1535, 0x7F, 0x3FDFF}, {0, 0x80, 0x0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(2, mBlock->WriteLUTData(c.level, c.slope));
        EXPECT_EQ(c.word, mPort->Writes().back().word) << c.level;
    }
}

TEST_F(VLK4RGBProcAmpWidgetTest, ALUTLoadsInTheOrderOfItsCodesIntoTheEnabledChannelsOnly)
{
    // Each level's value is the level itself, so the words of the load are the codes 0 .. 2047.
    VLK4VideoLut lut;
    ASSERT_EQ(2, lut.Init(-512, 1535));
    // The table is filled from the lowest level up, but the load starts at level 0: codes 0 to
    // 1535 are the levels from 0, and codes 1536 to 2047 are -512 to -1.
    for (int level = -512; level <= 1535; level++)
    {
        ASSERT_EQ(2, lut.SetLUTValueForInputLevel(level, level));
    }
    EXPECT_EQ(2, mBlock->LoadLUT(&lut, VLK4_RGBProcAmpLUTChannelWriteEnable_Channel0));
    EXPECT_EQ(1u, mPort->AddressResets());
    const auto writes = mPort->Writes();
    ASSERT_EQ(2048u, writes.size());
    for (uint32_t i = 0; i < 2048; i++)
    {
        ASSERT_EQ(i, writes[i].word) << i;
        ASSERT_EQ(1u, writes[i].channels) << i;
    }
    // Entry 1536 is the one for level -512, whose value has the code 0x600. Channels 1 and 2 were
    // not enabled and still hold zero.
    EXPECT_EQ(0x600u, mPort->Entry(0, 1536));
    EXPECT_EQ(0u, mPort->Entry(1, 1536));
    EXPECT_EQ(0u, mPort->Entry(2, 5));
}

TEST_F(VLK4RGBProcAmpWidgetTest, ALUTWithoutATableOrWithoutChannelsWritesNoData)
{
    VLK4VideoLut empty;
    EXPECT_EQ(-6, mBlock->LoadLUT(&empty, VLK4_RGBProcAmpLUTChannelWriteEnable_All));
    EXPECT_EQ(-6, mBlock->LoadLUT(nullptr, VLK4_RGBProcAmpLUTChannelWriteEnable_All));
    // Both refusals come before the port's address is reset, so a missing table leaves the port as
    // it was.
    EXPECT_EQ(0u, mPort->AddressResets());
    VLK4VideoLut lut;
    ASSERT_EQ(2, lut.Init(0, 1023));
    // An empty channel mask is accepted: the address is reset once, but no data word follows.
    EXPECT_EQ(2, mBlock->LoadLUT(&lut, VLK4_RGBProcAmpLUTChannelWriteEnable_None));
    EXPECT_EQ(1u, mPort->AddressResets());
    EXPECT_TRUE(mPort->Writes().empty());
    EXPECT_EQ(-4, mBlock->LoadLUT(&lut, static_cast<VLK4RGBProcAmpLUTChannelWriteEnable>(8)));
}

TEST_F(VLK4RGBProcAmpWidgetTest, AWholeMatrixKeepsItsPresetUntilOneValueChanges)
{
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_RGBFullToYCbCr709);
    EXPECT_EQ(2, mBlock->SetCSC1(matrix));
    VLK4CSCMatrix read;
    EXPECT_EQ(2, mBlock->GetCSC1(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_RGBFullToYCbCr709, read.mPreset);
    // The tolerance is one step of the coefficient field, 2^-24, since the matrix's values are
    // rounded to it when written.
    EXPECT_TRUE(read.IsEqual(matrix, 1.0 / 16777216.0));
    // The same object still holds the preset read from the first matrix, so Custom here shows that
    // the second matrix has its own preset number and that the read replaces the old one.
    EXPECT_EQ(2, mBlock->GetCSC2(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, read.mPreset);
    EXPECT_EQ(2, mBlock->SetCSC1_CoefficientB1(0.5));
    EXPECT_EQ(2, mBlock->GetCSC1(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, read.mPreset);
}

// The start value 0x51 has bit 5 clear and bit 6 set, so the toggles are seen in both directions:
// bank 1 sets 0x20 to give 0x71, then bank 2 clears 0x40 to give 0x31.
TEST_F(VLK4RGBProcAmpWidgetTest, BankTogglesFlipOnlyTheirOwnBit)
{
    SetWord(14, 0x51);
    EXPECT_EQ(2, mBlock->ToggleLUTBankSelect1());
    EXPECT_EQ(0x71u, Word(14));
    EXPECT_EQ(2, mBlock->ToggleLUTBankSelect2());
    EXPECT_EQ(0x31u, Word(14));
    EXPECT_EQ(-4, mBlock->SetLUTBankSelect0(static_cast<VLK4RGBProcAmpLUTBankSelect>(2)));
    int max = 0;
    int min = 0;
    EXPECT_EQ(2, mBlock->GetLUTLimits(max, min));
    EXPECT_EQ(1535, max);
    EXPECT_EQ(-512, min);
}

} // namespace
