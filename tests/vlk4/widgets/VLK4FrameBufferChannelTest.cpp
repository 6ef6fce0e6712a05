// The capture and playback frame-buffer channels of a simulated Trivak Ultra, through the program's
// transport and the driver. The board places capture channel 0 at register 2944 with its virtual
// registers at 0x8000000 + 256, and playback channel 0 at 256 with its virtual registers at
// 0x8000000 + 512; its output line delay is 2.

#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// Word 0 of each channel's register block. The tests give positions as word offsets from here, so
// Capture(10) peeks register 2954 and Play(10) peeks register 266. The virtual registers have
// their own numbers and are read through the register cache instead.
constexpr uint32_t kCapture = 2944;
constexpr uint32_t kCaptureVirtual = 0x8000000 + 256;
constexpr uint32_t kPlay = 256;

// A base other than 0 makes a frame address that leaves out the base differ from the expected one.
// The Bayer test sets its own base of 0.
constexpr uint32_t kBase = 0x10000000;
// One 1920x1080 frame of 10-bit 4:2:2: 1920 / 6 x 16 = 5120 bytes a line.
constexpr uint32_t kLineBytes = 5120;
// 5120 x 1080 = 5529600 bytes, the distance between frames when a configuration gives a size of 0.
// Frame 3 then starts at 0x10000000 + 16588800 = 0x10FD2000.
constexpr uint32_t kPicture1080 = kLineBytes * 1080;

// Opens a fresh board and device for each test, so register changes never carry over from one test
// to the next. The tests act through the widgets and then compare the raw register words, which
// checks the driver's packing separately from its own getters. Driver calls return 2 on success
// and a negative status on refusal or failure.
class VLK4FrameBufferChannelTest : public ::testing::Test
{
protected:
    // The board is built before SetUp runs, because SetUp takes the device description from it.
    VLK4FrameBufferChannelTest() : mBoard("TrivakUltra") {}

    // The order matters: the device is initialised from the board's description, then opened, and
    // after that its widgets are fetched and their hardware initialised. A failed assertion here
    // makes the test framework skip the test body, but TearDown still runs.
    void SetUp() override
    {
        // The device type is set on a local copy of the board's description, just before the
        // driver is initialised with it.
        DeviceInformationType info = mBoard.Device();
        info.deviceType = VLK4_DeviceType_TrivakUltra;
        ASSERT_EQ(2, mDevice.Initialize(info));
        ASSERT_EQ(2, mDevice.Open());
        // The cast gives null both when the device returns no widget and when it returns one of
        // another type, so the assertion that follows covers both cases before the pointer is
        // used. The fixture does not delete either widget.
        mCapture = dynamic_cast<VLK4FrameBufferCaptureWidget*>(
            mDevice.GetWidget(VLK4_WidgetType_FrameBufferCapture, 0));
        ASSERT_NE(nullptr, mCapture);
        mPlay =
            dynamic_cast<VLK4FrameBufferPlayWidget*>(mDevice.GetWidget(VLK4_WidgetType_FrameBufferPlay, 0));
        ASSERT_NE(nullptr, mPlay);
        // Puts both channels into their initial state before the test body runs. For playback this
        // already sets external sync and a frame pulse, as the 486i playback test shows when it
        // repeats the call.
        ASSERT_EQ(2, mCapture->InitializeHardware());
        ASSERT_EQ(2, mPlay->InitializeHardware());
    }

    // Closes the device while the board and the device object still exist, since the framework
    // calls TearDown before it destroys the fixture's members.
    void TearDown() override { mDevice.Close(); }

    // Direct access to the simulated registers. Peek shows what the driver wrote, and Poke lets a
    // test plant a code that the setters would not write.
    SimRegisterSpace& Registers() { return mBoard.Hardware().Registers(); }
    uint32_t Capture(uint32_t word) { return Registers().Peek(kCapture + word); }
    uint32_t Play(uint32_t word) { return Registers().Peek(kPlay + word); }
    // Reads a virtual register through the driver's register cache, with a full mask and no shift.
    uint32_t Virtual(uint32_t reg)
    {
        // If the read fails and leaves the value alone, this pattern is returned, which is harder
        // to mistake for a real result than 0. The check is an EXPECT because the framework's
        // ASSERT macros cannot be used in a function that returns a value.
        unsigned value = 0xDEADBEEF;
        EXPECT_EQ(2,
                  mDevice.GetDeviceControl()->GetRegisterCache()->RegisterRead(reg, &value, 0xFFFFFFFFu, 0));
        return value;
    }
    // Takes a snapshot of words 0 to 63, which includes the source word at 63, so that a test can
    // show that a refused call changed nothing in the whole block.
    std::vector<uint32_t> CaptureWords()
    {
        std::vector<uint32_t> words;
        for (uint32_t word = 0; word < 64; word++)
        {
            words.push_back(Capture(word));
        }
        return words;
    }

