// The Dravine's audio input crosspoints: the two FPGAs' tables, the facade that writes both with one valid
// entry and reads the valid one back, the PCM status words, and the register indexes of both blocks.

#include "vlk4/widgets/VLK4AudioInWidget.h"

#include "tests/vlk4/widgets/VLK4AudioBlockBench.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"
#include "vlk4/widgets/VLK4AudioInExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioInMainWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

// Where the Dravine's table places the two blocks.
constexpr uint32_t kExpansion = 0xAC0;
// The main block starts 0x40 words after the expansion block. The highest word tested in the
// expansion block is 49, at 0xAF1, so the two ranges do not overlap and an absolute address tells
// which table was touched.
constexpr uint32_t kMain = 0xB00;
// Bit 31 marks an entry as the one in force, and the low 6 bits carry the source code. A
// destination input has an entry at the same offset in both tables, and after a facade write at
// most one of the pair may have this bit.
constexpr uint32_t kValid = 0x80000000u;

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

// Drives the facade through an opened device, so that one call can be checked at both tables by
// absolute register address. The widget pointers come from the device and are only borrowed here.
class VLK4AudioInWidgetBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDravine.opened);
        mIn = mDravine.Get<VLK4AudioInWidget>(VLK4_WidgetType_AudioIn);
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // these pointers without checking them again.
        ASSERT_NE(nullptr, mIn);
        mExpansion = mDravine.Get<VLK4AudioInExpansionWidget>(VLK4_WidgetType_AudioInExpansion);
        mMain = mDravine.Get<VLK4AudioInMainWidget>(VLK4_WidgetType_AudioInMain);
        ASSERT_NE(nullptr, mExpansion);
        ASSERT_NE(nullptr, mMain);
        // The tests peek, poke and compare by the constants above, so a table that moved a block
        // must fail here and not as a puzzling mismatch later.
        ASSERT_EQ(kExpansion, mExpansion->GetRegisterOffset());
        ASSERT_EQ(kMain, mMain->GetRegisterOffset());
        // The device hands its own parts to the facade.
        ASSERT_EQ(mExpansion, mIn->GetExpansionWidget());
        ASSERT_EQ(mMain, mIn->GetMainWidget());
        // A record of the order in which the two tables are written.
        for (uint32_t base : {kExpansion, kMain})
        {
            // The range of 48 words is 3 destinations of 16 inputs: processor 1 at words 0 to 15,
            // processor 2 at 16 to 31, the Dolby modules at 32 to 47. Control and status words lie
            // beyond it and are not recorded.
            mDravine.Registers().SetWriteHook(base, 48,
                                              [this, base](uint32_t reg, uint32_t value)
                                              {
                                                  mOrder.emplace_back(reg, value);
                                                  // The hook stores the value itself, so that a later
                                                  // read through the driver finds the entry that was
                                                  // just written.
                                                  mDravine.Registers().Poke(reg, value);
                                              });
        }
    }

    VLK4ProductOnBoard<VLK4DravineDevice> mDravine{"Pemto", VLK4_DeviceType_Dravine};
    VLK4AudioInWidget* mIn = nullptr;
    VLK4AudioInExpansionWidget* mExpansion = nullptr;
    VLK4AudioInMainWidget* mMain = nullptr;
    // Holds absolute register and value pairs in the order written, across both tables. Each test
    // has a fresh fixture, so the list starts empty.
    Writes mOrder;
};

