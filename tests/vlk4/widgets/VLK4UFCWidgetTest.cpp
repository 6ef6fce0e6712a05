// The up/down/cross converter's register accessors on a simulated board carrying the Zefra Rack's feature
// table, through the driver: where each field lands, its encodings, clamps and fixed-point rounding.

#include "vlk4/widgets/VLK4UFCWidget.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace
{

// The Zefra Rack's converter.
constexpr uint32_t kBase = 0x80;

// Gives each test a freshly opened board and its converter. Tests set a field through mUfc and
// look at the raw word, or plant a raw word and read it through mUfc, so both directions of an
// encoding are checked against the register itself.
class VLK4UFCWidgetTest : public VLK4BlockOnBoardTest<VLK4UFCWidget>
{
protected:
    VLK4UFCWidgetTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_ZefraRack, VLK4_WidgetType_UFC, kBase)
    {
    }

    void SetUp() override
    {
        // Stops here if the board could not be opened; GetBlock and the tests need a mapped block.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mUfc = GetBlock(0);
    }

    VLK4UFCWidget* mUfc = nullptr;
};

// One setter and getter pair with the register field between them. The field is the raw code
// before shifting, and expected is the value read back, which differs from the value set wherever
// the setter clamps or rounds.
struct AccessorCase
{
    std::string name;
    std::function<EKVStatus(VLK4UFCWidget&)> set;
    uint32_t word;
    uint32_t shift;
    uint32_t width;
    uint32_t field;
    // Getters return many types, so each is wrapped to give a double. A double holds every 32-bit
    // integer exactly, which is why the table can be compared with plain equality.
    std::function<double(VLK4UFCWidget&)> readBack;
    double expected;
};

// T is the getter's output type and has to be named, as it cannot be deduced from the argument.
// Getters overloaded for int and double also need the static_cast seen in the table, or the member
// pointer would be ambiguous.
template <typename T, typename G> std::function<double(VLK4UFCWidget&)> Read(G getter)
{
    return [getter](VLK4UFCWidget& ufc)
    {
        T value{};
        // The status is checked inside the wrapper because the lambda returns just the value. A
        // failed read is thus reported even if the value happens to match.
        EXPECT_EQ(2, (ufc.*getter)(value));
        return static_cast<double>(value);
    };
}

