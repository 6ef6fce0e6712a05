// The reference input over plain registers with the Zefra Rack's features (no device class creates the
// block): the rate and standard codes row for row and the failures.

#include "vlk4/widgets/VLK4ReferenceInputWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Zefra Rack places the block at video word 0x380.
constexpr uint32_t cStatus = 0x380;

// The transport is declared first and so destroyed last, because the control is given its address.
// Fatal gtest assertions cannot be used in a constructor, so the outcome goes into initialized and
// each test asserts that first.
struct Board
{
    Board()
    {
        initialized = control.Initialize(&io, "ZefraRack", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_ZefraRack, 0) == 2;
    }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4ReferenceInputWidget block;
    bool initialized = false;
};

TEST(VLK4ReferenceInputWidgetTest, RateCodes)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.Initialize(&board.control, 0));
    const VLK4VideoRate rates[16] = {
        VLK4_VideoRate_Unknown, VLK4_VideoRate_6000,    VLK4_VideoRate_5994,    VLK4_VideoRate_3000,
        VLK4_VideoRate_2997,    VLK4_VideoRate_2500,    VLK4_VideoRate_2400,    VLK4_VideoRate_2398,
        VLK4_VideoRate_5000,    VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown,
        VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown,
    };
    // The upper 28 bits are set to ones, so the rate must come from the low four bits alone: code
    // 8 is stored as 0xFFFFFFF8 and still has to read as 50 frames.
    for (uint32_t code = 0; code < 16; code++)
    {
        board.io.registers[cStatus] = 0xFFFFFFF0u | code;
        // No row expects 15 frames, so a call that returned 2 without writing the result would
        // fail even on the Unknown rows.
        VLK4VideoRate rate = VLK4_VideoRate_1500;
        EXPECT_EQ(2, board.block.GetInputFrameRate(rate));
        EXPECT_EQ(rates[code], rate) << code;
    }
}

TEST(VLK4ReferenceInputWidgetTest, StandardCodes)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.Initialize(&board.control, 0));
    struct Row
    {
        uint32_t word;
        VLK4VideoStandard standard;
    };
    // Bits 4 to 6 carry the standard and bit 8 tells progressive from interlaced: 0x0142 has code
    // 4 with bit 8 set and gives 1080p, 0x0042 gives 1080i. Code 3 exists as progressive alone, so
    // 0x0030 is Unknown.
    const Row rows[] = {
        {0x0142, VLK4_VideoStandard_1080p}, {0x0042, VLK4_VideoStandard_1080i}, {0x0030, VLK4_VideoStandard_Unknown},
        {0x0130, VLK4_VideoStandard_720p},  {0x0020, VLK4_VideoStandard_576i},  {0x0120, VLK4_VideoStandard_576p},
        {0x0010, VLK4_VideoStandard_486i},  {0x0110, VLK4_VideoStandard_486p},  {0x0100, VLK4_VideoStandard_Unknown},
        {0x0150, VLK4_VideoStandard_Unknown}, {0x0060, VLK4_VideoStandard_Unknown}, {0x0170, VLK4_VideoStandard_Unknown},
    };
    for (const Row& row : rows)
    {
        board.io.registers[cStatus] = row.word;
        VLK4VideoStandard standard = VLK4_VideoStandard_2k1080p;
        EXPECT_EQ(2, board.block.GetInputStandard(standard));
        EXPECT_EQ(row.standard, standard) << std::hex << row.word;
    }
    // One word serves both getters: the low four bits of 0x0142 are 2, the rate code of 59.94.
    board.io.registers[cStatus] = 0x0142;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    EXPECT_EQ(2, board.block.GetInputFrameRate(rate));
    EXPECT_EQ(VLK4_VideoRate_5994, rate);
}

TEST(VLK4ReferenceInputWidgetTest, FailuresLeaveTheResultsAlone)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    EXPECT_EQ(-12, board.block.Initialize(&board.control, 1));
    ASSERT_EQ(2, board.block.Initialize(&board.control, 0));
    // The transport still returns success for this register and puts the failure in the message
    // status, so the block has to look at both.
    board.io.failing.insert(cStatus);
    VLK4VideoRate rate = VLK4_VideoRate_2500;
    VLK4VideoStandard standard = VLK4_VideoStandard_576i;
    // A result below 1 is enough here; the exact code is left open.
    EXPECT_GT(1, board.block.GetInputFrameRate(rate));
    EXPECT_GT(1, board.block.GetInputStandard(standard));
    EXPECT_EQ(VLK4_VideoRate_2500, rate);
    EXPECT_EQ(VLK4_VideoStandard_576i, standard);
}

} // namespace
