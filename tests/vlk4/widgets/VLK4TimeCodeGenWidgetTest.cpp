// The timecode generator over plain registers with the Zefra Quad's and the Pemto's features: its sources
// and targets per device, the control bits, the jam nibble layout, the seven-bit offsets and their signs,
// and its register tasks field by field.

#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The generator's registers: the virtual register base 0x8000000 plus 0xB40 on the Zefra Quad.
constexpr uint32_t cBase = 0x8000B40;

// Ties the generator block to a device control over in-memory registers, set up as one chain whose
// result each test asserts before going on. The virtual registers land in the same store as the
// hardware ones, so a test can seed and inspect the generator's words directly.
struct Board
{
    Board(const char* name, _VLK4FeatureTable table)
    {
        initialized = control.Initialize(&io, name, 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(table, 0) == 2 && block.Initialize(&control, 0) == 2;
    }

    // Goes round the block to the raw register. It counts from the Zefra Quad's base, so it does
    // not fit a board built with the Pemto's table, and the Pemto checks do without it.
    uint32_t& Word(uint32_t word) { return io.registers[cBase + word]; }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4TimeCodeGenWidget block;
    bool initialized = false;
};

// What the block's table should say of one target. The slot picks the target's pair of generator
// words: 16 + 2 * slot holds its control bits and the word after it the target register, so slot 6
// uses words 28 and 29.
struct TargetRow
{
    VLK4TimeCodeGenTarget target;
    bool valid;
    uint32_t slot;
    uint32_t reg;
};

// Taking the array by reference with its size makes the compiler insist on exactly nine rows, one
// for each target from None to the LTC output.
void CheckTargets(const VLK4TimeCodeGenWidget& block, const TargetRow (&rows)[9])
{
    for (const TargetRow& row : rows)
    {
        SCOPED_TRACE(row.target);
        const auto& entry = block.GetTargetEntry(row.target);
        EXPECT_EQ(row.valid, entry.valid);
        // An absent target is checked for its flag alone; the zeros in its row are fillers.
        if (row.valid)
        {
            EXPECT_EQ(row.slot, entry.slot);
            EXPECT_EQ(row.reg, entry.targetRegister);
        }
    }
}

TEST(VLK4TimeCodeGenWidgetTest, SourcesAndTargetsPerDevice)
{
    Board quad("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(quad.initialized);
    // A source is a timecode register plus a test of its presence: the validate register, masked,
    // has to equal the compare value. For ancillary timecode that is bit 17 of 0xB9A, for the LTC
    // input bit 0 of 0xC81.
    const auto& anc = quad.block.GetSourceEntry(VLK4_TimeCodeGenSource_AncTimeCode);
    EXPECT_TRUE(anc.valid);
    EXPECT_EQ(0xB98u, anc.sourceRegister);
    EXPECT_EQ(0xB9Au, anc.validateRegister);
    EXPECT_EQ(0x20000u, anc.validateMask);
    EXPECT_EQ(0x20000u, anc.validateCompare);
    const auto& ltc = quad.block.GetSourceEntry(VLK4_TimeCodeGenSource_LTCInput);
    EXPECT_TRUE(ltc.valid);
    EXPECT_EQ(0xC82u, ltc.sourceRegister);
    EXPECT_EQ(0xC81u, ltc.validateRegister);
    EXPECT_EQ(1u, ltc.validateMask);
    EXPECT_FALSE(quad.block.GetSourceEntry(VLK4_TimeCodeGenSource_None).valid);
    // The first five SDI outputs lie 0x40 registers apart, so slot 4 is 0x321 + 4 * 0x40 = 0x421.
    // The Quad has no sixth output, yet slot 5 is not handed on: the LTC output stays at 6 and the
    // burn-in at 7.
    const TargetRow quadTargets[9] = {
        {VLK4_TimeCodeGenTarget_None, false, 0, 0},          {VLK4_TimeCodeGenTarget_SDIOutput1, true, 0, 0x321},
        {VLK4_TimeCodeGenTarget_SDIOutput2, true, 1, 0x361}, {VLK4_TimeCodeGenTarget_SDIOutput3, true, 2, 0x3A1},
        {VLK4_TimeCodeGenTarget_SDIOutput4, true, 3, 0x3E1}, {VLK4_TimeCodeGenTarget_SDIOutput5, true, 4, 0x421},
        {VLK4_TimeCodeGenTarget_SDIOutput6, false, 0, 0},    {VLK4_TimeCodeGenTarget_TimeCodeBurn, true, 7, 0xD01},
        {VLK4_TimeCodeGenTarget_LTCOutput, true, 6, 0xC84},
    };
    CheckTargets(quad.block, quadTargets);

    Board pemto("Pemto", VLK4_FeatureTable_Pemto);
    ASSERT_TRUE(pemto.initialized);
    EXPECT_FALSE(pemto.block.GetSourceEntry(VLK4_TimeCodeGenSource_AncTimeCode).valid);
    EXPECT_TRUE(pemto.block.GetSourceEntry(VLK4_TimeCodeGenSource_LTCInput).valid);
    // The sixth output takes slot 5 here, and its register 0xF21 does not follow the 0x40 spacing
    // of the others, so it cannot be computed from the slot.
    const TargetRow pemtoTargets[9] = {
        {VLK4_TimeCodeGenTarget_None, false, 0, 0},          {VLK4_TimeCodeGenTarget_SDIOutput1, true, 0, 0x321},
        {VLK4_TimeCodeGenTarget_SDIOutput2, true, 1, 0x361}, {VLK4_TimeCodeGenTarget_SDIOutput3, true, 2, 0x3A1},
        {VLK4_TimeCodeGenTarget_SDIOutput4, true, 3, 0x3E1}, {VLK4_TimeCodeGenTarget_SDIOutput5, true, 4, 0x421},
        {VLK4_TimeCodeGenTarget_SDIOutput6, true, 5, 0xF21}, {VLK4_TimeCodeGenTarget_TimeCodeBurn, true, 7, 0xD01},
        {VLK4_TimeCodeGenTarget_LTCOutput, true, 6, 0xC84},
    };
    CheckTargets(pemto.block, pemtoTargets);
    // The Pemto has no ancillary timecode to jam from, and nothing is written for it.
    EXPECT_EQ(-2, pemto.block.SetSource(VLK4_TimeCodeGenSource_AncTimeCode));
    // The count runs from the board's construction, so it also shows that initializing the block
    // made no register access.
    EXPECT_EQ(0u, pemto.io.accesses);
}

TEST(VLK4TimeCodeGenWidgetTest, SourceAndTargetRegisters)
{
    Board board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(board.initialized);
    // Selecting a source copies its table entry into four words in a row: the timecode register in
    // word 7, then the validate register, mask and compare value in words 8 to 10.
    ASSERT_EQ(2, board.block.SetSource(VLK4_TimeCodeGenSource_LTCInput));
    EXPECT_EQ(0xC82u, board.Word(7));
    EXPECT_EQ(0xC81u, board.Word(8));
    EXPECT_EQ(1u, board.Word(9));
    EXPECT_EQ(1u, board.Word(10));
    VLK4TimeCodeGenSource source = VLK4_TimeCodeGenSource_None;
    EXPECT_EQ(2, board.block.GetSource(source));
    EXPECT_EQ(VLK4_TimeCodeGenSource_LTCInput, source);

    // The LTC output is slot 6 (words 28, 29), the burn-in slot 7 (words 30, 31).
    ASSERT_EQ(2, board.block.SetTargetWrite(VLK4_TimeCodeGenTarget_LTCOutput, true, false));
    EXPECT_EQ(0xC84u, board.Word(29));
    EXPECT_EQ(0x200u, board.Word(28));
    ASSERT_EQ(2, board.block.SetTargetWrite(VLK4_TimeCodeGenTarget_TimeCodeBurn, true, true));
    EXPECT_EQ(0xD01u, board.Word(31));
    EXPECT_EQ(0x600u, board.Word(30));
    // A delay is stored as a negative advance: magnitude 3 with the sign in bit 7 makes 0x83,
    // added to the 0x600 already there. Reading it as an advance therefore gives -3, and the write
    // flags must survive.
    ASSERT_EQ(2, board.block.SetTargetDelay(VLK4_TimeCodeGenTarget_TimeCodeBurn, 3));
    EXPECT_EQ(0x683u, board.Word(30));
    int frames = 0;
    EXPECT_EQ(2, board.block.GetTargetAdvance(VLK4_TimeCodeGenTarget_TimeCodeBurn, frames));
    EXPECT_EQ(-3, frames);
    bool timeCode = false;
    bool userBits = false;
    EXPECT_EQ(2, board.block.GetTargetWrite(VLK4_TimeCodeGenTarget_TimeCodeBurn, timeCode, userBits));
    EXPECT_TRUE(timeCode && userBits);

    // Sources and targets past the tables or absent: refused before any access.
    const unsigned before = board.io.accesses;
    // Two kinds of refusal: -4 for a value past the end of the table, such as 3 for a source or 9
    // for a target, and -2 for an entry that exists but is not valid on this device.
    EXPECT_EQ(-4, board.block.SetSource(static_cast<VLK4TimeCodeGenSource>(3)));
    EXPECT_EQ(-4, board.block.SetTargetVitc(static_cast<VLK4TimeCodeGenTarget>(9), true));
    EXPECT_EQ(-4, board.block.SetTargetWrite(static_cast<VLK4TimeCodeGenTarget>(0xFFFFFFFF), true, true));
    EXPECT_EQ(-2, board.block.SetTargetOffset(VLK4_TimeCodeGenTarget_SDIOutput6, 1, true));
    EXPECT_EQ(-2, board.block.SetSource(VLK4_TimeCodeGenSource_None));
    EXPECT_EQ(before, board.io.accesses);
    // The refused calls must leave the earlier choice of the LTC input in force.
    EXPECT_EQ(2, board.block.GetSource(source));
    EXPECT_EQ(VLK4_TimeCodeGenSource_LTCInput, source);
}

TEST(VLK4TimeCodeGenWidgetTest, JamNibbles)
{
    Board board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(board.initialized);
    // The seeds fill just the nibbles that the next call must not touch.
    board.Word(4) = 0xA0B0C0D0;
    board.Word(5) = 0xE0F09080;
    // Timecode goes into the low nibble of each byte, and the lower half of the value into word 4.
    // 0x5678 spread over 0xA0B0C0D0 gives 0xA5B6C7D8, and 0x1234 goes to word 5 in the same way.
    ASSERT_EQ(2, board.block.JamTimeCode(0x12345678));
    EXPECT_EQ(0xA5B6C7D8u, board.Word(4));
    EXPECT_EQ(0xE1F29384u, board.Word(5));
    board.Word(4) = 0x0A0B0C0D;
    board.Word(5) = 0x0E0F0908;
    // User bits take the high nibbles and leave the timecode in the low ones.
    ASSERT_EQ(2, board.block.JamUserBits(0x12345678));
    EXPECT_EQ(0x5A6B7C8Du, board.Word(4));
    EXPECT_EQ(0x1E2F3948u, board.Word(5));
    unsigned word1 = 0;
    unsigned word2 = 0;
    // The words come back whole, with timecode and user bits still interleaved.
    EXPECT_EQ(2, board.block.GetTimeCode(word1, word2));
    EXPECT_EQ(0x5A6B7C8Du, word1);
}

TEST(VLK4TimeCodeGenWidgetTest, OffsetsKeepSevenBitsAndTheirSign)
{
    Board board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(board.initialized);
    struct Row
    {
        bool delay;
        int frames;
        uint32_t field;
        int advance;
    };
    // Bits 0 to 6 hold the magnitude and bit 7 marks a negative advance. Larger magnitudes wrap:
    // 130 keeps 130 - 128 = 2, and -128 keeps magnitude 0 with the sign set. A delay of 0 also
    // sets the sign, and 0x80 reads back as plain 0.
    const Row rows[] = {
        {false, 130, 0x02, 2}, {false, 5, 0x05, 5},   {false, -5, 0x85, -5},  {true, -5, 0x05, 5},
        {true, 5, 0x85, -5},   {true, 0, 0x80, 0},    {false, 127, 0x7F, 127}, {false, -128, 0x80, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.delay << " " << row.frames);
        // The upper 24 bits are all set, so a setter that disturbs more than the offset byte fails
        // the comparison.
        board.Word(6) = 0xFFFFFF00;
        ASSERT_EQ(2, row.delay ? board.block.SetSourceDelay(row.frames) : board.block.SetSourceAdvance(row.frames));
        EXPECT_EQ(0xFFFFFF00u | row.field, board.Word(6));
        // No row expects 99, so a getter that leaves its argument alone is caught.
        int advance = 99;
        int delay = 99;
        EXPECT_EQ(2, board.block.GetSourceAdvance(advance));
        EXPECT_EQ(2, board.block.GetSourceDelay(delay));
        EXPECT_EQ(row.advance, advance);
        EXPECT_EQ(-row.advance, delay);
    }
    // Four setters work on one word, and each must keep the bits of those before it. The four
    // switches turned on leave bits 8, 10, 11 and 12 set, which is 0x1D00, with bit 9 clear.
    board.Word(6) = 0;
    EXPECT_EQ(2, board.block.SetSourceWrite(false, true));
    EXPECT_EQ(2, board.block.SetSourceValidate(true));
    EXPECT_EQ(2, board.block.SetSourceVerify(true));
    EXPECT_EQ(2, board.block.SetSourceVitc(true));
    EXPECT_EQ(0x1D00u, board.Word(6));
}

TEST(VLK4TimeCodeGenWidgetTest, ControlRatesAndConfiguration)
{
    Board board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(board.initialized);
    board.Word(0) = 0x100; // drop frame on, kept through a configuration
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_5994);
    ASSERT_EQ(2, board.block.SetConfiguration(&configuration));
    // The word takes a whole frame count of at most 30, and bit 9 marks a rate of twice that.
    // 59.94 becomes 30 with 0x200, and with the drop frame bit the word is 0x31E.
    EXPECT_EQ(0x100u | 0x200u | 30u, board.Word(0));
    VLK4VideoConfiguration back;
    ASSERT_EQ(2, board.block.GetConfiguration(&back));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    // Control word 0 holds no raster, so the full format has to come from elsewhere than that
    // word.
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_5994, format);

