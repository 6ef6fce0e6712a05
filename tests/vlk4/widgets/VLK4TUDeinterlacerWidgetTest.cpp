// The C763 interface block and the Trivak Ultra's de-interlacer: the link's fields on a logging
// transport, and the whole conversion set-up through the driver on a simulated Trivak Ultra whose C763
// chip takes the downloads.

#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimTrivakUltraBoard.h"
#include "platform/sim/peers/SimC763Peer.h"
#include "tests/vlk4/widgets/VLK4AccessLogIO.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/widgets/VLK4C763Widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace
{

constexpr uint32_t kLink = 0x9C0;                // the Trivak Ultra's C763IfWidget
// Configure records its formats in this word and the next, after everything else has succeeded.
constexpr uint32_t kVirtual = 0x8000000 + 0xCC0; // its TUDeinterlacerVirtual words
constexpr uint32_t kChip = 0x240100;

// Runs the block on a logging transport with no board behind it, so a test can preset any word,
// make a chosen access fail and count the accesses made.
class VLK4C763IfWidgetTest : public ::testing::Test
{
protected:
    // Built from the transport upwards: device control, its feature table, then the block. The
    // counter is zeroed last so that accesses made during set-up do not count.
    void SetUp() override
    {
        io.SetDeviceType(VLK4_DeviceType_TrivakUltra);
        ASSERT_EQ(2, control.Initialize(&io, "TrivakUltra", 1));
        ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_TrivakUltraMain, 0));
        ASSERT_EQ(2, block.Initialize(&control, 0));
        io.count = 0;
    }

    // Returns a reference, so the tests use it both to preset a word and to read what the block
    // left there.
    uint32_t& Word(uint32_t word) { return io.registers[kLink + word]; }

    // Declared first and so destroyed last: the control is given a pointer to it and the block a
    // pointer to the control.
    VLK4AccessLogIO io;
    VLK4DeviceControl control;
    VLK4TUDeinterlacerWidget block;
};

TEST_F(VLK4C763IfWidgetTest, EnumeratedFieldsReadAsTheirValuePlusOne)
{
    ASSERT_EQ(2, block.SetInputPixelFormat(VLK4_C763IfPixelFormat_YCbCr444));
    ASSERT_EQ(2, block.SetInputVideoSource(VLK4_C763IfInputVideoSource_HDMI));
    ASSERT_EQ(2, block.SetHDMIInputClockRate(VLK4_C763IfHDMIClockRate_Double));
    // Pixel format 2 in the low bits, plus one bit each for the source and the clock rate: 0x2 |
    // 0x100 | 0x1000.
    EXPECT_EQ(0x1102u, Word(0));
    ASSERT_EQ(2, block.SetOutputBypass(VLK4_C763IfOutputBypass_Bypass));
    ASSERT_EQ(2, block.SetOutputSyncMode(VLK4_C763IfOutputSyncMode_Locked));
    ASSERT_EQ(2, block.SetOutputPixelFormat(VLK4_C763IfPixelFormat_GBR444));
    // Three fields were set but only two bits are on, so one of the three values is stored as 0.
    // The stored number is one less than the enumerator.
    EXPECT_EQ(0x11u, Word(2));

    // Pixel format field 3 with bit 4, the 525i flag. The source bits stay clear, and a stored 0
    // reads back as Video.
    Word(0) = 0x3 | 0x10;
    VLK4C763IfPixelFormat format = VLK4_C763IfPixelFormat_YC422;
    ASSERT_EQ(2, block.GetInputPixelFormat(format));
    EXPECT_EQ(VLK4_C763IfPixelFormat_Unknown, format); // field 3 names no format
    VLK4C763IfInputVideoMode mode{};
    ASSERT_EQ(2, block.GetInputVideoMode(mode));
    EXPECT_EQ(VLK4_C763IfInputVideoMode_525i, mode);
    VLK4C763IfInputVideoSource source{};
    ASSERT_EQ(2, block.GetInputVideoSource(source));
    EXPECT_EQ(VLK4_C763IfInputVideoSource_Video, source);
    VLK4C763IfOutputBypass bypass{};
    ASSERT_EQ(2, block.GetOutputBypass(bypass));
    EXPECT_EQ(VLK4_C763IfOutputBypass_Bypass, bypass);

    // Out of range: -4 and nothing written; a failed read leaves the output alone.
    io.count = 0;
    EXPECT_EQ(-4, block.SetInputPixelFormat(VLK4_C763IfPixelFormat_Unknown));
    // Value 4 would be stored as 3, the field value that read back as Unknown above; setter and
    // getter agree on where the formats end.
    EXPECT_EQ(-4, block.SetInputPixelFormat(static_cast<VLK4C763IfPixelFormat>(4)));
    EXPECT_EQ(-4, block.SetInputVideoMode(static_cast<VLK4C763IfInputVideoMode>(3)));
    EXPECT_EQ(-4, block.SetOutputSyncMode(VLK4_C763IfOutputSyncMode_Unknown));
    EXPECT_EQ(-4, block.SetHDMIInputClockRate(static_cast<VLK4C763IfHDMIClockRate>(9)));
    EXPECT_EQ(0u, io.count);
    io.failing.insert(kLink + 2);
    // The opposite of what the word holds, since Bypass was stored earlier. A getter that assigned
    // its result despite the failed read would show here.
    bypass = VLK4_C763IfOutputBypass_Normal;
    EXPECT_EQ(-2, block.GetOutputBypass(bypass));
    EXPECT_EQ(VLK4_C763IfOutputBypass_Normal, bypass);
}

