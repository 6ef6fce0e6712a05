// The first SDI receiver over plain registers, with the Dravine's features: the hardware format tables
// row for row, the payload identifier rules and the single-bit getters.

#include "vlk4/widgets/VLK4SDIInputWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// The tests write status words into an in-memory register file and check what the receiver block
// makes of them. LockedStatus composes such a word from the codes of a table row, Board joins the
// register file, the control and the block, and the small readers after the table pull single
// values out of a decoded status. Which table is used and whether payload identifiers count is a
// setting of the block that lasts until SetIgnoreVPID is called again, so the order of calls
// within a test matters. Result 2 is what the tests accept as success.
constexpr uint32_t cBase = 384; // the Dravine's second input
// Offset 3 is the status word. The tests also use the control word at offset 2 and the identifiers
// of links A and B at 4 and 5.
constexpr uint32_t cStatus = cBase + 3;

// RXStatus1 of a locked receiver.
uint32_t LockedStatus(uint32_t standardCode, uint32_t rateCode, uint32_t rxMode, uint32_t levelB)
{
    // Bit 17 is the lock and bit 18 the mode lock. Mode 0 is HD, 1 is SD and 2 is 3G, at bits 20
    // and 21, with level B at bit 22. Standard 0 at rate code 4 in mode 2, level B, gives
    // 0x660004. Bit 16, the fractional flag, is left clear even for the fractional rates.
    return rateCode | standardCode << 8 | 1u << 17 | 1u << 18 | rxMode << 20 | levelB << 22;
}

// The members are destroyed in reverse order, so the block goes first and the register file last.
// Keep that order, since the control is given a pointer to io and the block a pointer to the
// control.
struct Board
{
    explicit Board(unsigned long instance = 1)
    {
        // Each step runs only if the one before returned 2. The block is last, as it needs a
        // control that already has its features. A false initialized does not tell which step
        // failed.
        initialized = control.Initialize(&io, "Dravine", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Dravine, 0) == 2 &&
                      block.Initialize(&control, instance) == 2;
    }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4SDIInputWidget block;
    bool initialized = false;
};

// A row is found by its first four fields, and the last three are what must be reported. Unlike
// the third receiver's table there are no line widths: this hardware reports a standard code and a
// rate code.
struct Row
{
    uint32_t standardCode;
    // Codes 1 to 8 are used: 60, 59.94, 30, 29.97, 25, 24, 23.98 and 50, in that order. The whole
    // and the fractional rates have codes of their own, so a row needs no RXm key.
    uint32_t rateCode;
    uint32_t rxMode;
    // Set to 0 or 1 in the 3G rows, and to -1 in the HD and SD rows, where the level bit has no
    // meaning.
    int32_t levelB;
    VLK4VideoFormat format;
    // The standard on the link. With map 11 it is interlaced although the format is progressive:
    // standard 0 at rate code 4, level B, is reported as 1080p 59.94 over 1080i.
    VLK4VideoStandard standard;
    uint32_t map;
};

