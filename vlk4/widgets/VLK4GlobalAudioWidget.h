#pragma once

#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

class VLK4VideoConfiguration;

// The controls that apply to a whole audio processor of the Dravine or Oskel (reset, loopback, mute, test
// tone, phase synchronisation, delay measurement and tracking, the tracked Dolby pair, the UFC tracking
// mode, and the frame rate and standard of the output video), and the word that both processors share
// for the MADI interfaces on BNC and fibre.
class VLK4GlobalAudioWidget : public VLK4FeatureWidget
{
public:
    VLK4GlobalAudioWidget();

    EKVStatus BuildRegisterIndex() override;

    // Every operation that takes a processor refuses one other than 0 or 1 with -11 before any register
    // is touched (even those that do not use it).
    virtual EKVStatus Reset(VLK4GlobalAudioProcessorSelect p);
    virtual EKVStatus SetChannelMode(VLK4GlobalAudioProcessorSelect p, bool bnc, bool channels56);
    virtual EKVStatus EnableAllInputs();
    virtual EKVStatus GetChannelMode(VLK4GlobalAudioProcessorSelect p, bool bnc, bool input,
                                     bool& channels56);
    virtual EKVStatus GetGlobalReg2(VLK4GlobalAudioProcessorSelect p, unsigned& value);
    // The MADI word's status bits in place (56-channel input, kill-ready and 56-channel output of both).
    virtual EKVStatus GetMADIstatus(VLK4GlobalAudioProcessorSelect p, unsigned& status);
    virtual EKVStatus GetMADIPresence(VLK4GlobalAudioProcessorSelect p, bool bnc, bool& present);
    virtual EKVStatus SetResetState(VLK4GlobalAudioProcessorSelect p, bool active);
    virtual EKVStatus GetResetState(VLK4GlobalAudioProcessorSelect p, bool& active);
    virtual EKVStatus SetSoftwarePhaseSync(VLK4GlobalAudioProcessorSelect p);
    virtual EKVStatus SetUnMuteAll(VLK4GlobalAudioProcessorSelect p);
    virtual EKVStatus SetLoopback(VLK4GlobalAudioProcessorSelect p, bool active);
    virtual EKVStatus GetLoopback(VLK4GlobalAudioProcessorSelect p, bool& active);
    virtual EKVStatus SetToneEnable(VLK4GlobalAudioProcessorSelect p, bool enable);
    virtual EKVStatus GetToneEnable(VLK4GlobalAudioProcessorSelect p, bool& enable);
    // The frequency bit is 1 for select 0 and 0 for select 1; any other select -11.
    virtual EKVStatus SetToneFrequency(VLK4GlobalAudioProcessorSelect p,
                                       VLK4GlobalAudioToneFrequencySelect select);
    virtual EKVStatus GetToneFrequency(VLK4GlobalAudioProcessorSelect p,
                                       VLK4GlobalAudioToneFrequencySelect& select);
    virtual EKVStatus SetPhaseSyncEnable(VLK4GlobalAudioProcessorSelect p, bool enable);
    virtual EKVStatus SetMeasureEnable(VLK4GlobalAudioProcessorSelect p, bool enable);
    virtual EKVStatus SetAESAddedDelay(VLK4GlobalAudioProcessorSelect p, unsigned delay);
    virtual EKVStatus SetManualDelaySync(VLK4GlobalAudioProcessorSelect p, bool enable);
    // A mode above 2: -11.
    virtual EKVStatus SetDelayMode(VLK4GlobalAudioProcessorSelect p, VLK4GlobalAudioDelayMode mode);
    virtual EKVStatus SetStereoDelayMode(VLK4GlobalAudioProcessorSelect p, bool enable);
    virtual EKVStatus SetAudioUFCTrackingMode(VLK4GlobalAudioProcessorSelect p,
                                              VLK4AudioUFCTrackingMode mode);
    virtual EKVStatus SetAddDropSyncEnable(VLK4GlobalAudioProcessorSelect p, bool enable);
    // A pair above 7: -11.
    virtual EKVStatus SetDolbyFramerTrackingPair(VLK4GlobalAudioProcessorSelect p, VLK4AudioOutChPair pair);
    // The field value 3: -4.
    virtual EKVStatus GetDelayMode(VLK4GlobalAudioProcessorSelect p, VLK4GlobalAudioDelayMode& mode);
    virtual EKVStatus SetTrackingEnable(VLK4GlobalAudioProcessorSelect p, bool enable);
    virtual EKVStatus GetTrackingEnable(VLK4GlobalAudioProcessorSelect p, bool& enable);
    // Locked is false first, also when p is refused.
    virtual EKVStatus GetDolbyFramerLocked(VLK4GlobalAudioProcessorSelect p, bool& locked);
    // The rate's hardware code (0 for a rate without one) and the standard's code. -6 for a null
    // configuration; -11 for a standard without a code, with nothing written.
    virtual EKVStatus SetVideoOutputConfiguration(VLK4GlobalAudioProcessorSelect p,
                                                  VLK4VideoConfiguration* configuration);
    // -2 (rate unchanged) for a code that no rate has.
    virtual EKVStatus GetVideoOutputFrameRate(VLK4GlobalAudioProcessorSelect p, VLK4VideoRate& rate);

    // 0 or 16; -11 for another select.
    EKVStatus GetControlOffset(VLK4GlobalAudioProcessorSelect p, unsigned& offset);
    // 1 or 17; -11 for another select.
    EKVStatus GetTrackingControlOffset(VLK4GlobalAudioProcessorSelect p, unsigned& offset);

private:
    // Reads or writes a field of the processor's control word (tracking false) or tracking word.
    EKVStatus WriteField(VLK4GlobalAudioProcessorSelect p, bool tracking, unsigned shift, unsigned width,
                         unsigned value);
    EKVStatus ReadField(VLK4GlobalAudioProcessorSelect p, bool tracking, unsigned shift, unsigned width,
                        unsigned& value);
    EKVStatus ReadFlag(VLK4GlobalAudioProcessorSelect p, bool tracking, unsigned bit, bool& flag);
};
