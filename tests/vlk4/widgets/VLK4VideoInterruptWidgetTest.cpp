// The video interrupt block through the program's transport and the driver on the simulated Trivak Ultra,
// placed there by a table of the test's own beside the interrupt peer; over a transport of plain registers
// with the Oskel's table (the block at register 0); and its register index.

#include "vlk4/widgets/VLK4VideoInterruptWidget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimVideoInterruptPeer.h"
#include "tests/vlk4/widgets/VLK4OwnTableControl.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The plain-register setup of the later tests: a control over a memory transport, with the feature
// table chosen by the caller. The device name stays "Oskel" whichever table is passed.
struct MemoryBlock
{
    explicit MemoryBlock(_VLK4FeatureTable table)
    {
        // A constructor cannot use the ASSERT macros, so the outcome goes into a flag. The &&
        // keeps the features from being asked for unless the control initialized with 2.
        initialized =
            control.Initialize(&io, "Oskel", 1) == 2 && control.GetDeviceFeatures()->AddTable(table, 0) == 2;
    }

    // Declared before the control, which is given its address, so it is built first and destroyed
    // last.
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    // Each test asserts this before it uses the control; false means that the control or the table
    // failed.
    bool initialized = false;
};

// A register of the Trivak Ultra's window that no peer of the board claims.
constexpr uint32_t kPlace = 0x1E10;

// With a register base of 0, the widget's entry is its final register number, so the block is
// expected exactly at kPlace.
constinit const VLK4FeatureEntry cPlacedOnTheBoard[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(VideoInterruptWidget, kPlace),
    VLK4_TABLE_END,
};
constexpr const VLK4FeatureEntry* cTables[] = {nullptr, cPlacedOnTheBoard};

// The transport has to be initialized and opened before the control is initialized over it, and
// the peer is installed before the block writes its first word.
TEST(VLK4VideoInterruptWidgetTest, TheWordsReachTheBoardsInterruptsThroughTheDriver)
{
    VLK4SimulatedBoard board("TrivakUltra");
    VLK4LocalIO io;
    ASSERT_EQ(2, io.Initialize(board.Device()));
    ASSERT_EQ(2, io.Open());
    // The board's control with the test's table in place of the board's own.
    VLK4OwnTableControl control(cTables, 1);
    ASSERT_TRUE(control.features.loaded);
    ASSERT_EQ(2, control.Initialize(&io, "TrivakUltra", 1));
    // The peer must sit at the same register that the table gives the widget. If the two differed,
    // the block's words would miss it and nothing would latch.
    auto peer = SimVideoInterruptPeer::Install(board.Hardware().Registers(), kPlace);
    VLK4VideoInterruptWidget block;
    ASSERT_EQ(2, block.Initialize(&control, 0));
    EXPECT_EQ(kPlace, block.GetRegisterOffset());

    ASSERT_EQ(2, block.SetEnableBits(0x80000005));
    // Peek looks at the board's register directly, so the write is proved without relying on the
    // block's own read.
    EXPECT_EQ(0x80000005u, board.Hardware().Registers().Peek(kPlace));
    unsigned bits = 0;
    ASSERT_EQ(2, block.GetEnableBits(bits));
    EXPECT_EQ(0x80000005u, bits);

    // Only the enabled interrupts latch; clearing takes the ones written.
    peer->Raise(0x80000007);
    // Bits 0, 1, 2 and 31 were raised, but bit 1 is not in the enable word 0x80000005, so it does
    // not appear.
    ASSERT_EQ(2, block.GetActiveBits(bits));
    EXPECT_EQ(0x80000005u, bits);
    // Ones clear and zeros leave alone: taking bits 0 and 31 from 0x80000005 leaves 0x4, the
    // interrupt that was not named.
    ASSERT_EQ(2, block.SetClearBits(0x80000001));
    ASSERT_EQ(2, block.GetActiveBits(bits));
    EXPECT_EQ(0x4u, bits);
    ASSERT_EQ(2, block.SetClearBits(0x4));
    ASSERT_EQ(2, block.GetActiveBits(bits));
    EXPECT_EQ(0u, bits);
    io.Close();
}

