// The HDMI input block through the program's transport and the driver, the Kelpo's block on the simulated
// board with a simulated receiver on its two I2C masters and the FPGA's measurement words: the chip's load
// tables row for row, raster recognition from the detect patterns and the FPGA parameters of every format,
// the standard change handled alone, colour conversion, timings and frequencies worked out from CEA-861 and
// VESA rasters, the InfoFrame and register dumps, and what happens without an input.

#include "vlk4/widgets/VLK4HDMIInWidget.h"

#include "platform/sim/peers/SimHDMIReceiverPeer.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4KelpoDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Where the Kelpo's table places the block.
constexpr uint32_t kBlock = 1024;
constexpr uint32_t kWord2 = kBlock + 2;
constexpr uint32_t kWord12 = kBlock + 12;
// Loaded into registers beforehand, so that a word still holding it afterwards was left alone by
// the block.
constexpr uint32_t kMarker = 0x5A5A5A5A;

using Access = SimLoggingI2cChipPeer::Access;
using Raster = SimHDMIReceiverPeer::Raster;
using Measurement = SimHDMIReceiverPeer::Measurement;

// The first member is the read flag, so false makes this an expected write. The tests compare such
// entries with the chip's log.
constexpr Access W(uint8_t reg, uint8_t value)
{
    return {false, reg, value};
}

// CEA-861 and VESA rasters as the chip measures them (vertical counts of the first field).
constexpr Raster k1080i = {2200, 1920, 88, 44, 562, 540, 20, 2, true, true, true, 0};
constexpr Raster k576i = {864, 720, 12, 63, 312, 288, 22, 2, true, false, false, 0};
constexpr Raster k1280x1024 = {1688, 1280, 48, 112, 1066, 1024, 41, 1, false, true, true, 0};

// 74.25/1.001 MHz, 27 MHz and 108 MHz in the FPGA's steps of 51.4984131 Hz; frame periods at 27 MHz.
constexpr Measurement k1080iMeasured = {4, 0, true, true, true, 1440337, 900900};
// 524288 steps of 51.4984131 Hz make 27 MHz, and 27 MHz / 1080000 gives 25 frames per second.
constexpr Measurement k576iMeasured = {5, 3, true, true, false, 524288, 1080000};
// A computer raster has no standard code (7) the FPGA knows.
constexpr Measurement k1280x1024Measured = {1, 7, true, true, true, 2097152, 449850};

class VLK4HDMIInWidgetTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests use mBlock without
    // checking it again.
    void SetUp() override
    {
        ASSERT_TRUE(mKelpo.opened);
        mBlock = mKelpo.Get<VLK4HDMIInWidget>(VLK4_WidgetType_HDMIIn);
        ASSERT_NE(nullptr, mBlock);
        // The receiver is attached once the board is open, at the same base word as the block, so
        // that the driver's I2C traffic and the measurement words meet in one place.
        mChip = SimHDMIReceiverPeer::Install(mKelpo.Registers(), kBlock);
    }

    std::vector<Access> WritesA() const { return mChip->PortA().WriteLog(); }

    // The port-B control words since the last call: the read cycle off before port A is written, and on
    // again after.
    std::vector<uint32_t> PortBWords()
    {
        // The master's log keeps growing, so mSeenB marks how far it has been handed out. Each
        // call returns what was added since the previous one; a test that skips a call finds the
        // earlier words in its next result.
        std::vector<uint32_t> words = mChip->MasterB()->ControlWords();
        std::vector<uint32_t> fresh(words.begin() + static_cast<long>(mSeenB), words.end());
        mSeenB = words.size();
        return fresh;
    }

    // The sense is inverted: the set-up bit being set means that the read cycle is stopped.
    static bool ReadsOff(uint32_t word) { return (word & SimI2cMasterPeer::cSetUp) != 0; }

    // Takes a word number within the block, whereas kWord12 is already an absolute address for
    // Peek and Poke.
    uint32_t Word(uint32_t word) { return mKelpo.Peek(kBlock + word); }

    // An HDMI 1080i 29.97 source with its clock, the standard and then the format taken in.
    void Lock1080i()
    {
        mChip->SetRaster(k1080i);
        mChip->SetMeasurement(k1080iMeasured);
        mChip->SetLink(true, true, 23);
        bool changed = false;
        // 2 is the success status throughout these tests, and failures are negative. Two updates
        // are needed because the first handles just the change of standard and the second takes in
        // the format.
        ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
        ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
    }

    // The nominal frequency of the VESA timing, or the measured one when there is none (0).
    static double Standardised(uint32_t format, double measured)
    {
        // The expected value comes from the same VESA table the driver uses, so these tests check
        // which timing is chosen rather than the frequency stored for it. The 1280x1024 test pins
        // one of those frequencies to a number.
        return format == 0 ? measured
                           : VLK4VesaConfiguration::GetVFrequency(static_cast<VLK4VesaFormat>(format));
    }

    // Declared before mChip and so destroyed after it: the board is still there when the fixture
    // lets go of the receiver installed on its registers. mBlock is a plain pointer obtained from
    // the board, and the fixture does not delete it.
    VLK4ProductOnBoard<VLK4KelpoDevice> mKelpo{"Pemto", VLK4_DeviceType_Kelpo};
    VLK4HDMIInWidget* mBlock = nullptr;
    std::shared_ptr<SimHDMIReceiverPeer> mChip;
    size_t mSeenB = 0;
};

// The row count in the table's type has to agree with the rows listed. A missing row would be
// filled with zeros and turn up as an expected write of 0 to register 0x00.
TEST_F(VLK4HDMIInWidgetTest, TheInitialisationTableGoesToPortAInOrderWithPortBsReadsOff)
{
    // clang-format off
    const uint8_t table[90][2] = {
        {0x16, 0x00}, {0xE3, 0xE5}, {0x24, 0x00}, {0x25, 0x00}, {0x26, 0x00}, {0xA0, 0xC0}, {0xB5, 0x07},
        {0x20, 0x00}, {0xC4, 0xF8}, {0xC6, 0x05}, {0xA0, 0x00}, {0xA2, 0x50}, {0xC3, 0x09}, {0x11, 0x04},
        {0x11, 0x00}, {0x11, 0x01}, {0x10, 0x11}, {0x11, 0x04}, {0x12, 0x00}, {0x13, 0x00}, {0x16, 0x00},
        {0x17, 0x07}, {0x18, 0x00}, {0x19, 0x00}, {0x1A, 0x80}, {0x20, 0x00}, {0x21, 0x00}, {0x22, 0x38},
        {0x23, 0x00}, {0x24, 0x00}, {0x25, 0x00}, {0x26, 0x00}, {0x31, 0x00}, {0x32, 0x00}, {0x33, 0x00},
        {0x34, 0xA0}, {0x35, 0x01}, {0x36, 0x80}, {0x37, 0x00}, {0x3E, 0x10}, {0x3F, 0x00}, {0x40, 0x03},
        {0x41, 0xFF}, {0x42, 0xF3}, {0x43, 0x3F}, {0x44, 0x17}, {0x45, 0xFF}, {0x46, 0xFF}, {0x47, 0x07},
        {0x50, 0xEC}, {0x51, 0xEC}, {0x52, 0x28}, {0x53, 0x20}, {0x80, 0x00}, {0x81, 0x00}, {0x82, 0x00},
        {0x83, 0x00}, {0x84, 0x00}, {0x85, 0x03}, {0x86, 0x00}, {0x87, 0x80}, {0x88, 0x10}, {0x89, 0x80},
        {0x8A, 0x00}, {0xA0, 0x00}, {0xA1, 0xDF}, {0xA2, 0x50}, {0xA3, 0x00}, {0xA4, 0x00}, {0xA5, 0x00},
        {0xA9, 0x00}, {0xAA, 0x00}, {0xAB, 0x00}, {0xB3, 0x01}, {0xB4, 0x92}, {0xBC, 0x00}, {0xC1, 0x55},
        {0xC3, 0x09}, {0xC4, 0xF8}, {0xB5, 0x07}, {0xC6, 0x1D}, {0xCC, 0x20}, {0xCD, 0x00}, {0xCE, 0x00},
        {0xE2, 0x0C}, {0xE5, 0x51}, {0xE6, 0x8C}, {0xE7, 0x44}, {0xEC, 0x00}, {0x17, 0x07},
    };
    // clang-format on
    ASSERT_EQ(2, mBlock->InitializeHardware());
    // The order matters as well as the values. Register 0x11 alone is written four times, with
    // 0x04, 0x00, 0x01 and 0x04, so the whole log is compared in sequence rather than the final
    // value of each register.
    std::vector<Access> expected;
    for (const auto& item : table)
    {
        expected.push_back(W(item[0], item[1]));
    }
    EXPECT_EQ(expected, WritesA());
    EXPECT_TRUE(mChip->PortB().WriteLog().empty());
    const std::vector<uint32_t> words = PortBWords();
    // Exactly two words for 90 writes: port B's reads are stopped once before the table and
    // started once after it, not around each row.
    ASSERT_EQ(2u, words.size());
    EXPECT_TRUE(ReadsOff(words[0]));
    EXPECT_FALSE(ReadsOff(words[1]));
}

