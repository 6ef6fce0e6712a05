// The Oskel's table-driven audio blocks: the crosspoint, the delay memory, the gain and phase block and the
// mix-down, their placements checked case by case against the groups' first words and channel counts,
// and every index out of range refused (with its message where it has one) before any register access.

#include "vlk4/widgets/VLK4AudioCrosspointOskelWidget.h"
#include "vlk4/widgets/VLK4AudioMemoryOskelWidget.h"
#include "vlk4/widgets/VLK4AudioMixDownOskelWidget.h"
#include "vlk4/widgets/VLK4AudioProcOskelWidget.h"

#include "tests/vlk4/widgets/VLK4AudioBlockBench.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

// Fixes the bench's constructor argument, so a test names only the block it runs. The loops that
// write registers build a new one for each case, so no case works on a bench another has used.
template <class Block> struct Oskel : VLK4AudioBlockBench<Block>
{
    Oskel() : VLK4AudioBlockBench<Block>(true) {}
};

// The standard error output of a call.
template <class Call> std::string ErrorOf(Call call)
{
    // Google Test allows one stderr capture at a time, so calls to this helper must not be nested.
    // The text is the return value, which is why the callers' lambdas store the status through a
    // captured reference.
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

// Each case works out word, shift and code by hand and compares the whole register, so a write
// that strays into a neighbouring channel's byte fails as surely as a wrong code does.
TEST(VLK4OskelAudioWidgetsTest, ACrosspointCodeLandsInItsChannelsByte)
{
    struct Case
    {
        unsigned output;
        int channel;
        unsigned source;
        // Counted from the block's base, as the bench's Reg takes it.
        uint32_t word;
        unsigned shift;
        // What the register holds for the source. It is not the source number: 66 is stored as 2,
        // 0 as 32, 100 as 116 and 208 as 24, while 224 and 231 are stored unchanged.
        uint32_t code;
    };
    // Four channels share a word, lowest channel in the lowest byte, counted from the output's
    // first word. Output 4 starts at word 0, so channel 5 is in word 1 at bit 8; output 6 starts
    // at word 40, so channel 63 is in word 40 + 15 = 55 at bit 24.
    const Case cases[] = {
        // AES output channel 5 <- AES source 2.
        {4, 5, 66, 1, 8, 2},
        // SDI 1 channel 15 <- the second mix-down's second channel.
        {0, 15, 231, 11, 24, 231},
        {0, 0, 0, 8, 0, 32},
        {1, 4, 16, 13, 0, 48},
        {2, 2, 47, 16, 16, 79},
        {3, 7, 48, 21, 24, 80},
        // MADI on BNC channel 20 on MADI on fibre's last channel.
        {6, 63, 100, 55, 24, 116},
        {5, 0, 144, 24, 0, 160},
        {7, 7, 208, 7, 24, 24},
        {8, 3, 223, 4, 24, 23},
        {8, 4, 224, 5, 0, 224},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.output << " ch " << c.channel << " <- " << c.source);
        Oskel<VLK4AudioCrosspointOskelWidget> bench;
        ASSERT_TRUE(bench.ready);
        ASSERT_EQ(0xAC0u, bench.Base());
        // Starting from all ones shows both that the old byte is cleared before the code goes in
        // and that the other three bytes survive: the first case must leave 0xFFFF02FF.
        bench.Reg(c.word) = 0xFFFFFFFF;
        ASSERT_EQ(2, bench.block.SetCrosspoint(c.output, c.channel, c.source));
        EXPECT_EQ(~(0xFFu << c.shift) | (c.code << c.shift), bench.Reg(c.word));
        // The getter answers with the stored code and does not turn it back into a source number,
        // so source 66 reads back as 2.
        unsigned code = 0;
        ASSERT_EQ(2, bench.block.GetCrosspoint(c.output, c.channel, code));
        EXPECT_EQ(c.code, code);
    }
}

