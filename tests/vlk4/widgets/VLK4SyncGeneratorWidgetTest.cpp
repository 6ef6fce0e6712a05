// The sync generator through the program's transport and the driver against the simulated Zefra Quad: the
// rate codes row for row, the reference sources and their shared codes, the reference and genlock status
// decoded from what the board reports, the lock bits and the register index.

#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Zefra Quad places the block at video word 0xC0.
constexpr uint32_t cControl = 0xC0;
// Same layout as the control word for what both sides share: rate code in bits 0-3, progressive
// flag in bit 5. The source clock has no copy here.
constexpr uint32_t cOutput = 0xC1;
constexpr uint32_t cFrameBufferDelay = 0xC2;
constexpr uint32_t cVideoDelay = 0xC3;
// The block reads this word as status; the tests poke it to play the board's part.
constexpr uint32_t cReference = 0xC4;

// Poke and Peek reach the board's words directly, so a setter is judged by the raw word it leaves
// and a getter by a raw word put there, not one by the other.
class VLK4SyncGeneratorWidgetTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null block.
    void SetUp() override
    {
        ASSERT_TRUE(mBoard.opened);
        mpBlock = mBoard.Get<VLK4SyncGeneratorWidget>(VLK4_WidgetType_SyncGenerator, 0);
        ASSERT_NE(nullptr, mpBlock);
    }

    // The reference status word: lines code, rate code, progressive bit and genlock code.
    static uint32_t Reference(uint32_t lines, uint32_t rate, bool progressive, uint32_t genlock = 0)
    {
        // Lines fill bits 0-3, the rate starts at bit 4, the scan is bit 12 and genlock starts at
        // bit 16: (4, 6, false) gives 0x64 and a genlock code of 255 gives 0x00FF0000. Nothing is
        // masked, so a lines code above 15 would spill into the rate.
        return lines | rate << 4 | (progressive ? 1u << 12 : 0u) | genlock << 16;
    }

    VLK4ProductOnBoard<VLK4ZefraQuadDevice> mBoard{"ZefraQuad", VLK4_DeviceType_ZefraQuad};
    // Comes from mBoard and is not deleted here.
    VLK4SyncGeneratorWidget* mpBlock = nullptr;
};

// Every rate, input and output side: the code the hardware documents, or nothing written for a rate the
// generator cannot run (its code is 0, which reads back as rate 0).
TEST_F(VLK4SyncGeneratorWidgetTest, RateCodesRowForRow)
{
    struct Row
    {
        VLK4VideoRate rate;
        uint32_t code;
    };
    const Row rows[] = {
        {VLK4_VideoRate_Unknown, 0}, {VLK4_VideoRate_1498, 0}, {VLK4_VideoRate_1500, 0},
        {VLK4_VideoRate_2398, 7},    {VLK4_VideoRate_2400, 6}, {VLK4_VideoRate_2500, 5},
        {VLK4_VideoRate_2997, 4},    {VLK4_VideoRate_3000, 3}, {VLK4_VideoRate_4795, 12},
        {VLK4_VideoRate_4800, 9},    {VLK4_VideoRate_5000, 8}, {VLK4_VideoRate_5994, 2},
        {VLK4_VideoRate_6000, 1},    {VLK4_VideoRate_9590, 0}, {VLK4_VideoRate_9600, 10},
        {VLK4_VideoRate_10000, 0},   {VLK4_VideoRate_11988, 0}, {VLK4_VideoRate_12000, 11},
    };
    // Pins the table's length, so a row lost in an edit stops the build instead of silently
    // narrowing the test.
    static_assert(std::size(rows) == 18);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.rate);
        // The bits around the rate field are all ones and the field itself is zero, so a setter
        // that disturbs its neighbours shows: code 5 must leave exactly 0xFFFFFFF5.
        mBoard.Poke(cControl, 0xFFFFFFF0u);
        mBoard.Poke(cOutput, 0xFFFFFFF0u);
        // A successful call returns 2 here, refusals are negative. A rate with no code still
        // counts as success and clears the field.
        EXPECT_EQ(2, mpBlock->SetFrameRate(row.rate));
        EXPECT_EQ(2, mpBlock->SetOutputFrameRate(row.rate));
        EXPECT_EQ(0xFFFFFFF0u | row.code, mBoard.Peek(cControl));
        EXPECT_EQ(0xFFFFFFF0u | row.code, mBoard.Peek(cOutput));
        // A seed that no row expects back: 15.00 is stored as code 0, which reads as Unknown. A
        // getter that left its argument alone would therefore fail.
        VLK4VideoRate input = VLK4_VideoRate_1500;
        VLK4VideoRate output = VLK4_VideoRate_1500;
        EXPECT_EQ(2, mpBlock->GetFrameRate(input));
        EXPECT_EQ(2, mpBlock->GetOutputFrameRate(output));
        EXPECT_EQ(row.code == 0 ? VLK4_VideoRate_Unknown : row.rate, input);
        EXPECT_EQ(input, output);
    }
}

