// The ancillary data inserter blocks: their register layout, the second generation through the driver on
// a simulated Trivak Ultra (raster, payload identifier, regions, chroma blanking, enables and the
// frame-track tasks run by the driver's register-sequence engine), and the first generation on an Oskel
// made over a simulated device's transport.

#include "vlk4/widgets/VLK4AncInserterWidget.h"
#include "vlk4/widgets/VLK4AncInserterV2Widget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimSequenceClock.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4AncBlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/common/VLK4AncBufferConfiguration.h"
#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/VLK4OskelDevice.h"
#include "vlk4/device/mac/VLK4LocalIO.h"
#include "vlk4/widgets/VLK4AncInserterRegisters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// The Trivak Ultra's inserter block (feature table).
constexpr uint32_t kBlock = 2560;
// A full-register mask: it is expected of the fields that fill a whole word and, further down, of
// the sequence tasks, which replace their register entirely.
constexpr uint32_t kAll = 0xFFFFFFFF;
// Bits 16, 17, 20 and 21 of the control word: PayloadIDY, PayloadIDC, PayloadIDf1 and PayloadIDf2
// in the field table below.
constexpr uint32_t kPayloadBits = 0x330000;

// Spells the layout out a second time and compares it entry by entry, so a changed name, position
// or order in VLK4AncInserterRegisters has to be repeated here on purpose.
TEST(VLK4AncInserterLayoutTest, TheFifteenRegistersAndTheirFields)
{
    struct Word
    {
        unsigned word;
        const char* name;
    };
    const Word words[] = {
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
    // The sizes must agree before the loop starts, because one index walks both arrays; with a
    // shorter table the loop would read past its end.
    ASSERT_EQ(std::size(words), std::size(VLK4AncInserterRegisters::cWords));
    for (size_t i = 0; i < std::size(words); i++)
    {
        EXPECT_EQ(words[i].word, VLK4AncInserterRegisters::cWords[i].word) << i;
        EXPECT_STREQ(words[i].name, VLK4AncInserterRegisters::cWords[i].name) << i;
    }
    struct Field
    {
        const char* name;
        unsigned word, shift, width;
        uint32_t mask;
    };
    // The mask column is written out rather than computed, so that Mask() is checked against an
    // independent value. VancFP, for instance, is 11 bits from bit 16: 0x7FF << 16 = 0x7FF0000.
    // The fields 32 bits wide cover the case where shifting a 32-bit one by the width would be
    // undefined.
    const Field fields[] = {
        {"AncBytesF1", 0, 0, 16, 0xFFFF},
        {"AncBytesF2", 0, 16, 16, 0xFFFF0000},
        {"HancY", 1, 0, 1, 0x1},
        {"VancY", 1, 4, 1, 0x10},
        {"HancC", 1, 8, 1, 0x100},
        {"VancC", 1, 12, 1, 0x1000},
        {"PayloadIDY", 1, 16, 1, 0x10000},
        {"PayloadIDC", 1, 17, 1, 0x20000},
        {"PayloadIDf1", 1, 20, 1, 0x100000},
        {"PayloadIDf2", 1, 21, 1, 0x200000},
        {"Progressive", 1, 24, 1, 0x1000000},
        {"MemRead", 1, 28, 1, 0x10000000},
        {"f1StartAddress", 2, 0, 32, kAll},
        {"f2StartAddress", 3, 0, 32, kAll},
        {"HancFP", 4, 0, 10, 0x3FF},
        {"VancFP", 4, 16, 11, 0x7FF0000},
        {"F1ActiveStart", 5, 0, 11, 0x7FF},
        {"F2ActiveStart", 5, 16, 11, 0x7FF0000},
        {"HActive", 6, 0, 12, 0xFFF},
        {"HTotal", 6, 16, 12, 0xFFF0000},
        {"TotalLines", 7, 0, 11, 0x7FF},
        {"FidHigh", 8, 0, 11, 0x7FF},
        {"FidLow", 8, 16, 11, 0x7FF0000},
        {"PyldIDf1Line", 9, 0, 11, 0x7FF},
        {"PyldIDf2Line", 9, 16, 11, 0x7FF0000},
        {"PyldIDBytes", 10, 0, 32, kAll},
        {"CStartField1", 11, 0, 11, 0x7FF},
        {"CStartField2", 11, 16, 11, 0x7FF0000},
        {"BlankCLinesField1", 12, 0, 32, kAll},
        {"BlankCLinesField2", 13, 0, 32, kAll},
        {"AncInserter InputSelect", 63, 0, 8, 0xFF},
    };
    ASSERT_EQ(std::size(fields), std::size(VLK4AncInserterRegisters::cFields));
    for (size_t i = 0; i < std::size(fields); i++)
    {
        const VLK4AncNamedField& got = VLK4AncInserterRegisters::cFields[i];
        SCOPED_TRACE(fields[i].name);
        EXPECT_STREQ(fields[i].name, got.name);
        EXPECT_EQ(fields[i].word, got.field.word);
        EXPECT_EQ(fields[i].shift, got.field.shift);
        EXPECT_EQ(fields[i].width, got.field.width);
        EXPECT_EQ(fields[i].mask, got.field.Mask());
    }
}

// Binds the shared on-board fixture to the second-generation block at kBlock. In the tests below
// Word(n) reads the register that Registers().Poke(kBlock + n, ...) writes, so both count words
// from the start of the block.
class VLK4AncInserterV2WidgetTest : public VLK4AncBlockOnBoardTest<VLK4AncInserterV2Widget>
{
protected:
    VLK4AncInserterV2WidgetTest() : VLK4AncBlockOnBoardTest(VLK4_WidgetType_AncInserter, kBlock) {}
};

TEST_F(VLK4AncInserterV2WidgetTest, InitializeHardwareTurnsTheSpacesOnAndMemoryReadsOff)
{
    // Starts with both payload field enables, bits 20 and 21, set. The expected 0x10001111 has
    // them cleared, the four HANC and VANC enables set, and bit 28 set as well: MemRead works
    // inverted, a 1 stops the reads.
    Registers().Poke(kBlock + 1, 0x00300000);
    ASSERT_EQ(2, mBlock->InitializeHardware());
    EXPECT_EQ(0x10001111u, Word(1));
}

TEST_F(VLK4AncInserterV2WidgetTest, PorchesPayloadStreamsAndBytesFollowTheRaster)
{
    struct Case
    {
        VLK4VideoFormat format;
        uint32_t hancPorch;
        uint32_t payloadBits;
    };
    // 1080p 50 travels as 3G level A: the identifier goes into the chroma stream as well.
    const Case cases[] = {
        {VLK4_VideoFormat_720x486i_2997, 4, 0x310000},
        {VLK4_VideoFormat_1920x1080i_2500, 8, 0x310000},
        {VLK4_VideoFormat_1920x1080p_5000, 8, 0x330000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<unsigned>(c.format));
        // Fills the horizontal porch and the low ten bits of the vertical one, so the plain 4 or 8
        // expected afterwards proves that setting the source rewrites both fields and leaves the
        // vertical porch 0.
        Registers().Poke(kBlock + 4, 0x03FF03FF);
        ASSERT_EQ(2, SetSource(c.format));
        EXPECT_EQ(c.hancPorch, Word(4));
        EXPECT_EQ(c.payloadBits, Word(1) & kPayloadBits);
        VLK4VideoConfiguration configuration(c.format);
        // The expected bytes come from the payload classes fed with the same format, not from
        // fixed numbers, so the test checks that the block stores what those classes produce.
        VLK4SDITransport transport(c.format, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
        VLK4SDIPayload payload;
        ASSERT_EQ(2, payload.ConfigurePayload(&configuration, &transport, false));
        uint8_t bytes[4] = {};
        payload.GetPayloadID(bytes[0], bytes[1], bytes[2], bytes[3]);
        // Payload bytes are numbered from 1, and byte n sits at bit 8 * (n - 1) of word 10: byte 1
        // in bits 0 to 7, byte 4 in bits 24 to 31. That is why 0 and 5 are refused with -4 after
        // the loop.
        for (unsigned n = 1; n <= 4; n++)
        {
            unsigned value = 0;
            ASSERT_EQ(2, mBlock->GetPayloadIDByte(n, value));
            EXPECT_EQ(bytes[n - 1], value) << n;
            EXPECT_EQ(bytes[n - 1], (Word(10) >> (8 * (n - 1))) & 0xFF) << n;
        }
    }
    // 1080p: one payload line for both fields, the field-ID lines 1.
    EXPECT_EQ(0x00010001u, Word(8));
    // The field-1 line is in the low 11 bits and the field-2 line starts at bit 16, so equal
    // halves mean the same line for both.
    EXPECT_EQ(Word(9) & 0x7FF, Word(9) >> 16);
    unsigned value = 0;
    EXPECT_EQ(-4, mBlock->GetPayloadIDByte(0, value));
    EXPECT_EQ(-4, mBlock->SetPayloadIDByte(5, 1));

    // The identifier decodes back to the format.
    VLK4VideoConfiguration decoded;
    VLK4SDITransport decodedTransport;
    ASSERT_EQ(2, mBlock->GetPayloadIDConfiguration(&decoded, &decodedTransport));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    decoded.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_5000, format);
    // One that does not decode gives format 0.
    Registers().Poke(kBlock + 10, 0);
    EXPECT_EQ(-2, mBlock->GetPayloadIDConfiguration(&decoded, &decodedTransport));
    // The variable still holds 1080p 50 from the check above, so this shows that the failed decode
    // reset the configuration instead of leaving the earlier result in it.
    decoded.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
}

TEST_F(VLK4AncInserterV2WidgetTest, DisableThenEnableKeepsTheChromaIdentifierOfA3GLevelARaster)
{
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080p_5000));
    ASSERT_EQ(2, mBlock->DisableInsertion());
    // The mask picks bit 28, the four payload bits and the four space enables. Disabling must
    // leave just bit 28, which stops memory reads; enabling must give the exact opposite,
    // 0x00331111.
    EXPECT_EQ(0x10000000u, Word(1) & 0x10331111);
    ASSERT_EQ(2, mBlock->EnableInsertion());
    EXPECT_EQ(0x00331111u, Word(1) & 0x10331111);

    // Runs on the same block straight after the 3G raster, so the chroma identifier bit 0x20000
    // must go away with the new format and stay away when insertion is enabled again: 0x00311111.
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080i_2500));
    ASSERT_EQ(2, mBlock->DisableInsertion());
    ASSERT_EQ(2, mBlock->EnableInsertion());
    EXPECT_EQ(0x00311111u, Word(1) & 0x10331111);
}