// The order matters as much as the values: the table that does not own the source is written
// first, without the valid bit. An older valid entry there is thus gone before the new one takes
// effect, and the two are never valid together.
TEST_F(VLK4AudioInWidgetBoardTest, AnAESChannelIsValidOnlyInTheExpansionTableWrittenSecond)
{
    // Processor 1, input 5 <- AES channel 3: flat code 2.
    ASSERT_EQ(2, mIn->SetCrosspoint(VLK4_AudioInProc_1, 5, VLK4_AudioInSource_AES, 3));
    // Channels count from 1 at the facade and codes from 0, so AES channel 3 becomes 2. Both
    // tables get the same code and differ only in bit 31.
    EXPECT_EQ(Writes({{kMain + 5, 2}, {kExpansion + 5, 2 | kValid}}), mOrder);
    VLK4_AudioInSourceID id = VLK4_AudioInSource_SDI1;
    unsigned channel = 0;
    ASSERT_EQ(2, mIn->GetCrosspoint(VLK4_AudioInProc_1, 5, id, channel));
    EXPECT_EQ(VLK4_AudioInSource_AES, id);
    EXPECT_EQ(3u, channel);
}

// The mirror case: a main source makes the expansion table the first one written. On reading back,
// the expansion entry is not valid, so the facade takes its answer from the main table.
TEST_F(VLK4AudioInWidgetBoardTest, AnSDIChannelIsReadBackFromTheMainTable)
{
    // The Dolby modules' input 0 <- SDI 2 channel 16: flat code 31.
    ASSERT_EQ(2, mIn->SetCrosspoint(VLK4_AudioInProc_DolbyModules, 0, VLK4_AudioInSource_SDI2, 16));
    // The Dolby modules' input 0 is word 2 * 16 = 32, and SDI 2 channel 16 is code 16 + 15 = 31.
    EXPECT_EQ(Writes({{kExpansion + 32, 31}, {kMain + 32, 31 | kValid}}), mOrder);
    VLK4_AudioInSourceID id = VLK4_AudioInSource_AES;
    unsigned channel = 0;
    ASSERT_EQ(2, mIn->GetCrosspoint(VLK4_AudioInProc_DolbyModules, 0, id, channel));
    EXPECT_EQ(VLK4_AudioInSource_SDI2, id);
    EXPECT_EQ(16u, channel);
}

TEST_F(VLK4AudioInWidgetBoardTest, ExpansionCode45IsTheSecondDecoderModulesThirdChannel)
{
    // Processor 2's entries begin at word 16, so input 7 is word 23. The second module's codes
    // begin at 42, which makes 45 its channel 3 counted from 0.
    mDravine.Poke(kExpansion + 16 + 7, 45 | kValid);
    VLK4_AudioInSourceID id = VLK4_AudioInSource_SDI1;
    unsigned channel = 0;
    bool valid = false;
    ASSERT_EQ(2, mExpansion->GetCrosspoint(VLK4_AudioInProc_2, 7, id, channel, valid));
    EXPECT_EQ(VLK4_AudioInSource_DolbyModule2, id);
    EXPECT_EQ(3u, channel);
    EXPECT_TRUE(valid);
    ASSERT_EQ(2, mIn->GetCrosspoint(VLK4_AudioInProc_2, 7, id, channel));
    EXPECT_EQ(VLK4_AudioInSource_DolbyModule2, id);
    // The block reports channels from 0 and the facade from 1, so the same entry reads 3 there and
    // 4 here. Code that mixes the two levels must convert.
    EXPECT_EQ(4u, channel);
}

