#pragma once

#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/widgets/VLK4CVTDeinterlacerEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// The motion-adaptive de-interlacer core of the FPGA: bypass, SD packing, pulldown removal, the output
// multiplexer, film-mode cadences, low-angle weights and motion filters, and the standards the core sees
// and sends. It keeps no copy of anything: every operation is at most one masked register access. The
// core's own sixteen registers are words 16 to 31.
class VLK4CVTDeinterlacerWidget : public VLK4FeatureWidget
{
public:
    VLK4CVTDeinterlacerWidget();

    EKVStatus BuildRegisterIndex() override;

    // The core has no extra-blanking control: -2.
    virtual EKVStatus SetInputVideoNumLinesExtraBlankingF1(int lines);
    virtual EKVStatus SetInputVideoNumLinesExtraBlankingF2(int lines);
    // The core in bypass.
    virtual EKVStatus Reset();
    virtual EKVStatus BypassDeinterlacer(bool bypass);
    virtual EKVStatus GetBypassDeinterlacer(bool& bypass);
    virtual EKVStatus SDPack(bool pack);
    virtual EKVStatus GetSDPack(bool& pack);
    virtual EKVStatus PulldownRemoval(bool enable);
    virtual EKVStatus GetPulldownRemoval(bool& enable);
    virtual EKVStatus SetCadenceDebugMode(VLK4CVTDeinterlacerDebugMode mode);
    virtual EKVStatus GetCadenceDebugMode(VLK4CVTDeinterlacerDebugMode& mode);
    // Frame rate and standard of the core's input; unlisted formats, progressive ones included, run as
    // 1080i 30.
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    // Core register reg (0 to 15); -4 above. The read stores the low 16 bits whatever its status.
    virtual EKVStatus GetCVTRegister(unsigned char reg, unsigned short* value, unsigned mask, unsigned shift);
    virtual EKVStatus SetCVTRegister(unsigned char reg, unsigned short value, unsigned mask, unsigned shift);
    virtual EKVStatus SetCVT_LowAngleRegionWeight(VLK4CVTDeinterlacerLowAngleRegion region, unsigned weight);
    virtual EKVStatus GetCVT_LowAngleRegionWeight(VLK4CVTDeinterlacerLowAngleRegion region, unsigned& weight);
    virtual EKVStatus SetCVT_DisableFilmMode(bool disable);
    virtual EKVStatus GetCVT_DisableFilmMode(bool& disable);
    virtual EKVStatus SetCVT_OutputMUXSelect(VLK4CVTDeinterlacerOutputMuxSelect select);
    virtual EKVStatus GetCVT_OutputMUXSelect(VLK4CVTDeinterlacerOutputMuxSelect& select);
    virtual EKVStatus SetCVT_FilmModeEnables(unsigned enables);
    virtual EKVStatus GetCVT_FilmModeEnables(unsigned& enables);
    virtual EKVStatus GetIPVersion(unsigned char& version);
    virtual EKVStatus GetOutputStandard(VLK4VideoFormat& format);
    virtual EKVStatus GetInputStandard(VLK4VideoFormat& format);
    virtual EKVStatus SetCVT_MotionGain(unsigned gain);
    virtual EKVStatus GetCVT_MotionGain(unsigned& gain);
    virtual EKVStatus SetCVT_MotionVerticalFilterSelect(unsigned select);
    virtual EKVStatus GetCVT_MotionVerticalFilterSelect(unsigned& select);
    virtual EKVStatus SetCVT_MotionVLPF_Control(unsigned control);
    virtual EKVStatus GetCVT_MotionVLPF_Control(unsigned& control);
    virtual EKVStatus SetCVT_MotionClamp(unsigned clamp);
    virtual EKVStatus GetCVT_MotionClamp(unsigned& clamp);
    virtual EKVStatus SetCVT_MotionLowAngleMotionDetect(unsigned detect);
    virtual EKVStatus GetCVT_MotionLowAngleMotionDetect(unsigned& detect);
    // Where a region's 4-bit weight lives (word from the register base); 2, or -4 for another region.
    virtual EKVStatus GetLowAngleRegionRegister(VLK4CVTDeinterlacerLowAngleRegion region, unsigned& word,
                                                unsigned& mask, unsigned& shift);

private:
    EKVStatus ReadFlag(unsigned word, unsigned shift, bool& flag);
    EKVStatus ReadStandard(unsigned shift, VLK4VideoFormat& format);
};