TEST_F(VLK4C763IfWidgetTest, NumericFieldsSitWhereTheMapPutsThem)
{
    block.SetVBlankingWidthField1(22);
    block.SetInputVideoNumLinesExtraBlankingF1(5);
    block.SetVBlankingWidthField2(23);
    block.SetInputVideoNumLinesExtraBlankingF2(7);
    // Four setters share this word, at bits 0, 12, 16 and 28, and each must keep what the others
    // wrote. The result is 0x70175016.
    EXPECT_EQ(22u | (5u << 12) | (23u << 16) | (7u << 28), Word(1));
    block.SetOutputHTotalClocks(2640);
    block.SetOutputHActivePixels(1920);
    EXPECT_EQ(2640u | (1920u << 16), Word(3));
    block.SetOutputHCadence(6);
    block.SetOutputHOffset(300);
    EXPECT_EQ(6u | (300u << 16), Word(4));
    block.SetOutputVTotalLines(1125);
    block.SetOutputVBlankingLines(45);
    EXPECT_EQ(1125u | (45u << 16), Word(5));
    unsigned char extra = 0;
    // The field in the top four bits: 0x70175016 >> 28 is 7.
    ASSERT_EQ(2, block.GetInputVideoNumLinesExtraBlankingF2(extra));
    EXPECT_EQ(7, extra);
    unsigned lines = 0;
    ASSERT_EQ(2, block.GetOutputVBlankingLines(lines));
    EXPECT_EQ(45u, lines);
}

