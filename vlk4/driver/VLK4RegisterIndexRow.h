#pragma once

#include "vlk4/device/VLK4FieldDisplayPreference.h"
#include "vlk4/device/VLK4FieldType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// One entry of a block's register index as the block adds it. A block's index is a constant array of
// rows in the order of the Add calls: a register, then its fields, each field followed at once by its
// named values; an input-select row stands where the field before it takes its named values from the
// device's video source map while the index is built. Register and field indexes are not stored: they
// are the rows' positions, counted as the index is walked.
struct VLK4RegisterIndexRow
{
    enum class Kind : uint8_t
    {
        Register,
        Field,
        Value,
        InputSelect,
    };

    // The flag combinations a register may have. Whole-block tables use the first three; read-only
    // registers appear only in the sections a block repeats at offsets it learns while initialising.
    enum class Access : uint8_t
    {
        Hardware,
        Virtual,
        WriteOnlyHardware,
        ReadOnlyHardware,
    };

    Kind kind;
    Access access;
    // Register: the word offset, counted from the block's hardware or virtual register base. Kept as a
    // 32-bit word so that the top word of the space stays positive once widened.
    uint32_t word;
    uint8_t bit;
    uint8_t width;
    uint8_t significand;
    VLK4FieldType type;
    VLK4FieldDisplayPreference display;
    int32_t value;
    const char* name;
    // A field's description; null for none.
    const char* description;
};

using VLK4RegisterIndexTable = std::span<const VLK4RegisterIndexRow>;

// The description of every field that takes the input-select values.
inline constexpr const char* cVLK4InputSourceDescription = "Current input source widget";

// The rows as the index tables write them.
namespace VLK4RegisterIndexRows
{

using Row = VLK4RegisterIndexRow;

constexpr Row Register(uint32_t word, const char* name)
{
    return {Row::Kind::Register,
            Row::Access::Hardware,
            word,
            0,
            0,
            0,
            VLK4_FieldType_None,
            VLK4_FieldDisplayPreference_Decimal,
            0,
            name,
            nullptr};
}

constexpr Row VirtualRegister(uint32_t word, const char* name)
{
    return {Row::Kind::Register,
            Row::Access::Virtual,
            word,
            0,
            0,
            0,
            VLK4_FieldType_None,
            VLK4_FieldDisplayPreference_Decimal,
            0,
            name,
            nullptr};
}

constexpr Row WriteOnlyRegister(uint32_t word, const char* name)
{
    return {Row::Kind::Register, Row::Access::WriteOnlyHardware,      word, 0,    0,      0,
            VLK4_FieldType_None, VLK4_FieldDisplayPreference_Decimal, 0,    name, nullptr};
}

constexpr Row AnyField(uint8_t bit, uint8_t width, VLK4FieldType type, VLK4FieldDisplayPreference display,
                       uint8_t significand, const char* name, const char* description)
{
    return {Row::Kind::Field, Row::Access::Hardware, 0, bit, width, significand, type, display, 0, name,
            description};
}

// Unsigned, shown in decimal.
constexpr Row Field(uint8_t bit, uint8_t width, const char* name)
{
    return AnyField(bit, width, VLK4_FieldType_Unsigned, VLK4_FieldDisplayPreference_Decimal, 0, name,
                    nullptr);
}

// Unsigned, shown in hexadecimal.
constexpr Row HexField(uint8_t bit, uint8_t width, const char* name)
{
    return AnyField(bit, width, VLK4_FieldType_Unsigned, VLK4_FieldDisplayPreference_Hexadecimal, 0, name,
                    nullptr);
}

constexpr Row SignedField(uint8_t bit, uint8_t width, const char* name)
{
    return AnyField(bit, width, VLK4_FieldType_Signed, VLK4_FieldDisplayPreference_Decimal, 0, name, nullptr);
}

constexpr Row FixedField(uint8_t bit, uint8_t width, uint8_t significand, const char* name)
{
    return AnyField(bit, width, VLK4_FieldType_SignedFixedPoint, VLK4_FieldDisplayPreference_Decimal,
                    significand, name, nullptr);
}

// The 8-bit crosspoint field whose names come from the video source map; InputSelectValues() follows it.
constexpr Row InputSelectField(uint8_t bit, const char* name)
{
    return AnyField(bit, 8, VLK4_FieldType_Unsigned, VLK4_FieldDisplayPreference_Hexadecimal, 0, name,
                    cVLK4InputSourceDescription);
}

constexpr Row InputSelectValues()
{
    return {Row::Kind::InputSelect,
            Row::Access::Hardware,
            0,
            0,
            0,
            0,
            VLK4_FieldType_None,
            VLK4_FieldDisplayPreference_Decimal,
            0,
            nullptr,
            nullptr};
}

constexpr Row Value(int32_t value, const char* name)
{
    return {Row::Kind::Value,
            Row::Access::Hardware,
            0,
            0,
            0,
            0,
            VLK4_FieldType_None,
            VLK4_FieldDisplayPreference_Decimal,
            value,
            name,
            nullptr};
}

constexpr Row ReadOnlyRegister(uint32_t word, const char* name)
{
    return {Row::Kind::Register, Row::Access::ReadOnlyHardware,      word, 0,    0,      0,
            VLK4_FieldType_None, VLK4_FieldDisplayPreference_Decimal, 0,    name, nullptr};
}

// One table made of runs of rows, in order: runs that several blocks share letter for letter are written
// once.
template <std::size_t... Sizes> consteval std::array<Row, (Sizes + ...)> Join(const Row (&... runs)[Sizes])
{
    std::array<Row, (Sizes + ...)> rows{};
    std::size_t at = 0;
    const auto append = [&rows, &at](const Row* run, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
        {
            rows[at++] = run[i];
        }
    };
    (append(runs, Sizes), ...);
    return rows;
}

} // namespace VLK4RegisterIndexRows

