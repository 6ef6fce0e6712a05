// The third sync generator of the Pemto through the program's transport and the driver against the
// simulated Pemto: its delays in clocks, its line interrupt on the Pemto's first interrupt-control block,
// and the reference and genlock status that the board's hardware reports (preset by the test; a host
// write to it is lost).

#include "vlk4/widgets/VLK4SyncGeneratorV3Widget.h"

#include "platform/sim/peers/SimStatusWordsPeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4InterruptControlWidget.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Pemto places the block at video word 0xC0.
constexpr uint32_t cVideoDelay = 0xC3;
constexpr uint32_t cReference = 0xC4;

class VLK4SyncGeneratorV3PemtoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBoard.opened);
        mpBlock = mBoard.Get<VLK4SyncGeneratorV3Widget>(VLK4_WidgetType_SyncGenerator, 0);
        ASSERT_NE(nullptr, mpBlock);
    }

    void Preset(uint32_t word)
    {
        ASSERT_TRUE(SimStatusWordsPeer::Preset("Pemto", mBoard.Registers(), SimStatusWordsPeer::Word::Reference,
                                               word));
    }

    // The reference status word: lines code, rate code, progressive bit, genlock code and lock bits.
    static uint32_t Reference(uint32_t lines, uint32_t rate, bool progressive, uint32_t genlock = 0,
                              uint32_t locks = 0)
    {
        return lines | rate << 4 | (progressive ? 1u << 12 : 0u) | genlock << 16 | locks << 24;
    }

    VLK4ProductOnBoard<VLK4PemtoDevice> mBoard{"Pemto", VLK4_DeviceType_Pemto};
    VLK4SyncGeneratorV3Widget* mpBlock = nullptr;
};

// 1080-line 29.97: 4400 clocks a line, 4,950,000 a frame; 720-line 59.94: 3300 a line.
TEST_F(VLK4SyncGeneratorV3PemtoTest, DelaysInClocks)
{
    struct Row
    {
        VLK4VideoFormat format;
        int lines;
        int pixels;
        uint32_t clocks;
    };
    const Row rows[] = {
        {VLK4_VideoFormat_1920x1080i_2997, 1, 0, 4400},
        {VLK4_VideoFormat_1920x1080i_2997, -1, 0, 4945600},
        {VLK4_VideoFormat_1920x1080i_2997, 0, -10, 4949980},
        {VLK4_VideoFormat_1280x720p_5994, 0, 2, 4},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.lines << "/" << row.pixels);
        ASSERT_EQ(2, mpBlock->SetVideoFormat(row.format));
        ASSERT_EQ(2, mpBlock->SetOutputDelay(row.lines, row.pixels));
        unsigned clocks = 1;
        EXPECT_EQ(2, mpBlock->CalculateOutputDelay(clocks));
        EXPECT_EQ(row.clocks, clocks);
        EXPECT_EQ(row.clocks, mBoard.Peek(cVideoDelay));
    }
}

TEST_F(VLK4SyncGeneratorV3PemtoTest, TheInterruptIsThePemtosFirstBlock)
{
    unsigned long index = 9;
    ASSERT_EQ(2, mpBlock->GetInterruptControlIndex(index));
    EXPECT_EQ(0u, index);
    auto* interrupt = mBoard.Get<VLK4InterruptControlWidget>(VLK4_WidgetType_InterruptControl, 0);
    ASSERT_NE(nullptr, interrupt);
    ASSERT_EQ(2, mpBlock->SetVideoFormat(VLK4_VideoFormat_1280x720p_5000));
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    unsigned lines = 0;
    bool enabled = false;
    EXPECT_EQ(2, interrupt->GetSyncFrameRate(rate));
    EXPECT_EQ(2, interrupt->GetSyncLinesPerFrame(lines));
    EXPECT_EQ(2, interrupt->GetInterruptEnable(enabled));
    EXPECT_EQ(VLK4_VideoRate_5000, rate);
    EXPECT_EQ(750u, lines);
    EXPECT_TRUE(enabled);
}

// 1125 lines at 24 frames interlaced is 2048x1080 segmented (format 40); codes 7 and 8 read as
// progressive; genlock codes 23 to 28 are no format and 29 the saved one; locked needs all four bits.
TEST_F(VLK4SyncGeneratorV3PemtoTest, ReferenceAndGenlockAsTheHardwareReports)
{
    ASSERT_EQ(2, mpBlock->SetVideoFormat(VLK4_VideoFormat_1280x720p_5000));
    struct Row
    {
        uint32_t word;
        uint32_t reference;
        uint32_t lock;
        bool locked;
    };
    const Row rows[] = {
        {Reference(4, 6, false, 0, 0xF), 40, 4, true},
        {Reference(4, 7, false, 23, 0x7), 26, 0, false},
        {Reference(4, 8, false, 28, 0xE), 33, 0, false},
        {Reference(3, 8, true, 29, 0xF), 15, VLK4_VideoFormat_1280x720p_5000, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << std::hex << row.word);
        Preset(row.word);
        VLK4VideoFormat format = VLK4_VideoFormat_720x576i_2500;
        EXPECT_EQ(2, mpBlock->GetReferenceInputFormat(format));
        EXPECT_EQ(row.reference, static_cast<uint32_t>(format));
        EXPECT_EQ(2, mpBlock->GetLockFormat(format));
        EXPECT_EQ(row.lock, static_cast<uint32_t>(format));
        EXPECT_EQ(row.locked, mpBlock->IsLocked());
    }
    ASSERT_EQ(2, mBoard.Control()->GetRegisterCache()->RegisterWrite(cReference, 0, 0xFFFFFFFFu, 0));
    EXPECT_EQ(Reference(3, 8, true, 29, 0xF), mBoard.Peek(cReference));
    EXPECT_TRUE(mpBlock->IsLocked());
}

} // namespace
