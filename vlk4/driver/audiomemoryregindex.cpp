/*
 * Maps the delay memory's registers to names in a constexpr row list that is checked and then
 * wrapped in a table. Channel pair k, from 1 to 8, lies in word k for processor 1 and in word 8 +
 * k for processor 2, with the odd channel in bits 0 to 14 and the even one in bits 16 to 30.
 * Channel 11 of processor 2 is in pair 6, so its delay is the low half of word 14.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The audio delay memory of the two audio processors: 15-bit delays, two channels a word.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 1, "MemoryWrite"), Value(0, "Enable"), Value(1, "Disable"),
        Field(4, 1, "MemoryRead"), Value(0, "Enable"), Value(1, "Disable"),
    Register(1, "DelayProc1Ch1Ch2"),
        Field(0, 15, "DelayProc1Ch1"),
        Field(16, 15, "DelayProc1Ch2"),
    Register(2, "DelayProc1Ch3Ch4"),
        Field(0, 15, "DelayProc1Ch3"),
        Field(16, 15, "DelayProc1Ch4"),
    Register(3, "DelayProc1Ch5Ch6"),
        Field(0, 15, "DelayProc1Ch5"),
        Field(16, 15, "DelayProc1Ch6"),
    Register(4, "DelayProc1Ch7Ch8"),
        Field(0, 15, "DelayProc1Ch7"),
        Field(16, 15, "DelayProc1Ch8"),
    Register(5, "DelayProc1Ch9Ch10"),
        Field(0, 15, "DelayProc1Ch9"),
        Field(16, 15, "DelayProc1Ch10"),
    Register(6, "DelayProc1Ch11Ch12"),
        Field(0, 15, "DelayProc1Ch11"),
        Field(16, 15, "DelayProc1Ch12"),
    Register(7, "DelayProc1Ch13Ch14"),
        Field(0, 15, "DelayProc1Ch13"),
        Field(16, 15, "DelayProc1Ch14"),
    Register(8, "DelayProc1Ch15Ch16"),
        Field(0, 15, "DelayProc1Ch15"),
        Field(16, 15, "DelayProc1Ch16"),
    Register(9, "DelayProc2Ch1Ch2"),
        Field(0, 15, "DelayProc2Ch1"),
        Field(16, 15, "DelayProc2Ch2"),
    Register(10, "DelayProc2Ch3Ch4"),
        Field(0, 15, "DelayProc2Ch3"),
        Field(16, 15, "DelayProc2Ch4"),
    Register(11, "DelayProc2Ch5Ch6"),
        Field(0, 15, "DelayProc2Ch5"),
        Field(16, 15, "DelayProc2Ch6"),
    Register(12, "DelayProc2Ch7Ch8"),
        Field(0, 15, "DelayProc2Ch7"),
        Field(16, 15, "DelayProc2Ch8"),
    Register(13, "DelayProc2Ch9Ch10"),
        Field(0, 15, "DelayProc2Ch9"),
        Field(16, 15, "DelayProc2Ch10"),
    Register(14, "DelayProc2Ch11Ch12"),
        Field(0, 15, "DelayProc2Ch11"),
        Field(16, 15, "DelayProc2Ch12"),
    Register(15, "DelayProc2Ch13Ch14"),
        Field(0, 15, "DelayProc2Ch13"),
        Field(16, 15, "DelayProc2Ch14"),
    Register(16, "DelayProc2Ch15Ch16"),
        Field(0, 15, "DelayProc2Ch15"),
        Field(16, 15, "DelayProc2Ch16"),
    Register(17, "MemStart"),
        HexField(0, 32, "MemStart"),
    Register(33, "SubFrameDelayProc1"),
        Field(0, 12, "SubFrameDelayProc1"),
    Register(41, "SubFrameDelayProc2"),
        Field(0, 12, "SubFrameDelayProc2"),
    Register(62, "MeasuredDelay"),
        Field(0, 11, "MeasuredDelayProc1"),
        Field(16, 11, "MeasuredDelayProc2"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 21, .fields = 39, .values = 4, .inputSelectFields = 0, .virtualRegisters = 0}));
// Of the 39 fields counted above, 32 are the channel delays. The only 4 values belong to the two
// switches in "Control", where 0 means enabled for both writing and reading, so a cleared word
// leaves both on.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AudioMemoryRegisterIndexTally);

} // namespace

// A 15-bit delay field holds at most 32767 and a 12-bit sub-frame field at most 4095; bits 15 and
// 31 of the channel words have no name in the rows.
constexpr VLK4RegisterIndexTable cVLK4AudioMemoryRegisterIndex{cRows};
