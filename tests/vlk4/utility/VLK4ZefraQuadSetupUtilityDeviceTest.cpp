// The Zefra Quad setup utility through the device library and the driver against the simulated board.

#include "vlk4/utility/VLK4ZefraQuadSetupUtility.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimSDIReceiverPeer.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/utility/SetUpRunPlacement.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using namespace SetUpRunPlacement;

// The sync generator's reference status word (video word 192 + 4): all four lock bits.
constexpr uint32_t kSyncStatus = 196;
// Bits 24 to 27 of the status word. The tests that ask the utility to lock poke this value first,
// because the simulated board shows the locks only through this register.
constexpr uint32_t kAllLocks = 0x0F000000;

// The using-declarations make inherited members public, so the tests can compare what the utility
// holds with what the widgets report. Nothing is overridden and no state is added, so calls
// through a Probe run the utility's own code. A member named here has to stay at least protected
// in the base, since a using-declaration cannot open a private one.
class Probe : public VLK4ZefraQuadSetupUtility
{
public:
    using VLK4ZefraQuadSetupUtility::mInputConfigurations;
    using VLK4ZefraQuadSetupUtility::mpAudioBuffer;
    using VLK4ZefraQuadSetupUtility::mpCaptureChannels;
    using VLK4ZefraQuadSetupUtility::mpConverters;
    using VLK4ZefraQuadSetupUtility::mpDevice;
    using VLK4ZefraQuadSetupUtility::mpDualLinkOutputs;
    using VLK4ZefraQuadSetupUtility::mpHDMIOutput;
    using VLK4ZefraQuadSetupUtility::mpPlayChannels;
    using VLK4ZefraQuadSetupUtility::mpSDIOutputs;
    using VLK4ZefraQuadSetupUtility::mpSyncGenerator;
};

// The board's sync generator, keeping the flag of every configuration it is given (the board's own
// generator takes no notice of it).
class FlagKeepingGenerator : public VLK4SyncGeneratorWidget
{
public:
    // The flag is noted before the call is forwarded, so a configuration the real generator
    // refuses is recorded too. The base's status goes back unchanged, which keeps the utility on
    // the same path it would take with the board's own widget.
    EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration, VLK4SDITransport* transport,
                               bool flag) override
    {
        mFlags.push_back(flag);
        return VLK4SyncGeneratorWidget::SetConfiguration(configuration, transport, flag);
    }

    // One entry per call, in call order. The test compares the whole vector, so a surplus call
    // fails it just as a wrong flag does.
    std::vector<bool> mFlags;
};

// The format starts as Unknown and the getter's status is dropped, so a getter that fails without
// writing its argument reads as Unknown here.
VLK4VideoFormat FormatOf(const VLK4VideoConfiguration& configuration)
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    return format;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own board and a
// utility that has not opened a device yet. Tests that need one call initializeDevice themselves.
class VLK4ZefraQuadSetupUtilityDeviceTest : public ::testing::Test
{
protected:
    // Inputs count from 0, so Peer(0) is SDI input 1. The receiver is looked up by the board's
    // register space, which ties it to this fixture's board.
    std::shared_ptr<SimSDIReceiverPeer> Peer(unsigned input)
    {
        return SimSDIReceiverPeer::Find(mBoard.Registers(), input);
    }

    // A locked receiver reporting 1080p 25 by its standard and rate codes (4, 5), or a 3G level A 720p
    // that the format table has no row for (1, 2).
    static SimSDIReceiverPeer::Signal Signal1080p25(bool known = true)
    {
        SimSDIReceiverPeer::Signal signal;
        // Both variants are locked: the unknown one has a signal, only no format that can be
        // named. That tells the -19 case below apart from SetNoSignal.
        signal.locked = true;
        signal.standardCode = known ? 4 : 1;
        signal.rateCode = known ? 5 : 2;
        signal.rxMode = known ? 0 : 2;
        return signal;
    }

