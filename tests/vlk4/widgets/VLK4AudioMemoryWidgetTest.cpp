// The Dravine's audio delay memory: where each processor's channel delays, sub-frame delays and measured
// delays lie, the enables that are disable bits, and the bad indexes that reach no register.

#include "vlk4/widgets/VLK4AudioMemoryWidget.h"

#include "tests/vlk4/widgets/VLK4AudioBlockBench.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4DravineDevice.h"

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

TEST(VLK4AudioMemoryWidgetTest, TheDravinesDelayMemoryOnTheBoard)
{
    // The Dravine's device class over the driver on a simulated board that stands for it: the delay
    // memory at 0xBC0.
    VLK4ProductOnBoard<VLK4DravineDevice> dravine("TrivakUltra", VLK4_DeviceType_Dravine);
    ASSERT_TRUE(dravine.opened);
    auto* memory = dravine.Get<VLK4AudioMemoryWidget>(VLK4_WidgetType_AudioMemory);
    ASSERT_NE(nullptr, memory);
    constexpr uint32_t kBase = 0xBC0;
    // Processor 2's channel 5 is word (16 + 5) / 2 + 1 = 11, bits 16-30; channel 4 keeps the low half.
    dravine.Poke(kBase + 11, 0x80001234u);
    ASSERT_EQ(2, memory->SetDelay(P2, 5, 300));
    EXPECT_EQ(0x80001234u | 300u << 16, dravine.Peek(kBase + 11));
    unsigned delay = 0;
    ASSERT_EQ(2, memory->GetDelay(P2, 5, delay));
    EXPECT_EQ(300u, delay);
    ASSERT_EQ(2, memory->GetDelay(P2, 4, delay));
    EXPECT_EQ(0x1234u, delay);
    // Reading on clears the disable bit 4; writing off sets bit 0.
    dravine.Poke(kBase, 0x11);
    ASSERT_EQ(2, memory->SetReadEnable(true));
    ASSERT_EQ(2, memory->SetWriteEnable(false));
    EXPECT_EQ(0x01u, dravine.Peek(kBase));
    bool enabled = false;
    ASSERT_EQ(2, memory->GetReadEnable(enabled));
    EXPECT_TRUE(enabled);
    // Processor 1's sub-frame delay is bits 0-11 of word 33; each processor's measured delay is its
    // 11-bit field of word 62, processor 2's in bits 16-26.
    ASSERT_EQ(2, memory->SetSubFrameDelay(P1, 0xABC));
    EXPECT_EQ(0xABCu, dravine.Peek(kBase + 33) & 0xFFF);
    dravine.Poke(kBase + 62, 0xF9A5F123u);
    ASSERT_EQ(2, memory->GetMeasuredDelay(P2, delay));
    EXPECT_EQ(0x1A5u, delay);
    ASSERT_EQ(2, memory->GetMeasuredDelay(P1, delay));
    EXPECT_EQ(0x123u, delay);
}

} // namespace
