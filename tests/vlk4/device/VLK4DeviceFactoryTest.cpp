// The factory over simulated devices served by the driver: listing, creating the device registered
// under a listed name, and releasing it.

#include "vlk4/device/VLK4DeviceFactory.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/IOServiceEndpoint.h"
#include "platform/iokit/IOUserClientEndpoint.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/device/mac/VLK4DeviceEnumeratorImpl.h"
#include "vlk4/device/network/VLK4NetworkDeviceDiscovery.h"
#include "vlk4/widgets/VLK4InterruptIO.h"
#include "vlk4/widgets/VLK4RegisterIO.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The register test writes here through the widget and then reads the same offset straight from
// the simulated machine, so it has to be a register that simply stores what it is given.
constexpr unsigned int kPlainRegister = 0x400;

// The factory with its registration in reach, and its listers removable.
class VLK4TestFactory : public VLK4DeviceFactory
{
public:
    // The products' own classes give way to the stand-ins that these tests register under their names.
    VLK4TestFactory()
    {
        delete mpDeviceRegistration;
        mpDeviceRegistration = new VLK4DeviceRegistration;
    }

    // Gives a borrowed pointer; the factory keeps ownership, and after DropRegistration this
    // returns null.
    VLK4DeviceRegistration* Registration() { return mpDeviceRegistration; }

    // Deletes and then nulls the pointer, so that later calls meet a missing enumerator and answer
    // -16 instead of using a freed object.
    void DropEnumerator()
    {
        delete mpLocalEnumerator;
        mpLocalEnumerator = nullptr;
    }

    // Takes away the network side alone; local devices found earlier can still be listed with
    // GetLocalDevices.
    void DropDiscovery()
    {
        delete mpNetworkDiscovery;
        mpNetworkDiscovery = nullptr;
    }

    // Listing does not need the registration, so FindLocalDevices still returns 2 after this,
    // while creating a device fails with -2.
    void DropRegistration()
    {
        delete mpDeviceRegistration;
        mpDeviceRegistration = nullptr;
    }
};

// Lets a test tell a registered name whose function makes no object from a name that is not
// registered at all.
VLK4Device* CreateNothing()
{
    return nullptr;
}

// Runs the factory against one simulated device, a Pemto unless a derived fixture names others.
class VLK4DeviceFactoryTest : public ::testing::Test
{
protected:
    // The default argument is what lets the test framework, which constructs fixtures without
    // arguments, build this one.
    explicit VLK4DeviceFactoryTest(const char* devices = "Pemto") : mMachine(devices) {}

    void SetUp() override
    {
        // VLK4TestDevice has static state such as sProduct, which outlives a test object, so it is
        // reset both before and after each test.
        VLK4TestDevice::Reset();
        // Both names lead to the same creation function. ZefraQuad is registered although the
        // machine has none, so a refused ZefraQuad key is down to the listing and not to a missing
        // class.
        mFactory.Registration()->RegisterDevice("Pemto", &VLK4TestDevice::Create);
        mFactory.Registration()->RegisterDevice("ZefraQuad", &VLK4TestDevice::Create);
    }

    void TearDown() override { VLK4TestDevice::Reset(); }

    // Declared before the factory, so the devices exist before the factory is built and are still
    // there while it is destroyed.
    VLK4SimulatedDevices mMachine;
    VLK4TestFactory mFactory;
};

// Two devices of different types at once, which the driver does not serve (it serves one device):
// services of the driver's class that answer only the driver-information message, with the type the
// test gave them.
class DriverInfoService : public IOServiceEndpoint
{
public:
    explicit DriverInfoService(uint32_t type) : mDeviceType(type) {}

    // Each connection gets a client of its own that carries the service's type, so the two
    // services can answer differently.
    IOReturn NewUserClient(task_t, uint32_t, std::shared_ptr<IOUserClientEndpoint>& client) override
    {
        client = std::make_shared<Client>(mDeviceType);
        return kIOReturnSuccess;
    }

private:
    class Client : public IOUserClientEndpoint
    {
    public:
        explicit Client(uint32_t type) : mDeviceType(type) {}