// Plain memory has no interrupt behaviour, so this shows which register each call touches: enable
// at 0, active at 1, clear at 2.
TEST(VLK4VideoInterruptWidgetTest, TheEnableActiveAndClearWordsAreWholeRegisters)
{
    MemoryBlock board(VLK4_FeatureTable_Oskel);
    ASSERT_TRUE(board.initialized);
    VLK4VideoInterruptWidget block;
    ASSERT_EQ(2, block.Initialize(&board.control, 0));
    // The Oskel's table has no second instance of this block, so instance 1 is refused with -12.
    EXPECT_EQ(-12, VLK4VideoInterruptWidget().Initialize(&board.control, 1));

    ASSERT_EQ(2, block.SetEnableBits(0x80000005));
    EXPECT_EQ(0x80000005u, board.io.registers[0]);
    unsigned bits = 0;
    ASSERT_EQ(2, block.GetEnableBits(bits));
    EXPECT_EQ(0x80000005u, bits);
    board.io.registers[1] = 0x00010004;
    ASSERT_EQ(2, block.GetActiveBits(bits));
    EXPECT_EQ(0x00010004u, bits);
    ASSERT_EQ(2, block.SetClearBits(0x4));
    EXPECT_EQ(0x4u, board.io.registers[2]);
    // The clear word goes to its own register. The block does not edit the active word itself;
    // dropping the bits is left to the hardware.
    EXPECT_EQ(0x00010004u, board.io.registers[1]);

    // Reads of registers 0 and 1 now fail. The 7 set beforehand must survive both, because a
    // failed read leaves the caller's variable as it was.
    board.io.failing = {0, 1};
    bits = 7;
    EXPECT_EQ(-2, block.GetEnableBits(bits));
    EXPECT_EQ(-2, block.GetActiveBits(bits));
    EXPECT_EQ(7u, bits);
}

TEST(VLK4VideoInterruptWidgetTest, TheIndexNamesEveryInterruptBitOfTheThreeWords)
{
    MemoryBlock board(VLK4_FeatureTable_Oskel);
    ASSERT_TRUE(board.initialized);
    VLK4VideoInterruptWidget block;
    ASSERT_EQ(2, block.Initialize(&board.control, 0));
    ASSERT_EQ(4u, block.GetNumberOfRegisters());

    struct Word
    {
        const char* name;
        const char* description;
        // The names expected for the bit values 0 and 1, in that order.
        const char* off;
        const char* on;
    };
    const Word words[] = {
        {"Interrupt Enable", "Interrupt Enable Bit", "Disabled", "Enabled"},
        {"Interrupt Active", "Interrupt Active Bit", "Inactive", "Active"},
        {"Interrupt Clear", "Interrupt Clear Bit", "Idle", "Clear"},
    };
    for (unsigned reg = 0; reg < 3; reg++)
    {
        SCOPED_TRACE(reg);
        const VLK4RegisterInfo& info = block.GetRegister(reg);
        EXPECT_EQ(words[reg].name, info.GetRegisterName());
        EXPECT_EQ(reg, info.GetRegisterOffset());
        ASSERT_EQ(32u, info.GetNumberOfFields());
        // The lowest, a middle and the highest bit stand for all 32. Field index and bit number
        // are the same, so one variable serves for both.
        for (unsigned bit : {0u, 17u, 31u})
        {
            EXPECT_EQ("Interrupt " + std::to_string(bit), info.GetFieldName(bit));
            EXPECT_EQ(words[reg].description, info.GetFieldDescription(bit));
            EXPECT_EQ(bit, info.GetFieldOffset(bit));
            EXPECT_EQ(1u, info.GetFieldSize(bit));
            ASSERT_EQ(2u, info.GetNumberOfEnumValues(bit));
            EXPECT_EQ(words[reg].off, info.GetEnumName(bit, 0));
            EXPECT_EQ(0, info.GetEnumValue(bit, 0));
            EXPECT_EQ(words[reg].on, info.GetEnumName(bit, 1));
            EXPECT_EQ(1, info.GetEnumValue(bit, 1));
        }
    }
    // The fourth register is listed without fields, unlike the three interrupt words.
    EXPECT_EQ("Interrupt Aux Data", block.GetRegister(3).GetRegisterName());
    EXPECT_EQ(3u, block.GetRegister(3).GetRegisterOffset());
    EXPECT_EQ(0u, block.GetRegister(3).GetNumberOfFields());
}

// The device name is still "Oskel" here, so it is the loaded table that decides whether the block
// exists. After the refusal the count stays 0 instead of listing registers the device lacks.
TEST(VLK4VideoInterruptWidgetTest, ADeviceWithoutTheBlockListsNothing)
{
    MemoryBlock board(VLK4_FeatureTable_TrivakUltraMain);
    ASSERT_TRUE(board.initialized);
    VLK4VideoInterruptWidget block;
    EXPECT_EQ(-12, block.Initialize(&board.control, 0));
    EXPECT_EQ(0u, block.GetNumberOfRegisters());
}

} // namespace
