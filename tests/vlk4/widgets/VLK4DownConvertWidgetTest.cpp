// The down-converter block's register window as a register browser sees it, with the Dravine's table (the
// block at register 1344 with a 64-word window) and without it.

#include "vlk4/widgets/VLK4DownConvertWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(VLK4DownConvertWidgetTest, EveryWordOfTheWindowIsAnAnonymousRegister)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Dravine", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Dravine, 0));
    VLK4DownConvertWidget block;
    ASSERT_EQ(2, block.Initialize(&control, 0));
    EXPECT_EQ(1344u, block.GetRegisterOffset());
    EXPECT_EQ(-12, VLK4DownConvertWidget().Initialize(&control, 1));

    ASSERT_EQ(64u, block.GetNumberOfRegisters());
    struct Row
    {
        unsigned index;
        const char* name;
        const char* description;
    };
    // Byte addresses (1344 + i) x 4.
    const Row rows[] = {
        {0, "Down Convert Widget: Reg0", "Register offset 5376  size 1"},
        {1, "Down Convert Widget: Reg1", "Register offset 5380  size 1"},
        {63, "Down Convert Widget: Reg63", "Register offset 5628  size 1"},
    };
    for (const Row& row : rows)
    {
        const VLK4RegisterInfo& info = block.GetRegister(row.index);
        EXPECT_EQ(row.name, info.GetRegisterName());
        EXPECT_EQ(row.description, info.GetRegisterDescription());
        EXPECT_EQ(row.index, info.GetRegisterOffset());
        EXPECT_EQ(1u, info.GetRegisterRange());
        EXPECT_TRUE(info.IsRegisterHardware());
        EXPECT_FALSE(info.IsRegisterVirtual());
        EXPECT_FALSE(info.IsRegisterReadOnly());
        EXPECT_FALSE(info.IsRegisterWriteOnly());
    }
}

TEST(VLK4DownConvertWidgetTest, ADeviceWithoutTheBlockGetsAnEmptyIndex)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Oskel", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Oskel, 0));
    VLK4DownConvertWidget block;
    EXPECT_EQ(-12, block.Initialize(&control, 0));
    EXPECT_EQ(2, block.BuildRegisterIndex());
    EXPECT_EQ(0u, block.GetNumberOfRegisters());
}

} // namespace
