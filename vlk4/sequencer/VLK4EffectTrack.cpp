/*
 * Runs a ring of slots between a client that asks for effects and the sequencer that plays them.
 * TransferEffect fills and numbers the slot at mTransferIndex and marks it ready; TaskValid shows
 * that mark to the sequencer, and SlotDone clears it, moves mDoneIndex on and signals a waiting
 * client. Initialize must come first, as it creates the lock that client and sequencer calls
 * share; then Prepare builds the ring and TaskInit gives each slot the task run that transfers
 * write into.
 */
#include "vlk4/sequencer/VLK4EffectTrack.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "vlk4/sequencer/VLK4SequencerSlotRing.h"

#include <algorithm>

namespace
{

constexpr int cGroup = 61;
constexpr int cSlotGroup = 46;
constexpr int cFailure = 3;
constexpr int cNote = 6;

// Prepare puts this into fresh slots, because 0 is the number of a real effect and must not stand
// for a slot that has had none.
constexpr uint32_t cUnnumbered = 0xFFFFFFFFu;

} // namespace

VLK4EffectTrack::VLK4EffectTrack()
    : mMode(static_cast<VLK4SequencerMode>(0)), mWidgetSetupMode(true), mTransferMode(true), mTrackAdvance(0),
      mPrepared(false), mTasksFreed(false), mNumSlots(0), mTransferIndex(0), mDoneIndex(0),
      mpClockEvent(nullptr), mpEvent(nullptr), mpLock(nullptr), mNextEffectNumber(0), mLastEffectNumber(0),
      mCurrentEffectNumber(0), mCurrentSlot(0), mCurrentTime(0), mCurrentInterruptTime(0),
      mCurrentDeviceTime(0), mCurrentSystemTime(0)
{
    mTrackType = VLK4_SequencerTrackType_Effect;
}

VLK4EffectTrack::~VLK4EffectTrack()
{
    // Release takes the lock, so it has to run before the lock is deleted.
    VLK4EffectTrack::Release();
    delete mpEvent;
    delete mpLock;
}

