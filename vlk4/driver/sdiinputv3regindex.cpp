/*
 * Lists the receiver's status, measured geometry, control, time code and crop words as constant
 * rows, each field following its register and each value name following its field. The rows are
 * counted and tallied while compiling, then wrapped in the table that other code uses. Words 16 to
 * 24 are described without a gap; after them only 36 to 39 and 41 have rows.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The third-generation SDI receiver.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(16, "RXStatus"),
        Field(0, 1, "RXIntProgNot"), Value(0, "Progressive"), Value(1, "Interlaced"),
        Field(16, 1, "RXm"), Value(0, "1000"), Value(1, "1001"),
        Field(17, 1, "RXLocked"), Value(0, "RXLockInvalid"), Value(1, "RXLockValid"),
        Field(20, 2, "RXMode"), Value(0, "HD"), Value(1, "SD"), Value(2, "3G"),
        Field(22, 1, "LevelB"), Value(0, "LevelA"), Value(1, "LevelB"),
        Field(24, 1, "RXAVpidValid"), Value(0, "RXAVpidInvalid"), Value(1, "RXAVpidValid"),
        Field(25, 1, "RXBVpidValid"), Value(0, "RXBVpidInvalid"), Value(1, "RXBVpidValid"),
        Field(28, 1, "BadField"), Value(0, "FieldOK"), Value(1, "Detected"),
    Register(17, "LineWidth"),
        HexField(0, 16, "LineWidth LineWidth"),
        HexField(16, 16, "LineWidth ActiveWidth"),
    Register(18, "FrameLength"),
        HexField(0, 16, "FrameLength FrameLength"),
        HexField(16, 16, "FrameLength VFallToFRise"),
    Register(19, "ActiveLength"),
        HexField(0, 16, "ActiveLength F1ActiveLength"),
        HexField(16, 16, "ActiveLength F2ActiveLength"),
    Register(20, "RXVpid1"),
    Register(21, "RXVpid2"),
    Register(22, "RXControl1"),
        Field(0, 1, "ClrErrors"), Value(0, "Normal"), Value(1, "Trigger"),
        Field(28, 1, "RXReset"), Value(0, "Normal"), Value(1, "Reset"),
    Register(23, "VideoConfig"),
        Field(0, 4, "FrameRate"), Value(1, "6000"), Value(2, "5994"), Value(3, "3000"), Value(4, "2997"),
            Value(5, "2500"), Value(6, "2400"), Value(7, "2398"), Value(8, "5000"), Value(9, "4800"),
            Value(10, "4795"),
        Field(16, 3, "LinesPerFrame"), Value(0, "Invalid"), Value(1, "525"), Value(2, "625"), Value(3, "750"),
            Value(4, "1125"),
    Register(24, "VBlankSize"),
        Field(0, 6, "VBlankSize F1"),
        Field(16, 6, "VBlankSize F2"),
    Register(36, "TimeCodeControl"),
        Field(0, 8, "TimeCodeControl ExtractSelect"),
    Register(37, "TimeCodeDataLow"),
    Register(38, "TimeCodeDataHigh"),
    Register(39, "TimeCodeStatus"),
        Field(0, 8, "TimeCodeStatus DBB1"),
        Field(8, 8, "TimeCodeStatus DBB2"),
        Field(16, 1, "TimeCodeStatus PresentAny"),
        Field(17, 1, "TimeCodeStatus PresentSelect"),
    Register(41, "VideoCropControl"),
        Field(0, 12, "VideoCropControl StopCrop"),
        Field(16, 12, "VideoCropControl StartCrop"),
        Field(31, 1, "VideoCropControl CropEnable"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 14, .fields = 28, .values = 36, .inputSelectFields = 0, .virtualRegisters = 0}));
// Many geometry words pack two 16-bit numbers shown in hexadecimal. A line of 2200 with 1920
// active reads as 0x07800898 in LineWidth: 0x0898 in the low half is the whole line, 0x0780 in the
// high half the active part. In VideoConfig, 0x40001 means 1125 lines at frame rate "6000";
// LinesPerFrame codes 5 to 7 fit the field but have no name.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4SDIInputV3RegisterIndexTally);

} // namespace

// BadField sits at bit 28 here but at bit 27 in cVLK4SDIInputRegisterIndex, so masks cannot be
// carried over even for fields of the same name.
constexpr VLK4RegisterIndexTable cVLK4SDIInputV3RegisterIndex{cRows};
