#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <cstdint>

// The linear timecode port: decodes incoming LTC into two timecode words, encodes two words as outgoing
// LTC at a frame-rate code, can pass its input straight through, and reports whether a signal is present
// and what the hardware can do. As a register track block it reads the incoming timecode and writes the
// outgoing one once a frame.
class VLK4LTCIOWidget : public VLK4FeatureWidget, public VLK4RegisterTrackWidget
{
public:
    enum LTCModeType : uint32_t
    {
        LTCDecode = 0,
        LTCEncode = 1,
    };

    VLK4LTCIOWidget();
    ~VLK4LTCIOWidget() override;

    // -12 when the device lists no LTC port of this instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // Sets the rate from the configuration and keeps the configuration; a device without virtual registers
    // for the port keeps it in the block only.
    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetMode(LTCModeType mode);
    virtual EKVStatus GetMode(LTCModeType& mode);
    // False also when the status cannot be read.
    virtual bool CanDoInput();
    virtual bool CanDoOutput();
    virtual bool InputPresent();
    virtual EKVStatus SetOutputTimeCode(unsigned low, unsigned high);
    virtual EKVStatus GetInputTimeCode(unsigned& low, unsigned& high);
    // -2 for a rate without an LTC code.
    virtual EKVStatus SetFrameRate(VLK4VideoRate rate);
    // -2 for a code without a rate.
    virtual EKVStatus GetFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus SetEtoE(bool enable);
    virtual EKVStatus GetEtoE(bool& enable);

    // Writing needs the encoder and reading the decoder (-2).
    EKVStatus PrepareSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus ReleaseSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned queueSize, unsigned advance,
                                       unsigned& depth) override;
    // Two writes when writing, then three reads when reading.
    EKVStatus GetSequenceNumTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned& count) override;
    EKVStatus InitializeSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                      unsigned advance, _VLK4RegSequenceTask* tasks) override;
    // Data other than timecode to write sends zero words.
    EKVStatus WriteSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                 unsigned advance, _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data) override;
    EKVStatus ReadSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                unsigned advance, _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data) override;

private:
    EKVStatus ReadBit(unsigned shift, unsigned& value);

    uint32_t mRegisterBase;
    uint32_t mVirtualRegisterBase;
    bool mHasVirtualRegisters;
    VLK4VideoConfiguration mVideoConfiguration;
};
