/*
 * Indexes the demosaic block's control, picture size, blanking and input-select words as
 * compile-time rows, which are checked by count and tally and then exported. Word 0 is densely
 * packed: the phase and the four edge-blanking bits fill the low byte, apart from bits 2 and 3,
 * and three 8-bit counts fill the rest.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The demosaic block.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "BayerControl"),
        Field(0, 2, "BayerControl Phase"), Value(0, "Phase RedGreen"), Value(1, "Phase GreenRed"),
            Value(2, "Phase BlueGreen"), Value(3, "Phase GreenBlue"),
        Field(4, 1, "BayerControl BlankLeft"),
        Field(5, 1, "BayerControl BlankRight"),
        Field(6, 1, "BayerControl BlankTop"),
        Field(7, 1, "BayerControl BlankBottom"),
        Field(8, 8, "BayerControl VEdgeCount"),
        Field(16, 8, "BayerControl HBlankCount"),
        Field(24, 8, "BayerControl HEdgeCount"),
    Register(1, "VideoH"),
        Field(0, 13, "VideoH ActivePixels"),
    Register(2, "VideoV"),
        Field(0, 13, "VideoV ActiveLines"),
    Register(3, "Blank"),
        Field(0, 12, "Blank Value"),
    Register(63, "DeBayer InputSelect"),
        InputSelectField(0, "InputSelect Source"), InputSelectValues(),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 5, .fields = 12, .values = 4, .inputSelectFields = 1, .virtualRegisters = 0}));
// The 13-bit size fields hold at most 8191, and the 12-bit blank value at most 4095.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4DeBayerRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4DeBayerRegisterIndex{cRows};
