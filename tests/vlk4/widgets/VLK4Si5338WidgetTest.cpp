// The Oskel's clock generator block through the program's transport and the driver, against a simulated
// clock generator behind the block's I2C master: the lock procedure's cycles in order, its failures, the
// read-modify-write and the bank select.

#include "vlk4/widgets/VLK4Si5338Widget.h"

#include "platform/sim/peers/SimSi5338Peer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Where the Oskel's table places the block.
constexpr uint32_t kBlock = 2432;

using Access = SimSi5338Peer::Access;
constexpr Access R(uint16_t reg, uint8_t value)
{
    return {true, reg, value};
}
constexpr Access W(uint16_t reg, uint8_t value)
{
    return {false, reg, value};
}

class VLK4Si5338WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mOskel.opened);
        mBlock = mOskel.Get<VLK4Si5338Widget>(VLK4_WidgetType_Si5338);
        ASSERT_NE(nullptr, mBlock);
        mChip = SimSi5338Peer::Install(mOskel.Registers(), kBlock);
        const std::pair<uint16_t, uint8_t> values[] = {{230, 0x0F}, {241, 0x1B}, {49, 0x35}, {47, 0x40},
                                                       {237, 0x06}, {236, 0xAB}, {235, 0xCD}};
        for (const auto& [reg, value] : values)
        {
            mChip->SetRegister(reg, value);
        }
    }

    // The cycles of the procedure. The master's idle word after every write is a read cycle of register 0,
    // which nothing here reads on purpose: those are left out.
    std::vector<Access> Cycles() const
    {
        std::vector<Access> cycles;
        for (const Access& access : mChip->Log())
        {
            if (!(access.read && access.reg == 0))
            {
                cycles.push_back(access);
            }
        }
        return cycles;
    }

    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel};
    VLK4Si5338Widget* mBlock = nullptr;
    std::shared_ptr<SimSi5338Peer> mChip;
};

TEST_F(VLK4Si5338WidgetTest, TheLockProcedureRunsTheChipSequenceInOrderAndEndsLocked)
{
    mChip->SetLoadReads(3);
    ASSERT_EQ(2, mBlock->InitializeHardware());
    EXPECT_EQ(1u, mChip->Loads());
    // Worked by hand from the values set above.
    const std::vector<Access> expected = {
        R(230, 0x0F), W(230, 0x1F),              // outputs off
        R(241, 0x1B), W(241, 0x9B),              // loss-of-lock paused
        R(218, 0x00),                            // after the whole-set load
        R(49, 0x35),  W(49, 0x35),               // calibration override off
        R(246, 0x00), W(246, 0x02),              // soft reset
        W(241, 0x65),                            // loss-of-lock running
        R(218, 0x00),                            //
        R(237, 0x06), R(47, 0x40),  W(47, 0x42), // calibration copied
        R(236, 0xAB), W(46, 0xAB),               //
        R(235, 0xCD), W(45, 0xCD),               //
        R(47, 0x42),  W(47, 0x16),               // bits 0-1 kept, bits 2-7 000101
        R(49, 0x35),  W(49, 0xB5),               // the copied calibration used
        R(230, 0x1F), W(230, 0x0F),              // outputs on
        R(218, 0x00),                            // locked
    };
    EXPECT_EQ(expected, Cycles());
    VLK4Si5338BankSelect bank = VLK4_Si5338BankSelect_Registers256To347;
    ASSERT_EQ(2, mBlock->GetI2CBankSelect(bank));
    EXPECT_EQ(VLK4_Si5338BankSelect_Registers0To254, bank);
}

TEST_F(VLK4Si5338WidgetTest, LossOfSignalOrLockAtTheEndFailsTheProcedure)
{
    struct Case
    {
        uint8_t status;
        EKVStatus expected;
    };
    const Case cases[] = {{0x04, -2}, {0x08, -2}, {0x10, -2}, {0x1C, -2}, {0xE3, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.status));
        mChip->SetRegister(218, c.status);
        EXPECT_EQ(c.expected, mBlock->InitializeHardware());
        // The procedure ran to its end: the outputs are on again.
        EXPECT_EQ(0u, mChip->Register(230) & 0x10);
    }
}

TEST_F(VLK4Si5338WidgetTest, ALoadThatNeverEndsTimesOutWithTheOutputsStillOff)
{
    mChip->SetLoadReads(SimSi5338Peer::cNever);
    EXPECT_EQ(-3, mBlock->InitializeHardware());
    EXPECT_EQ(0x10u, mChip->Register(230) & 0x10);
    const std::vector<Access> expected = {R(230, 0x0F), W(230, 0x1F), R(241, 0x1B), W(241, 0x9B)};
    EXPECT_EQ(expected, Cycles());
    EXPECT_FALSE(mBlock->Hardware_WriteAllRegs_Pending());
}

