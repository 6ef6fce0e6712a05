// The Kelpo's sync generator through the program's transport and the driver on the simulated board: its
// own LTC frame-rate codes, the LTC words and bits, the external reference it shares with the dual sync
// generator, the base's operations it leaves alone, and its register index after the base's.

#include "vlk4/widgets/VLK4KelpoSyncGenWidget.h"

#include "platform/sim/peers/SimExternalReferencePeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4KelpoDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{

// Where the Kelpo's table places the block.
constexpr uint32_t kBlock = 128;
constexpr uint32_t kControl = kBlock + 10;

class VLK4KelpoSyncGenWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mKelpo.opened);
        mBlock = mKelpo.Get<VLK4KelpoSyncGenWidget>(VLK4_WidgetType_SyncGenerator);
        ASSERT_NE(nullptr, mBlock);
    }

    VLK4ProductOnBoard<VLK4KelpoDevice> mKelpo{"Pemto", VLK4_DeviceType_Kelpo};
    VLK4KelpoSyncGenWidget* mBlock = nullptr;
};

TEST_F(VLK4KelpoSyncGenWidgetTest, LTCRateCodesRowForRow)
{
    struct Row
    {
        VLK4VideoRate rate;
        uint32_t code; // 0: no LTC code
    };
    const Row rows[] = {
        {VLK4_VideoRate_Unknown, 0}, {VLK4_VideoRate_1498, 0},  {VLK4_VideoRate_1500, 0},
        {VLK4_VideoRate_2398, 7},    {VLK4_VideoRate_2400, 6},  {VLK4_VideoRate_2500, 5},
        {VLK4_VideoRate_2997, 4},    {VLK4_VideoRate_3000, 3},  {VLK4_VideoRate_4795, 0},
        {VLK4_VideoRate_4800, 0},    {VLK4_VideoRate_5000, 8},  {VLK4_VideoRate_5994, 2},
        {VLK4_VideoRate_6000, 1},    {VLK4_VideoRate_9590, 0},  {VLK4_VideoRate_9600, 0},
        {VLK4_VideoRate_10000, 0},   {VLK4_VideoRate_11988, 0}, {VLK4_VideoRate_12000, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.rate);
        mKelpo.Poke(kControl, 0xFFFFFFF9u);
        if (row.code == 0)
        {
            // Nothing written.
            EXPECT_EQ(-2, mBlock->SetFrameRate(row.rate));
            EXPECT_EQ(0xFFFFFFF9u, mKelpo.Peek(kControl));
            continue;
        }
        ASSERT_EQ(2, mBlock->SetFrameRate(row.rate));
        EXPECT_EQ(0xFFFFFFF0u | row.code, mKelpo.Peek(kControl));
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        ASSERT_EQ(2, mBlock->GetFrameRate(rate));
        EXPECT_EQ(row.rate, rate);
    }
    EXPECT_EQ(-2, mBlock->SetFrameRate(static_cast<VLK4VideoRate>(40)));
    // Codes without a rate leave the rate alone.
    for (uint32_t code : {0u, 9u, 15u})
    {
        mKelpo.Poke(kControl, code);
        VLK4VideoRate rate = VLK4_VideoRate_2500;
        EXPECT_EQ(-2, mBlock->GetFrameRate(rate));
        EXPECT_EQ(VLK4_VideoRate_2500, rate);
    }
}

TEST_F(VLK4KelpoSyncGenWidgetTest, LTCWordsLoopbackAndDetect)
{
    ASSERT_EQ(2, mBlock->SetTimeCodeOutputLow(0x12345678));
    ASSERT_EQ(2, mBlock->SetTimeCodeOutputHigh(0x9ABCDEF0));
    EXPECT_EQ(0x12345678u, mKelpo.Peek(kBlock + 6));
    EXPECT_EQ(0x9ABCDEF0u, mKelpo.Peek(kBlock + 7));
    unsigned word = 0;
    ASSERT_EQ(2, mBlock->GetTimeCodeOutputHigh(word));
    EXPECT_EQ(0x9ABCDEF0u, word);
    mKelpo.Poke(kBlock + 8, 0xCAFEF00D);
    mKelpo.Poke(kBlock + 9, 0x00C0FFEE);
    ASSERT_EQ(2, mBlock->GetTimeCodeInputLow(word));
    EXPECT_EQ(0xCAFEF00Du, word);
    ASSERT_EQ(2, mBlock->GetTimeCodeInputHigh(word));
    EXPECT_EQ(0x00C0FFEEu, word);

    mKelpo.Poke(kControl, 0x7);
    ASSERT_EQ(2, mBlock->SetLTCLoopbackEnable(true));
    EXPECT_EQ(0x17u, mKelpo.Peek(kControl));
    // The loopback bit alone decides, whatever the rest of the word holds.
    for (uint32_t value : {0x10u, 0xFFFFFFFFu, 0x1Fu})
    {
        mKelpo.Poke(kControl, value);
        bool enabled = false;
        ASSERT_EQ(2, mBlock->GetLTCLoopbackEnable(enabled));
        EXPECT_TRUE(enabled);
    }
    mKelpo.Poke(kControl, 0xFFFFFFEFu);
    bool enabled = true;
    ASSERT_EQ(2, mBlock->GetLTCLoopbackEnable(enabled));
    EXPECT_FALSE(enabled);

    mKelpo.Poke(kBlock + 11, 0xFFFFFFFEu);
    bool detected = true;
    ASSERT_EQ(2, mBlock->GetLTCInputDetect(detected));
    EXPECT_FALSE(detected);
    mKelpo.Poke(kBlock + 11, 1);
    ASSERT_EQ(2, mBlock->GetLTCInputDetect(detected));
    EXPECT_TRUE(detected);
}

