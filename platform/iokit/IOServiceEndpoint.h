#pragma once

#include "platform/iokit/IOReturn.h"
#include "platform/iokit/IOTypes.h"

#include <cstdint>
#include <memory>

class IOUserClientEndpoint;

// Kernel side of a registered service: what the registry needs of it to open connections.
class IOServiceEndpoint
{
public:
    virtual ~IOServiceEndpoint() = default;

    // Creates the user client of a new connection of the given type for the owning task. A failure
    // code is handed back to the opener unchanged.
    virtual IOReturn NewUserClient(task_t owningTask, uint32_t type,
                                   std::shared_ptr<IOUserClientEndpoint>& client) = 0;
};
