#pragma once

// The user side's view of a published kernel service: opening a connection makes a user client of the
// service.

#include "platform/iokit/IOServiceEndpoint.h"

class IOService;

class IOKernelServiceEndpoint : public IOServiceEndpoint
{
public:
    explicit IOKernelServiceEndpoint(IOService* service);
    ~IOKernelServiceEndpoint() override;

    IOKernelServiceEndpoint(const IOKernelServiceEndpoint&) = delete;
    IOKernelServiceEndpoint& operator=(const IOKernelServiceEndpoint&) = delete;

    IOReturn NewUserClient(task_t owningTask, uint32_t type,
                           std::shared_ptr<IOUserClientEndpoint>& client) override;

private:
    IOService* mService; // retained
};
