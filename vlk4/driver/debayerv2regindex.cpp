/*
 * Indexes a demosaic block whose word 0 looks like that of cVLK4DeBayerRegisterIndex but cannot be
 * decoded with it. HBlankCount is 4 bits wide at bit 8 here, against 8 bits at bit 16 there, where
 * this block has HDiscardCount instead.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The second demosaic block, whose fields and colour-phase numbering differ from the first's.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "BayerControl"),
        Field(0, 2, "BayerControl Phase"), Value(0, "Phase GreenBlue"), Value(1, "Phase BlueGreen"),
            Value(2, "Phase RedGreen"), Value(3, "Phase GreenRed"),
        Field(4, 1, "BayerControl BlankLeft"),
        Field(5, 1, "BayerControl BlankRight"),
        Field(6, 1, "BayerControl BlankTop"),
        Field(7, 1, "BayerControl BlankBottom"),
        Field(8, 4, "BayerControl HBlankCount"),
        Field(16, 8, "BayerControl HDiscardCount"),
        Field(24, 4, "BayerControl VBlankCount"),
    Register(1, "VideoControl0"),
        Field(0, 13, "VideoControl0 ActivePixels"),
    Register(2, "VideoControl1"),
        Field(0, 13, "VideoControl1 ActiveLines"),
        Field(16, 5, "VideoControl1 HDelayCount"),
        Field(24, 5, "VideoControl1 VDelayCount"),
    Register(3, "Blank"),
        Field(0, 12, "Blank Value"),
    Register(63, "DeBayerV2 InputSelect"),
        InputSelectField(0, "InputSelect Source"), InputSelectValues(),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 5, .fields = 14, .values = 4, .inputSelectFields = 1, .virtualRegisters = 0}));
// No colour phase keeps its number between the two blocks: RedGreen is 2 here and 0 in the first,
// and GreenBlue is 0 here and 3 there. A phase must be carried over by name.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4DeBayerV2RegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4DeBayerV2RegisterIndex{cRows};