        // Selector 0 takes two scalars, the address of a message and its size. The reply is
        // written into that message in place, which is why no scalar output is reported.
        IOReturn ExternalMethod(task_t, uint32_t selector, const uint64_t* input, uint32_t count, uint64_t*,
                                uint32_t* outputCount) override
        {
            *outputCount = 0;
            if (selector != 0 || count != 2)
            {
                return kIOReturnBadArgument;
            }
            // Client and caller share one process here, so the scalar can be turned back into a
            // pointer and written through directly.
            auto* message = reinterpret_cast<_VLK4DriverInfoMessage*>(static_cast<uintptr_t>(input[0]));
            // A message of another type or size is left as it came and the call still succeeds;
            // header.status, set to 2 below, is what marks an answered message.
            if (message->header.type == VLK4_MessageType_DriverInfo && input[1] == sizeof(*message))
            {
                message->deviceType = mDeviceType;
                message->deviceVersion = 1;
                message->header.status = 2;
            }
            return kIOReturnSuccess;
        }

        IOReturn ClientClose() override { return kIOReturnSuccess; }

    private:
        uint32_t mDeviceType;
    };

    uint32_t mDeviceType;
};

// Sets up its own registry with two services instead of a simulated machine. These services answer
// the identity question only, so the tests on this fixture list, create and release devices but do
// not open them.
class VLK4DeviceFactoryTwoDevicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VLK4TestDevice::Reset();
        mRegistry = std::make_shared<IORegistry>();
        // The factory member was built before SetUp ran, so it has to look up the current registry
        // when it searches and not when it is constructed.
        IORegistry::SetCurrent(mRegistry);
        // The platform yields the Zefra Quad first; the listing orders by name.
        mRegistry->RegisterService("com_ekv_vlk4_pci",
                                   std::make_shared<DriverInfoService>(VLK4_DeviceType_ZefraQuad));
        // Registered second, so this device gets instance 1 and the Zefra Quad instance 0, the
        // reverse of their order by name.
        mRegistry->RegisterService("com_ekv_vlk4_pci",
                                   std::make_shared<DriverInfoService>(VLK4_DeviceType_Pemto));
        mFactory.Registration()->RegisterDevice("Pemto", &VLK4TestDevice::Create);
        mFactory.Registration()->RegisterDevice("ZefraQuad", &VLK4TestDevice::Create);
    }

    void TearDown() override
    {
        // The current registry is shared by the whole process, so it is withdrawn before another
        // test can enumerate these services.
        IORegistry::SetCurrent(nullptr);
        VLK4TestDevice::Reset();
    }

    std::shared_ptr<IORegistry> mRegistry;
    VLK4TestFactory mFactory;
};

