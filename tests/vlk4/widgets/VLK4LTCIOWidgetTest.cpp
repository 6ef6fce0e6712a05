// The LTC port through the program's transport and the driver against the simulated Zefra Quad: rate codes
// row for row, status bits, timecode words and its register tasks field by field; and on the Zefra Rack's
// features, which give the port no virtual registers, the configuration kept in the block alone.

#include "vlk4/widgets/VLK4LTCIOWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Zefra Quad places the port at video word 0xC80.
constexpr uint32_t cSetup = 0xC80;
// The words after the status are the input timecode (0xC82 low, 0xC83 high) and the output
// timecode (0xC84 low, 0xC85 high).
constexpr uint32_t cStatus = 0xC81;

// The block comes from a whole product opened on a simulated board. Tests call the block on one
// side and use Peek and Poke on the board's registers on the other, so a wrong register number or
// bit shows even where a setter and its getter agree with each other.
class VLK4LTCIOWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so no test goes on with a
        // null block.
        ASSERT_TRUE(mBoard.opened);
        mpBlock = mBoard.Get<VLK4LTCIOWidget>(VLK4_WidgetType_LTCIO, 0);
        ASSERT_NE(nullptr, mpBlock);
    }

    VLK4ProductOnBoard<VLK4ZefraQuadDevice> mBoard{"ZefraQuad", VLK4_DeviceType_ZefraQuad};
    VLK4LTCIOWidget* mpBlock = nullptr;
};

TEST_F(VLK4LTCIOWidgetTest, RateCodesRowForRow)
{
    // 0 for the rates without a code: -2 and nothing written.
    const uint32_t codes[18] = {0, 0, 0, 7, 6, 5, 4, 3, 10, 9, 8, 2, 1, 0, 0, 0, 0, 0};
    for (uint32_t rate = 0; rate < 18; rate++)
    {
        SCOPED_TRACE(rate);
        // All ones before each rate show both that a coded rate replaces only the low four bits
        // and that a refused one writes nothing.
        mBoard.Poke(cSetup, 0xFFFFFFFFu);
        const EKVStatus status = mpBlock->SetFrameRate(static_cast<VLK4VideoRate>(rate));
        if (codes[rate] == 0)
        {
            EXPECT_EQ(-2, status);
            EXPECT_EQ(0xFFFFFFFFu, mBoard.Peek(cSetup));
            continue;
        }
        EXPECT_EQ(2, status);
        EXPECT_EQ(0xFFFFFFF0u | codes[rate], mBoard.Peek(cSetup));
        VLK4VideoRate back = VLK4_VideoRate_Unknown;
        EXPECT_EQ(2, mpBlock->GetFrameRate(back));
        EXPECT_EQ(rate, static_cast<uint32_t>(back));
    }
    // These are the four-bit values that the table above gives to no rate. The preset rate has to
    // come back unchanged, so a caller can't mistake a leftover code for a rate.
    for (uint32_t code : {0u, 11u, 12u, 13u, 14u, 15u})
    {
        mBoard.Poke(cSetup, code);
        VLK4VideoRate rate = VLK4_VideoRate_2500;
        EXPECT_EQ(-2, mpBlock->GetFrameRate(rate)) << code;
        EXPECT_EQ(VLK4_VideoRate_2500, rate);
    }
}

