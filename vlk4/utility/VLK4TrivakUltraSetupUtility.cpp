/*
 * Sets up a Trivak Ultra board's capture, playback, SDI, HDMI, audio and RAW paths by programming
 * the widgets found when the device is opened. initializeDevice has to come first: it fills the
 * widget pointers that the other methods share, and releaseDevice drops them. Buffer setup comes
 * before path setup, because the quad HDMI picture is played from frame buffers whose format and
 * address are read back from the channels. Much of the work is handed to Steps, with this class
 * adding the board's own sources, block counts and HDMI handling. A status below 1 means failure.
 */
#include "vlk4/utility/VLK4TrivakUltraSetupUtility.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "vlk4/common/VLK4BufferMemoryMgr.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/utility/VLK4SetupUtilitySteps.h"
#include "vlk4/widgets/VLK4AESControlWidget.h"
#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"
#include "vlk4/widgets/VLK4AncInserterV2Widget.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DeBayerV2Widget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4ExpansionSlotWidget.h"
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutTuWidget.h"
#include "vlk4/widgets/VLK4InterruptIO.h"
#include "vlk4/widgets/VLK4LTCIOWidget.h"
#include "vlk4/widgets/VLK4LUT1DWidget.h"
#include "vlk4/widgets/VLK4RegisterIO.h"
#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"
#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"

#include <cstdio>

namespace
{
using Steps = VLK4SetupUtilitySteps;
using Outcome = VLK4SetupUtilitySteps::Outcome;

// The 4K HDMI formats at 23.98 and 24 fill the sink's picture; every other one is cut from its centre.
constexpr VLK4VideoFormat cUncutHDMIFormats[] = {
    VLK4_VideoFormat_3840x2160p_2398_HDMI, VLK4_VideoFormat_3840x2160p_2400_HDMI,
    VLK4_VideoFormat_4096x2160p_2398_HDMI, VLK4_VideoFormat_4096x2160p_2400_HDMI};
// ProgramHDMI gives this name and the product name to the HDMI output on every setup, so both
// kinds of picture, quad and single, carry the same identity.
constexpr const char* cVendorName = "ekv";
constexpr const char* cProductName = "trivak ultra";
constexpr unsigned cHDMIUpdateMilliseconds = 100;
// The PCIe link the board is built for.
constexpr unsigned cPCIGeneration = 2;
// validatePCIBus wants both figures to match exactly, so a generation 3 link with 8 lanes is
// reported as failed just like a generation 2 link with 4.
constexpr unsigned cPCILanes = 8;
// The framer's two outputs of each of the two framers feed the four capture channels.
constexpr VLK4VideoSource cFramerOutputs[4] = {
    VLK4_VideoSource_BayerFramer1OutA, VLK4_VideoSource_BayerFramer1OutB, VLK4_VideoSource_BayerFramer2OutA,
    VLK4_VideoSource_BayerFramer2OutB};
// Indexed like the play channels and the lookup tables: routeDeBayerOutput feeds table n from
// entry n, so the order here decides which picture ends up on which output.
constexpr VLK4VideoSource cDeBayers[4] = {VLK4_VideoSource_DeBayer1, VLK4_VideoSource_DeBayer2,
                                          VLK4_VideoSource_DeBayer3, VLK4_VideoSource_DeBayer4};
// Entry n is the source for dual-link output n or for converter n, whichever routeDeBayerOutput is
// asked to feed.
constexpr VLK4VideoSource cLUTs[4] = {VLK4_VideoSource_ColorLUT1, VLK4_VideoSource_ColorLUT2,
                                      VLK4_VideoSource_ColorLUT3, VLK4_VideoSource_ColorLUT4};

// Drops the getter's status, so a caller can't tell a failed read from an unknown format; both
// have to be handled as VLK4_VideoFormat_Unknown.
VLK4VideoFormat FormatOf(const VLK4VideoConfiguration& configuration)
{
    // Set beforehand so that the returned value is defined even if the getter leaves it untouched.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    return format;
}

// The Trivak Ultra's converters are configured for the picture they receive, into the SMPTE range.
EKVStatus ConfigureConverter(VLK4CSCWidget* converter, VLK4VideoConfiguration* configuration)
{
    return converter->Configure(configuration, VLK4_VideoColorRange_SMPTE);
}

// An RGB output of a YCbCr source: the input converters make the scaler's RGB.
constexpr VLK4SetupUtilitySteps::ScalerOutputRules cScalerOutputRules = {
    4, VLK4SetupUtilitySteps::cInputConverters, true};

// The HDMI output stopped and set up for the picture as the board's own, with the sink's picture cut from
// its centre or not, then updated.
EKVStatus ProgramHDMI(VLK4HDMI4kOutTuWidget& hdmi, bool centerCut, VLK4VideoConfiguration& picture)
{
    // Outcome collects the statuses while the calls below still run after one of them has failed.
    // The output is therefore taken through the whole sequence, and the caller learns of a failure
    // only from the returned status.
    VLK4SetupUtilitySteps::Outcome outcome;
    outcome.Add(hdmi.DisableOutput());
    outcome.Add(hdmi.SetDynamicMode(false));
    outcome.Add(hdmi.SetCenterCut(centerCut));
    outcome.Add(hdmi.SetAudioMute(false));
    outcome.Add(hdmi.SetSourceAudioMode(VLK4_AudioFormat_16Channel_48kHz));
    outcome.Add(hdmi.SetVendorName(cVendorName));
    outcome.Add(hdmi.SetProductName(cProductName));
    outcome.Add(hdmi.SetSourceConfiguration(&picture));
    // Has to stay last, since it is the update that follows the settings made above; a setting
    // added after it would miss this update.
    outcome.Add(hdmi.UpdateConfiguration(cHDMIUpdateMilliseconds));
    return outcome.Status();
}

// Whether the sink's picture is cut from the centre of the 4K HDMI format's.
bool CutFromCentre(VLK4VideoFormat hdmi)
{
    // Starts as cut, and one match in the list clears it for good. The 3840x2160p 23.98 HDMI
    // format equals the first entry, so the value turns false and the && keeps it false over the
    // other three; a format outside the list leaves it true. An unknown format would also give
    // true, which is why callers rule it out first.
    bool centerCut = true;
    for (VLK4VideoFormat uncut : cUncutHDMIFormats)
    {
        centerCut = centerCut && hdmi != uncut;
    }
    return centerCut;
}

// A plain cast without a range check. Callers counting from zero add one, as configureDeBayer does
// when it passes n + 1 for de-Bayer n.
VLK4VideoChannel Channel(unsigned n)
{
    return static_cast<VLK4VideoChannel>(n);
}
} // namespace

