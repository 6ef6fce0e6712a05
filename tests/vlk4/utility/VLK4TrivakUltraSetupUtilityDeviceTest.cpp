// The Trivak Ultra setup utility through the device library and the driver against the simulated board:
// what each operation leaves in the blocks, read back through the blocks themselves and the board's log of
// register writes.

#include "vlk4/utility/VLK4TrivakUltraSetupUtility.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimHDMI4kPeer.h"
#include "platform/sim/peers/SimSDIReceiverPeer.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/utility/SetUpRunPlacement.h"
#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/utility/VLK4SetupUtilitySteps.h"
#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"
#include "vlk4/widgets/VLK4AncInserterV2Widget.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4BayerFramerWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DeBayerV2Widget.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4ExpansionSlotWidget.h"
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutTuWidget.h"
#include "vlk4/widgets/VLK4LUT1DWidget.h"
#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace SetUpRunPlacement;

// The sync generator's reference status word (video word 128 + 4): all four lock bits.
constexpr uint32_t kSyncStatus = 132;
// The four lock bits are bits 24 to 27. Lock() pokes this value for a locked generator and zero
// for an unlocked one, so both cases replace the whole status word rather than single bits.
constexpr uint32_t kAllLocks = 0x0F000000;

// Exposes what the utility holds.
class Probe : public VLK4TrivakUltraSetupUtility
{
public:
    using VLK4TrivakUltraSetupUtility::mInputConfigurations;
    using VLK4TrivakUltraSetupUtility::mpAncExtractor;
    using VLK4TrivakUltraSetupUtility::mpAncInserter;
    using VLK4TrivakUltraSetupUtility::mpAudioBuffer;
    using VLK4TrivakUltraSetupUtility::mpBayerFramers;
    using VLK4TrivakUltraSetupUtility::mpCaptureChannels;
    using VLK4TrivakUltraSetupUtility::mpConverters;
    using VLK4TrivakUltraSetupUtility::mpDeBayers;
    using VLK4TrivakUltraSetupUtility::mpDevice;
    using VLK4TrivakUltraSetupUtility::mpDualLinkInputs;
    using VLK4TrivakUltraSetupUtility::mpDualLinkOutputs;
    using VLK4TrivakUltraSetupUtility::mpExpansionSlots;
    using VLK4TrivakUltraSetupUtility::mpHDMIOutput;
    using VLK4TrivakUltraSetupUtility::mpLUTs;
    using VLK4TrivakUltraSetupUtility::mpPlayChannels;
    using VLK4TrivakUltraSetupUtility::mpSDIOutputs;
    using VLK4TrivakUltraSetupUtility::mpSyncGenerator;
    using VLK4TrivakUltraSetupUtility::mQuadInput;
};

// Where the board's device class looks for its bit files, for as long as the object lives.
class FirmwareFolder : public VLK4TrivakUltraDevice
{
public:
    // The old folder is copied in the initialiser list, before the body overwrites the shared
    // setting; taken afterwards, the copy would hold the new folder and the destructor would
    // restore nothing. The setting is shared by the class, so it also applies to the device the
    // utility creates for itself.
    explicit FirmwareFolder(const std::string& folder) : mOld(sFirmwareFolder) { sFirmwareFolder = folder; }
    // Puts the earlier folder back even when a test leaves the scope early through a failed
    // assertion, so later tests do not inherit the changed folder. Nested objects unwind
    // correctly, because each one holds the value it found.
    ~FirmwareFolder() override { sFirmwareFolder = mOld; }

private:
    // A copy rather than a reference, since the shared string it came from is overwritten while
    // this object lives.
    std::string mOld;
};

// Drops the status of the read: a configuration that does not supply a format gives
// VLK4_VideoFormat_Unknown. This lets the format stand directly inside an expectation.
VLK4VideoFormat FormatOf(const VLK4VideoConfiguration& configuration)
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    return format;
}

// Standard output as the operation printed it.
class Printed
{
public:
    // Capturing begins with construction, so the object has to be created just before the
    // operation whose text is wanted. GoogleTest permits one stdout capture at a time: Take() must
    // be called before another Printed is constructed, or the second capture aborts the run.
    Printed() { testing::internal::CaptureStdout(); }
    // Ends the capture and returns all text since construction. It may be called once per object,
    // because the capture no longer exists afterwards.
    std::string Take() { return testing::internal::GetCapturedStdout(); }
};

// Each test gets its own simulated board and utility. SetUp marks the board's hardware as loaded
// through a device of its own, then the test calls Ready() to let the utility open the board,
// drives signals through the peers or poked registers, and reads the results from the blocks the
// utility found.
class VLK4TrivakUltraSetupUtilityDeviceTest : public ::testing::Test
{
protected:
    // A fatal assertion here keeps GoogleTest from running the test body, so the tests can rely on
    // a board that was found, opened and marked as initialised.
    void SetUp() override
    {
        // Checks that the simulated receivers are registered with this board. Later helpers
        // dereference what Peer() returns without testing it.
        ASSERT_NE(nullptr, Peer(0));
        // The utility initialises hardware that is already loaded: the board keeps its FPGAs.
        VLK4DeviceFactory factory;
        // The factory fills this in. The order matters: devices are searched for first, then the
        // first one is created, opened, marked, closed, and finally handed back to the factory
        // that made it.
        VLK4Device* device = nullptr;
        ASSERT_GT(factory.FindLocalDevices(), 0);
        ASSERT_GT(factory.CreateLocalDevice(0, device), 0);
        ASSERT_GT(device->Open(), 0);
        // The exact success value 2 is demanded here, while the calls before it are accepted with
        // any positive result. The utility's operations are held to the same exact 2 in the tests.
        ASSERT_EQ(2, device->SetHardwareInitialized(true));
        // Closed before the test starts, so that this temporary device is not still open when the
        // utility opens the same board. The loaded state is kept by the board and not by this
        // object, which is why it outlives the release.
        device->Close();
        factory.ReleaseDevice(device);
    }

    // Inputs count from zero, so Peer(0) feeds SDI input 1. The lookup goes by the register space
    // of this fixture's board, which keeps a peer of another simulated board from being returned.
    std::shared_ptr<SimSDIReceiverPeer> Peer(unsigned input)
    {
        return SimSDIReceiverPeer::Find(mBoard.Registers(), input);
    }

    // A locked HD receiver measuring 1080p 29.97 (or a line the format table does not know), with the
    // format's payload identifier on link A.
    static SimSDIReceiverPeer::Signal Signal1080p2997(bool known = true)
    {
        // The numbers agree with each other: 2200 samples by 1125 lines at 30000/1001 frames a
        // second is about 74.18 million samples a second, the 1/1.001 variant of the HD clock. A
        // test that changes one of them has to change the related ones too, as the 25-frame signal
        // in the quad test does.
        SimSDIReceiverPeer::Signal signal;
        signal.locked = true;
        signal.rxMode = 0;
        signal.rxm = 1;
        signal.interlaced = false;
        // A width of 1234 with otherwise valid timing gives a receiver that is locked but whose
        // picture matches no format. That separates "no signal" from "signal of an unknown
        // format".
        signal.activeWidth = known ? 1920 : 1234;
        signal.lineWidth = 2200;
        signal.frameLength = 1125;
        VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2997);
        VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2997, VLK4_TransportMap_SingleLink,
                                   VLK4_TransportLink_1);
        VLK4SDIPayload payload;
        // The identifier is built by the library from the same format as the timing, so the two
        // sources of information about the picture cannot contradict each other.
        payload.ConfigurePayload(&configuration, &transport, false);
        uint32_t id = 0;
        payload.GetPayloadID(id);
        // The unknown signal also carries no payload identifier. With a valid one, the format
        // could be recognised from the identifier although the measured width is wrong.
        signal.vpidAValid = known;
        signal.vpidA = known ? id : 0;
        return signal;
    }

    // Gives the same signal to all four receivers. Detection treats four equal inputs specially,
    // as one quad picture, so a test about a single picture should feed one peer instead.
    void FeedAll(const SimSDIReceiverPeer::Signal& signal)
    {
        for (unsigned n = 0; n < 4; n++)
        {
            Peer(n)->SetSignal(signal);
        }
    }

    // Sets the simulated status directly and does not go through the sync generator block. It has
    // to be called before the operation that looks at the lock, since that operation reads the
    // word while it runs.
    void Lock(bool locked) { mBoard.PokeRegister(kSyncStatus, locked ? kAllLocks : 0); }

    // Opens board 0 through the utility; by default without the hardware initialisation, so
    // running buffers are left as they are. It returns a bool because the tests wrap it in
    // ASSERT_TRUE, which must stand in the test body to end the test.
    bool Ready(bool hardware = false) { return mUtility.initializeDevice(0, hardware) == 2; }

    // Declared before mUtility, so the board is constructed first and destroyed last. Reversing
    // the two would let the utility be destroyed after the board its device belongs to.
    VLK4SimulatedDevices mBoard{"TrivakUltra"};
    Probe mUtility;
};

// The other tests dereference these handles without checking them. When this test fails, failures
// elsewhere are likely to follow from the missing block.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, FindsEveryBlockOfTheBoard)
{
    ASSERT_TRUE(Ready());
    for (unsigned n = 0; n < 4; n++)
    {
        EXPECT_NE(nullptr, mUtility.mpCaptureChannels[n]);
        EXPECT_NE(nullptr, mUtility.mpDualLinkInputs[n]);
        EXPECT_NE(nullptr, mUtility.mpDualLinkOutputs[n]);
        EXPECT_NE(nullptr, mUtility.mpDeBayers[n]);
        EXPECT_NE(nullptr, mUtility.mpLUTs[n]);
    }
    // Walks the whole array as declared and not a fixed count, so a channel added to the utility's
    // array is checked without a change here.
    for (auto* channel : mUtility.mpPlayChannels)
    {
        EXPECT_NE(nullptr, channel);
    }
    for (auto* converter : mUtility.mpConverters)
    {
        EXPECT_NE(nullptr, converter);
    }
    EXPECT_NE(nullptr, mUtility.mpHDMIOutput);
    EXPECT_NE(nullptr, mUtility.mpAudioBuffer);
    EXPECT_NE(nullptr, mUtility.mpSyncGenerator);
}

