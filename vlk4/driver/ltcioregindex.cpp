/*
 * Lays out the setup, status and timecode words of an LTC block as checked constant rows. Input
 * timecode comes first, in registers 2 and 3, and output in 4 and 5, the reverse of
 * cVLK4LTCControlRegisterIndex, so register numbers cannot be carried from one table to the other.
 * The rate list also goes further, to codes 9 and 10.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The LTC timecode input and output.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Setup"),
        Field(0, 4, "Setup FrameRate"), Value(0, "FrameRate Invalid"), Value(1, "FrameRate 6000"),
            Value(2, "FrameRate 5994"), Value(3, "FrameRate 3000"), Value(4, "FrameRate 2997"),
            Value(5, "FrameRate 2500"), Value(6, "FrameRate 2400"), Value(7, "FrameRate 2398"),
            Value(8, "FrameRate 5000"), Value(9, "FrameRate 4800"), Value(10, "FrameRate 4795"),
        Field(8, 1, "Setup EtoE"), Value(0, "Normal"), Value(1, "EtoE"),
        Field(9, 1, "Setup LTCMode"), Value(0, "LTCDecode"), Value(1, "LTCEncode"),
    Register(1, "Status"),
        Field(0, 1, "InputPresent"),
        Field(24, 1, "CanDoDecode"),
        Field(28, 1, "CanDoEncode"),
    Register(2, "TimeCodeInLow"),
    Register(3, "TimeCodeInHigh"),
    Register(4, "TimeCodeOutLow"),
    Register(5, "TimeCodeOutHigh"),
    VirtualRegister(0, "VideoConfiguration"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 7, .fields = 6, .values = 15, .inputSelectFields = 0, .virtualRegisters = 1}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4LTCIORegisterIndexTally);

} // namespace

// Setup 0x207 reads as rate code 7, FrameRate 2398, with LTCEncode from bit 9 and EtoE off.
// VideoConfiguration is virtual yet counts among the 7 registers.
constexpr VLK4RegisterIndexTable cVLK4LTCIORegisterIndex{cRows};