// This overload takes a raw source code instead of a source and channel, so nothing has limited
// its range beforehand. Were bit 31 let through, the table that does not own the source would
// become valid too.
TEST_F(VLK4AudioInWidgetBoardTest, NoSourceValueReachesTheOtherTablesValidBit)
{
    // Values with bit 31 (and the bits between) set stay in the 6-bit source field.
    for (unsigned source : {0x3Fu, 0x80000000u, 0xFFFFFFFFu, 0x40u})
    {
        SCOPED_TRACE(source);
        for (VLK4_AudioInSubWidgetSelector selector :
             {VLK4_AudioInSubWidget_Main, VLK4_AudioInSubWidget_Expansion})
        {
            ASSERT_EQ(2, mIn->SetCrosspoint(VLK4_AudioInProc_1, 1, selector, source));
            const uint32_t owner = selector == VLK4_AudioInSubWidget_Main ? kMain : kExpansion;
            const uint32_t other = selector == VLK4_AudioInSubWidget_Main ? kExpansion : kMain;
            // 0x3F and 0xFFFFFFFF both store 0x3F, while 0x80000000 and 0x40 both store 0. The
            // call succeeds in each case: surplus bits are dropped, not refused.
            EXPECT_EQ((source & 0x3F) | kValid, mDravine.Peek(owner + 1));
            EXPECT_EQ(source & 0x3F, mDravine.Peek(other + 1));
        }
    }
    // A selector of neither FPGA leaves both invalid.
    ASSERT_EQ(2, mIn->SetCrosspoint(VLK4_AudioInProc_1, 2, static_cast<VLK4_AudioInSubWidgetSelector>(5), 7));
    EXPECT_EQ(7u, mDravine.Peek(kMain + 2));
    EXPECT_EQ(7u, mDravine.Peek(kExpansion + 2));
}

TEST_F(VLK4AudioInWidgetBoardTest, PCMStatusIsTheChannelsBitOfTheDestinationsWord)
{
    // Word 62 of the main block is processor 2's status, with words 61 and 63 for processor 1 and
    // the modules. The input number, from 0, is the bit number.
    mDravine.Poke(kMain + 62, 1u << 3);
    bool pcm = false;
    ASSERT_EQ(2, mIn->GetPCMStatus(VLK4_AudioInProc_2, 3, pcm));
    EXPECT_TRUE(pcm);
    ASSERT_EQ(2, mIn->GetPCMStatus(VLK4_AudioInProc_2, 4, pcm));
    EXPECT_FALSE(pcm);
    // The same input of processor 1 reads word 61 and must not see the bit set for processor 2.
    ASSERT_EQ(2, mIn->GetPCMStatus(VLK4_AudioInProc_1, 3, pcm));
    EXPECT_FALSE(pcm);
}

// The mapping needs neither registers nor parts, so a bare facade will do. Main codes run in
// sixteens: SDI 1 from 0, SDI 2 from 16, Fiber 1 from 32, Fiber 2 from 48. Expansion codes start
// at 0 for AES, 16 for Analog, 24 for HDMI, 32 for module 1 and 42 for module 2.
TEST(VLK4AudioInWidgetTest, TheSelectorIsSetBeforeTheSourceIsChecked)
{
    VLK4AudioInWidget in;
    struct Case
    {
        VLK4_AudioInSourceID id;
        unsigned channel;
        EKVStatus result;
        VLK4_AudioInSubWidgetSelector selector;
        unsigned flat;
    };
    // Successful rows check ends of the ranges, for example module 1 channel 10 at 32 + 9 = 41,
    // directly below module 2 channel 1 at 42. In the refused rows the selector is still filled
    // in, but the code keeps its starting 99.
    const Case cases[] = {
        {VLK4_AudioInSource_SDI1, 1, 2, VLK4_AudioInSubWidget_Main, 0},
        {VLK4_AudioInSource_Fiber2, 16, 2, VLK4_AudioInSubWidget_Main, 63},
        {VLK4_AudioInSource_AES, 16, 2, VLK4_AudioInSubWidget_Expansion, 15},
        {VLK4_AudioInSource_Analog, 8, 2, VLK4_AudioInSubWidget_Expansion, 23},
        {VLK4_AudioInSource_HDMI, 1, 2, VLK4_AudioInSubWidget_Expansion, 24},
        {VLK4_AudioInSource_DolbyModule1, 10, 2, VLK4_AudioInSubWidget_Expansion, 41},
        {VLK4_AudioInSource_DolbyModule2, 1, 2, VLK4_AudioInSubWidget_Expansion, 42},
        // Past the source's channels, channel 0, and a source past the last.
        {VLK4_AudioInSource_HDMI, 9, -11, VLK4_AudioInSubWidget_Expansion, 99},
        {VLK4_AudioInSource_SDI2, 17, -11, VLK4_AudioInSubWidget_Main, 99},
        {VLK4_AudioInSource_AES, 0, -11, VLK4_AudioInSubWidget_Expansion, 99},
        {VLK4_AudioInSource_SDI1, 0, -11, VLK4_AudioInSubWidget_Main, 99},
        {static_cast<VLK4_AudioInSourceID>(9), 1, -11, VLK4_AudioInSubWidget_Expansion, 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " ch " << c.channel);
        // Neither 7 nor 99 is a result any row could produce by calculation, so they show whether
        // an output was written.
        VLK4_AudioInSubWidgetSelector selector = static_cast<VLK4_AudioInSubWidgetSelector>(7);
        unsigned flat = 99;
        EXPECT_EQ(c.result, in.GetFPGASelectorAndSourceID(c.id, c.channel, selector, flat));
        EXPECT_EQ(c.selector, selector);
        EXPECT_EQ(c.flat, flat);
    }
}

