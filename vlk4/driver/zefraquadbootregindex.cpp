#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Zefra Quad recorder's boot block: buttons, LEDs, power, drives, sensors and supply rails.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Version"),
        Field(0, 3, "Version BoardID"),
        Field(4, 4, "Version FirmwareVersion"),
        Field(8, 4, "Version HardwareOption"), Value(0, "HardwareOption 800MHz 512MB"),
            Value(1, "HardwareOption 1200MHz 1GB"), Value(2, "HardwareOption 800MHz 1GB"),
    Register(1, "ConfigControl"),
        Field(0, 1, "ConfigControl ConfigRun"),
        Field(1, 1, "ConfigControl ConfigReady"),
        Field(2, 1, "ConfigControl ConfigDone"),
        Field(3, 1, "ConfigControl ConfigInit"),
    Register(2, "PanelButtonState"),
        Field(0, 1, "PanelButtonState Status"),
        Field(1, 1, "PanelButtonState Config"),
        Field(2, 1, "PanelButtonState Media"),
        Field(3, 1, "PanelButtonState Rewind"),
        Field(4, 1, "PanelButtonState Play"),
        Field(5, 1, "PanelButtonState FastForward"),
        Field(6, 1, "PanelButtonState Stop"),
        Field(7, 1, "PanelButtonState Record"),
        Field(8, 1, "PanelButtonState SelectUp"),
        Field(9, 1, "PanelButtonState SelectDown"),
        Field(10, 1, "PanelButtonState DeleteClip"),
        Field(11, 1, "PanelButtonState AdjustUp"),
        Field(12, 1, "PanelButtonState AdjustDown"),
        Field(13, 1, "PanelButtonState Slot"),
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
        Field(8, 1, "PanelButtonChange SelectUp"),
        Field(9, 1, "PanelButtonChange SelectDown"),
        Field(10, 1, "PanelButtonChange DeleteClip"),
        Field(11, 1, "PanelButtonChange AdjustUp"),
        Field(12, 1, "PanelButtonChange AdjustDown"),
        Field(13, 1, "PanelButtonChange Slot"),
        Field(15, 1, "PanelButtonChange Power"),
    Register(4, "LEDPWMTheshold"),
        Field(0, 4, "LEDPWMTheshold Drive2"),
        Field(4, 4, "LEDPWMTheshold Drive1"),
        Field(8, 4, "LEDPWMTheshold Power"),
        Field(12, 4, "LEDPWMTheshold LCDBacklight"),
    Register(5, "PowerControl"),
        Field(0, 1, "PowerControl AssertIRQ3"),
        Field(1, 1, "PowerControl LCDBacklightEnable"),
        Field(2, 1, "PowerControl EthernetReset"),
        Field(3, 1, "PowerControl PCIeClockDisable"),
        Field(4, 1, "PowerControl DDR3Reset"),
        Field(5, 1, "PowerControl SATAReset"),
        Field(6, 1, "PowerControl FanSafeVoltOverride"),
        Field(7, 1, "PowerControl FanPowerDisable"),
        Field(8, 1, "PowerControl HardwareReset"),
        Field(9, 1, "PowerControl Drive2PowerEnable"),
        Field(10, 1, "PowerControl Drive1PowerEnable"),
        Field(12, 1, "PowerControl FlashReset"),
        Field(13, 1, "PowerControl Drive2LEDEnable"),
        Field(14, 1, "PowerControl Drive1LEDEnable"),
        Field(15, 1, "PowerControl PowerLEDEnable"),
    Register(6, "IRQ3nInterruptControl"),
        Field(0, 1, "IRQ3nInterruptControl ButtonEnable"),
        Field(3, 1, "IRQ3nInterruptControl DriveEnable"),
        Field(6, 1, "IRQ3nInterruptControl PowerEnable"),
    Register(7, "IRQ3nInterruptSource"),
        Field(0, 1, "IRQ3nInterruptSource ButtonAssert"),
        Field(3, 1, "IRQ3nInterruptSource DriveAssert"),
        Field(6, 1, "IRQ3nInterruptSource PowerAssert"),
    Register(10, "AnalogFlags"),
        Field(3, 1, "AnalogFlags PowerHighVoltage"),
    Register(11, "SATADriveState"),
        Field(0, 1, "SATADriveState Drive1Present"),
        Field(1, 1, "SATADriveState Drive1Present2"),
        Field(2, 1, "SATADriveState Drive2Present"),
        Field(3, 1, "SATADriveState Drive2Present2"),
    Register(12, "SATADriveChange"),
        Field(0, 1, "SATADriveChange Drive1Present"),
        Field(1, 1, "SATADriveChange Drive1Present2"),
        Field(2, 1, "SATADriveChange Drive2Present"),
        Field(3, 1, "SATADriveChange Drive2Present2"),
    Register(15, "GeneralPurpose"),
    Register(16, "TempSensor1"),
    Register(17, "TempSensor2"),
    Register(18, "PowerRail 5d0v"),
    Register(19, "PowerRail 2d5v"),
    Register(20, "PowerRail 1d95v"),
    Register(21, "PowerRail 1d8v"),
    Register(22, "PowerRail 1d5v"),
    Register(23, "PowerRail 1d0v"),
    Register(24, "PowerRail 12d0v"),
    Register(25, "PowerRail 3d3v"),
    Register(50, "PoductIDLow"),
    Register(51, "PoductIDHigh"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 24, .fields = 71, .values = 3, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ZefraQuadBootRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4ZefraQuadBootRegisterIndex{cRows};