    // Builds a configuration at kBase. It sets no video channel, so tests that need a certain
    // quadrant call SetVideoChannel afterwards. A size of 0 spaces the frames by the picture's own
    // size; any other size is the distance between frames.
    static VLK4FrameBufferConfiguration Configuration(VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                                                      uint32_t size, uint32_t number)
    {
        VLK4FrameBufferConfiguration configuration(format, pixelFormat);
        configuration.SetFrameBufferBaseAddress(kBase);
        configuration.SetFrameBufferSize(size);
        configuration.SetFrameBufferNumber(number);
        return configuration;
    }

    // Members are destroyed in reverse order, so the device goes before the board whose simulated
    // hardware it uses. Keep the board declared first.
    VLK4SimulatedBoard mBoard;
    VLK4TrivakUltraDevice mDevice;
    VLK4FrameBufferCaptureWidget* mCapture = nullptr;
    VLK4FrameBufferPlayWidget* mPlay = nullptr;
};

TEST_F(VLK4FrameBufferChannelTest, A1080iCaptureConfigurationWritesItsGeometryTimingAndFrame)
{
    // Size 0: frames are a picture apart, so frame 3 lies three pictures after the base.
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_YCbCr10, 0, 3);
    // This single call fills all the registers and virtual registers checked below; no other
    // setter is used in this test.
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));

    // Fields interleave: a field's pitch is two lines, field 2 starts a line in.
    EXPECT_EQ((kLineBytes << 16) | 2 * kLineBytes, Capture(0));
    // Height is in the upper half and width in the lower. The height is that of the whole frame,
    // 1080, even though the format is interlaced.
    EXPECT_EQ((1080u << 16) | 1920u, Capture(1));
    // 0x10FD2000 for field 1. Field 2 starts 5120 bytes (0x1400) later, at 0x10FD3400, and the
    // double pitch in word 0 then makes each field step over the other's lines.
    EXPECT_EQ(kBase + 3 * kPicture1080, Capture(2));
    EXPECT_EQ(kBase + 3 * kPicture1080 + kLineBytes, Capture(3));
    // The picture starts at pixel 1 of lines 21 and 584; the channel displays (mode 0), without offsets.
    EXPECT_EQ((21u << 16) | 1u, Capture(4));
    EXPECT_EQ((584u << 16) | 1u, Capture(5));
    // 1920 active of 2200 samples a line.
    EXPECT_EQ((2200u << 16) | 1920u, Capture(6));
    // The field-ID lines 564 and 1 one line earlier in display: 563, and 1 - 1 wraps to 1125.
    EXPECT_EQ((1125u << 16) | 563u, Capture(7));
    // The last active line is in the upper half and the first in the lower. Both fields have 540
    // lines: 560 - 21 + 1 and 1123 - 584 + 1.
    EXPECT_EQ((560u << 16) | 21u, Capture(8));
    EXPECT_EQ((1123u << 16) | 584u, Capture(9));
    // Display, pixel type 0, interlaced, the 74.25/1.001 MHz clock (1), frame sync.
    EXPECT_EQ(0x00010000u, Capture(10));
    EXPECT_EQ(0u, Capture(11));
    EXPECT_EQ(1u, Capture(16));
    EXPECT_EQ(1125u, Capture(17));

    // The saved configuration: formats, channel, base, size and number.
    EXPECT_EQ(static_cast<uint32_t>(VLK4_VideoFormat_1920x1080i_2997), Virtual(kCaptureVirtual + 0));
    EXPECT_EQ(static_cast<uint32_t>(VLK4_PixelFormat_YCbCr10), Virtual(kCaptureVirtual + 1));
    EXPECT_EQ(1u, Virtual(kCaptureVirtual + 4));
    EXPECT_EQ(kBase, Virtual(kCaptureVirtual + 8));
    // The size is saved as it was given. It stays 0 and is not replaced by the 5529600 bytes
    // worked out from the picture, so the spacing still follows the picture when a frame address
    // is asked for later.
    EXPECT_EQ(0u, Virtual(kCaptureVirtual + 9));
    EXPECT_EQ(3u, Virtual(kCaptureVirtual + 10));

    // The getters give the logical values back.
    unsigned pixel = 0;
    unsigned line = 0;
    ASSERT_EQ(2, mCapture->GetVideoField2Position(pixel, line));
    EXPECT_EQ(1u, pixel);
    EXPECT_EQ(584u, line);
    unsigned high = 0;
    unsigned low = 0;
    // The getter undoes the display offset with the same wrap: 563 + 1 = 564, and 1125 + 1 goes
    // past the last line and becomes 1.
    ASSERT_EQ(2, mCapture->GetTransportFIDTransition(high, low));
    EXPECT_EQ(564u, high);
    EXPECT_EQ(1u, low);
    VLK4PixelRate rate = VLK4_PixelRate_Unknown;
    ASSERT_EQ(2, mCapture->GetTransportPixelRate(rate));
    EXPECT_EQ(VLK4_PixelRate_74_25_1001, rate);
    bool progressive = true;
    ASSERT_EQ(2, mCapture->IsProgressive(progressive));
    EXPECT_FALSE(progressive);
    unsigned address = 0;
    // Without a frame number the getter uses the configured one, 3. The overload below takes a
    // number and works out that frame's address without making it the current one, as the number
    // read back afterwards is still 3.
    ASSERT_EQ(2, mCapture->GetFrameBufferAddress(address));
    EXPECT_EQ(kBase + 3 * kPicture1080, address);
    ASSERT_EQ(2, mCapture->GetFrameBufferAddress(5, address));
    EXPECT_EQ(kBase + 5 * kPicture1080, address);
    unsigned number = 0;
    ASSERT_EQ(2, mCapture->GetFrameBufferNumber(number));
    EXPECT_EQ(3u, number);

    VLK4FrameBufferConfiguration back;
    // Fills an empty configuration from the channel, which shows that the format and frame number
    // can be recovered without the object that was passed in.
    ASSERT_EQ(2, mCapture->GetFrameBufferConfiguration(&back));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);
    back.GetFrameBufferNumber(number);
    EXPECT_EQ(3u, number);

    VLK4VideoConfiguration video;
    // The bit depth follows the frame buffer's pixel format, 10 bits for YCbCr10. The input stream
    // test gets 8 bits from YCbCr8.
    ASSERT_EQ(2, mCapture->GetInputVideoConfiguration(&video));
    VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
    VLK4VideoBitDepth depth = VLK4_VideoBitDepth_Unknown;
    VLK4VideoAspectRatio aspect = VLK4_VideoAspectRatio_Unknown;
    video.GetVideoColorSpace(space);
    video.GetVideoBitDepth(depth);
    video.GetVideoAspectRatio(aspect);
    EXPECT_EQ(VLK4_VideoColorSpace_YUV709, space);
    EXPECT_EQ(VLK4_VideoBitDepth_10Bit, depth);
    EXPECT_EQ(VLK4_VideoAspectRatio_16x9, aspect);
}

