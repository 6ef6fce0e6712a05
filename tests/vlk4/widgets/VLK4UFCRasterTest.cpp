// The up/down/cross converter's line numbering, modulo operations, format recognition, frame offsets for
// a wanted delay and the choice of delay-measure mode.

#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/widgets/VLK4UFCWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

namespace
{

using W = VLK4UFCWidget;

// One row of the line-numbering table. The expected values show a fixed shift per standard
// followed by a wrap into 1 to the frame's line count, so the wrap matters as much as the shift.
struct LineCase
{
    unsigned short line;
    VLK4VideoStandard standard;
    unsigned short expected;
};

TEST(VLK4UFCRasterTest, StandardLinesInTheBlocksNumbering)
{
    const LineCase cases[] = {
        {1, VLK4_VideoStandard_1080i, 3},       {1124, VLK4_VideoStandard_1080i, 1},
        {1123, VLK4_VideoStandard_1080i, 1125}, {1, VLK4_VideoStandard_486i, 1},
        {526, VLK4_VideoStandard_486i, 1},      {526, VLK4_VideoStandard_Unknown, 1},
        {1, VLK4_VideoStandard_1080p, 5},       {1, VLK4_VideoStandard_720p, 6},
        {1, VLK4_VideoStandard_576i, 3},        {621, VLK4_VideoStandard_576p, 1},
    };
    for (const LineCase& c : cases)
    {
        // The line and standard are streamed into the message because the failing assertion is the
        // same for each row and would not tell which one broke.
        EXPECT_EQ(c.expected, W::ConvertSmpteLineNumberToUFCLineNumber(c.line, c.standard))
            << c.line << " " << c.standard;
    }
}

// The two helpers differ in their range. ModuloLines counts from 1, so a multiple of the length
// gives the length itself (0 and -525 both give 525). ModuloPos counts from 0, so -10 over 10
// gives 0. Negative input wraps upwards in both, unlike the plain % operator in C++, which would
// keep the minus sign.
TEST(VLK4UFCRasterTest, ModuloEdges)
{
    EXPECT_EQ(525u, W::ModuloLines(0, 525));
    EXPECT_EQ(524u, W::ModuloLines(-1, 525));
    EXPECT_EQ(1u, W::ModuloLines(526, 525));
    EXPECT_EQ(525u, W::ModuloLines(-525, 525));
    // A zero length has no remainder to take; the result is then the lowest value of the range, 1
    // here and 0 for ModuloPos below, without a division by zero.
    EXPECT_EQ(1u, W::ModuloLines(77, 0));
    EXPECT_EQ(9u, W::ModuloPos(-1, 10));
    EXPECT_EQ(0u, W::ModuloPos(-10, 10));
    EXPECT_EQ(5u, W::ModuloPos(25, 10));
    EXPECT_EQ(0u, W::ModuloPos(25, 0));
}

// The register values a format is recognised from. The total is the number of pixels in a whole
// line, blanking included, and it is what tells the frame rates of one picture size apart.
struct FormatCase
{
    unsigned short width;
    unsigned short height;
    unsigned short total;
    VLK4UFCVideoScan scan;
    VLK4UFCVideoContent content;
    VLK4VideoFormat expected;
};

// At a fixed pixel clock a slower rate means a longer line. With 148.5 / 1.001 MHz and 1125 lines,
// 2200 pixels give 59.94 frames a second, 4400 give 29.97 and 5500 give 23.98.
TEST(VLK4UFCRasterTest, FormatsFromTheRegisters)
{
    constexpr VLK4UFCVideoScan i = VLK4_UFC_VideoScan_Interlaced;
    constexpr VLK4UFCVideoScan p = VLK4_UFC_VideoScan_Progressive;
    constexpr VLK4UFCVideoContent ic = VLK4_UFC_VideoContent_Interlaced;
    constexpr VLK4UFCVideoContent pc = VLK4_UFC_VideoContent_Progressive;
    // For 1920x1080 with a total of 4400, scan and content decide together: interlaced scan with
    // progressive content is psf, both progressive is p, both interlaced is i. With a total of
    // 5500 even interlaced content is reported as psf. A picture size that is not in the table
    // gives Unknown, although 4400 is a total other rows use.
    const FormatCase cases[] = {
        {1920, 1080, 4400, i, pc, VLK4_VideoFormat_1920x1080psf_2997},
        {1920, 1080, 4400, p, pc, VLK4_VideoFormat_1920x1080p_2997},
        {1920, 1080, 4400, i, ic, VLK4_VideoFormat_1920x1080i_2997},
        {1920, 1080, 5500, i, ic, VLK4_VideoFormat_1920x1080psf_2398},
        {1920, 1080, 2200, p, pc, VLK4_VideoFormat_1920x1080p_5994},
        {2048, 1080, 5280, i, ic, VLK4_VideoFormat_2048x1080i_2500},
        {1280, 720, 8250, p, pc, VLK4_VideoFormat_1280x720p_2398},
        {1280, 720, 3300, p, pc, VLK4_VideoFormat_1280x720p_5994},
        {720, 486, 4714, p, pc, VLK4_VideoFormat_720x486p_5994},
        {720, 576, 1728, i, ic, VLK4_VideoFormat_720x576i_2500},
        {1000, 1000, 4400, p, pc, VLK4_VideoFormat_Unknown},
    };
    for (const FormatCase& c : cases)
    {
        EXPECT_EQ(c.expected, W::GetVideoFormat(c.width, c.height, c.total, c.scan, c.content))
            << c.width << "x" << c.height << " " << c.total;
    }
}

// The Zefra Rack's converter.
constexpr uint32_t kBase = 0x80;

// A source and destination format with the delay-measure mode their frame rates should lead to.
struct ModeCase
{
    VLK4VideoFormat source;
    VLK4VideoFormat destination;
    VLK4UFCVideoDelayMeasureMode mode;
};

// Opens the simulated board with the Zefra Rack's feature table and hands the tests the converter
// at kBase. Word and SetWord take word numbers inside the block, so tests can look at a register
// behind the widget's back or plant a value in it.
class VLK4UFCDelayTest : public VLK4BlockOnBoardTest<VLK4UFCWidget>
{
protected:
    VLK4UFCDelayTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_ZefraRack, VLK4_WidgetType_UFC, kBase)
    {
    }

