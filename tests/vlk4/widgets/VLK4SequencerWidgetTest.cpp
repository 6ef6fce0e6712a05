// The sequencer's control block: its place among the driver's virtual registers, the track words it packs
// and writes through the driver, and its register index.

#include "vlk4/widgets/VLK4SequencerWidget.h"

#include "tests/vlk4/driver/VLK4RegisterIndexTestBlock.h"
#include "tests/vlk4/widgets/VLK4ControlWithFeatures.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace
{

// The Pemto's virtual registers and its four sequencer blocks (feature tables).
constexpr uint32_t kVirtual = 0x8000000;
// The blocks lie 64 words apart and are filled to the end: track pairs start at word 32, so track
// 15 has words 62 and 63, and a track 16 would fall into the next block.
constexpr uint32_t kBlocks[] = {kVirtual + 16384, kVirtual + 16448, kVirtual + 16512, kVirtual + 16576};
// No row below packs to this value, so a word that still holds it was not written.
constexpr uint32_t kMarker = 0xEEEEEEEE;

// Opens a Pemto device on the simulated board, takes the sequencer blocks from it and reads their
// words back through the device's register cache, the same way the marks are laid. A test marks
// the words around a call, makes the call, then checks that the target word changed and its
// neighbours did not.
class VLK4SequencerWidgetTest : public ::testing::Test
{
protected:
    VLK4SequencerWidgetTest() : mBoard("Pemto") {}

    void SetUp() override
    {
        DeviceInformationType info = mBoard.Device();
        info.deviceType = VLK4_DeviceType_Pemto;
        ASSERT_EQ(2, mDevice.Initialize(info));
        ASSERT_EQ(2, mDevice.Open());
        // Taken only once the device is open; Read and Mark both depend on it.
        mpCache = mDevice.GetDeviceControl()->GetRegisterCache();
    }

    void TearDown() override { mDevice.Close(); }

    // Gives null both for an instance the device does not have and for a widget of another class,
    // so callers check it before use.
    VLK4SequencerWidget* Block(unsigned long instance)
    {
        return dynamic_cast<VLK4SequencerWidget*>(mDevice.GetWidget(VLK4_WidgetType_Sequencer, instance));
    }

    uint32_t Read(uint32_t reg)
    {
        // Starts at a value no test expects, so a read that fails to fill it cannot pass for a
        // real word. The status is checked with EXPECT because a fatal assertion cannot be used in
        // a function that returns a value.
        unsigned value = 0xDEADBEEF;
        EXPECT_EQ(2, mpCache->RegisterRead(reg, &value, 0xFFFFFFFFu, 0));
        return value;
    }

    void Mark(uint32_t reg) { ASSERT_EQ(2, mpCache->RegisterWrite(reg, kMarker, 0xFFFFFFFFu, 0)); }

    // Declared before the device, so it is destroyed after it.
    VLK4SimulatedBoard mBoard;
    VLK4PemtoDevice mDevice;
    VLK4RegisterCache* mpCache = nullptr;
};

TEST_F(VLK4SequencerWidgetTest, EachSequenceHasItsBlockAmongTheVirtualRegisters)
{
    for (unsigned long instance = 0; instance < 4; instance++)
    {
        VLK4SequencerWidget* block = Block(instance);
        ASSERT_NE(nullptr, block) << instance;
        EXPECT_EQ(kBlocks[instance], block->GetTrackWordBase());
        EXPECT_EQ(kBlocks[instance], block->GetRegisterOffset());
        EXPECT_EQ(VLK4_WidgetType_Sequencer, block->GetType());
        EXPECT_EQ("Sequencer", block->GetWidgetName());
        EXPECT_EQ("Widget provides interface to the sequencer virtual hardware.", block->GetDescription());
    }
    // The Pemto has four blocks, so instance 4 is the first one absent.
    EXPECT_EQ(nullptr, Block(4));
}

TEST_F(VLK4SequencerWidgetTest, TheConfigurationWordPacksTheTrackAndKeepsItsLowBits)
{
    VLK4SequencerWidget* block = Block(1);
    ASSERT_NE(nullptr, block);
    // The id is in bits 0 to 7, the type in 8 to 15, the advance in 16 to 23, and read, write and
    // transfer are bits 24, 25 and 26. The last row shows all of them: id 0xAB, type 11 as 0x0B,
    // advance 0xFE and the three flags as 7 give 0x07FE0BAB.
    const struct
    {
        unsigned track;
        unsigned id;
        unsigned type;
        unsigned advance;
        bool read;
        bool write;
        bool transfer;
        uint32_t word;
    } rows[] = {
        {0, 0x12, 1, 3, true, false, false, 0x01030112},
        // Id and advance of 256 and more keep their low 8 bits; type 0 is "Unknown".
        {1, 0x1FF, 0, 0x100, false, true, false, 0x020000FF},
        // A type above the known ones is written as 0.
        {2, 5, 12, 7, false, false, true, 0x04070005},
        {3, 0x100, 0xFFFFFFFF, 0x1FE, false, false, false, 0x00FE0000},
        {15, 0xAB, 11, 0xFE, true, true, true, 0x07FE0BAB},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.track);
        // Each track has two words, configuration first and state second, so track 15's
        // configuration is at word 62.
        const uint32_t reg = kBlocks[1] + 32 + 2 * row.track;
        // Both words of the pair are marked: the first must change, and the second, the track's
        // state, must not.
        Mark(reg);
        Mark(reg + 1);
        EXPECT_EQ(2, block->SetTrackConfig(row.track, row.id, static_cast<VLK4SequencerTrackType>(row.type),
                                           row.advance, row.read, row.write, row.transfer));
        EXPECT_EQ(row.word, Read(reg));
        EXPECT_EQ(kMarker, Read(reg + 1));
    }
    // Track 16 would be the next block's first word.
    Mark(kBlocks[2]);
    // The other arguments are valid, so the -4 is for the track number alone.
    EXPECT_EQ(-4, block->SetTrackConfig(16, 1, VLK4_SequencerTrackType_Video, 1, true, true, true));
    EXPECT_EQ(kMarker, Read(kBlocks[2]));
}