// Each row checks four things: the setter's status, the code in its field, zeros in the rest of
// the word, and the value the getter makes of it.
TEST_F(VLK4UFCWidgetTest, FieldsLandWhereTheBlockReadsThem)
{
    using W = VLK4UFCWidget;
    // Many enumerations start at 1 and are stored one lower: mode 8 is stored as 7. Counts do the
    // same after clamping, so 9 channels are stored as 3 and read as 4, and 0 is stored as 0 and
    // reads as 1. Exceptions are why codes are spelled out: motion detect On is 4 but stored as 7.
    // Signed 12-bit fields are sign-extended on reading, so -2 is stored as 0xFFE and comes back
    // as -2.
    const AccessorCase cases[] = {
        {"processing order V first",
         [](W& u) { return u.SetProcessingOrder(VLK4_UFC_ProcessingOrder_VFirst); }, 0, 0, 1, 1,
         Read<VLK4UFCProcessingOrder>(&W::GetProcessingOrder), 2},
        {"freeze on", [](W& u) { return u.SetFreeze(VLK4_UFC_Freeze_On); }, 0, 4, 1, 1,
         Read<VLK4UFCFreeze>(&W::GetFreeze), 2},
        {"channels 0", [](W& u) { return u.SetNumHardwareChannels(0); }, 1, 0, 2, 0,
         Read<unsigned char>(&W::GetNumHardwareChannels), 1},
        {"channels 1", [](W& u) { return u.SetNumHardwareChannels(1); }, 1, 0, 2, 0,
         Read<unsigned char>(&W::GetNumHardwareChannels), 1},
        {"channels 9", [](W& u) { return u.SetNumHardwareChannels(9); }, 1, 0, 2, 3,
         Read<unsigned char>(&W::GetNumHardwareChannels), 4},
        {"frame offset 200", [](W& u) { return u.SetFrameOffset(200); }, 1, 4, 4, 12,
         Read<unsigned char>(&W::GetFrameOffset), 12},
        {"H filter select 37", [](W& u) { return u.SetHFilterSelect(37u); }, 2, 12, 6, 37,
         Read<unsigned>(&W::GetHFilterSelect), 37},
        {"H increment -1.5 rounded", [](W& u) { return u.SetHIncrement_Y(-1.5); }, 3, 0, 32,
         static_cast<uint32_t>(-98303), Read<int>(static_cast<EKVStatus (W::*)(int&)>(&W::GetHIncrement_Y)),
         -98303},
        {"V increment -1.5 not rounded", [](W& u) { return u.SetVIncrement_UpperField(-1.5); }, 11, 0, 32,
         static_cast<uint32_t>(-98304),
         Read<double>(static_cast<EKVStatus (W::*)(double&)>(&W::GetVIncrement_UpperField)), -1.5},
        {"H offset 0.25", [](W& u) { return u.SetHOffset_C(0.25); }, 7, 0, 32, 16384,
         Read<double>(static_cast<EKVStatus (W::*)(double&)>(&W::GetHOffset_C)), 0.25},
        {"first write -2", [](W& u) { return u.SetHFirstWrite_Y(static_cast<short>(-2)); }, 5, 0, 12, 0xFFE,
         Read<short>(&W::GetHFirstWrite_Y), -2},
        {"V first write 2047", [](W& u) { return u.SetVFirstWrite_LowerField(static_cast<short>(2047)); }, 16,
         0, 12, 0x7FF, Read<short>(&W::GetVFirstWrite_LowerField), 2047},
        {"V filter mode frame", [](W& u) { return u.SetVFilterMode(VLK4_UFC_VFilterMode_InterpolateFrame); },
         9, 4, 2, 2, Read<VLK4UFCVFilterMode>(&W::GetVFilterMode), 3},
        {"read streams 2", [](W& u) { return u.SetNumReadStreams(2); }, 9, 20, 2, 1,
         Read<unsigned char>(&W::GetNumReadStreams), 2},
        {"frame rate convert 8",
         [](W& u) { return u.SetFrameRateConvertMode(VLK4_UFC_FrameRateConvertMode_F2_2xTo1xSwap); }, 9, 24,
         3, 7, Read<VLK4UFCFrameRateConvertMode>(&W::GetFrameRateConvertMode), 8},
        {"film cadence hack", [](W& u) { return u.SetFilmCadenceHack(true); }, 9, 27, 1, 1,
         Read<bool>(&W::GetFilmCadenceHack), 1},
        {"row bytes 3455", [](W& u) { return u.SetVRowBytes(3455u); }, 10, 0, 13, 3455,
         Read<unsigned>(&W::GetVRowBytes), 3455},
        {"motion detect on", [](W& u) { return u.SetMotionDetectMode(VLK4_UFC_MotionDetectMode_On); }, 17, 4,
         3, 7, Read<VLK4UFCMotionDetectMode>(&W::GetMotionDetectMode), 4},
        {"vertical bias", [](W& u) { return u.SetDeinterlaceVerticalBias(0xA5); }, 18, 16, 8, 0xA5,
         Read<unsigned char>(&W::GetDeinterlaceVerticalBias), 0xA5},
        {"crop left -2.0", [](W& u) { return u.SetCropLeftPosition(-2.0); }, 20, 16, 16, 0xFFE1,
         Read<double>(static_cast<EKVStatus (W::*)(double&)>(&W::GetCropLeftPosition)), -1.9375},
        {"crop bottom 1440.25", [](W& u) { return u.SetCropBottomPosition(1440.25); }, 21, 0, 16, 23044,
         Read<double>(static_cast<EKVStatus (W::*)(double&)>(&W::GetCropBottomPosition)), 1440.25},
        {"CSC bypassed", [](W& u) { return u.SetColorSpaceConverterBypass(VLK4_UFC_CSCBypass_Bypassed); }, 22,
         0, 1, 1, Read<VLK4UFCCSCBypass>(&W::GetColorSpaceConverterBypass), 2},
        {"CSC Cb Cb 1.0", [](W& u) { return u.SetCSC_Cb_Cb_Coefficient(1.0); }, 25, 0, 32, 16777216,
         Read<int>(static_cast<EKVStatus (W::*)(int&)>(&W::GetCSC_Cb_Cb_Coefficient)), 16777216},
        {"CSC Cr Cr -0.5", [](W& u) { return u.SetCSC_Cr_Cr_Coefficient(-0.5); }, 28, 0, 32,
         static_cast<uint32_t>(-8388608),
         Read<double>(static_cast<EKVStatus (W::*)(double&)>(&W::GetCSC_Cr_Cr_Coefficient)), -0.5},
        {"out V phase", [](W& u) { return u.SetSyncGenerator_Out_VPhase(1125); }, 30, 16, 12, 1125,
         Read<unsigned short>(&W::GetSyncGenerator_Out_VPhase), 1125},
        {"final H phase", [](W& u) { return u.SetSyncGenerator_Final_HPhase(2200); }, 31, 0, 14, 2200,
         Read<unsigned short>(&W::GetSyncGenerator_Final_HPhase), 2200},
        {"source scan two-frame cadence",
         [](W& u) { return u.SetSourceVideoScan(VLK4_UFC_VideoScan_ProgressiveTwoFrameCadence); }, 32, 8, 2,
         3, Read<VLK4UFCVideoScan>(&W::GetSourceVideoScan), 3},
        {"source extra blanking F1", [](W& u) { return u.SetSourceVideoNumLinesExtraBlankingF1(5); }, 32, 20,
         3, 5, Read<unsigned char>(&W::GetSourceVideoNumLinesExtraBlankingF1), 5},
        {"source active pixels", [](W& u) { return u.SetSourceVideoActivePixels(1920); }, 33, 16, 14, 1920,
         Read<unsigned short>(&W::GetSourceVideoActivePixels), 1920},
        {"source field ID F1", [](W& u) { return u.SetSourceVideoFieldIDStartLineF1(564); }, 38, 16, 12, 564,
         Read<unsigned short>(&W::GetSourceVideoFieldIDStartLineF1), 564},
        {"destination dominance lower",
         [](W& u) { return u.SetDestinationVideoFieldDominance(VLK4_UFC_FieldDominance_Lower); }, 39, 0, 1, 1,
         Read<VLK4UFCFieldDominance>(&W::GetDestinationVideoFieldDominance), 2},
        {"destination total lines", [](W& u) { return u.SetDestinationVideoTotalLines(1125); }, 41, 0, 12,
         1125, Read<unsigned short>(&W::GetDestinationVideoTotalLines), 1125},
        {"destination prefill F2", [](W& u) { return u.SetDestinationVideoPrefillLineF2(20); }, 44, 0, 12, 20,
         Read<unsigned short>(&W::GetDestinationVideoPrefillLineF2), 20},
        {"coefficient data 0.5", [](W& u) { return u.SetFilterCoefficientData(0.5); }, 47, 0, 32, 32768,
         Read<double>(static_cast<EKVStatus (W::*)(double&)>(&W::GetFilterCoefficientData)), 0.5},
        {"delay offset", [](W& u) { return u.SetVideoDelayMeasureOffset(0xABCu); }, 50, 16, 12, 0xABC,
         Read<unsigned>(&W::GetVideoDelayMeasureOffset), 0xABC},
        {"delay measure constant",
         [](W& u) { return u.SetVideoDelayMeasureMode(VLK4_UFC_VideoDelayMeasureMode_Constant); }, 50, 28, 2,
         2, Read<VLK4UFCVideoDelayMeasureMode>(&W::GetVideoDelayMeasureMode), 3},
        {"caption no setup",
         [](W& u) { return u.SetCaptionDownconvertSetupLevel(VLK4_UFC_CaptionDownconvertSetup_NoSetup); }, 59,
         4, 1, 1, Read<VLK4UFCCaptionDownconvertSetup>(&W::GetCaptionDownconvertSetupLevel), 2},
        {"debug word", [](W& u) { return u.SetUFC_DebugRegister(0x00111111u); }, 60, 0, 32, 0x00111111,
         Read<unsigned>(&W::GetUFC_DebugRegister), 0x00111111},
        {"input select", [](W& u) { return u.SetUFC_InputSelect(0x2A); }, 63, 0, 8, 0x2A,
         Read<unsigned char>(&W::GetUFC_InputSelect), 0x2A},
    };
    for (const AccessorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting from zero means that any bit set outside the field must come from this setter.
        SetWord(c.word, 0);
        ASSERT_EQ(2, c.set(*mUfc));
        // Shifting a 32-bit value by 32 is undefined in C++, so full-word fields get their mask
        // directly.
        const uint32_t mask = c.width >= 32 ? 0xFFFFFFFFu : ((1u << c.width) - 1u);
        EXPECT_EQ(c.field << c.shift, Word(c.word) & (mask << c.shift));
        // Catches a value that was not masked before shifting, for example a negative 12-bit
        // number whose sign bits would spill into the neighbouring field.
        EXPECT_EQ(0u, Word(c.word) & ~(mask << c.shift)) << "bits outside the field";
        EXPECT_EQ(c.expected, c.readBack(*mUfc));
    }
}

