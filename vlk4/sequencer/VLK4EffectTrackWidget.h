#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"

// What an effect track asks of the blocks whose settings it applies at an exact frame. A block overrides
// only what it uses: the defaults refuse to take part (-2) and leave every slot's tasks alone (2).
class VLK4EffectTrackWidget
{
public:
    VLK4EffectTrackWidget();
    virtual ~VLK4EffectTrackWidget();

    virtual EKVStatus PrepareSequence(bool setup, unsigned numSlots);
    virtual EKVStatus ReleaseSequence(bool setup, unsigned numSlots);
    virtual EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth);
    virtual EKVStatus GetSequenceNumTasks(unsigned& count);
    virtual EKVStatus InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                              _VLK4RegSequenceTask* tasks);
    // The register values of the block's current settings, into its run of the slot's tasks.
    virtual EKVStatus WriteSequenceTasks(unsigned slot, unsigned trackAdvance, _VLK4RegSequenceTask* tasks);
};