TEST(VLK4OskelAudioWidgetsTest, ACrosspointOutOfRangeIsReportedAndWritesNothing)
{
    Oskel<VLK4AudioCrosspointOskelWidget> bench;
    ASSERT_TRUE(bench.ready);
    struct Case
    {
        unsigned output;
        int channel;
        unsigned source;
    };
    // Past the outputs, the channels, the sources; a negative channel; channels beyond a group's count.
    const Case cases[] = {{9, 0, 0}, {0, 64, 0}, {0, 0, 232}, {0, -1, 0}, {0, 16, 0}, {7, 8, 0}, {8, 63, 5}};
    for (const Case& c : cases)
    {
        // The message repeats the arguments as they were passed, so a negative channel must appear
        // as -1.
        const std::string expected =
            "VLK4AudioCrosspointOskelWidget::SetCrosspoint ERROR - Out of Range audio_output " +
            std::to_string(c.output) + ", ch " + std::to_string(c.channel) + ", sourceCh " +
            std::to_string(c.source) + "\n";
        EKVStatus status = 0;
        EXPECT_EQ(expected,
                  ErrorOf([&] { status = bench.block.SetCrosspoint(c.output, c.channel, c.source); }));
        EXPECT_EQ(-4, status);
        // The getter takes no source. The case refused only for its source, 232, names a valid
        // output and channel, so the getter has nothing to refuse there and is left out.
        if (c.source < 232)
        {
            // The getter prints the caller's variable as the source, so this 7 turns up in the
            // expected text, and it must still be 7 after the refusal.
            unsigned code = 7;
            EXPECT_EQ("VLK4AudioCrosspointOskelWidget::GetCrosspoint ERROR - Out of Range audio_output " +
                          std::to_string(c.output) + ", ch " + std::to_string(c.channel) + ", sourceCh 7\n",
                      ErrorOf([&] { status = bench.block.GetCrosspoint(c.output, c.channel, code); }));
            EXPECT_EQ(-4, status);
            EXPECT_EQ(7u, code);
        }
    }
    // Checked once after all the cases, so a single logged access by any of the refused calls is
    // enough to fail here.
    EXPECT_TRUE(bench.io.log.empty());
}

// Two pairs share a word, the even one in the lower half, counted from the output's first word.
// Output 5 starts at word 24, so pair 31 is in word 24 + 15 = 39, and being odd it takes the upper
// half.
TEST(VLK4OskelAudioWidgetsTest, AChannelPairsDelayLandsInItsHalfWord)
{
    struct Case
    {
        unsigned output;
        unsigned pair;
        uint32_t word;
        unsigned shift;
    };
    const Case cases[] = {
        {9, 0, 56, 0}, {5, 31, 39, 16}, {4, 0, 0, 0},  {4, 7, 3, 16},  {8, 3, 5, 16}, {7, 0, 6, 0},
        {0, 1, 8, 16}, {1, 7, 15, 16},  {2, 2, 17, 0}, {3, 5, 22, 16}, {6, 0, 40, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.output << " pair " << c.pair);
        Oskel<VLK4AudioMemoryOskelWidget> bench;
        ASSERT_TRUE(bench.ready);
        ASSERT_EQ(0xBC0u, bench.Base());
        // As with the crosspoint, all ones reveal a half that is not cleared or a neighbour that
        // is disturbed; 500 in the upper half must leave 0x01F4FFFF.
        bench.Reg(c.word) = 0xFFFFFFFF;
        ASSERT_EQ(2, bench.block.SetDelay(c.output, c.pair, 500));
        EXPECT_EQ(~(0xFFFFu << c.shift) | (500u << c.shift), bench.Reg(c.word));
        unsigned delay = 0;
        ASSERT_EQ(2, bench.block.GetDelay(c.output, c.pair, delay));
        EXPECT_EQ(500u, delay);
    }
}