// Two things are tested: the status and text of a failed hardware initialisation, and that
// afterwards the operations answer -107 and do not reach for blocks.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AFailingHardwareInitialisationLeavesTheUtilityUninitialised)
{
    // A board without its FPGAs loads them from bit files the folder does not hold.
    {
        // The inner scope ends the factory and its device before the utility opens the board. It
        // repeats the steps of SetUp with the opposite flag, undoing the loaded state that SetUp
        // arranged.
        VLK4DeviceFactory factory;
        VLK4Device* device = nullptr;
        ASSERT_GT(factory.FindLocalDevices(), 0);
        ASSERT_GT(factory.CreateLocalDevice(0, device), 0);
        ASSERT_GT(device->Open(), 0);
        ASSERT_EQ(2, device->SetHardwareInitialized(false));
        device->Close();
        factory.ReleaseDevice(device);
    }
    EKVStatus status = 0;
    std::string text;
    {
        // The redirected folder must live across the call to initializeDevice. The text is taken
        // inside the same scope, and both status and text are declared outside it so they can be
        // checked after the folder has been restored.
        FirmwareFolder folder("/nonexistent-firmware-folder/");
        Printed printed;
        status = mUtility.initializeDevice(0, true);
        text = printed.Take();
    }
    // The failure of the initialisation itself is -8. Calls made on the utility afterwards give
    // -107, so a caller can tell the original failure from later use of an uninitialised utility.
    EXPECT_EQ(-8, status);
    EXPECT_EQ("Device Initialize Hardware: FAILED\n", text);

    // The arguments below are mostly ones that other tests pass with success, such as 1080p 29.97
    // in 10-bit 4:2:2. The refusal therefore comes from the state of the utility, not from the
    // values handed in.
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2997);
    VLK4VideoConfiguration other(VLK4_VideoFormat_1920x1080p_2997);
    VLK4SDITransport transport;
    unsigned size = 0;
    EXPECT_EQ(-107, mUtility.disableCaptureBufs());
    EXPECT_EQ(-107, mUtility.disablePlayBufs());
    EXPECT_EQ(-107, mUtility.disableAudioBuf());
    EXPECT_EQ(-107, mUtility.disableANCBuf());
    EXPECT_EQ(-107, mUtility.enableCaptureBufs(1));
    EXPECT_EQ(-107, mUtility.enablePlayBufs(1));
    EXPECT_EQ(-107, mUtility.waitForVideoInput(10));
    EXPECT_EQ(-107, mUtility.determineInputConfig(configuration, false));
    EXPECT_EQ(-107,
              mUtility.deviceLock(VLK4_TrivakUltraReferenceLock_FreeRun, configuration, true, &transport));
    EXPECT_EQ(-107, mUtility.SetEtoE());
    EXPECT_EQ(-107,
              mUtility.setupCaptureBuffers(configuration, VLK4_PixelFormat_YCbCr10_422_LJ, 2, other, size));
    EXPECT_EQ(-107, mUtility.setupPlayBuffers(VLK4_VideoFormat_1920x1080p_2997,
                                              VLK4_PixelFormat_YCbCr10_422_LJ, &transport, 2, other, size));
    EXPECT_EQ(-107, mUtility.setupInputPath(&configuration, &other, false, nullptr));
    EXPECT_EQ(-107, mUtility.setupHDMIQuad(VLK4_VideoFormat_3840x2160p_2997_Quad, VLK4_PixelFormat_Unknown));
    EXPECT_EQ(-107, mUtility.setupHDMI(configuration));
    EXPECT_EQ(-107, mUtility.setupOutputPath(&configuration, &other, &transport));
    EXPECT_EQ(-107, mUtility.setupAudioBuffers(VLK4_VideoFormat_1920x1080p_2997, 2, size));
    EXPECT_EQ(-107, mUtility.insertScalerInOuputPath(&configuration, &other, 0));
    EXPECT_EQ(-107, mUtility.insertScalerInInputPath(&configuration, &other, 0));
    // This operation returns a bool and has no status to report the missing initialisation with.
    // It answers false, so a caller polling for a change sees none.
    EXPECT_FALSE(mUtility.videoHasChanged());
}

// Running state is set up, the device is initialised again, and the state is compared. Without
// hardware initialisation all of it survives; with it, the capture and playback channels and the
// audio enables stop.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, InitialisingTheHardwareStopsEveryBuffer)
{
    // The case without hardware initialisation runs first. Both passes use the same utility and
    // board, so each pass enables everything again instead of depending on what the pass before
    // left.
    for (bool hardware : {false, true})
    {
        SCOPED_TRACE(hardware);
        ASSERT_TRUE(Ready());
        ASSERT_EQ(2, mUtility.enableCaptureBufs(4));
        ASSERT_EQ(2, mUtility.enablePlayBufs(6));
        VLK4AudioBufferWidget& audio = *mUtility.mpAudioBuffer;
        // The block's own offset is used for the raw read, so the check does not depend on the
        // widget's getters and sees all the control bits at once.
        const uint32_t control = mUtility.mpAudioBuffer->GetRegisterOffset();
        ASSERT_EQ(2, audio.SetCaptureEnable(true));
        ASSERT_EQ(2, audio.SetPlaybackEnable(true));
        ASSERT_EQ(2, audio.SetEraseEnable(true));
        ASSERT_EQ(2, audio.SetCaptureTone(true));
        ASSERT_EQ(2, audio.SetPassThroughEnable(true));
        ASSERT_EQ(2, audio.SetOutputMute(true));
        // Capture, playback, erase, tone, pass-through and mute: bits 0, 1, 2, 4, 6 and 7.
        ASSERT_EQ(0xD7u, mBoard.PeekRegister(control) & 0xFFu);

        // This is the call under test. The utility is already initialised at this point, so it
        // also shows that initializeDevice may be called repeatedly without a release in between.
        ASSERT_EQ(2, mUtility.initializeDevice(0, hardware));
        for (unsigned n = 0; n < 4; n++)
        {
            bool enabled = !hardware;
            ASSERT_EQ(2, mUtility.mpCaptureChannels[n]->GetEnable(enabled));
            EXPECT_EQ(!hardware, enabled) << "capture " << n;
        }
        for (unsigned n = 0; n < 6; n++)
        {
            bool enabled = !hardware;
            ASSERT_EQ(2, mUtility.mpPlayChannels[n]->GetEnable(enabled));
            EXPECT_EQ(!hardware, enabled) << "playback " << n;
        }
        // The five enables stop; the output mute is not one of them.
        EXPECT_EQ(hardware ? 0x80u : 0xD7u, mBoard.PeekRegister(control) & 0xFFu);
    }
}

// The counts are numbers of channels, not indexes: four capture and six playback channels are the
// largest accepted, so 5 and 7 are the first values refused, with -4.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, ChannelCountsBeyondTheBoardAreRefused)
{
    ASSERT_TRUE(Ready());
    EXPECT_EQ(-4, mUtility.enableCaptureBufs(5));
    EXPECT_EQ(-4, mUtility.enablePlayBufs(7));
    // A count of two starts the channels with indexes 0 and 1. Index 2 is the first one outside
    // the count and is read below as still stopped, which also shows that the refused request for
    // five did not leave it running.
    ASSERT_EQ(2, mUtility.enableCaptureBufs(2));
    // Starts as true so that the expected false has to come from the block. The second read then
    // begins with false and expects true, for the same reason.
    bool enabled = true;
    ASSERT_EQ(2, mUtility.mpCaptureChannels[2]->GetEnable(enabled));
    EXPECT_FALSE(enabled);
    ASSERT_EQ(2, mUtility.mpCaptureChannels[1]->GetEnable(enabled));
    EXPECT_TRUE(enabled);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest,
       ALockedInputOfUnknownFormatIsNoInputButItsConfigurationIsReturned)
{
    // The receivers lock, but on a width of 1234. Detection gives -19 and still writes its output,
    // so a caller must judge by the status and not by whether the configuration was filled in.
    ASSERT_TRUE(Ready());
    FeedAll(Signal1080p2997(false));
    // Seeded with a format that no input carries. If the operation left its output untouched on
    // failure, the last expectation would find this format again.
    VLK4VideoConfiguration result(VLK4_VideoFormat_720x486i_2997);
    EXPECT_EQ(-19, mUtility.determineInputConfig(result, false));
    EXPECT_EQ(FormatOf(mUtility.mInputConfigurations[0]), FormatOf(result));
    EXPECT_NE(VLK4_VideoFormat_720x486i_2997, FormatOf(result));
}

// Detection has two outcomes for locked inputs: four equal 1080p pictures are taken as the
// quarters of one picture twice as wide and twice as high, and a single differing input makes them
// four separate pictures again.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, FourIdenticalInputsCarryOneQuadPicture)
{
    ASSERT_TRUE(Ready());
    FeedAll(Signal1080p2997());
    VLK4VideoConfiguration result;
    ASSERT_EQ(2, mUtility.determineInputConfig(result, false));
    EXPECT_TRUE(mUtility.mQuadInput);
    // Two times 1920 by two times 1080 gives 3840 by 2160 at the unchanged rate of 29.97.
    EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2997_Quad, FormatOf(result));
    // The stored configurations of the four inputs are rewritten as well, so each of them names
    // the whole quad picture and not the 1080p quarter its receiver measures.
    for (const auto& configuration : mUtility.mInputConfigurations)
    {
        EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2997_Quad, FormatOf(configuration));
    }
    // Although the stored format is now the quad one and the receivers still measure 1080p, an
    // unchanged signal must not count as a change. A plain comparison of stored and measured
    // formats would report one here.
    EXPECT_FALSE(mUtility.videoHasChanged());

    // One input with another picture: four single pictures as detected.
    SimSDIReceiverPeer::Signal other = Signal1080p2997();
    // 2640 samples by 1125 lines at 25 frames a second is 74.25 million samples a second, so the
    // signal is recognised as 1080p 25. The active width stays 1920, and the 29.97 identifier is
    // removed because it would contradict this timing.
    other.lineWidth = 2640;
    other.rxm = 0;
    other.vpidAValid = false;
    other.vpidA = 0;
    Peer(3)->SetSignal(other);
    // The change is seen only after detection runs again; the quad flag and the stored
    // configurations belong to the latest run. The result returned is that of input 1, while input
    // 4 is found in its own stored configuration.
    ASSERT_EQ(2, mUtility.determineInputConfig(result, false));
    EXPECT_FALSE(mUtility.mQuadInput);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2997, FormatOf(result));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2997, FormatOf(mUtility.mInputConfigurations[0]));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, FormatOf(mUtility.mInputConfigurations[3]));

    // Here detection is not repeated: the loss of the first input's signal is noticed against the
    // configurations stored by the run above.
    Peer(0)->SetNoSignal();
    EXPECT_TRUE(mUtility.videoHasChanged());
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, WaitingForInputEndsWithALockedKnownFormatOrTheTimeOut)
{
    ASSERT_TRUE(Ready());
    // A locked receiver alone does not end the wait. The format must be known too, so this signal
    // runs into the time-out, which is reported as -3.
    FeedAll(Signal1080p2997(false));
    {
        // The scope confines the capture to the one call. The text is compared as a whole, so
        // printing the message again on each look would fail the test.
        Printed printed;
        EXPECT_EQ(-3, mUtility.waitForVideoInput(120));
        EXPECT_EQ("waiting for valid video input...\n", printed.Take());
    }
    FeedAll(Signal1080p2997());
    // The limit is an upper bound for a signal that is already present and known when the call is
    // made. A time-out would give -3 as above.
    EXPECT_EQ(2, mUtility.waitForVideoInput(60000));
}

