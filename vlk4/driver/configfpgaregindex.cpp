/*
 * Gives names to eleven whole words, with no bit layout beneath them, and exports them as a table
 * once the compile-time counts agree.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The FPGA configuration and flash-programming block: registers only, no fields.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "ConfigControl"),
    Register(1, "ConfigWriteData"),
    Register(2, "ConfigReadData"),
    Register(3, "ConfigStatus"),
    Register(4, "FlashByteCount"),
    Register(5, "FlashCommand"),
    Register(6, "FlashWriteData"),
    Register(7, "FlashReadData"),
    Register(11, "DeviceDNA1"),
    Register(12, "DeviceDNA0"),
    Register(13, "FirmwareVersion"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 11, .fields = 0, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
// Word numbers need not be contiguous: the list goes from 7 to 11, so the register count of 11 is
// not the highest word number, which is 13.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ConfigFPGARegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4ConfigFPGARegisterIndex{cRows};