// Setters and getters treat bad values differently. A setter refuses a value outside its
// enumeration with -4, while a getter that meets a code without an enumerator still succeeds and
// returns 0, which callers must be ready for.
TEST_F(VLK4UFCWidgetTest, EnumerationsOutsideTheirTypeAreRefusedAndUnknownFieldValuesReadAsZero)
{
    // A nonzero pattern, so that either clearing the word or changing the freeze bit in it would
    // be noticed.
    SetWord(0, 0x12345678);
    // The values just below and just above the valid range, 1 to 2.
    EXPECT_EQ(-4, mUfc->SetFreeze(static_cast<VLK4UFCFreeze>(0)));
    EXPECT_EQ(-4, mUfc->SetFreeze(static_cast<VLK4UFCFreeze>(3)));
    EXPECT_EQ(-4, mUfc->SetDeinterlaceMode(static_cast<VLK4UFCDeinterlaceMode>(7)));
    EXPECT_EQ(0x12345678u, Word(0));

    // Code 5 in bits 4 to 6 belongs to no motion detect mode. The output starts at a real mode, so
    // the 0 read below shows that it was overwritten.
    SetWord(17, 5u << 4);
    VLK4UFCMotionDetectMode motion = VLK4_UFC_MotionDetectMode_On;
    EXPECT_EQ(2, mUfc->GetMotionDetectMode(motion));
    EXPECT_EQ(0u, static_cast<unsigned>(motion));
    // Of the four codes in the two scan bits, 2 is the one that stands for no scan.
    SetWord(32, 2u << 8);
    VLK4UFCVideoScan scan = VLK4_UFC_VideoScan_Progressive;
    EXPECT_EQ(2, mUfc->GetSourceVideoScan(scan));
    EXPECT_EQ(0u, static_cast<unsigned>(scan));
    SetWord(17, 7);
    VLK4UFCDeinterlaceMode deinterlace = VLK4_UFC_DeinterlaceMode_DTemporalMedian;
    EXPECT_EQ(2, mUfc->GetDeinterlaceMode(deinterlace));
    EXPECT_EQ(0u, static_cast<unsigned>(deinterlace));
}

