// The Dravine's audio processors' gain and phase: the gain table against its rule, the steps written and
// read back, the decibel conversions, the bad inputs and the register index with its feature checks.

#include "vlk4/widgets/VLK4AudioProcWidget.h"

#include "tests/vlk4/widgets/VLK4AudioBlockBench.h"
#include "tests/vlk4/widgets/VLK4OwnTableControl.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"
#include "vlk4/widgets/VLK4AudioGainTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

using Bench = VLK4AudioBlockBench<VLK4AudioProcWidget>;

// The table has 73 steps of half a decibel from -18 to +18, with 0 dB at index 36. A code is 128 x
// 10^(dB / 20), rounded: index 24 is -6 dB, 128 x 0.501 = 64.15, so 64.
TEST(VLK4AudioProcWidgetTest, TheGainTableFollowsItsRuleAndRises)
{
    ASSERT_EQ(73u, cVLK4AudioGainCount);
    for (size_t k = 0; k < cVLK4AudioGainCount; ++k)
    {
        SCOPED_TRACE(k);
        const double dB = (static_cast<double>(k) - 36.0) * 0.5;
        // Exact comparison is sound here, because multiples of 0.5 in this range have exact float
        // values.
        EXPECT_EQ(static_cast<float>(dB), gainTable[k].gainValue);
        EXPECT_EQ(std::lround(128.0 * std::pow(10.0, dB / 20.0)), gainTable[k].code);
        EXPECT_EQ(0, gainTable[k].reserved);
        // Codes must rise strictly. If two steps shared a code, a gain read back from the register
        // could not be traced to one step.
        if (k > 0)
        {
            EXPECT_LT(gainTable[k - 1].code, gainTable[k].code);
        }
    }
    // Entries worked out by hand.
    const std::pair<size_t, unsigned> telling[] = {{0, 16},   {12, 32},  {24, 64},  {35, 121}, {36, 128},
                                                   {37, 136}, {48, 255}, {60, 510}, {72, 1017}};
    // Fixed numbers guard against a mistake made alike in the table and in the formula above. The
    // largest, 1017 at +18 dB, still fits the 10-bit gain field, whose limit is 1023.
    for (const auto& [k, code] : telling)
    {
        EXPECT_EQ(code, gainTable[k].code) << k;
    }
}

// Gains pass through the interface as half-decibel steps from -36 to 36, while the register holds
// the code found at table index step + 36. Step -4 is index 32, -2 dB, code 102.
TEST(VLK4AudioProcWidgetTest, AStepIsWrittenAsItsCodeAndReadBack)
{
    Bench bench(false, 1);
    ASSERT_TRUE(bench.ready);
    ASSERT_EQ(0xA80u, bench.Base());
    VLK4AudioProcWidget& proc = bench.block;
    // The gain field starts with all ten bits set, so a setter that merely ORs in the new code
    // would fail, and the phase bit is set to show that it survives.
    bench.Reg(3) = 0x10000 | 0x3FF;
    struct Case
    {
        int g;
        uint32_t word;
    };
    // The phase bit stays; bits 0-9 take the code.
    const Case cases[] = {{0, 0x10000 | 128}, {-36, 0x10000 | 16}, {36, 0x10000 | 1017}, {-4, 0x10000 | 102}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.g);
        ASSERT_EQ(2, proc.SetGain(3, c.g));
        EXPECT_EQ(c.word, bench.Reg(3));
        // 99 is no valid step, so a getter that writes nothing is noticed.
        int g = 99;
        ASSERT_EQ(2, proc.GetGain(3, g));
        EXPECT_EQ(c.g, g);
    }
    // A code no step has, written by someone else.
    bench.Reg(4) = 100;
    // Code 100 falls between step -5 (96) and step -4 (102). The getter wants an exact match: it
    // returns -2 and leaves the output as it was, with no rounding to the nearest step.
    int g = 99;
    EXPECT_EQ(-2, proc.GetGain(4, g));
    EXPECT_EQ(99, g);
    int limit = 0;
    // The limits are given in steps as well, not in decibels or codes.
    EXPECT_EQ(2, proc.GetGainMin(0, limit));
    EXPECT_EQ(-36, limit);
    EXPECT_EQ(2, proc.GetGainMax(0, limit));
    EXPECT_EQ(36, limit);
}

TEST(VLK4AudioProcWidgetTest, PhaseInversionIsBit16OfTheChannelsWord)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    ASSERT_EQ(0xA40u, bench.Base());
    // 128 is the code for 0 dB. It has to stay in the low bits while the phase bit is switched on
    // and off in the same word.
    bench.Reg(15) = 128;
    ASSERT_EQ(2, bench.block.SetPhaseInversion(15, true));
    EXPECT_EQ(0x10000u | 128, bench.Reg(15));
    bool invert = false;
    ASSERT_EQ(2, bench.block.GetPhaseInversion(15, invert));
    EXPECT_TRUE(invert);
    ASSERT_EQ(2, bench.block.SetPhaseInversion(15, false));
    EXPECT_EQ(128u, bench.Reg(15));
}