TEST_F(VLK4DeviceFactoryTest, ALocalDeviceIsListedCreatedOpenedAndReleased)
{
    // The 2 is the success status and not a count; the number of devices is asked for separately
    // and is 1.
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    EXPECT_EQ(1u, mFactory.GetNumberOfLocalDevices());
    std::vector<NamedInstanceType> devices;
    ASSERT_EQ(2, mFactory.GetAllDevices(devices));
    ASSERT_EQ(1u, devices.size());
    EXPECT_EQ("Pemto", devices[0].name);
    EXPECT_EQ(0u, devices[0].instance);
    // Local devices carry the loopback address and this host name, and a key passed to
    // CreateDevice has to match them to be looked for locally.
    EXPECT_EQ("127.0.0.1", devices[0].address);
    EXPECT_EQ("localhost", devices[0].host);

    VLK4Device* device = nullptr;
    ASSERT_EQ(2, mFactory.CreateLocalDevice(0, device));
    ASSERT_NE(nullptr, device);
    // The identity is the driver's reply to the enumeration.
    EXPECT_EQ("Pemto", device->GetName());
    EXPECT_EQ(VLK4_DeviceType_Pemto, device->GetType());
    EXPECT_EQ(1u, device->GetDeviceVersion());
    EXPECT_FALSE(device->GetDriverBuildDate().empty());
    EXPECT_FALSE(device->GetDriverBuildTime().empty());
    EXPECT_EQ(0u, device->GetBoardID());
    ASSERT_NE(nullptr, device->GetDeviceControl());
    EXPECT_NE(nullptr, device->GetDeviceFeatures());
    EXPECT_EQ(nullptr, device->GetMemoryMapper());
    // Made, not opened.
    EXPECT_FALSE(device->IsOpen());

    // GetWidget hands back a general widget pointer, so the cast also checks the concrete class: a
    // widget of another class would give null here.
    auto* registers = dynamic_cast<VLK4RegisterIO*>(device->GetWidget(VLK4_WidgetType_RegisterIO, 0));
    ASSERT_NE(nullptr, registers);
    EXPECT_EQ("Reg IO", registers->GetWidgetName());
    EXPECT_EQ("Register I/O widget", registers->GetDescription());
    EXPECT_EQ(VLK4_WidgetType_RegisterIO, registers->GetType());
    auto* interrupts = dynamic_cast<VLK4InterruptIO*>(device->GetWidget(VLK4_WidgetType_InterruptIO, 0));
    ASSERT_NE(nullptr, interrupts);
    EXPECT_EQ("Int IO", interrupts->GetWidgetName());
    EXPECT_EQ("Interrupt I/O widget", interrupts->GetDescription());
    EXPECT_EQ(VLK4_WidgetType_InterruptIO, interrupts->GetType());

    // The factory's work is done once the device exists.
    VLK4DeviceFactory* spare = new VLK4DeviceFactory;
    // A second factory is made and destroyed while the first one's device is in use. Anything its
    // destructor tore down for the whole process would show in the open and the register write
    // below.
    delete spare;

    ASSERT_EQ(2, device->Open());
    EXPECT_TRUE(device->IsOpen());
    EXPECT_EQ(VLK4_HardwareState_Running, device->GetDriverHardwareState());
    EXPECT_EQ(2, registers->RegisterWrite(kPlainRegister, 0xBEEF, 0xFFFFFFFF, 0));
    // The write went through the widget and the driver, while this reads the machine directly, so
    // a match shows that the value really arrived.
    EXPECT_EQ(0xBEEFu, mMachine.PeekRegister(kPlainRegister));
    EXPECT_EQ("Pemto", registers->GetDeviceName());
    // Counts the connections to the driver: one while the device is open, none after Close.
    EXPECT_EQ(1, mMachine.UserClients());

    EXPECT_EQ(2, device->Close());
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(0, mMachine.UserClients());
    // The pointer is passed by reference, and the release sets it to null so the caller keeps no
    // stale address.
    EXPECT_EQ(2, mFactory.ReleaseDevice(device));
    EXPECT_EQ(nullptr, device);
}

// Close is left out on purpose: releasing has to end the connection itself, taking the count from
// 1 to 0.
TEST_F(VLK4DeviceFactoryTest, AnOpenDeviceThatIsReleasedClosesItsConnection)
{
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    VLK4Device* device = nullptr;
    ASSERT_EQ(2, mFactory.CreateLocalDevice(0, device));
    ASSERT_EQ(2, device->Open());
    EXPECT_EQ(1, mMachine.UserClients());
    EXPECT_EQ(2, mFactory.ReleaseDevice(device));
    EXPECT_EQ(0, mMachine.UserClients());
}