TEST_F(VLK4SequencerWidgetTest, TheStateWordPacksTheSlotsAndTheQueueDepthBetweenThem)
{
    VLK4SequencerWidget* block = Block(0);
    ASSERT_NE(nullptr, block);
    // From the low end the bytes are drops, valid slot, complete slot and depth. The depth is
    // valid minus complete, wrapped by the queue size: 5 - 2 = 3 in the third row, while 0 - 1 in
    // a queue of four wraps to 3 in the fourth. Equal slots give 0, not a full queue.
    const struct
    {
        unsigned track;
        unsigned valid;
        unsigned complete;
        unsigned queueSize;
        unsigned drops;
        uint32_t word;
    } rows[] = {
        // Valid slot 2, complete slot 5, eight slots: five between them.
        {0, 2, 5, 8, 3, 0x05050203},
        {1, 7, 7, 8, 0x101, 0x00070701},
        {2, 5, 2, 8, 0, 0x03020500},
        {3, 0, 1, 4, 0, 0x03010000},
        // Slot numbers of 256 and more keep their low 8 bits; the depth is taken whole first.
        {4, 0x102, 0x1FF, 0x200, 0x1FF, 0x03FF02FF},
        {15, 255, 0, 256, 0, 0xFF00FF00},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.track);
        // The state is the odd word of the pair, so the word before it is the same track's
        // configuration and has to keep its mark.
        const uint32_t reg = kBlocks[0] + 33 + 2 * row.track;
        Mark(reg - 1);
        Mark(reg);
        EXPECT_EQ(2, block->SetTrackState(row.track, row.valid, row.complete, row.queueSize, row.drops));
        EXPECT_EQ(row.word, Read(reg));
        EXPECT_EQ(kMarker, Read(reg - 1));
    }
    // Nothing is written for a queue size of 0 or a track past the block.
    const uint32_t reg = kBlocks[0] + 33;
    Mark(reg);
    // With a queue size of 0 there is nothing to wrap the slot difference by, so the call is
    // refused before the word is touched.
    EXPECT_EQ(-4, block->SetTrackState(0, 1, 1, 0, 1));
    EXPECT_EQ(kMarker, Read(reg));
    // Track 16's state would be at word 33 + 32 = 65, the second word of the next block.
    Mark(kBlocks[1] + 1);
    EXPECT_EQ(-4, block->SetTrackState(16, 1, 1, 8, 1));
    EXPECT_EQ(kMarker, Read(kBlocks[1] + 1));
}

// The Pemto's features with some counted short.
class ShortFeatures : public VLK4DeviceFeatures
{
public:
    // Takes the full Pemto table and changes the answers for one feature only, so that a row tests
    // a single shortage.
    ShortFeatures(_VLK4Feature feature, uint32_t count) : mFeature(feature), mCount(count)
    {
        AddTable(VLK4_FeatureTable_Pemto, 0);
    }

