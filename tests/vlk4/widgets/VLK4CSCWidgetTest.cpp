// The colour-space converter on the simulated Trivak Ultra, through the program's transport and the
// driver: fixed-point coefficients and key gain, offsets, the preset bookkeeping in the driver's virtual
// registers, the preset a configuration calls for, and the input crosspoint.

#include "vlk4/widgets/VLK4CSCWidget.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace
{

// The first converter of the Trivak Ultra's table.
constexpr uint32_t kBase = 768;

class VLK4CSCWidgetTest : public VLK4BlockOnBoardTest<VLK4CSCWidget>
{
protected:
    VLK4CSCWidgetTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, VLK4_WidgetType_CSC, kBase)
    {
    }

    void SetUp() override
    {
        // The block exists only once the base class has set up the device, and a fatal failure
        // there must also end this SetUp before the lookup.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mCsc = GetBlock(0);
    }

    VLK4CSCWidget* mCsc = nullptr;
};

TEST_F(VLK4CSCWidgetTest, CoefficientsAreSigned27BitFixedPointWith24FractionBitsClampedToTheField)
{
    EXPECT_EQ(2, mCsc->SetCSC_CoefficientB1(1.0));
    // 1.0 is 2^24 in this format, which is 0x1000000.
    EXPECT_EQ(0x1000000u, Word(7));
    // -4.5 lies beyond -4: the field's most negative value.
    EXPECT_EQ(2, mCsc->SetCSC_CoefficientA0(-4.5));
    EXPECT_EQ(0x4000000u, Word(3));
    EXPECT_EQ(2, mCsc->SetCSC_CoefficientA1(100.0));
    // The largest code is 2^26 - 1, just under 4.0, so 100.0 stops there. Without the clamp the
    // upper bits would be lost and a quite different coefficient would be loaded.
    EXPECT_EQ(0x3FFFFFFu, Word(4));
    EXPECT_EQ(2, mCsc->SetCSC_CoefficientA2(-0.25));
    // -0.25 is -4194304 in steps of 2^-24; in 27-bit two's complement that is 0x8000000 - 0x400000
    // = 0x7C00000.
    EXPECT_EQ(0x7C00000u, Word(5));
    // A double this large fits no integer type, so the limit has to apply before the conversion;
    // converting it first is undefined in C++.
    EXPECT_EQ(2, mCsc->SetCSC_CoefficientB0(1e300));
    EXPECT_EQ(0x3FFFFFFu, Word(6));

    SetWord(9, 0x7FFFFFF);
    int raw = 0;
    double value = 0.0;
    // The type of the argument picks the overload: an int receives the sign-extended field, a
    // double the scaled coefficient. All 27 bits set therefore read as -1, or one negative step.
    EXPECT_EQ(2, mCsc->GetCSC_CoefficientC0(raw));
    EXPECT_EQ(-1, raw);
    EXPECT_EQ(2, mCsc->GetCSC_CoefficientC0(value));
    EXPECT_DOUBLE_EQ(-1.0 / 16777216.0, value);
    // Bits above the field are not part of it.
    SetWord(10, 0xF8000000 | 0x0800000);
    // The field alone is 0x0800000, half of 2^24. If the bits above it were taken along, the
    // result would be negative.
    EXPECT_EQ(2, mCsc->GetCSC_CoefficientC1(value));
    EXPECT_DOUBLE_EQ(0.5, value);
}

TEST_F(VLK4CSCWidgetTest, TheConversionsScaleTruncateAndClampWithoutTheHardware)
{
    EXPECT_EQ(16777216, mCsc->ConvertCoefFloatToInt(1.0));
    EXPECT_EQ(-8388608, mCsc->ConvertCoefFloatToInt(-0.5));
    // The fraction is dropped towards zero on both sides: 1.9 steps give 1, and -1.9 steps give -1
    // rather than -2.
    EXPECT_EQ(1, mCsc->ConvertCoefFloatToInt(1.9 / 16777216.0));
    EXPECT_EQ(-1, mCsc->ConvertCoefFloatToInt(-1.9 / 16777216.0));
    EXPECT_EQ(67108863, mCsc->ConvertCoefFloatToInt(1000.0));
    EXPECT_EQ(-67108864, mCsc->ConvertCoefFloatToInt(-1000.0));
    EXPECT_DOUBLE_EQ(0.25, mCsc->ConvertCoefIntToFloat(4194304));
    // One past either end is the closest value that must be pulled back; anything inside the range
    // passes unchanged.
    EXPECT_EQ(67108863, mCsc->HardwareLimit(67108864));
    EXPECT_EQ(-67108864, mCsc->HardwareLimit(-67108865));
    EXPECT_EQ(12345, mCsc->HardwareLimit(12345));
}