TEST_F(VLK4KelpoSyncGenWidgetTest, TheExternalReferenceDecodesAsTheDualGeneratorsDoes)
{
    std::shared_ptr<SimExternalReferencePeer> reference =
        SimExternalReferencePeer::Install(mKelpo.Registers(), kBlock + 4);
    reference->SetReference(4, 5, false);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, mBlock->GetExternalReferenceFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, format);
    reference->SetReference(3, 7, true);
    VLK4VideoConfiguration config;
    ASSERT_EQ(2, mBlock->GetExternalReferenceConfiguration(&config));
    config.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_2398, format);
    reference->SetReference(2, 1, false);
    EXPECT_EQ(-2, mBlock->GetExternalReferenceConfiguration(&config));
    config.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
}

TEST_F(VLK4KelpoSyncGenWidgetTest, TheBasesOutputTimingIsNotOverridden)
{
    mKelpo.Poke(kBlock + 2, 0x11);
    mKelpo.Poke(kBlock + 3, 0x22);
    bool enable = true;
    int lines = 5;
    int pixels = 6;
    EXPECT_EQ(-2, mBlock->SetEtoEModeTiming(true));
    EXPECT_EQ(-2, mBlock->GetEtoEModeTiming(enable));
    EXPECT_EQ(-2, mBlock->SetOutputDelay(1, 2));
    EXPECT_EQ(-2, mBlock->GetOutputDelay(lines, pixels));
    EXPECT_TRUE(enable);
    EXPECT_EQ(5, lines);
    EXPECT_EQ(6, pixels);
    EXPECT_EQ(0x11u, mKelpo.Peek(kBlock + 2));
    EXPECT_EQ(0x22u, mKelpo.Peek(kBlock + 3));
}

TEST_F(VLK4KelpoSyncGenWidgetTest, ItsRegistersFollowTheBasesInTheIndex)
{
    // The sync generator's own five registers, then the seven of the board.
    ASSERT_EQ(12u, mBlock->GetNumberOfRegisters());
    EXPECT_EQ("Standard and Frame Rate", mBlock->GetRegister(0).GetRegisterName());
    struct Row
    {
        unsigned long index;
        const char* name;
        unsigned long offset;
        unsigned long fields;
    };
    const Row rows[] = {
        {5, "ExternalRefStatus", 4, 3}, {6, "TimeCodeOut 31 0", 6, 0}, {7, "TimeCodeOut 63 32", 7, 0},
        {8, "TimeCodeIn 31 0", 8, 0},   {9, "TimeCodeIn 63 32", 9, 0}, {10, "TimeCodeControl", 10, 2},
        {11, "TimeCodeStatus", 11, 1},
    };
    for (const Row& row : rows)
    {
        const VLK4RegisterInfo& info = mBlock->GetRegister(row.index);
        EXPECT_EQ(row.name, info.GetRegisterName());
        EXPECT_EQ(row.offset, info.GetRegisterOffset());
        EXPECT_EQ(row.fields, info.GetNumberOfFields());
    }
    const VLK4RegisterInfo& control = mBlock->GetRegister(10);
    EXPECT_EQ("TimeCodeControl FrameRate", control.GetFieldName(0));
    ASSERT_EQ(9u, control.GetNumberOfEnumValues(0));
    // 50 comes third, after the two 60s.
    EXPECT_EQ("5000", control.GetEnumName(0, 3));
    EXPECT_EQ(8, control.GetEnumValue(0, 3));
    EXPECT_EQ("TimeCodeControl Loopback Enable", control.GetFieldName(1));
    EXPECT_EQ(4u, control.GetFieldOffset(1));
    EXPECT_EQ(9u, mBlock->GetRegister(5).GetNumberOfEnumValues(1));
}

} // namespace
