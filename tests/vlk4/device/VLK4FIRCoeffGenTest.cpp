// The FIR coefficient generator bound to the simulated Trivak Ultra's first 4K scaler, through the
// program's transport and the driver: where the two coefficient tables lie and what is written there.

#include "vlk4/device/VLK4FIRCoeffGen.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4FIRCoeffGenDvr.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The first 4K scaler of the simulated board; its LH core's coefficient table lies 0x3000 in, the TH
// core's 0x4000 further.
constexpr uint32_t kScaler = 0x214000;
constexpr uint32_t kVertical = kScaler + 0x3000;
constexpr uint32_t kHorizontal = kScaler + 0x7000;

class VLK4FIRCoeffGenTest : public ::testing::Test
{
protected:
    VLK4FIRCoeffGenTest() : mBoard("TrivakUltra") {}

    void Open(_VLK4FeatureTable table)
    {
        VLK4TestDevice::sProduct = [table](VLK4TestDevice& device) { return device.LoadTable(table); };
        ASSERT_EQ(2, mDevice.Initialize(mBoard.Device()));
        ASSERT_EQ(2, mDevice.Open());
    }

    void TearDown() override
    {
        mDevice.Close();
        VLK4TestDevice::Reset();
    }

    int32_t Word(uint32_t reg) { return static_cast<int32_t>(mBoard.Hardware().Registers().Peek(reg)); }

    VLK4SimulatedBoard mBoard;
    VLK4TestDevice mDevice;
    VLK4FIRCoeffGen mGen;
};

TEST_F(VLK4FIRCoeffGenTest, EveryOperationNeedsTheGenerator)
{
    tblElement* table = nullptr;
    unsigned count = 0;
    EXPECT_EQ(-6, mGen.setupFilters(VLK4Scaler4kFilter_Sinc, VLK4Scaler4kWindow_Rectangle,
                                    VLK4Scaler4kFilter_Cubic));
    EXPECT_EQ(-6, mGen.generateCoefficients(1.0, 1.0));
    EXPECT_EQ(-6, mGen.writeVCoefficients());
    EXPECT_EQ(-6, mGen.writeHCoefficients());
    EXPECT_EQ(-6, mGen.getVCoefficients(table, count));
    EXPECT_EQ(-6, mGen.getHCoefficients(table, count));
    EXPECT_EQ(nullptr, table);
    EXPECT_EQ(-6, mGen.initialize(nullptr, kScaler, 32, 5));
    EXPECT_EQ(nullptr, mGen.generator());
}

TEST_F(VLK4FIRCoeffGenTest, DeviceWithoutTheScalerOffsetsIsRefused)
{
    Open(VLK4_FeatureTable_Pemto);
    EXPECT_EQ(-12, mGen.initialize(mDevice.GetDeviceControl(), kScaler, 32, 5));
    EXPECT_EQ(nullptr, mGen.generator());
}

// No taps would leave no centre tap to take the rounding error, and more than ten sub-pixel bits
// overflow the phase count.
TEST_F(VLK4FIRCoeffGenTest, NoTapsOrTooManySubpixelBitsAreRefused)
{
    Open(VLK4_FeatureTable_TrivakUltraMain);
    EXPECT_EQ(-11, mGen.initialize(mDevice.GetDeviceControl(), kScaler, 0, 5));
    EXPECT_EQ(-11, mGen.initialize(mDevice.GetDeviceControl(), kScaler, 32, 11));
    EXPECT_EQ(nullptr, mGen.generator());
    EXPECT_EQ(2, mGen.initialize(mDevice.GetDeviceControl(), kScaler, 1, 10));
    ASSERT_NE(nullptr, mGen.generator());
    EXPECT_EQ(1024u, mGen.generator()->phases());
}

TEST_F(VLK4FIRCoeffGenTest, InitializeFindsBothTablesAndChoosesWindowedSincWithCubicInterpolation)
{
    Open(VLK4_FeatureTable_TrivakUltraMain);
    ASSERT_EQ(2, mGen.initialize(mDevice.GetDeviceControl(), kScaler, 32, 5));
    EXPECT_EQ(kVertical, mGen.verticalBase());
    EXPECT_EQ(kHorizontal, mGen.horizontalBase());
    ASSERT_NE(nullptr, mGen.generator());
    EXPECT_EQ(2, mGen.generator()->get_filter_type());
    EXPECT_EQ(0, mGen.generator()->get_window_type());
    EXPECT_EQ(1, mGen.generator()->get_interpolator_type());

    tblElement* vertical = nullptr;
    tblElement* horizontal = nullptr;
    unsigned count = 0;
    EXPECT_EQ(2, mGen.getVCoefficients(vertical, count));
    EXPECT_EQ(33u * 32u, count);
    EXPECT_EQ(2, mGen.getHCoefficients(horizontal, count));
    EXPECT_EQ(mGen.generator()->verticalTable(), vertical);
    EXPECT_EQ(mGen.generator()->horizontalTable(), horizontal);
}

TEST_F(VLK4FIRCoeffGenTest, TablesAreWrittenWordForWordAtTheirBases)
{
    Open(VLK4_FeatureTable_TrivakUltraMain);
    ASSERT_EQ(2, mGen.initialize(mDevice.GetDeviceControl(), kScaler, 32, 5));
    ASSERT_EQ(2, mGen.setupFilters(VLK4Scaler4kFilter_ZeroOrder, VLK4Scaler4kWindow_Rectangle,
                                   VLK4Scaler4kFilter_Linear));
    ASSERT_EQ(2, mGen.generateCoefficients(1.0, 0.9));
    ASSERT_EQ(2, mGen.writeVCoefficients());
    // Phase 8 (at 8 x 64): half zero-order hold (0, 1), half linear (1/4, 3/4) at taps 15 and 16.
    EXPECT_EQ(2097152, Word(kVertical + 8 * 64 + 15));
    EXPECT_EQ(14680064, Word(kVertical + 8 * 64 + 16));
    EXPECT_EQ(1, Word(kVertical + 8 * 64 + 32));
    EXPECT_EQ(0, Word(kVertical + 8 * 64 + 14));
    EXPECT_EQ(0, Word(kHorizontal + 8 * 64 + 16)); // not yet written
    ASSERT_EQ(2, mGen.writeHCoefficients());
    EXPECT_EQ(14680064, Word(kHorizontal + 8 * 64 + 16));
    // The last phase's shift word ends the table; the gap words after it stay untouched.
    EXPECT_EQ(0x800000, Word(kHorizontal + 0 * 64 + 16));
    EXPECT_EQ(0, Word(kHorizontal + 31 * 64 + 33));
}

} // namespace