// A missing lock is not an error for deviceLock: it returns 2 and prints a warning. Callers that
// need a locked generator cannot tell this from the status.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AGeneratorThatNeverLocksIsWarnedOfOnceAfterFortyLooks)
{
    ASSERT_TRUE(Ready());
    // Must precede deviceLock, so that no lock bit is set on any of its looks at the status word.
    Lock(false);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2997);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2997, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    Printed printed;
    EXPECT_EQ(2, mUtility.deviceLock(VLK4_TrivakUltraReferenceLock_FreeRun, configuration, true, &transport));
    // Compared letter for letter, including the spelling. The exact match also shows that the
    // warning is printed once and that nothing else is written.
    EXPECT_EQ("Warning: continuing without syngcgen genlock\n", printed.Take());
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, ALockedGeneratorIsTakenAtOnceWithTheReferenceAsked)
{
    ASSERT_TRUE(Ready());
    Lock(true);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2997);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2997, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    // Pairs the reference asked of the utility with the source the sync generator must then hold.
    // The two enumerations are separate types, so their values cannot be assumed to match and the
    // translation is checked row by row.
    const std::pair<VLK4TrivakUltraReferenceLock, VLK4SyncGeneratorReferenceSource> rows[] = {
        {VLK4_TrivakUltraReferenceLock_External, VLK4_SyncGeneratorReferenceSource_External},
        {VLK4_TrivakUltraReferenceLock_FreeRun, VLK4_SyncGeneratorReferenceSource_FreeRun},
        {VLK4_TrivakUltraReferenceLock_SDIInput1, VLK4_SyncGeneratorReferenceSource_SDIIn1},
    };
    for (const auto& row : rows)
    {
        // A new capture in each round, taken before the next round begins. The empty text proves
        // that no lock warning was printed while the lock bits are set.
        Printed printed;
        EXPECT_EQ(2, mUtility.deviceLock(row.first, configuration, false, &transport));
        EXPECT_EQ("", printed.Take());
        // Set back to Unknown in every round, so a value left from the previous row cannot satisfy
        // the comparison.
        VLK4SyncGeneratorReferenceSource source = VLK4_SyncGeneratorReferenceSource_Unknown;
        ASSERT_EQ(2, mUtility.mpSyncGenerator->GetReferenceSource(source));
        EXPECT_EQ(row.second, source);
    }
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, NamesBeyondTheTablesAreUnknown)
{
    // The numbers are cast into the enumerations to reach past the name tables. They must give a
    // readable text, since a lookup without a range check would index outside the table.
    EXPECT_EQ("Unknown", mUtility.getFormatInfo(static_cast<VLK4VideoFormat>(233)));
    EXPECT_EQ("Unknown", mUtility.getRateInfo(static_cast<VLK4VideoRate>(19)));
    // Rates are named in hundredths without a decimal point, so 29.97 is "2997". The format name
    // joins the line count, the scan letter and the rate name in the same way.
    EXPECT_EQ("2997", mUtility.getRateInfo(VLK4_VideoRate_2997));
    EXPECT_EQ("1080p2997", mUtility.getFormatInfo(VLK4_VideoFormat_1920x1080p_2997));
}

// The blocks a path wrote, in the order it wrote them: each run of writes to one block's words (up to 64,
// or to the next block's) counts once.
std::vector<std::string> BlocksWritten(const SimRegisterSpace::WriteLog& log,
                                       const std::vector<std::pair<std::string, uint32_t>>& blocks)
{
    // Takes the log in order and assigns each write to at most one of the listed blocks. Writes
    // that match none are skipped and do not end a run. A block missing from the list but lying
    // within 64 words above a listed one is counted as that listed block, so neighbours that
    // matter have to be listed.
    std::vector<std::string> order;
    for (const auto& write : log)
    {
        for (const auto& block : blocks)
        {
            // The span shrinks to the distance to the nearest listed block above. With blocks at
            // 512 and 540, the first covers 28 words: a write to 539 belongs to it and one to 540
            // to the second. The blocks need not be listed in order of their offsets.
            uint32_t span = 64;
            for (const auto& other : blocks)
            {
                // The strict comparison leaves out the block itself, and any other with the same
                // offset. Without it the distance would be zero and the block would match no write
                // at all.
                if (other.second > block.second && other.second - block.second < span)
                {
                    span = other.second - block.second;
                }
            }
            if (write.first >= block.second && write.first < block.second + span)
            {
                // Only the last entry is compared, so a block that is written, left and written
                // again appears twice. The pass-through test depends on this for "sdi 1", which
                // occurs three times.
                if (order.empty() || order.back() != block.first)
                {
                    order.push_back(block.first);
                }
                // A write counts for the first matching block in the list. Should two entries
                // share an offset, the one listed earlier receives all their writes.
                break;
            }
        }
    }
    return order;
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, PassThroughRoutesTheInputToEveryOutputAndTheHDMIOutputInOrder)
{
    ASSERT_TRUE(Ready());
    Lock(true);
    // Only the first input has a signal, so detection cannot find the four equal inputs of a quad
    // picture and the pass-through handles a single one.
    Peer(0)->SetSignal(Signal1080p2997());
    const std::vector<std::pair<std::string, uint32_t>> blocks = {
        {"sync", static_cast<uint32_t>(mUtility.mpSyncGenerator->GetRegisterOffset())},
        {"dl in 1", static_cast<uint32_t>(mUtility.mpDualLinkInputs[0]->GetRegisterOffset())},
        {"dl out 1", static_cast<uint32_t>(mUtility.mpDualLinkOutputs[0]->GetRegisterOffset())},
        {"sdi 1", 512},
        {"hdmi", static_cast<uint32_t>(mUtility.mpHDMIOutput->GetRegisterOffset())},
        {"anc out", static_cast<uint32_t>(mUtility.mpAncExtractor->GetRegisterOffset())},
        {"anc in", static_cast<uint32_t>(mUtility.mpAncInserter->GetRegisterOffset())},
        {"audio", static_cast<uint32_t>(mUtility.mpAudioBuffer->GetRegisterOffset())},
    };
    VLK4VideoConfiguration detected;
    // Runs before the log is started, so its own register writes are not part of the order
    // compared below.
    ASSERT_EQ(2, mUtility.determineInputConfig(detected, false));
    mBoard.Registers().StartWriteLog();
    // Kept and checked further down, so that the order of writes and the state of the blocks are
    // reported even when the pass-through as a whole fails.
    const EKVStatus status = mUtility.SetEtoE();
    // The board's first SDI receiver and transmitter share one block of words ("sdi 1"): the receiver is
    // programmed for what it detects, then the generator locks and the path is routed.
    const std::vector<std::string> expected = {"sdi 1", "sync",    "dl in 1", "dl out 1", "sdi 1",
                                               "hdmi",  "anc out", "anc in",  "audio",    "sdi 1"};
    EXPECT_EQ(expected, BlocksWritten(mBoard.Registers().TakeWriteLog(), blocks));

    VLK4VideoSource source = VLK4_VideoSource_Unused;
    // SDI In 1A shares its crosspoint code with SDI In 1, which the read-back names.
    ASSERT_EQ(2, mUtility.mpDualLinkInputs[0]->GetVideoSourceLinkA(source));
    EXPECT_EQ(VLK4_VideoSource_SDIIn1, source);
    // Black is the crosspoint's code 0, which reads back as no source.
    ASSERT_EQ(2, mUtility.mpDualLinkInputs[0]->GetVideoSourceLinkB(source));
    EXPECT_EQ(VLK4_VideoSource_Unused, source);
    ASSERT_EQ(2, mUtility.mpDualLinkOutputs[0]->GetVideoSource(source));
    // 33 is the first entry of the dual-link input table and 37 link A of the first output pair,
    // so the picture runs from SDI input 1 through dual-link input 1 and dual-link output 1 to SDI
    // output 1.
    EXPECT_EQ(33, source);
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->GetVideoSourceLinkA(source));
    EXPECT_EQ(37, source);
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->GetVideoSourceLinkB(source));
    EXPECT_EQ(VLK4_VideoSource_Unused, source);
    // The HDMI output shows the first dual-link output's link A, which the board carries on bus C only,
    // as the picture detected.
    EXPECT_EQ(2, status);
    ASSERT_EQ(2, mUtility.mpHDMIOutput->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_DLOut1LinkA, source);
    VLK4VideoConfiguration shown;
    ASSERT_EQ(2, mUtility.mpHDMIOutput->GetSourceConfiguration(&shown));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2997, FormatOf(shown));
    // A single picture leaves the second output alone.
    ASSERT_EQ(2, mUtility.mpDualLinkOutputs[1]->GetVideoSource(source));
    // 34 would be the second dual-link input, the source this output has when four inputs are
    // passed through as one quad picture.
    EXPECT_NE(34, source);
    bool on = true;
    ASSERT_EQ(2, mUtility.mpAncExtractor->GetExtractionEnable(on));
    EXPECT_FALSE(on);
    // Pass-through on and nothing else of the five, output not muted.
    EXPECT_EQ(0x40u, mBoard.PeekRegister(mUtility.mpAudioBuffer->GetRegisterOffset()) & 0xD7u);
    bool mute = true;
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->GetAudioMuteLinkA(mute));
    EXPECT_FALSE(mute);

    // The main bus's pictures reach the HDMI output after it as before: an output path shows playback.
    VLK4VideoConfiguration played(VLK4_VideoFormat_1920x1080p_2997);
    // Played and output configurations are the same object here, so no colour conversion is called
    // for, and the transport may be null. The HDMI source has to change from the dual-link output
    // back to the first playback channel.
    EXPECT_EQ(2, mUtility.setupOutputPath(&played, &played, nullptr));
    ASSERT_EQ(2, mUtility.mpHDMIOutput->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_FrameBuffer1, source);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, ASingleChannelPlaybackConfiguresTheFirstChannelOnly)
{
    ASSERT_TRUE(Ready());
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2997, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    VLK4VideoConfiguration output;
    unsigned size = 0;
    // The word after the second channel's first register is remembered and compared at the end, so
    // a write that changes it would be noticed even if the channel's configuration still read back
    // as another format.
    const unsigned before = mBoard.PeekRegister(mUtility.mpPlayChannels[1]->GetRegisterOffset() + 1);
    ASSERT_EQ(2, mUtility.setupPlayBuffers(VLK4_VideoFormat_1920x1080p_2997, VLK4_PixelFormat_YCbCr10_422_LJ,
                                           &transport, 3, output, size));
    // 10-bit 4:2:2 packs six pixels into 16 bytes: 5120 bytes a line of 1920.
    EXPECT_EQ(5120u * 1080u, size);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2997, FormatOf(output));
    VLK4FrameBufferConfiguration first;
    ASSERT_EQ(2, mUtility.mpPlayChannels[0]->GetFrameBufferConfiguration(&first));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    first.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2997, format);
    // The remaining five channels must not report the format. A quad playback would have set up
    // more than the first channel.
    for (unsigned n = 1; n < 6; n++)
    {
        VLK4FrameBufferConfiguration other;
        mUtility.mpPlayChannels[n]->GetFrameBufferConfiguration(&other);
        other.GetVideoFormat(format);
        EXPECT_NE(VLK4_VideoFormat_1920x1080p_2997, format) << n;
    }
    EXPECT_EQ(before, mBoard.PeekRegister(mUtility.mpPlayChannels[1]->GetRegisterOffset() + 1));
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AFormatWithoutA4KHDMIFormIsRefusedUntouched)
{
    ASSERT_TRUE(Ready());
    // Indexes 4 and 5 are playback channels 5 and 6, which play the two halves of a 4K HDMI
    // picture. They are the channels this call would take over if it went ahead.
    bool before[2] = {};
    ASSERT_EQ(2, mUtility.mpPlayChannels[4]->GetEnable(before[0]));
    ASSERT_EQ(2, mUtility.mpPlayChannels[5]->GetEnable(before[1]));
    mBoard.Registers().StartWriteLog();
    EXPECT_EQ(-13, mUtility.setupHDMIQuad(VLK4_VideoFormat_1920x1080p_2997, VLK4_PixelFormat_YCbCr10_422_LJ));
    // An empty log is stricter than comparing the state afterwards: it also rules out a channel
    // being stopped and started again before the format is refused with -13.
    EXPECT_TRUE(mBoard.Registers().TakeWriteLog().empty());
    // Seeded with the opposite of the earlier values, so the comparison can succeed only if the
    // reads really fill them in.
    bool after[2] = {!before[0], !before[1]};
    ASSERT_EQ(2, mUtility.mpPlayChannels[4]->GetEnable(after[0]));
    ASSERT_EQ(2, mUtility.mpPlayChannels[5]->GetEnable(after[1]));
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[1], after[1]);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AllOutputsOfADualLinkTransportEndOnTheSecondLink)
{
    ASSERT_TRUE(Ready());
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2997);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2997, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    // Replaces the single-link map given to the constructor. The assertion after it makes sure
    // that the dual-link branch is the one being tested.
    transport.SetTransportMap(VLK4_TransportMap_DualLink_1);
    ASSERT_TRUE(transport.IsTransportDualLink());
    // Works directly on the caller's transport and moves it from link 1 to link 2 while setting
    // the two outputs. A caller that goes on using the same object has to expect it on the second
    // link.
    mUtility.setAllOutputs(&configuration, &transport);
    VLK4TransportLink link = VLK4_TransportLink_Unknown;
    transport.GetTransportLink(link);
    EXPECT_EQ(VLK4_TransportLink_2, link);
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->GetVideoSourceLinkA(source));
    // A dual-link picture occupies two SDI outputs, each on its own link A: output 1 takes 37 and
    // output 2 takes 38, the two halves of the first output pair. Link B of the second output
    // stays without a source.
    EXPECT_EQ(37, source);
    ASSERT_EQ(2, mUtility.mpSDIOutputs[1]->GetVideoSourceLinkA(source));
    EXPECT_EQ(38, source);
    ASSERT_EQ(2, mUtility.mpSDIOutputs[1]->GetVideoSourceLinkB(source));
    EXPECT_EQ(VLK4_VideoSource_Unused, source);

    // Without a device the handles are gone: no block is reached.
    mUtility.releaseDevice();
    EXPECT_EQ(-16, mUtility.setAllOutputs(&configuration, &transport));
    EXPECT_EQ(-16, mUtility.routeFramerInput());
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AnInputPathThroughTheConvertersSetsTheInputsRange)
{
    ASSERT_TRUE(Ready());
    VLK4VideoConfiguration input(VLK4_VideoFormat_1920x1080p_2997);
    // The full range is set on purpose so that the change is visible. The configuration is passed
    // by pointer and the path writes the SMPTE range into the caller's object.
    input.SetVideoColorRange(VLK4_VideoColorRange_Full);
    VLK4VideoConfiguration capture(VLK4_VideoFormat_1920x1080p_2997);
    // Asking for RGB in the capture is what brings the colour converters into the path. The
    // channel would otherwise take the dual-link input directly, as the paths without conversion
    // do.
    capture.SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
    mUtility.setupInputPath(&input, &capture, false, nullptr);
    VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
    input.GetVideoColorRange(range);
    EXPECT_EQ(VLK4_VideoColorRange_SMPTE, range);
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, mUtility.mpConverters[4]->GetCSC_InputSelect(source));
    // Converter 5 takes dual-link input 1 (33), and capture channel 1 takes 22, the first entry of
    // the input converter table. Converters 5 to 8 serve the input side, which leaves 1 to 4 for
    // the output side.
    EXPECT_EQ(33, source);
    ASSERT_EQ(2, mUtility.mpCaptureChannels[0]->GetVideoSource(source));
    EXPECT_EQ(22, source);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, ThePCIeLinkMustBeSecondGenerationWithEightLanes)
{
    ASSERT_TRUE(Ready());
    struct Row
    {
        uint32_t status;
        EKVStatus result;
        unsigned generation;
        unsigned lanes;
    };
    // Bit 4 second generation, bits 3-0 the link width.
    const Row rows[] = {{0x18, 2, 2, 8}, {0x08, -2, 1, 8}, {0x14, -2, 2, 4}};
    for (const Row& row : rows)
    {
        mBoard.PokeRegister(4, row.status);
        unsigned generation = 0;
        unsigned lanes = 0;
        EXPECT_EQ(row.result, mUtility.validatePCIBus(generation, lanes)) << row.status;
        // Generation and lanes are filled in for the refused links too, so a caller can say what
        // was found instead of only that it was wrong.
        EXPECT_EQ(row.generation, generation);
        EXPECT_EQ(row.lanes, lanes);
    }
}