TEST_F(VLK4CSCWidgetTest, TheKeyGainHas12FractionBitsInASigned25BitFieldAndIsClampedToIt)
{
    EXPECT_EQ(2, mCsc->SetCSC_KeyGain(0.5f));
    // 0.5 times 4096 is 0x800, and the field starts at bit 4 of the word, hence 0x8000.
    EXPECT_EQ(0x8000u, Word(16));

    // Only the sign bit of the 25-bit field is set, which is its lowest value, -2^24. Divided by
    // 4096 that is a gain of -4096.
    SetWord(16, 0x1000000u << 4);
    int raw = 0;
    float gain = 0.0f;
    EXPECT_EQ(2, mCsc->GetCSC_KeyGain(raw));
    EXPECT_EQ(-16777216, raw);
    EXPECT_EQ(2, mCsc->GetCSC_KeyGain(gain));
    EXPECT_FLOAT_EQ(-4096.0f, gain);

    // Beyond the field a gain would wrap to the other sign: it stops at the field's ends instead.
    EXPECT_EQ(2, mCsc->SetCSC_KeyGain(5000.0f));
    EXPECT_EQ(0x0FFFFFF0u, Word(16));
    EXPECT_EQ(2, mCsc->SetCSC_KeyGain(-5000.0f));
    EXPECT_EQ(0x10000000u, Word(16));
    // An integer argument is the raw field and not a gain, so 1 and 1.0f mean very different
    // things here. The raw overload clamps to the same limits.
    EXPECT_EQ(2, mCsc->SetCSC_KeyGain(0x2000000));
    EXPECT_EQ(0x0FFFFFF0u, Word(16));
    EXPECT_EQ(2, mCsc->SetCSC_KeyGain(-2));
    EXPECT_EQ(0x1FFFFFE0u, Word(16));
}

TEST_F(VLK4CSCWidgetTest, OffsetsAndKeyFieldsSitInTheirHalfWords)
{
    // The first offset takes the low half of word 1, the second its high half and the third the
    // low half of word 2. Each must be cut to 16 bits, or the sign bits of -1 would overwrite the
    // 2 beside it.
    EXPECT_EQ(2, mCsc->SetCSC_InputVideoOffsets(-1, 2, -3));
    EXPECT_EQ(0x0002FFFFu, Word(1));
    EXPECT_EQ(0x0000FFFDu, Word(2));
    EXPECT_EQ(2, mCsc->SetCSC_OutputVideoOffsets(2048, 16384, -16384));
    EXPECT_EQ(0x40000800u, Word(12));
    EXPECT_EQ(0x0000C000u, Word(13));
    EXPECT_EQ(2, mCsc->SetCSC_KeyInputOffset(-64));
    EXPECT_EQ(2, mCsc->SetCSC_KeyOutputOffset(0xFFC0));
    EXPECT_EQ(0xFFC0FFC0u, Word(15));

    short a = 0, b = 0, c = 0;
    EXPECT_EQ(2, mCsc->GetCSC_InputVideoOffsets(a, b, c));
    EXPECT_EQ(-1, a);
    EXPECT_EQ(2, b);
    EXPECT_EQ(-3, c);
    EXPECT_EQ(2, mCsc->GetCSC_OutputVideoOffsets(a, b, c));
    EXPECT_EQ(2048, a);
    EXPECT_EQ(16384, b);
    EXPECT_EQ(-16384, c);
    unsigned short keyOut = 0;
    // Both halves hold 0xFFC0, but the input offset is signed and reads as -64, while the output
    // offset is unsigned and reads as 0xFFC0.
    EXPECT_EQ(2, mCsc->GetCSC_KeyInputOffset(a));
    EXPECT_EQ(-64, a);
    EXPECT_EQ(2, mCsc->GetCSC_KeyOutputOffset(keyOut));
    EXPECT_EQ(0xFFC0, keyOut);

    EXPECT_EQ(2, mCsc->SetCSC_KeySource(VLK4_CSCKeySourceSelect_YIn));
    EXPECT_EQ(2, mCsc->SetCSC_KeyOutputRange(VLK4_CSCKeyOutputRangeSelect_SMPTE));
    // The key source is in bit 0 and the output range in bit 4; setting the second must leave the
    // first alone.
    EXPECT_EQ(0x11u, Word(14));
}

