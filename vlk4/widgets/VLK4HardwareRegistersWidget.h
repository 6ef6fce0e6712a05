#pragma once

#include "vlk4/device/VLK4RegisterSync.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4HardwareRegistersLEDControl.h"
#include "vlk4/widgets/VLK4HardwareRegistersLEDID.h"
#include "vlk4/widgets/VLK4HardwareRegistersProgressiveMode.h"

// The board status block of the older devices: the register strobe (synchronisation) mode and
// progressive flag, three debug LEDs within a 32-bit debug output word whose bits are also ping bits,
// a debug input word, the field counters of the two video processors and the FPGA bit-file version.
// Register failures are returned unchanged.
class VLK4HardwareRegistersWidget : public VLK4FeatureWidget
{
public:
    EKVStatus BuildRegisterIndex() override;
    VLK4HardwareRegistersWidget();

    virtual EKVStatus SetProgressiveMode(VLK4HardwareRegistersProgressiveMode mode);
    // A read that does not return 2 gives the unknown mode and the read's status.
    virtual EKVStatus GetProgressiveMode(VLK4HardwareRegistersProgressiveMode& mode);
    // LED 1 and 2 are bits 1 and 2 of the debug output, any other id bit 0.
    virtual EKVStatus SetLED(VLK4HardwareRegistersLEDID led, VLK4HardwareRegistersLEDControl control);
    // A read that does not return 2 gives the unknown state and the read's status.
    virtual EKVStatus GetLED(VLK4HardwareRegistersLEDID led, VLK4HardwareRegistersLEDControl& control);
    // Bits 0 to 31 of the debug output; -4 above, nothing touched.
    virtual EKVStatus SetPing(unsigned char bit, bool on);
    virtual EKVStatus GetPing(unsigned char bit, bool& on);
    virtual EKVStatus TogglePing(unsigned char bit);
    virtual EKVStatus GetDebugData(unsigned& data);
    virtual EKVStatus GetVP1InputFieldCounter(unsigned char& count);
    virtual EKVStatus GetVP1OutputFieldCounter(unsigned char& count);
    virtual EKVStatus GetVP2InputFieldCounter(unsigned char& count);
    virtual EKVStatus GetVP2OutputFieldCounter(unsigned char& count);
    virtual EKVStatus GetFpgaBitfileVersion(unsigned char& major, unsigned char& minor,
                                            unsigned char& revision);
    // Field sync strobes at the next field, immediate sync at once, any other mode at the next frame.
    virtual EKVStatus SetRegisterSync(VLK4RegisterSync sync);
    // A strobe mode the block does not set reads as no sync; a read that does not return 2 gives no sync
    // and the read's status.
    virtual EKVStatus GetRegisterSync(VLK4RegisterSync& sync);

private:
    EKVStatus ReadByte(unsigned shift, unsigned char& value);
};
