#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4SensorVerticalResolution.h"

class VLK4InterruptControlWidget;

// The receiver of the camera sensor's serial link: it re-aligns the link (three attempts at most),
// counts link errors, triggers a frame every frame period, selects the sensor's readout and how its
// low-order bits are used. It owns the interrupt-control block that raises the sensor's line interrupt
// where the device has one.
class VLK4SensorReceiverWidget : public VLK4FeatureWidget
{
public:
    VLK4SensorReceiverWidget();
    ~VLK4SensorReceiverWidget() override;

    VLK4SensorReceiverWidget(const VLK4SensorReceiverWidget&) = delete;
    VLK4SensorReceiverWidget& operator=(const VLK4SensorReceiverWidget&) = delete;

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // -2 without an interrupt-control block.
    virtual EKVStatus GetInterruptControlIndex(unsigned long& index);

    EKVStatus SetConfiguration(const VLK4VideoConfiguration& configuration);
    EKVStatus GetConfiguration(VLK4VideoConfiguration& configuration);
    // Re-aligns the link, three attempts at most, each reported on the standard error stream when it
    // fails; -5 when the link did not lock or kept counting errors after the third.
    EKVStatus Reset(VLK4_SensorVerticalResolution resolution);

    EKVStatus SetFrameTriggerCount(unsigned clocks);
    EKVStatus GetFrameTriggerCount(unsigned& clocks);
    EKVStatus SetFrameOffsetCount(unsigned clocks);
    EKVStatus GetFrameOffsetCount(unsigned& clocks);
    EKVStatus ClearErrorCount();
    EKVStatus GetErrorCount(unsigned& count);
    EKVStatus GetAlignerStatus(unsigned& status);
    EKVStatus SetLSBDataEnable(unsigned enable);
    EKVStatus GetLSBDataEnable(unsigned& enable);
    EKVStatus SetLSBDitherEnable(unsigned enable);
    EKVStatus GetLSBDitherEnable(unsigned& enable);
    EKVStatus SetDitherBitShift(unsigned shift);
    EKVStatus GetDitherBitShift(unsigned& shift);
    EKVStatus SetDataBitShift(unsigned shift);
    EKVStatus GetDataBitShift(unsigned& shift);
    EKVStatus SetColorModeEnable(bool enable);
    EKVStatus GetColorModeEnable(bool& enable);
    EKVStatus SetColorModeData(unsigned data);
    EKVStatus GetColorModeData(unsigned& data);

private:
    // One look at the link after the error count is cleared.
    EKVStatus Settle(unsigned& errors, unsigned& aligners);

    VLK4VideoConfiguration mConfiguration;
    bool mInterruptEnable;
    VLK4InterruptControlWidget* mpInterruptControl;
    unsigned mLineOffset;
};
