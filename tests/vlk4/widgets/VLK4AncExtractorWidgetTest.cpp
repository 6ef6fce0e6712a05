// The ancillary data extractor blocks: their register layout, the second generation through the driver
// on a simulated Trivak Ultra (raster, analog capture lines, regions and their frame-track tasks run by
// the driver's register-sequence engine on the board's manual clock), and the first generation on a
// Dravine made over a simulated device's transport.

#include "vlk4/widgets/VLK4AncExtractorWidget.h"
#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimSequenceClock.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4AncBlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/common/VLK4AncBufferConfiguration.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4LocalIO.h"
#include "vlk4/widgets/VLK4AncExtractorRegisters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The Trivak Ultra's extractor block and its virtual registers (feature table).
constexpr uint32_t kBlock = 2624;
// Full-width mask, used as the expected mask of 32-bit fields, as the enable word with its whole
// 32-line window set, and to fill the mask members of the expected sequence tasks.
constexpr uint32_t kAll = 0xFFFFFFFF;

// Both tables are compared entry by entry and in order, so moving an entry in the register header
// fails here just as a changed position or name does. The word numbers jump from 26 to 62.
TEST(VLK4AncExtractorLayoutTest, TheTwentyNineRegistersAndTheirFields)
{
    struct Word
    {
        unsigned word;
        const char* name;
    };
    const Word words[] = {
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
    // A fatal check, because the loop below indexes both tables with the length of the local one;
    // a shorter table in the header would be read past its end.
    ASSERT_EQ(std::size(words), std::size(VLK4AncExtractorRegisters::cWords));
    for (size_t i = 0; i < std::size(words); i++)
    {
        EXPECT_EQ(words[i].word, VLK4AncExtractorRegisters::cWords[i].word) << i;
        EXPECT_STREQ(words[i].name, VLK4AncExtractorRegisters::cWords[i].name) << i;
    }

    struct Field
    {
        const char* name;
        unsigned word, shift, width;
        // Written out by hand rather than computed from shift and width, so that Mask() is checked
        // against an independent value.
        uint32_t mask;
    };
    // Each mask is width ones moved up by shift: CutoffLineF2 has width 11 and shift 16, so 0x7FF
    // becomes 0x7FF0000. Fields of width 32 must give all ones, a case where shifting a 32-bit one
    // by the width would be undefined. Of the five ignore words, the first alone has a field
    // entry.
    const Field fields[] = {
        {"HancYEna", 0, 0, 1, 0x1},
        {"VancYEna", 0, 4, 1, 0x10},
        {"HancCEna", 0, 8, 1, 0x100},
        {"VancCEna", 0, 12, 1, 0x1000},
        {"Progressive", 0, 16, 1, 0x10000},
        {"Syncro", 0, 24, 2, 0x3000000},
        {"MemWrites", 0, 28, 1, 0x10000000},
        {"AnalogCaptureByte", 0, 31, 1, 0x80000000},
        {"f1StartAddress", 1, 0, 32, kAll},
        {"f1EndAddress", 2, 0, 32, kAll},
        {"f2StartAddress", 3, 0, 32, kAll},
        {"f2EndAddress", 4, 0, 32, kAll},
        {"CutoffLineF1", 5, 0, 11, 0x7FF},
        {"CutoffLineF2", 5, 16, 11, 0x7FF0000},
        {"ByteCountCurrent", 6, 0, 16, 0xFFFF},
        {"OverflowCurrent", 6, 28, 1, 0x10000000},
        {"ByteCountF1", 7, 0, 16, 0xFFFF},
        {"OverflowF1", 7, 28, 1, 0x10000000},
        {"ByteCountF2", 8, 0, 16, 0xFFFF},
        {"OverflowF2", 8, 28, 1, 0x10000000},
        {"VBlkgStartF2", 9, 0, 11, 0x7FF},
        {"VBlkgStartF1", 9, 16, 11, 0x7FF0000},
        {"TotalLines", 10, 0, 11, 0x7FF},
        {"FidHigh", 11, 0, 11, 0x7FF},
        {"FidLow", 11, 16, 11, 0x7FF0000},
        {"PacketIgnore 1 4", 12, 0, 32, kAll},
        {"AnalogStartLineF1", 17, 0, 11, 0x7FF},
        {"AnalogStartLineF2", 17, 16, 11, 0x7FF0000},
        {"AnalogYCaptureEnableF1", 18, 0, 32, kAll},
        {"AnalogYCaptureEnableF2", 19, 0, 32, kAll},
        {"AnalogCCaptureEnableF1", 20, 0, 32, kAll},
        {"AnalogCCaptureEnableF2", 21, 0, 32, kAll},
        {"CadenceFirstFrame", 22, 0, 1, 0x1},
        {"CadenceSecondFrame", 22, 4, 1, 0x10},
        {"TimeCodeControl ExtractSelect", 23, 0, 8, 0xFF},
        {"TimeCodeDataLow", 24, 0, 32, kAll},
        {"TimeCodeDataHigh", 25, 0, 32, kAll},
        {"TimeCodeStatus DBB1", 26, 0, 8, 0xFF},
        {"TimeCodeStatus DBB2", 26, 8, 8, 0xFF00},
        {"TimeCodeStatus PresentAny", 26, 16, 1, 0x10000},
        {"TimeCodeStatus PresentSelect", 26, 17, 1, 0x20000},
        {"AncExtractor SoftwareDebug", 62, 0, 32, kAll},
        {"AncExtractor InputSelect", 63, 0, 8, 0xFF},
    };
    ASSERT_EQ(std::size(fields), std::size(VLK4AncExtractorRegisters::cFields));
    for (size_t i = 0; i < std::size(fields); i++)
    {
        const VLK4AncNamedField& got = VLK4AncExtractorRegisters::cFields[i];
        // Names the field in each failure message below, since the loop index alone would not
        // identify it.
        SCOPED_TRACE(fields[i].name);
        EXPECT_STREQ(fields[i].name, got.name);
        EXPECT_EQ(fields[i].word, got.field.word);
        EXPECT_EQ(fields[i].shift, got.field.shift);
        EXPECT_EQ(fields[i].width, got.field.width);
        EXPECT_EQ(fields[i].mask, got.field.Mask());
    }
}

// The lists come from default-constructed widgets with no device behind them. Each has twenty
// entries, four for each of the five ignore words, with unused entries zero. The second generation
// differs from the first by 0xC1 in the first free entry.
TEST(VLK4AncExtractorLayoutTest, TheDefaultIgnoreListsOfBothGenerations)
{
    VLK4AncExtractorWidget first;
    VLK4AncExtractorV2Widget second;
    // The arrays are left uninitialised, so comparing all twenty bytes also shows that the getters
    // write the zero tail and not just the used entries.
    unsigned char sd1[20];
    unsigned char hd1[20];
    unsigned char sd2[20];
    unsigned char hd2[20];
    ASSERT_EQ(2, first.GetDefaultPacketIgnoreDIDsSD(sd1));
    ASSERT_EQ(2, first.GetDefaultPacketIgnoreDIDsHD(hd1));
    ASSERT_EQ(2, second.GetDefaultPacketIgnoreDIDsSD(sd2));
    ASSERT_EQ(2, second.GetDefaultPacketIgnoreDIDsHD(hd2));
    const std::vector<unsigned char> sd = {0xFF, 0xFD, 0xFB, 0xF9, 0xFE, 0xFC, 0xFA, 0xF8, 0xEF, 0xEE,
                                           0xED, 0xEC, 0,    0,    0,    0,    0,    0,    0,    0};
    const std::vector<unsigned char> hd = {0xE7, 0xE6, 0xE5, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0, 0xA7, 0xA6,
                                           0xA5, 0xA4, 0xA3, 0xA2, 0xA1, 0xA0, 0,    0,    0,    0};
    // The SD list uses entries 0 to 11, so 0xC1 goes to index 12; the HD list uses 0 to 15, so it
    // goes to index 16. Packed by four, these are the low bytes of words 15 and 16, which the
    // source tests check.
    std::vector<unsigned char> sdC1 = sd;
    sdC1[12] = 0xC1;
    std::vector<unsigned char> hdC1 = hd;
    hdC1[16] = 0xC1;
    EXPECT_EQ(sd, std::vector<unsigned char>(sd1, sd1 + 20));
    EXPECT_EQ(hd, std::vector<unsigned char>(hd1, hd1 + 20));
    EXPECT_EQ(sdC1, std::vector<unsigned char>(sd2, sd2 + 20));
    EXPECT_EQ(hdC1, std::vector<unsigned char>(hd2, hd2 + 20));
    // A null output array is refused with -6, where 2 is the success status.
    EXPECT_EQ(-6, first.GetDefaultPacketIgnoreDIDsSD(nullptr));
}

// Ties the on-board fixture to the second-generation extractor at kBlock. Word(n) in the tests
// then reads the register at kBlock + n, the same one that Poke(kBlock + n) sets.
class VLK4AncExtractorV2WidgetTest : public VLK4AncBlockOnBoardTest<VLK4AncExtractorV2Widget>
{
protected:
    VLK4AncExtractorV2WidgetTest() : VLK4AncBlockOnBoardTest(VLK4_WidgetType_AncExtractor, kBlock) {}
};

TEST_F(VLK4AncExtractorV2WidgetTest, AProgressiveSourceHasEqualBlankingHalvesAndFieldIdLinesOfOne)
{
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080p_2500));
    // 1125 lines, active 42 to 1121: blanking starts on line 1122 in both halves.
    EXPECT_EQ(0x00010001u, Word(11));
    // Field 1's line is in the upper half and field 2's in the lower; a progressive raster gives
    // both the same value.
    EXPECT_EQ((1122u << 16) | 1122u, Word(9));
    EXPECT_EQ(1125u, Word(10));
    EXPECT_EQ(0x10000u, Word(0) & 0x10000);
    // The cutoff is the last active line, one before the blanking start of 1122.
    EXPECT_EQ(1121u, Word(5) & 0x7FF);
    // The HD list with C1, packed four to a word with the first in the low byte.
    EXPECT_EQ(0xE4E5E6E7u, Word(12));
    // Entries 4 to 7 are E3, E2, E1 and E0, so E3 lands in the low byte and the word reads in
    // reverse order of the list.
    EXPECT_EQ(0xE0E1E2E3u, Word(13));
    // The sixteen HD entries fill words 12 to 15, which leaves C1 alone in the low byte of word
    // 16.
    EXPECT_EQ(0x000000C1u, Word(16));
    // The analog window starts no earlier than line 2.
    EXPECT_EQ((2u << 16) | 2u, Word(17));

    // The records are kept in the virtual registers and read back.
    VLK4VideoConfiguration configuration;
    // The source was set with a null transport, so what comes back is the transport the widget
    // derived from the format: automatic map, unknown link.
    VLK4SDITransport transport;
    ASSERT_EQ(2, mBlock->GetSourceConfiguration(&configuration, &transport));
    // Starts as Unknown so that a getter that left it untouched would fail the comparison.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
    EXPECT_EQ(VLK4SDITransport(VLK4_VideoFormat_1920x1080p_2500, VLK4_TransportMap_Automatic,
                               VLK4_TransportLink_Unknown),
              transport);
}

