#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4AnalogComponentOutType.h"
#include "vlk4/widgets/VLK4AnalogCompositeOutType.h"
#include "vlk4/widgets/VLK4AnalogVideoOutDACMode.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/_VLK4AnalogVideoOutRegister.h"

// An analog video output: the digital-to-analog converters, whose mode is chosen per output format and
// signal kind, and the video source they show. The concrete outputs choose their modes through the
// component or composite tables; the Oskel's drives two converters at once. Getters change their outputs
// only where said; register failures are returned unchanged.
class VLK4AnalogVideoOutWidget : public VLK4FeatureWidget
{
public:
    explicit VLK4AnalogVideoOutWidget(_VLK4Feature blockFeature);

    EKVStatus BuildRegisterIndex() override;

    // The integer-rate flag of the configuration's rate. -6 for a null configuration.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration);
    // -11 for mode 0 or a mode past the table, nothing written.
    virtual EKVStatus SetDACMode(VLK4AnalogVideoOutDACMode mode);
    virtual EKVStatus GetDACMode(VLK4AnalogVideoOutDACMode& mode);
    virtual EKVStatus SetDAC2Mode(VLK4AnalogVideoOutDACMode mode);
    virtual EKVStatus GetDAC2Mode(VLK4AnalogVideoOutDACMode& mode);
    virtual EKVStatus SetForceBlack(bool black);
    virtual EKVStatus GetForceBlack(bool& black);
    virtual EKVStatus SetUseRGB(bool rgb);
    virtual EKVStatus GetUseRGB(bool& rgb);
    virtual EKVStatus SetIntegerRate(bool integer);
    virtual EKVStatus GetIntegerRate(bool& integer);
    // The source's crosspoint code on the block's bus; a mapping failure is returned, nothing written.
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);
    // The component mode for a format and signal kind (0 first): -11 for a kind the format has no mode
    // of, -13 for a format without component modes; a 486i format with a kind it has no mode of gives 0
    // and 2.
    virtual EKVStatus GetComponentDACModeForVideoFormat(VLK4VideoFormat format,
                                                        VLK4AnalogComponentOutType type,
                                                        VLK4AnalogVideoOutDACMode& mode);
    // The composite mode (0 first): 576i is the PAL mode whatever the kind; 486i by kind, 0 and 2 for a
    // kind it has none of; -13 for any other format.
    virtual EKVStatus GetCompositeDACModeForVideoFormat(VLK4VideoFormat format,
                                                        VLK4AnalogCompositeOutType type,
                                                        VLK4AnalogVideoOutDACMode& mode);
    // -11 for mode 0 or past the table.
    virtual EKVStatus TranslateToHardwareDACMode(VLK4AnalogVideoOutDACMode mode,
                                                 _VLK4AnalogVideoOutRegister& code);
    // Unused and unknown codes give mode 0; always 2.
    virtual EKVStatus TranslateFromHardwareDACMode(_VLK4AnalogVideoOutRegister code,
                                                   VLK4AnalogVideoOutDACMode& mode);
    // Whether the mode and kind carry the configuration's format. The accepted pairs are fewer than the
    // mode selection gives: not every selected mode has been verified on the converters.
    virtual EKVStatus VerifyForComponentSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                            VLK4AnalogComponentOutType type,
                                                            VLK4AnalogVideoOutDACMode mode, bool& ok);

protected:
    static constexpr VLK4RegisterField cDACMode = {0, 0, 6};
    static constexpr VLK4RegisterField cDAC2Mode = {0, 8, 6};
    static constexpr VLK4RegisterField cInputXpt = {63, 0, 8};
    static constexpr VLK4RegisterField cCompositeInputXpt = {63, 8, 8};

    EKVStatus SetModeOn(const VLK4RegisterField& field, VLK4AnalogVideoOutDACMode mode);
    EKVStatus GetModeOn(const VLK4RegisterField& field, VLK4AnalogVideoOutDACMode& mode);
    EKVStatus SetSourceOn(const VLK4RegisterField& field, VLK4VideoSource source);
    EKVStatus GetSourceOn(const VLK4RegisterField& field, VLK4VideoSource& source);

    // The component forms, on the given converter.
    EKVStatus SetComponentFormatOn(const VLK4RegisterField& field, VLK4VideoFormat format,
                                   VLK4AnalogComponentOutType type);
    EKVStatus SetComponentConfigurationOn(const VLK4RegisterField& field,
                                          VLK4VideoConfiguration* configuration,
                                          VLK4AnalogComponentOutType type);
    EKVStatus VerifyConfigurationOn(const VLK4RegisterField& field, VLK4VideoConfiguration* configuration,
                                    VLK4AnalogComponentOutType type, bool& ok);
    EKVStatus VerifyFormatOn(const VLK4RegisterField& field, VLK4VideoFormat& format,
                             VLK4AnalogComponentOutType type, bool& ok);

    // The composite forms, on the first converter.
    EKVStatus SetCompositeFormat(VLK4VideoFormat format, VLK4AnalogCompositeOutType type);
    EKVStatus SetCompositeConfiguration(VLK4VideoConfiguration* configuration,
                                        VLK4AnalogCompositeOutType type);
    EKVStatus GetCompositeFormat(VLK4VideoFormat& format, VLK4AnalogCompositeOutType& type);
    EKVStatus GetCompositeConfiguration(VLK4VideoConfiguration* configuration,
                                        VLK4AnalogCompositeOutType& type);

private:
    EKVStatus SetBit(unsigned bit, bool on);
    EKVStatus GetBit(unsigned bit, bool& on);
};
