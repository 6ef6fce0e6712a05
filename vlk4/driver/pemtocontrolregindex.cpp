/*
 * Assembles the Pemto control block by interleaving its own interrupt and LANC rows with groups
 * shared under the Zefra and PCIe names. The order of arguments to Join is the order of rows in
 * the table. IntActive names bits 5 to 7 for video inputs 2 to 4, which have no counterpart among
 * the IntEnable rows.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4BoardRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Pemto camera body's control block, with the LANC record control. Two nameless virtual registers end
// the list, at the top word of the 32-bit space and at word 0.

namespace
{

using namespace VLK4BoardRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cInterrupts[] = {
    Register(0, "IntEnable"),
        Field(0, 1, "IntEnable NwlDma"),
        Field(1, 1, "IntEnable VideoOutput"),
        Field(4, 1, "IntEnable SensorDone"),
        Field(8, 1, "IntEnable AudioWrap"),
        Field(9, 1, "IntEnable AncExtDone"),
        Field(10, 1, "IntEnable P2PComm1"),
        Field(11, 1, "IntEnable P2PComm2"),
    Register(1, "IntActive"),
        Field(0, 1, "IntActive NwlDma"),
        Field(1, 1, "IntActive VideoOutput"),
        Field(4, 1, "IntActive SensorDone"),
        Field(5, 1, "IntActive VideoInput2"),
        Field(6, 1, "IntActive VideoInput3"),
        Field(7, 1, "IntActive VideoInput4"),
        Field(8, 1, "IntActive AudioWrap"),
        Field(9, 1, "IntActive AncExtDone"),
        Field(10, 1, "IntActive P2PComm1"),
        Field(11, 1, "IntActive P2PComm2"),
};

// Kept apart from the register 7 rows because cZefraMemoryStatus goes between the two.
constexpr VLK4RegisterIndexRow cLANCStartStop[] = {
    Register(5, "LANCStartStop"),
        HexField(0, 16, "LANCStartStop Status"),
};

// Status takes bits 0 and 1 and Seconds bits 8 to 15, so 0x1E01 reads as status 1 and 30 seconds.
constexpr VLK4RegisterIndexRow cLANCRecording[] = {
    Register(7, "LANCRecording"),
        Field(0, 2, "LANCRecording Status"),
        Field(8, 8, "LANCRecording Seconds"),
};

// The u suffix keeps 4294967295 a 32-bit unsigned constant; without it the literal would take a
// wider signed type.
constexpr VLK4RegisterIndexRow cNamelessVirtualRegisters[] = {
    VirtualRegister(4294967295u, ""),
    VirtualRegister(0, ""),
};
// clang-format on

constexpr auto cRows =
    Join(cInterrupts, cZefraFirmwareAndVideoStatus, cPCIeStatus, cLANCStartStop, cZefraMemoryStatus,
         cLANCRecording, cZefraMonitorAndFirmwareBuild, cNamelessVirtualRegisters);

// Both virtual registers count among the 15. The local rows supply 6 registers and 20 fields, the
// shared groups the other 9 registers, 26 fields and all 4 values.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 15, .fields = 46, .values = 4, .inputSelectFields = 0, .virtualRegisters = 2}));
// Changing a shared group can alter this tally as well.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4PemtoControlRegisterIndexTally);

} // namespace

// Defined after the asserts, from the joined list.
constexpr VLK4RegisterIndexTable cVLK4PemtoControlRegisterIndex{cRows};
