#include "vlk4/device/mac/VLK4DeviceEnumeratorImpl.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "tests/vlk4/device/mac/VLK4TestDriverService.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

class VLK4DeviceEnumeratorImplTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRegistry = std::make_shared<IORegistry>();
        IORegistry::SetCurrent(mRegistry);
    }

    void TearDown() override { IORegistry::SetCurrent(nullptr); }

    std::shared_ptr<VLK4TestDriverService> Add(uint32_t deviceType)
    {
        return VLK4TestDriverService::Register(*mRegistry, deviceType);
    }

    // The driver's services in the platform's order, each with one more reference held by the test.
    static std::vector<io_service_t> Services()
    {
        io_iterator_t iterator = 0;
        EXPECT_EQ(KERN_SUCCESS, IOServiceGetMatchingServices(
                                    MACH_PORT_NULL, IOServiceMatching("com_ekv_vlk4_pci"), &iterator));
        std::vector<io_service_t> services;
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
        EXPECT_EQ(KERN_SUCCESS, mRegistry->GetUserReferences(service, &references));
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

TEST_F(VLK4DeviceEnumeratorImplTest, WithoutTheDriverNothingIsListed)
{
    mRegistry->RegisterService("some_other_driver", std::make_shared<VLK4TestDriverService>(10));
    VLK4DeviceEnumeratorImpl enumerator;
    EXPECT_EQ(2, enumerator.Open());
    EXPECT_EQ(0u, enumerator.GetNumberOfDevices());
    std::vector<NamedInstanceType> keys;
    EXPECT_EQ(0u, enumerator.GetDeviceContainer(keys));
}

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
        auto registry = std::make_shared<IORegistry>();
        IORegistry::SetCurrent(registry);
        for (uint32_t type : c.platformOrder)
        {
            VLK4TestDriverService::Register(*registry, type);
        }
        VLK4DeviceEnumeratorImpl enumerator;
        ASSERT_EQ(2, enumerator.Open());
        EXPECT_EQ(c.listed, Listed(enumerator));
        EXPECT_EQ(c.listed.size(), enumerator.GetNumberOfDevices());
    }
}

TEST_F(VLK4DeviceEnumeratorImplTest, TheRecordCarriesTheDriversAnswer)
{
    auto service = Add(10);
    service->deviceVersion = 5;
    service->driverVersion[0] = 4;
    service->driverVersion[1] = 3;
    service->driverVersion[2] = 2;
    service->driverVersion[3] = 1;
    // A date that fills its whole field is read up to the field's end.
    service->buildDate = std::string(64, 'D');
    service->buildTime = "15:35:21";
    service->debugBuild = true;
    io_service_t handle = Services().at(0);

    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());
    NamedInstanceType key;
    key.name = "Pemto";
    key.instance = 0;
    key.address = "127.0.0.1";
    key.host = "localhost";
    DeviceInformationType info;
    ASSERT_TRUE(enumerator.GetDeviceInfo(key, info));
    EXPECT_EQ(10u, info.deviceType);
    EXPECT_EQ(5u, info.deviceVersion);
    EXPECT_EQ(0u, info.reserved);
    EXPECT_EQ("Pemto", info.name);
    EXPECT_EQ("Pemto", info.description);
    EXPECT_EQ(0u, info.instance);
    EXPECT_EQ(4u, info.driverVersion.number[0]);
    EXPECT_EQ(3u, info.driverVersion.number[1]);
    EXPECT_EQ(2u, info.driverVersion.number[2]);
    EXPECT_EQ(1u, info.driverVersion.number[3]);
    EXPECT_EQ(std::string(64, 'D'), info.driverBuildDate);
    EXPECT_EQ("15:35:21", info.driverBuildTime);
    EXPECT_TRUE(info.debugBuild);
    EXPECT_EQ("", info.address);
    EXPECT_EQ(0u, info.port);
    EXPECT_EQ(handle, info.service);

    key.instance = 1;
    EXPECT_FALSE(enumerator.GetDeviceInfo(key, info));

    // The question asked was a plain driver-information message.
    std::vector<std::vector<unsigned char>> received = service->Received();
    ASSERT_EQ(1u, received.size());
    ASSERT_EQ(256u, received[0].size());
    std::vector<unsigned char> expected(256, 0);
    const uint64_t header[4] = {1, 1, 0xFFFFFFFFFFFFFFFFull, 256};
    std::memcpy(expected.data(), header, sizeof(header));
    EXPECT_EQ(expected, received[0]);
    // The probe's connection is closed again.
    EXPECT_EQ(0, service->OpenConnections());
    IOObjectRelease(handle);
}