// The YUV table as the hardware documents it, one line per row.
// clang-format off
const Row cYUVRows[] = {
    {2, 4, 1, -1, VLK4_VideoFormat_720x486i_2997, VLK4_VideoStandard_486i, 1},
    {3, 5, 1, -1, VLK4_VideoFormat_720x576i_2500, VLK4_VideoStandard_576i, 1},
    {1, 7, 0, -1, VLK4_VideoFormat_1280x720p_2398, VLK4_VideoStandard_720p, 1},
    {1, 7, 2, 1, VLK4_VideoFormat_1280x720p_2398, VLK4_VideoStandard_720p, 10},
    {1, 6, 0, -1, VLK4_VideoFormat_1280x720p_2400, VLK4_VideoStandard_720p, 1},
    {1, 6, 2, 1, VLK4_VideoFormat_1280x720p_2400, VLK4_VideoStandard_720p, 10},
    {1, 5, 0, -1, VLK4_VideoFormat_1280x720p_2500, VLK4_VideoStandard_720p, 1},
    {1, 5, 2, 1, VLK4_VideoFormat_1280x720p_2500, VLK4_VideoStandard_720p, 10},
    {1, 4, 0, -1, VLK4_VideoFormat_1280x720p_2997, VLK4_VideoStandard_720p, 1},
    {1, 4, 2, 1, VLK4_VideoFormat_1280x720p_2997, VLK4_VideoStandard_720p, 10},
    {1, 3, 0, -1, VLK4_VideoFormat_1280x720p_3000, VLK4_VideoStandard_720p, 1},
    {1, 3, 2, 1, VLK4_VideoFormat_1280x720p_3000, VLK4_VideoStandard_720p, 10},
    {1, 8, 0, -1, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoStandard_720p, 1},
    {1, 8, 2, 1, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoStandard_720p, 10},
    {1, 2, 0, -1, VLK4_VideoFormat_1280x720p_5994, VLK4_VideoStandard_720p, 1},
    {1, 2, 2, 1, VLK4_VideoFormat_1280x720p_5994, VLK4_VideoStandard_720p, 10},
    {1, 1, 0, -1, VLK4_VideoFormat_1280x720p_6000, VLK4_VideoStandard_720p, 1},
    {1, 1, 2, 1, VLK4_VideoFormat_1280x720p_6000, VLK4_VideoStandard_720p, 10},
    {0, 7, 0, -1, VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoStandard_1080i, 1},
    {0, 7, 2, 0, VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoStandard_1080i, 7},
    {0, 7, 2, 1, VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoStandard_1080i, 12},
    {0, 6, 0, -1, VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoStandard_1080i, 1},
    {0, 6, 2, 0, VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoStandard_1080i, 7},
    {0, 6, 2, 1, VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoStandard_1080i, 12},
    {0, 5, 0, -1, VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoStandard_1080i, 1},
    {0, 5, 2, 0, VLK4_VideoFormat_1920x1080psf_2500, VLK4_VideoStandard_1080i, 7},
    {0, 5, 2, 1, VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoStandard_1080i, 11},
    {0, 4, 0, -1, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoStandard_1080i, 1},
    {0, 4, 2, 0, VLK4_VideoFormat_1920x1080psf_2997, VLK4_VideoStandard_1080i, 7},
    {0, 4, 2, 1, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoStandard_1080i, 11},
    {0, 3, 0, -1, VLK4_VideoFormat_1920x1080i_3000, VLK4_VideoStandard_1080i, 1},
    {0, 3, 2, 0, VLK4_VideoFormat_1920x1080psf_3000, VLK4_VideoStandard_1080i, 7},
    {0, 3, 2, 1, VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoStandard_1080i, 11},
    {4, 7, 0, -1, VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoStandard_1080p, 1},
    {4, 7, 2, 0, VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoStandard_1080p, 7},
    {4, 7, 2, 1, VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoStandard_1080p, 12},
    {4, 6, 0, -1, VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoStandard_1080p, 1},
    {4, 6, 2, 0, VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoStandard_1080p, 7},
    {4, 6, 2, 1, VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoStandard_1080p, 12},
    {4, 5, 0, -1, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoStandard_1080p, 1},
    {4, 5, 2, 0, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoStandard_1080p, 7},
    {4, 5, 2, 1, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoStandard_1080p, 12},
    {4, 4, 0, -1, VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoStandard_1080p, 1},
    {4, 4, 2, 0, VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoStandard_1080p, 7},
    {4, 4, 2, 1, VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoStandard_1080p, 12},
    {4, 3, 0, -1, VLK4_VideoFormat_1920x1080p_3000, VLK4_VideoStandard_1080p, 1},
    {4, 3, 2, 0, VLK4_VideoFormat_1920x1080p_3000, VLK4_VideoStandard_1080p, 7},
    {4, 3, 2, 1, VLK4_VideoFormat_1920x1080p_3000, VLK4_VideoStandard_1080p, 12},
    {4, 8, 2, 0, VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoStandard_1080p, 6},
    {4, 2, 2, 0, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoStandard_1080p, 6},
    {4, 1, 2, 0, VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoStandard_1080p, 6},
    {7, 7, 0, -1, VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoStandard_2k1080i, 1},
    {7, 7, 2, 0, VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoStandard_2k1080i, 7},
    {7, 7, 2, 1, VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoStandard_2k1080i, 12},
    {7, 6, 0, -1, VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoStandard_2k1080i, 1},
    {7, 6, 2, 0, VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoStandard_2k1080i, 7},
    {7, 6, 2, 1, VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoStandard_2k1080i, 12},
    {7, 5, 0, -1, VLK4_VideoFormat_2048x1080psf_2500, VLK4_VideoStandard_2k1080i, 1},
    {7, 5, 2, 0, VLK4_VideoFormat_2048x1080psf_2500, VLK4_VideoStandard_2k1080i, 7},
    {7, 5, 2, 1, VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoStandard_2k1080i, 11},
    {7, 4, 0, -1, VLK4_VideoFormat_2048x1080psf_2997, VLK4_VideoStandard_2k1080i, 1},
    {7, 4, 2, 0, VLK4_VideoFormat_2048x1080psf_2997, VLK4_VideoStandard_2k1080i, 7},
    {7, 4, 2, 1, VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoStandard_2k1080i, 11},
    {7, 3, 0, -1, VLK4_VideoFormat_2048x1080psf_3000, VLK4_VideoStandard_2k1080i, 1},
    {7, 3, 2, 0, VLK4_VideoFormat_2048x1080psf_3000, VLK4_VideoStandard_2k1080i, 7},
    {7, 3, 2, 1, VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoStandard_2k1080i, 11},
    {6, 7, 0, -1, VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoStandard_2k1080p, 1},
    {6, 7, 2, 0, VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoStandard_2k1080p, 7},
    {6, 7, 2, 1, VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoStandard_2k1080p, 12},
    {6, 6, 0, -1, VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoStandard_2k1080p, 1},
    {6, 6, 2, 0, VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoStandard_2k1080p, 7},
    {6, 6, 2, 1, VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoStandard_2k1080p, 12},
    {6, 5, 0, -1, VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoStandard_2k1080p, 1},
    {6, 5, 2, 0, VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoStandard_2k1080p, 7},
    {6, 5, 2, 1, VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoStandard_2k1080p, 12},
    {6, 4, 0, -1, VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoStandard_2k1080p, 1},
    {6, 4, 2, 0, VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoStandard_2k1080p, 7},
    {6, 4, 2, 1, VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoStandard_2k1080p, 12},
    {6, 3, 0, -1, VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoStandard_2k1080p, 1},
    {6, 3, 2, 0, VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoStandard_2k1080p, 7},
    {6, 3, 2, 1, VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoStandard_2k1080p, 12},
    {6, 8, 2, 0, VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoStandard_2k1080p, 6},
    {6, 2, 2, 0, VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoStandard_2k1080p, 6},
    {6, 1, 2, 0, VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoStandard_2k1080p, 6},
    {5, 7, 0, -1, VLK4_VideoFormat_2048x1556psf_2398, VLK4_VideoStandard_2k1556i, 1},
    {5, 6, 0, -1, VLK4_VideoFormat_2048x1556psf_2400, VLK4_VideoStandard_2k1556i, 1},
    {5, 5, 0, -1, VLK4_VideoFormat_2048x1556psf_2500, VLK4_VideoStandard_2k1556i, 1},
};
// clang-format on

