// The Kelpo's 3D ghost-busting block through the program's transport and the driver, with the simulated
// table port: bulk loads and their range, component and zone addresses, the auto increment around a
// load, per-eye coefficients and the remembered preset.

#include "vlk4/widgets/VLK4GhostbusterWidget.h"

#include "platform/sim/peers/SimGhostbusterTablePeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/device/VLK4KelpoDevice.h"
#include "vlk4/device/VLK4VideoSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Start of the block in the Kelpo's register space; the word numbers in the tests count from here.
constexpr uint32_t kBase = 1536;

class VLK4GhostbusterWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so the tests can use mBlock
        // without checking it again.
        ASSERT_TRUE(mKelpo.opened);
        mBlock = mKelpo.Get<VLK4GhostbusterWidget>(VLK4_WidgetType_Ghostbuster);
        ASSERT_NE(nullptr, mBlock);
        // The simulated table sits on the same registers the widget drives, so the tests can
        // compare what the widget sent with what arrived.
        mTable = SimGhostbusterTablePeer::Install(mKelpo.Registers(), kBase);
    }

    uint32_t Word(uint32_t word) { return mKelpo.Peek(kBase + word); }
    void SetWord(uint32_t word, uint32_t value) { mKelpo.Poke(kBase + word, value); }

    // Declared before the pointers that depend on it, and so destroyed after them. mBlock is
    // obtained from it and is not deleted by the fixture.
    VLK4ProductOnBoard<VLK4KelpoDevice> mKelpo{"Pemto", VLK4_DeviceType_Kelpo, "Kelpo"};
    VLK4GhostbusterWidget* mBlock = nullptr;
    std::shared_ptr<SimGhostbusterTablePeer> mTable;
};

// The table has 96 entries, 0 to 95. A load fits while start + count is at most 96: 90 + 6 does,
// 91 + 6 and 96 + 1 do not and return -4 without a partial load.
TEST_F(VLK4GhostbusterWidgetTest, BulkLoadsReachTheLastEntryAndNoFurther)
{
    std::vector<unsigned short> values = {0x7FFF, 1, 2, 3, 4, 0xFFFF};
    EXPECT_EQ(2, mBlock->SetGhostbusterTableData(90, 6, values.data()));
    EXPECT_EQ(0x7FFFu, mTable->Entry(90));
    EXPECT_EQ(3u, mTable->Entry(93));
    // The last value went in as 0xFFFF and is held as 0x7FFF, which is also what the read below
    // returns.
    EXPECT_EQ(0x7FFFu, mTable->Entry(95));
    EXPECT_EQ(6u, mTable->DataWrites());

    EXPECT_EQ(-4, mBlock->SetGhostbusterTableData(91, 6, values.data()));
    EXPECT_EQ(-4, mBlock->SetGhostbusterTableData(96, 1, values.data()));
    EXPECT_EQ(-6, mBlock->SetGhostbusterTableData(0, 1, static_cast<unsigned short*>(nullptr)));
    // A null pointer is accepted when the count is 0, as nothing is read through it; with a count
    // of 1 it gives -6. The cast picks the pointer overload.
    EXPECT_EQ(2, mBlock->SetGhostbusterTableData(0, 0, static_cast<unsigned short*>(nullptr)));
    EXPECT_EQ(6u, mTable->DataWrites());

    std::vector<unsigned short> read(6, 0);
    EXPECT_EQ(2, mBlock->GetGhostbusterTableData(90, 6, read.data()));
    EXPECT_EQ((std::vector<unsigned short>{0x7FFF, 1, 2, 3, 4, 0x7FFF}), read);
}

TEST_F(VLK4GhostbusterWidgetTest, TheAutoIncrementIsLeftAsTheLoadFoundIt)
{
    std::vector<unsigned short> values = {10, 11, 12};
    // Bit 0x100 of word 2 is the auto increment. The load needs it on while it runs, so both
    // starting states are tried: off must end off, and on must end on.
    SetWord(2, 0);
    EXPECT_EQ(2, mBlock->SetGhostbusterTableData(5, 3, values.data()));
    EXPECT_EQ(0u, Word(2) & 0x100);
    SetWord(2, 0x100);
    EXPECT_EQ(2, mBlock->SetGhostbusterTableData(40, 3, values.data()));
    EXPECT_EQ(0x100u, Word(2) & 0x100);
    EXPECT_EQ(12u, mTable->Entry(42));
}

