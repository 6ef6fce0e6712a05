// The down-converter block's register window as a register browser sees it, with the Dravine's table (the
// block at register 1344 with a 64-word window) and without it.

#include "vlk4/widgets/VLK4DownConvertWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The feature table has to be added before the block is initialised, because the block's place and
// the length of its window are both looked up there.
TEST(VLK4DownConvertWidgetTest, EveryWordOfTheWindowIsAnAnonymousRegister)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Dravine", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Dravine, 0));
    VLK4DownConvertWidget block;
    ASSERT_EQ(2, block.Initialize(&control, 0));
    EXPECT_EQ(1344u, block.GetRegisterOffset());
    // The table lists one block, so instance 1 is refused with -12.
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
    // A register's offset counts from the start of the window, while its description gives the
    // absolute byte address: register 63 has offset 63 and address (1344 + 63) x 4 = 5628.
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

// Initialize fails with -12 for want of a table row, yet building the index afterwards succeeds
// with no registers, so a register browser can go through the block without a special case.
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

// Windows the shipped tables do not have: an empty one, one without its size, one that would wrap.
constinit const VLK4FeatureEntry cEmptyWindow[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(DownConvertWidget, 100),
    VLK4_INTEGER(DownConvertWidgetSize, 0),
    VLK4_TABLE_END,
};
// The block's feature has one value per instance: 200 for the first and 300 for the second. No
// size entry follows, which is different from a size of 0.
constinit const VLK4FeatureEntry cNoSize[] = {
    VLK4_INTEGER(VideoRegisterBase, 16),
    VLK4_INTEGER(DownConvertWidget, 200, 300),
    VLK4_TABLE_END,
};
// 0xFFFFFFF0 + 32 passes the end of the 32-bit register numbers by 16.
constinit const VLK4FeatureEntry cWrapping[] = {
    VLK4_INTEGER(VideoRegisterBase, 0xFFFFFFF0),
    VLK4_INTEGER(DownConvertWidget, 0),
    VLK4_INTEGER(DownConvertWidgetSize, 32),
    VLK4_TABLE_END,
};
// The position in this list is the table's number. Entry 0 is null, so the tables under test are
// numbers 1 to 3.
constexpr const VLK4FeatureEntry* cTables[] = {nullptr, cEmptyWindow, cNoSize, cWrapping};

// Feature lookup over the private list above in place of the shipped tables. The 4 handed to the
// base is the length of that list and must change with it.
class TableFeatures : public VLK4DeviceFeatures
{
public:
    explicit TableFeatures(uint32_t table) : VLK4DeviceFeatures(cTables, 4)
    {
        // A constructor has no status to return, so the outcome is kept for the test to assert
        // before it uses the object.
        loaded = AddTable(static_cast<_VLK4FeatureTable>(table), 0) == 2;
    }

    bool loaded = false;
};

// The block as a device with such a table would hold it.
class TableBlock : public VLK4DownConvertWidget
{
public:
    // Sets the two members directly and skips Initialize, so no device control or register access
    // is needed. The features object is held by pointer and has to outlive the block.
    TableBlock(VLK4DeviceFeatures* features, unsigned long instance)
    {
        mpDeviceFeatures = features;
        mIndex = instance;
    }
};

TEST(VLK4DownConvertWidgetTest, TheWindowsLengthComesFromItsSizeFeatureOr64)
{
    TableFeatures empty(1);
    ASSERT_TRUE(empty.loaded);
    TableBlock emptyBlock(&empty, 0);
    // A size of 0 is taken at its word and gives no registers; the default of 64 applies when the
    // size is absent, as in the next case.
    EXPECT_EQ(2, emptyBlock.BuildRegisterIndex());
    EXPECT_EQ(0u, emptyBlock.GetRegisters().size());

    TableFeatures noSize(2);
    ASSERT_TRUE(noSize.loaded);
    // Instance 1 picks the second value, 300. The last register is 63 words on: 1264 + 63 x 4 =
    // 1516.
    TableBlock second(&noSize, 1);
    EXPECT_EQ(2, second.BuildRegisterIndex());
    ASSERT_EQ(64u, second.GetRegisters().size());
    // Base 16 + 300 = 316: byte addresses 1264 and on.
    EXPECT_EQ("Down Convert Widget: Reg0", second.GetRegister(0).GetRegisterName());
    EXPECT_EQ("Register offset 1264  size 1", second.GetRegister(0).GetRegisterDescription());
    EXPECT_EQ("Register offset 1516  size 1", second.GetRegister(63).GetRegisterDescription());

    TableFeatures wrapping(3);
    ASSERT_TRUE(wrapping.loaded);
    TableBlock wrappingBlock(&wrapping, 0);
    // A window that would wrap is dropped whole, not cut down to the 16 words that still fit, and
    // the call succeeds.
    EXPECT_EQ(2, wrappingBlock.BuildRegisterIndex());
    EXPECT_EQ(0u, wrappingBlock.GetRegisters().size());
}

} // namespace