TEST_F(VLK4CSCWidgetTest, EnumeratedFieldsRefuseValuesOutsideTheirTypeAndReadUnknownCodesAsZero)
{
    SetWord(0, 0);
    SetWord(14, 0);
    // The getters use 0 for a code they do not know, and the setters refuse 0, so a value read
    // that way cannot be written back by accident.
    EXPECT_EQ(-4, mCsc->SetChromaFilterSelect(static_cast<VLK4CSCChromaFilterSelect>(4)));
    EXPECT_EQ(-4, mCsc->SetChromaFilterSelect(static_cast<VLK4CSCChromaFilterSelect>(0)));
    EXPECT_EQ(-4, mCsc->SetInputPixelFormat(static_cast<VLK4CSCPixelFormat>(4)));
    EXPECT_EQ(-4, mCsc->SetOutputPixelFormat(static_cast<VLK4CSCPixelFormat>(0)));
    EXPECT_EQ(-4, mCsc->SetChromaFilterEdgeMode(static_cast<VLK4CSCChromaFilterEdge>(3)));
    EXPECT_EQ(-4, mCsc->SetCSC_KeySource(static_cast<VLK4CSCKeySourceSelect>(3)));
    EXPECT_EQ(-4, mCsc->SetCSC_KeyOutputRange(static_cast<VLK4CSCKeyOutputRangeSelect>(0)));
    EXPECT_EQ(0u, Word(0));
    EXPECT_EQ(0u, Word(14));

    // Select 3 and pixel format 3 have no caller value.
    SetWord(0, 0x3033);
    // Both variables start with real values, so the zeros checked below must come from the
    // getters. An unknown code is still a successful read and returns 2.
    VLK4CSCChromaFilterSelect select = VLK4_CSCChromaFilterSelect_Simple;
    VLK4CSCPixelFormat format = VLK4_CSCPixelFormat_RGB444;
    EXPECT_EQ(2, mCsc->GetChromaFilterSelect(select));
    EXPECT_EQ(0u, static_cast<unsigned>(select));
    EXPECT_EQ(2, mCsc->GetInputPixelFormat(format));
    EXPECT_EQ(0u, static_cast<unsigned>(format));

    // From the low end, the input format is 1 in bits 0 and 1, the output format 2 in bits 4 and
    // 5, the edge mode 1 in bit 8 and the filter select 1 in bits 12 and 13.
    SetWord(0, 0x1121);
    EXPECT_EQ(2, mCsc->GetChromaFilterSelect(select));
    EXPECT_EQ(VLK4_CSCChromaFilterSelect_Simple, select);
    EXPECT_EQ(2, mCsc->GetInputPixelFormat(format));
    EXPECT_EQ(VLK4_CSCPixelFormat_YCbCr444, format);
    EXPECT_EQ(2, mCsc->GetOutputPixelFormat(format));
    EXPECT_EQ(VLK4_CSCPixelFormat_YC422, format);
    VLK4CSCChromaFilterEdge edge = VLK4_CSCChromaFilterEdge_Black;
    EXPECT_EQ(2, mCsc->GetChromaFilterEdgeMode(edge));
    EXPECT_EQ(VLK4_CSCChromaFilterEdge_Extend, edge);
}