TEST_F(VLK4FrameBufferChannelTest, EnablingACaptureMovesTheStoredFieldIDLinesAndKeepsTheLogicalOnes)
{
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_YCbCr10, 0, 0);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    ASSERT_EQ(2, mCapture->SetTransportFIDTransition(564, 0));
    // Display keeps 1080i's field-ID lines one line early; a line of 0 is none.
    EXPECT_EQ(563u, Capture(7));

    ASSERT_EQ(2, mCapture->SetEnable(true));
    bool enabled = false;
    ASSERT_EQ(2, mCapture->GetEnable(enabled));
    EXPECT_TRUE(enabled);
    // The mode is in bits 0-1: 0 displays, 1 captures and 2 is disabled. Enabling a capture
    // channel selects 1, while enabling a playback channel selects 0.
    EXPECT_EQ(1u, Capture(10) & 3);
    // Capture counts them as they are: one line later than display did.
    EXPECT_EQ(564u, Capture(7));
    // Both start at 1, which differs from the expected 564 and 0, so the checks fail if the getter
    // leaves either one unset.
    unsigned high = 1;
    unsigned low = 1;
    ASSERT_EQ(2, mCapture->GetTransportFIDTransition(high, low));
    EXPECT_EQ(564u, high);
    EXPECT_EQ(0u, low);
    // The line positions of 1080i have no capture offset; the register sync is back at frame.
    EXPECT_EQ((21u << 16) | 1u, Capture(4));
    EXPECT_EQ(0u, (Capture(10) >> 20) & 3);

    ASSERT_EQ(2, mCapture->SetEnable(false));
    // Disabling goes to mode 2 and not back to display, the mode the channel had before it was
    // enabled.
    EXPECT_EQ(2u, Capture(10) & 3);
    ASSERT_EQ(2, mCapture->GetEnable(enabled));
    EXPECT_FALSE(enabled);
}

TEST_F(VLK4FrameBufferChannelTest, AModeWithoutACodeIsRefusedAfterReadingAndChangesNothing)
{
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_YCbCr10, 0, 0);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    // Taken after a complete configuration, so the words hold real geometry and timing that a
    // partly applied mode change would disturb.
    const std::vector<uint32_t> before = CaptureWords();
    EXPECT_EQ(-13, mCapture->SetVideoMode(static_cast<VLK4FrameBufferVideoMode>(4)));
    EXPECT_EQ(before, CaptureWords());
    // A mode code of 3 is no mode either.
    Registers().Poke(kCapture + 10, Capture(10) | 3);
    VLK4FrameBufferVideoMode mode = VLK4_FrameBufferVideoMode_Unknown;
    EXPECT_EQ(-13, mCapture->GetVideoMode(mode));
    // On refusal the caller's variable keeps the value it had before the call.
    EXPECT_EQ(VLK4_FrameBufferVideoMode_Unknown, mode);
}

