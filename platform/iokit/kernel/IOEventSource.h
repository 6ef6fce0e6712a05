#pragma once

// Something that delivers work to a work loop: the loop's thread calls checkForWork of every enabled
// source while holding the loop's gate, whenever a source has signalled that work is available.

#include "platform/iokit/kernel/IOKernelTypes.h"
#include "platform/iokit/kernel/OSObject.h"

#include <atomic>

class IOWorkLoop;

class IOEventSource : public OSObject
{
    friend class IOWorkLoop;

public:
    // The owner's callback, stored untyped: each kind of source calls it with a signature of its own.
    typedef void (*Action)();

    virtual void enable();
    virtual void disable();
    virtual bool isEnabled() const;

    virtual void setWorkLoop(IOWorkLoop* workLoop);
    IOWorkLoop* getWorkLoop() const;
    OSObject* getOwner() const;

    // True on the work loop's own thread.
    virtual bool onThread() const;

protected:
    IOEventSource();

    virtual bool init(OSObject* owner, Action action = nullptr);

    // Called on the work loop's thread with the gate closed; true when more work is waiting.
    virtual bool checkForWork();
    // Wakes the work loop's thread.
    void signalWorkAvailable();

    void closeGate();
    void openGate();
    bool tryCloseGate();
    int sleepGate(void* event, UInt32 interruptible);
    int sleepGate(void* event, AbsoluteTime deadline, UInt32 interruptible);
    void wakeupGate(void* event, bool oneThread);

    OSObject* mOwner;
    Action mAction;
    std::atomic<bool> mEnabled;
    IOWorkLoop* mWorkLoop;
};