    // Gives all four receivers the same signal, which is the condition for determineInputConfig to
    // see them as one quad picture.
    void FeedAll(const SimSDIReceiverPeer::Signal& signal)
    {
        for (unsigned n = 0; n < 4; n++)
        {
            Peer(n)->SetSignal(signal);
        }
    }

    // The board is declared before the utility, so it is built first and destroyed last. The
    // utility's destructor therefore still finds the board it was opened on.
    VLK4SimulatedDevices mBoard{"ZefraQuad"};
    Probe mUtility;
};

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, BeforeADeviceIsOpenNothingIsReached)
{
    // The three calls that need a device answer -107 while none is open. The text lookups below
    // work without one: values cast in from outside the named ones give "Unknown", and a known
    // rate gives its name.
    EXPECT_EQ(-107, mUtility.setAllOutputs(VLK4_VideoFormat_1920x1080p_2500));
    EXPECT_EQ(-107, mUtility.SetEtoE());
    EXPECT_EQ(-107, mUtility.enablePlayBufs());
    EXPECT_EQ("Unknown", mUtility.getFormatInfo(static_cast<VLK4VideoFormat>(233)));
    EXPECT_EQ("Unknown", mUtility.getRateInfo(static_cast<VLK4VideoRate>(19)));
    EXPECT_EQ("2500", mUtility.getRateInfo(VLK4_VideoRate_2500));
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, TheBoardsHDMIOutputIsNotTakenAndPassThroughRunsWithoutIt)
{
    // Status 2 is what the calls in these tests return on success. The device does have the HDMI
    // widget, as the lookup below proves, so the null pointer means that the utility left it alone
    // and not that it is absent.
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    EXPECT_EQ(nullptr, mUtility.mpHDMIOutput);
    auto* hdmi =
        dynamic_cast<VLK4HDMI4kOutV2Widget*>(mUtility.mpDevice->GetWidget(VLK4_WidgetType_HDMI4kOut, 0));
    ASSERT_NE(nullptr, hdmi);
    const uint32_t base = hdmi->GetRegisterOffset();

    // The locks and the input signal are in place before the log starts, so the log holds only
    // what the two utility calls write.
    mBoard.PokeRegister(kSyncStatus, kAllLocks);
    Peer(0)->SetSignal(Signal1080p25());
    mBoard.Registers().StartWriteLog();
    ASSERT_EQ(2, mUtility.SetEtoE());
    VLK4VideoConfiguration output(VLK4_VideoFormat_1920x1080p_2500);
    VLK4VideoConfiguration source(VLK4_VideoFormat_1920x1080p_2500);
    ASSERT_EQ(2, mUtility.setupOutputPath(&output, &source, nullptr));
    const SimRegisterSpace::WriteLog log = mBoard.Registers().TakeWriteLog();
    // An empty log would let the loop below pass without checking a single write.
    ASSERT_FALSE(log.empty());
    for (const auto& write : log)
    {
        // The widget's window is taken as the 64 registers from its offset: a write to base + 63
        // fails the test, one to base + 64 belongs to another widget.
        EXPECT_FALSE(write.first >= base && write.first < base + 64) << write.first;
    }
    VLK4VideoSource linkA = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->GetVideoSourceLinkA(linkA));
    EXPECT_EQ(37, linkA);
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, FourIdenticalInputsAreOneQuadPictureAndAnUnknownFirstIsNoInput)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    // Four pictures of 1920x1080 side by side and on top of each other make 3840x2160. The quad
    // format is expected in the result and also in each of the four stored input configurations.
    FeedAll(Signal1080p25());
    VLK4VideoConfiguration result;
    ASSERT_EQ(2, mUtility.determineInputConfig(result, true));
    EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2500_Quad, FormatOf(result));
    for (const auto& configuration : mUtility.mInputConfigurations)
    {
        EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2500_Quad, FormatOf(configuration));
    }
    // Nothing has moved at the receivers since determineInputConfig stored their state, so no
    // change may be reported.
    EXPECT_FALSE(mUtility.videoHasChanged());

    // With the third input gone the four no longer match. The result falls back to the first
    // input's own format, and the entry of the lost input, index 2, becomes Unknown.
    Peer(2)->SetNoSignal();
    ASSERT_EQ(2, mUtility.determineInputConfig(result, true));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, FormatOf(result));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, FormatOf(mUtility.mInputConfigurations[2]));

    FeedAll(Signal1080p25(false));
    // The result is preset to a real format, so the Unknown expected after the -19 must have been
    // written by the call and cannot be a leftover.
    result.SetVideoFormat(VLK4_VideoFormat_720x486i_2997);
    EXPECT_EQ(-19, mUtility.determineInputConfig(result, true));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, FormatOf(result));
    // A refused determination also counts as having seen the inputs: the same unknown signals do
    // not show up as a change afterwards.
    EXPECT_FALSE(mUtility.videoHasChanged());
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, ASingleChannelPlaybackUsesTheFirstChannelOnly)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    VLK4VideoConfiguration output;
    // Receives the bytes of one frame: 1920 / 6 x 16 = 5120 a line, times 1080 lines = 5,529,600.
    unsigned size = 0;
    ASSERT_EQ(2, mUtility.setupPlayBuffers(VLK4_VideoFormat_1920x1080p_2500, VLK4_PixelFormat_YCbCr10_422_LJ,
                                           2, output, size));
    // 10-bit 4:2:2 packs six pixels into 16 bytes: 5120 bytes a line of 1920.
    EXPECT_EQ(5120u * 1080u, size);
    for (unsigned n = 0; n < 4; n++)
    {
        VLK4FrameBufferConfiguration buffer;
        mUtility.mpPlayChannels[n]->GetFrameBufferConfiguration(&buffer);
        // Reset for each channel, so the format read from one channel cannot pass for that of the
        // next.
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        buffer.GetVideoFormat(format);
        // Compares two truths: channel 0 must hold the format, and channels 1 to 3 must not.
        EXPECT_EQ(n == 0, format == VLK4_VideoFormat_1920x1080p_2500) << n;
    }
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, AllOutputsTakeTheirOwnLinkA)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    ASSERT_EQ(2, mUtility.setAllOutputs(VLK4_VideoFormat_1920x1080p_2500));
    // Indexed like mpSDIOutputs, so output n has to show entry n. Any two outputs swapped or fed
    // from the same link fail.
    const VLK4VideoSource expected[] = {VLK4_VideoSource_DLOut1LinkA, VLK4_VideoSource_DLOut2LinkA,
                                        VLK4_VideoSource_DLOut3LinkA, VLK4_VideoSource_DLOut4LinkA};
    for (unsigned n = 0; n < 4; n++)
    {
        // Unused is not among the expected sources, so a getter that writes nothing cannot match
        // by chance.
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoSourceLinkA(source));
        EXPECT_EQ(expected[n], source);
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoFormat(format));
        EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
    }
    // Releasing the device brings the utility back to its state before opening: the call that has
    // just worked answers -107 again.
    mUtility.releaseDevice();
    EXPECT_EQ(-107, mUtility.setAllOutputs(VLK4_VideoFormat_1920x1080p_2500));
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, TheBoardHasNoExpansionSlotsForAScaler)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    VLK4VideoConfiguration output(VLK4_VideoFormat_1920x1080p_2500);
    VLK4VideoConfiguration source(VLK4_VideoFormat_1920x1080p_2500);
    // Positions 0 and 1 get as far as looking for a scaler and end in -16. Position 2 is refused
    // with -4, so a bad position can be told from a missing scaler.
    EXPECT_EQ(-16, mUtility.insertScalerInOuputPath(&output, &source, 0));
    EXPECT_EQ(-16, mUtility.insertScalerInInputPath(&output, &source, 1));
    EXPECT_EQ(-4, mUtility.insertScalerInInputPath(&output, &source, 2));
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, AnInputPathIntoRGBConvertsThroughTheFifthConverterToFullRange)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    VLK4VideoConfiguration input(VLK4_VideoFormat_1920x1080p_2500);
    // The input is described in full, while the capture side differs by its RGB colour space. That
    // difference is what brings a converter into the path; the capture's range is left unset here.
    input.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    input.SetVideoColorRange(VLK4_VideoColorRange_SMPTE);
    input.SetVideoSampling(VLK4_VideoSampling_422);
    VLK4VideoConfiguration capture(VLK4_VideoFormat_1920x1080p_2500);
    capture.SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
    ASSERT_EQ(2, mUtility.setupInputPath(&input, &capture, false, nullptr));

    // The converter converts the SMPTE-range 4:2:2 input to full-range RGB; the caller's input keeps its
    // range.
    VLK4CSCWidget& converter = *mUtility.mpConverters[4];
    VLK4VideoConfiguration converted;
    ASSERT_EQ(2, converter.GetOutputVideoConfiguration(&converted));
    VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
    converted.GetVideoColorSpace(space);
    EXPECT_EQ(VLK4_VideoColorSpace_RGB, space);
    VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
    converted.GetVideoColorRange(range);
    EXPECT_EQ(VLK4_VideoColorRange_Full, range);
    VLK4VideoConfiguration taken;
    ASSERT_EQ(2, converter.GetInputVideoConfiguration(&taken));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, FormatOf(taken));
    // The variable still holds Full from the converter's output, so SMPTE can only come from the
    // caller's input. This shows that the utility did not widen the range in the caller's object.
    input.GetVideoColorRange(range);
    EXPECT_EQ(VLK4_VideoColorRange_SMPTE, range);

    VLK4VideoSource source = VLK4_VideoSource_Unused;
    // The two selects together prove the chain: SDI input 1 feeds converter 5, and converter 5
    // feeds the first capture channel.
    ASSERT_EQ(2, converter.GetCSC_InputSelect(source));
    EXPECT_EQ(VLK4_VideoSource_DLIn1, source);
    ASSERT_EQ(2, mUtility.mpCaptureChannels[0]->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_ColorSpaceConverter5, source);
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest,
       AQuadInputGoesStraightToTheFourCaptureChannelsButCannotBeConverted)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    VLK4VideoConfiguration quad(VLK4_VideoFormat_3840x2160p_2500_Quad);
    ASSERT_EQ(2, mUtility.setupInputPath(&quad, &quad, false, nullptr));
    for (unsigned n = 0; n < 4; n++)
    {
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpCaptureChannels[n]->GetVideoSource(source));
        // The sources are consecutive values: channel 0 takes 33 and channel 3 takes 36.
        EXPECT_EQ(33 + static_cast<int>(n), source) << n;
    }
    // Four pictures would take converters 5 to 8, of which the board has the first only.
    VLK4VideoConfiguration rgb = quad;
    // Only the colour space differs from the quad input that was just accepted, so the refusal
    // comes from the conversion alone.
    rgb.SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
    // Started after the successful set-up, so an empty log means that the refusal came before any
    // register was written and the earlier routing still stands.
    mBoard.Registers().StartWriteLog();
    EXPECT_EQ(-16, mUtility.setupInputPath(&quad, &rgb, false, nullptr));
    EXPECT_TRUE(mBoard.Registers().TakeWriteLog().empty());
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, ATwoChannelPictureIsCapturedInTheFirstChannelOnly)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    const VLK4VideoFormat pair = VLK4_VideoFormat_3840x2160p_2500_Int;
    VLK4VideoConfiguration configuration(pair);
    unsigned channels = 0;
    // Checks the premise of the test: this format carries two video channels, which might suggest
    // two capture channels.
    ASSERT_EQ(2, configuration.GetNumberOfVideoChannels(channels));
    ASSERT_EQ(2u, channels);
    // The second channel holds a buffer of its own before.
    VLK4FrameBufferConfiguration own(VLK4_VideoFormat_1920x1080p_2500, VLK4_PixelFormat_YCbCr10_422_LJ);
    ASSERT_EQ(2, mUtility.mpCaptureChannels[1]->SetFrameBufferConfiguration(&own));
    VLK4VideoConfiguration captured;
    unsigned size = 0;
    ASSERT_EQ(
        2, mUtility.setupCaptureBuffers(configuration, VLK4_PixelFormat_YCbCr10_422_LJ, 2, captured, size));

    VLK4FrameBufferConfiguration buffer;
    ASSERT_EQ(2, mUtility.mpCaptureChannels[0]->GetFrameBufferConfiguration(&buffer));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    buffer.GetVideoFormat(format);
    EXPECT_EQ(pair, format);
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    buffer.GetVideoChannel(channel);
    EXPECT_EQ(VLK4_VideoChannel_1, channel);
    // The second channel keeps its own buffer: both pictures are in the first.
    VLK4FrameBufferConfiguration other;
    ASSERT_EQ(2, mUtility.mpCaptureChannels[1]->GetFrameBufferConfiguration(&other));
    // The variable still holds the two-channel format, so the read has to replace it with the
    // format given to the second channel before the set-up.
    other.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, TheReferenceLockGivesTheGeneratorNoPassThroughTiming)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    auto* generator = new FlagKeepingGenerator;
    // The recording generator replaces the board's in the device's map and in the utility's own
    // pointer. With only one of them changed, a call taking the other way would go unrecorded.
    ASSERT_EQ(2, mUtility.mpDevice->MapWidget(generator, VLK4_WidgetType_SyncGenerator, 0));
    mUtility.mpSyncGenerator = generator;
    mBoard.PokeRegister(kSyncStatus, kAllLocks);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2500);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2500, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    ASSERT_EQ(2, mUtility.deviceLock(VLK4_ZefraQuadReferenceLock_FreeRun, configuration, &transport));
    // Exactly one call, with the flag false. After SetEtoE below the vector must have grown by
    // exactly one more false.
    EXPECT_EQ(std::vector<bool>{false}, generator->mFlags);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, generator->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);

    // Pass-through locks to SDI input 1 the same way.
    Peer(0)->SetSignal(Signal1080p25());
    ASSERT_EQ(2, mUtility.SetEtoE());
    EXPECT_EQ((std::vector<bool>{false, false}), generator->mFlags);
}