TEST_F(VLK4FrameBufferChannelTest, PixelTypesWithoutACodeAndOtherCodedValuesAreRefused)
{
    // The control word as the hardware initialisation left it. Comparing it after all the refused
    // setters shows that none of them wrote to any of its fields.
    const uint32_t control = Capture(10);
    EXPECT_EQ(-13, mCapture->SetPixelType(VLK4_PixelFormat_RGB16));
    EXPECT_EQ(-13, mCapture->SetPixelType(VLK4_PixelFormat_YCbCr12_444));
    // 35 is the first value past the 35 entries, 0 to 34, of the code table in the next test.
    EXPECT_EQ(-13, mCapture->SetPixelType(static_cast<VLK4PixelFormat>(35)));
    EXPECT_EQ(-13, mCapture->SetTransportPixelRate(VLK4_PixelRate_27));
    EXPECT_EQ(-13, mCapture->SetTransportPixelRate(VLK4_PixelRate_297));
    EXPECT_EQ(-13, mCapture->SetPixelDisplayDither(static_cast<VLK4FrameBufferPixelDisplayDither>(3)));
    EXPECT_EQ(-13, mCapture->SetPixelDisplayDouble(VLK4_FrameBufferPixelDisplayDouble_Unknown));
    EXPECT_EQ(-13, mCapture->SetPixelCaptureConvert(static_cast<VLK4FrameBufferPixelCaptureConvert>(3)));
    EXPECT_EQ(control, Capture(10));
    // A configuration whose pixel type has no code fails its preset, and says so.
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_RGB16, 0x100000, 0);
    EXPECT_EQ(-13, mCapture->SetFrameBufferConfiguration(&configuration));
}

// Every pixel format's code in the "PixelFormat" field (bits 8-15 of word 10), and back.
TEST_F(VLK4FrameBufferChannelTest, EveryPixelFormatHasItsCodeAndReadsBack)
{
    // Indexed by pixel format, with -1 where there is no code. Three formats have none; the other
    // 32 use each code from 0 to 31 exactly once, so a code read back names a single format. The
    // order is not regular throughout: format 26 has code 30 and format 27 has code 25.
    const int codes[35] = {-1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                           17, 18, 19, 20, -1, 21, -1, 23, 30, 25, 24, 28, 27, 29, 22, 26, 31};
    for (uint32_t p = 0; p < 35; p++)
    {
        SCOPED_TRACE("pixel format " + std::to_string(p));
        const VLK4PixelFormat format = static_cast<VLK4PixelFormat>(p);
        if (codes[p] < 0)
        {
            EXPECT_EQ(-13, mCapture->SetPixelType(format));
            continue;
        }
        ASSERT_EQ(2, mCapture->SetPixelType(format));
        EXPECT_EQ(static_cast<uint32_t>(codes[p]), (Capture(10) >> 8) & 0xFF);
        VLK4PixelFormat back = VLK4_PixelFormat_Unknown;
        ASSERT_EQ(2, mCapture->GetPixelType(back));
        EXPECT_EQ(format, back);
    }
    // 32 is the first code beyond those in the table. The getter must refuse it and leave the
    // caller's format as it was.
    Registers().Poke(kCapture + 10, 32u << 8);
    VLK4PixelFormat back = VLK4_PixelFormat_YCbCr8;
    EXPECT_EQ(-13, mCapture->GetPixelType(back));
    EXPECT_EQ(VLK4_PixelFormat_YCbCr8, back);
}

TEST_F(VLK4FrameBufferChannelTest, RegisterSyncsRoundTripAndTheFieldCodeReadsAsImmediate)
{
    // Each sync with the code expected in bits 20-21. None shares code 0 with Frame, so the
    // register cannot tell them apart and None reads back as Frame.
    const std::pair<VLK4RegisterSync, uint32_t> syncs[] = {{VLK4_RegisterSync_Frame, 0},
                                                           {VLK4_RegisterSync_Field, 1},
                                                           {VLK4_RegisterSync_Immediate, 2},
                                                           {VLK4_RegisterSync_External, 3},
                                                           {VLK4_RegisterSync_None, 0}};
    for (const auto& sync : syncs)
    {
        ASSERT_EQ(2, mCapture->SetRegisterSync(sync.first));
        EXPECT_EQ(sync.second, (Capture(10) >> 20) & 3);
        VLK4RegisterSync back = VLK4_RegisterSync_None;
        ASSERT_EQ(2, mCapture->GetRegisterSync(back));
        EXPECT_EQ(sync.first == VLK4_RegisterSync_None ? VLK4_RegisterSync_Frame : sync.first, back);
    }
    // Plants code 2 directly, so this read does not depend on a setter having run just before it.
    Registers().Poke(kCapture + 10, 2u << 20);
    VLK4RegisterSync back = VLK4_RegisterSync_None;
    ASSERT_EQ(2, mCapture->GetRegisterSync(back));
    EXPECT_EQ(VLK4_RegisterSync_Immediate, back);
}

