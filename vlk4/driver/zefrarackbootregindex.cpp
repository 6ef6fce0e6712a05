/*
 * Assembles a boot block's register table from two local pieces and four shared ones, using the
 * same shared pieces in the same order as the Zefra Quad boot table. Only ConfigControl and
 * registers 4 to 7 are board specific. The local array names match those in the Quad file, which
 * works because each file is compiled separately with its own unnamed namespace; putting both into
 * one translation unit would define them twice.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4BoardRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Zefra Rack recorder's boot block. Its configuration word names its low three bits twice, once for
// the codec FPGA and once for the video FPGA.

namespace
{

using namespace VLK4BoardRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cConfigControl[] = {
    Register(1, "ConfigControl"),
        Field(0, 1, "ConfigControl CodecConfigProg"),
        Field(1, 1, "ConfigControl CodecConfigInit"),
        Field(2, 1, "ConfigControl CodecConfigDone"),
        Field(0, 1, "ConfigControl VideoConfigProg"),
        Field(1, 1, "ConfigControl VideoConfigInit"),
        Field(2, 1, "ConfigControl VideoConfigDone"),
};

// The word layouts resemble the Quad's but some bits differ in meaning. In PowerControl, bit 1 is
// the IDENT LED here and the LCD backlight there, and bits 5 and 6 report the power supplies here
// but are SATAReset and FanSafeVoltOverride there. RS422Mode lists value 1 before 0, so a value's
// number comes from its row and not from its position.
constexpr VLK4RegisterIndexRow cLightsPowerAndInterrupts[] = {
    Register(4, "LEDPWMTheshold"),
        Field(0, 4, "LEDPWMTheshold Drive2"),
        Field(4, 4, "LEDPWMTheshold Drive1"),
        Field(8, 4, "LEDPWMTheshold Power"),
        Field(12, 4, "LEDPWMTheshold IDENT"),
    Register(5, "PowerControl"),
        Field(0, 1, "PowerControl AssertIRQ3"),
        Field(1, 1, "PowerControl IDENTLEDEnable"),
        Field(2, 1, "PowerControl EthernetReset"),
        Field(3, 1, "PowerControl PCIeClockDisable"),
        Field(4, 1, "PowerControl DDR3Reset"),
        Field(5, 1, "PowerControl PowerSupply1Ok"),
        Field(6, 1, "PowerControl PowerSupply2Ok"),
        Field(7, 1, "PowerControl FanPowerDisable"),
        Field(8, 1, "PowerControl HardwareReset"),
        Field(9, 1, "PowerControl Drive2PowerEnable"),
        Field(10, 1, "PowerControl Drive1PowerEnable"),
        Field(11, 1, "PowerControl RS422Mode"), Value(1, "PowerControl RS422Master"),
            Value(0, "PowerControl RS422Slave"),
        Field(12, 1, "PowerControl FlashReset"),
        Field(13, 1, "PowerControl Drive2LEDEnable"),
        Field(14, 1, "PowerControl Drive1LEDEnable"),
        Field(15, 1, "PowerControl PowerLEDEnable"),
    Register(6, "IRQ3nInterruptControl"),
        Field(0, 1, "IRQ3nInterruptControl ButtonEnable"),
        Field(2, 1, "IRQ3nInterruptControl DisplayEnable"),
        Field(3, 1, "IRQ3nInterruptControl DriveEnable"),
        Field(4, 1, "IRQ3nInterruptControl Temp1Enable"),
        Field(5, 1, "IRQ3nInterruptControl Temp2Enable"),
        Field(6, 1, "IRQ3nInterruptControl PowerEnable"),
    Register(7, "IRQ3nInterruptSource"),
        Field(0, 1, "IRQ3nInterruptSource ButtonAssert"),
        Field(2, 1, "IRQ3nInterruptSource DisplayAssert"),
        Field(3, 1, "IRQ3nInterruptSource DriveAssert"),
        Field(4, 1, "IRQ3nInterruptSource Temp1Assert"),
        Field(5, 1, "IRQ3nInterruptSource Temp2Assert"),
        Field(6, 1, "IRQ3nInterruptSource PowerAssert"),
};
// clang-format on

constexpr auto cRows = Join(cZefraBootVersion, cConfigControl, cZefraPanelButtons, cLightsPowerAndInterrupts,
                            cZefraDrives, cBootSensorsAndRails);

// The doubled ConfigControl names count as six fields although they cover three bits. With the 32
// fields of the second local piece that makes 38, and the shared pieces add 42 to reach 80. Two of
// the 5 values are the RS422 ones.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 24, .fields = 80, .values = 5, .inputSelectFields = 0, .virtualRegisters = 0}));
// Compares the joined rows with this board's own tally constant.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ZefraRackBootRegisterIndexTally);

} // namespace

// Wraps the joined rows, shared pieces included.
constexpr VLK4RegisterIndexTable cVLK4ZefraRackBootRegisterIndex{cRows};
