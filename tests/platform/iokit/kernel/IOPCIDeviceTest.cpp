/*
 * Drives a simulated PCI device through the IOKit-style kernel classes, from driver matching down
 * to single register accesses. The first test registers a driver bundle, builds a machine and
 * follows the driver through start, power changes and unplugging. The fixture tests skip matching
 * and put an IOPCIDevice directly over a SimPCIFunction, so a value written through the nub can be
 * checked on the device side and the reverse. Interrupt tests raise bits on the function and watch
 * counters in an owner object, which the filter and action callbacks update. The last test starts
 * a machine from an environment variable and reads what it reports on stderr.
 */
#include "platform/iokit/kernel/IOPCIDevice.h"

#include "ekvdriver/vlk4/driver/mac/device/VLK4PCIIds.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/iokit/kernel/IOFilterInterruptEventSource.h"
#include "platform/iokit/kernel/IOMemoryMap.h"
#include "platform/iokit/kernel/IOWorkLoop.h"
#include "platform/iokit/kernel/OSByteOrder.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPCIFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{

// A driver for the recorder's id that records its life, and serves one interrupt through a filter.
class TestPCIDriver : public IOService
{
public:
    static OSObject* alloc() { return new TestPCIDriver; }

    // Static, so the counts can still be read after the driver object is gone, as the test does
    // after unplugging. They also outlive a test, which is why the test zeroes them before use.
    static std::atomic<int> sStarted;
    static std::atomic<int> sStopped;
    static std::atomic<unsigned long> sPowerState;

    // Sets up power management before publishing. PMinit has to come before registerPowerDriver,
    // which here hands over two states: index 0 stays all zero and means off, index 1 is the
    // powered state. registerService then makes the driver visible to lookups by class name.
    bool start(IOService* provider) override
    {
        sStarted++;
        PMinit();
        IOPMPowerState states[2] = {};
        states[1].capabilityFlags = kIOPMPowerOn;
        registerPowerDriver(this, states, 2);
        registerService();
        return true;
    }

    void stop(IOService* provider) override { sStopped++; }

    // Returning kIOPMAckImplied says the change is complete when the call returns, so no later
    // acknowledgement is due.
    IOReturn setPowerState(unsigned long state, IOService*) override
    {
        sPowerState = state;
        return kIOPMAckImplied;
    }
};

std::atomic<int> TestPCIDriver::sStarted{0};
std::atomic<int> TestPCIDriver::sStopped{0};
std::atomic<unsigned long> TestPCIDriver::sPowerState{0};

const IOKitClass kTestClasses[] = {{"TestPCIDriver", TestPCIDriver::alloc}};
const IOKitPCIMatch kTestMatches[] = {{cVLK4PCIVendorID, 0xEB05}};
const IOKitPCIPersonality kTestPersonalities[] = {{"TestPCIDriver", kTestMatches, 1}};
const IOKitDriverBundle kTestBundle = {"test.TestPCIDriver", kTestClasses, 1, kTestPersonalities, 1};

class GateOwner : public OSObject
{
};