TEST_F(VLK4C763IfWidgetTest, ConfigurationsWriteTheStandardsBlankingAndCadence)
{
    struct Case
    {
        VLK4VideoFormat format;
        uint32_t mode525;
        uint32_t field1;
        uint32_t field2;
        uint32_t total;
    };
    // 1080i: field 1 active 21 to 560, field 2 584 to 1123 of 1125; 486i: 21 (one past the standard's
    // 20) to 263 and 283 to 525.
    const Case inputs[] = {
        {VLK4_VideoFormat_1920x1080i_2500, 0, 22, 23, 1125},
        {VLK4_VideoFormat_720x486i_2997, 1, 20, 19, 525},
    };
    for (const Case& c : inputs)
    {
        // Cleared so that the blanking of the previous format cannot satisfy this one.
        Word(1) = 0;
        ASSERT_EQ(2, block.SetInputConfiguration(c.format));
        EXPECT_EQ(c.mode525 << 4, Word(0) & 0x10) << c.format;
        EXPECT_EQ(c.field1, Word(1) & 0x3F) << c.format;
        EXPECT_EQ(c.field2, (Word(1) >> 16) & 0x3F) << c.format;
        // The input configuration writes the total lines into the same field as
        // SetOutputVTotalLines, so whichever configuration is set last decides it.
        EXPECT_EQ(c.total, Word(5) & 0x7FF) << c.format;
    }

    struct Cadence
    {
        VLK4VideoFormat format;
        uint32_t cadence;
    };
    for (const Cadence& c :
         {Cadence{VLK4_VideoFormat_720x486p_5994, 2}, Cadence{VLK4_VideoFormat_720x486p_4795, 6},
          Cadence{VLK4_VideoFormat_720x486i_2997, 4}, Cadence{VLK4_VideoFormat_1920x1080p_5000, 0}})
    {
        // All three cadence bits start set, so the expected 0 for 1080p50 has to be written and
        // cannot be left over.
        Word(4) = 7;
        ASSERT_EQ(2, block.SetOutputConfiguration(c.format));
        EXPECT_EQ(c.cadence, Word(4) & 0x7) << c.format;
    }
    // This and the next check read the raster left by the loop's last format, so 1080p50 must stay
    // last in the list. 148,500,000 / 56,250 gives 2640.
    EXPECT_EQ(2640u | (1920u << 16), Word(3)); // 148.5 MHz / (50 x 1125)
    // 1125 total lines less 1080 active ones leaves 45 blank.
    EXPECT_EQ(1125u | (45u << 16), Word(5));

    io.count = 0;
    EXPECT_EQ(-6, block.SetInputConfiguration(nullptr));
    EXPECT_EQ(-6, block.SetOutputConfiguration(nullptr));
    EXPECT_EQ(0u, io.count);
    // A failing write is returned.
    io.failing.insert(kLink + 1);
    EXPECT_EQ(-2, block.SetInputConfiguration(VLK4_VideoFormat_1920x1080i_2500));
    // Word 3 is the first one the output configuration writes, so failing it must end the call
    // with nothing logged.
    io.failing.insert(kLink + 3);
    io.log.clear();
    EXPECT_EQ(-2, block.SetOutputConfiguration(VLK4_VideoFormat_1920x1080p_5000));
    EXPECT_TRUE(io.log.empty()); // the first write failed: nothing after it
}

TEST_F(VLK4C763IfWidgetTest, TheSourceGoesThroughTheDevicesMap)
{
    // A non-zero start makes the 0 that stands for Unused visible as a write.
    Word(63) = 0x55;
    ASSERT_EQ(2, block.SetC763_InputSelect(VLK4_VideoSource_Unused));
    EXPECT_EQ(0u, Word(63));
    VLK4VideoSource source = VLK4_VideoSource_ComponentIn;
    ASSERT_EQ(2, block.GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_Unused, source);
    io.count = 0;
    EXPECT_EQ(-4, block.SetVideoSource(static_cast<VLK4VideoSource>(200)));
    EXPECT_EQ(0u, io.count);
}

TEST_F(VLK4C763IfWidgetTest, TheDeinterlacerKeepsOneChipBlockAndRefusesOtherInputs)
{
    VLK4C763Widget* chip = block.GetC763Widget();
    ASSERT_NE(nullptr, chip);
    EXPECT_EQ(kChip, chip->GetRegisterOffset());
    // Initializing again must not replace the chip block, or pointers handed out by GetC763Widget
    // would go stale.
    ASSERT_EQ(2, block.Initialize(&control, 0));
    EXPECT_EQ(chip, block.GetC763Widget());
    EXPECT_EQ(kVirtual, block.GetVirtualRegisterOffset());

    // Progressive input and Unknown are refused with -13 before any access. The count still stands
    // at zero from SetUp, so the second Initialize made none either.
    for (VLK4VideoFormat format :
         {VLK4_VideoFormat_1280x720p_5994, VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_Unknown})
    {
        EXPECT_EQ(-13, block.Configure(format));
    }
    EXPECT_EQ(0u, io.count);
}

