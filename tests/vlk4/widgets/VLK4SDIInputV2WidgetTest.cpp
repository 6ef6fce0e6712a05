// The second SDI receiver over plain registers, with the Zefra Quad's features: the raster a detected
// format programs, the relative line registers, the 2K crop and its reported twin.

#include "vlk4/widgets/VLK4SDIInputV2Widget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

constexpr uint32_t cBase = 832;                 // the Zefra Quad's second input
constexpr uint32_t cVirtual = 134217728 + 2368; // and its virtual registers

// The control holds the address of the transport and the block that of the control, so the members
// are declared in that order and destroyed in reverse. A step that fails stops the ones after it
// and leaves initialized false.
struct Board
{
    Board()
    {
        initialized = control.Initialize(&io, "ZefraQuad", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_ZefraQuad, 0) == 2 &&
                      block.Initialize(&control, 1) == 2;
    }

    // Reads a field out of one of the input's words. A word that was never written is created as 0
    // by the map. The width must stay below 32, or the shift would be undefined.
    uint32_t Field(uint32_t word, unsigned shift, unsigned width)
    {
        return (io.registers[cBase + word] >> shift) & ((1u << width) - 1u);
    }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4SDIInputV2Widget block;
    bool initialized = false;
};

// Packs a status word the way the receiver's hardware would report it, with bits 17 and 18 set for
// a locked input. Standard 6 and rate 6 in HD mode give 0x60606.
uint32_t LockedStatus(uint32_t standardCode, uint32_t rateCode, uint32_t rxMode, uint32_t levelB)
{
    return rateCode | standardCode << 8 | 1u << 17 | 1u << 18 | rxMode << 20 | levelB << 22;
}

TEST(VLK4SDIInputV2WidgetTest, LinesCountFromTheField1BlankStart)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // The frame height comes first, because line numbers that fall below 1 are wrapped by adding
    // it.
    ASSERT_EQ(2, board.block.SetVideoHeight(1125));
    EXPECT_EQ(1125u, board.Field(21, 0, 16));
    struct Case
    {
        unsigned start;
        unsigned line;
        unsigned stored;
        unsigned readBack;
    };
    const Case cases[] = {
        {1, 564, 564, 564},
        {3, 564, 562, 564},
        // Line 0 is the last line of the frame.
        {1, 0, 1125, 1125},
        {3, 1, 1124, 1},
    };
    for (const Case& c : cases)
    {
        // The start has to be in place before the other lines are set or read, since both
        // directions calculate with it.
        ASSERT_EQ(2, board.block.SetField1BlankLineStart(c.start));
        ASSERT_EQ(2, board.block.SetField2BlankLineStart(c.line));
        EXPECT_EQ(c.stored, board.Field(22, 0, 16));
        ASSERT_EQ(2, board.block.SetFIDTransitionLineLow(c.line));
        EXPECT_EQ(c.stored, board.Field(24, 16, 16));
        unsigned line = 9999;
        ASSERT_EQ(2, board.block.GetField2BlankLineStart(line));
        EXPECT_EQ(c.readBack, line);
        ASSERT_EQ(2, board.block.GetFIDTransitionLineLow(line));
        EXPECT_EQ(c.readBack, line);
    }
    // A failed read leaves the line alone.
    board.io.failing.insert(cBase + 23);
    unsigned line = 77;
    EXPECT_EQ(-2, board.block.GetField1BlankLineEnd(line));
    EXPECT_EQ(77u, line);
}

TEST(VLK4SDIInputV2WidgetTest, PhasesAndBlankingSizesShareTheirWords)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.SetVideoTimingHPhase(2008));
    // The vertical phase shares word 18 with the horizontal one written just before, so it must
    // change the upper half alone.
    ASSERT_EQ(2, board.block.SetVideoTimingVPhase(5));
    unsigned phase = 0;
    ASSERT_EQ(2, board.block.GetVideoTimingVPhase(phase));
    EXPECT_EQ(5u, phase);
    ASSERT_EQ(2, board.block.GetVideoTimingHPhase(phase));
    EXPECT_EQ(2008u, phase);
    EXPECT_EQ(5u << 16 | 2008u, board.io.registers[cBase + 18]);
    // The first field's size goes into the low half and the second's into the upper.
    ASSERT_EQ(2, board.block.SetVBlankSize(22, 23));
    unsigned f1 = 0;
    unsigned f2 = 0;
    ASSERT_EQ(2, board.block.GetVBlankSize(f1, f2));
    EXPECT_EQ(22u, f1);
    EXPECT_EQ(23u, f2);
    EXPECT_EQ(23u << 16 | 22u, board.io.registers[cBase + 36]);
}

