// The audio buffer block: its formats, ring layout, offsets, controls and records against logged plain
// registers with the devices' own tables (and tables of the test's), its audio clock and capture write
// head through the driver against the simulated boards, and its audio track tasks and drift with the
// worked examples.

#include "vlk4/widgets/VLK4AudioBufferWidget.h"

#include "tests/vlk4/widgets/VLK4AccessLogIO.h"
#include "tests/vlk4/widgets/VLK4OwnTableControl.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// The Trivak Ultra places the block at video word 0xC0 and its saved ring at virtual word 0x540.
constexpr uint32_t cBase = 0xC0;
constexpr uint32_t cVirtual = 0x8000000 + 0x540;

// Tables of the test's own: two formats and both sample formats named as default (the highest wins),
// one play stream; no default sample format; a zero burst size; no play streams.
#define TEST_AUDIO_BLOCK                                                                                     \
    VLK4_INTEGER(VideoRegisterBase, 0), VLK4_INTEGER(VirtualRegisterBase, 0x8000000),                        \
        VLK4_INTEGER(AudioBufferWidget, 0xC0), VLK4_INTEGER(AudioBufferVirtual, 0x540)
constinit const VLK4FeatureEntry cTwoDefaults[] = {
    TEST_AUDIO_BLOCK,
    VLK4_INTEGER(AudioBufferWidget_BurstSize, 1024),
    VLK4_INTEGER(AudioBufferWidget_NumPlayStreams, 1),
    VLK4_INTEGER(AudioBufferWidget_VLK4_AudioFormat_8Channel_48kHz, 2),
    VLK4_INTEGER(AudioBufferWidget_VLK4_AudioFormat_16Channel_48kHz, 2),
    VLK4_INTEGER(AudioBufferWidget_SampleFormat_1Sample_32Bit, 2),
    VLK4_TABLE_END,
};
constinit const VLK4FeatureEntry cNoSampleDefault[] = {
    TEST_AUDIO_BLOCK,
    VLK4_INTEGER(AudioBufferWidget_BurstSize, 1024),
    VLK4_INTEGER(AudioBufferWidget_NumPlayStreams, 1),
    VLK4_INTEGER(AudioBufferWidget_VLK4_AudioFormat_16Channel_48kHz, 2),
    VLK4_INTEGER(AudioBufferWidget_SampleFormat_1Sample_32Bit, 1),
    VLK4_TABLE_END,
};
constinit const VLK4FeatureEntry cZeroBurst[] = {
    TEST_AUDIO_BLOCK,
    VLK4_INTEGER(AudioBufferWidget_BurstSize, 0),
    VLK4_INTEGER(AudioBufferWidget_NumPlayStreams, 1),
    VLK4_ROWS_AUDIO_BUFFER_FORMATS,
    VLK4_TABLE_END,
};
constinit const VLK4FeatureEntry cNoStreams[] = {
    TEST_AUDIO_BLOCK,
    VLK4_INTEGER(AudioBufferWidget_BurstSize, 1024),
    VLK4_INTEGER(AudioBufferWidget_NumPlayStreams, 0),
    VLK4_ROWS_AUDIO_BUFFER_FORMATS,
    VLK4_TABLE_END,
};
#undef TEST_AUDIO_BLOCK
constexpr const VLK4FeatureEntry* cTables[] = {nullptr, cTwoDefaults, cNoSampleDefault, cZeroBurst, cNoStreams};

// A control over logged plain registers with a product's table, or one of the test's, and the Trivak
// Ultra's routing maps.
class LoggedControl : public VLK4DeviceControl
{
public:
    explicit LoggedControl(_VLK4FeatureTable table, uint32_t testTable = 0)
    {
        if (testTable != 0)
        {
            mpTestFeatures = std::make_unique<VLK4OwnTableControl::Features>(cTables, 5, testTable);
        }
        initialized = Initialize(&io, "TrivakUltra", 1) == 2 &&
                      (testTable != 0 ? mpTestFeatures->loaded : GetDeviceFeatures()->AddTable(table, 0) == 2);
    }

    VLK4DeviceFeatures* GetDeviceFeatures() override
    {
        return mpTestFeatures != nullptr ? mpTestFeatures.get() : VLK4DeviceControl::GetDeviceFeatures();
    }

