#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/sequencer/VLK4SequencerData.h"

#include <cstdint>

// The bookkeeping that a data track keeps beside the sequencer's ring of slots: one record per slot, each
// passed between the track's client (the host transfer) and the sequencer by its sequencerReady flag; the
// buffer numbers, which grow without end and name their slot by their value modulo the slot count; the
// history of finished slots; the slot of the next host transfer and the slot the sequencer is to finish
// next; and the walk that takes back the slots a flush discarded.
//
// Slot is the track's record. It has at least slotIndex, bufferNumber, transferQueued, transferDone,
// transferStatus, sequencerReady, sequenceValid, sequenceDone, sequenceStatus, flushed, complete, slotCount
// and the four times time, interruptTime, deviceTime and systemTime. Not locked: the track holds its own
// lock around every call.
template <class Slot> class VLK4SequencerSlotRing
{
public:
    static constexpr uint32_t kUnnumbered = 0xFFFFFFFFu;

    VLK4SequencerSlotRing() = default;
    ~VLK4SequencerSlotRing() { Free(); }

    VLK4SequencerSlotRing(const VLK4SequencerSlotRing&) = delete;
    VLK4SequencerSlotRing& operator=(const VLK4SequencerSlotRing&) = delete;

    // Zeroed records, each with its index and no number; in capture the sequencer may fill every slot at
    // once, in playback every slot waits for the host. The numbers handed out go on from where they were.
    void Create(unsigned count, bool withHistory, bool capture)
    {
        Free();
        mNumSlots = count;
        mpSlots = count > 0 ? new Slot[count]() : nullptr;
        mHistorySize = count;
        mpHistory = withHistory && count > 0 ? new Slot[count]() : nullptr;
        for (unsigned slot = 0; slot < count; slot++)
        {
            mpSlots[slot].slotIndex = slot;
            mpSlots[slot].bufferNumber = kUnnumbered;
            mpSlots[slot].sequencerReady = capture ? 1 : 0;
        }
        mTransferIndex = 0;
        mDoneIndex = 0;
        mLastBufferNumber = kUnnumbered;
    }

    // Drops the records; the next number to hand out stays.
    void Free()
    {
        delete[] mpSlots;
        delete[] mpHistory;
        mpSlots = nullptr;
        mpHistory = nullptr;
        mNumSlots = 0;
        mHistorySize = 0;
        mTransferIndex = 0;
        mDoneIndex = 0;
        mLastBufferNumber = 0;
    }

    unsigned NumSlots() const { return mNumSlots; }
    bool HasHistory() const { return mpHistory != nullptr; }
    // Null for a slot at or beyond the slot count.
    Slot* At(unsigned slot) { return slot < mNumSlots ? &mpSlots[slot] : nullptr; }
    Slot* TransferSlot() { return At(mTransferIndex); }
    unsigned TransferIndex() const { return mTransferIndex; }
    unsigned DoneIndex() const { return mDoneIndex; }
    uint32_t NextBufferNumber() const { return mNextBufferNumber; }
    void SetNextBufferNumber(uint32_t number) { mNextBufferNumber = number; }
    uint32_t LastBufferNumber() const { return mLastBufferNumber; }

    // The number of the frame that passes the slot now: the next number, moved on to the lap in which
    // its value names the slot. An unset next number (all ones) starts at the slot itself.
    uint32_t NumberForSlot(unsigned slot)
    {
        uint32_t number = mNextBufferNumber == kUnnumbered ? slot : mNextBufferNumber;
        if (mNumSlots > 0 && number % mNumSlots != slot)
        {
            number = NextLap(number) + slot;
        }
        mLastBufferNumber = number;
        mNextBufferNumber = number + 1;
        return number;
    }

    // Numbers handed out one by one, for a track whose slots are numbered in ring order.
    uint32_t NumberInTurn()
    {
        const uint32_t number = mNextBufferNumber;
        mLastBufferNumber = number;
        mNextBufferNumber = number + 1;
        return number;
    }

    // The next number handed out in turn names slot 0: the first slot numbered after a prepare.
    void AlignNextNumberToLap()
    {
        if (mNumSlots > 0 && mNextBufferNumber % mNumSlots != 0)
        {
            mNextBufferNumber = NextLap(mNextBufferNumber);
        }
    }

    // The next number handed out in turn names the slot, one lap on.
    void MoveNextNumberToSlot(unsigned slot)
    {
        if (mNumSlots > 0)
        {
            mNextBufferNumber = NextLap(mNextBufferNumber) + slot;
        }
    }

    // Slots whose frames wait for the sequencer, or (capture) the rest: frames waiting for the host.
    unsigned BufferLevel(bool capture) const
    {
        unsigned ready = 0;
        for (unsigned slot = 0; slot < mNumSlots; slot++)
        {
            if (mpSlots[slot].sequencerReady != 0)
            {
                ready++;
            }
        }
        return capture ? mNumSlots - ready : ready;
    }

    // The host transfer claims the slot at the transfer index when it is the host's; the claim remembers
    // the flushes seen so far. Null when the slot is the sequencer's (or there are no slots).
    Slot* ClaimTransfer(unsigned& slot, unsigned& flushes)
    {
        Slot* record = TransferSlot();
        if (record == nullptr || record->sequencerReady != 0)
        {
            return nullptr;
        }
        slot = mTransferIndex;
        flushes = mFlushes;
        record->transferQueued = true;
        record->transferDone = false;
        record->transferStatus = -1;
        return record;
    }

    // The claimed slot goes to the sequencer with the result of its transfer. The transfer index moves on
    // from the claimed slot only when no flush set it anew while the transfer ran.
    Slot* FinishTransfer(unsigned slot, unsigned flushes, EKVStatus result, bool capture)
    {
        Slot* record = At(slot);
        if (record == nullptr)
        {
            return nullptr;
        }
        record->transferDone = true;
        record->transferStatus = result;
        record->sequencerReady = 1;
        if (capture)
        {
            record->complete = true;
        }
        if (flushes == mFlushes)
        {
            mTransferIndex = (slot + 1) % mNumSlots;
        }
        return record;
    }

    // The sequencer queued the slot: its sequence part starts again, with the times of the queueing.
    Slot* Queued(const VLK4SequencerData& data)
    {
        Slot* record = At(data.slot);
        if (record == nullptr)
        {
            return nullptr;
        }
        record->sequenceValid = true;
        record->sequenceDone = false;
        record->sequenceStatus = -1;
        CopyTimes(*record, data);
        return record;
    }

    // A captured frame's transfer part starts again: the host has not seen it yet.
    static void ResetTransfer(Slot& record)
    {
        record.transferQueued = false;
        record.transferDone = false;
        record.transferStatus = -1;
        record.flushed = false;
        record.complete = false;
    }

    // A played frame's sequence part starts again: the host has just filled the slot.
    static void ResetSequence(Slot& record)
    {
        record.sequenceValid = false;
        record.sequenceDone = false;
        record.sequenceStatus = -1;
        record.flushed = false;
        record.complete = false;
    }

    // The sequencer finished the slot: it goes to the host, is kept in the history under its number, and
    // the slot expected next moves on. expected is the slot the track expected, which may differ.
    Slot* Finished(const VLK4SequencerData& data, bool capture, unsigned& expected)
    {
        Slot* record = At(data.slot);
        if (record == nullptr)
        {
            return nullptr;
        }
        record->sequencerReady = 0;
        record->sequenceDone = true;
        record->sequenceStatus = (data.state & 0x80000000u) != 0 ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
        CopyTimes(*record, data);
        if (!capture)
        {
            record->complete = true;
        }
        expected = mDoneIndex;
        if (mpHistory != nullptr)
        {
            mpHistory[record->bufferNumber % mHistorySize] = *record;
        }
        mDoneIndex = (mDoneIndex + 1) % mNumSlots;
        return record;
    }

    // The record holding the number: its slot, else its history entry. Null when neither holds it; seen
    // is then the number found in the last place looked.
    Slot* Find(uint32_t number, uint32_t& seen)
    {
        seen = kUnnumbered;
        if (mNumSlots == 0)
        {
            return nullptr;
        }
        Slot& slot = mpSlots[number % mNumSlots];
        seen = slot.bufferNumber;
        if (slot.bufferNumber == number)
        {
            return &slot;
        }
        if (mpHistory == nullptr)
        {
            return nullptr;
        }
        Slot& kept = mpHistory[number % mHistorySize];
        seen = kept.bufferNumber;
        return kept.bufferNumber == number ? &kept : nullptr;
    }

    // The driver discarded the slots after flushSlot up to, not including, current. Each discarded slot that
    // has not gone its whole way is taken back: in capture it waits for the sequencer again, in playback
    // for the host. In capture a slot that the sequencer has finished holds a frame that the host has not
    // read yet: it stays the host's, and so does the transfer index unless it lay in the discarded run.
    // Answers the first slot after the kept ones (0 when none was kept), where the sequencer goes on.
    unsigned Flush(unsigned flushSlot, unsigned current, bool capture)
    {
        if (mNumSlots == 0)
        {
            return 0;
        }
        mFlushes++;
        const unsigned first = (flushSlot + 1) % mNumSlots;
        bool transferDiscarded = false;
        unsigned slot = first;
        for (unsigned steps = 0; steps < mNumSlots && slot != current; steps++)
        {
            Slot& record = mpSlots[slot];
            const bool awaitsHost = capture && record.sequenceDone;
            if (!awaitsHost)
            {
                transferDiscarded = transferDiscarded || slot == mTransferIndex;
                if (!record.complete)
                {
                    record.sequencerReady = capture ? 1 : 0;
                    record.flushed = true;
                    record.complete = true;
                }
            }
            slot = (slot + 1) % mNumSlots;
        }
        const unsigned resume = flushSlot < mNumSlots ? first : 0;
        if (!capture || transferDiscarded)
        {
            mTransferIndex = resume;
        }
        return resume;
    }

    // The newest number kept by a flush: that of the kept slot, 0 when none was kept.
    void KeepLastNumberOf(unsigned flushSlot)
    {
        mLastBufferNumber = flushSlot < mNumSlots ? mpSlots[flushSlot].bufferNumber : 0;
    }

    // The slot count and the four times of the sequencer's data into the record.
    static void CopyTimes(Slot& record, const VLK4SequencerData& data)
    {
        record.slotCount = data.slotCount;
        record.time = data.time;
        record.interruptTime = data.interruptTime;
        record.deviceTime = data.deviceTime;
        record.systemTime = data.systemTime;
    }

private:
    uint32_t NextLap(uint32_t number) const { return (number / mNumSlots + 1) * mNumSlots; }

    Slot* mpSlots = nullptr;
    Slot* mpHistory = nullptr;
    unsigned mNumSlots = 0;
    unsigned mHistorySize = 0;
    unsigned mTransferIndex = 0;
    unsigned mDoneIndex = 0;
    uint32_t mNextBufferNumber = 0;
    uint32_t mLastBufferNumber = 0;
    // Flushes so far: a transfer that saw one happen while it ran leaves the transfer index as the flush
    // set it.
    unsigned mFlushes = 0;
};
