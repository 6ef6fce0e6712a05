#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

class EKVEvent;
class EKVThread;
class VLK4BaseIO;
class VLK4BaseMessage;

// Called on the link's fan-out thread with the link's combined mask, the reply of the interrupt wait
// and the context it was configured with.
typedef void (*VLK4InterruptCallback)(unsigned long long mask, _VLK4InterruptStatus* status, void* context);

// The interrupt services of one device: waits for any of a set of interrupt sources (bits of a 64-bit
// mask), software signal and clear, the driver's interrupt history, and the fan-out of interrupts to
// events and callbacks from a thread of the link's own. Everything goes through at most two of the
// driver's interrupt wait targets: one for direct waits by callers and one for the fan-out thread.
//
// Callbacks run on the fan-out thread with the list lock held. A callback may configure and remove
// entries of its own link, the last one included; it must not delete the link.
class VLK4InterruptLink
{
public:
    VLK4InterruptLink();
    virtual ~VLK4InterruptLink();

    VLK4InterruptLink(const VLK4InterruptLink&) = delete;
    VLK4InterruptLink& operator=(const VLK4InterruptLink&) = delete;

    // The transport is not owned; the link makes a message object of its own for it.
    EKVStatus Initialize(VLK4BaseIO* baseIO);

    // Clears the direct-wait target's event, then waits up to timeoutMs for any source of the mask.
    // 2 signalled, -3 timeout, -5 when the target was closed under the wait. fired, when given, receives
    // the reply's fired mask once the wait was sent, whatever its result. The waits of one link follow
    // one another; signal and clear from other threads reach the target while a wait runs.
    virtual EKVStatus WaitForInterrupt(unsigned long long mask, unsigned int timeoutMs,
                                       unsigned long long* fired);
    virtual EKVStatus InterruptSignal(unsigned long long mask);
    virtual EKVStatus InterruptClear(unsigned long long mask);
    // Waits without clearing first; status, when given, receives the whole reply.
    virtual EKVStatus InterruptWait(unsigned long long mask, unsigned int timeoutMs,
                                    _VLK4InterruptStatus* status);
    virtual EKVStatus InterruptClearAndWait(unsigned long long mask, unsigned int timeoutMs,
                                            _VLK4InterruptStatus* status);
    virtual EKVStatus EventConfig(unsigned long long mask, EKVEvent* event);
    virtual EKVStatus EventRemove(unsigned long long mask, EKVEvent* event);
    virtual EKVStatus CallbackConfig(unsigned long long mask, VLK4InterruptCallback callback, void* context);
    virtual EKVStatus CallbackRemove(unsigned long long mask, VLK4InterruptCallback callback, void* context);
    virtual EKVStatus SetInterruptHistoryMask(unsigned long long mask);
    virtual EKVStatus GetInterruptHistoryMask(unsigned long long& mask);
    virtual EKVStatus GetInterruptHistory(_VLK4InterruptHistory* history);
    virtual EKVStatus InterruptWaitOpen();
    virtual EKVStatus InterruptWaitClose();
    virtual EKVStatus InterruptEventOpen();
    virtual EKVStatus InterruptEventClose();
    virtual void ClearInterruptData();
    virtual EKVStatus InterruptThread(EKVThread* thread);

    // The fan-out thread's entry; context is the link.
    static EKVStatus InterruptThreadStatic(EKVThread* thread, void* link);

private:
    struct EventEntry
    {
        unsigned long long mask;
        EKVEvent* event;
        // Set under the list lock when the entry leaves the list, so that a pass working on a
        // snapshot skips it.
        bool removed;
    };

    struct CallbackEntry
    {
        unsigned long long mask;
        VLK4InterruptCallback callback;
        void* context;
        bool removed;
    };

    // A fan-out thread that could not be stopped where it was let go (it was the caller, or the caller
    // was inside a pass), with the event target it still waits on (0 when already closed).
    struct RetiredThread
    {
        EKVThread* thread;
        unsigned int handle;
    };

    // sent, when given, is set once the wait has gone to the driver.
    EKVStatus DirectWait(unsigned long long mask, unsigned int timeoutMs, _VLK4InterruptStatus* status,
                         unsigned long long flags, bool* sent);
    EKVStatus DirectSignal(unsigned long long mask, unsigned long long flags);
    // After a wait that ended with nothing fired: 2 when the device's hardware still runs, so that the
    // wait may go on; otherwise -2, the device lost.
    EKVStatus HardwareStillAnswers();
    // True only when the driver answers that the hardware neither runs nor is being configured.
    bool HardwareStopped();
    // The driver's answer whether the hardware runs (or is being configured), with the query's status.
    EKVStatus QueryHardwareRunning(bool& running);
    // After an entry was added: the thread runs and waits with the new mask.
    EKVStatus ConfigDone(unsigned long long mask);
    // After an entry was removed: the last one stops the thread and closes the event target.
    void RemoveDone();
    // Opens the direct-wait target unless one is open; the wait lock is held only while opening.
    EKVStatus EnsureWaitTarget();
    // Under the open lock: takes the running thread and the event target off the link.
    void DetachEventTarget(EKVThread*& thread, unsigned int& handle);
    // Outside the open lock: stops and deletes the thread, then closes the target. A thread that
    // cannot be joined here is retired instead and ends by itself.
    EKVStatus EndEventTarget(EKVThread* thread, unsigned int handle);
    // Joins and deletes the retired threads and closes their targets, unless the caller is inside a pass.
    void ReapRetiredThreads();
    EKVStatus CloseTarget(unsigned int handle);
    // Its result is not used: the thread's next wait goes on regardless.
    void SendToEventTarget(unsigned long long mask, unsigned long long flags);
    void FanOut(EKVThread* thread, unsigned long long fired, _VLK4InterruptStatus* status);
    // Whether the calling thread is running a pass of the fan-out (and so holds the list lock).
    bool InPass() const;

    VLK4BaseIO* mpBaseIO;
    VLK4BaseMessage* mpMessage;
    std::atomic<unsigned int> mWaitHandle;
    EKVLock mWaitLock;
    std::atomic<EKVThread*> mpThread;
    std::atomic<unsigned long long> mEventMask;
    std::atomic<unsigned long long> mHistoryMask;
    std::atomic<unsigned int> mEventHandle;
    EKVLock mListLock;
    EKVLock mOpenLock;
    std::vector<std::shared_ptr<EventEntry>> mEventList;
    std::vector<std::shared_ptr<CallbackEntry>> mCallbackList;
    // Guarded by the open lock.
    std::vector<RetiredThread> mRetiredThreads;
    // Changed under the list lock; read under the open lock.
    std::atomic<size_t> mEntryCount;
    // Counts the closes of the direct-wait target, so that a wait ended by a close is told apart.
    std::atomic<unsigned int> mWaitCloses;
    std::atomic<std::thread::id> mPassOwner;
};
