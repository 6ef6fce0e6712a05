#pragma once

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/IOServiceEndpoint.h"
#include "platform/iokit/IOUserClientEndpoint.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Stands in for the driver's provider in tests until the driver exists: registered under the
// driver's class name, it answers the driver-information message as the driver does, stamps the
// calling task into both owner words, and hands any other message to the test's handler (without
// one, the message comes back unhandled).
class VLK4TestDriverService : public IOServiceEndpoint
{
public:
    explicit VLK4TestDriverService(uint32_t deviceType);

    // Registers a new service of the driver's class in the registry.
    static std::shared_ptr<VLK4TestDriverService> Register(IORegistry& registry, uint32_t deviceType);

    IOReturn NewUserClient(task_t owningTask, uint32_t type,
                           std::shared_ptr<IOUserClientEndpoint>& client) override;

    // What the driver-information reply carries.
    uint32_t deviceType;
    uint32_t deviceVersion = 1;
    uint32_t driverVersion[4] = {1, 0, 0, 1};
    std::string buildDate = "Sep 10 2014";
    std::string buildTime = "15:35:21";
    bool debugBuild = false;
    // The status of that reply; -1 leaves the message as a driver that did not handle it.
    int64_t driverInfoStatus = 2;

    // Failures of the platform: of opening a connection, and of every method call (which then leaves
    // the message untouched).
    IOReturn openResult = kIOReturnSuccess;
    IOReturn callResult = kIOReturnSuccess;

    // Every other message; runs on the calling thread.
    std::function<void(task_t, _VLK4MessageHeader*)> handler;

    int OpenConnections() const { return mOpenConnections.load(); }
    int ConnectionsMade() const { return mConnectionsMade.load(); }
    // Copies of the messages received, as they arrived.
    std::vector<std::vector<unsigned char>> Received();

private:
    class Client;

    IOReturn Handle(task_t task, const uint64_t* scalars, uint32_t count);

    std::atomic<int> mOpenConnections{0};
    std::atomic<int> mConnectionsMade{0};
    std::mutex mLock;
    std::vector<std::vector<unsigned char>> mReceived;
};