    std::vector<VLK4AccessLogIO::Access> Writes() const
    {
        std::vector<VLK4AccessLogIO::Access> writes;
        for (const auto& access : io.log)
        {
            if (access.write)
            {
                writes.push_back(access);
            }
        }
        return writes;
    }

    VLK4AccessLogIO io;
    std::unique_ptr<VLK4OwnTableControl::Features> mpTestFeatures;
    bool initialized = false;
};

// A block on the Trivak Ultra's table over logged registers.
class VLK4AudioBufferWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mControl.initialized);
        ASSERT_EQ(2, mBlock.Initialize(&mControl, 0));
        mControl.io.log.clear();
    }

    uint32_t& Word(uint32_t word) { return mControl.io.registers[cBase + word]; }

    LoggedControl mControl{VLK4_FeatureTable_TrivakUltraMain};
    VLK4AudioBufferWidget mBlock;
};

// A ring of 64 KiB of 16 channels of 32-bit samples at the given addresses.
VLK4RingBufferConfiguration Ring(uint32_t size = 0x10000)
{
    VLK4RingBufferConfiguration ring(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
    ring.SetRingBufferSize(size);
    ring.SetCaptureBufferAddress(0x100000);
    ring.SetPlaybackBufferAddress(0x200000);
    return ring;
}

// The defaults follow the features: the Trivak Ultra's shared table names 16 channels of 32-bit samples
// (64 bytes a sample instant); of two formats named as default the higher wins (16 channels, not 8).
TEST(VLK4AudioBufferWidgetInitializeTest, DefaultFormatsFollowTheFeatures)
{
    struct Row
    {
        _VLK4FeatureTable table;
        uint32_t testTable;
        EKVStatus status;
        unsigned sampleBytes;
    };
    const Row rows[] = {
        {VLK4_FeatureTable_TrivakUltraMain, 0, 2, 64}, {VLK4_FeatureTable_ZefraQuad, 0, 2, 64},
        {VLK4_FeatureTable_Pemto, 0, 2, 64},           {VLK4_FeatureTable_Kelpo, 0, 2, 64},
        {VLK4_FeatureTable_ZefraQuad, 1, 2, 64},       {VLK4_FeatureTable_ZefraQuad, 2, -2, 0},
        {VLK4_FeatureTable_ZefraQuad, 3, -2, 0},       {VLK4_FeatureTable_ZefraQuad, 4, -2, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.table << "/" << row.testTable);
        LoggedControl control(row.table, row.testTable);
        ASSERT_TRUE(control.initialized);
        VLK4AudioBufferWidget block;
        ASSERT_EQ(row.status, block.Initialize(&control, 0));
        EXPECT_EQ(-12, VLK4AudioBufferWidget().Initialize(&control, 1));
        EXPECT_TRUE(control.io.log.empty()) << "Initialize touched a register";
        if (row.status != 2)
        {
            continue;
        }
        unsigned address = 0;
        unsigned size = 0;
        unsigned sampleBytes = 0;
        unsigned streams = 0;
        ASSERT_EQ(2, block.PrepareSequence(true, 30000, 1001, address, size, sampleBytes, streams));
        EXPECT_EQ(row.sampleBytes, sampleBytes);
    }
}

TEST_F(VLK4AudioBufferWidgetTest, SetConfigurationRefusesWithoutWriting)
{
    EXPECT_EQ(-6, mBlock.SetConfiguration(nullptr));
    // The Trivak Ultra supports 16 channels at 48 kHz only.
    VLK4RingBufferConfiguration eight = Ring();
    eight.SetAudioFormat(VLK4_AudioFormat_8Channel_48kHz);
    EXPECT_EQ(-13, mBlock.SetConfiguration(&eight));
    VLK4RingBufferConfiguration fourSample = Ring();
    fourSample.SetSampleFormat(VLK4_SampleFormat_4Sample_24Bit);
    EXPECT_EQ(-13, mBlock.SetConfiguration(&fourSample));

    class WideBursts : public VLK4RingBufferConfiguration
    {
    public:
        WideBursts() : VLK4RingBufferConfiguration(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit)
        {
            SetRingBufferSize(0x10000);
        }
        EKVStatus GetAudioBurstSize(unsigned& bytes) const override
        {
            bytes = 0x800;
            return EKV_STATUS_SUCCESS;
        }
    } wide;
    EXPECT_EQ(-2, mBlock.SetConfiguration(&wide));
    // A ring below one alignment unit has no aligned size.
    VLK4RingBufferConfiguration tiny = Ring(1000);
    EXPECT_EQ(-4, mBlock.SetConfiguration(&tiny));
    EXPECT_TRUE(mControl.io.log.empty());
}

// Ring in bursts less one, capture address, capture offset (a delay of 16 samples of 64 bytes: one burst),
// playback address, each play stream's offset (a delay of 32 samples: two bursts behind the end), then the
// saved words.
TEST_F(VLK4AudioBufferWidgetTest, WriteStateWritesTheRingThenSavesIt)
{
    VLK4RingBufferConfiguration ring = Ring();
    ring.SetCaptureDelay(16);
    for (uint32_t stream = 1; stream <= 10; stream++)
    {
        ring.SetStreamDelay(static_cast<VLK4AudioStream>(stream), 32);
    }
    ASSERT_EQ(2, mBlock.SetConfiguration(&ring));
    const std::vector<VLK4AccessLogIO::Access> writes = mControl.Writes();
    // The Trivak Ultra maps streams 1 to 7 to hardware indexes 4, 6, 5, 0, 1, 2, 3; 8 to 10 it lacks.
    const std::vector<VLK4AccessLogIO::Access> ringWrites = {
        {true, cBase + 3, 63},        {true, cBase + 1, 0x100000}, {true, cBase + 2, 1},
        {true, cBase + 4, 0x200000},  {true, cBase + 5 + 4, 62},   {true, cBase + 5 + 6, 62},
        {true, cBase + 5 + 5, 62},    {true, cBase + 5 + 0, 62},   {true, cBase + 5 + 1, 62},
        {true, cBase + 5 + 2, 62},    {true, cBase + 5 + 3, 62},
    };
    ASSERT_EQ(ringWrites.size() + 32, writes.size());
    for (size_t i = 0; i < ringWrites.size(); i++)
    {
        EXPECT_EQ(ringWrites[i], writes[i]) << i;
    }
    for (uint32_t i = 0; i < 32; i++)
    {
        EXPECT_EQ(cVirtual + i, writes[ringWrites.size() + i].reg);
        EXPECT_EQ(ring.SaveState(i), writes[ringWrites.size() + i].value);
    }

    // The saved words come back whatever the block's copy holds meanwhile.
    VLK4RingBufferConfiguration back;
    ASSERT_EQ(2, mBlock.GetConfiguration(&back));
    uint32_t size = 0;
    back.GetRingBufferSize(size);
    EXPECT_EQ(0x10000u, size);
    int delay = 0;
    back.GetCaptureDelay(delay);
    EXPECT_EQ(16, delay);
    EXPECT_EQ(-6, mBlock.GetConfiguration(nullptr));
}

// With one play stream only the stream that maps to index 0 (SDI Out 1, stream 4) is written.
TEST(VLK4AudioBufferWidgetInitializeTest, StreamsBeyondThePlayStreamCountAreSkipped)
{
    LoggedControl control(VLK4_FeatureTable_TrivakUltraMain, 1);
    ASSERT_TRUE(control.initialized);
    VLK4AudioBufferWidget block;
    ASSERT_EQ(2, block.Initialize(&control, 0));
    VLK4RingBufferConfiguration ring = Ring();
    ASSERT_EQ(2, block.SetConfiguration(&ring));
    const auto writes = control.Writes();
    ASSERT_EQ(5u + 32u, writes.size());
    EXPECT_EQ(cBase + 5, writes[4].reg);
    EXPECT_EQ(0u, writes[4].value);
    EXPECT_EQ(cVirtual, writes[5].reg);
}

// A delay of more than half the ring ends the write at that stream, after the words before it.
TEST_F(VLK4AudioBufferWidgetTest, AStreamDelayBeyondHalfTheRingStopsTheWrite)
{
    VLK4RingBufferConfiguration ring = Ring();
    ring.SetStreamDelay(VLK4_AudioStream_AESOut, 0x10000 / 64);
    EXPECT_EQ(-4, mBlock.SetConfiguration(&ring));
    const auto writes = mControl.Writes();
    ASSERT_EQ(4u, writes.size());
    EXPECT_EQ(cBase + 4, writes.back().reg);
}

TEST_F(VLK4AudioBufferWidgetTest, OffsetsAndSizesCountWholeBursts)
{
    ASSERT_EQ(2, mBlock.SetCaptureWriteOffset(1500));
    EXPECT_EQ(1u, Word(2));
    unsigned bytes = 0;
    ASSERT_EQ(2, mBlock.GetCaptureWriteOffset(bytes));
    EXPECT_EQ(1024u, bytes);
    ASSERT_EQ(2, mBlock.SetEraseWriteOffset(0x8000));
    EXPECT_EQ(32u, Word(12));
    ASSERT_EQ(2, mBlock.GetEraseWriteOffset(bytes));
    EXPECT_EQ(0x8000u, bytes);

    EXPECT_EQ(-4, mBlock.SetRingBufferSize(0));
    // Below one burst the count would be all ones: refused as well, nothing written.
    mControl.io.log.clear();
    EXPECT_EQ(-4, mBlock.SetRingBufferSize(1023));
    EXPECT_TRUE(mControl.io.log.empty());
    ASSERT_EQ(2, mBlock.SetRingBufferSize(1024));
    EXPECT_EQ(0u, Word(3));
    ASSERT_EQ(2, mBlock.SetRingBufferSize(0x10000));
    EXPECT_EQ(63u, Word(3));
    ASSERT_EQ(2, mBlock.GetRingBufferSize(bytes));
    EXPECT_EQ(0x10000u, bytes);

    // Streams by the Trivak Ultra's map: HDMI Out (3) is index 5, registers 10 and 22.
    ASSERT_EQ(2, mBlock.SetStreamReadOffset(VLK4_AudioStream_HDMIOut, 0x4400));
    EXPECT_EQ(17u, Word(10));
    ASSERT_EQ(2, mBlock.GetStreamReadOffset(VLK4_AudioStream_HDMIOut, bytes));
    EXPECT_EQ(0x4400u, bytes);
    Word(22) = 0x1234;
    ASSERT_EQ(2, mBlock.GetStreamReadHead(VLK4_AudioStream_HDMIOut, bytes));
    EXPECT_EQ(0x1234u, bytes);
    // A stream the device lacks is the map's failure.
    EXPECT_EQ(-6, mBlock.GetStreamReadHead(static_cast<VLK4AudioStream>(8), bytes));
    EXPECT_EQ(-6, mBlock.SetStreamReadOffset(static_cast<VLK4AudioStream>(9), 0));
    EXPECT_EQ(-4, mBlock.GetStreamReadOffset(static_cast<VLK4AudioStream>(11), bytes));
    Word(16) = 0xABCD;
    Word(24) = 0x5678;
    ASSERT_EQ(2, mBlock.GetCaptureWriteHead(bytes));
    EXPECT_EQ(0xABCDu, bytes);
    ASSERT_EQ(2, mBlock.GetEraseWriteHead(bytes));
    EXPECT_EQ(0x5678u, bytes);
}

// Before Initialize there is no burst size to count in: refused, not divided by.
TEST(VLK4AudioBufferWidgetInitializeTest, OffsetsBeforeInitializeAreRefused)
{
    VLK4AudioBufferWidget block;
    unsigned bytes = 77;
    EXPECT_EQ(-5, block.SetCaptureWriteOffset(1024));
    EXPECT_EQ(-5, block.GetCaptureWriteOffset(bytes));
    EXPECT_EQ(-5, block.SetEraseWriteOffset(1024));
    EXPECT_EQ(-5, block.GetEraseWriteOffset(bytes));
    EXPECT_EQ(-5, block.SetRingBufferSize(0x10000));
    EXPECT_EQ(-5, block.GetRingBufferSize(bytes));
    EXPECT_EQ(-5, block.WriteState());
    EXPECT_EQ(77u, bytes);
    EXPECT_EQ(-2, block.SetCaptureEnable(true));
}

TEST_F(VLK4AudioBufferWidgetTest, ControlBitsEachTheirOwn)
{
    using Set = EKVStatus (VLK4AudioBufferWidget::*)(bool);
    using Get = EKVStatus (VLK4AudioBufferWidget::*)(bool&);
    struct Row
    {
        Set set;
        Get get;
        uint32_t word;
        uint32_t bit;
    };
    const Row rows[] = {
        {&VLK4AudioBufferWidget::SetCaptureEnable, &VLK4AudioBufferWidget::GetCaptureEnable, 0, 0},
        {&VLK4AudioBufferWidget::SetPlaybackEnable, &VLK4AudioBufferWidget::GetPlaybackEnable, 0, 1},
        {&VLK4AudioBufferWidget::SetEraseEnable, &VLK4AudioBufferWidget::GetEraseEnable, 0, 2},
        {&VLK4AudioBufferWidget::SetWrapCounterEnable, &VLK4AudioBufferWidget::GetWrapCounterEnable, 0, 3},
        {&VLK4AudioBufferWidget::SetCaptureTone, &VLK4AudioBufferWidget::GetCaptureTone, 0, 4},
        {&VLK4AudioBufferWidget::SetPassThroughEnable, &VLK4AudioBufferWidget::GetPassThroughEnable, 0, 6},
        {&VLK4AudioBufferWidget::SetOutputMute, &VLK4AudioBufferWidget::GetOutputMute, 0, 7},
        {&VLK4AudioBufferWidget::SetCaptureSDIClock, &VLK4AudioBufferWidget::GetCaptureSDIClock, 0, 8},
        {&VLK4AudioBufferWidget::SetTimeStampEnable, &VLK4AudioBufferWidget::GetTimeStampEnable, 0, 10},
        {&VLK4AudioBufferWidget::SetEmbedResetEnable, &VLK4AudioBufferWidget::GetEmbedResetEnable, 0, 11},
        {&VLK4AudioBufferWidget::SetSampleEndian, &VLK4AudioBufferWidget::GetSampleEndian, 0, 12},
        {&VLK4AudioBufferWidget::SetMuteChannel3to16, &VLK4AudioBufferWidget::GetMuteChannel3to16, 0, 13},
        {&VLK4AudioBufferWidget::SetMuteChannel9to16, &VLK4AudioBufferWidget::GetMuteChannel9to16, 0, 14},
        {&VLK4AudioBufferWidget::SetAnalogEE, &VLK4AudioBufferWidget::GetAnalogEE, 63, 16},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.bit);
        Word(row.word) = 0;
        ASSERT_EQ(2, (mBlock.*row.set)(true));
        EXPECT_EQ(1u << row.bit, Word(row.word));
        bool value = false;
        ASSERT_EQ(2, (mBlock.*row.get)(value));
        EXPECT_TRUE(value);
        Word(row.word) = ~(1u << row.bit);
        ASSERT_EQ(2, (mBlock.*row.get)(value));
        EXPECT_FALSE(value);
        ASSERT_EQ(2, (mBlock.*row.set)(true));
        ASSERT_EQ(2, (mBlock.*row.set)(false));
        EXPECT_EQ(~(1u << row.bit), Word(row.word));
    }
}