// What a table adds, for the checks below.
struct VLK4RegisterIndexCounts
{
    std::size_t registers = 0;
    std::size_t fields = 0;
    // Named values written in the table, not those of the input-select passes.
    std::size_t values = 0;
    std::size_t inputSelectFields = 0;
    std::size_t virtualRegisters = 0;

    constexpr bool operator==(const VLK4RegisterIndexCounts&) const = default;
};

// Every rule a register index table keeps, checked while compiling: a table that breaks one, or whose
// counts are not the ones stated beside it, stops the build at its static_assert.
consteval bool VLK4CheckRegisterIndex(VLK4RegisterIndexTable rows, VLK4RegisterIndexCounts expected)
{
    using Row = VLK4RegisterIndexRow;
    VLK4RegisterIndexCounts counts;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        const Row* previous = i > 0 ? &rows[i - 1] : nullptr;
        switch (row.kind)
        {
        case Row::Kind::Register:
            if (row.name == nullptr)
            {
                throw "a register needs a name";
            }
            if (row.access != Row::Access::Hardware && row.access != Row::Access::Virtual &&
                row.access != Row::Access::WriteOnlyHardware)
            {
                throw "a register has one of the three flag combinations";
            }
            ++counts.registers;
            if (row.access == Row::Access::Virtual)
            {
                ++counts.virtualRegisters;
            }
            break;
        case Row::Kind::Field:
            if (counts.registers == 0)
            {
                throw "a field follows its register";
            }
            if (row.name == nullptr)
            {
                throw "a field needs a name";
            }
            if (row.width == 0 || row.bit + row.width > 32)
            {
                throw "a field lies within bits 0 to 31";
            }
            if (row.type != VLK4_FieldType_Unsigned && row.type != VLK4_FieldType_Signed &&
                row.type != VLK4_FieldType_SignedFixedPoint &&
                ((row.type != VLK4_FieldType_MonitorTemperature &&
                  row.type != VLK4_FieldType_MonitorVoltage) ||
                 row.width != 16))
            {
                throw "a field is unsigned, signed, signed fixed point or a 16-bit monitor reading";
            }
            if (row.type == VLK4_FieldType_SignedFixedPoint ? (row.width != 27 || row.significand != 24)
                                                            : row.significand != 0)
            {
                throw "only the 27-bit fixed-point coefficients have a significand, of 24 bits";
            }
            if (row.display != VLK4_FieldDisplayPreference_Decimal &&
                (row.display != VLK4_FieldDisplayPreference_Hexadecimal || row.width < 8))
            {
                throw "only fields of 8 bits or more are shown in hexadecimal";
            }
            if (row.description != nullptr &&
                (i + 1 >= rows.size() || rows[i + 1].kind != Row::Kind::InputSelect))
            {
                throw "only input-select fields have a description";
            }
            ++counts.fields;
            break;
        case Row::Kind::Value:
            if (previous == nullptr || previous->kind == Row::Kind::Register)
            {
                throw "a named value follows its field";
            }
            if (previous->kind == Row::Kind::InputSelect)
            {
                throw "an input-select field has no named values of its own";
            }
            if (row.name == nullptr)
            {
                throw "a named value needs a name";
            }
            ++counts.values;
            break;
        case Row::Kind::InputSelect:
            if (previous == nullptr || previous->kind != Row::Kind::Field)
            {
                throw "the input-select values follow their field at once";
            }
            if (previous->width != 8 || previous->bit % 8 != 0 || previous->type != VLK4_FieldType_Unsigned ||
                previous->display != VLK4_FieldDisplayPreference_Hexadecimal ||
                previous->description == nullptr ||
                std::string_view(previous->description) != cVLK4InputSourceDescription)
            {
                throw "an input-select field is one unsigned hexadecimal byte with the input source text";
            }
            ++counts.inputSelectFields;
            break;
        default:
            throw "unknown row";
        }
    }
    if (!rows.empty() && rows[0].kind != Row::Kind::Register)
    {
        throw "a table starts with a register";
    }
    if (counts != expected)
    {
        throw "the table's counts differ from those stated";
    }
    return true;
}