TEST_F(VLK4AncInserterV2WidgetTest, AnInterlacedBufferNumberTwoHalvesItsBuffer)
{
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080i_2997));
    VLK4AncBufferConfiguration buffer;
    buffer.SetBufferBaseAddress(0x400000);
    buffer.SetBufferSize(0x2000);
    buffer.SetField1Offset(0);
    buffer.SetField2Offset(0x1000);
    buffer.SetBufferNumber(2);
    ASSERT_EQ(2, mBlock->SetConfiguration(&buffer));
    // Buffer n starts at base + n * size: 0x400000 + 2 * 0x2000 = 0x404000. Field 2 lies 0x1000
    // further on, and each field gets the 0x1000 bytes up to the other's start or the buffer's
    // end, packed as two 16-bit counts in word 0.
    EXPECT_EQ(0x404000u, Word(2));
    EXPECT_EQ(0x405000u, Word(3));
    EXPECT_EQ(0x10001000u, Word(0));
    unsigned bytes = 0;
    unsigned start = 0;
    ASSERT_EQ(2, mBlock->GetField2MemInsertion(bytes, start));
    EXPECT_EQ(0x1000u, bytes);
    EXPECT_EQ(0x405000u, start);
    VLK4AncBufferConfiguration back;
    ASSERT_EQ(2, mBlock->GetConfiguration(&back));
    uint32_t number = 0;
    back.GetBufferNumber(number);
    EXPECT_EQ(2u, number);

    // Progressive: field 1 holds the whole buffer, field 2 nothing.
    ASSERT_EQ(2, SetSource(VLK4_VideoFormat_1920x1080p_2500));
    // No buffer configuration is passed again: the base and size set above survive the change of
    // source, and buffer 1 starts at 0x400000 + 0x2000.
    ASSERT_EQ(2, mBlock->UpdateBufferNumber(1));
    EXPECT_EQ(0x402000u, Word(2));
    EXPECT_EQ(0u, Word(3));
    EXPECT_EQ(0x2000u, Word(0));
}