// Port B's reads have to come back on the failure path too, or a failed write to port A would also
// leave port B without its read cycle.
TEST_F(VLK4HDMIInWidgetTest, AFailingTableOrResetLeavesPortBsReadsOn)
{
    // Port A's bus never frees: the table fails, and so do the reset pulses.
    mChip->MasterA()->SetBusBusyStuck(true);
    EXPECT_EQ(-2, mBlock->InitializeHardware());
    std::vector<uint32_t> words = PortBWords();
    ASSERT_EQ(2u, words.size());
    EXPECT_TRUE(ReadsOff(words[0]));
    EXPECT_FALSE(ReadsOff(words[1]));
    // The call's result is not looked at here; the evidence is the new pair of control words,
    // which shows that the reset stops and restarts port B's reads by itself.
    mBlock->ResetInputDetection();
    words = PortBWords();
    ASSERT_EQ(2u, words.size());
    EXPECT_FALSE(ReadsOff(words[1]));
    // Covers both the table and the reset: with the bus held busy, no write reached the chip.
    EXPECT_TRUE(WritesA().empty());
}

TEST_F(VLK4HDMIInWidgetTest, ColourConversionLoadsRowForRow)
{
    // One load: the three chip registers 0x80, 0x81 and 0x83, and the conversion bit in the FPGA's
    // word 12, for a colour space in SD or HD.
    struct Row
    {
        VLK4HDMIInColorspace colorspace;
        bool sd;
        uint8_t r80;
        uint8_t r81;
        uint8_t r83;
        // Expected bit 0 of word 12: 1 when a conversion is loaded, 0 for 4:2:2, which needs none
        // and clears the three chip registers.
        uint32_t converts;
    };
    // In the RGB rows, bit 4 of register 0x80 separates HD from SD and bit 1 separates full from
    // limited range: 0x01, 0x11, 0x03, 0x13. 4:4:4 shares 0x81 = 0x09 with them but leaves the
    // other two registers at 0.
    const Row rows[] = {
        {VLK4_HDMIInColorspace_RGBLimited, true, 0x01, 0x09, 0x02, 1},
        {VLK4_HDMIInColorspace_RGBLimited, false, 0x11, 0x09, 0x02, 1},
        {VLK4_HDMIInColorspace_RGBFull, true, 0x03, 0x09, 0x02, 1},
        {VLK4_HDMIInColorspace_RGBFull, false, 0x13, 0x09, 0x02, 1},
        {VLK4_HDMIInColorspace_YCbCr422, true, 0x00, 0x00, 0x00, 0},
        {VLK4_HDMIInColorspace_YCbCr422, false, 0x00, 0x00, 0x00, 0},
        {VLK4_HDMIInColorspace_YCbCr444, false, 0x00, 0x09, 0x00, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.colorspace << " " << row.sd);
        mChip->PortA().ClearLog();
        // Bit 0 starts as the opposite of what is expected while the other bits hold a known
        // pattern. With converts = 1 the word goes from 0xFFFFFFF0 to 0xFFFFFFF1, which proves
        // both that the bit is written and that its neighbours survive. Bit 4 of this word is in
        // use elsewhere, for repeated pixels.
        mKelpo.Poke(kWord12, 0xFFFFFFF0u | (row.converts ^ 1));
        ASSERT_EQ(2, mBlock->SetInputColorspace(row.colorspace, row.sd));
        EXPECT_EQ((std::vector<Access>{W(0x80, row.r80), W(0x81, row.r81), W(0x83, row.r83)}), WritesA());
        EXPECT_EQ(0xFFFFFFF0u | row.converts, mKelpo.Peek(kWord12));
        VLK4HDMIInColorspace loaded = VLK4_HDMIInColorspace_Unknown;
        ASSERT_EQ(2, mBlock->GetInputColorspace(loaded));
        // The chip's registers tell the limited-range RGB and 4:2:2 loads apart from the others only.
        EXPECT_EQ(row.colorspace, loaded);
    }
    // A refused colour space must have no partial effect, so the chip's log is emptied and word 12
    // is marked first. The raw value 5 is turned down just as Unknown is.
    mChip->PortA().ClearLog();
    mKelpo.Poke(kWord12, kMarker);
    EXPECT_EQ(-4, mBlock->SetInputColorspace(VLK4_HDMIInColorspace_Unknown, false));
    EXPECT_EQ(-4, mBlock->SetInputColorspace(static_cast<VLK4HDMIInColorspace>(5), true));
    EXPECT_TRUE(WritesA().empty());
    EXPECT_EQ(kMarker, mKelpo.Peek(kWord12));
}

