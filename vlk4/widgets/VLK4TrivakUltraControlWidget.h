#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The Trivak Ultra's board status and control block. The host keeps the board's hardware-initialised
// flag and the build dates and times of the expansion FPGAs' firmware in its virtual registers. The
// status, PCIe link and monitor operations come with the block's full build-out.
class VLK4TrivakUltraControlWidget : public VLK4FeatureWidget
{
public:
    VLK4TrivakUltraControlWidget();

    // -12 only when the instance has neither a hardware nor a virtual place.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // The firmware revision; 0 when the read fails.
    EKVStatus GetFirmwareVersion(unsigned& version);
    EKVStatus SetHardwareInitialized(bool initialized);
    EKVStatus GetHardwareInitialized(bool& initialized);
    // The register the features name; -2 when the feature gives 0 or the read fails.
    EKVStatus GetAEFirmwareVersion(unsigned& version);
    EKVStatus GetVEFirmwareVersion(unsigned& version);
    EKVStatus SetAEFirmwareDate(unsigned date);
    EKVStatus GetAEFirmwareDate(unsigned& date);
    EKVStatus SetAEFirmwareTime(unsigned time);
    EKVStatus GetAEFirmwareTime(unsigned& time);
    EKVStatus SetVEFirmwareDate(unsigned date);
    EKVStatus GetVEFirmwareDate(unsigned& date);
    EKVStatus SetVEFirmwareTime(unsigned time);
    EKVStatus GetVEFirmwareTime(unsigned& time);

private:
    EKVStatus ReadVirtual(unsigned offset, unsigned& value);
    EKVStatus WriteVirtual(unsigned offset, unsigned value);
    EKVStatus ReadFeatureRegister(_VLK4Feature feature, unsigned& value);
};