// Refused values give a negative status and change nothing: the control word is compared after the
// refused setters, and the caller's variable after the refused reads.
TEST_F(VLK4SyncGeneratorWidgetTest, RatesAndCodesOutsideTheTablesAreRefused)
{
    mBoard.Poke(cControl, 0x12345670u);
    EXPECT_EQ(-11, mpBlock->SetFrameRate(static_cast<VLK4VideoRate>(18)));
    // Taken as a signed number this is -1, which would pass a check against an upper bound alone.
    EXPECT_EQ(-11, mpBlock->SetOutputFrameRate(static_cast<VLK4VideoRate>(0xFFFFFFFF)));
    EXPECT_EQ(0x12345670u, mBoard.Peek(cControl));
    // The codes in use end at 12, so these three are what remains of the four-bit field. Unlike
    // code 0, which reads as Unknown with status 2, they fail with -2 and leave the argument as it
    // was.
    for (uint32_t code : {13u, 14u, 15u})
    {
        mBoard.Poke(cControl, code);
        VLK4VideoRate rate = VLK4_VideoRate_2500;
        EXPECT_EQ(-2, mpBlock->GetFrameRate(rate));
        EXPECT_EQ(VLK4_VideoRate_2500, rate);
    }
    EXPECT_EQ(-4, mpBlock->SetSystemSourceClock(VLK4_SyncGeneratorSystemSourceClock_NotDetermined));
    EXPECT_EQ(-4, mpBlock->SetReferenceSource(static_cast<VLK4SyncGeneratorReferenceSource>(12)));
    EXPECT_EQ(-12, mpBlock->SetReferenceSource(VLK4_SyncGeneratorReferenceSource_Unknown));
    // 15 is the last code the loop poked; the three refused setters above must not have replaced
    // it.
    EXPECT_EQ(15u, mBoard.Peek(cControl));
    EXPECT_EQ(-6, mpBlock->GetVideoConfiguration(nullptr));
}

// The code each source writes into bits 12-15, and the source read back: a code two sources share reads
// back as the one listed first.
TEST_F(VLK4SyncGeneratorWidgetTest, ReferenceSources)
{
    struct Row
    {
        VLK4SyncGeneratorReferenceSource source;
        uint32_t code;
        // Differs from source in the two fibre rows: FiberIn1 writes 3 and FiberIn2 writes 4, the
        // codes of SDIIn3 and SDIIn4, so a round trip cannot tell them apart.
        VLK4SyncGeneratorReferenceSource reported;
    };
    const Row rows[] = {
        {VLK4_SyncGeneratorReferenceSource_External, 0, VLK4_SyncGeneratorReferenceSource_External},
        {VLK4_SyncGeneratorReferenceSource_FreeRun, 8, VLK4_SyncGeneratorReferenceSource_FreeRun},
        {VLK4_SyncGeneratorReferenceSource_SDIIn1, 1, VLK4_SyncGeneratorReferenceSource_SDIIn1},
        {VLK4_SyncGeneratorReferenceSource_SDIIn2, 2, VLK4_SyncGeneratorReferenceSource_SDIIn2},
        {VLK4_SyncGeneratorReferenceSource_SDIIn3, 3, VLK4_SyncGeneratorReferenceSource_SDIIn3},
        {VLK4_SyncGeneratorReferenceSource_SDIIn4, 4, VLK4_SyncGeneratorReferenceSource_SDIIn4},
        {VLK4_SyncGeneratorReferenceSource_FiberIn1, 3, VLK4_SyncGeneratorReferenceSource_SDIIn3},
        {VLK4_SyncGeneratorReferenceSource_FiberIn2, 4, VLK4_SyncGeneratorReferenceSource_SDIIn4},
        {VLK4_SyncGeneratorReferenceSource_HDMIIn1, 5, VLK4_SyncGeneratorReferenceSource_HDMIIn1},
        {VLK4_SyncGeneratorReferenceSource_CompositeIn1, 6, VLK4_SyncGeneratorReferenceSource_CompositeIn1},
        {VLK4_SyncGeneratorReferenceSource_ComponentIn1, 7, VLK4_SyncGeneratorReferenceSource_ComponentIn1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.source);
        // Only the source field is zero. CompositeIn1, code 6, must turn this into 0xFFFF6FFF.
        mBoard.Poke(cControl, 0xFFFF0FFFu);
        EXPECT_EQ(2, mpBlock->SetReferenceSource(row.source));
        EXPECT_EQ(0xFFFF0FFFu | row.code << 12, mBoard.Peek(cControl));
        VLK4SyncGeneratorReferenceSource source = VLK4_SyncGeneratorReferenceSource_Unknown;
        EXPECT_EQ(2, mpBlock->GetReferenceSource(source));
        EXPECT_EQ(row.reported, source);
    }
    // 9 is the first code above those in the table. It reads as Unknown with status 2, where a
    // rate code outside its table fails with -2.
    mBoard.Poke(cControl, 9u << 12);
    VLK4SyncGeneratorReferenceSource source = VLK4_SyncGeneratorReferenceSource_HDMIIn1;
    EXPECT_EQ(2, mpBlock->GetReferenceSource(source));
    EXPECT_EQ(VLK4_SyncGeneratorReferenceSource_Unknown, source);
}

