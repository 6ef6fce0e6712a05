/*
 * Assembles a boot block's register table from pieces written here and pieces shared through the
 * board rows header. Join takes them in the order given, with the local register 1 and registers 4
 * to 7 placed between shared pieces. The local pieces each start with a Register row, so their
 * fields cannot attach to the last register of the piece before.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4BoardRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Zefra Quad recorder's boot block: buttons, LEDs, power, drives, sensors and supply rails.

namespace
{

using namespace VLK4BoardRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cConfigControl[] = {
    Register(1, "ConfigControl"),
        Field(0, 1, "ConfigControl ConfigRun"),
        Field(1, 1, "ConfigControl ConfigReady"),
        Field(2, 1, "ConfigControl ConfigDone"),
        Field(3, 1, "ConfigControl ConfigInit"),
};

// IRQ3nInterruptSource uses the same bits as IRQ3nInterruptControl, 0, 3 and 6, so an assert bit
// lines up with its enable bit.
constexpr VLK4RegisterIndexRow cLightsPowerAndInterrupts[] = {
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
};
// clang-format on

constexpr auto cRows = Join(cZefraBootVersion, cConfigControl, cZefraPanelButtons, cLightsPowerAndInterrupts,
                            cZefraDrives, cBootSensorsAndRails);

// Runs on the joined rows, so a change in a shared piece can fail here. The local pieces supply 5
// registers and 29 fields; the other 19 registers, 42 fields and all 3 values are shared.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 24, .fields = 71, .values = 3, .inputSelectFields = 0, .virtualRegisters = 0}));
// Fails the build when the joined rows and the separately kept tally disagree.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ZefraQuadBootRegisterIndexTally);

} // namespace

// Only this name is meant for use elsewhere; the pieces stay private.
constexpr VLK4RegisterIndexTable cVLK4ZefraQuadBootRegisterIndex{cRows};