EKVStatus VLK4EffectTrack::Initialize(VLK4Device*)
{
    if (mpEvent == nullptr)
    {
        mpEvent = new EKVEvent(true, "");
    }
    if (mpLock == nullptr)
    {
        mpLock = new EKVLock("VLK4EffectTrack");
    }
    mWidgets.clear();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EffectTrack::AddWidget(VLK4EffectTrackWidget* widget)
{
    return mWidgets.Add(widget, mPrepared);
}

EKVStatus VLK4EffectTrack::RemoveWidget(VLK4EffectTrackWidget* widget)
{
    return mWidgets.Remove(widget, mPrepared);
}

EKVStatus VLK4EffectTrack::SetWidgetSetupMode(bool setup)
{
    return SetUnprepared(mPrepared, mWidgetSetupMode, setup);
}

bool VLK4EffectTrack::GetWidgetSetupMode()
{
    return mWidgetSetupMode;
}

EKVStatus VLK4EffectTrack::SetTransferMode(bool transfer)
{
    return SetUnprepared(mPrepared, mTransferMode, transfer);
}

bool VLK4EffectTrack::GetTransferMode()
{
    return mTransferMode;
}

EKVStatus VLK4EffectTrack::SetTrackAdvance(unsigned advance)
{
    return SetUnprepared(mPrepared, mTrackAdvance, advance);
}

unsigned VLK4EffectTrack::GetTrackAdvance()
{
    return mTrackAdvance;
}

unsigned VLK4EffectTrack::GetTrackFlags()
{
    unsigned flags = VLK4_SequencerTrackFlag_Write;
    if (mTransferMode)
    {
        flags |= VLK4_SequencerTrackFlag_Transfer;
    }
    return flags;
}

unsigned VLK4EffectTrack::NumTasksRequired()
{
    return mWidgets.LayOutTasks(
        cGroup, cFailure, "VLK4EffectTrack::NumTasksRequired() GetSequenceNumTasks failed",
        [&](VLK4EffectTrackWidget& widget, unsigned& count) { return widget.GetSequenceNumTasks(count); });
}

unsigned VLK4EffectTrack::PipelineDepthRequired()
{
    return mWidgets.DeepestPipeline(cGroup, cFailure,
                                    "VLK4EffectTrack::PipelineRequired() GetSequencePipelineDepth failed",
                                    [&](VLK4EffectTrackWidget& widget, unsigned& depth)
                                    { return widget.GetSequencePipelineDepth(mTrackAdvance, depth); });
}

bool VLK4EffectTrack::TaskInitRequired()
{
    return true;
}

// The effect's tasks are in the slot before the sequencer queues it; asking for the write step makes the
// sequencer send the slot's tasks to the driver at every queueing.
bool VLK4EffectTrack::TaskWriteRequired()
{
    return true;
}

bool VLK4EffectTrack::TaskReadRequired()
{
    return false;
}

bool VLK4EffectTrack::SeqStateRequired()
{
    return true;
}

bool VLK4EffectTrack::SlotValidRequired()
{
    return true;
}

bool VLK4EffectTrack::SlotDoneRequired()
{
    // SlotDone gives a slot back to the client. Without it, and with no flush, a ring of 4 slots
    // would refuse the fifth transfer.
    return true;
}

bool VLK4EffectTrack::ServesClient() const
{
    // In free run the client calls are refused even on a prepared track.
    return mPrepared && mMode != VLK4_SequencerMode_FreeRun;
}

EKVStatus VLK4EffectTrack::TransferEffect(unsigned* effectNumber)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Stays at this value when the slot has no task run or the track has no blocks; the slot still
    // goes to the sequencer, but the caller is told that nothing was written.
    EKVStatus result = EKV_STATUS_MISSING;
    EKVEvent* clockEvent = nullptr;
    {
        // One hold from the claim to the hand-over: a flush cannot move the transfer index in between, so
        // the effect is written into, and hands on, the slot it was numbered for.
        EKVAutoLock hold(mpLock);
        if (!ServesClient() || !mTransferMode)
        {
            return EKV_STATUS_FAILED;
        }
        if (mTasksFreed)
        {
            return EKV_STATUS_NOT_INITIALISED;
        }
        const unsigned slot = mTransferIndex;
        SlotInfo* record = At(slot);
        // At answers null for an empty ring, which also keeps the modulo by mNumSlots below from
        // dividing by zero. A set sequencerReady means that the ring is full.
        if (record == nullptr || record->sequencerReady != 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4EffectTrack::TransferEffect() no effect ready for transfer");
            return EKV_STATUS_FAILED;
        }
        // The next number modulo the slot count equals the transfer index: with 4 slots, slot 2
        // takes 2, 6, 10 and so on. Index and number therefore move on together, here by one each.
        record->effectNumber = mNextEffectNumber;
        mLastEffectNumber = mNextEffectNumber;
        mNextEffectNumber++;
        if (effectNumber != nullptr)
        {
            *effectNumber = record->effectNumber;
        }
        record->complete = false;
        record->flushed = false;
        record->effectStatus = -1;
        EKV_REPORT(cGroup, cNote,
                   "VLK4EffectTrack::TransferEffect() slot=%d currSlot=%d currEffect=%d lastEffect=%d", slot,
                   mCurrentSlot, mCurrentEffectNumber, mLastEffectNumber);
        if (record->tasks != nullptr)
        {
            for (WidgetEntry& entry : mWidgets)
            {
                result =
                    entry.widget->WriteSequenceTasks(slot, mTrackAdvance, record->tasks + entry.taskOffset);
                // The first block that fails ends the loop: the blocks after it write nothing for
                // this effect, and their tasks keep what the run held before.
                if (result <= 0)
                {
                    break;
                }
            }
        }
        // Set after the blocks have written, because TaskValid shows it to the sequencer as leave
        // to queue the slot.
        record->sequencerReady = 1;
        mTransferIndex = (slot + 1) % mNumSlots;
        // Copied under the lock because Release and SlotTasksFreed clear the member under it. The
        // signal comes after the lock is let go, so a thread it wakes need not wait for this one.
        clockEvent = mpClockEvent;
    }
    if (clockEvent != nullptr)
    {
        clockEvent->Signal();
    }
    if (result > 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKV_REPORT(cGroup, cFailure, "VLK4EffectTrack::QueueVideoBuffer() effect transfer failed  status %08x",
               result);
    return result;
}

EKVStatus VLK4EffectTrack::WaitForCompleteEffect(unsigned milliseconds)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    {
        // This hold ends before the wait begins; SlotDone needs the lock to free the slot that is
        // waited for.
        EKVAutoLock hold(mpLock);
        if (!ServesClient() || !mTransferMode)
        {
            return EKV_STATUS_FAILED;
        }
    }
    return WaitForClientSlot(mpLock, mpEvent, milliseconds,
                             [&]()
                             {
                                 // 0 means not yet. The condition already holds right after
                                 // Prepare, whose fresh slots have sequencerReady at 0.
                                 const SlotInfo* record = At(mTransferIndex);
                                 return record != nullptr && record->sequencerReady == 0 ? EKV_STATUS_SUCCESS
                                                                                         : 0;
                             });
}

