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

constexpr unsigned cFormatNameBound = 232;
constexpr unsigned cRateNameBound = 18;

// The Zefra Quad's converters convert from the picture they receive to the one after them, which they
// derive themselves.
EKVStatus ConvertColorSpace(VLK4CSCWidget* converter, VLK4VideoConfiguration* configuration)
{
    return converter->SetColorSpaceConversion(configuration, nullptr);
}

// An RGB output of a YCbCr source: the output converters make the scaler's RGB.
constexpr VLK4SetupUtilitySteps::ScalerOutputRules cScalerOutputRules = {
    0, VLK4SetupUtilitySteps::cOutputConverters, false};

VLK4VideoFormat FormatOf(const VLK4VideoConfiguration& configuration)
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    return format;
}
} // namespace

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
    releaseDevice();
}

EKVStatus VLK4ZefraQuadSetupUtility::initializeDevice(unsigned int index, bool initialiseHardware)
{
    releaseDevice();
    EKVStatus status = Steps::OpenDevice(mFactory, index, mpDevice);
    if (status < 1)
    {
        return status;
    }
    VLK4Device* device = mpDevice;
    mpDmaIO = Steps::Find<VLK4DmaIO>(device, VLK4_WidgetType_DmaIO, 0);
    mpSyncGenerator = Steps::Find<VLK4SyncGeneratorWidget>(device, VLK4_WidgetType_SyncGenerator, 0);
    mpAudioBuffer = Steps::Find<VLK4AudioBufferWidget>(device, VLK4_WidgetType_AudioBuffer, 0);
    for (unsigned n = 0; n < kChannels; n++)
    {
        mpCaptureChannels[n] =
            Steps::Find<VLK4FrameBufferCaptureWidget>(device, VLK4_WidgetType_FrameBufferCapture, n);
        mpPlayChannels[n] =
            Steps::Find<VLK4FrameBufferPlayWidget>(device, VLK4_WidgetType_FrameBufferPlay, n);
        mpSDIInputs[n] = Steps::Find<VLK4SDIInputWidget>(device, VLK4_WidgetType_SDIInput, n);
        mpSDIOutputs[n] = Steps::Find<VLK4SDIOutputWidget>(device, VLK4_WidgetType_SDIOutput, n);
        mpDualLinkInputs[n] = Steps::Find<VLK4DualLinkInWidget>(device, VLK4_WidgetType_DualLinkIn, n);
        mpDualLinkOutputs[n] = Steps::Find<VLK4DualLinkOutWidget>(device, VLK4_WidgetType_DualLinkOut, n);
        mpLUTs[n] = Steps::Find<VLK4LUT1DWidget>(device, VLK4_WidgetType_LUT1D, n);
    }
    for (unsigned n = 0; n < kConverters; n++)
    {
        mpConverters[n] = Steps::Find<VLK4CSCWidget>(device, VLK4_WidgetType_CSC, n);
    }
    // The device's own HDMI output is of the second generation, which this lookup does not take.
    mpHDMIOutput = Steps::Find<VLK4HDMI4kOutWidget>(device, VLK4_WidgetType_HDMI4kOut, 0);
    mpRegisterIO = Steps::Find<VLK4RegisterIO>(device, VLK4_WidgetType_RegisterIO, 0);
    for (unsigned n = 0; n < kExpansionSlots; n++)
    {
        mpExpansionSlots[n] = Steps::Find<VLK4ExpansionSlotWidget>(device, VLK4_WidgetType_ExpansionSlot, n);
    }
    for (unsigned n = 0; n < kExpansionSlots; n++)
    {
        mpScalers[n] = Steps::Find<VLK4Scaler4kWidget>(device, VLK4_WidgetType_Scaler4k, n);
    }
    mpInterruptIO = Steps::Find<VLK4InterruptIO>(device, VLK4_WidgetType_InterruptIO, 0);
    mpAncExtractor = Steps::Find<VLK4AncExtractorV2Widget>(device, VLK4_WidgetType_AncExtractor, 0);
    mpAncInserter = Steps::Find<VLK4AncInserterV2Widget>(device, VLK4_WidgetType_AncInserter, 0);
    mpLTC = Steps::Find<VLK4LTCIOWidget>(device, VLK4_WidgetType_LTCIO, 0);
    mpAESControl = Steps::Find<VLK4AESControlWidget>(device, VLK4_WidgetType_AESControl, 0);

    if (initialiseHardware)
    {
        status = device->InitializeHardware();
        if (status < 1)
        {
            std::printf("Device Initialize Hardware: FAILED\n");
            return status;
        }
    }
    mInitialized = true;
    if (initialiseHardware)
    {
        disableCaptureBufs();
        disablePlayBufs();
        disableAudioBuf();
    }
    return EKV_STATUS_SUCCESS;
}