TEST_F(VLK4AncInserterV2WidgetTest, ChromaBlankingLinesKeepToTheirWindow)
{
    ASSERT_EQ(2, mBlock->SetCBlankStartField1Line(10));
    ASSERT_EQ(2, mBlock->SetChromaBlankingLines(0, 12, 14));
    EXPECT_EQ(0x1Cu, Word(12));
    ASSERT_EQ(2, mBlock->AddChromaBlankingLines(0, 10, 0));
    EXPECT_EQ(0x1Du, Word(12));
    // Lines outside the window change nothing.
    EXPECT_EQ(2, mBlock->RemoveChromaBlankingLines(0, 50, 60));
    EXPECT_EQ(0x1Du, Word(12));
    ASSERT_EQ(2, mBlock->RemoveChromaBlankingLines(0, 13, 0));
    EXPECT_EQ(0x15u, Word(12));
    // Fields are numbered 0 and 1, so 2 is refused, as is an end line before the start line;
    // neither call may touch the register.
    EXPECT_EQ(-4, mBlock->SetChromaBlankingLines(2, 12, 0));
    EXPECT_EQ(-4, mBlock->AddChromaBlankingLines(0, 12, 11));
    EXPECT_EQ(0x15u, Word(12));
    // This one returns the enable bits themselves rather than a status, so a field out of range
    // shows up as an empty mask.
    EXPECT_EQ(0u, mBlock->MakeChromaBlankingEnables(2, 10, 12));
}

