// The provider and the user client over simulated devices, reached the way a program reaches them: through
// the platform's user-side calls.

#include "ekvdriver/vlk4/driver/mac/device/com_ekv_vlk4_pci.h"

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/mac/device/VLK4MacDriverBundle.h"
#include "ekvdriver/vlk4/driver/mac/driver/VLK4MacDriverServices.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/iokit/kernel/IOPCIDevice.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{

// A register number at which the tests expect to read back what was last stored.
constexpr uint32_t kPlainRegister = 0x400;

// A test calls Start first, then reaches the driver either through Connect and Call, as a program
// would, or directly through Driver. Handles are recorded as they are obtained, so that TearDown
// can give them back.
class com_ekv_vlk4_pciTest : public ::testing::Test
{
protected:
    void Start(const char* devices)
    {
        // The bundle goes into the catalogue before the machine exists, so the driver is already
        // listed when the machine's devices come up. The registry belongs to the machine and can
        // only be made current afterwards.
        IOCatalogue::addDrivers(&cVLK4MacDriverBundle);
        mMachine = std::make_unique<SimMachine>(SimDeviceList::Parse(devices), true);
        IORegistry::SetCurrent(mMachine->Registry());
    }

    void TearDown() override
    {
        // Connections and services go back before the machine is destroyed. A test that closes or
        // releases handles itself must clear these vectors, or they would be given back twice
        // here.
        for (io_connect_t connection : mConnections)
        {
            IOServiceClose(connection);
        }
        for (io_service_t service : mServices)
        {
            IOObjectRelease(service);
        }
        mMachine.reset();
        IORegistry::SetCurrent(nullptr);
    }

    // Finds the driver's service by class name and takes the first match. Each successful call
    // adds one more reference to mServices, even for the same service; the result is 0 when
    // nothing matches.
    io_service_t Service()
    {
        io_iterator_t iterator = 0;
        EXPECT_EQ(KERN_SUCCESS, IOServiceGetMatchingServices(
                                    MACH_PORT_NULL, IOServiceMatching("com_ekv_vlk4_pci"), &iterator));
        io_service_t service = IOIteratorNext(iterator);
        IOObjectRelease(iterator);
        if (service != 0)
        {
            mServices.push_back(service);
        }
        return service;
    }

    // Every call looks the service up again, so it adds a service reference as well as a
    // connection.
    io_connect_t Connect()
    {
        io_connect_t connection = 0;
        EXPECT_EQ(kIOReturnSuccess, IOServiceOpen(Service(), mach_task_self(), 0, &connection));
        mConnections.push_back(connection);
        return connection;
    }

    // The driver is handed the message's address and length as two scalars of selector 0, and
    // writes its reply into the same memory. The message must therefore stay alive until the call
    // returns. The returned code tells whether the message was delivered; the outcome of the
    // operation is in header.status.
    static IOReturn Call(io_connect_t connection, void* message, uint64_t length)
    {
        const uint64_t scalars[2] = {reinterpret_cast<uintptr_t>(message), length};
        return IOConnectCallScalarMethod(connection, 0, scalars, 2, nullptr, nullptr);
    }

    // Null when the first device has no driver or one of another class.
    com_ekv_vlk4_pci* Driver() { return OSDynamicCast(com_ekv_vlk4_pci, mMachine->Driver(0)); }

    std::unique_ptr<SimMachine> mMachine;
    std::vector<io_service_t> mServices;
    std::vector<io_connect_t> mConnections;
};

TEST_F(com_ekv_vlk4_pciTest, TheCameraIsServedAsAPemtoWithItsModel)
{
    Start("Pemto");
    com_ekv_vlk4_pci* driver = Driver();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(driver, VLK4MacDriverServices::spMacDriver);
    EXPECT_EQ("EKV DAVU", driver->getStringProperty("model"));
    EXPECT_EQ("EKV DAVU", driver->getStringProperty("name"));
    EXPECT_EQ("com_ekv_vlk4_userclient", driver->getStringProperty("IOUserClientClass"));
    // The device ID 0xEB09 is in the upper half and the vendor ID in the lower, as in the first
    // word of PCI configuration space.
    EXPECT_EQ(0xEB09EB4Bu, driver->GetVendorDevice());
    EXPECT_EQ(2u, driver->GetWindowCount());
    EXPECT_EQ(3u, driver->GetPowerState());
    EXPECT_TRUE(driver->IsOnline());
    // Start leaves the PCI device closed until a client opens it.
    EXPECT_FALSE(mMachine->Nub(0)->isOpen());
    // The camera signals by message; its level line stays down.
    EXPECT_TRUE(mMachine->Device(0).Interrupts().MessagesSent() == 0);

    // The status starts at -1, so a 2 afterwards shows that the driver handled the message.
    auto info = VLK4TestMessage<_VLK4DriverInfoMessage>(VLK4_MessageType_DriverInfo);
    ASSERT_EQ(kIOReturnSuccess, Call(Connect(), &info, sizeof(info)));
    EXPECT_EQ(2, info.header.status);
    EXPECT_EQ(10u, info.deviceType);
    EXPECT_EQ(1u, info.deviceVersion);
    EXPECT_EQ(5u, info.driverInfo[1]);
}

