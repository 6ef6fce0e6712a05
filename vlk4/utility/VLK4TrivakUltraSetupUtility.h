#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "vlk4/common/VLK4FrameBufferConfiguration.h"
#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/utility/VLK4TrivakUltraReferenceLock.h"
#include "vlk4/widgets/VLK4BayerFramerWidget.h"
#include "vlk4/widgets/VLK4DeBayerColorPhase.h"
#include "vlk4/widgets/VLK4SDIInputStatus.h"

#include <string>
#include <vector>

class VLK4AESControlWidget;
class VLK4AncExtractorV2Widget;
class VLK4AncInserterV2Widget;
class VLK4AudioBufferWidget;
class VLK4CSCWidget;
class VLK4DeBayerV2Widget;
class VLK4Device;
class VLK4DmaIO;
class VLK4DualLinkInWidget;
class VLK4DualLinkOutWidget;
class VLK4ExpansionSlotWidget;
class VLK4FrameBufferCaptureWidget;
class VLK4FrameBufferPlayWidget;
class VLK4HDMI4kOutTuWidget;
class VLK4InterruptIO;
class VLK4LTCIOWidget;
class VLK4LUT1DWidget;
class VLK4RegisterIO;
class VLK4SDIInputWidget;
class VLK4SDIOutputWidget;
class VLK4Scaler4kWidget;
class VLK4SyncGeneratorWidget;
class VLK4TUDeinterlacerWidget;

// Opens one Trivak Ultra and sets up whole signal paths on it through its blocks. The block handles are
// borrowed from the device, which owns the blocks; they are used only while a device is open.
//
// Operations that need the device return -107 until initializeDevice succeeded. An operation that needs a
// block the device lacks returns -16 and touches nothing. A path keeps applying its steps after a block
// refuses one and returns the first refusal.
class VLK4TrivakUltraSetupUtility
{
public:
    static constexpr unsigned kCaptureChannels = 4;
    static constexpr unsigned kPlayChannels = 6;
    static constexpr unsigned kExpansionSlots = 2;
    static constexpr unsigned kConverters = 8;
    static constexpr unsigned kInputs = 4;
    static constexpr unsigned kInputFlags = 4;

    VLK4TrivakUltraSetupUtility();
    ~VLK4TrivakUltraSetupUtility();

    VLK4TrivakUltraSetupUtility(const VLK4TrivakUltraSetupUtility&) = delete;
    VLK4TrivakUltraSetupUtility& operator=(const VLK4TrivakUltraSetupUtility&) = delete;

    // Opens the device at that index and finds its blocks; with initialiseHardware, initialises the board
    // and stops every buffer. Whatever was open before is released first.
    EKVStatus initializeDevice(unsigned int index, bool initialiseHardware);
    // Closes and releases the open device, if any, returning the card memory the utility took; the
    // utility is no longer initialised.
    void releaseDevice();

    EKVStatus disableCaptureBufs();
    EKVStatus disablePlayBufs();
    EKVStatus disableAudioBuf();
    EKVStatus disableANCBuf();
    // -4 for more channels than there are.
    EKVStatus enableCaptureBufs(unsigned int channels);
    EKVStatus enablePlayBufs(unsigned int channels);

    // Polls SDI input 1 every 50 ms until it is locked with a recognised format; -3 after the time-out.
    EKVStatus waitForVideoInput(unsigned int milliseconds);
    // Reads all four inputs; four identical ones carry one quad picture, whose format every input
    // configuration and the result then take. -19 when input 1 gives no status or an unknown format
    // (the result then holds input 1's configuration). The flag has no effect.
    EKVStatus determineInputConfig(VLK4VideoConfiguration& result, bool flag);
    bool videoHasChanged();
    EKVStatus deviceLock(VLK4TrivakUltraReferenceLock reference, VLK4VideoConfiguration& configuration,
                         bool eToE, VLK4SDITransport* transport);

    std::string getFormatInfo(VLK4VideoFormat format);
    std::string getRateInfo(VLK4VideoRate rate);