// A block whose table data port fails on the third write of a load.
class FailingPortBlock : public VLK4GhostbusterWidget
{
public:
    using VLK4GhostbusterWidget::SetGhostbusterTableData;
    // The bulk load sends each value through this virtual overload, which is what lets the test
    // break it midway. Overriding one overload hides the others of that name, hence the using
    // declaration above.
    EKVStatus SetGhostbusterTableData(unsigned short value) override
    {
        // Counted before the call is passed on, so the third value never reaches the port.
        if (++writes == 3)
        {
            return -8;
        }
        return VLK4GhostbusterWidget::SetGhostbusterTableData(value);
    }
    int writes = 0;
};

TEST_F(VLK4GhostbusterWidgetTest, AFailedLoadStillSwitchesTheAutoIncrementBackOff)
{
    // A second widget on the same registers, so mTable and Word() observe its writes as well.
    FailingPortBlock block;
    ASSERT_EQ(2, block.Initialize(mKelpo.Control(), 0));
    std::vector<unsigned short> values = {1, 2, 3, 4};
    SetWord(2, 0);
    EXPECT_EQ(-8, block.SetGhostbusterTableData(0, 4, values.data()));
    EXPECT_EQ(0u, Word(2) & 0x100);
    // Only the third call fails; had the load gone on, the fourth value would have made this 3.
    // The error therefore ends the load at once, yet the increment bit is still cleared.
    EXPECT_EQ(2u, mTable->DataWrites());
}

// Each component owns 32 consecutive entries, one per zone: component 2, zone 5 is 32 + 5 = 37,
// and component 3, zone 31 is 64 + 31 = 95, the last entry. Zone 32 is refused, since it would run
// into the next component or off the table.
TEST_F(VLK4GhostbusterWidgetTest, ComponentsAndZonesAddressTheTable)
{
    unsigned address = 0;
    EXPECT_EQ(
        2, mBlock->GetRealDAddressFromComponentAndZone(VLK4_GhostbusterRealDComponentSelect_2, 5, address));
    EXPECT_EQ(37u, address);
    EXPECT_EQ(
        -4, mBlock->GetRealDAddressFromComponentAndZone(VLK4_GhostbusterRealDComponentSelect_3, 32, address));
    EXPECT_EQ(-4, mBlock->GetRealDAddressFromComponentAndZone(
                      static_cast<VLK4GhostbusterRealDComponentSelect>(4), 0, address));
    EXPECT_EQ(2, mBlock->SetGhostbusterTableData(VLK4_GhostbusterRealDComponentSelect_3, 31, 0x1234));
    EXPECT_EQ(0x1234u, mTable->Entry(95));
    unsigned short value = 0;
    EXPECT_EQ(2, mBlock->GetGhostbusterTableData(VLK4_GhostbusterRealDComponentSelect_3, 31, value));
    EXPECT_EQ(0x1234, value);
    EXPECT_EQ(-4, mBlock->SetGhostbusterTableAddress(96));
}

TEST_F(VLK4GhostbusterWidgetTest, CoefficientsAreLimitedAndSignExtended)
{
    // Coefficients are signed 27-bit numbers with 24 fraction bits. 4.0 would be 0x4000000, one
    // more than the largest positive value, so it is limited to 0x3FFFFFF; without the limit it
    // would read back as -4.0.
    EXPECT_EQ(2, mBlock->SetDolbyCSC_Coefficient_R_X(VLK4_Ghostbuster3DChannelSelect_LeftEye, 4.0));
    EXPECT_EQ(0x3FFFFFFu, Word(4));
    EXPECT_EQ(2, mBlock->SetDolbyCSC_Coefficient_B_Z(VLK4_Ghostbuster3DChannelSelect_RightEye, 1.0e12));
    EXPECT_EQ(0x3FFFFFFu, Word(21));
    // Bit 26 is the sign. Alone it stands for -0x4000000, and divided by 2^24 that is exactly
    // -4.0. Word 13 is the right eye's first coefficient, nine words after the left eye's at word
    // 4.
    SetWord(13, 0x4000000);
    int raw = 0;
    double value = 0;
    EXPECT_EQ(2, mBlock->GetDolbyCSC_Coefficient_R_X(VLK4_Ghostbuster3DChannelSelect_RightEye, raw));
    EXPECT_EQ(-0x4000000, raw);
    EXPECT_EQ(2, mBlock->GetDolbyCSC_Coefficient_R_X(VLK4_Ghostbuster3DChannelSelect_RightEye, value));
    EXPECT_DOUBLE_EQ(-4.0, value);
    EXPECT_EQ(-4, mBlock->SetDolbyCSC_Coefficient_G_Y(static_cast<VLK4Ghostbuster3DChannelSelect>(3), 1.0));
}