// Everything a table adds, kind by kind, for the totals over all tables that are checked while compiling.
struct VLK4RegisterIndexTally
{
    // Hardware registers that are not write-only.
    std::size_t hardwareRegisters = 0;
    std::size_t virtualRegisters = 0;
    std::size_t writeOnlyRegisters = 0;
    std::size_t unsignedFields = 0;
    std::size_t signedFields = 0;
    std::size_t fixedPointFields = 0;
    std::size_t hexadecimalFields = 0;
    // Named values written in the table, not those of the input-select passes.
    std::size_t values = 0;
    std::size_t inputSelectFields = 0;

    constexpr VLK4RegisterIndexTally& operator+=(const VLK4RegisterIndexTally& other)
    {
        hardwareRegisters += other.hardwareRegisters;
        virtualRegisters += other.virtualRegisters;
        writeOnlyRegisters += other.writeOnlyRegisters;
        unsignedFields += other.unsignedFields;
        signedFields += other.signedFields;
        fixedPointFields += other.fixedPointFields;
        hexadecimalFields += other.hexadecimalFields;
        values += other.values;
        inputSelectFields += other.inputSelectFields;
        return *this;
    }

    constexpr bool operator==(const VLK4RegisterIndexTally&) const = default;
};

constexpr VLK4RegisterIndexTally VLK4TallyRegisterIndex(VLK4RegisterIndexTable rows)
{
    using Row = VLK4RegisterIndexRow;
    VLK4RegisterIndexTally tally;
    for (const Row& row : rows)
    {
        switch (row.kind)
        {
        case Row::Kind::Register:
            ++(row.access == Row::Access::Virtual    ? tally.virtualRegisters
               : row.access == Row::Access::Hardware ? tally.hardwareRegisters
                                                     : tally.writeOnlyRegisters);
            break;
        case Row::Kind::Field:
            if (row.type == VLK4_FieldType_Unsigned)
            {
                ++tally.unsignedFields;
            }
            else if (row.type == VLK4_FieldType_Signed)
            {
                ++tally.signedFields;
            }
            else if (row.type == VLK4_FieldType_SignedFixedPoint)
            {
                ++tally.fixedPointFields;
            }
            if (row.display == VLK4_FieldDisplayPreference_Hexadecimal)
            {
                ++tally.hexadecimalFields;
            }
            break;
        case Row::Kind::Value:
            ++tally.values;
            break;
        case Row::Kind::InputSelect:
            ++tally.inputSelectFields;
            break;
        }
    }
    return tally;
}
