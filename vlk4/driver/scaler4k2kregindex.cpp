#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The 4K-to-2K scaler: four source selects, each with its own run of input-select values. Its virtual
// word 0 starts the saved video configuration, a space apart from hardware word 0.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 1, "RGB"), Value(0, "False"), Value(1, "True"),
        Field(1, 1, "444"), Value(0, "False"), Value(1, "True"),
        Field(2, 1, "Psf Input"), Value(0, "False"), Value(1, "True"),
        Field(3, 1, "Psf Output"), Value(0, "False"), Value(1, "True"),
        Field(4, 2, "Debug"), Value(0, "Filter Out"), Value(1, "Center Stream"), Value(2, "Lead Stream"),
            Value(3, "Follow Stream"),
        Field(7, 1, "FreezeWrite"), Value(0, "Disable"), Value(1, "Enable"),
        Field(8, 1, "12Bit"), Value(0, "False"), Value(1, "True"),
        Field(12, 1, "FreezeRead"), Value(0, "Disable"), Value(1, "Enable"),
    Register(1, "BaseAddress"),
    Register(63, "Scaler4k2k InputSelect"),
        InputSelectField(0, "InputSelect SourceA"), InputSelectValues(),
        InputSelectField(8, "InputSelect SourceB"), InputSelectValues(),
        InputSelectField(16, "InputSelect SourceC"), InputSelectValues(),
        InputSelectField(24, "InputSelect SourceD"), InputSelectValues(),
    VirtualRegister(0, "BufferConfiguration"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 4, .fields = 12, .values = 18, .inputSelectFields = 4, .virtualRegisters = 1}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4Scaler4k2kRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4Scaler4k2kRegisterIndex{cRows};