    struct Row
    {
        VLK4VideoFormat format;
        uint32_t control;
    };
    // Fractional rates round up to the whole count: 23.98 gives 24 and 29.97 gives 30. Only 720p
    // at 50 needs the doubling bit, as 25 with 0x200.
    const Row rows[] = {{VLK4_VideoFormat_1920x1080p_2398, 24}, {VLK4_VideoFormat_1920x1080i_2500, 25},
                        {VLK4_VideoFormat_1280x720p_5000, 25 | 0x200}, {VLK4_VideoFormat_1920x1080i_2997, 30}};
    for (const Row& row : rows)
    {
        VLK4VideoConfiguration next(row.format);
        // Cleared for each row so that a doubling bit left by the row before cannot show up in
        // this one.
        board.Word(0) = 0;
        ASSERT_EQ(2, board.block.SetConfiguration(&next));
        EXPECT_EQ(row.control, board.Word(0)) << row.format;
    }
    board.Word(0) = 0xAB;
    const unsigned before = board.io.accesses;
    // 48 is refused although its half, 24, is a valid count. SetFrameRate also turns down 29.97
    // and 29, while a configuration at 29.97 is accepted as 30.
    VLK4VideoConfiguration fortyEight(VLK4_VideoFormat_1920x1080p_4800);
    EXPECT_EQ(-2, board.block.SetConfiguration(&fortyEight));
    EXPECT_EQ(-6, board.block.SetConfiguration(nullptr));
    EXPECT_EQ(-11, board.block.SetFrameRate(VLK4_VideoRate_2997));
    EXPECT_EQ(-11, board.block.SetFrameRate(29u));
    EXPECT_EQ(before, board.io.accesses);

