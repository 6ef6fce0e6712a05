#include "vlk4/sequencer/VLK4FrameTrack.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/sequencer/VLK4FrameTrackBuffer.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DmaTransferBuffer.h"

#include <algorithm>

namespace
{

constexpr int cGroup = 63;
constexpr int cSlotGroup = 64;
constexpr int cFailure = 3;
constexpr int cNote = 6;

const char* Direction(bool capture)
{
    return capture ? "to host" : "from host";
}

} // namespace

VLK4FrameTrack::VLK4FrameTrack()
    : mMode(static_cast<VLK4SequencerMode>(0)), mCaptureMode(false), mWidgetSetupMode(true),
      mTransferMode(true), mTrackAdvance(0), mPrepared(false), mpDmaIO(nullptr), mpClockEvent(nullptr),
      mpEvent(nullptr), mpLock(nullptr), mCurrentBufferNumber(0), mCurrentSlot(0), mCurrentTime(0),
      mCurrentInterruptTime(0), mCurrentDeviceTime(0), mCurrentSystemTime(0)
{
    mTrackType = VLK4_SequencerTrackType_Frame;
}

VLK4FrameTrack::~VLK4FrameTrack()
{
    VLK4FrameTrack::Release();
    delete mpEvent;
    delete mpLock;
}

EKVStatus VLK4FrameTrack::Initialize(VLK4Device* device)
{
    if (mpEvent == nullptr)
    {
        mpEvent = new EKVEvent(true, "");
    }
    if (mpLock == nullptr)
    {
        mpLock = new EKVLock("VLK4FrameTrack");
    }
    if (mpDmaIO == nullptr)
    {
        VLK4Widget* widget = device != nullptr ? device->GetWidget(VLK4_WidgetType_DmaIO, 0) : nullptr;
        mpDmaIO = dynamic_cast<VLK4DmaIO*>(widget);
        if (mpDmaIO == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
    }
    mWidgets.clear();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::AddWidget(VLK4FrameTrackWidget* widget)
{
    return mWidgets.Add(widget, mPrepared);
}

EKVStatus VLK4FrameTrack::RemoveWidget(VLK4FrameTrackWidget* widget)
{
    return mWidgets.Remove(widget, mPrepared);
}

EKVStatus VLK4FrameTrack::SetWidgetSetupMode(bool setup)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mWidgetSetupMode = setup;
    return EKV_STATUS_SUCCESS;
}

bool VLK4FrameTrack::GetWidgetSetupMode()
{
    return mWidgetSetupMode;
}

EKVStatus VLK4FrameTrack::SetCaptureMode(bool capture)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mCaptureMode = capture;
    return EKV_STATUS_SUCCESS;
}

bool VLK4FrameTrack::GetCaptureMode()
{
    return mCaptureMode;
}

EKVStatus VLK4FrameTrack::SetTransferMode(bool transfer)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mTransferMode = transfer;
    return EKV_STATUS_SUCCESS;
}

bool VLK4FrameTrack::GetTransferMode()
{
    return mTransferMode;
}

EKVStatus VLK4FrameTrack::SetTrackAdvance(unsigned advance)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mTrackAdvance = advance;
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4FrameTrack::GetTrackAdvance()
{
    return mTrackAdvance;
}

unsigned VLK4FrameTrack::GetTrackFlags()
{
    unsigned flags = mCaptureMode ? VLK4_SequencerTrackFlag_Read : VLK4_SequencerTrackFlag_Write;
    if (mTransferMode)
    {
        flags |= VLK4_SequencerTrackFlag_Transfer;
    }
    return flags;
}

unsigned VLK4FrameTrack::NumTasksRequired()
{
    return mWidgets.LayOutTasks(
        cGroup, cFailure, "VLK4FrameTrack::TasksRequired() GetSequenceNumTasks failed",
        [&](VLK4FrameTrackWidget& widget, unsigned& count) { return widget.GetSequenceNumTasks(count); });
}