TEST(IOPCIDeviceTest, AMatchingDriverTakesTheDeviceAndTerminationEndsIt)
{
    // The bundle has to be in the catalogue before the machine is built, because matching happens
    // during construction: sStarted is already 1 on the first check after it.
    IOCatalogue::addDrivers(&kTestBundle);
    TestPCIDriver::sStarted = 0;
    TestPCIDriver::sStopped = 0;
    {
        // Capture spans only the constructor, which is where a device left without a driver is
        // reported. The bundle matches the first device of the list but not the second, so one
        // machine shows both outcomes.
        testing::internal::CaptureStderr();
        SimMachine machine(SimDeviceList::Parse("ZefraQuad,Pemto"), true);
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ(1, TestPCIDriver::sStarted.load());
        EXPECT_EQ(1u, TestPCIDriver::sPowerState.load()) << "brought to its highest state";
        ASSERT_NE(nullptr, machine.Driver(0));
        EXPECT_STREQ("TestPCIDriver", machine.Driver(0)->getName());
        EXPECT_EQ(nullptr, machine.Driver(1));
        EXPECT_NE(std::string::npos, reported.find("no driver took device eb4b:eb09")) << reported;

        // Published under its class name for programs to find.
        io_iterator_t iterator = 0;
        // The lookup calls take no registry argument, so the machine's registry is made current
        // first. It is reset to null before the scope ends and the machine is destroyed.
        IORegistry::SetCurrent(machine.Registry());
        ASSERT_EQ(KERN_SUCCESS, IOServiceGetMatchingServices(MACH_PORT_NULL,
                                                             IOServiceMatching("TestPCIDriver"), &iterator));
        io_service_t service = IOIteratorNext(iterator);
        EXPECT_NE(0u, service);
        EXPECT_EQ(0u, IOIteratorNext(iterator));
        IOObjectRelease(service);
        IOObjectRelease(iterator);

        EXPECT_TRUE(machine.PowerDown(0));
        EXPECT_EQ(0u, TestPCIDriver::sPowerState.load());
        EXPECT_TRUE(machine.PowerUp(0));
        EXPECT_EQ(1u, TestPCIDriver::sPowerState.load());
        // Unplugging stops the driver and takes it out of the registry. The lookup that follows
        // still succeeds, but its iterator is empty from the start.
        machine.Unplug(0);
        EXPECT_EQ(1, TestPCIDriver::sStopped.load());
        EXPECT_EQ(nullptr, machine.Driver(0));
        ASSERT_EQ(KERN_SUCCESS, IOServiceGetMatchingServices(MACH_PORT_NULL,
                                                             IOServiceMatching("TestPCIDriver"), &iterator));
        EXPECT_EQ(0u, IOIteratorNext(iterator));
        IOObjectRelease(iterator);
        IORegistry::SetCurrent(nullptr);
    }
    // The inner scope has destroyed the machine by now, so the bundle leaves the catalogue only
    // after the driver made from it has been stopped.
    IOCatalogue::removeDrivers(&kTestBundle);
}

// Builds a nub over one simulated function without a catalogue or a driver. The nub is given a
// pointer to mFunction, so the destructor body releases it while the members still exist. Derived
// fixtures pick another board through the constructor argument.
class IOPCIDeviceNubTest : public ::testing::Test
{
protected:
    explicit IOPCIDeviceNubTest(const char* device = "ZefraQuad")
        : mFunction(SimDeviceList::Parse(device).at(0), true)
    {
        mRegistry = std::make_shared<IORegistry>();
        mNub = IOPCIDevice::withFunction(&mFunction, mRegistry);
    }

    ~IOPCIDeviceNubTest() override { mNub->release(); }

    SimPCIFunction mFunction;
    std::shared_ptr<IORegistry> mRegistry;
    IOPCIDevice* mNub;
};