    EKVStatus SetEtoE();
    EKVStatus setupCaptureBuffers(VLK4VideoConfiguration configuration, VLK4PixelFormat pixelFormat,
                                  unsigned int frames, VLK4VideoConfiguration& captureConfiguration,
                                  unsigned int& frameSize);
    EKVStatus setupPlayBuffers(VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                               VLK4SDITransport* transport, unsigned int frames,
                               VLK4VideoConfiguration& outputConfiguration, unsigned int& frameSize);
    VLK4VideoFormat getHDMIQuadFormat(VLK4VideoFormat format);
    EKVStatus setupInputPath(VLK4VideoConfiguration* input, VLK4VideoConfiguration* capture, bool loopThrough,
                             VLK4SDITransport* transport);
    // The pixel format has no effect.
    EKVStatus setupHDMIQuad(VLK4VideoFormat format, VLK4PixelFormat pixelFormat);
    EKVStatus setupHDMI(VLK4VideoConfiguration& configuration);
    EKVStatus setupOutputPath(VLK4VideoConfiguration* output, VLK4VideoConfiguration* source,
                              VLK4SDITransport* transport);
    EKVStatus setAllOutputs(VLK4VideoConfiguration* configuration, VLK4SDITransport* transport);
    EKVStatus setupAudioBuffers(VLK4VideoFormat format, unsigned int frames, unsigned int& bytesPerFrame);
    EKVStatus insertScalerInOuputPath(VLK4VideoConfiguration* output, VLK4VideoConfiguration* source,
                                      unsigned int slot);
    EKVStatus insertScalerInInputPath(VLK4VideoConfiguration* input, VLK4VideoConfiguration* capture,
                                      unsigned int slot);
    // 2 for a generation 2 link of 8 lanes, else -2.
    EKVStatus validatePCIBus(unsigned int& generation, unsigned int& lanes);
    EKVStatus routeFramerInput();
    EKVStatus routeDeBayerOutput(bool toOutputs);
    EKVStatus congfigureBayerFramer(VLK4VideoConfiguration* configuration, VLK4BayerFramerMode mode);
    EKVStatus configureDeBayer(VLK4FrameBufferConfiguration* configuration, bool crop,
                               VLK4DeBayerColorPhase phase);
    EKVStatus SetupRAWPlay(VLK4VideoFormat format, VLK4PixelFormat pixelFormat, VLK4VideoFormat outputFormat,
                           VLK4SDITransport* transport, unsigned int frames, bool rgbOutput, bool deBayerFlag,
                           VLK4VideoConfiguration& outputConfiguration, unsigned int& frameSize,
                           VLK4DeBayerColorPhase phase);
    EKVStatus SetupRAWCapture(unsigned int mode, VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                              unsigned int frames, VLK4BayerFramerMode framerMode,
                              VLK4VideoConfiguration& captureConfiguration, unsigned int& frameSize);
    EKVStatus SetupHSRAWCapture(VLK4VideoFormat format, unsigned int frames, VLK4VideoConfiguration* link,
                                VLK4SDITransport* transport, VLK4VideoConfiguration& captureConfiguration,
                                unsigned int& frameSize);

protected:
    friend class VLK4SetupUtilitySteps;

    // Video channels 1 and 2 of the configuration to capture channels 2 and 3: the second picture of a
    // pair of framers or links.
    EKVStatus SecondPairOfChannels(VLK4FrameBufferConfiguration& configuration);
    // Playback channels 4 and 5 carry the two halves of the 4K HDMI picture of a quad format.
    EKVStatus SetupHDMIChannels(VLK4VideoFormat format, VLK4PixelFormat pixelFormat, unsigned address);

    VLK4Device* mpDevice;
    VLK4FrameBufferCaptureWidget* mpCaptureChannels[kCaptureChannels];
    VLK4FrameBufferPlayWidget* mpPlayChannels[kPlayChannels];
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
    VLK4TUDeinterlacerWidget* mpDeinterlacer;
    VLK4HDMI4kOutTuWidget* mpHDMIOutput;
    VLK4AncInserterV2Widget* mpAncInserter;
    VLK4AncExtractorV2Widget* mpAncExtractor;
    VLK4AESControlWidget* mpAESControl;
    VLK4LTCIOWidget* mpLTC;
    VLK4RegisterIO* mpRegisterIO;
    VLK4InterruptIO* mpInterruptIO[kInputs];
    VLK4DmaIO* mpDmaIO;
    VLK4BayerFramerWidget* mpBayerFramers[kExpansionSlots];
    VLK4DeBayerV2Widget* mpDeBayers[kInputs];
    VLK4SDIInputStatus mInputStatus[kInputs];
    VLK4VideoConfiguration mInputConfigurations[kInputs];
    VLK4SDITransport mInputTransports[kInputs];
    VLK4FrameBufferConfiguration mCaptureBufferConfiguration;
    VLK4FrameBufferConfiguration mPlayBufferConfiguration;
    // Per SDI input: receiver locked, format recognised, VPID A present, VPID agreed.
    bool mInputFlags[kInputs][kInputFlags];
    bool mQuadInput;
    VLK4DeviceFactory mFactory;
    bool mInitialized;
    EKVLock mLock;
    // Card memory taken by the capture, playback and audio set-ups: each set-up gives back its own before
    // it takes more, and releasing the device gives back all of it.
    std::vector<unsigned> mCaptureMemory;
    std::vector<unsigned> mPlayMemory;
    std::vector<unsigned> mAudioMemory;
};