TEST(VLK4OskelAudioWidgetsTest, ADelayOutOfRangeIsReportedAndWritesNothing)
{
    Oskel<VLK4AudioMemoryOskelWidget> bench;
    ASSERT_TRUE(bench.ready);
    // Past the outputs and pairs, the empty groups 10 and 11, pairs beyond a group's count.
    const std::pair<unsigned, unsigned> cases[] = {{12, 0}, {0, 64}, {10, 0}, {11, 3},
                                                   {9, 1},  {0, 8},  {7, 4}};
    for (const auto& [output, pair] : cases)
    {
        // Setter and getter report with the same text and no class name in front, so one expected
        // string serves both.
        const std::string expected = "ERROR - Out of Range audio_output " + std::to_string(output) +
                                     ", pair " + std::to_string(pair) + "\n";
        EKVStatus status = 0;
        EXPECT_EQ(expected, ErrorOf([&] { status = bench.block.SetDelay(output, pair, 1); }));
        EXPECT_EQ(-4, status);
        // The refused getter must leave this 9 alone.
        unsigned delay = 9;
        EXPECT_EQ(expected, ErrorOf([&] { status = bench.block.GetDelay(output, pair, delay); }));
        EXPECT_EQ(-4, status);
        EXPECT_EQ(9u, delay);
    }
    EXPECT_TRUE(bench.io.log.empty());
}

// The gain takes the low ten bits of a channel's half word and the phase its top bit. The test
// alternates between the two to show that neither setter disturbs the other's field or the other
// channel.
TEST(VLK4OskelAudioWidgetsTest, AChannelsGainAndPhaseLandInItsHalfWord)
{
    struct Case
    {
        unsigned output;
        unsigned channel;
        // In half-decibel steps: 12 is +6 dB, a factor of 1.995, and 128 times that is stored as
        // 255.
        int g;
        uint32_t word;
        unsigned shift; // of the gain; the phase is 15 above it
        // 128 stands for a gain of one. The ends of the range are 16 for -36 and 1017 for 36,
        // which still fits in ten bits.
        uint32_t code;
    };
    // Two channels share a word: output 5 starts at word 48, so channel 63 is in the upper half of
    // word 48 + 31 = 79. Outputs 10 and 11 have one channel each and share word 113, one in each
    // half.
    const Case cases[] = {
        {5, 63, 0, 79, 16, 128}, {4, 0, -36, 0, 0, 16},    {0, 0, 12, 16, 0, 255},  {1, 15, 36, 31, 16, 1017},
        {2, 1, 1, 32, 16, 136},  {3, 14, -1, 47, 0, 121},  {6, 0, 0, 80, 0, 128},   {7, 7, 0, 15, 16, 128},
        {8, 2, 0, 9, 0, 128},    {9, 1, 0, 112, 16, 128},  {10, 0, 0, 113, 0, 128}, {11, 0, 0, 113, 16, 128},
        {14, 0, 0, 115, 0, 128}, {15, 1, 0, 116, 16, 128},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.output << " ch " << c.channel);
        Oskel<VLK4AudioProcOskelWidget> bench;
        ASSERT_TRUE(bench.ready);
        ASSERT_EQ(0xA40u, bench.Base());
        const uint32_t gainMask = 0x3FFu << c.shift;
        const uint32_t phaseBit = 0x8000u << c.shift;
        // The gain field starts empty and every other bit set, the phase bit included, so the
        // setter must add its code and change nothing else.
        bench.Reg(c.word) = ~gainMask;
        ASSERT_EQ(2, bench.block.SetGain(c.output, c.channel, c.g));
        EXPECT_EQ(~gainMask | (c.code << c.shift), bench.Reg(c.word));
        int g = 99;
        ASSERT_EQ(2, bench.block.GetGain(c.output, c.channel, g));
        EXPECT_EQ(c.g, g);
        ASSERT_EQ(2, bench.block.SetPhaseInversion(c.output, c.channel, false));
        // Now only the phase bit may have gone; the gain written before must still be in place.
        EXPECT_EQ((~gainMask & ~phaseBit) | (c.code << c.shift), bench.Reg(c.word));
        bool invert = true;
        ASSERT_EQ(2, bench.block.GetPhaseInversion(c.output, c.channel, invert));
        EXPECT_FALSE(invert);
        ASSERT_EQ(2, bench.block.SetPhaseInversion(c.output, c.channel, true));
        EXPECT_EQ(phaseBit, bench.Reg(c.word) & phaseBit);
    }
}