void VLK4ZefraQuadSetupUtility::releaseDevice()
{
    Steps::ReleaseCardMemory(mpDevice, mCardMemory);
    if (mpDevice != nullptr)
    {
        mpDevice->Close();
        mFactory.ReleaseDevice(mpDevice);
        mpDevice = nullptr;
    }
    // The blocks went with the device: nothing may reach them through a kept handle.
    for (unsigned n = 0; n < kChannels; n++)
    {
        mpCaptureChannels[n] = nullptr;
        mpPlayChannels[n] = nullptr;
        mpSDIInputs[n] = nullptr;
        mpSDIOutputs[n] = nullptr;
        mpDualLinkInputs[n] = nullptr;
        mpDualLinkOutputs[n] = nullptr;
        mpLUTs[n] = nullptr;
    }
    for (auto*& converter : mpConverters)
    {
        converter = nullptr;
    }
    for (unsigned n = 0; n < kExpansionSlots; n++)
    {
        mpExpansionSlots[n] = nullptr;
        mpScalers[n] = nullptr;
    }
    mpDmaIO = nullptr;
    mpSyncGenerator = nullptr;
    mpAudioBuffer = nullptr;
    mpHDMIOutput = nullptr;
    mpRegisterIO = nullptr;
    mpInterruptIO = nullptr;
    mpAncExtractor = nullptr;
    mpAncInserter = nullptr;
    mpLTC = nullptr;
    mpAESControl = nullptr;
    mInitialized = false;
}

EKVStatus VLK4ZefraQuadSetupUtility::disableCaptureBufs()
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!Steps::AllPresent(mpCaptureChannels, kChannels))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return Steps::SetEnables(mpCaptureChannels, kChannels, false);
}

EKVStatus VLK4ZefraQuadSetupUtility::disablePlayBufs()
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!Steps::AllPresent(mpPlayChannels, kChannels))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return Steps::SetEnables(mpPlayChannels, kChannels, false);
}

EKVStatus VLK4ZefraQuadSetupUtility::disableAudioBuf()
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return Steps::StopAudio(mpDevice, mpAudioBuffer);
}

EKVStatus VLK4ZefraQuadSetupUtility::enableCaptureBufs()
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!Steps::AllPresent(mpCaptureChannels, kChannels))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return Steps::SetEnables(mpCaptureChannels, kChannels, true);
}

EKVStatus VLK4ZefraQuadSetupUtility::enablePlayBufs()
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!Steps::AllPresent(mpPlayChannels, kChannels))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return Steps::SetEnables(mpPlayChannels, kChannels, true);
}

EKVStatus VLK4ZefraQuadSetupUtility::waitForVideoInput(unsigned int milliseconds)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (mpSDIInputs[0] == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    for (auto& flags : mInputFlags)
    {
        for (bool& flag : flags)
        {
            flag = false;
        }
    }
    return Steps::WaitForInput(mpSDIInputs[0], milliseconds, mInputFlags[0]);
}

