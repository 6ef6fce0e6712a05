#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"

class VLK4RegisterTrackData;

// What a register track asks of the blocks that serve it: each contributes a fixed number of register
// tasks to every slot and fills them itself, from the client's data set when the track writes and into it
// when the track reads. tasks always points at the block's own run. The defaults refuse to take part (-2)
// and leave tasks and data alone (2).
class VLK4RegisterTrackWidget
{
public:
    VLK4RegisterTrackWidget();
    virtual ~VLK4RegisterTrackWidget();

    // Fails when the block cannot serve the direction(s) asked for.
    virtual EKVStatus PrepareSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots);
    virtual EKVStatus ReleaseSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots);
    virtual EKVStatus GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned queueSize,
                                               unsigned advance, unsigned& depth);
    virtual EKVStatus GetSequenceNumTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned& count);
    virtual EKVStatus InitializeSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize,
                                              unsigned slot, unsigned advance, _VLK4RegSequenceTask* tasks);
    virtual EKVStatus WriteSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                         unsigned advance, _VLK4RegSequenceTask* tasks,
                                         VLK4RegisterTrackData* data);
    virtual EKVStatus ReadSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                        unsigned advance, _VLK4RegSequenceTask* tasks,
                                        VLK4RegisterTrackData* data);
};
