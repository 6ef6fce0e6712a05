/*
 * Holds the owner, callback, enabled flag and work loop that event sources share, and passes
 * wakeups and gate calls on to that loop. init comes first and fails without an owner. setWorkLoop
 * must supply a loop before any gate call, which goes straight through the pointer, while
 * signalling without a loop does nothing.
 */
#include "platform/iokit/kernel/IOEventSource.h"

#include "platform/iokit/kernel/IOWorkLoop.h"

IOEventSource::IOEventSource() : mOwner(nullptr), mAction(nullptr), mEnabled(false), mWorkLoop(nullptr) {}

bool IOEventSource::init(OSObject* owner, Action action)
{
    if (owner == nullptr)
    {
        return false;
    }
    // No reference is taken here, so the owner has to outlive the source's use of it.
    mOwner = owner;
    mAction = action;
    mEnabled = true;
    return true;
}

void IOEventSource::enable()
{
    mEnabled = true;
    // Work may have been signalled while the source was disabled and passed over, so the loop is
    // woken to look again.
    if (mWorkLoop != nullptr)
    {
        signalWorkAvailable();
    }
}

void IOEventSource::disable()
{
    mEnabled = false;
}

bool IOEventSource::isEnabled() const
{
    return mEnabled;
}

void IOEventSource::setWorkLoop(IOWorkLoop* workLoop)
{
    mWorkLoop = workLoop;
}

IOWorkLoop* IOEventSource::getWorkLoop() const
{
    return mWorkLoop;
}

OSObject* IOEventSource::getOwner() const
{
    return mOwner;
}

bool IOEventSource::onThread() const
{
    return mWorkLoop != nullptr && mWorkLoop->onThread();
}

bool IOEventSource::checkForWork()
{
    return false;
}

void IOEventSource::signalWorkAvailable()
{
    if (mWorkLoop != nullptr)
    {
        mWorkLoop->signalWorkAvailable();
    }
}

void IOEventSource::closeGate()
{
    mWorkLoop->closeGate();
}

void IOEventSource::openGate()
{
    mWorkLoop->openGate();
}

bool IOEventSource::tryCloseGate()
{
    return mWorkLoop->tryCloseGate();
}

int IOEventSource::sleepGate(void* event, UInt32 interruptible)
{
    return mWorkLoop->sleepGate(event, interruptible);
}

int IOEventSource::sleepGate(void* event, AbsoluteTime deadline, UInt32 interruptible)
{
    return mWorkLoop->sleepGate(event, deadline, interruptible);
}

void IOEventSource::wakeupGate(void* event, bool oneThread)
{
    mWorkLoop->wakeupGate(event, oneThread);
}
