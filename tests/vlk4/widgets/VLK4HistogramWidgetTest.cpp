// The histogram generator on the simulated Pemto, through the program's transport and the driver: the
// converter's fixed-point coefficients, the presets a source calls for, the buffer ring's write address
// and the control bits.

#include "vlk4/widgets/VLK4HistogramWidget.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/widgets/VLK4CSCCoefficient.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Drives the histogram block through its widget and checks the words that reach the board, then
// writes words directly and checks what the getters make of them. The colour converter takes words
// 0 to 13: the mode fields, then the pre-offsets, nine coefficients and post-offsets of a matrix.
// A matrix can be given outright or chosen by the widget from the source configuration together
// with the histogram's colour range. Words 60 to 62 hold the frame count, the control bits and the
// current buffer's write address.
constexpr uint32_t kBase = 0x1800;

class VLK4HistogramWidgetTest : public VLK4BlockOnBoardTest<VLK4HistogramWidget>
{
protected:
    VLK4HistogramWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_Histogram, kBase)
    {
    }

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function. The macro makes this
        // one stop as well, before it asks for a block.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mHistogram = GetBlock(0);
    }

    VLK4HistogramWidget* mHistogram = nullptr;
};

// Coefficients are signed fixed point with 24 fraction bits, so 1.0 is 0x1000000. Twenty-seven
// bits reach from -4.0 to 4.0 less one step of 2^-24, and anything beyond is clamped: 4.5 and
// 200.0 both become 0x3FFFFFF. Negative values are sign-extended over the full 32-bit word, so
// -0.25 is 0xFFC00000.
TEST_F(VLK4HistogramWidgetTest, CoefficientsAreWrittenWholeClampedToTwentySevenBits)
{
    VLK4CSCMatrix matrix;
    const double coefficients[9] = {1.0, -1.0, 4.5, -4.5, 200.0, -1e10, 0.5, -0.25, 0.0};
    const uint32_t words[9] = {0x1000000, 0xFF000000, 0x3FFFFFF, 0xFC000000, 0x3FFFFFF,
                               0xFC000000, 0x800000, 0xFFC00000, 0};
    for (unsigned i = 0; i < 9; i++)
    {
        // Index i runs along the rows, so coefficient i lies in word 3 + i.
        matrix.mCoef[i / 3][i % 3] = coefficients[i];
    }
    matrix.SetPreOffsets(-2048, 16384, 1);
    matrix.SetPostOffsets(2048, -16384, -1);
    EXPECT_EQ(2, mHistogram->SetCSCMatrix(matrix));
    for (unsigned i = 0; i < 9; i++)
    {
        EXPECT_EQ(words[i], Word(3 + i)) << "coefficient " << i;
    }
    // Offsets are 16-bit two's complement, two to a word with the first in the low half: -2048 is
    // 0xF800 and 16384 is 0x4000, giving 0x4000F800. The third has a word to itself, whose upper
    // half stays zero even for -1.
    EXPECT_EQ(0x4000F800u, Word(1));
    EXPECT_EQ(1u, Word(2));
    EXPECT_EQ(0xC0000800u, Word(12));
    EXPECT_EQ(0xFFFFu, Word(13));

    // The matrix starts as the Unity preset, so the Custom found below was put there by the read.
    // Clamped coefficients come back as the hardware holds them: -4.5 returns as -4.0.
    VLK4CSCMatrix back(VLK4_CSCMatrix_Preset_Unity);
    EXPECT_EQ(2, mHistogram->GetCSCMatrix(back));
    EXPECT_DOUBLE_EQ(-1.0, back.mCoef[0][1]);
    EXPECT_DOUBLE_EQ(-4.0, back.mCoef[1][0]);
    EXPECT_DOUBLE_EQ(4.0 - 1.0 / 16777216.0, back.mCoef[1][1]);
    EXPECT_EQ(-2048, back.mPreOffset[0]);
    EXPECT_EQ(-16384, back.mPostOffset[1]);
    EXPECT_EQ(-1, back.mPostOffset[2]);
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, back.mPreset);
}