TEST_F(VLK4AncExtractorV2WidgetTest, AnInterlacedSourceWrapsTheLowFieldIdLine)
{
    // 1080i: the field ID rises on line 564 and falls back to field 1 on line 1, each written as the
    // line before.
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080i_2997));
    // The rise is 564 - 1 = 563 in the low half. The fall is 1 - 1 = 0, which is no line, so it
    // wraps to the last line of the frame, 1125, in the high half.
    EXPECT_EQ((1125u << 16) | 563u, Word(11));
    EXPECT_EQ(0u, Word(0) & 0x10000);
    // SD NTSC: the low transition on line 4 is line 3.
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_720x486i_2997));
    // Here 4 - 1 = 3 needs no wrap, so the wrap depends on the line and not on the source being
    // interlaced.
    EXPECT_EQ(3u, Word(11) >> 16);
    EXPECT_EQ(525u, Word(10));
    // The SD list.
    EXPECT_EQ(0xF9FBFDFFu, Word(12));
    // The twelve SD entries fill words 12 to 14 and C1 follows in word 15. The HD list would have
    // A3, A2, A1 and A0 there, so the change of source has to rewrite the whole list.
    EXPECT_EQ(0x000000C1u, Word(15));
}

// An enable word has one bit for each of the 32 lines from the field's start line, so a line's bit
// is line minus start. Set replaces the word, while Add merges into it. Channel 0 uses word 18,
// channel 1 word 20 and channel 3 word 21.
TEST_F(VLK4AncExtractorV2WidgetTest, AnalogCaptureLinesKeepToTheirWindow)
{
    ASSERT_EQ(2, mBlock->SetAnalogStartLineField1(10));
    // A last line of 0 means the first line alone: 21 - 10 gives bit 11.
    ASSERT_EQ(2, mBlock->SetAnalogCaptureLines(0, 21, 0));
    EXPECT_EQ(1u << 11, Word(18));
    // Lines 5 to 45: only 10 to 41 are in the window.
    ASSERT_EQ(2, mBlock->SetAnalogCaptureLines(1, 5, 45));
    // Lines outside 10 to 41 are dropped without an error. The 32 that remain fill the word.
    EXPECT_EQ(kAll, Word(20));
    // Set accepts line 1, Add does not.
    EXPECT_EQ(2, mBlock->SetAnalogCaptureLines(0, 1, 0));
    EXPECT_EQ(0u, Word(18));
    Registers().Poke(kBlock + 18, 0x4);
    EXPECT_EQ(-4, mBlock->AddAnalogCaptureLines(0, 1, 12));
    EXPECT_EQ(0x4u, Word(18));
    ASSERT_EQ(2, mBlock->AddAnalogCaptureLines(0, 10, 11));
    EXPECT_EQ(0x7u, Word(18));
    // Field 2's channels count from field 2's start line.
    ASSERT_EQ(2, mBlock->SetAnalogStartLineField2(300));
    ASSERT_EQ(2, mBlock->SetAnalogCaptureLines(3, 301, 302));
    // 301 - 300 and 302 - 300 give bits 1 and 2, so 0x6.
    EXPECT_EQ(0x6u, Word(21));

    struct Bad
    {
        unsigned channel, first, last;
    };
    // A last line before the first one, then channel numbers beyond the highest valid one, 3. Set
    // and Add must refuse them alike.
    const Bad bad[] = {{0, 20, 19}, {4, 20, 0}, {7, 20, 21}};
    // A known pattern in field 2's Y enable word, to show that none of the refused calls writes
    // there.
    Registers().Poke(kBlock + 19, 0x1234);
    for (const Bad& b : bad)
    {
        EXPECT_EQ(-4, mBlock->SetAnalogCaptureLines(b.channel, b.first, b.last));
        EXPECT_EQ(-4, mBlock->AddAnalogCaptureLines(b.channel, b.first, b.last));
    }
    EXPECT_EQ(0x1234u, Word(19));
    EXPECT_EQ(-4, mBlock->SetAnalogStartLineField1(1));
    // This method returns the mask itself and has no status to return, so an unknown channel gives
    // an empty mask.
    EXPECT_EQ(0u, mBlock->MakeAnalogCaptureEnables(4, 10, 20));
}