// Needs no board: the utility's list of sources is compared with the board's own source map. A
// source that is renumbered or renamed on one side shows up as the row that fails.
TEST(VLK4SetupUtilityTables, TheSourcesAreTheTrivakUltrasOwn)
{
    VLK4VideoSourceMap map;
    ASSERT_EQ(2, map.Initialize("TrivakUltra", 0));
    // The count is asserted before the loop, so a row dropped from the table is noticed. Looping
    // over the table alone would pass with fewer rows.
    ASSERT_EQ(53u, VLK4SetupUtilitySteps::cSourceCount);
    for (size_t n = 0; n < VLK4SetupUtilitySteps::cSourceCount; n++)
    {
        const auto& row = VLK4SetupUtilitySteps::cSources[n];
        const char* text = nullptr;
        ASSERT_EQ(2, map.GetVideoSourceDescription(row.source, text)) << row.source;
        EXPECT_STREQ(row.description, text) << row.source;
    }
}

TEST(VLK4SetupUtilityTables, TheLinkRoutingRowByRow)
{
    using Steps = VLK4SetupUtilitySteps;
    // Neighbouring SDI inputs are three numbers apart. In the level B routing both streams come
    // from one connector, such as 93 and 94 for input 1, while the single-link routing keeps the
    // same link A and gives source 12 to link B on all four inputs.
    const std::pair<int, int> levelB[] = {{93, 94}, {96, 97}, {99, 100}, {102, 103}};
    const std::pair<int, int> single[] = {{93, 12}, {96, 12}, {99, 12}, {102, 12}};
    const std::pair<int, int> output[] = {{37, 38}, {39, 40}, {41, 42}, {43, 44}};
    for (unsigned n = 0; n < 4; n++)
    {
        EXPECT_EQ(levelB[n].first, Steps::cLevelBInputLinks[n].linkA);
        EXPECT_EQ(levelB[n].second, Steps::cLevelBInputLinks[n].linkB);
        EXPECT_EQ(single[n].first, Steps::cSingleInputLinks[n].linkA);
        EXPECT_EQ(single[n].second, Steps::cSingleInputLinks[n].linkB);
        EXPECT_EQ(output[n].first, Steps::cOutputLinks[n].linkA);
        EXPECT_EQ(output[n].second, Steps::cOutputLinks[n].linkB);
    }
    // A dual-link picture arrives on two connectors: link A is the first source of input 1 (93)
    // and link B the first source of input 2 (96). The second row holds the same pair the other
    // way round.
    EXPECT_EQ(93, Steps::cDualInputLinks[0].linkA);
    EXPECT_EQ(96, Steps::cDualInputLinks[0].linkB);
    EXPECT_EQ(96, Steps::cDualInputLinks[1].linkA);
    EXPECT_EQ(93, Steps::cDualInputLinks[1].linkB);
    // Five routing stages of four numbers each. The rows stand in the same order as the table
    // pointers below, so a stage has to be inserted at the same place in both. The play channels
    // are not consecutive: 68 is followed by 73.
    const int stages[][4] = {
        {33, 34, 35, 36}, {68, 73, 74, 75}, {18, 19, 20, 21}, {22, 23, 24, 25}, {49, 50, 51, 52}};
    const VLK4VideoSource* tables[] = {Steps::cDualLinkInputs, Steps::cPlayChannels, Steps::cOutputConverters,
                                       Steps::cInputConverters, Steps::cExpansionCard1};
    for (unsigned t = 0; t < 5; t++)
    {
        for (unsigned n = 0; n < 4; n++)
        {
            EXPECT_EQ(stages[t][n], tables[t][n]) << t << "/" << n;
        }
    }
    // The second expansion card returns two pictures and not four, so its table is checked apart
    // from the loop above.
    EXPECT_EQ(53, Steps::cExpansionCard2[0]);
    EXPECT_EQ(54, Steps::cExpansionCard2[1]);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, RAWCaptureFramesTheSensorIntoFourChannelsOfCardMemory)
{
    ASSERT_TRUE(Ready());
    const std::vector<std::pair<std::string, uint32_t>> blocks = {
        {"capture 1", static_cast<uint32_t>(mUtility.mpCaptureChannels[0]->GetRegisterOffset())},
        {"capture 3", static_cast<uint32_t>(mUtility.mpCaptureChannels[2]->GetRegisterOffset())},
        {"dl in 1", static_cast<uint32_t>(mUtility.mpDualLinkInputs[0]->GetRegisterOffset())},
        {"dl in 2", static_cast<uint32_t>(mUtility.mpDualLinkInputs[1]->GetRegisterOffset())},
        {"framer", static_cast<uint32_t>(mUtility.mpBayerFramers[0]->GetRegisterOffset())},
    };
    VLK4VideoConfiguration capture;
    unsigned size = 0;
    // Started after the blocks' offsets were gathered, so the log holds the writes of the RAW
    // set-up alone.
    mBoard.Registers().StartWriteLog();
    ASSERT_EQ(2, mUtility.SetupRAWCapture(2, VLK4_VideoFormat_3860x2178p_3000_CbFrm,
                                          VLK4_PixelFormat_Bayer12_PACK_HS, 2, VLK4_BayerFramerMode_EKV,
                                          capture, size));
    const std::vector<std::string> order = BlocksWritten(mBoard.Registers().TakeWriteLog(), blocks);
    // The buffers first, then the links into the framers, the channels' sources, and the framer.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ("capture 1", order.front());
    EXPECT_EQ("framer", order.back());
    // Finds the first time the dual-link input is written. The search for channel 3 then stops at
    // that point, so it succeeds only if the second pair's buffers were set up before the links
    // were routed.
    const auto dlIn = std::find(order.begin(), order.end(), "dl in 1");
    ASSERT_NE(order.end(), dlIn);
    EXPECT_NE(order.end(), std::find(order.begin(), dlIn, "capture 3"));
    EXPECT_GT(size, 0u);

    // Each framer gives two pictures, A and B. Two framers therefore feed the four capture
    // channels in the order 1A, 1B, 2A, 2B.
    const VLK4VideoSource framed[] = {VLK4_VideoSource_BayerFramer1OutA, VLK4_VideoSource_BayerFramer1OutB,
                                      VLK4_VideoSource_BayerFramer2OutA, VLK4_VideoSource_BayerFramer2OutB};
    for (unsigned n = 0; n < 4; n++)
    {
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpCaptureChannels[n]->GetVideoSource(source));
        EXPECT_EQ(framed[n], source) << n;
    }
    bool bypass = false;
    ASSERT_EQ(2, mUtility.mpDualLinkInputs[1]->GetBypass(bypass));
    EXPECT_TRUE(bypass);
    // Starts with a mode other than the one requested, so the comparison depends on what the
    // framer reports.
    VLK4BayerFramerMode mode = VLK4_BayerFramerMode_Canon;
    ASSERT_EQ(2, mUtility.mpBayerFramers[0]->GetFramerMode(mode));
    EXPECT_EQ(VLK4_BayerFramerMode_EKV, mode);
    // The second framer's two pictures go to channels 3 and 4 as its first and second, in the same memory.
    unsigned first = 0;
    ASSERT_EQ(2, mUtility.mpCaptureChannels[0]->GetFrameBufferBaseAddress(first));
    for (unsigned n = 2; n < 4; n++)
    {
        VLK4FrameBufferConfiguration buffer;
        ASSERT_EQ(2, mUtility.mpCaptureChannels[n]->GetFrameBufferConfiguration(&buffer));
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        buffer.GetVideoChannel(channel);
        // Index 2 gives video channel 1 and index 3 gives channel 2: the third and fourth hardware
        // channels are numbered as a first and second again, with the base address of channel 1.
        EXPECT_EQ(static_cast<VLK4VideoChannel>(n - 1), channel);
        unsigned address = 1;
        buffer.GetFrameBufferBaseAddress(address);
        EXPECT_EQ(first, address);
    }
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, RAWPlaybackConfiguresTheBuffersAndDeBayerBlocksBeforeTheOutputs)
{
    ASSERT_TRUE(Ready());
    // The HDMI output shows the quad picture in its 4K HDMI form, cut as the input path's quad pictures
    // are: whole at 23.98, from the centre of the sink's picture at 29.97.
    struct Row
    {
        VLK4VideoFormat raw;
        VLK4VideoFormat quad;
        VLK4VideoFormat hdmi;
        bool centerCut;
    };
    const Row rows[] = {
        {VLK4_VideoFormat_4096x2160p_2398_VxDeb, VLK4_VideoFormat_4096x2160p_2398_Quad,
         VLK4_VideoFormat_4096x2160p_2398_HDMI, false},
        {VLK4_VideoFormat_4096x2160p_2997_VxDeb, VLK4_VideoFormat_4096x2160p_2997_Quad,
         VLK4_VideoFormat_4096x2160p_2997_HDMI, true},
    };
    // Both rows run on the same utility, so the second one starts from the blocks the first one
    // configured and must replace its formats and routing.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.quad);
        VLK4SDITransport transport(row.quad, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
        VLK4VideoConfiguration output;
        unsigned size = 0;
        // The centre cut is first set to the opposite of the expected value. The set-up must
        // therefore write it in both directions, clearing it at 23.98 as well as setting it at
        // 29.97.
        ASSERT_EQ(2, mUtility.mpHDMIOutput->SetCenterCut(!row.centerCut));
        EXPECT_EQ(2, mUtility.SetupRAWPlay(row.raw, VLK4_PixelFormat_Bayer10_HS, row.quad, &transport, 2,
                                           true, true, output, size, VLK4_DeBayerColorPhase_GreenRed));
        // In the RGB the outputs are given; the de-Bayered RGB needs no converter before it.
        VLK4VideoConfiguration shown;
        ASSERT_EQ(2, mUtility.mpHDMIOutput->GetSourceConfiguration(&shown));
        EXPECT_EQ(row.hdmi, FormatOf(shown));
        VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
        shown.GetVideoColorSpace(space);
        EXPECT_EQ(VLK4_VideoColorSpace_RGB, space);
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpHDMIOutput->GetVideoSource(source));
        EXPECT_EQ(VLK4_VideoSource_FrameBuffer1, source);
        bool centerCut = !row.centerCut;
        ASSERT_EQ(2, mUtility.mpHDMIOutput->GetCenterCut(centerCut));
        EXPECT_EQ(row.centerCut, centerCut);
        // The four dual-link outputs take the consecutive sources 13 to 16, one for each quarter
        // of the quad picture.
        for (unsigned n = 0; n < 4; n++)
        {
            ASSERT_EQ(2, mUtility.mpDualLinkOutputs[n]->GetVideoSource(source));
            EXPECT_EQ(13 + static_cast<int>(n), source) << n;
        }
        // The transport was built as single link. The set-up changes the caller's object to the 3
        // Gb/s map for the quad picture, so the caller has to use the transport as it comes back.
        VLK4TransportMap map = VLK4_TransportMap_Automatic;
        transport.GetTransportMap(map);
        EXPECT_EQ(VLK4_TransportMap_3GB_4, map);
        EXPECT_GT(size, 0u);
        VLK4FrameBufferConfiguration buffer;
        ASSERT_EQ(2, mUtility.mpPlayChannels[0]->GetFrameBufferConfiguration(&buffer));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        buffer.GetVideoFormat(format);
        // The playback buffer keeps the RAW format, since the memory holds sensor data. The quad
        // and HDMI formats describe the picture after the de-Bayer blocks.
        EXPECT_EQ(row.raw, format);
        for (unsigned n = 0; n < 4; n++)
        {
            VLK4DeBayerColorPhase phase = VLK4_DeBayerColorPhase_RedGreen;
            ASSERT_EQ(2, mUtility.mpDeBayers[n]->GetColorPhase(phase));
            EXPECT_EQ(VLK4_DeBayerColorPhase_GreenRed, phase) << n;
        }
    }
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, TheDeBayeredPlayoutGoesThroughTheLUTsToTheOutputsOrConverters)
{
    ASSERT_TRUE(Ready());
    // The path is the same up to the LUTs in both passes: playback channel, de-Bayer block, LUT.
    // The flag decides whether the dual-link outputs or the first four converters take the LUT's
    // picture.
    for (bool toOutputs : {true, false})
    {
        SCOPED_TRACE(toOutputs);
        ASSERT_EQ(2, mUtility.routeDeBayerOutput(toOutputs));
        const VLK4VideoSource played[] = {VLK4_VideoSource_FrameBuffer1, VLK4_VideoSource_FrameBuffer2,
                                          VLK4_VideoSource_FrameBuffer3, VLK4_VideoSource_FrameBuffer4};
        for (unsigned n = 0; n < 4; n++)
        {
            SCOPED_TRACE(n);
            VLK4VideoSource source = VLK4_VideoSource_Unused;
            ASSERT_EQ(2, mUtility.mpDeBayers[n]->GetVideoSource(source));
            EXPECT_EQ(played[n], source);
            ASSERT_EQ(2, mUtility.mpLUTs[n]->GetVideoSource(source));
            // Each stage is offset by the same n, so picture n stays in its own lane from channel
            // to output. A swapped pair would show up as the wrong quarter of the picture.
            EXPECT_EQ(static_cast<VLK4VideoSource>(VLK4_VideoSource_DeBayer1 + n), source);
            if (toOutputs)
            {
                ASSERT_EQ(2, mUtility.mpDualLinkOutputs[n]->GetVideoSource(source));
            }
            else
            {
                ASSERT_EQ(2, mUtility.mpConverters[n]->GetCSC_InputSelect(source));
            }
            EXPECT_EQ(static_cast<VLK4VideoSource>(VLK4_VideoSource_ColorLUT1 + n), source);
        }
    }
}

