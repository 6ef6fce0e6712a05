/*
 * Supplies the answers a frame track gets from a block that does not override a step. Joining,
 * leaving, pipeline depth and task count fail by default, so a block that takes part has to
 * override them. The per-slot steps succeed without doing anything.
 */
#include "vlk4/sequencer/VLK4FrameTrackWidget.h"

VLK4FrameTrackWidget::VLK4FrameTrackWidget() = default;

VLK4FrameTrackWidget::~VLK4FrameTrackWidget() = default;

EKVStatus VLK4FrameTrackWidget::PrepareSequence(bool capture, bool setup, unsigned numSlots)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4FrameTrackWidget::ReleaseSequence(bool capture, bool setup, unsigned numSlots)
{
    return EKV_STATUS_FAILED;
}

// depth is not written, so the caller must not use it after this failure.
EKVStatus VLK4FrameTrackWidget::GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4FrameTrackWidget::GetSequenceNumTasks(unsigned& count)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4FrameTrackWidget::InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                        _VLK4RegSequenceTask* tasks)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrackWidget::WriteSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned dataOffset1,
                                                   unsigned dataOffset2, unsigned dataSize1,
                                                   unsigned dataSize2, _VLK4RegSequenceTask* tasks)
{
    return EKV_STATUS_SUCCESS;
}

// The outputs keep what the caller put in: a dataSize1 of 4096 is still 4096 afterwards.
EKVStatus VLK4FrameTrackWidget::ReadSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned& dataOffset1,
                                                  unsigned& dataOffset2, unsigned& dataSize1,
                                                  unsigned& dataSize2, _VLK4RegSequenceTask* tasks)
{
    return EKV_STATUS_SUCCESS;
}

// Success alone does not show that a buffer was named, as address and size may be untouched.
EKVStatus VLK4FrameTrackWidget::GetSequenceFrameBuffer(unsigned slot, unsigned index, unsigned& address,
                                                       unsigned& size)
{
    return EKV_STATUS_SUCCESS;
}
