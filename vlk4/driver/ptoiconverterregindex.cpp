/*
 * Describes the eight registers of the progressive-to-interlace converter, with phases, line
 * numbers and switches as plain bit fields. Horizontal fields counted in clocks or pixels have 14
 * bits and reach 16383, while line fields have 11 bits and reach 2047.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The progressive-to-interlace converter.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Phase"),
        Field(0, 14, "HPhase"),
        Field(16, 11, "VPhase"),
    Register(1, "Cadence"),
        Field(0, 3, "HCadence"),
    Register(2, "ActivePixels"),
        Field(0, 14, "HTotalClocks"),
        Field(16, 14, "HActivePixels"),
    Register(3, "TotalLines"),
        Field(0, 11, "LinesPerFrame"),
    Register(4, "F2StartLine"),
        Field(0, 11, "VBlankF2StartLine"),
    Register(5, "EndLine"),
        Field(0, 11, "F2EndLine"),
        Field(16, 11, "F1EndLine"),
    Register(6, "StartLine"),
        Field(0, 11, "F2StartLine"),
        Field(16, 11, "F1StartLine"),
    Register(7, "Enable"),
        Field(0, 1, "InterlacerEnable"),
        Field(1, 1, "VBToggle"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 8, .fields = 13, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
// Where one register holds a line for both fields, F2 is in the low half and F1 in the high half.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4PtoIConverterRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4PtoIConverterRegisterIndex{cRows};