// A second search replaces the first result. If it appended, the single Pemto would be counted
// twice.
TEST_F(VLK4DeviceFactoryTest, FindingAgainListsTheSameDevicesOnce)
{
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    EXPECT_EQ(1u, mFactory.GetNumberOfLocalDevices());
    EXPECT_EQ(1u, mFactory.GetNumberOfAllDevices());
    EXPECT_EQ(0u, mFactory.GetNumberOfNetworkDevices());
}

// An empty listing is a success, but index 0 is then already out of range, so creating by index
// gives -4.
TEST_F(VLK4DeviceFactoryTest, BeforeFindingNothingIsListedAndNothingCanBeCreated)
{
    EXPECT_EQ(0u, mFactory.GetNumberOfLocalDevices());
    std::vector<NamedInstanceType> devices;
    EXPECT_EQ(2, mFactory.GetAllDevices(devices));
    EXPECT_TRUE(devices.empty());
    VLK4Device* device = nullptr;
    EXPECT_EQ(-4, mFactory.CreateLocalDevice(0, device));
    EXPECT_EQ(nullptr, device);
}

TEST_F(VLK4DeviceFactoryTwoDevicesTest, DevicesAreListedByNameAndABadIndexLeavesThePointerAlone)
{
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    ASSERT_EQ(2u, mFactory.GetNumberOfLocalDevices());

    // Appended after what the vector held.
    std::vector<NamedInstanceType> devices(1);
    // The entry already in the vector has to stay first, so the two devices found land at
    // positions 1 and 2.
    devices[0].name = "Earlier";
    ASSERT_EQ(2, mFactory.GetAllDevices(devices));
    ASSERT_EQ(3u, devices.size());
    EXPECT_EQ("Earlier", devices[0].name);
    // The instance is the order of answering; the listing goes by name.
    EXPECT_EQ("Pemto", devices[1].name);
    EXPECT_EQ(1u, devices[1].instance);
    EXPECT_EQ("ZefraQuad", devices[2].name);
    EXPECT_EQ(0u, devices[2].instance);

    std::vector<NamedInstanceType> zefras;
    EXPECT_EQ(2, mFactory.GetLocalDevicesByName("ZefraQuad", zefras));
    ASSERT_EQ(1u, zefras.size());
    EXPECT_EQ(0u, zefras[0].instance);

    // Its address marks a pointer the factory did not touch. It lives on the stack, so it must not
    // reach ReleaseDevice.
    VLK4Device sentinel;
    VLK4Device* device = &sentinel;
    EXPECT_EQ(-4, mFactory.CreateLocalDevice(5, device));
    EXPECT_EQ(&sentinel, device);
    // With two devices the valid indexes are 0 and 1, so 2 is the first one refused; 5 lies well
    // beyond.
    EXPECT_EQ(-4, mFactory.CreateLocalDevice(2, device));
    EXPECT_EQ(&sentinel, device);

    // Index 1 is the second in name order: the Zefra Quad.
    ASSERT_EQ(2, mFactory.CreateLocalDevice(1, device));
    // Stops the test if the pointer still names the stack object, before the release below could
    // act on it.
    ASSERT_NE(&sentinel, device);
    EXPECT_EQ("ZefraQuad", device->GetName());
    EXPECT_EQ(VLK4_DeviceType_ZefraQuad, device->GetType());
    EXPECT_EQ(2, mFactory.ReleaseDevice(device));

    // By key.
    ASSERT_EQ(2, mFactory.CreateDevice(devices[1], device));
    EXPECT_EQ("Pemto", device->GetName());
    EXPECT_EQ(2, mFactory.ReleaseDevice(device));
}