// Opens nothing. The null pointers and the false mInitialized are what the later checks test, so a
// method called before initializeDevice can answer with a status instead of using a widget. A new
// widget pointer needs its null here too.
VLK4TrivakUltraSetupUtility::VLK4TrivakUltraSetupUtility()
    : mpDevice(nullptr), mpCaptureChannels{}, mpPlayChannels{},
      mpAudioBuffer(nullptr), mpExpansionSlots{}, mpScalers{}, mpSyncGenerator(nullptr), mpConverters{},
      mpSDIInputs{}, mpSDIOutputs{}, mpDualLinkInputs{}, mpDualLinkOutputs{}, mpLUTs{},
      mpDeinterlacer(nullptr), mpHDMIOutput(nullptr), mpAncInserter(nullptr), mpAncExtractor(nullptr),
      mpAESControl(nullptr), mpLTC(nullptr), mpRegisterIO(nullptr), mpInterruptIO{},
      mpDmaIO(nullptr), mpBayerFramers{}, mpDeBayers{}, mInputFlags{}, mQuadInput(false), mInitialized(false)
{
}

// Gives the device back through releaseDevice, which also runs here when no device was ever opened
// or when it was already released.
VLK4TrivakUltraSetupUtility::~VLK4TrivakUltraSetupUtility()
{
    releaseDevice();
}

// Opens the board at index and looks up its widgets. A board opened earlier is released first, so
// the method can be called again to switch boards; if opening then fails, the earlier board is
// gone as well and the failing status is returned.
EKVStatus VLK4TrivakUltraSetupUtility::initializeDevice(unsigned int index, bool initialiseHardware)
{
    releaseDevice();
    EKVStatus status = Steps::OpenDevice(mFactory, index, mpDevice);
    if (status < 1)
    {
        return status;
    }
    // Fills the pointers this board shares with others; the lookups after it add the blocks that
    // are handled here, namely the framers, de-Bayers, interrupts, deinterlacer and HDMI output.
    Steps::FindCommonBlocks(*this);
    VLK4Device* device = mpDevice;
    // There is one framer for each expansion slot. A lookup can yield null, and that isn't treated
    // as an error here: the methods that need a block check for it and return
    // EKV_STATUS_NOTHING_FITS.
    for (unsigned n = 0; n < kExpansionSlots; n++)
    {
        mpBayerFramers[n] = Steps::Find<VLK4BayerFramerWidget>(device, VLK4_WidgetType_BayerFramer, n);
    }
    for (unsigned n = 0; n < kInputs; n++)
    {
        mpDeBayers[n] = Steps::Find<VLK4DeBayerV2Widget>(device, VLK4_WidgetType_DeBayer, n);
        mpInterruptIO[n] = Steps::Find<VLK4InterruptIO>(device, VLK4_WidgetType_InterruptIO, n);
    }
    mpDeinterlacer = Steps::Find<VLK4TUDeinterlacerWidget>(device, VLK4_WidgetType_C763If, 0);
    mpHDMIOutput = Steps::Find<VLK4HDMI4kOutTuWidget>(device, VLK4_WidgetType_HDMI4kOut, 0);
    // Comes after the lookups because it is handed the whole object and should find the pointers
    // filled in.
    return Steps::FinishOpening(*this, initialiseHardware);
}

// Closes the device and then clears the framer, de-Bayer and deinterlacer pointers, so that a
// later presence check fails instead of reaching a widget of a closed device.
void VLK4TrivakUltraSetupUtility::releaseDevice()
{
    Steps::CloseDevice(*this);
    Steps::Forget(mpBayerFramers, mpDeBayers, mpDeinterlacer);
}

// Switches off the full set of kCaptureChannels, however many enableCaptureBufs switched on, so a
// caller needn't remember that number.
EKVStatus VLK4TrivakUltraSetupUtility::disableCaptureBufs()
{
    return Steps::SwitchChannels(mInitialized, mpCaptureChannels, kCaptureChannels, false);
}

EKVStatus VLK4TrivakUltraSetupUtility::disablePlayBufs()
{
    return Steps::SwitchChannels(mInitialized, mpPlayChannels, kPlayChannels, false);
}

EKVStatus VLK4TrivakUltraSetupUtility::disableAudioBuf()
{
    return Steps::StopAudio(mInitialized, mpAudioBuffer);
}

// Needs both the extractor and the inserter: if either is missing, neither is touched. With both
// there, insertion is disabled even when disabling extraction failed.
EKVStatus VLK4TrivakUltraSetupUtility::disableANCBuf()
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!Steps::Present(mpAncExtractor, mpAncInserter))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    Outcome outcome;
    outcome.Add(mpAncExtractor->DisableExtraction());
    outcome.Add(mpAncInserter->DisableInsertion());
    return outcome.Status();
}

// channels stands where disableCaptureBufs passes kCaptureChannels, so it is a number of channels
// and not a bit mask: 2 asks for two channels.
EKVStatus VLK4TrivakUltraSetupUtility::enableCaptureBufs(unsigned int channels)
{
    return Steps::SwitchChannels(mInitialized, mpCaptureChannels, channels, true);
}

