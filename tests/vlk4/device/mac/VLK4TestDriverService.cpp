/*
 * Plays the driver's part in a registry, so that a test can choose the answers and read back the
 * raw messages. Each opened connection gets a client that hands its two scalars, a message's
 * address and length, to the one service behind it. The service records the bytes, then writes the
 * answer into the sender's own buffer, either as driver info from its fields or through the test's
 * handler.
 */
#include "tests/vlk4/device/mac/VLK4TestDriverService.h"

#include <algorithm>
#include <cstring>

class VLK4TestDriverService::Client : public IOUserClientEndpoint
{
public:
    explicit Client(VLK4TestDriverService* service) : mpService(service) {}

    IOReturn ExternalMethod(task_t task, uint32_t selector, const uint64_t* scalarInput,
                            uint32_t scalarInputCount, uint64_t* scalarOutput,
                            uint32_t* scalarOutputCount) override
    {
        if (selector != 0)
        {
            return kIOReturnUnsupported;
        }
        *scalarOutputCount = 0;
        return mpService->Handle(task, scalarInput, scalarInputCount);
    }

    IOReturn ClientClose() override
    {
        mpService->mOpenConnections--;
        return kIOReturnSuccess;
    }

private:
    // A plain pointer that does not keep the service alive, so the service must outlive its
    // clients.
    VLK4TestDriverService* mpService;
};

VLK4TestDriverService::VLK4TestDriverService(uint32_t type) : deviceType(type) {}

std::shared_ptr<VLK4TestDriverService> VLK4TestDriverService::Register(IORegistry& registry,
                                                                       uint32_t deviceType)
{
    auto service = std::make_shared<VLK4TestDriverService>(deviceType);
    registry.RegisterService("com_ekv_vlk4_pci", service);
    return service;
}

IOReturn VLK4TestDriverService::NewUserClient(task_t owningTask, uint32_t type,
                                              std::shared_ptr<IOUserClientEndpoint>& client)
{
    // A refused open creates no client and changes neither count.
    if (openResult != kIOReturnSuccess)
    {
        return openResult;
    }
    client = std::make_shared<Client>(this);
    mOpenConnections++;
    mConnectionsMade++;
    return kIOReturnSuccess;
}

std::vector<std::vector<unsigned char>> VLK4TestDriverService::Received()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mReceived;
}

IOReturn VLK4TestDriverService::Handle(task_t task, const uint64_t* scalars, uint32_t count)
{
    if (count != 2)
    {
        return kIOReturnBadArgument;
    }
    // A call failed here is not recorded, so Received() won't show it.
    if (callResult != kIOReturnSuccess)
    {
        return callResult;
    }
    auto* message = reinterpret_cast<_VLK4MessageHeader*>(static_cast<uintptr_t>(scalars[0]));
    uint64_t length = scalars[1];
    if (message == nullptr)
    {
        return kIOReturnNoMemory;
    }
    // The header's length is tested first, so size is read only when the stated length covers it.
    if (length < sizeof(_VLK4MessageHeader) || length < message->size)
    {
        return kIOReturnBadArgument;
    }
    {
        // Copying comes before the owners and answer are written, which keeps the bytes as sent.
        // The lock ends with this block, so a handler may call Received().
        std::lock_guard<std::mutex> lock(mLock);
        const auto* bytes = reinterpret_cast<const unsigned char*>(message);
        mReceived.emplace_back(bytes, bytes + length);
    }

    message->owner1 = reinterpret_cast<uintptr_t>(task);
    message->owner2 = reinterpret_cast<uintptr_t>(task);
    // Driver info of any other size goes to the handler instead.
    if (message->type == VLK4_MessageType_DriverInfo &&
        message->size == VLK4MessageSize(VLK4_MessageType_DriverInfo))
    {
        auto* info = reinterpret_cast<_VLK4DriverInfoMessage*>(message);
        info->deviceType = deviceType;
        info->deviceVersion = deviceVersion;
        for (int i = 0; i < 4; i++)
        {
            info->driverVersion[i] = driverVersion[i];
        }
        // A shorter text leaves the rest of the field as the sender filled it.
        std::memcpy(info->buildDate, buildDate.data(), std::min(buildDate.size(), sizeof(info->buildDate)));
        std::memcpy(info->buildTime, buildTime.data(), std::min(buildTime.size(), sizeof(info->buildTime)));
        info->driverInfo[0] = 0;
        info->driverInfo[1] = 0;
        if (debugBuild)
        {
            info->header.flags |= 1;
        }
        info->header.status = driverInfoStatus;
    }
    else if (handler)
    {
        handler(task, message);
    }
    return kIOReturnSuccess;
}
