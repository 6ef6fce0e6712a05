// The Dravine's audio output routing: the expansion groups' processor and swap, reached directly and
// through the facade's numbering, the Dolby encoder module's words, the main FPGA's Dolby E overwrite
// flags, and the groups, processors and pairs that are refused before any register access.

#include "vlk4/widgets/VLK4AudioOutWidget.h"

#include "tests/vlk4/widgets/VLK4AudioBlockBench.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/widgets/VLK4AudioOutExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioOutMainWidget.h"

#include <gtest/gtest.h>

namespace
{

// Base addresses of the two blocks on the simulated board; a Peek or Poke takes base plus word
// number. The first test asserts both against GetRegisterOffset() before using them, so a moved
// base stops it there and not at a puzzling register value.
constexpr uint32_t kExpansion = 0xB40;
constexpr uint32_t kMain = 0xB80;
constexpr auto P1 = VLK4_AudioProcessor_1;
constexpr auto P2 = VLK4_AudioProcessor_2;

// A group's word keeps the processor in bit 0 (clear for P1, set for P2) and the swap in bit 8,
// which together make the mask 0x101.
TEST(VLK4AudioOutWidgetTest, AGroupsSourceIsOneWriteUnderTheMask0x101)
{
    VLK4ProductOnBoard<VLK4DravineDevice> dravine{"Pemto", VLK4_DeviceType_Dravine};
    ASSERT_TRUE(dravine.opened);
    auto* out = dravine.Get<VLK4AudioOutWidget>(VLK4_WidgetType_AudioOut);
    auto* expansion = dravine.Get<VLK4AudioOutExpansionWidget>(VLK4_WidgetType_AudioOutExpansion);
    auto* main = dravine.Get<VLK4AudioOutMainWidget>(VLK4_WidgetType_AudioOutMain);
    ASSERT_NE(nullptr, out);
    ASSERT_NE(nullptr, expansion);
    ASSERT_NE(nullptr, main);
    ASSERT_EQ(kExpansion, expansion->GetRegisterOffset());
    ASSERT_EQ(kMain, main->GetRegisterOffset());
    // The facade must hold the very objects the device hands out. The steps below write through
    // one and check registers that belong to the other.
    ASSERT_EQ(expansion, out->GetExpansionWidget());
    ASSERT_EQ(main, out->GetMainWidget());

    // The bits around the two stay.
    dravine.Poke(kExpansion + 2, 0xFFFFFEFE);
    // The word starts with just bits 0 and 8 clear, so all ones afterwards shows that both were
    // set and that no neighbour was lost.
    ASSERT_EQ(2, expansion->SetGroupSource(VLK4_AudioOutExpansionGroup_HDMI, P2, true));
    EXPECT_EQ(0xFFFFFFFFu, dravine.Peek(kExpansion + 2));
    dravine.Poke(kExpansion + 2, 0x12345600);
    // The facade's group 6 is the expansion's HDMI group.
    ASSERT_EQ(2, out->SetGroupSource(VLK4_AudioOutGroup_HDMI, P2, true));
    // 0x12345600 | 0x101 = 0x12345701: the same word 2 as in the direct call, now reached through
    // the facade.
    EXPECT_EQ(0x12345701u, dravine.Peek(kExpansion + 2));
    // Facade group 8 less the 4 main groups is expansion group 4, hence word 4. P1 without swap
    // means both bits are zero.
    ASSERT_EQ(2, out->SetGroupSource(VLK4_AudioOutGroup_Module2, P1, false));
    EXPECT_EQ(0u, dravine.Peek(kExpansion + 4) & 0x101);

    dravine.Poke(kExpansion + 1, 0x100);
    // Both variables start opposite to what word 1 holds (bit 8 set, bit 0 clear), so the checks
    // pass only if the getter writes both.
    VLK4AudioProcessor processor = P2;
    bool swap = false;
    ASSERT_EQ(2, out->GetGroupSource(VLK4_AudioOutGroup_Analog, processor, swap));
    EXPECT_EQ(P1, processor);
    EXPECT_TRUE(swap);

    // Processor 2's flags are in word 1 of the main block, and the pair number is the bit number:
    // pair 3 gives 0x8.
    ASSERT_EQ(2, main->SetDolbyEOverwrite(P2, 3, true));
    EXPECT_EQ(1u << 3, dravine.Peek(kMain + 1));
}

// In word 32 the module's enable is bit 4 and its reset state bit 0. That follows from the values
// below: both set give 0x11, and the reset leaves 0x10 with the reset state reading false.
TEST(VLK4AudioOutWidgetTest, TheEncoderModuleWordsAre32And33)
{
    VLK4AudioBlockBench<VLK4AudioOutExpansionWidget> bench;
    ASSERT_TRUE(bench.ready);
    VLK4AudioOutExpansionWidget& block = bench.block;
    ASSERT_EQ(2, block.SetModuleEnable(true));
    ASSERT_EQ(2, block.SetModuleResetState(true));
    EXPECT_EQ(0x11u, bench.Reg(32));
    // Empties the log of the two setters' writes, so that the count below covers ModuleReset()
    // alone.
    bench.Clear();
    ASSERT_EQ(2, block.ModuleReset());
    EXPECT_EQ(0x10u, bench.Reg(32));
    // The reset takes two writes and must end with the reset bit released and the enable kept.
    // Merging them into one write would fail here even though the final word is the same.
    EXPECT_EQ(2u, bench.Writes().size());
    bool flag = true;
    ASSERT_EQ(2, block.GetModuleResetState(flag));
    EXPECT_FALSE(flag);
    ASSERT_EQ(2, block.SetModuleSyncEnable(true));
    ASSERT_EQ(2, block.GetModuleSyncEnable(flag));
    EXPECT_TRUE(flag);
    // Word 33 is set by hand, as the status getters only read it. With 0x01 both report true; with
    // 0x10 VFS turns false, so VFS follows bit 0 and not bit 4.
    bench.Reg(33) = 0x01;
    ASSERT_EQ(2, block.GetModuleVFSStatus(flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, block.GetModuleERRStatus(flag));
    EXPECT_TRUE(flag);
    bench.Reg(33) = 0x10;
    ASSERT_EQ(2, block.GetModuleVFSStatus(flag));
    EXPECT_FALSE(flag);
}

TEST(VLK4AudioOutWidgetTest, OverwriteFlagsOneByOneAndAsAMask)
{
    VLK4AudioBlockBench<VLK4AudioOutMainWidget> bench;
    ASSERT_TRUE(bench.ready);
    bench.Reg(0) = 0xFFFFFF00;
    // A processor has eight pairs, so the mask is cut to 8 bits: 0x1A5 becomes 0xA5. The upper 24
    // bits of the word stay set.
    ASSERT_EQ(2, bench.block.SetDolbyEOverwrite(P1, 0x1A5));
    EXPECT_EQ(0xFFFFFFA5u, bench.Reg(0));
    unsigned mask = 0;
    ASSERT_EQ(2, bench.block.GetDolbyEOverwrite(P1, mask));
    EXPECT_EQ(0xA5u, mask);
    bool overwrite = false;
    // Pair 7 is bit 7, which is set in 0xA5. Clearing it alone leaves 0x25 in the low byte.
    ASSERT_EQ(2, bench.block.GetDolbyEOverwrite(P1, 7, overwrite));
    EXPECT_TRUE(overwrite);
    ASSERT_EQ(2, bench.block.SetDolbyEOverwrite(P1, 7, false));
    EXPECT_EQ(0xFFFFFF25u, bench.Reg(0));
    // Processor 2's flags in word 1 must not change when processor 1's are written.
    EXPECT_EQ(0u, bench.Reg(1));
}

// Groups 0 to 3 belong to the main FPGA under their own number, and groups from 4 on to the
// expansion FPGA with 4 taken off, so group 8 has offset 4. The mapping needs no initialized
// facade and no parts.
TEST(VLK4AudioOutWidgetTest, FacadeGroupsMapToTheirFPGA)
{
    VLK4AudioOutWidget out;
    struct Case
    {
        int group;
        VLK4_AudioOutSubWidgetSelector selector;
        unsigned offset;
    };
    const Case cases[] = {{0, VLK4_AudioOutSubWidget_Main, 0},      {2, VLK4_AudioOutSubWidget_Main, 2},
                          {3, VLK4_AudioOutSubWidget_Main, 3},      {4, VLK4_AudioOutSubWidget_Expansion, 0},
                          {5, VLK4_AudioOutSubWidget_Expansion, 1}, {8, VLK4_AudioOutSubWidget_Expansion, 4}};
    for (const Case& c : cases)
    {
        // Neither 9 nor 99 is an expected result, so an output left unwritten fails the
        // comparison.
        VLK4_AudioOutSubWidgetSelector selector = static_cast<VLK4_AudioOutSubWidgetSelector>(9);
        unsigned offset = 99;
        EXPECT_EQ(2,
                  out.GetFPGASelectorAndOffset(static_cast<VLK4_AudioOutGroup>(c.group), selector, offset));
        EXPECT_EQ(c.selector, selector) << c.group;
        EXPECT_EQ(c.offset, offset) << c.group;
    }
}

TEST(VLK4AudioOutWidgetTest, GroupsProcessorsAndPairsOutOfRangeReachNoRegister)
{
    VLK4AudioBlockBench<VLK4AudioOutExpansionWidget> expansion;
    VLK4AudioBlockBench<VLK4AudioOutMainWidget> main;
    ASSERT_TRUE(expansion.ready);
    ASSERT_TRUE(main.ready);
    VLK4AudioOutWidget out;
    VLK4AudioProcessor processor = P1;
    bool flag = false;
    unsigned mask = 0;
    // Without an expansion part, after the group check.
    EXPECT_EQ(-2, out.SetGroupSource(VLK4_AudioOutGroup_AES, P1, false));
    EXPECT_EQ(-2, out.GetGroupSource(VLK4_AudioOutGroup_Module2, processor, flag));
    EXPECT_EQ(-11, out.SetGroupSource(VLK4_AudioOutGroup_Main3, P1, false));
    // With both parts attached, a refusal can no longer come from a missing part, and an access
    // that slipped through would show up in one of the two logs.
    out.SetExpansionWidget(&expansion.block);
    out.SetMainWidget(&main.block);
    const auto p3 = static_cast<VLK4AudioProcessor>(2);
    // 0 and 3 are real groups, but main ones, which have no source to set; -1, 9 and 100 lie
    // outside the numbering, 9 being the first past the end.
    for (int group : {-1, 0, 3, 9, 100})
    {
        EXPECT_EQ(-11, out.SetGroupSource(static_cast<VLK4_AudioOutGroup>(group), P1, false)) << group;
        EXPECT_EQ(-11, out.GetGroupSource(static_cast<VLK4_AudioOutGroup>(group), processor, flag)) << group;
    }
    // Packet generation is refused for the main and the expansion groups alike, even with both
    // parts present.
    for (int group = 0; group < 9; ++group)
    {
        EXPECT_EQ(-11, out.SetGroupPacketGeneration(static_cast<VLK4_AudioOutGroup>(group), true));
        EXPECT_EQ(-11, out.GetGroupPacketGeneration(static_cast<VLK4_AudioOutGroup>(group), flag));
    }
    EXPECT_EQ(-11, out.SetGroupSource(VLK4_AudioOutGroup_AES, p3, false));
    // The expansion block checks its own numbering as well, without the facade in front of it: its
    // groups end at 4, so 5 is the first one refused.
    EXPECT_EQ(-11, expansion.block.SetGroupSource(static_cast<VLK4_AudioOutExpansionGroup>(5), P1, false));
    EXPECT_EQ(-11,
              expansion.block.GetGroupSource(static_cast<VLK4_AudioOutExpansionGroup>(5), processor, flag));
    EXPECT_EQ(-11, main.block.SetDolbyEOverwrite(p3, 0, true));
    EXPECT_EQ(-11, main.block.SetDolbyEOverwrite(P1, 8, true));
    EXPECT_EQ(-11, main.block.GetDolbyEOverwrite(P2, 8, flag));
    EXPECT_EQ(-11, main.block.SetDolbyEOverwrite(p3, 0xFFu));
    EXPECT_EQ(-11, main.block.GetDolbyEOverwrite(p3, mask));
    EXPECT_TRUE(expansion.io.log.empty());
    EXPECT_TRUE(main.io.log.empty());
}

// Initialize() answers -12 both for a second instance on a device that has one facade and for a
// device that has none, and -6 for a null control.
TEST(VLK4AudioOutWidgetTest, TheFacadeNeedsAnExpansionPartOnTheDevice)
{
    VLK4AudioBlockBench<VLK4AudioOutWidget> dravine;
    EXPECT_TRUE(dravine.ready);
    EXPECT_EQ(-12, dravine.block.Initialize(&dravine.control, 1));
    VLK4AudioBlockBench<VLK4AudioOutWidget> oskel(true);
    EXPECT_FALSE(oskel.ready);
    EXPECT_EQ(-12, oskel.block.Initialize(&oskel.control, 0));
    EXPECT_EQ(-6, VLK4AudioOutWidget().Initialize(nullptr, 0));
}

} // namespace
