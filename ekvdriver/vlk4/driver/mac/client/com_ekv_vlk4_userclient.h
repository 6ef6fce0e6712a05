#pragma once

// One program connection to the driver: opens the provider for the program, and executes the program's
// device messages through its one external method. A message is admitted only when it is whole and of a
// type a program may send, and it is executed on a copy in driver memory, so that the program cannot
// change it while the driver works on it.

#include "platform/iokit/kernel/IOUserClient.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <mutex>

class macdriver;

class com_ekv_vlk4_userclient : public IOUserClient
{
public:
    static OSObject* alloc();

    IOReturn externalMethod(uint32_t selector, IOExternalMethodArguments* arguments,
                            IOExternalMethodDispatch* dispatch = nullptr, OSObject* target = nullptr,
                            void* reference = nullptr) override;
    bool initWithTask(task_t owningTask, void* securityToken, UInt32 type) override;
    bool start(IOService* provider) override;
    void stop(IOService* provider) override;
    IOReturn clientClose() override;
    IOReturn clientDied() override;
    bool willTerminate(IOService* provider, IOOptionBits options) override;
    bool didTerminate(IOService* provider, IOOptionBits options, bool* defer) override;
    bool terminate(IOOptionBits options = 0) override;
    bool finalize(IOOptionBits options) override;

    virtual IOReturn OpenUserClient();
    virtual IOReturn CloseUserClient();

    // Method 0: scalar 0 the message's address in the calling task, scalar 1 its length in bytes.
    static IOReturn SendEKVMessage(OSObject* target, void* reference, IOExternalMethodArguments* arguments);
    // Whether a program may send the message: whole in its buffer, and of a program's type.
    static bool AdmitMessage(const _VLK4MessageHeader* header, uint64_t length);

    static const IOExternalMethodDispatch sMethods[1];

protected:
    com_ekv_vlk4_userclient();

private:
    // The provider with a reference for the caller, or null.
    macdriver* RetainProvider();
    IOReturn SendUserState(macdriver* provider, uint64_t owner, uint64_t flags, uint64_t from, uint64_t to);
    IOReturn Execute(macdriver* provider, uint8_t* mapped, uint64_t length, task_t task);

    mutable std::mutex mLock; // guards the provider against its clearing at termination
    macdriver* mProvider;
    task_t mTask;
};