// One recognisable format: the receiver's detect bytes, the FPGA's codes and what it is given.
struct FormatCase
{
    VLK4VideoFormat format;
    uint32_t standardCode;
    // The raster alone cannot separate rates such as 59.94 and 60, whose detect bytes are
    // identical in the table, so this code decides between them: 2 for 5994 and 1 for 6000.
    uint32_t rateCode;
    // Mostly low byte before high byte. For 1080i, 0x32 0x02 is a V total of 562, 0x80 0x07 is
    // 1920 active pixels and 0x1C 0x02 is 540 active lines; 0x14 is 20 sync and back porch lines,
    // 0x02 the front porch, and 0x2C 0x00 an H sync of 44.
    std::array<uint8_t, 10> standardBytes; // 0x73-0x7A, 0x7C, 0x7D
    // H total and the low byte of the H front porch, which separate formats of one standard. 0x98
    // 0x08 is 2200, and 0x58 is 88. The front porch of 440 at 1280x720p_5000 is 0x1B8 and shows up
    // here as 0xB8.
    std::array<uint8_t, 3> formatBytes;    // 0x71, 0x72, 0x7B
    // The numbers follow from the raster. For 1280x720p_6000, H total 1650 x 25 lines - front
    // porch 110 + 1 = 41141, and 1650 x 720 = 1188000. Progressive formats leave words 6 and 8 at
    // 0. In interlaced formats word 6 is word 5 plus half a line: 43913 + 1100 = 45013.
    std::array<uint32_t, 4> params;        // words 5 to 8
    uint32_t b;
    uint32_t c;
    // Expected in the two lowest bits of word 2: 1 for the SD formats, 2 for 1080p at 50 and
    // above, and 0 for the rest of the table. The block also puts 1 there when no format matches,
    // so 1 alone does not mean SD.
    uint32_t rateClass;
    // Goes into the chip as bit 2 of register 0x70 and is expected back in bit 24 of word 2.
    bool interlaced;
};

// clang-format off
const FormatCase kFormats[] = {
    {VLK4_VideoFormat_720x486i_2997, 2, 4, {0x06, 0x01, 0xD0, 0x02, 0xF0, 0x00, 0x12, 0x04, 0x3E, 0x00}, {0x5A, 0x03, 0x13}, {27419, 28277, 418704, 416988}, 238, 1440, 1, true},
    {VLK4_VideoFormat_720x576i_2500, 3, 5, {0x38, 0x01, 0xD0, 0x02, 0x20, 0x01, 0x16, 0x02, 0x3F, 0x00}, {0x60, 0x03, 0x0C}, {37993, 38857, 497664, 497664}, 264, 1440, 1, true},
    {VLK4_VideoFormat_1280x720p_5000, 1, 8, {0xEE, 0x02, 0x00, 0x05, 0xD0, 0x02, 0x19, 0x05, 0x28, 0x00}, {0xBC, 0x07, 0xB8}, {49061, 0, 1425600, 0}, 260, 1280, 0, false},
    {VLK4_VideoFormat_1280x720p_5994, 1, 2, {0xEE, 0x02, 0x00, 0x05, 0xD0, 0x02, 0x19, 0x05, 0x28, 0x00}, {0x72, 0x06, 0x6E}, {41141, 0, 1188000, 0}, 260, 1280, 0, false},
    {VLK4_VideoFormat_1280x720p_6000, 1, 1, {0xEE, 0x02, 0x00, 0x05, 0xD0, 0x02, 0x19, 0x05, 0x28, 0x00}, {0x72, 0x06, 0x6E}, {41141, 0, 1188000, 0}, 260, 1280, 0, false},
    {VLK4_VideoFormat_1920x1080i_2500, 0, 5, {0x32, 0x02, 0x80, 0x07, 0x1C, 0x02, 0x14, 0x02, 0x2C, 0x00}, {0x50, 0x0A, 0x10}, {52273, 53593, 1425600, 1425600}, 192, 1920, 0, true},
    {VLK4_VideoFormat_1920x1080i_2997, 0, 4, {0x32, 0x02, 0x80, 0x07, 0x1C, 0x02, 0x14, 0x02, 0x2C, 0x00}, {0x98, 0x08, 0x58}, {43913, 45013, 1188000, 1188000}, 192, 1920, 0, true},
    {VLK4_VideoFormat_1920x1080i_3000, 0, 3, {0x32, 0x02, 0x80, 0x07, 0x1C, 0x02, 0x14, 0x02, 0x2C, 0x00}, {0x98, 0x08, 0x58}, {43913, 45013, 1188000, 1188000}, 192, 1920, 0, true},
    {VLK4_VideoFormat_1920x1080p_2398, 4, 7, {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00}, {0xBE, 0x0A, 0x7E}, {112113, 0, 2970000, 0}, 192, 1920, 0, false},
    {VLK4_VideoFormat_1920x1080p_2400, 4, 6, {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00}, {0xBE, 0x0A, 0x7E}, {112113, 0, 2970000, 0}, 192, 1920, 0, false},
    {VLK4_VideoFormat_1920x1080p_2500, 4, 5, {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00}, {0x50, 0x0A, 0x10}, {107713, 0, 2851200, 0}, 192, 1920, 0, false},
    {VLK4_VideoFormat_1920x1080p_2997, 4, 4, {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00}, {0x98, 0x08, 0x58}, {90113, 0, 2376000, 0}, 192, 1920, 0, false},
    {VLK4_VideoFormat_1920x1080p_3000, 4, 3, {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00}, {0x98, 0x08, 0x58}, {90113, 0, 2376000, 0}, 192, 1920, 0, false},
    {VLK4_VideoFormat_1920x1080p_5000, 4, 8, {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00}, {0x50, 0x0A, 0x10}, {107713, 0, 2851200, 0}, 192, 1920, 2, false},
    {VLK4_VideoFormat_1920x1080p_5994, 4, 2, {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00}, {0x98, 0x08, 0x58}, {90113, 0, 2376000, 0}, 192, 1920, 2, false},
    {VLK4_VideoFormat_1920x1080p_6000, 4, 1, {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00}, {0x98, 0x08, 0x58}, {90113, 0, 2376000, 0}, 192, 1920, 2, false},
};
// clang-format on

void PokeDetect(SimLoggingI2cChipPeer& port, const std::array<uint8_t, 10>& standard,
                const std::array<uint8_t, 3>& format, bool interlaced)
{
    // Paired by position with the bytes in standardBytes. 0x7B is passed over because it belongs
    // to the format bytes, so the addresses are not one continuous run and cannot be computed from
    // the index.
    const uint8_t standardRegs[] = {0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7C, 0x7D};
    for (size_t i = 0; i < standard.size(); i++)
    {
        port.Poke(standardRegs[i], standard[i]);
    }
    port.Poke(0x71, format[0]);
    port.Poke(0x72, format[1]);
    port.Poke(0x7B, format[2]);
    port.Poke(0x70, interlaced ? 0x04 : 0x00);
}