TEST_F(VLK4AncExtractorV2WidgetTest, EnableRegionsAndByteCounts)
{
    // Bit 28 works in reverse: set, it holds extraction off. It is set first so that enabling has
    // something to clear.
    Registers().Poke(kBlock + 0, 0x10000000);
    ASSERT_EQ(2, mBlock->SetExtractionEnable(true));
    EXPECT_EQ(0u, Word(0) & 0x10000000);
    bool enabled = false;
    ASSERT_EQ(2, mBlock->GetExtractionEnable(enabled));
    EXPECT_TRUE(enabled);

    ASSERT_EQ(2, mBlock->SetExtractionBufferField1(0x100, 0x2000));
    EXPECT_EQ(0x2000u, Word(1));
    // The end address is inclusive: 0x2000 + 0x100 - 1 = 0x20FF. Reading the size back has to add
    // the one again.
    EXPECT_EQ(0x20FFu, Word(2));
    unsigned size = 7;
    unsigned start = 7;
    ASSERT_EQ(2, mBlock->GetExtractionBufferField1(size, start));
    EXPECT_EQ(0x100u, size);
    // A size of zero is accepted, and the start address survives the round trip.
    ASSERT_EQ(2, mBlock->SetExtractionBufferField2(0, 0x3000));
    ASSERT_EQ(2, mBlock->GetExtractionBufferField2(size, start));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(0x3000u, start);
    // No region at address 0 wraps round the address space.
    ASSERT_EQ(2, mBlock->SetExtractionBufferField2(0, 0));
    // An inclusive end computed as 0 + 0 - 1 would be 0xFFFFFFFF, a region covering the whole
    // address space; the end is held at 0 instead.
    EXPECT_EQ(0u, Word(4));

    // One register holds both results: the byte count in the low 16 bits, here 0x123, and the
    // overflow flag in bit 28.
    Registers().Poke(kBlock + 7, 0x10000123);
    unsigned bytes = 0;
    bool overflow = false;
    ASSERT_EQ(2, mBlock->GetByteCountField1(bytes, overflow));
    EXPECT_EQ(0x123u, bytes);
    EXPECT_TRUE(overflow);

    ASSERT_EQ(2, mBlock->EnableExtraction());
    // The mask takes in the four enables for luma and chroma in both blanking areas, bits 0, 4, 8
    // and 12, together with bit 28. Enabling sets the four and clears bit 28.
    EXPECT_EQ(0x1111u, Word(0) & 0x10001111);
    ASSERT_EQ(2, mBlock->DisableExtraction());
    // Disabling is the exact opposite: the four enables are cleared and bit 28 is set.
    EXPECT_EQ(0x10000000u, Word(0) & 0x10001111);
    for (uint32_t w = 12; w <= 16; w++)
    {
        EXPECT_EQ(0u, Word(w)) << w;
    }
}

