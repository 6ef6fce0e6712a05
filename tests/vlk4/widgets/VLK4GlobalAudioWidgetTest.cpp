// The Dravine's and Oskel's global audio control: the output video's rate and standard codes, the MADI
// word both processors share, the tone frequency's inverted bit, the delay modes, and the processors and
// values that are refused before any register is touched.

#include "vlk4/widgets/VLK4GlobalAudioWidget.h"

#include "tests/vlk4/widgets/VLK4AudioBlockBench.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4DravineDevice.h"

#include <gtest/gtest.h>

namespace
{

// Checked against the widget's own register offset in the first test, because that test pokes and
// peeks the board at addresses built from it.
constexpr uint32_t kBlock = 0xC0;
constexpr auto P1 = VLK4_GlobalAudioProcessor_1;
constexpr auto P2 = VLK4_GlobalAudioProcessor_2;
// A value outside the two processors, used to provoke the refusals.
constexpr auto P3 = static_cast<VLK4GlobalAudioProcessorSelect>(2);

using Bench = VLK4AudioBlockBench<VLK4GlobalAudioWidget>;

TEST(VLK4GlobalAudioWidgetTest, TheOutputVideosRateAndStandardGoToTheTrackingWord)
{
    VLK4ProductOnBoard<VLK4DravineDevice> dravine{"Pemto", VLK4_DeviceType_Dravine};
    ASSERT_TRUE(dravine.opened);
    auto* global = dravine.Get<VLK4GlobalAudioWidget>(VLK4_WidgetType_GlobalAudio);
    ASSERT_NE(nullptr, global);
    ASSERT_EQ(kBlock, global->GetRegisterOffset());
    struct Case
    {
        VLK4VideoFormat format;
        VLK4GlobalAudioProcessorSelect p;
        // Word within the block: 1 for the first processor and 17 for the second, whose words lie
        // 16 higher.
        uint32_t word;
        uint32_t rateCode;
        uint32_t standardCode;
        // Status of reading the rate back, kept apart from the write, which has to succeed even
        // for a rate without a code.
        EKVStatus readBack;
        VLK4VideoRate rate;
    };
    const Case cases[] = {
        {VLK4_VideoFormat_1920x1080i_2997, P2, 17, 4, 0, 2, VLK4_VideoRate_2997},
        {VLK4_VideoFormat_1280x720p_5000, P1, 1, 8, 1, 2, VLK4_VideoRate_5000},
        {VLK4_VideoFormat_720x486i_2997, P1, 1, 4, 2, 2, VLK4_VideoRate_2997},
        {VLK4_VideoFormat_720x576i_2500, P2, 17, 5, 3, 2, VLK4_VideoRate_2500},
        {VLK4_VideoFormat_1920x1080p_2398, P1, 1, 7, 4, 2, VLK4_VideoRate_2398},
        {VLK4_VideoFormat_2048x1556psf_2400, P2, 17, 6, 5, 2, VLK4_VideoRate_2400},
        // 48 frames a second has no code: "Uninitialized", which names no rate.
        {VLK4_VideoFormat_1920x1080p_4800, P1, 1, 0, 4, -2, VLK4_VideoRate_Unknown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // Ones surround the two fields, which themselves start at zero, so a write that disturbed
        // its neighbours would show. For 1280x720p at 50, rate code 8 at bit 20 and standard code
        // 1 at bit 28 turn 0x0F00FFFF into 0x1F80FFFF.
        dravine.Poke(kBlock + c.word, 0x0F00FFFF);
        VLK4VideoConfiguration configuration(c.format);
        ASSERT_EQ(2, global->SetVideoOutputConfiguration(c.p, &configuration));
        EXPECT_EQ(0x0F00FFFFu | (c.rateCode << 20) | (c.standardCode << 28), dravine.Peek(kBlock + c.word));
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        EXPECT_EQ(c.readBack, global->GetVideoOutputFrameRate(c.p, rate));
        EXPECT_EQ(c.rate, rate);
    }
}

TEST(VLK4GlobalAudioWidgetTest, AStandardWithoutACodeOrANullConfigurationWritesNothing)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    VLK4VideoConfiguration twoK(VLK4_VideoFormat_2048x1080p_2400);
    VLK4VideoConfiguration progressiveSD(VLK4_VideoFormat_720x486p_5994);
    VLK4VideoConfiguration hd(VLK4_VideoFormat_1920x1080i_2997);
    // Having a rate code is not enough: 24 frames a second is accepted for 2048x1556psf above, but
    // 2048x1080p has no standard code, and the whole call is refused rather than half written.
    EXPECT_EQ(-11, bench.block.SetVideoOutputConfiguration(P1, &twoK));
    EXPECT_EQ(-11, bench.block.SetVideoOutputConfiguration(P2, &progressiveSD));
    EXPECT_EQ(-6, bench.block.SetVideoOutputConfiguration(P1, nullptr));
    // The same 1080i format is accepted for a valid processor in the test before, so the refusal
    // here comes from the processor alone.
    EXPECT_EQ(-11, bench.block.SetVideoOutputConfiguration(P3, &hd));
    EXPECT_TRUE(bench.io.log.empty());
}

TEST(VLK4GlobalAudioWidgetTest, EveryHardwareRateCodeReadsBackAsItsRate)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    // Indexed by the hardware code. Entry 0 only fills the place of code 0, which names no rate
    // and is not looked up.
    const VLK4VideoRate rates[] = {VLK4_VideoRate_Unknown, VLK4_VideoRate_6000, VLK4_VideoRate_5994,
                                   VLK4_VideoRate_3000,    VLK4_VideoRate_2997, VLK4_VideoRate_2500,
                                   VLK4_VideoRate_2400,    VLK4_VideoRate_2398, VLK4_VideoRate_5000};
    // The rate field is four bits wide, so all 16 codes are tried; 0 and 9 to 15 must fail.
    for (uint32_t code = 0; code < 16; ++code)
    {
        SCOPED_TRACE(code);
        bench.Reg(17) = code << 20;
        // 120 frames a second has no code, so this start value shows both things: a valid code
        // must replace it, and a failed read must leave it alone.
        VLK4VideoRate rate = VLK4_VideoRate_12000;
        if (code >= 1 && code <= 8)
        {
            ASSERT_EQ(2, bench.block.GetVideoOutputFrameRate(P2, rate));
            EXPECT_EQ(rates[code], rate);
        }
        else
        {
            EXPECT_EQ(-2, bench.block.GetVideoOutputFrameRate(P2, rate));
            EXPECT_EQ(VLK4_VideoRate_12000, rate);
        }
    }
}