EKVStatus VLK4ZefraQuadSetupUtility::determineInputConfig(VLK4VideoConfiguration& result, bool)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!Steps::AllPresent(mpSDIInputs, kInputs))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    bool quad = true;
    for (unsigned n = 0; n < kInputs; n++)
    {
        // A fresh record for every read: a failed read must not leave an earlier input's status behind.
        VLK4SDIInputStatus status;
        const EKVStatus read = mpSDIInputs[n]->GetInputStatus(status);
        mInputConfigurations[n] = status.mVideoConfiguration;
        mInputTransports[n] = status.mSDITransport;
        Steps::StoreFlags(mInputFlags[n], status);
        if (n == 0)
        {
            mReferenceStatus = status;
            result = status.mVideoConfiguration;
            if (read < 1 || !status.mHardwareFormatFound)
            {
                return EKV_STATUS_NO_INPUT;
            }
            continue;
        }
        quad = quad && read > 0 && mReferenceStatus.isSame(status);
    }
    if (quad)
    {
        const VLK4VideoFormat format = VLK4VideoFormatInfo::GetQuadFormat(FormatOf(mInputConfigurations[0]));
        for (auto& configuration : mInputConfigurations)
        {
            configuration.SetVideoFormat(format);
        }
        result.SetVideoFormat(format);
    }
    return EKV_STATUS_SUCCESS;
}

bool VLK4ZefraQuadSetupUtility::videoHasChanged()
{
    if (!mInitialized || mpSDIInputs[0] == nullptr)
    {
        return false;
    }
    VLK4SDIInputStatus fresh;
    mpSDIInputs[0]->GetInputStatus(fresh);
    return !fresh.isSame(mReferenceStatus);
}

EKVStatus VLK4ZefraQuadSetupUtility::deviceLock(VLK4ZefraQuadReferenceLock reference,
                                                VLK4VideoConfiguration& configuration,
                                                VLK4SDITransport* transport)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return Steps::LockReference(mpSyncGenerator, configuration, transport, false, reference);
}

std::string VLK4ZefraQuadSetupUtility::getFormatInfo(VLK4VideoFormat format)
{
    return Steps::FormatName(format, cFormatNameBound);
}

std::string VLK4ZefraQuadSetupUtility::getRateInfo(VLK4VideoRate rate)
{
    return Steps::RateName(rate, cRateNameBound);
}

EKVStatus VLK4ZefraQuadSetupUtility::SetEtoE()
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (mpSyncGenerator == nullptr || !Steps::AllPresent(mpSDIInputs, kInputs) ||
        !Steps::AllPresent(mpDualLinkInputs, kInputs) || !Steps::AllPresent(mpDualLinkOutputs, kInputs) ||
        !Steps::AllPresent(mpSDIOutputs, kInputs))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4VideoConfiguration c;
    EKVStatus status = determineInputConfig(c, false);
    if (status < 1)
    {
        return status;
    }
    status = deviceLock(VLK4_ZefraQuadReferenceLock_SDIInput1, c, &mInputTransports[0]);
    if (status < 1)
    {
        return status;
    }
    VLK4SDITransport t = Steps::WorkingTransport(mInputTransports[0], c);
    const unsigned k = Steps::Channels(c);
    const unsigned outputs = k == 4 ? 4 : 1;
    Outcome outcome;
    outcome.Add(Steps::RouteInputLinks(mpDualLinkInputs, c, t, k, Steps::cZefraQuadEtoE));
    for (unsigned n = 0; n < outputs; n++)
    {
        outcome.Add(mpDualLinkOutputs[n]->SetVideoSource(Steps::cDualLinkInputs[n]));
    }
    outcome.Add(Steps::RouteOutputLinks(mpDualLinkOutputs, mpSDIOutputs, c, &t, outputs, false));
    if (mpHDMIOutput != nullptr)
    {
        outcome.Add(mpHDMIOutput->SetSourceConfiguration(&c));
        outcome.Add(mpHDMIOutput->SetVideoSourceA(VLK4_VideoSource_DLOut1LinkA));
    }
    outcome.Add(Steps::EnableOutputAudio(mpSDIOutputs, outputs));
    return outcome.Status();
}