TEST_F(com_ekv_vlk4_pciTest, EveryDeviceIdHasItsTypeAndModel)
{
    const struct
    {
        const char* devices;
        uint32_t type;
        const char* model;
    } cases[] = {{"Pemto", 10, "EKV DAVU"},
                 {"ZefraQuad", 7, "EKV Zefra Quad"},
                 {"TrivakUltra", 3, "EKV Trivak Ultra"}};
    for (const auto& c : cases)
    {
        Start(c.devices);
        ASSERT_NE(nullptr, Driver()) << c.devices;
        EXPECT_EQ(c.model, Driver()->getStringProperty("model"));
        uint32_t type = 0;
        // The type is asked of the root directly; no connection is opened in this loop, so
        // TearDown has no handles to return.
        VLK4RootGetDeviceInfo(Driver()->GetRoot(), &type, nullptr);
        EXPECT_EQ(c.type, type);
        // The old machine must go before the next Start: make_unique builds the new one before the
        // assignment destroys the old, and two drivers would exist at once.
        TearDown();
    }
}

TEST_F(com_ekv_vlk4_pciTest, TheUserClientsShareTheOpenDeviceUntilTheLastCloses)
{
    Start("Pemto");
    io_connect_t first = Connect();
    EXPECT_TRUE(mMachine->Nub(0)->isOpen());
    io_connect_t second = Connect();
    EXPECT_TRUE(mMachine->Nub(0)->isOpen());
    // Closing one of two clients must leave the PCI device open, and the register read through the
    // second shows that it still works.
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(first));
    EXPECT_TRUE(mMachine->Nub(0)->isOpen());
    auto io = VLK4TestRegisterIO(0, kPlainRegister, 0, 0, 0);
    EXPECT_EQ(kIOReturnSuccess, Call(second, &io, sizeof(io)));
    EXPECT_EQ(2, io.header.status);
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(second));
    EXPECT_FALSE(mMachine->Nub(0)->isOpen());
    // Both connections are closed already, so TearDown must not see them.
    mConnections.clear();
}

TEST_F(com_ekv_vlk4_pciTest, OtherSelectorsAndBadArgumentsFindNoMethod)
{
    Start("Pemto");
    io_connect_t connection = Connect();
    auto io = VLK4TestRegisterIO(0, kPlainRegister, 0, 0, 0);
    const uint64_t scalars[2] = {reinterpret_cast<uintptr_t>(&io), sizeof(io)};
    // Selector 1 does not exist, and the next call passes one scalar where selector 0 takes two.
    // Each has its own error, distinct from the one for memory that cannot be reached.
    EXPECT_EQ(kIOReturnUnsupported, IOConnectCallScalarMethod(connection, 1, scalars, 2, nullptr, nullptr));
    EXPECT_EQ(kIOReturnBadArgument, IOConnectCallScalarMethod(connection, 0, scalars, 1, nullptr, nullptr));
    EXPECT_EQ(kIOReturnNoMemory, Call(connection, nullptr, sizeof(io)));
    // A range that is not there to be reached.
    EXPECT_EQ(kIOReturnNoMemory, Call(connection, reinterpret_cast<void*>(0x10), sizeof(io)));
    // The first two calls did carry this message's address, so the untouched -1 shows that they
    // were refused before any handling.
    EXPECT_EQ(-1, io.header.status);
}