// 16 channels of 32-bit samples, at most 1602 samples in a 29.97 frame: 102,528 bytes a frame; four
// frames twice over make a ring of 820,224 bytes, 801 bursts of 1 KiB. The first ring starts card memory;
// the second follows past the next 16 KiB boundary, at 51 x 16 KiB.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, TheAudioRingsAreTakenFromCardMemoryAndWrittenToTheBlock)
{
    ASSERT_TRUE(Ready());
    unsigned bytes = 0;
    ASSERT_EQ(2, mUtility.setupAudioBuffers(VLK4_VideoFormat_1920x1080p_2997, 4, bytes));
    // The size returned is for one frame: 1602 samples times 16 channels times 4 bytes. It is not
    // the size of the ring that is reserved.
    EXPECT_EQ(102528u, bytes);
    const uint32_t base = mUtility.mpAudioBuffer->GetRegisterOffset();
    EXPECT_EQ(0u, mBoard.PeekRegister(base + 1));
    // The register holds the number of the last burst and not the count: 801 bursts are numbered
    // from 0 to 800.
    EXPECT_EQ(800u, mBoard.PeekRegister(base + 3));
    // 820,224 bytes are a little more than 50 blocks of 16,384, so the start is rounded up to the
    // 51st boundary at 835,584.
    EXPECT_EQ(51u * 16384u, mBoard.PeekRegister(base + 4));
    // Stopped, with SDI input 1 as its source.
    EXPECT_EQ(0u, mBoard.PeekRegister(base) & 0x57u);
}

