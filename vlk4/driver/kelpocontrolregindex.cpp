/*
 * Joins two local row groups with shared board rows into one index, then verifies and publishes it
 * as a table. The shared PCIe rows go between register 3 and register 5, and the identity and
 * monitor rows follow register 7. IntEnable and IntActive place each source at the same bit, so
 * one mask serves both words: VideoInput3 is 0x40 in either. A new source needs a row in both.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4BoardRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Kelpo device's control block: interrupts, status, the FPGA's identity and its monitor.

namespace
{

using namespace VLK4BoardRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cInterruptsAndStatus[] = {
    Register(0, "IntEnable"),
        Field(0, 1, "IntEnable NwlDma"),
        Field(1, 1, "IntEnable VideoOutput"),
        Field(4, 1, "IntEnable VideoInput1"),
        Field(5, 1, "IntEnable VideoInput2"),
        Field(6, 1, "IntEnable VideoInput3"),
        Field(7, 1, "IntEnable VideoInput4"),
        Field(8, 1, "IntEnable IpxFrameDone"),
    Register(1, "IntActive"),
        Field(0, 1, "IntActive NwlDma"),
        Field(1, 1, "IntActive VideoOutput"),
        Field(4, 1, "IntActive VideoInput1"),
        Field(5, 1, "IntActive VideoInput2"),
        Field(6, 1, "IntActive VideoInput3"),
        Field(7, 1, "IntActive VideoInput4"),
        Field(8, 1, "IntActive IpxFrameDone"),
    Register(2, "FirmwareRevision"),
    Register(3, "VideoStatus"),
        Field(0, 1, "VideoStatus FidSDIInput1"),
        Field(1, 1, "VideoStatus FidSDIInput2"),
        Field(2, 1, "VideoStatus FidSDIInput3"),
        Field(3, 1, "VideoStatus FidSDIInput4"),
        Field(4, 1, "VideoStatus FidSDIOutput1"),
        Field(5, 1, "VideoStatus FidSDIOutput2"),
        Field(6, 1, "VideoStatus FidSDIOutput3"),
        Field(7, 1, "VideoStatus FidSDIOutput4"),
        Field(8, 1, "VideoStatus FidHDMIOutput"),
};

// In DmaStatus the debug value sits above the three init flags: 0x57 means debug value 5 with all
// three flags set.
constexpr VLK4RegisterIndexRow cBoardStatus[] = {
    Register(5, "ReferenceStatus"),
        Field(0, 1, "ReferenceStatus Valid"),
    Register(6, "DmaStatus"),
        Field(0, 1, "DmaStatus C0PhyInit"),
        Field(1, 1, "DmaStatus C1PhyInit"),
        Field(2, 1, "DmaStatus C2PhyInit"),
        Field(4, 4, "DmaStatus DmaDebug"),
    Register(7, "PanelControl"),
        Field(0, 1, "PanelControl FrontIdent"),
        Field(1, 1, "PanelControl VackIdent"),
        Field(2, 1, "PanelControl FrontAlarm"),
};
// clang-format on

constexpr auto cRows = Join(cInterruptsAndStatus, cPCIeStatus, cBoardStatus, cFpgaIdentityAndMonitor);

// The totals cover the shared rows too. The local groups bring 7 registers, 31 fields and no
// values, so 7 registers, 10 fields and all 4 values come from the shared groups, and a change
// there can break this check.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 14, .fields = 41, .values = 4, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4KelpoControlRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4KelpoControlRegisterIndex{cRows};
