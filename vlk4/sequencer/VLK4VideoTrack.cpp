/*
 * Fits the base class's slot ring to video frames: the base claims, queues and finishes slots, and
 * this code adds what each step means for a frame buffer. NumTasksRequired has to run before
 * TaskInit, which has the blocks write each slot's tasks around its buffer address. In capture,
 * SlotValid numbers a slot and TransferVideoBuffer later copies the frame out; in playback,
 * TransferVideoBuffer both numbers and fills it. LoadSlotStatus turns the slot record into the
 * client's view, for a finished transfer and for later queries alike.
 */
#include "vlk4/sequencer/VLK4VideoTrack.h"

namespace
{

constexpr int cGroup = 45;
constexpr int cSlotGroup = 46;

} // namespace

VLK4VideoTrack::VLK4VideoTrack()
    : VLK4SlotRingTrack(VLK4_SequencerTrackType_Video, "VLK4VideoTrack", cGroup, cSlotGroup)
{
}

VLK4VideoTrack::~VLK4VideoTrack()
{
    // The base destructor could no longer reach this override, so the blocks are released here.
    VLK4VideoTrack::Release();
}

EKVStatus VLK4VideoTrack::SetWidgetSetupMode(bool setup)
{
    // Prepare and Release both hand this mode to the blocks, so it has to stay the same between
    // them.
    return SetUnprepared(mPrepared, mWidgetSetupMode, setup);
}

bool VLK4VideoTrack::GetWidgetSetupMode()
{
    return mWidgetSetupMode;
}

EKVStatus VLK4VideoTrack::SetCaptureMode(bool capture)
{
    // TransferVideoBuffer reads the mode again after dropping the lock, so it must not change in
    // mid-transfer.
    return SetUnprepared(mPrepared, mCaptureMode, capture);
}

bool VLK4VideoTrack::GetCaptureMode()
{
    return mCaptureMode;
}

EKVStatus VLK4VideoTrack::SetTransferMode(bool transfer)
{
    return SetUnprepared(mPrepared, mTransferMode, transfer);
}

bool VLK4VideoTrack::GetTransferMode()
{
    return mTransferMode;
}

EKVStatus VLK4VideoTrack::SetTrackAdvance(unsigned advance)
{
    return SetUnprepared(mPrepared, mTrackAdvance, advance);
}

unsigned VLK4VideoTrack::NumTasksRequired()
{
    // Blocks with 3 and 2 tasks get offsets 0 and 3, and 5 is returned; TaskInit relies on those
    // offsets. A failure comes back as a huge count: -2 reads as 4294967294.
    return mWidgets.LayOutTasks(
        cGroup, kFailure, "VLK4VideoTrack::TasksRequired() GetSequenceNumTasks failed",
        [&](VLK4VideoTrackWidget& widget, unsigned& count) { return widget.GetSequenceNumTasks(count); });
}

unsigned VLK4VideoTrack::PipelineDepthRequired()
{
    // Depths are not added up: blocks asking for 2 and 4 give 4. The track advance enters each
    // answer, so it has to be set beforehand.
    return mWidgets.DeepestPipeline(cGroup, kFailure,
                                    "VLK4VideoTrack::PipelineRequired() GetSequencePipelineDepth failed",
                                    [&](VLK4VideoTrackWidget& widget, unsigned& depth)
                                    { return widget.GetSequencePipelineDepth(mTrackAdvance, depth); });
}

bool VLK4VideoTrack::TaskInitRequired()
{
    return true;
}

EKVStatus VLK4VideoTrack::NextVideoBufferDeviceAddress(unsigned& address)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    // Has to pass before the transfer slot is dereferenced below.
    if (!ServesClient())
    {
        return EKV_STATUS_FAILED;
    }
    address = mSlots.TransferSlot()->deviceAddress;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTrack::TransferVideoBuffer(VLK4VideoTrackTransfer& transfer)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned slot = 0;
    unsigned flushes = 0;
    void* host = nullptr;
    uint32_t size = 0;
    uint32_t address = 0;
    uint32_t frameSize = 0;
    {
        EKVAutoLock hold(mpLock);
        SlotInfo* record =
            ClaimHostSlot("QueueVideoBuffer()", "no frame buffer ready for transfer", slot, flushes);
        if (record == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
        // Kept in the record so that a later status query can still report the request.
        record->hostBuffer = transfer.hostBuffer;
        record->transferSize = transfer.transferSize;
        record->context = transfer.context;
        // A playback frame starts with the host, so it gets its number here and sheds the sequence
        // state of the slot's previous use. A captured frame already has both from SlotValid.
        if (!mCaptureMode)
        {
            record->bufferNumber = mSlots.NumberForSlot(slot);
            Ring::ResetSequence(*record);
        }
        transfer.bufferNumber = record->bufferNumber;
        transfer.deviceAddress = record->deviceAddress;
        // Local copies let the DMA below run without touching the record once the lock is gone.
        host = record->hostBuffer;
        size = record->transferSize;
        address = record->deviceAddress;
        frameSize = record->frameSize;
    }

    // Without the lock: the sequencer goes on harvesting and queueing other slots meanwhile.
    EKVStatus result = EKV_STATUS_SUCCESS;
    // A null host buffer is no error: nothing is copied, the result stays a success and the slot
    // is still finished below.
    if (host != nullptr)
    {
        if (mpDmaIO == nullptr)
        {
            result = EKV_STATUS_FAILED;
        }
        else if (size == 0 || size > frameSize)
        {
            // A copy may fill the frame buffer but not run past it: with a frameSize of 4096, a
            // size of 4096 passes and 4097 is refused.
            result = EKV_STATUS_BAD_PARAMETER;
        }
        else
        {
            // The first argument is the direction: true for playback, from host to device.
            result = mpDmaIO->DoDma(!mCaptureMode, host, address, size, 1, 0, 0, false);
        }
    }
    EKV_REPORT(cGroup, kNote,
               "VLK4VideoTrack::QueueVideoBuffer() transfer %s  slot %d  address %08x  size %d",
               Direction(mCaptureMode), slot, address, size);
    // Failures above set the result instead of returning, because a claimed slot must be finished
    // or the ring would not move on.
    return FinishHostTransfer("QueueVideoBuffer()", slot, flushes, result,
                              [&](SlotInfo& record) { LoadSlotStatus(&record, transfer.bufferStatus); });
}

