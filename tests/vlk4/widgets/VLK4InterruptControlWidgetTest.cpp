// The line-timed interrupt generators of a simulated Trivak Ultra, through the program's transport and
// the driver. The board places both instances in the block at register 3904 and their virtual registers
// at 0x8000000 + 2944: instance i has its configuration at 3906 + 3i, its clocks at 3907 + 3i and its
// offset at 3908 + 3i.

#include "vlk4/widgets/VLK4InterruptControlWidget.h"

#include "platform/sim/SimPCIFunction.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Programs the interrupt generators through their widget and checks the configuration, clock and
// offset registers directly. One SetConfiguration call derives everything: the transport gives the
// rate code, lines code and scan bit, and the format gives the clocks between interrupts, the
// interrupts per frame and the offset of the chosen line. The configuration word is also changed
// field by field, so each setter must preserve the rest of it. Refusals are checked for what they
// leave in the registers. These constants name the first instance's registers, and the second
// instance's lie three further on.
constexpr uint32_t kConfig = 3906;
constexpr uint32_t kClocks = 3907;
constexpr uint32_t kOffset = 3908;

class VLK4InterruptControlWidgetTest : public ::testing::Test
{
protected:
    VLK4InterruptControlWidgetTest() : mBoard("TrivakUltra") {}

    void SetUp() override
    {
        DeviceInformationType info = mBoard.Device();
        // The type is set on the copied information before Initialize, and the device must be
        // initialized and opened before its widgets are asked for.
        info.deviceType = VLK4_DeviceType_TrivakUltra;
        ASSERT_EQ(2, mDevice.Initialize(info));
        ASSERT_EQ(2, mDevice.Open());
        mBlock =
            dynamic_cast<VLK4InterruptControlWidget*>(mDevice.GetWidget(VLK4_WidgetType_InterruptControl, 0));
        ASSERT_NE(nullptr, mBlock);
    }

    // gtest calls this even when SetUp failed fatally, so Close can meet a device that was never
    // opened.
    void TearDown() override { mDevice.Close(); }

    uint32_t Peek(uint32_t reg) { return mBoard.Hardware().Registers().Peek(reg); }
    void Poke(uint32_t reg, uint32_t value) { mBoard.Hardware().Registers().Poke(reg, value); }

    // Members are destroyed in reverse order, so the board must stay declared before the device
    // that uses it.
    VLK4SimulatedBoard mBoard;
    VLK4TrivakUltraDevice mDevice;
    VLK4InterruptControlWidget* mBlock = nullptr;
};

// One configuration and what it must produce. The three codes are compared with fields of the
// configuration word, clocks and offset with their own registers, and perFrame with the widget's
// getter.
struct ConfigurationCase
{
    const char* what;
    VLK4VideoFormat format;
    VLK4VideoFormat transport; // 0: none given
    unsigned line;
    EKVStatus result;
    uint32_t rateCode;
    uint32_t linesCode;
    uint32_t progressive;
    uint32_t clocks;
    uint32_t perFrame;
    uint32_t offset;
};

