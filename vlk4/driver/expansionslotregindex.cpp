/*
 * Indexes the slot's bus-source, link-control and link-status words as a checked compile-time
 * table. The rows run in bus order and not in word order, so the word numbers go 0, 2, 1, 3: take
 * a bus's address from its row and never from its position.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The expansion slot: the source of each of its four buses (bus B's word before bus C's) and the Aurora
// link.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "BusASource"),
        Field(0, 8, "BusASource InputSelect"),
    Register(2, "BusBSource"),
        Field(0, 8, "BusBSource InputSelect"),
    Register(1, "BusCSource"),
        Field(0, 8, "BusCSource InputSelect"),
    Register(3, "BusDSource"),
        Field(0, 8, "BusDSource InputSelect"),
    Register(4, "AuroraControl"),
        Field(0, 1, "AuroraControl PowerDown"),
        Field(4, 1, "AuroraControl TxReset"),
        Field(8, 1, "AuroraControl RxReset"),
        Field(12, 3, "AuroraControl Loopback"),
    Register(5, "AuroraStatus"),
        Field(0, 1, "AuroraStatus TxLock"),
        Field(4, 1, "AuroraStatus TxChannelUp"),
        Field(8, 1, "AuroraStatus RxChannelUp"),
        Field(12, 6, "AuroraStatus TxLaneUp"),
        Field(20, 6, "AuroraStatus RxLaneUp"),
        Field(28, 1, "AuroraStatus BoardPresent"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 14, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
// No field here has named values, so readings stay plain numbers. TxLaneUp, at bits 12 to 17, and
// RxLaneUp, at bits 20 to 25, are each six bits wide.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ExpansionSlotRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4ExpansionSlotRegisterIndex{cRows};