TEST(VLK4GlobalAudioWidgetTest, TheMADIWordIsSharedByBothProcessors)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    // The first flag picks the bit: false is bit 28, true is bit 12. It is written through the
    // first processor and read through the second, which works only because both use word 2 and
    // not words 16 apart.
    ASSERT_EQ(2, bench.block.SetChannelMode(P1, false, true));
    EXPECT_EQ(1u << 28, bench.Reg(2));
    bool flag = false;
    ASSERT_EQ(2, bench.block.GetChannelMode(P2, false, false, flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, bench.block.GetChannelMode(P2, false, true, flag));
    EXPECT_FALSE(flag);
    ASSERT_EQ(2, bench.block.SetChannelMode(P2, true, true));
    // The second write has to keep bit 28, which was set through the other processor.
    EXPECT_EQ((1u << 28) | (1u << 12), bench.Reg(2));

    bench.Reg(2) = 0xFFFFFFFF;
    unsigned status = 0;
    ASSERT_EQ(2, bench.block.GetMADIstatus(P1, status));
    // From a word of all ones the status keeps bits 9, 11 and 12 and the same three 16 places
    // higher, while GetGlobalReg2 returns the word unmasked.
    EXPECT_EQ(0x1A001A00u, status);
    ASSERT_EQ(2, bench.block.GetGlobalReg2(P1, status));
    EXPECT_EQ(0xFFFFFFFFu, status);
    ASSERT_EQ(2, bench.block.EnableAllInputs());
    // Enabling the inputs means clearing the low byte; the other 24 bits stay as they were.
    EXPECT_EQ(0xFFFFFF00u, bench.Reg(2));
    // Kill-ready set: no MADI signal.
    ASSERT_EQ(2, bench.block.GetMADIPresence(P1, true, flag));
    EXPECT_FALSE(flag);
    // With bit 11 alone set, the presence asked for with false is still reported, so that bit does
    // not stand for a missing signal there.
    bench.Reg(2) = 1u << 11;
    ASSERT_EQ(2, bench.block.GetMADIPresence(P1, false, flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, bench.block.GetChannelMode(P1, true, true, flag));
    EXPECT_FALSE(flag);
}

TEST(VLK4GlobalAudioWidgetTest, TheToneFrequencyBitIsSetForTheFirstSelect)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    // Starts at the opposite of the expected select, so the getter has to write it.
    VLK4GlobalAudioToneFrequencySelect select = VLK4_GlobalAudioToneFrequency_1;
    ASSERT_EQ(2, bench.block.SetToneFrequency(P1, VLK4_GlobalAudioToneFrequency_0));
    // The sense is inverted: select 0 sets bit 12 and select 1 clears it.
    EXPECT_EQ(1u << 12, bench.Reg(0));
    ASSERT_EQ(2, bench.block.GetToneFrequency(P1, select));
    EXPECT_EQ(VLK4_GlobalAudioToneFrequency_0, select);
    bench.Reg(16) = 0xFFFFFFFF;
    ASSERT_EQ(2, bench.block.SetToneFrequency(P2, VLK4_GlobalAudioToneFrequency_1));
    // Starting from all ones, only bit 12 may go: the word becomes 0xFFFFEFFF.
    EXPECT_EQ(~(1u << 12), bench.Reg(16));
    ASSERT_EQ(2, bench.block.GetToneFrequency(P2, select));
    EXPECT_EQ(VLK4_GlobalAudioToneFrequency_1, select);
    // Empties the log, so that what follows can only come from the refused call.
    bench.Clear();
    EXPECT_EQ(-11, bench.block.SetToneFrequency(P1, static_cast<VLK4GlobalAudioToneFrequencySelect>(2)));
    EXPECT_TRUE(bench.io.log.empty());
}