    void SetUp() override
    {
        // A fatal failure inside the base SetUp leaves just that function. The macro turns it into
        // a return from here, so GetBlock is not called on a board that did not open.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mUfc = GetBlock(0);
    }

    // The mode chosen for each pair, and the mode the block then reads back.
    void ExpectModes(std::span<const ModeCase> cases)
    {
        for (const ModeCase& c : cases)
        {
            // The trace adds the format pair to each failure below, since the assertions are
            // shared by all rows of both mode tests.
            SCOPED_TRACE(testing::Message() << c.source << " to " << c.destination);
            VLK4VideoConfiguration source(c.source);
            VLK4VideoConfiguration destination(c.destination);
            // The mode is an output of the setter: it chooses one from the two configurations'
            // rates, writes it to the block and reports it here.
            VLK4UFCVideoDelayMeasureMode mode = VLK4_UFC_VideoDelayMeasureMode_Normal;
            // A fatal failure here ends the helper and skips the remaining rows, but not the
            // calling test. That is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_EQ(2, mUfc->SetVideoDelayMeasureMode(&source, &destination, mode));
            EXPECT_EQ(c.mode, mode);
            VLK4UFCVideoDelayMeasureMode written = VLK4_UFC_VideoDelayMeasureMode_Normal;
            // The second read goes through the register, so a mode that was reported but not
            // written, or written with a wrong code, is caught as well.
            ASSERT_EQ(2, mUfc->GetVideoDelayMeasureMode(written));
            EXPECT_EQ(c.mode, written);
        }
    }

    // Set by SetUp once the board is open; null before that.
    VLK4UFCWidget* mUfc = nullptr;
};

