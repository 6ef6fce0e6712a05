/*
 * Indexes the dual-link output's words as a checked compile-time table. The Map codes match those
 * of the dual-link input, but the layout does not: Map starts at bit 28 here and at bit 0 there,
 * and Bypass is bit 31 against bit 8.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The dual-link output mapping. "RGBDelay" names only its two ends.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Map"),
        Field(0, 12, "APLength"),
        Field(12, 1, "Limit"), Value(0, "Disable"), Value(1, "Enable"),
        Field(16, 1, "BlankV"), Value(0, "NoBlank"), Value(1, "Blank"),
        Field(28, 2, "Map"), Value(0, "422 10b YCbCr"), Value(1, "4444 10b RGBAYCbCrA"),
            Value(2, "444 12b RGBXYZYCbCr"), Value(3, "4224 12b YCbCrA"),
        Field(30, 1, "3GLevel"), Value(0, "A"), Value(1, "B"),
        Field(31, 1, "Bypass"), Value(0, "Off"), Value(1, "On"),
    Register(1, "VideoDescription"),
        Field(0, 11, "TotalLines"),
        Field(16, 11, "F1ActiveStart"),
    Register(2, "ExtMode"),
        Field(0, 12, "RGBDelay"), Value(5, "Min"), Value(2048, "Max"),
    Register(3, "Y C Blank"),
        HexField(0, 16, "C Blank"),
        HexField(16, 16, "Y Blank"),
    Register(63, "DualLinkOut InputSelect"),
        InputSelectField(0, "InputXPTSel"), InputSelectValues(),
    VirtualRegister(0, "VideoFormat"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 12, .values = 14, .inputSelectFields = 1, .virtualRegisters = 1}));
// RGBDelay is a 12-bit number, not a list of codes. Its two Value rows, 5 and 2048, count towards
// the 14 values, yet a delay between them, such as 100, is valid without a name.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4DualLinkOutRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4DualLinkOutRegisterIndex{cRows};
