/*
 * Names the words of one frame-buffer channel in a constant table: raster geometry,
 * region-of-interest addresses and offsets, fill colours, status, and the Control word that
 * gathers the mode, pixel format, clock and sync choices. The rows form a flat list read by
 * position, where a register is followed by its fields and a field by its values. Two compile-time
 * checks count and tally those rows before the table is built from them. Words 2, 3 and 17 list no
 * fields, so there the register name stands for the whole word.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The frame-buffer channel. "8b10bConvert" serves the capture and the display conversion alike, so
// each of its values is named twice.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "LinePitch"),
        HexField(0, 16, "LinePitch Pitch"),
        HexField(16, 16, "LinePitch Length"),
    Register(1, "ROISize"),
        HexField(0, 16, "ROISize H"),
        HexField(16, 16, "ROISize V"),
    Register(2, "ROIField1StartAddress"),
    Register(3, "ROIField2StartAddress"),
    Register(4, "ROIField1Offset"),
        HexField(0, 16, "ROIField1Offset H"),
        HexField(16, 16, "ROIField1Offset V"),
    Register(5, "ROIField2Offset"),
        HexField(0, 16, "ROIField2Offset H"),
        HexField(16, 16, "ROIField2Offset V"),
    Register(6, "VideoH"),
        HexField(0, 16, "VideoH Active"),
        HexField(16, 16, "VideoH Total"),
    Register(7, "VideoFID"),
        HexField(0, 16, "VideoFID High"),
        HexField(16, 16, "VideoFID Low"),
    Register(8, "Field1Active"),
        HexField(0, 16, "Field1Active Start"),
        HexField(16, 16, "Field1Active End"),
    Register(9, "Field2Active"),
        HexField(0, 16, "Field2Active Start"),
        HexField(16, 16, "Field2Active End"),
    Register(10, "Control"),
        Field(0, 2, "Mode"), Value(0, "Display"), Value(1, "Capture"), Value(2, "Disable"),
        Field(2, 1, "Double"),
        Field(3, 1, "FillBit"),
        Field(4, 1, "Dither"),
        Field(5, 1, "8b10bConvert"), Value(0, "Round"), Value(1, "Truncate"), Value(0, "MSB"),
            Value(1, "b00"),
        Field(6, 1, "Progressive"),
        Field(8, 8, "PixelFormat"), Value(0, "YCbCr10"), Value(1, "YCbCr8"), Value(2, "ARGB8"),
            Value(3, "RGBA8"), Value(4, "RGB10"), Value(5, "YUY28"), Value(6, "ABGR8"), Value(7, "RGB DPX"),
            Value(8, "YCbCr DPX"), Value(9, "DVCPRO"), Value(10, "QREZ"), Value(11, "HDV"),
            Value(12, "RGB8 PACK"), Value(13, "BGR8 PACK"), Value(14, "YCbCrA10"), Value(15, "RGB DPX LE"),
            Value(16, "RGB12"), Value(17, "PRORES"), Value(18, "PRORES DVCPRO"), Value(19, "PRORES HDV"),
            Value(20, "RGB10 PACK"), Value(21, "YCbCr12 422"), Value(22, "YCbCr10 422 LJ"),
            Value(23, "YCbCr10 4K LQ"), Value(24, "Bayer12 DPX LJ"), Value(25, "Bayer10 DPX LJ"),
            Value(26, "YCbCr12 422 BE"), Value(27, "Bayer12 HS"), Value(28, "Bayer10 HS"),
            Value(29, "Bayer12 PACK HS"), Value(30, "YCbCr DPX 4K LQ"), Value(31, "Bayer12 PACK BE"),
        Field(16, 3, "PixelClock"), Value(0, "27MHz"), Value(1, "74P1758MHz"), Value(2, "74P25MHz"),
            Value(3, "148P3516MHz"), Value(4, "148P5MHz"),
        Field(20, 2, "RegSync"), Value(0, "Frame"), Value(1, "Field"), Value(2, "Immediate"),
            Value(3, "External"),
    Register(11, "PixelSkip"),
        HexField(0, 16, "PixelSkip Count"),
    Register(12, "VideoFillA"),
        HexField(0, 16, "VideoFillA Blue"),
        HexField(16, 16, "VideoFillA Green"),
    Register(13, "VideoFillB"),
        HexField(0, 16, "VideoFillB Red"),
        HexField(16, 16, "VideoFillB Alpha"),
    Register(14, "ROIFillAlpha"),
        HexField(0, 16, "ROIFill Alpha"),
    Register(15, "Status"),
        Field(0, 1, "FieldID"), Value(0, "Field0"), Value(1, "Field1"),
        Field(16, 11, "LineCount"),
    Register(16, "TimingPreset"),
        HexField(0, 24, "TimingPreset Offset"),
    Register(17, "VTotal"),
    Register(18, "SMPTEFramePulse"),
        HexField(0, 16, "SMPTEFramePulse pixelNumber"),
        HexField(16, 16, "SMPTEFramePulse LineNumber"),
    Register(63, "FrameBufferBase InputSelect"),
        InputSelectField(0, "InputSelect Source"), InputSelectValues(),
    VirtualRegister(0, "FrameBufferConfiguration"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 21, .fields = 37, .values = 50, .inputSelectFields = 1, .virtualRegisters = 1}));
// In Control the two numbers of a Field are its lowest bit and its width. Capture (1), Progressive
// (bit 6), ARGB8 (2 at bit 8), 74P25MHz (2 at bit 16) and Immediate (2 at bit 20) together give
// 0x220241. PixelFormat is eight bits wide but names just 0 to 31, so a reader of the word can
// meet a value without a name, as it can with 3 in Mode or 5 to 7 in PixelClock.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4FrameBufferBaseRegisterIndexTally);

} // namespace

// A lookup from value to name must not expect one answer: for 8b10bConvert, 0 yields both "Round"
// and "MSB". Halves also need care in VideoFID, where "High" sits in bits 0 to 15 and "Low" in
// bits 16 to 31. The fill colour spans two words, with blue and green in word 12 and red and alpha
// in word 13.
constexpr VLK4RegisterIndexTable cVLK4FrameBufferBaseRegisterIndex{cRows};