// Arguments must be checked before the first access. A facade write touches two tables, so a late
// refusal could leave one of them changed.
TEST(VLK4AudioInWidgetTest, BadIndexesReachNoRegister)
{
    VLK4AudioBlockBench<VLK4AudioInExpansionWidget> expansion;
    VLK4AudioBlockBench<VLK4AudioInMainWidget> main;
    ASSERT_TRUE(expansion.ready);
    ASSERT_TRUE(main.ready);
    VLK4AudioInWidget in;
    // The facade is given plain pointers to blocks that belong to the benches. The benches are
    // declared first and therefore outlive it.
    in.SetExpansionWidget(&expansion.block);
    in.SetMainWidget(&main.block);
    VLK4_AudioInSourceID id = VLK4_AudioInSource_SDI1;
    unsigned channel = 0;
    bool flag = false;
    const auto proc3 = static_cast<VLK4_AudioInProcID>(3);
    EXPECT_EQ(-11, in.SetCrosspoint(proc3, 0, VLK4_AudioInSource_AES, 1));
    EXPECT_EQ(-11, in.SetCrosspoint(VLK4_AudioInProc_1, 16, VLK4_AudioInSource_AES, 1));
    EXPECT_EQ(-11, in.SetCrosspoint(VLK4_AudioInProc_1, 0, VLK4_AudioInSource_AES, 0));
    EXPECT_EQ(-11, in.SetCrosspoint(VLK4_AudioInProc_1, 0, VLK4_AudioInSource_Analog, 9));
    EXPECT_EQ(-11, in.GetCrosspoint(proc3, 0, id, channel));
    EXPECT_EQ(-11, in.GetCrosspoint(VLK4_AudioInProc_1, 16, id, channel));
    EXPECT_EQ(-11, in.GetPCMStatus(proc3, 0, flag));
    EXPECT_EQ(-11, in.GetPCMStatus(VLK4_AudioInProc_1, 16, flag));
    EXPECT_EQ(-11, expansion.block.SetCrosspoint(VLK4_AudioInProc_1, 48, 0, true));
    EXPECT_EQ(-11, main.block.SetCrosspoint(proc3, 0, 0, true));
    // The log holds reads as well as writes, so the refused getters are covered too.
    EXPECT_TRUE(expansion.io.log.empty());
    EXPECT_TRUE(main.io.log.empty());

    // A facade without its parts.
    VLK4AudioInWidget alone;
    EXPECT_EQ(-2, alone.SetCrosspoint(VLK4_AudioInProc_1, 0, VLK4_AudioInSource_AES, 1));
    EXPECT_EQ(-2, alone.GetCrosspoint(VLK4_AudioInProc_1, 0, id, channel));
    EXPECT_EQ(-2, alone.GetPCMStatus(VLK4_AudioInProc_1, 0, flag));
    alone.SetExpansionWidget(&expansion.block);
    // AES belongs to the expansion table, yet the main part is still required, because its copy of
    // the entry has to be written as not valid.
    EXPECT_EQ(-2, alone.SetCrosspoint(VLK4_AudioInProc_1, 0, VLK4_AudioInSource_AES, 1));
    // An invalid expansion entry sends the read to the missing main part.
    EXPECT_EQ(-2, alone.GetCrosspoint(VLK4_AudioInProc_1, 0, id, channel));
}

