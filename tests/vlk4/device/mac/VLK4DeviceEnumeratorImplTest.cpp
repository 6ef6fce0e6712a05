/*
 * Checks how the enumerator turns the platform's registered driver services into a sorted list of
 * keyed devices. Open finds the services by class name, connects to each, sends a
 * driver-information message, and keeps those that answer with success. One group of tests runs
 * this against the driver over simulated devices; the other registers scripted services that can
 * refuse at any of those steps. The tests share the process-wide current IORegistry, so a registry
 * or simulated machine has to be in place before Open is called. Connection counts and reference
 * counts then show what the enumerator gave back.
 */
#include "vlk4/device/mac/VLK4DeviceEnumeratorImpl.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/IOServiceEndpoint.h"
#include "platform/iokit/IOUserClientEndpoint.h"
#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A stand-in for the driver where a test needs a reply that the driver never gives: devices of several
// types at once (the driver serves one device at a time), driver-information replies that fail, and
// platform failures. Registered under the driver's class name, it answers the driver-information message
// with what the test set.
class ScriptedDriverService : public IOServiceEndpoint
{
public:
    // The type is reported as it is, without a check, so a test can also present types that have
    // no name.
    explicit ScriptedDriverService(uint32_t type) : deviceType(type) {}

    // A refused open leaves client untouched and does not count, so openConnections stays balanced
    // without a matching close.
    IOReturn NewUserClient(task_t, uint32_t, std::shared_ptr<IOUserClientEndpoint>& client) override
    {
        if (openResult != kIOReturnSuccess)
        {
            return openResult;
        }
        client = std::make_shared<Client>(this);
        openConnections++;
        return kIOReturnSuccess;
    }

    uint32_t deviceType;
    // The status written into the message. 2 is success; a test sets another value to make the
    // driver refuse while the platform call itself still succeeds.
    int64_t driverInfoStatus = 2;
    IOReturn openResult = kIOReturnSuccess;
    // A failure of the platform call itself. The message is then left as the sender prepared it.
    IOReturn callResult = kIOReturnSuccess;
    // Raised by each successful open and lowered by ClientClose. A value other than 0 after
    // enumeration means that a connection was left open.
    std::atomic<int> openConnections{0};

private:
    // One connection to the service. It reads the service's settings at the time of each call, so
    // a test may change them after the connection is made.
    class Client : public IOUserClientEndpoint
    {
    public:
        explicit Client(ScriptedDriverService* service) : mService(service) {}

        IOReturn ExternalMethod(task_t, uint32_t selector, const uint64_t* input, uint32_t count, uint64_t*,
                                uint32_t* outputCount) override
        {
            *outputCount = 0;
            // The driver's calling form: selector 0 with two scalars, the address of the message
            // and its size in bytes.
            if (selector != 0 || count != 2)
            {
                return kIOReturnBadArgument;
            }
            if (mService->callResult != kIOReturnSuccess)
            {
                return mService->callResult;
            }
            // The first scalar is an address in this same process, so the reply can be written
            // straight into the sender's message.
            auto* message = reinterpret_cast<_VLK4DriverInfoMessage*>(static_cast<uintptr_t>(input[0]));
            // A message of another type or size still returns success but is not changed, so its
            // sender sees the status that it set beforehand.
            if (message->header.type == VLK4_MessageType_DriverInfo && input[1] == sizeof(*message))
            {
                message->deviceType = mService->deviceType;
                message->header.status = mService->driverInfoStatus;
            }
            return kIOReturnSuccess;
        }

        // The count falls here and not in a destructor, so dropping a connection without closing
        // it still shows up in the test.
        IOReturn ClientClose() override
        {
            mService->openConnections--;
            return kIOReturnSuccess;
        }

    private:
        // Not owned. The service has to outlive its connections, which holds while the registry or
        // the test keeps its shared pointer.
        ScriptedDriverService* mService;
    };
};

