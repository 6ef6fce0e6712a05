/*
 * Turns one opened board into complete capture, playback, loop-through and scaler paths by handing
 * its block handles to the step functions of VLK4SetupUtilitySteps. What is particular to this
 * board stays here: which blocks a path needs, how converters are called, and which routing tables
 * and hooks the steps get. initializeDevice has to succeed before the paths can be set up, because
 * it finds the blocks they work on. The input and output paths check their arguments and blocks
 * first, then apply step after step, collecting the statuses in an Outcome. Detection and change
 * checks share mReferenceStatus.
 */
#include "vlk4/utility/VLK4ZefraQuadSetupUtility.h"

#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/utility/VLK4SetupUtilitySteps.h"
#include "vlk4/widgets/VLK4AESControlWidget.h"
#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"
#include "vlk4/widgets/VLK4AncInserterV2Widget.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4ExpansionSlotWidget.h"
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutWidget.h"
#include "vlk4/widgets/VLK4InterruptIO.h"
#include "vlk4/widgets/VLK4LTCIOWidget.h"
#include "vlk4/widgets/VLK4LUT1DWidget.h"
#include "vlk4/widgets/VLK4RegisterIO.h"
#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"

#include <cstdio>

namespace
{
using Steps = VLK4SetupUtilitySteps;
using Outcome = VLK4SetupUtilitySteps::Outcome;

// The Zefra Quad's converters convert from the picture they receive to the one after them, which they
// derive themselves.
EKVStatus ConvertColorSpace(VLK4CSCWidget* converter, VLK4VideoConfiguration* configuration)
{
    // Handed by address to the capture, playback and scaler steps, so this null second argument
    // applies wherever this utility has a step convert colours.
    return converter->SetColorSpaceConversion(configuration, nullptr);
}

// An RGB output of a YCbCr source: the output converters make the scaler's RGB.
constexpr VLK4SetupUtilitySteps::ScalerOutputRules cScalerOutputRules = {
    0, VLK4SetupUtilitySteps::cOutputConverters, false};

VLK4VideoFormat FormatOf(const VLK4VideoConfiguration& configuration)
{
    // The status of GetVideoFormat is dropped, so the preset matters: if the call writes nothing,
    // the caller gets Unknown and not an uninitialised value.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    return format;
}
} // namespace

// The destructor releases the device even when none was ever opened, so the handles and the flag
// need defined values from the start.
VLK4ZefraQuadSetupUtility::VLK4ZefraQuadSetupUtility()
    : mpDevice(nullptr), mpCaptureChannels{}, mpPlayChannels{},
      mpAudioBuffer(nullptr), mpExpansionSlots{}, mpScalers{}, mpSyncGenerator(nullptr), mpConverters{},
      mpSDIInputs{}, mpSDIOutputs{}, mpDualLinkInputs{}, mpDualLinkOutputs{}, mpLUTs{}, mpHDMIOutput(nullptr),
      mpAncInserter(nullptr), mpAncExtractor(nullptr), mpAESControl(nullptr), mpLTC(nullptr),
      mpRegisterIO(nullptr), mpInterruptIO(nullptr), mpDmaIO(nullptr), mInputFlags{}, mInitialized(false)
{
}

VLK4ZefraQuadSetupUtility::~VLK4ZefraQuadSetupUtility()
{
    // Runs before the members are destroyed, so mFactory and the block handles still exist while
    // the device is closed.
    releaseDevice();
}

EKVStatus VLK4ZefraQuadSetupUtility::initializeDevice(unsigned int index, bool initialiseHardware)
{
    // The earlier device is released before mpDevice can be overwritten. If opening the new one
    // then fails, the earlier one is gone as well.
    releaseDevice();
    const EKVStatus status = Steps::OpenDevice(mFactory, index, mpDevice);
    // A status of 0 counts as a failure too; the path methods use the same test.
    if (status < 1)
    {
        return status;
    }
    Steps::FindCommonBlocks(*this);
    // The device's own HDMI output is of the second generation, which this lookup does not take.
    mpHDMIOutput = Steps::Find<VLK4HDMI4kOutWidget>(mpDevice, VLK4_WidgetType_HDMI4kOut, 0);
    mpInterruptIO = Steps::Find<VLK4InterruptIO>(mpDevice, VLK4_WidgetType_InterruptIO, 0);
    // Comes after the lookups because it is given the whole utility, with the handles already in
    // place. Its status is the result of the opening.
    return Steps::FinishOpening(*this, initialiseHardware);
}