VLK4VideoFormat FormatOf(const VLK4SDIInputStatus& status)
{
    // The getter's result is not looked at. If it wrote nothing, the unknown value set here is
    // returned and the caller's comparison fails.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    status.mVideoConfiguration.GetVideoFormat(format);
    return format;
}

VLK4VideoStandard StandardOf(const VLK4SDIInputStatus& status)
{
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    status.mSDITransport.GetVideoStandard(standard);
    return standard;
}

VLK4TransportMap MapOf(const VLK4SDIInputStatus& status)
{
    // Automatic is the starting value here, so a status without a map reads as automatic.
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    status.mSDITransport.GetTransportMap(map);
    return map;
}

VLK4PixelRate PixelRateOf(const VLK4SDIInputStatus& status)
{
    VLK4PixelRate rate = VLK4_PixelRate_Unknown;
    status.mSDITransport.GetVideoPixelRate(rate);
    return rate;
}

// Goes from the codes to the status word and back through the block, for each row and each level
// the row accepts.
TEST(VLK4SDIInputWidgetTest, EveryRowOfTheYUVTableIsFoundFromItsStatusBits)
{
    // A row that gets lost in an edit would otherwise just go untested.
    static_assert(std::size(cYUVRows) == 87);
    Board board;
    ASSERT_TRUE(board.initialized);
    // The first flag turns the identifiers off, so only the table decides. The second chooses
    // between the tables: false is the YUV one, true the RGB one.
    ASSERT_EQ(2, board.block.SetIgnoreVPID(true, false));
    for (const Row& row : cYUVRows)
    {
        // An HD or SD row takes either level.
        for (uint32_t level : {0u, 1u})
        {
            // A 3G row is tried only at its own level. At the other level the same codes belong to
            // a different row or to none.
            if (row.levelB != -1 && static_cast<uint32_t>(row.levelB) != level)
            {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "code " << row.standardCode << ", rate " << row.rateCode
                                            << ", mode " << row.rxMode << ", level " << level);
            board.io.registers[cStatus] = LockedStatus(row.standardCode, row.rateCode, row.rxMode, level);
            // A fresh status for each round, so nothing found for the previous row can make this
            // one pass.
            VLK4SDIInputStatus status;
            ASSERT_EQ(2, board.block.GetInputStatus(status));
            EXPECT_TRUE(status.mInputLocked);
            EXPECT_TRUE(status.mHardwareFormatFound);
            EXPECT_FALSE(status.mVpidFound);
            EXPECT_EQ(row.format, FormatOf(status));
            EXPECT_EQ(row.standard, StandardOf(status));
            EXPECT_EQ(row.map, MapOf(status));
        }
    }
}