// Gains are valid from -36 to 36 and channels from 0 to 15, so 37, -37 and 16 are the first values
// past each end.
TEST(VLK4AudioProcWidgetTest, OutOfRangeGainsAndChannelsReachNoRegister)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    VLK4AudioProcWidget& proc = bench.block;
    int g = 0;
    bool flag = false;
    EXPECT_EQ(-4, proc.SetGain(3, 37));
    EXPECT_EQ(-4, proc.SetGain(3, -37));
    EXPECT_EQ(-4, proc.SetGain(16, 0));
    EXPECT_EQ(-4, proc.GetGain(16, g));
    EXPECT_EQ(-4, proc.SetPhaseInversion(16, true));
    // The largest unsigned channel would wrap if added to the base, 0xA40 + 0xFFFFFFFF = 0xA3F, a
    // register outside the block. The channel has to be checked before any address is formed.
    EXPECT_EQ(-4, proc.GetPhaseInversion(0xFFFFFFFF, flag));
    EXPECT_TRUE(bench.io.log.empty());
}

// A step is twice the decibels, rounded: 1.3 gives 2.6 and so 3, 6.1 gives 12.2 and so 12. The
// halves go outwards, -0.25 to -1 and 0.25 to 1, where truncation would give 0.
TEST(VLK4AudioProcWidgetTest, DecibelsRoundHalfAwayFromZeroToSteps)
{
    struct Case
    {
        float dB;
        int g;
    };
    const Case cases[] = {{-0.25f, -1},  {0.0f, 0},  {1.3f, 3}, {0.25f, 1},
                          {-18.0f, -36}, {6.1f, 12}, {-0.2f, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.g, VLK4AudioProcWidget::ConvertGainFloatToInt(c.dB)) << c.dB;
    }
    EXPECT_EQ(-18.0f, VLK4AudioProcWidget::ConvertGainIntToFloat(-36));
    EXPECT_EQ(0.5f, VLK4AudioProcWidget::ConvertGainIntToFloat(1));
}

TEST(VLK4AudioProcWidgetTest, TheIndexNamesSixteenChannelWordsWithEveryGainStep)
{
    // Processor 2: the same names, the same words.
    Bench bench(false, 1);
    ASSERT_TRUE(bench.ready);
    ASSERT_EQ(16u, bench.block.GetNumberOfRegisters());
    // Names count channels from 1 and offsets from 0. The offsets are relative to the block's
    // base, which is why processor 2 shows the same ones as processor 1 would.
    for (unsigned c = 0; c < 16; ++c)
    {
        SCOPED_TRACE(c);
        const VLK4RegisterInfo& info = bench.block.GetRegister(c);
        EXPECT_EQ("Channel " + std::to_string(c + 1) + " Control", info.GetRegisterName());
        EXPECT_EQ("Control register for audio channel " + std::to_string(c + 1),
                  info.GetRegisterDescription());
        EXPECT_EQ(c, info.GetRegisterOffset());
        EXPECT_EQ(1u, info.GetRegisterRange());
        EXPECT_TRUE(info.IsRegisterHardware());
        ASSERT_EQ(2u, info.GetNumberOfFields());
        EXPECT_EQ("Gain", info.GetFieldName(0));
        EXPECT_EQ(0u, info.GetFieldOffset(0));
        EXPECT_EQ(10u, info.GetFieldSize(0));
        EXPECT_EQ(VLK4_FieldType_Unsigned, info.GetFieldType(0));
        // The gain field has one named value for each table entry. Asserting the count first keeps
        // the lookups by index after the loop within range.
        ASSERT_EQ(73u, info.GetNumberOfEnumValues(0));
        EXPECT_EQ("Phase", info.GetFieldName(1));
        EXPECT_EQ(16u, info.GetFieldOffset(1));
        EXPECT_EQ(1u, info.GetFieldSize(1));
        EXPECT_EQ("Normal", info.GetEnumName(1, 0));
        EXPECT_EQ(0, info.GetEnumValue(1, 0));
        EXPECT_EQ("Invert", info.GetEnumName(1, 1));
        EXPECT_EQ(1, info.GetEnumValue(1, 1));
    }
    const VLK4RegisterInfo& info = bench.block.GetRegister(0);
    // Value k is named after the decibels of table entry k, with one decimal, and carries its
    // register code, not its step: entry 35 is "-0.5" with 121.
    const std::pair<unsigned, std::pair<const char*, int>> values[] = {{0, {"-18.0", 16}},
                                                                       {35, {"-0.5", 121}},
                                                                       {36, {"0.0", 128}},
                                                                       {37, {"0.5", 136}},
                                                                       {72, {"18.0", 1017}}};
    for (const auto& [k, named] : values)
    {
        EXPECT_EQ(named.first, info.GetEnumName(0, k));
        EXPECT_EQ(named.second, info.GetEnumValue(0, k));
    }
}