// Lines code, rate code and scan are decoded together: 4/3 is format 30 when progressive and 20
// when interlaced, while 4/7 and 4/8 give one format for both scans.
TEST_F(VLK4SyncGeneratorWidgetTest, ReferenceInputDecode)
{
    struct Row
    {
        uint32_t lines;
        uint32_t rate;
        bool progressive;
        // The raw format number. Combinations without a format give 0, and the call still returns
        // 2.
        uint32_t format;
    };
    const Row rows[] = {
        {1, 2, false, 6},  {1, 4, false, 4},  {1, 6, false, 2},  {1, 7, true, 1},   {1, 5, false, 0},
        {2, 5, false, 8},  {2, 8, false, 9},  {2, 4, false, 0},  {3, 1, true, 17},  {3, 2, true, 16},
        {3, 3, true, 14},  {3, 4, true, 13},  {3, 5, true, 12},  {3, 6, true, 11},  {3, 7, true, 10},
        {3, 8, true, 15},  {3, 9, true, 0},   {4, 1, true, 35},  {4, 2, false, 34}, {4, 3, true, 30},
        {4, 3, false, 20}, {4, 4, true, 29},  {4, 4, false, 19}, {4, 5, true, 28},  {4, 5, false, 18},
        {4, 6, true, 27},  {4, 6, false, 40}, {4, 7, false, 26}, {4, 7, true, 26},  {4, 8, false, 33},
        {4, 8, true, 33},  {0, 2, false, 0},  {5, 2, false, 0},  {7, 8, true, 0},
    };
    for (const Row& row : rows)
    {
        // Names the failing row, for example 4/6/false; Message prints a bool as a word.
        SCOPED_TRACE(testing::Message() << row.lines << "/" << row.rate << "/" << row.progressive);
        mBoard.Poke(cReference, Reference(row.lines, row.rate, row.progressive));
        VLK4VideoFormat format = VLK4_VideoFormat_720x486i_2997;
        EXPECT_EQ(2, mpBlock->GetReferenceInputFormat(format));
        EXPECT_EQ(row.format, static_cast<uint32_t>(format));
    }
    // The row that decodes to 40 above; the configuration getter has to reach the same format as
    // the direct one.
    mBoard.Poke(cReference, Reference(4, 6, false));
    VLK4VideoConfiguration configuration;
    EXPECT_EQ(2, mpBlock->GetReferenceInputConfiguration(&configuration));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    EXPECT_EQ(40u, static_cast<uint32_t>(format));
}