TEST_F(VLK4FrameBufferChannelTest, FillsAlphaSkipConvertAndTheSourceLandInTheirFields)
{
    // The arguments come in the order blue, green, red, alpha. Word 12 holds green above blue, and
    // word 13 holds alpha above red.
    ASSERT_EQ(2, mCapture->SetVideoFill(0x40, 0x200, 0x3AC, 0x3FF));
    EXPECT_EQ((0x200u << 16) | 0x40u, Capture(12));
    EXPECT_EQ((0x3FFu << 16) | 0x3ACu, Capture(13));
    unsigned blue = 0, green = 0, red = 0, alpha = 0;
    ASSERT_EQ(2, mCapture->GetVideoFill(blue, green, red, alpha));
    EXPECT_EQ(0x40u, blue);
    EXPECT_EQ(0x3FFu, alpha);
    ASSERT_EQ(2, mCapture->SetROIAlpha(0x123));
    EXPECT_EQ(0x123u, Capture(14));
    ASSERT_EQ(2, mCapture->SetPixelCaptureConvert(VLK4_FrameBufferPixelCaptureConvert_b00));
    ASSERT_EQ(2, mCapture->SetPixelDisplayDither(VLK4_FrameBufferPixelDisplayDither_Truncate));
    ASSERT_EQ(2, mCapture->SetPixelDisplayDouble(VLK4_FrameBufferPixelDisplayDouble_On));
    ASSERT_EQ(2, mCapture->SetPixelCaptureFill(1));
    // The four settings above together must set all of bits 2 to 5, which also shows that no later
    // setter clears an earlier one's bit.
    EXPECT_EQ(0x3Cu, Capture(10) & 0x3C);
    VLK4FrameBufferPixelDisplayConvert convert = VLK4_FrameBufferPixelDisplayConvert_Unknown;
    ASSERT_EQ(2, mCapture->GetPixelDisplayConvert(convert));
    EXPECT_EQ(VLK4_FrameBufferPixelDisplayConvert_b00, convert);
    ASSERT_EQ(2, mCapture->SetPixelSkipCount(0x8002));
    EXPECT_EQ(0x8002u, Capture(11));

    // The source goes by its crosspoint code; the synchronised change leaves the sync as it was.
    ASSERT_EQ(2, mCapture->SetRegisterSync(VLK4_RegisterSync_Field));
    ASSERT_EQ(2, mCapture->SetVideoSource(VLK4_VideoSource_FrameBuffer1, true));
    // The check asks for some code other than 0; that it is the right one is shown by the source
    // reading back as frame buffer 1.
    EXPECT_NE(0u, Capture(63));
    EXPECT_EQ(1u, (Capture(10) >> 20) & 3);
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, mCapture->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_FrameBuffer1, source);
}

// Capture counts 486i lines three earlier; a line position below that is clamped to 0 when written, and
// reading adds the three back, so line 2 written reads as 3: the register cannot hold the difference.
TEST_F(VLK4FrameBufferChannelTest, A486iCaptureLineBeforeTheOffsetIsClampedAndReadsBackWithTheOffset)
{
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_720x486i_2997, VLK4_PixelFormat_YCbCr10, 0, 0);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    // The channel is enabled after the preset, so the positions already stored for display have to
    // be converted: 21 - 3 = 18.
    ASSERT_EQ(2, mCapture->SetEnable(true));
    // The preset's line 21 is 18 in capture's count.
    EXPECT_EQ((18u << 16) | 1u, Capture(4));
    // 2 - 3 would be -1, which is clamped to 0. The pixel is 0 too, so the whole word becomes 0.
    // Reading gives 0 + 3 = 3.
    ASSERT_EQ(2, mCapture->SetVideoField1Position(0, 2));
    EXPECT_EQ(0u, Capture(4));
    unsigned pixel = 9;
    unsigned line = 9;
    ASSERT_EQ(2, mCapture->GetVideoField1Position(pixel, line));
    EXPECT_EQ(0u, pixel);
    EXPECT_EQ(3u, line);
}

TEST_F(VLK4FrameBufferChannelTest, AnInstanceBeyondTheChannelsIsAbsent)
{
    VLK4FrameBufferCaptureWidget capture;
    EXPECT_EQ(-12, capture.Initialize(mDevice.GetDeviceControl(), 4));
    VLK4FrameBufferPlayWidget play;
    EXPECT_EQ(-12, play.Initialize(mDevice.GetDeviceControl(), 6));
    // Instances count from 0. Playback accepts 5 and refuses 6, whereas capture already refuses 4.
    EXPECT_EQ(2, play.Initialize(mDevice.GetDeviceControl(), 5));
    VLK4FrameBufferBaseWidget base(VLK4_Feature_FrameBufferCaptureWidget, VLK4FeatureWidget::Placement::Video,
                                   VLK4_Feature_FrameBufferCaptureVirtual);
    // The base class cannot be used as a channel by itself: it fails with -2 even though it is
    // given the capture features and instance 0, which exists for the capture widget.
    EXPECT_EQ(-2, base.Initialize(mDevice.GetDeviceControl(), 0));
}