// Adds the frame-track support to the inserter fixture; the test below uses its mMessage to load
// the driver's sequence engine and its Tick() to step it.
class VLK4AncInserterTrackTest : public VLK4AncTrackOnBoardTest<VLK4AncInserterV2WidgetTest>
{
};

TEST_F(VLK4AncInserterTrackTest, ThreeWritesPlaceTheSlotsDataAndItsWordRoundedByteCounts)
{
    VLK4AncBufferConfiguration buffer;
    buffer.SetBufferBaseAddress(0x300000);
    buffer.SetBufferSize(0x1000);
    ASSERT_EQ(2, mBlock->SetConfiguration(&buffer));
    // A first argument of true is refused by this block and false accepted, so the tasks written
    // below belong to the false direction.
    EXPECT_EQ(-2, mBlock->PrepareSequence(true, false, 2));
    EXPECT_EQ(2, mBlock->PrepareSequence(false, false, 2));
    unsigned count = 0;
    ASSERT_EQ(2, mBlock->GetSequenceNumTasks(count));
    ASSERT_EQ(3u, count);

    // Three tasks for each of the two slots, matching the count just asserted; WriteSequenceTasks
    // gets a bare pointer and no length, so the arrays must be sized beforehand.
    std::vector<_VLK4RegSequenceTask> tasks[2] = {std::vector<_VLK4RegSequenceTask>(3),
                                                  std::vector<_VLK4RegSequenceTask>(3)};
    ASSERT_EQ(2, mBlock->WriteSequenceTasks(0, 0, 0x10, 0x800, 5, 0, tasks[0].data()));
    // The first argument is the buffer number, followed further on by the two field offsets and
    // their byte counts. Buffer 1 of size 0x1000 puts field 1 at 0x300000 + 0x1000 + 0 = 0x301000
    // and field 2 at 0x301400.
    ASSERT_EQ(2, mBlock->WriteSequenceTasks(1, 0, 0, 0x400, 0x101, 0x22, tasks[1].data()));
    for (const _VLK4RegSequenceTask& task : tasks[0])
    {
        EXPECT_EQ(1u, task.flags);
        EXPECT_EQ(1, task.stage);
        EXPECT_EQ(kAll, task.mask);
    }

    unsigned number = 0;
    // The 2 and 3 match the slots and the tasks in each slot prepared above. The number filled in
    // here identifies the sequence in the control calls and in the closing call that ends it.
    ASSERT_EQ(2, mMessage.RegisterSequenceInit(&number, 0x100, 2, 3, 32, 0x1));
    for (unsigned slot = 0; slot < 2; slot++)
    {
        ASSERT_EQ(
            2, mMessage.RegisterSequenceControl(&number, 0, 0, slot, tasks[slot].data(), 0, 0, 0, 0, 0x1000));
        ASSERT_EQ(2, mMessage.RegisterSequenceControl(&number, 0, 0, slot, nullptr, 1, 0, 0, 0,
                                                      0x400000 | 0x800000));
    }
    ASSERT_EQ(2, mMessage.RegisterSequenceControl(&number, 0, 0, 0, nullptr, 0, 0, 0, 1, 0x10000000));
    ASSERT_EQ(2, mMessage.RegisterSequenceControl(&number, 2, 0, 0, nullptr, 0, 0, 0, 0, 0x10));

    // The first tick carries out slot 0 and the second slot 1, so the registers are read after
    // each one, before the next slot overwrites them.
    Tick();
    EXPECT_EQ(0x300010u, Word(2));
    EXPECT_EQ(0x300800u, Word(3));
    // 5 bytes are two words for field 1, none for field 2.
    EXPECT_EQ(8u, Word(0));
    Tick();
    EXPECT_EQ(0x301000u, Word(2));
    EXPECT_EQ(0x301400u, Word(3));
    // Both counts are rounded up to a multiple of four bytes: 0x101 to 0x104 for field 1 in the
    // low half, 0x22 to 0x24 for field 2 in the high half.
    EXPECT_EQ((0x24u << 16) | 0x104u, Word(0));
    EXPECT_EQ(2, mMessage.RegisterSequenceInit(&number, 0, 0, 0, 0, 0x2));

    unsigned address = 0;
    unsigned size = 0;
    // Asking this block for a frame buffer gives -11, and a null task array gives -6 instead of
    // being written through.
    EXPECT_EQ(-11, mBlock->GetSequenceFrameBuffer(0, 1, address, size));
    EXPECT_EQ(-6, mBlock->WriteSequenceTasks(0, 0, 0, 0, 0, 0, nullptr));
}