TEST_F(VLK4HistogramWidgetTest, TheConversionsTruncateAndSaturateWithoutOverflow)
{
    // Conversion and limiting are separate steps. The first scales by 2^24, drops the fraction
    // towards zero (-1.9 steps become -1) and saturates at the 32-bit range, which 128.0 just
    // exceeds with 2^31. The second clamps to the 27-bit range.
    EXPECT_EQ(16777216, mHistogram->CSCConvertFloatToInt(1.0));
    EXPECT_EQ(-1, mHistogram->CSCConvertFloatToInt(-1.9 / 16777216.0));
    EXPECT_EQ(2147483647, mHistogram->CSCConvertFloatToInt(128.0));
    EXPECT_EQ(-2147483647 - 1, mHistogram->CSCConvertFloatToInt(-1000.0));
    EXPECT_EQ(67108863, mHistogram->CSCHardwareLimit(67108864));
    EXPECT_EQ(-67108864, mHistogram->CSCHardwareLimit(-67108865));
    EXPECT_DOUBLE_EQ(-0.5, mHistogram->CSCConvertIntToFloat(-8388608));
    // ToHardware does both steps, so even 1e300 ends at the largest 27-bit value and does not
    // overflow the integer conversion.
    EXPECT_EQ(0x3FFFFFF, VLK4CSCCoefficient::ToHardware(1e300));
    EXPECT_EQ(-0x4000000, VLK4CSCCoefficient::ToHardware(-128.0));
}

struct PresetCase
{
    VLK4VideoFormat format;
    VLK4VideoSampling sampling;
    VLK4VideoColorRange sourceRange;
    VLK4VideoColorRange histogramRange;
    uint32_t mode; // word 0's pixel-format fields
    unsigned preset;
};

TEST_F(VLK4HistogramWidgetTest, TheSourceChoosesTheConverterPreset)
{
    // Rows differing in one input show what the choice depends on. With the same ranges, the
    // 720x486 format gets preset 10 where 1920x1080 gets 9. For 4:4:4 and 4:4:4:4 the source's
    // range decides, 5 for SMPTE and 3 for Full.
    const PresetCase cases[] = {
        // 4:2:2 goes to RGB in the histogram's range.
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoSampling_422, VLK4_VideoColorRange_Full,
         VLK4_VideoColorRange_SMPTE, 0x02, 9},
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoSampling_422, VLK4_VideoColorRange_SMPTE,
         VLK4_VideoColorRange_Full, 0x02, 7},
        {VLK4_VideoFormat_720x486psf_2398, VLK4_VideoSampling_422, VLK4_VideoColorRange_Full,
         VLK4_VideoColorRange_SMPTE, 0x02, 10},
        // Anything else goes to 4:2:2 from the source's own range.
        {VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoSampling_444, VLK4_VideoColorRange_SMPTE,
         VLK4_VideoColorRange_Full, 0x20, 5},
        {VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoSampling_4444, VLK4_VideoColorRange_Full,
         VLK4_VideoColorRange_SMPTE, 0x20, 3},
        {VLK4_VideoFormat_720x486psf_2398, VLK4_VideoSampling_444, VLK4_VideoColorRange_Full,
         VLK4_VideoColorRange_SMPTE, 0x20, 4},
    };
    for (const PresetCase& c : cases)
    {
        VLK4VideoConfiguration source(c.format);
        source.SetVideoSampling(c.sampling);
        source.SetVideoColorRange(c.sourceRange);
        // The source is set before the range, and the range remains from the previous row. Setting
        // the range must therefore choose the preset again, or the second row would keep the one
        // for SMPTE.
        ASSERT_EQ(2, mHistogram->SetSourceConfiguration(&source));
        EXPECT_EQ(2, mHistogram->SetHistogramColorRange(c.histogramRange));
        // The mask keeps two 2-bit fields, at bits 0 and 4. The two directions swap their values,
        // 0x02 against 0x20.
        EXPECT_EQ(c.mode, Word(0) & 0x33) << "preset " << c.preset;
        VLK4CSCMatrix matrix;
        EXPECT_EQ(2, mHistogram->GetCSCMatrix(matrix));
        EXPECT_EQ(c.preset, static_cast<unsigned>(matrix.mPreset));
        VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
        EXPECT_EQ(2, mHistogram->GetHistogramColorRange(range));
        EXPECT_EQ(c.histogramRange, range);
        VLK4VideoConfiguration back;
        EXPECT_EQ(2, mHistogram->GetSourceConfiguration(&back));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        back.GetVideoFormat(format);
        EXPECT_EQ(c.format, format);
    }
    EXPECT_EQ(-6, mHistogram->SetSourceConfiguration(nullptr));
}

