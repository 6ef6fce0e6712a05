// The timecode burn-in over plain registers with the Zefra Quad's features (and the Zefra Rack's, which
// give the block no virtual registers): the raster codes row for row, position and transport mode, and
// its write tasks field by field.

#include "vlk4/widgets/VLK4TimeCodeBurnWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The fixture of every test here: a device control on the in-memory registers and one burn-in
// block on that control. The members are declared in the order they depend on each other, so they
// are destroyed block first and registers last.
struct Board
{
    Board(const char* name, _VLK4FeatureTable table)
    {
        // The chain stops at the first step that does not return 2, so the block is initialized
        // only once its feature table is in place. A constructor cannot use a fatal gtest
        // assertion, so the result is kept for each test to assert.
        initialized = control.Initialize(&io, name, 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(table, 0) == 2 && block.Initialize(&control, 0) == 2;
    }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4TimeCodeBurnWidget block;
    bool initialized = false;
};

// The Zefra Quad places the block at video word 0xD00.
constexpr uint32_t cControl = 0xD00;

TEST(VLK4TimeCodeBurnWidgetTest, RasterSamplingAndColourRowForRow)
{
    Board board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(board.initialized);
    struct Row
    {
        VLK4VideoFormat format;
        VLK4VideoSampling sampling;
        VLK4VideoColorSpace colorSpace;
        uint32_t field;
    };
    // The field is a raster code in bits 0 to 2, bit 3 for the 4:4:4 samplings and bit 7 for RGB.
    // 1080p in 4:4:4 RGB is 4 + 0x08 + 0x80 = 0x8C; 2048x1080p in 4:2:2 RGB is 6 + 0x80 = 0x86.
    const Row rows[] = {
        {VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoSampling_422, VLK4_VideoColorSpace_YUV709, 0x00},
        {VLK4_VideoFormat_1280x720p_5000, VLK4_VideoSampling_422, VLK4_VideoColorSpace_YUV709, 0x01},
        {VLK4_VideoFormat_720x486i_2997, VLK4_VideoSampling_422, VLK4_VideoColorSpace_YUV601, 0x02},
        {VLK4_VideoFormat_720x576i_2500, VLK4_VideoSampling_422, VLK4_VideoColorSpace_YUV601, 0x03},
        {VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoSampling_444, VLK4_VideoColorSpace_RGB, 0x8C},
        {VLK4_VideoFormat_2048x1556psf_2398, VLK4_VideoSampling_4444, VLK4_VideoColorSpace_YUV709, 0x0D},
        {VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoSampling_422, VLK4_VideoColorSpace_RGB, 0x86},
        {VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoSampling_422, VLK4_VideoColorSpace_YUV709, 0x07},
        // 486p and 576p have no raster code: 1080i.
        {VLK4_VideoFormat_720x486p_5994, VLK4_VideoSampling_422, VLK4_VideoColorSpace_YUV601, 0x00},
        {VLK4_VideoFormat_720x576p_5000, VLK4_VideoSampling_422, VLK4_VideoColorSpace_YUV601, 0x00},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.format);
        // The seed is zero just in bits 0 to 3 and 7, which a configuration fills, and one
        // elsewhere, so a write that clears a neighbouring bit shows up. The 0x8C row must give
        // 0xFFFFFFFC.
        board.io.registers[cControl] = 0xFFFFFF70u;
        VLK4VideoConfiguration configuration(row.format);
        configuration.SetVideoSampling(row.sampling);
        configuration.SetVideoColorSpace(row.colorSpace);
        ASSERT_EQ(2, board.block.SetConfiguration(&configuration));
        EXPECT_EQ(0xFFFFFF70u | row.field, board.io.registers[cControl]);
    }
    // The last row left raster code 0, which 1080i, 486p and 576p share, so the control word alone
    // could not give 576p back.
    VLK4VideoConfiguration back;
    ASSERT_EQ(2, board.block.GetConfiguration(&back));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_720x576p_5000, format);
    EXPECT_EQ(-6, board.block.SetConfiguration(nullptr));
}

