#pragma once

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/sequencer/VLK4SequencerSlotRing.h"
#include "vlk4/sequencer/VLK4SequencerTrack.h"
#include "vlk4/sequencer/VLK4TrackWidgetList.h"
#include "vlk4/widgets/VLK4DmaIO.h"

#include <cstdint>

// What the tracks whose client moves each slot's data between host and device memory by DMA have in common:
// the slot ring with its lock and event, the blocks, the direction and transfer mode, the claim and hand-over
// around a host transfer, the wait for the host's slot, the lookups of a buffer and of the track's progress,
// and the sequencer's per-pass calls. Slot is the track's slot record (see VLK4SequencerSlotRing), Widget the
// interface its blocks serve. A track names itself, for its lock and its log texts, and its two log groups:
// one for everything but the slot progress messages, which go to the other.
//
// The three operations it adds are the first three that every such track adds after the base's; the rest each
// track adds itself, so that its operations keep their places and order.
template <class Slot, class Widget> class VLK4SlotRingTrack : public VLK4SequencerTrack
{
public:
    // Finds the device's DMA block (-2 when it has none) and empties the block list.
    virtual EKVStatus Initialize(VLK4Device* device) { return InitializeTrack(device); }
    virtual EKVStatus AddWidget(Widget* widget) { return mWidgets.Add(widget, mPrepared); }
    virtual EKVStatus RemoveWidget(Widget* widget) { return mWidgets.Remove(widget, mPrepared); }

    ~VLK4SlotRingTrack() override
    {
        delete mpEvent;
        delete mpLock;
    }

    unsigned GetTrackAdvance() override { return mTrackAdvance; }

    unsigned GetTrackFlags() override
    {
        unsigned flags = mCaptureMode ? VLK4_SequencerTrackFlag_Read : VLK4_SequencerTrackFlag_Write;
        if (mTransferMode)
        {
            flags |= VLK4_SequencerTrackFlag_Transfer;
        }
        return flags;
    }

    bool SeqStateRequired() override { return true; }
    bool SlotValidRequired() override { return true; }
    bool SlotDoneRequired() override { return true; }

    unsigned TaskValid(unsigned slot) override
    {
        if (mpLock == nullptr)
        {
            return 0;
        }
        EKVAutoLock hold(mpLock);
        const Slot* record = mSlots.At(slot);
        if (record == nullptr)
        {
            return 0;
        }
        return mTransferMode ? record->sequencerReady : 1;
    }

    EKVStatus SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData) override
    {
        if (mpLock == nullptr || data == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
        EKVAutoLock hold(mpLock);
        const Slot* record = mSlots.At(data->slot);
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

    // The track keeps no run of the task arrays; the clock event goes with the sequencer.
    void SlotTasksFreed() override
    {
        EKVAutoLock hold(mpLock);
        mpClockEvent = nullptr;
    }

    EKVStatus SlotDone(VLK4SequencerData* data) override
    {
        if (mpLock == nullptr || data == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
        EKVAutoLock hold(mpLock);
        if (Harvest(*data) == nullptr)
        {
            return EKV_STATUS_OUT_OF_RANGE;
        }
        mpEvent->Signal();
        EKV_REPORT(mSlotGroup, kNote, "%s::SlotDone() slot %d  valid count %d  time %d  slot count %d",
                   mpName, data->slot, data->validCount, static_cast<int32_t>(data->interruptTime),
                   data->slotCount);
        return EKV_STATUS_SUCCESS;
    }

protected:
    using Ring = VLK4SequencerSlotRing<Slot>;
    using WidgetEntry = typename VLK4TrackWidgetList<Widget>::Entry;

    static constexpr int kFailure = 3;
    static constexpr int kWarning = 4;
    static constexpr int kNote = 6;

    VLK4SlotRingTrack(VLK4SequencerTrackType type, const char* name, int group, int slotGroup)
        : mpName(name), mGroup(group), mSlotGroup(slotGroup)
    {
        mTrackType = type;
    }

    static const char* Direction(bool capture) { return capture ? "to host" : "from host"; }

    // Creates the event and the lock when there are none, finds the device's DMA block (-2 when it has
    // none) and empties the block list.
    EKVStatus InitializeTrack(VLK4Device* device)
    {
        if (mpEvent == nullptr)
        {
            mpEvent = new EKVEvent(true, "");
        }
        if (mpLock == nullptr)
        {
            mpLock = new EKVLock(mpName);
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

    // With the lock held: whether the client's calls on the slots are served. Not before a prepare, not in
    // free run (the driver cycles the slots without the host), and not on a track prepared with no slots (a
    // client preparing it by hand): the calls that reach for a slot ask this first and refuse, while those
    // that need no slot (the buffer numbers and sample counts) still answer.
    bool ServesClient() const
    {
        return mPrepared && mMode != VLK4_SequencerMode_FreeRun && mSlots.NumSlots() > 0;
    }
    bool ServesHost() const { return ServesClient() && mTransferMode; }

    // With the lock held, the start of a prepare: the previous one released (its failure is answered), the
    // sequencer's mode and clock event kept and the slots made anew.
    EKVStatus Renew(VLK4SequencerMode mode, unsigned queueSize, EKVEvent* clockEvent)
    {
        const EKVStatus released = Release();
        if (released <= 0)
        {
            return released;
        }
        mMode = mode;
        mpClockEvent = clockEvent;
        mSlots.Create(queueSize, mode != VLK4_SequencerMode_FreeRun, mCaptureMode);
        return EKV_STATUS_SUCCESS;
    }

    // Every block prepares its sequencing with its frame buffers: call(widget). A failure is logged and the
    // prepare goes on.
    template <class Call> void PrepareWidgets(Call call)
    {
        for (WidgetEntry& entry : mWidgets)
        {
            const EKVStatus status = call(*entry.widget);
            if (status <= 0)
            {
                EKV_REPORT(mGroup, kFailure, "%s::Prepare() prepare frame buffer failed  status %08x", mpName,
                           status);
            }
        }
    }

    // With the lock held, the release: when prepared every block leaves its sequencing, call(widget), a
    // failure logged as operation's; then the slots and the progress go. The next number stays.
    template <class Call> void ReleaseTrack(const char* operation, Call call)
    {
        if (mPrepared)
        {
            for (WidgetEntry& entry : mWidgets)
            {
                const EKVStatus status = call(*entry.widget);
                if (status <= 0)
                {
                    EKV_REPORT(mGroup, kFailure, "%s::%s release frame buffer failed  status %08x", mpName,
                               operation, status);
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
    }

    // With the lock held, the host transfer's claim of the slot at the transfer index, with the flushes seen
    // so far. Null (a refusal, -2 to the client) when the track serves no host, and, with the refusal logged
    // as operation's, when the slot is the sequencer's.
    Slot* ClaimHostSlot(const char* operation, const char* refusal, unsigned& slot, unsigned& flushes)
    {
        if (!ServesHost())
        {
            return nullptr;
        }
        Slot* record = mSlots.ClaimTransfer(slot, flushes);
        if (record == nullptr)
        {
            EKV_REPORT(mGroup, kFailure, "%s::%s %s", mpName, operation, refusal);
        }
        return record;
    }

    // The end of a host transfer, without the lock held: the claimed slot goes to the sequencer with the
    // result (load(slot) copies it out meanwhile), the sequencer runs a pass at once, and the result is
    // answered, 2 for any success, a failure logged as operation's.
    template <class Load>
    EKVStatus FinishHostTransfer(const char* operation, unsigned slot, unsigned flushes, EKVStatus result,
                                 Load load)
    {
        EKVEvent* clockEvent = nullptr;
        {
            EKVAutoLock hold(mpLock);
            // The slot claimed, whatever a flush did to the transfer index meanwhile.
            Slot* record = mSlots.FinishTransfer(slot, flushes, result, mCaptureMode);
            if (record != nullptr)
            {
                load(*record);
            }
            // Taken under the lock: the sequencer's release drops it.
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
        EKV_REPORT(mGroup, kFailure, "%s::%s frame dma failed  status %08x", mpName, operation, result);
        return result;
    }

    // 2 once the slot at the transfer index and the slots after it, count in all, are the host's; -3 when
    // the time runs out first; -2 when the track serves no host.
    EKVStatus WaitForHostSlots(unsigned count, unsigned milliseconds)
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
        }
        return WaitForClientSlot(mpLock, mpEvent, milliseconds,
                                 [&]() { return HostOwns(count) ? EKV_STATUS_SUCCESS : 0; });
    }

    // The status of the buffer with the number, from its slot or its history entry, copied by load; -2 when
    // the track serves no client, or (logged as operation's) when neither holds the number.
    template <class Status>
    EKVStatus BufferStatus(const char* operation, uint32_t number, Status& status,
                           void (*load)(Slot*, Status&))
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
        uint32_t seen = Ring::kUnnumbered;
        Slot* record = mSlots.Find(number, seen);
        if (record == nullptr)
        {
            EKV_REPORT(mGroup, kFailure, "%s::%s buffer number does not match  request %d  buffer %d", mpName,
                       operation, number, seen);
            return EKV_STATUS_FAILED;
        }
        load(record, status);
        return EKV_STATUS_SUCCESS;
    }

    // The track's progress, the rest of the record zero; -2 when the track serves no client.
    template <class Status> EKVStatus TrackStatus(Status& status)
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
        status.currentSlot = mCurrentSlot;
        status.time = mCurrentTime;
        status.interruptTime = mCurrentInterruptTime;
        status.deviceTime = mCurrentDeviceTime;
        status.systemTime = mCurrentSystemTime;
        return EKV_STATUS_SUCCESS;
    }

    // The sequencer queued the slot: its sequence part starts again, number(slot) numbers it as the track
    // does, and the progress is logged. -4 for a slot beyond the ring.
    template <class Number> EKVStatus QueueSlot(VLK4SequencerData* data, Number number)
    {
        if (mpLock == nullptr || data == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
        EKVAutoLock hold(mpLock);
        Slot* record = mSlots.Queued(*data);
        if (record == nullptr)
        {
            return EKV_STATUS_OUT_OF_RANGE;
        }
        number(*record);
        EKV_REPORT(mSlotGroup, kNote, "%s::SlotValid() slot %d  valid count %d  time %d", mpName, data->slot,
                   data->validCount, static_cast<int32_t>(data->interruptTime));
        return EKV_STATUS_SUCCESS;
    }

    // With the lock held: the sequencer finished the slot; a slot other than the one expected is logged.
    // Null for a slot beyond the ring.
    Slot* Harvest(const VLK4SequencerData& data)
    {
        unsigned expected = 0;
        Slot* record = mSlots.Finished(data, mCaptureMode, expected);
        if (record != nullptr && data.slot != expected)
        {
            EKV_REPORT(mGroup, kFailure, "%s::SlotDone() sequencer slot %d != track slot %d", mpName,
                       data.slot, expected);
        }
        return record;
    }

    // After the driver's flush: the discarded slots are taken back; with keepLast the newest number is the
    // kept slot's, with realign the next number names the slot where numbering goes on.
    EKVStatus FlushSlots(VLK4SequencerData* data, bool keepLast, bool realign)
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
        // In playback the transfer index goes to where the walk resumes; in capture the sequencer numbers
        // the slots from there.
        const unsigned resume = mSlots.Flush(data->flushSlot, data->slot, mCaptureMode);
        if (keepLast)
        {
            mSlots.KeepLastNumberOf(data->flushSlot);
        }
        if (realign)
        {
            mSlots.MoveNextNumberToSlot(resume);
        }
        EKV_REPORT(mGroup, kNote, "%s::Flush() Flush  current %d  flush %d  dma %d", mpName, data->slot,
                   data->flushSlot, mSlots.TransferIndex());
        return EKV_STATUS_SUCCESS;
    }

    VLK4SequencerMode mMode = static_cast<VLK4SequencerMode>(0);
    bool mCaptureMode = false;
    bool mWidgetSetupMode = true;
    bool mTransferMode = true;
    unsigned mTrackAdvance = 0;
    bool mPrepared = false;
    VLK4TrackWidgetList<Widget> mWidgets;
    Ring mSlots;
    VLK4DmaIO* mpDmaIO = nullptr;
    EKVEvent* mpClockEvent = nullptr;
    EKVEvent* mpEvent = nullptr;
    EKVLock* mpLock = nullptr;
    uint32_t mCurrentBufferNumber = 0;
    uint32_t mCurrentSlot = 0;
    int64_t mCurrentTime = 0;
    int64_t mCurrentInterruptTime = 0;
    int64_t mCurrentDeviceTime = 0;
    int64_t mCurrentSystemTime = 0;

private:
    // With the lock held.
    bool HostOwns(unsigned count)
    {
        const unsigned n = mSlots.NumSlots();
        if (n == 0)
        {
            return false;
        }
        for (unsigned step = 0; step < count; step++)
        {
            if (mSlots.At((mSlots.TransferIndex() + step) % n)->sequencerReady != 0)
            {
                return false;
            }
        }
        return true;
    }

    const char* const mpName;
    const int mGroup;
    const int mSlotGroup;
};
