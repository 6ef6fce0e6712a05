// The second SDI transmitter over plain registers, with the Zefra Quad's features: the 2K crop, the raster
// of the uncropped picture, the configuration kept in virtual registers, timecode and output enable.

#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

constexpr uint32_t cBase = 896;                 // the Zefra Quad's third output
constexpr uint32_t cVirtual = 134217728 + 2688; // and its virtual registers

// Each test builds its own board, so register contents and injected failures do not carry over
// from one test to the next.
struct Board
{
    // A constructor cannot use ASSERT, so the outcome goes into initialized, which the tests check
    // first. The && chain stops at the first step that does not return 2, so the block is never
    // set up on a control without its feature table.
    Board()
    {
        initialized = control.Initialize(&io, "ZefraQuad", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_ZefraQuad, 0) == 2 &&
                      block.Initialize(&control, 2) == 2;
    }

    // Reads width bits of a word, starting at bit shift: Field(13, 16, 16) is the upper half of
    // word 13. Width 32 needs its own branch, because shifting a 32-bit one by 32 is undefined.
    uint32_t Field(uint32_t word, unsigned shift, unsigned width)
    {
        return (io.registers[cBase + word] >> shift) & (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u);
    }

    // The order matters: members are destroyed in reverse, so the block goes before the control it
    // was given, and the control before the io.
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4SDIOutputV2Widget block;
    bool initialized = false;
};

// The rows share one board, so each starts with what the previous one left in the registers.
TEST(VLK4SDIOutputV2WidgetTest, ACropSendsTheTwinOnTheWideRaster)
{
    struct Case
    {
        VLK4VideoFormat format;
        uint32_t mode;
        // Bit 31 switches the crop on, bits 16 and up hold the first sample and the low bits the
        // last. Mode 2 gives 64 to 1983, which is 1983 - 64 + 1 = 1920 samples. Zero means no
        // crop.
        uint32_t crop;
        uint32_t standardCode;
        uint32_t totalWidth;
        uint32_t activeWidth;
    };
    const Case cases[] = {
        {VLK4_VideoFormat_2048x1080p_2400, 3, 0x80000000u | 1919u, 4, 2750, 2048},
        {VLK4_VideoFormat_2048x1080p_2400, 2, 0x80000000u | 64u << 16 | 1983u, 4, 2750, 2048},
        {VLK4_VideoFormat_2048x1080p_2400, 1, 0, 6, 2750, 2048},
        // A mode read back outside 2 to 4 is no crop.
        {VLK4_VideoFormat_2048x1080p_2400, 7, 0, 6, 2750, 2048},
        // No twin at 48 frames.
        {VLK4_VideoFormat_2048x1080p_4800, 2, 0, 6, 2750, 2048},
        {VLK4_VideoFormat_2048x1080psf_2500, 4, 0x80000000u | 128u << 16 | 2047u, 0, 2640, 2048},
    };
    Board board;
    ASSERT_TRUE(board.initialized);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", mode " << c.mode);
        // Storing the mode directly in the virtual register, before the configuration is set, lets
        // a row use a value outside the enum's range, such as 7.
        board.io.registers[cVirtual + 32] = c.mode;
        // A stale value makes the rows without a crop meaningful: they pass only if the block
        // writes the zero itself.
        board.io.registers[cBase + 26] = 0xDEAD;
        VLK4VideoConfiguration configuration(c.format);
        ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, nullptr));
        EXPECT_EQ(c.crop, board.io.registers[cBase + 26]);
        EXPECT_EQ(c.standardCode, board.Field(0, 8, 3));
        EXPECT_EQ(1125u, board.Field(14, 0, 16));
        EXPECT_EQ(c.totalWidth, board.Field(13, 0, 16));
        // The active width stays 2048 even where the crop leaves 1920 samples.
        EXPECT_EQ(c.activeWidth, board.Field(13, 16, 16));

        // Another object on the same device reads back the uncropped configuration.
        VLK4SDIOutputV2Widget other;
        ASSERT_EQ(2, other.Initialize(&board.control, 2));
        VLK4VideoConfiguration readBack;
        VLK4SDITransport transport;
        ASSERT_EQ(2, other.GetVideoConfiguration(&readBack, &transport));
        EXPECT_FALSE(readBack != configuration);
        VLK4VideoCropMode mode = VLK4_VideoCropMode_None;
        ASSERT_EQ(2, other.Get2kVideoCropMode(mode));
        // The stored mode comes back even when it had no effect: the 48 frame row reads 2 although
        // its crop register is 0. Mode 7 reads as 1.
        EXPECT_EQ(c.mode >= 2 && c.mode <= 4 ? c.mode : 1u, static_cast<uint32_t>(mode));
    }
}

