#pragma once

#include "ekvstuff/common/EKVTimeBase.h"
#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4RingBufferConfiguration.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/device/VLK4AudioSource.h"
#include "vlk4/device/VLK4AudioStream.h"
#include "vlk4/sequencer/VLK4AudioTrackWidget.h"
#include "vlk4/widgets/VLK4AudioBufferEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstdint>

// The device's audio engine: moves samples between the audio inputs and outputs and two rings in frame
// memory, a capture ring that the hardware writes at its write position and a playback ring that up to
// seven streams read, each at its own position, while an erase pointer clears the ring behind them. It
// also carries the audio clock, the embedded-audio status, level meters and the small analog, headphone
// and HDMI audio controls. The ring layout is written into the registers and saved in the block's virtual
// registers; as an audio track block it runs capture or playback frame by frame.
//
// Offsets and sizes are taken and given in bytes and kept by the hardware in bursts (a byte offset below a
// whole burst is cut). Until Initialize has found the burst size they answer -5.
class VLK4AudioBufferWidget : public VLK4FeatureWidget, public VLK4AudioTrackWidget
{
public:
    VLK4AudioBufferWidget();
    ~VLK4AudioBufferWidget() override;

    // -12 without the video or virtual register base or for an instance the block features lack; -2 for a
    // zero burst size or play stream count, or when the device names no default audio or sample format.
    // Touches no register.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // -6 for null, -13 for a format the block does not support, -2 for another burst size; then the ring
    // is written and saved (WriteState).
    virtual EKVStatus SetConfiguration(VLK4RingBufferConfiguration* configuration);
    // Refreshes the block's copy from the saved words first.
    virtual EKVStatus GetConfiguration(VLK4RingBufferConfiguration* configuration);
    virtual EKVStatus SetCaptureEnable(bool enable);
    virtual EKVStatus GetCaptureEnable(bool& enable);
    virtual EKVStatus SetPlaybackEnable(bool enable);
    virtual EKVStatus GetPlaybackEnable(bool& enable);
    virtual EKVStatus SetPassThroughEnable(bool enable);
    virtual EKVStatus GetPassThroughEnable(bool& enable);
    virtual EKVStatus SetOutputMute(bool mute);
    virtual EKVStatus GetOutputMute(bool& mute);
    virtual EKVStatus SetCaptureTone(bool enable);
    virtual EKVStatus GetCaptureTone(bool& enable);
    virtual EKVStatus SetCaptureSDIClock(bool enable);
    virtual EKVStatus GetCaptureSDIClock(bool& enable);
    virtual EKVStatus GetCaptureWriteHead(unsigned& bytes);
    virtual EKVStatus SetAudioSource(VLK4AudioSource source);
    virtual EKVStatus GetAudioSource(VLK4AudioSource& source);
    virtual EKVStatus GetEmbeddedChannelStatus(unsigned& status);
    // The stream map's failure, or -2 for a stream whose hardware index has no register.
    virtual EKVStatus GetStreamReadHead(VLK4AudioStream stream, unsigned& bytes);
    virtual EKVStatus SetEraseWriteOffset(unsigned bytes);
    virtual EKVStatus GetEraseWriteOffset(unsigned& bytes);
    virtual EKVStatus GetEraseWriteHead(unsigned& bytes);
    // The 64-bit sample clock, read so that a carry between its two words cannot tear it.
    virtual EKVStatus GetAudioTime(long long& time);
    virtual EKVStatus SetEraseEnable(bool enable);
    virtual EKVStatus GetEraseEnable(bool& enable);
    virtual EKVStatus SetWrapCounterEnable(bool enable);
    virtual EKVStatus GetWrapCounterEnable(bool& enable);
    // -4 for 0 and for less than one burst.
    virtual EKVStatus SetRingBufferSize(unsigned bytes);
    virtual EKVStatus GetRingBufferSize(unsigned& bytes);
    virtual EKVStatus SetCaptureBufferAddress(unsigned address);
    virtual EKVStatus GetCaptureBufferAddress(unsigned& address);
    virtual EKVStatus SetCaptureWriteOffset(unsigned bytes);
    virtual EKVStatus GetCaptureWriteOffset(unsigned& bytes);
    virtual EKVStatus SetPlaybackBufferAddress(unsigned address);
    virtual EKVStatus GetPlaybackBufferAddress(unsigned& address);
    virtual EKVStatus SetStreamReadOffset(VLK4AudioStream stream, unsigned bytes);
    virtual EKVStatus GetStreamReadOffset(VLK4AudioStream stream, unsigned& bytes);
    virtual EKVStatus SetTimeStampEnable(bool enable);
    virtual EKVStatus GetTimeStampEnable(bool& enable);
    virtual EKVStatus SetEmbedResetEnable(bool enable);
    virtual EKVStatus GetEmbedResetEnable(bool& enable);
    // True for big-endian samples.
    virtual EKVStatus SetSampleEndian(bool big);
    virtual EKVStatus GetSampleEndian(bool& big);
    virtual EKVStatus SetMuteChannel3to16(bool mute);
    virtual EKVStatus GetMuteChannel3to16(bool& mute);
    virtual EKVStatus SetMuteChannel9to16(bool mute);
    virtual EKVStatus GetMuteChannel9to16(bool& mute);
    // The records take their limits before the read; -6 for null.
    virtual EKVStatus GetVolumeLevel(VLK4AudioVolumeLevel* level);
    virtual EKVStatus GetInputLevel(VLK4AudioInputLevel* level);
    virtual EKVStatus GetInputGain(VLK4AudioInputGain* gain);
    virtual EKVStatus SetInputGain(unsigned left, unsigned right);
    // -2 outside 1 to 8.
    virtual EKVStatus SetHeadphoneSource(VLK4AudioHeadphoneSource source);
    virtual EKVStatus GetHeadphoneSource(VLK4AudioHeadphoneSource& source);
    virtual EKVStatus GetHeadphoneGain(VLK4AudioHeadphoneGain* gain);
    virtual EKVStatus SetHeadphoneGain(unsigned gain);
    // -2 for another value.
    virtual EKVStatus SetHDMIOutputChannels(VLK4AudioHDMIOutputChannels channels);
    virtual EKVStatus GetHDMIOutputChannels(VLK4AudioHDMIOutputChannels& channels);
    // -2 outside 1 to 4.
    virtual EKVStatus SetAnalogInputGain(VLK4AudioAnalogInputGain gain);
    virtual EKVStatus GetAnalogInputGain(VLK4AudioAnalogInputGain& gain);
    virtual EKVStatus SetAnalogEE(bool enable);
    virtual EKVStatus GetAnalogEE(bool& enable);
    // -13 for an output outside 1 to 3 or an input the output does not offer: the headphone takes the
    // input signal or stream 2, the HDMI outputs stream 1 or stream 2.
    virtual EKVStatus SetCrossPointSource(VLK4AudioCrossPointOutput output, VLK4AudioCrossPointInput input);
    virtual EKVStatus GetCrossPointSource(VLK4AudioCrossPointOutput output, VLK4AudioCrossPointInput& input);