void VLK4ZefraQuadSetupUtility::releaseDevice()
{
    Steps::CloseDevice(*this);
}

// The capture and playback switches share one step and differ only in the handle array and the
// last argument: false stops, true starts. mInitialized goes along because the step sees the
// handles and not the utility.
EKVStatus VLK4ZefraQuadSetupUtility::disableCaptureBufs()
{
    return Steps::SwitchChannels(mInitialized, mpCaptureChannels, kChannels, false);
}

EKVStatus VLK4ZefraQuadSetupUtility::disablePlayBufs()
{
    return Steps::SwitchChannels(mInitialized, mpPlayChannels, kChannels, false);
}

EKVStatus VLK4ZefraQuadSetupUtility::disableAudioBuf()
{
    return Steps::StopAudio(mInitialized, mpAudioBuffer);
}

EKVStatus VLK4ZefraQuadSetupUtility::enableCaptureBufs()
{
    return Steps::SwitchChannels(mInitialized, mpCaptureChannels, kChannels, true);
}

EKVStatus VLK4ZefraQuadSetupUtility::enablePlayBufs()
{
    return Steps::SwitchChannels(mInitialized, mpPlayChannels, kChannels, true);
}

EKVStatus VLK4ZefraQuadSetupUtility::waitForVideoInput(unsigned int milliseconds)
{
    return Steps::WaitForVideoInput(*this, milliseconds);
}

EKVStatus VLK4ZefraQuadSetupUtility::determineInputConfig(VLK4VideoConfiguration& result, bool)
{
    // Only input 0's status is kept.
    bool quad = false;
    // The quad finding ends with the local variable; the caller learns only what the step puts
    // into result and the status.
    return Steps::DetectInputs(*this, mReferenceStatus, nullptr, result, quad);
}

bool VLK4ZefraQuadSetupUtility::videoHasChanged()
{
    // Works with the same mReferenceStatus that determineInputConfig hands to the detection, so
    // run that first to have a reference for the comparison.
    return Steps::VideoHasChanged(*this, mReferenceStatus);
}

EKVStatus VLK4ZefraQuadSetupUtility::deviceLock(VLK4ZefraQuadReferenceLock reference,
                                                VLK4VideoConfiguration& configuration,
                                                VLK4SDITransport* transport)
{
    return Steps::LockReference(mInitialized, mpSyncGenerator, configuration, transport, false, reference);
}

std::string VLK4ZefraQuadSetupUtility::getFormatInfo(VLK4VideoFormat format)
{
    return Steps::FormatName(format);
}

std::string VLK4ZefraQuadSetupUtility::getRateInfo(VLK4VideoRate rate)
{
    return Steps::RateName(rate);
}

EKVStatus VLK4ZefraQuadSetupUtility::SetEtoE()
{
    // Passed as a callable because the configuration to lock to arrives as its argument. It always
    // locks to SDI input 1 with the transport held for input 0.
    auto lock = [this](VLK4VideoConfiguration& detected)
    { return deviceLock(VLK4_ZefraQuadReferenceLock_SDIInput1, detected, &mInputTransports[0]); };
    // Neither ancillary data nor the audio buffer takes part; the single-link row hands the output blocks
    // no transport, so that they derive one from the configuration.
    auto board = [](VLK4VideoConfiguration&) { return EKV_STATUS_SUCCESS; };
    return Steps::PassThrough(*this, true, Steps::cZefraQuadEtoE, false, lock, board);
}