// The two tables differ only for level B signals in mode 2 on an interlaced standard at rate codes
// 3 to 5. The YUV table reads such a signal as one progressive format at twice the rate, the RGB
// table as a segmented frame at the rate itself. Standard 0 at code 5 is 1080p 50 in the first and
// 1080psf 25 in the second.
TEST(VLK4SDIInputWidgetTest, TheRGBTableKeepsLevelBPairsAsSegmentedFrames)
{
    struct Difference
    {
        uint32_t standardCode;
        uint32_t rateCode;
        VLK4VideoFormat yuv;
        VLK4VideoFormat rgb;
        VLK4VideoStandard standard;
    };
    const Difference differences[] = {
        {0, 5, VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080psf_2500,
         VLK4_VideoStandard_1080i},
        {0, 4, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_1920x1080psf_2997,
         VLK4_VideoStandard_1080i},
        {0, 3, VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoFormat_1920x1080psf_3000,
         VLK4_VideoStandard_1080i},
        {7, 5, VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoFormat_2048x1080psf_2500,
         VLK4_VideoStandard_2k1080i},
        {7, 4, VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoFormat_2048x1080psf_2997,
         VLK4_VideoStandard_2k1080i},
        {7, 3, VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoFormat_2048x1080psf_3000,
         VLK4_VideoStandard_2k1080i},
    };
    Board board;
    ASSERT_TRUE(board.initialized);
    for (const Difference& difference : differences)
    {
        // The same word serves both lookups, so the difference can come only from the table
        // chosen.
        board.io.registers[cStatus] = LockedStatus(difference.standardCode, difference.rateCode, 2, 1);
        VLK4SDIInputStatus status;
        // Set again in each round, because the end of the previous round left the block on the RGB
        // table.
        ASSERT_EQ(2, board.block.SetIgnoreVPID(true, false));
        ASSERT_EQ(2, board.block.GetInputStatus(status));
        EXPECT_EQ(difference.yuv, FormatOf(status));
        EXPECT_EQ(VLK4_TransportMap_3GB_2, MapOf(status));
        ASSERT_EQ(2, board.block.SetIgnoreVPID(true, true));
        // Decodes into the same status object, which therefore has to be overwritten completely,
        // the format as well as the map.
        ASSERT_EQ(2, board.block.GetInputStatus(status));
        EXPECT_EQ(difference.rgb, FormatOf(status));
        EXPECT_EQ(difference.standard, StandardOf(status));
        EXPECT_EQ(VLK4_TransportMap_3GB_3, MapOf(status));
    }
    // Every other row of the RGB table is the YUV one.
    for (const Row& row : cYUVRows)
    {
        // The block is still on the RGB table from the last round of the loop above, and this loop
        // depends on that. The rows with map 11 are the six differences already checked, so they
        // are skipped.
        if (row.map == 11)
        {
            continue;
        }
        // A row that takes either level is tried with 0 only, since the YUV test has covered both.
        board.io.registers[cStatus] =
            LockedStatus(row.standardCode, row.rateCode, row.rxMode, row.levelB == 1 ? 1 : 0);
        VLK4SDIInputStatus status;
        ASSERT_EQ(2, board.block.GetInputStatus(status));
        EXPECT_EQ(row.format, FormatOf(status));
        EXPECT_EQ(row.map, MapOf(status));
    }
}