unsigned VLK4FrameTrack::PipelineDepthRequired()
{
    return mWidgets.DeepestPipeline(cGroup, cFailure,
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

bool VLK4FrameTrack::SeqStateRequired()
{
    return true;
}

bool VLK4FrameTrack::SlotValidRequired()
{
    return true;
}

bool VLK4FrameTrack::SlotDoneRequired()
{
    return true;
}

bool VLK4FrameTrack::ServesClient() const
{
    return mPrepared && mMode != VLK4_SequencerMode_FreeRun;
}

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

EKVStatus VLK4FrameTrack::TransferSlotForHost(const char* refusal, SlotInfo& slot)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (!ServesClient() || !mTransferMode)
    {
        return EKV_STATUS_FAILED;
    }
    const SlotInfo* record = mSlots.TransferSlot();
    if (record == nullptr || record->sequencerReady != 0)
    {
        EKV_REPORT(cGroup, cFailure, "%s", refusal);
        return EKV_STATUS_FAILED;
    }
    slot = *record;
    return EKV_STATUS_SUCCESS;
}

void VLK4FrameTrack::SetTransferSlotLayout(unsigned dataOffset1, unsigned dataSize1, unsigned dataOffset2,
                                           unsigned dataSize2)
{
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.TransferSlot();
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
    const EKVStatus ready =
        TransferSlotForHost("VLK4FrameTrack::TransferTrackBuffer() no track buffer ready for transfer", slot);
    if (ready <= 0)
    {
        return ready;
    }
    if (transfer == nullptr)
    {
        const EKVStatus result = TransferTrackBuffer(nullptr, nullptr, nullptr, nullptr);
        return result > 0 ? EKV_STATUS_SUCCESS : result;
    }
    auto* buffer = dynamic_cast<VLK4FrameTrackBuffer*>(transfer);
    if (buffer == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    if (buffer->hostBuffer == nullptr)
    {
        EKV_REPORT(cGroup, cFailure,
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
    buffer->dataSize = std::min(buffer->dataSize, buffer->hostBufferSize);
    dma.byteCount = buffer->dataSize;
    if (!mCaptureMode)
    {
        // The blocks' per-frame tasks see the bytes that actually reach the slot.
        SetTransferSlotLayout(slot.dataOffset1, dma.byteCount, slot.dataOffset2, slot.dataSize2);
    }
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
        if (!ServesClient() || !mTransferMode)
        {
            return EKV_STATUS_FAILED;
        }
        SlotInfo* record = mSlots.ClaimTransfer(slot, flushes);
        if (record == nullptr)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4FrameTrack::TransferTrackBuffer() no track buffer ready for transfer");
            return EKV_STATUS_FAILED;
        }
        record->context = context;
        if (!mCaptureMode)
        {
            record->bufferNumber = mSlots.NumberInTurn();
            VLK4SequencerSlotRing<SlotInfo>::ResetSequence(*record);
        }
        if (bufferNumber != nullptr)
        {
            *bufferNumber = record->bufferNumber;
        }
    }

    // Without the lock: the sequencer goes on harvesting and queueing other slots meanwhile.
    EKVStatus result = EKV_STATUS_SUCCESS;
    if (transfers != nullptr && !transfers->empty())
    {
        result = mpDmaIO != nullptr ? mpDmaIO->DoDma(transfers) : EKV_STATUS_FAILED;
    }
    EKV_REPORT(cGroup, cNote, "VLK4FrameTrack::TransferTrackBuffer() transfer %s  slot %d",
               Direction(mCaptureMode), slot);

    {
        EKVAutoLock hold(mpLock);
        // The slot claimed above, whatever a flush did to the transfer index meanwhile.
        SlotInfo* record = mSlots.FinishTransfer(slot, flushes, result, mCaptureMode);
        if (record != nullptr && status != nullptr)
        {
            LoadSlotStatus(record, *status);
        }
    }
    if (mpClockEvent != nullptr)
    {
        mpClockEvent->Signal();
    }
    if (result > 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKV_REPORT(cGroup, cFailure, "VLK4FrameTrack::QueueVideoBuffer() frame dma failed  status %08x", result);
    return result;
}

EKVStatus VLK4FrameTrack::WaitForTrackBuffer(unsigned milliseconds)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    {
        EKVAutoLock hold(mpLock);
        if (!ServesClient() || !mTransferMode)
        {
            return EKV_STATUS_FAILED;
        }
    }
    EKVTimer timer;
    timer.Start();
    for (;;)
    {
        {
            EKVAutoLock hold(mpLock);
            // Cleared before looking, so that a slot finished after the look still wakes the wait below.
            mpEvent->Clear();
            const SlotInfo* record = mSlots.TransferSlot();
            if (record != nullptr && record->sequencerReady == 0)
            {
                return EKV_STATUS_SUCCESS;
            }
        }
        if (timer.Timeout(milliseconds))
        {
            return EKV_STATUS_TIMEOUT;
        }
        mpEvent->WaitForSignal(milliseconds);
    }
}

EKVStatus VLK4FrameTrack::GetTrackBufferStatus(unsigned bufferNumber, VLK4FrameTrackBufferStatus& status)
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
    uint32_t seen = VLK4SequencerSlotRing<SlotInfo>::kUnnumbered;
    SlotInfo* record = mSlots.Find(bufferNumber, seen);
    if (record == nullptr)
    {
        EKV_REPORT(
            cGroup, cFailure,
            "VLK4FrameTrack::GetVideoBufferStatus() buffer number does not match  request %d  buffer %d",
            bufferNumber, seen);
        return EKV_STATUS_FAILED;
    }
    LoadSlotStatus(record, status);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::GetTrackStatus(VLK4FrameTrackStatus& status)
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
    status.bufferLevel = mSlots.BufferLevel(mCaptureMode);
    status.lastBufferNumber = mSlots.LastBufferNumber();
    status.currentBufferNumber = mCurrentBufferNumber;
    status.currentSlot = mCurrentSlot;
    status.time = mCurrentTime;
    status.interruptTime = mCurrentInterruptTime;
    status.deviceTime = mCurrentDeviceTime;
    status.systemTime = mCurrentSystemTime;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t, int64_t,
                                  EKVEvent* clockEvent)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const EKVStatus released = Release();
    if (released <= 0)
    {
        return released;
    }
    mMode = mode;
    mpClockEvent = clockEvent;
    mSlots.Create(queueSize, mode != VLK4_SequencerMode_FreeRun, mCaptureMode);
    // Numbers go on across prepares, from a number that names slot 0, so that a number modulo the slot
    // count still names the slot that holds it.
    mSlots.AlignNextNumberToLap();
    if (mWidgets.empty())
    {
        return EKV_STATUS_FAILED;
    }
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status = entry.widget->PrepareSequence(mCaptureMode, mWidgetSetupMode, queueSize);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4FrameTrack::Prepare() prepare frame buffer failed  status %08x",
                       status);
        }
    }
    for (unsigned slot = 0; slot < queueSize; slot++)
    {
        SlotInfo* record = mSlots.At(slot);
        const EKVStatus status = mWidgets.front().widget->GetSequenceFrameBuffer(
            slot, 0, record->deviceAddress, record->bufferSize);
        if (status <= 0)
        {
            return status;
        }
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
    if (mPrepared)
    {
        for (WidgetEntry& entry : mWidgets)
        {
            const EKVStatus status =
                entry.widget->ReleaseSequence(mCaptureMode, mWidgetSetupMode, mSlots.NumSlots());
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4FrameTrack::Prepare() release frame buffer failed  status %08x", status);
            }
        }
    }
    mPrepared = false;
    mpClockEvent = nullptr;
    mSlots.Free();
    mCurrentBufferNumber = 0;
    mCurrentSlot = 0;
    mCurrentTime = 0;
    mCurrentInterruptTime = 0;
    mCurrentDeviceTime = 0;
    mCurrentSystemTime = 0;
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
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status =
            entry.widget->InitializeSequenceTasks(slot, mTrackAdvance, tasks + entry.taskOffset);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4FrameTrack::TaskInit() InitializeSequenceTasks failed  status %08x", status);
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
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
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status =
            entry.widget->WriteSequenceTasks(slot, mTrackAdvance, record->dataOffset1, record->dataOffset2,
                                             record->dataSize1, record->dataSize2, tasks + entry.taskOffset);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4FrameTrack::TaskWrite() WriteSequenceTasks failed  status %08x",
                       status);
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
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
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status =
            entry.widget->ReadSequenceTasks(slot, mTrackAdvance, record->dataOffset1, record->dataOffset2,
                                            record->dataSize1, record->dataSize2, tasks + entry.taskOffset);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4FrameTrack::TaskRead() ReadSequenceTasks failed  status %08x",
                       status);
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4FrameTrack::TaskValid(unsigned slot)
{
    if (mpLock == nullptr)
    {
        return 0;
    }
    EKVAutoLock hold(mpLock);
    const SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return 0;
    }
    return mTransferMode ? record->sequencerReady : 1;
}

