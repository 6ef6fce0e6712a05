#pragma once

#include "vlk4/widgets/VLK4ZefraControlWidget.h"

// The Zefra Rack's control block: the FPGA's System Monitor readings (die temperature and the three
// supplies) with their alarms. The rack's device class does not create it.
class VLK4ZefraRackControlWidget : public VLK4ZefraControlWidget
{
public:
    VLK4ZefraRackControlWidget();

    EKVStatus BuildRegisterIndex() override;

    EKVStatus GetDieTemp(float& degrees) override;
    EKVStatus GetVccInt(float& volts) override;
    EKVStatus GetVccAux(float& volts) override;
    EKVStatus GetVccExt(float& volts) override;
    EKVStatus GetAlarmTemp(bool& alarm) override;
    EKVStatus GetAlarmVccInt(bool& alarm) override;
    EKVStatus GetAlarmVccAux(bool& alarm) override;
    // The block has no alarm of its own for the external supply: the VccInt alarm.
    EKVStatus GetAlarmVccExt(bool& alarm) override;
    // (raw >> 6) x 503.975 / 1024 - 273.15 degrees.
    float DecodeDieTemp(unsigned raw) override;
    // (raw >> 6) / 1024 x 3 volts.
    float DecodeVoltage(unsigned raw) override;
    // The rack's block has no memory PHY status: -2 without touching the device.
    EKVStatus GetC0DDRPhyStatus(bool& ready) override;
    EKVStatus GetC1DDRPhyStatus(bool& ready) override;
    // 80, 78 and 76 degrees.
    EKVStatus GetZefraOvertempShutdownThreshold(float& degrees) override;
    EKVStatus GetZefraOvertempAlarmUpperThreshold(float& degrees) override;
    EKVStatus GetZefraOvertempAlarmLowerThreshold(float& degrees) override;

private:
    EKVStatus ReadVoltage(const Field& field, float& volts);
};