TEST_F(VLK4DeviceEnumeratorImplTest, AServiceThatDoesNotAnswerTakesNoIndex)
{
    auto first = Add(10);
    auto notHandled = Add(7);
    notHandled->driverInfoStatus = -1;
    auto failed = Add(7);
    failed->driverInfoStatus = -2;
    auto zero = Add(7);
    zero->driverInfoStatus = 0;
    auto refusesOpen = Add(7);
    refusesOpen->openResult = kIOReturnNotAttached;
    auto callFails = Add(7);
    callFails->callResult = kIOReturnOffline;
    auto last = Add(7);
    std::vector<io_service_t> handles = Services();
    ASSERT_EQ(7u, handles.size());

    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());
    EXPECT_EQ((std::vector<std::string>{"Pemto/0@127.0.0.1,localhost", "ZefraQuad/1@127.0.0.1,localhost"}),
              Listed(enumerator));
    NamedInstanceType key{"ZefraQuad", 1, "127.0.0.1", "localhost"};
    DeviceInformationType info;
    ASSERT_TRUE(enumerator.GetDeviceInfo(key, info));
    EXPECT_EQ(handles[6], info.service);

    for (const auto& service : {first, notHandled, failed, zero, refusesOpen, callFails, last})
    {
        EXPECT_EQ(0, service->OpenConnections());
    }
    // Each listed service holds the enumerator's reference besides the platform's and the test's;
    // the skipped ones gave theirs back.
    EXPECT_EQ(3u, References(handles[0]));
    for (size_t i = 1; i < 6; i++)
    {
        EXPECT_EQ(2u, References(handles[i])) << "service " << i;
    }
    EXPECT_EQ(3u, References(handles[6]));

    EXPECT_EQ(2, enumerator.Close());
    EXPECT_EQ(0u, enumerator.GetNumberOfDevices());
    EXPECT_EQ(2u, References(handles[0]));
    EXPECT_EQ(2u, References(handles[6]));
    for (io_service_t handle : handles)
    {
        IOObjectRelease(handle);
    }
}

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

TEST_F(VLK4DeviceEnumeratorImplTest, KeysAreAppendedByName)
{
    Add(7);
    Add(10);
    Add(7);
    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());

    std::vector<NamedInstanceType> keys(1);
    EXPECT_EQ(3u, enumerator.GetDevicesByName("ZefraQuad", keys));
    EXPECT_EQ("ZefraQuad", keys[1].name);
    EXPECT_EQ(0u, keys[1].instance);
    EXPECT_EQ(2u, keys[2].instance);
    EXPECT_EQ(3u, enumerator.GetDevicesByName("TrivakUltra", keys));
    EXPECT_EQ(4u, enumerator.GetDevicesByName("Pemto", keys));
    EXPECT_EQ(7u, enumerator.GetDeviceContainer(keys));

    // Enumerating again lists the same devices once.
    enumerator.Close();
    ASSERT_EQ(2, enumerator.Open());
    EXPECT_EQ(3u, enumerator.GetNumberOfDevices());
    ASSERT_EQ(2, enumerator.Open());
    EXPECT_EQ(3u, enumerator.GetNumberOfDevices());
}

TEST_F(VLK4DeviceEnumeratorImplTest, AListedDeviceCanBeOpenedAfterTheListIsGone)
{
    auto service = Add(10);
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
    EXPECT_EQ(1, service->OpenConnections());
    const int made = service->ConnectionsMade();

    // Listing the devices again while the device is open shares its connection and leaves it working.
    {
        VLK4DeviceEnumeratorImpl enumerator;
        ASSERT_EQ(2, enumerator.Open());
        EXPECT_EQ(1u, enumerator.GetNumberOfDevices());
    }
    EXPECT_TRUE(transport.IsOpen());
    EXPECT_EQ(1, service->OpenConnections());
    EXPECT_EQ(made, service->ConnectionsMade());
    _VLK4DriverInfoMessage message = {};
    message.header.type = VLK4_MessageType_DriverInfo;
    message.header.version = 1;
    message.header.status = -1;
    message.header.size = sizeof(message);
    EXPECT_EQ(2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(2, message.header.status);
    EXPECT_EQ(2, transport.Close());
    EXPECT_EQ(0, service->OpenConnections());
}

} // namespace