// The tests play the hardware here: they plant a status word and check that each getter takes out
// its own bits. Neighbouring fields hold different values, so a getter with a wrong shift returns
// a number that does not match.
TEST_F(VLK4UFCWidgetTest, ReadOnlyStatusFields)
{
    // Bit 28 set means RAM. The output starts as ROM so that the getter has to change it.
    SetWord(0, 1u << 28);
    VLK4UFCFilterCoefficientMemoryType memory = VLK4_UFC_FilterCoefficientMemoryType_ROM;
    EXPECT_EQ(2, mUfc->GetFilterCoefficientMemoryType(memory));
    EXPECT_EQ(VLK4_UFC_FilterCoefficientMemoryType_RAM, memory);

    // Write index 19, read index 10, max 31, destination field ID 1, bad-video freeze 1.
    SetWord(48, 0x13u | (0x0Au << 8) | (0x1Fu << 16) | (1u << 25) | (1u << 29));
    unsigned char index = 0;
    EXPECT_EQ(2, mUfc->GetUFC_CurrentWriteFieldIndex(index));
    EXPECT_EQ(19u, index);
    EXPECT_EQ(2, mUfc->GetUFC_CurrentReadFieldIndex(index));
    EXPECT_EQ(10u, index);
    EXPECT_EQ(2, mUfc->GetUFC_MaxVBuffFieldIndex(index));
    EXPECT_EQ(31u, index);
    // 7 is not a possible one-bit result, so the first read below must replace it. Later reads
    // alternate between 0 and 1 for the same reason.
    unsigned bit = 7;
    EXPECT_EQ(2, mUfc->GetUFC_SourceFieldID(bit));
    EXPECT_EQ(0u, bit);
    EXPECT_EQ(2, mUfc->GetUFC_DestinationFieldID(bit));
    EXPECT_EQ(1u, bit);
    EXPECT_EQ(2, mUfc->GetUIFreezeStatus(bit));
    EXPECT_EQ(0u, bit);
    EXPECT_EQ(2, mUfc->GetBadVideoFreezeStatus(bit));
    EXPECT_EQ(1u, bit);

    // One index per byte, each with its own number. The current write index is in bits 16 to 23
    // and the previous one above it, so mixing up the two would swap 3 and 4.
    SetWord(49, 1u | (2u << 8) | (3u << 16) | (4u << 24));
    EXPECT_EQ(2, mUfc->GetPreviousWriteFrameIndex(index));
    EXPECT_EQ(4u, index);
    EXPECT_EQ(2, mUfc->GetCurrentWriteFrameIndex(index));
    EXPECT_EQ(3u, index);

    // Delay 1234 lines, coasting.
    SetWord(50, 1234u | (1u << 15));
    unsigned delay = 0;
    EXPECT_EQ(2, mUfc->GetMeasuredVideoDelay(delay));
    // The coasting flag shares the word with the delay. If bit 15 leaked into the value, this
    // would read 1234 + 32768 = 34002.
    EXPECT_EQ(1234u, delay);
    EXPECT_EQ(2, mUfc->GetVideoDelayMeasureCoasting(bit));
    EXPECT_EQ(1u, bit);

    SetWord(59, 1u << 12);
    // Each read starts from the opposite of what it expects: true before the input-data flag,
    // which is clear, and then false before the hardware flag in bit 12, which is set.
    bool present = true;
    EXPECT_EQ(2, mUfc->GetCaptionDownconvertInputDataPresent(present));
    EXPECT_FALSE(present);
    EXPECT_EQ(2, mUfc->GetCaptionDownconvertHardwarePresent(present));
    EXPECT_TRUE(present);
}

