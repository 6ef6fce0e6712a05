#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"

// What a video track asks of the frame-buffer blocks it drives: each block writes into every slot the
// register tasks that make the device capture into, or play out of, that slot's frame buffer.
class VLK4VideoTrackWidget
{
public:
    virtual ~VLK4VideoTrackWidget() = default;

    // With setup true the block also switches its own operating mode to capture or playback.
    virtual EKVStatus PrepareSequence(bool capture, bool setup) = 0;
    virtual EKVStatus ReleaseSequence(bool capture, bool setup) = 0;
    virtual EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth) = 0;
    virtual EKVStatus GetSequenceNumTasks(unsigned& count) = 0;
    // The block's tasks for the slot, and the device address and size in bytes of its frame buffer.
    virtual EKVStatus WriteSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned& frameAddress,
                                         unsigned& frameSize, _VLK4RegSequenceTask* tasks) = 0;
};
