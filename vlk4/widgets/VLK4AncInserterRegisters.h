/*
 * Describes the inserter's registers as compile-time data, with no code that runs. One table names
 * the 32-bit words by offset, a set of constants places the bit fields inside those words as word,
 * lowest bit and width, and a second table pairs the same constants with printable names. Code
 * that writes a register takes its offset and shift from the constants, so a layout change is made
 * there and reaches both tables' users.
 */
#pragma once

#include "vlk4/widgets/VLK4AncRegisterField.h"

#include <cstddef>

// The register layout of the ancillary data inserter, shared by both generations.
namespace VLK4AncInserterRegisters
{

// Offsets run from 0 to 13 and then jump to 63, so an entry's index is not its register offset
// beyond the fourteenth entry.
inline constexpr VLK4AncRegisterWord cWords[] = {
    {0, "AncBytes"},
    {1, "Control"},
    {2, "f1StartAddress"},
    {3, "f2StartAddress"},
    {4, "VancFP HancFP"},
    {5, "ActiveStart"},
    {6, "HSize"},
    {7, "TotalLines"},
    {8, "FidLines"},
    {9, "PyldIDLines"},
    {10, "PyldIDBytes"},
    {11, "BlankCStartLines"},
    {12, "BlankCLinesField1"},
    {13, "BlankCLinesField2"},
    {63, "AncInserter InputSelect"},
};
// Adding or dropping a register stops the build here until the count is changed as well.
static_assert(std::size(cWords) == 15);

// Both byte counts share word 0, field 1 in the low half and field 2 in the high half, so one
// write can change the two together and neither count can exceed 65535.
inline constexpr VLK4AncRegisterField cAncBytesF1{0, 0, 16};
inline constexpr VLK4AncRegisterField cAncBytesF2{0, 16, 16};
// The on/off switches from here to cMemRead are single bits of word 1; a write of the whole word
// therefore touches every one of them.
inline constexpr VLK4AncRegisterField cHancY{1, 0, 1};
inline constexpr VLK4AncRegisterField cVancY{1, 4, 1};
inline constexpr VLK4AncRegisterField cHancC{1, 8, 1};
inline constexpr VLK4AncRegisterField cVancC{1, 12, 1};
inline constexpr VLK4AncRegisterField cPayloadIDY{1, 16, 1};
inline constexpr VLK4AncRegisterField cPayloadIDC{1, 17, 1};
inline constexpr VLK4AncRegisterField cPayloadIDf1{1, 20, 1};
inline constexpr VLK4AncRegisterField cPayloadIDf2{1, 21, 1};
inline constexpr VLK4AncRegisterField cProgressive{1, 24, 1};
// 0 reads packets from memory, 1 does not.
inline constexpr VLK4AncRegisterField cMemRead{1, 28, 1};
inline constexpr VLK4AncRegisterField cF1StartAddress{2, 0, 32};
inline constexpr VLK4AncRegisterField cF2StartAddress{3, 0, 32};
// The porches differ in width: 10 bits end at 1023 samples, 11 bits at 2047.
inline constexpr VLK4AncRegisterField cHancFP{4, 0, 10};
inline constexpr VLK4AncRegisterField cVancFP{4, 16, 11};
inline constexpr VLK4AncRegisterField cF1ActiveStart{5, 0, 11};
inline constexpr VLK4AncRegisterField cF2ActiveStart{5, 16, 11};
inline constexpr VLK4AncRegisterField cHActive{6, 0, 12};
inline constexpr VLK4AncRegisterField cHTotal{6, 16, 12};
inline constexpr VLK4AncRegisterField cTotalLines{7, 0, 11};
inline constexpr VLK4AncRegisterField cFidHigh{8, 0, 11};
inline constexpr VLK4AncRegisterField cFidLow{8, 16, 11};
inline constexpr VLK4AncRegisterField cPyldIDf1Line{9, 0, 11};
inline constexpr VLK4AncRegisterField cPyldIDf2Line{9, 16, 11};
inline constexpr VLK4AncRegisterField cPyldIDBytes{10, 0, 32};
inline constexpr VLK4AncRegisterField cCStartField1{11, 0, 11};
inline constexpr VLK4AncRegisterField cCStartField2{11, 16, 11};
inline constexpr VLK4AncRegisterField cBlankCLinesField1{12, 0, 32};
inline constexpr VLK4AncRegisterField cBlankCLinesField2{13, 0, 32};
inline constexpr VLK4AncRegisterField cInputSelect{63, 0, 8};

// A field constant added above needs its own entry here to be found by name.
inline constexpr VLK4AncNamedField cFields[] = {
    {"AncBytesF1", cAncBytesF1},
    {"AncBytesF2", cAncBytesF2},
    {"HancY", cHancY},
    {"VancY", cVancY},
    {"HancC", cHancC},
    {"VancC", cVancC},
    {"PayloadIDY", cPayloadIDY},
    {"PayloadIDC", cPayloadIDC},
    {"PayloadIDf1", cPayloadIDf1},
    {"PayloadIDf2", cPayloadIDf2},
    {"Progressive", cProgressive},
    {"MemRead", cMemRead},
    {"f1StartAddress", cF1StartAddress},
    {"f2StartAddress", cF2StartAddress},
    {"HancFP", cHancFP},
    {"VancFP", cVancFP},
    {"F1ActiveStart", cF1ActiveStart},
    {"F2ActiveStart", cF2ActiveStart},
    {"HActive", cHActive},
    {"HTotal", cHTotal},
    {"TotalLines", cTotalLines},
    {"FidHigh", cFidHigh},
    {"FidLow", cFidLow},
    {"PyldIDf1Line", cPyldIDf1Line},
    {"PyldIDf2Line", cPyldIDf2Line},
    {"PyldIDBytes", cPyldIDBytes},
    {"CStartField1", cCStartField1},
    {"CStartField2", cCStartField2},
    {"BlankCLinesField1", cBlankCLinesField1},
    {"BlankCLinesField2", cBlankCLinesField2},
    {"AncInserter InputSelect", cInputSelect},
};

// The payload identifier always goes into the luma stream of both fields; a 3G level A raster carries it
// in the chroma stream as well.
inline constexpr unsigned cPayloadIDMask = 0x330000;
// These are bits 16, 17, 20 and 21 of the control word. The other value lacks only bit 17,
// cPayloadIDC, which the mask still covers, so a masked write also clears a chroma bit left by an
// earlier 3G level A raster.
inline constexpr unsigned cPayloadID3Ga = 0x330000;
inline constexpr unsigned cPayloadIDOther = 0x310000;

} // namespace VLK4AncInserterRegisters