// Takes a number of channels as enableCaptureBufs does. The two channels that carry the quad HDMI
// picture, at index 4 and 5, are also enabled separately by setupHDMIQuad.
EKVStatus VLK4TrivakUltraSetupUtility::enablePlayBufs(unsigned int channels)
{
    return Steps::SwitchChannels(mInitialized, mpPlayChannels, channels, true);
}

EKVStatus VLK4TrivakUltraSetupUtility::waitForVideoInput(unsigned int milliseconds)
{
    return Steps::WaitForVideoInput(*this, milliseconds);
}

// Detects the input under the lock and stores the status it saw in mInputStatus, whose first entry
// videoHasChanged later compares against. The unnamed flag has no effect.
EKVStatus VLK4TrivakUltraSetupUtility::determineInputConfig(VLK4VideoConfiguration& result, bool)
{
    EKVAutoLock hold(&mLock);
    bool quad = false;
    // The first input's status is passed apart from the rest, which start at mInputStatus + 1. The
    // quad result goes into a local first, so a failed detection leaves mQuadInput as the last
    // successful one set it.
    const EKVStatus status = Steps::DetectInputs(*this, mInputStatus[0], mInputStatus + 1, result, quad);
    if (status > 0)
    {
        mQuadInput = quad;
    }
    return status;
}

bool VLK4TrivakUltraSetupUtility::videoHasChanged()
{
    return Steps::VideoHasChanged(*this, mInputStatus[0]);
}

// Hands the reference on as the last argument, in another order than it is received here. The
// initialised flag and the sync generator pointer go along, so their checks are left to
// LockReference.
EKVStatus VLK4TrivakUltraSetupUtility::deviceLock(VLK4TrivakUltraReferenceLock reference,
                                                  VLK4VideoConfiguration& configuration, bool eToE,
                                                  VLK4SDITransport* transport)
{
    return Steps::LockReference(mInitialized, mpSyncGenerator, configuration, transport, eToE, reference);
}

std::string VLK4TrivakUltraSetupUtility::getFormatInfo(VLK4VideoFormat format)
{
    return Steps::FormatName(format);
}

std::string VLK4TrivakUltraSetupUtility::getRateInfo(VLK4VideoRate rate)
{
    return Steps::RateName(rate);
}

// Passes SDI input 1 through to the outputs. Steps::PassThrough runs the sequence and is given two
// callbacks: lock ties the sync generator to the input with the detected configuration, and board
// sets up ancillary data and audio.
EKVStatus VLK4TrivakUltraSetupUtility::SetEtoE()
{
    // The transport is that of the first input, matching the reference chosen here; a different
    // reference input would need its own entry of mInputTransports.
    auto lock = [this](VLK4VideoConfiguration& detected)
    { return deviceLock(VLK4_TrivakUltraReferenceLock_SDIInput1, detected, true, &mInputTransports[0]); };
    // No ancillary data passes; the audio goes through the audio buffer from SDI input 1.
    auto board = [this](VLK4VideoConfiguration&)
    {
        Outcome outcome;
        outcome.Add(mpAncExtractor->DisableExtraction());
        outcome.Add(mpAncInserter->DisableInsertion());
        // The audio buffer is stopped before its source is changed and pass-through is turned on.
        outcome.Add(disableAudioBuf());
        outcome.Add(mpAudioBuffer->SetAudioSource(VLK4_AudioSource_SDIIn1));
        outcome.Add(mpAudioBuffer->SetPassThroughEnable(true));
        outcome.Add(mpAudioBuffer->SetOutputMute(false));
        return outcome.Status();
    };
    // The presence result is worked out before PassThrough starts. It covers exactly the three
    // widgets that the board callback uses without a check of its own, so a widget added there has
    // to be added here.
    return Steps::PassThrough(*this, Steps::Present(mpAncExtractor, mpAncInserter, mpAudioBuffer),
                              Steps::cTrivakUltraEtoE, true, lock, board);
}

// Gives the configuration to two capture channels starting at index 2, the third and fourth. Both
// RAW captures use it after setupCaptureBuffers has set up the first channel.
EKVStatus VLK4TrivakUltraSetupUtility::SecondPairOfChannels(VLK4FrameBufferConfiguration& configuration)
{
    return Steps::SpreadChannels(configuration, mpCaptureChannels + 2, 2, 1);
}

EKVStatus VLK4TrivakUltraSetupUtility::setupCaptureBuffers(VLK4VideoConfiguration configuration,
                                                           VLK4PixelFormat pixelFormat, unsigned int frames,
                                                           VLK4VideoConfiguration& captureConfiguration,
                                                           unsigned int& frameSize)
{
    // A pair of pictures takes the second channel as well.
    return Steps::SetupCaptureBuffers(*this, configuration, pixelFormat, frames, captureConfiguration,
                                      frameSize, true);
}

// Prepares the play channels at index 4 and 5 to read one quad picture for HDMI. Both get the same
// format, base address and frame number 0 and differ only in the video channel. The two pointers
// are used unchecked, so the caller must have made sure they are there.
EKVStatus VLK4TrivakUltraSetupUtility::SetupHDMIChannels(VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                                                         unsigned address)
{
    Outcome outcome;
    VLK4FrameBufferConfiguration halves;
    outcome.Add(halves.SetDefaultFormat(getHDMIQuadFormat(format), pixelFormat));
    outcome.Add(halves.SetFrameBufferBaseAddress(address));
    outcome.Add(halves.SetFrameBufferNumber(0));
    outcome.Add(halves.SetVideoChannel(VLK4_VideoChannel_1));
    outcome.Add(mpPlayChannels[4]->SetFrameBufferConfiguration(&halves));
    // One configuration object serves both channels, so the order counts: moved above the previous
    // call, this would give the play channel at index 4 video channel 2 as well.
    outcome.Add(halves.SetVideoChannel(VLK4_VideoChannel_2));
    outcome.Add(mpPlayChannels[5]->SetFrameBufferConfiguration(&halves));
    return outcome.Status();
}

