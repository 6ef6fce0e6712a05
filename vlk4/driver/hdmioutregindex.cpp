/*
 * Describes the transmitter's register words as constant data: two control and data pairs for I2C,
 * the video format, the output raster timing, hot-plug state and the input selection. Registers 0
 * and 16 share one bit layout, as do 1 and 17, and the leading 1 or 2 in the field names tells the
 * channels apart, so a layout change to one channel usually concerns the other too. Only the
 * device address names differ, 61 on the first channel and 63 on the second. The rows are checked
 * at compile time and then wrapped in the table that other code uses.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The HD HDMI transmitter.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "i2cControl1"),
        Field(0, 8, "1SubAddr"), Value(1, "DevStatus"), Value(2, "LockStatus"), Value(5, "DevCtl"),
            Value(32, "InputFormat"),
        Field(8, 7, "1DevAddr"), Value(61, "HDMIChip"),
        Field(16, 1, "1ReadDisable"), Value(0, "EnableRead"), Value(1, "DisableRead"),
        Field(20, 1, "1WriteBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(21, 1, "1I2cError"), Value(0, "NoError"), Value(1, "Error"),
        Field(22, 1, "1I2cBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(24, 1, "1Reseti2c"), Value(0, "Idle"), Value(1, "Reset"),
    Register(1, "i2cData1"),
        Field(0, 8, "1DataOut"),
        Field(8, 8, "1DataIn"),
    Register(2, "VideoSetup"),
        Field(0, 2, "VideoMode"), Value(0, "HDSDI"), Value(1, "SDSDI"), Value(2, "3GSDI"),
        Field(8, 3, "VideoStandard"), Value(0, "VidStd1080i"), Value(1, "VidStd720p"), Value(2, "VidStd525i"),
            Value(3, "VidStd625i"), Value(4, "VidStd1080p"), Value(6, "VidStd10802Kp"),
            Value(7, "VidStd10802Ki"),
        Field(16, 4, "FramesPerSec"), Value(0, "FrameRateInvalid"), Value(1, "FrameRate6000"),
            Value(2, "FrameRate5994"), Value(3, "FrameRate3000"), Value(4, "FrameRate2997"),
            Value(5, "FrameRate2500"), Value(6, "FrameRate2400"), Value(7, "FrameRate2398"),
            Value(8, "FrameRate5000"),
    Register(3, "HorizontalFrontPorch"),
        HexField(0, 16, "HFrontPorchOffset"),
    Register(4, "HorizontalSyncDuration"),
        HexField(0, 16, "HSyncDuration"),
    Register(5, "HorizontalBackPorch"),
        HexField(0, 16, "HorizontalBackPorch"),
    Register(6, "HorizontalActive"),
        HexField(0, 16, "HorizontalActive"),
    Register(7, "HorizontalTotal"),
        HexField(0, 16, "HorizontalTotal"),
    Register(8, "VerticalFrontPorch"),
        HexField(0, 16, "VFrontPorchOffsetField1"),
        HexField(16, 16, "VFrontPorchOffsetField2"),
    Register(9, "VerticalSyncDuration"),
        HexField(0, 16, "VSyncDurationField1"),
        HexField(16, 16, "VSyncDurationField2"),
    Register(10, "VerticalBackPorch"),
        HexField(0, 32, "VerticalBackPorch"),
    Register(11, "VerticalBlankingField1"),
        HexField(0, 32, "VerticalBlankingField1"),
    Register(12, "VerticalBlankingField2"),
        HexField(0, 32, "VerticalBlankingField2"),
    Register(13, "VerticalActive"),
        HexField(0, 32, "VerticalActive"),
    Register(14, "VerticalTotal"),
        HexField(0, 32, "VerticalTotal"),
    Register(15, "Field2Offset"),
        HexField(0, 16, "Field2Offset"),
    Register(16, "i2cControl2"),
        Field(0, 8, "2SubAddr"), Value(1, "DevStatus"), Value(2, "LockStatus"), Value(5, "DevCtl"),
            Value(32, "InputFormat"),
        Field(8, 7, "2DevAddr"), Value(63, "EDIDregs"),
        Field(16, 1, "2ReadDisable"), Value(0, "EnableRead"), Value(1, "DisableRead"),
        Field(20, 1, "2WriteBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(21, 1, "2I2cError"), Value(0, "NoError"), Value(1, "Error"),
        Field(22, 1, "2I2cBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(24, 1, "2Reseti2c"), Value(0, "Idle"), Value(1, "Reset"),
    Register(17, "i2cData2"),
        Field(0, 8, "2DataOut"),
        Field(8, 8, "2DataIn"),
    Register(18, "Hot Plug Detect"),
        Field(0, 12, "HotPlugEventCount"),
        Field(15, 1, "HotPlugDetect"),
    Register(63, "HDMIOut InputSelect"),
        InputSelectField(0, "InputXptSel"), InputSelectValues(),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 20, .fields = 39, .values = 49, .inputSelectFields = 1, .virtualRegisters = 0}));
// Holds the rows to a tally stored outside this file, so both must change together. In the totals
// above, the explicit Value rows alone add up to 49: 15 for each I2C control register and 19 for
// VideoSetup. The InputSelectValues row is therefore not part of that figure.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HDMIOutRegisterIndexTally);

} // namespace

// Registers 8 and 9 pack two video fields into one word, field 1 in the low half and field 2 in
// the high half: sync durations of 5 and 5 read 0x00050005. The blanking registers 11 and 12
// instead give each field a full word. In VideoStandard, code 5 has no name although the three
// bits can hold it.
constexpr VLK4RegisterIndexTable cVLK4HDMIOutRegisterIndex{cRows};