// A set-up run on every input change: each run gives back what the last one took before it takes its own,
// so it keeps its place in card memory. Each takes tens of megabytes, and a hundred of them would need
// several times the board's 1 GiB if none gave anything back.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, ASetUpRunAgainGivesBackTheCardMemoryItTookBefore)
{
    ASSERT_TRUE(Ready());
    const VLK4VideoFormat hd = VLK4_VideoFormat_1920x1080p_2997;
    VLK4SDITransport transport(hd, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    VLK4VideoConfiguration link(hd);
    VLK4VideoConfiguration configuration;
    unsigned size = 0;
    // Each row has a name, the set-up to run, and a reading of where its memory begins. The
    // lambdas hold references to the locals above, so the rows must not outlive this test. For
    // scale, one audio ring for 100 frames, twice over, takes 20,505,600 bytes.
    const std::vector<Row> rows = {
        {"capture",
         [&] {
             return mUtility.setupCaptureBuffers(link, VLK4_PixelFormat_YCbCr10_422_LJ, 3, configuration,
                                                 size);
         },
         [&] { return std::vector<unsigned>{BufferStart(mUtility.mpCaptureChannels[0])}; }},
        {"playback",
         [&]
         {
             return mUtility.setupPlayBuffers(hd, VLK4_PixelFormat_YCbCr10_422_LJ, &transport, 3,
                                              configuration, size);
         },
         [&] { return std::vector<unsigned>{BufferStart(mUtility.mpPlayChannels[0])}; }},
        {"audio", [&] { return mUtility.setupAudioBuffers(hd, 100, size); },
         [&] { return RingStarts(mUtility.mpAudioBuffer); }},
        // Its second block goes with the capture buffers, and back with them.
        {"high-speed RAW capture",
         [&]
         {
             return mUtility.SetupHSRAWCapture(VLK4_VideoFormat_3840x2160p_2997_Quad, 3, &link, &transport,
                                               configuration, size);
         },
         [&]
         {
             // Channel 1 shows the start of the first block and channel 3 that of the second.
             // Reading both would reveal a second block that was not given back although the first
             // one was.
             return std::vector<unsigned>{BufferStart(mUtility.mpCaptureChannels[0]),
                                          BufferStart(mUtility.mpCaptureChannels[2])};
         }},
    };
    // Compares the places after repeated runs with those of the first, row by row. A set-up that
    // kept its earlier memory would move on with each run.
    ExpectEveryRunInThePlaceOfTheFirst(rows);
}

// What a block reads back for a source it was given: the first source of the board's table with the same
// crosspoint code (SDI In 1A reads back as SDI In 1, Black as no source).
VLK4VideoSource ReadBack(VLK4VideoSource source)
{
    // Routing tests need this because a block stores a crosspoint code and not the source itself.
    // Comparing the read-back with the source that was set would fail for sources that share a
    // code.
    VLK4VideoSourceMap map;
    map.Initialize("TrivakUltra", 0);
    if (source == VLK4_VideoSource_Black)
    {
        return VLK4_VideoSource_Unused;
    }
    // A source need not be present on every bus, so the buses are tried in turn until one has a
    // code for it. The code is then turned back into a source by the second form of the call. The
    // result is Unused when no bus gives one.
    for (const char* bus : {"Main_Bus", "Bus_A", "Bus_B", "Bus_C", "Bus_D", "Bus_E", "Bus_F", "Phantom_Bus"})
    {
        uint32_t code = 0;
        VLK4VideoSource named = VLK4_VideoSource_Unused;
        if (map.MapVideoSource(source, bus, code) > 0 && map.MapVideoSource(code, named) > 0)
        {
            return named;
        }
    }
    return VLK4_VideoSource_Unused;
}

// Lets the routing numbers of the tables be used where the map expects the enumeration.
VLK4VideoSource Source(int id)
{
    return static_cast<VLK4VideoSource>(id);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, ThePCIeLinkReportedIsTheControlBlocksOwnReading)
{
    ASSERT_TRUE(Ready());
    // The block is fetched from the device itself, so its reading can be compared with the one the
    // utility reports. The cast gives null if the device returns another kind of block, which the
    // assertion catches.
    auto* control = dynamic_cast<VLK4TrivakUltraControlWidget*>(
        mUtility.mpDevice->GetWidget(VLK4_WidgetType_TrivakUltraControl, 0));
    ASSERT_NE(nullptr, control);
    // The simulated board trains a second-generation link of four lanes: half the lanes it is built for.
    unsigned generation = 0;
    unsigned lanes = 0;
    ASSERT_EQ(2, control->GetPCIInfo(generation, lanes));
    EXPECT_EQ(2u, generation);
    EXPECT_EQ(4u, lanes);
    unsigned reportedGeneration = 0;
    unsigned reportedLanes = 0;
    // The refusal with -2 still carries the reading: the utility's two numbers have to agree with
    // those of the control block.
    EXPECT_EQ(-2, mUtility.validatePCIBus(reportedGeneration, reportedLanes));
    EXPECT_EQ(generation, reportedGeneration);
    EXPECT_EQ(lanes, reportedLanes);

    // In a slot of eight lanes (bit 4 second generation, bits 3-0 the width, bits 8 and 9 the expansion
    // FIFOs empty) both readings follow, and the link is the one the board is built for.
    mBoard.PokeRegister(4, 0x318);
    ASSERT_EQ(2, control->GetPCIInfo(generation, lanes));
    EXPECT_EQ(2u, generation);
    EXPECT_EQ(8u, lanes);
    EXPECT_EQ(2, mUtility.validatePCIBus(reportedGeneration, reportedLanes));
    EXPECT_EQ(generation, reportedGeneration);
    EXPECT_EQ(lanes, reportedLanes);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, HighSpeedRAWCaptureTakesASecondBufferForTheSecondPairOfLinks)
{
    ASSERT_TRUE(Ready());
    const std::vector<std::pair<std::string, uint32_t>> blocks = {
        {"capture 1", static_cast<uint32_t>(mUtility.mpCaptureChannels[0]->GetRegisterOffset())},
        {"capture 3", static_cast<uint32_t>(mUtility.mpCaptureChannels[2]->GetRegisterOffset())},
        {"capture 4", static_cast<uint32_t>(mUtility.mpCaptureChannels[3]->GetRegisterOffset())},
        {"dl in 1", static_cast<uint32_t>(mUtility.mpDualLinkInputs[0]->GetRegisterOffset())},
        {"dl in 4", static_cast<uint32_t>(mUtility.mpDualLinkInputs[3]->GetRegisterOffset())},
    };
    // The format of one link, a 1080p quarter, is described apart from the quad format that is
    // captured. The set-up takes both.
    VLK4VideoConfiguration link(VLK4_VideoFormat_1920x1080p_2997);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2997, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    VLK4VideoConfiguration capture;
    unsigned size = 0;
    mBoard.Registers().StartWriteLog();
    ASSERT_EQ(2, mUtility.SetupHSRAWCapture(VLK4_VideoFormat_3840x2160p_2997_Quad, 3, &link, &transport,
                                            capture, size));
    const std::vector<std::string> order = BlocksWritten(mBoard.Registers().TakeWriteLog(), blocks);
    // Buffers (the first block's channels, then the second pair's), the links, and last the channels'
    // sources.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ("capture 1", order.front());
    // Routing the sources to the capture channels comes last, after the links. A channel given its
    // source earlier would be connected to an input that is not yet set up.
    EXPECT_EQ("capture 4", order.back());
    const auto dlIn = std::find(order.begin(), order.end(), "dl in 1");
    ASSERT_NE(order.end(), dlIn);
    // The search ends at the first write to the links, so channel 3 must have been given its
    // buffer by then. Not finding it would return dlIn itself, the value this comparison excludes.
    EXPECT_NE(dlIn, std::find(order.begin(), dlIn, "capture 3"));
    EXPECT_NE(order.end(), std::find(dlIn, order.end(), "dl in 4"));

    // 10-bit 4:2:2 in each quarter of the quad picture.
    unsigned first = 0;
    ASSERT_EQ(2, mUtility.mpCaptureChannels[0]->GetFrameBufferBaseAddress(first));
    // Expected channel numbers by index. The first pair is numbered 1 and 2 in the first block of
    // memory, and the second pair 1 and 2 again in a block of its own.
    const int channels[] = {1, 2, 1, 2};
    unsigned second = 0;
    for (unsigned n = 1; n < 4; n++)
    {
        SCOPED_TRACE(n);
        VLK4FrameBufferConfiguration buffer;
        ASSERT_EQ(2, mUtility.mpCaptureChannels[n]->GetFrameBufferConfiguration(&buffer));
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        buffer.GetVideoChannel(channel);
        unsigned address = 0;
        buffer.GetFrameBufferBaseAddress(address);
        if (n == 1)
        {
            // The quad picture's second quarter stays in the first block.
            EXPECT_EQ(2, channel);
            EXPECT_EQ(first, address);
            continue;
        }
        EXPECT_EQ(channels[n], channel);
        // The address found for channel 3 becomes the reference, which channel 4 must share. For
        // channel 3 itself the comparison is trivially true, and the check after the loop is the
        // one that tests its place.
        if (n == 2)
        {
            second = address;
        }
        EXPECT_EQ(second, address);
    }
    // The second block lies past all three frames of the first.
    EXPECT_GE(second, first + 3 * size);

    const int linkA[] = {93, 96, 99, 102};
    const int linkB[] = {94, 97, 100, 103};
    for (unsigned n = 0; n < 4; n++)
    {
        SCOPED_TRACE(n);
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpDualLinkInputs[n]->GetVideoSourceLinkA(source));
        // The numbers are those of the level B routing: both streams of one connector go to the A
        // and B links of the same dual-link input. They are passed through ReadBack because the
        // first of them shares its code with another source.
        EXPECT_EQ(ReadBack(Source(linkA[n])), source);
        ASSERT_EQ(2, mUtility.mpDualLinkInputs[n]->GetVideoSourceLinkB(source));
        EXPECT_EQ(ReadBack(Source(linkB[n])), source);
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        ASSERT_EQ(2, mUtility.mpDualLinkInputs[n]->GetVideoFormat(format));
        EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2997, format);
        ASSERT_EQ(2, mUtility.mpCaptureChannels[n]->GetVideoSource(source));
        EXPECT_EQ(33 + static_cast<int>(n), source);
    }
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, TheHDMIOutputIsSetForTheConfigurationAsTheBoardsOwn)
{
    ASSERT_TRUE(Ready());
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2997);
    // Centre cut and audio mute are switched on beforehand, so the reads below show that setupHDMI
    // turns them off and does not merely find them off.
    ASSERT_EQ(2, mUtility.mpHDMIOutput->SetCenterCut(true));
    ASSERT_EQ(2, mUtility.mpHDMIOutput->SetAudioMute(true));
    // The status is examined last, so a failure of the whole operation does not hide which of the
    // output's settings were made.
    const EKVStatus status = mUtility.setupHDMI(configuration);
    VLK4HDMI4kOutTuWidget& hdmi = *mUtility.mpHDMIOutput;
    bool on = true;
    ASSERT_EQ(2, hdmi.GetDynamicMode(on));
    EXPECT_FALSE(on);
    ASSERT_EQ(2, hdmi.GetCenterCut(on));
    EXPECT_FALSE(on);
    ASSERT_EQ(2, hdmi.GetAudioMute(on));
    EXPECT_FALSE(on);
    VLK4AudioFormat audio = VLK4_AudioFormat_Unknown;
    ASSERT_EQ(2, hdmi.GetSourceAudioMode(audio));
    EXPECT_EQ(4, audio);
    // The names as the sink's product description holds them, filled with spaces.
    char name[64] = {};
    // The vendor name fills 8 characters and the product name 16, so "ekv" is followed by five
    // spaces and "trivak ultra" by four. The zeroed array of 64 leaves room for the terminator
    // that the string comparison needs.
    ASSERT_EQ(2, hdmi.GetVendorName(name));
    EXPECT_STREQ("ekv     ", name);
    ASSERT_EQ(2, hdmi.GetProductName(name));
    EXPECT_STREQ("trivak ultra    ", name);
    VLK4VideoConfiguration source;
    ASSERT_EQ(2, hdmi.GetSourceConfiguration(&source));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2997, FormatOf(source));
    EXPECT_EQ(2, status);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AQuadInputLoopedThroughFeedsEveryOutputAndTheHDMIHalves)
{
    ASSERT_TRUE(Ready());
    const VLK4VideoFormat quad = VLK4_VideoFormat_3840x2160p_2997_Quad;
    VLK4VideoConfiguration input(quad);
    VLK4VideoConfiguration capture(quad);
    VLK4VideoConfiguration captured;
    unsigned size = 0;
    // Has to come before the input path: the HDMI output plays the quad picture from the capture
    // memory, so the path needs the buffers' address and pixel format to exist already.
    ASSERT_EQ(2, mUtility.setupCaptureBuffers(input, VLK4_PixelFormat_YCbCr10_422_LJ, 2, captured, size));
    unsigned base = 0;
    ASSERT_EQ(2, mUtility.mpCaptureChannels[0]->GetFrameBufferBaseAddress(base));
    VLK4SDITransport transport(quad, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    // These two conditions choose the routing tested below: one connector per quarter, with
    // nothing on link B. A dual-link or 3 Gb/s transport would distribute the links differently.
    ASSERT_FALSE(transport.IsTransportDualLink());
    ASSERT_FALSE(transport.IsTransport3Gb());
    const EKVStatus status = mUtility.setupInputPath(&input, &capture, true, &transport);

    const int sdiIn[] = {93, 96, 99, 102};
    const int outputLinkA[] = {37, 39, 41, 43};
    for (unsigned n = 0; n < 4; n++)
    {
        SCOPED_TRACE(n);
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpDualLinkInputs[n]->GetVideoSourceLinkA(source));
        EXPECT_EQ(ReadBack(Source(sdiIn[n])), source);
        ASSERT_EQ(2, mUtility.mpDualLinkInputs[n]->GetVideoSourceLinkB(source));
        EXPECT_EQ(VLK4_VideoSource_Unused, source);
        ASSERT_EQ(2, mUtility.mpCaptureChannels[n]->GetVideoSource(source));
        EXPECT_EQ(33 + static_cast<int>(n), source);
        ASSERT_EQ(2, mUtility.mpDualLinkOutputs[n]->GetVideoSource(source));
        // The outputs take the same dual-link inputs as the capture channels (33 to 36), so the
        // SDI loop-through is live and does not pass through card memory. The HDMI output is
        // different and is checked next.
        EXPECT_EQ(33 + static_cast<int>(n), source);
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoSourceLinkA(source));
        EXPECT_EQ(outputLinkA[n], source);
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoSourceLinkB(source));
        EXPECT_EQ(VLK4_VideoSource_Unused, source);
    }
    // Playback channels 5 and 6 play the two halves of the 4K HDMI picture from the capture memory.
    for (unsigned n = 4; n < 6; n++)
    {
        SCOPED_TRACE(n);
        VLK4FrameBufferConfiguration buffer;
        ASSERT_EQ(2, mUtility.mpPlayChannels[n]->GetFrameBufferConfiguration(&buffer));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        buffer.GetVideoFormat(format);
        EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2997_HDMI, format);
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        buffer.GetVideoChannel(channel);
        // Index 4 gives video channel 1 and index 5 gives channel 2, the two halves of one
        // picture. Both use the base address of the first capture channel, so no memory of their
        // own is taken for HDMI.
        EXPECT_EQ(static_cast<int>(n) - 3, channel);
        // Seeded with 1 because the expected base may be zero. A read that supplied nothing would
        // then not be mistaken for the right address.
        unsigned address = 1;
        buffer.GetFrameBufferBaseAddress(address);
        EXPECT_EQ(base, address);
        VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
        buffer.GetPixelFormat(pixelFormat);
        EXPECT_EQ(VLK4_PixelFormat_YCbCr10_422_LJ, pixelFormat);
        bool enabled = false;
        ASSERT_EQ(2, mUtility.mpPlayChannels[n]->GetEnable(enabled));
        // The input path starts these two channels itself; no enablePlayBufs call is made in this
        // test.
        EXPECT_TRUE(enabled);
    }
    // 29.97 is cut from the centre of the sink's picture.
    bool centerCut = false;
    ASSERT_EQ(2, mUtility.mpHDMIOutput->GetCenterCut(centerCut));
    EXPECT_TRUE(centerCut);
    EXPECT_EQ(2, status);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, ADualLinkInputLoopedThroughGoesOutOnBothLinksAndToTheHDMIOutput)
{
    ASSERT_TRUE(Ready());
    VLK4VideoConfiguration input(VLK4_VideoFormat_1920x1080p_2997);
    VLK4VideoConfiguration capture(VLK4_VideoFormat_1920x1080p_2997);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2997, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    transport.SetTransportMap(VLK4_TransportMap_DualLink_1);
    ASSERT_TRUE(transport.IsTransportDualLink());
    // Both configurations name the same format with no colour change, so the picture goes to the
    // capture channel without a converter.
    const EKVStatus status = mUtility.setupInputPath(&input, &capture, true, &transport);

    VLK4VideoSource source = VLK4_VideoSource_Unused;
    // The first link's picture arrives on SDI input 1, the second's on input 2.
    ASSERT_EQ(2, mUtility.mpDualLinkInputs[0]->GetVideoSourceLinkA(source));
    EXPECT_EQ(ReadBack(Source(93)), source);
    ASSERT_EQ(2, mUtility.mpDualLinkInputs[0]->GetVideoSourceLinkB(source));
    EXPECT_EQ(ReadBack(Source(96)), source);
    ASSERT_EQ(2, mUtility.mpCaptureChannels[0]->GetVideoSource(source));
    EXPECT_EQ(33, source);
    ASSERT_EQ(2, mUtility.mpDualLinkOutputs[0]->GetVideoSource(source));
    EXPECT_EQ(33, source);
    // Each of the first two SDI outputs carries one link on its own link A, as setAllOutputs
    // arranges it for a dual-link transport.
    const int linkA[] = {37, 38};
    for (unsigned n = 0; n < 2; n++)
    {
        SCOPED_TRACE(n);
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoSourceLinkA(source));
        EXPECT_EQ(linkA[n], source);
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoSourceLinkB(source));
        EXPECT_EQ(VLK4_VideoSource_Unused, source);
    }
    // The caller's transport is not the one the path works with.
    VLK4TransportLink link = VLK4_TransportLink_Unknown;
    transport.GetTransportLink(link);
    // The path leaves the caller's transport on link 1, unlike a direct call of setAllOutputs,
    // which moves the transport it is given to link 2.
    EXPECT_EQ(VLK4_TransportLink_1, link);
    ASSERT_EQ(2, mUtility.mpHDMIOutput->GetVideoSource(source));
    // A single picture reaches the HDMI output straight from dual-link input 1. Playing from
    // capture memory is the way of the quad picture.
    EXPECT_EQ(33, source);
    char name[64] = {};
    ASSERT_EQ(2, mUtility.mpHDMIOutput->GetProductName(name));
    EXPECT_STREQ("trivak ultra    ", name);
    EXPECT_EQ(2, status);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, WithoutLoopThroughTheInputPathEndsAtTheCaptureChannels)
{
    ASSERT_TRUE(Ready());
    const std::vector<std::pair<std::string, uint32_t>> blocks = {
        {"dl out 1", static_cast<uint32_t>(mUtility.mpDualLinkOutputs[0]->GetRegisterOffset())},
        {"hdmi", static_cast<uint32_t>(mUtility.mpHDMIOutput->GetRegisterOffset())},
        {"sdi 1", 512},
    };
    VLK4VideoConfiguration input(VLK4_VideoFormat_1920x1080p_2997);
    VLK4VideoConfiguration capture(VLK4_VideoFormat_1920x1080p_2997);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_2997, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    mBoard.Registers().StartWriteLog();
    EXPECT_EQ(2, mUtility.setupInputPath(&input, &capture, false, &transport));
    // None of the three output-side blocks may be written, even with a value they already hold, so
    // a running output is undisturbed when a capture path is set up. The capture channel's source
    // below shows that the path itself was completed.
    EXPECT_TRUE(BlocksWritten(mBoard.Registers().TakeWriteLog(), blocks).empty());
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, mUtility.mpCaptureChannels[0]->GetVideoSource(source));
    EXPECT_EQ(33, source);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, ASplitPictureIsCapturedThroughThePixelMultiplexers)
{
    ASSERT_TRUE(Ready());
    VLK4VideoConfiguration input(VLK4_VideoFormat_3840x2160p_2997_SID);
    VLK4VideoConfiguration capture(VLK4_VideoFormat_3840x2160p_2997_SID);
    VLK4SDITransport transport(VLK4_VideoFormat_3840x2160p_2997_SID, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    // Both configurations carry the split format, so the path must choose the multiplexers from
    // the format alone, with a plain single-link transport.
    EXPECT_EQ(2, mUtility.setupInputPath(&input, &capture, false, &transport));
    for (unsigned n = 0; n < 2; n++)
    {
        SCOPED_TRACE(n);
        bool bypass = false;
        ASSERT_EQ(2, mUtility.mpDualLinkInputs[n]->GetBypass(bypass));
        EXPECT_TRUE(bypass);
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpCaptureChannels[n]->GetVideoSource(source));
        // The first two capture channels take sources 84 and 85 in place of the dual-link inputs'
        // 33 and 34. The dual-link inputs are bypassed and pass their links on as they arrive.
        EXPECT_EQ(84 + static_cast<int>(n), source);
    }
}