TEST_F(VLK4AncExtractorV2WidgetTest, AProgressiveBufferLeavesFieldTwoEmpty)
{
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080p_2500));
    VLK4AncBufferConfiguration buffer;
    buffer.SetBufferBaseAddress(0x100000);
    buffer.SetBufferSize(0x4000);
    buffer.SetBufferNumber(2);
    ASSERT_EQ(2, mBlock->SetConfiguration(&buffer));
    // Buffers are numbered from 0, so number 2 starts at 0x100000 + 2 * 0x4000 = 0x108000 and ends
    // at 0x10BFFF. A progressive frame takes the whole buffer as field 1.
    EXPECT_EQ(0x108000u, Word(1));
    EXPECT_EQ(0x10BFFFu, Word(2));
    EXPECT_EQ(0u, Word(3));
    EXPECT_EQ(0u, Word(4));
    VLK4AncBufferConfiguration back;
    ASSERT_EQ(2, mBlock->GetConfiguration(&back));
    uint32_t number = 0;
    back.GetBufferNumber(number);
    EXPECT_EQ(2u, number);
    // Null configurations are refused with -6; for the source, this is the first argument, as a
    // null transport is accepted elsewhere in these tests.
    EXPECT_EQ(-6, mBlock->SetConfiguration(nullptr));
    EXPECT_EQ(-6, mBlock->SetSourceConfiguration(nullptr, nullptr));
}

