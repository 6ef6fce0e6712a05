#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The link to the Dolby E module: byte ports to its decoder and encoder and the decoder's metadata. The
// last entry is a nameless virtual register at the top word of the 32-bit space.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "DecoderWrite"),
        Field(0, 8, "DecoderDataOut"),
        Field(15, 1, "Busy"), Value(0, "BusFree"), Value(1, "BusBusy"),
    Register(1, "DecoderRead"),
        Field(0, 8, "DecoderDataIn"),
    Register(2, "EncoderWrite"),
        Field(0, 8, "EncoderDataOut"),
    Register(3, "EncoderRead"),
        Field(0, 8, "EncoderDataIn"),
        HexField(0, 16, "SPIRegister"),
        Field(0, 8, "SPIData"),
    Register(4, "DecoderMetadata"),
        Field(0, 8, "DecoderMetadata"),
        Field(15, 1, "DecoderMetadataValid"), Value(0, "DecoderMetadataNotValid"),
            Value(1, "DecoderMetadataValid"),
    VirtualRegister(4294967295u, ""),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 9, .values = 4, .inputSelectFields = 0, .virtualRegisters = 1}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4DolbyRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4DolbyRegisterIndex{cRows};
