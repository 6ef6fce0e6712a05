/*
 * Builds six small constant tables that describe the register words of one scaler core, and proves
 * their shape while compiling. Each table is a flat run of rows: a register row opens a group and
 * the field rows after it belong to it, so row order carries meaning. Check walks a section once,
 * stops the build on a broken rule and returns counts that must equal the literals asserted beside
 * it. The constants at the end then hand the tables out.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"

#include <cstddef>

// The sections of a one-dimensional scaler core as the 4K scaler's index repeats them for each core, each
// named after the core and placed at the section offsets the device gives; words here count from the
// section. A register of one field over some bits carries the register's name; whole-word read-outs have
// no field.

namespace
{

using namespace VLK4RegisterIndexRows;

// Shown in hexadecimal, however narrow.
constexpr Row LinkField(uint8_t bit, uint8_t width, const char* name)
{
    // The type must be unsigned because Check accepts no other. These rows are the ones Check
    // counts as hexadecimal: five in cFPGA, none in the other sections.
    return AnyField(bit, width, VLK4_FieldType_Unsigned, VLK4_FieldDisplayPreference_Hexadecimal, 0, name,
                    nullptr);
}

// clang-format off
constexpr VLK4RegisterIndexRow cFPGA[] = {
    Register(0, "Global Control"),
        Field(0, 1, "Scaler Not Bypass"),
        Field(1, 1, "Immediate Mode"),
        Field(2, 1, "Active readback"),
        Field(3, 1, "CPU Write Bank"),
        Field(5, 1, "Active Coeff Bank"),
        Field(6, 1, "Interlaced Output"),
    ReadOnlyRegister(1, "Global Status"),
    ReadOnlyRegister(2, "FPGA Version"),
    ReadOnlyRegister(3, "Scaler Version"),
    ReadOnlyRegister(4, "Device DNA High"),
    ReadOnlyRegister(5, "Device DNA Low"),
    ReadOnlyRegister(6, "Device Fuse"),
    Register(8, "Aurora Control"),
        Field(0, 1, "PowerDown"),
        Field(4, 1, "Reset Tx"),
        Field(8, 1, "Reset Rx"),
        LinkField(12, 3, "Loopback"),
    ReadOnlyRegister(10, "Aurora Status"),
        Field(4, 1, "Tx Channel Up"),
        Field(8, 1, "Rx Channel Up"),
        LinkField(12, 6, "Tx Lane Up"),
        LinkField(20, 6, "Rx Lane Up"),
    ReadOnlyRegister(11, "Filter Taps"),
    ReadOnlyRegister(12, "SubPixel Resolution"),
    Register(13, "H Output Sync Advance"),
        LinkField(0, 16, "H Output Sync Advance"),
    Register(14, "V Output Sync Advance"),
        LinkField(0, 16, "V Output Sync Advance"),
};

// Columns get 11 bits (0 to 2047) and crop rows 12 (0 to 4095), but Buffer Row has only 11. In the
// pointer word bit 11 is a gap: column 5, row 3, buffer 1 packs as 5 + (3 << 12) + (1 << 23) =
// 0x803005.
constexpr VLK4RegisterIndexRow cWIM[] = {
    Register(0, "Crop Start Column"),
        Field(0, 11, "Crop Start Column"),
    Register(1, "Crop End Column"),
        Field(0, 11, "Crop End Column"),
    Register(2, "Crop Start Row"),
        Field(0, 12, "Crop Start Row"),
    ReadOnlyRegister(3, "Crop End Row"),
        Field(0, 12, "Crop End Row"),
    Register(4, "Memory Buffer Pointer"),
        Field(0, 11, "Buffer Column"),
        Field(12, 11, "Buffer Row"),
        Field(23, 2, "Image Buffer"),
};

// Field names such as "Blank Width" occur twice, so a field is identified only together with its
// register. Words 4 to 7 have no row.
constexpr VLK4RegisterIndexRow cRSM[] = {
    Register(0, "Initial Row"),
        Field(0, 12, "Initial Row"),
    Register(1, "Last Row"),
        Field(0, 12, "Last Row"),
    Register(2, "Initial Column"),
        Field(0, 11, "Initial Column"),
    Register(3, "Last Column"),
        Field(0, 11, "Last Column"),
    Register(8, "HS Blank Width"),
        Field(0, 16, "Blank Width"),
    Register(9, "HS Active Width"),
        Field(0, 16, "Active Width"),
    Register(10, "LS Blank Width"),
        Field(0, 16, "Blank Width"),
    Register(11, "LS Active Width"),
        Field(0, 16, "Active Width"),
    Register(12, "Split Column"),
        Field(0, 12, "Split Column"),
};

// Ratio and start are fixed point with different fraction sizes: a ratio of 1.5 is (1 << 20) +
// 0x80000 = 0x180000, while a start of 10.5 is (10 << 5) + 16 = 336.
constexpr VLK4RegisterIndexRow cScaler[] = {
    Register(0, "Scaling Ratio"),
        Field(0, 20, "Ratio Fraction"),
        Field(20, 12, "Ratio Integer"),
    Register(1, "Input Start"),
        Field(0, 5, "Start Fraction"),
        Field(5, 12, "Start Integer"),
    Register(2, "Input Stop"),
        Field(0, 12, "Stop"),
    Register(3, "Output Start"),
        Field(0, 12, "Start"),
    Register(4, "Output Stop"),
        Field(0, 12, "Stop"),
};

// One word of a coefficient RAM, named wholly by the prefix its position gives it.
constexpr VLK4RegisterIndexRow cCoefficient[] = {
    Register(0, ""),
        Field(0, 23, "Fraction"),
        Field(23, 1, "Unit"),
        Field(24, 1, "Sign"),
};

// The empty register name passes because Check rejects a null name, not an empty one. A word of
// 0xA reads as shift 2 with negation set.
constexpr VLK4RegisterIndexRow cDivider[] = {
    Register(0, ""),
        Field(0, 3, "Shift"),
        Field(3, 1, "Negation"),
};
// clang-format on

struct SectionCounts
{
    std::size_t registers = 0;
    std::size_t readOnly = 0;
    std::size_t fields = 0;
    std::size_t hexadecimal = 0;

    constexpr bool operator==(const SectionCounts&) const = default;
};

// Registers first, fields after their register, every field within its word and unsigned: the rules
// these sections keep besides the whole-block tables' (they have read-only registers and narrow fields in
// hexadecimal, and no named values).
consteval SectionCounts Check(VLK4RegisterIndexTable rows)
{
    SectionCounts counts;
    for (const Row& row : rows)
    {
        if (row.name == nullptr)
        {
            // Reaching a throw during constant evaluation makes the program ill-formed, so a
            // broken rule is a build error and no exception is raised at run time.
            throw "every row has a name";
        }
        if (row.kind == Row::Kind::Register)
        {
            if (row.access != Row::Access::Hardware && row.access != Row::Access::ReadOnlyHardware)
            {
                throw "a section holds hardware registers";
            }
            ++counts.registers;
            counts.readOnly += row.access == Row::Access::ReadOnlyHardware ? 1 : 0;
            continue;
        }
        // The zero count catches a field placed ahead of the first register, which would belong to
        // none.
        if (row.kind != Row::Kind::Field || counts.registers == 0)
        {
            throw "a section holds registers and their fields only";
        }
        // The sum may equal 32: Ratio Integer starts at bit 20 with width 12 and ends exactly at
        // the top of the word.
        if (row.width == 0 || row.bit + row.width > 32 || row.type != VLK4_FieldType_Unsigned ||
            row.description != nullptr || row.significand != 0)
        {
            throw "a field is unsigned, plain and within its word";
        }
        ++counts.fields;
        counts.hexadecimal += row.display == VLK4_FieldDisplayPreference_Hexadecimal ? 1 : 0;
    }
    return counts;
}

// The numbers are positional: registers, the read-only ones among them, fields, the hexadecimal
// ones among those. Adding or removing a row means changing its literal too.
static_assert(Check(cFPGA) == SectionCounts{13, 9, 16, 5});
static_assert(Check(cWIM) == SectionCounts{5, 1, 7, 0});
static_assert(Check(cRSM) == SectionCounts{9, 0, 9, 0});
static_assert(Check(cScaler) == SectionCounts{5, 0, 7, 0});
static_assert(Check(cCoefficient) == SectionCounts{1, 0, 3, 0});
static_assert(Check(cDivider) == SectionCounts{1, 0, 2, 0});

} // namespace

constexpr VLK4RegisterIndexTable cVLK4Scaler1DCtFPGARegisterIndex{cFPGA};
constexpr VLK4RegisterIndexTable cVLK4Scaler1DCtWIMRegisterIndex{cWIM};
constexpr VLK4RegisterIndexTable cVLK4Scaler1DCtRSMRegisterIndex{cRSM};
constexpr VLK4RegisterIndexTable cVLK4Scaler1DCtScalerRegisterIndex{cScaler};
constexpr VLK4RegisterIndexTable cVLK4Scaler1DCtCoefficientRegisterIndex{cCoefficient};
constexpr VLK4RegisterIndexTable cVLK4Scaler1DCtDividerRegisterIndex{cDivider};
