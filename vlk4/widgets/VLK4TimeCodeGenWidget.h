#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/device/VLK4InterruptSource.h"
#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4TimeCodeGenEnums.h"

#include <array>
#include <cstdint>

// The timecode generator, a block in the device's virtual register space: counts timecode at 24, 25 or 30
// frames (optionally by field, drop frame, either way) clocked by a chosen interrupt, jams its timecode
// from the ancillary timecode or the LTC input once that source proves valid, and writes it into up to
// eight targets (the SDI outputs, the burn-in and the LTC output), each with its own offset. As a register
// track block it reads or writes its two timecode words once a frame.
class VLK4TimeCodeGenWidget : public VLK4FeatureWidget, public VLK4RegisterTrackWidget
{
public:
    struct SourceEntry
    {
        uint32_t sourceRegister;
        uint32_t validateRegister;
        uint32_t validateMask;
        uint32_t validateCompare;
        bool valid;
    };

    struct TargetEntry
    {
        uint32_t slot;
        uint32_t targetRegister;
        bool valid;
    };

    VLK4TimeCodeGenWidget();
    ~VLK4TimeCodeGenWidget() override;

    // -12 when the device lists no generator of this instance; fills the sources and targets the device has.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // -2 for a rate the generator cannot count (drop frame is left as it is).
    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4VideoConfiguration* configuration);
    // 24, 25 and 30 frames only (-11).
    virtual EKVStatus SetFrameRate(VLK4VideoRate rate);
    virtual EKVStatus GetFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus SetFrameRate(unsigned fps);
    virtual EKVStatus GetFrameRate(unsigned& fps);
    virtual EKVStatus SetDropFrameEnable(bool enable);
    virtual EKVStatus GetDropFrameEnable(bool& enable);
    virtual EKVStatus SetFieldModeEnable(bool enable);
    virtual EKVStatus GetFieldModeEnable(bool& enable);
    virtual EKVStatus SetRunEnable(bool enable);
    virtual EKVStatus GetRunEnable(bool& enable);
    virtual EKVStatus SetRunReverse(bool reverse);
    virtual EKVStatus GetRunReverse(bool& reverse);
    virtual EKVStatus SetInterruptSource(VLK4InterruptSource source);
    // The source last set, not read back.
    virtual EKVStatus GetInterruptSource(VLK4InterruptSource& source);
    virtual EKVStatus SetTimeCode(unsigned word1, unsigned word2);
    virtual EKVStatus GetTimeCode(unsigned& word1, unsigned& word2);
    // Nibble k of the argument into the timecode (low) or user-bits (high) nibble of byte k; the other
    // nibbles stay.
    virtual EKVStatus JamTimeCode(unsigned digits);
    virtual EKVStatus JamUserBits(unsigned bits);
    // -4 past the table, -2 for a source the device lacks.
    virtual EKVStatus SetSource(VLK4TimeCodeGenSource source);
    virtual EKVStatus GetSource(VLK4TimeCodeGenSource& source);
    // Offsets keep seven bits of frames.
    virtual EKVStatus SetSourceOffset(unsigned frames, bool advance);
    virtual EKVStatus GetSourceOffset(unsigned& frames, bool& advance);
    virtual EKVStatus SetSourceAdvance(int frames);
    virtual EKVStatus GetSourceAdvance(int& frames);
    virtual EKVStatus SetSourceDelay(int frames);
    virtual EKVStatus GetSourceDelay(int& frames);
    virtual EKVStatus SetSourceVitc(bool enable);
    virtual EKVStatus GetSourceVitc(bool& enable);
    virtual EKVStatus SetSourceWrite(bool timeCode, bool userBits);
    virtual EKVStatus GetSourceWrite(bool& timeCode, bool& userBits);
    virtual EKVStatus SetSourceValidate(bool enable);
    virtual EKVStatus GetSourceValidate(bool& enable);
    virtual EKVStatus SetSourceVerify(bool enable);
    virtual EKVStatus GetSourceVerify(bool& enable);
    // Each -4 past the table, -2 for a target the device lacks.
    virtual EKVStatus SetTargetOffset(VLK4TimeCodeGenTarget target, unsigned frames, bool advance);
    virtual EKVStatus GetTargetOffset(VLK4TimeCodeGenTarget target, unsigned& frames, bool& advance);
    virtual EKVStatus SetTargetAdvance(VLK4TimeCodeGenTarget target, int frames);
    virtual EKVStatus GetTargetAdvance(VLK4TimeCodeGenTarget target, int& frames);
    virtual EKVStatus SetTargetDelay(VLK4TimeCodeGenTarget target, int frames);
    virtual EKVStatus GetTargetDelay(VLK4TimeCodeGenTarget target, int& frames);
    virtual EKVStatus SetTargetVitc(VLK4TimeCodeGenTarget target, bool enable);
    virtual EKVStatus GetTargetVitc(VLK4TimeCodeGenTarget target, bool& enable);
    // Points the slot at the target's register first.
    virtual EKVStatus SetTargetWrite(VLK4TimeCodeGenTarget target, bool timeCode, bool userBits);
    virtual EKVStatus GetTargetWrite(VLK4TimeCodeGenTarget target, bool& timeCode, bool& userBits);

    EKVStatus PrepareSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus ReleaseSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned queueSize, unsigned advance,
                                       unsigned& depth) override;
    EKVStatus GetSequenceNumTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned& count) override;
    EKVStatus InitializeSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                      unsigned advance, _VLK4RegSequenceTask* tasks) override;
    EKVStatus WriteSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                 unsigned advance, _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data) override;
    // In write and read mode the two tasks are writes, so what they read back is no timecode: valid is
    // reported only when the track reads alone.
    EKVStatus ReadSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                unsigned advance, _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data) override;

    const SourceEntry& GetSourceEntry(VLK4TimeCodeGenSource source) const;
    const TargetEntry& GetTargetEntry(VLK4TimeCodeGenTarget target) const;

private:
    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadBit(const VLK4RegisterField& field, bool& value);
    EKVStatus SetOffset(unsigned word, unsigned frames, bool advance);
    EKVStatus GetOffset(unsigned word, unsigned& frames, bool& advance);
    EKVStatus FindTarget(VLK4TimeCodeGenTarget target, unsigned& configWord);

    uint32_t mRegisterBase;
    uint32_t mVirtualRegisterBase;
    VLK4VideoConfiguration mVideoConfiguration;
    VLK4InterruptSource mInterruptSource;
    VLK4TimeCodeGenSource mSource;
    std::array<SourceEntry, cVLK4TimeCodeGenSourceCount> mSources;
    std::array<TargetEntry, cVLK4TimeCodeGenTargetCount> mTargets;
};
