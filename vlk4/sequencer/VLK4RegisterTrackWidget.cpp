/*
 * Gives a register track block its default answers, split by what a silent default would cost. The
 * calls that prepare, release and size a block's share fail, so a block that overrides none of
 * them reports that it cannot serve. The per-slot calls succeed without doing anything, so a block
 * that serves one direction need not override the transfer of the other.
 */
#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"

VLK4RegisterTrackWidget::VLK4RegisterTrackWidget() = default;

VLK4RegisterTrackWidget::~VLK4RegisterTrackWidget() = default;

EKVStatus VLK4RegisterTrackWidget::PrepareSequence(bool syncWrite, bool syncRead, unsigned setupMode,
                                                   bool haveSlots)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4RegisterTrackWidget::ReleaseSequence(bool syncWrite, bool syncRead, unsigned setupMode,
                                                   bool haveSlots)
{
    return EKV_STATUS_FAILED;
}

// The depth is not assigned here, so a caller must look at the status before it uses the value;
// GetSequenceNumTasks treats count the same way.
EKVStatus VLK4RegisterTrackWidget::GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned queueSize,
                                                            unsigned advance, unsigned& depth)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4RegisterTrackWidget::GetSequenceNumTasks(bool syncWrite, bool syncRead, unsigned queueSize,
                                                       unsigned& count)
{
    return EKV_STATUS_FAILED;
}

// Success here does not mean that the tasks were filled: they keep whatever they held before the
// call.
EKVStatus VLK4RegisterTrackWidget::InitializeSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize,
                                                           unsigned slot, unsigned advance,
                                                           _VLK4RegSequenceTask* tasks)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterTrackWidget::WriteSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize,
                                                      unsigned slot, unsigned advance,
                                                      _VLK4RegSequenceTask* tasks,
                                                      VLK4RegisterTrackData* data)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterTrackWidget::ReadSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize,
                                                     unsigned slot, unsigned advance,
                                                     _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data)
{
    return EKV_STATUS_SUCCESS;
}