TEST_F(VLK4AudioBufferWidgetTest, EnumeratedChoicesAndTheirCodes)
{
    // Headphone source 1 to 8 is code 0 to 7 at bits 8-10 of word 63.
    for (uint32_t source = 1; source <= 8; source++)
    {
        ASSERT_EQ(2, mBlock.SetHeadphoneSource(static_cast<VLK4AudioHeadphoneSource>(source)));
        EXPECT_EQ((source - 1) << 8, Word(63));
        VLK4AudioHeadphoneSource back{};
        ASSERT_EQ(2, mBlock.GetHeadphoneSource(back));
        EXPECT_EQ(source, static_cast<uint32_t>(back));
    }
    // Analog gains 1, 2, 3, 4 are codes 0, 1, 3, 2 at bits 12-13.
    const uint32_t gainCodes[] = {0, 1, 3, 2};
    for (uint32_t gain = 1; gain <= 4; gain++)
    {
        Word(63) = 0;
        ASSERT_EQ(2, mBlock.SetAnalogInputGain(static_cast<VLK4AudioAnalogInputGain>(gain)));
        EXPECT_EQ(gainCodes[gain - 1] << 12, Word(63));
        VLK4AudioAnalogInputGain back{};
        ASSERT_EQ(2, mBlock.GetAnalogInputGain(back));
        EXPECT_EQ(gain, static_cast<uint32_t>(back));
    }
    ASSERT_EQ(2, mBlock.SetHDMIOutputChannels(VLK4_AudioHDMIOutputChannels_High8));
    EXPECT_EQ(1u << 9, Word(0));
    VLK4AudioHDMIOutputChannels channels{};
    ASSERT_EQ(2, mBlock.GetHDMIOutputChannels(channels));
    EXPECT_EQ(VLK4_AudioHDMIOutputChannels_High8, channels);
    ASSERT_EQ(2, mBlock.SetHDMIOutputChannels(VLK4_AudioHDMIOutputChannels_Low8));
    EXPECT_EQ(0u, Word(0));

    mControl.io.log.clear();
    EXPECT_EQ(-2, mBlock.SetHeadphoneSource(static_cast<VLK4AudioHeadphoneSource>(0)));
    EXPECT_EQ(-2, mBlock.SetHeadphoneSource(static_cast<VLK4AudioHeadphoneSource>(9)));
    EXPECT_EQ(-2, mBlock.SetAnalogInputGain(static_cast<VLK4AudioAnalogInputGain>(5)));
    EXPECT_EQ(-2, mBlock.SetHDMIOutputChannels(static_cast<VLK4AudioHDMIOutputChannels>(3)));
    EXPECT_TRUE(mControl.io.log.empty());
}

