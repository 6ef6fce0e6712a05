/*
 * Moves frame data between host buffers and a ring of slot buffers in device memory, in step with
 * the sequencer. Prepare asks the first block for each slot's buffer; a host transfer then claims
 * the next slot under the lock, runs the DMA without it and finishes the slot with the result. In
 * playback a slot gets its number at the transfer, in capture when the sequencer queues it through
 * SlotValid. The ring, the lock and the waiting come from VLK4SlotRingTrack.
 */
#include "vlk4/sequencer/VLK4FrameTrack.h"

#include "vlk4/sequencer/VLK4FrameTrackBuffer.h"
#include "vlk4/widgets/VLK4DmaTransferBuffer.h"

#include <algorithm>

namespace
{

constexpr int cGroup = 63;
constexpr int cSlotGroup = 64;

} // namespace

VLK4FrameTrack::VLK4FrameTrack()
    : VLK4SlotRingTrack(VLK4_SequencerTrackType_Frame, "VLK4FrameTrack", cGroup, cSlotGroup)
{
}

VLK4FrameTrack::~VLK4FrameTrack()
{
    // Done here because the base destructor could no longer reach this class's Release.
    VLK4FrameTrack::Release();
}

EKVStatus VLK4FrameTrack::SetWidgetSetupMode(bool setup)
{
    return SetUnprepared(mPrepared, mWidgetSetupMode, setup);
}

bool VLK4FrameTrack::GetWidgetSetupMode()
{
    return mWidgetSetupMode;
}

EKVStatus VLK4FrameTrack::SetCaptureMode(bool capture)
{
    // The direction decides where slots are numbered, which way the DMA runs and what the blocks
    // prepare, so it has to stay the same while slots are in use.
    return SetUnprepared(mPrepared, mCaptureMode, capture);
}

bool VLK4FrameTrack::GetCaptureMode()
{
    return mCaptureMode;
}

EKVStatus VLK4FrameTrack::SetTransferMode(bool transfer)
{
    return SetUnprepared(mPrepared, mTransferMode, transfer);
}

bool VLK4FrameTrack::GetTransferMode()
{
    return mTransferMode;
}

EKVStatus VLK4FrameTrack::SetTrackAdvance(unsigned advance)
{
    return SetUnprepared(mPrepared, mTrackAdvance, advance);
}

unsigned VLK4FrameTrack::NumTasksRequired()
{
    return mWidgets.LayOutTasks(
        cGroup, kFailure, "VLK4FrameTrack::TasksRequired() GetSequenceNumTasks failed",
        [&](VLK4FrameTrackWidget& widget, unsigned& count) { return widget.GetSequenceNumTasks(count); });
}

unsigned VLK4FrameTrack::PipelineDepthRequired()
{
    return mWidgets.DeepestPipeline(cGroup, kFailure,
                                    "VLK4FrameTrack::PipelineRequired() GetSequencePipelineDepth failed",
                                    [&](VLK4FrameTrackWidget& widget, unsigned& depth)
                                    { return widget.GetSequencePipelineDepth(mTrackAdvance, depth); });
}

bool VLK4FrameTrack::TaskInitRequired()
{
    return false;
}

bool VLK4FrameTrack::TaskWriteRequired()
{
    return false;
}

bool VLK4FrameTrack::TaskReadRequired()
{
    return false;
}

// Answers for the slot next in turn even while the sequencer still has it; whether it is free is
// checked by the transfer itself.
EKVStatus VLK4FrameTrack::NextTrackBufferDeviceAddress(unsigned& address, unsigned& size)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (!ServesClient())
    {
        return EKV_STATUS_FAILED;
    }
    const SlotInfo* record = mSlots.TransferSlot();
    address = record->deviceAddress;
    size = record->bufferSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::NextTrackBufferDataSize(unsigned& dataSize1, unsigned& dataSize2)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (!ServesClient())
    {
        return EKV_STATUS_FAILED;
    }
    const SlotInfo* record = mSlots.TransferSlot();
    dataSize1 = record->dataSize1;
    dataSize2 = record->dataSize2;
    return EKV_STATUS_SUCCESS;
}

