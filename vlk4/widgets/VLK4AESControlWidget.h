#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <cstdint>

// The channel pair sent to the monitor output: 1 is pair 1-2, 8 is pair 15-16.
enum VLK4AESMonitorChannel : uint32_t
{
    VLK4_AESMonitorChannel_1_2 = 1,
    VLK4_AESMonitorChannel_3_4 = 2,
    VLK4_AESMonitorChannel_5_6 = 3,
    VLK4_AESMonitorChannel_7_8 = 4,
    VLK4_AESMonitorChannel_9_10 = 5,
    VLK4_AESMonitorChannel_11_12 = 6,
    VLK4_AESMonitorChannel_13_14 = 7,
    VLK4_AESMonitorChannel_15_16 = 8,
};

// The AES audio ports: resets the AES output, disables its sample-rate conversion, loops the input back,
// switches a test tone onto the output, picks the pair the monitor output carries and reports which input
// pairs are locked. Every change of loopback or tone is followed by a pulse of the output reset.
class VLK4AESControlWidget : public VLK4FeatureWidget
{
public:
    VLK4AESControlWidget();
    ~VLK4AESControlWidget() override;

    // -12 without the video or virtual register base or for an instance the block feature lacks. Touches
    // no register.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // Pulses the output reset.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // The reset bit to 1 and, when that succeeded, back to 0.
    virtual EKVStatus ResetOutput();
    virtual EKVStatus SetAudioOuputReset(bool reset);
    virtual EKVStatus GetAudioOuputReset(bool& reset);
    virtual EKVStatus SetRateConvertDisable(bool disable);
    virtual EKVStatus GetRateConvertDisable(bool& disable);
    virtual EKVStatus SetAESLoopbackEnable(bool enable);
    virtual EKVStatus GetAESLoopbackEnable(bool& enable);
    virtual EKVStatus SetAESToneEnable(bool enable);
    virtual EKVStatus GetAESToneEnable(bool& enable);
    // The eight input pairs' lock bits.
    virtual EKVStatus GetAESInputStatus(unsigned& status);
    // -2 outside 1 to 8, without a write.
    virtual EKVStatus SetAESMonitorChannel(VLK4AESMonitorChannel channel);
    virtual EKVStatus GetAESMonitorChannel(VLK4AESMonitorChannel& channel);

private:
    EKVStatus ReadField(unsigned shift, unsigned width, unsigned& value);
    EKVStatus WriteField(unsigned shift, unsigned width, unsigned value);
    EKVStatus ReadFlag(unsigned shift, bool& value);
    // Writes the bit, then pulses the output reset after a good write.
    EKVStatus WriteAndReset(unsigned shift, bool value);

    uint32_t mRegisterBase;
};
