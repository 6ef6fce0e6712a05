/*
 * Describes one hardware block at compile time: its registers, the bit fields in each and names
 * for some field values, wrapped in a constant table. Order carries the structure: a Field row
 * belongs to the Register above it and a Value row to the Field above it, so inserting a row in
 * the wrong place hands its followers to another owner. Field takes the lowest bit and then the
 * width, so in the colour words red is bits 0 to 9, blue 10 to 19 and green 20 to 29. Register
 * numbers are explicit and may skip: 8 to 10 have no rows.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The test signal generator: line buffers, blanking colours and its own video timing.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "HardwareStatus"),
        Field(0, 4, "HardwareStatus NumBuffers"),
        Field(8, 4, "HardwareStatus NumHActiveBits"),
        Field(16, 4, "HardwareStatus NumHTotalBits"),
        Field(25, 4, "HardwareStatus NumVTotalBits"),
    Register(1, "Config"),
        Field(0, 1, "Config BlankOut"), Value(0, "BlankOut Normal"), Value(1, "BlankOut Blank"),
        Field(24, 2, "Config LineBufferSelect"),
        Field(28, 1, "Config AddressReset"), Value(0, "AddressReset Normal"), Value(1, "AddressReset Reset"),
    Register(2, "LineBufferData"),
        Field(0, 10, "LineBufferData Red"),
        Field(10, 10, "LineBufferData Blue"),
        Field(20, 10, "LineBufferData Green"),
        Field(31, 1, "LineBufferData WriteEnable"), Value(0, "WriteEnable Disable"),
            Value(1, "WriteEnable Enable"),
    Register(3, "ColorBlank"),
        Field(0, 10, "ColorBlank Red"),
        Field(10, 10, "ColorBlank Blue"),
        Field(20, 10, "ColorBlank Green"),
    Register(4, "AlphaBlank"),
        Field(0, 10, "AlphaBlank Blank"),
        Field(10, 10, "AlphaBlank Fill"),
    Register(5, "LineBuffer1"),
        Field(0, 15, "LineBuffer1 F1StartLine"),
        Field(16, 15, "LineBuffer1 F2StartLine"),
        Field(31, 1, "LineBuffer1 BufferEnable"),
    Register(6, "LineBuffer2"),
        Field(0, 15, "LineBuffer2 F1StartLine"),
        Field(16, 15, "LineBuffer2 F2StartLine"),
        Field(31, 1, "LineBuffer2 BufferEnable"),
    Register(7, "LineBuffer3"),
        Field(0, 15, "LineBuffer3 F1StartLine"),
        Field(16, 15, "LineBuffer3 F2StartLine"),
        Field(31, 1, "LineBuffer3 BufferEnable"),
    Register(11, "VideoTimingPhase"),
        HexField(0, 16, "VideoTimingPhase HPhase"),
        HexField(16, 16, "VideoTimingPhase VPhase"),
    Register(12, "VideoTimingMode"),
        Field(0, 1, "VideoTimingMode ScanMode"), Value(0, "ScanMode Interlaced"),
            Value(1, "ScanMode Progressive"),
        Field(12, 3, "VideoTimingMode HCadence"),
    Register(13, "VideoTimingHParams"),
        HexField(0, 16, "VideoTimingHParams TotalWidth"),
        HexField(16, 16, "VideoTimingHParams ActiveWidth"),
    Register(14, "VideoTimingVParams"),
        HexField(0, 16, "VideoTimingVParams TotalHeight"),
    Register(15, "VideoTimingVBlankStart"),
        HexField(0, 16, "VideoTimingVBlankStart Field2Line"),
    Register(16, "VideoTimingVBlankEnd"),
        HexField(0, 16, "VideoTimingVBlankEnd Field2Line"),
        HexField(16, 16, "VideoTimingVBlankEnd Field1Line"),
    Register(17, "VideoTimingFieldID"),
        HexField(0, 16, "VideoTimingFieldID Field2Line"),
        HexField(16, 16, "VideoTimingFieldID Field1Line"),
    VirtualRegister(0, "VideoConfiguration"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 16, .fields = 37, .values = 8, .inputSelectFields = 0, .virtualRegisters = 1}));
// The literal counts above include the virtual register: 15 Register rows and one VirtualRegister
// row give registers = 16. This line compares the same rows with a constant kept outside this
// file, so an edit that changes the tally has to be made in both places or the build stops.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4TestSignalRegisterIndexTally);

} // namespace

// Stands outside the unnamed namespace because it is the table's public name. A constexpr variable
// at namespace scope has internal linkage unless an earlier declaration makes it extern, so the
// tables header must stay included above.
constexpr VLK4RegisterIndexTable cVLK4TestSignalRegisterIndex{cRows};
