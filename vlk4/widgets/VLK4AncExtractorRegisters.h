/*
 * Describes the extractor's registers as constant data: which word and bits each field occupies,
 * readable names for words and fields, and the default lists of ignored packet identifiers. Word
 * numbers are relative to the block, and the widget adds its own register offset. The widget
 * passes single fields to its read and write helpers and combines the masks of two fields when it
 * handles a whole word. The name tables repeat the field constants, so a changed layout has to
 * stay consistent across them.
 */
#pragma once

#include "vlk4/widgets/VLK4AncRegisterField.h"

#include <cstddef>

// The register layout of the ancillary data extractor, shared by both generations.
namespace VLK4AncExtractorRegisters
{

// Names for whole words, keyed by word number. The numbers jump from 26 to 62, so the position in
// the table is not the word number from there on.
inline constexpr VLK4AncRegisterWord cWords[] = {
    {0, "Control"},
    {1, "f1StartAddress"},
    {2, "f1EndAddress"},
    {3, "f2StartAddress"},
    {4, "f2EndAddress"},
    {5, "CutoffLine"},
    {6, "ByteCountCurrent"},
    {7, "ByteCountF1"},
    {8, "ByteCountF2"},
    {9, "VBlkgStart"},
    {10, "TotalLines"},
    {11, "FidLines"},
    {12, "PacketIgnore 1 4"},
    {13, "PacketIgnore 5 8"},
    {14, "PacketIgnore 9 12"},
    {15, "PacketIgnore 13 16"},
    {16, "PacketIgnore 17 20"},
    {17, "AnalogStartLine"},
    {18, "AnalogYCaptureEnableF1"},
    {19, "AnalogYCaptureEnableF2"},
    {20, "AnalogCCaptureEnableF1"},
    {21, "AnalogCCaptureEnableF2"},
    {22, "TwoFrameCadenceDetectorOutput"},
    {23, "TimeCodeControl"},
    {24, "TimeCodeDataLow"},
    {25, "TimeCodeDataHigh"},
    {26, "TimeCodeStatus"},
    {62, "AncExtractor SoftwareDebug"},
    {63, "AncExtractor InputSelect"},
};
// 27 words from 0 to 26 plus the two at 62 and 63.
static_assert(std::size(cWords) == 29);

// Each field is given as word, lowest bit and width in bits: {0, 12, 1} is bit 12 of word 0, mask
// 0x1000.
inline constexpr VLK4AncRegisterField cHancYEna{0, 0, 1};
inline constexpr VLK4AncRegisterField cVancYEna{0, 4, 1};
inline constexpr VLK4AncRegisterField cHancCEna{0, 8, 1};
inline constexpr VLK4AncRegisterField cVancCEna{0, 12, 1};
inline constexpr VLK4AncRegisterField cProgressive{0, 16, 1};
// Two bits wide, unlike the other control fields here, so it needs a value from 0 to 3 and not a
// flag.
inline constexpr VLK4AncRegisterField cSyncro{0, 24, 2};
// 1 stops the writes to memory.
inline constexpr VLK4AncRegisterField cMemWrites{0, 28, 1};
inline constexpr VLK4AncRegisterField cAnalogCaptureByte{0, 31, 1};
// Each region takes two full words, start and end, and the end is the address of the last byte
// inside the region.
inline constexpr VLK4AncRegisterField cF1StartAddress{1, 0, 32};
inline constexpr VLK4AncRegisterField cF1EndAddress{2, 0, 32};
inline constexpr VLK4AncRegisterField cF2StartAddress{3, 0, 32};
inline constexpr VLK4AncRegisterField cF2EndAddress{4, 0, 32};
// Line numbers take 11 bits, up to 2047, with one field in each half of the word.
inline constexpr VLK4AncRegisterField cCutoffLineF1{5, 0, 11};
inline constexpr VLK4AncRegisterField cCutoffLineF2{5, 16, 11};
// The count has 16 bits, so it reaches 65535 at most. Its overflow bit sits in the same word,
// which lets GetByteCount fetch both in one read.
inline constexpr VLK4AncRegisterField cByteCountCurrent{6, 0, 16};
inline constexpr VLK4AncRegisterField cOverflowCurrent{6, 28, 1};
inline constexpr VLK4AncRegisterField cByteCountF1{7, 0, 16};
inline constexpr VLK4AncRegisterField cOverflowF1{7, 28, 1};
inline constexpr VLK4AncRegisterField cByteCountF2{8, 0, 16};
inline constexpr VLK4AncRegisterField cOverflowF2{8, 28, 1};
// Field 2 in the low half: the raster set-up and its read-back agree on this order.
inline constexpr VLK4AncRegisterField cVBlkgStartF2{9, 0, 11};
inline constexpr VLK4AncRegisterField cVBlkgStartF1{9, 16, 11};
inline constexpr VLK4AncRegisterField cTotalLines{10, 0, 11};
// The high transition is in the lower half and the low transition in the upper half; WriteRaster
// packs them in this order.
inline constexpr VLK4AncRegisterField cFidHigh{11, 0, 11};
inline constexpr VLK4AncRegisterField cFidLow{11, 16, 11};
// The first of five consecutive words with four identifiers each. The widget reaches the others by
// adding 0 to 4 to this word number.
inline constexpr VLK4AncRegisterField cPacketIgnore1{12, 0, 32};
// Tied to cIgnoreListBytes: 5 words of 4 bytes are the 20 bytes that the widget packs and unpacks.
// Changing one without the other would run past the list or leave part of it out.
inline constexpr unsigned cPacketIgnoreWords = 5;
inline constexpr VLK4AncRegisterField cAnalogStartLineF1{17, 0, 11};
inline constexpr VLK4AncRegisterField cAnalogStartLineF2{17, 16, 11};
// Both luma words come before both chroma words, unlike the analog channel numbers, which go field
// by field.
inline constexpr VLK4AncRegisterField cAnalogYCaptureF1{18, 0, 32};
inline constexpr VLK4AncRegisterField cAnalogYCaptureF2{19, 0, 32};
inline constexpr VLK4AncRegisterField cAnalogCCaptureF1{20, 0, 32};
inline constexpr VLK4AncRegisterField cAnalogCCaptureF2{21, 0, 32};
// Two bits of one word, written separately by the two cadence signals.
inline constexpr VLK4AncRegisterField cCadenceFirstFrame{22, 0, 1};
inline constexpr VLK4AncRegisterField cCadenceSecondFrame{22, 4, 1};
inline constexpr VLK4AncRegisterField cTimeCodeExtractSelect{23, 0, 8};
// The two halves are separate words, so one register read cannot fetch both, as it can for a byte
// count and its overflow bit.
inline constexpr VLK4AncRegisterField cTimeCodeDataLow{24, 0, 32};
inline constexpr VLK4AncRegisterField cTimeCodeDataHigh{25, 0, 32};
// The status word holds two bytes, in bits 0 to 7 and 8 to 15, followed by two single flags.
inline constexpr VLK4AncRegisterField cTimeCodeDBB1{26, 0, 8};
inline constexpr VLK4AncRegisterField cTimeCodeDBB2{26, 8, 8};
inline constexpr VLK4AncRegisterField cTimeCodePresentAny{26, 16, 1};
inline constexpr VLK4AncRegisterField cTimeCodePresentSelect{26, 17, 1};
inline constexpr VLK4AncRegisterField cSoftwareDebug{62, 0, 32};
inline constexpr VLK4AncRegisterField cInputSelect{63, 0, 8};

// Pairs each field constant above with a name. The packet ignore list has one entry only, for its
// first word; the four words after it appear in cWords alone.
inline constexpr VLK4AncNamedField cFields[] = {
    {"HancYEna", cHancYEna},
    {"VancYEna", cVancYEna},
    {"HancCEna", cHancCEna},
    {"VancCEna", cVancCEna},
    {"Progressive", cProgressive},
    {"Syncro", cSyncro},
    {"MemWrites", cMemWrites},
    {"AnalogCaptureByte", cAnalogCaptureByte},
    {"f1StartAddress", cF1StartAddress},
    {"f1EndAddress", cF1EndAddress},
    {"f2StartAddress", cF2StartAddress},
    {"f2EndAddress", cF2EndAddress},
    {"CutoffLineF1", cCutoffLineF1},
    {"CutoffLineF2", cCutoffLineF2},
    {"ByteCountCurrent", cByteCountCurrent},
    {"OverflowCurrent", cOverflowCurrent},
    {"ByteCountF1", cByteCountF1},
    {"OverflowF1", cOverflowF1},
    {"ByteCountF2", cByteCountF2},
    {"OverflowF2", cOverflowF2},
    {"VBlkgStartF2", cVBlkgStartF2},
    {"VBlkgStartF1", cVBlkgStartF1},
    {"TotalLines", cTotalLines},
    {"FidHigh", cFidHigh},
    {"FidLow", cFidLow},
    {"PacketIgnore 1 4", cPacketIgnore1},
    {"AnalogStartLineF1", cAnalogStartLineF1},
    {"AnalogStartLineF2", cAnalogStartLineF2},
    {"AnalogYCaptureEnableF1", cAnalogYCaptureF1},
    {"AnalogYCaptureEnableF2", cAnalogYCaptureF2},
    {"AnalogCCaptureEnableF1", cAnalogCCaptureF1},
    {"AnalogCCaptureEnableF2", cAnalogCCaptureF2},
    {"CadenceFirstFrame", cCadenceFirstFrame},
    {"CadenceSecondFrame", cCadenceSecondFrame},
    {"TimeCodeControl ExtractSelect", cTimeCodeExtractSelect},
    {"TimeCodeDataLow", cTimeCodeDataLow},
    {"TimeCodeDataHigh", cTimeCodeDataHigh},
    {"TimeCodeStatus DBB1", cTimeCodeDBB1},
    {"TimeCodeStatus DBB2", cTimeCodeDBB2},
    {"TimeCodeStatus PresentAny", cTimeCodePresentAny},
    {"TimeCodeStatus PresentSelect", cTimeCodePresentSelect},
    {"AncExtractor SoftwareDebug", cSoftwareDebug},
    {"AncExtractor InputSelect", cInputSelect},
};

// The data identifiers of embedded audio, which the ancillary buffer leaves out: for SD the audio data,
// extended data and control packets of groups 1 to 4, for HD the audio data and control packets of groups
// 1 to 8. The second generation also leaves out C1. The rest of the 20 bytes is 0.
inline constexpr unsigned cIgnoreListBytes = 20;
// 12 identifiers are listed, and the language fills the other 8 bytes with 0. The full 20 bytes
// are copied out, so setting this list also overwrites the unused places with 0.
inline constexpr unsigned char cIgnoreSD[cIgnoreListBytes] = {0xFF, 0xFD, 0xFB, 0xF9, 0xFE, 0xFC,
                                                              0xFA, 0xF8, 0xEF, 0xEE, 0xED, 0xEC};
// 16 identifiers fill the first four register words, and the fifth word is 0.
inline constexpr unsigned char cIgnoreHD[cIgnoreListBytes] = {0xE7, 0xE6, 0xE5, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0,
                                                              0xA7, 0xA6, 0xA5, 0xA4, 0xA3, 0xA2, 0xA1, 0xA0};
// One more identifier than the first SD list, in the first byte of the fourth register word.
inline constexpr unsigned char cIgnoreSDV2[cIgnoreListBytes] = {0xFF, 0xFD, 0xFB, 0xF9, 0xFE, 0xFC, 0xFA,
                                                                0xF8, 0xEF, 0xEE, 0xED, 0xEC, 0xC1};
// The additional identifier is byte 16, so it lands in the lowest byte of the fifth register word.
inline constexpr unsigned char cIgnoreHDV2[cIgnoreListBytes] = {
    0xE7, 0xE6, 0xE5, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0, 0xA7, 0xA6, 0xA5, 0xA4, 0xA3, 0xA2, 0xA1, 0xA0, 0xC1};

} // namespace VLK4AncExtractorRegisters