// The quadrants of a 4K 10-bit frame: channel 2 is the top right one.
TEST_F(VLK4FrameBufferChannelTest, A4k10BitChannelTwoPointsAtItsQuadrant)
{
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_4096x2160psf_2398_Quad, VLK4_PixelFormat_YCbCr10, 0, 0);
    configuration.SetVideoChannel(VLK4_VideoChannel_2);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    EXPECT_TRUE(mCapture->Is4k10BitMode());
    // The left quadrant's line is 2052 pixels, 342 groups of 6 at 16 bytes, so the right one
    // starts 5472 bytes in. Field 2 begins 11008 bytes after field 1, for capture and playback
    // alike: 16480 - 5472 and 16464 - 5456.
    EXPECT_EQ(kBase + 5472, Capture(2));
    EXPECT_EQ(kBase + 16480, Capture(3));
    // The right quadrants start four pixels in, 2046 pixels in 5456 bytes a line.
    EXPECT_EQ(5456u, Capture(0) >> 16);
    EXPECT_EQ(2046u, Capture(1) & 0xFFFF);
    EXPECT_EQ(5u, Capture(4) & 0xFFFF);
    EXPECT_EQ(5u, Capture(5) & 0xFFFF);

    ASSERT_EQ(2, mPlay->SetFrameBufferConfiguration(&configuration));
    // Playback starts 16 bytes before capture does, one group of 6 pixels earlier, and its skip
    // count is set along with that.
    EXPECT_EQ(kBase + 5456, Play(2));
    EXPECT_EQ(kBase + 16464, Play(3));
    EXPECT_EQ(0x8002u, Play(11));

    // Channel 1 captures with the 4K pixel type, 2052 pixels in 5472 bytes.
    configuration.SetVideoChannel(VLK4_VideoChannel_1);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    EXPECT_EQ(kBase, Capture(2));
    EXPECT_EQ(kBase + 11008, Capture(3));
    // The configuration still asks for YCbCr10, whose own code is 0; the code 23 comes from the 4K
    // 10-bit mode on channel 1.
    EXPECT_EQ(23u, (Capture(10) >> 8) & 0xFF);
    EXPECT_EQ(5472u, Capture(0) >> 16);
    EXPECT_EQ(2052u, Capture(1) & 0xFFFF);
}

TEST_F(VLK4FrameBufferChannelTest, A486iPlaybackPutsItsFramePulseAfterTheLineDelay)
{
    // Line delay 2 + 4 for 486i + 1 for level B.
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_720x486i_2997, VLK4_PixelFormat_YCbCr10, 0, 0);
    configuration.SetLevelBOutputEnable(true);
    ASSERT_EQ(2, mPlay->SetFrameBufferConfiguration(&configuration));
    EXPECT_EQ((7u << 16) | 170u, Play(18));
    unsigned line = 0;
    unsigned pixel = 0;
    // Line comes first here, while the field position getters take the pixel first. Both arguments
    // are unsigned, so the compiler will not notice a swap.
    ASSERT_EQ(2, mPlay->GetSMPTEFramePulse(line, pixel));
    EXPECT_EQ(7u, line);
    EXPECT_EQ(170u, pixel);
    // Initialising puts the pulse right after the delay and syncs externally.
    ASSERT_EQ(2, mPlay->InitializeHardware());
    EXPECT_EQ((3u << 16) | 170u, Play(18));
    EXPECT_EQ(3u, (Play(10) >> 20) & 3);

    ASSERT_EQ(2, mPlay->SetEnable(true));
    EXPECT_EQ(0u, Play(10) & 3);
    ASSERT_EQ(2, mPlay->SetEnable(false));
    EXPECT_EQ(2u, Play(10) & 3);
    bool enabled = true;
    ASSERT_EQ(2, mPlay->GetEnable(enabled));
    EXPECT_FALSE(enabled);
}

