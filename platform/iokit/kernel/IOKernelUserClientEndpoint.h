#pragma once

// The user side's view of one open connection: its calls, close and death reach the user client. The
// calling thread carries the connection's task into the kernel (current_task).

#include "platform/iokit/IOUserClientEndpoint.h"

class IOUserClient;

class IOKernelUserClientEndpoint : public IOUserClientEndpoint
{
public:
    explicit IOKernelUserClientEndpoint(IOUserClient* client);
    ~IOKernelUserClientEndpoint() override;

    IOKernelUserClientEndpoint(const IOKernelUserClientEndpoint&) = delete;
    IOKernelUserClientEndpoint& operator=(const IOKernelUserClientEndpoint&) = delete;

    IOReturn ExternalMethod(task_t task, uint32_t selector, const uint64_t* scalarInput,
                            uint32_t scalarInputCount, uint64_t* scalarOutput,
                            uint32_t* scalarOutputCount) override;
    IOReturn ClientClose() override;
    IOReturn ClientDied() override;

private:
    IOUserClient* mClient; // retained
};
