#pragma once

#include "vlk4/device/VLK4FeatureTable.h"
#include "vlk4/widgets/VLK4Widget.h"

// The common start of the blocks that the product classes create: finding the block's registers from the
// device's features. Each block class below names its block feature and how its registers are placed;
// its own operations are added when that block is built out:
//   VLK4AESControlWidget, VLK4AncExtractorV2Widget, VLK4AncInserterV2Widget, VLK4AnalogComponentInWidget,
//   VLK4AnalogComponentOutWidget, VLK4AudioBufferWidget, VLK4BayerFramerWidget, VLK4C763Widget,
//   VLK4CSCWidget, VLK4ConfigFPGAWidget, VLK4DeBayerWidget, VLK4DeBayerV2Widget, VLK4DualLinkInWidget,
//   VLK4DualLinkOutWidget, VLK4ExpansionSlotWidget, VLK4FastPreviewWidget, VLK4FrameBufferCaptureWidget,
//   VLK4FrameBufferPlayWidget, VLK4HDMI4kOutExpWidget, VLK4HDMI4kOutTuWidget, VLK4HDMI4kOutV2Widget,
//   VLK4HDMIInWidget, VLK4HDMIOutWidget, VLK4HardwareRegistersWidget, VLK4HistogramWidget,
//   VLK4InterruptControlWidget, VLK4LTCIOWidget, VLK4LUT1DMasterWidget (virtual registers),
//   VLK4LUT1DWidget, VLK4NwlControlWidget (absolute, at NwlRegisterBase), VLK4PMBusWidget,
//   VLK4PanelDisplayWidget, VLK4PemtoBootWidget (local bus, CS3RegisterBase), VLK4PemtoControlWidget,
//   VLK4ProResDecoderWidget, VLK4ProResEncoderWidget, VLK4PtoIConverterWidget, VLK4RawCalibrationWidget,
//   VLK4Scaler4k2kWidget, VLK4Scaler4kWidget, VLK4SensorReceiverWidget, VLK4SequencerWidget (virtual
//   registers), VLK4SimpleKeyerWidget, VLK4SyncGeneratorV3Widget, VLK4SyncGeneratorWidget,
//   VLK4TUDeinterlacerWidget (through VLK4C763IfWidget), VLK4TestSignalWidget, VLK4TimeCodeBurnWidget,
//   VLK4TimeCodeGenWidget (virtual registers), VLK4TrivakUltraControlWidget, VLK4UFCWidget,
//   VLK4VideoInterruptWidget, VLK4ZefraQuadBootWidget (CS3RegisterBase), VLK4ZefraQuadControlWidget,
//   VLK4ZefraRackBootWidget (CS3RegisterBase).
// The Dravine's, Kelpo's and Oskel's blocks likewise, VLK4DolbyWidget at BootFPGAWidget + DolbyWidget.
class VLK4FeatureWidget : public VLK4Widget
{
public:
    static constexpr _VLK4Feature cNoFeature = static_cast<_VLK4Feature>(0);

    // Where the block feature's value counts from.
    enum class Placement
    {
        Video,    // VideoRegisterBase + feature[instance]
        Virtual,  // VirtualRegisterBase + feature[instance]
        CS3,      // CS3RegisterBase + feature[instance] (the local bus window)
        Absolute, // the feature's own value
        BootFPGA, // BootFPGAWidget + feature[instance] (a block inside the boot FPGA, on the local bus)
    };

    VLK4FeatureWidget(_VLK4Feature blockFeature, Placement placement, _VLK4Feature virtualFeature);

    // The base's Initialize, then the register base from the features: -12 when the block feature,
    // its instance or the base it counts from is absent. The virtual registers are optional: a device
    // whose table does not place them keeps 0, unless the block needs them: then -6 without the virtual
    // feature's value for the instance, -12 without VirtualRegisterBase.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    unsigned long GetVirtualRegisterOffset() const;

protected:
    // Called by the constructor of a block that keeps its state in its virtual registers: without the
    // virtual feature's value for the instance, or without the base it counts from, its "virtual" words
    // would land on the hardware's registers from 0 on, so Initialize refuses the block (-6, -12) before
    // anything is written.
    void NeedVirtualRegisters();

    bool mVirtualRequired = false;
    const _VLK4Feature mBlockFeature;
    const Placement mPlacement;
    const _VLK4Feature mVirtualFeature;
    unsigned long mVirtualRegisterOffset;
};
