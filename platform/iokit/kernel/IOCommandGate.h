#pragma once

// A command gate: runs actions serialised with everything else on its work loop's gate. An action may
// sleep on the gate (commandSleep), which lets other actions and the work loop's thread run until
// someone wakes it (commandWakeup).

#include "platform/iokit/kernel/IOEventSource.h"
#include "platform/iokit/kernel/IOKernelTypes.h"

class IOCommandGate : public IOEventSource
{
public:
    typedef IOReturn (*Action)(OSObject* owner, void* arg0, void* arg1, void* arg2, void* arg3);

    // A gate for the owner; the action is what runCommand runs. Null when it cannot be made.
    static IOCommandGate* commandGate(OSObject* owner, Action action = nullptr);

    IOReturn runCommand(void* arg0 = nullptr, void* arg1 = nullptr, void* arg2 = nullptr,
                        void* arg3 = nullptr);
    // Runs the action with the gate closed and returns its result. While the gate is disabled callers
    // other than the work loop's thread wait for it to be enabled.
    IOReturn runAction(Action action, void* arg0 = nullptr, void* arg1 = nullptr, void* arg2 = nullptr,
                       void* arg3 = nullptr);

    // Only from within the gate (kIOReturnNotPermitted otherwise). THREAD_AWAKENED when woken,
    // THREAD_TIMED_OUT at the deadline (absolute time; 0 is none).
    IOReturn commandSleep(void* event, UInt32 interruptible = THREAD_ABORTSAFE);
    IOReturn commandSleep(void* event, AbsoluteTime deadline, UInt32 interruptible);
    // Wakes every sleeper of the event, or only the longest-sleeping.
    void commandWakeup(void* event, bool oneThread = false);

    void enable() override;

protected:
    IOCommandGate() = default;
};
