/*
 * Indexes a small timecode block at compile time: 64-bit timecodes split over two registers each,
 * low half first, followed by a control and a status word. Output comes before input here. The
 * rate rows are listed out of numeric order, which does not affect the codes, since each row
 * states its own: 5000 is 8 wherever it stands.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The LTC timecode block; its frame-rate names follow the reference input's order.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "TimeCodeOut 31 0"),
    Register(1, "TimeCodeOut 63 32"),
    Register(2, "TimeCodeIn 31 0"),
    Register(3, "TimeCodeIn 63 32"),
    Register(4, "TimeCodeControl"),
        Field(0, 4, "TimeCodeControl FrameRate"), Value(0, "FrameRate Unknown"), Value(1, "FrameRate 6000"),
            Value(2, "FrameRate 5994"), Value(8, "FrameRate 5000"), Value(3, "FrameRate 3000"),
            Value(4, "FrameRate 2997"), Value(5, "FrameRate 2500"), Value(6, "FrameRate 2400"),
            Value(7, "FrameRate 2398"),
        Field(4, 1, "TimeCodeControl Loopback Enable"),
    Register(5, "TimeCodeStatus"),
        Field(0, 1, "TimeCodeStatus Detect"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 3, .values = 9, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4LTCControlRegisterIndexTally);

} // namespace

// A control word of 0x15 reads as rate code 5, FrameRate 2500, with loopback enabled by bit 4.
constexpr VLK4RegisterIndexTable cVLK4LTCControlRegisterIndex{cRows};
