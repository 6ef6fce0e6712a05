#include "vlk4/sequencer/VLK4AudioTrack.h"

#include "ekvstuff/common/EKVTimeBase.h"
#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/widgets/VLK4DmaIO.h"

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr int cGroup = 52;
constexpr int cSlotGroup = 53;
constexpr int cFailure = 3;
constexpr int cWarning = 4;
constexpr int cNote = 6;

constexpr unsigned cDefaultSyncTolerance = 10000; // microseconds
// The driver's run state bit in the sequencer data.
constexpr uint32_t cRunning = 0x08;

using SlotRing = VLK4SequencerSlotRing<VLK4AudioTrack::SlotInfo>;

const char* Direction(bool capture)
{
    return capture ? "to host" : "from host";
}

int64_t Magnitude(int64_t value)
{
    return value < 0 ? -value : value;
}

} // namespace

VLK4AudioTrack::VLK4AudioTrack()
    : mMode(static_cast<VLK4SequencerMode>(0)), mCaptureMode(false), mTransferMode(true), mTrackAdvance(0),
      mPrepared(false), mpDmaIO(nullptr), mpClockEvent(nullptr), mpEvent(nullptr), mpLock(nullptr),
      mpTimeBase(nullptr), mRingAddress(0), mRingSize(0), mSampleSize(0), mNumStreams(0),
      mSyncTolerance(cDefaultSyncTolerance), mTotalSamples(0), mResyncRequests(0), mResyncsIssued(0),
      mResyncCount(0), mCurrentBufferNumber(0), mCurrentSamplePosition(0), mCurrentSlot(0), mCurrentTime(0),
      mCurrentInterruptTime(0), mCurrentDeviceTime(0), mCurrentSystemTime(0)
{
    mTrackType = VLK4_SequencerTrackType_Audio;
}

VLK4AudioTrack::~VLK4AudioTrack()
{
    VLK4AudioTrack::Release();
    delete mpEvent;
    delete mpLock;
    delete mpTimeBase;
}

EKVStatus VLK4AudioTrack::Initialize(VLK4Device* device)
{
    if (mpEvent == nullptr)
    {
        mpEvent = new EKVEvent(true, "");
    }
    if (mpLock == nullptr)
    {
        mpLock = new EKVLock("VLK4AudioTrack");
    }
    if (mpTimeBase == nullptr)
    {
        mpTimeBase = new EKVTimeBase();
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

EKVStatus VLK4AudioTrack::AddWidget(VLK4AudioTrackWidget* widget)
{
    return mWidgets.Add(widget, mPrepared);
}

EKVStatus VLK4AudioTrack::RemoveWidget(VLK4AudioTrackWidget* widget)
{
    return mWidgets.Remove(widget, mPrepared);
}

EKVStatus VLK4AudioTrack::SetCaptureMode(bool capture)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mCaptureMode = capture;
    return EKV_STATUS_SUCCESS;
}

bool VLK4AudioTrack::GetCaptureMode()
{
    return mCaptureMode;
}

EKVStatus VLK4AudioTrack::SetTransferMode(bool transfer)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mTransferMode = transfer;
    return EKV_STATUS_SUCCESS;
}

bool VLK4AudioTrack::GetTransferMode()
{
    return mTransferMode;
}