EKVStatus VLK4ZefraQuadSetupUtility::setupCaptureBuffers(VLK4VideoConfiguration configuration,
                                                         VLK4PixelFormat pixelFormat, unsigned int frames,
                                                         VLK4VideoConfiguration& captureConfiguration,
                                                         unsigned int& frameSize)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!Steps::AllPresent(mpCaptureChannels, kChannels))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    Outcome outcome;
    outcome.Add(disableCaptureBufs());
    VLK4FrameBufferConfiguration& buffer = mCaptureBufferConfiguration;
    outcome.Add(buffer.SetDefaultFormat(FormatOf(configuration), pixelFormat));
    unsigned size = 0;
    buffer.GetPictureSize(size);
    frameSize = size;
    unsigned address = 0;
    const EKVStatus status = Steps::AcquireCardMemory(mpDevice, size, frames, address, mCardMemory);
    if (status < 1)
    {
        return status;
    }
    outcome.Add(buffer.SetFrameBufferBaseAddress(address));
    outcome.Add(buffer.SetFrameBufferNumber(0));
    outcome.Add(buffer.SetVideoChannel(VLK4_VideoChannel_1));
    outcome.Add(mpCaptureChannels[0]->SetFrameBufferConfiguration(&buffer));
    outcome.Add(mpCaptureChannels[0]->GetInputVideoConfiguration(&captureConfiguration));
    if (Steps::Channels(configuration) == 4)
    {
        for (unsigned n = 1; n < kChannels; n++)
        {
            outcome.Add(buffer.SetVideoChannel(static_cast<VLK4VideoChannel>(n + 1)));
            outcome.Add(mpCaptureChannels[n]->SetFrameBufferConfiguration(&buffer));
        }
    }
    return outcome.Status();
}

EKVStatus VLK4ZefraQuadSetupUtility::setupPlayBuffers(VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                                                      unsigned int frames,
                                                      VLK4VideoConfiguration& outputConfiguration,
                                                      unsigned int& frameSize)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!Steps::AllPresent(mpPlayChannels, kChannels))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    Outcome outcome;
    outcome.Add(disablePlayBufs());
    VLK4FrameBufferConfiguration& buffer = mPlayBufferConfiguration;
    outcome.Add(buffer.SetDefaultFormat(format, pixelFormat));
    unsigned size = 0;
    buffer.GetPictureSize(size);
    frameSize = size;
    unsigned address = 0;
    const EKVStatus status = Steps::AcquireCardMemory(mpDevice, size, frames, address, mCardMemory);
    if (status < 1)
    {
        return status;
    }
    outcome.Add(buffer.SetFrameBufferBaseAddress(address));
    outcome.Add(buffer.SetFrameBufferNumber(0));
    outcome.Add(mpPlayChannels[0]->SetFrameBufferConfiguration(&buffer));
    outcome.Add(mpPlayChannels[0]->GetOutputVideoConfiguration(&outputConfiguration));
    if (Steps::Channels(outputConfiguration) == 4)
    {
        for (unsigned n = 0; n < kChannels; n++)
        {
            outcome.Add(buffer.SetVideoChannel(static_cast<VLK4VideoChannel>(n + 1)));
            outcome.Add(mpPlayChannels[n]->SetFrameBufferConfiguration(&buffer));
        }
    }
    return outcome.Status();
}