// Configure works in the order interface words, chip download, format records. A failure during
// the download therefore leaves the interface already changed and the records unwritten, so they
// do not claim a conversion that was never completed.
TEST_F(VLK4C763IfWidgetTest, AFailingAccessMidDownloadLeavesTheRecordedFormatsAlone)
{
    io.failAt = 200;
    EXPECT_EQ(-2, block.Configure(VLK4_VideoFormat_1920x1080i_2500));
    // Asks whether the word exists at all, which indexing could not do without creating it.
    EXPECT_EQ(0u, io.registers.count(kVirtual));
    EXPECT_EQ(0u, io.registers.count(kVirtual + 1));
    // The interface was programmed before the chip.
    EXPECT_EQ(22u, Word(1) & 0x3F);

    // A failing record write is returned too.
    io.failAt = 0;
    // Fails at the last stage, after the interface and the chip have been programmed; the caller
    // must still learn of it.
    io.failing.insert(kVirtual + 1);
    EXPECT_EQ(-2, block.Configure(VLK4_VideoFormat_720x576i_2500));
}

// Through the driver on a simulated Trivak Ultra.
class VLK4TUDeinterlacerDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceInformationType info = board.Device();
        info.deviceType = VLK4_DeviceType_TrivakUltra;
        ASSERT_EQ(2, device.Initialize(info));
        ASSERT_EQ(2, device.Open());
        // The device is asked for its C763 interface block and must supply the de-interlacer in
        // that place. A plain interface block would make the cast null and stop the test below.
        deinterlacer = dynamic_cast<VLK4TUDeinterlacerWidget*>(device.GetWidget(VLK4_WidgetType_C763If, 0));
        chip = dynamic_cast<VLK4C763Widget*>(device.GetWidget(VLK4_WidgetType_C763, 0));
        ASSERT_NE(nullptr, deinterlacer);
        ASSERT_NE(nullptr, chip);
        peer = SimTrivakUltraBoard::C763(board.Hardware().Registers());
        ASSERT_NE(nullptr, peer);
        // Drops whatever opening the device logged, so the tests see only the accesses they cause
        // themselves.
        peer->ClearLog();
    }

    // GoogleTest also calls this when an assertion in SetUp has failed.
    void TearDown() override { device.Close(); }

    // Reads the simulated register itself, past the driver.
    uint32_t Link(uint32_t word) { return board.Hardware().Registers().Peek(kLink + word); }

    VLK4SimulatedBoard board{"TrivakUltra"};
    VLK4TrivakUltraDevice device;
    VLK4TUDeinterlacerWidget* deinterlacer = nullptr;
    VLK4C763Widget* chip = nullptr;
    std::shared_ptr<SimC763Peer> peer;
};

TEST_F(VLK4TUDeinterlacerDriverTest, HardwareInitializationLoadsTheCoefficientsAndClearsBothGammaTables)
{
    ASSERT_EQ(2, chip->InitializeHardware());
    const uint32_t coefficients[32] = {0x042000, 0x139C01, 0x139C01, 0x231802, 0x231802, 0x329403, 0x329403,
                                       0x329403, 0x421004, 0x421004, 0x421004, 0x421004, 0x518C05, 0x518C05,
                                       0x518C05, 0x518C05, 0x610806, 0x610806, 0x610806, 0x610806, 0x708407,
                                       0x708407, 0x708407, 0x708407, 0x800008, 0x800008, 0x800008, 0x800008,
                                       0x800008, 0x800008, 0x800008, 0x800008};
    for (uint32_t i = 0; i < 64; i++)
    {
        // The 32 listed values fill the first half; entries 32 to 63 all hold 0x004000.
        EXPECT_EQ(i < 32 ? coefficients[i] : 0x004000u, peer->Coefficient(i)) << i;
    }
    for (uint32_t k = 0; k < 256; k++)
    {
        // A straight ramp from 8-bit index to 10-bit level: entry 0 is 0, entry 100 is 400, entry
        // 255 is 1020.
        EXPECT_EQ(4 * k, peer->FullGamma(1, k)) << k;
        EXPECT_EQ(4 * k, peer->FullGamma(2, k)) << k;
    }
    EXPECT_EQ(0, peer->Register(6, 41)); // the write strobe left low
    // Entry 255 (1020) went as 0xFC, then 0x03, into each table.
    std::vector<uint8_t> data;
    for (const SimC763Peer::Access& access : peer->Log())
    {
        // The gamma bytes all pass through one register, number 82 of bank 1, so their order can
        // be seen only in the log and not in the final register values.
        if (access.write && access.bank == 1 && access.reg == 82)
        {
            data.push_back(access.value);
        }
    }
    // Two tables of 256 entries at two bytes each.
    ASSERT_EQ(1024u, data.size());
    // Entry 255 starts at byte 2 x 255 = 510. The second table begins at 512, which puts its last
    // entry at 1022.
    EXPECT_EQ(0xFC, data[510]);
    EXPECT_EQ(0x03, data[511]);
    EXPECT_EQ(0xFC, data[1022]);
    EXPECT_EQ(0x03, data[1023]);
}

