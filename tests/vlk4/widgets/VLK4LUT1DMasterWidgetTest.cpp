// The LUT master on the simulated Pemto, through the program's transport and the driver: the write bank
// in the driver's virtual registers and the two banks of curves kept in software.

#include "vlk4/widgets/VLK4LUT1DMasterWidget.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/common/VLK4LUTData.h"
#include "vlk4/common/VLK4VideoLut.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Pemto's virtual registers start at 0x8000000; the master's block lies 0x1700 in.
constexpr uint32_t kWriteBankWord = 0x8000000 + 0x1700 + 48;

class VLK4LUT1DMasterWidgetTest : public VLK4BlockOnBoardTest<VLK4LUT1DMasterWidget>
{
protected:
    VLK4LUT1DMasterWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_LUT1DMaster, 0)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mMaster = GetBlock(0);
    }

    uint32_t WriteBankWord()
    {
        unsigned value = 0xDEAD;
        EXPECT_EQ(2, mDevice.GetDeviceControl()->GetRegisterCache()->RegisterRead(kWriteBankWord, &value,
                                                                                  0xFFFFFFFF, 0));
        return value;
    }

    VLK4LUT1DMasterWidget* mMaster = nullptr;
};

TEST_F(VLK4LUT1DMasterWidgetTest, WriteBankIsVirtualWord48AndOnlyBanksZeroAndOne)
{
    EXPECT_EQ(2, mMaster->SetWriteBank(1));
    EXPECT_EQ(1u, WriteBankWord());
    EXPECT_EQ(-4, mMaster->SetWriteBank(2));
    unsigned bank = 7;
    EXPECT_EQ(2, mMaster->GetWriteBank(bank));
    EXPECT_EQ(1u, bank);
    EXPECT_EQ(2, mMaster->InitializeHardware());
    EXPECT_EQ(0u, WriteBankWord());
}

TEST_F(VLK4LUT1DMasterWidgetTest, BanksKeepTheirOwnCurves)
{
    VLK4LUTData invert = {1.0, 0.0, 4095.0, 0.0, 2047.5, 2047.5, 0, 0};
    EXPECT_EQ(2, mMaster->WriteLUTData(1, 2, invert));
    EXPECT_EQ(2, mMaster->GenerateLUTS(1, 2));
    VLK4VideoLut lut;
    EXPECT_EQ(2, mMaster->GetLUTPtr(1, 2, lut));
    int value = -1;
    EXPECT_EQ(2, lut.GetLUTValueForInputLevel(0, value));
    EXPECT_EQ(4095, value);
    EXPECT_EQ(2, mMaster->GetLUTPtr(0, 2, lut)); // bank 0 still unity
    EXPECT_EQ(2, lut.GetLUTValueForInputLevel(0, value));
    EXPECT_EQ(0, value);
    VLK4LUTData back{};
    EXPECT_EQ(2, mMaster->ReadLUTData(1, 2, back));
    EXPECT_DOUBLE_EQ(4095.0, back.low);

    const struct
    {
        unsigned bank;
        unsigned channel;
    } outside[] = {{2, 0}, {0, 3}};
    for (const auto& c : outside)
    {
        EXPECT_EQ(-4, mMaster->WriteLUTData(c.bank, c.channel, invert));
        EXPECT_EQ(-4, mMaster->ReadLUTData(c.bank, c.channel, back));
        EXPECT_EQ(-4, mMaster->GenerateLUTS(c.bank, c.channel));
        EXPECT_EQ(-4, mMaster->GetLUTPtr(c.bank, c.channel, lut));
    }
}

// Without its feature the master would keep its write bank at virtual word 48 of the device.
TEST(VLK4LUT1DMasterWidgetAbsentTest, ADeviceWithoutTheMasterRefusesIt)
{
    VLK4SimulatedBoard board("ZefraQuad");
    VLK4TestDevice::sProduct = [](VLK4TestDevice& device)
    {
        const EKVStatus status = device.LoadTable(VLK4_FeatureTable_ZefraQuad);
        return status <= 0 ? status
                           : device.MapWidget(new VLK4LUT1DMasterWidget, VLK4_WidgetType_LUT1DMaster, 0);
    };
    VLK4TestDevice device;
    EXPECT_EQ(-12, device.Initialize(board.Device()));
    VLK4TestDevice::Reset();
}

} // namespace