// With the cadence flag set, two progressive frames are described to the block as one long frame.
// Line totals and the second set of line registers therefore cover 2250 lines, while the active
// size stays that of a single picture.
TEST_F(VLK4UFCDelayTest, ProgressiveCadenceRasterDoublesTheFrame)
{
    VLK4VideoConfiguration config(VLK4_VideoFormat_1920x1080p_2500);
    ASSERT_EQ(2, mUfc->SetSourceConfiguration(&config, true));
    EXPECT_EQ(3u, (Word(32) >> 8) & 3u); // two-frame cadence
    EXPECT_EQ(1u, (Word(32) >> 4) & 1u); // progressive content
    EXPECT_EQ(2250u, Word(34) & 0xFFFu); // 2 x 1125 lines
    EXPECT_EQ(1920u, (Word(33) >> 16) & 0x3FFFu);
    // The active height is not doubled along with the total: it stays 1080 although word 34 now
    // counts 2250 lines in its low half.
    EXPECT_EQ(1080u, (Word(34) >> 16) & 0xFFFu);
    // Active lines 42 to 1121 of each frame, offset 2246: blanking from 1121 + 1125 + 1 - 2246 = 1 to
    // 42 - 1 - 2246 + 2250 = 45, and the second frame's 1125 lines later.
    EXPECT_EQ(1u, (Word(35) >> 16) & 0xFFFu);
    EXPECT_EQ(45u, (Word(36) >> 16) & 0xFFFu);
    EXPECT_EQ(1u, (Word(38) >> 16) & 0xFFFu);
    // The low halves repeat the high halves one frame later: 1 + 1125 = 1126 for the start of
    // blanking, and 45 + 1125 = 1170 for its end in word 36.
    EXPECT_EQ(1126u, Word(35) & 0xFFFu);
    EXPECT_EQ(1170u, Word(36) & 0xFFFu);
    EXPECT_EQ(1126u, Word(38) & 0xFFFu);

    // Starts as a different format, with the cadence false, so the checks below can pass just when
    // the getter has replaced both.
    VLK4VideoConfiguration back(VLK4_VideoFormat_720x486i_2997);
    bool cadence = false;
    ASSERT_EQ(2, mUfc->GetSourceConfiguration(&back, &cadence));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
    EXPECT_TRUE(cadence);
    // A missing configuration is refused with -6 even though the cadence pointer is valid.
    EXPECT_EQ(-6, mUfc->GetSourceConfiguration(nullptr, &cadence));
}

// Without a cadence the registers describe one 1125-line frame whose two line sets are its two
// fields. The second half of the test checks that a null configuration is turned away before any
// register is touched.
TEST_F(VLK4UFCDelayTest, InterlacedRasterAndNullDestination)
{
    VLK4VideoConfiguration config(VLK4_VideoFormat_1920x1080i_2997);
    ASSERT_EQ(2, mUfc->SetDestinationConfiguration(&config, false));
    EXPECT_EQ(0u, (Word(39) >> 8) & 3u);
    EXPECT_EQ(1125u, Word(41) & 0xFFFu);
    EXPECT_EQ(1080u, (Word(41) >> 16) & 0xFFFu); // the picture height, both fields
    // Field 1 active 21 to 560, field 2 584 to 1123, offset 1123.
    EXPECT_EQ(1u, (Word(42) >> 16) & 0xFFFu);
    // The last blanking line before field 1: 21 - 1 - 1123 + 1125 = 22. The high half of word 42
    // follows from the end of field 2: 1123 + 1 - 1123 = 1.
    EXPECT_EQ(22u, (Word(43) >> 16) & 0xFFFu);
    EXPECT_EQ(563u, Word(42) & 0xFFFu);
    EXPECT_EQ(585u, Word(43) & 0xFFFu);
    VLK4VideoConfiguration back;
    // Starts true so that the false expected below must have come from the getter.
    bool cadence = true;
    ASSERT_EQ(2, mUfc->GetDestinationConfiguration(&back, &cadence));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);
    EXPECT_FALSE(cadence);

    // The words still hold the raster written above. Clearing them makes any write by the null
    // call visible as a nonzero word.
    for (uint32_t w = 39; w <= 45; ++w)
    {
        SetWord(w, 0);
    }
    EXPECT_EQ(-6, mUfc->SetDestinationConfiguration(nullptr, false));
    for (uint32_t w = 39; w <= 45; ++w)
    {
        EXPECT_EQ(0u, Word(w)) << w;
    }
}