// Installs an empty registry for each test, to be filled with scripted services. Tests that use
// VLK4SimulatedMachine stand outside this fixture.
class VLK4DeviceEnumeratorImplTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRegistry = std::make_shared<IORegistry>();
        IORegistry::SetCurrent(mRegistry);
    }

    // The current registry is global, so it is removed to keep these services from showing up in a
    // later test.
    void TearDown() override { IORegistry::SetCurrent(nullptr); }

    // Registers a service under the driver's class name. The order of calls is the platform order,
    // and the returned pointer lets the test script failures before Open.
    std::shared_ptr<ScriptedDriverService> Add(uint32_t deviceType)
    {
        auto service = std::make_shared<ScriptedDriverService>(deviceType);
        mRegistry->RegisterService("com_ekv_vlk4_pci", service);
        return service;
    }

    // The driver's services in the platform's order, each with one more reference held by the test.
    static std::vector<io_service_t> Services()
    {
        io_iterator_t iterator = 0;
        // The call consumes the matching dictionary, so there is nothing to release for it here.
        EXPECT_EQ(KERN_SUCCESS, IOServiceGetMatchingServices(
                                    MACH_PORT_NULL, IOServiceMatching("com_ekv_vlk4_pci"), &iterator));
        std::vector<io_service_t> services;
        // Each handle from IOIteratorNext carries a reference that the caller must release; 0 ends
        // the iteration. The references are kept on purpose, so the handles stay valid for
        // counting.
        while (io_service_t service = IOIteratorNext(iterator))
        {
            services.push_back(service);
        }
        IOObjectRelease(iterator);
        return services;
    }

    uint32_t References(io_service_t service)
    {
        uint32_t references = 0;
        EXPECT_EQ(KERN_SUCCESS, IORegistry::Current()->GetUserReferences(service, &references));
        return references;
    }

    static std::vector<std::string> Listed(VLK4DeviceEnumeratorImpl& enumerator)
    {
        std::vector<NamedInstanceType> keys;
        enumerator.GetDeviceContainer(keys);
        std::vector<std::string> listed;
        for (const NamedInstanceType& key : keys)
        {
            listed.push_back(key.name + "/" + std::to_string(key.instance) + "@" + key.address + "," +
                             key.host);
        }
        return listed;
    }

    std::shared_ptr<IORegistry> mRegistry;
};

// Enumeration through the driver itself, of simulated devices.
TEST(VLK4DeviceEnumeratorImplDriverTest, TheSimulatedCameraIsListedWithTheDriversAnswer)
{
    // The machine is declared before the enumerator and therefore outlives it. The same order is
    // kept in the tests below.
    VLK4SimulatedMachine machine("Pemto");
    io_service_t handle = machine.Services().at(0);

    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());
    EXPECT_EQ(1u, enumerator.GetNumberOfDevices());
    // The key is written by hand, which shows that name, instance, address and host are enough to
    // look up a device without listing the keys first.
    NamedInstanceType key{"Pemto", 0, "127.0.0.1", "localhost"};
    DeviceInformationType info;
    ASSERT_TRUE(enumerator.GetDeviceInfo(key, info));
    EXPECT_EQ(10u, info.deviceType);
    EXPECT_EQ(1u, info.deviceVersion);
    EXPECT_EQ("Pemto", info.name);
    EXPECT_EQ(0u, info.instance);
    EXPECT_EQ(1u, info.driverVersion.number[0]);
    EXPECT_EQ(0u, info.driverVersion.number[1]);
    EXPECT_EQ(0u, info.driverVersion.number[2]);
    EXPECT_EQ(1u, info.driverVersion.number[3]);
    // The build's date and time, in the forms "Sep 10 2014" and "15:35:21".
    EXPECT_EQ(11u, info.driverBuildDate.size());
    EXPECT_EQ(8u, info.driverBuildTime.size());
    EXPECT_FALSE(info.debugBuild);
    EXPECT_EQ(handle, info.service);
    // The probe's connection is closed again.
    EXPECT_EQ(0, machine.UserClients());
}

// The driver serves one device at a time, so each board gets its own machine. In "Pemto:rate=25"
// the part after the colon sets up the simulation and does not reach the listed name.
TEST(VLK4DeviceEnumeratorImplDriverTest, EachBoardIsListedUnderItsOwnName)
{
    const struct
    {
        const char* devices;
        const char* listed;
        uint32_t type;
    } cases[] = {
        {"ZefraQuad", "ZefraQuad", 7}, {"TrivakUltra", "TrivakUltra", 3}, {"Pemto:rate=25", "Pemto", 10}};
    for (const auto& c : cases)
    {
        VLK4SimulatedMachine machine(c.devices);
        VLK4DeviceEnumeratorImpl enumerator;
        ASSERT_EQ(2, enumerator.Open());
        std::vector<NamedInstanceType> keys;
        ASSERT_EQ(1u, enumerator.GetDeviceContainer(keys)) << c.devices;
        EXPECT_EQ(c.listed, keys[0].name);
        DeviceInformationType info;
        ASSERT_TRUE(enumerator.GetDeviceInfo(keys[0], info));
        EXPECT_EQ(c.type, info.deviceType);
    }
}

TEST(VLK4DeviceEnumeratorImplDriverTest, AMachineWithoutDevicesListsNothing)
{
    VLK4SimulatedMachine machine("");
    VLK4DeviceEnumeratorImpl enumerator;
    // Finding no devices is not an error: Open still returns 2 and the list is empty.
    EXPECT_EQ(2, enumerator.Open());
    EXPECT_EQ(0u, enumerator.GetNumberOfDevices());
}