TEST(VLK4OskelAudioWidgetsTest, AGainOutOfRangeIsReportedAndWritesNothing)
{
    Oskel<VLK4AudioProcOskelWidget> bench;
    ASSERT_TRUE(bench.ready);
    EKVStatus status = 0;
    // A gain out of range says nothing.
    EXPECT_EQ("", ErrorOf([&] { status = bench.block.SetGain(0, 0, 37); }));
    // 36 was accepted in the cases above, so 37 is the first step refused. It gets the same status
    // as a bad output, only without a message.
    EXPECT_EQ(-4, status);
    EXPECT_EQ("VLK4AudioProcOskelWidget::SetGain ERROR - Out of Range audio_output 16, ch 0\n",
              ErrorOf([&] { status = bench.block.SetGain(16, 0, 0); }));
    EXPECT_EQ(-4, status);
    // Past the channels, beyond a group's count, and the outputs without channels.
    const std::pair<unsigned, unsigned> cases[] = {{0, 64}, {0, 16}, {12, 0}, {13, 1},
                                                   {10, 1}, {9, 2},  {7, 8}};
    for (const auto& [output, channel] : cases)
    {
        // SetGain puts the class and method in front of this text, while the other three methods
        // print it bare.
        const std::string tail = "ERROR - Out of Range audio_output " + std::to_string(output) + ", ch " +
                                 std::to_string(channel) + "\n";
        EXPECT_EQ("VLK4AudioProcOskelWidget::SetGain " + tail,
                  ErrorOf([&] { status = bench.block.SetGain(output, channel, 0); }));
        EXPECT_EQ(-4, status);
        int g = 5;
        bool invert = false;
        EXPECT_EQ(tail, ErrorOf([&] { status = bench.block.GetGain(output, channel, g); }));
        EXPECT_EQ(-4, status);
        EXPECT_EQ(tail, ErrorOf([&] { status = bench.block.SetPhaseInversion(output, channel, true); }));
        EXPECT_EQ(-4, status);
        EXPECT_EQ(tail, ErrorOf([&] { status = bench.block.GetPhaseInversion(output, channel, invert); }));
        EXPECT_EQ(-4, status);
    }
    EXPECT_TRUE(bench.io.log.empty());
    // A code no step has.
    bench.Reg(0) = 100;
    // Output 4 channel 0 is the lower half of word 0, the word just filled. The poke comes after
    // the check of the log, which covers the refused calls alone.
    int g = 0;
    EXPECT_EQ(-2, bench.block.GetGain(4, 0, g));
}