// The block holds six coefficients, the second and third columns of the matrix. What it does not
// hold, the first column and the offsets, has to be filled in when the matrix is read back.
TEST_F(VLK4UFCWidgetTest, TheMatrixKeepsItsTwoColumnsAndPreset)
{
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_RGBFullToYCbCr709);
    matrix.mCoef[0][1] = 0.5;
    matrix.mCoef[0][2] = -0.25;
    matrix.mCoef[1][1] = 1.0;
    matrix.mCoef[1][2] = 0.125;
    matrix.mCoef[2][1] = -1.0;
    matrix.mCoef[2][2] = 2.0;
    ASSERT_EQ(2, mUfc->SetCSC(matrix));
    // Coefficients carry 24 fraction bits: 0.5 x 16777216 = 0x800000. Negative ones are stored in
    // two's complement, so -0.25 becomes -4194304, or 0xFFC00000.
    EXPECT_EQ(0x800000u, Word(23));
    EXPECT_EQ(0xFFC00000u, Word(24));
    EXPECT_EQ(0x1000000u, Word(25));
    EXPECT_EQ(0x200000u, Word(26));
    EXPECT_EQ(0xFF000000u, Word(27));
    EXPECT_EQ(0x2000000u, Word(28));

    VLK4CSCMatrix read;
    // Junk is planted in a first-column entry and in the post offsets, neither of which comes from
    // the registers, to prove that GetCSC resets them.
    read.mCoef[1][0] = 9.0;
    read.SetPostOffsets(5, 5, 5);
    ASSERT_EQ(2, mUfc->GetCSC(read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_RGBFullToYCbCr709, read.mPreset);
    // The first column reads as 1, 0, 0, so luma passes through unscaled and does not feed the
    // other two outputs.
    EXPECT_EQ(1.0, read.mCoef[0][0]);
    EXPECT_EQ(0.0, read.mCoef[1][0]);
    EXPECT_EQ(0.0, read.mCoef[2][0]);
    EXPECT_EQ(-0.25, read.mCoef[0][2]);
    EXPECT_EQ(2.0, read.mCoef[2][2]);
    EXPECT_EQ(0, read.mPostOffset[0]);

    // A coefficient written on its own makes the matrix custom.
    ASSERT_EQ(2, mUfc->SetCSC_Y_Cb_Coefficient(8388608));
    ASSERT_EQ(2, mUfc->GetCSC(read));
    // The preset would no longer describe the coefficients once one of them can have been changed
    // alone. Code that compares presets can rely on it being dropped.
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, read.mPreset);
}