// The information copied out of the enumerator has to stay usable after the enumerator is
// destroyed, which happens at the end of the inner scope.
TEST(VLK4DeviceEnumeratorImplDriverTest, AListedDeviceCanBeOpenedAfterTheListIsGone)
{
    VLK4SimulatedMachine machine("Pemto");
    DeviceInformationType info;
    {
        VLK4DeviceEnumeratorImpl enumerator;
        ASSERT_EQ(2, enumerator.Open());
        std::vector<NamedInstanceType> keys;
        ASSERT_EQ(1u, enumerator.GetDeviceContainer(keys));
        ASSERT_TRUE(enumerator.GetDeviceInfo(keys[0], info));
    }
    VLK4LocalIO transport;
    ASSERT_EQ(2, transport.Initialize(info));
    ASSERT_EQ(2, transport.Open());
    EXPECT_EQ(1, machine.UserClients());

    // Listing the devices again while the device is open shares its connection and leaves it working.
    {
        // A second listing probes the driver while the transport holds its connection. The count
        // must remain 1 afterwards: neither a leftover probe nor a closed transport.
        VLK4DeviceEnumeratorImpl enumerator;
        ASSERT_EQ(2, enumerator.Open());
        EXPECT_EQ(1u, enumerator.GetNumberOfDevices());
    }
    EXPECT_TRUE(transport.IsOpen());
    EXPECT_EQ(1, machine.UserClients());
    _VLK4DriverInfoMessage message = {};
    message.header.type = VLK4_MessageType_DriverInfo;
    message.header.version = 1;
    // Preset to -1 so that a message that was never answered cannot pass for success; the driver
    // must replace it with 2.
    message.header.status = -1;
    message.header.size = sizeof(message);
    EXPECT_EQ(2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(2, message.header.status);
    EXPECT_EQ(10u, message.deviceType);
    EXPECT_EQ(2, transport.Close());
    EXPECT_EQ(0, machine.UserClients());
}

TEST_F(VLK4DeviceEnumeratorImplTest, WithoutTheDriverNothingIsListed)
{
    // This service would answer as type 10 if it were asked. Its class name alone keeps it out of
    // the list.
    mRegistry->RegisterService("some_other_driver", std::make_shared<ScriptedDriverService>(10));
    VLK4DeviceEnumeratorImpl enumerator;
    EXPECT_EQ(2, enumerator.Open());
    EXPECT_EQ(0u, enumerator.GetNumberOfDevices());
    std::vector<NamedInstanceType> keys;
    EXPECT_EQ(0u, enumerator.GetDeviceContainer(keys));
}

// Instances are numbered across all devices in platform order, not per name, and the list is
// sorted afterwards. With types 7, 10, 7, 3 the Zefra Quads get 0 and 2, the Pemto 1 and the
// TrivakUltra 3, so the Pemto comes first in the list with instance 1.
TEST_F(VLK4DeviceEnumeratorImplTest, DevicesAreListedByNameThenInstanceWhateverThePlatformOrder)
{
    struct Case
    {
        std::vector<uint32_t> platformOrder;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases = {
        {{7, 10, 7, 3},
         {"Pemto/1@127.0.0.1,localhost", "TrivakUltra/3@127.0.0.1,localhost",
          "ZefraQuad/0@127.0.0.1,localhost", "ZefraQuad/2@127.0.0.1,localhost"}},
        {{3, 7, 10, 7},
         {"Pemto/2@127.0.0.1,localhost", "TrivakUltra/0@127.0.0.1,localhost",
          "ZefraQuad/1@127.0.0.1,localhost", "ZefraQuad/3@127.0.0.1,localhost"}},
        {{10, 7}, {"Pemto/0@127.0.0.1,localhost", "ZefraQuad/1@127.0.0.1,localhost"}},
        {{7, 10}, {"Pemto/1@127.0.0.1,localhost", "ZefraQuad/0@127.0.0.1,localhost"}},
    };
    for (const Case& c : cases)
    {
        // A new registry per case replaces the fixture's, so services of the previous case are not
        // listed again.
        auto registry = std::make_shared<IORegistry>();
        IORegistry::SetCurrent(registry);
        for (uint32_t type : c.platformOrder)
        {
            registry->RegisterService("com_ekv_vlk4_pci", std::make_shared<ScriptedDriverService>(type));
        }
        VLK4DeviceEnumeratorImpl enumerator;
        ASSERT_EQ(2, enumerator.Open());
        EXPECT_EQ(c.listed, Listed(enumerator));
        EXPECT_EQ(c.listed.size(), enumerator.GetNumberOfDevices());
    }
}

// Puts five services that fail in different ways between two good ones. The last service is
// seventh in platform order but gets instance 1, because skipped services do not use up a number.
TEST_F(VLK4DeviceEnumeratorImplTest, AServiceThatDoesNotAnswerTakesNoIndex)
{
    auto first = Add(10);
    auto notHandled = Add(7);
    notHandled->driverInfoStatus = -1;
    auto failed = Add(7);
    failed->driverInfoStatus = -2;
    auto zero = Add(7);
    // Zero is not a success either, so a reply with this status is skipped like the negative ones.
    zero->driverInfoStatus = 0;
    auto refusesOpen = Add(7);
    // Fails before a connection exists, while the next service accepts the connection and fails
    // the call made on it.
    refusesOpen->openResult = kIOReturnNotAttached;
    auto callFails = Add(7);
    callFails->callResult = kIOReturnOffline;
    auto last = Add(7);
    // Taken before Open so that the test's own references are already included in the counts
    // below. Handles follow the order of registration, so index 6 is the last good service.
    std::vector<io_service_t> handles = Services();
    ASSERT_EQ(7u, handles.size());

    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());
    EXPECT_EQ((std::vector<std::string>{"Pemto/0@127.0.0.1,localhost", "ZefraQuad/1@127.0.0.1,localhost"}),
              Listed(enumerator));
    NamedInstanceType key{"ZefraQuad", 1, "127.0.0.1", "localhost"};
    DeviceInformationType info;
    ASSERT_TRUE(enumerator.GetDeviceInfo(key, info));
    // Instance 1 must lead to the seventh service's handle, not to the second one's, which was
    // skipped.
    EXPECT_EQ(handles[6], info.service);

    // Connections have to be closed on the failing paths as well as on the good ones.
    for (const auto& service : {first, notHandled, failed, zero, refusesOpen, callFails, last})
    {
        EXPECT_EQ(0, service->openConnections.load());
    }
    // Each listed service holds the enumerator's reference besides the platform's and the test's;
    // the skipped ones gave theirs back.
    EXPECT_EQ(3u, References(handles[0]));
    for (size_t i = 1; i < 6; i++)
    {
        EXPECT_EQ(2u, References(handles[i])) << "service " << i;
    }
    EXPECT_EQ(3u, References(handles[6]));

    // Close empties the list and gives back the enumerator's reference on each listed service,
    // which takes the count from 3 to 2.
    EXPECT_EQ(2, enumerator.Close());
    EXPECT_EQ(0u, enumerator.GetNumberOfDevices());
    EXPECT_EQ(2u, References(handles[0]));
    EXPECT_EQ(2u, References(handles[6]));
    // Releases the references that Services() left with the test.
    for (io_service_t handle : handles)
    {
        IOObjectRelease(handle);
    }
}

// An unnamed type, including 0, is still listed and numbered when its service answers. Both names
// are equal, so the instance decides the order: type 12 is keys[0] and type 0 is keys[1].
TEST_F(VLK4DeviceEnumeratorImplTest, ATypeWithoutANameIsUnknown)
{
    Add(12);
    Add(0);
    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());
    std::vector<NamedInstanceType> keys;
    ASSERT_EQ(2u, enumerator.GetDeviceContainer(keys));
    DeviceInformationType info;
    ASSERT_TRUE(enumerator.GetDeviceInfo(keys[0], info));
    EXPECT_EQ("Unknown", info.name);
    EXPECT_EQ("Device not found", info.description);
    EXPECT_EQ(12u, info.deviceType);
    EXPECT_EQ("Unknown", keys[1].name);
    EXPECT_EQ(1u, keys[1].instance);
}