TEST(VLK4AncInserterPlacementTest, TheSecondGenerationNeedsItsVirtualRegistersForTheInstance)
{
    // The Dravine's table places more blocks than virtual register sets: instance 0 has both, 1 only
    // its block.
    VLK4SimulatedBoard board("Pemto");
    for (unsigned instance = 0; instance < 2; instance++)
    {
        // The instance without virtual registers must fail to initialize with -12, even though the
        // feature table does place a block for it.
        EXPECT_EQ(instance == 0 ? 2 : -12,
                  VLK4BlockOnBoardTest<VLK4AncInserterV2Widget>::InitializeWithBlock(
                      board, VLK4_FeatureTable_Dravine, VLK4_WidgetType_AncInserter, instance))
            << instance;
    }
}

TEST(VLK4AncInserterFirstGenerationTest, ChromaLinesReturnTheFailingWrite)
{
    VLK4SimulatedDevices machine("Pemto");
    DeviceInformationType info = machine.FirstDevice("Oskel");
    info.deviceType = VLK4_DeviceType_Oskel;
    VLK4OskelDevice device;
    ASSERT_EQ(2, device.Initialize(info));
    ASSERT_EQ(2, device.Open());
    // The cast gives null both when the device has no such widget and when it is of another class;
    // the assertion ends the test before the pointer is used.
    auto* block = dynamic_cast<VLK4AncInserterWidget*>(device.GetWidget(VLK4_WidgetType_AncInserter, 1));
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(2, block->SetCBlankStartField2Line(300));
    ASSERT_EQ(2, block->SetChromaBlankingLines(1, 301, 0));
    EXPECT_EQ(0x2u, machine.PeekRegister(block->GetRegisterOffset() + 13));
    // A device that no longer answers: the writes fail and say so.
    machine.Unplug();
    // With 0 as the first operand this asks for a negative result, leaving open which error code
    // an unplugged device gives.
    EXPECT_GT(0, block->SetChromaBlankingLines(1, 301, 0));
    EXPECT_GT(0, block->AddChromaBlankingLines(1, 301, 0));
    EXPECT_GT(0, block->RemoveChromaBlankingLines(1, 301, 0));
}

