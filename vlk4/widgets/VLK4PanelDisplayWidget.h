#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4PanelDisplayInfo.h"

// The front-panel display: a scaled picture of a chosen source, a graphics layer from frame memory,
// colour bars or black, each double-buffered, at a frame-rate code or free running. The panel's
// frame-rate code lives in a virtual register so that it survives while the scaled layer is off.
class VLK4PanelDisplayWidget : public VLK4FeatureWidget
{
public:
    VLK4PanelDisplayWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus GetDisplayInfo(VLK4PanelDisplayInfo& info);
    // -6 for null; -2 for a colour space other than YUV709 and RGB or a sampling the panel lacks.
    virtual EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetFrameBufferAddress(unsigned address);
    virtual EKVStatus GetFrameBufferAddress(unsigned& address);
    // Switching on restores the kept frame-rate code; switching off makes the panel free-run.
    virtual EKVStatus SetScalerEnable(bool enable);
    virtual EKVStatus GetScalerEnable(bool& enable);
    virtual EKVStatus SetGraphicEnable(bool enable);
    virtual EKVStatus GetGraphicEnable(bool& enable);
    virtual EKVStatus SetInputBlackEnable(bool enable);
    virtual EKVStatus GetInputBlackEnable(bool& enable);
    virtual EKVStatus SetPanelEnable(bool enable);
    virtual EKVStatus GetPanelEnable(bool& enable);
    virtual EKVStatus SetColorBarEnable(bool enable);
    virtual EKVStatus GetColorBarEnable(bool& enable);
    virtual EKVStatus SetFreeRunEnable(bool enable);
    virtual EKVStatus GetFreeRunEnable(bool& enable);
    virtual EKVStatus SetScalerBufferIndex(unsigned index);
    virtual EKVStatus GetScalerBufferIndex(unsigned& index);
    virtual EKVStatus GetActiveScalerBufferIndex(unsigned& index);
    virtual EKVStatus SetGraphicsBufferIndex(unsigned index);
    virtual EKVStatus GetGraphicsBufferIndex(unsigned& index);
    virtual EKVStatus GetActiveGraphicsBufferIndex(unsigned& index);
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);
    virtual EKVStatus SetVideoStandard(VLK4VideoStandard standard);
    virtual EKVStatus GetVideoStandard(VLK4VideoStandard& standard);
    // Kept in the virtual register always, and in the hardware while the scaled layer is on.
    virtual EKVStatus SetVideoFrameRate(VLK4VideoRate rate);
    virtual EKVStatus GetVideoFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus SetVideoColorSpace(VLK4VideoColorSpace colorSpace);
    virtual EKVStatus GetVideoColorSpace(VLK4VideoColorSpace& colorSpace);
    virtual EKVStatus SetVideoSampling(VLK4VideoSampling sampling);
    virtual EKVStatus GetVideoSampling(VLK4VideoSampling& sampling);

private:
    EKVStatus writeBits(unsigned word, unsigned mask, unsigned shift, unsigned value);
    EKVStatus readBits(unsigned word, unsigned mask, unsigned shift, unsigned& value);
    EKVStatus readFlag(unsigned mask, unsigned shift, bool& flag, unsigned whenTrue);

    VLK4VideoConfiguration mVideoConfiguration;
};
