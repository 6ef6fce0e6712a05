// One core of the simulated Trivak Ultra's first 4K scaler, through the program's transport and the
// driver: its control group's fields and the loading of a scaler element at once or into the shadow list.

#include "vlk4/device/VLK4Scaler1DCT.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/widgets/ScalerElementDvr.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The LH core of the first scaler; its control group starts at the core's base, WIM1 0x100 in.
constexpr uint32_t kCore = 0x214000;
constexpr uint32_t kWim1 = kCore + 0x100;

// Members are destroyed in reverse order: the core goes before the device whose control it was
// given, and the device before the board it was opened on.
class VLK4Scaler1DCTTest : public ::testing::Test
{
protected:
    VLK4Scaler1DCTTest() : mBoard("TrivakUltra") {}

    void Open(_VLK4FeatureTable table)
    {
        // The hook is static and outlives this call, so it captures the table by value. It is set
        // before the device is initialized and opened.
        VLK4TestDevice::sProduct = [table](VLK4TestDevice& device) { return device.LoadTable(table); };
        ASSERT_EQ(2, mDevice.Initialize(mBoard.Device()));
        ASSERT_EQ(2, mDevice.Open());
    }

    void OpenCore()
    {
        Open(VLK4_FeatureTable_TrivakUltraMain);
        ASSERT_EQ(2, mCore.Initialize(mDevice.GetDeviceControl(), kCore, 32, 32));
    }

    void TearDown() override
    {
        mDevice.Close();
        VLK4TestDevice::Reset();
    }

    // Word and SetWord go straight to the simulated registers, so the tests can check the core's
    // writes without relying on its getters.
    uint32_t Word(uint32_t reg) { return mBoard.Hardware().Registers().Peek(reg); }
    void SetWord(uint32_t reg, uint32_t value) { mBoard.Hardware().Registers().Poke(reg, value); }

    VLK4SimulatedBoard mBoard;
    VLK4TestDevice mDevice;
    VLK4Scaler1DCT mCore;
};

TEST_F(VLK4Scaler1DCTTest, InitializeNeedsAControlAndEverySectionOffset)
{
    // Runs before the device is opened, as a missing control is refused without one.
    EXPECT_EQ(-6, mCore.Initialize(nullptr, kCore, 32, 32));
    Open(VLK4_FeatureTable_Pemto);
    // Same core address and sizes as in OpenCore, but another feature table: the section offsets
    // depend on the loaded table, and without them the result is -12.
    EXPECT_EQ(-12, mCore.Initialize(mDevice.GetDeviceControl(), kCore, 32, 32));
}

TEST_F(VLK4Scaler1DCTTest, NoPhasesOrTapsAreRefusedAfterTheOffsetsAreRead)
{
    Open(VLK4_FeatureTable_TrivakUltraMain);
    EXPECT_EQ(-11, mCore.Initialize(mDevice.GetDeviceControl(), kCore, 32, 0));
    // The FPGA offset is expected to be 0, so it starts at 1; otherwise an output left alone would
    // pass.
    unsigned base = 0, fpga = 1, wim1 = 0, wim2 = 0, rsm = 0, scaler = 0, coefficients = 0;
    // The offsets can be read although Initialize has just failed with -11, so that failure does
    // not undo them.
    EXPECT_EQ(2, mCore.GetRegisterOffsets(base, fpga, wim1, wim2, rsm, scaler, coefficients));
    EXPECT_EQ(kCore, base);
    EXPECT_EQ(0x0u, fpga);
    EXPECT_EQ(0x100u, wim1);
    EXPECT_EQ(0x108u, wim2);
    EXPECT_EQ(0x110u, rsm);
    EXPECT_EQ(0x120u, scaler);
    EXPECT_EQ(0x3000u, coefficients);
    EXPECT_EQ(-11, mCore.Initialize(mDevice.GetDeviceControl(), kCore, 0, 32));
}