TEST(VLK4SDIOutputV2WidgetTest, TheQuad4KCropDescribesThe3840Picture)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_4096x2160p_5994_Quad);
    ASSERT_EQ(2, board.block.Set2kVideoCropMode(VLK4_VideoCropMode_Right));
    ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, nullptr));
    // The crop counts samples of a 2048 wide picture, although the format is 4096 wide: 128 to
    // 2047 is 1920, half of 3840.
    EXPECT_EQ(0x80000000u | 128u << 16 | 2047u, board.io.registers[cBase + 26]);
    // Saved now, because the second configuration writes the same register.
    const uint32_t croppedBytes = board.io.registers[cBase + 8];
    VLK4VideoConfiguration narrow(VLK4_VideoFormat_3840x2160p_5994_Quad);
    // The mode outlasts a configuration call, so it is cleared to make the 3840 picture an
    // uncropped reference.
    ASSERT_EQ(2, board.block.Set2kVideoCropMode(VLK4_VideoCropMode_None));
    ASSERT_EQ(2, board.block.SetVideoConfiguration(&narrow, nullptr));
    EXPECT_EQ(croppedBytes, board.io.registers[cBase + 8]);
}

TEST(VLK4SDIOutputV2WidgetTest, ADualLinkTransportDrivesTheWordsButNotTheRaster)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_6000);
    VLK4SDITransport dual(VLK4_VideoFormat_1920x1080p_6000, VLK4_TransportMap_DualLink_1,
                          VLK4_TransportLink_1);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    dual.GetVideoStandard(standard);
    // The test rests on this: the link standard is interlaced while the configuration is
    // progressive, so the two sources can be told apart in the registers.
    ASSERT_EQ(VLK4_VideoStandard_1080i, standard);
    ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, &dual));
    // The field pair at 30 frames on an HD link.
    EXPECT_EQ(3u, board.Field(0, 0, 4));
    EXPECT_EQ(0u, board.Field(0, 8, 3));
    EXPECT_EQ(0u, board.Field(0, 20, 2));
    // The raster of 1080p 60: 148.5 MHz / 60 / 1125 = 2200 samples, progressive.
    EXPECT_EQ(2200u, board.Field(13, 0, 16));
    EXPECT_EQ(1920u, board.Field(13, 16, 16));
    unsigned line = 0;
    ASSERT_EQ(2, board.block.GetField1BlankLineStart(line));
    // The reference is a transport built from the configuration alone, so the blanking line must
    // follow the 1080p picture and not the dual link passed in.
    VLK4SDITransport own(&configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
    uint32_t expected = 0;
    own.GetField1BlankLineStart(expected);
    EXPECT_EQ(expected, line);
    VLK4SDITransport transport;
    ASSERT_EQ(2, board.block.GetVideoConfiguration(nullptr, &transport));
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    transport.GetTransportMap(map);
    EXPECT_EQ(VLK4_TransportMap_DualLink_1, map);
}

TEST(VLK4SDIOutputV2WidgetTest, TimecodeOutputEnableAndPhases)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.SetOutputEnable(false));
    // The bit is inverted: 1 means the output is off.
    EXPECT_EQ(1u, board.Field(0, 19, 1));
    bool enable = true;
    ASSERT_EQ(2, board.block.GetOutputEnable(enable));
    EXPECT_FALSE(enable);
    ASSERT_EQ(2, board.block.SetVideoTimingHPhase(2008));
    ASSERT_EQ(2, board.block.SetVideoTimingVPhase(5));
    EXPECT_EQ(5u << 16 | 2008u, board.io.registers[cBase + 11]);
    ASSERT_EQ(2, board.block.SetTimeCodeData(0x12345678, 0x9ABCDEF0));
    EXPECT_EQ(0x12345678u, board.io.registers[cBase + 33]);
    EXPECT_EQ(0x9ABCDEF0u, board.io.registers[cBase + 34]);
    ASSERT_EQ(2, board.block.SetTimeCodeDBB(0x11, 0x22));
    ASSERT_EQ(2, board.block.SetTimeCodeEnable(true));
    // The two calls share this word and must keep each other's bits: 0x11 fills the low byte, 0x22
    // the next, and the enable is bit 28.
    EXPECT_EQ(1u << 28 | 0x2211u, board.io.registers[cBase + 32]);
    unsigned low = 0;
    unsigned high = 0;
    ASSERT_EQ(2, board.block.GetTimeCodeData(low, high));
    EXPECT_EQ(0x9ABCDEF0u, high);
    // Failing the second of the two data words shows that its error is reported even though the
    // first word can be written.
    board.io.failing.insert(cBase + 34);
    EXPECT_EQ(-2, board.block.SetTimeCodeData(1, 2));
}

TEST(VLK4SDIOutputV2WidgetTest, NoConfigurationAndFailingStepsKeepTheMembers)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    EXPECT_EQ(-6, board.block.SetVideoConfiguration(nullptr, nullptr));
    // This also shows that setting up the board writes no registers.
    EXPECT_TRUE(board.io.registers.empty());
    // A failing raster write leaves the virtual registers alone.
    board.io.failing.insert(cBase + 14);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2500);
    EXPECT_EQ(-2, board.block.SetVideoConfiguration(&configuration, nullptr));
    // Word 0 has already been written when the raster write fails; it is not rolled back.
    EXPECT_EQ(5u, board.Field(0, 0, 4));
    // Counting the entry tests that it was never written, which a comparison with zero could not
    // tell.
    EXPECT_EQ(0u, board.io.registers.count(cVirtual));
}

} // namespace
