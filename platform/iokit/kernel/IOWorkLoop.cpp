/*
 * Runs one thread that sleeps until work is signalled, then closes the gate and asks its event
 * sources for work until a whole pass finds none. Two locks divide the state: the recursive gate
 * guards the source list and the sources' work, while mWorkLock guards only the wake-up and
 * termination flags. Signalling therefore never has to wait for the gate. The list holds a
 * reference to each source, taken when it is added and given back on removal or when the loop is
 * freed.
 */
#include "platform/iokit/kernel/IOWorkLoop.h"

#include "platform/iokit/kernel/IOEventSource.h"

#include <algorithm>
#include <new>
#include <system_error>

IOWorkLoop::IOWorkLoop()
    : mGateLock(nullptr), mWorkToDo(false), mTerminating(false), mThreadRecord(nullptr), mSleepers(0)
{
}

IOWorkLoop* IOWorkLoop::workLoop()
{
    auto* loop = new (std::nothrow) IOWorkLoop;
    // A failed init may leave the gate or the thread already made; the release leads to free,
    // which tests for each before taking it down.
    if (loop != nullptr && !loop->init())
    {
        loop->release();
        return nullptr;
    }
    return loop;
}

bool IOWorkLoop::init()
{
    // The gate must exist before the thread starts, because ThreadMain closes it on its first
    // pass.
    mGateLock = IORecursiveLockAlloc();
    if (mGateLock == nullptr)
    {
        return false;
    }
    try
    {
        mThread = std::thread(&IOWorkLoop::ThreadMain, this);
    }
    catch (const std::system_error&)
    {
        return false;
    }
    // The thread runs at normal priority until its owner asks for a time-constraint policy through
    // getThread(), as on the platform.
    mThreadRecord = KernelThreadDescribe(mThread.native_handle());
    return mThreadRecord != nullptr;
}

void IOWorkLoop::free()
{
    if (mThread.joinable())
    {
        {
            // Setting the flag under mWorkLock keeps it from falling between the thread's test of
            // the condition and its sleep, where the notification would be lost.
            std::lock_guard<std::mutex> guard(mWorkLock);
            mTerminating = true;
        }
        mWorkSignal.notify_all();
        if (mThread.get_id() == std::this_thread::get_id())
        {
            mThread.detach();
        }
        else
        {
            mThread.join();
        }
    }
    if (mThreadRecord != nullptr)
    {
        thread_deallocate(mThreadRecord);
        mThreadRecord = nullptr;
    }
    for (IOEventSource* source : mSources)
    {
        source->setWorkLoop(nullptr);
        source->release();
    }
    mSources.clear();
    if (mGateLock != nullptr)
    {
        IORecursiveLockFree(mGateLock);
    }
    OSObject::free();
}

IOReturn IOWorkLoop::addEventSource(IOEventSource* source)
{
    if (source == nullptr)
    {
        return kIOReturnBadArgument;
    }
    closeGate();
    // Adding a source twice takes no second reference and creates no second entry, so one removal
    // is enough.
    if (std::find(mSources.begin(), mSources.end(), source) == mSources.end())
    {
        source->retain();
        source->setWorkLoop(this);
        mSources.push_back(source);
    }
    openGate();
    // The source may have had work before it was added, so the thread is woken to look at it.
    signalWorkAvailable();
    return kIOReturnSuccess;
}

IOReturn IOWorkLoop::removeEventSource(IOEventSource* source)
{
    if (source == nullptr)
    {
        return kIOReturnBadArgument;
    }
    closeGate();
    auto found = std::find(mSources.begin(), mSources.end(), source);
    const bool present = found != mSources.end();
    if (present)
    {
        mSources.erase(found);
        source->setWorkLoop(nullptr);
    }
    openGate();
    if (!present)
    {
        return kIOReturnBadArgument;
    }
    // The list's reference goes only after the gate is open, so if it is the last one, the source
    // is not destroyed with this function holding the gate.
    source->release();
    return kIOReturnSuccess;
}

// The id is stored by the thread itself when it starts running, so until then this is false for
// every caller.
bool IOWorkLoop::onThread() const
{
    return mThreadID.load() == std::this_thread::get_id();
}

thread_t IOWorkLoop::getThread() const
{
    return mThreadRecord;
}

bool IOWorkLoop::inGate() const
{
    return IORecursiveLockHaveLock(mGateLock);
}

void IOWorkLoop::closeGate()
{
    IORecursiveLockLock(mGateLock);
}

void IOWorkLoop::openGate()
{
    IORecursiveLockUnlock(mGateLock);
}

bool IOWorkLoop::tryCloseGate()
{
    return IORecursiveLockTryLock(mGateLock);
}

int IOWorkLoop::sleepGate(void* event, UInt32 interruptible)
{
    // The count rises while the caller still holds the gate and falls once the sleep call has
    // returned.
    mSleepers++;
    const int result = IORecursiveLockSleep(mGateLock, event, interruptible);
    mSleepers--;
    return result;
}

int IOWorkLoop::sleepGate(void* event, AbsoluteTime deadline, UInt32 interruptible)
{
    mSleepers++;
    const int result = IORecursiveLockSleepDeadline(mGateLock, event, deadline, interruptible);
    mSleepers--;
    return result;
}

unsigned IOWorkLoop::sleepersInGate() const
{
    return mSleepers.load();
}

void IOWorkLoop::wakeupGate(void* event, bool oneThread)
{
    IORecursiveLockWakeup(mGateLock, event, oneThread);
}

// Because the gate is recursive, a caller that already holds it can run an action without blocking
// on itself.
IOReturn IOWorkLoop::runAction(Action action, OSObject* target, void* arg0, void* arg1, void* arg2,
                               void* arg3)
{
    if (action == nullptr)
    {
        return kIOReturnBadArgument;
    }
    closeGate();
    const IOReturn result = action(target, arg0, arg1, arg2, arg3);
    openGate();
    return result;
}

void IOWorkLoop::signalWorkAvailable()
{
    {
        std::lock_guard<std::mutex> guard(mWorkLock);
        mWorkToDo = true;
    }
    mWorkSignal.notify_all();
}

void IOWorkLoop::ThreadMain()
{
    mThreadID.store(std::this_thread::get_id());
    for (;;)
    {
        {
            std::unique_lock<std::mutex> guard(mWorkLock);
            mWorkSignal.wait(guard, [this] { return mWorkToDo || mTerminating; });
            // Termination is tested before work, so work still pending when the loop ends is not
            // run.
            if (mTerminating)
            {
                return;
            }
            // Cleared before the pass rather than after it: a signal that arrives during the pass
            // sets the flag again and causes another round.
            mWorkToDo = false;
        }

        // A source's work may add or remove sources, so each pass walks a snapshot.
        closeGate();
        bool moreWork = true;
        while (moreWork)
        {
            moreWork = false;
            std::vector<IOEventSource*> sources = mSources;
            for (IOEventSource* source : sources)
            {
                // The extra references keep every source in the snapshot alive even if an earlier
                // one's work removes it from the loop.
                source->retain();
            }
            for (IOEventSource* source : sources)
            {
                // A source removed since the snapshot no longer names this loop and is skipped.
                // One source reporting more work repeats the pass over all of them, with a fresh
                // snapshot.
                if (source->getWorkLoop() == this && source->isEnabled() && source->checkForWork())
                {
                    moreWork = true;
                }
                source->release();
            }
        }
        openGate();
    }
}
