/*
 * Joins a local piece for registers 0 to 2 with one shared piece into a constant table.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4BoardRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Zefra Rack recorder's control block.

namespace
{

using namespace VLK4BoardRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cInterruptsAndRevision[] = {
    Register(0, "IntEnable"),
        Field(1, 1, "IntEnable VideoOutput"),
        Field(4, 1, "IntEnable VideoInput1"),
        Field(5, 1, "IntEnable VideoInput2"),
    Register(1, "IntActive"),
        Field(1, 1, "IntActive VideoOutput"),
        Field(4, 1, "IntActive VideoInput1"),
        Field(5, 1, "IntActive VideoInput2"),
    Register(2, "FirmwareRevision"),
};
// clang-format on

constexpr auto cRows = Join(cInterruptsAndRevision, cFpgaIdentityAndMonitor);

// The local piece gives 3 registers and 6 fields, leaving 6 registers and 8 fields to the shared
// piece. Neither names any values.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 9, .fields = 14, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
// A change to the shared piece can fail this check too.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ZefraRackControlRegisterIndexTally);

} // namespace

// Wraps the joined rows.
constexpr VLK4RegisterIndexTable cVLK4ZefraRackControlRegisterIndex{cRows};
