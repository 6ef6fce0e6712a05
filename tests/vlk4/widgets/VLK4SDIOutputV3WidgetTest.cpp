// The third SDI transmitter over plain registers, with the Trivak Ultra's features: control word, timing
// phases, audio group 3/4, payload identifier and raster per format, the virtual registers, and the
// timecode write tasks.

#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Drives the transmitter block against a register memory, so that a test can compare exact bits
// and count accesses. Board builds the chain in the order the block needs: the device control on
// the memory, the feature table, then the block. The tests call the block's setters and look at
// the resulting bits through Field, or hand a task array to WriteSequenceTasks and inspect what
// was filled in. A return of 2 is success, and the negative values tell failures apart. Word
// numbers count from cBase, so word 33 is register 0x240 + 33 = 609.
constexpr uint32_t cBase = 0x240;                // the Trivak Ultra's second output
constexpr uint32_t cVirtual = 0x8000000 + 0x880; // and its virtual registers

struct Board
{
    Board()
    {
        // The && chain stops at the first step that does not return 2, so the block is not
        // initialized on a half-built control. The result is kept in a flag because a gtest ASSERT
        // cannot be used in a constructor.
        initialized = control.Initialize(&io, "TrivakUltra", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_TrivakUltraMain, 0) == 2 &&
                      block.Initialize(&control, 1) == 2;
    }

    uint32_t Field(uint32_t word, unsigned shift, unsigned width)
    {
        // A full-width field takes its mask directly, since shifting a 32-bit value by 32 is
        // undefined. Otherwise the mask is width ones: width 4 gives (1 << 4) - 1 = 15.
        return (io.registers[cBase + word] >> shift) & (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u);
    }

    // Declared in order of dependence: members are destroyed in reverse, so the block goes before
    // the control and the control before the memory it was given.
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4SDIOutputV3Widget block;
    bool initialized = false;
};

TEST(VLK4SDIOutputV3WidgetTest, EachFormatGetsItsControlWordPhasesAndRaster)
{
    struct Case
    {
        VLK4VideoFormat format;
        VLK4TransportMap map;
        // Fields of word 0: rate in bits 0 to 3, standard in bits 8 to 10, mode in bits 20 and 21.
        // In the rows the mode is 0 for HD, 1 for SD and 2 for 3G.
        uint32_t rateCode;
        uint32_t standardCode;
        uint32_t mode;
        // The two halves of word 2. In the rows hPhase is activePixels plus a gap that depends on
        // the raster: 1920 + 88 = 2008 for 1080i at 29.97, 1280 + 440 = 1720 for 720p at 50, 3840
        // + 638 = 4478 for the doubled 4:4:4 line.
        uint32_t vPhase;
        uint32_t hPhase;
        // False in two rows, both 2048 wide with 2200 clocks, which leaves 2200 - 2048 = 152
        // clocks outside the picture. The same raster over 3GA_1 keeps the groups, so width and
        // total alone do not decide it.
        bool group34;
        bool payload;
        uint32_t totalClocks;
        uint32_t activePixels;
    };
    const Case cases[] = {
        {VLK4_VideoFormat_1920x1080i_2997, VLK4_TransportMap_Automatic, 4, 0, 0, 3, 2008, true, true, 2200,
         1920},
        // Level A 4:4:4 on the 148.5 MHz clock (5500 clocks a line): twice the active words.
        {VLK4_VideoFormat_1920x1080p_2400, VLK4_TransportMap_3GA_2, 6, 4, 2, 5, 4478, true, true, 5500, 3840},
        {VLK4_VideoFormat_2048x1080p_2398, VLK4_TransportMap_SingleLink, 7, 6, 0, 5, 2686, true, true, 2750,
         2048},
        {VLK4_VideoFormat_2048x1080p_5994, VLK4_TransportMap_Automatic, 2, 6, 2, 5, 2136, false, true, 2200,
         2048},
        {VLK4_VideoFormat_2048x1080p_2997, VLK4_TransportMap_SingleLink, 4, 6, 0, 5, 2136, false, true, 2200,
         2048},
        {VLK4_VideoFormat_2048x1080p_2997, VLK4_TransportMap_3GA_1, 4, 6, 2, 5, 2136, true, true, 2200, 2048},
        // SD: 858 samples a line at 13.5 MHz, every one doubled; no identifier.
        {VLK4_VideoFormat_720x486i_2997, VLK4_TransportMap_Automatic, 4, 2, 1, 4, 1456, true, false, 1716,
         1440},
        {VLK4_VideoFormat_1280x720p_5000, VLK4_TransportMap_Automatic, 8, 1, 0, 6, 1720, true, true, 1980,
         1280},
        {VLK4_VideoFormat_1280x720p_5994, VLK4_TransportMap_Automatic, 2, 1, 0, 6, 1390, true, true, 1650,
         1280},
        {VLK4_VideoFormat_1920x1080p_4795, VLK4_TransportMap_Automatic, 10, 4, 2, 5, 2558, true, true, 2750,
         1920},
        {VLK4_VideoFormat_2048x1080p_4800, VLK4_TransportMap_Automatic, 9, 6, 2, 5, 2686, true, true, 2750,
         2048},
    };
    Board board;
    ASSERT_TRUE(board.initialized);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", map " << c.map);
        // Starts each row from an empty memory, so a zero expected below cannot be hidden by bits
        // of the previous format.
        board.io.registers.clear();
        // Configuring enables the output even after it was disabled.
        ASSERT_EQ(2, board.block.SetOutputEnable(false));
        VLK4VideoConfiguration configuration(c.format);
        VLK4SDITransport transport(c.format, c.map, VLK4_TransportLink_1);
        ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, &transport));
        EXPECT_EQ(c.rateCode, board.Field(0, 0, 4));
        EXPECT_EQ(c.standardCode, board.Field(0, 8, 3));
        EXPECT_EQ(c.mode, board.Field(0, 20, 2));
        EXPECT_EQ(0u, board.Field(0, 19, 1));
        EXPECT_EQ(c.vPhase, board.Field(2, 16, 16));
        EXPECT_EQ(c.hPhase, board.Field(2, 0, 16));
        EXPECT_EQ(c.group34 ? 1u : 0u, board.Field(9, 8, 1));
        // The three insertion bits, 20, 24 and 28, are expected to be set or clear together, and
        // word 11 holds identifier bytes exactly when they are set.
        EXPECT_EQ(c.payload ? 0x11100000u : 0u, board.io.registers[cBase + 12] & 0x11100000u);
        EXPECT_EQ(c.payload, board.io.registers[cBase + 11] != 0);
        EXPECT_EQ(c.totalClocks, board.Field(4, 0, 16));
        EXPECT_EQ(c.activePixels, board.Field(4, 16, 16));
        EXPECT_EQ(0u, board.Field(3, 12, 3));
    }
}