TEST_F(VLK4HistogramWidgetTest, TheRingsWriteAddressIsBufferNumberSizesPastTheBase)
{
    VLK4HistogramBufferConfiguration ring;
    ring.SetBufferBaseAddress(0x10000000);
    // A size of zero selects a spacing of 0x100000 bytes, so buffer 3 lies at 0x10000000 + 3 *
    // 0x100000. With a size of 0x2000 it lies 0x6000 past the base.
    ring.SetBufferSize(0);
    ring.SetBufferNumber(3);
    EXPECT_EQ(2, mHistogram->SetConfiguration(&ring));
    EXPECT_EQ(0x10300000u, Word(62));

    ring.SetBufferSize(0x2000);
    EXPECT_EQ(2, mHistogram->SetConfiguration(&ring));
    EXPECT_EQ(0x10006000u, Word(62));
    // Only the number is passed. Base and size come from the last configuration, 0x10000000 + 5 *
    // 0x2000, and the stored configuration takes over the new number.
    EXPECT_EQ(2, mHistogram->UpdateBufferNumber(5));
    EXPECT_EQ(0x1000A000u, Word(62));
    VLK4HistogramBufferConfiguration back;
    EXPECT_EQ(2, mHistogram->GetConfiguration(&back));
    uint32_t number = 0;
    back.GetBufferNumber(number);
    EXPECT_EQ(5u, number);
    EXPECT_EQ(-6, mHistogram->SetConfiguration(nullptr));
}

TEST_F(VLK4HistogramWidgetTest, ControlBitsBucketsAndFrameCount)
{
    EXPECT_EQ(2, mHistogram->SetBucketsLog(10));
    EXPECT_EQ(2, mHistogram->SetLittleEndian(true));
    EXPECT_EQ(2, mHistogram->SetWriteEnable(true));
    EXPECT_EQ(2, mHistogram->SetResetNonCSC(true));
    // The bucket logarithm fills the low four bits, 10 being 0xA, and the three switches add 0x10,
    // 0x20 and 0x200. Valid logarithms are 1 to 10. A refused one leaves the word alone, although
    // 11 would still fit in four bits.
    EXPECT_EQ(0x23Au, Word(61));
    for (unsigned bad : {0u, 11u})
    {
        EXPECT_EQ(-4, mHistogram->SetBucketsLog(bad));
    }
    EXPECT_EQ(0x23Au, Word(61));
    bool reset = true;
    EXPECT_EQ(2, mHistogram->GetResetCSC(reset));
    EXPECT_FALSE(reset);

    // Bits 4 to 15 are set as well and must not be counted.
    SetWord(60, 0xFFF7);
    unsigned frames = 0;
    EXPECT_EQ(2, mHistogram->GetFrameCount(frames));
    EXPECT_EQ(7u, frames);

    EXPECT_EQ(2, mHistogram->InitializeHardware());
    // Initialization leaves 1 in the field at bit 8 and 0 in the field at bit 12. The two refused
    // calls that follow change neither these nor the fields at bits 0 and 4.
    EXPECT_EQ(0x100u, Word(0) & 0x3300);
    EXPECT_EQ(-4, mHistogram->SetChromaFilterSelect(static_cast<VLK4HistogramCSCChromaFilterSelect>(4)));
    EXPECT_EQ(-4, mHistogram->SetInputPixelFormat(static_cast<VLK4HistogramCSCPixelFormat>(0)));
    EXPECT_EQ(0x100u, Word(0) & 0x3333);
    SetWord(0, 0x3003);
    VLK4HistogramCSCPixelFormat format = VLK4_HistogramCSCPixelFormat_RGB444;
    VLK4HistogramCSCChromaFilterSelect select = VLK4_HistogramCSCChromaFilterSelect_Full;
    EXPECT_EQ(2, mHistogram->GetInputPixelFormat(format));
    // The getter succeeds and reports 0, a pixel format the setter above refuses, so a value read
    // here cannot always be written back.
    EXPECT_EQ(0, static_cast<int>(format));
    EXPECT_EQ(2, mHistogram->GetChromaFilterSelect(select));
    EXPECT_EQ(0, static_cast<int>(select));
}

} // namespace
