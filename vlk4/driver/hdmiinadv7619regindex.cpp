/*
 * Names the words of the HDMI receiver in a constant table: two I2C access blocks, the video
 * setup, the raster timing, the detected video status and the measured line and pixel counts. The
 * second I2C block repeats the first sixteen words higher, with a "2" in place of the "1" before
 * its field names and without the RAM data status bit. Fields are tied to a word by row order,
 * which matters because "VideoStandard" names a field in both word 2 and word 9. The rows pass two
 * compile-time checks before the table takes them.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The HDMI receiver on the ADV7619. "VideoStandard" names value 6 twice; "FrameType" and
// "3DFramePackedMode" name their value 1 first, and the register banks stand in the chip's order.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "i2c1Control"),
        Field(0, 8, "1SubAddr"),
        Field(8, 7, "1DevAddr"), Value(76, "IO RegisterBank"), Value(52, "HDMI RegisterBank"),
            Value(64, "CEC RegisterBank"), Value(34, "CP RegisterBank"), Value(50, "Repeater RegisterBank"),
            Value(54, "EDID RegisterBank"), Value(38, "DPLL RegisterBank"),
            Value(62, "InfoFrame RegisterBank"),
        Field(16, 1, "1ReadDisable"), Value(0, "EnableRead"), Value(1, "DisableRead"),
        Field(20, 1, "1WriteBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(21, 1, "1I2cError"), Value(0, "NoError"), Value(1, "Error"),
        Field(22, 1, "1I2cBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(24, 1, "1Reseti2c"), Value(0, "Idle"), Value(1, "Reset"),
        Field(28, 1, "1RamDataStatus"), Value(0, "1RamDataBusy"), Value(1, "1RamDataReady"),
    Register(1, "i2c1Data"),
        Field(0, 8, "1DataOut"),
        Field(8, 8, "1DataIn"),
    Register(2, "VideoSetup"),
        Field(0, 2, "VideoMode"), Value(0, "HDSDI"), Value(1, "SDSDI"), Value(2, "3GSDI"),
        Field(8, 3, "VideoStandard"), Value(0, "1080i"), Value(1, "720p"), Value(2, "525i"), Value(3, "625i"),
            Value(4, "1080p"), Value(5, "4K"), Value(6, "1470pHDMIFP"), Value(6, "2205pHDMIFP"),
        Field(16, 4, "FrameRate"), Value(1, "6000"), Value(2, "5994"), Value(3, "3000"), Value(4, "2997"),
            Value(5, "2500"), Value(6, "2400"), Value(7, "2398"), Value(8, "5000"),
        Field(20, 4, "3Dstructure"), Value(0, "3D FramePacking"), Value(1, "FieldAlternative"),
            Value(2, "LineAlternative"), Value(3, "SideBySideFull"), Value(4, "L Depth"), Value(5, "L D G"),
            Value(6, "TopBottom"), Value(8, "SideBySideHalf"),
        Field(28, 1, "4Kstatus"), Value(0, "Non4kVideoInput"), Value(1, "4kVideoInput"),
        Field(29, 1, "FrameType"), Value(1, "Progressive"), Value(0, "Interlaced"),
        Field(30, 1, "3Dstatus"), Value(0, "Non3DVideoInput"), Value(1, "3DVideoInput"),
        Field(31, 1, "3DFramePackedMode"), Value(1, "3DFP Enable"), Value(0, "3DFP Disable"),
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
            Value(5, "DetectedVideoStandard4K"),
        Field(16, 1, "IdentValid"), Value(0, "Invalid"), Value(1, "Valid"),
        Field(17, 1, "HVLocked"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(18, 1, "HD 74vs27Mhz"), Value(0, "27Mhz"), Value(1, "74xxMhz"),
        Field(19, 1, "Progressive"), Value(0, "Interlaced"), Value(1, "Progressive"),
    Register(10, "HorizontalMeasurements"),
        HexField(0, 16, "HTotalPixelsPerLine"),
        HexField(16, 16, "HActivePixelsPerLine"),
    Register(11, "HBlankingMeasurements"),
        HexField(0, 16, "HFrontPorchPixels"),
        HexField(16, 16, "HBackPorchPixels"),
    Register(12, "HBlankingMeasurements1"),
        HexField(0, 16, "HSyncPixels"),
        HexField(16, 16, "HBlankingPixels"),
    Register(13, "VerticalMeasurementsField0"),
        HexField(0, 16, "VTotalLinesField0"),
        HexField(16, 16, "VActiveLinesField0"),
    Register(14, "VerticalMeasurementsField1"),
        HexField(0, 16, "VTotalLinesField1"),
        HexField(16, 16, "VActiveLinesField1"),
    Register(16, "i2c2Control"),
        Field(0, 8, "2SubAddr"),
        Field(8, 7, "2DevAddr"), Value(76, "HDMI IO Register"),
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
    cRows, {.registers = 17, .fields = 49, .values = 90, .inputSelectFields = 0, .virtualRegisters = 0}));
// A value means something only within its own field. Frame rate 9 is "1500" in VideoStatus, has no
// name in this table's FrameRate, and is "FrameRate 4800" in the 4K HDMI transmitters; standard 5
// is 4K here and 1556i there. Numbers may also have gaps, as 3Dstructure goes from 6 to 8. Both
// names given to VideoStandard 6 count towards the 90 values, so the total is one of rows and not
// of distinct numbers, and dropping one of the pair would break the expected count.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HDMIInAdv7619RegisterIndexTally);

} // namespace

// DevAddr holds the seven-bit I2C address without the read/write bit: 76 is 0x4C, which goes out
// on the bus as 0x98 for a write. In the first block the address also picks the register bank, so
// a subaddress identifies a chip register only together with DevAddr. Address 76 with subaddress 1
// makes 0x4C01 in the low bits of the control word. Address 76 appears in both blocks under
// different names, so the block has to be known before the name can be looked up.
constexpr VLK4RegisterIndexTable cVLK4HDMIInAdv7619RegisterIndex{cRows};