TEST_F(VLK4HDMIInWidgetTest, EveryFormatIsRecognisedFromItsPatternsAndProgrammedRowForRow)
{
    // Stops a row from being dropped or added unnoticed, since the loop below would pass with
    // fewer formats.
    static_assert(std::size(kFormats) == 16);
    for (const FormatCase& row : kFormats)
    {
        SCOPED_TRACE(row.format);
        // A new block for each row. A block remembers the standard it saw last, and neighbouring
        // rows share theirs, so a reused one would not report a change on the first update.
        VLK4HDMIInWidget block;
        ASSERT_EQ(2, block.Initialize(mKelpo.Control(), 0));
        PokeDetect(mChip->PortA(), row.standardBytes, row.formatBytes, row.interlaced);
        mChip->SetMeasurement({row.rateCode, row.standardCode, true, true, true, 0, 0});
        // The marker in words 5 to 8 shows whether the parameters have been written yet; the first
        // update has to leave word 5 as it is.
        for (uint32_t word = 2; word <= 8; word++)
        {
            mKelpo.Poke(kBlock + word, kMarker);
        }
        bool changed = false;
        // The new standard alone first.
        ASSERT_EQ(2, block.PeriodicUpdate(changed));
        EXPECT_TRUE(changed);
        EXPECT_EQ(kMarker, Word(5));
        // Starts from a format that no row uses, so reading Unknown proves that the call stored a
        // result rather than leaving the variable untouched.
        VLK4VideoFormat format = VLK4_VideoFormat_1280x720p_2400;
        ASSERT_EQ(2, block.GetVideoFormat(format));
        EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
        // Then the format.
        ASSERT_EQ(2, block.PeriodicUpdate(changed));
        EXPECT_FALSE(changed);
        ASSERT_EQ(2, block.GetVideoFormat(format));
        EXPECT_EQ(row.format, format);
        // The shifts bind tighter than the masks: word2 >> 8 & 0x7 takes bits 8 to 10. The rate
        // code sits in bits 16 to 19.
        const uint32_t word2 = Word(2);
        EXPECT_EQ(row.rateClass, word2 & 0x3);
        EXPECT_EQ(row.standardCode, word2 >> 8 & 0x7);
        EXPECT_EQ(row.rateCode, word2 >> 16 & 0xF);
        EXPECT_EQ(row.interlaced ? 1u : 0u, word2 >> 24 & 1);
        EXPECT_EQ(row.b, Word(3) & 0xFFFF);
        EXPECT_EQ(row.c, Word(4) & 0xFFFF);
        // All four words are compared, including the zeros of the progressive rows. Those words
        // held the marker, so a parameter that was skipped would show.
        for (uint32_t i = 0; i < 4; i++)
        {
            EXPECT_EQ(row.params[i], Word(5 + i)) << "word " << 5 + i;
        }
    }
}

TEST_F(VLK4HDMIInWidgetTest, EachFieldsCountsMatchTheInterlacedPatterns)
{
    // The V total of either field and either front porch, in every mixture, for each interlaced standard.
    struct Case
    {
        VLK4VideoFormat format;
        // Replaces the low byte of the V total. The high byte can stay, since both fields share
        // it: 562 is 0x232 and 563 is 0x233; 312 is 0x138 and 313 is 0x139.
        uint8_t vTotal;
        uint8_t vFrontPorch;
    };
    const Case cases[] = {
        {VLK4_VideoFormat_1920x1080i_2997, 0x33, 0x02}, // the odd field's 563 lines: stdRegs1080i_a
        {VLK4_VideoFormat_1920x1080i_2997, 0x32, 0x03}, {VLK4_VideoFormat_1920x1080i_2997, 0x33, 0x03},
        {VLK4_VideoFormat_720x576i_2500, 0x39, 0x03},   {VLK4_VideoFormat_720x576i_2500, 0x38, 0x03},
        {VLK4_VideoFormat_720x486i_2997, 0x07, 0x05},   {VLK4_VideoFormat_720x486i_2997, 0x07, 0x04},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.format << " " << int(c.vTotal) << " " << int(c.vFrontPorch));
        const FormatCase* row = nullptr;
        for (const FormatCase& candidate : kFormats)
        {
            // Picks the table row with the same format, of which there is one for each case. The
            // check after the loop catches a case whose format is missing from the table.
            row = candidate.format == c.format ? &candidate : row;
        }
        ASSERT_NE(nullptr, row);
        // A copy, so that the two changed bytes do not leak into the shared table.
        std::array<uint8_t, 10> bytes = row->standardBytes;
        bytes[0] = c.vTotal;
        bytes[7] = c.vFrontPorch;
        VLK4HDMIInWidget block;
        ASSERT_EQ(2, block.Initialize(mKelpo.Control(), 0));
        PokeDetect(mChip->PortA(), bytes, row->formatBytes, true);
        mChip->SetMeasurement({row->rateCode, row->standardCode, true, true, true, 0, 0});
        bool changed = false;
        ASSERT_EQ(2, block.PeriodicUpdate(changed));
        ASSERT_EQ(2, block.PeriodicUpdate(changed));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        ASSERT_EQ(2, block.GetVideoFormat(format));
        EXPECT_EQ(c.format, format);
    }
}

TEST_F(VLK4HDMIInWidgetTest, A576iSourceRepeatsPixelsFirstAndIsProgrammedOnTheNextUpdate)
{
    mChip->SetRaster(k576i);
    mChip->SetMeasurement(k576iMeasured);
    // Cleared rather than marked, because the checks below look for exact values and for a word 5
    // that is still 0 after the first update.
    for (uint32_t word = 2; word <= 8; word++)
    {
        mKelpo.Poke(kBlock + word, 0);
    }
    mKelpo.Poke(kWord12, 0);
    bool changed = false;
    ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
    EXPECT_TRUE(changed);
    // The initialisation table loads 0x07 into this register, so repeating pixels adds bit 4. The
    // write has to be the update's only one to port A.
    EXPECT_EQ((std::vector<Access>{W(0x17, 0x17)}), WritesA());
    // Word 12 started at 0 and ends with nothing but bit 4, the FPGA's side of the pixel
    // repetition.
    EXPECT_EQ(0x10u, mKelpo.Peek(kWord12));
    EXPECT_EQ(0u, Word(5));
    // The chip's port A was written with port B's reads off.
    const std::vector<uint32_t> words = PortBWords();
    ASSERT_EQ(2u, words.size());
    EXPECT_TRUE(ReadsOff(words[0]));
    EXPECT_FALSE(ReadsOff(words[1]));

    ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
    EXPECT_FALSE(changed);
    // The repeated pixels double the horizontal counts: a line is 2 x 864 = 1728 and the front
    // porch 24. So 1728 x 22 - 24 + 1 = 37993, half a line more is 38857, and 1728 x 288 = 497664
    // for each field.
    EXPECT_EQ(37993u, Word(5));
    EXPECT_EQ(38857u, Word(6));
    EXPECT_EQ(497664u, Word(7));
    EXPECT_EQ(497664u, Word(8));
    VLK4VideoConfiguration config;
    ASSERT_EQ(2, mBlock->GetVideoConfiguration(&config));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    config.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_720x576i_2500, format);
    bool detected = false;
    ASSERT_EQ(2, mBlock->GetInputDetected(detected));
    EXPECT_TRUE(detected);
}

TEST_F(VLK4HDMIInWidgetTest, ActiveTimingThatNoPatternMatchesIsMarkedAndTheFormatStaysNone)
{
    // A fatal assertion inside a helper returns from the helper alone, so without this wrapper the
    // test would go on with an unlocked input.
    ASSERT_NO_FATAL_FAILURE(Lock1080i());
    bool changed = false;
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, mBlock->GetVideoFormat(format));
    ASSERT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);
    EXPECT_EQ(0u, Word(2) & 3);

    // The same standard with a V total no pattern has.
    Raster odd = k1080i;
    // Only the receiver's raster changes; the FPGA still reports the 1080i code. The update
    // therefore sees no new standard and goes straight to the format lookup, which has to fail and
    // drop the format it had found before.
    odd.vTotal = 600;
    mChip->SetRaster(odd);
    mChip->PortA().ClearLog();
    ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(1u, Word(2) & 3);
    ASSERT_EQ(2, mBlock->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    // With the clock present, the chip's input detection is reset.
    const std::vector<Access> writes = WritesA();
    // Only the first two writes are fixed, as others may follow in the same update. 0x1E followed
    // by 0x04 is a pulse: register 0x12 ends at 0x04, the same value that closes the S/PDIF reset.
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(W(0x12, 0x1E), writes[0]);
    EXPECT_EQ(W(0x12, 0x04), writes[1]);
}

