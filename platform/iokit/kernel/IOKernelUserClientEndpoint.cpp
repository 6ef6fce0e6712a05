/*
 * Forwards a connection's calls, close and death to a user client, which it keeps referenced until
 * the endpoint is destroyed.
 */
#include "platform/iokit/kernel/IOKernelUserClientEndpoint.h"

#include "platform/iokit/kernel/IOUserClient.h"

IOKernelUserClientEndpoint::IOKernelUserClientEndpoint(IOUserClient* client) : mClient(client)
{
    mClient->retain();
}

IOKernelUserClientEndpoint::~IOKernelUserClientEndpoint()
{
    mClient->release();
}

IOReturn IOKernelUserClientEndpoint::ExternalMethod(task_t task, uint32_t selector,
                                                    const uint64_t* scalarInput, uint32_t scalarInputCount,
                                                    uint64_t* scalarOutput, uint32_t* scalarOutputCount)
{
    // Zeroing the structure first leaves every field not set below at zero or null.
    IOExternalMethodArguments arguments = {};
    arguments.version = kIOExternalMethodArgumentsCurrentVersion;
    arguments.selector = selector;
    arguments.scalarInput = scalarInput;
    arguments.scalarInputCount = scalarInputCount;
    arguments.scalarOutput = scalarOutput;
    // The count travels both ways: the caller's value goes in, and whatever the user client leaves
    // there is copied back, even when the call fails.
    arguments.scalarOutputCount = *scalarOutputCount;
    const IOReturn result = mClient->externalMethod(selector, &arguments);
    *scalarOutputCount = arguments.scalarOutputCount;
    return result;
}

IOReturn IOKernelUserClientEndpoint::ClientClose()
{
    return mClient->clientClose();
}

IOReturn IOKernelUserClientEndpoint::ClientDied()
{
    return mClient->clientDied();
}