TEST_F(VLK4DeviceFactoryTest, AKeyThatIsNotListedCreatesNothing)
{
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    // Each key differs from the listed Pemto in one field: the instance, the name or the host. One
    // mismatch is enough, and the answer is -16, not the -4 of a bad index.
    const NamedInstanceType keys[] = {
        {"Pemto", 1, "127.0.0.1", "localhost"},
        {"ZefraQuad", 0, "127.0.0.1", "localhost"},
        // A networked key is looked for among the networked devices, of which there are none.
        {"Pemto", 0, "127.0.0.1", "otherhost"},
    };
    for (const NamedInstanceType& key : keys)
    {
        VLK4Device* device = nullptr;
        EXPECT_EQ(-16, mFactory.CreateDevice(key, device)) << key.name << " " << key.host;
        EXPECT_EQ(nullptr, device);
    }
}

// The product's own status decides: above zero the device is handed over, at zero or below it is
// deleted and the pointer stays null. Either way that status comes back unchanged, so 7 is
// returned as 7.
TEST_F(VLK4DeviceFactoryTest, ADeviceIsKeptForEverySuccessAndDeletedForEveryFailure)
{
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    struct Case
    {
        EKVStatus productResult;
        bool kept;
    };
    const Case cases[] = {{2, true}, {1, true}, {7, true}, {0, false}, {-2, false}, {-12, false}};
    for (const Case& c : cases)
    {
        VLK4TestJournal journal;
        // The hook runs while the factory creates the device, and what it returns becomes the
        // result. It captures the journal and the case by reference, so it is good for this
        // iteration only.
        VLK4TestDevice::sProduct = [&](VLK4TestDevice& device)
        {
            // The block shows whether the device was deleted.
            device.MapWidget(new VLK4TestBlock(&journal, "block"), VLK4_WidgetType_DmaIO, 0);
            return c.productResult;
        };
        VLK4Device* device = nullptr;
        EXPECT_EQ(c.productResult, mFactory.CreateLocalDevice(0, device)) << c.productResult;
        EXPECT_EQ(c.kept, device != nullptr) << c.productResult;
        // The block belongs to the device once mapped, so one living block means a living device
        // and none means it was deleted.
        EXPECT_EQ(c.kept ? 1 : 0, journal.alive) << c.productResult;
        if (device != nullptr)
        {
            EXPECT_EQ(2, mFactory.ReleaseDevice(device));
        }
        EXPECT_EQ(0, journal.alive);
    }
}

TEST_F(VLK4DeviceFactoryTest, ANameWithoutADeviceClassCreatesNothing)
{
    // Created before the call, so the message logged by the failing creation falls within what it
    // watches.
    VLK4DebugLogWatch log(VLK4DebugLogWatch::cDeviceGroup);
    DeviceInformationType info = mMachine.FirstDevice("VLK4DeviceFactoryTest-Unregistered");
    VLK4Device* device = nullptr;
    EXPECT_EQ(-2, mFactory.CreateDevice(info, device));
    EXPECT_EQ(nullptr, device);
    EXPECT_EQ(1u, log.Texts("VLK4DeviceFactory::CreateDevice: \"VLK4DeviceFactoryTest-Unregistered\" *** "
                            "returned with status -2",
                            6)
                      .size());

    // A creation function that makes nothing.
    mFactory.Registration()->RegisterDevice("VLK4DeviceFactoryTest-Nothing", &CreateNothing);
    // Only the name changes, so the same -2 now comes from the function that returned null.
    info.name = "VLK4DeviceFactoryTest-Nothing";
    EXPECT_EQ(-2, mFactory.CreateDevice(info, device));
    EXPECT_EQ(nullptr, device);
}

// A null pointer is an error with a status of its own, -6, and not a release that trivially
// succeeds.
TEST_F(VLK4DeviceFactoryTest, ReleasingNothingIsRefused)
{
    VLK4Device* device = nullptr;
    EXPECT_EQ(-6, mFactory.ReleaseDevice(device));
}

