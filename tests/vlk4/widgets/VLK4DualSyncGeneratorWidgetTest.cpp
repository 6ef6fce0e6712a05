// The dual sync generator through the program's transport and the driver, the Dravine's block on the
// simulated board: the rate codes row for row, scan and clock, the pixel-clock offsets worked by hand,
// the reference sources, the external reference decoded from the detector's status word, and the analog
// controls.

#include "vlk4/widgets/VLK4DualSyncGeneratorWidget.h"

#include "platform/sim/peers/SimExternalReferencePeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DravineDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{

// Where the Dravine's table places the block.
constexpr uint32_t kBlock = 1280;
// Each output has its rate code in bits 0 to 3 and its progressive bit at bit 5 of its own word.
// The controls common to both outputs (clock, cadence, reference source, colour field) are in the
// first word.
constexpr uint32_t kRate1 = kBlock;
constexpr uint32_t kRate2 = kBlock + 1;
// The low 24 bits of an offset word count clocks and the four bits above them count whole frames.
constexpr uint32_t kOffset1 = kBlock + 2;
constexpr uint32_t kOffset2 = kBlock + 3;
constexpr uint32_t kSubPixel = kBlock + 5;
// A pattern that no tested call would write, so a word that still holds it was left alone.
constexpr uint32_t kMarker = 0xA5A5A5A5;

constexpr VLK4DualSyncGeneratorOutput kOut1 = VLK4_DualSyncGeneratorOutput_1;
constexpr VLK4DualSyncGeneratorOutput kOut2 = VLK4_DualSyncGeneratorOutput_2;
// One past the second output: a value of the right type that the methods have to refuse.
constexpr VLK4DualSyncGeneratorOutput kOut3 = static_cast<VLK4DualSyncGeneratorOutput>(2);

// The block is used as the opened device holds it. The simulated reference sits on the word at +4,
// so a test can say what the detector sees without building the status word itself.
class VLK4DualSyncGeneratorWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDravine.opened);
        mBlock = mDravine.Get<VLK4DualSyncGeneratorWidget>(VLK4_WidgetType_DualSyncGenerator);
        ASSERT_NE(nullptr, mBlock);
        mReference = SimExternalReferencePeer::Install(mDravine.Registers(), kBlock + 4);
    }

    VLK4ProductOnBoard<VLK4DravineDevice> mDravine{"Pemto", VLK4_DeviceType_Dravine};
    VLK4DualSyncGeneratorWidget* mBlock = nullptr;
    std::shared_ptr<SimExternalReferencePeer> mReference;
};

