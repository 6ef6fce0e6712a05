/*
 * Names five board-level words in a constant table whose rows are counted and tallied at compile
 * time. DebugIn lists no fields, and a name may recur at two levels: "StrobeMode" is both word 0
 * and its lowest field.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The board status registers: strobe mode, debug LEDs and counters, and the FPGA version.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "StrobeMode"),
        Field(0, 4, "StrobeMode"), Value(0, "StrobeNextField"), Value(1, "StrobeNextFrame"),
            Value(2, "StrobeImmediate"),
        Field(4, 1, "Progressive"), Value(0, "StrobeInterlaced"), Value(1, "StrobeProgressive"),
    Register(1, "DebugOut"),
        Field(0, 1, "V6 LED1"), Value(0, "Off"), Value(1, "On"),
        Field(1, 1, "V6 LED2"), Value(0, "Off"), Value(1, "On"),
        Field(2, 1, "V6 LED3"), Value(0, "Off"), Value(1, "On"),
    Register(2, "DebugIn"),
    Register(3, "DebugCounters"),
        Field(0, 8, "VP2 Out FieldCount"),
        Field(8, 8, "VP2 In FieldCount"),
        Field(16, 8, "VP1 Out FieldCount"),
        Field(24, 8, "VP1 In FieldCount"),
    Register(4, "FpgaVersion"),
        Field(0, 8, "FpgaVersionRevision"),
        Field(8, 8, "FpgaVersionMinor"),
        Field(16, 8, "FpgaVersionMajor"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 5, .fields = 12, .values = 11, .inputSelectFields = 0, .virtualRegisters = 0}));
// The version word puts the revision lowest and the major number highest, so 0x00020105 reads as
// major 2, minor 1, revision 5; bits 24 to 31 have no name. The four field counts are eight bits
// each and so can show no more than 255.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HardwareRegistersRegisterIndexTally);

} // namespace

// StrobeMode is four bits wide but names just 0 to 2, so a value from 3 to 15 has no name to show.
constexpr VLK4RegisterIndexTable cVLK4HardwareRegistersRegisterIndex{cRows};
