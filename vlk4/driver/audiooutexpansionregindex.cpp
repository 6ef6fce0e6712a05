/*
 * Gives names to the expansion outputs' routing words and to the encoder module's control and
 * status words, as constexpr rows checked before use. The five routing words share one layout,
 * with the processor in bit 0 and the half swap in bit 8, so 0x101 reads as "Processor2" with
 * "Swap".
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The audio outputs on the expansion FPGA and the Dolby encoder module's control.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "AES Control"),
        Field(0, 1, "AES ProcSelect"), Value(0, "Processor1"), Value(1, "Processor2"),
        Field(8, 1, "AES SwapUpperLower"), Value(0, "Straight"), Value(1, "Swap"),
    Register(1, "Analog Control"),
        Field(0, 1, "Analog ProcSelect"), Value(0, "Processor1"), Value(1, "Processor2"),
        Field(8, 1, "Analog SwapUpperLower"), Value(0, "Straight"), Value(1, "Swap"),
    Register(2, "HDMI Control"),
        Field(0, 1, "HDMI ProcSelect"), Value(0, "Processor1"), Value(1, "Processor2"),
        Field(8, 1, "HDMI SwapUpperLower"), Value(0, "Straight"), Value(1, "Swap"),
    Register(3, "Module1 Control"),
        Field(0, 1, "Module1 ProcSelect"), Value(0, "Processor1"), Value(1, "Processor2"),
        Field(8, 1, "Module1 SwapUpperLower"), Value(0, "Straight"), Value(1, "Swap"),
    Register(4, "Module2 Control"),
        Field(0, 1, "Module2 ProcSelect"), Value(0, "Processor1"), Value(1, "Processor2"),
        Field(8, 1, "Module2 SwapUpperLower"), Value(0, "Straight"), Value(1, "Swap"),
    Register(32, "DolbyEncoder Control"),
        Field(0, 1, "ModuleReset"), Value(0, "Idle"), Value(1, "Reset"),
        Field(4, 1, "ModuleEnable"), Value(0, "Disable"), Value(1, "Enable"),
        Field(8, 1, "SyncEnable"), Value(0, "Disable"), Value(1, "Enable"),
    Register(33, "DolbyEncoder Status"),
        Field(0, 1, "ErrStatus"), Value(0, "Normal"), Value(1, "Error"),
        Field(4, 1, "VFSStatus"), Value(0, "Valid"), Value(1, "NotValid"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 7, .fields = 15, .values = 30, .inputSelectFields = 0, .virtualRegisters = 0}));
// Each of the 15 fields is one bit with two named values, hence the 30 above. The polarity differs
// in the status word: 1 means an error in bit 0, while 0 means valid in bit 4.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AudioOutExpansionRegisterIndexTally);

} // namespace

// The encoder words start at 32, apart from the routing words at 0 to 4.
constexpr VLK4RegisterIndexTable cVLK4AudioOutExpansionRegisterIndex{cRows};
