#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/widgets/VLK4AnalogComponentInTypeSelect.h"
#include "vlk4/widgets/VLK4AnalogVideoInCompositeSelect.h"
#include "vlk4/widgets/VLK4AnalogVideoInLevelSelect.h"
#include "vlk4/widgets/VLK4AnalogVideoInNTSCStandardSelect.h"
#include "vlk4/widgets/VLK4AnalogVideoInPedestalSelect.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// An analog video input: the analog-to-digital front end with its connector and level choices, and the
// format it detects. The concrete inputs differ only in the feature that places them and the connector
// they start on. Getters change their outputs only where said; register failures are returned unchanged.
class VLK4AnalogVideoInWidget : public VLK4FeatureWidget
{
public:
    explicit VLK4AnalogVideoInWidget(_VLK4Feature blockFeature);

    EKVStatus BuildRegisterIndex() override;

    // -11 for a selection other than 0 to 2, nothing written.
    virtual EKVStatus SetInputSelect(VLK4AnalogVideoInCompositeSelect select);
    // Not determined, with the read's status, when a read fails or the bits name no selection.
    virtual EKVStatus GetInputSelect(VLK4AnalogVideoInCompositeSelect& select);
    virtual EKVStatus SetPedestalSelect(VLK4AnalogVideoInPedestalSelect select);
    virtual EKVStatus GetPedestalSelect(VLK4AnalogVideoInPedestalSelect& select);
    virtual EKVStatus SetNTSCStandardSelect(VLK4AnalogVideoInNTSCStandardSelect select);
    virtual EKVStatus GetNTSCStandardSelect(VLK4AnalogVideoInNTSCStandardSelect& select);
    virtual EKVStatus SetLevelSelect(VLK4AnalogVideoInLevelSelect select);
    virtual EKVStatus GetLevelSelect(VLK4AnalogVideoInLevelSelect& select);
    // The format the front end detects, with default coding: format 0 and 2 without a signal; -2 for a
    // connector the block cannot carry, a composite status it does not know, and a component status that
    // matches no format. -6 for a null configuration.
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration);
    // The same format, or 0 when detection does not succeed.
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus SetComponentTypeSelect(VLK4AnalogComponentInTypeSelect select);
    virtual EKVStatus GetComponentTypeSelect(VLK4AnalogComponentInTypeSelect& select);

    // The hardware's standard code of a format's line structure, -1 for one it has none for.
    static int StandardCode(VLK4VideoStandard standard);
    // The hardware's rate code, 0 for a rate it has none for.
    static unsigned RateCode(VLK4VideoRate rate);

private:
    EKVStatus SetFlag(unsigned bit, unsigned value);
    EKVStatus GetFlag(unsigned bit, unsigned& value, unsigned notDetermined);
    EKVStatus DetectComponentFormat(VLK4VideoConfiguration& configuration);
};
