// The walk of a register index table into a block's index, and the input-select values taken from the
// device's video source map.

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"

#include "tests/vlk4/driver/VLK4RegisterIndexTestBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace VLK4RegisterIndexRows;

using Values = std::vector<std::pair<int, std::string>>;

// Gives one field's value and name pairs in the order they were added, so a comparison checks
// order, count and duplicates at once. Both indexes follow the order of adding, not words or bits.
Values ValuesOf(const VLK4Widget& block, unsigned long reg, unsigned long field)
{
    const VLK4RegisterInfo& info = block.GetRegister(reg);
    Values values;
    for (unsigned long v = 0; v < info.GetNumberOfEnumValues(field); ++v)
    {
        values.emplace_back(info.GetEnumValue(field, v), info.GetEnumName(field, v));
    }
    return values;
}

// Records what each Add returned.
class RecordingBlock : public VLK4RegisterIndexTestBlock
{
public:
    using VLK4RegisterIndexTestBlock::VLK4RegisterIndexTestBlock;

    // The builder's calls arrive here through the virtual function. The base still does the
    // adding, and its result is stored in call order, fields and values mixed in one list.
    long AddField(unsigned long registerIndex, const char* name, const char* description,
                  unsigned long bitOffset, unsigned long bitSize, VLK4FieldType type,
                  VLK4FieldDisplayPreference preference, unsigned long significandSize) override
    {
        results.push_back(VLK4Widget::AddField(registerIndex, name, description, bitOffset, bitSize, type,
                                               preference, significandSize));
        return results.back();
    }
    long AddEnum(unsigned long registerIndex, unsigned long fieldIndex, const char* name,
                 const char* description, int value) override
    {
        results.push_back(VLK4Widget::AddEnum(registerIndex, fieldIndex, name, description, value));
        return results.back();
    }

    std::vector<long> results;
};

// A block that keeps the empty body of the base, counting the calls.
class BareBlock : public VLK4Widget
{
public:
    // The base body adds no register, so the number of calls shows whether an empty index is
    // remembered or tried again at the next count.
    EKVStatus BuildRegisterIndex() override
    {
        ++builds;
        return VLK4Widget::BuildRegisterIndex();
    }

    int builds = 0;
};

// The words 3, 16, 7 and 4294967295 stand in no order, which shows that the index follows the rows
// and not the words.
constexpr VLK4RegisterIndexRow cSmall[] = {
    Register(3, "Control"),
    Field(0, 2, "Mode"),
    Value(0, "Off"),
    Value(2, "Fast"),
    SignedField(4, 12, "Offset"),
    VirtualRegister(16, "Saved"),
    WriteOnlyRegister(7, "Strobe"),
    FixedField(0, 27, 24, "Coefficient"),
    HexField(8, 16, "Wide"),
    // The top word of the 32-bit space: not -1 once widened.
    VirtualRegister(4294967295u, "Last"),
};

TEST(VLK4RegisterIndexBuilderTest, TheFirstCountBuildsTheTableOnceWithEveryArgumentInPlace)
{
    VLK4RegisterIndexTestBlock block(cSmall, nullptr);
    EXPECT_EQ(4u, block.GetNumberOfRegisters());
    EXPECT_EQ(4u, block.GetNumberOfRegisters());
    EXPECT_EQ(1, block.builds);
    // After the range of 1, the four digits of a register line are read-only, write-only, hardware
    // and virtual, so 0110 is the write-only "Strobe". A field line ends with type, display and
    // significand: "Coefficient" has type 3, decimal display 1 and 24 fraction bits, while "Wide"
    // has hexadecimal display 0.
    EXPECT_EQ("R 3 'Control' '' 1 0010\n"
              "  F 0+2 'Mode' '' 1 1 0\n"
              "    V 0 'Off' ''\n"
              "    V 2 'Fast' ''\n"
              "  F 4+12 'Offset' '' 2 1 0\n"
              "R 16 'Saved' '' 1 0001\n"
              "R 7 'Strobe' '' 1 0110\n"
              "  F 0+27 'Coefficient' '' 3 1 24\n"
              "  F 8+16 'Wide' '' 1 0 0\n"
              "R 4294967295 'Last' '' 1 0001\n",
              VLK4DescribeIndex(block));
    // A table without rows is no error: the build still answers 2.
    EXPECT_EQ(2, VLK4RegisterIndexBuilder::Build(block, nullptr, {}));
}

TEST(VLK4RegisterIndexBuilderTest, ReadingTheRecordsBeforeTheFirstCountBuildsNothing)
{
    VLK4RegisterIndexTestBlock block(cSmall, nullptr);
    EXPECT_TRUE(block.GetRegisters().empty());
    EXPECT_EQ("", block.GetRegister(0).GetRegisterName());
    EXPECT_EQ(0, block.builds);
    EXPECT_EQ(4u, block.GetNumberOfRegisters());
}

TEST(VLK4RegisterIndexBuilderTest, ABlockWithoutAnIndexAnswersNothingAndRunsTheEmptyBodyAtEachCount)
{
    BareBlock bare;
    EXPECT_EQ(0u, bare.GetNumberOfRegisters());
    EXPECT_EQ(0u, bare.GetNumberOfRegisters());
    EXPECT_EQ(2, bare.builds);
}