// Mixer 1's words lie 16 above mixer 0's, and the right side's 32 above the left's. Location 2,
// the centre, is in both sides' words, the right one written first: 33 then 1, or 49 then 17.
TEST(VLK4OskelAudioWidgetsTest, EachMixLocationHasItsWordAndTheCentreTwo)
{
    struct Case
    {
        int mixer;
        unsigned location;
        Writes words; // in the order written
    };
    const Case cases[] = {
        {0, 0, {{0, 0}}},  {0, 1, {{32, 0}}},          {0, 2, {{33, 0}, {1, 0}}}, {0, 3, {{2, 0}}},
        {0, 4, {{34, 0}}}, {0, 5, {{3, 0}}},           {0, 6, {{35, 0}}},         {1, 0, {{16, 0}}},
        {1, 1, {{48, 0}}}, {1, 2, {{49, 0}, {17, 0}}}, {1, 3, {{18, 0}}},         {1, 4, {{50, 0}}},
        {1, 5, {{19, 0}}}, {1, 6, {{51, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mixer " << c.mixer << " location " << c.location);
        Oskel<VLK4AudioMixDownOskelWidget> bench;
        ASSERT_TRUE(bench.ready);
        ASSERT_EQ(0xA00u, bench.Base());
        // The last word in the list, which for the centre is the left one. Its top bit is set
        // beforehand to show that all three setters keep it.
        const uint32_t word = c.words.back().first;
        bench.Reg(word) = 0x80000000u;
        // Crosspoint <- source 66 (code 2), gain +6 dB (255), valid.
        ASSERT_EQ(2, bench.block.SetCrosspoint(c.mixer, c.location, 66));
        ASSERT_EQ(2, bench.block.SetGain(c.mixer, c.location, 12));
        ASSERT_EQ(2, bench.block.SetValid(c.mixer, c.location, true));
        // Each word of the location must carry all three fields: the valid flag in bit 28, the
        // gain from bit 16 and the source code at the bottom. The top bit is masked off because
        // only one of the centre's words had it set.
        for (const auto& [w, unused] : c.words)
        {
            EXPECT_EQ(0x10000000u | (255u << 16) | 2u, bench.Reg(w) & 0x7FFFFFFF) << w;
        }
        EXPECT_EQ(0x80000000u, bench.Reg(word) & 0x80000000u);
        Writes written;
        for (const auto& [w, value] : bench.Writes())
        {
            // The three setters write the same words again and again, so only the first round is
            // kept. The values are replaced by 0 because only the order of the words is compared.
            if (written.size() < c.words.size())
            {
                written.emplace_back(w, 0);
            }
        }
        EXPECT_EQ(c.words, written);
        unsigned code = 0;
        ASSERT_EQ(2, bench.block.GetCrosspoint(c.mixer, c.location, code));
        EXPECT_EQ(2u, code);
        int g = 0;
        ASSERT_EQ(2, bench.block.GetGain(c.mixer, c.location, g));
        EXPECT_EQ(12, g);
    }
}

TEST(VLK4OskelAudioWidgetsTest, AFailedRightCentreWriteIsReturnedWithoutTheLeftCentre)
{
    Oskel<VLK4AudioMixDownOskelWidget> bench;
    ASSERT_TRUE(bench.ready);
    // Word 49 is the right centre of mixer 1. The failing set takes absolute registers, hence the
    // base.
    bench.io.failing.insert(bench.Base() + 49);
    EXPECT_EQ(-2, bench.block.SetGain(1, 2, 0));
    EXPECT_EQ(-2, bench.block.SetCrosspoint(1, 2, 0));
    EXPECT_EQ(-2, bench.block.SetValid(1, 2, true));
    // The left centre, word 17, is written second, so it must stay untouched when the first write
    // fails; a changed order of the two writes would break this.
    EXPECT_EQ(0u, bench.Reg(17));
}

TEST(VLK4OskelAudioWidgetsTest, AMixOutOfRangeIsReportedAndWritesNothing)
{
    Oskel<VLK4AudioMixDownOskelWidget> bench;
    ASSERT_TRUE(bench.ready);
    // Each case has one bad argument. The mixer is signed, so negative values must be caught too;
    // the smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    for (const auto& [mixer, location] :
         {std::pair<int, unsigned>{2, 0}, {0, 7}, {-1, 0}, {-2147483647 - 1, 3}})
    {
        const std::string at = "mixer " + std::to_string(mixer);
        const std::string where = std::to_string(location);
        EKVStatus status = 0;
        unsigned code = 0;
        int g = 0;
        EXPECT_EQ("VLK4AudioMixDownOskelWidget::SetCrosspoint ERROR - Out of Range " + at +
                      ", speakerlocation " + where + ", sourceCh 1\n",
                  ErrorOf([&] { status = bench.block.SetCrosspoint(mixer, location, 1); }));
        EXPECT_EQ(-4, status);
        // The texts are compared whole, so the two spaces after the comma in this and the gain
        // messages, and the sourceCh 0 that SetValid ends with, are part of what is pinned.
        EXPECT_EQ("VLK4AudioMixDownOskelWidget::GetCrosspoint ERROR - Out of Range " + at +
                      ",  speakerlocation " + where + "\n",
                  ErrorOf([&] { status = bench.block.GetCrosspoint(mixer, location, code); }));
        EXPECT_EQ(-4, status);
        EXPECT_EQ("VLK4AudioMixDownOskelWidget::SetGain ERROR - Out of Range " + at + ",  speakerlocation " +
                      where + "\n",
                  ErrorOf([&] { status = bench.block.SetGain(mixer, location, 0); }));
        EXPECT_EQ(-4, status);
        EXPECT_EQ("VLK4AudioMixDownOskelWidget::GetGain ERROR - Out of Range " + at + ",  speakerlocation " +
                      where + "\n",
                  ErrorOf([&] { status = bench.block.GetGain(mixer, location, g); }));
        EXPECT_EQ(-4, status);
        EXPECT_EQ("VLK4AudioMixDownOskelWidget::SetValid ERROR - Out of Range " + at + ", speakerlocation " +
                      where + ", sourceCh 0\n",
                  ErrorOf([&] { status = bench.block.SetValid(mixer, location, true); }));
        EXPECT_EQ(-4, status);
    }
    // Mixer and location are good from here on. The source 232 is one past the last and is
    // reported, while a gain of -37 is refused silently.
    EKVStatus status = 0;
    EXPECT_EQ("VLK4AudioMixDownOskelWidget::SetCrosspoint ERROR - Out of Range mixer 0, speakerlocation 0, "
              "sourceCh "
              "232\n",
              ErrorOf([&] { status = bench.block.SetCrosspoint(0, 0, 232); }));
    EXPECT_EQ(-4, status);
    EXPECT_EQ("", ErrorOf([&] { status = bench.block.SetGain(0, 0, -37); }));
    EXPECT_EQ(-4, status);
    EXPECT_TRUE(bench.io.log.empty());
    // A code no step has keeps the code.
    bench.Reg(34) = 100u << 16;
    // Word 34 is mixer 0's location 4 and its gain starts at bit 16. The call fails, yet the
    // output receives the raw 100 in place of a gain.
    int g = 0;
    EXPECT_EQ(-2, bench.block.GetGain(0, 4, g));
    EXPECT_EQ(100, g);
}

// Through the driver on a board standing for the Oskel: the device creates the four blocks where its table
// places them.
TEST(VLK4OskelAudioWidgetsTest, TheOskelCreatesTheBlocksWhereItsTablePlacesThem)
{
    // The bench tests address words from the block's base; here the absolute registers are read
    // back, so a block placed at the wrong base would fail even with its inner layout right.
    VLK4ProductOnBoard<VLK4OskelDevice> oskel{"Kelpo", VLK4_DeviceType_Oskel};
    ASSERT_TRUE(oskel.opened);
    auto* crosspoint = oskel.Get<VLK4AudioCrosspointOskelWidget>(VLK4_WidgetType_AudioCrosspointOskel);
    auto* memory = oskel.Get<VLK4AudioMemoryOskelWidget>(VLK4_WidgetType_AudioMemoryOskel);
    auto* gain = oskel.Get<VLK4AudioProcOskelWidget>(VLK4_WidgetType_AudioProcOskel);
    auto* mix = oskel.Get<VLK4AudioMixDownOskelWidget>(VLK4_WidgetType_AudioMixDownOskel);
    ASSERT_NE(nullptr, crosspoint);
    ASSERT_NE(nullptr, memory);
    ASSERT_NE(nullptr, gain);
    ASSERT_NE(nullptr, mix);
    ASSERT_EQ(2, crosspoint->SetCrosspoint(4, 5, 66));
    EXPECT_EQ(2u << 8, oskel.Peek(0xAC0 + 1));
    ASSERT_EQ(2, memory->SetDelay(5, 31, 7));
    EXPECT_EQ(7u << 16, oskel.Peek(0xBC0 + 39));
    ASSERT_EQ(2, gain->SetGain(5, 63, 0));
    EXPECT_EQ(128u << 16, oskel.Peek(0xA40 + 79));
    // Outputs 11 and 10 share word 113. Setting the lower half second must keep the upper half's
    // bit, which gives 0x80008000.
    ASSERT_EQ(2, gain->SetPhaseInversion(11, 0, true));
    ASSERT_EQ(2, gain->SetPhaseInversion(10, 0, true));
    EXPECT_EQ(0x80008000u, oskel.Peek(0xA40 + 113));
    // The centre again, seen on the board: one call fills both the right word, 49, and the left
    // word, 17.
    ASSERT_EQ(2, mix->SetCrosspoint(1, 2, 66));
    EXPECT_EQ(2u, oskel.Peek(0xA00 + 49));
    EXPECT_EQ(2u, oskel.Peek(0xA00 + 17));
}

} // namespace
