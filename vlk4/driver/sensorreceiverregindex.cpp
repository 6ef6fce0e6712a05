/*
 * Holds the sensor receiver's six register words as constant rows covering resets, alignment
 * errors, frame counts, the vertical window and dithering. The rows are verified while compiling
 * and then exposed as a table.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The receiver of the camera sensor link.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Reset"),
        Field(0, 1, "PLL Reset"),
        Field(1, 1, "FIFO Reset"),
        Field(2, 1, "Aligner Reset"), Value(0, "Normal Mode"), Value(1, "Reset"),
        Field(4, 1, "Vertical Resolution"), Value(0, "2160 Lines"), Value(1, "3072 Lines"),
        Field(8, 1, "Alignment Mode"), Value(0, "Alignment Normal Mode"), Value(1, "Enabled"),
    Register(1, "Error Status"),
        HexField(0, 16, "Aligner Status"),
        Field(16, 8, "Error Count"),
        Field(31, 1, "Error Reset"), Value(0, "Reset Error Clear"), Value(1, "Reset Error Count"),
    Register(2, "FrameTriggerCount"),
        HexField(0, 32, "FrameTriggerCount"),
    Register(3, "FrameOffsetCount"),
        HexField(0, 32, "FrameOffsetCount"),
    Register(4, "Vertical ROI"),
        Field(0, 10, "Vertical ROI StartOffset"),
        Field(16, 12, "Vertical ROI LineCount"),
    Register(5, "DitherControl"),
        Field(0, 4, "DitherControl LSBDataEnable"),
        Field(4, 4, "DitherControl LSBDitherEnable"),
        Field(8, 4, "DitherControl DitherBitShift"),
        Field(12, 1, "DitherControl ColorMode"), Value(0, "ColorMode Disable"), Value(1, "ColorMode Enable"),
        Field(16, 12, "DitherControl ColorData"),
        Field(28, 3, "DitherControl DataBitShift"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 18, .values = 10, .inputSelectFields = 0, .virtualRegisters = 0}));
// Only 5 of the 18 fields have named values, two names each, which gives the 10 values counted
// above; PLL Reset and FIFO Reset are bare numbers.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4SensorReceiverRegisterIndexTally);

} // namespace

// The Reset word also carries settings: 0x10 selects 3072 lines with no reset bit set, so writing
// the word just to pulse a reset must keep bits 4 and 8 as they were. StartOffset has 10 bits and
// stops at 1023, while LineCount has 12 and reaches 4095.
constexpr VLK4RegisterIndexTable cVLK4SensorReceiverRegisterIndex{cRows};