// An entry that is not valid holds a code of the other FPGA's source, so each block decodes it in
// the other's numbering. The expansion numbering ends at 51, whereas the main one fills all 64
// codes of the field.
TEST(VLK4AudioInWidgetTest, AnExpansionCodePastTheLastModuleChannelIsRefused)
{
    VLK4AudioBlockBench<VLK4AudioInExpansionWidget> expansion;
    VLK4AudioBlockBench<VLK4AudioInMainWidget> main;
    ASSERT_TRUE(expansion.ready);
    ASSERT_TRUE(main.ready);
    VLK4_AudioInSourceID id = VLK4_AudioInSource_Fiber1;
    unsigned channel = 77;
    bool valid = false;
    // Valid in the expansion table, or not valid in the main table: both read in the expansion numbering.
    expansion.Reg(3) = 52 | kValid;
    main.Reg(3) = 52;
    EXPECT_EQ(-2, expansion.block.GetCrosspoint(VLK4_AudioInProc_1, 3, id, channel, valid));
    EXPECT_EQ(-2, main.block.GetCrosspoint(VLK4_AudioInProc_1, 3, id, channel, valid));
    // A refused code leaves source and channel as the caller had them.
    EXPECT_EQ(VLK4_AudioInSource_Fiber1, id);
    EXPECT_EQ(77u, channel);
    // Code 51 is the last: module 2, channel 9 counted from 0.
    main.Reg(3) = 51;
    ASSERT_EQ(2, main.block.GetCrosspoint(VLK4_AudioInProc_1, 3, id, channel, valid));
    EXPECT_EQ(VLK4_AudioInSource_DolbyModule2, id);
    EXPECT_EQ(9u, channel);
    EXPECT_FALSE(valid);
    // The main numbering of a code not valid in the expansion table.
    expansion.Reg(4) = 40;
    // Code 40 is 32 + 8, Fiber 1 in the main numbering. With the valid bit set, the same code
    // would belong to module 1.
    ASSERT_EQ(2, expansion.block.GetCrosspoint(VLK4_AudioInProc_1, 4, id, channel, valid));
    EXPECT_EQ(VLK4_AudioInSource_Fiber1, id);
    EXPECT_EQ(8u, channel);
}