TEST(VLK4TimeCodeBurnWidgetTest, PositionModeOverlayAndTimeCode)
{
    Board board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(board.initialized);
    board.io.registers[cControl] = 0;
    ASSERT_EQ(2, board.block.SetBurnPosition(VLK4_TCBurnPosition_Top));
    ASSERT_EQ(2, board.block.SetTransportMode(VLK4_TCBurnTransportMode_Record));
    ASSERT_EQ(2, board.block.SetBurnEnable(true));
    // The three setters share one word, so each must keep what the others set. Record is 5 in bits
    // 4 to 6, which gives 0x50; position and enable together make up the other 0x1300.
    EXPECT_EQ(0x1350u, board.io.registers[cControl]);
    // Starts at a value other than the expected one, so the check passes only if the getter really
    // fills it in.
    VLK4TCBurnPosition position = VLK4_TCBurnPosition_Bottom;
    EXPECT_EQ(2, board.block.GetBurnPosition(position));
    EXPECT_EQ(VLK4_TCBurnPosition_Top, position);
    VLK4TCBurnTransportMode mode = VLK4_TCBurnTransportMode_Stop;
    EXPECT_EQ(2, board.block.GetTransportMode(mode));
    EXPECT_EQ(VLK4_TCBurnTransportMode_Record, mode);

    // Values just outside the position and mode ranges must be refused before the block touches a
    // register, which the unchanged access count proves.
    const unsigned before = board.io.accesses;
    EXPECT_EQ(-2, board.block.SetBurnPosition(static_cast<VLK4TCBurnPosition>(0)));
    EXPECT_EQ(-2, board.block.SetBurnPosition(static_cast<VLK4TCBurnPosition>(5)));
    EXPECT_EQ(-2, board.block.SetTransportMode(static_cast<VLK4TCBurnTransportMode>(0)));
    EXPECT_EQ(-2, board.block.SetTransportMode(static_cast<VLK4TCBurnTransportMode>(7)));
    EXPECT_EQ(before, board.io.accesses);
    // The three mode bits can hold 6 and 7, which stand for no mode. The getter then fails and
    // leaves the caller's variable alone, so it still reads Play.
    for (uint32_t field : {6u, 7u})
    {
        board.io.registers[cControl] = field << 4;
        mode = VLK4_TCBurnTransportMode_Play;
        EXPECT_EQ(-2, board.block.GetTransportMode(mode));
        EXPECT_EQ(VLK4_TCBurnTransportMode_Play, mode);
    }
    ASSERT_EQ(2, board.block.SetTimeCode(0x01234567, 0x89ABCDEF));
    EXPECT_EQ(0x01234567u, board.io.registers[cControl + 1]);
    EXPECT_EQ(0x89ABCDEFu, board.io.registers[cControl + 2]);
}

TEST(VLK4TimeCodeBurnWidgetTest, WriteTasksOnly)
{
    Board board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_TRUE(board.initialized);
    // The first flag asks for writing and the second for reading. Writing alone is accepted;
    // reading, both together and neither are refused.
    EXPECT_EQ(2, board.block.PrepareSequence(true, false, 0, true));
    EXPECT_EQ(-2, board.block.PrepareSequence(true, true, 0, true));
    EXPECT_EQ(-2, board.block.PrepareSequence(false, true, 0, true));
    EXPECT_EQ(-2, board.block.PrepareSequence(false, false, 0, true));
    unsigned count = 0;
    unsigned depth = 0;
    EXPECT_EQ(2, board.block.GetSequenceNumTasks(true, false, 4, count));
    // The depth is the advance plus one: an advance of 2 gives 3.
    EXPECT_EQ(2, board.block.GetSequencePipelineDepth(true, false, 4, 2, depth));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(3u, depth);

    _VLK4RegSequenceTask tasks[2] = {};
    VLK4TimeCodeWriteTrackData data;
    data.mTimeCodeLow = 0xCAFE;
    data.mTimeCodeHigh = 0xF00D;
    ASSERT_EQ(2, board.block.WriteSequenceTasks(true, false, 4, 0, 2, tasks, &data));
    // The low word goes to the register after the control word and the high word to the next, the
    // same two that SetTimeCode writes.
    const uint32_t regs[2] = {0xD01, 0xD02};
    const uint32_t values[2] = {0xCAFE, 0xF00D};
    for (unsigned i = 0; i < 2; i++)
    {
        EXPECT_EQ(1u, tasks[i].flags);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].stateMask);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].phaseMask);
        // Writes run at the stage of the advance plus one, here 2 + 1, the deepest in the
        // pipeline.
        EXPECT_EQ(3, tasks[i].stage);
        EXPECT_EQ(regs[i], tasks[i].registerNumber);
        EXPECT_EQ(values[i], tasks[i].value);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].mask);
        EXPECT_EQ(0u, tasks[i].readBack);
    }
    // Without track data the tasks are still built, with zero values. The array holds 0xCAFE and
    // 0xF00D from the call before, so the zeros must be stored anew; the advance of 5 moves the
    // stage to 6.
    ASSERT_EQ(2, board.block.WriteSequenceTasks(true, false, 4, 0, 5, tasks, nullptr));
    EXPECT_EQ(0u, tasks[0].value);
    EXPECT_EQ(0u, tasks[1].value);
    EXPECT_EQ(6, tasks[1].stage);
}

// The Zefra Rack's block has no virtual registers: nothing is saved at the virtual base.
TEST(VLK4TimeCodeBurnWidgetTest, RackKeepsTheConfigurationInTheBlock)
{
    Board board("ZefraRack", VLK4_FeatureTable_ZefraRack);
    ASSERT_TRUE(board.initialized);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1280x720p_5994);
    ASSERT_EQ(2, board.block.SetConfiguration(&configuration));
    // On this device the control word is at 0x2C0. The mask keeps the raster code, which is 1 for
    // 720p.
    EXPECT_EQ(1u, board.io.registers[0x2C0] & 0x7);
    // 134217728 is 0x8000000, the base of the virtual registers, so one entry at or above it fails
    // the test.
    for (const auto& [reg, value] : board.io.registers)
    {
        EXPECT_LT(reg, 134217728u) << "written at virtual register " << reg;
    }
    // Raster code 1 stands for 720p at 50 as well as 59.94, so the exact format can come back only
    // from what the block itself remembers.
    VLK4VideoConfiguration back;
    ASSERT_EQ(2, board.block.GetConfiguration(&back));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_5994, format);
}

} // namespace