// Checks what the receiver derives beyond the table row: clock, colour, sampling and aspect ratio,
// and the frame rate of the link.
TEST(VLK4SDIInputWidgetTest, ClockColourAndRateFollowTheModeAndMap)
{
    struct Case
    {
        uint32_t status;
        VLK4PixelRate pixelRate;
        VLK4VideoRate rate;
        VLK4VideoColorSpace space;
        VLK4VideoColorRange range;
        VLK4VideoSampling sampling;
        VLK4VideoAspectRatio aspect;
    };
    // The fractional clocks here follow from the rate code alone, as LockedStatus leaves the
    // fractional flag clear. Code 2 gives 148.5/1.001 at level A. The level B pair is 1080p 59.94
    // as a format, but its rate is 29.97 and its clock 74.25/1.001, because each link carries half
    // of it. The HD case sets the level bit on purpose, and it makes no difference.
    const Case cases[] = {
        // SD 486i: 27 MHz, 601 colour, 4:3.
        {LockedStatus(2, 4, 1, 0), VLK4_PixelRate_27, VLK4_VideoRate_2997, VLK4_VideoColorSpace_YUV601,
         VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422, VLK4_VideoAspectRatio_4x3},
        // HD 1080i 25: whole clock.
        {LockedStatus(0, 5, 0, 1), VLK4_PixelRate_74_25, VLK4_VideoRate_2500, VLK4_VideoColorSpace_YUV709,
         VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422, VLK4_VideoAspectRatio_16x9},
        // 3G level A 1080p 59.94 (map 6): 148.5/1.001.
        {LockedStatus(4, 2, 2, 0), VLK4_PixelRate_148_5_1001, VLK4_VideoRate_5994,
         VLK4_VideoColorSpace_YUV709, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422,
         VLK4_VideoAspectRatio_16x9},
        // 3G level A 1080p 23.98 (map 7): RGB 4:4:4:4 full range.
        {LockedStatus(4, 7, 2, 0), VLK4_PixelRate_148_5_1001, VLK4_VideoRate_2398, VLK4_VideoColorSpace_RGB,
         VLK4_VideoColorRange_Full, VLK4_VideoSampling_4444, VLK4_VideoAspectRatio_16x9},
        // 3G level B 1080i 29.97 pair (map 11): each link an HD clock.
        {LockedStatus(0, 4, 2, 1), VLK4_PixelRate_74_25_1001, VLK4_VideoRate_2997,
         VLK4_VideoColorSpace_YUV709, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422,
         VLK4_VideoAspectRatio_16x9},
    };
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.SetIgnoreVPID(true, false));
    for (const Case& c : cases)
    {
        board.io.registers[cStatus] = c.status;
        VLK4SDIInputStatus status;
        ASSERT_EQ(2, board.block.GetInputStatus(status));
        // Stops here if no row matched, as the comparisons below would then only repeat that one
        // failure several times.
        ASSERT_TRUE(status.mHardwareFormatFound);
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
        VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
        VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
        VLK4VideoAspectRatio aspect = VLK4_VideoAspectRatio_Unknown;
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        VLK4TransportLink link = VLK4_TransportLink_Unknown;
        status.mSDITransport.GetVideoFrameRate(rate);
        status.mVideoConfiguration.GetVideoColorSpace(space);
        status.mVideoConfiguration.GetVideoColorRange(range);
        status.mVideoConfiguration.GetVideoSampling(sampling);
        status.mVideoConfiguration.GetVideoAspectRatio(aspect);
        status.mVideoConfiguration.GetVideoChannel(channel);
        status.mSDITransport.GetTransportLink(link);
        EXPECT_EQ(c.pixelRate, PixelRateOf(status));
        EXPECT_EQ(c.rate, rate);
        EXPECT_EQ(c.space, space);
        EXPECT_EQ(c.range, range);
        EXPECT_EQ(c.sampling, sampling);
        EXPECT_EQ(c.aspect, aspect);
        // Channel and link are 1 for every kind of signal, level B included.
        EXPECT_EQ(VLK4_VideoChannel_1, channel);
        EXPECT_EQ(VLK4_TransportLink_1, link);
    }
}