TEST_F(VLK4HDMIInWidgetTest, NoSignalFailsTheUpdateBeforeTheDetectRegistersAreRead)
{
    mChip->SetNoSignal();
    mChip->PortA().ClearLog();
    // Starts as true so that the failing update has to clear it; a caller that ignores the status
    // still sees no change.
    bool changed = true;
    EXPECT_EQ(-2, mBlock->PeriodicUpdate(changed));
    EXPECT_FALSE(changed);
    // The full log with reads and writes, because what matters is that these registers are not
    // even read once the signal is known to be missing.
    for (const Access& access : mChip->PortA().Log())
    {
        EXPECT_FALSE(access.reg >= 0x71 && access.reg <= 0x7D) << int(access.reg);
    }
    VLK4VideoStandard standard = VLK4_VideoStandard_1080p;
    EXPECT_EQ(-2, mBlock->GetVideoStandard(standard));
    EXPECT_EQ(VLK4_VideoStandard_Unknown, standard);
    VLK4VideoRate rate = VLK4_VideoRate_2500;
    // The two getters report a missing signal differently: the standard comes with -2, while the
    // frame rate succeeds with Unknown. A caller has to look at the rate itself, not just at the
    // status.
    EXPECT_EQ(2, mBlock->GetFrameRate(rate));
    EXPECT_EQ(VLK4_VideoRate_Unknown, rate);
}

TEST_F(VLK4HDMIInWidgetTest, ADVIComputerRasterIsFullRangeRGBAndItsStandardVFrequency)
{
    mChip->SetRaster(k1280x1024);
    mChip->SetMeasurement(k1280x1024Measured);
    mChip->SetLink(false, true, 16); // 1728 / 16 = 108 MHz
    bool changed = true;
    ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
    // Standard code 7 does not count as a new standard for a block that has none yet, so nothing
    // is reported although the update succeeds.
    EXPECT_FALSE(changed);
    EXPECT_EQ(1u, Word(2) & 3);
    VLK4HDMIInColorspace colorspace = VLK4_HDMIInColorspace_Unknown;
    ASSERT_EQ(2, mBlock->GetInputColorspace(colorspace));
    // The test makes no call to set the colour space: the update alone has chosen and loaded it
    // for the DVI source, including the conversion bit checked in word 12.
    EXPECT_EQ(VLK4_HDMIInColorspace_RGBFull, colorspace);
    EXPECT_EQ(1u, mKelpo.Peek(kWord12) & 1);
    VLK4HDMIInVideoFormatType type = VLK4_HDMIInVideoFormatType_Unknown;
    ASSERT_EQ(2, mBlock->GetDetectedVideoFormatType(type));
    EXPECT_EQ(VLK4_HDMIInVideoFormatType_Computer, type);
    VLK4HDMIInDVIvsHDMI kind = VLK4_HDMIInDVIvsHDMI_NoInput;
    ASSERT_EQ(2, mBlock->GetDVIvsHDMI(kind));
    EXPECT_EQ(VLK4_HDMIInDVIvsHDMI_DVI, kind);

    // 108 MHz over 1688 x 1066 is 60.0197 Hz; VESA's 1280x1024 at 60 Hz says 60.02.
    double hz = 0;
    ASSERT_EQ(2, mBlock->GetDetectedVFrequency(hz));
    EXPECT_NEAR(60.0197, hz, 0.0005);
    ASSERT_EQ(2, mBlock->GetDetectedStandardizedVFrequency(hz));
    EXPECT_DOUBLE_EQ(VLK4VesaConfiguration::GetVFrequency(static_cast<VLK4VesaFormat>(24)), hz);
    EXPECT_NEAR(60.02, hz, 1e-9);
    double kHz = 0;
    ASSERT_EQ(2, mBlock->GetDetectedHFrequency(kHz));
    EXPECT_NEAR(63.981, kHz, 0.001);
    double mHz = 0;
    ASSERT_EQ(2, mBlock->GetDetectedPixelFrequency(mHz));
    // Can be compared exactly, as 1728 / 16 has no remainder. The FPGA's figure below is a count
    // times a rounded step size, 2097152 x 51.4984131 Hz, and so gets a tolerance.
    EXPECT_DOUBLE_EQ(108.0, mHz);
    ASSERT_EQ(2, mBlock->GetFPGADetectedPixelFrequency(mHz));
    EXPECT_NEAR(108.0, mHz, 1e-6);

    VLK4VesaConfiguration vesa;
    ASSERT_EQ(2, mBlock->GetDetectedVesaConfig(vesa));
    VLK4VesaFormat best = VLK4_VesaFormat_Unknown;
    ASSERT_EQ(2, vesa.GetVesaFormat(best));
    EXPECT_EQ(24u, best);
    uint32_t value = 0;
    vesa.GetHFrontPorchPixels(value);
    EXPECT_EQ(48u, value);
    vesa.GetVSyncLines(value, false);
    EXPECT_EQ(1u, value);
    vesa.GetVTotalLines(value, false);
    EXPECT_EQ(1066u, value);
    VLK4VesaProtocol protocol = VLK4_VesaProtocol_Unknown;
    vesa.GetProtocol(protocol);
    EXPECT_EQ(VLK4_VesaProtocol_DVI, protocol);
    VLK4VesaRGBQuantization quantization = VLK4_VesaRGBQuantization_Unknown;
    vesa.GetRGBQuantization(quantization);
    EXPECT_EQ(VLK4_VesaRGBQuantization_Full, quantization);
}

TEST_F(VLK4HDMIInWidgetTest, ComputerRastersAreStandardisedByTheirFrequencyBands)
{
    struct Case
    {
        uint16_t width;
        uint16_t height;
        double measured;
        bool hPositive;
        uint32_t format; // 0: the measured frequency stays
    };
    // Size alone does not settle the format. 640x480 goes to 1 or 4 by frequency, and 1280x768 at
    // 59.87 Hz to 15 or 16 by the H sync polarity. A known size outside its bands, such as
    // 1152x864 at 60 Hz, and an unknown size, such as 1366x768, keep the measured value.
    const Case cases[] = {
        {640, 480, 59.94, true, 1},     {640, 480, 85.0, true, 4},    {800, 600, 56.25, true, 5},
        {800, 600, 72.19, true, 7},     {1024, 768, 70.07, true, 11}, {1152, 864, 75.0, true, 14},
        {1152, 864, 60.0, true, 0},     {1280, 768, 59.87, true, 15}, {1280, 768, 59.87, false, 16},
        {1280, 960, 85.0, true, 23},    {1360, 768, 60.02, true, 27}, {1360, 768, 50.0, true, 0},
        {1400, 1050, 59.98, false, 29}, {1600, 1200, 65.0, true, 37}, {1920, 1200, 59.95, true, 45},
        {1920, 1200, 95.0, true, 0},    {1366, 768, 60.0, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.measured);
        // H total x V total of 1000 x 1000: the frequency in hertz is the pixel clock in megahertz.
        const Raster raster = {1000, c.width, 16, 32, 1000, c.height, 20, 3, false, c.hPositive, true, 0};
        mChip->SetRaster(raster);
        // The added 0.5 rounds to the nearest step: 59.94 MHz is 1163919.36 steps and becomes
        // 1163919.
        const auto count = static_cast<uint32_t>(c.measured * 1000000.0 / 51.4984131 + 0.5);
        mChip->SetMeasurement({1, 7, true, true, true, count, 0});
        mChip->SetLink(false, false, 0);
        bool changed = false;
        ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
        // Read back from the block rather than taken from the case. The rounded count makes the
        // frequency differ slightly from c.measured, and where no timing fits, the standardised
        // value has to equal what the block measured.
        double measured = 0;
        ASSERT_EQ(2, mBlock->GetDetectedVFrequency(measured));
        double hz = 0;
        ASSERT_EQ(2, mBlock->GetDetectedStandardizedVFrequency(hz));
        EXPECT_DOUBLE_EQ(Standardised(c.format, measured), hz);
    }
}

