#pragma once

#include "vlk4/common/VLK4FrameBufferConfiguration.h"
#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/utility/VLK4ZefraQuadReferenceLock.h"
#include "vlk4/widgets/VLK4SDIInputStatus.h"

#include <string>
#include <vector>

class VLK4AESControlWidget;
class VLK4AncExtractorV2Widget;
class VLK4AncInserterV2Widget;
class VLK4AudioBufferWidget;
class VLK4CSCWidget;
class VLK4Device;
class VLK4DmaIO;
class VLK4DualLinkInWidget;
class VLK4DualLinkOutWidget;
class VLK4ExpansionSlotWidget;
class VLK4FrameBufferCaptureWidget;
class VLK4FrameBufferPlayWidget;
class VLK4HDMI4kOutWidget;
class VLK4InterruptIO;
class VLK4LTCIOWidget;
class VLK4LUT1DWidget;
class VLK4RegisterIO;
class VLK4SDIInputWidget;
class VLK4SDIOutputWidget;
class VLK4Scaler4kWidget;
class VLK4SyncGeneratorWidget;

// Opens one Zefra Quad and sets up its pass-through, buffers, input and output paths, audio rings and
// scaler insertion through its blocks, as the Trivak Ultra's utility does for that board. The HDMI steps
// run only on a device whose HDMI output is of the first 4K generation; the Zefra Quad's own is not, so
// they are skipped there.
//
// Operations that need the device return -107 until initializeDevice succeeded; one that needs a block
// the device lacks returns -16 and touches nothing; a path keeps applying its steps after a block refuses
// one and returns the first refusal.
class VLK4ZefraQuadSetupUtility
{
public:
    static constexpr unsigned kChannels = 4;
    static constexpr unsigned kExpansionSlots = 2;
    static constexpr unsigned kConverters = 8;
    static constexpr unsigned kInputs = 4;
    static constexpr unsigned kInputFlags = 4;

    VLK4ZefraQuadSetupUtility();
    ~VLK4ZefraQuadSetupUtility();

    VLK4ZefraQuadSetupUtility(const VLK4ZefraQuadSetupUtility&) = delete;
    VLK4ZefraQuadSetupUtility& operator=(const VLK4ZefraQuadSetupUtility&) = delete;

    EKVStatus initializeDevice(unsigned int index, bool initialiseHardware);
    void releaseDevice();

    EKVStatus disableCaptureBufs();
    EKVStatus disablePlayBufs();
    EKVStatus disableAudioBuf();
    EKVStatus enableCaptureBufs();
    EKVStatus enablePlayBufs();

    EKVStatus waitForVideoInput(unsigned int milliseconds);
    // The flag has no effect.
    EKVStatus determineInputConfig(VLK4VideoConfiguration& result, bool flag);
    bool videoHasChanged();
    EKVStatus deviceLock(VLK4ZefraQuadReferenceLock reference, VLK4VideoConfiguration& configuration,
                         VLK4SDITransport* transport);

    std::string getFormatInfo(VLK4VideoFormat format);
    std::string getRateInfo(VLK4VideoRate rate);

    EKVStatus SetEtoE();
    EKVStatus setupCaptureBuffers(VLK4VideoConfiguration configuration, VLK4PixelFormat pixelFormat,
                                  unsigned int frames, VLK4VideoConfiguration& captureConfiguration,
                                  unsigned int& frameSize);
    EKVStatus setupPlayBuffers(VLK4VideoFormat format, VLK4PixelFormat pixelFormat, unsigned int frames,
                               VLK4VideoConfiguration& outputConfiguration, unsigned int& frameSize);
    EKVStatus setupInputPath(VLK4VideoConfiguration* input, VLK4VideoConfiguration* capture, bool loopThrough,
                             VLK4SDITransport* transport);
    EKVStatus setupOutputPath(VLK4VideoConfiguration* output, VLK4VideoConfiguration* source,
                              VLK4SDITransport* transport);
    EKVStatus setAllOutputs(VLK4VideoFormat format);
    EKVStatus setupAudioBuffers(VLK4VideoFormat format, unsigned int frames, unsigned int& bytesPerFrame);
    EKVStatus insertScalerInOuputPath(VLK4VideoConfiguration* output, VLK4VideoConfiguration* source,
                                      unsigned int slot);
    EKVStatus insertScalerInInputPath(VLK4VideoConfiguration* input, VLK4VideoConfiguration* capture,
                                      unsigned int slot);

protected:
    friend class VLK4SetupUtilitySteps;

    VLK4Device* mpDevice;
    VLK4FrameBufferCaptureWidget* mpCaptureChannels[kChannels];
    VLK4FrameBufferPlayWidget* mpPlayChannels[kChannels];
    VLK4AudioBufferWidget* mpAudioBuffer;
    VLK4ExpansionSlotWidget* mpExpansionSlots[kExpansionSlots];
    VLK4Scaler4kWidget* mpScalers[kExpansionSlots];
    VLK4SyncGeneratorWidget* mpSyncGenerator;
    VLK4CSCWidget* mpConverters[kConverters];
    VLK4SDIInputWidget* mpSDIInputs[kInputs];
    VLK4SDIOutputWidget* mpSDIOutputs[kInputs];
    VLK4DualLinkInWidget* mpDualLinkInputs[kInputs];
    VLK4DualLinkOutWidget* mpDualLinkOutputs[kInputs];
    VLK4LUT1DWidget* mpLUTs[kInputs];
    VLK4HDMI4kOutWidget* mpHDMIOutput;
    VLK4AncInserterV2Widget* mpAncInserter;
    VLK4AncExtractorV2Widget* mpAncExtractor;
    VLK4AESControlWidget* mpAESControl;
    VLK4LTCIOWidget* mpLTC;
    VLK4RegisterIO* mpRegisterIO;
    VLK4InterruptIO* mpInterruptIO;
    VLK4DmaIO* mpDmaIO;
    VLK4VideoConfiguration mInputConfigurations[kInputs];
    VLK4SDITransport mInputTransports[kInputs];
    VLK4FrameBufferConfiguration mCaptureBufferConfiguration;
    VLK4FrameBufferConfiguration mPlayBufferConfiguration;
    // Per SDI input: receiver locked, format recognised, VPID A present, VPID agreed.
    bool mInputFlags[kInputs][kInputFlags];
    // The last status of SDI input 1.
    VLK4SDIInputStatus mReferenceStatus;
    VLK4DeviceFactory mFactory;
    bool mInitialized;
    // Card memory taken by the capture, playback and audio set-ups: each set-up gives back its own before
    // it takes more, and releasing the device gives back all of it.
    std::vector<unsigned> mCaptureMemory;
    std::vector<unsigned> mPlayMemory;
    std::vector<unsigned> mAudioMemory;
};