    // Has to agree with QueryNumValues: a feature counted as 0 must also be reported as absent.
    bool QueryExist(_VLK4Feature feature) const override
    {
        return feature == mFeature ? mCount > 0 : VLK4DeviceFeatures::QueryExist(feature);
    }
    uint32_t QueryNumValues(_VLK4Feature feature) const override
    {
        return feature == mFeature ? mCount : VLK4DeviceFeatures::QueryNumValues(feature);
    }

private:
    _VLK4Feature mFeature;
    uint32_t mCount;
};

TEST_F(VLK4SequencerWidgetTest, AnInstanceEitherFeatureLacksIsAbsentAndWritesNoWords)
{
    // An instance has to lie below the counts of both features. With three virtual sequencers,
    // instance 3 is refused although its block is in the table; with two blocks, instance 2 is
    // refused although the virtual sequencers go further. Without virtual registers even instance
    // 0 has nowhere to be.
    const struct
    {
        const char* what;
        _VLK4Feature feature;
        uint32_t count;
        unsigned long instance;
        EKVStatus result;
    } rows[] = {
        {"last of four", VLK4_Feature_SequencerVirtual, 4, 3, 2},
        {"one past the blocks", VLK4_Feature_SequencerVirtual, 4, 4, -12},
        {"one past the virtual sequencers", VLK4_Feature_SequencerVirtual, 3, 3, -12},
        {"within the virtual sequencers", VLK4_Feature_SequencerVirtual, 3, 2, 2},
        {"no virtual sequencer", VLK4_Feature_SequencerVirtual, 0, 0, -12},
        {"one past the blocks of two", VLK4_Feature_SequencerWidget, 2, 2, -12},
        {"no virtual registers", VLK4_Feature_VirtualRegisterBase, 0, 0, -12},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Declared before the control and the block, so it outlives both; the control is given its
        // address.
        ShortFeatures features(row.feature, row.count);
        // Built over the open device's control with only the features replaced, so the block under
        // test is initialized apart from the ones the device made itself.
        VLK4ControlWithFeatures control(mDevice.GetDeviceControl(), &features);
        VLK4SequencerWidget block;
        EXPECT_EQ(row.result, block.Initialize(&control, row.instance));
        // Success is a positive status. The checks after this branch are for blocks that were
        // refused.
        if (row.result > 0)
        {
            EXPECT_EQ(kBlocks[row.instance], block.GetTrackWordBase());
            continue;
        }
        // A refused block keeps a word base of 0, which tells it apart from one that has its
        // place.
        EXPECT_EQ(0u, block.GetTrackWordBase());
        // Where the instance's words would be, had it one: the words of the block after the last.
        const uint32_t reg = kBlocks[3] + 64 + 32;
        Mark(reg);
        Mark(reg + 1);
        // Accepts any status that is not a success: what matters here is that the call does not
        // claim to have written.
        EXPECT_GE(0, block.SetTrackConfig(0, 1, VLK4_SequencerTrackType_Video, 1, true, true, true));
        EXPECT_GE(0, block.SetTrackState(0, 1, 2, 8, 3));
        EXPECT_EQ(kMarker, Read(reg));
        EXPECT_EQ(kMarker, Read(reg + 1));
    }
}