TEST_F(VLK4GhostbusterWidgetTest, TheMatrixPresetIsRememberedUntilOneCoefficientIsWritten)
{
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull);
    EXPECT_EQ(2, mBlock->SetDolbyCSC(VLK4_Ghostbuster3DChannelSelect_RightEye, matrix));
    VLK4CSCMatrix read;
    EXPECT_EQ(2, mBlock->GetDolbyCSC(VLK4_Ghostbuster3DChannelSelect_RightEye, read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull, read.mPreset);
    // The tolerance is 2^-24, one step of the stored coefficients, to allow for rounding on the
    // way in.
    EXPECT_TRUE(read.IsEqual(matrix, 1.0 / 16777216.0));
    // The write goes to the left eye but the right eye is read next: one single-coefficient write
    // makes the preset custom for both eyes, although the right eye's own coefficients were not
    // written.
    EXPECT_EQ(2, mBlock->SetDolbyCSC_Coefficient_G_X(VLK4_Ghostbuster3DChannelSelect_LeftEye, 0.25));
    EXPECT_EQ(2, mBlock->GetDolbyCSC(VLK4_Ghostbuster3DChannelSelect_RightEye, read));
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, read.mPreset);
}

TEST_F(VLK4GhostbusterWidgetTest, ModesMapToTheirCodes)
{
    SetWord(0, 0);
    EXPECT_EQ(2, mBlock->Set3DProcessorMode(VLK4_Ghostbuster3DProcessorMode_RealDGhost));
    EXPECT_EQ(2, mBlock->SetChromaFilterSelect(VLK4_GhostbusterChromaFilterSelect_Off));
    EXPECT_EQ(2, mBlock->SetPostProcessorCSCBypassEnable(true));
    // All three settings share word 0, so each setter has to keep the bits the others wrote.
    EXPECT_EQ(0x102002u, Word(0));
    EXPECT_EQ(-4, mBlock->Set3DProcessorMode(VLK4_Ghostbuster3DProcessorMode_Unknown));
    // A mode code without an enumerator is not an error on reading: the call succeeds and reports
    // Unknown. Writing Unknown is refused, as it has no code.
    SetWord(0, 0x3003);
    VLK4Ghostbuster3DProcessorMode mode = VLK4_Ghostbuster3DProcessorMode_Bypass;
    EXPECT_EQ(2, mBlock->Get3DProcessorMode(mode));
    EXPECT_EQ(VLK4_Ghostbuster3DProcessorMode_Unknown, mode);
    // The Kelpo's decoder link A is code 0x13 on its crosspoint.
    EXPECT_EQ(2, mBlock->Set_InputSelect(VLK4_Ghostbuster3DChannelSelect_LeftEye,
                                         VLK4_VideoSource_IPXJP2KDecLinkA));
    // The left eye's code occupies the bits from 8 up: 0x13 << 8 = 0x1300. Reading translates it
    // back to the video source.
    EXPECT_EQ(0x1300u, Word(63));
    unsigned char source = 0;
    EXPECT_EQ(2, mBlock->Get_InputSelect(VLK4_Ghostbuster3DChannelSelect_LeftEye, source));
    EXPECT_EQ(VLK4_VideoSource_IPXJP2KDecLinkA, source);
}

} // namespace
