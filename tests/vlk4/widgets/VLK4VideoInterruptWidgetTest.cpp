// The video interrupt block over a transport of plain registers with the Oskel's table (the block at
// register 0), and its register index.

#include "vlk4/widgets/VLK4VideoInterruptWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct MemoryBlock
{
    explicit MemoryBlock(_VLK4FeatureTable table)
    {
        initialized =
            control.Initialize(&io, "Oskel", 1) == 2 && control.GetDeviceFeatures()->AddTable(table, 0) == 2;
    }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    bool initialized = false;
};

TEST(VLK4VideoInterruptWidgetTest, TheEnableActiveAndClearWordsAreWholeRegisters)
{
    MemoryBlock board(VLK4_FeatureTable_Oskel);
    ASSERT_TRUE(board.initialized);
    VLK4VideoInterruptWidget block;
    ASSERT_EQ(2, block.Initialize(&board.control, 0));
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
    EXPECT_EQ(0x00010004u, board.io.registers[1]);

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
    EXPECT_EQ("Interrupt Aux Data", block.GetRegister(3).GetRegisterName());
    EXPECT_EQ(3u, block.GetRegister(3).GetRegisterOffset());
    EXPECT_EQ(0u, block.GetRegister(3).GetNumberOfFields());
}

TEST(VLK4VideoInterruptWidgetTest, ADeviceWithoutTheBlockListsNothing)
{
    MemoryBlock board(VLK4_FeatureTable_TrivakUltraMain);
    ASSERT_TRUE(board.initialized);
    VLK4VideoInterruptWidget block;
    EXPECT_EQ(-12, block.Initialize(&board.control, 0));
    EXPECT_EQ(0u, block.GetNumberOfRegisters());
}

} // namespace