// Sets up the play buffers and, for a quad format with an HDMI form, also the two channels that
// play it to the HDMI output. setupOutputPath relies on this for a quad picture, because it
// enables those channels without giving them an address.
EKVStatus VLK4TrivakUltraSetupUtility::setupPlayBuffers(VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                                                        VLK4SDITransport* transport, unsigned int frames,
                                                        VLK4VideoConfiguration& outputConfiguration,
                                                        unsigned int& frameSize)
{
    // A missing transport is refused here only once the board is open. Before that the code goes
    // on without one, which is why the pointer is tested again before the map is read.
    if (mInitialized && transport == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    if (transport != nullptr)
    {
        transport->GetTransportMap(map);
    }
    // Only these two maps count as level B. The automatic map, which also stands when there is no
    // transport, gives false, and so does 3GB_4.
    const bool levelB = map == VLK4_TransportMap_DualLink_1 || map == VLK4_TransportMap_3GB_2;
    // A quad picture the HDMI output cannot show (a RAW one) has no halves to play to it.
    auto halves = [&](unsigned address)
    {
        return getHDMIQuadFormat(format) != VLK4_VideoFormat_Unknown
                   ? SetupHDMIChannels(format, pixelFormat, address)
                   : EKV_STATUS_SUCCESS;
    };
    // levelB is passed by address and halves captures by reference, so both are usable only while
    // this call runs. halves is given the address at which the picture's buffer lies.
    return Steps::SetupPlayBuffers(*this, format, pixelFormat, frames, &levelB, outputConfiguration,
                                   frameSize, halves);
}

// VLK4_VideoFormat_Unknown stands for "no HDMI form". setupPlayBuffers then skips the HDMI
// channels, setupHDMIQuad refuses the format, and the scaler and RAW paths fall back to setupHDMI.
VLK4VideoFormat VLK4TrivakUltraSetupUtility::getHDMIQuadFormat(VLK4VideoFormat format)
{
    return Steps::HDMIQuadFormat(format);
}

// Routes the SDI inputs to the capture channels and, with loopThrough, also to the SDI and HDMI
// outputs. For a quad picture with loopThrough, setupCaptureBuffers must have run before, because
// the HDMI picture is read from the first capture channel's buffer.
EKVStatus VLK4TrivakUltraSetupUtility::setupInputPath(VLK4VideoConfiguration* input,
                                                      VLK4VideoConfiguration* capture, bool loopThrough,
                                                      VLK4SDITransport* transport)
{
    // Input paths use the converters from index 4 on, output paths the first four, so only the
    // upper four are required here. CheckPath is also given both configurations, ahead of their
    // use through the references below.
    const EKVStatus status = Steps::CheckPath(
        mInitialized, input, capture,
        mpHDMIOutput != nullptr && Steps::AllPresent(mpDualLinkInputs, kInputs) &&
            Steps::AllPresent(mpConverters + 4, 4) &&
            Steps::AllPresent(mpCaptureChannels, kCaptureChannels) &&
            Steps::AllPresent(mpDualLinkOutputs, kInputs) && Steps::AllPresent(mpSDIOutputs, kInputs) &&
            Steps::AllPresent(mpPlayChannels, kPlayChannels));
    if (status < 1)
    {
        return status;
    }
    VLK4VideoConfiguration& c = *input;
    // A working copy, so the caller's transport isn't altered. Without one, it is derived from
    // what is held for the first input and the configuration.
    VLK4SDITransport t = transport != nullptr ? *transport : Steps::WorkingTransport(mInputTransports[0], c);
    const unsigned k = Steps::Channels(c);
    // Only a quad picture uses four links and channels in the loops below; with any other k the
    // count is 1.
    const unsigned count = k == 4 ? 4 : 1;
    Outcome outcome;
    outcome.Add(Steps::RouteInputLinks(mpDualLinkInputs, c, t, k, Steps::cTrivakUltraCapture));
    const bool convert = Steps::RGBDiffers(c, *capture);
    if (convert)
    {
        // Done before the converters are configured from c. Since c refers to the caller's input,
        // the change is visible to the caller and also reaches the loop-through outputs set up
        // further down.
        outcome.Add(c.SetVideoColorRange(VLK4_VideoColorRange_SMPTE));
    }
    // An unconverted picture of this kind skips the normal routing: the first two dual-link inputs
    // are bypassed and capture channels 1 and 2 take the pixel mux inputs. If the colour differs
    // from the capture's, it goes through the converters like other formats.
    if (!convert && VLK4VideoFormatInfo::isSID(FormatOf(c)))
    {
        outcome.Add(mpDualLinkInputs[0]->SetBypass(true));
        outcome.Add(mpDualLinkInputs[1]->SetBypass(true));
        outcome.Add(mpCaptureChannels[0]->SetVideoSource(VLK4_VideoSource_PixelMuxIn1, true));
        outcome.Add(mpCaptureChannels[1]->SetVideoSource(VLK4_VideoSource_PixelMuxIn2, true));
    }
    else
    {
        outcome.Add(Steps::RouteCaptureSources(*this, c, count, convert, &ConfigureConverter));
    }
    // A caller that only captures leaves here, so the SDI and HDMI outputs keep whatever they were
    // set to.
    if (!loopThrough)
    {
        return outcome.Status();
    }
    for (unsigned n = 0; n < count; n++)
    {
        outcome.Add(mpDualLinkOutputs[n]->SetVideoSource(Steps::cDualLinkInputs[n]));
        outcome.Add(mpDualLinkOutputs[n]->SetConfiguration(&c, &t));
        outcome.Add(mpSDIOutputs[n]->SetVideoConfiguration(&c, &t));
    }
    // Dual link spreads one picture over two connectors: SDI output 1 sends link A of dual-link
    // output 1 and SDI output 2 its link B. Each connector then carries a single stream, so its
    // own second link is black.
    if (t.IsTransportDualLink())
    {
        outcome.Add(mpSDIOutputs[0]->SetVideoSourceLinkA(VLK4_VideoSource_DLOut1LinkA));
        outcome.Add(mpSDIOutputs[1]->SetVideoSourceLinkA(VLK4_VideoSource_DLOut1LinkB));
        outcome.Add(mpSDIOutputs[0]->SetVideoSourceLinkB(VLK4_VideoSource_Black));
        outcome.Add(mpSDIOutputs[1]->SetVideoSourceLinkB(VLK4_VideoSource_Black));
    }
    else
    {
        // Level B carries both links on one connector, so link B gets a real source; with other
        // transports here it is black, so that no earlier routing stays on it.
        const bool levelB = t.IsTransport3Gb();
        for (unsigned n = 0; n < count; n++)
        {
            outcome.Add(mpSDIOutputs[n]->SetVideoSourceLinkA(Steps::cOutputLinks[n].linkA));
            outcome.Add(mpSDIOutputs[n]->SetVideoSourceLinkB(levelB ? Steps::cOutputLinks[n].linkB
                                                                    : VLK4_VideoSource_Black));
        }
    }
    // A quad picture reaches HDMI through memory: the play channels at index 4 and 5 read the
    // buffer that the first capture channel fills. Its pixel format and address are therefore read
    // back and reused.
    if (k == 4)
    {
        VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
        unsigned address = 0;
        outcome.Add(mpCaptureChannels[0]->ReadPreset());
        outcome.Add(mpCaptureChannels[0]->GetPixelFormat(pixelFormat));
        outcome.Add(mpCaptureChannels[0]->GetFrameBufferBaseAddress(address));
        // Has to precede setupHDMIQuad, which takes the HDMI picture's description from the play
        // channel configured here and then enables both channels.
        outcome.Add(SetupHDMIChannels(FormatOf(c), pixelFormat, address));
        outcome.Add(setupHDMIQuad(FormatOf(c), pixelFormat));
    }
    else
    {
        // A single picture needs no frame buffer: HDMI is fed straight from the first dual-link
        // input, with the input's own configuration.
        outcome.Add(Steps::SelectHDMISource(mpDevice, mpHDMIOutput, VLK4_VideoSource_DLIn1));
        outcome.Add(setupHDMI(c));
    }
    return outcome.Status();
}

// Shows a quad picture as 4K on HDMI from the play channels at index 4 and 5. These must already
// be configured, by SetupHDMIChannels, since this method only enables them. A format without an
// HDMI form is refused before anything is changed; the unnamed pixel format isn't used.
EKVStatus VLK4TrivakUltraSetupUtility::setupHDMIQuad(VLK4VideoFormat format, VLK4PixelFormat)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (mpHDMIOutput == nullptr || !Steps::Present(mpPlayChannels[4], mpPlayChannels[5]))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    const VLK4VideoFormat hdmi = getHDMIQuadFormat(format);
    if (hdmi == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    const bool centerCut = CutFromCentre(hdmi);
    Outcome outcome;
    VLK4VideoConfiguration source;
    // The picture given to the HDMI output is what the first of the two play channels puts out,
    // not the quad format passed in.
    outcome.Add(mpPlayChannels[4]->GetOutputVideoConfiguration(&source));
    outcome.Add(mpPlayChannels[4]->SetEnable(true));
    outcome.Add(mpPlayChannels[5]->SetEnable(true));
    // Clears the output's configuration before the new one is built up. setupHDMI programs the
    // output without this reset.
    outcome.Add(mpHDMIOutput->ResetConfiguration());
    outcome.Add(ProgramHDMI(*mpHDMIOutput, centerCut, source));
    return outcome.Status();
}

// Programs HDMI for one whole picture, without a centre cut. It doesn't choose the source, so
// callers select that separately with SelectHDMISource.
EKVStatus VLK4TrivakUltraSetupUtility::setupHDMI(VLK4VideoConfiguration& configuration)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (mpHDMIOutput == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return ProgramHDMI(*mpHDMIOutput, false, configuration);
}

// Routes the play channels to the SDI and HDMI outputs, through the converters if output and
// source differ in being RGB. For a quad output the play buffers must be set up first, because the
// HDMI channels get their format and address there.
EKVStatus VLK4TrivakUltraSetupUtility::setupOutputPath(VLK4VideoConfiguration* output,
                                                       VLK4VideoConfiguration* source,
                                                       VLK4SDITransport* transport)
{
    const EKVStatus status = Steps::CheckPath(mInitialized, output, source,
                                              mpHDMIOutput != nullptr && Steps::AllPresent(mpConverters, 4) &&
                                                  Steps::AllPresent(mpDualLinkOutputs, kInputs) &&
                                                  Steps::AllPresent(mpSDIOutputs, kInputs) &&
                                                  Steps::AllPresent(mpPlayChannels, kPlayChannels));
    if (status < 1)
    {
        return status;
    }
    VLK4VideoConfiguration& c = *output;
    const unsigned k = Steps::Channels(c);
    Outcome outcome;
    const bool convert = Steps::RGBDiffers(c, *source);
    if (convert)
    {
        // Written into the caller's source before the converters are configured from it; without a
        // conversion the source's range is left alone.
        outcome.Add(source->SetVideoColorRange(VLK4_VideoColorRange_SMPTE));
    }
    // All four pictures go through, whatever the output's channels.
    outcome.Add(Steps::RoutePlaybackSources(*this, *source, 4, convert, &ConfigureConverter));
    // HDMI has to follow the same branch as the SDI outputs: behind the first converter when there
    // is a conversion, otherwise directly from the first frame buffer.
    outcome.Add(Steps::SelectHDMISource(mpDevice, mpHDMIOutput,
                                        convert ? VLK4_VideoSource_ColorSpaceConverter1
                                                : VLK4_VideoSource_FrameBuffer1));
    outcome.Add(setAllOutputs(&c, transport));
    if (k == 4)
    {
        VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
        outcome.Add(mpPlayChannels[0]->ReadPreset());
        outcome.Add(mpPlayChannels[0]->GetPixelFormat(pixelFormat));
        outcome.Add(setupHDMIQuad(FormatOf(c), pixelFormat));
    }
    else
    {
        outcome.Add(setupHDMI(c));
    }
    // A quad output gets audio on four SDI outputs, any other on one.
    outcome.Add(Steps::EnableOutputAudio(mpSDIOutputs, k == 4 ? 4 : 1));
    return outcome.Status();
}

// Only the configuration is checked, because it is passed on by reference; the transport goes on
// as a pointer, null or not.
EKVStatus VLK4TrivakUltraSetupUtility::setAllOutputs(VLK4VideoConfiguration* configuration,
                                                     VLK4SDITransport* transport)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return Steps::RouteOutputLinks(mpDualLinkOutputs, mpSDIOutputs, *configuration, transport, kInputs, true);
}