TEST_F(VLK4InterruptControlWidgetTest, AConfigurationProgramsTheGeneratorsFieldsClocksAndOffset)
{
    // Clocks of 148.5 MHz (/1.001 for the fractional rates) per field of an interlaced raster, per frame
    // of a progressive one; the offset is that share of them which the line is of the frame's lines.
    const ConfigurationCase cases[] = {
        {"1080i 29.97 at line 563", VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_Unknown, 563, 2, 4, 4,
         0, 2475000, 2, 1238600},
        {"1080p 25 at line 0", VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoFormat_Unknown, 0, 2, 5, 4, 1,
         5940000, 1, 0},
        {"720p 59.94 at line 375", VLK4_VideoFormat_1280x720p_5994, VLK4_VideoFormat_Unknown, 375, 2, 2, 3, 1,
         2475000, 1, 1237500},
        {"525i 29.97 at line 0", VLK4_VideoFormat_720x486i_2997, VLK4_VideoFormat_Unknown, 0, 2, 4, 1, 0,
         2475000, 2, 0},
        // The caller's transport decides the three fields only.
        {"1080i 29.97 on a 720p 59.94 transport", VLK4_VideoFormat_1920x1080i_2997,
         VLK4_VideoFormat_1280x720p_5994, 563, 2, 2, 3, 1, 2475000, 2, 1238600},
    };
    for (const ConfigurationCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        Poke(kConfig, 0);
        VLK4VideoConfiguration config(test.format);
        VLK4VideoTransport transport(test.transport);
        ASSERT_EQ(test.result,
                  mBlock->SetConfiguration(&config, test.transport != 0 ? &transport : nullptr, test.line));
        const uint32_t word = Peek(kConfig);
        EXPECT_EQ(test.rateCode, (word >> 16) & 0xF);
        EXPECT_EQ(test.linesCode, (word >> 20) & 0x7);
        EXPECT_EQ(test.progressive, (word >> 24) & 0x1);
        EXPECT_EQ(test.clocks, Peek(kClocks));
        EXPECT_EQ(test.offset, Peek(kOffset));
        unsigned perFrame = 0;
        ASSERT_EQ(2, mBlock->GetInterruptsPerFrame(perFrame));
        EXPECT_EQ(test.perFrame, perFrame);

        VLK4VideoConfiguration stored;
        VLK4VideoTransport storedTransport;
        unsigned line = 1;
        ASSERT_EQ(2, mBlock->GetConfiguration(&stored, &storedTransport, &line));
        EXPECT_TRUE(stored == config);
        EXPECT_TRUE(storedTransport == (test.transport != 0 ? transport : VLK4VideoTransport(&config)));
        EXPECT_EQ(test.line, line);
    }
}

TEST_F(VLK4InterruptControlWidgetTest, ConfigurationsTheGeneratorCannotTakeAreRefusedUntouched)
{
    // Values that no configuration here would produce, so that any write shows.
    Poke(kConfig, 0x11);
    Poke(kClocks, 0x22);
    VLK4VideoConfiguration hd(VLK4_VideoFormat_1920x1080i_2997);
    VLK4VideoConfiguration none;
    // A transport without a clock, and one at a rate the generator has no code for.
    VLK4VideoTransport noClock(VLK4_VideoStandard_1080i, VLK4_VideoRate_2997, VLK4_PixelRate_Unknown);
    VLK4VideoTransport slow(VLK4_VideoStandard_1080p, VLK4_VideoRate_1498, VLK4_PixelRate_148_5);
    // The three refusals have separate statuses: a missing configuration, a transport without a
    // clock and a rate without a code. All of them are found before the first register write.
    EXPECT_EQ(-6, mBlock->SetConfiguration(nullptr, nullptr, 0));
    EXPECT_EQ(-11, mBlock->SetConfiguration(&hd, &noClock, 0));
    EXPECT_EQ(-13, mBlock->SetConfiguration(&hd, &slow, 0));
    EXPECT_EQ(0x11u, Peek(kConfig));
    EXPECT_EQ(0x22u, Peek(kClocks));
    // A configuration without a format: its transport is the default 1080i 29.97, whose fields are
    // written before the configuration's own rate is found missing; the clocks stay.
    EXPECT_EQ(-2, mBlock->SetConfiguration(&none, nullptr, 0));
    // Rate code 4 at bit 16 and lines code 4 at bit 20 join the earlier 0x11, whose bits are kept.
    EXPECT_EQ(0x00440011u, Peek(kConfig));
    EXPECT_EQ(0x22u, Peek(kClocks));
    unsigned line = 7;
    VLK4VideoConfiguration stored(VLK4_VideoFormat_1920x1080p_2500);
    ASSERT_EQ(2, mBlock->GetConfiguration(&stored, nullptr, &line));
    EXPECT_TRUE(stored == VLK4VideoConfiguration());
    EXPECT_EQ(0u, line);
}

struct RateCase
{
    VLK4VideoRate rate;
    EKVStatus result;
    uint32_t code;
    VLK4VideoRate readBack;
};