TEST_F(IOPCIDeviceNubTest, AMappedWindowReachesTheDeviceThroughTheAccessors)
{
    // The first configuration word holds the device id in its upper half and the vendor id in its
    // lower half.
    EXPECT_EQ(0xEB05EB4Bu, mNub->configRead32(0));
    // The return value is the previous setting, so the same call gives false first and true the
    // second time.
    EXPECT_FALSE(mNub->setMemoryEnable(true));
    EXPECT_TRUE(mNub->setMemoryEnable(true));
    EXPECT_EQ(nullptr, mNub->mapDeviceMemoryWithRegister(0x18));
    EXPECT_EQ(nullptr, mNub->mapDeviceMemoryWithRegister(0x12));
    // Base address registers start at 0x10 and take four bytes each, so 0x14 is window 1. The two
    // refused offsets are 0x18, where this board has no window to map, and 0x12, which lies inside
    // a register.
    IOMemoryMap* map = mNub->mapDeviceMemoryWithRegister(0x14);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(mFunction.WindowLength(1), map->getLength());
    EXPECT_EQ(mFunction.WindowBusAddress(1), map->getPhysicalAddress());
    EXPECT_EQ(nullptr, map->getMemoryDescriptor());
    auto* base = reinterpret_cast<volatile uint8_t*>(map->getVirtualAddress());

    // The accessors take byte offsets and Peek takes a register index, hence the factor of 4. The
    // value lies in the window as bytes 78 56 34 12: read big-endian it is 0x78563412, the two
    // bytes at offset 2 give 0x1234, and the byte at offset 1 is 0x56.
    OSWriteLittleInt32(base, 0x400 * 4, 0x12345678);
    EXPECT_EQ(0x12345678u, mFunction.Registers().Peek(0x400));
    EXPECT_EQ(0x12345678u, OSReadLittleInt32(base, 0x400 * 4));
    EXPECT_EQ(0x78563412u, OSReadBigInt32(base, 0x400 * 4));
    EXPECT_EQ(0x1234u, OSReadLittleInt16(base, 0x400 * 4 + 2));
    EXPECT_EQ(0x56u, OSReadInt8(base, 0x400 * 4 + 1));
    // Stored big-endian as A1 B2, which the little-endian register shows as 0xB2A1 with its upper
    // half still zero.
    OSWriteBigInt16(base, 0x401 * 4, 0xA1B2);
    EXPECT_EQ(0xB2A1u, mFunction.Registers().Peek(0x401));
    // Anywhere else the accessors touch plain memory.
    uint32_t plain = 7;
    OSWriteLittleInt32(&plain, 0, 9);
    EXPECT_EQ(9u, OSReadLittleInt32(&plain, 0));
    map->release();
}

TEST_F(IOPCIDeviceNubTest, InterruptSourcesAndTheirTypes)
{
    int type = -1;
    EXPECT_EQ(kIOReturnSuccess, mNub->getInterruptType(0, &type));
    EXPECT_EQ(kIOInterruptTypeLevel, type);
    // Index 1 is past this board's last source, and the error return tells a caller so.
    EXPECT_EQ(kIOReturnNoInterrupt, mNub->getInterruptType(1, &type));
}

class IOPCIDeviceCameraTest : public IOPCIDeviceNubTest
{
protected:
    IOPCIDeviceCameraTest() : IOPCIDeviceNubTest("Pemto") {}
};

TEST_F(IOPCIDeviceCameraTest, TheCameraAlsoHasAMessageSource)
{
    int type = -1;
    EXPECT_EQ(kIOReturnSuccess, mNub->getInterruptType(1, &type));
    EXPECT_EQ(kIOInterruptTypePCIMessaged, type);
    EXPECT_EQ(kIOReturnNoInterrupt, mNub->getInterruptType(2, &type));
}

// The owner of an interrupt source: its filter serves the device (clears the status) when asked to.
class InterruptOwner : public OSObject
{
public:
    static bool Filter(OSObject* owner, IOFilterInterruptEventSource*)
    {
        auto* self = static_cast<InterruptOwner*>(owner);
        self->filtered++;
        // Without this write the level-triggered line would stay asserted and the filter would be
        // called again. The return value decides whether Action is scheduled.
        self->function->Registers().Write(1, 0xFFFFFFFF);
        return self->claim;
    }

    static void Action(OSObject* owner, IOInterruptEventSource* sender, int count)
    {
        auto* self = static_cast<InterruptOwner*>(owner);
        // Set before actions is raised, so a test that has seen the new count can rely on this
        // flag. Adding count rather than 1 keeps the total right when several interrupts are
        // delivered in a single call.
        self->onWorkLoop = sender->onThread();
        self->actions += count;
    }

    // Borrowed from the fixture, and required before a source with Filter is enabled, since Filter
    // dereferences it.
    SimPCIFunction* function = nullptr;
    std::atomic<bool> claim{true};
    std::atomic<int> filtered{0};
    std::atomic<int> actions{0};
    std::atomic<bool> onWorkLoop{false};
};