EKVStatus VLK4TrivakUltraSetupUtility::setupAudioBuffers(VLK4VideoFormat format, unsigned int frames,
                                                         unsigned int& bytesPerFrame)
{
    return Steps::SetupAudioBuffers(*this, format, frames, bytesPerFrame);
}

// Places the scaler of one expansion slot between the play channels and the outputs, then points
// HDMI at a fitting source. CheckScalerPath comes before anything else because slot is used as an
// array index and both configurations are used through their pointers below.
EKVStatus VLK4TrivakUltraSetupUtility::insertScalerInOuputPath(VLK4VideoConfiguration* output,
                                                               VLK4VideoConfiguration* source,
                                                               unsigned int slot)
{
    const EKVStatus status = Steps::CheckScalerPath(*this, output, source, slot, true);
    if (status < 1)
    {
        return status;
    }
    if (mpHDMIOutput == nullptr || !Steps::AllPresent(mpPlayChannels, kPlayChannels))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4VideoConfiguration& c = *output;
    // Read before c is handed to the scaler step, so the HDMI choice below rests on the output as
    // the caller asked for it.
    const bool outputRGB = Steps::IsRGB(c);
    Outcome outcome;
    outcome.Add(Steps::InsertScalerInOutput(mpExpansionSlots[slot], slot, mpConverters, mpDualLinkOutputs, c,
                                            *source, cScalerOutputRules, &ConfigureConverter));
    const VLK4VideoFormat format = FormatOf(c);
    // With a 4K HDMI form the HDMI picture comes from the play channels at index 4 and 5, so no
    // HDMI source is selected and the method ends here.
    if (getHDMIQuadFormat(format) != VLK4_VideoFormat_Unknown)
    {
        VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
        outcome.Add(mpPlayChannels[0]->ReadPreset());
        outcome.Add(mpPlayChannels[0]->GetPixelFormat(pixelFormat));
        outcome.Add(setupHDMIQuad(format, pixelFormat));
        return outcome.Status();
    }
    // A copy, because the branches below change the colour space or overwrite the whole
    // configuration, and the caller's output must not change with it.
    VLK4VideoConfiguration hdmi = c;
    if (outputRGB)
    {
        outcome.Add(Steps::SelectHDMISource(mpDevice, mpHDMIOutput, VLK4_VideoSource_ExpansionCard1A));
        outcome.Add(hdmi.SetVideoColorSpace(VLK4_VideoColorSpace_RGB));
    }
    else
    {
        outcome.Add(Steps::SelectHDMISource(mpDevice, mpHDMIOutput, VLK4_VideoSource_ColorSpaceConverter1));
        // Replaces the copy with what the first converter really puts out, so this can only follow
        // the scaler step, which is given that converter to configure.
        outcome.Add(mpConverters[0]->GetOutputVideoConfiguration(&hdmi));
    }
    outcome.Add(setupHDMI(hdmi));
    return outcome.Status();
}

