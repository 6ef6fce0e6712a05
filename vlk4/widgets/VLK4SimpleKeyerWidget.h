#pragma once

#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// A two-input keyer: the foreground laid over the background with an 8-bit key opacity, the foreground's
// own alpha optionally replaced by a fixed value. Both inputs come from the device's crosspoint.
class VLK4SimpleKeyerWidget : public VLK4FeatureWidget
{
public:
    VLK4SimpleKeyerWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetForegroundAlphaOverrideEnabled(const bool& enabled);
    virtual EKVStatus GetForegroundAlphaOverrideEnabled(bool& enabled);
    virtual EKVStatus SetForegroundAlphaOverrideAlpha(const unsigned char& alpha);
    virtual EKVStatus GetForegroundAlphaOverrideAlpha(unsigned char& alpha);
    virtual EKVStatus SetKeyOpacity(const unsigned char& opacity);
    virtual EKVStatus GetKeyOpacity(unsigned char& opacity);
    virtual EKVStatus SetForegroundInputSelect(const VLK4VideoSource& source);
    virtual EKVStatus GetForegroundInputSelect(VLK4VideoSource& source);
    virtual EKVStatus SetBackgroundInputSelect(const VLK4VideoSource& source);
    virtual EKVStatus GetBackgroundInputSelect(VLK4VideoSource& source);

private:
    EKVStatus ReadByte(unsigned word, unsigned shift, unsigned char& value);
    EKVStatus SelectInput(unsigned shift, VLK4VideoSource source);
    EKVStatus SelectedInput(unsigned shift, VLK4VideoSource& source);
};
