/*
 * Defines two separate indexes, one for a single DMA engine and one for the registers common to
 * all engines, each checked against its own totals. They cannot be merged into one list, because
 * both number their registers from 0 and mean different origins. A register number from either
 * table is thus an offset, and a caller has to add the base of the engine or of the common block.
 * The chain start address is split into a low and a high word.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"

// The PCIe DMA back end as its register view lists it: the six registers of one engine, counted from that
// engine's place, and the common registers, counted from theirs; the device's features give the places.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cEngineRows[] = {
    Register(0, "Capabilities"),
        Field(0, 1, "Present"),
        Field(1, 1, "EngineDirection"), Value(0, "SystemToCard"), Value(1, "CardToSystem"),
        Field(4, 2, "EngineType"), Value(0, "BlockDma"), Value(1, "PacketDma"),
        Field(8, 8, "EngineNumber"),
        Field(16, 8, "AddressSize"),
    Register(1, "ControlStatus"),
        Field(0, 1, "InterruptEnable"),
        Field(1, 1, "InterruptActive"),
        Field(8, 1, "ChainStart"),
        Field(9, 1, "DmaResetRequest"),
        Field(10, 1, "ChainRunning"),
        Field(11, 1, "ChainComplete"),
        Field(12, 1, "ChainErrorShort"),
        Field(13, 1, "ChainSoftwareShort"),
        Field(14, 1, "ChainHardwareShort"),
        Field(15, 1, "AlignmentError"),
        Field(23, 1, "DmaReset"),
    Register(2, "ChainStartAddressLow"),
    Register(3, "ChainStartAddressHigh"),
    Register(4, "HardwareTime"),
    Register(5, "ChainCompleteByteCount"),
};

// Interrupt bits follow the engine index: system-to-card engine n is bit 16 + n and card-to-system
// engine n is bit 24 + n, so index 3 gives bits 19 and 27. Both size fields hold a code, not a
// byte count: the size is 128 << code, and names stop at 512 bytes for code 2.
constexpr VLK4RegisterIndexRow cCommonRows[] = {
    Register(0, "CommonStatus"),
        Field(0, 1, "DmaInterruptEnable"),
        Field(1, 1, "DmaInterruptActive"),
        Field(2, 1, "DmaInterruptPending"),
        Field(3, 1, "InterruptMode"),
        Field(4, 1, "UserInterruptEnable"),
        Field(5, 1, "UserInterruptActive"),
        Field(8, 3, "MaxPayloadSize"), Value(0, "128Bytes"), Value(1, "256Bytes"), Value(2, "512Bytes"),
        Field(12, 3, "MaxReadRequestSize"), Value(0, "128Bytes"), Value(1, "256Bytes"), Value(2, "512Bytes"),
        Field(16, 1, "S2CInterruptStatus 0"),
        Field(17, 1, "S2CInterruptStatus 1"),
        Field(18, 1, "S2CInterruptStatus 2"),
        Field(19, 1, "S2CInterruptStatus 3"),
        Field(20, 1, "S2CInterruptStatus 4"),
        Field(21, 1, "S2CInterruptStatus 5"),
        Field(22, 1, "S2CInterruptStatus 6"),
        Field(23, 1, "S2CInterruptStatus 7"),
        Field(24, 1, "C2SInterruptStatus 0"),
        Field(25, 1, "CC2SInterruptStatus 1"),
        Field(26, 1, "C2SInterruptStatus 2"),
        Field(27, 1, "C2SInterruptStatus 3"),
        Field(28, 1, "C2SInterruptStatus 4"),
        Field(29, 1, "C2SInterruptStatus 5"),
        Field(30, 1, "C2SInterruptStatus 6"),
        Field(31, 1, "C2SInterruptStatus 7"),
    Register(1, "BackEndCoreVersion"),
    Register(2, "PCIExpressCoreVersion"),
    Register(3, "UserVersion"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cEngineRows, {.registers = 6, .fields = 16, .values = 4, .inputSelectFields = 0, .virtualRegisters = 0}));
// The 24 fields are 8 in the low half of CommonStatus and 16 interrupt bits above them; the other
// three registers have none.
static_assert(VLK4CheckRegisterIndex(
    cCommonRows, {.registers = 4, .fields = 24, .values = 6, .inputSelectFields = 0, .virtualRegisters = 0}));

} // namespace

// Serves every engine, since only the base differs. Capabilities 0x113 reads as engine number 1,
// present, CardToSystem and PacketDma.
constexpr VLK4RegisterIndexTable cVLK4NwlEngineRegisterIndex{cEngineRows};
constexpr VLK4RegisterIndexTable cVLK4NwlCommonRegisterIndex{cCommonRows};