TEST_F(VLK4Scaler1DCTTest, CoefficientStrideIsThePowerOfTwoAboveTapsPlusOne)
{
    Open(VLK4_FeatureTable_TrivakUltraMain);
    const struct
    {
        unsigned taps;
        // The stride is strictly above taps plus one: 32 taps give 33 and so 64, 31 give 32 and
        // still 64, 63 give 64 and so 128, and 1 gives 2 and so 4.
        unsigned stride;
    } cases[] = {{32, 64}, {31, 64}, {63, 128}, {1, 4}};
    for (const auto& c : cases)
    {
        // The same core is initialized again for each case, so a later call must replace the
        // earlier range.
        ASSERT_EQ(2, mCore.Initialize(mDevice.GetDeviceControl(), kCore, 16, c.taps));
        unsigned phases = 0, stride = 0, taps = 0;
        EXPECT_EQ(2, mCore.GetScalerCoefficientRange(phases, stride, taps));
        EXPECT_EQ(16u, phases);
        EXPECT_EQ(c.taps, taps);
        EXPECT_EQ(c.stride, stride) << c.taps << " taps";
    }
}

TEST_F(VLK4Scaler1DCTTest, GlobalControlFieldsLandOnTheirBits)
{
    OpenCore();
    // The upper 24 bits are set so that a setter which fails to preserve the rest of the word is
    // caught.
    SetWord(kCore, 0xFFFFFF00);
    // The bit has the opposite sense to the argument: turning bypass off sets bit 0.
    EXPECT_EQ(2, mCore.SetBypass(false));
    EXPECT_EQ(0xFFFFFF01u, Word(kCore)); // "Scaler Not Bypass"
    EXPECT_EQ(2, mCore.SetActiveReadback(true));
    EXPECT_EQ(2, mCore.SetCoeffWriteBank(1));
    EXPECT_EQ(2, mCore.SetCoeffPlayoutBank(1));
    EXPECT_EQ(2, mCore.SetInterlacedOutput(true));
    // On top of 0x01, readback adds 0x04, write bank 1 adds 0x08, and playout bank 1 and
    // interlaced output together add 0x50, giving 0x5D.
    EXPECT_EQ(0xFFFFFF5Du, Word(kCore));
    EXPECT_EQ(2, mCore.SetBypass(true));
    EXPECT_EQ(2, mCore.SetCoeffWriteBank(0));
    // Bypass clears bit 0 and write bank 0 clears bit 3, so 0x5D becomes 0x54 with the other
    // fields kept.
    EXPECT_EQ(0xFFFFFF54u, Word(kCore));

    SetWord(kCore, 0x00000050); // bypassed, playout bank 1, interlaced
    // Each output starts at a value other than the expected one, so a getter that writes nothing
    // fails.
    bool bypass = false, interlaced = false, readback = true;
    unsigned writeBank = 7, playoutBank = 7;
    EXPECT_EQ(2, mCore.GetBypass(bypass));
    EXPECT_EQ(2, mCore.GetInterlacedOutput(interlaced));
    EXPECT_EQ(2, mCore.GetActiveReadback(readback));
    EXPECT_EQ(2, mCore.GetCoeffWriteBank(writeBank));
    EXPECT_EQ(2, mCore.GetCoeffPlayoutBank(playoutBank));
    EXPECT_TRUE(bypass);
    EXPECT_TRUE(interlaced);
    EXPECT_FALSE(readback);
    EXPECT_EQ(0u, writeBank);
    EXPECT_EQ(1u, playoutBank);
}