TEST_F(VLK4HDMIInWidgetTest, HDMISourcesAreStandardisedByTheirVideoIdentificationCode)
{
    struct Case
    {
        uint8_t vic;
        uint32_t format;
    };
    // Several codes share one timing, such as 2 and 3, or 17 and 18. Codes 1 and 95 have no timing
    // here, so the measured frequency must come back.
    const Case cases[] = {{2, 50},  {3, 50},  {4, 57},  {5, 64},  {6, 49},  {7, 49},  {16, 62}, {17, 52},
                          {18, 52}, {19, 56}, {20, 63}, {21, 51}, {22, 51}, {31, 61}, {32, 58}, {33, 59},
                          {34, 60}, {60, 53}, {61, 54}, {62, 55}, {1, 0},   {95, 0}};
    ASSERT_NO_FATAL_FAILURE(Lock1080i());
    double measured = 0;
    // Measured once before the loop, since the raster and the clock stay at 1080i. Only the code
    // in the InfoFrame varies, which shows that the code and not the raster decides, and that it
    // takes effect without another update.
    ASSERT_EQ(2, mBlock->GetDetectedVFrequency(measured));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.vic));
        // Data byte 4; bit 7 is not part of the code.
        mChip->SetAVIInfoFrame({0x82, 0x02, 0x0D}, {0x40, 0xA8, 0x00, static_cast<uint8_t>(c.vic | 0x80)});
        unsigned char vic = 0;
        ASSERT_EQ(2, mBlock->GetDetectedHdmiVICCode(vic));
        EXPECT_EQ(c.vic, vic);
        double hz = 0;
        ASSERT_EQ(2, mBlock->GetDetectedStandardizedVFrequency(hz));
        EXPECT_DOUBLE_EQ(Standardised(c.format, measured), hz);
    }
}

TEST_F(VLK4HDMIInWidgetTest, AnHDMISourcesColourAndTimingDecoded)
{
    mChip->SetRaster(k1080i);
    mChip->SetMeasurement(k1080iMeasured);
    mChip->SetLink(true, true, 23);
    // YCbCr 4:4:4 (data byte 1 bits 5-7 = 2), BT.709 (byte 2 bits 6-7 = 2), VIC 5, repetition 0.
    mChip->SetAVIInfoFrame({0x82, 0x02, 0x0D}, {0x40, 0xA8, 0x00, 0x05, 0x00});
    bool changed = false;
    ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
    ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
    VLK4HDMIInColorspace colorspace = VLK4_HDMIInColorspace_Unknown;
    ASSERT_EQ(2, mBlock->GetDetectedColorspace(colorspace));
    EXPECT_EQ(VLK4_HDMIInColorspace_YCbCr444, colorspace);
    // The detected colour space above comes from the source's InfoFrame; this one is what the
    // updates loaded into the chip. Both agreeing shows that detection is carried through to the
    // conversion.
    ASSERT_EQ(2, mBlock->GetInputColorspace(colorspace));
    EXPECT_EQ(VLK4_HDMIInColorspace_YCbCr444, colorspace);
    VLK4VesaColorimetry colorimetry = VLK4_VesaColorimetry_Unknown;
    ASSERT_EQ(2, mBlock->GetDetectedColorimetry(colorimetry, false));
    EXPECT_EQ(VLK4_VesaColorimetry_ITU709, colorimetry);
    VLK4HDMIInColorDepth depth = VLK4_HDMIInColorDepth_Unknown;
    ASSERT_EQ(2, mBlock->GetDetectedColorDepth(depth));
    EXPECT_EQ(VLK4_HDMIInColorDepth_8Bit, depth);

    // Both fields of 1080i: 562 and 563 lines, 20 and 21 sync and back porch lines, 2 front porch lines.
    unsigned total = 0;
    unsigned active = 0;
    unsigned front = 0;
    unsigned sync = 0;
    unsigned back = 0;
    ASSERT_EQ(2, mBlock->GetDetectedHTiming(total, active, front, sync, back));
    EXPECT_EQ(2200u, total);
    EXPECT_EQ(1920u, active);
    EXPECT_EQ(88u, front);
    EXPECT_EQ(44u, sync);
    EXPECT_EQ(148u, back);
    unsigned lines = 0;
    // The raster holds the first field's 562 lines. Passing true selects the other field, which
    // has one line more, while its front porch stays at 2 below.
    ASSERT_EQ(2, mBlock->GetDetectedVTotalLines(lines, true));
    EXPECT_EQ(563u, lines);
    ASSERT_EQ(2, mBlock->GetDetectedVTotalLines(lines, false));
    EXPECT_EQ(562u, lines);
    ASSERT_EQ(2, mBlock->GetDetectedVSyncPlusBackPorchLines(lines, true));
    EXPECT_EQ(21u, lines);
    ASSERT_EQ(2, mBlock->GetDetectedVFrontPorchLines(lines, true));
    EXPECT_EQ(2u, lines);
    VLK4VesaSyncPolarity h = VLK4_VesaSyncPolarity_Negative;
    VLK4VesaSyncPolarity v = VLK4_VesaSyncPolarity_Negative;
    ASSERT_EQ(2, mBlock->GetDetectedSyncPolarity(h, v));
    EXPECT_EQ(VLK4_VesaSyncPolarity_Positive, h);
    EXPECT_EQ(VLK4_VesaSyncPolarity_Positive, v);
    // 1728 / 23 MHz: the chip's own coarse measure.
    double mHz = 0;
    ASSERT_EQ(2, mBlock->GetDetectedPixelFrequency(mHz));
    // The divisor is a whole number, so the result moves in large jumps: 23 gives 75.13 and 24
    // would give 72. That is why it differs from the true 74.18 MHz and the tolerance is around
    // 1728 / 23.
    EXPECT_NEAR(75.13, mHz, 0.01);
    double rate = 0;
    // The rate comes out as 27 MHz / 900900 = 29.97, the frame period of the measurement.
    ASSERT_EQ(2, mBlock->GetDetectedFrameRate(rate));
    EXPECT_NEAR(29.97, rate, 0.001);
    VLK4VideoRate videoRate = VLK4_VideoRate_Unknown;
    ASSERT_EQ(2, mBlock->GetDetectedFrameRate(videoRate));
    EXPECT_EQ(VLK4_VideoRate_2997, videoRate);
    VLK4HDMIInHD74vs27Mhz clock = VLK4_HDMIInHD74vs27Mhz_Unknown;
    ASSERT_EQ(2, mBlock->GetHD74vs27Mhz(clock));
    EXPECT_EQ(VLK4_HDMIInHD74vs27Mhz_74, clock);
    bool locked = false;
    ASSERT_EQ(2, mBlock->GetHVLocked(locked));
    EXPECT_TRUE(locked);

    VLK4VesaConfiguration vesa;
    ASSERT_EQ(2, mBlock->GetDetectedVesaConfig(vesa));
    VLK4VesaProtocol protocol = VLK4_VesaProtocol_Unknown;
    vesa.GetProtocol(protocol);
    EXPECT_EQ(VLK4_VesaProtocol_HDMI, protocol);
    VLK4VideoScan scan = VLK4_VideoScan_Unknown;
    vesa.GetVideoScan(scan);
    EXPECT_EQ(VLK4_VideoScan_Interlaced_UpperFirst, scan);
    double ratio = 0;
    vesa.GetPixelAspectRatio(ratio);
    EXPECT_DOUBLE_EQ(1.0, ratio);
}