TEST(VLK4GlobalAudioWidgetTest, EachControlHasItsBitsInTheProcessorsWords)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    VLK4GlobalAudioWidget& g = bench.block;
    // These setters all change word 16, one after the other from zero. The sum at the end is right
    // only if each one reads the word and keeps the bits of those before it.
    ASSERT_EQ(2, g.SetSoftwarePhaseSync(P2));
    ASSERT_EQ(2, g.SetLoopback(P2, true));
    ASSERT_EQ(2, g.SetUnMuteAll(P2));
    ASSERT_EQ(2, g.SetToneEnable(P2, true));
    ASSERT_EQ(2, g.SetPhaseSyncEnable(P2, true));
    ASSERT_EQ(2, g.SetMeasureEnable(P2, true));
    ASSERT_EQ(2, g.SetAESAddedDelay(P2, 0x7F));
    ASSERT_EQ(2, g.SetResetState(P2, true));
    EXPECT_EQ(0x3FC193u, bench.Reg(16));
    // The first processor's control word must not have moved while the second one's was written.
    EXPECT_EQ(0u, bench.Reg(0));
    // Delay, tracking and pair settings go to the tracking word, which for the first processor is
    // word 1, and accumulate there in the same way.
    ASSERT_EQ(2, g.SetDelayMode(P1, VLK4_GlobalAudioDelayMode_TrackVP2));
    ASSERT_EQ(2, g.SetTrackingEnable(P1, true));
    ASSERT_EQ(2, g.SetDolbyFramerTrackingPair(P1, VLK4_AudioOutChPair_15_16));
    ASSERT_EQ(2, g.SetAddDropSyncEnable(P1, true));
    ASSERT_EQ(2, g.SetManualDelaySync(P1, true));
    ASSERT_EQ(2, g.SetAudioUFCTrackingMode(P1, VLK4_AudioUFCTrackingMode_PCM));
    ASSERT_EQ(2, g.SetStereoDelayMode(P1, true));
    EXPECT_EQ(0x8002057Au, bench.Reg(1));
    bool flag = false;
    ASSERT_EQ(2, g.GetLoopback(P2, flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, g.GetToneEnable(P2, flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, g.GetResetState(P2, flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, g.GetTrackingEnable(P1, flag));
    EXPECT_TRUE(flag);
    VLK4GlobalAudioDelayMode mode = VLK4_GlobalAudioDelayMode_TrackOutput;
    ASSERT_EQ(2, g.GetDelayMode(P1, mode));
    EXPECT_EQ(VLK4_GlobalAudioDelayMode_TrackVP2, mode);
    // 3 is not a delay mode. The getter returns -4 and leaves mode at the value read before, so a
    // caller must look at the status and not at the output.
    bench.Reg(1) = 3;
    EXPECT_EQ(-4, g.GetDelayMode(P1, mode));
    EXPECT_EQ(VLK4_GlobalAudioDelayMode_TrackVP2, mode);
    // The lock is a status bit in the tracking word, bit 27, read here for the second processor.
    bench.Reg(17) = 1u << 27;
    ASSERT_EQ(2, g.GetDolbyFramerLocked(P2, flag));
    EXPECT_TRUE(flag);
    bench.Clear();
    ASSERT_EQ(2, g.Reset(P1));
    // A reset takes two register writes and ends with bit 0 of the control word clear, so the
    // processor is not left in whatever state that bit selects when set.
    EXPECT_EQ(2u, bench.Writes().size());
    EXPECT_EQ(0u, bench.Reg(0) & 1);
    unsigned offset = 0;
    // The offsets are counted from the start of the block, not from the start of the register
    // space.
    ASSERT_EQ(2, g.GetControlOffset(P2, offset));
    EXPECT_EQ(16u, offset);
    ASSERT_EQ(2, g.GetTrackingControlOffset(P2, offset));
    EXPECT_EQ(17u, offset);
}

TEST(VLK4GlobalAudioWidgetTest, ProcessorsAndValuesOutOfRangeAreRefusedBeforeAnyRegister)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    VLK4GlobalAudioWidget& g = bench.block;
    bool flag = true;
    unsigned value = 0;
    VLK4GlobalAudioDelayMode mode = VLK4_GlobalAudioDelayMode_TrackOutput;
    VLK4GlobalAudioToneFrequencySelect select = VLK4_GlobalAudioToneFrequency_0;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    // The calls run in the order listed, as a braced list guarantees. Most pass the invalid
    // processor; two pass a valid one with a delay mode of 3 or a channel pair of 8, so the value
    // itself has to be checked too.
    const EKVStatus results[] = {
        g.Reset(P3),
        g.SetChannelMode(P3, true, true),
        g.GetChannelMode(P3, true, true, flag),
        g.GetGlobalReg2(P3, value),
        g.GetMADIstatus(P3, value),
        g.GetMADIPresence(P3, true, flag),
        g.SetResetState(P3, true),
        g.GetResetState(P3, flag),
        g.SetSoftwarePhaseSync(P3),
        g.SetUnMuteAll(P3),
        g.SetLoopback(P3, true),
        g.GetLoopback(P3, flag),
        g.SetToneEnable(P3, true),
        g.GetToneEnable(P3, flag),
        g.SetToneFrequency(P3, VLK4_GlobalAudioToneFrequency_0),
        g.GetToneFrequency(P3, select),
        g.SetPhaseSyncEnable(P3, true),
        g.SetMeasureEnable(P3, true),
        g.SetAESAddedDelay(P3, 1),
        g.SetManualDelaySync(P3, true),
        g.SetDelayMode(P3, VLK4_GlobalAudioDelayMode_TrackOutput),
        g.SetDelayMode(P1, static_cast<VLK4GlobalAudioDelayMode>(3)),
        g.SetStereoDelayMode(P3, true),
        g.SetAudioUFCTrackingMode(P3, VLK4_AudioUFCTrackingMode_Off),
        g.SetAddDropSyncEnable(P3, true),
        g.SetDolbyFramerTrackingPair(P3, VLK4_AudioOutChPair_1_2),
        g.SetDolbyFramerTrackingPair(P1, static_cast<VLK4AudioOutChPair>(8)),
        g.GetDelayMode(P3, mode),
        g.SetTrackingEnable(P3, true),
        g.GetTrackingEnable(P3, flag),
        g.GetVideoOutputFrameRate(P3, rate),
        g.GetControlOffset(P3, value),
        g.GetTrackingControlOffset(P3, value),
    };
    for (size_t i = 0; i < std::size(results); ++i)
    {
        // The index printed on failure is the position of the call in the list above.
        EXPECT_EQ(-11, results[i]) << i;
    }
    // Kept out of the list because its output counts too: a refused lock query must report false.
    EXPECT_EQ(-11, g.GetDolbyFramerLocked(P3, flag));
    EXPECT_FALSE(flag);
    // The log is not cleared in between, so this covers every call in the test.
    EXPECT_TRUE(bench.io.log.empty());
}

} // namespace