TEST_F(VLK4InterruptControlWidgetTest, RatesAreWrittenWithTheGeneratorsCodesAndReadBackByThem)
{
    // The mapping is not one to one. 119.88 and 120 share the codes of 59.94 and 60, and so read
    // back as the lower rate.
    const RateCase cases[] = {
        {VLK4_VideoRate_2398, 2, 7, VLK4_VideoRate_2398},
        {VLK4_VideoRate_2400, 2, 6, VLK4_VideoRate_2400},
        {VLK4_VideoRate_2500, 2, 5, VLK4_VideoRate_2500},
        {VLK4_VideoRate_2997, 2, 4, VLK4_VideoRate_2997},
        {VLK4_VideoRate_3000, 2, 3, VLK4_VideoRate_3000},
        {VLK4_VideoRate_4795, 2, 12, VLK4_VideoRate_4795},
        {VLK4_VideoRate_4800, 2, 9, VLK4_VideoRate_4800},
        {VLK4_VideoRate_5000, 2, 8, VLK4_VideoRate_5000},
        {VLK4_VideoRate_5994, 2, 2, VLK4_VideoRate_5994},
        {VLK4_VideoRate_6000, 2, 1, VLK4_VideoRate_6000},
        {VLK4_VideoRate_11988, 2, 2, VLK4_VideoRate_5994},
        {VLK4_VideoRate_12000, 2, 1, VLK4_VideoRate_6000},
        {VLK4_VideoRate_1498, -13, 0, VLK4_VideoRate_Unknown},
        {VLK4_VideoRate_1500, -13, 0, VLK4_VideoRate_Unknown},
        {VLK4_VideoRate_9590, -13, 0, VLK4_VideoRate_Unknown},
        {VLK4_VideoRate_9600, -13, 0, VLK4_VideoRate_Unknown},
        {VLK4_VideoRate_10000, -13, 0, VLK4_VideoRate_Unknown},
        {VLK4_VideoRate_Unknown, -13, 0, VLK4_VideoRate_Unknown},
    };
    for (const RateCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "rate " << test.rate);
        // Other fields set, the rate field holding 15.
        Poke(kConfig, 0xAA0FA5A5);
        EXPECT_EQ(test.result, mBlock->SetSyncFrameRate(test.rate));
        // A refused rate must leave the field at 15 and not clear it first.
        if (test.result != 2)
        {
            EXPECT_EQ(0xAA0FA5A5u, Peek(kConfig));
            continue;
        }
        // The field began with all its bits set, so a setter that only added bits would fail. For
        // 23.98 the word becomes 0xAA07A5A5.
        EXPECT_EQ((0xAA00A5A5u | test.code << 16), Peek(kConfig));
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        ASSERT_EQ(2, mBlock->GetSyncFrameRate(rate));
        EXPECT_EQ(test.readBack, rate);
    }
    // Codes without a rate.
    for (uint32_t code : {0u, 10u, 11u, 13u, 15u})
    {
        Poke(kConfig, code << 16);
        // Starts as a real rate, to show that an unassigned code succeeds and overwrites it with
        // Unknown.
        VLK4VideoRate rate = VLK4_VideoRate_2400;
        ASSERT_EQ(2, mBlock->GetSyncFrameRate(rate));
        EXPECT_EQ(VLK4_VideoRate_Unknown, rate) << code;
    }
}