TEST_F(VLK4DualSyncGeneratorWidgetTest, RateCodesRowForRowOnBothOutputs)
{
    struct Row
    {
        VLK4VideoRate rate;
        uint32_t code;
    };
    // The register description's codes: 1 60, 2 59.94, 3 30, 4 29.97, 5 25, 6 24, 7 23.98, 8 50, 13 15,
    // 14 14.98; every other rate has none.
    const Row rows[] = {
        {VLK4_VideoRate_Unknown, 0}, {VLK4_VideoRate_1498, 14}, {VLK4_VideoRate_1500, 13},
        {VLK4_VideoRate_2398, 7},    {VLK4_VideoRate_2400, 6},  {VLK4_VideoRate_2500, 5},
        {VLK4_VideoRate_2997, 4},    {VLK4_VideoRate_3000, 3},  {VLK4_VideoRate_4795, 0},
        {VLK4_VideoRate_4800, 0},    {VLK4_VideoRate_5000, 8},  {VLK4_VideoRate_5994, 2},
        {VLK4_VideoRate_6000, 1},    {VLK4_VideoRate_9590, 0},  {VLK4_VideoRate_9600, 0},
        {VLK4_VideoRate_10000, 0},   {VLK4_VideoRate_11988, 0}, {VLK4_VideoRate_12000, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.rate);
        // The two seeds are opposites: the first has everything but the rate field set, the second
        // has the rate field alone. Together they show that the code replaces the old one and that
        // the other bits survive.
        mDravine.Poke(kRate1, 0xFFFFFFF0u);
        mDravine.Poke(kRate2, 0x0000000Fu);
        ASSERT_EQ(2, mBlock->SetFrameRate(kOut1, row.rate));
        ASSERT_EQ(2, mBlock->SetFrameRate(kOut2, row.rate));
        EXPECT_EQ(0xFFFFFFF0u | row.code, mDravine.Peek(kRate1));
        EXPECT_EQ(row.code, mDravine.Peek(kRate2));
        VLK4VideoRate rate = VLK4_VideoRate_2500;
        EXPECT_EQ(2, mBlock->GetFrameRate(kOut2, rate));
        // A rate without a code is stored as 0 with success, and 0 reads back as Unknown, so 48
        // frames for example does not survive the trip.
        EXPECT_EQ(row.code == 0 ? VLK4_VideoRate_Unknown : row.rate, rate);
    }
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, RatesPastTheTableAndCodesWithoutARateAreRefused)
{
    // The table has 20 rows: the two past the enumeration write 0, anything further writes nothing.
    mDravine.Poke(kRate1, 0xF);
    EXPECT_EQ(2, mBlock->SetFrameRate(kOut1, static_cast<VLK4VideoRate>(19)));
    EXPECT_EQ(0u, mDravine.Peek(kRate1));
    mDravine.Poke(kRate1, 0xF);
    // Row 20 is the first past the table. The large value and the missing output are refused as
    // well, and the word still holds 0xF afterwards.
    EXPECT_EQ(-11, mBlock->SetFrameRate(kOut1, static_cast<VLK4VideoRate>(20)));
    EXPECT_EQ(-11, mBlock->SetFrameRate(kOut1, static_cast<VLK4VideoRate>(0xFFFFFFFF)));
    EXPECT_EQ(-11, mBlock->SetFrameRate(kOut3, VLK4_VideoRate_2500));
    EXPECT_EQ(0xFu, mDravine.Peek(kRate1));

    // Codes 9 to 12 (the slow rates the register description names) and 15 have no rate.
    for (uint32_t code : {9u, 12u, 15u})
    {
        mDravine.Poke(kRate1, code);
        VLK4VideoRate rate = VLK4_VideoRate_2500;
        // The failing read still stores Unknown over the caller's 25 frames, so the variable holds
        // no old rate after an error.
        EXPECT_EQ(-2, mBlock->GetFrameRate(kOut1, rate));
        EXPECT_EQ(VLK4_VideoRate_Unknown, rate);
    }
    VLK4VideoRate rate = VLK4_VideoRate_2500;
    EXPECT_EQ(-11, mBlock->GetFrameRate(kOut3, rate));
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, ScanAndClockFieldsAndTheirBadValues)
{
    mDravine.Poke(kRate1, 0);
    mDravine.Poke(kRate2, 0);
    ASSERT_EQ(2, mBlock->SetProgressiveMode(kOut2, VLK4_DualSyncGeneratorProgressiveMode_Progressive));
    // The bit lands in the second output's word and leaves the first output's at 0.
    EXPECT_EQ(0x20u, mDravine.Peek(kRate2));
    EXPECT_EQ(0u, mDravine.Peek(kRate1));
    EXPECT_EQ(-11, mBlock->SetProgressiveMode(kOut1, VLK4_DualSyncGeneratorProgressiveMode_Unknown));
    EXPECT_EQ(-11, mBlock->SetProgressiveMode(kOut3, VLK4_DualSyncGeneratorProgressiveMode_Interlaced));
    VLK4DualSyncGeneratorProgressiveMode mode = VLK4_DualSyncGeneratorProgressiveMode_Unknown;
    ASSERT_EQ(2, mBlock->GetProgressiveMode(kOut2, mode));
    EXPECT_EQ(VLK4_DualSyncGeneratorProgressiveMode_Progressive, mode);
    ASSERT_EQ(2, mBlock->GetProgressiveMode(kOut1, mode));
    EXPECT_EQ(VLK4_DualSyncGeneratorProgressiveMode_Interlaced, mode);

    ASSERT_EQ(2, mBlock->SetSystemSourceClock(VLK4_DualSyncGeneratorSystemSourceClock_148_5));
    // The source clock belongs to the block as a whole, so it takes no output and sits at bit 20
    // of the first word.
    EXPECT_EQ(1u << 20, mDravine.Peek(kRate1));
    // An unknown clock gives -4, where a bad output or scan gives -11; the cadence selection
    // follows the clock in this.
    EXPECT_EQ(-4, mBlock->SetSystemSourceClock(VLK4_DualSyncGeneratorSystemSourceClock_Unknown));
    VLK4DualSyncGeneratorSystemSourceClock clock = VLK4_DualSyncGeneratorSystemSourceClock_Unknown;
    ASSERT_EQ(2, mBlock->GetSystemSourceClock(clock));
    EXPECT_EQ(VLK4_DualSyncGeneratorSystemSourceClock_148_5, clock);

    EXPECT_EQ(-4, mBlock->SetTwoFrameCadenceDetectSelect(
                      VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_Unknown));
    ASSERT_EQ(2,
              mBlock->SetTwoFrameCadenceDetectSelect(VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_VP2));
    // The selection is a two-bit field at bit 16, written beside the clock bit set above: 0x100000
    // + 0x20000.
    EXPECT_EQ(1u << 20 | 2u << 16, mDravine.Peek(kRate1));
    // 3 is the field's one value without a selection. Reading it succeeds and gives Unknown,
    // unlike a rate code without a rate, which gives -2.
    mDravine.Poke(kRate1, 3u << 16);
    VLK4DualSyncGeneratorTwoFrameCadenceDetectSelect select =
        VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_Off;
    ASSERT_EQ(2, mBlock->GetTwoFrameCadenceDetectSelect(select));
    EXPECT_EQ(VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_Unknown, select);
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, DestinationConfigurationWritesRateScanAndClockAndVerifiesThem)
{
    struct Case
    {
        VLK4VideoFormat format;
        VLK4DualSyncGeneratorOutput output;
        uint32_t outputWord; // rate code and progressive bit
        uint32_t clockBit;   // word 0 bit 20: 1 for a whole frame rate
    };
    // 1080p at 25 frames has code 5 and the progressive bit, 0x25, and 25 is a whole rate, so the
    // clock bit is 1. At 59.94 the code is 2 and the clock bit stays 0.
    const Case cases[] = {
        {VLK4_VideoFormat_1920x1080i_2997, kOut2, 4, 0},
        {VLK4_VideoFormat_1920x1080p_2500, kOut2, 5 | 0x20, 1},
        {VLK4_VideoFormat_1280x720p_5994, kOut1, 2 | 0x20, 0},
        {VLK4_VideoFormat_720x576i_2500, kOut1, 5, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        mDravine.Poke(kRate1, 0);
        mDravine.Poke(kRate2, 0);
        ASSERT_EQ(2, mBlock->SetDestinationFormat(c.output, c.format));
        const uint32_t word = mDravine.Peek(c.output == kOut1 ? kRate1 : kRate2);
        // The mask keeps the rate code and the progressive bit. Output 1's word also holds the
        // clock bit, which is checked on its own in the next line.
        EXPECT_EQ(c.outputWord, word & 0x2F);
        EXPECT_EQ(c.clockBit, mDravine.Peek(kRate1) >> 20 & 1);
        bool ok = false;
        ASSERT_EQ(2, mBlock->VerifyForDestinationFormat(c.output, c.format, ok));
        EXPECT_TRUE(ok);
        // The clock is checked in word 0 also for output 2, where it was written.
        mDravine.Poke(kRate1, mDravine.Peek(kRate1) ^ (1u << 20));
        ASSERT_EQ(2, mBlock->VerifyForDestinationFormat(c.output, c.format, ok));
        EXPECT_FALSE(ok);
    }
    bool ok = true;
    // The flag starts as true to show that a refused call clears it.
    EXPECT_EQ(-11, mBlock->VerifyForDestinationFormat(kOut3, VLK4_VideoFormat_1920x1080i_2997, ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(-11, mBlock->SetDestinationFormat(kOut3, VLK4_VideoFormat_1920x1080i_2997));
    // A null configuration is refused with -6 before the rate, scan or clock is written, so the
    // marker survives.
    mDravine.Poke(kRate1, kMarker);
    EXPECT_EQ(-6, mBlock->SetDestinationConfiguration(kOut1, nullptr));
    EXPECT_EQ(-6, mBlock->VerifyForDestinationConfiguration(kOut1, nullptr, ok));
    EXPECT_EQ(kMarker, mDravine.Peek(kRate1));
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, PixelOffsetsOf1080iAt2997WorkedByHand)
{
    // W 2200 samples, H 1125 lines, 30 frames rounded: F = 148500000 / 30 = 4950000 clocks, 4400 a line.
    VLK4VideoConfiguration config(VLK4_VideoFormat_1920x1080i_2997);
    struct Case
    {
        int line;
        int pixel;
        int clocks;
        uint32_t stored;
        int readLine;
        int readPixel;
    };
    const Case cases[] = {
        // One pixel before the reference: the last pixel of the last line, F - 2 after truncation.
        {0, -1, 0, 1124 * 4400 + 4398, 1124, 2199},
        // A pixel offset of exactly -W is one whole line back.
        {10, -2200, 0, 9 * 4400, 9, 0},
        {9, 0, 0, 9 * 4400, 9, 0},
        {1, 1100, 0, 4400 + 2200, 1, 1100},
        // Clocks are added as they are (3 of 4400 is 1.5 samples, rounded up on reading); a negative line
        // wraps once.
        {-1, 0, 3, 1124 * 4400 + 3, 1124, 2},
        // Past the frame wraps modulo F.
        {1125, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.pixel << " " << c.clocks);
        // The bits above the 24-bit offset are seeded to show that writing a pixel offset keeps
        // the frame offset.
        mDravine.Poke(kOffset2, 0x7F000000);
        ASSERT_EQ(2, mBlock->SetOutputPixelOffset(kOut2, &config, c.line, c.pixel, c.clocks));
        EXPECT_EQ(0x7F000000u | c.stored, mDravine.Peek(kOffset2));
        int line = -5;
        int pixel = -5;
        ASSERT_EQ(2, mBlock->GetOutputPixelOffset(kOut2, &config, line, pixel, 0));
        EXPECT_EQ(c.readLine, line);
        EXPECT_EQ(c.readPixel, pixel);
    }
    // Reading with the clocks taken off again.
    mDravine.Poke(kOffset1, 4400 + 7);
    int line = 0;
    int pixel = 0;
    ASSERT_EQ(2, mBlock->GetOutputPixelOffset(kOut1, &config, line, pixel, 7));
    EXPECT_EQ(1, line);
    EXPECT_EQ(0, pixel);
    // Reading back a whole line before the reference wraps to the frame's last line.
    mDravine.Poke(kOffset1, 1);
    ASSERT_EQ(2, mBlock->GetOutputPixelOffset(kOut1, &config, line, pixel, 4401));
    EXPECT_EQ(1124, line);
    EXPECT_EQ(0, pixel);
    // 10 clocks before it: -5 clocks is -2.5 samples, -2 after the rounding, so the line before it.
    mDravine.Poke(kOffset1, 5);
    ASSERT_EQ(2, mBlock->GetOutputPixelOffset(kOut1, &config, line, pixel, 10));
    EXPECT_EQ(1124, line);
    EXPECT_EQ(2198, pixel);
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, BadOutputsAndRastersWriteNoOffset)
{
    VLK4VideoConfiguration good(VLK4_VideoFormat_1920x1080i_2997);
    // Format 0 stands for 1080i 29.97 in a transport; a format past the table has no raster.
    VLK4VideoConfiguration none(static_cast<VLK4VideoFormat>(999));
    mDravine.Poke(kOffset1, kMarker);
    mDravine.Poke(kOffset2, kMarker);
    EXPECT_EQ(-11, mBlock->SetOutputPixelOffset(kOut3, &good, 0, 0, 0));
    EXPECT_EQ(-2, mBlock->SetOutputPixelOffset(kOut1, &none, 0, 0, 0));
    // A missing configuration counts as a missing raster here and gives -2, not the -6 of the
    // destination calls. The raster sizes are needed as divisors, so nothing can be worked out
    // without them.
    EXPECT_EQ(-2, mBlock->SetOutputPixelOffset(kOut1, nullptr, 0, -1, 0));
    EXPECT_EQ(-11, mBlock->SetOutputFrameOffset(kOut3, 1));
    EXPECT_EQ(kMarker, mDravine.Peek(kOffset1));
    EXPECT_EQ(kMarker, mDravine.Peek(kOffset2));
    int line = 7;
    int pixel = 7;
    // On failure the line and the pixel both keep the caller's values.
    EXPECT_EQ(-11, mBlock->GetOutputPixelOffset(kOut3, &good, line, pixel, 0));
    EXPECT_EQ(-2, mBlock->GetOutputPixelOffset(kOut1, &none, line, pixel, 0));
    EXPECT_EQ(7, line);
    EXPECT_EQ(7, pixel);
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, FrameOffsetsSitAboveThePixelOffsets)
{
    // Something in each digit of the pixel offset, to show that setting 9 frames puts 0x09 above
    // it without disturbing it.
    mDravine.Poke(kOffset1, 0x00123456);
    ASSERT_EQ(2, mBlock->SetOutputFrameOffset(kOut1, 9));
    EXPECT_EQ(0x09123456u, mDravine.Peek(kOffset1));
    unsigned frames = 0;
    ASSERT_EQ(2, mBlock->GetOutputFrameOffset(kOut1, frames));
    EXPECT_EQ(9u, frames);
    // The top four bits are set as well and have to be masked off: the field is bits 24 to 27 and
    // reads as 3.
    mDravine.Poke(kOffset2, 0xF0000000u | (3u << 24));
    ASSERT_EQ(2, mBlock->GetOutputFrameOffset(kOut2, frames));
    EXPECT_EQ(3u, frames);
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, ReferenceSourcesByTheDevicesCodes)
{
    // The Dravine's codes: external 0, SDI 1 and 2, fibre 3 and 4, HDMI 5, component 6, composite 7, free
    // run 8.
    struct Row
    {
        VLK4DualSyncGeneratorReferenceSource source;
        uint32_t code;
    };
    const Row rows[] = {
        {VLK4_DualSyncGeneratorReferenceSource_External, 0},
        {VLK4_DualSyncGeneratorReferenceSource_FreeRun, 8},
        {VLK4_DualSyncGeneratorReferenceSource_SDIIn1, 1},
        {VLK4_DualSyncGeneratorReferenceSource_SDIIn2, 2},
        {VLK4_DualSyncGeneratorReferenceSource_FiberIn1, 3},
        {VLK4_DualSyncGeneratorReferenceSource_FiberIn2, 4},
        {VLK4_DualSyncGeneratorReferenceSource_HDMIIn1, 5},
        {VLK4_DualSyncGeneratorReferenceSource_CompositeIn1, 7},
        {VLK4_DualSyncGeneratorReferenceSource_ComponentIn1, 6},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.source);
        // Every bit but the source field at bits 12 to 15 is set, so the expected word is the seed
        // plus the code: free run gives 0xFFFF8FFF.
        mDravine.Poke(kRate1, 0xFFFF0FFFu);
        ASSERT_EQ(2, mBlock->SetReferenceSource(row.source));
        EXPECT_EQ(0xFFFF0FFFu | row.code << 12, mDravine.Peek(kRate1));
        VLK4DualSyncGeneratorReferenceSource source = VLK4_DualSyncGeneratorReferenceSource_None;
        ASSERT_EQ(2, mBlock->GetReferenceSource(source));
        EXPECT_EQ(row.source, source);
    }
    mDravine.Poke(kRate1, 0);
    // None is an answer of the getter and no source to select. It and the number 10 are both
    // refused with -12, and the word stays 0.
    EXPECT_EQ(-12, mBlock->SetReferenceSource(VLK4_DualSyncGeneratorReferenceSource_None));
    EXPECT_EQ(-12, mBlock->SetReferenceSource(static_cast<VLK4DualSyncGeneratorReferenceSource>(10)));
    EXPECT_EQ(0u, mDravine.Peek(kRate1));
    // A code no source has.
    mDravine.Poke(kRate1, 9u << 12);
    VLK4DualSyncGeneratorReferenceSource source = VLK4_DualSyncGeneratorReferenceSource_FreeRun;
    ASSERT_EQ(2, mBlock->GetReferenceSource(source));
    EXPECT_EQ(VLK4_DualSyncGeneratorReferenceSource_None, source);
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, TheExternalReferenceIsTheFirstFormatOfItsRateHeightAndScan)
{
    // What the detector reports and what has to come out. The lines are a code, not a count: 1 is
    // 486, 2 is 576, 3 is 720 and 4 is 1080. The rate codes are those of the rate field.
    struct Case
    {
        uint32_t lines;
        uint32_t rate;
        bool progressive;
        EKVStatus status;
        VLK4VideoFormat format;
    };
    const Case cases[] = {
        {4, 4, false, 2, VLK4_VideoFormat_1920x1080i_2997},
        // 1080 lines at 24 progressive: the segmented-frame format comes first in the table.
        {4, 6, true, 2, VLK4_VideoFormat_1920x1080psf_2400},
        {4, 8, true, 2, VLK4_VideoFormat_1920x1080p_5000},
        {3, 2, true, 2, VLK4_VideoFormat_1280x720p_5994},
        {1, 4, false, 2, VLK4_VideoFormat_720x486i_2997},
        {2, 5, false, 2, VLK4_VideoFormat_720x576i_2500},
        // No reference, or codes past the tables: no format, and no failure.
        {0, 4, false, 2, VLK4_VideoFormat_Unknown},
        {4, 0, false, 2, VLK4_VideoFormat_Unknown},
        {4, 9, false, 2, VLK4_VideoFormat_Unknown},
        {5, 4, false, 2, VLK4_VideoFormat_Unknown},
        // Valid codes that no format has: 486 lines at 50 frames, 720 lines interlaced.
        {1, 8, false, -2, VLK4_VideoFormat_Unknown},
        {3, 2, false, -2, VLK4_VideoFormat_Unknown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lines << " " << c.rate << " " << c.progressive);
        mReference->SetReference(c.lines, c.rate, c.progressive);
        // The format is stored only when the decoding succeeds.
        VLK4VideoFormat format = VLK4_VideoFormat_1280x720p_6000;
        // With status -2 the caller's 720p60 stays in place; when there is no reference, the call
        // succeeds and stores Unknown.
        EXPECT_EQ(c.status, mBlock->GetExternalReferenceFormat(format));
        EXPECT_EQ(c.status == 2 ? c.format : VLK4_VideoFormat_1280x720p_6000, format);
        VLK4VideoConfiguration config(VLK4_VideoFormat_1280x720p_6000);
        // The configuration behaves differently on failure: its format becomes Unknown even with
        // -2, so 720p60 must be gone from it in each of the no-format cases.
        EXPECT_EQ(c.status, mBlock->GetExternalReferenceConfiguration(&config));
        config.GetVideoFormat(format);
        EXPECT_EQ(c.format, format);
    }
    EXPECT_EQ(-6, mBlock->GetExternalReferenceConfiguration(nullptr));
}

TEST_F(VLK4DualSyncGeneratorWidgetTest, AnalogControls)
{
    // The delay is a six-bit field, and the bits above it are seeded to show that they are kept.
    mDravine.Poke(kSubPixel, 0xFFFFFFC0u);
    // 64 x 56 >> 9 = 7; a field of 63 reads as 63 x 64 / 7 = 576.
    ASSERT_EQ(2, mBlock->SetAnalogSubPixelDelay(64));
    EXPECT_EQ(0xFFFFFFC0u | 7, mDravine.Peek(kSubPixel));
    // The field's largest value. Both directions use whole-number division, so a delay that is no
    // multiple of the step does not read back exactly.
    mDravine.Poke(kSubPixel, 63);
    unsigned delay = 0;
    ASSERT_EQ(2, mBlock->GetAnalogSubPixelDelay(delay));
    EXPECT_EQ(576u, delay);

    mDravine.Poke(kRate1, 0);
    ASSERT_EQ(2, mBlock->SetColorFieldManualUpdateEnable(true));
    ASSERT_EQ(2, mBlock->SetColorFieldAutoUpdateEnable(true));
    ASSERT_EQ(2, mBlock->SetAnalogSubcarrierReset(true));
    // The three switches are neighbours at bits 21 to 23. Turning the automatic update off leaves
    // 5, so that one is the middle bit, 22.
    EXPECT_EQ(7u << 21, mDravine.Peek(kRate1));
    ASSERT_EQ(2, mBlock->SetColorFieldAutoUpdateEnable(false));
    EXPECT_EQ(5u << 21, mDravine.Peek(kRate1));

    // The colour field identifier and the analog standard bit come from the hardware.
    mDravine.Poke(kRate1, 5u << 24 | 1u << 27);
    unsigned char id = 0;
    ASSERT_EQ(2, mBlock->GetColorFieldID(id));
    EXPECT_EQ(5, id);
    bool ntsc = false;
    ASSERT_EQ(2, mBlock->GetAnalogIsNTSC(ntsc));
    EXPECT_TRUE(ntsc);
    bool flag = true;
    // The word was replaced two steps earlier without the update bit, so the getter has to follow
    // the register and not the value set before.
    ASSERT_EQ(2, mBlock->GetColorFieldManualUpdateEnable(flag));
    EXPECT_FALSE(flag);
    // A different identifier with bit 27 clear: the standard comes from its own bit and not from
    // the identifier.
    mDravine.Poke(kRate1, 6u << 24);
    ASSERT_EQ(2, mBlock->GetAnalogIsNTSC(ntsc));
    EXPECT_FALSE(ntsc);
}

TEST(VLK4DualSyncGeneratorWidgetAloneTest, InitializeRefusesAnInstanceTheDeviceLacks)
{
    VLK4ProductOnBoard<VLK4DravineDevice> dravine{"Pemto", VLK4_DeviceType_Dravine};
    ASSERT_TRUE(dravine.opened);
    // A second block object beside the one the device holds, initialised on the same device
    // control. The refusal of instance 1 does not spoil it, as instance 0 is accepted right after.
    VLK4DualSyncGeneratorWidget block;
    EXPECT_EQ(-12, block.Initialize(dravine.Control(), 1));
    EXPECT_EQ(2, block.Initialize(dravine.Control(), 0));
}

} // namespace
