/*
 * Describes the keyer's opacity, alpha override and input selection words as constant rows,
 * checked while compiling.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The simple keyer; word 0 is not named.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(1, "KeyOpacityControl"),
        Field(0, 8, "KeyOpacity"),
    Register(2, "ForegroundAlphaOverride"),
        Field(0, 8, "AlphaOverride"),
        Field(8, 1, "AlphaOverrideEnable"),
    Register(63, "InputSelect"),
        Field(8, 8, "InputSelect BackgroundKey"),
        Field(24, 8, "InputSelect ForegroundKey"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 3, .fields = 5, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
// The input selects are plain 8-bit fields without named values, hence the two zero counts above.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4SimpleKeyerRegisterIndexTally);

} // namespace

// An override needs its enable bit besides the alpha: 0x180 is alpha 128 with the override
// enabled.
constexpr VLK4RegisterIndexTable cVLK4SimpleKeyerRegisterIndex{cRows};