// Tables the shipped devices do not have: the block's feature absent, and a base past the last that
// leaves room for the 16 words.
constinit const VLK4FeatureEntry cWithout[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_TABLE_END,
};
// The two instances sit at offsets 0xEF and 0xF0 from the video base, one on each side of the
// limit.
constinit const VLK4FeatureEntry cHigh[] = {
    VLK4_INTEGER(VideoRegisterBase, 0xFFFFFF00),
    VLK4_INTEGER(AudioProcWidget, 0xEF, 0xF0),
    VLK4_TABLE_END,
};
// The last argument given to Features below is a place in this list: 1 picks the table without the
// feature, 2 the one with the high bases.
constexpr const VLK4FeatureEntry* cTables[] = {nullptr, cWithout, cHigh};

// Sets the feature table and the instance directly, so BuildRegisterIndex() can run without
// Initialize() and a device. It keeps a bare pointer, so the features object must outlive the
// block; the test declares it first.
class TableBlock : public VLK4AudioProcWidget
{
public:
    TableBlock(VLK4DeviceFeatures* features, unsigned long instance)
    {
        mpDeviceFeatures = features;
        mIndex = instance;
    }
};

TEST(VLK4AudioProcWidgetTest, TheIndexStaysEmptyWithoutTheFeatureOrPastTheLastBase)
{
    EXPECT_EQ(0u, VLK4AudioProcWidget().GetNumberOfRegisters());
    VLK4OwnTableControl::Features without(cTables, 3, 1);
    ASSERT_TRUE(without.loaded);
    TableBlock absent(&without, 0);
    // A missing feature is no error: the build succeeds and leaves the index empty.
    EXPECT_EQ(2, absent.BuildRegisterIndex());
    EXPECT_EQ(0u, absent.GetRegisters().size());

    VLK4OwnTableControl::Features high(cTables, 3, 2);
    ASSERT_TRUE(high.loaded);
    // 0xFFFFFF00 + 0xEF = 0xFFFFFFEF is the last base indexed; one more is past it.
    TableBlock last(&high, 0);
    // From 0xFFFFFFEF the 16 words end at 0xFFFFFFFE, and the address after them, 0xFFFFFFFF,
    // still fits 32 bits. One base higher, that end address would wrap to 0.
    EXPECT_EQ(2, last.BuildRegisterIndex());
    EXPECT_EQ(16u, last.GetRegisters().size());
    TableBlock past(&high, 1);
    EXPECT_EQ(2, past.BuildRegisterIndex());
    EXPECT_EQ(0u, past.GetRegisters().size());
}

TEST(VLK4AudioProcWidgetTest, TheDravinesSecondProcessorSetsGainAndPhaseOnTheBoard)
{
    // The Dravine's device class over the driver on a simulated board that stands for it: its second
    // processor at 0xA80, channel 3 at 0xA83.
    VLK4ProductOnBoard<VLK4DravineDevice> dravine("Pemto", VLK4_DeviceType_Dravine);
    ASSERT_TRUE(dravine.opened);
    auto* proc = dravine.Get<VLK4AudioProcWidget>(VLK4_WidgetType_AudioProc, 1);
    ASSERT_NE(nullptr, proc);
    constexpr uint32_t kChannel3 = 0xA80 + 3;
    // The gain bits start clear and all the others set, the phase bit 16 among them, so each
    // setter's effect on its neighbours is visible.
    dravine.Poke(kChannel3, 0xFFFFFC00u);
    // -2.0 dB: 128 x 10^(-2 / 20) = 101.67, code 102 in bits 0-9; the other bits stay.
    ASSERT_EQ(2, proc->SetGain(3, -4));
    EXPECT_EQ(0xFFFFFC00u | 102, dravine.Peek(kChannel3));
    // Clearing bit 16 turns 0xFFFFFC00 into 0xFFFEFC00; the code 102 written before must remain.
    ASSERT_EQ(2, proc->SetPhaseInversion(3, false));
    EXPECT_EQ(0xFFFEFC00u | 102, dravine.Peek(kChannel3));
    int g = 0;
    ASSERT_EQ(2, proc->GetGain(3, g));
    EXPECT_EQ(-4, g);
    bool inverted = true;
    ASSERT_EQ(2, proc->GetPhaseInversion(3, inverted));
    EXPECT_FALSE(inverted);
    // A code that no step has, set by someone else: refused, the step left alone.
    dravine.Poke(kChannel3, 0x10000 | 100);
    EXPECT_EQ(-2, proc->GetGain(3, g));
    EXPECT_EQ(-4, g);
    // The phase can still be read beside an unknown gain code, as the two fields are decoded
    // separately.
    ASSERT_EQ(2, proc->GetPhaseInversion(3, inverted));
    EXPECT_TRUE(inverted);
    // A refused step leaves the word as it was, including the code that matches no step.
    EXPECT_EQ(-4, proc->SetGain(3, 37));
    EXPECT_EQ(0x10000u | 100, dravine.Peek(kChannel3));
}

} // namespace