TEST_F(VLK4AudioBufferWidgetTest, CrossPointsOfferTheirOwnInputs)
{
    struct Row
    {
        uint32_t output;
        uint32_t input;
        EKVStatus status;
        uint32_t word; // word 48 after the call, from 0
    };
    const Row rows[] = {
        {1, 1, 2, 0},   {1, 3, 2, 0x1}, {1, 2, -13, 0}, {2, 2, 2, 0},   {2, 3, 2, 0x2},
        {2, 1, -13, 0}, {3, 2, 2, 0},   {3, 3, 2, 0x4}, {0, 1, -13, 0}, {4, 3, -13, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.output << "/" << row.input);
        Word(48) = 0;
        EXPECT_EQ(row.status, mBlock.SetCrossPointSource(static_cast<VLK4AudioCrossPointOutput>(row.output),
                                                         static_cast<VLK4AudioCrossPointInput>(row.input)));
        EXPECT_EQ(row.word, Word(48));
        VLK4AudioCrossPointInput back = static_cast<VLK4AudioCrossPointInput>(0);
        const EKVStatus got = mBlock.GetCrossPointSource(static_cast<VLK4AudioCrossPointOutput>(row.output), back);
        if (row.output >= 1 && row.output <= 3)
        {
            EXPECT_EQ(2, got);
            if (row.status == 2)
            {
                EXPECT_EQ(row.input, static_cast<uint32_t>(back));
            }
        }
        else
        {
            EXPECT_EQ(-13, got);
        }
    }
}

