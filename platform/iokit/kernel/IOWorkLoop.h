#pragma once

// A work loop: one thread that runs the work of its event sources, and the gate that serialises that
// work with everything else that closes it. The gate is a recursive lock; a holder can sleep on it,
// which opens it to others until the holder is woken.

#include "platform/iokit/kernel/IOKernelTypes.h"
#include "platform/iokit/kernel/IOLocks.h"
#include "platform/iokit/kernel/KernelThread.h"
#include "platform/iokit/kernel/OSObject.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class IOEventSource;

class IOWorkLoop : public OSObject
{
public:
    typedef IOReturn (*Action)(OSObject* target, void* arg0, void* arg1, void* arg2, void* arg3);

    // A new work loop with its thread running; null when it cannot be made.
    static IOWorkLoop* workLoop();

    IOReturn addEventSource(IOEventSource* source);
    IOReturn removeEventSource(IOEventSource* source);

    bool onThread() const;
    // The loop's thread, for setting its scheduling policy.
    thread_t getThread() const;
    // True when the calling thread holds the gate.
    bool inGate() const;

    void closeGate();
    void openGate();
    bool tryCloseGate();
    // Sleep with the gate open; the gate is closed again on return. THREAD_AWAKENED, THREAD_TIMED_OUT,
    // or THREAD_INTERRUPTED when the caller does not hold the gate.
    int sleepGate(void* event, UInt32 interruptible);
    int sleepGate(void* event, AbsoluteTime deadline, UInt32 interruptible);
    void wakeupGate(void* event, bool oneThread);
    // How many threads sleep on the gate. A sleeper is counted before it lets the gate go, so whoever
    // takes the gate after seeing it counted acts after it sleeps (tests use it to order a wake-up after
    // a wait).
    unsigned sleepersInGate() const;

    // Runs the action with the gate closed.
    IOReturn runAction(Action action, OSObject* target, void* arg0 = nullptr, void* arg1 = nullptr,
                       void* arg2 = nullptr, void* arg3 = nullptr);

    // Wakes the thread to look for work.
    void signalWorkAvailable();

protected:
    IOWorkLoop();
    bool init();
    void free() override;

private:
    void ThreadMain();

    IORecursiveLock* mGateLock;
    std::vector<IOEventSource*> mSources; // changed only with the gate closed

    std::mutex mWorkLock;
    std::condition_variable mWorkSignal;
    bool mWorkToDo;
    bool mTerminating;
    std::thread mThread;
    thread_t mThreadRecord; // names mThread to the scheduling-policy call
    std::atomic<std::thread::id> mThreadID;
    std::atomic<unsigned> mSleepers;
};