// The second configuration is accepted but not used; the input, the slot and the converter setup
// are all that is passed on.
EKVStatus VLK4TrivakUltraSetupUtility::insertScalerInInputPath(VLK4VideoConfiguration* input,
                                                               VLK4VideoConfiguration*, unsigned int slot)
{
    return Steps::InsertScalerInInputPath(*this, input, slot, &ConfigureConverter);
}

// Looks up the control widget on each call and doesn't keep it. After a successful read the
// figures stay in the caller's variables even if they don't match: a link of generation 2 with 4
// lanes returns EKV_STATUS_FAILED with 2 and 4, ready to be reported.
EKVStatus VLK4TrivakUltraSetupUtility::validatePCIBus(unsigned int& generation, unsigned int& lanes)
{
    auto* control =
        Steps::Find<VLK4TrivakUltraControlWidget>(mpDevice, VLK4_WidgetType_TrivakUltraControl, 0);
    if (control == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = control->GetPCIInfo(generation, lanes);
    if (status < 1)
    {
        return status;
    }
    return generation == cPCIGeneration && lanes == cPCILanes ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

// Connects the first two dual-link inputs to their SDI links and the capture channels to the
// framers' outputs. The framers themselves are configured separately, by SetupRAWCapture or
// congfigureBayerFramer.
EKVStatus VLK4TrivakUltraSetupUtility::routeFramerInput()
{
    if (!Steps::Present(mpDualLinkInputs[0], mpDualLinkInputs[1]) ||
        !Steps::AllPresent(mpCaptureChannels, kCaptureChannels))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    Outcome outcome;
    for (unsigned n = 0; n < 2; n++)
    {
        outcome.Add(mpDualLinkInputs[n]->SetVideoSourceLinkA(Steps::cLevelBInputLinks[n].linkA));
        outcome.Add(mpDualLinkInputs[n]->SetVideoSourceLinkB(Steps::cLevelBInputLinks[n].linkB));
    }
    // The inputs only hand their links on here; SetupHSRAWCapture turns the bypass off again
    // because it needs them to work on the picture.
    outcome.Add(mpDualLinkInputs[0]->SetBypass(true));
    outcome.Add(mpDualLinkInputs[1]->SetBypass(true));
    for (unsigned n = 0; n < kCaptureChannels; n++)
    {
        // Channels 1 and 2 take outputs A and B of the first framer, channels 3 and 4 those of the
        // second.
        outcome.Add(mpCaptureChannels[n]->SetVideoSource(cFramerOutputs[n], true));
    }
    return outcome.Status();
}

// Builds one chain per picture: play channel n, de-Bayer n, lookup table n, then dual-link output
// n if toOutputs is set, otherwise converter n. RGB goes straight out; SetupRAWPlay uses the
// converters for a YCbCr output.
EKVStatus VLK4TrivakUltraSetupUtility::routeDeBayerOutput(bool toOutputs)
{
    // Only the blocks of the chosen ending are required, so a missing converter doesn't prevent
    // RGB output.
    if (!Steps::AllPresent(mpDeBayers, kInputs) || !Steps::AllPresent(mpLUTs, kInputs) ||
        (toOutputs && !Steps::AllPresent(mpDualLinkOutputs, kInputs)) ||
        (!toOutputs && !Steps::AllPresent(mpConverters, 4)))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    Outcome outcome;
    for (unsigned n = 0; n < kInputs; n++)
    {
        outcome.Add(mpDeBayers[n]->SetVideoSource(Steps::cPlayChannels[n]));
    }
    for (unsigned n = 0; n < kInputs; n++)
    {
        outcome.Add(mpLUTs[n]->SetVideoSource(cDeBayers[n]));
    }
    for (unsigned n = 0; n < kInputs; n++)
    {
        outcome.Add(toOutputs ? mpDualLinkOutputs[n]->SetVideoSource(cLUTs[n])
                              : mpConverters[n]->SetCSC_InputSelect(cLUTs[n]));
    }
    return outcome.Status();
}

// Works on the first framer only. The mode is set only after the source configuration was
// accepted, so a refused configuration leaves the mode as it was.
EKVStatus VLK4TrivakUltraSetupUtility::congfigureBayerFramer(VLK4VideoConfiguration* configuration,
                                                             VLK4BayerFramerMode mode)
{
    if (mpBayerFramers[0] == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    const EKVStatus status = mpBayerFramers[0]->SetSourceConfiguration(configuration);
    if (status < 1)
    {
        return status;
    }
    return mpBayerFramers[0]->SetFramerMode(mode);
}

// Sets up the de-Bayers one by one and stops at the first failure, leaving those before it already
// configured. The caller's buffer configuration is altered on the way: after success its video
// channel is the last one set, not the one it came with.
EKVStatus VLK4TrivakUltraSetupUtility::configureDeBayer(VLK4FrameBufferConfiguration* configuration,
                                                        bool crop, VLK4DeBayerColorPhase phase)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (!Steps::AllPresent(mpDeBayers, kInputs))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    for (unsigned n = 0; n < kInputs; n++)
    {
        EKVStatus status = mpDeBayers[n]->SetColorPhase(phase);
        if (status > 0)
        {
            // Each de-Bayer gets the configuration with its own channel number, counted from 1:
            // for n = 2 it is channel 3. The order matters because the same object is passed for
            // each of them.
            status = configuration->SetVideoChannel(Channel(n + 1));
        }
        if (status > 0)
        {
            status = mpDeBayers[n]->SetConfiguration(configuration, crop);
        }
        if (status < 1)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Captures RAW pictures through the framers. The capture buffers come first, since mode 2 copies
// the first channel's buffer configuration and a failure there ends the method before any routing
// is changed.
EKVStatus VLK4TrivakUltraSetupUtility::SetupRAWCapture(unsigned int mode, VLK4VideoFormat format,
                                                       VLK4PixelFormat pixelFormat, unsigned int frames,
                                                       VLK4BayerFramerMode framerMode,
                                                       VLK4VideoConfiguration& captureConfiguration,
                                                       unsigned int& frameSize)
{
    if (mpBayerFramers[0] == nullptr || !Steps::Present(mpDualLinkInputs[0], mpDualLinkInputs[1]))
    {
        // A missing block can simply mean that no device is open, so mInitialized decides which of
        // the two statuses the caller gets.
        return mInitialized ? EKV_STATUS_NOTHING_FITS : EKV_STATUS_NOT_INITIALISED;
    }
    VLK4VideoConfiguration c(format);
    EKVStatus status = setupCaptureBuffers(c, pixelFormat, frames, captureConfiguration, frameSize);
    if (status < 1)
    {
        return status;
    }
    Outcome outcome;
    // Mode 2 also uses the third and fourth channels. They start from the first channel's
    // configuration, with no new base address set here, whereas SetupHSRAWCapture gives its second
    // pair separate memory.
    if (mode == 2)
    {
        VLK4FrameBufferConfiguration buffer;
        outcome.Add(mpCaptureChannels[0]->GetFrameBufferConfiguration(&buffer));
        outcome.Add(SecondPairOfChannels(buffer));
    }
    outcome.Add(routeFramerInput());
    status = mpBayerFramers[0]->SetSourceConfiguration(&c);
    if (status > 0)
    {
        status = mpBayerFramers[0]->SetFramerMode(framerMode);
    }
    // The framer's status joins the earlier ones, so a routing failure above isn't lost when the
    // framer itself succeeds.
    outcome.Add(status);
    return outcome.Status();
}

// Captures high-speed RAW as 10-bit YCbCr frames in two areas of card memory, one for each pair of
// capture channels. The dual-link inputs are configured with the link's configuration, while the
// buffers follow format.
EKVStatus VLK4TrivakUltraSetupUtility::SetupHSRAWCapture(VLK4VideoFormat format, unsigned int frames,
                                                         VLK4VideoConfiguration* link,
                                                         VLK4SDITransport* transport,
                                                         VLK4VideoConfiguration& captureConfiguration,
                                                         unsigned int& frameSize)
{
    if (!Steps::AllPresent(mpDualLinkInputs, kInputs))
    {
        return mInitialized ? EKV_STATUS_NOTHING_FITS : EKV_STATUS_NOT_INITIALISED;
    }
    VLK4VideoConfiguration c(format);
    EKVStatus status =
        setupCaptureBuffers(c, VLK4_PixelFormat_YCbCr10_422_LJ, frames, captureConfiguration, frameSize);
    if (status < 1)
    {
        return status;
    }
    unsigned second = 0;
    // Asks for a second area with the same frame size and count as the first. frameSize is known
    // only after setupCaptureBuffers has filled it in, so the two calls can't be swapped.
    status = Steps::AcquireCardMemory(mpDevice, frameSize, frames, second, mCaptureMemory);
    if (status < 1)
    {
        return status;
    }
    Outcome outcome;
    VLK4FrameBufferConfiguration buffer;
    outcome.Add(mpCaptureChannels[0]->GetFrameBufferConfiguration(&buffer));
    // The rest of the first channel's configuration is kept, so both pairs store the same kind of
    // frame and differ in where it goes.
    outcome.Add(buffer.SetFrameBufferBaseAddress(second));
    outcome.Add(SecondPairOfChannels(buffer));
    for (unsigned n = 0; n < kInputs; n++)
    {
        outcome.Add(mpDualLinkInputs[n]->SetVideoSourceLinkA(Steps::cLevelBInputLinks[n].linkA));
    }
    for (unsigned n = 0; n < kInputs; n++)
    {
        outcome.Add(mpDualLinkInputs[n]->SetVideoSourceLinkB(Steps::cLevelBInputLinks[n].linkB));
    }
    for (unsigned n = 0; n < kInputs; n++)
    {
        // The bypass is turned off explicitly because routeFramerInput and one branch of
        // setupInputPath may have left it on.
        outcome.Add(mpDualLinkInputs[n]->SetBypass(false));
        outcome.Add(mpDualLinkInputs[n]->SetConfiguration(link, transport));
    }
    for (unsigned n = 0; n < kInputs; n++)
    {
        outcome.Add(mpCaptureChannels[n]->SetVideoSource(Steps::cDualLinkInputs[n], true));
    }
    return outcome.Status();
}

// Plays RAW frames through the de-Bayers and lookup tables to the SDI and HDMI outputs, as
// full-range RGB 4:4:4 or SMPTE-range YCbCr 4:2:2. format describes the frames in memory and
// outputFormat the picture sent out. The steps up to setupOutputPath end the method on failure;
// the HDMI and routing steps after it are run through.
EKVStatus VLK4TrivakUltraSetupUtility::SetupRAWPlay(VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                                                    VLK4VideoFormat outputFormat, VLK4SDITransport* transport,
                                                    unsigned int frames, bool rgbOutput, bool deBayerFlag,
                                                    VLK4VideoConfiguration& outputConfiguration,
                                                    unsigned int& frameSize, VLK4DeBayerColorPhase phase)
{
    if (transport == nullptr || !Steps::AllPresent(mpDeBayers, kInputs) ||
        !Steps::AllPresent(mpLUTs, kInputs))
    {
        return mInitialized ? EKV_STATUS_NOTHING_FITS : EKV_STATUS_NOT_INITIALISED;
    }
    VLK4VideoConfiguration output(outputFormat);
    EKVStatus status = 2;
    if (rgbOutput)
    {
        status = output.SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
        status = status > 0 ? output.SetVideoColorRange(VLK4_VideoColorRange_Full) : status;
        status = status > 0 ? output.SetVideoSampling(VLK4_VideoSampling_444) : status;
        // Changes the caller's transport, and has to do so before setupPlayBuffers reads the map:
        // 3GB_4 isn't one of the two level B maps, so the buffers are set up with levelB false.
        // The YCbCr branch keeps the caller's map.
        transport->SetTransportMap(VLK4_TransportMap_3GB_4);
    }
    else
    {
        status = output.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
        status = status > 0 ? output.SetVideoColorRange(VLK4_VideoColorRange_SMPTE) : status;
        status = status > 0 ? output.SetVideoSampling(VLK4_VideoSampling_422) : status;
    }
    if (status < 1)
    {
        return status;
    }
    status = setupPlayBuffers(format, pixelFormat, transport, frames, outputConfiguration, frameSize);
    if (status < 1)
    {
        return status;
    }
    // A local configuration, because configureDeBayer changes its video channel for each de-Bayer.
    VLK4FrameBufferConfiguration buffer(format, pixelFormat);
    status = configureDeBayer(&buffer, deBayerFlag, phase);
    if (status < 1)
    {
        return status;
    }
    VLK4VideoConfiguration deBayered;
    // The source for the output path is what the de-Bayers put out and not the RAW format in
    // memory, so they must be configured first. From it setupOutputPath works out whether a colour
    // conversion is needed.
    mpDeBayers[0]->GetOutputConfiguration(&deBayered);
    status = setupOutputPath(&output, &deBayered, transport);
    if (status < 1)
    {
        return status;
    }
    Outcome outcome;
    // The HDMI output has no format for a whole quad picture: it shows the quad format's 4K HDMI form, cut
    // as the input path's quad picture is.
    const VLK4VideoFormat hdmiForm = getHDMIQuadFormat(outputFormat);
    if (hdmiForm != VLK4_VideoFormat_Unknown)
    {
        // Only this copy takes the HDMI form; output keeps the quad format that the SDI outputs
        // were set up with.
        VLK4VideoConfiguration shown = output;
        outcome.Add(shown.SetVideoFormat(hdmiForm));
        // Programs HDMI directly instead of through setupHDMIQuad, which would take the picture's
        // description from a play channel. setupOutputPath has already put the HDMI pointer
        // through its presence check.
        outcome.Add(ProgramHDMI(*mpHDMIOutput, CutFromCentre(hdmiForm), shown));
    }
    else
    {
        outcome.Add(setupHDMI(output));
    }
    // Comes after setupOutputPath, which does its own playback routing; this call puts the
    // de-Bayers and lookup tables in front of the outputs or converters, and running it earlier
    // could let that routing replace it.
    outcome.Add(routeDeBayerOutput(rgbOutput));
    return outcome.Status();
}