    // The audio track. Prepare stops the side and snapshots its ring offsets, which every later task list
    // and drift works from; Release stops the side and puts the snapshot back. Until a prepare has found a
    // ring the task lists are left doing nothing and the drift is 0.
    EKVStatus PrepareSequence(bool capture, int64_t rateNumerator, int64_t rateDenominator,
                              unsigned& ringAddress, unsigned& ringSize, unsigned& sampleSize,
                              unsigned& numStreams) override;
    EKVStatus ReleaseSequence(bool capture) override;
    // Capture 4; playback two per play stream and 4.
    EKVStatus GetSequenceNumTasks(bool capture, unsigned& count) override;
    EKVStatus GetSequencePipelineDepth(bool capture, unsigned trackAdvance, unsigned& depth) override;
    // The frame's samples by the audio cadence of the sequence's rate, or, for a rate without one, the
    // difference of the two frame boundaries each rounded down to whole sample frames.
    EKVStatus GetSequenceSamples(bool capture, unsigned bufferNumber, unsigned& samples) override;
    EKVStatus WriteSequenceTasks(bool capture, unsigned ringOffset, unsigned trackAdvance, bool resync,
                                 _VLK4RegSequenceTask* tasks) override;
    EKVStatus ReadSequenceTasks(bool capture, unsigned ringOffset, _VLK4RegSequenceTask* tasks,
                                int& drift) override;

    // Writes the block's ring into the registers and saves it in the virtual registers; streams the map
    // does not know or whose index is not below the play stream count are skipped.
    EKVStatus WriteState();
    EKVStatus ReadState();

private:
    static constexpr unsigned cStreamRegisters = 7;

    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadFlag(const VLK4RegisterField& field, bool& value);
    EKVStatus WriteRegister(uint32_t reg, unsigned value);
    EKVStatus ReadRegister(uint32_t reg, unsigned& value);
    EKVStatus SetBursts(const VLK4RegisterField& field, unsigned bytes);
    EKVStatus GetBursts(const VLK4RegisterField& field, unsigned& bytes);
    // The stream's hardware index, -2 when it has no register.
    EKVStatus StreamIndex(VLK4AudioStream stream, unsigned& index);
    unsigned PlayStreams() const;
    // The offset register value that places the hardware at the slot's position plus offset.
    uint32_t Target(unsigned position, uint32_t offset) const;
    // position + saved - read-back, taken into plus or minus half the ring.
    int Drift(unsigned position, uint32_t saved, uint32_t head) const;

    VLK4RingBufferConfiguration mRingConfiguration;
    uint32_t mRegisterBase;
    uint32_t mVirtualRegisterBase;
    uint32_t mBurstSize;
    uint32_t mNumPlayStreams;
    bool mAudioFormats[cVLK4AudioFormatCount];
    bool mSampleFormats[cVLK4SampleFormatCount];
    // The read-offset registers of the streams' hardware indexes, then their read-head registers.
    uint32_t mStreamRegisters[2 * cStreamRegisters];
    // What the sequence's preparation found.
    uint32_t mCaptureWriteOffset;
    uint32_t mEraseWriteOffset;
    uint32_t mEraseDistance;
    uint32_t mCaptureBufferAddress;
    uint32_t mPlaybackBufferAddress;
    uint32_t mRingSize;
    VLK4VideoRate mVideoRate;
    EKVTimeBase mTimeBase;
    uint32_t mStreamReadOffsets[cStreamRegisters];
};
