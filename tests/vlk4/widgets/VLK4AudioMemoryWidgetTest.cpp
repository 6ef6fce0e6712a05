// The Dravine's audio delay memory: where each processor's channel delays, sub-frame delays and measured
// delays lie, the enables that are disable bits, and the bad indexes that reach no register.

#include "vlk4/widgets/VLK4AudioMemoryWidget.h"

#include "tests/vlk4/widgets/VLK4AudioBlockBench.h"

#include <gtest/gtest.h>

namespace
{

using Bench = VLK4AudioBlockBench<VLK4AudioMemoryWidget>;
constexpr auto P1 = VLK4_AudioProcessor_1;
constexpr auto P2 = VLK4_AudioProcessor_2;

TEST(VLK4AudioMemoryWidgetTest, EachChannelsDelayHasItsHalfWord)
{
    struct Case
    {
        VLK4AudioProcessor processor;
        unsigned channel;
        unsigned word;
        unsigned shift;
    };
    // word = (16p + channel) / 2 + 1, the odd channel in the high half.
    const Case cases[] = {
        {P1, 0, 1, 0}, {P1, 1, 1, 16}, {P1, 14, 8, 0},  {P1, 15, 8, 16},
        {P2, 0, 9, 0}, {P2, 4, 11, 0}, {P2, 5, 11, 16}, {P2, 15, 16, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.processor << " ch " << c.channel);
        Bench bench;
        ASSERT_TRUE(bench.ready);
        ASSERT_EQ(0xBC0u, bench.Base());
        unsigned word = 0;
        unsigned shift = 0;
        ASSERT_EQ(2, bench.block.GetDelayOffsetAndShift(c.processor, c.channel, word, shift));
        EXPECT_EQ(c.word, word);
        EXPECT_EQ(c.shift, shift);
        // The other half of the word keeps its value.
        bench.Reg(c.word) = 0xFFFFFFFF;
        ASSERT_EQ(2, bench.block.SetDelay(c.processor, c.channel, 300));
        EXPECT_EQ(~(0x7FFFu << c.shift) | (300u << c.shift), bench.Reg(c.word));
        unsigned delay = 0;
        ASSERT_EQ(2, bench.block.GetDelay(c.processor, c.channel, delay));
        EXPECT_EQ(300u, delay);
        // Only the field's 15 bits are kept.
        ASSERT_EQ(2, bench.block.SetDelay(c.processor, c.channel, 0x18001));
        ASSERT_EQ(2, bench.block.GetDelay(c.processor, c.channel, delay));
        EXPECT_EQ(1u, delay);
    }
}

TEST(VLK4AudioMemoryWidgetTest, SubFrameAndMeasuredDelaysOfEachProcessor)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    ASSERT_EQ(2, bench.block.SetSubFrameDelay(P1, 0xABC));
    ASSERT_EQ(2, bench.block.SetSubFrameDelay(P2, 0x123));
    EXPECT_EQ(0xABCu, bench.Reg(33));
    EXPECT_EQ(0x123u, bench.Reg(41));
    unsigned value = 0;
    ASSERT_EQ(2, bench.block.GetSubFrameDelay(P2, value));
    EXPECT_EQ(0x123u, value);
    bench.Reg(62) = (0x5A5u << 16) | 0x7FF | 0xF800F800;
    ASSERT_EQ(2, bench.block.GetMeasuredDelay(P1, value));
    EXPECT_EQ(0x7FFu, value);
    ASSERT_EQ(2, bench.block.GetMeasuredDelay(P2, value));
    EXPECT_EQ(0x5A5u, value);
    ASSERT_EQ(2, bench.block.SetStartAddress(0x12345678));
    EXPECT_EQ(0x12345678u, bench.Reg(17));
    ASSERT_EQ(2, bench.block.GetStartAddress(value));
    EXPECT_EQ(0x12345678u, value);
}

TEST(VLK4AudioMemoryWidgetTest, EnablesClearTheirDisableBits)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    bench.Reg(0) = 0x11;
    bool enable = false;
    ASSERT_EQ(2, bench.block.SetReadEnable(true));
    EXPECT_EQ(0x01u, bench.Reg(0));
    ASSERT_EQ(2, bench.block.GetReadEnable(enable));
    EXPECT_TRUE(enable);
    ASSERT_EQ(2, bench.block.GetWriteEnable(enable));
    EXPECT_FALSE(enable);
    ASSERT_EQ(2, bench.block.SetWriteEnable(true));
    ASSERT_EQ(2, bench.block.SetReadEnable(false));
    EXPECT_EQ(0x10u, bench.Reg(0));
}

TEST(VLK4AudioMemoryWidgetTest, BadProcessorsAndChannelsReachNoRegister)
{
    Bench bench;
    ASSERT_TRUE(bench.ready);
    const auto p3 = static_cast<VLK4AudioProcessor>(2);
    unsigned value = 0;
    unsigned word = 0;
    unsigned shift = 0;
    EXPECT_EQ(-11, bench.block.SetDelay(p3, 0, 1));
    EXPECT_EQ(-11, bench.block.GetDelay(p3, 0, value));
    EXPECT_EQ(-4, bench.block.SetDelay(P1, 16, 1));
    EXPECT_EQ(-4, bench.block.GetDelay(P2, 16, value));
    EXPECT_EQ(-11, bench.block.SetSubFrameDelay(p3, 1));
    EXPECT_EQ(-11, bench.block.GetSubFrameDelay(p3, value));
    EXPECT_EQ(-11, bench.block.GetMeasuredDelay(p3, value));
    EXPECT_EQ(-11, bench.block.GetDelayOffsetAndShift(p3, 0, word, shift));
    EXPECT_TRUE(bench.io.log.empty());
}

} // namespace
