#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"

// What a frame track asks of the blocks that keep one data buffer per slot in device memory, whose
// amount of data varies from frame to frame. A block overrides only what it uses: the defaults refuse
// to take part (-2) and leave every slot's tasks and outputs alone (2).
class VLK4FrameTrackWidget
{
public:
    VLK4FrameTrackWidget();
    virtual ~VLK4FrameTrackWidget();

    // A block refuses the direction it does not serve.
    virtual EKVStatus PrepareSequence(bool capture, bool setup, unsigned numSlots);
    virtual EKVStatus ReleaseSequence(bool capture, bool setup, unsigned numSlots);
    virtual EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth);
    virtual EKVStatus GetSequenceNumTasks(unsigned& count);
    // The slot's tasks written once.
    virtual EKVStatus InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                              _VLK4RegSequenceTask* tasks);
    // The slot's tasks for this frame's data layout inside the slot's buffer.
    virtual EKVStatus WriteSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned dataOffset1,
                                         unsigned dataOffset2, unsigned dataSize1, unsigned dataSize2,
                                         _VLK4RegSequenceTask* tasks);
    // The data layout the hardware produced, from the executed tasks.
    virtual EKVStatus ReadSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned& dataOffset1,
                                        unsigned& dataOffset2, unsigned& dataSize1, unsigned& dataSize2,
                                        _VLK4RegSequenceTask* tasks);
    // The device address and size in bytes of the slot's buffer.
    virtual EKVStatus GetSequenceFrameBuffer(unsigned slot, unsigned index, unsigned& address,
                                             unsigned& size);
};