TEST(VLK4SDIOutputV3WidgetTest, TheConfigurationComesBackFromTheVirtualRegisters)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_5000);
    configuration.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_5000, VLK4_TransportMap_3GB_1,
                               VLK4_TransportLink_1);
    ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, &transport));
    EXPECT_EQ(1u, board.Field(0, 25, 1));
    // A second block on the same control has not seen the configuration call, so what it returns
    // has to come out of the registers.
    VLK4SDIOutputV3Widget other;
    ASSERT_EQ(2, other.Initialize(&board.control, 1));
    VLK4VideoConfiguration readConfiguration;
    VLK4SDITransport readTransport;
    ASSERT_EQ(2, other.GetVideoConfiguration(&readConfiguration, &readTransport));
    EXPECT_TRUE(readConfiguration == configuration);
    EXPECT_TRUE(readTransport == transport);
    // Register 0x8000880 + 16 = 0x8000890. count asks whether the register is present, whatever
    // its value.
    EXPECT_NE(0u, board.io.registers.count(cVirtual + 16));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, other.GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_5000, format);
}

TEST(VLK4SDIOutputV3WidgetTest, BadInputIsRefusedBeforeAnyWrite)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // Taken after Board's set-up, so the comparison below covers the refused calls alone.
    const unsigned before = board.io.accesses;
    EXPECT_EQ(-6, board.block.SetVideoConfiguration(nullptr, nullptr));
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997);
    // The failures have their own codes: -6 for the null pointers, -2 for a transport without a
    // pixel rate, -11 for a rate outside the enumeration.
    VLK4SDITransport noClock(VLK4_VideoStandard_1080i, VLK4_VideoRate_2997, VLK4_PixelRate_Unknown,
                             VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    EXPECT_EQ(-2, board.block.SetVideoConfiguration(&configuration, &noClock));
    VLK4SDITransport badRate(VLK4_VideoStandard_1080i, static_cast<VLK4VideoRate>(99), VLK4_PixelRate_74_25,
                             VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    EXPECT_EQ(-11, board.block.SetVideoConfiguration(&configuration, &badRate));
    // The first two arguments choose writing and reading. A transmitter has no timecode to read,
    // so the read request is refused and the write request below accepted.
    EXPECT_EQ(-2, board.block.PrepareSequence(false, true, 0, true));
    EXPECT_EQ(before, board.io.accesses);
    EXPECT_EQ(2, board.block.PrepareSequence(true, false, 0, true));
}

TEST(VLK4SDIOutputV3WidgetTest, TimecodeWriteTasks)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // Calls through the base class, the interface a track uses without knowing which block it
    // feeds.
    VLK4RegisterTrackWidget& track = board.block;
    unsigned count = 0;
    ASSERT_EQ(2, track.GetSequenceNumTasks(true, false, 4, count));
    EXPECT_EQ(2u, count);
    unsigned depth = 0;
    ASSERT_EQ(2, track.GetSequencePipelineDepth(true, false, 4, 1, depth));
    EXPECT_EQ(2u, depth);

    _VLK4RegSequenceTask tasks[2] = {};
    // A marker: with the write argument false the call still succeeds, but must leave the task
    // array as it was.
    tasks[0].value = 77;
    VLK4TimeCodeWriteTrackData data;
    data.mTimeCodeLow = 0x10203040;
    data.mTimeCodeHigh = 0x50607080;
    ASSERT_EQ(2, track.WriteSequenceTasks(false, false, 4, 0, 1, tasks, &data));
    EXPECT_EQ(77u, tasks[0].value);
    EXPECT_EQ(0u, tasks[0].flags);

    ASSERT_EQ(2, track.WriteSequenceTasks(true, false, 4, 0, 1, tasks, &data));
    const uint32_t registers[] = {cBase + 33, cBase + 34};
    const uint32_t values[] = {0x10203040, 0x50607080};
    for (unsigned i = 0; i < 2; i++)
    {
        EXPECT_EQ(1u, tasks[i].flags);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].stateMask);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].phaseMask);
        // Stage 2 equals the pipeline depth reported above for an advance of 1, so the words go
        // out as the slot enters the pipeline.
        EXPECT_EQ(2, tasks[i].stage);
        EXPECT_EQ(registers[i], tasks[i].registerNumber);
        EXPECT_EQ(values[i], tasks[i].value);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].mask);
        EXPECT_EQ(0u, tasks[i].readBack);
    }
    // Other data writes zeros.
    VLK4TimeCodeReadTrackData other;
    // A nonzero value in the wrong kind of track data. Both tasks still hold the earlier timecode
    // here, so the zeros checked next must have been written by this call.
    other.mTimeCodeLow = 5;
    ASSERT_EQ(2, track.WriteSequenceTasks(true, false, 4, 0, 1, tasks, &other));
    EXPECT_EQ(0u, tasks[0].value);
    EXPECT_EQ(0u, tasks[1].value);

    // The direct path, without tasks. The two words differ, so swapping them on the way in or out
    // would show.
    ASSERT_EQ(2, board.block.SetTimeCode(0xAABBCCDD, 0x11223344));
    unsigned first = 0;
    unsigned second = 0;
    ASSERT_EQ(2, board.block.GetTimeCode(first, second));
    EXPECT_EQ(0xAABBCCDDu, first);
    EXPECT_EQ(0x11223344u, second);
}