// The frame track through the driver's register-sequence engine, clocked by the board's output frame
// interrupt on the manual clock.
class VLK4AncExtractorTrackTest : public VLK4AncTrackOnBoardTest<VLK4AncExtractorV2WidgetTest>
{
};

TEST_F(VLK4AncExtractorTrackTest, SixTasksPlaceEachSlotsRegionsAndReadItsByteCounts)
{
    // Interlaced 1080i, two 0x1000-byte buffers at 0x200000, field 2 from 0x800; field 1 holds 0x600.
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080i_2997));
    VLK4AncBufferConfiguration buffer;
    buffer.SetBufferBaseAddress(0x200000);
    buffer.SetBufferSize(0x1000);
    buffer.SetField1Offset(0);
    // The field 1 size is smaller than the gap up to field 2, so an end address derived from field
    // 2's offset would give 0x7FF instead of 0x5FF and fail.
    buffer.SetField1Size(0x600);
    buffer.SetField2Offset(0x800);
    buffer.SetField2Size(0x800);
    ASSERT_EQ(2, mBlock->SetConfiguration(&buffer));

    // Of these two calls, the one with its first argument true is accepted and the other gets -2.
    EXPECT_EQ(2, mBlock->PrepareSequence(true, false, 2));
    EXPECT_EQ(-2, mBlock->PrepareSequence(false, false, 2));
    unsigned count = 0;
    ASSERT_EQ(2, mBlock->GetSequenceNumTasks(count));
    // Four writes for the start and end of both fields, and two reads for their byte counts. The
    // task arrays below are sized to this number, since InitializeSequenceTasks gets a bare
    // pointer.
    ASSERT_EQ(6u, count);
    unsigned depth = 0;
    ASSERT_EQ(2, mBlock->GetSequencePipelineDepth(0, depth));
    ASSERT_EQ(1u, depth);

    // One task list for each slot, zero-filled by the vector. That matters for the comparison
    // below, which also covers members the widget leaves alone.
    std::vector<_VLK4RegSequenceTask> tasks[2] = {std::vector<_VLK4RegSequenceTask>(6),
                                                  std::vector<_VLK4RegSequenceTask>(6)};
    for (unsigned slot = 0; slot < 2; slot++)
    {
        ASSERT_EQ(2, mBlock->InitializeSequenceTasks(slot, 0, tasks[slot].data()));
    }
    // Slot 1: field 1 from 0x201000 to 0x2015FF, field 2 from 0x201800 to 0x201FFF.
    const _VLK4RegSequenceTask expected[] = {
        {1, kAll, kAll, 1, kBlock + 1, 0x201000, kAll, 0}, {1, kAll, kAll, 1, kBlock + 2, 0x2015FF, kAll, 0},
        {1, kAll, kAll, 1, kBlock + 3, 0x201800, kAll, 0}, {1, kAll, kAll, 1, kBlock + 4, 0x201FFF, kAll, 0},
        {2, kAll, kAll, -1, kBlock + 7, 0, 0, 0},          {2, kAll, kAll, -1, kBlock + 8, 0, 0, 0},
    };
    for (unsigned i = 0; i < 6; i++)
    {
        // Compares the whole structure. In the expected entries the writes are at stage 1, before
        // the slot's frame arrives at stage 0, and the reads at stage -1, after it.
        EXPECT_EQ(0, std::memcmp(&expected[i], &tasks[1][i], sizeof(_VLK4RegSequenceTask))) << i;
    }

    unsigned number = 0;
    // Asks for two slots of six tasks and receives the number by which the later calls name this
    // sequence.
    ASSERT_EQ(2, mMessage.RegisterSequenceInit(&number, 0x100, 2, 6, 32, 0x1));
    // Both slots must have their task lists before the first tick, because each tick brings the
    // next slot's regions into the registers.
    for (unsigned slot = 0; slot < 2; slot++)
    {
        ASSERT_EQ(
            2, mMessage.RegisterSequenceControl(&number, 0, 0, slot, tasks[slot].data(), 0, 0, 0, 0, 0x1000));
        ASSERT_EQ(2, mMessage.RegisterSequenceControl(&number, 0, 0, slot, nullptr, 1, 0, 0, 0,
                                                      0x400000 | 0x800000));
    }
    // Passes on the depth the widget reported, so the engine allows for the one stage by which the
    // writes run ahead of the frame.
    ASSERT_EQ(2, mMessage.RegisterSequenceControl(&number, 0, 0, 0, nullptr, 0, 0, 0, depth, 0x10000000));
    ASSERT_EQ(2, mMessage.RegisterSequenceControl(&number, 2, 0, 0, nullptr, 0, 0, 0, 0, 0x10));

    // Tick by tick the regions are those of the slot that has just entered the pipeline; a slot's frame
    // arrives while it is in stage 0 and its byte counts are read as it leaves.
    Tick();
    // Slot 0 has entered at stage 1, so its buffer at 0x200000 is set up one tick before its
    // frame.
    EXPECT_EQ(0x200000u, Word(1));
    EXPECT_EQ(0x2005FFu, Word(2));
    EXPECT_EQ(0x200800u, Word(3));
    EXPECT_EQ(0x200FFFu, Word(4));
    Tick();
    // Slot 1's regions are written now, while slot 0 moves to stage 0 and its frame arrives.
    EXPECT_EQ(0x201000u, Word(1));
    EXPECT_EQ(0x2015FFu, Word(2));
    EXPECT_EQ(0x201800u, Word(3));
    EXPECT_EQ(0x201FFFu, Word(4));
    // Slot 0's frame: the second field overflowed.
    Registers().Poke(kBlock + 7, 0x0000012C);
    Registers().Poke(kBlock + 8, 0x10000040);
    // Slot 0 leaves stage 0 on this tick and the two counts are read into its tasks.
    Tick();
    // The registers may change only after the tick above; changed earlier, slot 0 would have
    // picked up slot 1's counts.
    Registers().Poke(kBlock + 7, 0x00000010);
    Registers().Poke(kBlock + 8, 0x00000020);
    Tick();

    std::vector<_VLK4RegSequenceTask> back(6);
    // Copies slot 0's tasks back out of the engine with the values read for them, which
    // ReadSequenceTasks then interprets.
    ASSERT_EQ(2, mMessage.RegisterSequenceControl(&number, 0, 0, 0, back.data(), 0, 0, 0, 0, 0x2000));
    // The offsets start at 7 because field 1's expected offset is 0, which an untouched zero would
    // also match.
    unsigned offset1 = 7;
    unsigned offset2 = 7;
    unsigned bytes1 = 0;
    unsigned bytes2 = 0;
    // An overflow in either field turns the status into -2, but the outputs are still filled in.
    // The flag is stripped from the count: 0x10000040 gives 0x40.
    EXPECT_EQ(-2, mBlock->ReadSequenceTasks(0, 0, offset1, offset2, bytes1, bytes2, back.data()));
    EXPECT_EQ(0u, offset1);
    EXPECT_EQ(0x800u, offset2);
    EXPECT_EQ(0x12Cu, bytes1);
    EXPECT_EQ(0x40u, bytes2);

    ASSERT_EQ(2, mMessage.RegisterSequenceControl(&number, 0, 0, 1, back.data(), 0, 0, 0, 0, 0x2000));
    EXPECT_EQ(2, mBlock->ReadSequenceTasks(1, 0, offset1, offset2, bytes1, bytes2, back.data()));
    // Offsets are relative to the slot's own buffer, so slot 1 gives the same 0 and 0x800 as slot
    // 0 although its addresses are 0x1000 higher.
    EXPECT_EQ(0u, offset1);
    EXPECT_EQ(0x800u, offset2);
    EXPECT_EQ(0x10u, bytes1);
    EXPECT_EQ(0x20u, bytes2);

    unsigned address = 0;
    unsigned size = 0;
    EXPECT_EQ(-11, mBlock->GetSequenceFrameBuffer(1, 1, address, size));
    // The address is pure arithmetic, 0x200000 + 3 * 0x1000, and is given even though this
    // sequence has two slots. The size is that of the whole buffer, not of one field.
    ASSERT_EQ(2, mBlock->GetSequenceFrameBuffer(3, 0, address, size));
    EXPECT_EQ(0x203000u, address);
    EXPECT_EQ(0x1000u, size);
    EXPECT_EQ(2, mMessage.RegisterSequenceInit(&number, 0, 0, 0, 0, 0x2));
}