// Either raster stops at its first failing step and hands that failure back. A configuration without a
// known format has no width to read: the scan and content fields before it are written (words 32 and 33,
// or 39 and 40), the totals, active sizes and line registers after it are not (a value that could not be
// read is not written as 0). A powered-down board refuses every register access (-2 from the driver).
TEST_F(VLK4UFCDelayTest, ARasterThatCannotBeWrittenOrReadReturnsItsFirstFailure)
{
    // Runs the same checks on both rasters; the flag picks the source or destination methods, and
    // the word range is the part that must stay as it was after the failure.
    struct Case
    {
        const char* what;
        bool source;
        uint32_t firstUntouched;
        uint32_t lastWord;
    };
    const Case cases[] = {
        {"source", true, 34, 38},
        {"destination", false, 41, 45},
    };
    // Nonzero on purpose: with words cleared to 0, a setter that wrote 0 for an unreadable value
    // would go unnoticed.
    constexpr uint32_t kMarker = 0x0BADF00Du;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (uint32_t w = c.firstUntouched; w <= c.lastWord; ++w)
        {
            SetWord(w, kMarker);
        }
        // Default-constructed, so it has no known format and its width cannot be read. The setter
        // gets as far as that step and returns its -2.
        VLK4VideoConfiguration unknown;
        EXPECT_EQ(-2, c.source ? mUfc->SetSourceConfiguration(&unknown, false)
                               : mUfc->SetDestinationConfiguration(&unknown, false));
        for (uint32_t w = c.firstUntouched; w <= c.lastWord; ++w)
        {
            EXPECT_EQ(kMarker, Word(w)) << w;
        }
    }

    // From here on the failure comes from the driver, not from the configuration, so a format that
    // is valid is used and the very first register access already fails.
    ASSERT_TRUE(mBoard.PowerDown());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        VLK4VideoConfiguration config(VLK4_VideoFormat_1920x1080i_2997);
        EXPECT_EQ(-2, c.source ? mUfc->SetSourceConfiguration(&config, false)
                               : mUfc->SetDestinationConfiguration(&config, false));
        VLK4VideoConfiguration back;
        bool cadence = true;
        // The getters must hand back the driver's failure too and not report success with whatever
        // the outputs held.
        EXPECT_EQ(-2, c.source ? mUfc->GetSourceConfiguration(&back, &cadence)
                               : mUfc->GetDestinationConfiguration(&back, &cadence));
    }
    // Power comes back before the fixture is torn down.
    ASSERT_TRUE(mBoard.PowerUp());
}

// The wanted delay is counted in frames of the 1x rate, the offset in frames of the source. The
// offset is checked on failure too, as the method then leaves a clamped value.
struct OffsetCase
{
    VLK4VideoFormat source;
    VLK4VideoFormat destination;
    unsigned char delay;
    unsigned char offset;
    EKVStatus status;
};

// At equal 1x rates the offset is the delay less one frame: 13 gives 12, the largest allowed. A 50
// source into 25 has two frames per delay frame, so 3 gives 2 x 3 - 1 = 5. Results outside 0 to 12
// are clamped and reported with -2: a delay of 7 would need 13 and leaves 12, and a delay of 0
// leaves 0.
TEST_F(VLK4UFCDelayTest, FrameOffsetForAWantedDelay)
{
    const OffsetCase cases[] = {
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080i_2500, 1, 0, 2},
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080i_2500, 13, 12, 2},
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080i_2500, 14, 12, -2},
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080i_2500, 0, 0, -2},
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080i_2500, 3, 5, 2},
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080i_2500, 0, 0, -2},
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080i_2500, 7, 12, -2},
        // 2 x 130 would wrap to 4 in eight bits; it is far past the largest offset.
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080i_2500, 130, 12, -2},
    };
    for (const OffsetCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.delay));
        VLK4VideoConfiguration source(c.source);
        VLK4VideoConfiguration destination(c.destination);
        // 99 is no valid offset, so a call that returns without setting its output shows up in the
        // comparison.
        unsigned char offset = 99;
        EXPECT_EQ(c.status, mUfc->GetFrameOffsetForTotal1xFrameDelay(&source, false, &destination, false,
                                                                     c.delay, offset));
        EXPECT_EQ(c.offset, offset);
    }
    VLK4VideoConfiguration any(VLK4_VideoFormat_1920x1080i_2500);
    unsigned char offset = 99;
    EXPECT_EQ(-6, mUfc->GetFrameOffsetForTotal1xFrameDelay(nullptr, false, &any, false, 1, offset));
    // A null configuration also sets the output, to 0, so the caller is not left with an old
    // offset.
    EXPECT_EQ(0u, offset);
}

