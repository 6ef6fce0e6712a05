#include "vlk4/sequencer/VLK4VideoTrack.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/widgets/VLK4DmaIO.h"

#include <algorithm>

namespace
{

constexpr int cGroup = 45;
constexpr int cSlotGroup = 46;
constexpr int cFailure = 3;
constexpr int cNote = 6;

constexpr uint32_t cUnnumbered = VLK4SequencerSlotRing<VLK4VideoTrack::SlotInfo>::kUnnumbered;

const char* Direction(bool capture)
{
    return capture ? "to host" : "from host";
}

} // namespace

VLK4VideoTrack::VLK4VideoTrack()
    : mMode(static_cast<VLK4SequencerMode>(0)), mCaptureMode(false), mWidgetSetupMode(true),
      mTransferMode(true), mTrackAdvance(0), mPrepared(false), mpDmaIO(nullptr), mpClockEvent(nullptr),
      mpEvent(nullptr), mpLock(nullptr), mCurrentBufferNumber(0), mCurrentSlot(0), mCurrentTime(0),
      mCurrentInterruptTime(0), mCurrentDeviceTime(0), mCurrentSystemTime(0)
{
    mTrackType = VLK4_SequencerTrackType_Video;
}

VLK4VideoTrack::~VLK4VideoTrack()
{
    VLK4VideoTrack::Release();
    delete mpEvent;
    delete mpLock;
}

EKVStatus VLK4VideoTrack::Initialize(VLK4Device* device)
{
    if (mpEvent == nullptr)
    {
        mpEvent = new EKVEvent(true, "");
    }
    if (mpLock == nullptr)
    {
        mpLock = new EKVLock("VLK4VideoTrack");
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

EKVStatus VLK4VideoTrack::AddWidget(VLK4VideoTrackWidget* widget)
{
    return mWidgets.Add(widget, mPrepared);
}

EKVStatus VLK4VideoTrack::RemoveWidget(VLK4VideoTrackWidget* widget)
{
    return mWidgets.Remove(widget, mPrepared);
}

EKVStatus VLK4VideoTrack::SetWidgetSetupMode(bool setup)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mWidgetSetupMode = setup;
    return EKV_STATUS_SUCCESS;
}

bool VLK4VideoTrack::GetWidgetSetupMode()
{
    return mWidgetSetupMode;
}

EKVStatus VLK4VideoTrack::SetCaptureMode(bool capture)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mCaptureMode = capture;
    return EKV_STATUS_SUCCESS;
}

bool VLK4VideoTrack::GetCaptureMode()
{
    return mCaptureMode;
}

EKVStatus VLK4VideoTrack::SetTransferMode(bool transfer)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mTransferMode = transfer;
    return EKV_STATUS_SUCCESS;
}

bool VLK4VideoTrack::GetTransferMode()
{
    return mTransferMode;
}

EKVStatus VLK4VideoTrack::SetTrackAdvance(unsigned advance)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mTrackAdvance = advance;
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4VideoTrack::GetTrackAdvance()
{
    return mTrackAdvance;
}

unsigned VLK4VideoTrack::GetTrackFlags()
{
    unsigned flags = mCaptureMode ? VLK4_SequencerTrackFlag_Read : VLK4_SequencerTrackFlag_Write;
    if (mTransferMode)
    {
        flags |= VLK4_SequencerTrackFlag_Transfer;
    }
    return flags;
}

unsigned VLK4VideoTrack::NumTasksRequired()
{
    return mWidgets.LayOutTasks(
        cGroup, cFailure, "VLK4VideoTrack::TasksRequired() GetSequenceNumTasks failed",
        [&](VLK4VideoTrackWidget& widget, unsigned& count) { return widget.GetSequenceNumTasks(count); });
}

unsigned VLK4VideoTrack::PipelineDepthRequired()
{
    return mWidgets.DeepestPipeline(cGroup, cFailure,
                                    "VLK4VideoTrack::PipelineRequired() GetSequencePipelineDepth failed",
                                    [&](VLK4VideoTrackWidget& widget, unsigned& depth)
                                    { return widget.GetSequencePipelineDepth(mTrackAdvance, depth); });
}

bool VLK4VideoTrack::TaskInitRequired()
{
    return true;
}

bool VLK4VideoTrack::SeqStateRequired()
{
    return true;
}

bool VLK4VideoTrack::SlotValidRequired()
{
    return true;
}

bool VLK4VideoTrack::SlotDoneRequired()
{
    return true;
}

bool VLK4VideoTrack::ServesClient() const
{
    return mPrepared && mMode != VLK4_SequencerMode_FreeRun;
}

