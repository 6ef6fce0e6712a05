#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4DeviceFactory.h"

class VLK4AESControlWidget;
class VLK4AncExtractorV2Widget;
class VLK4AncInserterV2Widget;
class VLK4AudioBufferWidget;
class VLK4BayerFramerWidget;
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

    // Closes and releases the open device, if any; the utility is no longer initialised.
    void releaseDevice();

protected:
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
    VLK4VideoConfiguration mInputConfigurations[kInputs];
    // Per SDI input: receiver locked, format recognised, VPID A present, VPID agreed.
    bool mInputFlags[kInputs][kInputFlags];
    bool mQuadInput;
    VLK4DeviceFactory mFactory;
    bool mInitialized;
    EKVLock mLock;
};