// The choice depends on how the two rates relate, not on raster size or scan. Rates that differ by
// the 1.001 factor count as equal, so 23.98 to 24 is Normal. Doubling the rate gives OneXToTwoX,
// halving it gives Normal, and unrelated rates such as 24 to 25 give Constant.
TEST_F(VLK4UFCDelayTest, DelayMeasureModeFollowsTheRates)
{
    const ModeCase cases[] = {
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080p_5000,
         VLK4_UFC_VideoDelayMeasureMode_OneXToTwoX},
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080i_2500,
         VLK4_UFC_VideoDelayMeasureMode_Normal},
        {VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoFormat_1920x1080i_2500,
         VLK4_UFC_VideoDelayMeasureMode_Constant},
        {VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoFormat_1920x1080p_2400,
         VLK4_UFC_VideoDelayMeasureMode_Normal},
        {VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoFormat_1920x1080p_5994,
         VLK4_UFC_VideoDelayMeasureMode_Normal},
        {VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1280x720p_5994,
         VLK4_UFC_VideoDelayMeasureMode_OneXToTwoX},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectModes(cases));
}

// An offset row with both cadence flags, since which of the two counts depends on the rates.
struct CadenceOffsetCase
{
    VLK4VideoFormat source;
    bool sourceCadence;
    VLK4VideoFormat destination;
    bool destinationCadence;
    unsigned char delay;
    unsigned char offset;
    EKVStatus status;
};

// A 2x source needs 2 x delay - 1 frames, or 2 x delay - 2 when the deciding side has a two-frame
// cadence. A delay of 3 therefore gives 5 or 4. A 1x source uses delay - 1 whatever the flags are,
// so 3 gives 2.
TEST_F(VLK4UFCDelayTest, FrameOffsetCountsTheCadenceOfTheDoubleRateSide)
{
    constexpr VLK4VideoFormat p50 = VLK4_VideoFormat_1920x1080p_5000;
    constexpr VLK4VideoFormat i25 = VLK4_VideoFormat_1920x1080i_2500;
    const CadenceOffsetCase cases[] = {
        // Both at 50: the destination's cadence decides, a two-frame cadence holding one frame more.
        {p50, false, p50, true, 3, 4, 2},
        {p50, true, p50, false, 3, 5, 2},
        // A 25 destination: the source's cadence decides.
        {p50, true, i25, false, 3, 4, 2},
        {p50, true, i25, true, 3, 4, 2},
        {p50, false, i25, true, 3, 5, 2},
        // Edges with the cadence: two 2x frames are just one delay frame; 14 - 2 is the largest offset.
        {p50, true, i25, false, 1, 0, 2},
        {p50, true, i25, false, 7, 12, 2},
        {p50, true, i25, false, 8, 12, -2},
        {VLK4_VideoFormat_1920x1080p_5994, true, VLK4_VideoFormat_1920x1080i_2997, false, 0, 0, -2},
        // 48 is a double rate too; a 1x source ignores both flags.
        {VLK4_VideoFormat_1920x1080p_4800, false, VLK4_VideoFormat_1920x1080p_2400, false, 2, 3, 2},
        {i25, true, p50, true, 3, 2, 2},
    };
    // The boundary rows follow the same sum: with the cadence, 7 gives 14 - 2 = 12 and still
    // succeeds, 8 gives 14 and is clamped to 12 with -2, and 0 gives -2, which is clamped to 0.
    for (const CadenceOffsetCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.sourceCadence << " to " << c.destination << " "
                                        << c.destinationCadence << " delay " << static_cast<int>(c.delay));
        VLK4VideoConfiguration source(c.source);
        VLK4VideoConfiguration destination(c.destination);
        unsigned char offset = 99;
        EXPECT_EQ(c.status, mUfc->GetFrameOffsetForTotal1xFrameDelay(&source, c.sourceCadence, &destination,
                                                                     c.destinationCadence, c.delay, offset));
        EXPECT_EQ(c.offset, offset);
    }
    VLK4VideoConfiguration any(p50);
    unsigned char offset = 99;
    // The counterpart of the null source in the previous offset test: either missing configuration
    // gives -6 and an offset of 0.
    EXPECT_EQ(-6, mUfc->GetFrameOffsetForTotal1xFrameDelay(&any, true, nullptr, true, 3, offset));
    EXPECT_EQ(0u, offset);
}