EKVStatus VLK4VideoTrack::NextVideoBufferDeviceAddress(unsigned& address)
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
        if (!ServesClient() || !mTransferMode)
        {
            return EKV_STATUS_FAILED;
        }
        SlotInfo* record = mSlots.ClaimTransfer(slot, flushes);
        if (record == nullptr)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4VideoTrack::QueueVideoBuffer() no frame buffer ready for transfer");
            return EKV_STATUS_FAILED;
        }
        record->hostBuffer = transfer.hostBuffer;
        record->transferSize = transfer.transferSize;
        record->context = transfer.context;
        if (!mCaptureMode)
        {
            record->bufferNumber = mSlots.NumberForSlot(slot);
            VLK4SequencerSlotRing<SlotInfo>::ResetSequence(*record);
        }
        transfer.bufferNumber = record->bufferNumber;
        transfer.deviceAddress = record->deviceAddress;
        host = record->hostBuffer;
        size = record->transferSize;
        address = record->deviceAddress;
        frameSize = record->frameSize;
    }

    // Without the lock: the sequencer goes on harvesting and queueing other slots meanwhile.
    EKVStatus result = EKV_STATUS_SUCCESS;
    if (host != nullptr)
    {
        if (mpDmaIO == nullptr)
        {
            result = EKV_STATUS_FAILED;
        }
        else if (size == 0 || size > frameSize)
        {
            result = EKV_STATUS_BAD_PARAMETER;
        }
        else
        {
            result = mpDmaIO->DoDma(!mCaptureMode, host, address, size, 1, 0, 0, false);
        }
    }
    EKV_REPORT(cGroup, cNote,
               "VLK4VideoTrack::QueueVideoBuffer() transfer %s  slot %d  address %08x  size %d",
               Direction(mCaptureMode), slot, address, size);

    {
        EKVAutoLock hold(mpLock);
        // The slot claimed above, whatever a flush did to the transfer index meanwhile.
        SlotInfo* record = mSlots.FinishTransfer(slot, flushes, result, mCaptureMode);
        if (record != nullptr)
        {
            LoadSlotStatus(record, transfer.bufferStatus);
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
    EKV_REPORT(cGroup, cFailure, "VLK4VideoTrack::QueueVideoBuffer() frame dma failed  status %08x", result);
    return result;
}

EKVStatus VLK4VideoTrack::WaitForVideoBuffer(unsigned milliseconds)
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

EKVStatus VLK4VideoTrack::GetVideoBufferStatus(unsigned bufferNumber, VLK4VideoTrackBufferStatus& status)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (!ServesClient() || bufferNumber == cUnnumbered)
    {
        return EKV_STATUS_FAILED;
    }
    uint32_t seen = cUnnumbered;
    SlotInfo* record = mSlots.Find(bufferNumber, seen);
    if (record == nullptr)
    {
        EKV_REPORT(
            cGroup, cFailure,
            "VLK4VideoTrack::GetVideoBufferStatus() buffer number does not match  request %d  buffer %d",
            bufferNumber, seen);
        return EKV_STATUS_FAILED;
    }
    LoadSlotStatus(record, status);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTrack::GetTrackStatus(VLK4VideoTrackStatus& status)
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

EKVStatus VLK4VideoTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t, int64_t,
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
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status = entry.widget->PrepareSequence(mCaptureMode, mWidgetSetupMode);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4VideoTrack::Prepare() prepare frame buffer failed  status %08x",
                       status);
        }
    }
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
    if (mPrepared)
    {
        for (WidgetEntry& entry : mWidgets)
        {
            const EKVStatus status = entry.widget->ReleaseSequence(mCaptureMode, mWidgetSetupMode);
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4VideoTrack::Release() release frame buffer failed  status %08x", status);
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
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status = entry.widget->WriteSequenceTasks(
            slot, mTrackAdvance, record->deviceAddress, record->frameSize, tasks + entry.taskOffset);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4VideoTrack::TaskInit() WriteSequenceTasks failed  status %08x",
                       status);
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4VideoTrack::TaskValid(unsigned slot)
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

EKVStatus VLK4VideoTrack::SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData)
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

EKVStatus VLK4VideoTrack::SlotValid(VLK4SequencerData* data)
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
        record->bufferNumber = mSlots.NumberForSlot(data->slot);
        VLK4SequencerSlotRing<SlotInfo>::ResetTransfer(*record);
    }
    EKV_REPORT(cSlotGroup, cNote, "VLK4VideoTrack::SlotValid() slot %d  valid count %d  time %d", data->slot,
               data->validCount, static_cast<int32_t>(data->interruptTime));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTrack::SlotDone(VLK4SequencerData* data)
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
        EKV_REPORT(cGroup, cFailure, "VLK4VideoTrack::SlotDone() sequencer slot %d != track slot %d",
                   data->slot, expected);
    }
    mpEvent->Signal();
    EKV_REPORT(cSlotGroup, cNote,
               "VLK4VideoTrack::SlotDone() slot %d  valid count %d  time %d  slot count %d", data->slot,
               data->validCount, static_cast<int32_t>(data->interruptTime), data->slotCount);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTrack::Flush(VLK4SequencerData* data)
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
    mSlots.Flush(data->flushSlot, data->slot, mCaptureMode);
    mSlots.KeepLastNumberOf(data->flushSlot);
    EKV_REPORT(cGroup, cNote, "VLK4VideoTrack::Flush() Flush  current %d  flush %d  dma %d", data->slot,
               data->flushSlot, mSlots.TransferIndex());
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4VideoTrack::NextBufferNumber(unsigned slot)
{
    if (mpLock == nullptr)
    {
        return mSlots.NumberForSlot(slot);
    }
    EKVAutoLock hold(mpLock);
    return mSlots.NumberForSlot(slot);
}

void VLK4VideoTrack::LoadSlotStatus(SlotInfo* slot, VLK4VideoTrackBufferStatus& status)
{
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
