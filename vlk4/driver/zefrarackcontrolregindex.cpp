#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Zefra Rack recorder's control block.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "IntEnable"),
        Field(1, 1, "IntEnable VideoOutput"),
        Field(4, 1, "IntEnable VideoInput1"),
        Field(5, 1, "IntEnable VideoInput2"),
    Register(1, "IntActive"),
        Field(1, 1, "IntActive VideoOutput"),
        Field(4, 1, "IntActive VideoInput1"),
        Field(5, 1, "IntActive VideoInput2"),
    Register(2, "FirmwareRevision"),
    Register(8, "DeviceDnaLow"),
    Register(9, "DeviceDnaHigh"),
    Register(10, "eFuse"),
    Register(11, "HardwareStatus0"),
        HexField(0, 16, "HardwareStatus0 DieTemp"),
        HexField(16, 16, "HardwareStatus0 VccInt"),
    Register(12, "HardwareStatus1"),
        HexField(0, 16, "HardwareStatus1 VccAux"),
        HexField(16, 16, "HardwareStatus1 VccExt"),
    Register(13, "HardwareStatus2"),
        Field(0, 1, "HardwareStatus2 OTAlarm"),
        Field(1, 1, "HardwareStatus2 VccIntAlarm"),
        Field(2, 1, "HardwareStatus2 VccAuxAlarm"),
        Field(3, 1, "HardwareStatus2 UserOTAlarm"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 9, .fields = 14, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ZefraRackControlRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4ZefraRackControlRegisterIndex{cRows};