TEST_F(VLK4SyncGeneratorWidgetTest, GenlockFormatsAndTheSavedFormat)
{
    ASSERT_EQ(2, mpBlock->SetVideoFormat(VLK4_VideoFormat_1280x720p_5000));
    // Indexed by genlock code. Number 15 stands at both code 6 and code 29, while codes 23 to 28
    // and 30 give 0.
    const uint32_t expected[31] = {4,  8,  6,  9,  17, 16, 15, 14, 13, 12, 11, 10, 35, 34, 33, 30,
                                   29, 28, 27, 26, 20, 19, 18, 0,  0,  0,  0,  0,  0,  15, 0};
    for (uint32_t code = 0; code < 31; code++)
    {
        SCOPED_TRACE(code);
        // Lines, rate and scan stay 0, so the answer can come only from the genlock code.
        mBoard.Poke(cReference, Reference(0, 0, false, code));
        VLK4VideoFormat format = VLK4_VideoFormat_720x576i_2500;
        EXPECT_EQ(2, mpBlock->GetLockFormat(format));
        EXPECT_EQ(expected[code], static_cast<uint32_t>(format));
    }
    // Far past the table, with all eight bits 16-23 set. It must give Unknown with status 2, not a
    // failure.
    mBoard.Poke(cReference, Reference(0, 0, false, 255));
    VLK4VideoFormat format = VLK4_VideoFormat_720x576i_2500;
    EXPECT_EQ(2, mpBlock->GetLockFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
}

TEST_F(VLK4SyncGeneratorWidgetTest, LockedNeedsAllFourClocks)
{
    struct Row
    {
        uint32_t bits;
        bool locked;
    };
    // Bits 24-27 count, one for each clock. Four rows are short of at least one of them in turn;
    // the last two show that the other 28 bits neither make nor prevent a lock.
    const Row rows[] = {{0x0F000000, true}, {0x0E000000, false}, {0x0D000000, false}, {0x0B000000, false},
                        {0x07000000, false}, {0x00000000, false}, {0xFFFFFFFF, true}, {0xF0FFFFFF, false}};
    for (const Row& row : rows)
    {
        mBoard.Poke(cReference, row.bits);
        EXPECT_EQ(row.locked, mpBlock->IsLocked()) << std::hex << row.bits;
    }
}

// A format sets both sides' rates, scan and clock, and saves a fresh transport for it.
TEST_F(VLK4SyncGeneratorWidgetTest, FormatSetsBothSidesAndTheClock)
{
    // Both words start at zero so the whole word can be compared: 0x4 below also says that the
    // progressive bit 5 and the clock bit 20 are clear.
    mBoard.Poke(cControl, 0);
    mBoard.Poke(cOutput, 0);
    ASSERT_EQ(2, mpBlock->SetVideoFormat(VLK4_VideoFormat_1920x1080i_2997));
    // 29.97 (4), interlaced, 148.35 MHz.
    EXPECT_EQ(0x4u, mBoard.Peek(cControl));
    EXPECT_EQ(0x4u, mBoard.Peek(cOutput));
    // Written over the previous format on purpose. A setter that only ORed its code in would leave
    // 4 | 8 = 12, which is the code for 47.95.
    ASSERT_EQ(2, mpBlock->SetVideoFormat(VLK4_VideoFormat_1280x720p_5000));
    // 50 (8), progressive, 148.5 MHz.
    EXPECT_EQ(0x8u | 1u << 5 | 1u << 20, mBoard.Peek(cControl));
    EXPECT_EQ(0x8u | 1u << 5, mBoard.Peek(cOutput));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    EXPECT_EQ(2, mpBlock->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_5000, format);
    VLK4VideoConfiguration configuration;
    EXPECT_EQ(2, mpBlock->GetVideoConfiguration(&configuration));
    configuration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_5000, format);
    VLK4SyncGeneratorSystemSourceClock clock = VLK4_SyncGeneratorSystemSourceClock_NotDetermined;
    EXPECT_EQ(2, mpBlock->GetSystemSourceClock(clock));
    EXPECT_EQ(VLK4_SyncGeneratorSystemSourceClock_148_5, clock);
    bool progressive = false;
    EXPECT_EQ(2, mpBlock->GetOutputProgressiveMode(progressive));
    EXPECT_TRUE(progressive);
}

TEST_F(VLK4SyncGeneratorWidgetTest, HardwareStartAndDelays)
{
    // 77 is neither of the start values, so the 0 and 512 below must have been written by the
    // initialization.
    mBoard.Poke(cFrameBufferDelay, 77);
    mBoard.Poke(cVideoDelay, 77);
    ASSERT_EQ(2, mpBlock->InitializeHardware());
    EXPECT_EQ(0u, mBoard.Peek(cFrameBufferDelay));
    EXPECT_EQ(512u, mBoard.Peek(cVideoDelay));
    // A pattern with the top bit set and mixed bits below shows that the delay uses the full
    // 32-bit word without masking.
    EXPECT_EQ(2, mpBlock->SetVideoOutputDelay(0xDEADBEEF));
    unsigned delay = 0;
    EXPECT_EQ(2, mpBlock->GetFrameVideoOutputDelay(delay));
    EXPECT_EQ(0xDEADBEEFu, delay);
    VLK4VideoFormat format = VLK4_VideoFormat_720x486i_2997;
    // No format has been set since the board was opened, so the read succeeds and reports Unknown.
    EXPECT_EQ(2, mpBlock->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    mBoard.Poke(cControl, 0);
    EXPECT_EQ(2, mpBlock->DisableI2C());
    // The word was zeroed first, so this also shows that bit 28 is the only one touched.
    EXPECT_EQ(1u << 28, mBoard.Peek(cControl));
    int lines = 0;
    int pixels = 0;
    EXPECT_EQ(-2, mpBlock->SetEtoEModeTiming(true));
    EXPECT_EQ(-2, mpBlock->GetOutputDelay(lines, pixels));
}

TEST_F(VLK4SyncGeneratorWidgetTest, RegisterIndex)
{
    // One entry for each word from 0xC0 to 0xC4, in address order: index 0 is the control word and
    // index 4 the reference word.
    ASSERT_EQ(5u, mpBlock->GetNumberOfRegisters());
    EXPECT_EQ("Standard and Frame Rate", mpBlock->GetRegister(0).GetRegisterName());
    EXPECT_EQ("External Reference and Genlock", mpBlock->GetRegister(4).GetRegisterName());
}

} // namespace