// The sources four blocks read back, each through read(block, source).
template <class Block, class Read> std::vector<int> SourcesOf(Block* const* blocks, Read read)
{
    // The list has four entries whatever the reads return, because their status is not looked at:
    // a read that supplies nothing leaves Unused in its place. The pointer must have four valid
    // blocks behind it.
    std::vector<int> sources;
    for (unsigned n = 0; n < 4; n++)
    {
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        read(*blocks[n], source);
        sources.push_back(static_cast<int>(source));
    }
    return sources;
}

// The expansion slot's four buses as read back.
std::vector<int> Buses(VLK4ExpansionSlotWidget& slot)
{
    // Each bus has a getter of its own and a variable of its own. The list is in the order A to D,
    // so it can be compared directly with a row of the routing tables.
    VLK4VideoSource a = VLK4_VideoSource_Unused;
    VLK4VideoSource b = VLK4_VideoSource_Unused;
    VLK4VideoSource c = VLK4_VideoSource_Unused;
    VLK4VideoSource d = VLK4_VideoSource_Unused;
    slot.GetBusAVideoSource(a);
    slot.GetBusBVideoSource(b);
    slot.GetBusCVideoSource(c);
    slot.GetBusDVideoSource(d);
    return {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d)};
}

// Reads four converters from the pointer given. The array itself means converters 1 to 4 of the
// output side, and the array plus four means converters 5 to 8 of the input side.
std::vector<int> InputSelects(VLK4CSCWidget* const* converters)
{
    return SourcesOf(converters, [](VLK4CSCWidget& converter, VLK4VideoSource& source)
                     { return converter.GetCSC_InputSelect(source); });
}

std::vector<int> OutputSources(VLK4DualLinkOutWidget* const* outputs)
{
    return SourcesOf(outputs, [](VLK4DualLinkOutWidget& output, VLK4VideoSource& source)
                     { return output.GetVideoSource(source); });
}

// A YCbCr picture as the SDI inputs bring it, 4:2:2.
VLK4VideoConfiguration YCbCr(VLK4VideoFormat format)
{
    // Colour space and sampling are both set explicitly, so the choice of a path with or without
    // conversion does not rest on the defaults of a configuration made from the format alone.
    VLK4VideoConfiguration configuration(format);
    configuration.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    configuration.SetVideoSampling(VLK4_VideoSampling_422);
    return configuration;
}