TEST_F(com_ekv_vlk4_pciTest, AWaitWorksOnACopyThatTheCallerCannotChange)
{
    Start("Pemto");
    io_connect_t connection = Connect();
    auto open = VLK4TestMessage<_VLK4InterruptIOMessage>(VLK4_MessageType_InterruptIO);
    // Flag value 1 opens an interrupt handle for the sources in the mask; the wait below uses 4
    // and passes that handle back.
    open.header.flags = 1;
    open.sourceMask = 0x400000;
    ASSERT_EQ(kIOReturnSuccess, Call(connection, &open, sizeof(open)));
    ASSERT_EQ(2, open.header.status);

    auto wait = VLK4TestMessage<_VLK4InterruptIOMessage>(VLK4_MessageType_InterruptIO);
    wait.header.flags = 4;
    wait.handle = open.handle;
    wait.sourceMask = 0x400000;
    wait.timeout = 10000000;
    IOReturn result = kIOReturnError;
    // The call blocks until the interrupt comes, so it needs its own thread. The result is read
    // only after join, which makes the access to it free of races.
    std::thread waiter([&] { result = Call(connection, &wait, sizeof(wait)); });
    // The scribbling may start only once the driver has taken the message in. The loop gives it
    // about five seconds, so a driver that never does fails the test instead of hanging it.
    for (int i = 0; i < 5000 && Driver()->MessagesInFlight() == 0; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(1u, Driver()->MessagesInFlight());
    // While the driver waits, the caller scribbles over its message.
    volatile uint8_t* bytes = reinterpret_cast<volatile uint8_t*>(&wait);
    // The volatile writes cannot be dropped by the compiler. A driver still working from the
    // caller's memory would now find 0xEE in these bytes.
    for (size_t i = 0; i < 64; i++)
    {
        bytes[i] = 0xEE;
    }
    // The device's status bit 0x400 is what the driver reports as source 0x400000, the one waited
    // for.
    mMachine->Device(0).Interrupts().Raise(0x400);
    waiter.join();
    EXPECT_EQ(kIOReturnSuccess, result);
    // The reply is the driver's, whole.
    EXPECT_EQ(2, wait.header.status);
    EXPECT_EQ(VLK4_MessageType_InterruptIO, wait.header.type);
    // Only the awaited bit is compared, so other sources may have fired too.
    EXPECT_EQ(0x400000u, wait.firedMask & 0x400000);
}

TEST_F(com_ekv_vlk4_pciTest, PowerStatesTakeTheDeviceOfflineAndBack)
{
    Start("ZefraQuad");
    io_connect_t connection = Connect();
    com_ekv_vlk4_pci* driver = Driver();
    ASSERT_TRUE(mMachine->PowerDown(0));
    EXPECT_EQ(0u, driver->GetPowerState());
    EXPECT_FALSE(driver->IsOnline());
    EXPECT_EQ(0u, driver->GetWindowCount());
    // The accessors reach nothing while the windows are gone.
    EXPECT_EQ(0xFFFFFFFFu, driver->IOReadLittleInt32(reinterpret_cast<void*>(&connection)));
    // This message is used twice: refused while the power is off, then sent again once it is back.
    // The refusal comes as the call's own return code.
    auto io = VLK4TestRegisterIO(0, kPlainRegister, 0, 0, 0);
    EXPECT_EQ(kIOReturnOffline, Call(connection, &io, sizeof(io)));
    // The root's hardware state goes from 3 while powered down to 2 after power-up.
    uint32_t state = 0;
    VLK4RootGetHardwareState(driver->GetRoot(), &state);
    EXPECT_EQ(3u, state);
    // The device's interrupts were switched off.
    EXPECT_EQ(0u, mMachine->Device(0).Interrupts().Enable());

    ASSERT_TRUE(mMachine->PowerUp(0));
    EXPECT_TRUE(driver->IsOnline());
    EXPECT_EQ(2u, driver->GetWindowCount());
    VLK4RootGetHardwareState(driver->GetRoot(), &state);
    EXPECT_EQ(2u, state);
    // Powering up must also restore the interrupt enables, which were zero while the device was
    // off.
    EXPECT_EQ(0xE13u, mMachine->Device(0).Interrupts().Enable());
    // Stored after power-up, so the 42 read below shows that the windows are mapped again.
    mMachine->Device(0).Registers().Poke(kPlainRegister, 42);
    EXPECT_EQ(kIOReturnSuccess, Call(connection, &io, sizeof(io)));
    EXPECT_EQ(2, io.header.status);
    EXPECT_EQ(42u, io.value);
}

TEST_F(com_ekv_vlk4_pciTest, AnUnplugTerminatesTheDriverAndItsClients)
{
    Start("Pemto");
    io_connect_t connection = Connect();
    // Unplugging through the machine also tells the platform, which ends the service. The
    // program's handles outlive it, but calls and new opens on them fail, each with its own code.
    mMachine->Unplug(0);
    auto info = VLK4TestMessage<_VLK4DriverInfoMessage>(VLK4_MessageType_DriverInfo);
    EXPECT_EQ(kIOReturnNotAttached, Call(connection, &info, sizeof(info)));
    EXPECT_EQ(-1, info.header.status);
    io_connect_t another = 0;
    EXPECT_EQ(kIOReturnNoDevice, IOServiceOpen(mServices.front(), mach_task_self(), 0, &another));
    // Once the program lets go of the service too, the driver object is gone and a new one may serve.
    EXPECT_NE(nullptr, VLK4MacDriverServices::spMacDriver);
    // The connection and the service reference each keep the driver object alive. Connect looked
    // the service up once, so releasing the front entry drops the last reference, and spMacDriver
    // becomes null.
    IOServiceClose(connection);
    mConnections.clear();
    IOObjectRelease(mServices.front());
    mServices.clear();
    EXPECT_EQ(nullptr, VLK4MacDriverServices::spMacDriver);
}

TEST_F(com_ekv_vlk4_pciTest, AnUnplugSeenByARegisterAccessTurnsHardwareAccessOff)
{
    Start("ZefraQuad");
    io_connect_t connection = Connect();
    // The board is gone before the platform has noticed: its windows read all ones.
    mMachine->Device(0).Unplug();
    auto io = VLK4TestRegisterIO(0, kPlainRegister, 0, 0, 0);
    ASSERT_EQ(kIOReturnSuccess, Call(connection, &io, sizeof(io)));
    // The call itself still succeeds; the loss of the device is told only by the message's status.
    EXPECT_EQ(-20, io.header.status);
    // The status is put back to that of a new message before it is sent again. The different
    // answer, -2, shows that the first access switched hardware access off.
    io.header.status = -1;
    ASSERT_EQ(kIOReturnSuccess, Call(connection, &io, sizeof(io)));
    EXPECT_EQ(-2, io.header.status);
}

TEST_F(com_ekv_vlk4_pciTest, ALevelInterruptThatIsNotTheDevicesIsNotClaimed)
{
    Start("ZefraQuad");
    com_ekv_vlk4_pci* driver = Driver();
    // Nothing pending: the primary pass declines and no deferred pass is scheduled.
    EXPECT_FALSE(driver->EKVDeviceEvtInterruptIsr());
    mMachine->Device(0).Registers().Poke(1, 0);
    // A pending source is claimed and acknowledged.
    mMachine->Device(0).Interrupts().SetSink(nullptr);
    // With the sink removed, the raised bit stays pending until the test runs the primary pass
    // itself in the next line.
    mMachine->Device(0).Interrupts().Raise(0x400);
    EXPECT_TRUE(driver->EKVDeviceEvtInterruptIsr());
    // The primary pass must clear the source before it returns; a level line would otherwise stay
    // asserted.
    EXPECT_EQ(0u, mMachine->Device(0).Interrupts().Status());
}

TEST_F(com_ekv_vlk4_pciTest, RegisterOperationsOfTheProviderNormaliseMaskAndShift)
{
    Start("Pemto");
    com_ekv_vlk4_pci* driver = Driver();
    _VLK4RegisterIOMessage message;
    // A mask of zero or of all ones means the whole register, and both become mask 0 with shift 0,
    // whatever shift was given. A shift of 0xFFFFFFFF asks for it to be worked out from the mask's
    // lowest set bit: 0xFF00 gives 8. Other pairs, such as 0xF0 with 2, pass unchanged even where
    // the shift does not match the mask.
    const struct
    {
        uint32_t mask;
        uint32_t shift;
        uint64_t expectedMask;
        uint64_t expectedShift;
    } cases[] = {{0, 7, 0, 0}, {0xFFFFFFFF, 3, 0, 0}, {0xFF00, 0xFFFFFFFF, 0xFF00, 8}, {0xF0, 2, 0xF0, 2}};
    for (const auto& c : cases)
    {
        // The same record is filled again for each case, so the header is checked every time along
        // with the mask and shift.
        ASSERT_EQ(2, driver->RegisterPrepare(9, c.mask, c.shift, 1, &message));
        EXPECT_EQ(c.expectedMask, message.mask);
        EXPECT_EQ(c.expectedShift, message.shift);
        EXPECT_EQ(1u, message.header.flags);
        EXPECT_EQ(96u, message.header.size);
        EXPECT_EQ(-1, message.header.status);
    }
    // The derived shift of 8 moves 0x5A up to 0x5A00 on the write; the read applies the mask and
    // shifts back down to 0x5A.
    EXPECT_EQ(2, driver->RegisterWriteGated(kPlainRegister, 0x5A, 0xFF00, 0xFFFFFFFF));
    EXPECT_EQ(0x5A00u, mMachine->Device(0).Registers().Peek(kPlainRegister));
    uint32_t value = 0;
    EXPECT_EQ(2, driver->RegisterReadGated(kPlainRegister, &value, 0xFF00, 0xFFFFFFFF));
    EXPECT_EQ(0x5Au, value);
}

} // namespace
