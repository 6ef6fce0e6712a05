/*
 * Describes the single status register of the reference input as three fields, two of them with
 * named codes. Codes 1 to 8 for the frame rate match those of the panel display's FrameRate field,
 * but 0 means Unknown here and FreeRun there.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The reference input. The frame-rate names run from the highest rate down, so 8 (50 frames) stands
// between 2 and 3.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "InputStatus"),
        Field(0, 4, "InputStatus FrameRate"), Value(0, "FrameRate Unknown"), Value(1, "FrameRate 6000"),
            Value(2, "FrameRate 5994"), Value(8, "FrameRate 5000"), Value(3, "FrameRate 3000"),
            Value(4, "FrameRate 2997"), Value(5, "FrameRate 2500"), Value(6, "FrameRate 2400"),
            Value(7, "FrameRate 2398"),
        Field(4, 3, "InputStatus Standard"), Value(0, "Standard Unknown"), Value(1, "Standard 525"),
            Value(2, "Standard 625"), Value(3, "Standard 750"), Value(4, "Standard 1080"),
        Field(8, 1, "InputStatus Progressive"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 1, .fields = 3, .values = 14, .inputSelectFields = 0, .virtualRegisters = 0}));
// Nine frame rates and five standards make the 14 values; Progressive has none.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ReferenceInputRegisterIndexTally);

} // namespace

// A status word of 0x148 reads as FrameRate 8 (5000), Standard 4 (1080) and Progressive set.
constexpr VLK4RegisterIndexTable cVLK4ReferenceInputRegisterIndex{cRows};