TEST(VLK4AncInserterFirstGenerationTest, ReadBackAndThePayloadLineThatEndsTheSearch)
{
    VLK4SimulatedDevices machine("ZefraQuad");
    DeviceInformationType info = machine.FirstDevice("Oskel");
    info.deviceType = VLK4_DeviceType_Oskel;
    VLK4OskelDevice device;
    ASSERT_EQ(2, device.Initialize(info));
    ASSERT_EQ(2, device.Open());
    // The second block, on a board that has nothing else at its registers: the first block's lie over the
    // simulated boards' mailbox, whose processor empties the host's outgoing status word (the block's input
    // select) as soon as it is written, and on the Pemto the second's over its second 4K HDMI output.
    auto* block = dynamic_cast<VLK4AncInserterWidget*>(device.GetWidget(VLK4_WidgetType_AncInserter, 1));
    ASSERT_NE(nullptr, block);
    // This generation is not a frame-track widget, so unlike the second one it cannot be handed to
    // a track as such.
    EXPECT_EQ(nullptr, dynamic_cast<VLK4FrameTrackWidget*>(block));
    const uint32_t base = block->GetRegisterOffset();

    ASSERT_EQ(2, block->SetVideoFormat(VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoChannel_1,
                                       VLK4_TransportMap_Automatic));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // Format and map start with values other than the expected ones, so the read has to fill in
    // both. The automatic map passed in comes back as the single link chosen for the format.
    VLK4TransportMap map = VLK4_TransportMap_3GB_5;
    ASSERT_EQ(2, block->GetVideoFormat(format, map));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, format);
    EXPECT_EQ(VLK4_TransportMap_SingleLink, map);
    VLK4SDITransport transport;
    ASSERT_EQ(2, block->GetPayloadIDConfiguration(&transport));
    EXPECT_TRUE(transport.IsTransportSingleLink());

    // A field-1 payload line that no format has ends the search at the first format whose raster fits.
    machine.PokeRegister(base + 9, (machine.PeekRegister(base + 9) & 0xFFFF0000) | 3);
    VLK4VideoConfiguration configuration;
    EXPECT_EQ(-2, block->GetSourceConfiguration(&configuration));
    EXPECT_EQ(-2, block->GetVideoFormat(format, map));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    // The field-2 line takes no part.
    ASSERT_EQ(2, block->SetVideoFormat(VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoChannel_1,
                                       VLK4_TransportMap_Automatic));
    // The format was set again just before, which restored the field-1 line; now the field-2 line
    // alone is wrong and the format is still found.
    machine.PokeRegister(base + 9, (machine.PeekRegister(base + 9) & 0xFFFF) | (77u << 16));
    EXPECT_EQ(2, block->GetSourceConfiguration(&configuration));
    // A vertical porch other than 0 is no raster of this block.
    machine.PokeRegister(base + 4, machine.PeekRegister(base + 4) | (1u << 16));
    EXPECT_EQ(-2, block->GetSourceConfiguration(&configuration));

    ASSERT_EQ(2, block->SetVideoSource(VLK4_VideoSource_CompositeIn));
    EXPECT_EQ(0x05u, machine.PeekRegister(base + 63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, block->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_CompositeIn, source);

    // The inverted sense of bit 28 again: enabling memory insertion clears it and disabling sets
    // it. Both directions are checked, since either state alone could have been left from before.
    ASSERT_EQ(2, block->EnableMemInsertion());
    EXPECT_EQ(0u, machine.PeekRegister(base + 1) & 0x10000000);
    ASSERT_EQ(2, block->DisableMemInsertion());
    EXPECT_EQ(0x10000000u, machine.PeekRegister(base + 1) & 0x10000000);
}

} // namespace
