#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstdint>

// What an audio track asks of the audio buffer blocks it drives: each slot starts one frame's audio at
// its offset in the block's ring in device memory, and reports afterwards how far the hardware drifted.
class VLK4AudioTrackWidget
{
public:
    virtual ~VLK4AudioTrackWidget() = default;

    // Readies the ring for the frame rate; answers its device address, its size in bytes, the bytes of
    // one sample instant (all channels) and the number of streams.
    virtual EKVStatus PrepareSequence(bool capture, int64_t rateNumerator, int64_t rateDenominator,
                                      unsigned& ringAddress, unsigned& ringSize, unsigned& sampleSize,
                                      unsigned& numStreams) = 0;
    virtual EKVStatus ReleaseSequence(bool capture) = 0;
    virtual EKVStatus GetSequenceNumTasks(bool capture, unsigned& count) = 0;
    virtual EKVStatus GetSequencePipelineDepth(bool capture, unsigned trackAdvance, unsigned& depth) = 0;
    // The samples that the frame with this buffer number carries.
    virtual EKVStatus GetSequenceSamples(bool capture, unsigned bufferNumber, unsigned& samples) = 0;
    // With resync true the tasks also force the hardware's ring position back to the offset.
    virtual EKVStatus WriteSequenceTasks(bool capture, unsigned ringOffset, unsigned trackAdvance,
                                         bool resync, _VLK4RegSequenceTask* tasks) = 0;
    // The signed distance in bytes between where the hardware got to and where it should be, folded into
    // plus or minus half the ring.
    virtual EKVStatus ReadSequenceTasks(bool capture, unsigned ringOffset, _VLK4RegSequenceTask* tasks,
                                        int& drift) = 0;
};