TEST_F(VLK4CSCWidgetTest, HardwareInitialisationClearsThePresetAndSetsTheChromaFilter)
{
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull);
    // A preset is loaded first so that the initialisation has one to forget.
    ASSERT_EQ(2, mCsc->SetCSC(matrix));
    SetWord(0, 0x2100);
    EXPECT_EQ(2, mCsc->InitializeHardware());
    // The filter select in bits 12 and 13 goes from 2 to 0, while the edge mode in bit 8 ends up
    // set.
    EXPECT_EQ(0x0100u, Word(0));
    VLK4CSCMatrix read;
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, read.mPreset);
}

TEST_F(VLK4CSCWidgetTest, ALoadedPresetReadsBackUntilAnyCoefficientChanges)
{
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull);
    ASSERT_EQ(2, mCsc->SetCSC(matrix));
    VLK4CSCMatrix read;
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull, read.mPreset);
    // The tolerance is one step of the field, since loading a coefficient drops the fraction below
    // 2^-24. The offsets in the loop below have to match exactly.
    EXPECT_TRUE(read.IsEqual(matrix, 1.0 / 16777216.0));
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(matrix.mPreOffset[i], read.mPreOffset[i]);
        EXPECT_EQ(matrix.mPostOffset[i], read.mPostOffset[i]);
    }

    // The preset is remembered apart from the coefficient words, so each setter that alters the
    // matrix has to clear it. Otherwise GetCSC would name a preset that the registers no longer
    // hold.
    EXPECT_EQ(2, mCsc->SetCSC_CoefficientC0(0.0));
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, read.mPreset);

    // An offset change forgets the preset as well; a key change does not.
    ASSERT_EQ(2, mCsc->SetCSC(matrix));
    // The key path is no part of the matrix, so the preset survives this write, though the key
    // gain lies in the same register window.
    EXPECT_EQ(2, mCsc->SetCSC_KeyGain(0.25f));
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull, read.mPreset);
    EXPECT_EQ(2, mCsc->SetCSC_OutputVideoOffsetB(5));
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, read.mPreset);
}

TEST_F(VLK4CSCWidgetTest, UnityIsTheIdentityInYCbCr444WithoutOffsetsAndKeyGainOne)
{
    for (uint32_t word = 0; word < 17; word++)
    {
        // All bits start set, so the checks show both what SetUnity writes and which neighbouring
        // bits it must leave alone.
        SetWord(word, 0xFFFFFFFF);
    }
    EXPECT_EQ(2, mCsc->SetUnity());
    EXPECT_EQ(0xFFFFFFDDu, Word(0)); // both pixel formats code 1 (YCbCr 4:4:4), the rest left
    EXPECT_EQ(0u, Word(1));
    // The third offset fills the lower half of its word only; the upper half keeps its ones, here
    // and in word 13.
    EXPECT_EQ(0xFFFF0000u, Word(2));
    const uint32_t identity[9] = {0x1000000, 0, 0, 0, 0x1000000, 0, 0, 0, 0x1000000};
    for (uint32_t i = 0; i < 9; i++)
    {
        // The mask limits the check to the 27-bit field and makes no demand on the five bits above
        // it. The ones at positions 0, 4 and 8 are the diagonal of the matrix in row order.
        EXPECT_EQ(identity[i], Word(3 + i) & 0x7FFFFFF) << "coefficient " << i;
    }
    EXPECT_EQ(0u, Word(12));
    EXPECT_EQ(0xFFFF0000u, Word(13));
    EXPECT_EQ(0u, Word(15));
    // Gain one is 4096, or 0x1000, placed at bit 4; the mask covers the 25 bits of the field.
    EXPECT_EQ(0x1000u << 4, Word(16) & 0x1FFFFFF0);
    EXPECT_EQ(0xFFFFFFEFu, Word(14)); // key output range full, the source left
    double coefficients[9] = {};
    EXPECT_EQ(2, mCsc->GetCSC_Coefficients(coefficients));
    EXPECT_DOUBLE_EQ(1.0, coefficients[8]);
}

