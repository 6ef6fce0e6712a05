/*
 * Opens connections to a kernel service on behalf of the user side, holding a reference on the
 * service for the endpoint's whole life.
 */
#include "platform/iokit/kernel/IOKernelServiceEndpoint.h"

#include "platform/iokit/kernel/IOKernelUserClientEndpoint.h"
#include "platform/iokit/kernel/IOService.h"
#include "platform/iokit/kernel/IOUserClient.h"

IOKernelServiceEndpoint::IOKernelServiceEndpoint(IOService* service) : mService(service)
{
    mService->retain();
}

IOKernelServiceEndpoint::~IOKernelServiceEndpoint()
{
    mService->release();
}

IOReturn IOKernelServiceEndpoint::NewUserClient(task_t owningTask, uint32_t type,
                                                std::shared_ptr<IOUserClientEndpoint>& client)
{
    // An inactive service gets no new connections. Here and when newUserClient fails, the caller's
    // client pointer is left as it was.
    if (mService->isInactive())
    {
        return kIOReturnNoDevice;
    }
    IOUserClient* userClient = nullptr;
    const IOReturn result = mService->newUserClient(owningTask, nullptr, type, &userClient);
    if (result != kIOReturnSuccess)
    {
        return result;
    }
    client = std::make_shared<IOKernelUserClientEndpoint>(userClient);
    // The endpoint took its own reference.
    userClient->release();
    return kIOReturnSuccess;
}