EKVStatus VLK4AudioTrack::SetTrackAdvance(unsigned advance)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mTrackAdvance = advance;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::SetSyncTolerance(unsigned microseconds)
{
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mSyncTolerance = microseconds;
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4AudioTrack::GetSyncTolerance()
{
    return mSyncTolerance;
}

unsigned VLK4AudioTrack::GetTrackAdvance()
{
    return mTrackAdvance;
}

unsigned VLK4AudioTrack::GetTrackFlags()
{
    unsigned flags = mCaptureMode ? VLK4_SequencerTrackFlag_Read : VLK4_SequencerTrackFlag_Write;
    if (mTransferMode)
    {
        flags |= VLK4_SequencerTrackFlag_Transfer;
    }
    return flags;
}

unsigned VLK4AudioTrack::NumTasksRequired()
{
    return mWidgets.LayOutTasks(cGroup, cFailure,
                                "VLK4AudioTrack::TasksRequired() GetSequenceNumTasks failed",
                                [&](VLK4AudioTrackWidget& widget, unsigned& count)
                                { return widget.GetSequenceNumTasks(mCaptureMode, count); });
}

unsigned VLK4AudioTrack::PipelineDepthRequired()
{
    return mWidgets.DeepestPipeline(
        cGroup, cFailure, "VLK4AudioTrack::PipelineRequired() GetSequencePipelineDepth failed",
        [&](VLK4AudioTrackWidget& widget, unsigned& depth)
        { return widget.GetSequencePipelineDepth(mCaptureMode, mTrackAdvance, depth); });
}

bool VLK4AudioTrack::TaskWriteRequired()
{
    return true;
}

bool VLK4AudioTrack::TaskReadRequired()
{
    return true;
}

bool VLK4AudioTrack::SeqStateRequired()
{
    return true;
}

bool VLK4AudioTrack::SlotValidRequired()
{
    return true;
}

bool VLK4AudioTrack::SlotDoneRequired()
{
    return true;
}

bool VLK4AudioTrack::ServesClient() const
{
    return mPrepared && mMode != VLK4_SequencerMode_FreeRun;
}

EKVStatus VLK4AudioTrack::GetSamplesForBuffer(unsigned bufferNumber, unsigned& samples)
{
    if (mpTimeBase == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const int64_t number = bufferNumber;
    samples = static_cast<unsigned>(mpTimeBase->FramesToSamples(number + 1, false) -
                                    mpTimeBase->FramesToSamples(number, false));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::GetSamplesForNextTransfer(unsigned& samples)
{
    return GetSamplesForBuffer(mSlots.NextBufferNumber(), samples);
}

void VLK4AudioTrack::NumberSlot(SlotInfo& slot, unsigned sampleCount)
{
    slot.bufferNumber = mSlots.NumberInTurn();
    slot.samplePosition = mTotalSamples;
    slot.sampleCount = sampleCount;
    mTotalSamples += sampleCount;
    slot.ringOffset =
        mRingSize != 0 ? static_cast<uint32_t>((uint64_t{mSampleSize} * slot.samplePosition) % mRingSize) : 0;
    slot.drift = 0;
    slot.resync = false;
}

EKVStatus VLK4AudioTrack::NextAudioBufferDeviceAddress(unsigned& firstAddress, unsigned& firstSize,
                                                       unsigned& secondAddress, unsigned& secondSize)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (!ServesClient() || mRingSize == 0)
    {
        return EKV_STATUS_FAILED;
    }
    if (mCaptureMode)
    {
        const SlotInfo* slot = mSlots.TransferSlot();
        firstAddress = mRingAddress + slot->ringOffset;
        if (uint64_t{slot->ringOffset} + slot->transferSize > mRingSize)
        {
            firstSize = mRingSize - slot->ringOffset;
            secondAddress = mRingAddress;
            secondSize = slot->transferSize - firstSize;
        }
        else
        {
            firstSize = slot->transferSize;
            secondAddress = 0;
            secondSize = 0;
        }
        return EKV_STATUS_SUCCESS;
    }
    const uint32_t offset = static_cast<uint32_t>((uint64_t{mSampleSize} * mTotalSamples) % mRingSize);
    firstAddress = mRingAddress + offset;
    firstSize = mRingSize - offset;
    secondAddress = mRingAddress;
    secondSize = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::DmaSpan(bool toDevice, void* host, uint32_t address, uint32_t bytes)
{
    if (mpDmaIO == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpDmaIO->DoDma(toDevice, host, address, bytes, 1, 0, 0, false);
}

EKVStatus VLK4AudioTrack::TransferAudioBuffer(VLK4AudioTrackTransfer& transfer)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned slotIndex = 0;
    unsigned flushes = 0;
    void* host = nullptr;
    uint32_t bytes = 0;
    uint32_t ringOffset = 0;
    {
        EKVAutoLock hold(mpLock);
        if (!ServesClient() || !mTransferMode)
        {
            return EKV_STATUS_FAILED;
        }
        if (mRingSize == 0 || mSampleSize == 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4AudioTrack::TransferAudioBuffer() bad ring data");
            return EKV_STATUS_FAILED;
        }
        SlotInfo* slot = mSlots.TransferSlot();
        if (slot->sequencerReady != 0)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4AudioTrack::TransferAudioBuffer() no frame buffer ready for transfer");
            return EKV_STATUS_FAILED;
        }
        bytes = mCaptureMode ? slot->sampleCount * mSampleSize
                             : transfer.transferSize - transfer.transferSize % mSampleSize;
        if (bytes > transfer.hostBufferSize)
        {
            EKV_REPORT(
                cGroup, cWarning,
                "VLK4AudioTrack::QueueTransferBuffer() audio buffer size %d too small for transfer size %d",
                transfer.hostBufferSize, bytes);
            bytes = transfer.hostBufferSize - transfer.hostBufferSize % mSampleSize;
        }
        // More than the ring holds would overwrite audio not yet played, and run past the ring's end.
        if (bytes > mRingSize)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4AudioTrack::TransferAudioBuffer() transfer size %d larger than ring size %d",
                       bytes, mRingSize);
            return EKV_STATUS_BAD_PARAMETER;
        }
        slot = mSlots.ClaimTransfer(slotIndex, flushes);
        slot->transferSize = bytes;
        slot->hostBuffer = transfer.hostBuffer;
        slot->hostBufferSize = transfer.hostBufferSize;
        slot->context = transfer.context;
        if (!mCaptureMode)
        {
            NumberSlot(*slot, bytes / mSampleSize);
            SlotRing::ResetSequence(*slot);
        }
        transfer.transferSize = bytes;
        transfer.bufferNumber = slot->bufferNumber;
        transfer.samplePosition = slot->samplePosition;
        host = slot->hostBuffer;
        ringOffset = slot->ringOffset;
    }

    const EKVStatus spans = NextAudioBufferDeviceAddress(transfer.firstAddress, transfer.firstSize,
                                                         transfer.secondAddress, transfer.secondSize);
    if (spans <= 0)
    {
        return spans;
    }

    // Without the lock: the sequencer goes on harvesting and queueing other slots meanwhile.
    const bool toDevice = !mCaptureMode;
    EKVStatus result = EKV_STATUS_SUCCESS;
    if (host != nullptr)
    {
        if (bytes == 0)
        {
            result = EKV_STATUS_BAD_PARAMETER;
        }
        else if (uint64_t{ringOffset} + bytes > mRingSize)
        {
            const uint32_t first = mRingSize - ringOffset;
            EKV_REPORT(
                cSlotGroup, cNote,
                "VLK4AudioTrack::TransferAudioBuffer() transfer %s  slot %d  first address %08x  size %d",
                Direction(mCaptureMode), slotIndex, mRingAddress + ringOffset, first);
            result = DmaSpan(toDevice, host, mRingAddress + ringOffset, first);
            if (result > 0)
            {
                EKV_REPORT(
                    cSlotGroup, cNote,
                    "VLK4AudioTrack::TransferAudioBuffer() transfer %s  slot %d  last address %08x  size %d",
                    Direction(mCaptureMode), slotIndex, mRingAddress, bytes - first);
                result = DmaSpan(toDevice, static_cast<uint8_t*>(host) + first, mRingAddress, bytes - first);
            }
        }
        else
        {
            EKV_REPORT(
                cSlotGroup, cNote,
                "VLK4AudioTrack::TransferAudioBuffer() transfer %s  slot %d  single address %08x  size %d",
                Direction(mCaptureMode), slotIndex, mRingAddress + ringOffset, bytes);
            result = DmaSpan(toDevice, host, mRingAddress + ringOffset, bytes);
        }
    }

    {
        EKVAutoLock hold(mpLock);
        // The slot claimed above, whatever a flush did to the transfer index meanwhile.
        SlotInfo* slot = mSlots.FinishTransfer(slotIndex, flushes, result, mCaptureMode);
        if (slot != nullptr)
        {
            LoadSlotStatus(slot, transfer.bufferStatus);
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
    EKV_REPORT(cGroup, cFailure, "VLK4AudioTrack::TransferAudioBuffer() frame dma failed  status %08x",
               result);
    return result;
}

EKVStatus VLK4AudioTrack::WaitForAudioBuffer(unsigned milliseconds)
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
            const unsigned n = mSlots.NumSlots();
            const SlotInfo* slot = mSlots.TransferSlot();
            const SlotInfo* next = slot != nullptr ? mSlots.At((mSlots.TransferIndex() + 1) % n) : nullptr;
            if (slot != nullptr && slot->sequencerReady == 0 && next->sequencerReady == 0)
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

EKVStatus VLK4AudioTrack::GetAudioBufferStatus(unsigned bufferNumber, VLK4AudioTrackBufferStatus& status)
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
    uint32_t seen = SlotRing::kUnnumbered;
    SlotInfo* slot = mSlots.Find(bufferNumber, seen);
    if (slot == nullptr)
    {
        EKV_REPORT(
            cGroup, cFailure,
            "VLK4AudioTrack::GetAudioBufferStatus() buffer number does not match  request %d  buffer %d",
            bufferNumber, seen);
        return EKV_STATUS_FAILED;
    }
    LoadSlotStatus(slot, status);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::GetAudioTrackStatus(VLK4AudioTrackStatus& status)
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
    status = {};
    status.bufferLevel = mSlots.BufferLevel(mCaptureMode);
    status.lastBufferNumber = mSlots.LastBufferNumber();
    status.currentBufferNumber = mCurrentBufferNumber;
    status.currentSamplePosition = mCurrentSamplePosition;
    status.currentSlot = mCurrentSlot;
    status.resyncCount = mResyncCount;
    status.time = mCurrentTime;
    status.interruptTime = mCurrentInterruptTime;
    status.deviceTime = mCurrentDeviceTime;
    status.systemTime = mCurrentSystemTime;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                                  int64_t rateDenominator, EKVEvent* clockEvent)
{
    if (mpLock == nullptr || mpTimeBase == nullptr)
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
    mpTimeBase->SetFrameRate(rateNumerator, rateDenominator);
    mSlots.Create(queueSize, mode != VLK4_SequencerMode_FreeRun, mCaptureMode);
    // Numbers handed out in turn name their slots only when the first of a prepare names slot 0.
    mSlots.AlignNextNumberToLap();
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status = entry.widget->PrepareSequence(
            mCaptureMode, rateNumerator, rateDenominator, mRingAddress, mRingSize, mSampleSize, mNumStreams);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4AudioTrack::Prepare() prepare audio widget failed  status %08x",
                       status);
            return status;
        }
    }
    if (mRingSize == 0 || mSampleSize == 0 || mNumStreams == 0)
    {
        EKV_REPORT(cGroup, cFailure,
                   "VLK4AudioTrack::Prepare() prepare failed  ring size %d  sample size %d  num streams %d",
                   mRingSize, mSampleSize, mNumStreams);
        return EKV_STATUS_FAILED;
    }
    mPrepared = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::Release()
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
            const EKVStatus status = entry.widget->ReleaseSequence(mCaptureMode);
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4AudioTrack::Prepare() release frame buffer failed  status %08x", status);
            }
        }
    }
    mPrepared = false;
    mpClockEvent = nullptr;
    mSlots.Free();
    mResyncRequests = 0;
    mResyncsIssued = 0;
    mResyncCount = 0;
    mCurrentBufferNumber = 0;
    mCurrentSamplePosition = 0;
    mCurrentSlot = 0;
    mCurrentTime = 0;
    mCurrentInterruptTime = 0;
    mCurrentDeviceTime = 0;
    mCurrentSystemTime = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::TaskWrite(unsigned slot, _VLK4RegSequenceTask* tasks)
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
        const EKVStatus status = entry.widget->WriteSequenceTasks(
            mCaptureMode, record->ringOffset, mTrackAdvance, record->resync, tasks + entry.taskOffset);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4AudioTrack::TaskInit() WriteSequenceTasks failed  status %08x",
                       status);
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::TaskRead(unsigned slot, _VLK4RegSequenceTask* tasks)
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
    int kept = 0;
    for (WidgetEntry& entry : mWidgets)
    {
        int drift = 0;
        const EKVStatus status = entry.widget->ReadSequenceTasks(mCaptureMode, record->ringOffset,
                                                                 tasks + entry.taskOffset, drift);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4AudioTrack::TaskInit() WriteSequenceTasks failed  status %08x",
                       status);
            return status;
        }
        if (Magnitude(drift) > Magnitude(kept))
        {
            kept = drift;
        }
    }
    record->drift = mSampleSize != 0 ? kept / static_cast<int>(mSampleSize) : 0;
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4AudioTrack::TaskValid(unsigned slot)
{
    if (mpLock == nullptr)
    {
        return 0;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return 0;
    }
    if (mTransferMode)
    {
        return record->sequencerReady;
    }
    record->sequencerReady = 1;
    return 1;
}

