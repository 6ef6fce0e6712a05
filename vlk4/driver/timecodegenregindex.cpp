/*
 * Describes a block with one control word, one source and eight targets as constant rows checked
 * at compile time. Each target takes two registers, a configuration word followed by its
 * TargetRegister: target n uses 16 + 2n and 17 + 2n, so target 5 is at 26 and 27. The target
 * configuration words share one layout, and their field names carry no target number, so a field
 * name alone does not identify a target; the Register row above it does. SourceConfig has the same
 * layout with one more field, SrcValidate at bit 11. Registers 1 and 12 to 15 have no rows.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The timecode generator, in the device's virtual register space but shown as hardware registers.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 8, "FrameRate"),
        Field(8, 1, "DropFrame"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "SyncMode"), Value(0, "Frame"), Value(1, "Field"),
        Field(12, 1, "RunMode"), Value(0, "Stop"), Value(1, "Run"),
        Field(13, 1, "RunDirection"), Value(0, "Forward"), Value(1, "Reverse"),
    Register(2, "InterruptMask Low"),
    Register(3, "InterruptMask High"),
    Register(4, "TimeCode Low"),
    Register(5, "TimeCode High"),
    Register(6, "SourceConfig"),
        Field(0, 7, "SrcOffsetFrames"),
        Field(7, 1, "SrcOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "SrcVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "SrcTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "SrcUserBits"), Value(0, "Disable"), Value(1, "Enable"),
        Field(11, 1, "SrcValidate"), Value(0, "Disable"), Value(1, "Enable"),
    Register(7, "SourceRegister"),
    Register(8, "ValidateRegister"),
    Register(9, "ValidateMask"),
    Register(10, "ValidateCompare"),
    Register(11, "ValidCount"),
    Register(16, "TargetConfig_0"),
        Field(0, 7, "TrgOffsetFrames"),
        Field(7, 1, "TrgOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "TrgVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "TrgTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "TrgUserBits"), Value(0, "Disable"), Value(1, "Enable"),
    Register(17, "TargetRegister_0"),
    Register(18, "TargetConfig_1"),
        Field(0, 7, "TrgOffsetFrames"),
        Field(7, 1, "TrgOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "TrgVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "TrgTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "TrgUserBits"), Value(0, "Disable"), Value(1, "Enable"),
    Register(19, "TargetRegister_1"),
    Register(20, "TargetConfig_2"),
        Field(0, 7, "TrgOffsetFrames"),
        Field(7, 1, "TrgOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "TrgVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "TrgTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "TrgUserBits"), Value(0, "Disable"), Value(1, "Enable"),
    Register(21, "TargetRegister_2"),
    Register(22, "TargetConfig_3"),
        Field(0, 7, "TrgOffsetFrames"),
        Field(7, 1, "TrgOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "TrgVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "TrgTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "TrgUserBits"), Value(0, "Disable"), Value(1, "Enable"),
    Register(23, "TargetRegister_3"),
    Register(24, "TargetConfig_4"),
        Field(0, 7, "TrgOffsetFrames"),
        Field(7, 1, "TrgOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "TrgVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "TrgTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "TrgUserBits"), Value(0, "Disable"), Value(1, "Enable"),
    Register(25, "TargetRegister_4"),
    Register(26, "TargetConfig_5"),
        Field(0, 7, "TrgOffsetFrames"),
        Field(7, 1, "TrgOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "TrgVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "TrgTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "TrgUserBits"), Value(0, "Disable"), Value(1, "Enable"),
    Register(27, "TargetRegister_5"),
    Register(28, "TargetConfig_6"),
        Field(0, 7, "TrgOffsetFrames"),
        Field(7, 1, "TrgOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "TrgVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "TrgTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "TrgUserBits"), Value(0, "Disable"), Value(1, "Enable"),
    Register(29, "TargetRegister_6"),
    Register(30, "TargetConfig_7"),
        Field(0, 7, "TrgOffsetFrames"),
        Field(7, 1, "TrgOffsetMode"), Value(0, "Advance"), Value(1, "Delay"),
        Field(8, 1, "TrgVitcMode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(9, 1, "TrgTimeCode"), Value(0, "Disable"), Value(1, "Enable"),
        Field(10, 1, "TrgUserBits"), Value(0, "Disable"), Value(1, "Enable"),
    Register(31, "TargetRegister_7"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 27, .fields = 51, .values = 82, .inputSelectFields = 0, .virtualRegisters = 0}));
// The counts show how the repetition adds up. Control has 5 fields and SourceConfig 6, and eight
// targets of 5 fields bring the total to 51. Values are 8 for Control, 10 for SourceConfig and 8
// for each target, which makes 82. A change to the target layout therefore has to be made in all
// eight copies, and it moves the field count by 8 for each field added. The virtual register count
// is 0 because the rows use Register throughout; a row changed to VirtualRegister would break the
// check even with its number unchanged.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4TimeCodeGenRegisterIndexTally);

} // namespace

// An offset is read from two fields, a size of 0 to 127 in bits 0 to 6 and a direction in bit 7.
// For example, TargetConfig_0 holding 0x285 means an offset of 5, Delay, TrgVitcMode Disable,
// TrgTimeCode Enable and TrgUserBits Disable.
constexpr VLK4RegisterIndexTable cVLK4TimeCodeGenRegisterIndex{cRows};