EKVStatus VLK4EffectTrack::GetEffectStatus(unsigned effectNumber, EKVStatus& status)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (!ServesClient() || mNumSlots == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // In the modes served here, ring and history have the same length, so a number falls on the
    // same index in both. With 4 slots, effect 5 sits at index 1; once effect 9 is transferred
    // there, 5 is still answered from the history until SlotDone stores 9 over it.
    const SlotInfo& slot = mSlots[effectNumber % mNumSlots];
    uint32_t seen = slot.effectNumber;
    if (slot.effectNumber == effectNumber)
    {
        status = slot.effectStatus;
        return EKV_STATUS_SUCCESS;
    }
    if (!mHistory.empty())
    {
        const SlotInfo& kept = mHistory[effectNumber % mHistory.size()];
        seen = kept.effectNumber;
        if (kept.effectNumber == effectNumber)
        {
            status = kept.effectStatus;
            return EKV_STATUS_SUCCESS;
        }
    }
    EKV_REPORT(cGroup, cFailure,
               "VLK4EffectTrack::GetVideoBufferStatus() effect number does not match  request %d  buffer %d",
               effectNumber, seen);
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4EffectTrack::GetTrackStatus(VLK4EffectTrackStatus& status)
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
    status.pendingEffects = 0;
    for (const SlotInfo& slot : mSlots)
    {
        if (slot.sequencerReady != 0)
        {
            status.pendingEffects++;
        }
    }
    status.lastEffectNumber = mLastEffectNumber;
    status.currentEffectNumber = mCurrentEffectNumber;
    status.currentSlot = mCurrentSlot;
    status.time = mCurrentTime;
    status.interruptTime = mCurrentInterruptTime;
    status.deviceTime = mCurrentDeviceTime;
    status.systemTime = mCurrentSystemTime;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EffectTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t, int64_t,
                                   EKVEvent* clockEvent)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    // Release takes the lock a second time, so EKVLock has to let its own thread in again. It also
    // clears the slot count and the clock event, so they are set after it.
    const EKVStatus released = Release();
    if (released <= 0)
    {
        return released;
    }
    mMode = mode;
    mNumSlots = queueSize;
    mpClockEvent = clockEvent;
    mTasksFreed = false;
    mSlots.assign(queueSize, SlotInfo{});
    // Free run refuses the status calls, so it keeps no history, and SlotDone skips the copy when
    // the vector is empty.
    mHistory.assign(mode != VLK4_SequencerMode_FreeRun ? queueSize : 0, SlotInfo{});
    for (unsigned slot = 0; slot < queueSize; slot++)
    {
        mSlots[slot].slotIndex = slot;
        mSlots[slot].effectNumber = cUnnumbered;
    }
    mTransferIndex = 0;
    mDoneIndex = 0;
    mLastEffectNumber = cUnnumbered;
    // Numbers go on across prepares, from a number that names slot 0, so that a number modulo the slot
    // count still names the slot that holds it.
    if (mNumSlots > 0 && mNextEffectNumber % mNumSlots != 0)
    {
        // With 4 slots, a next number of 6 becomes (6 / 4 + 1) * 4 = 8, which names slot 0; an 8
        // would stay 8.
        mNextEffectNumber = (mNextEffectNumber / mNumSlots + 1) * mNumSlots;
    }
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status = entry.widget->PrepareSequence(mWidgetSetupMode, mNumSlots);
        // A failing block is reported and passed over; the others are still prepared and the track
        // goes into service.
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4EffectTrack::Prepare() prepare effect widget failed  status %08x", status);
        }
    }
    mPrepared = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EffectTrack::Release()
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVAutoLock hold(mpLock);
    if (mPrepared)
    {
        // The blocks are told the slot count, so they are released before it is cleared below. A
        // second Release finds mPrepared false and leaves them alone.
        for (WidgetEntry& entry : mWidgets)
        {
            const EKVStatus status = entry.widget->ReleaseSequence(mWidgetSetupMode, mNumSlots);
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4EffectTrack::Prepare() release effect widget failed  status %08x", status);
            }
        }
    }
    mPrepared = false;
    mpClockEvent = nullptr;
    mSlots.clear();
    mHistory.clear();
    mNumSlots = 0;
    mTransferIndex = 0;
    mDoneIndex = 0;
    mLastEffectNumber = 0;
    mCurrentEffectNumber = 0;
    mCurrentSlot = 0;
    mCurrentTime = 0;
    mCurrentInterruptTime = 0;
    mCurrentDeviceTime = 0;
    mCurrentSystemTime = 0;
    return EKV_STATUS_SUCCESS;
}

