/*
 * Names the inserter's registers, their bit ranges and the codes of those bits in one constexpr
 * row list, which is checked at compile time and then wrapped in a table. A field's first number
 * is its lowest bit and the second its width, and many words pair a field 1 or F1 entry in the low
 * half with a field 2 or F2 entry in the high half. Codes need not be contiguous: the sampling
 * names leave out 7 and 11 to 13, so a lookup must match the code and not use it as an index.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The ancillary-data inserter, both generations. "PyldIDBytes" describes the payload identifier twice
// on the same bits: as whole bytes around the decoded fields; the channel's names sit on the two-bit view.
// "MemRead" turns the reads on at 0.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "AncBytes"),
        HexField(0, 16, "AncBytesF1"),
        HexField(16, 16, "AncBytesF2"),
    Register(1, "Control"),
        Field(0, 1, "HancY"), Value(0, "Disable"), Value(1, "Enable"),
        Field(4, 1, "VancY"), Value(0, "Disable"), Value(1, "Enable"),
        Field(8, 1, "HancC"), Value(0, "Disable"), Value(1, "Enable"),
        Field(12, 1, "VancC"), Value(0, "Disable"), Value(1, "Enable"),
        Field(16, 1, "PayloadIDY"), Value(0, "Disable"), Value(1, "Enable"),
        Field(17, 1, "PayloadIDC"), Value(0, "Disable"), Value(1, "Enable"),
        Field(20, 1, "PayloadIDf1"), Value(0, "Disable"), Value(1, "Enable"),
        Field(21, 1, "PayloadIDf2"), Value(0, "Disable"), Value(1, "Enable"),
        Field(24, 1, "Progressive"), Value(0, "Interlaced"), Value(1, "Progressive"),
        Field(28, 1, "MemRead"), Value(0, "Enable"), Value(1, "Disable"),
    Register(2, "f1StartAddress"),
    Register(3, "f2StartAddress"),
    Register(4, "VancFP HancFP"),
        Field(0, 10, "HancFP"),
        Field(16, 11, "VancFP"),
    Register(5, "ActiveStart"),
        Field(0, 11, "F1ActiveStart"),
        Field(16, 11, "F2ActiveStart"),
    Register(6, "HSize"),
        Field(0, 12, "HActive"),
        Field(16, 12, "HTotal"),
    Register(7, "TotalLines"),
        Field(0, 11, "TotalLines"),
    Register(8, "FidLines"),
        Field(0, 11, "FidHigh"),
        Field(16, 11, "FidLow"),
    Register(9, "PyldIDLines"),
        Field(0, 11, "PyldIDf1Line"),
        Field(16, 11, "PyldIDf2Line"),
    Register(10, "PyldIDBytes"),
        Field(0, 8, "PyldIDByte1"), Value(129, "259MSingle"), Value(130, "259MDual"), Value(131, "347M"),
            Value(132, "292 720"), Value(133, "292 1080"), Value(134, "349M"), Value(135, "372"),
            Value(136, "425 720 A"), Value(137, "425 1080 A"), Value(138, "425 372MDual B"),
            Value(139, "425 2x720 B"), Value(140, "425 2x1080 B"), Value(141, "425 2xSD B"),
        Field(8, 4, "PyldIDFrameRate"), Value(2, "2398"), Value(3, "2400"), Value(4, "4795"),
            Value(5, "2500"), Value(6, "2997"), Value(7, "3000"), Value(8, "4800"), Value(9, "5000"),
            Value(10, "5994"), Value(11, "6000"),
        Field(14, 1, "PyldIDProgPicture"), Value(0, "Interlaced"), Value(1, "Progressive"),
        Field(15, 1, "PyldIDProgTx"), Value(0, "Interlaced"), Value(1, "Progressive"),
        Field(16, 4, "PyldIDSampling"), Value(0, "YUV 422"), Value(1, "YUV 444"), Value(2, "GBR 444"),
            Value(3, "YUV 420"), Value(4, "YUVA 4224"), Value(5, "YUVA 4444"), Value(6, "GBRA 4444"),
            Value(8, "YUVD 4224"), Value(9, "YUVD 4444"), Value(10, "GBRD 4444"), Value(14, "XYZ 444"),
        Field(23, 1, "PyldIDAspectRatio"), Value(0, "4x3"), Value(1, "16x9"),
        Field(24, 2, "PyldIDBitDepth"), Value(0, "8"), Value(1, "10"), Value(2, "12"),
        Field(29, 3, "PyldIDChannelID 8"),
        Field(30, 2, "PyldIDChannelID"), Value(0, "Ch1"), Value(1, "Ch2"), Value(2, "Ch3"), Value(3, "Ch4"),
            Value(4, "Ch5"), Value(5, "Ch6"), Value(6, "Ch7"), Value(7, "Ch8"),
        Field(8, 8, "PyldIDByte2"),
        Field(16, 8, "PyldIDByte3"),
        Field(24, 8, "PyldIDByte4"),
    Register(11, "BlankCStartLines"),
        Field(0, 11, "CStartField1"),
        Field(16, 11, "CStartField2"),
    Register(12, "BlankCLinesField1"),
        HexField(0, 32, "CLinesField1"),
    Register(13, "BlankCLinesField2"),
        HexField(0, 32, "CLinesField2"),
    Register(63, "AncInserter InputSelect"),
        InputSelectField(0, "InputSelect"), InputSelectValues(),
    VirtualRegister(0, "AncConfiguration"),
    VirtualRegister(16, "VideoConfiguration"),
    VirtualRegister(32, "SDITransport"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 18, .fields = 40, .values = 71, .inputSelectFields = 1, .virtualRegisters = 3}));
// The 18 registers above include the 3 virtual ones, and the 40 fields include the input select,
// whose shared values are not part of the 71. The overlapping views in "PyldIDBytes" count as
// separate fields, 12 in that one word. As an example of the overlap, a second byte of 0xC9 is
// also read as frame rate code 9, "5000", from its low four bits, with both progressive bits, 14
// and 15, set.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AncInserterRegisterIndexTally);

} // namespace

// The rows have static storage, so this constexpr table can be built from them whether it refers
// to them or copies them. It comes after the static checks, so a failing count or tally shows up
// as a build error.
constexpr VLK4RegisterIndexTable cVLK4AncInserterRegisterIndex{cRows};