// The configuration is taken by value, so nothing done to it here reaches the caller; results come
// back through captureConfiguration and frameSize.
EKVStatus VLK4ZefraQuadSetupUtility::setupCaptureBuffers(VLK4VideoConfiguration configuration,
                                                         VLK4PixelFormat pixelFormat, unsigned int frames,
                                                         VLK4VideoConfiguration& captureConfiguration,
                                                         unsigned int& frameSize)
{
    // Only a quad picture spreads over the channels; a pair stays in the first.
    return Steps::SetupCaptureBuffers(*this, configuration, pixelFormat, frames, captureConfiguration,
                                      frameSize, false);
}

EKVStatus VLK4ZefraQuadSetupUtility::setupPlayBuffers(VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                                                      unsigned int frames,
                                                      VLK4VideoConfiguration& outputConfiguration,
                                                      unsigned int& frameSize)
{
    // No level-B switch and no HDMI channels.
    return Steps::SetupPlayBuffers(*this, format, pixelFormat, frames, nullptr, outputConfiguration,
                                   frameSize, [](unsigned) { return EKV_STATUS_SUCCESS; });
}

EKVStatus VLK4ZefraQuadSetupUtility::setupInputPath(VLK4VideoConfiguration* input,
                                                    VLK4VideoConfiguration* capture, bool loopThrough,
                                                    VLK4SDITransport* transport)
{
    // Only the converters a conversion uses are needed: the board has the fifth alone, for one picture.
    const unsigned count = input != nullptr && Steps::Channels(*input) == 4 ? 4 : 1;
    // This runs before CheckPath has judged the pointers, hence the null tests. If either is null,
    // convert is false and no converter is asked for.
    const bool convert = input != nullptr && capture != nullptr && Steps::RGBDiffers(*input, *capture);
    // Converting a quad picture needs the four converters at indices 4 to 7, any other picture
    // only the one at 4, and a path without conversion none.
    const EKVStatus status = Steps::CheckPath(mInitialized, input, capture,
                                              Steps::AllPresent(mpDualLinkInputs, kInputs) &&
                                                  Steps::AllPresent(mpConverters + 4, convert ? count : 0) &&
                                                  Steps::AllPresent(mpCaptureChannels, kChannels) &&
                                                  Steps::AllPresent(mpDualLinkOutputs, kInputs));
    if (status < 1)
    {
        return status;
    }
    VLK4VideoConfiguration& c = *input;
    // t is a copy, so the caller's transport stays as it was. Without one, it is worked out from
    // the transport held for input 0 and the input configuration.
    VLK4SDITransport t = transport != nullptr ? *transport : Steps::WorkingTransport(mInputTransports[0], c);
    const unsigned k = Steps::Channels(c);
    Outcome outcome;
    // Links are routed with k, capture sources with count: a pair gives k 2 but count 1. A refused
    // step does not stop the ones after it.
    outcome.Add(Steps::RouteInputLinks(mpDualLinkInputs, c, t, k, Steps::cZefraQuadCapture));
    outcome.Add(Steps::RouteCaptureSources(*this, c, count, convert, &ConvertColorSpace));
    if (loopThrough)
    {
        for (unsigned n = 0; n < count; n++)
        {
            // Output n repeats input n: all four for a quad picture, only the first for a single
            // one or a pair.
            outcome.Add(mpDualLinkOutputs[n]->SetVideoSource(Steps::cDualLinkInputs[n]));
        }
    }
    return outcome.Status();
}

