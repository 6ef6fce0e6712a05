/*
 * Names one control word, with its pixel mapping and its normal or quad mode, in a table checked
 * at compile time.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The expansion board's 4K video-map block.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 2, "VideoMap"), Value(0, "422 10Bit"), Value(1, "444 10Bit"), Value(3, "422 12Bit"),
        Field(2, 1, "VideoMode"), Value(0, "Normal"), Value(1, "Quad"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 1, .fields = 2, .values = 5, .inputSelectFields = 0, .virtualRegisters = 0}));
// VideoMap skips 2 and gives 3 to "422 12Bit", the same number that the two 4K HDMI transmitter
// tables use, so closing the gap would misname the value.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HDMI4kOutExpRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4HDMI4kOutExpRegisterIndex{cRows};
