/*
 * Answers for a block that overrides nothing: the questions about preparing, task count and
 * pipeline depth fail, while the two calls that fill a slot's tasks succeed without touching them.
 */
#include "vlk4/sequencer/VLK4EffectTrackWidget.h"

VLK4EffectTrackWidget::VLK4EffectTrackWidget() = default;

VLK4EffectTrackWidget::~VLK4EffectTrackWidget() = default;

EKVStatus VLK4EffectTrackWidget::PrepareSequence(bool setup, unsigned numSlots)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4EffectTrackWidget::ReleaseSequence(bool setup, unsigned numSlots)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4EffectTrackWidget::GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4EffectTrackWidget::GetSequenceNumTasks(unsigned& count)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4EffectTrackWidget::InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                         _VLK4RegSequenceTask* tasks)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EffectTrackWidget::WriteSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                    _VLK4RegSequenceTask* tasks)
{
    // TransferEffect stops at the first block that answers zero or less, so a failure here would
    // keep later blocks from writing their tasks.
    return EKV_STATUS_SUCCESS;
}