TEST_F(VLK4FrameBufferChannelTest, FrameTasksPointAtTheFrameAndNumberItAtTheNextStage)
{
    // Frames 0x600000 bytes apart.
    constexpr uint32_t kSize = 0x600000;
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_YCbCr10, kSize, 0);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    unsigned count = 0;
    // Three tasks: the addresses of field 1 and field 2, and the frame number in its virtual
    // register. The caller's array must have room for all of them.
    ASSERT_EQ(2, mCapture->GetSequenceNumTasks(count));
    EXPECT_EQ(3u, count);
    unsigned depth = 0;
    // The depth is one more than the stage given, in line with tasks for stage 7 being placed at
    // stage 8 below.
    ASSERT_EQ(2, mCapture->GetSequencePipelineDepth(2, depth));
    EXPECT_EQ(3u, depth);

    _VLK4RegSequenceTask tasks[3];
    for (_VLK4RegSequenceTask& task : tasks)
    {
        // Everything the call must fill starts at 0. The last member, readBack, gets a marker
        // instead, to show that the call leaves it alone.
        task = {0, 0, 0, 0, 0, 0, 0, 0xCAFE};
    }
    unsigned address = 0;
    unsigned size = 0;
    // Frame 5 at stage 7. The address is 0x10000000 + 5 x 0x600000 = 0x11E00000, and the field 2
    // task adds one line, giving 0x11E01400.
    ASSERT_EQ(2, mCapture->WriteSequenceTasks(5, 7, address, size, tasks));
    EXPECT_EQ(kBase + 5 * kSize, address);
    EXPECT_EQ(kSize, size);
    const uint32_t registers[3] = {kCapture + 2, kCapture + 3, kCaptureVirtual + 10};
    const uint32_t values[3] = {kBase + 5 * kSize, kBase + 5 * kSize + kLineBytes, 5};
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE("task " + std::to_string(i));
        EXPECT_EQ(1u, tasks[i].flags);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].stateMask);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].phaseMask);
        EXPECT_EQ(8, tasks[i].stage);
        EXPECT_EQ(registers[i], tasks[i].registerNumber);
        EXPECT_EQ(values[i], tasks[i].value);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].mask);
        EXPECT_EQ(0xCAFEu, tasks[i].readBack);
    }
    // The configuration's number follows the tasks; the registers wait for the sequence.
    unsigned number = 0;
    ASSERT_EQ(2, mCapture->GetFrameBufferNumber(number));
    EXPECT_EQ(5u, number);
    EXPECT_EQ(kBase, Capture(2));
    EXPECT_EQ(-6, mCapture->WriteSequenceTasks(1, 0, address, size, nullptr));

    // A 4K 10-bit channel's tasks point at its quadrant.
    configuration =
        Configuration(VLK4_VideoFormat_4096x2160psf_2398_Quad, VLK4_PixelFormat_YCbCr10, kSize, 0);
    configuration.SetVideoChannel(VLK4_VideoChannel_2);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    ASSERT_EQ(2, mCapture->WriteSequenceTasks(1, 0, address, size, tasks));
    // The quadrant offsets are the same as for a direct configuration, added to the start of frame
    // 1 at 0x10600000.
    EXPECT_EQ(kBase + kSize + 5472, tasks[0].value);
    EXPECT_EQ(kBase + kSize + 16480, tasks[1].value);
    ASSERT_EQ(2, mPlay->SetFrameBufferConfiguration(&configuration));
    ASSERT_EQ(2, mPlay->WriteSequenceTasks(1, 0, address, size, tasks));
    EXPECT_EQ(kBase + kSize + 5456, tasks[0].value);
    EXPECT_EQ(kBase + kSize + 16464, tasks[1].value);
    EXPECT_EQ(kPlay + 2, tasks[0].registerNumber);
}

// A Bayer picture of 3840 pixels in 12-bit high-speed packing (2 bytes a pixel, 7680 bytes a line) is
// read with 4 edge pixels on every side: the frame address moves back 4 lines and 4 pixels,
// 4 x 7680 + 8 = 30728 bytes, unless the frame starts nearer to 0 than that.
TEST_F(VLK4FrameBufferChannelTest, ABayerPlaybackReadsFromBeforeTheFrameButNeverBeforeAddressZero)
{
    constexpr uint32_t kShift = 30728;
    constexpr uint32_t kSize = 0x1000000;
    // Built directly because the fixture's helper always sets the base to kBase, and this test
    // needs frame 0 at address 0.
    VLK4FrameBufferConfiguration configuration(static_cast<VLK4VideoFormat>(182),
                                               VLK4_PixelFormat_Bayer12_HS);
    configuration.SetFrameBufferBaseAddress(0);
    configuration.SetFrameBufferSize(kSize);
    ASSERT_EQ(2, mPlay->SetFrameBufferConfiguration(&configuration));
    unsigned left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(mPlay->RequiresBayerPreload(left, right, top, bottom));
    EXPECT_EQ(4u, left);
    EXPECT_EQ(4u, right);
    EXPECT_EQ(4u, top);
    EXPECT_EQ(4u, bottom);
    // Frame 0 at address 0: nothing before it.
    EXPECT_EQ(0u, Play(2));
    // The edges are added on both sides: 1920 + 4 + 4 = 1928 pixels and 1080 + 4 + 4 = 1088 lines.
    EXPECT_EQ((1088u << 16) | 1928u, Play(1));

    _VLK4RegSequenceTask tasks[3] = {};
    unsigned address = 0;
    unsigned size = 0;
    ASSERT_EQ(2, mPlay->WriteSequenceTasks(0, 0, address, size, tasks));
    EXPECT_EQ(0u, address);
    EXPECT_EQ(0u, tasks[0].value);
    EXPECT_EQ(0u, tasks[1].value);
    ASSERT_EQ(2, mPlay->WriteSequenceTasks(1, 0, address, size, tasks));
    // The address handed back is the frame's own start, without the shift; the move back appears
    // in the task values alone. Both fields get the same address here, with no line between them
    // as there is for interlaced formats.
    EXPECT_EQ(kSize, address);
    EXPECT_EQ(kSize - kShift, tasks[0].value);
    EXPECT_EQ(kSize - kShift, tasks[1].value);
    // Writes the address registers at once, unlike the sequence tasks, which leave them as they
    // are until the sequence runs.
    ASSERT_EQ(2, mPlay->UpdateFrameBufferNumber(1));
    EXPECT_EQ(kSize - kShift, Play(2));
    EXPECT_EQ(kSize - kShift, Play(3));
}

