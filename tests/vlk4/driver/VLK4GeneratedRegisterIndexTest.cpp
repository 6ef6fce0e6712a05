// Register index rows made by a rule while compiling, and runs of rows joined into one table.

#include "vlk4/driver/VLK4GeneratedRegisterIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Two registers, the second at a word the rule counts to, with names of text and numbers of every kind.
struct Toy
{
    // The rule describes rows by calling out in order. Since it is constexpr and a template over
    // its receiver, the same calls can be evaluated while compiling, whatever type collects them.
    template <typename Out> static constexpr void Emit(Out& out)
    {
        out.Register(7, "Reg", 0);
        // Everything after bit and width is a piece of the name, joined without separators: "F",
        // -12, " " and 3 give "F-12 3", which takes 7 characters with its null.
        out.Field(0, 4, "F", -12, " ", 3);
        out.Value(-1, "minus ", -1);
        // A name may be a number alone. The largest 32-bit int gives ten digits and a null, the 11
        // in the size check below.
        out.Value(10, 2147483647);
        out.HexField(8, 16, "Wide");
        uint32_t word = 40;
        for (int i = 9; i <= 10; ++i)
        {
            // The word is passed before it is raised, so the two rows get 40 and 41, while their
            // names grow from "R9x" to "R10x".
            out.Register(word++, "R", i, "x");
        }
    }
};

// The rows are built from the address of this text, and an address is usable in a constant only if
// the object has static storage, so the text must stay at namespace scope.
constexpr auto cText = VLK4GeneratedRegisterIndex<Toy>::Text();
constexpr auto cRows = VLK4GeneratedRegisterIndex<Toy>::Rows(cText.data());

// Every name ends with its null and none is cut: 5 + 7 + 9 + 11 + 5 + 4 + 5 characters.
static_assert(cText.size() == 46);
static_assert(cRows.size() == 7);
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 3, .fields = 2, .values = 2, .inputSelectFields = 0, .virtualRegisters = 0}));

TEST(VLK4GeneratedRegisterIndexTest, TheRuleMakesItsRowsInOrderWithNamesOfTextAndNumbers)
{
    using Kind = VLK4RegisterIndexRow::Kind;
    struct Expected
    {
        Kind kind;
        uint32_t word;
        uint8_t bit;
        uint8_t width;
        VLK4FieldDisplayPreference display;
        int32_t value;
        const char* name;
    };
    constexpr VLK4FieldDisplayPreference Dec = VLK4_FieldDisplayPreference_Decimal;
    const Expected expected[] = {
        {Kind::Register, 7, 0, 0, Dec, 0, "Reg0"},
        {Kind::Field, 0, 0, 4, Dec, 0, "F-12 3"},
        {Kind::Value, 0, 0, 0, Dec, -1, "minus -1"},
        {Kind::Value, 0, 0, 0, Dec, 10, "2147483647"},
        {Kind::Field, 0, 8, 16, VLK4_FieldDisplayPreference_Hexadecimal, 0, "Wide"},
        {Kind::Register, 40, 0, 0, Dec, 0, "R9x"},
        {Kind::Register, 41, 0, 0, Dec, 0, "R10x"},
    };
    ASSERT_EQ(std::size(expected), cRows.size());
    for (std::size_t i = 0; i < cRows.size(); ++i)
    {
        SCOPED_TRACE(i);
        const VLK4RegisterIndexRow& row = cRows[i];
        EXPECT_EQ(expected[i].kind, row.kind);
        EXPECT_EQ(expected[i].word, row.word);
        EXPECT_EQ(expected[i].bit, row.bit);
        EXPECT_EQ(expected[i].width, row.width);
        EXPECT_EQ(expected[i].display, row.display);
        EXPECT_EQ(expected[i].value, row.value);
        // Wrapping the expected name in a string compares characters; two plain pointers would
        // compare addresses.
        EXPECT_EQ(std::string(expected[i].name), row.name);
        EXPECT_EQ(nullptr, row.description);
        EXPECT_EQ(VLK4RegisterIndexRow::Access::Hardware, row.access);
    }
}

TEST(VLK4GeneratedRegisterIndexTest, JoinedRunsKeepTheirOrderAndTheirRows)
{
    using namespace VLK4RegisterIndexRows;
    static constexpr VLK4RegisterIndexRow cFirst[] = {Register(0, "A"), Field(0, 1, "a")};
    static constexpr VLK4RegisterIndexRow cSecond[] = {VirtualRegister(3, "B")};
    static constexpr VLK4RegisterIndexRow cThird[] = {WriteOnlyRegister(9, "C"), Field(4, 2, "c"),
                                                      Value(2, "two")};
    // The first run is joined twice, so 2 + 1 + 3 + 2 rows give 8 and repeated rows are kept.
    constexpr auto cJoined = Join(cFirst, cSecond, cThird, cFirst);
    static_assert(cJoined.size() == 8);
    const char* const names[] = {"A", "a", "B", "C", "c", "two", "A", "a"};
    for (std::size_t i = 0; i < cJoined.size(); ++i)
    {
        EXPECT_EQ(std::string(names[i]), cJoined[i].name) << i;
    }
    EXPECT_EQ(VLK4RegisterIndexRow::Access::Virtual, cJoined[2].access);
    EXPECT_EQ(VLK4RegisterIndexRow::Access::WriteOnlyHardware, cJoined[3].access);
    EXPECT_EQ(2, cJoined[5].value);
    EXPECT_EQ(4u, cJoined[4].bit);
    // The tally keeps kinds apart: "C" counts as write-only and not as hardware, which leaves the
    // two copies of "A". The three fields are "a", "c" and "a" again.
    EXPECT_EQ((VLK4RegisterIndexTally{.hardwareRegisters = 2,
                                      .virtualRegisters = 1,
                                      .writeOnlyRegisters = 1,
                                      .unsignedFields = 3,
                                      .values = 1}),
              VLK4TallyRegisterIndex(cJoined));
}

} // namespace
