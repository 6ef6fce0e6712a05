// The genlock block through the program's transport and the driver, the Dravine's block on the simulated
// board with a simulated clock generator behind its I2C master: the reset and start lists in the order the
// chip sees them, the lock test, the reference codes row for row, and the crosspoint mode that only a device
// with the feature writes.

#include "vlk4/widgets/VLK4GenlockWidget.h"

#include "platform/sim/peers/SimLMH1983Peer.h"
#include "tests/vlk4/widgets/VLK4ControlWithFeatures.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DravineDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Where the Dravine's table places the block.
constexpr uint32_t kBlock = 1216;

using Access = SimLoggingI2cChipPeer::Access;
constexpr Access W(uint8_t reg, uint8_t value)
{
    return {false, reg, value};
}

// The Dravine's features with a crosspoint mode for the genlock, as the boards that have one name it.
class FeaturesWithCrosspointMode : public VLK4DeviceFeatures
{
public:
    explicit FeaturesWithCrosspointMode(int64_t mode) : mMode(mode)
    {
        AddTable(VLK4_FeatureTable_Dravine, 0);
    }

    bool QueryExist(_VLK4Feature feature) const override
    {
        return feature == VLK4_Feature_GenlockWidget_XptMode || VLK4DeviceFeatures::QueryExist(feature);
    }
    uint32_t QueryNumValues(_VLK4Feature feature) const override
    {
        return feature == VLK4_Feature_GenlockWidget_XptMode ? 1
                                                             : VLK4DeviceFeatures::QueryNumValues(feature);
    }
    int64_t QueryInteger(_VLK4Feature feature, uint32_t index) const override
    {
        if (feature == VLK4_Feature_GenlockWidget_XptMode)
        {
            return index == 0 ? mMode : 0;
        }
        return VLK4DeviceFeatures::QueryInteger(feature, index);
    }

private:
    int64_t mMode;
};

class VLK4GenlockWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDravine.opened);
        mBlock = mDravine.Get<VLK4GenlockWidget>(VLK4_WidgetType_Genlock);
        ASSERT_NE(nullptr, mBlock);
        mChip = SimLMH1983Peer::Install(mDravine.Registers(), kBlock);
    }

    VLK4ProductOnBoard<VLK4DravineDevice> mDravine{"Pemto", VLK4_DeviceType_Dravine};
    VLK4GenlockWidget* mBlock = nullptr;
    std::shared_ptr<SimLMH1983Peer> mChip;
};

TEST_F(VLK4GenlockWidgetTest, TheResetSetsTheControlRegistersTopBitThenStartsTheChip)
{
    mChip->SetDeviceControl(0x29);
    ASSERT_EQ(2, mBlock->InitializeHardware());
    const std::vector<Access> expected = {
        // The reset list: 0x29 with bit 7, then the output mode twice, the second the crosspoint mode.
        W(0x05, 0xA9),
        W(0x09, 0x02),
        W(0x09, 0x00),
        // After the pause, one register at a time.
        W(0x1B, 0x16),
        W(0x1C, 0x1F),
        W(0x2D, 0x01),
        // The start list.
        W(0x05, 0x29),
        W(0x09, 0x02),
        W(0x09, 0x00),
    };
    EXPECT_EQ(expected, mChip->WriteLog());
    // The control register was read once, before anything was written.
    const std::vector<Access> log = mChip->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ((Access{true, 0x05, 0x29}), log.front());
}

TEST_F(VLK4GenlockWidgetTest, EachResetStartsFromTheChipsControlRegister)
{
    mChip->SetDeviceControl(0x0F);
    ASSERT_EQ(2, mBlock->ResetLMH1983());
    mChip->ClearLog();
    // The chip holds what the first reset wrote; the second sets bit 7 of that again.
    mChip->SetDeviceControl(0x81);
    ASSERT_EQ(2, mBlock->ResetLMH1983());
    const std::vector<Access> writes = mChip->WriteLog();
    ASSERT_EQ(6u, writes.size());
    EXPECT_EQ(W(0x05, 0x81), writes[0]);
}

TEST_F(VLK4GenlockWidgetTest, LockNeedsTheFourHighBitsOfTheLockStatus)
{
    struct Case
    {
        uint8_t status;
        bool locked;
    };
    const Case cases[] = {{0xEF, false}, {0xF0, true},  {0xFF, true},
                          {0x7F, false}, {0x00, false}, {0xE0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.status));
        mChip->SetLockStatus(c.status);
        EXPECT_EQ(c.locked, mBlock->IsLocked());
    }
}

