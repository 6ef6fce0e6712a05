/*
 * Builds a compile-time index that names the words, bit fields and field values of the fast
 * preview. A Field row carries no register number and a Value row no field, so their place after
 * the parent row is what ties them to it, and moving one alone changes its meaning.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The RAW fast preview, with a run of input-select values for each of its two sources.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "VideoSetup"),
        Field(0, 2, "VideoSetup BayerPhase"), Value(0, "BayerPhase GreenBlue"),
            Value(1, "BayerPhase BlueGreen"), Value(2, "BayerPhase GreenRed"),
            Value(3, "BayerPhase RedGreen"),
        Field(2, 1, "VideoSetup GreenAverage"), Value(0, "GreenAverage Disable"),
            Value(1, "GreenAverage Enable"),
    Register(63, "FastPreview InputSelect"),
        InputSelectField(0, "InputSelect SourceA"), InputSelectValues(),
        InputSelectField(8, "InputSelect SourceB"), InputSelectValues(),
    VirtualRegister(0, "VideoConfiguration"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 3, .fields = 4, .values = 6, .inputSelectFields = 2, .virtualRegisters = 1}));
// The expected counts overlap: registers = 3 takes in the virtual word and fields = 4 takes in the
// two input selects, while the rows from InputSelectValues() stay out of values = 6, which is four
// bayer phases plus two averaging states.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4FastPreviewRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4FastPreviewRegisterIndex{cRows};