EKVStatus VLK4ZefraQuadSetupUtility::setupOutputPath(VLK4VideoConfiguration* output,
                                                     VLK4VideoConfiguration* source,
                                                     VLK4SDITransport* transport)
{
    // Unlike the input path, this asks for converters 0 to 3 even when nothing is converted.
    const EKVStatus status = Steps::CheckPath(mInitialized, output, source,
                                              Steps::AllPresent(mpConverters, 4) &&
                                                  Steps::AllPresent(mpDualLinkOutputs, kInputs) &&
                                                  Steps::AllPresent(mpSDIOutputs, kInputs));
    if (status < 1)
    {
        return status;
    }
    VLK4VideoConfiguration& c = *output;
    const unsigned k = Steps::Channels(c);
    const unsigned count = k == 4 ? 4 : 1;
    Outcome outcome;
    const bool convert = Steps::RGBDiffers(c, *source);
    // The source configuration goes along, not the output's, because it describes the picture the
    // converters receive.
    outcome.Add(Steps::RoutePlaybackSources(*this, *source, count, convert, &ConvertColorSpace));
    VLK4SDITransport t;
    if (transport != nullptr)
    {
        t = *transport;
    }
    else
    {
        // Without a transport from the caller, one is derived from the output format, so the link
        // step gets a transport either way.
        t.SetDefaultFormat(FormatOf(c), VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    }
    outcome.Add(Steps::RouteOutputLinks(mpDualLinkOutputs, mpSDIOutputs, c, &t, count, true));
    // HDMI is optional: CheckPath does not ask for it, and on a board where the lookup found none
    // the SDI outputs are still set up.
    if (mpHDMIOutput != nullptr)
    {
        outcome.Add(mpHDMIOutput->SetSourceConfiguration(&c));
        outcome.Add(Steps::SelectHDMISource(mpDevice, mpHDMIOutput, VLK4_VideoSource_FrameBuffer1));
    }
    outcome.Add(Steps::EnableOutputAudio(mpSDIOutputs, count));
    return outcome.Status();
}

EKVStatus VLK4ZefraQuadSetupUtility::setAllOutputs(VLK4VideoFormat format)
{
    // The handles are set only by an initialised device.
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // Tested after the initialised flag, since the null handles of a closed device would otherwise
    // be reported as missing blocks. It covers every handle the loops below dereference.
    if (!Steps::AllPresent(mpDualLinkOutputs, kInputs) || !Steps::AllPresent(mpSDIOutputs, kInputs))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4VideoConfiguration c(format);
    Outcome outcome;
    for (auto* output : mpDualLinkOutputs)
    {
        outcome.Add(output->SetConfiguration(&c, nullptr));
    }
    for (unsigned n = 0; n < kInputs; n++)
    {
        // Only link A is routed here, each output taking the entry of its own row in the table.
        outcome.Add(mpSDIOutputs[n]->SetVideoSourceLinkA(Steps::cOutputLinks[n].linkA));
    }
    for (auto* output : mpSDIOutputs)
    {
        outcome.Add(output->SetVideoFormat(format));
    }
    return outcome.Status();
}

EKVStatus VLK4ZefraQuadSetupUtility::setupAudioBuffers(VLK4VideoFormat format, unsigned int frames,
                                                       unsigned int& bytesPerFrame)
{
    return Steps::SetupAudioBuffers(*this, format, frames, bytesPerFrame);
}

EKVStatus VLK4ZefraQuadSetupUtility::insertScalerInOuputPath(VLK4VideoConfiguration* output,
                                                             VLK4VideoConfiguration* source,
                                                             unsigned int slot)
{
    // The slot number comes from the caller, so this check has to come before it is used as an
    // index into mpExpansionSlots and before the configurations are dereferenced.
    const EKVStatus status = Steps::CheckScalerPath(*this, output, source, slot, true);
    if (status < 1)
    {
        return status;
    }
    return Steps::InsertScalerInOutput(mpExpansionSlots[slot], slot, mpConverters, mpDualLinkOutputs, *output,
                                       *source, cScalerOutputRules, &ConvertColorSpace);
}

EKVStatus VLK4ZefraQuadSetupUtility::insertScalerInInputPath(VLK4VideoConfiguration* input,
                                                             VLK4VideoConfiguration*, unsigned int slot)
{
    // The capture configuration has no effect, so it is unnamed. The slot is passed on as a number
    // and not used as an index here, so no check precedes the step.
    return Steps::InsertScalerInInputPath(*this, input, slot, &ConvertColorSpace);
}