TEST_F(VLK4GenlockWidgetTest, ReferenceCodesRowForRow)
{
    const VLK4VideoFormat formats[] = {
        VLK4_VideoFormat_720x486i_2997,     VLK4_VideoFormat_720x576i_2500,
        VLK4_VideoFormat_720x486p_5994,     VLK4_VideoFormat_720x576p_5000,
        VLK4_VideoFormat_1280x720p_6000,    VLK4_VideoFormat_1280x720p_5994,
        VLK4_VideoFormat_1280x720p_5000,    VLK4_VideoFormat_1280x720p_3000,
        VLK4_VideoFormat_1280x720p_2997,    VLK4_VideoFormat_1280x720p_2500,
        VLK4_VideoFormat_1280x720p_2400,    VLK4_VideoFormat_1280x720p_2398,
        VLK4_VideoFormat_1920x1080p_6000,   VLK4_VideoFormat_1920x1080p_5994,
        VLK4_VideoFormat_1920x1080p_5000,   VLK4_VideoFormat_1920x1080p_3000,
        VLK4_VideoFormat_1920x1080p_2997,   VLK4_VideoFormat_1920x1080p_2500,
        VLK4_VideoFormat_1920x1080p_2400,   VLK4_VideoFormat_1920x1080p_2398,
        VLK4_VideoFormat_1920x1080i_3000,   VLK4_VideoFormat_1920x1080i_2997,
        VLK4_VideoFormat_1920x1080i_2500,   VLK4_VideoFormat_1920x1080psf_2400,
        VLK4_VideoFormat_1920x1080psf_2398,
    };
    static_assert(std::size(formats) == 25);
    for (uint8_t code = 0; code < std::size(formats); code++)
    {
        SCOPED_TRACE(static_cast<int>(code));
        // Bits 6 and 7 are not part of the code.
        mChip->SetInputFormat(static_cast<uint8_t>(code | 0xC0));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        ASSERT_EQ(2, mBlock->GetReferenceFormat(format));
        EXPECT_EQ(formats[code], format);
    }
    struct Case
    {
        uint8_t value;
        VLK4VideoFormat format;
    };
    const Case cases[] = {
        {0x58, VLK4_VideoFormat_1920x1080psf_2398}, // code 24
        {0x19, VLK4_VideoFormat_Unknown},           // code 25: past the table
        {0x3F, VLK4_VideoFormat_Unknown},
    };
    for (const Case& c : cases)
    {
        mChip->SetInputFormat(c.value);
        VLK4VideoConfiguration config(VLK4_VideoFormat_1280x720p_6000);
        ASSERT_EQ(2, mBlock->GetReferenceConfiguration(&config));
        VLK4VideoFormat format = VLK4_VideoFormat_1280x720p_6000;
        config.GetVideoFormat(format);
        EXPECT_EQ(c.format, format);
    }
    EXPECT_EQ(-6, mBlock->GetReferenceConfiguration(nullptr));
}

TEST_F(VLK4GenlockWidgetTest, PeekAndPokeReachOneChipRegister)
{
    mChip->Poke(0x33, 0x5A);
    unsigned char value = 0;
    ASSERT_EQ(2, mBlock->PeekLMH1983Register(0x33, value));
    EXPECT_EQ(0x5A, value);
    mChip->ClearLog();
    ASSERT_EQ(2, mBlock->PokeLMH1983Register(0x34, 0xC3));
    EXPECT_EQ((std::vector<Access>{W(0x34, 0xC3)}), mChip->WriteLog());
    EXPECT_EQ(2, mBlock->ResetI2c());
}

TEST_F(VLK4GenlockWidgetTest, TheCrosspointModeIsTheDevicesOwnOrNothing)
{
    // A device that names a crosspoint mode for its genlock, on the same registers.
    FeaturesWithCrosspointMode features(4);
    VLK4ControlWithFeatures control(mDravine.Control(), &features);
    VLK4GenlockWidget withMode;
    ASSERT_EQ(2, withMode.Initialize(&control, 0));
    mChip->SetDeviceControl(0x29);
    ASSERT_EQ(2, withMode.ResetLMH1983());
    ASSERT_EQ(2, withMode.Start());
    std::vector<Access> writes = mChip->WriteLog();
    ASSERT_EQ(9u, writes.size());
    EXPECT_EQ(W(0x09, 0x04), writes[2]);
    EXPECT_EQ(W(0x09, 0x04), writes[8]);

    // The Dravine has none: 0x00, whatever the other device used.
    mChip->ClearLog();
    ASSERT_EQ(2, mBlock->Start());
    ASSERT_EQ(2, mBlock->ResetLMH1983());
    writes = mChip->WriteLog();
    ASSERT_EQ(9u, writes.size());
    EXPECT_EQ(W(0x09, 0x00), writes[2]);
    EXPECT_EQ(W(0x09, 0x00), writes[5]);
}

TEST(VLK4GenlockWidgetAloneTest, WithoutInitializeThereIsNoChip)
{
    VLK4GenlockWidget block;
    EXPECT_EQ(-2, block.InitializeHardware());
    EXPECT_EQ(-2, block.Start());
    EXPECT_FALSE(block.IsLocked());
    VLK4VideoFormat format = VLK4_VideoFormat_1280x720p_6000;
    EXPECT_EQ(-2, block.GetReferenceFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    unsigned char value = 7;
    EXPECT_EQ(-2, block.PeekLMH1983Register(0x02, value));
    EXPECT_EQ(7, value);
    EXPECT_EQ(-2, block.PokeLMH1983Register(0x02, 1));
    EXPECT_EQ(-2, block.ResetI2c());
}

TEST(VLK4GenlockWidgetAloneTest, InitializeRefusesAnInstanceTheDeviceLacks)
{
    VLK4ProductOnBoard<VLK4DravineDevice> dravine{"Pemto", VLK4_DeviceType_Dravine};
    ASSERT_TRUE(dravine.opened);
    VLK4GenlockWidget block;
    EXPECT_EQ(-12, block.Initialize(dravine.Control(), 1));
    EXPECT_EQ(-2, block.Start());
}

} // namespace