TEST_F(VLK4AncExtractorV2WidgetTest, AProgressiveSlotsTasksLeaveFieldTwoEmptyWithoutWrapping)
{
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080p_2500));
    VLK4AncBufferConfiguration buffer;
    buffer.SetBufferBaseAddress(0x100000);
    buffer.SetBufferSize(0x4000);
    ASSERT_EQ(2, mBlock->SetConfiguration(&buffer));
    std::vector<_VLK4RegSequenceTask> tasks(6);
    // A marker in a write task, to show that filling in the tasks does not clear this member.
    tasks[1].readBack = 0x55;
    ASSERT_EQ(2, mBlock->InitializeSequenceTasks(1, 2, tasks.data()));
    // Slot 1 starts at 0x100000 + 0x4000 and ends at 0x107FFF. Field 2's start and end are both 0,
    // as in the direct configuration, and not an end of 0xFFFFFFFF. The read tasks carry the value
    // 0.
    const uint32_t values[] = {0x104000, 0x107FFF, 0, 0, 0, 0};
    const uint32_t words[] = {1, 2, 3, 4, 7, 8};
    // Stages shift with the second argument, here 2: writes run at 2 + 1 = 3 and reads at 2 - 1 =
    // 1. With 0, as in the track test, they are 1 and -1.
    const int32_t stages[] = {3, 3, 3, 3, 1, 1};
    for (unsigned i = 0; i < 6; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i], tasks[i].value);
        EXPECT_EQ(kBlock + words[i], tasks[i].registerNumber);
        EXPECT_EQ(stages[i], tasks[i].stage);
    }
    // The read-back of the write tasks is left as it was.
    EXPECT_EQ(0x55u, tasks[1].readBack);
    EXPECT_EQ(-6, mBlock->InitializeSequenceTasks(0, 0, nullptr));
    // The same two variables serve as offsets and counts, since the call is refused for its null
    // task list and their values are not looked at.
    unsigned a = 0;
    unsigned b = 0;
    EXPECT_EQ(-6, mBlock->ReadSequenceTasks(0, 0, a, b, a, b, nullptr));
    // Release follows the same rule as PrepareSequence: accepted when the first argument is true,
    // -2 otherwise.
    EXPECT_EQ(2, mBlock->ReleaseSequence(true, false, 2));
    EXPECT_EQ(-2, mBlock->ReleaseSequence(false, false, 2));
}