EKVStatus VLK4VideoTrack::WaitForVideoBuffer(unsigned milliseconds)
{
    return WaitForHostSlots(1, milliseconds);
}

EKVStatus VLK4VideoTrack::GetVideoBufferStatus(unsigned bufferNumber, VLK4VideoTrackBufferStatus& status)
{
    // The all-ones number is no frame's: it only marks a slot not numbered yet.
    if (bufferNumber == Ring::kUnnumbered)
    {
        return EKV_STATUS_FAILED;
    }
    return BufferStatus("GetVideoBufferStatus()", bufferNumber, status, &VLK4VideoTrack::LoadSlotStatus);
}

EKVStatus VLK4VideoTrack::GetTrackStatus(VLK4VideoTrackStatus& status)
{
    return TrackStatus(status);
}

EKVStatus VLK4VideoTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t, int64_t,
                                  EKVEvent* clockEvent)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    // On failure no block has been prepared yet, and the track is not marked as prepared.
    const EKVStatus renewed = Renew(mode, queueSize, clockEvent);
    if (renewed <= 0)
    {
        return renewed;
    }
    PrepareWidgets([&](VLK4VideoTrackWidget& widget)
                   { return widget.PrepareSequence(mCaptureMode, mWidgetSetupMode); });
    // From here on the mode setters refuse changes.
    mPrepared = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTrack::Release()
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVAutoLock hold(mpLock);
    // The blocks get the same two modes as in Prepare, since neither can change while the track is
    // prepared.
    ReleaseTrack("Release()", [&](VLK4VideoTrackWidget& widget)
                 { return widget.ReleaseSequence(mCaptureMode, mWidgetSetupMode); });
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTrack::TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Each block writes at its own offset: after a block with 3 tasks, the next one starts at
    // tasks + 3. The first failure stops the walk, leaving later blocks unwritten.
    return mWidgets.ServeTasks(cGroup, kFailure, "VLK4VideoTrack::TaskInit() WriteSequenceTasks failed",
                               tasks,
                               [&](VLK4VideoTrackWidget& widget, _VLK4RegSequenceTask* run) {
                                   return widget.WriteSequenceTasks(
                                       slot, mTrackAdvance, record->deviceAddress, record->frameSize, run);
                               });
}

EKVStatus VLK4VideoTrack::SlotValid(VLK4SequencerData* data)
{
    return QueueSlot(data,
                     [&](SlotInfo& record)
                     {
                         // A captured frame starts with the sequencer, so it is numbered here and
                         // the slot's old transfer state is dropped. In playback the number given
                         // by TransferVideoBuffer must survive.
                         if (mCaptureMode)
                         {
                             record.bufferNumber = mSlots.NumberForSlot(data->slot);
                             Ring::ResetTransfer(record);
                         }
                     });
}

EKVStatus VLK4VideoTrack::Flush(VLK4SequencerData* data)
{
    return FlushSlots(data, true, false);
}

unsigned VLK4VideoTrack::NextBufferNumber(unsigned slot)
{
    if (mpLock == nullptr)
    {
        // The return value has no room for a status, so a number is given even without a lock.
        return mSlots.NumberForSlot(slot);
    }
    EKVAutoLock hold(mpLock);
    return mSlots.NumberForSlot(slot);
}

void VLK4VideoTrack::LoadSlotStatus(SlotInfo* slot, VLK4VideoTrackBufferStatus& status)
{
    // Clears the reserved bytes too, which no assignment below sets; the struct is copied out
    // whole, so they would otherwise carry stray memory.
    status = {};
    status.hostBuffer = reinterpret_cast<uintptr_t>(slot->hostBuffer);
    status.transferSize = slot->transferSize;
    status.bufferNumber = slot->bufferNumber;
    status.context = slot->context;
    status.time = slot->time;
    status.interruptTime = slot->interruptTime;
    status.deviceTime = slot->deviceTime;
    status.systemTime = slot->systemTime;
    status.transferQueued = slot->transferQueued;
    status.transferDone = slot->transferDone;
    status.transferStatus = slot->transferStatus;
    status.sequenceValid = slot->sequenceValid;
    status.sequenceDone = slot->sequenceDone;
    status.sequenceStatus = slot->sequenceStatus;
    status.complete = slot->complete;
    status.flushed = slot->flushed;
    status.deviceAddress = slot->deviceAddress;
}