// A signal that cannot be named is not an error for this receiver: the calls return 2 with an
// unknown format, and mInputLocked tells a missing signal from an unfamiliar one.
TEST(VLK4SDIInputWidgetTest, NoSignalAndUnknownSignalsGiveFormatZero)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    struct Case
    {
        uint32_t status;
        bool locked;
    };
    // The first three cases count as not locked. The second and third are the good word for 1080i
    // 29.97 with one bit changed: the mode lock taken away, or the bad field added at bit 27. The
    // last two are locked, but no row has their combination of codes.
    const Case cases[] = {
        {0, false},
        // Locked but the mode is not.
        {LockedStatus(0, 4, 0, 0) & ~(1u << 18), false},
        // A bad field.
        {LockedStatus(0, 4, 0, 0) | 1u << 27, false},
        // 720p has no 3G level A row.
        {LockedStatus(1, 2, 2, 0), true},
        // Standard code 2 at rate code 1.
        {LockedStatus(2, 1, 1, 0), true},
    };
    for (const Case& c : cases)
    {
        // Marks a link A identifier as valid in every case and stores a word for it, so the test
        // also shows that an identifier cannot stand in for a missing table row.
        board.io.registers[cStatus] = c.status | 1u << 24;
        board.io.registers[cBase + 4] = 0x01060685;
        VLK4SDIInputStatus status;
        // Starts from a real format, so the unknown one expected below must have been written by
        // the call.
        status.mVideoConfiguration.SetVideoFormat(VLK4_VideoFormat_1920x1080i_2500);
        ASSERT_EQ(2, board.block.GetInputStatus(status));
        EXPECT_EQ(VLK4_VideoFormat_Unknown, FormatOf(status));
        EXPECT_EQ(VLK4_VideoStandard_Unknown, StandardOf(status));
        EXPECT_EQ(c.locked, status.mInputLocked);
        EXPECT_FALSE(status.mHardwareFormatFound);
        // An identifier on a signal that matches no row is never used.
        EXPECT_FALSE(status.mVpidUsed);
        VLK4VideoFormat format = VLK4_VideoFormat_1920x1080i_2500;
        // Success with an unknown format here too, so a caller has to look at the format and not
        // just at the result.
        EXPECT_EQ(2, board.block.GetVideoFormat(format));
        EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    }
}

// The identifier of a format on its own transport, as the payload class builds it for a transmitter.
uint32_t PayloadOf(VLK4VideoFormat format, VLK4TransportMap map, VLK4TransportLink link,
                   VLK4VideoSampling sampling = VLK4_VideoSampling_422)
{
    // Sampling, colour space and bit depth all go into the identifier and are set before
    // ConfigurePayload reads them. The rule about the two links compares the sampling, so it must
    // have a definite value.
    VLK4VideoConfiguration configuration(format);
    configuration.SetVideoSampling(sampling);
    configuration.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    configuration.SetVideoBitDepth(VLK4_VideoBitDepth_10Bit);
    VLK4SDITransport transport;
    transport.SetDefaultFormat(format, map, link);
    VLK4SDIPayload payload;
    // Does not end the function on failure, since a fatal assertion is not possible in a function
    // that returns a value. The caller checks for a zero identifier instead.
    EXPECT_EQ(2, payload.ConfigurePayload(&configuration, &transport, false));
    uint32_t id = 0;
    payload.GetPayloadID(id);
    return id;
}

// An identifier is used only if its valid bit is set, its standard and its rate agree with the
// table row, and link B, when valid, does not contradict link A. Each step below breaks one of
// these conditions, and the format then falls back to the row's own.
TEST(VLK4SDIInputWidgetTest, PayloadIdentifiersRefineAgreeingRowsOnly)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    const uint32_t vpidValidA = 1u << 24;
    const uint32_t vpidValidB = 1u << 25;
    // This word stays in the link A register for the whole test. The steps change only the status
    // word, the link B register and the ignore setting.
    const uint32_t psf =
        PayloadOf(VLK4_VideoFormat_1920x1080psf_2997, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    // A zero word would make the checks that follow meaningless.
    ASSERT_NE(0u, psf);

    // 1080i 29.97 by the table, a segmented frame by the identifier: same standard and rate, so it is used.
    board.io.registers[cStatus] = LockedStatus(0, 4, 0, 0) | vpidValidA;
    board.io.registers[cBase + 4] = psf;
    VLK4SDIInputStatus status;
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_TRUE(status.mHardwareFormatFound);
    EXPECT_TRUE(status.mVpidFound);
    EXPECT_TRUE(status.mVpidUsed);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080psf_2997, FormatOf(status));

    // Not marked valid: not read.
    board.io.registers[cStatus] = LockedStatus(0, 4, 0, 0);
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    // The identifier word is still in its register; without bit 24 it is not even reported as
    // found.
    EXPECT_FALSE(status.mVpidFound);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, FormatOf(status));

    // The table says 25 frames: the identifier's rate disagrees.
    board.io.registers[cStatus] = LockedStatus(0, 5, 0, 0) | vpidValidA;
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_TRUE(status.mVpidFound);
    // Found but not used: the two flags are separate, and mVpidUsed is the one that tells where
    // the format came from.
    EXPECT_FALSE(status.mVpidUsed);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, FormatOf(status));

    // The table says 720p: the identifier's standard disagrees.
    board.io.registers[cStatus] = LockedStatus(1, 4, 0, 0) | vpidValidA;
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_FALSE(status.mVpidUsed);
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_2997, FormatOf(status));

    // Link B agreeing, then differing in sampling.
    board.io.registers[cStatus] = LockedStatus(0, 4, 0, 0) | vpidValidA | vpidValidB;
    board.io.registers[cBase + 5] = psf;
    // A second link that says the same as the first changes nothing, and the segmented format is
    // used again.
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_TRUE(status.mVpidUsed);
    // Byte 3 sampling code 1: 4:2:2:4 where link A says 4:2:2.
    board.io.registers[cBase + 5] = (psf & 0xFF00FFFFu) | 0x00010000u;
    VLK4SDIPayload linkB;
    VLK4VideoConfiguration decoded;
    linkB.SetPayloadID(board.io.registers[cBase + 5]);
    // Makes sure that the altered word still decodes. Otherwise the rejection below could be due
    // to an unreadable identifier and not to the differing sampling.
    ASSERT_EQ(2, linkB.GetVideoConfiguration(&decoded));
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_TRUE(status.mVpidFound);
    EXPECT_FALSE(status.mVpidUsed);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, FormatOf(status));

    // Ignoring identifiers.
    board.io.registers[cBase + 5] = psf;
    ASSERT_EQ(2, board.block.SetIgnoreVPID(true, false));
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_FALSE(status.mVpidFound);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, FormatOf(status));
}