TEST(VLK4AudioInWidgetTest, TheDecoderModuleWordsAreBitsOfWords48And49)
{
    VLK4AudioBlockBench<VLK4AudioInExpansionWidget> bench;
    ASSERT_TRUE(bench.ready);
    VLK4AudioInExpansionWidget& block = bench.block;
    ASSERT_EQ(2, block.SetModuleEnable(true));
    ASSERT_EQ(2, block.SetModuleSyncEnable(true));
    // Enable is bit 4 and sync enable bit 8; the second call must keep the bit set by the first.
    EXPECT_EQ(0x110u, bench.Reg(48));
    bench.Clear();
    ASSERT_EQ(2, block.ModuleReset());
    EXPECT_EQ(0x110u, bench.Reg(48));
    // The reset takes two writes and ends with the word as it was, so enable and sync enable
    // survive it.
    EXPECT_EQ(2u, bench.Writes().size());
    bool flag = false;
    ASSERT_EQ(2, block.GetModuleEnable(flag));
    EXPECT_TRUE(flag);
    // Bit 4 is set here and yet both flags read false, so a non-zero status word does not by
    // itself mean an error.
    bench.Reg(49) = 0x10;
    ASSERT_EQ(2, block.GetModuleVFSStatus(flag));
    EXPECT_FALSE(flag);
    ASSERT_EQ(2, block.GetModuleERRStatus(flag));
    EXPECT_FALSE(flag);
    bench.Reg(49) = 0x01;
    ASSERT_EQ(2, block.GetModuleVFSStatus(flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, block.GetModuleERRStatus(flag));
    EXPECT_TRUE(flag);
}

// The register index of a block of each FPGA, row for row where the names are made.
TEST(VLK4AudioInWidgetTest, EachFPGAsIndexNamesItsTableInItsOwnNumbering)
{
    VLK4AudioBlockBench<VLK4AudioInExpansionWidget> expansion;
    VLK4AudioBlockBench<VLK4AudioInMainWidget> main;
    ASSERT_TRUE(expansion.ready);
    ASSERT_TRUE(main.ready);
    // 50 is 48 table entries plus a control and a status word; 51 is 48 entries plus three status
    // words.
    ASSERT_EQ(50u, expansion.block.GetNumberOfRegisters());
    ASSERT_EQ(51u, main.block.GetNumberOfRegisters());
    struct Row
    {
        VLK4Widget* block;
        unsigned index;
        const char* name;
        unsigned offset;
        unsigned fields;
    };
    // An index is a position in the list, not a register offset: the main block's index 48 is word
    // 61, since the words between are not listed. Names count inputs from 1, so index 17 is
    // processor 2's in2.
    const Row rows[] = {
        {&expansion.block, 0, "Bus Assignment, Proc 1, in1", 0, 2},
        {&expansion.block, 17, "Bus Assignment, Proc 2, in2", 17, 2},
        {&expansion.block, 47, "Bus Assignment, Dolby Modules, in16", 47, 2},
        {&expansion.block, 48, "DolbyDecoder Control", 48, 3},
        {&expansion.block, 49, "DolbyDecoder Status", 49, 2},
        {&main.block, 32, "Bus Assignment, Dolby Modules, in1", 32, 2},
        {&main.block, 48, "Proc 1 Status", 61, 16},
        {&main.block, 50, "Module Status", 63, 16},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const VLK4RegisterInfo& info = row.block->GetRegister(row.index);
        EXPECT_EQ(row.name, info.GetRegisterName());
        EXPECT_EQ("", info.GetRegisterDescription());
        EXPECT_EQ(row.offset, info.GetRegisterOffset());
        EXPECT_EQ(1u, info.GetRegisterRange());
        EXPECT_TRUE(info.IsRegisterHardware());
        EXPECT_FALSE(info.IsRegisterVirtual());
        EXPECT_EQ(row.fields, info.GetNumberOfFields());
    }

    // The fields and values of a table entry in each numbering.
    const VLK4RegisterInfo& expansionEntry = expansion.block.GetRegister(17);
    EXPECT_EQ("Proc 2, in2 Bus Src", expansionEntry.GetFieldName(0));
    EXPECT_EQ(0u, expansionEntry.GetFieldOffset(0));
    EXPECT_EQ(6u, expansionEntry.GetFieldSize(0));
    EXPECT_EQ(VLK4_FieldType_Unsigned, expansionEntry.GetFieldType(0));
    EXPECT_EQ(VLK4_FieldDisplayPreference_Hexadecimal, expansionEntry.GetFieldDisplayPreference(0));
    // 16 AES, 8 Analog, 8 HDMI and twice 10 module channels make 52. The names count channels from
    // 1, as the facade does, so code 45 is Ch4.
    ASSERT_EQ(52u, expansionEntry.GetNumberOfEnumValues(0));
    const std::pair<unsigned, const char*> expansionNames[] = {{0, "AES Ch1"},
                                                               {15, "AES Ch16"},
                                                               {16, "Analog Ch1"},
                                                               {24, "HDMI Ch1"},
                                                               {32, "Dolby Module1 Ch1"},
                                                               {45, "Dolby Module2 Ch4"},
                                                               {51, "Dolby Module2 Ch10"}};
    for (const auto& [value, name] : expansionNames)
    {
        EXPECT_EQ(name, expansionEntry.GetEnumName(0, value));
        EXPECT_EQ(static_cast<int>(value), expansionEntry.GetEnumValue(0, value));
    }
    EXPECT_EQ("Entry Valid", expansionEntry.GetFieldName(1));
    EXPECT_EQ(31u, expansionEntry.GetFieldOffset(1));
    // Position and value differ in this field: the name at position 0 stands for the value 1.
    EXPECT_EQ("Valid", expansionEntry.GetEnumName(1, 0));
    EXPECT_EQ(1, expansionEntry.GetEnumValue(1, 0));
    EXPECT_EQ("Invalid", expansionEntry.GetEnumName(1, 1));
    const VLK4RegisterInfo& mainEntry = main.block.GetRegister(32);
    EXPECT_EQ("Dolby Modules, in1 Bus Src", mainEntry.GetFieldName(0));
    ASSERT_EQ(64u, mainEntry.GetNumberOfEnumValues(0));
    EXPECT_EQ("SDI1 Ch1", mainEntry.GetEnumName(0, 0));
    EXPECT_EQ("SDI2 Ch16", mainEntry.GetEnumName(0, 31));
    EXPECT_EQ("Fiber1 Ch1", mainEntry.GetEnumName(0, 32));
    EXPECT_EQ("Fiber2 Ch16", mainEntry.GetEnumName(0, 63));
    const VLK4RegisterInfo& control = expansion.block.GetRegister(48);
    EXPECT_EQ("SyncEnable", control.GetFieldName(2));
    EXPECT_EQ(8u, control.GetFieldOffset(2));
    EXPECT_EQ(VLK4_FieldDisplayPreference_Decimal, control.GetFieldDisplayPreference(2));
    EXPECT_EQ("Enable", control.GetEnumName(2, 1));
    const VLK4RegisterInfo& status = main.block.GetRegister(49);
    // Field 3 is bit 3 but carries the name In4, because names count from 1 while GetPCMStatus
    // takes the input from 0.
    EXPECT_EQ("In4 PCM", status.GetFieldName(3));
    EXPECT_EQ("Proc 2 PCM Bits", status.GetFieldDescription(3));
    EXPECT_EQ(3u, status.GetFieldOffset(3));
    EXPECT_EQ("non-PCM", status.GetEnumName(3, 0));
    EXPECT_EQ("PCM", status.GetEnumName(3, 1));
}

TEST(VLK4AudioInWidgetTest, ABlockWithoutItsFeatureHasAnEmptyIndex)
{
    // Asked before it is initialised, and on the Oskel, which has no such blocks.
    EXPECT_EQ(0u, VLK4AudioInExpansionWidget().GetNumberOfRegisters());
    EXPECT_EQ(0u, VLK4AudioInMainWidget().GetNumberOfRegisters());
    VLK4AudioBlockBench<VLK4AudioInExpansionWidget> expansion(true);
    VLK4AudioBlockBench<VLK4AudioInMainWidget> main(true);
    EXPECT_FALSE(expansion.ready);
    EXPECT_EQ(-12, expansion.block.Initialize(&expansion.control, 0));
    // Building the index succeeds even after a refused Initialize and leaves it empty, so a caller
    // can list registers without first asking whether the device has the block.
    EXPECT_EQ(2, expansion.block.BuildRegisterIndex());
    EXPECT_EQ(0u, expansion.block.GetRegisters().size());
    EXPECT_EQ(2, main.block.BuildRegisterIndex());
    EXPECT_EQ(0u, main.block.GetRegisters().size());
}

} // namespace