VLK4VideoConfiguration RGB(VLK4VideoFormat format)
{
    // The counterpart to YCbCr(), with full 4:4:4 sampling. The scaler tests combine the two to
    // reach each of the colour-space branches.
    VLK4VideoConfiguration configuration(format);
    configuration.SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
    configuration.SetVideoSampling(VLK4_VideoSampling_444);
    return configuration;
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AScalerInTheInputPathTakesTheInputsOrTheirConversionToRGB)
{
    ASSERT_TRUE(Ready());
    ASSERT_NE(nullptr, mUtility.mpExpansionSlots[0]);
    ASSERT_NE(nullptr, mUtility.mpExpansionSlots[1]);
    const std::vector<std::pair<std::string, uint32_t>> blocks = {
        {"slot 1", static_cast<uint32_t>(mUtility.mpExpansionSlots[0]->GetRegisterOffset())},
        {"csc 5", static_cast<uint32_t>(mUtility.mpConverters[4]->GetRegisterOffset())},
        {"csc 8", static_cast<uint32_t>(mUtility.mpConverters[7]->GetRegisterOffset())},
    };
    // A YCbCr input is converted by converters 5..8, whose RGB the scaler's buses take.
    VLK4VideoConfiguration input = YCbCr(VLK4_VideoFormat_1920x1080p_2997);
    VLK4VideoConfiguration capture(VLK4_VideoFormat_1920x1080p_2997);
    mBoard.Registers().StartWriteLog();
    // The last argument is the index of the expansion slot, so 0 means the first slot. For a YCbCr
    // input the chain is dual-link inputs 33 to 36, converters 5 to 8, then buses A to D with 22
    // to 25.
    EXPECT_EQ(2, mUtility.insertScalerInInputPath(&input, &capture, 0));
    const std::vector<std::string> order = BlocksWritten(mBoard.Registers().TakeWriteLog(), blocks);
    ASSERT_FALSE(order.empty());
    // The slot's buses are written before the converters that feed them, as the first block in the
    // log shows.
    EXPECT_EQ("slot 1", order.front());
    EXPECT_EQ((std::vector<int>{22, 23, 24, 25}), Buses(*mUtility.mpExpansionSlots[0]));
    EXPECT_EQ((std::vector<int>{33, 34, 35, 36}), InputSelects(mUtility.mpConverters + 4));
    VLK4VideoConfiguration converted;
    ASSERT_EQ(2, mUtility.mpConverters[4]->GetOutputVideoConfiguration(&converted));
    VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
    converted.GetVideoColorSpace(space);
    EXPECT_EQ(VLK4_VideoColorSpace_RGB, space);

    // An RGB input goes to the scaler as it is, through the second slot; the converters are not touched.
    VLK4VideoConfiguration rgb = RGB(VLK4_VideoFormat_1920x1080p_2997);
    const std::vector<std::pair<std::string, uint32_t>> converters = {
        {"csc 5", static_cast<uint32_t>(mUtility.mpConverters[4]->GetRegisterOffset())},
        {"csc 1", static_cast<uint32_t>(mUtility.mpConverters[0]->GetRegisterOffset())},
    };
    mBoard.Registers().StartWriteLog();
    // The same call through the second slot. As the input is RGB already, the buses take 33 to 36
    // directly and neither group of converters may appear in the log.
    EXPECT_EQ(2, mUtility.insertScalerInInputPath(&rgb, &capture, 1));
    EXPECT_TRUE(BlocksWritten(mBoard.Registers().TakeWriteLog(), converters).empty());
    EXPECT_EQ((std::vector<int>{33, 34, 35, 36}), Buses(*mUtility.mpExpansionSlots[1]));
    // Slots are indexed 0 and 1. An index of 2 is refused with -4, the same status as a channel
    // count that is too large.
    EXPECT_EQ(-4, mUtility.insertScalerInInputPath(&rgb, &capture, 2));
}

// The scaler works on RGB, so a YCbCr source is converted before it and a YCbCr output after it.
// The four scopes cover the combinations, two of them through the second slot, and run one after
// another on the same blocks.
TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AScalerInTheOutputPathByTheColourSpacesOfOutputAndSource)
{
    ASSERT_TRUE(Ready());
    const VLK4VideoFormat hd = VLK4_VideoFormat_1920x1080p_2997;
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    {
        SCOPED_TRACE("YCbCr from YCbCr");
        VLK4VideoConfiguration output = YCbCr(hd);
        VLK4VideoConfiguration played = YCbCr(hd);
        const EKVStatus status = mUtility.insertScalerInOuputPath(&output, &played, 0);
        // The whole chain is checked in its direction of travel: playback channels 68, 73, 74 and
        // 75 into converters 5 to 8, their outputs 22 to 25 into the slot, the card's 49 to 52
        // into converters 1 to 4, and their 18 to 21 to the outputs.
        EXPECT_EQ((std::vector<int>{68, 73, 74, 75}), InputSelects(mUtility.mpConverters + 4));
        EXPECT_EQ((std::vector<int>{22, 23, 24, 25}), Buses(*mUtility.mpExpansionSlots[0]));
        EXPECT_EQ((std::vector<int>{49, 50, 51, 52}), InputSelects(mUtility.mpConverters));
        EXPECT_EQ((std::vector<int>{18, 19, 20, 21}), OutputSources(mUtility.mpDualLinkOutputs));
        // Converter 1 makes YCbCr again of the scaler's RGB; the HDMI output shows what it makes.
        VLK4VideoConfiguration scaled;
        ASSERT_EQ(2, mUtility.mpConverters[0]->GetInputVideoConfiguration(&scaled));
        VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
        scaled.GetVideoColorSpace(space);
        EXPECT_EQ(VLK4_VideoColorSpace_RGB, space);
        ASSERT_EQ(2, mUtility.mpHDMIOutput->GetVideoSource(source));
        EXPECT_EQ(18, source);
        EXPECT_EQ(2, status);
    }
    {
        SCOPED_TRACE("YCbCr from RGB, second slot");
        VLK4VideoConfiguration output = YCbCr(hd);
        VLK4VideoConfiguration played = RGB(hd);
        EXPECT_EQ(2, mUtility.insertScalerInOuputPath(&output, &played, 1));
        // An RGB source needs no conversion before the scaler, so the playback channels go
        // straight to the slot's buses. Converters 1 to 4 are still needed afterwards for the
        // YCbCr output.
        EXPECT_EQ((std::vector<int>{68, 73, 74, 75}), Buses(*mUtility.mpExpansionSlots[1]));
        EXPECT_EQ((std::vector<int>{49, 50, 53, 54}), InputSelects(mUtility.mpConverters));
    }
    {
        SCOPED_TRACE("RGB from YCbCr");
        VLK4VideoConfiguration output = RGB(hd);
        VLK4VideoConfiguration played = YCbCr(hd);
        EXPECT_EQ(2, mUtility.insertScalerInOuputPath(&output, &played, 0));
        EXPECT_EQ((std::vector<int>{68, 73, 74, 75}), InputSelects(mUtility.mpConverters + 4));
        EXPECT_EQ((std::vector<int>{22, 23, 24, 25}), Buses(*mUtility.mpExpansionSlots[0]));
        // With an RGB output the card's pictures go to the dual-link outputs without converters 1
        // to 4, and the HDMI output shows the card's first picture, 49.
        EXPECT_EQ((std::vector<int>{49, 50, 51, 52}), OutputSources(mUtility.mpDualLinkOutputs));
        ASSERT_EQ(2, mUtility.mpHDMIOutput->GetVideoSource(source));
        EXPECT_EQ(49, source);
    }
    {
        SCOPED_TRACE("RGB from RGB, second slot");
        VLK4VideoConfiguration output = RGB(hd);
        VLK4VideoConfiguration played = RGB(hd);
        // No converter is needed on either side. The outputs' list mixes two cards: 49 and 50 are
        // from the first card's table, 53 and 54 from the second's.
        EXPECT_EQ(2, mUtility.insertScalerInOuputPath(&output, &played, 1));
        // The second card returns two pictures, to the third and fourth outputs.
        EXPECT_EQ((std::vector<int>{49, 50, 53, 54}), OutputSources(mUtility.mpDualLinkOutputs));
    }
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AnOutputPathThroughTheConvertersReachesEveryOutput)
{
    ASSERT_TRUE(Ready());
    const VLK4VideoFormat hd = VLK4_VideoFormat_1920x1080p_2997;
    VLK4VideoConfiguration output = YCbCr(hd);
    VLK4VideoConfiguration played = RGB(hd);
    played.SetVideoColorRange(VLK4_VideoColorRange_Full);
    VLK4SDITransport transport(hd, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    // Muted beforehand, so the final check proves that the output path itself unmutes the SDI
    // audio.
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->SetAudioMuteLinkA(true));
    EXPECT_EQ(2, mUtility.setupOutputPath(&output, &played, &transport));

    // The played picture's range is the SMPTE one the converters take.
    VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
    played.GetVideoColorRange(range);
    EXPECT_EQ(VLK4_VideoColorRange_SMPTE, range);
    // The played RGB goes through converters 1 to 4 to become YCbCr, and the outputs take the
    // converters' 18 to 21. The playback channels themselves are no longer an output's source.
    EXPECT_EQ((std::vector<int>{68, 73, 74, 75}), InputSelects(mUtility.mpConverters));
    EXPECT_EQ((std::vector<int>{18, 19, 20, 21}), OutputSources(mUtility.mpDualLinkOutputs));
    const int linkA[] = {37, 39, 41, 43};
    for (unsigned n = 0; n < 4; n++)
    {
        SCOPED_TRACE(n);
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoSourceLinkA(source));
        EXPECT_EQ(linkA[n], source);
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoSourceLinkB(source));
        EXPECT_EQ(VLK4_VideoSource_Unused, source);
    }
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, mUtility.mpHDMIOutput->GetVideoSource(source));
    // The HDMI output follows the converted picture of the first converter, so it shows the same
    // colours as the SDI outputs do.
    EXPECT_EQ(18, source);
    VLK4VideoConfiguration shown;
    ASSERT_EQ(2, mUtility.mpHDMIOutput->GetSourceConfiguration(&shown));
    EXPECT_EQ(hd, FormatOf(shown));
    bool mute = true;
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->GetAudioMuteLinkA(mute));
    EXPECT_FALSE(mute);
}

TEST_F(VLK4TrivakUltraSetupUtilityDeviceTest, AnHDMIOutputWithoutItsClockFailsTheOutputPathAfterTheLaterSteps)
{
    ASSERT_TRUE(Ready());
    // The peer is looked up by the register offset of the block the utility found, which ties the
    // simulated clock to the very output that the path will update.
    auto peer = SimHDMI4kPeer::At(mBoard.Registers(), mUtility.mpHDMIOutput->GetRegisterOffset());
    ASSERT_NE(nullptr, peer);
    peer->SetClockValid(false);
    const VLK4VideoFormat hd = VLK4_VideoFormat_1920x1080p_2997;
    VLK4VideoConfiguration output = YCbCr(hd);
    VLK4VideoConfiguration played = YCbCr(hd);
    VLK4SDITransport transport(hd, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->SetAudioMuteLinkA(true));
    // Only failure is demanded, not a particular status. The failure of the HDMI step is carried
    // to the end of the path and reported there, after the remaining steps have been made.
    EXPECT_LT(mUtility.setupOutputPath(&output, &played, &transport), 1);
    // The SDI outputs' audio comes after the HDMI output's update, and was still set.
    bool mute = true;
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->GetAudioMuteLinkA(mute));
    EXPECT_FALSE(mute);
    // Source and output are both YCbCr, so the playback channels feed the outputs directly. This
    // routing has to be in place in spite of the failure, leaving the SDI outputs usable.
    EXPECT_EQ((std::vector<int>{68, 73, 74, 75}), OutputSources(mUtility.mpDualLinkOutputs));

    peer->SetClockValid(true);
    // The same call succeeds once the clock is back. A failed run therefore leaves nothing behind
    // that has to be reset before trying again.
    EXPECT_EQ(2, mUtility.setupOutputPath(&output, &played, &transport));
}

} // namespace