TEST_F(VLK4TUDeinterlacerDriverTest, ConfiguringA1080i25InputDownloadsPreset4AndRecords1080p50)
{
    ASSERT_EQ(2, deinterlacer->Configure(VLK4_VideoFormat_1920x1080i_2500));
    // The interface: not 525i, blanking 22 and 23, 2640 clocks of which 1920 active, 1125 lines, 45 blank.
    EXPECT_EQ(0u, Link(0) & 0x10);
    // The mask keeps the two blanking widths and leaves out the extra-line counts at bits 12 and
    // 28.
    EXPECT_EQ(22u | (23u << 16), Link(1) & 0x3F003F);
    EXPECT_EQ(2640u | (1920u << 16), Link(3));
    EXPECT_EQ(0u, Link(4) & 0x7);
    EXPECT_EQ(1125u | (45u << 16), Link(5));
    // The chip: preset 4's values in their banks, banks visited in ascending order.
    EXPECT_EQ(0x40, peer->Register(6, 8)); // "IPOHCYCL" 2880
    EXPECT_EQ(0x0B, peer->Register(6, 9));
    EXPECT_EQ(123, peer->Register(0, 1));   // "MCT"
    EXPECT_EQ(0x96, peer->Register(0, 10)); // "OHCYCL" 2198 = 0x896
    EXPECT_EQ(0x08, peer->Register(0, 11));
    EXPECT_EQ(64, peer->Register(2, 103));  // "HZLUT_31"
    EXPECT_EQ(0x24, peer->Register(1, 92)); // "DLLCT" 606348324 = 0x24242424
    // The two zero low bytes take registers 72 and 73, which puts 0xDC in 74 and 0x01 in 75.
    EXPECT_EQ(0xDC, peer->Register(7, 74)); // "TMPFLD0" 31195136 = 0x01DC0000 from register 72
    EXPECT_EQ(0x01, peer->Register(7, 75));
    std::vector<uint8_t> banks;
    for (const SimC763Peer::Access& access : peer->Log())
    {
        // A write to register 0 selects the bank for the accesses after it.
        if (access.write && access.reg == 0)
        {
            banks.push_back(access.value);
        }
    }
    // With no bank selected the loop below would have nothing to compare and would pass.
    ASSERT_FALSE(banks.empty());
    for (size_t i = 1; i < banks.size(); i++)
    {
        // Equal neighbours are allowed, since a bank may be selected again while it is in use;
        // going back to a lower one is not.
        ASSERT_LE(banks[i - 1], banks[i]) << i;
    }
    // Together with the ascending order this shows banks 0 to 8 each visited, with none skipped.
    EXPECT_EQ(std::set<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 8}), std::set<uint8_t>(banks.begin(), banks.end()));

    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, deinterlacer->GetInputFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, format);
    ASSERT_EQ(2, deinterlacer->GetOutputFormat(format));
    // Each of the 50 fields a second becomes a full frame, so 25 interlaced frames come out as 50
    // progressive ones.
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_5000, format);
}

TEST_F(VLK4TUDeinterlacerDriverTest, AnUnsupportedInputTouchesNothing)
{
    // Opening the device may have left values in these words, so they are compared with a snapshot
    // and not with zero.
    const uint32_t before[6] = {Link(0), Link(1), Link(2), Link(3), Link(4), Link(5)};
    EXPECT_EQ(-13, deinterlacer->Configure(VLK4_VideoFormat_1280x720p_5994));
    EXPECT_TRUE(peer->Log().empty());
    for (uint32_t w = 0; w < 6; w++)
    {
        EXPECT_EQ(before[w], Link(w)) << w;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_720x486i_2997;
    ASSERT_EQ(2, deinterlacer->GetOutputFormat(format));
    // Nothing has been configured since the device was opened and the refused call records
    // nothing, so the read succeeds with Unknown.
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
}

} // namespace