TEST_F(VLK4AudioBufferWidgetTest, LevelAndGainRecords)
{
    Word(28) = 0xC8A05011; // headphone 0xC8, mic left 0xA0, mic right 0x50
    VLK4AudioVolumeLevel volume{};
    ASSERT_EQ(2, mBlock.GetVolumeLevel(&volume));
    EXPECT_EQ(0xA0u, volume.micLeft.value);
    EXPECT_EQ(0x50u, volume.micRight.value);
    EXPECT_EQ(0xC8u, volume.headphone.value);
    EXPECT_EQ(255u, volume.headphone.maximum);
    EXPECT_EQ(0u, volume.micLeft.minimum);

    for (uint32_t k = 0; k < 8; k++)
    {
        Word(29 + k) = (0x100 + 2 * k + 2) << 16 | (0x100 + 2 * k + 1);
    }
    VLK4AudioInputLevel input{};
    ASSERT_EQ(2, mBlock.GetInputLevel(&input));
    for (uint32_t channel = 1; channel <= 16; channel++)
    {
        EXPECT_EQ(0x100 + channel, input.channel[channel - 1]) << channel;
    }
    EXPECT_EQ(0x7FFFu, input.maximum);

    Word(62) = 0x0A2A1525; // mic left and phantom right set; right 42, left 21, headphone 37
    VLK4AudioInputGain gain{};
    ASSERT_EQ(2, mBlock.GetInputGain(&gain));
    EXPECT_EQ(21u, gain.left.value);
    EXPECT_EQ(42u, gain.right.value);
    EXPECT_EQ(63u, gain.right.maximum);
    EXPECT_FALSE(gain.micLeft);
    EXPECT_TRUE(gain.micRight);
    EXPECT_FALSE(gain.phantomLeft);
    EXPECT_TRUE(gain.phantomRight);
    VLK4AudioHeadphoneGain headphone{};
    ASSERT_EQ(2, mBlock.GetHeadphoneGain(&headphone));
    EXPECT_EQ(37u, headphone.gain.value);
    EXPECT_EQ(63u, headphone.gain.maximum);

    // The gains land in their six bits each; the bits between them and around them stay.
    Word(62) = 0xFFFFFFFF;
    ASSERT_EQ(2, mBlock.SetInputGain(0x41, 0x42));
    EXPECT_EQ(0xFFC2C1FFu, Word(62));
    ASSERT_EQ(2, mBlock.SetHeadphoneGain(0x7F));
    EXPECT_EQ(0xFFC2C1FFu, Word(62));
    ASSERT_EQ(2, mBlock.SetHeadphoneGain(5));
    EXPECT_EQ(0xFFC2C1C5u, Word(62));

    EXPECT_EQ(-6, mBlock.GetVolumeLevel(nullptr));
    EXPECT_EQ(-6, mBlock.GetInputLevel(nullptr));
    EXPECT_EQ(-6, mBlock.GetInputGain(nullptr));
    EXPECT_EQ(-6, mBlock.GetHeadphoneGain(nullptr));
    // A failed read leaves the values 0 with their limits set.
    mControl.io.failing = {cBase + 28};
    volume = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    EXPECT_EQ(-2, mBlock.GetVolumeLevel(&volume));
    EXPECT_EQ(0u, volume.micLeft.value);
    EXPECT_EQ(255u, volume.micLeft.maximum);
}