// Gives the caller a copy of the next slot's record, so it can work out sizes and addresses
// without holding the lock. The copy claims nothing: that is left to the transfer that takes a DMA
// list.
EKVStatus VLK4FrameTrack::TransferSlotForHost(const char* refusal, const void* request, SlotInfo& slot)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    {
        EKVAutoLock hold(mpLock);
        if (!ServesHost())
        {
            return EKV_STATUS_FAILED;
        }
        const SlotInfo* record = mSlots.TransferSlot();
        if (record == nullptr || record->sequencerReady != 0)
        {
            EKV_REPORT(cGroup, kFailure, "%s", refusal);
            return EKV_STATUS_FAILED;
        }
        slot = *record;
    }
    // No request means that the slot is handed on without moving data. That transfer takes the
    // lock itself, so it is called after the hold above has ended.
    if (request == nullptr)
    {
        return VLK4FrameTrack::TransferTrackBuffer(nullptr, nullptr, nullptr, nullptr);
    }
    return EKV_STATUS_SUCCESS;
}

void VLK4FrameTrack::SetTransferSlotLayout(unsigned dataOffset1, unsigned dataSize1, unsigned dataOffset2,
                                           unsigned dataSize2)
{
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.TransferSlot();
    // The lock was let go after the caller's copy was made, so the slot is looked up and checked
    // anew; one that is with the sequencer keeps its layout.
    if (record != nullptr && record->sequencerReady == 0)
    {
        record->dataOffset1 = dataOffset1;
        record->dataSize1 = dataSize1;
        record->dataOffset2 = dataOffset2;
        record->dataSize2 = dataSize2;
    }
}

