#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/widgets/VLK4DualSyncGeneratorEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <array>
#include <cstdint>

// The timing of two outputs from one reference: the reference source, each output's rate and scan, the
// system clock, each output's place relative to the reference (a pixel-clock offset at 148.5 MHz within
// the frame plus whole frames), what arrives on the external reference input, and the analog colour-field
// and subcarrier controls. Found through its block feature; see the list in VLK4FeatureWidget.h.
//
// Every operation that takes an output gives -11 for one other than the two.
class VLK4DualSyncGeneratorWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cRateTableSize = 20;
    // The hardware rate code of each rate, indexed by rate; 0 for a rate the outputs cannot run.
    static const std::array<uint32_t, cRateTableSize> OutputFrameRateToRegVal;
    // The device feature whose value is the reference code of each source; 0 for none.
    static const std::array<_VLK4Feature, cVLK4DualSyncGeneratorReferenceSourceCount> widgetToFeature;

    VLK4DualSyncGeneratorWidget();

    // -12 when the device lists no dual sync generator of this instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // -12 for a source past the enumeration or one the device lacks.
    virtual EKVStatus SetReferenceSource(VLK4DualSyncGeneratorReferenceSource source);
    // The first source whose code matches; 0 when none does or the read fails.
    virtual EKVStatus GetReferenceSource(VLK4DualSyncGeneratorReferenceSource& source);
    // Rate, scan and system clock of the configuration's format; -6 without a configuration.
    virtual EKVStatus SetDestinationConfiguration(VLK4DualSyncGeneratorOutput output,
                                                  VLK4VideoConfiguration* configuration);
    // Whether rate, scan and system clock are those of the configuration; 2 either way.
    virtual EKVStatus VerifyForDestinationConfiguration(VLK4DualSyncGeneratorOutput output,
                                                        VLK4VideoConfiguration* configuration, bool& ok);
    virtual EKVStatus SetDestinationFormat(VLK4DualSyncGeneratorOutput output, VLK4VideoFormat format);
    virtual EKVStatus VerifyForDestinationFormat(VLK4DualSyncGeneratorOutput output, VLK4VideoFormat format,
                                                 bool& ok);
    // A rate without a code writes 0; -11 for one past the table.
    virtual EKVStatus SetFrameRate(VLK4DualSyncGeneratorOutput output, VLK4VideoRate rate);
    // -2 with rate 0 for a code no rate has.
    virtual EKVStatus GetFrameRate(VLK4DualSyncGeneratorOutput output, VLK4VideoRate& rate);
    // -11 for a mode other than interlaced or progressive.
    virtual EKVStatus SetProgressiveMode(VLK4DualSyncGeneratorOutput output,
                                         VLK4DualSyncGeneratorProgressiveMode mode);
    virtual EKVStatus GetProgressiveMode(VLK4DualSyncGeneratorOutput output,
                                         VLK4DualSyncGeneratorProgressiveMode& mode);
    // -4 for Unknown.
    virtual EKVStatus SetSystemSourceClock(VLK4DualSyncGeneratorSystemSourceClock clock);
    virtual EKVStatus GetSystemSourceClock(VLK4DualSyncGeneratorSystemSourceClock& clock);
    // A negative pixel is carried into whole lines and a negative line wraps once into the frame; the
    // offset is stored modulo the frame's 148.5 MHz clocks. -2 for a configuration without a valid raster.
    virtual EKVStatus SetOutputPixelOffset(VLK4DualSyncGeneratorOutput output,
                                           VLK4VideoConfiguration* configuration, int line, int pixel,
                                           int clocks);
    virtual EKVStatus GetOutputPixelOffset(VLK4DualSyncGeneratorOutput output,
                                           VLK4VideoConfiguration* configuration, int& line, int& pixel,
                                           int clocks);
    virtual EKVStatus SetOutputFrameOffset(VLK4DualSyncGeneratorOutput output, unsigned int frames);
    virtual EKVStatus GetOutputFrameOffset(VLK4DualSyncGeneratorOutput output, unsigned int& frames);
    virtual EKVStatus GetExternalReferenceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetExternalReferenceFormat(VLK4VideoFormat& format);
    virtual EKVStatus SetColorFieldManualUpdateEnable(bool enable);
    virtual EKVStatus GetColorFieldManualUpdateEnable(bool& enable);
    virtual EKVStatus SetColorFieldAutoUpdateEnable(bool enable);
    virtual EKVStatus GetColorFieldAutoUpdateEnable(bool& enable);
    virtual EKVStatus SetAnalogSubcarrierReset(bool reset);
    virtual EKVStatus GetAnalogSubcarrierReset(bool& reset);
    // The field counts in steps of 64/7.
    virtual EKVStatus SetAnalogSubPixelDelay(unsigned int delay);
    virtual EKVStatus GetAnalogSubPixelDelay(unsigned int& delay);
    virtual EKVStatus GetColorFieldID(unsigned char& id);
    // True when the analog standard bit is set.
    virtual EKVStatus GetAnalogIsNTSC(bool& ntsc);
    // -4 for Unknown.
    virtual EKVStatus SetTwoFrameCadenceDetectSelect(VLK4DualSyncGeneratorTwoFrameCadenceDetectSelect select);
    virtual EKVStatus
    GetTwoFrameCadenceDetectSelect(VLK4DualSyncGeneratorTwoFrameCadenceDetectSelect& select);

private:
    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadFlag(const VLK4RegisterField& field, bool& value);
};