void VLK4EffectTrack::SlotTasksFreed()
{
    if (mpLock == nullptr)
    {
        return;
    }
    EKVAutoLock hold(mpLock);
    for (SlotInfo& record : mSlots)
    {
        record.tasks = nullptr;
    }
    mTasksFreed = true;
    mpClockEvent = nullptr;
}

EKVStatus VLK4EffectTrack::TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = At(slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    record->tasks = tasks;
    return mWidgets.ServeTasks(cGroup, cFailure, "VLK4EffectTrack::TaskInit() InitializeSequenceTasks failed",
                               tasks,
                               [&](VLK4EffectTrackWidget& widget, _VLK4RegSequenceTask* run)
                               { return widget.InitializeSequenceTasks(slot, mTrackAdvance, run); });
}

unsigned VLK4EffectTrack::TaskValid(unsigned slot)
{
    if (mpLock == nullptr)
    {
        return 0;
    }
    EKVAutoLock hold(mpLock);
    const SlotInfo* record = At(slot);
    if (record == nullptr)
    {
        return 0;
    }
    // In transfer mode a slot may be queued only once an effect has been written into it;
    // otherwise the tasks from TaskInit stand for each lap and the slot is valid at all times.
    return mTransferMode ? record->sequencerReady : 1;
}

