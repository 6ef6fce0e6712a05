#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4TimeCodeBurnEnums.h"

#include <array>
#include <cstdint>

// Burns a timecode display into a video stream: told the stream's raster and colour format, the source to
// overlay, where to place the display and which transport state to show; the timecode is set directly or
// written once a frame by a timecode write track.
class VLK4TimeCodeBurnWidget : public VLK4FeatureWidget, public VLK4RegisterTrackWidget
{
public:
    // The raster code of each standard; 0 (1080i) for a standard without one.
    static const std::array<uint32_t, cVLK4VideoStandardCount> videoStandardToRegister;

    VLK4TimeCodeBurnWidget();
    ~VLK4TimeCodeBurnWidget() override;

    // -12 when the device lists no burn-in of this instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // A device without virtual registers for the block keeps the configuration in the block only.
    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetBurnEnable(bool enable);
    virtual EKVStatus GetBurnEnable(bool& enable);
    // -2 outside the enumeration.
    virtual EKVStatus SetBurnPosition(VLK4TCBurnPosition position);
    virtual EKVStatus GetBurnPosition(VLK4TCBurnPosition& position);
    virtual EKVStatus SetTransportMode(VLK4TCBurnTransportMode mode);
    virtual EKVStatus GetTransportMode(VLK4TCBurnTransportMode& mode);
    virtual EKVStatus SetTimeCode(unsigned word1, unsigned word2);
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);

    // Only a write track can run the block (-2 otherwise).
    EKVStatus PrepareSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus ReleaseSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned queueSize, unsigned advance,
                                       unsigned& depth) override;
    EKVStatus GetSequenceNumTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned& count) override;
    // Data other than timecode to write, or none, writes zero words.
    EKVStatus WriteSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                 unsigned advance, _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data) override;

private:
    uint32_t mRegisterBase;
    uint32_t mVirtualRegisterBase;
    bool mHasVirtualRegisters;
    VLK4VideoConfiguration mVideoConfiguration;
};
