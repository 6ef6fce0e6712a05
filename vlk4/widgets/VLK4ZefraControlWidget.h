#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The control block of the main FPGA of the Zefra recorders and the Pemto camera body: the FPGA's die
// temperature and supply readings with their alarms, the memory PHY status and the over-temperature
// thresholds. Each board's block implements the operations as its hardware has them.
class VLK4ZefraControlWidget : public VLK4FeatureWidget
{
public:
    virtual EKVStatus GetDieTemp(float& degrees) = 0;
    virtual EKVStatus GetVccInt(float& volts) = 0;
    virtual EKVStatus GetVccAux(float& volts) = 0;
    virtual EKVStatus GetVccExt(float& volts) = 0;
    virtual EKVStatus GetAlarmTemp(bool& alarm) = 0;
    virtual EKVStatus GetAlarmVccInt(bool& alarm) = 0;
    virtual EKVStatus GetAlarmVccAux(bool& alarm) = 0;
    virtual EKVStatus GetAlarmVccExt(bool& alarm) = 0;
    virtual float DecodeDieTemp(unsigned raw) = 0;
    virtual float DecodeVoltage(unsigned raw) = 0;
    virtual EKVStatus GetC0DDRPhyStatus(bool& ready) = 0;
    virtual EKVStatus GetC1DDRPhyStatus(bool& ready) = 0;
    virtual EKVStatus GetZefraOvertempShutdownThreshold(float& degrees) = 0;
    virtual EKVStatus GetZefraOvertempAlarmUpperThreshold(float& degrees) = 0;
    virtual EKVStatus GetZefraOvertempAlarmLowerThreshold(float& degrees) = 0;

protected:
    // A bit field of a control register: word offset from the block's base, lowest bit and width.
    struct Field
    {
        unsigned word;
        unsigned shift;
        unsigned width;
    };

    static constexpr Field cLANCStartStop = {5, 0, 16};
    static constexpr Field cC0DDRPhy = {6, 0, 1};
    static constexpr Field cC1DDRPhy = {6, 1, 1};
    static constexpr Field cLANCRecording = {7, 0, 2};
    static constexpr Field cDieTemp = {11, 0, 16};
    static constexpr Field cVccInt = {11, 16, 16};
    static constexpr Field cVccAux = {12, 0, 16};
    static constexpr Field cVccExt = {12, 16, 16};
    // The Zefra Quad's and the Pemto's temperature alarm; the Zefra Rack's alarms.
    static constexpr Field cTempAlarm = {13, 0, 1};
    static constexpr Field cRackVccIntAlarm = {13, 1, 1};
    static constexpr Field cRackVccAuxAlarm = {13, 2, 1};
    static constexpr Field cRackTempAlarm = {13, 3, 1};
    static constexpr Field cFrameApertureBase = {16, 0, 32};

    explicit VLK4ZefraControlWidget(_VLK4Feature controlFeature);

    // The value leaves the output alone when the read fails.
    EKVStatus ReadField(const Field& field, unsigned& value);
    EKVStatus WriteField(const Field& field, unsigned value);
    EKVStatus ReadFlag(const Field& field, bool& flag);
    // The die temperature field through the board's DecodeDieTemp.
    EKVStatus ReadDieTemp(float& degrees);
    // The System Monitor's 10-bit supply reading in bits 15-6 of the raw field.
    static float SystemMonitorVoltage(unsigned raw);
    static float SystemMonitorTemperature(unsigned raw);
};
