/*
 * Lists the ProRes decoder's registers in one array: capabilities and control first, then four DCT
 * units, then video timing, and last a virtual register for the codec configuration. The DCT units
 * repeat one layout at a stride of two registers, so unit n has its slice range at 2n + 1 and its
 * control at 2n + 2; unit 3 is at 7 and 8. A change to the layout of one unit therefore has to be
 * repeated by hand in the other three. Each slice number is 13 bits wide and reaches 8191, with
 * the start in the low half and the end in the high half.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The ProRes decoder.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Capabilities"),
        Field(0, 8, "Capabilities ApiRevision"),
        Field(8, 8, "Capabilities WidgetRevision"),
        Field(16, 1, "Capabilities CanDoQuad"),
        Field(20, 1, "Capabilities CanDoHighRate"),
    Register(1, "ControlStatus"),
        Field(0, 1, "ControlStatus BitstreamError"),
        Field(4, 1, "ControlStatus BitstreamMemEnable"), Value(0, "BitstreamMemEnable False"),
            Value(1, "BitstreamMemEnable True"),
        Field(8, 1, "ControlStatus DecEngineMemEnable"), Value(0, "DecEngineMemEnable False"),
            Value(1, "DecEngineMemEnable True"),
        Field(12, 1, "ControlStatus ProgressiveVideoOut"), Value(0, "ProgressiveVideoOut False"),
            Value(1, "ProgressiveVideoOut True"),
        Field(16, 1, "ControlStatus 444Encoding"), Value(0, "444Encoding False"),
            Value(1, "444Encoding True"),
        Field(20, 1, "ControlStatus HighRateEnable"), Value(0, "HighRateEnable False"),
            Value(1, "HighRateEnable True"),
        Field(24, 1, "ControlStatus YUVColorSpace"), Value(0, "YUVColorSpace 709"),
            Value(1, "YUVColorSpace 608"),
    Register(2, "FrameAddress"),
    Register(3, "DCT1Slice"),
        Field(0, 13, "DCT1Slice StartSliceNumber"),
        Field(16, 13, "DCT1Slice EndSliceNumber"),
    Register(4, "DCT1Control"),
        Field(0, 1, "DCT1Control MemoryEnable"),
        Field(4, 1, "DCT1Control StartHalfSlice"),
        Field(8, 1, "DCT1Control EndHalfSlice"),
        Field(12, 4, "DCT1Control Field1Repeats"),
        Field(16, 5, "DCT1Control SliceLinePitch"),
        Field(24, 6, "DCT1Control SliceLineIncrement"),
    Register(5, "DCT2Slice"),
        Field(0, 13, "DCT2Slice StartSliceNumber"),
        Field(16, 13, "DCT2Slice EndSliceNumber"),
    Register(6, "DCT2Control"),
        Field(0, 1, "DCT2Control MemoryEnable"),
        Field(4, 1, "DCT2Control StartHalfSlice"),
        Field(8, 1, "DCT2Control EndHalfSlice"),
        Field(12, 4, "DCT2Control Field1Repeats"),
        Field(16, 5, "DCT2Control SliceLinePitch"),
        Field(24, 6, "DCT2Control SliceLineIncrement"),
    Register(7, "DCT3Slice"),
        Field(0, 13, "DCT3Slice StartSliceNumber"),
        Field(16, 13, "DCT3Slice EndSliceNumber"),
    Register(8, "DCT3Control"),
        Field(0, 1, "DCT3Control MemoryEnable"),
        Field(4, 1, "DCT3Control StartHalfSlice"),
        Field(8, 1, "DCT3Control EndHalfSlice"),
        Field(12, 4, "DCT3Control Field1Repeats"),
        Field(16, 5, "DCT3Control SliceLinePitch"),
        Field(24, 6, "DCT3Control SliceLineIncrement"),
    Register(9, "DCT4Slice"),
        Field(0, 13, "DCT4Slice StartSliceNumber"),
        Field(16, 13, "DCT4Slice EndSliceNumber"),
    Register(10, "DCT4Control"),
        Field(0, 1, "DCT4Control MemoryEnable"),
        Field(4, 1, "DCT4Control StartHalfSlice"),
        Field(8, 1, "DCT4Control EndHalfSlice"),
        Field(12, 4, "DCT4Control Field1Repeats"),
        Field(16, 5, "DCT4Control SliceLinePitch"),
        Field(24, 6, "DCT4Control SliceLineIncrement"),
    Register(11, "VideoTimingPhase"),
        HexField(0, 16, "VideoTimingPhase HPhase"),
        HexField(16, 16, "VideoTimingPhase VPhase"),
    Register(12, "VideoTimingMode"),
        Field(12, 3, "VideoTimingMode HCadence"),
    Register(13, "VideoTimingHParams"),
        HexField(0, 16, "VideoTimingHParams TotalWidth"),
        HexField(16, 16, "VideoTimingHParams ActiveWidth"),
    Register(14, "VideoTimingVParams"),
        HexField(0, 16, "VideoTimingVParams TotalHeight"),
    Register(15, "VideoTimingVBlankStart"),
        HexField(0, 16, "VideoTimingVBlankStart Field2Line"),
    Register(16, "VideoTimingVBlankEnd"),
        HexField(0, 16, "VideoTimingVBlankEnd Field2Line"),
        HexField(16, 16, "VideoTimingVBlankEnd Field1Line"),
    Register(17, "VideoTimingFieldID"),
        HexField(0, 16, "VideoTimingFieldID Field2Line"),
        HexField(16, 16, "VideoTimingFieldID Field1Line"),
    VirtualRegister(0, "CodecConfiguration"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 19, .fields = 54, .values = 12, .inputSelectFields = 0, .virtualRegisters = 1}));
// The counts before this line follow from the repetition: each DCT unit adds 2 registers and 8
// fields, so the four make 8 registers and 32 of the 54 fields. The 12 values are six False/True
// or colour space pairs in ControlStatus, whose BitstreamError bit has no named values. Registers
// 0 to 17 make 18, and the virtual one brings the total to 19. A fifth unit would raise the totals
// to 21 registers and 62 fields.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ProResDecoderRegisterIndexTally);

} // namespace

// Field positions in this table are bit offsets within a register word. For VideoTimingHParams, a
// total width of 2200 and an active width of 1920 pack to 0x07800898, the active width being in
// the high half. A slice register for slices 5 to 20 holds 0x00140005.
constexpr VLK4RegisterIndexTable cVLK4ProResDecoderRegisterIndex{cRows};