TEST_F(VLK4Si5338WidgetTest, TheWholeSetLoadStartsWithBit25AndEndsWhenBit26Clears)
{
    mChip->SetLoadReads(2);
    EXPECT_EQ(2, mBlock->Hardware_WriteAllRegs(false));
    EXPECT_EQ(1u, mChip->Loads());
    EXPECT_FALSE(mBlock->Hardware_WriteAllRegs_Pending());
    EXPECT_FALSE(mBlock->Hardware_WriteAllRegs_Pending());
    EXPECT_TRUE(mBlock->Hardware_WriteAllRegs_Pending());
    EXPECT_EQ(2, mBlock->Hardware_WriteAllRegs(true));
    EXPECT_EQ(2u, mChip->Loads());
}

TEST_F(VLK4Si5338WidgetTest, ReadModifyWriteKeepsTheBitsOutsideTheMaskAndSkipsTheReadForAWholeByte)
{
    mChip->ClearLog();
    ASSERT_EQ(2, mBlock->I2C_ReadModifyWrite(47, 5, 0xFC, 2));
    EXPECT_EQ(0x14, mChip->Register(47)); // 0x40: bits 0-1 are 00
    ASSERT_EQ(2, mBlock->I2C_ReadModifyWrite(10, 0x5A, 0xFF, 0));
    ASSERT_EQ(2, mBlock->I2C_ReadModifyWrite(11, 0x5A, 0xFF, 1)); // the byte's top bit falls off
    const std::vector<Access> expected = {R(47, 0x40), W(47, 0x14), W(10, 0x5A), W(11, 0xB4)};
    EXPECT_EQ(expected, Cycles());
}

TEST_F(VLK4Si5338WidgetTest, TheBankSelectIsBit15AndOnlyTwoBanksExist)
{
    ASSERT_EQ(2, mBlock->SetI2CBankSelect(VLK4_Si5338BankSelect_Registers256To347));
    EXPECT_EQ(0x8000u, mOskel.Registers().Read(kBlock) & 0x8000);
    VLK4Si5338BankSelect bank = VLK4_Si5338BankSelect_Registers0To254;
    ASSERT_EQ(2, mBlock->GetI2CBankSelect(bank));
    EXPECT_EQ(VLK4_Si5338BankSelect_Registers256To347, bank);
    EXPECT_EQ(-4, mBlock->SetI2CBankSelect(static_cast<VLK4Si5338BankSelect>(3)));
    EXPECT_EQ(-4, mBlock->SetI2CBankSelect(static_cast<VLK4Si5338BankSelect>(0)));
    ASSERT_EQ(2, mBlock->GetI2CBankSelect(bank));
    EXPECT_EQ(VLK4_Si5338BankSelect_Registers256To347, bank);
    ASSERT_EQ(2, mBlock->SetI2CBankSelect(VLK4_Si5338BankSelect_Registers0To254));
    EXPECT_EQ(0u, mOskel.Registers().Read(kBlock) & 0x8000);
}

TEST_F(VLK4Si5338WidgetTest, TransfersKeepTheSecondBankSelected)
{
    mChip->SetRegister(256 + 10, 0x0F);
    ASSERT_EQ(2, mBlock->SetI2CBankSelect(VLK4_Si5338BankSelect_Registers256To347));
    mChip->ClearLog();
    ASSERT_EQ(2, mBlock->I2C_ReadModifyWrite(10, 0xA, 0xF0, 4));
    ASSERT_EQ(2, mBlock->I2C_ReadModifyWrite(11, 0x77, 0xFF, 0));
    // The idle word after each write reads register 0 of the bank selected: 256 here.
    std::vector<Access> cycles;
    for (const Access& access : Cycles())
    {
        if (!(access.read && access.reg == 256))
        {
            cycles.push_back(access);
        }
    }
    const std::vector<Access> expected = {R(266, 0x0F), W(266, 0xAF), W(267, 0x77)};
    EXPECT_EQ(expected, cycles);
    EXPECT_EQ(0u, mChip->Register(10));
    VLK4Si5338BankSelect bank = VLK4_Si5338BankSelect_Registers0To254;
    ASSERT_EQ(2, mBlock->GetI2CBankSelect(bank));
    EXPECT_EQ(VLK4_Si5338BankSelect_Registers256To347, bank);
}

TEST(VLK4Si5338WidgetAloneTest, WithoutInitializeThereIsNoChipToTalkTo)
{
    VLK4Si5338Widget block;
    EXPECT_EQ(-2, block.InitializeHardware());
    EXPECT_EQ(-2, block.I2C_ReadModifyWrite(47, 5, 0xFC, 2));
}

} // namespace