EKVStatus VLK4EffectTrack::SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const SlotInfo* record = At(data->slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mCurrentEffectNumber = record->effectNumber;
    mCurrentSlot = data->slot;
    mCurrentTime = data->time;
    mCurrentInterruptTime = data->interruptTime;
    mCurrentDeviceTime = data->deviceTime;
    mCurrentSystemTime = data->systemTime;
    if (trackData != nullptr)
    {
        // mDoneIndex is the slot due next, so the one before it finished last. Adding mNumSlots
        // first keeps the unsigned value from going below zero: with 4 slots and mDoneIndex 0, (0
        // + 4 - 1) % 4 = 3.
        trackData->completeSlot = (mDoneIndex + mNumSlots - 1) % mNumSlots;
        // In transfer mode the newest valid slot is the one just before the transfer index.
        // Otherwise it is put one behind the last complete slot: with 4 slots and mDoneIndex 2,
        // complete is 1 and valid is 0.
        const unsigned newest = mTransferMode ? mTransferIndex : trackData->completeSlot;
        trackData->validSlot = (newest + mNumSlots - 1) % mNumSlots;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EffectTrack::SlotValid(VLK4SequencerData* data)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = At(data->slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Without transfer mode no TransferEffect resets the status, so a slot that is queued again
    // would otherwise show the result of its last lap.
    record->effectStatus = -1;
    VLK4SequencerSlotRing<SlotInfo>::CopyTimes(*record, *data);
    EKV_REPORT(cSlotGroup, cNote, "VLK4EffectTrack::SlotValid() slot %d  valid count %d  time %d", data->slot,
               data->validCount, static_cast<int32_t>(data->interruptTime));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EffectTrack::SlotDone(VLK4SequencerData* data)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = At(data->slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    record->sequencerReady = 0;
    // The top bit of state stands for failure: 0x80000001 gives -2, 0x00000001 gives 2.
    record->effectStatus = (data->state & 0x80000000u) != 0 ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
    record->complete = true;
    VLK4SequencerSlotRing<SlotInfo>::CopyTimes(*record, *data);
    // A mismatch is only reported: the slot named by the sequencer is the one updated, and
    // mDoneIndex still moves on by one.
    if (data->slot != mDoneIndex)
    {
        EKV_REPORT(cGroup, cFailure, "VLK4EffectTrack::SlotDone() sequencer slot %d != track slot %d",
                   data->slot, mDoneIndex);
    }
    if (!mHistory.empty())
    {
        // Copied after status and times are set, so the history holds the finished record when the
        // slot is numbered anew.
        mHistory[record->effectNumber % mHistory.size()] = *record;
    }
    mDoneIndex = (mDoneIndex + 1) % mNumSlots;
    mpEvent->Signal();
    EKV_REPORT(cSlotGroup, cNote,
               "VLK4EffectTrack::SlotDone() slot %d  valid count %d  time %d  slot count %d", data->slot,
               data->validCount, static_cast<int32_t>(data->interruptTime), data->slotCount);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4EffectTrack::Flush(VLK4SequencerData* data)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (mNumSlots == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    unsigned slot = (data->flushSlot + 1) % mNumSlots;
    // Takes back the slots after flushSlot up to, but not including, the current one: with 4
    // slots, flushSlot 1 and slot 0, that is 2 and 3. The step count ends the walk after one lap
    // if data->slot is outside the ring.
    for (unsigned steps = 0; steps < mNumSlots && slot != data->slot; steps++)
    {
        SlotInfo& record = mSlots[slot];
        // A slot that has already run keeps its result and is not marked flushed.
        if (!record.complete)
        {
            record.sequencerReady = 0;
            record.flushed = true;
            record.complete = true;
        }
        slot = (slot + 1) % mNumSlots;
    }
    // A flushSlot outside the ring starts the client at slot 0 again.
    mTransferIndex = data->flushSlot < mNumSlots ? (data->flushSlot + 1) % mNumSlots : 0;
    // Skips into the next lap, so that the new number is unused and still names its slot: with 4
    // slots, a next number of 6 and transfer index 2, (6 / 4 + 1) * 4 + 2 = 10, and 10 % 4 = 2.
    mNextEffectNumber = (mNextEffectNumber / mNumSlots + 1) * mNumSlots + mTransferIndex;
    EKV_REPORT(cGroup, cNote, "VLK4EffectTrack::Flush() Flush  current %d  flush %d  transfer %d", data->slot,
               data->flushSlot, mTransferIndex);
    return EKV_STATUS_SUCCESS;
}
