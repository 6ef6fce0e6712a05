/*
 * Puts an owner's filter in front of the counting of interrupts, so that the work loop is woken
 * only for those the filter accepts. An accepted interrupt is counted and later reported as served
 * by the inherited checkForWork; a rejected one ends in interruptOccurred.
 */
#include "platform/iokit/kernel/IOFilterInterruptEventSource.h"

#include "platform/iokit/kernel/IOService.h"

#include <new>

IOFilterInterruptEventSource::IOFilterInterruptEventSource() : mFilter(nullptr) {}

IOFilterInterruptEventSource*
IOFilterInterruptEventSource::filterInterruptEventSource(OSObject* owner, Action action, Filter filter,
                                                         IOService* provider, int intIndex)
{
    auto* source = new (std::nothrow) IOFilterInterruptEventSource;
    if (source != nullptr && !source->init(owner, action, filter, provider, intIndex))
    {
        source->release();
        return nullptr;
    }
    return source;
}

bool IOFilterInterruptEventSource::init(OSObject* owner, Action action, Filter filter, IOService* provider,
                                        int intIndex)
{
    if (filter == nullptr)
    {
        return false;
    }
    // Set before the base registers the handler, because interruptOccurred calls the filter
    // without a null test.
    mFilter = filter;
    return IOInterruptEventSource::init(owner, action, provider, intIndex);
}

void IOFilterInterruptEventSource::signalInterrupt()
{
    countInterrupt();
}

IOFilterInterruptEventSource::Filter IOFilterInterruptEventSource::getFilterAction() const
{
    return mFilter;
}

void IOFilterInterruptEventSource::interruptOccurred(void* refCon, IOService* nub, int source)
{
    if (mFilter(mOwner, this))
    {
        signalInterrupt();
    }
    else
    {
        // The primary handler has already reported this interrupt as arrived, and no action will
        // run for it, so it is reported as served here.
        getProvider()->interruptsServed(1);
    }
}
