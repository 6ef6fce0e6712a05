/*
 * Names the capabilities, the sync configuration and the clock settings of the interrupt
 * generator, and checks the row totals at compile time. Hardware and virtual registers are
 * numbered separately, so number 0 occurs once in each. With the spacing described below, instance
 * 1 finds its hardware registers at 5, 6 and 7 and its virtual ones at 3 and 4, while Capabilities
 * stays at 0.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"

// The line-timed interrupt generator, as instance 0 sees it: each further instance has its triple of
// hardware registers and its pair of virtual registers three words on; the capabilities are shared.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Capabilities"),
        Field(0, 8, "Capabilities NumInterrupts"),
        Field(8, 8, "Capabilities MinLines"),
        Field(16, 8, "Capabilities MaxLineBits"),
    Register(2, "Config"),
        Field(0, 8, "Config SyncSourceSelect"),
        Field(12, 1, "Config FirstInterrupt"),
        Field(16, 4, "Config SyncFrameRate"), Value(0, "SyncFrameRate NotValid"), Value(1, "SyncFrameRate 6000"),
            Value(2, "SyncFrameRate 5994"), Value(3, "SyncFrameRate 3000"), Value(4, "SyncFrameRate 2997"),
            Value(5, "SyncFrameRate 2500"), Value(6, "SyncFrameRate 2400"), Value(7, "SyncFrameRate 2398"),
            Value(8, "SyncFrameRate 5000"), Value(9, "SyncFrameRate 4800"),
        Field(20, 3, "Config SyncLinesPerFrame"), Value(0, "SyncLinesPerFrame NotValid"),
            Value(1, "SyncLinesPerFrame 525"), Value(2, "SyncLinesPerFrame 625"), Value(3, "SyncLinesPerFrame 750"),
            Value(4, "SyncLinesPerFrame 1125"),
        Field(24, 1, "Config SyncScanMode"), Value(0, "SyncScanMode Interlaced"), Value(1, "SyncScanMode Progressive"),
        Field(28, 1, "Config InterruptMode"), Value(0, "InterruptMode Disabled"), Value(1, "InterruptMode Enabled"),
    Register(3, "IntClocks"),
    Register(4, "IntClockOffset"),
    VirtualRegister(0, "IntPerFrame"),
    VirtualRegister(1, "IntCount"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 9, .values = 19, .inputSelectFields = 0, .virtualRegisters = 2}));

} // namespace

// Config packs its codes side by side: 2997 is 4 at bit 16, 1125 lines is 4 at bit 20, interlaced
// is 0 and enabled is 1 at bit 28, giving 0x10440000.
constexpr VLK4RegisterIndexTable cVLK4InterruptControlRegisterIndex{cRows};
