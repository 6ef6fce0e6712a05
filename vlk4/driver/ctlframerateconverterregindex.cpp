/*
 * Describes the converter's words in two groups, the SPI access words 0 and 1 and the status and
 * format words 56 to 62, and exports them as a checked compile-time table. Value rows carry their
 * own code, so their order in the list says nothing about the number: a reader must use the code
 * and not the position. Codes may also have gaps, as in ModuleID, where only 0 and 7 of the eight
 * possible codes have names.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The external frame-rate converter behind an SPI bridge. The busy and read-disable bits name their
// value 1 first, as the hardware documents them.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "ControlAndAddress"),
        Field(0, 8, "SPISubAddress"),
        Field(16, 1, "DisableSPIRead"), Value(1, "DisableSPIRead"), Value(0, "EnableSPIRead"),
        Field(20, 1, "WriteBusy"), Value(1, "WriteBusy"), Value(0, "WriteIdle"),
        Field(22, 1, "SPIBusy"), Value(1, "SPIBusy"), Value(0, "SPIIdle"),
        Field(24, 1, "ResetSPI"),
    Register(1, "SPIData"),
        HexField(0, 16, "SPIWriteData"),
        HexField(16, 16, "SPIReadData"),
    Register(56, "LockStatus"),
        Field(0, 8, "UnlockStretch"),
        Field(16, 1, "LockStatus"), Value(0, "Locked"), Value(1, "Unlock"),
        Field(20, 1, "GreenFrameStatus"),
        Field(21, 1, "GreenFrameDetectEnable"),
    Register(57, "InputFormat"),
        Field(0, 1, "InputScan"), Value(0, "Progressive"), Value(1, "Interlaced"),
    Register(58, "Status"),
        Field(0, 3, "ModuleID"), Value(0, "Present"), Value(7, "NotPresent"),
    Register(59, "HorizontalFormat"),
        Field(0, 14, "NumberOfClocks"),
    Register(60, "VerticalOffset"),
        Field(0, 14, "NumberOfLines"),
    Register(61, "OutputFormat"),
        Field(0, 4, "OutputFrameRate"), Value(1, "6000"), Value(2, "5994"), Value(3, "3000"),
            Value(4, "2997"), Value(5, "2500"), Value(6, "2400"), Value(7, "2398"), Value(8, "5000"),
        Field(4, 3, "OutputStandard"), Value(1, "720p"), Value(4, "1080p"),
    Register(62, "Bypass"),
        Field(0, 1, "Bypass"), Value(0, "NormalOperation"), Value(1, "Converter"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 9, .fields = 18, .values = 24, .inputSelectFields = 0, .virtualRegisters = 0}));
// Polarity differs between fields, so check the Value rows before testing a bit: LockStatus reads
// 0 when locked, while WriteBusy reads 1 when busy. Frame rates are written in hundredths, so code
// 7, "2398", is 23.98 frames a second.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4CTLFrameRateConverterRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4CTLFrameRateConverterRegisterIndex{cRows};
