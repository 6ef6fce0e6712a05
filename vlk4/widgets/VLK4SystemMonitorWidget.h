#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The FPGA's on-chip System Monitor: raw die-temperature and supply readings and its four alarms. Each
// getter gives its output only when the read succeeds and returns the read's status.
class VLK4SystemMonitorWidget : public VLK4FeatureWidget
{
public:
    EKVStatus BuildRegisterIndex() override;
    VLK4SystemMonitorWidget();

    virtual EKVStatus GetDieTemp(short& raw);
    virtual EKVStatus GetInternalVcc(short& raw);
    virtual EKVStatus GetAuxVcc(short& raw);
    virtual EKVStatus GetExternalVcc(short& raw);
    virtual EKVStatus GetOvertempAlarm(bool& alarm);
    virtual EKVStatus GetVccAuxAlarm(bool& alarm);
    virtual EKVStatus GetVccInternalAlarm(bool& alarm);
    virtual EKVStatus GetUserOvertempAlarm(bool& alarm);

private:
    EKVStatus ReadReading(unsigned word, unsigned shift, short& raw);
    EKVStatus ReadAlarm(unsigned bit, bool& alarm);
};