// 10-bit 4:2:2 packs 6 pixels into 16 bytes: 1000 pixels take 167 whole groups (1002 pixels, 2672
// bytes), or 16000 / 6 = 2666.7, so 2667 bytes, kept to the pixel.
TEST_F(VLK4FrameBufferChannelTest, TheLineLengthCoversWholePixelGroupsUnlessKeptToThePixel)
{
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_YCbCr10, 0, 0);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    ASSERT_EQ(2, mCapture->SetFrameWidth(1000));
    unsigned width = 0;
    unsigned bytes = 0;
    ASSERT_EQ(2, mCapture->GetFrameWidth(width));
    ASSERT_EQ(2, mCapture->GetFrameWidthSize(bytes));
    EXPECT_EQ(1002u, width);
    EXPECT_EQ(2672u, bytes);
    // The setting takes effect at the next SetFrameWidth, so the width is set again. The lower
    // half of word 0, the pitch, is not touched by a width change.
    mCapture->SetEnablePixelAccurateROI(true);
    ASSERT_EQ(2, mCapture->SetFrameWidth(1000));
    EXPECT_EQ((2667u << 16) | (2 * kLineBytes), Capture(0));
    EXPECT_EQ((1080u << 16) | 1000u, Capture(1));
    mCapture->SetEnablePixelAccurateROI(false);
    // With an explicit byte count nothing is rounded: 640 pixels would need 640 x 16 / 6 = 1706.7
    // bytes, yet the 1706 given is stored as it is.
    ASSERT_EQ(2, mCapture->SetFrameWidth(640, 1706));
    EXPECT_EQ((1706u << 16) | (2 * kLineBytes), Capture(0));
    EXPECT_EQ((1080u << 16) | 640u, Capture(1));
}

// A stream's format and channel replace the configuration's; its picture is described back.
TEST_F(VLK4FrameBufferChannelTest, AnInputStreamSetsTheFormatAndTheVideoIsDescribedBack)
{
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_YCbCr8, 0, 0);
    ASSERT_EQ(2, mCapture->SetFrameBufferConfiguration(&configuration));
    VLK4VideoConfiguration input(VLK4_VideoFormat_720x486i_2997);
    // The stream replaces the format but not the pixel format, so the frame buffer is still YCbCr8
    // and the depth below reads as 8 bits.
    ASSERT_EQ(2, mCapture->SetInputVideoConfiguration(&input));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, mCapture->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_720x486i_2997, format);
    // 525 lines a frame now.
    EXPECT_EQ(525u, Capture(17));

    VLK4VideoConfiguration video;
    ASSERT_EQ(2, mCapture->GetVideoConfiguration(&video));
    VLK4VideoAspectRatio aspect = VLK4_VideoAspectRatio_Unknown;
    VLK4VideoBitDepth depth = VLK4_VideoBitDepth_Unknown;
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    video.GetVideoAspectRatio(aspect);
    video.GetVideoBitDepth(depth);
    video.GetVideoSampling(sampling);
    EXPECT_EQ(VLK4_VideoAspectRatio_4x3, aspect);
    EXPECT_EQ(VLK4_VideoBitDepth_8Bit, depth);
    EXPECT_EQ(VLK4_VideoSampling_422, sampling);
    EXPECT_EQ(-6, mCapture->SetInputVideoConfiguration(nullptr));
    EXPECT_EQ(-6, mCapture->GetVideoConfiguration(nullptr));
}

// A channel whose field-address write fails.
class VLK4RefusingCapture : public VLK4FrameBufferCaptureWidget
{
public:
    // Overrides the virtual setter, so the inherited methods reach this failure when they write
    // the second field's address, and the test can see whether they pass the status on.
    EKVStatus SetFrameField2Address(unsigned int) override { return -9; }
};

TEST_F(VLK4FrameBufferChannelTest, AFailingFieldAddressOrRestoreIsReported)
{
    VLK4RefusingCapture capture;
    // A separate widget object on channel 1, initialised by the test itself because the device
    // hands out its own widgets and not this subclass.
    ASSERT_EQ(2, capture.Initialize(mDevice.GetDeviceControl(), 1));
    VLK4FrameBufferConfiguration configuration =
        Configuration(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_YCbCr10, 0, 0);
    // The exact status -9 has to come back, not a general failure code. The same holds for the
    // frame number update below, which also writes the field addresses.
    EXPECT_EQ(-9, capture.SetFrameBufferConfiguration(&configuration));
    EXPECT_EQ(-9, capture.UpdateFrameBufferNumber(2));

    // Nothing to restore from: the caller's record stays.
    VLK4FrameBufferCaptureWidget unplaced;
    VLK4FrameBufferConfiguration kept = configuration;
    // This widget was never initialised, so there is no channel to read. The call fails with -2
    // and must not clear or partly overwrite the record.
    EXPECT_EQ(-2, unplaced.GetFrameBufferConfiguration(&kept));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    kept.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);
    // Null is checked before the missing initialisation: the same widget gave -2 for a real record
    // and gives -6 here.
    EXPECT_EQ(-6, unplaced.GetFrameBufferConfiguration(nullptr));
    EXPECT_EQ(-6, unplaced.SetFrameBufferConfiguration(nullptr));
}

} // namespace
