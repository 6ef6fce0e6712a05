#pragma once

#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4MixerKeyerEnums.h"

// A three-layer video mixer with a keyer: each layer shows one of eight picture sources, a background
// matte generator gives a flat colour, and four input selects take the background and foreground video
// and key signals from the device's crosspoint.
class VLK4MixerKeyerWidget : public VLK4FeatureWidget
{
public:
    VLK4MixerKeyerWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetSourcePrioritySelect(VLK4MixerKeyerLayer layer, VLK4MixerKeyerLayerSelect select);
    virtual EKVStatus GetSourcePrioritySelect(VLK4MixerKeyerLayer layer, VLK4MixerKeyerLayerSelect& select);
    virtual EKVStatus SetBackgroundMatteGeneratorLuma(unsigned short luma);
    virtual EKVStatus GetBackgroundMatteGeneratorLuma(unsigned short& luma);
    virtual EKVStatus SetBackgroundMatteGeneratorChroma(unsigned short cr, unsigned short cb);
    virtual EKVStatus GetBackgroundMatteGeneratorChroma(unsigned short& cr, unsigned short& cb);
    // No colour conversion: a is the luma, b the Cb and c the Cr word.
    virtual EKVStatus SetBackgroundMatteGeneratorRGB(const unsigned short& a, const unsigned short& b,
                                                     const unsigned short& c);
    virtual EKVStatus GetBackgroundMatteGeneratorRGB(unsigned short& a, unsigned short& b, unsigned short& c);
    virtual EKVStatus SetPixelFormat(const VLK4MixerKeyerPixelFormat& format);
    virtual EKVStatus GetPixelFormat(VLK4MixerKeyerPixelFormat& format);
    // The key source buses cannot be chosen: the setters give -11, the getters -13.
    virtual EKVStatus SetBgKeySourceBus(const VLK4MixerKeyerKeySourceBus& bus);
    virtual EKVStatus SetFgKeySourceBus(const VLK4MixerKeyerKeySourceBus& bus);
    virtual EKVStatus GetBgKeySourceBus(VLK4MixerKeyerKeySourceBus& bus);
    virtual EKVStatus GetFgKeySourceBus(VLK4MixerKeyerKeySourceBus& bus);
    virtual EKVStatus SetBgVideo_InputSelect(const VLK4VideoSource& source);
    virtual EKVStatus SetBgKey_InputSelect(const VLK4VideoSource& source);
    virtual EKVStatus SetFgVideo_InputSelect(const VLK4VideoSource& source);
    virtual EKVStatus SetFgKey_InputSelect(const VLK4VideoSource& source);
    virtual EKVStatus GetBgVideo_InputSelect(VLK4VideoSource& source);
    virtual EKVStatus GetBgKey_InputSelect(VLK4VideoSource& source);
    virtual EKVStatus GetFgVideo_InputSelect(VLK4VideoSource& source);
    virtual EKVStatus GetFgKey_InputSelect(VLK4VideoSource& source);
    // All four sources are mapped before anything is written; the key bus bits stay.
    virtual EKVStatus SetInputSelects(const VLK4VideoSource& bgVideo, const VLK4VideoSource& bgKey,
                                      const VLK4VideoSource& fgVideo, const VLK4VideoSource& fgKey);

private:
    EKVStatus MapSource(const VLK4VideoSource& source, unsigned width, uint32_t& code);
    EKVStatus SelectInput(unsigned shift, unsigned width, const VLK4VideoSource& source);
    EKVStatus SelectedInput(unsigned shift, unsigned width, VLK4VideoSource& source);
    EKVStatus ReadKeyBus(unsigned shift);
};