TEST_F(VLK4LTCIOWidgetTest, SetupStatusAndTimeCodeWords)
{
    // From a cleared word, encode mode and EtoE together leave exactly bits 8 and 9 set, 0x300.
    mBoard.Poke(cSetup, 0);
    EXPECT_EQ(2, mpBlock->SetMode(VLK4LTCIOWidget::LTCEncode));
    EXPECT_EQ(2, mpBlock->SetEtoE(true));
    EXPECT_EQ(0x300u, mBoard.Peek(cSetup));
    // Mode 7 is not refused: the call succeeds and the mode reads back as encode. The variable
    // starts as decode, so the result must come from the getter.
    EXPECT_EQ(2, mpBlock->SetMode(static_cast<VLK4LTCIOWidget::LTCModeType>(7)));
    VLK4LTCIOWidget::LTCModeType mode = VLK4LTCIOWidget::LTCDecode;
    EXPECT_EQ(2, mpBlock->GetMode(mode));
    EXPECT_EQ(VLK4LTCIOWidget::LTCEncode, mode);

    struct Row
    {
        uint32_t status;
        bool present;
        bool input;
        bool output;
    };
    // Bit 0 is input present, bit 24 input capability and bit 28 output capability. The first
    // three rows set one bit each, the fourth all three, and the last is the exact complement of
    // the fourth, so no other bit may influence an answer.
    const Row rows[] = {{0x00000001, true, false, false}, {0x01000000, false, true, false},
                        {0x10000000, false, false, true}, {0x11000001, true, true, true},
                        {0xEEFFFFFE, false, false, false}};
    for (const Row& row : rows)
    {
        mBoard.Poke(cStatus, row.status);
        EXPECT_EQ(row.present, mpBlock->InputPresent()) << std::hex << row.status;
        EXPECT_EQ(row.input, mpBlock->CanDoInput()) << std::hex << row.status;
        EXPECT_EQ(row.output, mpBlock->CanDoOutput()) << std::hex << row.status;
    }

    EXPECT_EQ(2, mpBlock->SetOutputTimeCode(0x12345678, 0x9ABCDEF0));
    EXPECT_EQ(0x12345678u, mBoard.Peek(0xC84));
    EXPECT_EQ(0x9ABCDEF0u, mBoard.Peek(0xC85));
    // The input words are poked as the hardware would fill them; distinct values show that low and
    // high are not swapped.
    mBoard.Poke(0xC82, 0x01020304);
    mBoard.Poke(0xC83, 0x05060708);
    unsigned low = 0;
    unsigned high = 0;
    EXPECT_EQ(2, mpBlock->GetInputTimeCode(low, high));
    EXPECT_EQ(0x01020304u, low);
    EXPECT_EQ(0x05060708u, high);

    // 23.98 is rate code 7. Only the low four bits are compared because the setup word also holds
    // the mode and EtoE bits set earlier.
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2398);
    EXPECT_EQ(2, mpBlock->SetConfiguration(&configuration));
    EXPECT_EQ(7u, mBoard.Peek(cSetup) & 0xF);
    // The rate code says nothing of the picture size, so getting 1920x1080p back shows that the
    // whole format was kept and not worked out from the setup word.
    VLK4VideoConfiguration back;
    EXPECT_EQ(2, mpBlock->GetConfiguration(&back));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2398, format);
    EXPECT_EQ(-6, mpBlock->SetConfiguration(nullptr));
    EXPECT_EQ(-6, mpBlock->GetConfiguration(nullptr));
}

TEST_F(VLK4LTCIOWidgetTest, SequencePreparationCountsAndDepth)
{
    struct Row
    {
        bool write;
        bool read;
        unsigned tasks;
        unsigned depth;
    };
    // Writing takes two tasks and reading three, and both together take the sum, 5. With an
    // advance of 3 the depth is 4 for writing and 3 for reading, and both together take the
    // larger. With neither, the count becomes 0 but the depth argument is left as it was, hence
    // 99.
    const Row rows[] = {{false, false, 0, 99}, {true, false, 2, 4}, {false, true, 3, 3}, {true, true, 5, 4}};
    for (const Row& row : rows)
    {
        unsigned count = 99;
        unsigned depth = 99;
        EXPECT_EQ(2, mpBlock->GetSequenceNumTasks(row.write, row.read, 8, count));
        EXPECT_EQ(2, mpBlock->GetSequencePipelineDepth(row.write, row.read, 8, 3, depth));
        EXPECT_EQ(row.tasks, count);
        EXPECT_EQ(row.depth, depth);
    }
    // Only the input capability bit is set, so reading can be prepared and writing is refused.
    mBoard.Poke(cStatus, 0x01000000);
    EXPECT_EQ(2, mpBlock->PrepareSequence(false, true, 0, true));
    EXPECT_EQ(-2, mpBlock->PrepareSequence(true, false, 0, true));
    // Now only output is possible. Asking for both directions fails as a whole because one of them
    // is missing, while the release succeeds for both.
    mBoard.Poke(cStatus, 0x10000000);
    EXPECT_EQ(2, mpBlock->PrepareSequence(true, false, 0, true));
    EXPECT_EQ(-2, mpBlock->PrepareSequence(true, true, 0, true));
    EXPECT_EQ(2, mpBlock->ReleaseSequence(true, true, 0, true));
}

// Checks one task in full. Flag 1 goes with register writes and flag 2 with reads; the state and
// phase masks are all ones in both kinds. The read-back must still be 0, so call this before a
// test fills it in.
void ExpectTask(const _VLK4RegSequenceTask& task, uint32_t flags, int32_t stage, uint32_t reg, uint32_t value,
                uint32_t mask)
{
    EXPECT_EQ(flags, task.flags);
    EXPECT_EQ(0xFFFFFFFFu, task.stateMask);
    EXPECT_EQ(0xFFFFFFFFu, task.phaseMask);
    EXPECT_EQ(stage, task.stage);
    EXPECT_EQ(reg, task.registerNumber);
    EXPECT_EQ(value, task.value);
    EXPECT_EQ(mask, task.mask);
    EXPECT_EQ(0u, task.readBack);
}