// Calls that return a status report a missing lister as -16; the counting calls have no room for a
// status and answer 0.
TEST_F(VLK4DeviceFactoryTest, WithoutItsListersTheFactoryAnswersMinus16)
{
    mFactory.DropEnumerator();
    EXPECT_EQ(-16, mFactory.FindLocalDevices());
    EXPECT_EQ(-16, mFactory.FindAllDevices());
    EXPECT_EQ(0u, mFactory.GetNumberOfLocalDevices());
    std::vector<NamedInstanceType> devices;
    EXPECT_EQ(-16, mFactory.GetLocalDevices(devices));
    EXPECT_EQ(-16, mFactory.GetAllDevices(devices));
    EXPECT_EQ(-16, mFactory.GetAllDevicesSorted(devices));
    EXPECT_EQ(-16, mFactory.GetLocalDevicesByName("Pemto", devices));
    // The discovery is still present, so the network list succeeds, though it adds nothing.
    EXPECT_EQ(2, mFactory.GetNetworkDevices(devices));
    VLK4Device* device = nullptr;
    EXPECT_EQ(-16, mFactory.CreateLocalDevice(0, device));
    EXPECT_EQ(-16, mFactory.CreateDevice(NamedInstanceType{"Pemto", 0, "127.0.0.1", "localhost"}, device));

    mFactory.DropDiscovery();
    EXPECT_EQ(-16, mFactory.FindNetworkDevices());
    EXPECT_EQ(0u, mFactory.GetNumberOfNetworkDevices());
    EXPECT_EQ(0u, mFactory.GetNumberOfAllDevices());
    EXPECT_EQ(-16, mFactory.GetNetworkDevices(devices));
    EXPECT_EQ(-16, mFactory.GetNetworkDevicesSorted(devices));
    EXPECT_EQ(-16, mFactory.GetNetworkDevicesByName("Pemto", devices));
    EXPECT_EQ(-16, mFactory.AddSubnet());
    EXPECT_EQ(-16, mFactory.AddIP("192.0.2.1"));
    // The same vector went through all the listing calls above, so none of them appended anything,
    // on failure or on success.
    EXPECT_TRUE(devices.empty());
}

// Listing all devices is all or nothing: the local Pemto is known, yet the vector stays empty when
// the network part is missing.
TEST_F(VLK4DeviceFactoryTest, WithoutADiscoveryAllDevicesCannotBeListed)
{
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    mFactory.DropDiscovery();
    std::vector<NamedInstanceType> devices;
    EXPECT_EQ(-16, mFactory.GetAllDevices(devices));
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(2, mFactory.GetLocalDevices(devices));
    EXPECT_EQ(1u, devices.size());
    // The local listing worked, so the network's answer is the result.
    EXPECT_EQ(-16, mFactory.FindAllDevices());
}

// A missing registration gives the same -2 as an unregistered name, and the device is still found
// and listed.
TEST_F(VLK4DeviceFactoryTest, WithoutARegistrationNothingIsCreated)
{
    mFactory.DropRegistration();
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    VLK4Device* device = nullptr;
    EXPECT_EQ(-2, mFactory.CreateLocalDevice(0, device));
    EXPECT_EQ(nullptr, device);
}

TEST_F(VLK4DeviceFactoryTwoDevicesTest, SortedListsAreSortedByNameWhole)
{
    ASSERT_EQ(2, mFactory.FindLocalDevices());
    std::vector<NamedInstanceType> devices(1);
    // This entry goes in first and must come out last, since "Zz" sorts after "ZefraQuad".
    // GetAllDevices would have left it at the front.
    devices[0].name = "Zz";
    ASSERT_EQ(2, mFactory.GetAllDevicesSorted(devices));
    ASSERT_EQ(3u, devices.size());
    EXPECT_EQ("Pemto", devices[0].name);
    EXPECT_EQ("ZefraQuad", devices[1].name);
    EXPECT_EQ("Zz", devices[2].name);
}

TEST(VLK4DeviceFactoryVersionTest, TheVersionIsTen)
{
    VLK4DeviceFactory factory;
    EXPECT_EQ("10.0.0.0", factory.GetSDKVersion());
}

} // namespace