EKVStatus VLK4FrameTrack::TransferTrackBuffer(VLK4FrameTrackTransfer* transfer)
{
    SlotInfo slot{};
    const EKVStatus ready = TransferSlotForHost(
        "VLK4FrameTrack::TransferTrackBuffer() no track buffer ready for transfer", transfer, slot);
    if (ready <= 0 || transfer == nullptr)
    {
        return ready;
    }
    // Any other kind of transfer is refused here, before a slot is claimed, so the ring stays as
    // it was.
    auto* buffer = dynamic_cast<VLK4FrameTrackBuffer*>(transfer);
    if (buffer == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    if (buffer->hostBuffer == nullptr)
    {
        EKV_REPORT(cGroup, kFailure,
                   "VLK4FrameTrack::TransferTrackBuffer() track buffer host address is NULL");
        return EKV_STATUS_FAILED;
    }
    if (!HasWidgets())
    {
        return EKV_STATUS_FAILED;
    }

    VLK4DmaTransferBuffer dma;
    dma.hostAddress = buffer->hostBuffer;
    dma.cardAddress = slot.deviceAddress;
    // Never beyond the slot's own buffer: the next slot's data lies behind it.
    if (mCaptureMode)
    {
        dma.direction = VLK4DmaTransferBase::kCardToSystem;
        // In capture, zero asks for all the data in the slot; in playback it stays zero.
        if (buffer->dataSize == 0)
        {
            buffer->dataSize = slot.dataSize1;
        }
        buffer->dataSize = std::min(buffer->dataSize, slot.bufferSize);
    }
    else
    {
        dma.direction = VLK4DmaTransferBase::kSystemToCard;
        buffer->dataSize = std::min(buffer->dataSize, slot.bufferSize);
    }
    // The smallest of the three sizes wins and goes back to the caller in dataSize: 6000 asked, a
    // slot of 4096 and a host buffer of 5000 give 4096; a host buffer of 3000 gives 3000.
    buffer->dataSize = std::min(buffer->dataSize, buffer->hostBufferSize);
    dma.byteCount = buffer->dataSize;
    if (!mCaptureMode)
    {
        // The blocks' per-frame tasks see the bytes that actually reach the slot.
        SetTransferSlotLayout(slot.dataOffset1, dma.byteCount, slot.dataOffset2, slot.dataSize2);
    }
    // The list points at a local object, so the DMA has to be over when the inner call returns.
    std::list<VLK4DmaTransferBase*> transfers{&dma};
    const EKVStatus result =
        TransferTrackBuffer(&transfers, buffer->context, &buffer->bufferNumber, &buffer->bufferStatus);
    return result > 0 ? EKV_STATUS_SUCCESS : result;
}

EKVStatus VLK4FrameTrack::TransferTrackBuffer(std::list<VLK4DmaTransferBase*>* transfers, void* context,
                                              unsigned* bufferNumber, VLK4FrameTrackBufferStatus* status)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned slot = 0;
    unsigned flushes = 0;
    {
        EKVAutoLock hold(mpLock);
        // The values in slot and flushes carry the claim across the stretch without the lock:
        // FinishHostTransfer gets both, as a flush may come while the DMA runs.
        SlotInfo* record =
            ClaimHostSlot("TransferTrackBuffer()", "no track buffer ready for transfer", slot, flushes);
        if (record == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
        record->context = context;
        // In capture the slot already has the number it got in SlotValid when it was queued; a new
        // one here would break its link to the recorded frame.
        if (!mCaptureMode)
        {
            record->bufferNumber = mSlots.NumberInTurn();
            Ring::ResetSequence(*record);
        }
        if (bufferNumber != nullptr)
        {
            *bufferNumber = record->bufferNumber;
        }
    }

    // Without the lock: the sequencer goes on harvesting and queueing other slots meanwhile.
    EKVStatus result = EKV_STATUS_SUCCESS;
    // An empty or null list counts as success and needs no mpDmaIO; this is how a slot is handed
    // on with no data moved.
    if (transfers != nullptr && !transfers->empty())
    {
        result = mpDmaIO != nullptr ? mpDmaIO->DoDma(transfers) : EKV_STATUS_FAILED;
    }
    EKV_REPORT(cGroup, kNote, "VLK4FrameTrack::TransferTrackBuffer() transfer %s  slot %d",
               Direction(mCaptureMode), slot);
    // A failed DMA does not return early: its result goes to the finishing step along with the
    // claimed slot. The status is filled in only if the caller gave one.
    return FinishHostTransfer("QueueVideoBuffer()", slot, flushes, result,
                              [&](SlotInfo& record)
                              {
                                  if (status != nullptr)
                                  {
                                      LoadSlotStatus(&record, *status);
                                  }
                              });
}

EKVStatus VLK4FrameTrack::WaitForTrackBuffer(unsigned milliseconds)
{
    // One slot will do, as each transfer takes a single slot.
    return WaitForHostSlots(1, milliseconds);
}

EKVStatus VLK4FrameTrack::GetTrackBufferStatus(unsigned bufferNumber, VLK4FrameTrackBufferStatus& status)
{
    return BufferStatus("GetVideoBufferStatus()", bufferNumber, status, &VLK4FrameTrack::LoadSlotStatus);
}

EKVStatus VLK4FrameTrack::GetTrackStatus(VLK4FrameTrackStatus& status)
{
    return TrackStatus(status);
}

EKVStatus VLK4FrameTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t, int64_t,
                                  EKVEvent* clockEvent)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const EKVStatus renewed = Renew(mode, queueSize, clockEvent);
    if (renewed <= 0)
    {
        return renewed;
    }
    // Numbers go on across prepares, from a number that names slot 0, so that a number modulo the slot
    // count still names the slot that holds it.
    mSlots.AlignNextNumberToLap();
    // The first block supplies the slot buffers below, so a track with none cannot be prepared.
    if (mWidgets.empty())
    {
        return EKV_STATUS_FAILED;
    }
    PrepareWidgets([&](VLK4FrameTrackWidget& widget)
                   { return widget.PrepareSequence(mCaptureMode, mWidgetSetupMode, queueSize); });
    for (unsigned slot = 0; slot < queueSize; slot++)
    {
        SlotInfo* record = mSlots.At(slot);
        // Only the block at the front of the list is asked, so its buffers are the ones that host
        // transfers use.
        const EKVStatus status = mWidgets.front().widget->GetSequenceFrameBuffer(
            slot, 0, record->deviceAddress, record->bufferSize);
        if (status <= 0)
        {
            return status;
        }
        // Counts the whole buffer as data until a transfer says otherwise: a buffer of 8192 bytes
        // gives 8192. A capture transfer that names no size falls back on this value.
        record->dataSize1 = record->bufferSize;
    }
    mPrepared = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::Release()
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVAutoLock hold(mpLock);
    // The slot count is read when each block is released, so the ring must still have its slots at
    // that point.
    ReleaseTrack("Prepare()", [&](VLK4FrameTrackWidget& widget)
                 { return widget.ReleaseSequence(mCaptureMode, mWidgetSetupMode, mSlots.NumSlots()); });
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (mSlots.At(slot) == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mWidgets.ServeTasks(cGroup, kFailure, "VLK4FrameTrack::TaskInit() InitializeSequenceTasks failed",
                               tasks,
                               [&](VLK4FrameTrackWidget& widget, _VLK4RegSequenceTask* run)
                               { return widget.InitializeSequenceTasks(slot, mTrackAdvance, run); });
}