TEST_F(VLK4CSCWidgetTest, GroupedCoefficientsAreWrittenInRowOrderAndLeaveNoPreset)
{
    // Without a preset loaded beforehand, the Custom result at the end would prove nothing.
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_YCbCr601ToRGBFull);
    ASSERT_EQ(2, mCsc->SetCSC(matrix));
    // All nine values differ, so a swapped row or column shows up. Each is a multiple of 2^-24 and
    // is stored exactly: -1.5 becomes 0x8000000 - 0x1800000 = 0x6800000.
    double values[9] = {0.5, -0.5, 0.25, -0.25, 0.125, -0.125, 1.5, -1.5, 3.0};
    EXPECT_EQ(2, mCsc->SetCSC_Coefficients(values));
    const uint32_t fields[9] = {0x0800000, 0x7800000, 0x0400000, 0x7C00000, 0x0200000,
                                0x7E00000, 0x1800000, 0x6800000, 0x3000000};
    for (uint32_t i = 0; i < 9; i++)
    {
        EXPECT_EQ(fields[i], Word(3 + i)) << "coefficient " << i;
    }
    VLK4CSCMatrix read;
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, read.mPreset);
    EXPECT_EQ(-6, mCsc->SetCSC_Coefficients(nullptr));
    EXPECT_EQ(-6, mCsc->GetCSC_Coefficients(nullptr));
}

// The preset a configuration calls for, from the converter's rules: out of 4:2:2 the range asked for
// chooses, into 4:2:2 the range the RGB input is in; SD pixel rates take the BT.601 presets.
struct ConfigureCase
{
    const char* name;
    VLK4VideoFormat format;
    VLK4VideoSampling sampling;
    VLK4VideoColorRange inputRange;
    // Decides the result only for 4:2:2 input. Into 4:2:2 it has no effect, and the output is
    // SMPTE range even when full range is asked for.
    VLK4VideoColorRange asked;
    VLK4CSCMatrix_Preset preset;
    uint32_t mode; // the pixel-format fields of word 0
    VLK4VideoColorSpace outputSpace;
    VLK4VideoColorRange outputRange;
    VLK4VideoSampling outputSampling;
};

