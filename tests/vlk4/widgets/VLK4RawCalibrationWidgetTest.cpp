// The RAW calibration block on the simulated Pemto, through the program's transport and the driver: the
// two levels and the 34-bit sums read back per Bayer colour.

#include "vlk4/widgets/VLK4RawCalibrationWidget.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Checks how the calibration block's registers become levels, counts and sums. The level setters
// are tested by the word they build, while the measured results are placed in words 1 to 7 by the
// test and read in one call as a data structure.
constexpr uint32_t kBase = 0x1CC0;

class VLK4RawCalibrationWidgetTest : public VLK4BlockOnBoardTest<VLK4RawCalibrationWidget>
{
protected:
    VLK4RawCalibrationWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_RawCalibration, kBase)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mCalibration = GetBlock(0);
    }

    VLK4RawCalibrationWidget* mCalibration = nullptr;
};

TEST_F(VLK4RawCalibrationWidgetTest, LevelsShareTheControlWordInTwelveBitFields)
{
    EXPECT_EQ(2, mCalibration->SetBlackLevel(0x100));
    // The value is cut to twelve bits and not limited: 0x1FFE becomes 0xFFE, where a limit would
    // give 0xFFF. It sits in bits 16 to 27, above the black level in bits 0 to 11.
    EXPECT_EQ(2, mCalibration->SetSaturationLevel(0x1FFE));
    EXPECT_EQ(0x0FFE0100u, Word(0));
    unsigned black = 0;
    unsigned saturation = 0;
    EXPECT_EQ(2, mCalibration->GetBlackLevel(black));
    EXPECT_EQ(2, mCalibration->GetSaturationLevel(saturation));
    EXPECT_EQ(0x100u, black);
    EXPECT_EQ(0xFFEu, saturation);
}

TEST_F(VLK4RawCalibrationWidgetTest, SumsAreThirtyFourBitsWithTheirHighBitsByColourByte)
{
    SetWord(0, 0x0F000040);
    SetWord(1, 0xFFFFFFFF);
    SetWord(2, 0x12345678);
    SetWord(3, 0x00000001);
    SetWord(4, 0x80000000);
    // One byte per colour, from the lowest: green 1, green 2, red, blue. Blue is 3 x 2^32 +
    // 0x80000000 = 0x380000000.
    SetWord(5, 0x03020103);
    SetWord(6, 1000);
    SetWord(7, 7);
    VLK4RawCalibrationData data;
    EXPECT_EQ(2, mCalibration->GetRawCalibrationData(data));
    EXPECT_EQ(0x40u, data.blackLevel);
    EXPECT_EQ(0xF00u, data.saturationLevel);
    EXPECT_EQ(1000u, data.blackLevelCount);
    EXPECT_EQ(7u, data.saturationLevelCount);
    EXPECT_EQ(17179869183ull, data.green1Sum); // 2^34 - 1
    EXPECT_EQ(0x112345678ull, data.green2Sum);
    EXPECT_EQ(0x200000001ull, data.redSum);
    EXPECT_EQ(0x380000000ull, data.blueSum);

    // Bits above each two-bit high part are not part of the sum.
    SetWord(5, 0xFCFCFCFC);
    EXPECT_EQ(2, mCalibration->GetRawCalibrationData(data));
    EXPECT_EQ(0xFFFFFFFFull, data.green1Sum);
    EXPECT_EQ(0x80000000ull, data.blueSum);
}

} // namespace