TEST(VLK4SDIInputV2WidgetTest, ADetectedFormatProgramsRasterCropAndBlanking)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.Set2kVideoCropMode(VLK4_VideoCropMode_Center));
    EXPECT_EQ(2u, board.io.registers[cVirtual]);
    // 2048x1080p 24 on one HD link.
    board.io.registers[cBase + 3] = LockedStatus(6, 6, 0, 0);
    VLK4SDIInputStatus status;
    // Asking for the status is more than a read: once a format is detected, the call also programs
    // the raster, crop and blanking checked below.
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    status.mVideoConfiguration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_2048x1080p_2400, format);
    // 74.25 MHz / 24 frames / 1125 lines = 2750 samples per line.
    EXPECT_EQ(1125u, board.Field(21, 0, 16));
    EXPECT_EQ(2750u, board.Field(20, 0, 16));
    EXPECT_EQ(2048u, board.Field(20, 16, 16));
    // A centred crop drops half of the 2048 - 1920 = 128 extra samples on each side, so it keeps
    // 64 to 64 + 1920 - 1 = 1983.
    EXPECT_EQ(0x80000000u | 64u << 16 | 1983u, board.io.registers[cBase + 25]);
    EXPECT_EQ(45u, board.io.registers[cBase + 36]);
    EXPECT_EQ(0u, board.Field(19, 12, 3));

    VLK4SDIInputStatus cropped;
    // With no status passed in, the block finds the incoming format itself. The destination is
    // required, and a null one is refused with -6 at the end.
    ASSERT_EQ(2, board.block.GetCropStatus(&cropped, nullptr));
    cropped.mVideoConfiguration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2400, format);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    cropped.mSDITransport.GetVideoStandard(standard);
    EXPECT_EQ(VLK4_VideoStandard_1080p, standard);
    EXPECT_EQ(-6, board.block.GetCropStatus(nullptr, &status));
}

TEST(VLK4SDIInputV2WidgetTest, CropModesAndFormatsWithoutTwin)
{
    struct Case
    {
        VLK4VideoFormat format;
        uint32_t mode;
        uint32_t control;
        VLK4VideoFormat reported;
    };
    // Mode 3 keeps the left 1920 samples, 0 to 1919, and mode 4 the right ones, 128 to 2047. Mode
    // 1 is no crop. Where no crop applies, the control word is 0 and the format is reported as it
    // came.
    const Case cases[] = {
        {VLK4_VideoFormat_2048x1080psf_2500, 1, 0, VLK4_VideoFormat_2048x1080psf_2500},
        {VLK4_VideoFormat_2048x1080psf_2500, 2, 0x80000000u | 64u << 16 | 1983u,
         VLK4_VideoFormat_1920x1080psf_2500},
        {VLK4_VideoFormat_2048x1080psf_2500, 3, 0x80000000u | 1919u, VLK4_VideoFormat_1920x1080psf_2500},
        {VLK4_VideoFormat_2048x1080psf_2500, 4, 0x80000000u | 128u << 16 | 2047u,
         VLK4_VideoFormat_1920x1080psf_2500},
        // A stored mode outside 2 to 4 is no crop.
        {VLK4_VideoFormat_2048x1080p_5994, 9, 0, VLK4_VideoFormat_2048x1080p_5994},
        {VLK4_VideoFormat_2048x1080p_5994, 4, 0x80000000u | 128u << 16 | 2047u,
         VLK4_VideoFormat_1920x1080p_5994},
        // 47.95 and 48 frames have no twin.
        {VLK4_VideoFormat_2048x1080p_4795, 2, 0, VLK4_VideoFormat_2048x1080p_4795},
        {VLK4_VideoFormat_2048x1080p_4800, 3, 0, VLK4_VideoFormat_2048x1080p_4800},
        // Nor have 1920-wide pictures.
        {VLK4_VideoFormat_1920x1080p_2400, 2, 0, VLK4_VideoFormat_1920x1080p_2400},
    };
    Board board;
    ASSERT_TRUE(board.initialized);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", mode " << c.mode);
        // The mode is written straight into its register, which lets the test store 9 without
        // going through the setter.
        board.io.registers[cVirtual] = c.mode;
        // The leftover value shows that a row expecting 0 really had the register cleared and not
        // just left untouched.
        board.io.registers[cBase + 25] = 0xDEAD;
        VLK4VideoConfiguration configuration(c.format);
        ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, nullptr));
        EXPECT_EQ(c.control, board.io.registers[cBase + 25]);
        VLK4SDIInputStatus status;
        status.mVideoConfiguration.SetVideoFormat(c.format);
        status.mSDITransport.SetDefaultFormat(c.format, VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
        VLK4SDIInputStatus cropped;
        // Here the status is passed in, so the reported twin follows from that format and the
        // stored mode, with no signal set up.
        ASSERT_EQ(2, board.block.GetCropStatus(&cropped, &status));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        cropped.mVideoConfiguration.GetVideoFormat(format);
        EXPECT_EQ(c.reported, format);
    }
}

TEST(VLK4SDIInputV2WidgetTest, StandardsWithoutBlankingSizesFailAfterTheRaster)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    for (VLK4VideoFormat format : {VLK4_VideoFormat_720x486p_5994, VLK4_VideoFormat_720x576p_5000})
    {
        // Both words are removed before each format, so what the previous round left behind cannot
        // satisfy the checks.
        board.io.registers.erase(cBase + 36);
        board.io.registers.erase(cBase + 21);
        VLK4VideoConfiguration configuration(format);
        // The call fails part way and does not undo its work: the frame height is already written
        // when -2 comes back.
        EXPECT_EQ(-2, board.block.SetVideoConfiguration(&configuration, nullptr));
        EXPECT_NE(0u, board.io.registers[cBase + 21]);
        // The register map gains an entry on a read as well as on a write, so a count of 0 shows
        // that the blanking word was not touched at all. Indexing it here would create the entry.
        EXPECT_EQ(0u, board.io.registers.count(cBase + 36));
    }
}

} // namespace