TEST_F(VLK4AudioBufferWidgetTest, AudioSourceByTheDevicesMap)
{
    // The Trivak Ultra's SDI In 1B (source 6) is code 0x14.
    Word(63) = 0xFFFFFF00;
    ASSERT_EQ(2, mBlock.SetAudioSource(static_cast<VLK4AudioSource>(6)));
    EXPECT_EQ(0xFFFFFF14u, Word(63));
    VLK4AudioSource back = VLK4_AudioSource_Unused;
    ASSERT_EQ(2, mBlock.GetAudioSource(back));
    EXPECT_EQ(6u, static_cast<uint32_t>(back));
    Word(63) = 0xEB;
    EXPECT_EQ(-2, mBlock.GetAudioSource(back));
    EXPECT_EQ(6u, static_cast<uint32_t>(back));
    EXPECT_EQ(-4, mBlock.SetAudioSource(static_cast<VLK4AudioSource>(16)));
    Word(27) = 0xA5;
    unsigned status = 0;
    ASSERT_EQ(2, mBlock.GetEmbeddedChannelStatus(status));
    EXPECT_EQ(0xA5u, status);
}

// The audio clock with a carry injected between its reads: a counter that moves on by 0x10 at every read
// of its high word. Read high then low only, the clock would come out 2^32 samples early.
TEST(VLK4AudioBufferWidgetBoardTest, TheAudioClockCannotTearAcrossALowWordWrap)
{
    VLK4ProductOnBoard<VLK4TrivakUltraDevice> board("TrivakUltra", VLK4_DeviceType_TrivakUltra);
    ASSERT_TRUE(board.opened);
    auto* block = board.Get<VLK4AudioBufferWidget>(VLK4_WidgetType_AudioBuffer, 0);
    ASSERT_NE(nullptr, block);

    auto counter = std::make_shared<std::atomic<uint64_t>>(0x1FFFFFFF8ull);
    auto reads = std::make_shared<std::atomic<unsigned>>(0);
    board.Registers().SetReadHook(cBase + 25, 1,
                                  [counter, reads](uint32_t)
                                  {
                                      (*reads)++;
                                      return static_cast<uint32_t>(counter->load());
                                  });
    board.Registers().SetReadHook(cBase + 26, 1,
                                  [counter, reads](uint32_t)
                                  {
                                      (*reads)++;
                                      return static_cast<uint32_t>(counter->fetch_add(0x10) >> 32);
                                  });
    long long time = 0;
    ASSERT_EQ(2, block->GetAudioTime(time));
    EXPECT_EQ(0x200000018ll, time);
    EXPECT_EQ(4u, reads->load());

    // A high word that stays: one extra read of it, and the low word as first read.
    board.Registers().SetReadHook(cBase + 26, 1,
                                  [counter, reads](uint32_t)
                                  {
                                      (*reads)++;
                                      return static_cast<uint32_t>(counter->load() >> 32);
                                  });
    counter->store(0x5FFFFFFF0ull);
    reads->store(0);
    ASSERT_EQ(2, block->GetAudioTime(time));
    EXPECT_EQ(0x5FFFFFFF0ll, time);
    EXPECT_EQ(3u, reads->load());
}