TEST_F(VLK4InterruptControlWidgetTest, LinesScanAndEnableHaveTheirOwnBits)
{
    // The counts are total lines of the raster, blanking included, which is why 1080 is refused
    // below while 1125 is code 4.
    const unsigned lineCounts[][2] = {{525, 1}, {625, 2}, {750, 3}, {1125, 4}};
    for (const auto& row : lineCounts)
    {
        Poke(kConfig, 0);
        ASSERT_EQ(2, mBlock->SetSyncLinesPerFrame(row[0]));
        EXPECT_EQ(row[1] << 20, Peek(kConfig));
        unsigned lines = 0;
        ASSERT_EQ(2, mBlock->GetSyncLinesPerFrame(lines));
        EXPECT_EQ(row[0], lines);
    }
    Poke(kConfig, 0x123);
    EXPECT_EQ(-13, mBlock->SetSyncLinesPerFrame(1080));
    EXPECT_EQ(0x123u, Peek(kConfig));
    for (uint32_t code : {0u, 5u, 6u, 7u})
    {
        // Scan mode set beside it: neither influences the other.
        Poke(kConfig, code << 20 | 0x1000000);
        unsigned lines = 99;
        ASSERT_EQ(2, mBlock->GetSyncLinesPerFrame(lines));
        EXPECT_EQ(0u, lines) << code;
        bool progressive = false;
        ASSERT_EQ(2, mBlock->GetSyncProgressive(progressive));
        EXPECT_TRUE(progressive);
    }

    // Scan mode is bit 24 and enable is bit 28. Bits 20 to 23 are set beforehand and must outlast
    // all three writes: 0x00F00000 becomes 0x11F00000, then 0x01F00000 once disabled.
    Poke(kConfig, 0x00F00000);
    ASSERT_EQ(2, mBlock->SetSyncProgressive(true));
    ASSERT_EQ(2, mBlock->SetInterruptEnable(true));
    EXPECT_EQ(0x11F00000u, Peek(kConfig));
    bool enabled = false;
    ASSERT_EQ(2, mBlock->GetInterruptEnable(enabled));
    EXPECT_TRUE(enabled);
    ASSERT_EQ(2, mBlock->SetInterruptEnable(false));
    EXPECT_EQ(0x01F00000u, Peek(kConfig));

    // The first-interrupt flag is bit 12, clear in the word left above and set by the next write.
    EXPECT_FALSE(mBlock->IsFirstInterrupt());
    Poke(kConfig, 0x1000);
    EXPECT_TRUE(mBlock->IsFirstInterrupt());

    unsigned source = 5;
    // The sync source is refused in both directions, whatever the value, and the getter leaves its
    // output alone.
    EXPECT_EQ(-13, mBlock->SetSyncSource(1));
    EXPECT_EQ(-13, mBlock->GetSyncSource(source));
    EXPECT_EQ(5u, source);
}

TEST_F(VLK4InterruptControlWidgetTest, EachInstanceHasItsOwnTripleOfRegisters)
{
    auto* second =
        dynamic_cast<VLK4InterruptControlWidget*>(mDevice.GetWidget(VLK4_WidgetType_InterruptControl, 1));
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(2, second->SetClocksPerInterrupt(1111));
    ASSERT_EQ(2, second->SetInterruptClockOffset(2222));
    ASSERT_EQ(2, second->SetInterruptsPerFrame(2));
    ASSERT_EQ(2, second->SetSyncLinesPerFrame(625));
    EXPECT_EQ(1111u, Peek(kClocks + 3));
    EXPECT_EQ(2222u, Peek(kOffset + 3));
    // Only the lines code for 625 appears in the configuration word. The number of interrupts per
    // frame set above is kept elsewhere, separately for each instance, so the first still reports
    // 0.
    EXPECT_EQ(2u << 20, Peek(kConfig + 3));
    EXPECT_EQ(0u, Peek(kConfig));
    unsigned perFrame = 9;
    ASSERT_EQ(2, mBlock->GetInterruptsPerFrame(perFrame));
    EXPECT_EQ(0u, perFrame);

    // The register index names this instance's words.
    ASSERT_EQ(6u, second->GetNumberOfRegisters());
    EXPECT_EQ(0u, second->GetRegister(0).GetRegisterOffset());
    // Offsets count from the block's start at 3904: the second instance's configuration at 3909 is
    // 5 and its clock offset at 3911 is 7.
    EXPECT_EQ(5u, second->GetRegister(1).GetRegisterOffset());
    EXPECT_EQ(7u, second->GetRegister(3).GetRegisterOffset());
    EXPECT_EQ(3u, second->GetRegister(4).GetRegisterOffset());
    EXPECT_EQ(4u, second->GetRegister(5).GetRegisterOffset());

    // The board has instances 0 and 1 only, so index 2 is refused at initialization.
    VLK4InterruptControlWidget third;
    EXPECT_EQ(-12, third.Initialize(mDevice.GetDeviceControl(), 2));
}

} // namespace