// GoogleTest finds this function by the type of its argument, so it must stay in the same
// namespace as ConfigureCase. Without it a failing case would not be shown by its name.
void PrintTo(const ConfigureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the board and mCsc from the ordinary fixture and adds the parameter; the TEST_F tests of
// that fixture are not run again for it.
class VLK4CSCConfigureTest : public VLK4CSCWidgetTest, public ::testing::WithParamInterface<ConfigureCase>
{
};

TEST_P(VLK4CSCConfigureTest, LoadsThePresetAndSavesBothConfigurations)
{
    const ConfigureCase c = GetParam();
    VLK4VideoConfiguration config(c.format);
    config.SetVideoSampling(c.sampling);
    config.SetVideoColorRange(c.inputRange);
    // The 4:2:2 input is marked as BT.709 even in the SD cases, so a BT.601 preset there can only
    // come from the pixel rate and not from the colour space given.
    config.SetVideoColorSpace(c.sampling == VLK4_VideoSampling_422 ? VLK4_VideoColorSpace_YUV709
                                                                   : VLK4_VideoColorSpace_RGB);
    config.SetVideoBitDepth(VLK4_VideoBitDepth_10Bit);
    ASSERT_EQ(2, mCsc->Configure(&config, c.asked));

    // The mask keeps the two pixel-format fields. 0x02 is 4:2:2 in and RGB out, 0x20 is RGB in and
    // 4:2:2 out.
    EXPECT_EQ(c.mode, Word(0) & 0x33);
    VLK4CSCMatrix read;
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(c.preset, read.mPreset);
    EXPECT_TRUE(read.IsEqual(VLK4CSCMatrix(c.preset), 1.0 / 16777216.0));

    VLK4VideoConfiguration in;
    VLK4VideoConfiguration out;
    EXPECT_EQ(2, mCsc->GetInputVideoConfiguration(&in));
    EXPECT_EQ(2, mCsc->GetOutputVideoConfiguration(&out));
    // The input is saved exactly as it was passed in, including a colour space that the choice of
    // preset did not follow.
    EXPECT_EQ(config, in);
    // The expected output starts as a copy of the input, so format, bit depth and anything else
    // not set below must pass through unchanged.
    VLK4VideoConfiguration expected(config);
    expected.SetVideoColorSpace(c.outputSpace);
    expected.SetVideoColorRange(c.outputRange);
    expected.SetVideoSampling(c.outputSampling);
    EXPECT_EQ(expected, out);
}

constexpr VLK4VideoFormat kSD = VLK4_VideoFormat_720x486i_2997;
constexpr VLK4VideoFormat kHD = VLK4_VideoFormat_1920x1080i_2997;
constexpr VLK4VideoFormat k3G = VLK4_VideoFormat_1920x1080p_5000;
constexpr VLK4VideoSampling k422 = VLK4_VideoSampling_422;
constexpr VLK4VideoSampling k444 = VLK4_VideoSampling_444;
constexpr VLK4VideoColorRange kSMPTE = VLK4_VideoColorRange_SMPTE;
constexpr VLK4VideoColorRange kFull = VLK4_VideoColorRange_Full;

// For the 4:2:2 and the HD RGB cases the input range and the range asked for differ, so the preset
// shows which of the two was used. HD 422 with full range input and SMPTE asked for must load the
// SMPTE preset.
INSTANTIATE_TEST_SUITE_P(
    EveryInputPixelRateAndRange, VLK4CSCConfigureTest,
    ::testing::Values(
        ConfigureCase{"HD 422 to SMPTE RGB", kHD, k422, kFull, kSMPTE,
                      VLK4_CSCMatrix_Preset_YCbCr709ToRGBSMPTE, 0x02, VLK4_VideoColorSpace_RGB, kSMPTE,
                      VLK4_VideoSampling_4444},
        ConfigureCase{"HD 422 to full RGB", kHD, k422, kSMPTE, kFull, VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull,
                      0x02, VLK4_VideoColorSpace_RGB, kFull, VLK4_VideoSampling_4444},
        ConfigureCase{"3G 422 to SMPTE RGB", k3G, k422, kFull, kSMPTE,
                      VLK4_CSCMatrix_Preset_YCbCr709ToRGBSMPTE, 0x02, VLK4_VideoColorSpace_RGB, kSMPTE,
                      VLK4_VideoSampling_4444},
        ConfigureCase{"SD 422 to SMPTE RGB", kSD, k422, kFull, kSMPTE,
                      VLK4_CSCMatrix_Preset_YCbCr601ToRGBSMPTE, 0x02, VLK4_VideoColorSpace_RGB, kSMPTE,
                      VLK4_VideoSampling_4444},
        ConfigureCase{"SD 422 to full RGB", kSD, k422, kSMPTE, kFull, VLK4_CSCMatrix_Preset_YCbCr601ToRGBFull,
                      0x02, VLK4_VideoColorSpace_RGB, kFull, VLK4_VideoSampling_4444},
        ConfigureCase{"HD full RGB", kHD, k444, kFull, kSMPTE, VLK4_CSCMatrix_Preset_RGBFullToYCbCr709, 0x20,
                      VLK4_VideoColorSpace_YUV709, kSMPTE, k422},
        ConfigureCase{"HD SMPTE RGB", kHD, k444, kSMPTE, kFull, VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr709,
                      0x20, VLK4_VideoColorSpace_YUV709, kSMPTE, k422},
        ConfigureCase{"SD full RGB", kSD, k444, kFull, kFull, VLK4_CSCMatrix_Preset_RGBFullToYCbCr601, 0x20,
                      VLK4_VideoColorSpace_YUV601, kSMPTE, k422},
        ConfigureCase{"SD SMPTE RGB", kSD, k444, kSMPTE, kSMPTE, VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr601,
                      0x20, VLK4_VideoColorSpace_YUV601, kSMPTE, k422}));

TEST_F(VLK4CSCWidgetTest, TheFixedConversionTakesFullRangeRGBAndIgnoresTheInputRange)
{
    VLK4VideoConfiguration config(kHD);
    config.SetVideoSampling(k422);
    VLK4VideoConfiguration out;
    // There is no range argument here: 4:2:2 input gives full range RGB, and the resulting
    // configuration is also stored in the second argument.
    ASSERT_EQ(2, mCsc->SetColorSpaceConversion(&config, &out));
    EXPECT_TRUE(out.IsColorSpaceRGB());
    EXPECT_TRUE(out.IsColorRangeFull());
    EXPECT_TRUE(out.IsSampling4444());
    VLK4CSCMatrix read;
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull, read.mPreset);

    VLK4VideoConfiguration rgb(kSD);
    rgb.SetVideoSampling(k444);
    rgb.SetVideoColorRange(kSMPTE);
    // The input is marked SMPTE, yet the preset for full range RGB is loaded, where Configure
    // would take the SMPTE one. The output argument may be null; the result is saved all the same
    // and read back below.
    ASSERT_EQ(2, mCsc->SetColorSpaceConversion(&rgb, nullptr));
    EXPECT_EQ(2, mCsc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_RGBFullToYCbCr601, read.mPreset);
    EXPECT_EQ(2, mCsc->GetOutputVideoConfiguration(&out));
    EXPECT_TRUE(out.IsColorSpaceYUV601());
    EXPECT_TRUE(out.IsColorRangeSMPTE());
    EXPECT_TRUE(out.IsSampling422());
}