// The simulated boards count the audio clock with their device time, which a manual clock moves.
template <class Device> void ExpectTheClockFollowsDeviceTime(const char* name, _VLK4DeviceType type)
{
    SCOPED_TRACE(name);
    VLK4ProductOnBoard<Device> board(name, type);
    ASSERT_TRUE(board.opened);
    auto* block = board.template Get<VLK4AudioBufferWidget>(VLK4_WidgetType_AudioBuffer, 0);
    ASSERT_NE(nullptr, block);
    SimDeviceClock& clock = board.Board().Hardware().Clock();
    clock.Advance(0x123456789ull - clock.Ticks());
    long long time = 0;
    ASSERT_EQ(2, block->GetAudioTime(time));
    EXPECT_EQ(0x123456789ll, time);
    clock.Advance(48000);
    ASSERT_EQ(2, block->GetAudioTime(time));
    EXPECT_EQ(0x123456789ll + 48000, time);
}

TEST(VLK4AudioBufferWidgetBoardTest, TheAudioClockFollowsDeviceTimeOnEveryBoard)
{
    ExpectTheClockFollowsDeviceTime<VLK4TrivakUltraDevice>("TrivakUltra", VLK4_DeviceType_TrivakUltra);
    ExpectTheClockFollowsDeviceTime<VLK4ZefraQuadDevice>("ZefraQuad", VLK4_DeviceType_ZefraQuad);
    ExpectTheClockFollowsDeviceTime<VLK4PemtoDevice>("Pemto", VLK4_DeviceType_Pemto);
}

