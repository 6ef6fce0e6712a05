// The ADAV801 codec's control words: manual and automatic converter bypass, the analog level, the codec
// reset, the active-low receiver resets and the status bits read for lock and for non-PCM.

#include "vlk4/widgets/VLK4ADAV801Widget.h"

#include "tests/vlk4/widgets/VLK4AudioBlockBench.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

namespace
{

using Bench = VLK4AudioBlockBench<VLK4ADAV801Widget>;
constexpr uint32_t kAuto = 1u << 12;

TEST(VLK4ADAV801WidgetTest, AManualBypassMaskLeavesAutomaticMode)
{
    VLK4ProductOnBoard<VLK4OskelDevice> oskel{"Pemto", VLK4_DeviceType_Oskel};
    ASSERT_TRUE(oskel.opened);
    auto* codec = oskel.Get<VLK4ADAV801Widget>(VLK4_WidgetType_ADAV801);
    ASSERT_NE(nullptr, codec);
    ASSERT_EQ(0x580u, codec->GetRegisterOffset());
    // The old word holds automatic mode and another mask, so the result shows that bit 12 is
    // cleared and the pair bits are replaced, not merged. Bit 8 of 0x105 lies outside the eight
    // pairs and is dropped.
    oskel.Poke(0x580, kAuto | 0xFA);
    ASSERT_EQ(2, codec->SetSRCBypass(0x105));
    EXPECT_EQ(0x05u, oskel.Peek(0x580));
    unsigned mask = 0;
    ASSERT_EQ(2, codec->GetSRCBypass(mask));
    EXPECT_EQ(5u, mask);
    bool bypass = false;
    ASSERT_EQ(2, codec->GetSRCBypass(2, bypass));
    EXPECT_TRUE(bypass);
    ASSERT_EQ(2, codec->GetSRCBypass(1, bypass));
    EXPECT_FALSE(bypass);
}

TEST(VLK4ADAV801WidgetTest, AutomaticModeReadsTheStatusWord)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    // Pair 0 is set only in the control word and pair 3 only in the status word, so the answers
    // below must come from the status word, with its bits 8 to 11 masked off.
    bench.Reg(0) = kAuto | 0x01;
    bench.Reg(1) = 0x08 | 0xF00;
    unsigned mask = 0;
    ASSERT_EQ(2, bench.block.GetSRCBypass(mask));
    EXPECT_EQ(0x08u, mask);
    bool bypass = false;
    ASSERT_EQ(2, bench.block.GetSRCBypass(3, bypass));
    EXPECT_TRUE(bypass);
    ASSERT_EQ(2, bench.block.GetSRCBypass(0, bypass));
    EXPECT_FALSE(bypass);
    // The same bits, asked as lock and as non-PCM.
    unsigned locked = 0;
    unsigned nonPCM = 0;
    ASSERT_EQ(2, bench.block.GetAESInputLocked(locked));
    ASSERT_EQ(2, bench.block.GetNonPCMDetected(nonPCM));
    EXPECT_EQ(0x08u, locked);
    EXPECT_EQ(locked, nonPCM);
    // A single-pair bypass leaves the mode alone.
    ASSERT_EQ(2, bench.block.SetSRCBypass(6, true));
    EXPECT_EQ(kAuto | 0x41u, bench.Reg(0));
    ASSERT_EQ(2, bench.block.SetSRCAutoBypass(false));
    bool automatic = true;
    ASSERT_EQ(2, bench.block.GetSRCAutoBypass(automatic));
    EXPECT_FALSE(automatic);
}

TEST(VLK4ADAV801WidgetTest, AutomaticModeTurnedOnBetweenTheReadsFails)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    // The second read of the mode bit is the block's second access; it finds automatic mode on.
    class Flipping : public VLK4ADAV801Widget
    {
    public:
        EKVStatus GetSRCAutoBypass(bool& enable) override
        {
            // The base read comes first, so the caller is told manual mode; bit 12 goes up only
            // afterwards, as if changed between two reads.
            const EKVStatus status = VLK4ADAV801Widget::GetSRCAutoBypass(enable);
            *mode |= 1u << 12;
            return status;
        }
        uint32_t* mode = nullptr;
    };
    Flipping codec;
    ASSERT_EQ(2, codec.Initialize(&bench.control, 0));
    // The override writes through mode without a check, so it must be set before GetSRCBypass
    // runs.
    codec.mode = &bench.Reg(0);
    bench.Reg(0) = 0x03;
    unsigned mask = 77;
    // The first look says manual, the later one finds bit 12 set, and the call fails without
    // touching the caller's 77.
    EXPECT_EQ(-2, codec.GetSRCBypass(mask));
    EXPECT_EQ(77u, mask);
}

