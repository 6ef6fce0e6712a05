/*
 * Lists the decoder's registers in four blocks, starting at 0, 16, 32 and 48, with unlisted
 * numbers between them. The first block is an indirect access port with control, address, write
 * data, read data and a busy bit. The second covers the stream input and the current frames, and
 * the third the video output, whose control word mixes single-bit flags with wider state fields. A
 * register without field rows is one whose word is not broken down here. Assertions check the rows
 * during compilation, and the table is then built from them.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The JPEG 2000 decoder core's bridge, stream input and video output; "FrameLengthBase" is the first
// word of the per-slot input queue.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "OPBControl"),
        Field(0, 1, "OPBControl RNW"),
        Field(31, 1, "OPBControl Reset"),
    Register(1, "OPBAddress"),
    Register(2, "OPBWriteData"),
    Register(3, "OPBReadData"),
    Register(4, "OPBStatus"),
        Field(0, 1, "OPBStatus Busy"),
    Register(16, "StreamInputControl"),
    Register(17, "StreamInputAddress"),
    Register(18, "StreamInputSize"),
    Register(19, "CurrentInputFrame"),
    Register(20, "CurrentOutputFrame"),
    Register(32, "VideoOutputControl"),
        Field(0, 1, "VideoOutputControl InitMemRead"),
        Field(1, 1, "VideoOutputControl PrerollMemRead"),
        Field(2, 1, "VideoOutputControl PlayMemRead"),
        Field(3, 1, "VideoOutputControl PauseMemRead"),
        Field(4, 1, "VideoOutputControl FirstLineReady"),
        Field(5, 1, "VideoOutputControl StartPlayAck"),
        Field(6, 1, "VideoOutputControl CsDataReady"),
        Field(7, 1, "VideoOutputControl InFifoEmpty"),
        Field(8, 1, "VideoOutputControl InFifoRe"),
        Field(9, 1, "VideoOutputControl VoutAf"),
        Field(10, 1, "VideoOutputControl IifcReady"),
        Field(11, 1, "VideoOutputControl IifcStreamDone"),
        Field(12, 2, "VideoOutputControl RegSync"), Value(1, "RegSync Frame"), Value(2, "RegSync Immediate"),
            Value(3, "RegSync FramePulse"),
        Field(14, 1, "VideoOutputControl InitIpx2Video"),
        Field(15, 1, "VideoOutputControl InitInputFifo"),
        Field(16, 1, "VideoOutputControl CsDataRequest"),
        Field(17, 1, "VideoOutputControl StartPlay"),
        Field(18, 1, "VideoOutputControl Vpm3Reset"),
        Field(24, 4, "VideoOutputControl NextState"),
        Field(28, 4, "VideoOutputControl PlayerState"),
    Register(33, "VideoOutputMode"),
        Field(0, 2, "VideoOutputMode ModeSelect"), Value(0, "ModeSelect 2kMono"),
            Value(1, "ModeSelect 2kStereo"), Value(2, "ModeSelect 4kMono"),
    Register(34, "VideoOutputPixelClock"),
        Field(0, 3, "VideoOutputPixelClock ClockSelect"), Value(0, "ClockSelect 27MHz"),
            Value(1, "ClockSelect 74MHz"), Value(3, "ClockSelect 148MHz"),
    Register(35, "VideoOutputDispHActive"),
    Register(36, "VideoOutputDispHTotal"),
    Register(37, "VideoOutputDispF1ActiveStart"),
    Register(38, "VideoOutputDispF1ActiveEnd"),
    Register(48, "FrameLengthBase"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 18, .fields = 25, .values = 9, .inputSelectFields = 0, .virtualRegisters = 0}));
// The gaps in numbering do not enter the totals checked above: the four blocks hold 5, 5, 7 and 1
// registers, which gives 18. This comparison adds a tally kept outside the file.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4IntopixJP2KDecRegisterIndexTally);

} // namespace

// Not every code a field can hold has a name: RegSync has none for 0, ModeSelect none for 3 and
// ClockSelect none for 2. In VideoOutputControl, RegSync FramePulse with StartPlay set is 3 << 12
// plus 1 << 17, or 0x00023000.
constexpr VLK4RegisterIndexTable cVLK4IntopixJP2KDecRegisterIndex{cRows};
