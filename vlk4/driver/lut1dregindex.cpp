#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The banked one-dimensional LUT; its three channels' curves are kept in virtual registers.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 1, "VideoReadBank"),
        Field(1, 1, "HostWriteBank"),
    Register(63, "LUT1D InputSelect"),
        InputSelectField(0, "InputSelect Source"), InputSelectValues(),
    VirtualRegister(0, "Chan1"),
    VirtualRegister(16, "Chan2"),
    VirtualRegister(32, "Chan3"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 5, .fields = 3, .values = 0, .inputSelectFields = 1, .virtualRegisters = 3}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4LUT1DRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4LUT1DRegisterIndex{cRows};
