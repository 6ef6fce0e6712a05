/*
 * Builds a compile-time index that gives names to the registers of one hardware block, to the bit
 * ranges inside them and to the codes those ranges can hold. The rows form one flat list in which
 * position carries the nesting: a field belongs to the register row above it, and a value to the
 * field above it, so moving a row alone changes its owner. Field arguments are first bit, then
 * width: device address 48 in the seven bits from bit 8 appears in the word as 0x3000. Two static
 * assertions check the list before the table is made from it.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The HDMI receiver: two I2C channels to the receiver chip around the measured timing.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "i2c1Control"),
        Field(0, 8, "1SubAddr"),
        Field(8, 7, "1DevAddr"), Value(48, "HDMIChipMain"),
        Field(16, 1, "1ReadDisable"), Value(0, "EnableRead"), Value(1, "DisableRead"),
        Field(20, 1, "1WriteBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(21, 1, "1I2cError"), Value(0, "NoError"), Value(1, "Error"),
        Field(22, 1, "1I2cBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(24, 1, "1Reseti2c"), Value(0, "Idle"), Value(1, "Reset"),
    Register(1, "i2c1Data"),
        Field(0, 8, "1DataOut"),
        Field(8, 8, "1DataIn"),
    Register(2, "VideoSetup"),
        Field(0, 2, "VideoMode"), Value(0, "HDSDI"), Value(1, "SDSDI"), Value(2, "3GSDI"),
        Field(8, 3, "VideoStandard"), Value(0, "1080i"), Value(1, "720p"), Value(2, "525i"), Value(3, "625i"),
            Value(4, "1080p"),
        Field(16, 4, "FrameRate"), Value(1, "6000"), Value(2, "5994"), Value(3, "3000"), Value(4, "2997"),
            Value(5, "2500"), Value(6, "2400"), Value(7, "2398"), Value(8, "5000"),
        Field(24, 1, "FrameType"), Value(0, "Progressive"), Value(1, "Interlaced"),
    Register(3, "HSyncDurationAndBackPorch"),
        HexField(0, 16, "HSyncDurationAndBackPorch"),
    Register(4, "HActive"),
        HexField(0, 16, "HActive"),
    Register(5, "VSyncDurationAndBackPorchField1"),
        HexField(0, 32, "VSyncDurationAndBackPorchField1"),
    Register(6, "VSyncDurationAndBackPorchField2"),
        HexField(0, 32, "VSyncDurationAndBackPorchField2"),
    Register(7, "VActiveField1"),
        HexField(0, 32, "VActiveField1"),
    Register(8, "VActiveField2"),
        HexField(0, 32, "VActiveField2"),
    Register(9, "VideoStatus"),
        Field(0, 4, "DetectedFrameRate"), Value(1, "6000"), Value(2, "5994"), Value(3, "3000"),
            Value(4, "2997"), Value(5, "2500"), Value(6, "2400"), Value(7, "2398"), Value(8, "5000"),
            Value(9, "1500"), Value(10, "1498"),
        Field(8, 3, "VideoStandard"), Value(0, "DetectedVideoStandard1080i"),
            Value(1, "DetectedVideoStandard720p"), Value(2, "DetectedVideoStandard525i"),
            Value(3, "DetectedVideoStandard625i"), Value(4, "DetectedVideoStandard1080p"),
            Value(5, "DetectedVideoStandard525p"), Value(6, "DetectedVideoStandard625p"),
        Field(16, 1, "IdentValid"), Value(0, "Invalid"), Value(1, "Valid"),
        Field(17, 1, "HVLocked"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(18, 1, "HD 74vs27Mhz"), Value(0, "27Mhz"), Value(1, "74xxMhz"),
    Register(10, "DviClockCount"),
        HexField(0, 22, "DviClockCount"),
    Register(11, "FPSClockCount"),
        HexField(0, 21, "FPSClockCount"),
    Register(12, "ChromaFilterCorrection"),
        Field(0, 1, "ChromaFilterCorrectionEnable"), Value(0, "ChromaFilterCorrection Off"),
            Value(1, "ChromaFilterCorrection On"),
        Field(4, 1, "HDMIClockRate"), Value(0, "HDMIClock 1x"), Value(1, "HDMIClock 2x"),
        Field(31, 1, "ChromaFilterCorrectionHWDetect"), Value(0, "CorrectionHW NotAvailable"),
            Value(1, "CorrectionHW Present"),
    Register(16, "i2c2Control"),
        Field(0, 8, "2SubAddr"),
        Field(8, 7, "2DevAddr"), Value(52, "HDMIChipRGBSetup"),
        Field(16, 1, "2ReadDisable"), Value(0, "EnableRead"), Value(1, "DisableRead"),
        Field(20, 1, "2WriteBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(21, 1, "2I2cError"), Value(0, "NoError"), Value(1, "Error"),
        Field(22, 1, "2I2cBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(24, 1, "2Reseti2c"), Value(0, "Idle"), Value(1, "Reset"),
    Register(17, "i2c2Data"),
        Field(0, 8, "2DataOut"),
        Field(8, 8, "2DataIn"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 15, .fields = 38, .values = 69, .inputSelectFields = 0, .virtualRegisters = 0}));
// Compares a tally computed from the rows with a constant kept apart from them, so an edit that
// alters the tally stops the build until both sides agree. The check above works on plain totals:
// registers 0 to 12 plus 16 and 17 make its 15, and HexField rows count among the 38 fields.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HDMIInRegisterIndexTally);

} // namespace

// A constexpr variable at namespace scope has internal linkage unless an earlier declaration makes
// it extern, so the header include has to stay above this definition for other sources to link to
// it. Setup and detected codes are separate lists: rates 9 and 10 and standards 5 and 6 are named
// only under VideoStatus. 1080i at 2997, interlaced, in HDSDI mode reads 0x01040000 in VideoSetup.
constexpr VLK4RegisterIndexTable cVLK4HDMIInRegisterIndex{cRows};