TEST_F(VLK4Scaler1DCTTest, AuroraAdvanceAndIdentityWords)
{
    OpenCore();
    unsigned value = 0;
    EXPECT_EQ(2, mCore.GetAuroraStatus(value));
    EXPECT_EQ(0x3F3F111u, value);
    SetWord(kCore + 8, 0x7001); // loopback and power-down
    // Reset replaces the whole word instead of merging into it: the 0x7001 set before is gone and
    // only 0x110 remains. Releasing the reset then leaves 0.
    EXPECT_EQ(2, mCore.SetAuroraReset(true));
    EXPECT_EQ(0x110u, Word(kCore + 8));
    EXPECT_EQ(2, mCore.SetAuroraReset(false));
    EXPECT_EQ(0u, Word(kCore + 8));
    EXPECT_EQ(2, mCore.SetAuroraControl(0x2001));
    EXPECT_EQ(2, mCore.GetAuroraControl(value));
    EXPECT_EQ(0x2001u, value);

    SetWord(kCore + 13, 0xABCD0000);
    // The field is 16 bits wide: 0x12345 is cut to 0x2345, and the upper half, 0xABCD, is
    // preserved.
    EXPECT_EQ(2, mCore.Set_H_OutputSyncAdvance(0x12345));
    EXPECT_EQ(0xABCD2345u, Word(kCore + 13));
    EXPECT_EQ(2, mCore.Get_H_OutputSyncAdvance(value));
    EXPECT_EQ(0x2345u, value);
    EXPECT_EQ(2, mCore.Set_V_OutputSyncAdvance(40));
    EXPECT_EQ(2, mCore.Get_V_OutputSyncAdvance(value));
    EXPECT_EQ(40u, value);

    const struct
    {
        uint32_t word;
        // Member pointers let one loop cover the plain read-only words. Each word is given its own
        // number, such as 0xC0DE0006 for word 6, so a getter that reads a neighbour fails.
        EKVStatus (VLK4Scaler1DCT::*get)(unsigned&);
    } words[] = {{1, &VLK4Scaler1DCT::GetGlobalStatus},
                 {2, &VLK4Scaler1DCT::GetFPGAVersion},
                 {3, &VLK4Scaler1DCT::GetScalerVersion},
                 {6, &VLK4Scaler1DCT::GetDeviceFuse}};
    for (const auto& w : words)
    {
        SetWord(kCore + w.word, 0xC0DE0000 + w.word);
        EXPECT_EQ(2, (mCore.*w.get)(value));
        EXPECT_EQ(0xC0DE0000u + w.word, value);
    }
    // The identity spans two words, the high half in word 4 and the low half in word 5; distinct
    // values expose a swap.
    SetWord(kCore + 4, 0x01234567);
    SetWord(kCore + 5, 0x89ABCDEF);
    unsigned high = 0, low = 0;
    EXPECT_EQ(2, mCore.GetDeviceDna(high, low));
    EXPECT_EQ(0x01234567u, high);
    EXPECT_EQ(0x89ABCDEFu, low);
}

TEST_F(VLK4Scaler1DCTTest, ElementIsWrittenAtWim1OrKeptInTheShadowList)
{
    OpenCore();
    ScalerElementDvr element(0);
    element.SetBoxMapping(0.0, 1920.0, 0.0, 960.0);

    // With the sequencer on, configuring fills only the shadow list, and the register must still
    // read 0.
    EXPECT_EQ(2, mCore.useSequencer(true));
    EXPECT_EQ(2, mCore.ConfigureFromScalerElementDvr(&element));
    EXPECT_EQ(0u, Word(kWim1 + 1)); // nothing written
    const VLK4Scaler1DCT::ShadowPair* shadow = mCore.shadowList();
    EXPECT_EQ(kWim1 + 1, shadow[1].reg);
    EXPECT_EQ(8191u, shadow[1].value);
    // The list is packed, so an index is not a register offset: entry 18 holds offset 32 and entry
    // 22 offset 36.
    EXPECT_EQ(kWim1 + 32, shadow[18].reg); // "Scaling Ratio"
    EXPECT_EQ(element.GetValue(32), shadow[18].value);
    EXPECT_EQ(kWim1 + 36, shadow[22].reg);

    // Now the same element goes directly to the registers that the shadow entries named.
    EXPECT_EQ(2, mCore.useSequencer(false));
    EXPECT_EQ(2, mCore.ConfigureFromScalerElementDvr(&element));
    EXPECT_EQ(8191u, Word(kWim1 + 1));
    // Offset 11 from WIM1 is 0x10B, three words into WIM2, which starts at 0x108.
    EXPECT_EQ(8191u, Word(kWim1 + 11)); // WIM2 "Crop End Row"
    EXPECT_EQ(element.GetValue(32), Word(kWim1 + 32));
    // The line above only compares the register with the element's own value; this one also rules
    // out a ratio left at unity.
    EXPECT_NE(0x100000u, Word(kWim1 + 32)); // not unity: halved
}

} // namespace
