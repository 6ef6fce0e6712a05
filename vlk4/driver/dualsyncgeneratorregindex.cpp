/*
 * Joins the generator's own rows with a shared external-reference piece into one compile-time
 * index. Words 0 and 1 hold the format of each of the two channels, with the same frame-rate
 * codes, and words 2 and 3 hold their output offsets. Word 0 also carries the reference source and
 * the colour-frame and subcarrier settings, which have no counterpart in word 1. The asserts run
 * on the joined rows, so they cover the shared piece too.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4ExternalReferenceIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The dual sync generator.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cOutputRows[] = {
    Register(0, "SourceFrameRate1"),
        Field(0, 4, "FrameRate1"), Value(0, "Ch1FrameRateInvalid"), Value(1, "Ch1 FrameRate6000"),
            Value(2, "Ch1 FrameRate5994"), Value(3, "Ch1 FrameRate3000"), Value(4, "Ch1 FrameRate2997"),
            Value(5, "Ch1 FrameRate2500"), Value(6, "Ch1 FrameRate2400"), Value(7, "Ch1 FrameRate2398"),
            Value(8, "Ch1 FrameRate5000"), Value(9, "Ch1 FrameRate1900"), Value(10, "Ch1 FrameRate1898"),
            Value(11, "Ch1 FrameRate1800"), Value(12, "Ch1 FrameRate1798"), Value(13, "Ch1 FrameRate1500"),
            Value(14, "Ch1 FrameRate1498"),
        Field(5, 1, "Progressive1"), Value(0, "Ch1 Interlaced"), Value(1, "Ch1 Progressive"),
        Field(12, 4, "RefSrc1"), Value(0, "RefSrcExternal"), Value(1, "RefSrcSDIIn1"),
            Value(2, "RefSrcSDIIn2"), Value(3, "RefSrcSDIIn3"), Value(4, "RefSrcSDIIn4"),
            Value(5, "RefSrcHDMIIn1"), Value(6, "RefSrcAnalogIn1"), Value(7, "RefSrcAnalogIn2"),
            Value(8, "RefSrcFreeRun"),
        Field(16, 2, "TwoFrameCadenceDetectSelect"), Value(0, "Off"), Value(1, "VP1"), Value(2, "VP2"),
        Field(20, 1, "HD 1485 14835"), Value(0, "HD 14835"), Value(1, "HD 1485"),
        Field(21, 1, "Cf Manual"), Value(0, "Normal"), Value(1, "ResetEveryFrame"),
        Field(22, 1, "Cf AutoEnable"), Value(0, "Disable"), Value(1, "Enable"),
        Field(23, 1, "SubcarrierReset"), Value(0, "Disable"), Value(1, "Enable"),
        Field(24, 3, "Ch1 Color fid"),
        Field(27, 1, "Ch1 AnlgStd"), Value(0, "NTSC"), Value(1, "PAL"),
    Register(1, "SourceFrameRate2"),
        Field(0, 4, "FrameRate2"), Value(0, "Ch2FrameRateInvalid"), Value(1, "Ch2 FrameRate6000"),
            Value(2, "Ch2 FrameRate5994"), Value(3, "Ch2 FrameRate3000"), Value(4, "Ch2 FrameRate2997"),
            Value(5, "Ch2 FrameRate2500"), Value(6, "Ch2 FrameRate2400"), Value(7, "Ch2 FrameRate2398"),
            Value(8, "Ch2 FrameRate5000"), Value(9, "Ch2 FrameRate1900"), Value(10, "Ch2 FrameRate1898"),
            Value(11, "Ch2 FrameRate1800"), Value(12, "Ch2 FrameRate1798"), Value(13, "Ch2 FrameRate1500"),
            Value(14, "Ch2 FrameRate1498"),
        Field(5, 1, "Progressive2"), Value(0, "Ch2 Interlaced"), Value(1, "Ch2 Progressive"),
    Register(2, "OutputOffset1"),
        HexField(0, 24, "PixelClockOffset1"),
        Field(24, 4, "FrameOffset1"),
    Register(3, "OutputOffset2"),
        HexField(0, 24, "PixelClockOffset2"),
        Field(24, 4, "FrameOffset2"),
};
// Kept as a separate array so that the shared reference rows can be placed between word 3 and word
// 5 in the join.
constexpr VLK4RegisterIndexRow cSubPixelRows[] = {
    Register(5, "SubPixelDelay"),
        Field(0, 6, "SubPixelDelay"),
};
// clang-format on

constexpr auto cRows = Join(cOutputRows, VLK4ExternalReferenceIndex::cRows, cSubPixelRows);

// The two local arrays supply 5 registers, 17 fields and 56 values. The totals therefore require
// the shared piece to bring exactly 1 register, 3 fields and 16 values, and a change to it has to
// be matched here.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 20, .values = 72, .inputSelectFields = 0, .virtualRegisters = 0}));
// A value's code decides its meaning, not the order of words in the field name: in "HD 1485
// 14835", code 0 is 14835 and code 1 is 1485.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4DualSyncGeneratorRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4DualSyncGeneratorRegisterIndex{cRows};