TEST(VLK4ADAV801WidgetTest, TheReceiverResetsAreActiveLow)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    // The mask is stored inverted in bits 24 to 31, so 0x01 becomes 0xFE; GetAESReset inverts it
    // back.
    ASSERT_EQ(2, bench.block.SetAESReset(0x01u));
    EXPECT_EQ(0xFEu << 24, bench.Reg(0));
    unsigned mask = 0;
    ASSERT_EQ(2, bench.block.GetAESReset(mask));
    EXPECT_EQ(1u, mask);
    bool reset = false;
    ASSERT_EQ(2, bench.block.GetAESReset(0, reset));
    EXPECT_TRUE(reset);
    ASSERT_EQ(2, bench.block.GetAESReset(1, reset));
    EXPECT_FALSE(reset);
    // Pair 3 is bit 24 + 3 = 27, left high by the mask call above, so true must pull it low.
    ASSERT_EQ(2, bench.block.SetAESReset(3, true));
    EXPECT_EQ(0u, bench.Reg(0) & (1u << 27));
    ASSERT_EQ(2, bench.block.SetAESReset(3, false));
    EXPECT_EQ(1u << 27, bench.Reg(0) & (1u << 27));
    // Automatic reset has its own byte, bits 16 to 23, stored without inversion; bit 8 of 0x1A5 is
    // dropped.
    ASSERT_EQ(2, bench.block.SetAESAutoReset(0x1A5));
    EXPECT_EQ(0xA5u << 16, bench.Reg(0) & 0xFF0000);
    ASSERT_EQ(2, bench.block.GetAESAutoReset(mask));
    EXPECT_EQ(0xA5u, mask);
}

TEST(VLK4ADAV801WidgetTest, LevelsAndTheCodecReset)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    struct Case
    {
        unsigned level;
        uint32_t field;
    };
    // Unknown levels are 24 dBu.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {7, 0}, {4, 0}};
    for (const Case& c : cases)
    {
        // Both field bits start set, so a setter that only ORs in its value would fail. Level 7
        // tells the fallback to 0 from plain masking, which would give 3.
        bench.Reg(0) = 0x300;
        ASSERT_EQ(2, bench.block.SetAnalogLevelSelect(static_cast<VLK4ADAV801AnalogLevelSelect>(c.level)));
        EXPECT_EQ(c.field << 8, bench.Reg(0)) << c.level;
        VLK4ADAV801AnalogLevelSelect level = VLK4_ADAV801AnalogLevel_24dBu;
        ASSERT_EQ(2, bench.block.GetAnalogLevelSelect(level));
        EXPECT_EQ(c.field, level);
    }
    // Dropping the level writes lets the count of two cover Reset alone: the bit goes up, then
    // down.
    bench.Clear();
    ASSERT_EQ(2, bench.block.Reset());
    ASSERT_EQ(2u, bench.Writes().size());
    EXPECT_EQ(1u, bench.Writes()[0].second);
    EXPECT_EQ(0u, bench.Writes()[1].second);
    bool active = true;
    ASSERT_EQ(2, bench.block.GetResetState(active));
    EXPECT_FALSE(active);
}

TEST(VLK4ADAV801WidgetTest, PairsPastTheLastReachNoRegister)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    bool flag = false;
    // Pairs run from 0 to 7 and others are refused before any access. Shifting a 32-bit word by 32
    // or more is undefined, so the index must be checked first.
    EXPECT_EQ(-4, bench.block.SetSRCBypass(8, true));
    EXPECT_EQ(-4, bench.block.GetSRCBypass(8, flag));
    EXPECT_EQ(-4, bench.block.SetAESReset(8, true));
    EXPECT_EQ(-4, bench.block.GetAESReset(32, flag));
    EXPECT_EQ(-4, bench.block.GetAESInputLocked(8, flag));
    EXPECT_EQ(-4, bench.block.GetNonPCMDetected(0xFFFFFFFF, flag));
    EXPECT_TRUE(bench.io.log.empty());
}

} // namespace
