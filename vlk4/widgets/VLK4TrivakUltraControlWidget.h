#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The Trivak Ultra's board status and control block: the PCIe link, the FPGA's die temperature and
// supplies with their alarms (the FPGA's system monitor, whose 10-bit readings sit in bits 15-6 of each
// 16-bit field), the expansion FIFO flags, the firmware revision and the device DNA. The host keeps the
// board's hardware-initialised flag and the build dates and times of the expansion FPGAs' firmware in
// its virtual registers. Getters store only when their read succeeds.
class VLK4TrivakUltraControlWidget : public VLK4FeatureWidget
{
public:
    VLK4TrivakUltraControlWidget();

    // -12 only when the instance has neither a hardware nor a virtual place.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // Reads the PCIe link and reports it to the debug log.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // Generation 2 or 1; lanes 1, 2, 4 or 8, and 0 for any other width.
    EKVStatus GetPCIInfo(unsigned& generation, unsigned& lanes);
    // Degrees Celsius.
    EKVStatus GetDieTemp(float& degrees);
    // Volts.
    EKVStatus GetVccInt(float& volts);
    EKVStatus GetVccAux(float& volts);
    EKVStatus GetVccExt(float& volts);
    // The system monitor's transfer functions on a raw 16-bit field.
    float DecodeDieTemp(unsigned raw);
    float DecodeVoltage(unsigned raw);
    // Any of the alarm bits 3 to 6 of the hardware status.
    EKVStatus GetAlarmState(bool& alarm);
    EKVStatus GetAlarmTemp(bool& alarm);
    EKVStatus GetAlarmVccInt(bool& alarm);
    EKVStatus GetAlarmVccAux(bool& alarm);
    // The hardware has no alarm of its own for the external supply: this is the VccInt alarm.
    EKVStatus GetAlarmVccExt(bool& alarm);
    // The audio and video expansion FIFOs.
    EKVStatus GetSPI1FIFOEmpty(bool& empty);
    EKVStatus GetSPI2FIFOEmpty(bool& empty);

    // The firmware revision; 0 when the read fails.
    EKVStatus GetFirmwareVersion(unsigned& version);
    EKVStatus SetHardwareInitialized(bool initialized);
    EKVStatus GetHardwareInitialized(bool& initialized);
    // The high word first, then the low word.
    EKVStatus GetDeviceDNA(unsigned& high, unsigned& low);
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
    EKVStatus ReadRegister(unsigned offset, unsigned mask, unsigned shift, unsigned& value);
    EKVStatus ReadFlag(unsigned offset, unsigned mask, bool& set);
    EKVStatus ReadVirtual(unsigned offset, unsigned& value);
    EKVStatus WriteVirtual(unsigned offset, unsigned value);
    EKVStatus ReadFeatureRegister(_VLK4Feature feature, unsigned& value);
};