// The test finds a routable source by trying, so it does not depend on which sources the feature
// table connects. The source is turned into a crosspoint code on writing and must be found again
// from that code on reading.
TEST_F(VLK4UFCWidgetTest, TheInputTravelsAsTheDevicesCrosspointCode)
{
    // The first source this board's crosspoint can route to the block.
    for (uint32_t s = 1; s < 64; ++s)
    {
        const VLK4VideoSource source = static_cast<VLK4VideoSource>(s);
        // Cleared before each attempt, so the code found in the word at the end belongs to this
        // source and not to an earlier attempt.
        SetWord(63, 0);
        // A failing status just means that this source has no route to the block, so the search
        // goes on.
        if (mUfc->SetVideoSource(source) != 2)
        {
            continue;
        }
        VLK4VideoSource back = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUfc->GetVideoSource(back));
        EXPECT_EQ(source, back);
        unsigned char code = 0;
        ASSERT_EQ(2, mUfc->GetUFC_InputSelect(code));
        // The whole word is compared, not just its low eight bits: selecting an input must set
        // nothing else in it.
        EXPECT_EQ(code, Word(63));
        // One source is enough. Running out of candidates without reaching this point is a
        // failure, so the test cannot pass without having checked anything.
        return;
    }
    FAIL() << "no source reaches the converter";
}