    // A count that matches no rate is not an error: 0 and 60 return 2 with the rate Unknown. The
    // value 1500 set before each call is not among the expected results.
    const uint32_t fps[] = {24, 25, 30, 0, 60};
    const VLK4VideoRate rates[] = {VLK4_VideoRate_2400, VLK4_VideoRate_2500, VLK4_VideoRate_3000,
                                   VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown};
    for (unsigned i = 0; i < 5; i++)
    {
        board.Word(0) = fps[i];
        VLK4VideoRate rate = VLK4_VideoRate_1500;
        EXPECT_EQ(2, board.block.GetFrameRate(rate));
        EXPECT_EQ(rates[i], rate);
    }
    board.Word(0) = 0;
    EXPECT_EQ(2, board.block.SetRunEnable(true));
    EXPECT_EQ(2, board.block.SetRunReverse(true));
    // Run and reverse are separate bits, 12 and 13 between them, and the second call keeps the
    // first one's.
    EXPECT_EQ(0x3000u, board.Word(0));

    // The source is stored as a single set bit, here bit 10 of word 2, with word 3 at zero, and
    // the getter turns that bit back into the source.
    ASSERT_EQ(2, board.block.SetInterruptSource(VLK4_InterruptSource_VideoOutputFrame));
    EXPECT_EQ(0x400u, board.Word(2));
    EXPECT_EQ(0u, board.Word(3));
    VLK4InterruptSource source = VLK4_InterruptSource_None;
    EXPECT_EQ(2, board.block.GetInterruptSource(source));
    EXPECT_EQ(VLK4_InterruptSource_VideoOutputFrame, source);
}