// A set-up run on every input change gives back what the last one took before it takes its own, so it
// keeps its place in card memory; a hundred of them would otherwise need several times the board's 1 GiB.
TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, ASetUpRunAgainGivesBackTheCardMemoryItTookBefore)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    const VLK4VideoFormat hd = VLK4_VideoFormat_1920x1080p_2500;
    VLK4VideoConfiguration configuration;
    unsigned size = 0;
    // Each row has a name, a set-up to run and a function reading where its memory starts. The
    // lambdas capture by reference, so every run works on the same utility, and the configuration
    // and size serve only as places for the results.
    const std::vector<Row> rows = {
        {"capture",
         [&]
         {
             return mUtility.setupCaptureBuffers(VLK4VideoConfiguration(hd), VLK4_PixelFormat_YCbCr10_422_LJ,
                                                 3, configuration, size);
         },
         [&] { return std::vector<unsigned>{BufferStart(mUtility.mpCaptureChannels[0])}; }},
        {"playback",
         [&]
         { return mUtility.setupPlayBuffers(hd, VLK4_PixelFormat_YCbCr10_422_LJ, 3, configuration, size); },
         [&] { return std::vector<unsigned>{BufferStart(mUtility.mpPlayChannels[0])}; }},
        {"audio", [&] { return mUtility.setupAudioBuffers(hd, 100, size); },
         [&] { return RingStarts(mUtility.mpAudioBuffer); }},
    };
    ExpectEveryRunInThePlaceOfTheFirst(rows);
}

} // namespace
