#pragma once

// An interrupt source whose owner decides in primary interrupt context, with its filter, whether the
// interrupt is its own and needs the work loop: only then is the action scheduled. The provider's
// interrupt is never switched off in between, so the filter must serve the device itself.

#include "platform/iokit/kernel/IOInterruptEventSource.h"

class IOFilterInterruptEventSource : public IOInterruptEventSource
{
public:
    typedef bool (*Filter)(OSObject* owner, IOFilterInterruptEventSource* sender);

    static IOFilterInterruptEventSource* filterInterruptEventSource(OSObject* owner, Action action,
                                                                    Filter filter, IOService* provider,
                                                                    int intIndex = 0);

    // Schedules the action, as a filter that returned true does.
    void signalInterrupt();
    Filter getFilterAction() const;

protected:
    IOFilterInterruptEventSource();
    using IOInterruptEventSource::init;
    virtual bool init(OSObject* owner, Action action, Filter filter, IOService* provider, int intIndex);
    void interruptOccurred(void* refCon, IOService* nub, int source) override;

private:
    Filter mFilter;
};