// Rounding adds 0.5 and then truncates toward zero. Exact negative values therefore move up by one
// step: -1.5 x 65536 = -98304, plus 0.5 is -98303.5, which truncates to -98303. Exact positive
// values are unchanged.
TEST_F(VLK4UFCWidgetTest, FixedPointConversions)
{
    EXPECT_EQ(65536, VLK4UFCWidget::ConvertFloatToInt_s15p16(1.0, false));
    EXPECT_EQ(-98303, VLK4UFCWidget::ConvertFloatToInt_s15p16(-1.5, true));
    EXPECT_EQ(-98304, VLK4UFCWidget::ConvertFloatToInt_s15p16(-1.5, false));
    EXPECT_EQ(3, VLK4UFCWidget::ConvertFloatToInt_s15p16(0.00004, true)); // 2.62 + 0.5
    // The same rule with four fraction bits: -2.0 x 16 = -32, plus 0.5 truncates to -31.
    // Converting back gives -31 / 16 = -1.9375, so a rounded negative position does not survive a
    // round trip.
    EXPECT_EQ(static_cast<short>(-31), VLK4UFCWidget::ConvertFloatToInt_s11p4(-2.0, true));
    EXPECT_EQ(static_cast<short>(-32), VLK4UFCWidget::ConvertFloatToInt_s11p4(-2.0, false));
    EXPECT_EQ(-1.9375, VLK4UFCWidget::ConvertInt_s11p4ToFloat(-31));
    EXPECT_EQ(2.5, VLK4UFCWidget::ConvertInt_s15p16ToFloat(163840));
    // Beyond the int range the conversion saturates rather than being undefined.
    EXPECT_EQ(2147483647, VLK4UFCWidget::ConvertFloatToInt_s15p16(1e12, true));
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int cannot be
    // written as one negated int literal.
    EXPECT_EQ(-2147483647 - 1, VLK4UFCWidget::ConvertFloatToInt_s15p16(-1e12, true));
    EXPECT_EQ(72u, VLK4UFCWidget::GetOutputProcLength());
    // The same limit to which SetFrameOffset clamps its argument, as the row with 200 in the
    // accessor table shows.
    EXPECT_EQ(12u, VLK4UFCWidget::GetMaxNumFrameOffset());
}

// Builds its own device instead of using the fixture, since it needs another feature table and
// maps converters by index. Indexes start at 0, so index 2 is the third converter and index 3 asks
// for a fourth.
TEST(VLK4UFCWidgetPlacementTest, TheDravineHasThreeConverters)
{
    VLK4SimulatedBoard board("TrivakUltra");
    VLK4TestDevice device;
    EKVStatus third = 0;
    EKVStatus fourth = 0;
    // The hook supplies the product-specific part of the device's initialization. It captures the
    // two statuses by reference, so they must outlive the Initialize call below.
    VLK4TestDevice::sProduct = [&third, &fourth](VLK4TestDevice& d) -> EKVStatus
    {
        const EKVStatus status = d.LoadTable(VLK4_FeatureTable_Dravine);
        if (status <= 0)
        {
            // Without a loaded table the two mappings would say nothing about the product, so its
            // failure is passed on and ends the test at the Initialize check.
            return status;
        }
        third = d.MapWidget(new VLK4UFCWidget, VLK4_WidgetType_UFC, 2);
        fourth = d.MapWidget(new VLK4UFCWidget, VLK4_WidgetType_UFC, 3);
        // Success is returned whatever the mappings gave. The fourth is expected to fail, and
        // passing its status on would make the whole initialization fail before the statuses could
        // be checked.
        return EKV_STATUS_SUCCESS;
    };
    ASSERT_EQ(2, device.Initialize(board.Device()));
    EXPECT_EQ(2, third);
    // A converter the table does not have is refused with its own status, and the device still
    // comes up with the others.
    EXPECT_EQ(-12, fourth);
    EXPECT_EQ(0x540u, device.GetWidget(VLK4_WidgetType_UFC, 2)->GetRegisterOffset());
    // sProduct is static and its lambda refers to locals of this test, so it must not stay in
    // place for devices that later tests create.
    VLK4TestDevice::Reset();
}

} // namespace
