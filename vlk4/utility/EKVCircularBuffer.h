#pragma once

#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVStatus.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Hands slots from one producer thread to one consumer thread without copying: the slots are allocated by
// the owner, added before the threads start, and only their values (pointers) travel. A slot belongs to
// whichever thread holds its slot lock, from the take to the matching publish or return.
//
// Every wait is bounded at 100 ms and then re-checks the owner's abort flag, so that a stop request ends
// both threads promptly; a take that gives up returns a null slot, which the owner treats as the order to
// stop. The ring lock is held only for the count and index updates, never across an event wait.
template <typename T> class EKVCircularBuffer
{
public:
    EKVCircularBuffer()
        : mCount(0), mAbort(nullptr), mSpaceEvent(new EKVEvent(true)), mDataEvent(new EKVEvent(true)),
          mRingLock(new EKVLock())
    {
    }

    virtual ~EKVCircularBuffer()
    {
        for (EKVLock* slotLock : mSlotLocks)
        {
            delete slotLock;
        }
        delete mRingLock;
        delete mDataEvent;
        delete mSpaceEvent;
    }

    EKVCircularBuffer(const EKVCircularBuffer&) = delete;
    EKVCircularBuffer& operator=(const EKVCircularBuffer&) = delete;

    // Appends a slot with a lock of its own. Every slot is added before the threads start.
    EKVStatus Add(T slot)
    {
        mSlots.push_back(slot);
        mSlotLocks.push_back(new EKVLock());
        return mSlots.size() == mSlotLocks.size() ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
    }

    // Claims the next free slot for filling and returns it with its slot lock held by the caller; null on
    // abort or failure. Waits while the ring is full, and while the next slot is still held by the consumer.
    T StartProduceNextBuffer()
    {
        for (;;)
        {
            if (LockWithRetry(mRingLock) != EKV_STATUS_SUCCESS)
            {
                return T{};
            }
            const uint32_t slotCount = static_cast<uint32_t>(mSlots.size());
            if (mCount.load() == slotCount)
            {
                mRingLock->Unlock();
                if (WaitWithRetry(mSpaceEvent) != EKV_STATUS_SUCCESS)
                {
                    return T{};
                }
                continue;
            }
            // The consumer may keep a slot while it takes later ones (the first slot of a clip is written one
            // slot late). Waiting for that slot under the ring lock would keep the consumer from ever taking
            // the slot it needs before it can give the held one back: the slot lock is only tried here, and
            // waited for after the ring lock has been let go.
            EKVLock* slotLock = mSlotLocks[mNextProduce];
            const EKVStatus tried = slotLock->Lock(0);
            if (tried == EKV_STATUS_FAILED)
            {
                mRingLock->Unlock();
                return T{};
            }
            if (tried != EKV_STATUS_SUCCESS)
            {
                mRingLock->Unlock();
                if (LockWithRetry(slotLock) != EKV_STATUS_SUCCESS)
                {
                    return T{};
                }
                slotLock->Unlock();
                continue;
            }
            mProduceIndex = mNextProduce;
            mNextProduce = (mNextProduce + 1) % slotCount;
            if (mCount.fetch_add(1) + 1 == slotCount)
            {
                mSpaceEvent->Clear();
            }
            mRingLock->Unlock();
            return mSlots[mProduceIndex];
        }
    }

    // Hands the slot last claimed by the producer to the consumer. The event is set before the slot lock is
    // let go, so that a consumer that takes the slot at once clears it after, not before.
    EKVStatus PublishProducedSlot()
    {
        if (mProduceIndex >= mSlotLocks.size())
        {
            return EKV_STATUS_OUT_OF_RANGE;
        }
        const EKVStatus signalled = mDataEvent->SetState(true);
        const EKVStatus unlocked = mSlotLocks[mProduceIndex]->Unlock();
        return EKVFailed(unlocked) ? unlocked : signalled;
    }

    // Claims the oldest filled slot for reading and returns it with its slot lock held by the caller; null on
    // abort or failure. Waits while the ring is empty, and while the producer is still filling the slot.
    T StartConsumeNextBuffer()
    {
        for (;;)
        {
            if (LockWithRetry(mRingLock) != EKV_STATUS_SUCCESS)
            {
                return T{};
            }
            if (mCount.load() == 0)
            {
                mRingLock->Unlock();
                if (WaitWithRetry(mDataEvent) != EKV_STATUS_SUCCESS)
                {
                    return T{};
                }
                continue;
            }
            if (LockWithRetry(mSlotLocks[mNextConsume]) != EKV_STATUS_SUCCESS)
            {
                mRingLock->Unlock();
                return T{};
            }
            const uint32_t slotCount = static_cast<uint32_t>(mSlots.size());
            mConsumeIndex = mNextConsume;
            mNextConsume = (mNextConsume + 1) % slotCount;
            if (mCount.fetch_sub(1) - 1 == 0)
            {
                mDataEvent->Clear();
            }
            mRingLock->Unlock();
            return mSlots[mConsumeIndex];
        }
    }

    // Gives the slot last claimed by the consumer back to the producer.
    EKVStatus ReturnConsumedSlot() { return ReturnSlotAt(mConsumeIndex); }

    // Gives back a slot that the consumer kept while it took later ones; -4 when the slot is not in the ring.
    EKVStatus ReturnConsumedSlot(T slot)
    {
        for (size_t index = 0; index < mSlots.size(); ++index)
        {
            if (mSlots[index] == slot)
            {
                return ReturnSlotAt(static_cast<uint32_t>(index));
            }
        }
        return EKV_STATUS_OUT_OF_RANGE;
    }

    // Filled slots not yet taken by the consumer; the owner reads it without the ring lock.
    std::atomic<uint32_t> mCount;
    // The owner's stop flag, set before the threads start; null means the ring never aborts.
    std::atomic<bool>* mAbort;

protected:
    static constexpr uint32_t kWaitMilliseconds = 100;

    bool Aborted() const { return mAbort != nullptr && mAbort->load(); }

    // 2 once the lock is held; -2 on a lock failure, -3 when a wait timed out with the abort flag set.
    EKVStatus LockWithRetry(EKVLock* lock)
    {
        for (;;)
        {
            const EKVStatus status = lock->Lock(kWaitMilliseconds);
            if (status == EKV_STATUS_SUCCESS || status == EKV_STATUS_FAILED)
            {
                return status;
            }
            if (status == EKV_STATUS_TIMEOUT && Aborted())
            {
                return status;
            }
        }
    }

    // 2 once the event is set; -2 on an event failure, -3 when a wait timed out with the abort flag set.
    EKVStatus WaitWithRetry(EKVEvent* event)
    {
        for (;;)
        {
            const EKVStatus status = event->WaitForSignal(kWaitMilliseconds);
            if (status == EKV_STATUS_SUCCESS || status == EKV_STATUS_FAILED)
            {
                return status;
            }
            if (status == EKV_STATUS_TIMEOUT && Aborted())
            {
                return status;
            }
        }
    }

    // The event is set before the slot lock is let go, so that a producer that takes the slot at once and
    // fills the ring clears it after, not before.
    EKVStatus ReturnSlotAt(uint32_t index)
    {
        if (index >= mSlotLocks.size())
        {
            return EKV_STATUS_OUT_OF_RANGE;
        }
        const EKVStatus signalled = mSpaceEvent->SetState(true);
        const EKVStatus unlocked = mSlotLocks[index]->Unlock();
        return EKVFailed(unlocked) ? unlocked : signalled;
    }

    std::vector<T> mSlots;
    std::vector<EKVLock*> mSlotLocks;
    uint32_t mNextProduce = 0;
    uint32_t mNextConsume = 0;
    EKVEvent* mSpaceEvent;
    EKVEvent* mDataEvent;
    EKVLock* mRingLock;
    uint32_t mProduceIndex = 0;
    uint32_t mConsumeIndex = 0;
};