TEST(VLK4SDIOutputV3WidgetTest, PayloadAndAudioWordsMovedUp)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // Compared with the first transmitter, the identifier and audio words lie three higher: byte 4
    // of the second link moves from word 9 to 12, the field 1 line from word 7 to 10.
    ASSERT_EQ(2, board.block.SetPayloadIDByte(VLK4_VideoChannel_2, 4, 0x42));
    EXPECT_EQ(0x42u, board.Field(12, 0, 8));
    ASSERT_EQ(2, board.block.SetPayloadIDField1Line(10));
    EXPECT_EQ(10u, board.Field(10, 0, 11));
    ASSERT_EQ(2, board.block.SetAudioSuppressLinkB(true));
    EXPECT_EQ(1u, board.Field(9, 28, 1));
    // Shares word 9 with the link B suppress bit set just before: the format test finds this flag
    // in bit 8, the other is bit 28.
    ASSERT_EQ(2, board.block.SetAudioGroup34Embedding(true));
    bool embed = false;
    ASSERT_EQ(2, board.block.GetAudioGroup34Embedding(embed));
    EXPECT_TRUE(embed);
    ASSERT_EQ(2, board.block.SetTimeCodeEnable(true));
    EXPECT_EQ(1u, board.Field(32, 28, 1));
}

} // namespace