TEST_F(VLK4CSCWidgetTest, NullConfigurationsAreRefused)
{
    EXPECT_EQ(-6, mCsc->Configure(nullptr, kSMPTE));
    EXPECT_EQ(-6, mCsc->SetColorSpaceConversion(nullptr, nullptr));
    EXPECT_EQ(-6, mCsc->GetInputVideoConfiguration(nullptr));
    EXPECT_EQ(-6, mCsc->GetOutputVideoConfiguration(nullptr));
}

TEST_F(VLK4CSCWidgetTest, AFailingWriteInsideConfigureIsReturnedAndNothingIsSaved)
{
    VLK4VideoConfiguration first(kSD);
    first.SetVideoSampling(k422);
    // Leaves a saved configuration behind, so the end of the test can tell an untouched record
    // from an overwritten one.
    ASSERT_EQ(2, mCsc->Configure(&first, kFull));

    // A block placed beyond the device's registers: every hardware write fails.
    mCsc->SetRegisterOffset(0x7FFFFF00);
    // A single failing write supplies the status to expect, so the test does not depend on which
    // error number the transport gives.
    const EKVStatus refused = mCsc->SetInputPixelFormat(VLK4_CSCPixelFormat_YC422);
    // Zero and negative values are failures. If this write went through, the rest of the test
    // would check nothing.
    ASSERT_LE(refused, 0);
    VLK4VideoConfiguration second(kHD);
    second.SetVideoSampling(k422);
    EXPECT_EQ(refused, mCsc->Configure(&second, kSMPTE));
    VLK4VideoConfiguration in;
    // The saved configuration can still be read although the block's registers are out of reach,
    // so it does not depend on the block's offset.
    EXPECT_EQ(2, mCsc->GetInputVideoConfiguration(&in));
    // Configure must save only after its hardware writes have succeeded; otherwise the record
    // would describe a conversion that was never loaded.
    EXPECT_EQ(first, in);
}

TEST_F(VLK4CSCWidgetTest, TheInputSelectGoesThroughTheVideoSourceMap)
{
    SetWord(63, 0);
    EXPECT_EQ(2, mCsc->SetCSC_InputSelect(VLK4_VideoSource_DeBayer1));
    // Word 63 holds the crosspoint code that the map gives for this source, not the enumerator
    // itself; the getter below turns it back.
    EXPECT_EQ(0x24u, Word(63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mCsc->GetCSC_InputSelect(source));
    EXPECT_EQ(VLK4_VideoSource_DeBayer1, source);

    // The Trivak Ultra has no component input: the map's failure, and the crosspoint stays.
    EXPECT_EQ(-6, mCsc->SetCSC_InputSelect(VLK4_VideoSource_ComponentIn));
    EXPECT_EQ(0x24u, Word(63));

    // A code no source has leaves the caller's source alone.
    SetWord(63, 0xFE);
    source = VLK4_VideoSource_Black;
    // Unlike the enumerated fields, which read an unknown code as 0 and succeed, this getter fails
    // with -2. Callers must check the status, because the variable still holds its old value.
    EXPECT_EQ(-2, mCsc->GetCSC_InputSelect(source));
    EXPECT_EQ(VLK4_VideoSource_Black, source);
}

} // namespace
