#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The mailbox between two processors of one device: the first data word and the interrupt word of each
// of its two message windows.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "DataA"),
    Register(31, "InterruptA"),
        HexField(0, 16, "MessageLengthA"),
        Field(16, 8, "ProtocolA"), Value(0, "None"), Value(1, "Any"), Value(3, "Transporter"),
        Field(24, 8, "SenderID A"), Value(1, "Transporter"),
    Register(32, "DataB"),
    Register(63, "InterruptB"),
        HexField(0, 16, "MessageLengthB"),
        Field(16, 8, "ProtocolB"), Value(0, "None"), Value(1, "Any"), Value(3, "Transporter"),
        Field(24, 8, "SenderID B"), Value(1, "Transporter"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 4, .fields = 6, .values = 8, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4P2PCommRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4P2PCommRegisterIndex{cRows};
