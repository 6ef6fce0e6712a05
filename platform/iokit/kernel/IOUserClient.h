#pragma once

// The kernel side of one program connection to a service: made for the connection's task, started on
// the service, and the target of the connection's method calls, close and death.

#include "platform/iokit/kernel/IOService.h"

#include <cstdint>

struct IOExternalMethodArguments
{
    uint32_t version;
    uint32_t selector;
    const uint64_t* scalarInput;
    uint32_t scalarInputCount;
    const void* structureInput;
    uint32_t structureInputSize;
    uint64_t* scalarOutput;
    uint32_t scalarOutputCount;
    void* structureOutput;
    uint32_t structureOutputSize;
};

constexpr uint32_t kIOExternalMethodArgumentsCurrentVersion = 1;
// A dispatch entry that accepts any structure size.
constexpr uint32_t kIOUCVariableStructureSize = 0xFFFFFFFFu;

typedef IOReturn (*IOExternalMethodAction)(OSObject* target, void* reference,
                                           IOExternalMethodArguments* arguments);

struct IOExternalMethodDispatch
{
    IOExternalMethodAction function;
    uint32_t checkScalarInputCount;
    uint32_t checkStructureInputSize;
    uint32_t checkScalarOutputCount;
    uint32_t checkStructureOutputSize;
};

class IOUserClient : public IOService
{
public:
    virtual bool initWithTask(task_t owningTask, void* securityToken, UInt32 type);

    // With a dispatch entry: checks the argument counts against it (kIOReturnBadArgument) and calls its
    // function on the target (this client when null). Without one there is no such method
    // (kIOReturnUnsupported).
    virtual IOReturn externalMethod(uint32_t selector, IOExternalMethodArguments* arguments,
                                    IOExternalMethodDispatch* dispatch = nullptr, OSObject* target = nullptr,
                                    void* reference = nullptr);

    // The task closed its connection.
    virtual IOReturn clientClose();
    // The task went away without closing; by default the same as a close.
    virtual IOReturn clientDied();

protected:
    IOUserClient() = default;
};
