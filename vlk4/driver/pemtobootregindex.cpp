/*
 * Builds the register list of the Pemto boot block from three pieces joined at compile time: the
 * rows written out here, the shared board rows in cBootSensorsAndRails, and a closing
 * configuration data register. PanelButtonState and PanelButtonChange lay out their sixteen bits
 * in parallel, so bit 4 is Play in both, though bits 11 and 12 are called Thumbwheel in one and
 * Encoder in the other. The interrupt control and source registers likewise pair up on bits 0, 2,
 * 3 and 6. Two asserts compare the joined result with expected totals before the table is defined.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4BoardRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Pemto camera body's boot block, with the configuration bits of both of its FPGAs, the fan and the
// shaft encoder.

namespace
{

using namespace VLK4BoardRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cConfigurationPanelPowerAndFan[] = {
    Register(0, "Version"),
        Field(0, 4, "Version HWRev"), Value(0, "HWRev Sharp LCD"),
        Field(4, 4, "Version Version"),
        Field(8, 4, "Version Option"), Value(0, "Option 800MHz 512MB"), Value(1, "Option 1200MHz 1GB"),
            Value(2, "Option 800MHz 1GB"),
        Field(12, 1, "Version Flash"), Value(0, "Flash 1"), Value(1, "Flash 2"),
    Register(1, "ConfigControl"),
        Field(0, 1, "Altera ConfigControl CONFIG"), Value(0, "CONFIG Reset"), Value(1, "CONFIG Run"),
        Field(1, 1, "Altera ConfigControl STATUS"), Value(0, "STATUS Reset"), Value(1, "STATUS Ready"),
        Field(2, 1, "Altera ConfigControl CFGDONE"), Value(0, "CFGDONE CfgData"), Value(1, "CFGDONE EndData"),
        Field(3, 1, "Altera ConfigControl INITDONE"), Value(0, "INITDONE Init"), Value(1, "INITDONE Done"),
        Field(4, 1, "Spartan ConfigControl PROG"), Value(0, "PROG Reset"), Value(1, "PROG Run"),
        Field(5, 1, "Spartan ConfigControl INIT"), Value(0, "INIT Init"), Value(1, "INIT Rdy"),
        Field(6, 1, "Spartan ConfigControl DONE"), Value(0, "DONE Cfg"), Value(1, "DONE Done"),
    Register(2, "PanelButtonState"),
        Field(0, 1, "PanelButtonState Status"),
        Field(1, 1, "PanelButtonState Config"),
        Field(2, 1, "PanelButtonState Media"),
        Field(3, 1, "PanelButtonState Rewind"),
        Field(4, 1, "PanelButtonState Play"),
        Field(5, 1, "PanelButtonState FastForward"),
        Field(6, 1, "PanelButtonState Stop"),
        Field(7, 1, "PanelButtonState Record"),
        Field(8, 1, "PanelButtonState FormatFPS"),
        Field(9, 1, "PanelButtonState ISOShutter"),
        Field(10, 1, "PanelButtonState WBColor"),
        Field(11, 1, "PanelButtonState ThumbwheelCW"),
        Field(12, 1, "PanelButtonState ThumbwheelCCW"),
        Field(13, 1, "PanelButtonState Slot"),
        Field(14, 1, "PanelButtonState Thumbwheel"),
        Field(15, 1, "PanelButtonState Power"),
    Register(3, "PanelButtonChange"),
        Field(0, 1, "PanelButtonChange Status"),
        Field(1, 1, "PanelButtonChange Config"),
        Field(2, 1, "PanelButtonChange Media"),
        Field(3, 1, "PanelButtonChange Rewind"),
        Field(4, 1, "PanelButtonChange Play"),
        Field(5, 1, "PanelButtonChange FastForward"),
        Field(6, 1, "PanelButtonChange Stop"),
        Field(7, 1, "PanelButtonChange Record"),
        Field(8, 1, "PanelButtonChange FormatFPS"),
        Field(9, 1, "PanelButtonChange ISOShutter"),
        Field(10, 1, "PanelButtonChange WBColor"),
        Field(11, 1, "PanelButtonChange EncoderCW"),
        Field(12, 1, "PanelButtonChange EncoderCCW"),
        Field(13, 1, "PanelButtonChange Slot"),
        Field(14, 1, "PanelButtonChange Thumbwheel"),
        Field(15, 1, "PanelButtonChange Power"),
    Register(4, "LEDPWMTheshold"),
        Field(4, 4, "LEDPWMTheshold Drive"),
        Field(8, 4, "LEDPWMTheshold Power"),
        Field(12, 4, "LEDPWMTheshold LCDBacklight"),
    Register(5, "PowerControl"),
        Field(0, 1, "PowerControl AssertIRQ3"),
        Field(1, 1, "PowerControl LCDBacklightEnable"),
        Field(2, 1, "PowerControl EthernetReset"),
        Field(3, 1, "PowerControl USBReset"),
        Field(4, 1, "PowerControl DDR3Reset"),
        Field(5, 1, "PowerControl SATAReset"),
        Field(6, 1, "PowerControl FanOnOff"),
        Field(7, 1, "PowerControl USBVBUSEnable"),
        Field(8, 1, "PowerControl HardwareReset"),
        Field(10, 1, "PowerControl DrivePowerEnable"),
        Field(11, 1, "PowerControl PERST N"),
        Field(12, 1, "PowerControl ThunderboltReset"),
        Field(14, 1, "PowerControl DriveLEDEnable"),
        Field(15, 1, "PowerControl PowerLEDEnable"),
    Register(6, "IRQ3nInterruptControl"),
        Field(0, 1, "IRQ3nInterruptControl ButtonEnable"),
        Field(2, 1, "IRQ3nInterruptControl KnobCountEnable"),
        Field(3, 1, "IRQ3nInterruptControl DriveEnable"),
        Field(6, 1, "IRQ3nInterruptControl PowerEnable"),
    Register(7, "IRQ3nInterruptSource"),
        Field(0, 1, "IRQ3nInterruptSource ButtonAssert"),
        Field(2, 1, "IRQ3nInterruptControl KnobCountAssert"),
        Field(3, 1, "IRQ3nInterruptSource DriveAssert"),
        Field(6, 1, "IRQ3nInterruptSource PowerAssert"),
    Register(8, "FanSpeedControl"),
        Field(0, 5, "FanSpeedControl PWM"),
    Register(9, "FanTachometerStatus"),
    Register(10, "ShaftEncoderCount"),
    Register(11, "SATADriveState"),
        Field(0, 1, "SATADriveState DrivePresent"),
        Field(1, 1, "SATADriveState DrivePresent2"),
    Register(12, "SATADriveChange"),
        Field(0, 1, "SATADriveChange DrivePresent"),
        Field(1, 1, "SATADriveChange DrivePresent2"),
    Register(13, "PowerGood EthernetLEDDisable"),
};

// A single row still needs an array of its own, because Join puts whole arrays together and the
// shared sensor rows have to come between register 13 and this one. Appending it to the first
// array would move it ahead of them.
constexpr VLK4RegisterIndexRow cSpartanConfigData[] = {
    Register(128, "SpartanConfigData"),
};
// clang-format on

constexpr auto cRows = Join(cConfigurationPanelPowerAndFan, cBootSensorsAndRails, cSpartanConfigData);

// The totals cover the joined list, so an edit to the shared rows can break this assert too. The
// first array brings 14 registers, 73 fields and 20 values and the last brings 1 register, which
// leaves 13 registers without fields or values for cBootSensorsAndRails. A new field in
// PowerControl, for example, means raising .fields from 73 to 74. The names in the braces are
// designated initialisers, which C++ requires in the order the members are declared.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 28, .fields = 73, .values = 20, .inputSelectFields = 0, .virtualRegisters = 0}));
// Holds the joined rows to a named constant as well as to the literal counts, so a change that
// alters the tally stops the build until cVLK4PemtoBootRegisterIndexTally is brought into line.
// Both asserts run at compile time and cost nothing in the driver.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4PemtoBootRegisterIndexTally);

} // namespace

// Takes the joined array, not its three parts, so a new group of rows reaches the table only once
// it is also named in the Join call. The array has static storage duration and lives as long as
// the table does.
constexpr VLK4RegisterIndexTable cVLK4PemtoBootRegisterIndex{cRows};