// The capture write head moves 64 bytes a sample from the offset at which capture started, wrapping at
// the ring, and stands still while capture is off.
TEST(VLK4AudioBufferWidgetBoardTest, TheCaptureWriteHeadMovesWhileCaptureIsOn)
{
    VLK4ProductOnBoard<VLK4ZefraQuadDevice> board("ZefraQuad", VLK4_DeviceType_ZefraQuad);
    ASSERT_TRUE(board.opened);
    auto* block = board.Get<VLK4AudioBufferWidget>(VLK4_WidgetType_AudioBuffer, 0);
    ASSERT_NE(nullptr, block);
    SimDeviceClock& clock = board.Board().Hardware().Clock();
    ASSERT_EQ(2, block->SetRingBufferSize(0x10000));
    ASSERT_EQ(2, block->SetCaptureWriteOffset(0x2000));
    unsigned head = 1;
    ASSERT_EQ(2, block->GetCaptureWriteHead(head));
    EXPECT_EQ(0u, head);
    clock.Advance(100);
    ASSERT_EQ(2, block->GetCaptureWriteHead(head));
    EXPECT_EQ(0u, head);

    ASSERT_EQ(2, block->SetCaptureEnable(true));
    clock.Advance(100);
    ASSERT_EQ(2, block->GetCaptureWriteHead(head));
    EXPECT_EQ(0x2000u + 6400u, head);
    // 1100 samples of 64 bytes from 0x2000 pass the end of the 64 KiB ring: 0x2000 + 70400 - 65536.
    clock.Advance(1000);
    ASSERT_EQ(2, block->GetCaptureWriteHead(head));
    EXPECT_EQ(13056u, head);
    ASSERT_EQ(2, block->SetCaptureEnable(false));
    clock.Advance(500);
    ASSERT_EQ(2, block->GetCaptureWriteHead(head));
    EXPECT_EQ(13056u, head);
    // Restarted, it starts again from the capture write offset.
    ASSERT_EQ(2, block->SetCaptureWriteOffset(0x400));
    ASSERT_EQ(2, block->SetCaptureEnable(true));
    clock.Advance(1);
    ASSERT_EQ(2, block->GetCaptureWriteHead(head));
    EXPECT_EQ(0x440u, head);
}

} // namespace