EKVStatus VLK4FrameTrack::SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const SlotInfo* record = mSlots.At(data->slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mCurrentBufferNumber = record->bufferNumber;
    mCurrentSlot = data->slot;
    mCurrentTime = data->time;
    mCurrentInterruptTime = data->interruptTime;
    mCurrentDeviceTime = data->deviceTime;
    mCurrentSystemTime = data->systemTime;
    if (trackData != nullptr)
    {
        const unsigned n = mSlots.NumSlots();
        trackData->completeSlot = (mSlots.DoneIndex() + n - 1) % n;
        const unsigned newest = mTransferMode ? mSlots.TransferIndex() : trackData->completeSlot;
        trackData->validSlot = (newest + n - 1) % n;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::SlotValid(VLK4SequencerData* data)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.Queued(*data);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (mCaptureMode)
    {
        record->bufferNumber = mSlots.NumberInTurn();
        VLK4SequencerSlotRing<SlotInfo>::ResetTransfer(*record);
    }
    EKV_REPORT(cSlotGroup, cNote, "VLK4FrameTrack::SlotValid() slot %d  valid count %d  time %d", data->slot,
               data->validCount, static_cast<int32_t>(data->interruptTime));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::SlotDone(VLK4SequencerData* data)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    unsigned expected = 0;
    if (mSlots.Finished(*data, mCaptureMode, expected) == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (data->slot != expected)
    {
        EKV_REPORT(cGroup, cFailure, "VLK4FrameTrack::SlotDone() sequencer slot %d != track slot %d",
                   data->slot, expected);
    }
    mpEvent->Signal();
    EKV_REPORT(cSlotGroup, cNote,
               "VLK4FrameTrack::SlotDone() slot %d  valid count %d  time %d  slot count %d", data->slot,
               data->validCount, static_cast<int32_t>(data->interruptTime), data->slotCount);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameTrack::Flush(VLK4SequencerData* data)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (mSlots.NumSlots() == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    const unsigned resume = mSlots.Flush(data->flushSlot, data->slot, mCaptureMode);
    mSlots.KeepLastNumberOf(data->flushSlot);
    // The next number names the slot numbered next: the host's next transfer in playback, the sequencer's
    // next queueing in capture.
    mSlots.MoveNextNumberToSlot(mCaptureMode ? resume : mSlots.TransferIndex());
    EKV_REPORT(cGroup, cNote, "VLK4FrameTrack::Flush() Flush  current %d  flush %d  dma %d", data->slot,
               data->flushSlot, mSlots.TransferIndex());
    return EKV_STATUS_SUCCESS;
}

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