EKVStatus VLK4AudioTrack::SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData)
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
    mCurrentSamplePosition = record->samplePosition;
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
        trackData->dropCount = mResyncCount;
    }
    mpEvent->Signal();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::SlotValid(VLK4SequencerData* data)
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
    if (mCaptureMode || !mTransferMode)
    {
        unsigned samples = 0;
        if (mWidgets.empty())
        {
            EKV_REPORT(cGroup, cWarning, "VLK4AudioTrack::SlotValid() no audio buffer widgets");
        }
        else
        {
            const EKVStatus status =
                mWidgets.front().widget->GetSequenceSamples(mCaptureMode, mSlots.NextBufferNumber(), samples);
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cWarning,
                           "VLK4AudioTrack::SlotValid() GetSequenceSamples return error %08x", status);
                samples = 0;
            }
        }
        NumberSlot(*record, samples);
    }
    if ((data->state & cRunning) != 0)
    {
        if (mResyncsIssued < mResyncRequests)
        {
            mResyncsIssued++;
            record->resync = true;
        }
    }
    else
    {
        mResyncRequests = mResyncCount;
        mResyncsIssued = mResyncCount;
    }
    if (mCaptureMode)
    {
        SlotRing::ResetTransfer(*record);
    }
    EKV_REPORT(cSlotGroup, cNote, "VLK4AudioTrack::SlotValid() slot %d  valid count %d  time %d", data->slot,
               data->validCount, static_cast<int32_t>(data->interruptTime));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::SlotDone(VLK4SequencerData* data)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    unsigned expected = 0;
    SlotInfo* record = mSlots.Finished(*data, mCaptureMode, expected);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (data->slot != expected)
    {
        EKV_REPORT(cGroup, cFailure, "VLK4AudioTrack::SlotDone() sequencer slot %d != track slot %d",
                   data->slot, expected);
    }
    if ((data->state & cRunning) != 0)
    {
        if (record->resync)
        {
            if (mResyncCount < mResyncsIssued)
            {
                mResyncCount++;
            }
        }
        else if (Magnitude(record->drift) > mpTimeBase->MicrosecondsToSamples(mSyncTolerance, false))
        {
            EKV_REPORT(cGroup, cWarning, "VLK4AudioTrack::SlotDone() slot %d  sync error %d", data->slot,
                       record->drift);
            if (mResyncRequests <= mResyncCount)
            {
                mResyncRequests++;
            }
        }
    }
    else
    {
        mResyncRequests = mResyncCount;
        mResyncsIssued = mResyncCount;
    }
    mpEvent->Signal();
    EKV_REPORT(cSlotGroup, cNote,
               "VLK4AudioTrack::SlotDone() slot %d  valid count %d  time %d  slot count %d resyncs %d",
               data->slot, data->validCount, static_cast<int32_t>(data->interruptTime), data->slotCount,
               mResyncRequests);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::Flush(VLK4SequencerData* data)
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
    // The next number names the slot where numbering goes on: the new transfer slot in playback, the
    // sequencer's next slot in capture.
    const unsigned resume = mSlots.Flush(data->flushSlot, data->slot, mCaptureMode);
    mSlots.MoveNextNumberToSlot(resume);
    EKV_REPORT(cGroup, cNote, "VLK4AudioTrack::Flush() Flush  current %d  flush %d  dma %d", data->slot,
               data->flushSlot, mSlots.TransferIndex());
    return EKV_STATUS_SUCCESS;
}

void VLK4AudioTrack::LoadSlotStatus(SlotInfo* slot, VLK4AudioTrackBufferStatus& status)
{
    status = {};
    status.hostBuffer = reinterpret_cast<uintptr_t>(slot->hostBuffer);
    status.hostBufferSize = slot->hostBufferSize;
    status.transferSize = slot->transferSize;
    status.bufferNumber = slot->bufferNumber;
    status.samplePosition = slot->samplePosition;
    status.sampleCount = slot->sampleCount;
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
}