// Polls about once a millisecond, for at least two seconds before giving up. The final call picks
// up a change made during the last sleep.
template <class Predicate> bool WaitFor(Predicate predicate)
{
    for (int i = 0; i < 2000 && !predicate(); i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return predicate();
}

TEST_F(IOPCIDeviceNubTest, AFilterDecidesWhetherTheWorkLoopRuns)
{
    auto* owner = new InterruptOwner;
    owner->function = &mFunction;
    IOWorkLoop* loop = IOWorkLoop::workLoop();
    IOFilterInterruptEventSource* source = IOFilterInterruptEventSource::filterInterruptEventSource(
        owner, InterruptOwner::Action, InterruptOwner::Filter, mNub, 0);
    ASSERT_NE(nullptr, source);
    ASSERT_EQ(kIOReturnSuccess, loop->addEventSource(source));
    mFunction.Registers().Write(0, 0xFFF);

    // Registered but not enabled: the line stays unserved.
    mFunction.Interrupts().Raise(0x2);
    // Something that must not happen gives no event to wait for, so the test allows it 20 ms to
    // show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, owner->filtered.load());
    // The line raised earlier is still asserted, so enabling the source delivers it without
    // another Raise.
    source->enable();
    ASSERT_TRUE(WaitFor([&] { return owner->actions.load() == 1; }));
    EXPECT_EQ(1, owner->filtered.load());
    EXPECT_TRUE(owner->onWorkLoop);

    // A filter that declines schedules nothing.
    owner->claim = false;
    mFunction.Interrupts().Raise(0x2);
    // The filter still runs and brings its count to 2, while the action count has to stay at 1.
    ASSERT_TRUE(WaitFor([&] { return owner->filtered.load() == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(1, owner->actions.load());

    // Teardown runs from the callbacks outwards: silence the source, detach it from the loop, then
    // drop the references. The owner goes last because the callbacks use it.
    source->disable();
    loop->removeEventSource(source);
    source->release();
    loop->release();
    owner->release();
}

TEST_F(IOPCIDeviceCameraTest, EveryMessageRunsThePlainSourcesAction)
{
    auto* owner = new InterruptOwner;
    owner->function = &mFunction;
    IOWorkLoop* loop = IOWorkLoop::workLoop();
    IOInterruptEventSource* source =
        IOInterruptEventSource::interruptEventSource(owner, InterruptOwner::Action, mNub, 1);
    ASSERT_NE(nullptr, source);
    ASSERT_EQ(kIOReturnSuccess, loop->addEventSource(source));
    source->enable();
    // Enabling the message source switches the board to messages.
    EXPECT_EQ(1u, mFunction.ConfigRead(0x52, 2) & 1);
    mFunction.Registers().Write(0, 0x2);
    // This source has no filter, so nothing clears the status between raises. Each message still
    // counts as an interrupt of its own, and the action total reaches 3 however the deliveries are
    // grouped.
    for (int i = 0; i < 3; i++)
    {
        mFunction.Interrupts().Raise(0x2);
    }
    ASSERT_TRUE(WaitFor([&] { return owner->actions.load() == 3; }));
    EXPECT_FALSE(mFunction.Interrupts().LineAsserted());
    source->disable();
    loop->removeEventSource(source);
    source->release();
    loop->release();
    owner->release();
}

TEST(IOPCIDeviceStartupTest, TheProcessMachineComesFromTheEnvironment)
{
    const char* saved = std::getenv(SimDeviceList::cVariable);
    // Copied into a string because the setenv call below may invalidate the pointer getenv
    // returned.
    const std::string restore = saved != nullptr ? saved : "";
    setenv(SimDeviceList::cVariable, "TrivakUltra,Bogus", 1);
    testing::internal::CaptureStderr();
    auto registry = std::make_shared<IORegistry>();
    SimMachine::StartProcessMachine(registry);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, reported.find("\"Bogus\"")) << reported;
    EXPECT_NE(std::string::npos, reported.find("no driver took device eb4b:dc00")) << reported;
    // A variable that was unset before is removed again rather than left behind as an empty one.
    if (saved != nullptr)
    {
        setenv(SimDeviceList::cVariable, restore.c_str(), 1);
    }
    else
    {
        unsetenv(SimDeviceList::cVariable);
    }
}

} // namespace