TEST_F(VLK4HDMIInWidgetTest, LinkStatusBitsDecoded)
{
    ASSERT_NO_FATAL_FAILURE(Lock1080i());
    bool changed = false;
    struct Case
    {
        uint8_t link;
        VLK4HDMIInAudioMode mode;
        // The status is kept per case for the audio mode alone; the layout and deep colour getters
        // have to succeed for every value.
        EKVStatus modeStatus;
        VLK4HDMIInAudioLayout layout;
        VLK4HDMIInDeepColorStatus deep;
    };
    // Bit 0 is set throughout. 0x19 adds bits 3 and 4 for layout 1 and mode 1, and 0x21 adds bit 5
    // for mode 2. 0x41 adds bit 6: deep colour is on, no audio mode fits, and the mode getter
    // fails with -4.
    const Case cases[] = {
        {0x01, VLK4_HDMIInAudioMode_0, 2, VLK4_HDMIInAudioLayout_0, VLK4_HDMIInDeepColorStatus_Off},
        {0x19, VLK4_HDMIInAudioMode_1, 2, VLK4_HDMIInAudioLayout_1, VLK4_HDMIInDeepColorStatus_Off},
        {0x21, VLK4_HDMIInAudioMode_2, 2, VLK4_HDMIInAudioLayout_0, VLK4_HDMIInDeepColorStatus_Off},
        {0x41, VLK4_HDMIInAudioMode_Unknown, -4, VLK4_HDMIInAudioLayout_0, VLK4_HDMIInDeepColorStatus_On},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.link));
        // Written directly into the chip with no update in between, so the getters have to read
        // the register at the time of the call.
        mChip->PortA().Poke(0x15, c.link);
        VLK4HDMIInAudioMode mode = VLK4_HDMIInAudioMode_2;
        EXPECT_EQ(c.modeStatus, mBlock->GetAudioMode(mode));
        EXPECT_EQ(c.mode, mode);
        VLK4HDMIInAudioLayout layout = VLK4_HDMIInAudioLayout_Unknown;
        ASSERT_EQ(2, mBlock->GetAudioLayout(layout));
        EXPECT_EQ(c.layout, layout);
        VLK4HDMIInDeepColorStatus deep = VLK4_HDMIInDeepColorStatus_NoInput;
        ASSERT_EQ(2, mBlock->GetDetectedDeepColor(deep));
        EXPECT_EQ(c.deep, deep);
    }
    // An S/PDIF error is cleared by the next update with the reset register's pair.
    mChip->PortA().Poke(0x32, 0x08);
    bool error = false;
    ASSERT_EQ(2, mBlock->GetAudioSpdifError(error));
    EXPECT_TRUE(error);
    mChip->PortA().ClearLog();
    ASSERT_EQ(2, mBlock->PeriodicUpdate(changed));
    const std::vector<Access> writes = WritesA();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(W(0x12, 0x06), writes[0]);
    EXPECT_EQ(W(0x12, 0x04), writes[1]);
}

TEST_F(VLK4HDMIInWidgetTest, TheAVIDumpSkipsTheRegisterAfterTheHeaderAndStaysWithinItsBound)
{
    mChip->SetAVIInfoFrame({0x82, 0x02, 0x0D}, {0x40, 0xA8, 0x00, 0x05, 0x00});
    // A value that would show up as the fourth byte of the dump if the register after the header
    // were read with the rest.
    mChip->PortB().Poke(0xA3, 0xEE);
    mChip->PortB().ClearLog();
    unsigned char buffer[20] = {};
    ASSERT_EQ(2, mBlock->ReadAVIInfoFrameData(buffer, 0, 5));
    const unsigned char expected[] = {0x82, 0x02, 0x0D, 0x40, 0xA8};
    EXPECT_EQ(0, std::memcmp(expected, buffer, sizeof(expected)));
    std::vector<uint8_t> read;
    for (const Access& access : mChip->PortB().Log())
    {
        // Reads of register 0 are left out of the list, so that it holds just the InfoFrame
        // registers in the order they were fetched.
        if (access.read && access.reg != 0)
        {
            read.push_back(access.reg);
        }
    }
    // Indices 0 to 2 are registers 0xA0 to 0xA2; from index 3 on the register is one further, so
    // index 3 is 0xA4 and index 16 is 0xB1.
    EXPECT_EQ((std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA4, 0xA5}), read);

    // Past index 16 nothing more is read; a first index past it is refused.
    mChip->PortB().ClearLog();
    std::fill(std::begin(buffer), std::end(buffer), 0x77);
    // Five bytes are asked for from index 15 but only 15 and 16 exist. The call succeeds with two
    // bytes, and the filler in buffer[2] shows that nothing was stored past them.
    ASSERT_EQ(2, mBlock->ReadAVIInfoFrameData(buffer, 15, 5));
    EXPECT_EQ(0x77, buffer[2]);
    EXPECT_EQ(-4, mBlock->ReadAVIInfoFrameData(buffer, 17, 1));
    // The sum of these two wraps round in 32 bits, so a bounds test on first index plus count
    // alone could let it through.
    EXPECT_EQ(-4, mBlock->ReadAVIInfoFrameData(buffer, 0xFFFFFFFF, 0xFFFFFFFF));
    EXPECT_EQ(2, mBlock->ReadAVIInfoFrameData(buffer, 0, 0));
    EXPECT_EQ(-6, mBlock->ReadAVIInfoFrameData(nullptr, 0, 1));
    read.clear();
    for (const Access& access : mChip->PortB().Log())
    {
        if (access.read && access.reg != 0)
        {
            read.push_back(access.reg);
        }
    }
    // The log spans all the calls since it was cleared. Two reads in total mean that the refused
    // calls, the null buffer and the count of 0 caused no transfer.
    EXPECT_EQ((std::vector<uint8_t>{0xB0, 0xB1}), read);

    mChip->SetRaster(k1280x1024);
    unsigned char detect[16] = {};
    // Index 1 is register 0x71, so the H total comes first, low byte before high. The count of 100
    // is far beyond the 16-byte array, which relies on the call cutting it to the registers there
    // are.
    ASSERT_EQ(2, mBlock->ReadInputVideoDetectRegisters(detect, 1, 100));
    EXPECT_EQ(0x98, detect[0]); // 1688 = 0x698
    EXPECT_EQ(0x06, detect[1]);
    EXPECT_EQ(-4, mBlock->ReadInputVideoDetectRegisters(detect, 15, 1));
    EXPECT_EQ(-6, mBlock->ReadInputVideoDetectRegisters(nullptr, 0, 1));
}