EKVStatus VLK4FrameTrack::TaskWrite(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mWidgets.ServeTasks(
        cGroup, kFailure, "VLK4FrameTrack::TaskWrite() WriteSequenceTasks failed", tasks,
        [&](VLK4FrameTrackWidget& widget, _VLK4RegSequenceTask* run)
        {
            // The layout comes from the slot's own record, so in playback a block sees the size
            // that SetTransferSlotLayout stored for this frame: 3000 bytes sent into a slot of
            // 4096 give 3000 as dataSize1.
            return widget.WriteSequenceTasks(slot, mTrackAdvance, record->dataOffset1, record->dataOffset2,
                                             record->dataSize1, record->dataSize2, run);
        });
}

EKVStatus VLK4FrameTrack::TaskRead(unsigned slot, _VLK4RegSequenceTask* tasks)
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
    return mWidgets.ServeTasks(cGroup, kFailure, "VLK4FrameTrack::TaskRead() ReadSequenceTasks failed", tasks,
                               [&](VLK4FrameTrackWidget& widget, _VLK4RegSequenceTask* run)
                               {
                                   // These are the same record fields that TaskWrite passes, so a
                                   // block reads back with the layout it was given for writing.
                                   return widget.ReadSequenceTasks(slot, mTrackAdvance, record->dataOffset1,
                                                                   record->dataOffset2, record->dataSize1,
                                                                   record->dataSize2, run);
                               });
}

EKVStatus VLK4FrameTrack::SlotValid(VLK4SequencerData* data)
{
    return QueueSlot(data,
                     [&](SlotInfo& record)
                     {
                         // In capture the number is given when the slot is queued, since the host
                         // reaches it only after the frame has been recorded. The transfer state
                         // left from the last lap is reset with it.
                         if (mCaptureMode)
                         {
                             record.bufferNumber = mSlots.NumberInTurn();
                             Ring::ResetTransfer(record);
                         }
                     });
}

EKVStatus VLK4FrameTrack::Flush(VLK4SequencerData* data)
{
    // The next number names the slot numbered next: the host's next transfer in playback, the sequencer's
    // next queueing in capture.
    return FlushSlots(data, true, true);
}

// Serves both the end of a transfer and GetTrackBufferStatus, so the two report a slot in the same
// way.
void VLK4FrameTrack::LoadSlotStatus(SlotInfo* slot, VLK4FrameTrackBufferStatus& status)
{
    status = {};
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