TEST(VLK4RegisterIndexBuilderTest, EntriesNamingAMissingRegisterOrFieldAreRefusedAndTheRestAdded)
{
    static constexpr VLK4RegisterIndexRow rows[] = {
        Field(0, 1, "Before any register"), // no register 0 yet
        Value(1, "Before any field"),       // nor its field 0
        Register(0, "First"),
        Value(5, "Before its field"), // register 0 has no field 0 yet
        Field(0, 4, "Kept"),
        Value(0, "Round"),
        Value(1, "Truncate"),
        Value(0, "MSB"), // a value named twice keeps both names, first-added first
        Value(1, "b00"),
        Register(1, "Second"),
        Field(31, 1, "Top"),
    };
    RecordingBlock block(rows, nullptr);
    EXPECT_EQ(2u, block.GetNumberOfRegisters());
    // A refused entry answers -4, an accepted one the number of entries its register or field then
    // holds. The three early rows give -4 each, "Kept" is field 1 of its register, its values give
    // 1 to 4, and "Top" gives 1 because register 1 counts its fields afresh.
    EXPECT_EQ((std::vector<long>{-4, -4, -4, 1, 1, 2, 3, 4, 1}), block.results);
    EXPECT_EQ("R 0 'First' '' 1 0010\n"
              "  F 0+4 'Kept' '' 1 1 0\n"
              "    V 0 'Round' ''\n"
              "    V 1 'Truncate' ''\n"
              "    V 0 'MSB' ''\n"
              "    V 1 'b00' ''\n"
              "R 1 'Second' '' 1 0010\n"
              "  F 31+1 'Top' '' 1 1 0\n",
              VLK4DescribeIndex(block));
}

// Register 0 of an input-select table: a source select, a field with literal names, another select.
constexpr VLK4RegisterIndexRow cSelects[] = {
    Register(63, "Select"), InputSelectField(0, "SourceA"),  InputSelectValues(), Field(8, 8, "Literal"),
    Value(3, "Three"),      InputSelectField(16, "SourceB"), InputSelectValues(), VirtualRegister(0, "Saved"),
};

class VLK4InputSelectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sources 5 and 7 share a code; source 9 sits on another bus; the last code tried is 254, and 255
        // is never tried; every slot of an absent source holds code 0.
        mTable.Set(5, 0x10, "Main_Bus", "Five");
        mTable.Set(7, 0x10, "Main_Bus", "Seven");
        mTable.Set(9, 0x20, "C", "Nine");
        mTable.Set(11, 254, "Main_Bus", "Eleven");
        mTable.Set(13, 255, "Main_Bus", "Thirteen");
        mMap.Initialize(VLK4TestSourceTable::cDevice, 0);
    }

    // The table is declared before the map, so it is destroyed after it, and the device's real
    // source table comes back only once the map is gone.
    VLK4TestSourceTable mTable;
    VLK4VideoSourceMap mMap;
};

TEST_F(VLK4InputSelectTest, EachSelectGetsOneNamePerCodeInCodeOrderRightAfterItself)
{
    VLK4RegisterIndexTestBlock block(cSelects, &mMap);
    ASSERT_EQ(2u, block.GetNumberOfRegisters());
    // Code 0 comes from the slots left unused. Code 0x10 is held by sources 5 and 7, and the lower
    // source gives the name, so 16 is "Five". 0x20 is 32, 254 is still tried, and "Thirteen" at
    // 255 is left out.
    const Values expected = {{0, "Unused"}, {16, "Five"}, {32, "Nine"}, {254, "Eleven"}};
    EXPECT_EQ(expected, ValuesOf(block, 0, 0));
    EXPECT_EQ((Values{{3, "Three"}}), ValuesOf(block, 0, 1));
    EXPECT_EQ(expected, ValuesOf(block, 0, 2));
    EXPECT_EQ("Current input source widget", block.GetRegister(0).GetFieldDescription(0));
    EXPECT_EQ("", block.GetRegister(0).GetEnumDescription(0, 1));
}

TEST_F(VLK4InputSelectTest, WithoutAMapOrWithoutATableTheSelectsGetNoValuesAndTheRestIsUnchanged)
{
    VLK4RegisterIndexTestBlock withMap(cSelects, &mMap);
    withMap.GetNumberOfRegisters();
    VLK4RegisterIndexTestBlock noMap(cSelects, nullptr);
    // This map is given a device name that has no table, so a block that holds a map can still
    // find no sources.
    VLK4VideoSourceMap unbound;
    unbound.Initialize("NoSuchDevice", 0);
    VLK4RegisterIndexTestBlock noTable(cSelects, &unbound);
    for (VLK4RegisterIndexTestBlock* block : {&noMap, &noTable})
    {
        ASSERT_EQ(2u, block->GetNumberOfRegisters());
        EXPECT_EQ(0u, block->GetRegister(0).GetNumberOfEnumValues(0));
        EXPECT_EQ(0u, block->GetRegister(0).GetNumberOfEnumValues(2));
        // The left text leaves the select values out, the right one prints everything. They match
        // only if the selects on the right have no values and every other entry is the same.
        EXPECT_EQ(VLK4DescribeIndex(withMap, false), VLK4DescribeIndex(*block));
    }
}

} // namespace