// Both calls append to the caller's vector and return its total size, not the number of keys
// added.
TEST_F(VLK4DeviceEnumeratorImplTest, KeysAreAppendedByName)
{
    Add(7);
    Add(10);
    Add(7);
    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());

    // Starts with one blank key, so two Zefra Quads give 3, a name without devices leaves 3, the
    // Pemto gives 4 and the full list of three gives 7.
    std::vector<NamedInstanceType> keys(1);
    EXPECT_EQ(3u, enumerator.GetDevicesByName("ZefraQuad", keys));
    EXPECT_EQ("ZefraQuad", keys[1].name);
    EXPECT_EQ(0u, keys[1].instance);
    // The Pemto registered between the two Zefra Quads took instance 1.
    EXPECT_EQ(2u, keys[2].instance);
    EXPECT_EQ(3u, enumerator.GetDevicesByName("TrivakUltra", keys));
    EXPECT_EQ(4u, enumerator.GetDevicesByName("Pemto", keys));
    EXPECT_EQ(7u, enumerator.GetDeviceContainer(keys));

    // Enumerating again lists the same devices once.
    enumerator.Close();
    ASSERT_EQ(2, enumerator.Open());
    EXPECT_EQ(3u, enumerator.GetNumberOfDevices());
    // Opening again without Close must rebuild the list, not add to it, so the count stays 3 and
    // does not become 6.
    ASSERT_EQ(2, enumerator.Open());
    EXPECT_EQ(3u, enumerator.GetNumberOfDevices());
}

} // namespace
