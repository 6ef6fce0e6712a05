#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Zefra Quad recorder's control block, with the firmware's build date and time one decimal digit to
// each field.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "IntEnable"),
        Field(0, 1, "IntEnable NwlDma"),
        Field(1, 1, "IntEnable VideoOutput"),
        Field(4, 1, "IntEnable VideoInput1"),
        Field(5, 1, "IntEnable VideoInput2"),
        Field(6, 1, "IntEnable VideoInput3"),
        Field(7, 1, "IntEnable VideoInput4"),
        Field(8, 1, "IntEnable AudioWrap"),
        Field(9, 1, "IntEnable AncExtDone"),
        Field(10, 1, "IntEnable P2PComm1"),
        Field(11, 1, "IntEnable P2PComm2"),
    Register(1, "IntActive"),
        Field(0, 1, "IntActive NwlDma"),
        Field(1, 1, "IntActive VideoOutput"),
        Field(4, 1, "IntActive VideoInput1"),
        Field(5, 1, "IntActive VideoInput2"),
        Field(6, 1, "IntActive VideoInput3"),
        Field(7, 1, "IntActive VideoInput4"),
        Field(8, 1, "IntActive AudioWrap"),
        Field(9, 1, "IntActive AncExtDone"),
        Field(10, 1, "IntActive P2PComm1"),
        Field(11, 1, "IntActive P2PComm2"),
    Register(2, "FirmwareRevision"),
    Register(3, "VideoStatus"),
        Field(0, 1, "VideoStatus FidSDIInput1"),
        Field(1, 1, "VideoStatus FidSDIInput2"),
        Field(2, 1, "VideoStatus FidSDIInput3"),
        Field(3, 1, "VideoStatus FidSDIInput4"),
        Field(4, 1, "VideoStatus FidSDIOutput"),
        Field(8, 1, "VideoStatus FidHDMIOutput"),
    Register(4, "PCIeStatus"),
        Field(0, 4, "PCIeStatus LinkWidth"), Value(1, "LinkWidth Lane1"), Value(2, "LinkWidth Lane2"),
            Value(4, "LinkWidth Lane4"), Value(8, "LinkWidth Lane8"),
        Field(4, 1, "PCIeStatus LinkGen2"),
    Register(6, "MemoryStatus"),
        Field(0, 1, "MemoryStatus Bank2PhyInit"),
        Field(1, 1, "MemoryStatus Bank1PhyInit"),
    Register(11, "HardwareStatus0"),
        HexField(0, 16, "HardwareStatus0 DieTemp"),
    Register(13, "HardwareStatus2"),
        Field(0, 1, "HardwareStatus2 UserOTAlarm"),
    Register(14, "FirmwareDate"),
        Field(0, 4, "FirmwareDate DayUnit"),
        Field(4, 4, "FirmwareDate DayTen"),
        Field(8, 4, "FirmwareDate MonthUnit"),
        Field(12, 4, "FirmwareDate MonthTen"),
        Field(16, 4, "FirmwareDate YearUnit"),
        Field(20, 4, "FirmwareDate YearTen"),
        Field(24, 4, "FirmwareDate YearHundred"),
        Field(28, 4, "FirmwareDate YearThousand"),
    Register(15, "FirmwareTime"),
        Field(0, 4, "FirmwareTime SecondUnit"),
        Field(4, 4, "FirmwareTime SecondTen"),
        Field(8, 4, "FirmwareTime MinuteUnit"),
        Field(12, 4, "FirmwareTime MinuteTen"),
        Field(16, 4, "FirmwareTime HourUnit"),
        Field(20, 4, "FirmwareTime HourTen"),
    Register(16, "FrameApertureBaseAddress"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 11, .fields = 46, .values = 4, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ZefraQuadControlRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4ZefraQuadControlRegisterIndex{cRows};