// Extends the mode table to the 24, 25 and 30 families with their doubles and 1.001 variants, in
// both directions. A doubled rate counts across that factor as well: 23.98 to 48 is still
// OneXToTwoX.
TEST_F(VLK4UFCDelayTest, DelayMeasureModeOverTheWholeRateTable)
{
    constexpr VLK4UFCVideoDelayMeasureMode normal = VLK4_UFC_VideoDelayMeasureMode_Normal;
    constexpr VLK4UFCVideoDelayMeasureMode up = VLK4_UFC_VideoDelayMeasureMode_OneXToTwoX;
    constexpr VLK4UFCVideoDelayMeasureMode constant = VLK4_UFC_VideoDelayMeasureMode_Constant;
    const ModeCase cases[] = {
        {VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoFormat_1920x1080p_4795, up},
        {VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoFormat_1920x1080p_4800, up},
        {VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoFormat_1920x1080p_5000, constant},
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080p_2500, normal},
        {VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080p_2997, constant},
        {VLK4_VideoFormat_1920x1080i_3000, VLK4_VideoFormat_1280x720p_6000, up},
        {VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1280x720p_3000, normal},
        {VLK4_VideoFormat_1920x1080p_4800, VLK4_VideoFormat_1920x1080p_2398, normal},
        {VLK4_VideoFormat_1920x1080p_4795, VLK4_VideoFormat_1920x1080p_4800, normal},
        {VLK4_VideoFormat_1920x1080p_4800, VLK4_VideoFormat_1920x1080i_2500, constant},
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080p_5000, normal},
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080p_5994, constant},
        {VLK4_VideoFormat_1280x720p_5994, VLK4_VideoFormat_1920x1080i_3000, normal},
        {VLK4_VideoFormat_1280x720p_6000, VLK4_VideoFormat_1920x1080p_2400, constant},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectModes(cases));

    // A rate that cannot be read, or no configuration: nothing chosen, nothing written.
    SetWord(50, 0);
    VLK4VideoConfiguration known(VLK4_VideoFormat_1920x1080i_2500);
    // A format number whose frame rate the configuration cannot supply. It is tried on either
    // side, because each rate is read separately and either read can fail.
    VLK4VideoConfiguration unknown(static_cast<VLK4VideoFormat>(5000));
    // Starts at a mode other than Normal, so a failing call that fell back to a default would
    // change it and be seen at the end.
    VLK4UFCVideoDelayMeasureMode mode = VLK4_UFC_VideoDelayMeasureMode_OneXToTwoX;
    EXPECT_EQ(-2, mUfc->SetVideoDelayMeasureMode(&known, &unknown, mode));
    EXPECT_EQ(-2, mUfc->SetVideoDelayMeasureMode(&unknown, &known, mode));
    EXPECT_EQ(-6, mUfc->SetVideoDelayMeasureMode(nullptr, &known, mode));
    EXPECT_EQ(-6, mUfc->SetVideoDelayMeasureMode(&known, nullptr, mode));
    EXPECT_EQ(VLK4_UFC_VideoDelayMeasureMode_OneXToTwoX, mode);
    // Word 50 was cleared after the table ran, so a nonzero value here would mean that one of the
    // four failing calls had written a mode.
    EXPECT_EQ(0u, Word(50));
}

} // namespace
