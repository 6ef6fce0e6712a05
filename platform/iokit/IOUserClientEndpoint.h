#pragma once

#include "platform/iokit/IOReturn.h"
#include "platform/iokit/IOTypes.h"

#include <cstdint>

// Kernel side of one open connection: what a service's user client offers the registry. The
// registry routes every method call of the connection here, on the calling thread and without
// holding any registry lock, so a method may block (an interrupt wait) while other calls run.
class IOUserClientEndpoint
{
public:
    virtual ~IOUserClientEndpoint() = default;

    // One external method call made by the connection's task. scalarOutputCount is never null: it
    // holds the capacity of scalarOutput on entry and receives the number of outputs written.
    virtual IOReturn ExternalMethod(task_t task, uint32_t selector, const uint64_t* scalarInput,
                                    uint32_t scalarInputCount, uint64_t* scalarOutput,
                                    uint32_t* scalarOutputCount) = 0;

    // The task closed the connection.
    virtual IOReturn ClientClose() = 0;

    // The task went away, or dropped its last reference to the connection, without closing it.
    virtual IOReturn ClientDied() { return ClientClose(); }
};
