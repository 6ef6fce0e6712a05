/*
 * Names the overwrite switches in a constexpr row list, one word for each processor and one bit
 * for each channel pair, and checks it before making the table. Bit b covers channels 2b + 1 and
 * 2b + 2 in both words, so 0x05 in word 1 overwrites channels 1, 2, 5 and 6 of processor 2 and
 * passes the others.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The audio output on the main FPGA: the Dolby E overwrite of each channel pair of both processors.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "DolbyEProc1 Control"),
        Field(0, 1, "P1Ch1Ch2Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(1, 1, "P1Ch3Ch4Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(2, 1, "P1Ch5Ch6Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(3, 1, "P1Ch7Ch8Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(4, 1, "P1Ch9Ch10Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(5, 1, "P1Ch11Ch12Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(6, 1, "P1Ch13Ch14Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(7, 1, "P1Ch15Ch16Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
    Register(1, "DolbyEProc2 Control"),
        Field(0, 1, "P2Ch1Ch2Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(1, 1, "P2Ch3Ch4Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(2, 1, "P2Ch5Ch6Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(3, 1, "P2Ch7Ch8Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(4, 1, "P2Ch9Ch10Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(5, 1, "P2Ch11Ch12Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(6, 1, "P2Ch13Ch14Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
        Field(7, 1, "P2Ch15Ch16Overwrite"), Value(0, "Pass"), Value(1, "Overwrite"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 2, .fields = 16, .values = 32, .inputSelectFields = 0, .virtualRegisters = 0}));
// Eight pairs in two words give the 16 fields above, and "Pass" and "Overwrite" for each give the
// 32 values. The two words mirror each other, so a change to one usually belongs in the other too.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AudioOutMainRegisterIndexTally);

} // namespace

// Bits 8 to 31 of both words have no rows, so the table has no names for them.
constexpr VLK4RegisterIndexTable cVLK4AudioOutMainRegisterIndex{cRows};