// Writes the control word through the block and reads it back through the getters, then sets
// status words by hand and checks each getter against its own bits.
TEST(VLK4SDIInputWidgetTest, ControlBitsAndStatusGetters)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.ClearErrors());
    // Only bit 0 is checked: clear means normal operation, which is also what the getter reports.
    EXPECT_EQ(0u, board.io.registers[cBase + 2] & 1);
    VLK4SDIInClearErrors clear = VLK4_SDIInClearErrors_Unknown;
    ASSERT_EQ(2, board.block.GetClearErrors(clear));
    EXPECT_EQ(VLK4_SDIInClearErrors_Normal, clear);
    ASSERT_EQ(2, board.block.Reset());
    // The whole control word is compared, so after the reset bit 28 is the only bit set. It stays
    // set, and GetResetState reads it back as true.
    EXPECT_EQ(1u << 28, board.io.registers[cBase + 2]);
    bool reset = false;
    ASSERT_EQ(2, board.block.GetResetState(reset));
    EXPECT_TRUE(reset);

    // 1080i 29.97 HD, fractional, PLL locked, CRC error, link B identifier valid.
    board.io.registers[cStatus] = LockedStatus(0, 4, 0, 0) | 1u << 16 | 1u << 19 | 1u << 25 | 1u << 26;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    ASSERT_EQ(2, board.block.GetFrameRate(rate));
    EXPECT_EQ(VLK4_VideoRate_2997, rate);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    ASSERT_EQ(2, board.block.GetVideoStandard(standard));
    EXPECT_EQ(VLK4_VideoStandard_1080i, standard);
    VLK4SDIInRxm rxm = VLK4_SDIInRxm_Unknown;
    ASSERT_EQ(2, board.block.GetVideoRxm(rxm));
    EXPECT_EQ(VLK4_SDIInRxm_1001, rxm);
    VLK4SDIInPllLocked pll = VLK4_SDIInPllLocked_Unknown;
    ASSERT_EQ(2, board.block.GetGtxPllLocked(pll));
    EXPECT_EQ(VLK4_SDIInPllLocked_Locked, pll);
    VLK4SDIInRxCRCError crc = VLK4_SDIInRxCRCError_Unknown;
    ASSERT_EQ(2, board.block.GetCRCErrorState(crc));
    EXPECT_EQ(VLK4_SDIInRxCRCError_Detected, crc);
    VLK4SDIIOMode mode = VLK4_SDIIOMode_Unknown;
    ASSERT_EQ(2, board.block.GetDetectedMode(mode));
    EXPECT_EQ(VLK4_SDIIOMode_HD, mode);
    VLK4SDIIO3GLevel level = VLK4_SDIIO3GLevel_NotDetermined;
    ASSERT_EQ(2, board.block.GetDetected3GLevel(level));
    // In HD mode the level bit is not consulted and the answer is that the signal is not 3G.
    EXPECT_EQ(VLK4_SDIIO3GLevel_Not3G, level);
    VLK4SDIInFieldIntegrity integrity = VLK4_SDIInFieldIntegrity_Unknown;
    ASSERT_EQ(2, board.block.GetDetectedBadField(integrity));
    EXPECT_EQ(VLK4_SDIInFieldIntegrity_Good, integrity);
    unsigned vpid = 7;
    // Without its valid bit the identifier is refused with -2 and the caller's 7 is kept, so old
    // data in the register is never passed off as current. Link B has its bit set and returns the
    // word as it is.
    EXPECT_EQ(-2, board.block.GetVpidA(vpid));
    EXPECT_EQ(7u, vpid);
    board.io.registers[cBase + 5] = 0x12345678;
    ASSERT_EQ(2, board.block.GetVpidB(vpid));
    EXPECT_EQ(0x12345678u, vpid);

    // 3G level B, mode not locked: not determined.
    board.io.registers[cStatus] = LockedStatus(0, 4, 2, 1);
    ASSERT_EQ(2, board.block.GetDetected3GLevel(level));
    EXPECT_EQ(VLK4_SDIIO3GLevel_B, level);
    // Clears only the mode lock. The mode field still says 3G, but it no longer counts.
    board.io.registers[cStatus] &= ~(1u << 18);
    ASSERT_EQ(2, board.block.GetDetectedMode(mode));
    EXPECT_EQ(VLK4_SDIIOMode_NotDetermined, mode);
    // Unlocked: the input is not valid.
    board.io.registers[cStatus] = 1u << 27;
    ASSERT_EQ(2, board.block.GetDetectedBadField(integrity));
    EXPECT_EQ(VLK4_SDIInFieldIntegrity_InputNotValid, integrity);
    board.io.registers[cStatus] = 1u << 27 | 1u << 17;
    ASSERT_EQ(2, board.block.GetDetectedBadField(integrity));
    EXPECT_EQ(VLK4_SDIInFieldIntegrity_BadField, integrity);
}

