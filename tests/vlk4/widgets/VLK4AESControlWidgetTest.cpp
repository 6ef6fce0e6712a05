// The AES control block: the order of its writes over logged plain registers with the Trivak Ultra's
// table, and its input status through the driver against the simulated Trivak Ultra, whose AES status word
// the test presets.

#include "vlk4/widgets/VLK4AESControlWidget.h"

#include "platform/sim/peers/SimStatusWordsPeer.h"
#include "tests/vlk4/widgets/VLK4AccessLogIO.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// The Trivak Ultra places the block at video word 0x200000.
constexpr uint32_t cControl = 0x200000;

class VLK4AESControlWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(2, mControl.Initialize(&mIO, "TrivakUltra", 1));
        ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_TrivakUltraMain, 0));
        ASSERT_EQ(2, mBlock.Initialize(&mControl, 0));
        EXPECT_TRUE(mIO.log.empty()) << "Initialize touched a register";
    }

    VLK4AccessLogIO mIO;
    VLK4DeviceControl mControl;
    VLK4AESControlWidget mBlock;
};

TEST_F(VLK4AESControlWidgetTest, ToneAndLoopbackAreFollowedByAResetPulse)
{
    using Set = EKVStatus (VLK4AESControlWidget::*)(bool);
    struct Row
    {
        Set set;
        uint32_t bit;
    };
    for (const Row& row : {Row{&VLK4AESControlWidget::SetAESToneEnable, 16},
                           Row{&VLK4AESControlWidget::SetAESLoopbackEnable, 17}})
    {
        SCOPED_TRACE(row.bit);
        mIO.log.clear();
        mIO.registers[cControl] = 0;
        ASSERT_EQ(2, (mBlock.*row.set)(true));
        const std::vector<VLK4AccessLogIO::Access> writes = {
            {true, cControl, 1}, {true, cControl, 1}, {true, cControl, 0}};
        ASSERT_EQ(writes, mIO.log);
        EXPECT_EQ(1u << row.bit, mIO.registers[cControl]);

        // A failed first write returns at once; the reset bit is not touched.
        const unsigned before = mIO.count;
        mIO.failAt = before + 1;
        EXPECT_EQ(-2, (mBlock.*row.set)(false));
        EXPECT_EQ(before + 1, mIO.count) << "the reset was pulsed after a failed write";
        mIO.failAt = 0;
    }
    // The reset's own status: a failed second write leaves the output in reset.
    mIO.registers[cControl] = 0;
    mIO.failAt = mIO.count + 3;
    EXPECT_EQ(-2, mBlock.SetAESToneEnable(true));
    EXPECT_EQ(0x10080u, mIO.registers[cControl]);
    mIO.failAt = 0;
    bool tone = false;
    ASSERT_EQ(2, mBlock.GetAESToneEnable(tone));
    EXPECT_TRUE(tone);
    bool reset = false;
    ASSERT_EQ(2, mBlock.GetAudioOuputReset(reset));
    EXPECT_TRUE(reset);
}

TEST_F(VLK4AESControlWidgetTest, InitializeHardwarePulsesTheOutputReset)
{
    mIO.registers[cControl] = 0x30008;
    ASSERT_EQ(2, mBlock.InitializeHardware());
    const std::vector<VLK4AccessLogIO::Access> writes = {{true, cControl, 1}, {true, cControl, 0}};
    EXPECT_EQ(writes, mIO.log);
    EXPECT_EQ(0x30008u, mIO.registers[cControl]);
    const unsigned before = mIO.count;
    mIO.failAt = before + 1;
    EXPECT_EQ(-2, mBlock.ResetOutput());
    EXPECT_EQ(before + 1, mIO.count);
}

TEST_F(VLK4AESControlWidgetTest, MonitorPairsAndRateConversion)
{
    for (uint32_t channel = 1; channel <= 8; channel++)
    {
        mIO.registers[cControl] = 0xFFFFFFF8;
        ASSERT_EQ(2, mBlock.SetAESMonitorChannel(static_cast<VLK4AESMonitorChannel>(channel)));
        EXPECT_EQ(0xFFFFFFF8u | (channel - 1), mIO.registers[cControl]);
        VLK4AESMonitorChannel back{};
        ASSERT_EQ(2, mBlock.GetAESMonitorChannel(back));
        EXPECT_EQ(channel, static_cast<uint32_t>(back));
    }
    mIO.log.clear();
    EXPECT_EQ(-2, mBlock.SetAESMonitorChannel(static_cast<VLK4AESMonitorChannel>(0)));
    EXPECT_EQ(-2, mBlock.SetAESMonitorChannel(static_cast<VLK4AESMonitorChannel>(9)));
    EXPECT_TRUE(mIO.log.empty());

    mIO.registers[cControl] = 0;
    ASSERT_EQ(2, mBlock.SetRateConvertDisable(true));
    EXPECT_EQ(0x8u, mIO.registers[cControl]);
    bool disabled = false;
    ASSERT_EQ(2, mBlock.GetRateConvertDisable(disabled));
    EXPECT_TRUE(disabled);
    mIO.registers[cControl] = 0x20000;
    bool loopback = false;
    ASSERT_EQ(2, mBlock.GetAESLoopbackEnable(loopback));
    EXPECT_TRUE(loopback);
}

TEST(VLK4AESControlWidgetInitializeTest, AbsentOnADeviceWithoutTheBlock)
{
    VLK4AccessLogIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "ZefraQuad", 0));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_ZefraQuad, 0));
    EXPECT_EQ(-12, VLK4AESControlWidget().Initialize(&control, 0));
    VLK4DeviceControl trivak;
    ASSERT_EQ(2, trivak.Initialize(&io, "TrivakUltra", 1));
    ASSERT_EQ(2, trivak.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_TrivakUltraMain, 0));
    EXPECT_EQ(-12, VLK4AESControlWidget().Initialize(&trivak, 1));
    EXPECT_TRUE(io.log.empty());
}

// Only the eight lock bits are reported: a status with bits 0-3 and 8-17 set gives 15. The status word
// is the hardware's: a host write to it is lost.
TEST(VLK4AESControlWidgetBoardTest, InputStatusIsTheLockBitsOfTheBoardsStatusWord)
{
    VLK4ProductOnBoard<VLK4TrivakUltraDevice> board("TrivakUltra", VLK4_DeviceType_TrivakUltra);
    ASSERT_TRUE(board.opened);
    auto* block = board.Get<VLK4AESControlWidget>(VLK4_WidgetType_AESControl, 0);
    ASSERT_NE(nullptr, block);
    // Opening the device pulsed the output reset: it is out of reset.
    bool reset = true;
    ASSERT_EQ(2, block->GetAudioOuputReset(reset));
    EXPECT_FALSE(reset);

    ASSERT_TRUE(SimStatusWordsPeer::Preset("TrivakUltra", board.Registers(), SimStatusWordsPeer::Word::AESStatus,
                                           0x3FF0F));
    unsigned status = 0;
    ASSERT_EQ(2, block->GetAESInputStatus(status));
    EXPECT_EQ(15u, status);
    ASSERT_EQ(2, board.Control()->GetRegisterCache()->RegisterWrite(cControl + 1, 0, 0xFFFFFFFFu, 0));
    EXPECT_EQ(0x3FF0Fu, board.Peek(cControl + 1));
    ASSERT_EQ(2, block->GetAESInputStatus(status));
    EXPECT_EQ(15u, status);
}

} // namespace
