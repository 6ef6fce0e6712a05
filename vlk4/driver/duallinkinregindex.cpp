/*
 * Indexes the dual-link input's mapping, line length, blanking and source-select words, plus one
 * virtual register, as a checked compile-time table. The two source selects share word 63, at bits
 * 0 and 16, so writing one must preserve the other.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The dual-link input mapping; each link has its own source select.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Map"),
        Field(0, 2, "Map"), Value(0, "422 10b YCbCr"), Value(1, "4444 10b RGBAYCbCrA"),
            Value(2, "444 12b RGBXYZYCbCr"), Value(3, "4224 12b YCbCrA"),
        Field(4, 1, "YC RGBn"), Value(0, "RGB"), Value(1, "YC"),
        Field(8, 1, "Bypass"), Value(0, "Off"), Value(1, "On"),
        Field(28, 1, "Reset"), Value(0, "Idle"), Value(1, "Active"),
        Field(30, 1, "3GLevel"), Value(0, "A"), Value(1, "B"),
    Register(1, "LineLength"),
        Field(0, 12, "APLength"),
        Field(16, 12, "LineLength"),
    Register(2, "Y C Blank"),
        HexField(0, 16, "C Blank"),
        HexField(16, 16, "Y Blank"),
    Register(3, "RGB Blank"),
        HexField(0, 16, "RGB Blank"),
        HexField(16, 16, "A Blank"),
    Register(63, "DualLinkIn InputSelect"),
        InputSelectField(0, "InputXPTSelA"), InputSelectValues(),
        InputSelectField(16, "InputXPTSelB"), InputSelectValues(),
    VirtualRegister(0, "VideoFormat"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 13, .values = 12, .inputSelectFields = 2, .virtualRegisters = 1}));
// The virtual register counts among the six registers and also on its own. It has the number 0, as
// "Map" does, so a number alone does not identify a row: its kind is needed as well.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4DualLinkInRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4DualLinkInRegisterIndex{cRows};