TEST(VLK4SequencerWidgetIndexTest, TheIndexHasTheSequenceWordsThenSixteenTrackPairs)
{
    // Never initialized: the index describes the layout and needs no device.
    VLK4SequencerWidget block;
    // Twenty registers for the sequence as a whole and 2 x 16 for the tracks.
    ASSERT_EQ(52u, block.GetNumberOfRegisters());
    // An R line starts with the register's word, an F line gives a field's first bit and width,
    // and a V line names one value of the field above it.
    const std::string expected = "R 0 'Sequence' '' 1 0010\n"
                                 "  F 0+8 'ID' '' 1 1 0\n"
                                 "  F 8+8 'Mode' '' 1 1 0\n"
                                 "    V 0 'Disable' ''\n"
                                 "    V 1 'ValidWait' ''\n"
                                 "    V 2 'FreeRun' ''\n"
                                 "R 1 'Config' '' 1 0010\n"
                                 "  F 0+8 'Slots' '' 1 1 0\n"
                                 "  F 8+8 'Pipeline Depth' '' 1 1 0\n"
                                 "  F 16+16 'Tasks' '' 1 1 0\n"
                                 "R 2 'Status' '' 1 0010\n"
                                 "  F 0+8 'State' '' 1 1 0\n"
                                 "    V 0 'None' ''\n"
                                 "    V 1 'Open' ''\n"
                                 "    V 2 'Start' ''\n"
                                 "    V 3 'Fill' ''\n"
                                 "    V 4 'Run' ''\n"
                                 "    V 5 'Flush' ''\n"
                                 "    V 6 'Stop' ''\n"
                                 "    V 7 'Drop' ''\n"
                                 "    V 8 'Dead' ''\n"
                                 "  F 8+8 'Current Slot' '' 1 1 0\n"
                                 "  F 16+8 'Valid  Slot' '' 1 1 0\n"
                                 "  F 24+8 'Queue Depth' '' 1 1 0\n"
                                 "R 3 'Interrupt Period' '' 1 0010\n"
                                 "R 4 'Start Time Low' '' 1 0010\n"
                                 "R 5 'Start Time High' '' 1 0010\n"
                                 "R 6 'Stop Time Low' '' 1 0010\n"
                                 "R 7 'Stop Time High' '' 1 0010\n"
                                 "R 8 'Interrupt Time Low' '' 1 0010\n"
                                 "R 9 'Interrupt Time High' '' 1 0010\n"
                                 "R 10 'Device Time Low' '' 1 0010\n"
                                 "R 11 'Device Time High' '' 1 0010\n"
                                 "R 12 'System Time Low' '' 1 0010\n"
                                 "R 13 'System Time High' '' 1 0010\n"
                                 "R 14 'Start State' '' 1 0010\n"
                                 "R 15 'Fill State' '' 1 0010\n"
                                 "R 16 'Run State' '' 1 0010\n"
                                 "R 17 'Flush State' '' 1 0010\n"
                                 "R 18 'Stop State' '' 1 0010\n"
                                 "R 19 'Drop State' '' 1 0010\n";
    // Starts in the middle of an R line, after the name, because the loop below puts the word
    // number and name in front. The fields are those SetTrackConfig packs, and the last type is
    // 11, which is why 12 counts as unknown there.
    const std::string config = "' '' 1 0010\n"
                               "  F 0+8 'ID' '' 1 1 0\n"
                               "  F 8+8 'Type' '' 1 1 0\n"
                               "    V 0 'Unknown' ''\n"
                               "    V 1 'Video' ''\n"
                               "    V 2 'Audio' ''\n"
                               "    V 3 'Effect' ''\n"
                               "    V 4 'Frame' ''\n"
                               "    V 5 'Register' ''\n"
                               "    V 6 'AncExtractor' ''\n"
                               "    V 7 'AncInserter' ''\n"
                               "    V 8 'ProResEncoder' ''\n"
                               "    V 9 'ProResDecoder' ''\n"
                               "    V 10 'TimeCodeRead' ''\n"
                               "    V 11 'TimeCodeWrite' ''\n"
                               "  F 16+8 'Advance' '' 1 1 0\n"
                               "  F 24+1 'Read' '' 1 1 0\n"
                               "  F 25+1 'Write' '' 1 1 0\n"
                               "  F 26+1 'Transfer' '' 1 1 0\n";
    // The same bytes that SetTrackState packs, with the drop count lowest and the queue depth
    // highest.
    const std::string state = "' '' 1 0010\n"
                              "  F 0+8 'Drop Count' '' 1 1 0\n"
                              "  F 8+8 'Valid Slot' '' 1 1 0\n"
                              "  F 16+8 'Complete Slot' '' 1 1 0\n"
                              "  F 24+8 'Queue Depth' '' 1 1 0\n";
    std::string whole = expected;
    // The pairs have to alternate, configuration then state, in the order of their words from 32
    // to 63.
    for (unsigned track = 0; track < 16; track++)
    {
        whole += "R " + std::to_string(32 + 2 * track) + " 'Track Config" + config;
        whole += "R " + std::to_string(33 + 2 * track) + " 'Track State" + state;
    }
    EXPECT_EQ(whole, VLK4DescribeIndex(block));
    // Register 20 is the first track's configuration at word 32, register 51 the last track's state.
    EXPECT_EQ(32u, block.GetRegister(20).GetRegisterOffset());
    EXPECT_EQ("Track Config", block.GetRegister(20).GetRegisterName());
    // Track 15's state is entry 20 + 2 x 15 + 1 = 51, at word 33 + 30 = 63, the last of the
    // block's 64.
    EXPECT_EQ(63u, block.GetRegister(51).GetRegisterOffset());
    EXPECT_EQ("Track State", block.GetRegister(51).GetRegisterName());
    // Built once.
    EXPECT_EQ(52u, block.GetNumberOfRegisters());
}

} // namespace