// A failed read must come back as -2 and must not leave a believable value in the output. The
// outputs are filled with real values first, and the calls have to reset them to unknown or not
// determined.
TEST(VLK4SDIInputWidgetTest, FailedReadsReachTheCaller)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // Makes accesses to the status register fail. Each call below depends on that register,
    // including the one for the whole configuration.
    board.io.failing.insert(cStatus);
    VLK4SDIInputStatus status;
    EXPECT_EQ(-2, board.block.GetInputStatus(status));
    VLK4SDIInRxm rxm = VLK4_SDIInRxm_1000;
    EXPECT_EQ(-2, board.block.GetVideoRxm(rxm));
    EXPECT_EQ(VLK4_SDIInRxm_Unknown, rxm);
    VLK4VideoRate rate = VLK4_VideoRate_2500;
    EXPECT_EQ(-2, board.block.GetFrameRate(rate));
    EXPECT_EQ(VLK4_VideoRate_Unknown, rate);
    VLK4SDIIOMode mode = VLK4_SDIIOMode_HD;
    EXPECT_EQ(-2, board.block.GetDetectedMode(mode));
    EXPECT_EQ(VLK4_SDIIOMode_NotDetermined, mode);
    VLK4SDIIO3GLevel level = VLK4_SDIIO3GLevel_A;
    EXPECT_EQ(-2, board.block.GetDetected3GLevel(level));
    EXPECT_EQ(VLK4_SDIIO3GLevel_NotDetermined, level);
    VLK4VideoConfiguration configuration;
    // The null transport is not what causes this result: -2 is the same failed read that the other
    // calls report.
    EXPECT_EQ(-2, board.block.GetVideoConfiguration(&configuration, nullptr));
}

// The feature table gives this device four inputs, so instance 3 is the last that initialises.
TEST(VLK4SDIInputWidgetTest, InstancesPastTheFeatureAreAbsent)
{
    Board fourth(3);
    EXPECT_TRUE(fourth.initialized);
    Board fifth(4);
    EXPECT_FALSE(fifth.initialized);
    VLK4SDIInputWidget block;
    // The flag on the board does not show which step failed. A second block on the same control
    // proves that it is the block that refuses instance 4, and that the answer is -12, absent, and
    // not a failed read.
    EXPECT_EQ(-12, block.Initialize(&fifth.control, 4));
}

} // namespace
