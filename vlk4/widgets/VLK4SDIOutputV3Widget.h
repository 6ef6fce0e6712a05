#pragma once

#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"
#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"

// The third SDI transmitter, whose raster, audio and payload registers lie elsewhere: it takes 47.95 and
// 48 frames, needs a timing phase and an audio group 3/4 choice per format, and as a register track writes
// the two timecode words into the transmitter every frame.
class VLK4SDIOutputV3Widget : public VLK4SDIOutputV2Widget, public VLK4RegisterTrackWidget
{
public:
    VLK4SDIOutputV3Widget();
    ~VLK4SDIOutputV3Widget() override;

    // -12 also when the output has no virtual registers.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;
    // -6 without a configuration; control word, payload identifier and raster, then the virtual registers.
    EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                    VLK4SDITransport* transport) override;
    // From the virtual registers into whichever pointer is given.
    EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                    VLK4SDITransport* transport) override;

    virtual EKVStatus SetTimeCode(unsigned first, unsigned second);
    virtual EKVStatus GetTimeCode(unsigned& first, unsigned& second);
    virtual EKVStatus SetAudioGroup34Embedding(bool embed);
    virtual EKVStatus GetAudioGroup34Embedding(bool& embed);
    // A write track only.
    EKVStatus PrepareSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus ReleaseSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned queueSize, unsigned advance,
                                       unsigned& depth) override;
    EKVStatus GetSequenceNumTasks(bool syncWrite, bool syncRead, unsigned queueSize,
                                  unsigned& count) override;
    EKVStatus WriteSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                 unsigned advance, _VLK4RegSequenceTask* tasks,
                                 VLK4RegisterTrackData* data) override;
    // Control word, timing phase and audio group 3/4; -2 for a transport neither SD, HD nor 3G and -11 for
    // a rate or standard past its enumeration, before anything is written.
    virtual EKVStatus SetTransmitControl(VLK4SDITransport* transport);
    virtual EKVStatus SetOuputRaster(VLK4SDITransport* transport);
    // None for SD; otherwise as the first transmitter builds it.
    virtual EKVStatus GenerateVpid(VLK4VideoConfiguration* configuration, VLK4SDITransport* transport);

protected:
    static constexpr VLK4RegisterField cGroup34 = {9, 8, 1};
};