TEST_F(VLK4HDMIInWidgetTest, TheSPDInfoFrameNeedsItsHeader)
{
    mChip->SetSPDInfoFrame({0x83, 0x01, 0x19}, "EKVMAKER", "Studio Recorder", 0x09);
    // One byte longer than the 8 and 16 characters the fields can hold. EKVMAKER fills all 8, so
    // its terminator cannot come from padding in the frame, and the 'x' filler would expose a
    // missing one.
    unsigned char vendor[9];
    unsigned char product[17];
    std::fill(std::begin(vendor), std::end(vendor), 'x');
    std::fill(std::begin(product), std::end(product), 'x');
    unsigned char source = 0;
    ASSERT_EQ(2, mBlock->ReadSPDInfoFrameData(vendor, product, source));
    EXPECT_EQ(std::string("EKVMAKER"), reinterpret_cast<const char*>(vendor));
    EXPECT_EQ(std::string("Studio Recorder"), reinterpret_cast<const char*>(product));
    EXPECT_EQ(0x09, source);

    // Only the length byte differs, 0x18 for 0x19. The call still returns 2, so callers recognise
    // a missing frame by the emptied strings; the source byte keeps whatever it held, here 0x33.
    mChip->SetSPDInfoFrame({0x83, 0x01, 0x18}, "EKVMAKER", "Studio Recorder", 0x09);
    std::fill(std::begin(vendor), std::end(vendor), 'x');
    std::fill(std::begin(product), std::end(product), 'x');
    source = 0x33;
    ASSERT_EQ(2, mBlock->ReadSPDInfoFrameData(vendor, product, source));
    const auto nonZero = [](unsigned char c) { return c != 0; };
    EXPECT_EQ(0, std::count_if(std::begin(vendor), std::end(vendor), nonZero));
    EXPECT_EQ(0, std::count_if(std::begin(product), std::end(product), nonZero));
    EXPECT_EQ(0x33, source);
    EXPECT_EQ(-6, mBlock->ReadSPDInfoFrameData(nullptr, product, source));
}

TEST_F(VLK4HDMIInWidgetTest, WithoutAnInputNothingDividesByZero)
{
    mChip->SetNoSignal();
    double value = -1;
    unsigned count = 7;
    unsigned other = 7;
    VLK4VesaConfiguration vesa;
    struct Case
    {
        const char* name;
        std::function<EKVStatus()> call;
        EKVStatus expected;
    };
    // The lambdas share value, count and other by reference. The frequency and rate calls need a
    // measurement to divide by and fail with -2, while the plain register counts succeed even
    // without an input.
    const Case cases[] = {
        {"DetectedFrameRate", [&] { return mBlock->GetDetectedFrameRate(value); }, -2},
        {"PixelFrequency", [&] { return mBlock->GetDetectedPixelFrequency(value); }, -2},
        {"HFrequency", [&] { return mBlock->GetDetectedHFrequency(value); }, -2},
        {"VFrequency", [&] { return mBlock->GetDetectedVFrequency(value); }, -2},
        {"StandardizedVFrequency", [&] { return mBlock->GetDetectedStandardizedVFrequency(value); }, -2},
        {"VesaConfig", [&] { return mBlock->GetDetectedVesaConfig(vesa); }, -2},
        {"FPGAPixelFrequency", [&] { return mBlock->GetFPGADetectedPixelFrequency(value); }, 2},
        {"HTotal", [&] { return mBlock->GetDetectedHTotalPixels(count); }, 2},
        {"HFrontPorch", [&] { return mBlock->GetDetectedHFrontPorchPixels(count); }, 2},
        {"VTotal", [&] { return mBlock->GetDetectedVTotalLines(count, true); }, 2},
        {"VFrontPorch", [&] { return mBlock->GetDetectedVFrontPorchLines(count, true); }, 2},
        {"VSyncBackPorch", [&] { return mBlock->GetDetectedVSyncPlusBackPorchLines(count, false); }, 2},
        {"Repetition", [&] { return mBlock->GetDetectedPixelRepetition(other); }, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reset for each case, so that a failing call which stored something is caught by the
        // check for -1 and cannot hide behind an earlier result.
        value = -1;
        EXPECT_EQ(c.expected, c.call());
        if (c.expected < 0)
        {
            EXPECT_EQ(-1, value);
        }
    }
    // Without an input the repetition reads as a factor of 1, not 0, and so can still be used to
    // scale or divide.
    EXPECT_EQ(1u, other);
    VLK4VideoRate rate = VLK4_VideoRate_2500;
    // Unlike the overload that returns a number, which leaves its argument alone on failure, this
    // one stores Unknown along with the -2.
    EXPECT_EQ(-2, mBlock->GetDetectedFrameRate(rate));
    EXPECT_EQ(VLK4_VideoRate_Unknown, rate);
    VLK4HDMIInDVIvsHDMI kind = VLK4_HDMIInDVIvsHDMI_HDMI;
    EXPECT_EQ(2, mBlock->GetDVIvsHDMI(kind));
    EXPECT_EQ(VLK4_HDMIInDVIvsHDMI_NoInput, kind);
    VLK4HDMIInVideoFormatType type = VLK4_HDMIInVideoFormatType_Unknown;
    EXPECT_EQ(2, mBlock->GetDetectedVideoFormatType(type));
    EXPECT_EQ(VLK4_HDMIInVideoFormatType_NoInput, type);
    VLK4HDMIInColorDepth depth = VLK4_HDMIInColorDepth_12Bit;
    EXPECT_EQ(2, mBlock->GetDetectedColorDepth(depth));
    EXPECT_EQ(VLK4_HDMIInColorDepth_Unknown, depth);
    unsigned char vic = 9;
    EXPECT_EQ(2, mBlock->GetDetectedHdmiVICCode(vic));
    EXPECT_EQ(0, vic);
}

TEST(VLK4HDMIInWidgetAloneTest, WithoutInitializeThereAreNoPorts)
{
    VLK4HDMIInWidget block;
    bool changed = true;
    EXPECT_EQ(-2, block.InitializeHardware());
    EXPECT_EQ(-2, block.PeriodicUpdate(changed));
    EXPECT_EQ(-2, block.SetInputColorspace(VLK4_HDMIInColorspace_RGBFull, false));
    // There is no result to check: the call just has to return without ports to write to.
    block.ResetInputDetection();
    double value = 0;
    EXPECT_EQ(-2, block.GetDetectedVFrequency(value));
    unsigned char buffer[4];
    EXPECT_EQ(-2, block.ReadAVIInfoFrameData(buffer, 0, 1));
}

TEST(VLK4HDMIInWidgetAloneTest, InitializeRefusesAnInstanceTheDeviceLacks)
{
    VLK4ProductOnBoard<VLK4KelpoDevice> kelpo{"Pemto", VLK4_DeviceType_Kelpo};
    ASSERT_TRUE(kelpo.opened);
    VLK4HDMIInWidget block;
    // Index 0 is the one the other tests initialise with; index 1 has no block on this device, and
    // this is reported as -12 rather than the -2 of a block without ports.
    EXPECT_EQ(-12, block.Initialize(kelpo.Control(), 1));
}

} // namespace