TEST(VLK4AncExtractorPlacementTest, TheSecondGenerationNeedsItsVirtualRegistersForTheInstance)
{
    // The Dravine's table places more blocks than virtual register sets: instance 0 has both, 1 only
    // its block.
    VLK4SimulatedBoard board("Pemto");
    for (unsigned instance = 0; instance < 2; instance++)
    {
        // The helper is static, so it runs here on a board of its own with the Dravine table
        // instead of through a fixture. A block without its virtual registers is turned down with
        // -12 at initialization, before it could be asked to keep a record.
        EXPECT_EQ(instance == 0 ? 2 : -12,
                  VLK4BlockOnBoardTest<VLK4AncExtractorV2Widget>::InitializeWithBlock(
                      board, VLK4_FeatureTable_Dravine, VLK4_WidgetType_AncExtractor, instance))
            << instance;
    }
}

TEST(VLK4AncExtractorFirstGenerationTest, CaptureLinesReturnTheFailingWrite)
{
    VLK4SimulatedDevices machine("Pemto");
    DeviceInformationType info = machine.FirstDevice("Dravine");
    // The type is set by hand before Initialize, so the device information matches the device
    // class being made whatever the simulation reported.
    info.deviceType = VLK4_DeviceType_Dravine;
    VLK4DravineDevice device;
    ASSERT_EQ(2, device.Initialize(info));
    ASSERT_EQ(2, device.Open());
    // The cast gives null if the device made another kind of widget for this slot, hence the fatal
    // check before the pointer is used.
    auto* block = dynamic_cast<VLK4AncExtractorWidget*>(device.GetWidget(VLK4_WidgetType_AncExtractor, 0));
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(2, block->SetAnalogStartLineField1(10));
    ASSERT_EQ(2, block->SetAnalogCaptureLines(0, 21, 0));
    EXPECT_EQ(1u << 11, machine.PeekRegister(3264 + 18));
    // A device that no longer answers: the writes fail and say so.
    machine.Unplug();
    // Errors are negative, so this asks for some failure without fixing its code.
    EXPECT_GT(0, block->SetAnalogCaptureLines(0, 21, 0));
    EXPECT_GT(0, block->AddAnalogCaptureLines(0, 21, 0));
}