EKVStatus VLK4ZefraQuadSetupUtility::setupInputPath(VLK4VideoConfiguration* input,
                                                    VLK4VideoConfiguration* capture, bool loopThrough,
                                                    VLK4SDITransport* transport)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (input == nullptr || capture == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (!Steps::AllPresent(mpDualLinkInputs, kInputs) || !Steps::AllPresent(mpConverters + 4, 4) ||
        !Steps::AllPresent(mpCaptureChannels, kChannels) || !Steps::AllPresent(mpDualLinkOutputs, kInputs))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4VideoConfiguration& c = *input;
    VLK4SDITransport t = transport != nullptr ? *transport : Steps::WorkingTransport(mInputTransports[0], c);
    const unsigned k = Steps::Channels(c);
    const unsigned count = k == 4 ? 4 : 1;
    Outcome outcome;
    outcome.Add(Steps::RouteInputLinks(mpDualLinkInputs, c, t, k, Steps::cZefraQuadCapture));
    const bool convert = Steps::RGBDiffers(c, *capture);
    for (unsigned n = 0; n < count; n++)
    {
        if (convert)
        {
            outcome.Add(mpConverters[4 + n]->SetColorSpaceConversion(&c, nullptr));
            outcome.Add(mpConverters[4 + n]->SetCSC_InputSelect(Steps::cDualLinkInputs[n]));
        }
        outcome.Add(mpCaptureChannels[n]->SetVideoSource(
            convert ? Steps::cInputConverters[n] : Steps::cDualLinkInputs[n], true));
    }
    if (loopThrough)
    {
        for (unsigned n = 0; n < count; n++)
        {
            outcome.Add(mpDualLinkOutputs[n]->SetVideoSource(Steps::cDualLinkInputs[n]));
        }
    }
    return outcome.Status();
}

EKVStatus VLK4ZefraQuadSetupUtility::setupOutputPath(VLK4VideoConfiguration* output,
                                                     VLK4VideoConfiguration* source,
                                                     VLK4SDITransport* transport)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (output == nullptr || source == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (!Steps::AllPresent(mpConverters, 4) || !Steps::AllPresent(mpDualLinkOutputs, kInputs) ||
        !Steps::AllPresent(mpSDIOutputs, kInputs))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4VideoConfiguration& c = *output;
    const unsigned k = Steps::Channels(c);
    const unsigned count = k == 4 ? 4 : 1;
    const bool convert = Steps::RGBDiffers(c, *source);
    Outcome outcome;
    for (unsigned n = 0; n < count; n++)
    {
        if (convert)
        {
            outcome.Add(mpConverters[n]->SetColorSpaceConversion(source, nullptr));
            outcome.Add(mpConverters[n]->SetCSC_InputSelect(Steps::cPlayChannels[n]));
        }
        outcome.Add(mpDualLinkOutputs[n]->SetVideoSource(convert ? Steps::cOutputConverters[n]
                                                                 : Steps::cPlayChannels[n]));
    }
    VLK4SDITransport t;
    if (transport != nullptr)
    {
        t = *transport;
    }
    else
    {
        t.SetDefaultFormat(FormatOf(c), VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    }
    outcome.Add(Steps::RouteOutputLinks(mpDualLinkOutputs, mpSDIOutputs, c, &t, count, true));
    if (mpHDMIOutput != nullptr)
    {
        outcome.Add(mpHDMIOutput->SetSourceConfiguration(&c));
        outcome.Add(mpHDMIOutput->SetVideoSourceA(VLK4_VideoSource_FrameBuffer1));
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
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return Steps::SetupAudioRing(mpDevice, mpAudioBuffer, format, frames, bytesPerFrame, mCardMemory);
}

EKVStatus VLK4ZefraQuadSetupUtility::insertScalerInOuputPath(VLK4VideoConfiguration* output,
                                                             VLK4VideoConfiguration* source,
                                                             unsigned int slot)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (output == nullptr || source == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (slot >= kExpansionSlots)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (mpExpansionSlots[slot] == nullptr || !Steps::AllPresent(mpConverters, kConverters) ||
        !Steps::AllPresent(mpDualLinkOutputs, kInputs))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return Steps::InsertScalerInOutput(mpExpansionSlots[slot], slot, mpConverters, mpDualLinkOutputs, *output,
                                       *source, cScalerOutputRules, &ConvertColorSpace);
}

EKVStatus VLK4ZefraQuadSetupUtility::insertScalerInInputPath(VLK4VideoConfiguration* input,
                                                             VLK4VideoConfiguration*, unsigned int slot)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (input == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (slot >= kExpansionSlots)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (mpExpansionSlots[slot] == nullptr || !Steps::AllPresent(mpConverters + 4, 4))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return Steps::InsertScalerInInput(mpExpansionSlots[slot], mpConverters, *input, &ConvertColorSpace);
}