TEST_F(VLK4LTCIOWidgetTest, TasksFieldByField)
{
    // Five slots are the two writes and three reads that GetSequenceNumTasks reports for both
    // directions.
    _VLK4RegSequenceTask tasks[5] = {};
    // The two calls share the array: this one fills in the read tasks, and WriteSequenceTasks
    // fills in the write tasks from the track data. Both must run before all five can be checked.
    ASSERT_EQ(2, mpBlock->InitializeSequenceTasks(true, true, 8, 0, 3, tasks));
    VLK4TimeCodeWriteTrackData out;
    out.mTimeCodeLow = 0x11223344;
    out.mTimeCodeHigh = 0x55667788;
    ASSERT_EQ(2, mpBlock->WriteSequenceTasks(true, true, 8, 0, 3, tasks, &out));
    // Writes first, at advance + 1; then the status and both input words at advance - 1.
    ExpectTask(tasks[0], 1, 4, 0xC84, 0x11223344, 0xFFFFFFFF);
    ExpectTask(tasks[1], 1, 4, 0xC85, 0x55667788, 0xFFFFFFFF);
    ExpectTask(tasks[2], 2, 2, 0xC81, 0, 0);
    ExpectTask(tasks[3], 2, 2, 0xC82, 0, 0);
    ExpectTask(tasks[4], 2, 2, 0xC83, 0, 0);

    // The test stands in for the driver and fills in what the registers would have returned. The
    // results sit at 2 to 4 because the two writes come first, so ReadSequenceTasks needs the same
    // write and read flags as the initialisation.
    tasks[2].readBack = 0x11000001;
    tasks[3].readBack = 0xAAAA0001;
    tasks[4].readBack = 0xBBBB0002;
    VLK4TimeCodeReadTrackData in;
    ASSERT_EQ(2, mpBlock->ReadSequenceTasks(true, true, 8, 0, 3, tasks, &in));
    EXPECT_TRUE(in.mTimeCodeValid);
    EXPECT_EQ(0xAAAA0001u, in.mTimeCodeLow);
    EXPECT_EQ(0xBBBB0002u, in.mTimeCodeHigh);

    // Read alone: the reads start at task 0; an input bit of 0 is no timecode.
    _VLK4RegSequenceTask reads[3] = {};
    // An advance of 1 puts the reads at stage 0, that is 1 - 1.
    ASSERT_EQ(2, mpBlock->InitializeSequenceTasks(false, true, 8, 0, 1, reads));
    ExpectTask(reads[0], 2, 0, 0xC81, 0, 0);
    // Bits 24 and 28 stay set and only bit 0 is gone, so bit 0 alone decides validity. The track
    // data was valid before, so the flag is actively cleared.
    reads[0].readBack = 0x11000000;
    ASSERT_EQ(2, mpBlock->ReadSequenceTasks(false, true, 8, 0, 1, reads, &in));
    EXPECT_FALSE(in.mTimeCodeValid);

    // Data of another kind writes zero words; reading in write-only mode leaves the data alone.
    VLK4TimeCodeReadTrackData other;
    // The tasks still hold the earlier timecode words, so the zeros checked below were really
    // written. An advance of 0 gives stage 1.
    ASSERT_EQ(2, mpBlock->WriteSequenceTasks(true, false, 8, 0, 0, tasks, &other));
    ExpectTask(tasks[0], 1, 1, 0xC84, 0, 0xFFFFFFFF);
    ExpectTask(tasks[1], 1, 1, 0xC85, 0, 0xFFFFFFFF);
    in.mTimeCodeLow = 42;
    ASSERT_EQ(2, mpBlock->ReadSequenceTasks(true, false, 8, 0, 0, tasks, &in));
    EXPECT_EQ(42u, in.mTimeCodeLow);
    // Nothing is initialised without reading, nor written without writing.
    _VLK4RegSequenceTask untouched[2] = {};
    // The value 77 is a marker: either call touching the first task would overwrite it.
    untouched[0].flags = 77;
    ASSERT_EQ(2, mpBlock->InitializeSequenceTasks(true, false, 8, 0, 1, untouched));
    ASSERT_EQ(2, mpBlock->WriteSequenceTasks(false, true, 8, 0, 1, untouched, &out));
    EXPECT_EQ(77u, untouched[0].flags);
}

// The Zefra Rack's port has no virtual registers: its configuration stays in the block and nothing is
// written at the virtual base, where another block's registers lie.
TEST(VLK4LTCIOWidgetRackTest, ConfigurationKeptInTheBlockOnly)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "ZefraRack", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_ZefraRack, 0));
    VLK4LTCIOWidget block;
    ASSERT_EQ(2, block.Initialize(&control, 0));
    // The Rack has one port, so instance 1 is refused.
    EXPECT_EQ(-12, VLK4LTCIOWidget().Initialize(&control, 1));

    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1280x720p_5000);
    ASSERT_EQ(2, block.SetConfiguration(&configuration));
    // 50 frames per second is rate code 8, and word 0x240 is this port's setup word on the Rack.
    EXPECT_EQ(8u, io.registers[0x240] & 0xF);
    // 134217728 is 0x8000000, where the virtual registers begin, so every register in the map must
    // lie below it.
    for (const auto& [reg, value] : io.registers)
    {
        EXPECT_LT(reg, 134217728u) << "written at virtual register " << reg;
    }
    VLK4VideoConfiguration back;
    ASSERT_EQ(2, block.GetConfiguration(&back));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_5000, format);
}

} // namespace