TEST(VLK4TimeCodeGenWidgetTest, TasksFieldByField)
{
    Board board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(board.initialized);
    unsigned count = 0;
    unsigned depth = 0;
    // There are two tasks, one for each timecode word, even when neither direction is asked for.
    EXPECT_EQ(2, board.block.GetSequenceNumTasks(false, false, 4, count));
    EXPECT_EQ(2u, count);
    // With an advance of 3 the pipeline is three deep when reading and writing together, and one
    // deeper when writing alone.
    EXPECT_EQ(2, board.block.GetSequencePipelineDepth(true, true, 4, 3, depth));
    EXPECT_EQ(3u, depth);
    EXPECT_EQ(2, board.block.GetSequencePipelineDepth(true, false, 4, 3, depth));
    EXPECT_EQ(4u, depth);

    _VLK4RegSequenceTask tasks[2] = {};
    // Read tasks carry flag 2 and run at the stage equal to the advance, on words 4 and 5, where
    // the jam calls also put their value.
    ASSERT_EQ(2, board.block.InitializeSequenceTasks(false, true, 4, 0, 3, tasks));
    for (unsigned i = 0; i < 2; i++)
    {
        EXPECT_EQ(2u, tasks[i].flags);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].stateMask);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].phaseMask);
        EXPECT_EQ(3, tasks[i].stage);
        EXPECT_EQ(cBase + 4 + i, tasks[i].registerNumber);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].mask);
    }
    // The test plays the sequence engine's part here by filling in the read-backs itself.
    tasks[0].readBack = 0x01020304;
    tasks[1].readBack = 0x05060708;
    VLK4TimeCodeReadTrackData in;
    ASSERT_EQ(2, board.block.ReadSequenceTasks(false, true, 4, 0, 3, tasks, &in));
    EXPECT_TRUE(in.mTimeCodeValid);
    EXPECT_EQ(0x01020304u, in.mTimeCodeLow);
    EXPECT_EQ(0x05060708u, in.mTimeCodeHigh);

    // Writing and reading together: the two tasks become writes, and what they read back is no timecode.
    VLK4TimeCodeWriteTrackData out;
    out.mTimeCodeLow = 0x11;
    out.mTimeCodeHigh = 0x22;
    // The array still holds the read tasks, so flag, stage and value must all be replaced: flag 1
    // and stage 3 + 1 = 4.
    ASSERT_EQ(2, board.block.WriteSequenceTasks(true, true, 4, 0, 3, tasks, &out));
    EXPECT_EQ(1u, tasks[0].flags);
    EXPECT_EQ(4, tasks[0].stage);
    EXPECT_EQ(cBase + 4, tasks[0].registerNumber);
    EXPECT_EQ(0x11u, tasks[0].value);
    EXPECT_EQ(0x22u, tasks[1].value);
    EXPECT_EQ(cBase + 5, tasks[1].registerNumber);
    tasks[0].readBack = 0;
    tasks[1].readBack = 0;
    // The track data still says valid from the first read, so the block has to clear the flag
    // itself.
    ASSERT_EQ(2, board.block.ReadSequenceTasks(true, true, 4, 0, 3, tasks, &in));
    EXPECT_FALSE(in.mTimeCodeValid);
    // Data of another kind writes zero words.
    ASSERT_EQ(2, board.block.WriteSequenceTasks(true, false, 4, 0, 3, tasks, &in));
    // The tasks held 0x11 and 0x22 from the write before, so these zeros are not left over from
    // the array's initialization.
    EXPECT_EQ(0u, tasks[0].value);
    EXPECT_EQ(0u, tasks[1].value);
}

} // namespace
