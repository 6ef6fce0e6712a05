/*
 * Runs an action on the caller's own thread while the work loop's gate is closed, which serialises
 * it with other holders of that gate. An action can wait through commandSleep until commandWakeup
 * is called with the same event address. Disabling holds back new callers in runAction until
 * enable wakes them, using the address of mEnabled as the event.
 */
#include "platform/iokit/kernel/IOCommandGate.h"

#include "platform/iokit/kernel/IOWorkLoop.h"

#include <new>

IOCommandGate* IOCommandGate::commandGate(OSObject* owner, Action action)
{
    auto* gate = new (std::nothrow) IOCommandGate;
    if (gate != nullptr && !gate->init(owner, reinterpret_cast<IOEventSource::Action>(action)))
    {
        gate->release();
        return nullptr;
    }
    return gate;
}

IOReturn IOCommandGate::runCommand(void* arg0, void* arg1, void* arg2, void* arg3)
{
    return runAction(reinterpret_cast<Action>(mAction), arg0, arg1, arg2, arg3);
}

IOReturn IOCommandGate::runAction(Action action, void* arg0, void* arg1, void* arg2, void* arg3)
{
    if (action == nullptr)
    {
        return kIOReturnBadArgument;
    }
    IOWorkLoop* workLoop = getWorkLoop();
    if (workLoop == nullptr)
    {
        return kIOReturnNotReady;
    }
    workLoop->closeGate();
    // Tests again after each wakeup, since the gate may have been disabled once more. The work
    // loop's own thread skips the wait and runs the action even while disabled.
    while (!isEnabled() && !workLoop->onThread())
    {
        workLoop->sleepGate(&mEnabled, THREAD_UNINT);
    }
    const IOReturn result = action(mOwner, arg0, arg1, arg2, arg3);
    workLoop->openGate();
    return result;
}

IOReturn IOCommandGate::commandSleep(void* event, UInt32 interruptible)
{
    return commandSleep(event, 0, interruptible);
}

IOReturn IOCommandGate::commandSleep(void* event, AbsoluteTime deadline, UInt32 interruptible)
{
    IOWorkLoop* workLoop = getWorkLoop();
    // Sleeping requires the gate to be held already, as it is inside an action.
    if (workLoop == nullptr || !workLoop->inGate())
    {
        return kIOReturnNotPermitted;
    }
    return workLoop->sleepGate(event, deadline, interruptible);
}

void IOCommandGate::commandWakeup(void* event, bool oneThread)
{
    IOWorkLoop* workLoop = getWorkLoop();
    if (workLoop != nullptr)
    {
        workLoop->wakeupGate(event, oneThread);
    }
}

void IOCommandGate::enable()
{
    // Inside the gate, so that a caller cannot see the gate disabled and then sleep past the wakeup.
    IOWorkLoop* workLoop = getWorkLoop();
    if (workLoop != nullptr)
    {
        workLoop->closeGate();
    }
    IOEventSource::enable();
    // Wakes all waiters, not one, because each caller held back in runAction may now proceed.
    commandWakeup(&mEnabled, false);
    if (workLoop != nullptr)
    {
        workLoop->openGate();
    }
}
