/*
 * Describes the receiver's registers as constant rows: a register row, then its fields, and after
 * a field the names of its values. Order alone does the nesting, so a row moved elsewhere attaches
 * to another parent. Two compile-time assertions guard the rows before the table is handed out
 * under its public name. A number without a value row, such as 0 in FrameRate, simply has no name.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The first- and second-generation SDI receiver. "RXFormat" names the HD formats and then the SD
// formats over the same values 0 to 7, so a lookup by value finds the HD name first.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(2, "RXControl1"),
        Field(0, 1, "ClrErrors"), Value(0, "Normal"), Value(1, "Trigger"),
        Field(28, 1, "RXReset"), Value(0, "Normal"), Value(1, "Reset"),
    Register(3, "RXStatus1"),
        Field(0, 4, "FrameRate"), Value(1, "6000"), Value(2, "5994"), Value(3, "3000"), Value(4, "2997"),
            Value(5, "2500"), Value(6, "2400"), Value(7, "2398"), Value(8, "5000"),
        Field(8, 3, "VidStd"), Value(0, "1080i"), Value(1, "720p"), Value(2, "480i"), Value(3, "576i"),
            Value(4, "1080p"), Value(5, "2Kx1556"), Value(6, "2Kx1080p"), Value(7, "2Kx1080i"),
        Field(12, 4, "RXFormat"), Value(0, "1035i 3000"), Value(1, "1080i 2500"), Value(2, "1080ipsf 3000"),
            Value(3, "1080ipsf 2500"), Value(4, "1080p 3000"), Value(5, "1080p 2500"), Value(6, "1080p 2400"),
            Value(7, "720p 6000"), Value(8, "1080sf 2400"), Value(9, "720p 5000"), Value(10, "720p 3000"),
            Value(11, "720p 2500"), Value(12, "720p 2400"), Value(13, "1080p 6000"), Value(14, "1080p 5000"),
            Value(0, "NTSC 422"), Value(1, "Invalid1"), Value(2, "NTSC16x9 422"), Value(3, "NTSC 444"),
            Value(4, "PAL 422"), Value(5, "Invalid2"), Value(6, "PAL16x9 422"), Value(7, "PAL 444"),
        Field(16, 1, "RXm"), Value(0, "1000"), Value(1, "1001"),
        Field(17, 1, "RXLocked"), Value(0, "RXLockInvalid"), Value(1, "RXLockValid"),
        Field(18, 1, "ModeLocked"), Value(0, "ModeInvalid"), Value(1, "ModeValid"),
        Field(19, 1, "GTXPLLLocked"), Value(0, "GTXPLLUnlocked"), Value(1, "GTXPLLLocked"),
        Field(20, 2, "RXMode"), Value(0, "HD"), Value(1, "SD"), Value(2, "3G"),
        Field(22, 1, "LevelB"), Value(0, "LevelA"), Value(1, "LevelB"),
        Field(24, 1, "RXAVpidValid"), Value(0, "RXAVpidInvalid"), Value(1, "RXAVpidValid"),
        Field(25, 1, "RXBVpidValid"), Value(0, "RXBVpidInvalid"), Value(1, "RXBVpidValid"),
        Field(26, 1, "CRCError"), Value(0, "None"), Value(1, "Detected"),
        Field(27, 1, "BadField"), Value(0, "FieldOK"), Value(1, "Detected"),
    Register(4, "RXVpid1"),
    Register(5, "RXVpid2"),
    Register(18, "VideoTimingPhase"),
        HexField(0, 16, "VideoTimingPhase HPhase"),
        HexField(16, 16, "VideoTimingPhase VPhase"),
    Register(19, "VideoTimingMode"),
        Field(12, 3, "VideoTimingMode HCadence"),
    Register(20, "VideoTimingHParams"),
        HexField(0, 16, "VideoTimingHParams TotalWidth"),
        HexField(16, 16, "VideoTimingHParams ActiveWidth"),
    Register(21, "VideoTimingVParams"),
        HexField(0, 16, "VideoTimingVParams TotalHeight"),
    Register(22, "VideoTimingVBlankStart"),
        HexField(0, 16, "VideoTimingVBlankStart Field2Line"),
    Register(23, "VideoTimingVBlankEnd"),
        HexField(0, 16, "VideoTimingVBlankEnd Field2Line"),
        HexField(16, 16, "VideoTimingVBlankEnd Field1Line"),
    Register(24, "VideoTimingFieldID"),
        HexField(0, 16, "VideoTimingFieldID Field2Line"),
        HexField(16, 16, "VideoTimingFieldID Field1Line"),
    Register(25, "VideoCropControl"),
        Field(0, 12, "VideoCropControl StopCrop"),
        Field(16, 12, "VideoCropControl StartCrop"),
        Field(31, 1, "VideoCropControl CropEnable"),
    Register(36, "VBlankSize"),
        Field(0, 6, "VBlankSize F1"),
        Field(16, 6, "VBlankSize F2"),
    VirtualRegister(0, "VideoCropMode"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 14, .fields = 31, .values = 64, .inputSelectFields = 0, .virtualRegisters = 1}));
// The counts above take in the virtual register: 13 hardware words and one virtual make registers
// = 14. The 64 values include both runs of RXFormat, 15 HD names and 8 SD names. For example,
// 0x2000 in RXStatus1 gives RXFormat 2, which is "1080ipsf 3000" and also "NTSC16x9 422"; RXMode
// in bits 20 and 21 of the same word tells HD from SD, and 0x102000 says SD. The tally here is a
// second constant to keep in step when rows change.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4SDIInputRegisterIndexTally);

} // namespace

// Word numbers are not shared with cVLK4SDIInputV3RegisterIndex: word 36 is VBlankSize here and
// TimeCodeControl there. Each generation of receiver therefore has to be read through its own
// table.
constexpr VLK4RegisterIndexTable cVLK4SDIInputRegisterIndex{cRows};