TEST(VLK4AncExtractorFirstGenerationTest, ReadBackFindsTheFirstFormatOfTheSameRaster)
{
    VLK4SimulatedDevices machine("Pemto");
    DeviceInformationType info = machine.FirstDevice("Dravine");
    info.deviceType = VLK4_DeviceType_Dravine;
    VLK4DravineDevice device;
    ASSERT_EQ(2, device.Initialize(info));
    ASSERT_EQ(2, device.Open());
    auto* block = dynamic_cast<VLK4AncExtractorWidget*>(device.GetWidget(VLK4_WidgetType_AncExtractor, 1));
    ASSERT_NE(nullptr, block);
    // The first generation takes no part in frame tracks, so callers looking for one must expect a
    // null cast.
    EXPECT_EQ(nullptr, dynamic_cast<VLK4FrameTrackWidget*>(block));
    // Instance 1 follows instance 0 at 3264 by 64 registers, which is room for words 0 to 63 of
    // the layout.
    const uint32_t base = 3328;

    ASSERT_EQ(2, block->InitializeHardware());
    // Initialization leaves bit 28 set, so the block starts with extraction off.
    EXPECT_EQ(0x10000000u, machine.PeekRegister(base) & 0x10000000);

    // 1080p 25 has the raster of 1080p 23.98, the first progressive 1080-line format of 1125 lines.
    ASSERT_EQ(2, block->SetVideoFormat(VLK4_VideoFormat_1920x1080p_2500));
    EXPECT_EQ(0x00010001u, machine.PeekRegister(base + 11));
    VLK4VideoConfiguration configuration;
    ASSERT_EQ(2, block->GetSourceConfiguration(&configuration));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    // The format is worked out from the raster registers, which are the same for both rates, so
    // the first match in the search wins. The second generation returns the exact format because
    // it keeps a record.
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2398, format);

    // PAL: its segmented-frame twin travels as the same interlaced raster and comes first.
    ASSERT_EQ(2, block->SetVideoFormat(VLK4_VideoFormat_720x576i_2500));
    ASSERT_EQ(2, block->GetSourceConfiguration(&configuration));
    configuration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_720x576psf_2500, format);
    VLK4VideoStandard standard = static_cast<VLK4VideoStandard>(0);
    ASSERT_EQ(2, block->GetVideoStandard(standard));
    VLK4VideoStandard palStandard = static_cast<VLK4VideoStandard>(0);
    // The expected standard is computed from the interlaced format that was set; it has to agree
    // even though the format read back is the segmented-frame one.
    VLK4VideoTransport(VLK4_VideoFormat_720x576i_2500).GetVideoStandard(palStandard);
    EXPECT_EQ(palStandard, standard);

    // The source by its crosspoint code: Component In is 0x06 on the Dravine; the Anc Inserter's output is
    // no source there.
    ASSERT_EQ(2, block->SetVideoSource(VLK4_VideoSource_ComponentIn));
    EXPECT_EQ(0x06u, machine.PeekRegister(base + 63));
    EXPECT_EQ(-6, block->SetVideoSource(VLK4_VideoSource_AncInserter));
    // A refused source must leave the earlier selection in place.
    EXPECT_EQ(0x06u, machine.PeekRegister(base + 63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    // The code is put straight into the register, so the lookup from code to source is tested
    // apart from SetVideoSource.
    machine.PokeRegister(base + 63, 0x05);
    ASSERT_EQ(2, block->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_CompositeIn, source);

    // A raster of no format.
    machine.PokeRegister(base + 10, 77);
    // No format has 77 total lines. The call fails with -2 and also resets the configuration,
    // which still held the PAL result, to Unknown; the standard is likewise set back to 0, so no
    // stale value survives a failed read.
    EXPECT_EQ(-2, block->GetSourceConfiguration(&configuration));
    configuration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    EXPECT_EQ(-2, block->GetVideoStandard(standard));
    EXPECT_EQ(0u, static_cast<unsigned>(standard));
}

} // namespace
