// The whole local road: the program's transport, the platform's user-client call, the driver's user client,
// command gate and root, and the register windows and interrupts of a simulated device.

#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "tests/vlk4/device/mac/VLK4DriverCall.h"
#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4DeviceEnumeratorImpl.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// Sends messages to the driver of a simulated machine, either through the library's message object
// or as raw calls on the same open connection, and checks both the answer and what the simulated
// device then holds. The fixture opens the transport and lays the message object over it. Library
// calls answer 2 for success and a negative number otherwise; raw calls answer an IOKit code and
// leave the driver's own status in the message header. Blocking waits run on threads of their own,
// and where a test needs a waiter asleep before it acts, it first waits for the machine to report
// messages and sleepers in the driver.
constexpr unsigned int kPlainRegister = 0x400;
// The Pemto's and the Zefra Quad's virtual registers start here (feature tables).
constexpr unsigned int kVirtualRegisterBase = 134217728;
// Interrupt status bits of the boards and the source masks the feature tables give them.
constexpr uint32_t kStatusVideoOutput = 0x002;
// The kStatus values are bits of the device's interrupt status and go to Raise. The masks below
// them name the same sources to the driver and go to Open and Wait. The two numberings differ:
// P2PComm1 is status bit 10 but source bit 22.
constexpr uint32_t kStatusP2PComm1 = 0x400;
constexpr uint32_t kStatusP2PComm2 = 0x800;
// The position of a source's bit is also its index in the per-source arrays: countr_zero(0x400000)
// is 22, so this source's count is sourceTimes[22], and the video output's, with mask 0x100, is
// sourceTimes[8].
constexpr uint64_t kP2PComm1 = 0x400000;
constexpr uint64_t kP2PComm2 = 0x800000;
constexpr uint64_t kVideoOutput = 0x100;
// Operations of an interrupt message, carried in its flags. A wait may be combined with 0x40,
// which drops what is already pending before it sleeps.
constexpr uint64_t kOpen = 0x1;
constexpr uint64_t kClose = 0x2;
constexpr uint64_t kWait = 0x4;
// A wait that something ends long before this.
constexpr unsigned int kLongWait = 10000000;

// The connection a transport holds, for calls the library does not make.
class VLK4LocalIOConnection : public VLK4LocalIO
{
public:
    // Meaningful only between Open and Close of the transport, which keeps ownership: a caller
    // uses the connection for raw calls and must not close it.
    io_connect_t Connection() const { return mConnection; }
};

class VLK4LocalDriverRoadTest : public ::testing::Test
{
protected:
    // The device list is a parameter so that a derived fixture can run on another board; plain
    // tests get the Pemto.
    explicit VLK4LocalDriverRoadTest(const char* devices = "Pemto") : mMachine(devices) {}

    void SetUp() override
    {
        // Each step builds on the one before: the device is chosen, the connection to it opened,
        // and only then is the message object given the transport. A failed ASSERT here keeps the
        // test body from running.
        ASSERT_EQ(2, mTransport.Initialize(mMachine.FirstDevice()));
        ASSERT_EQ(2, mTransport.Open());
        ASSERT_EQ(2, mMessage.Initialize(&mTransport));
    }

    // Runs before the members are destroyed, so the connection closes while the simulated machine
    // still exists.
    void TearDown() override { mTransport.Close(); }

    // On success the driver's new target number is left in handle. Opening returns no interrupt
    // status, hence the null pointer and the zero time.
    EKVStatus Open(uint64_t mask, unsigned int& handle)
    {
        return mMessage.InterruptIO(&handle, mask, 0, nullptr, kOpen);
    }

    // The handle is taken by value, so the caller's copy stays as it was whatever the call does
    // with the one it is given.
    EKVStatus Wait(unsigned int handle, uint64_t mask, unsigned int microseconds,
                   _VLK4InterruptStatus& status)
    {
        return mMessage.InterruptIO(&handle, mask, microseconds, &status, kWait);
    }

    // Order matters: members are destroyed in reverse, so the message object goes before the
    // transport it points to, and the machine goes last.
    VLK4SimulatedMachine mMachine;
    VLK4LocalIOConnection mTransport;
    VLK4LocalMessage mMessage;
};

TEST_F(VLK4LocalDriverRoadTest, ARegisterWrittenByTheProgramIsInTheDeviceAndReadsBack)
{
    SimRegisterSpace& registers = mMachine.Device().Registers();
    EXPECT_EQ(2, mMessage.RegisterIOWrite(kPlainRegister, 0x12345678, 0xFFFFFFFF, 0, 1));
    EXPECT_EQ(0x12345678u, registers.Peek(kPlainRegister));
    unsigned int value = 0;
    EXPECT_EQ(2, mMessage.RegisterIORead(kPlainRegister, &value, 0xFFFFFFFF, 0, 0));
    EXPECT_EQ(0x12345678u, value);

    // A field: the other bits of the device register stay.
    EXPECT_EQ(2, mMessage.RegisterIOWrite(kPlainRegister, 0xAB, 0x0000FF00, 0xFFFFFFFF, 1));
    // With 0xFFFFFFFF as the shift argument the value moves to the mask's own position: 0xAB under
    // mask 0x0000FF00 lands in bits 8 to 15, turning 0x12345678 into 0x1234AB78.
    EXPECT_EQ(0x1234AB78u, registers.Peek(kPlainRegister));
    EXPECT_EQ(2, mMessage.RegisterIORead(kPlainRegister, &value, 0x00FF0000, 0xFFFFFFFF, 0));
    // Reading shifts the other way: 0x1234AB78 under mask 0x00FF0000 is 0x00340000, returned as
    // 0x34.
    EXPECT_EQ(0x34u, value);

    // What the device changes by itself is what the program reads.
    registers.Poke(kPlainRegister + 1, 0xCAFE);
    EXPECT_EQ(2, mMessage.RegisterIORead(kPlainRegister + 1, &value, 0xFFFFFFFF, 0, 0));
    EXPECT_EQ(0xCAFEu, value);

    // Virtual registers live in the driver, not in the device.
    EXPECT_EQ(2, mMessage.RegisterIOWrite(kVirtualRegisterBase + 10, 77, 0xFFFFFFFF, 0, 1));
    EXPECT_EQ(2, mMessage.RegisterIORead(kVirtualRegisterBase + 10, &value, 0xFFFFFFFF, 0, 0));
    EXPECT_EQ(77u, value);
}

TEST_F(VLK4LocalDriverRoadTest, MessagesAProgramMayNotSendAreRefusedWithTheBufferUnchanged)
{
    struct Case
    {
        const char* what;
        uint64_t type;
        uint64_t size;
        uint64_t flags;
    };
    // The type is a 64-bit field and must be judged whole: 0x100000005 cut to 32 bits would be 5
    // and no longer look out of range.
    const Case cases[] = {
        {"a message shorter than its header", VLK4_MessageType_RegisterIO, 32, 0},
        {"a user-state message", VLK4_MessageType_UserState, 80, 0},
        {"a register-map message", VLK4_MessageType_RegisterMap, 96, 1},
        {"an interrupt message", VLK4_MessageType_Interrupt, 608, 0x104},
        {"a root-state change", VLK4_MessageType_RootState, 80, 1},
        {"a hardware-state change", VLK4_MessageType_HardwareState, 80, 2},
        {"a type with high bits", 0x100000005ull, 96, 0},
        {"type 0", 0, 96, 0},
        {"a type past the last", 17, 96, 0},
    };
    for (const Case& c : cases)
    {
        // Larger than any size claimed in the table and filled with a pattern, so a write by the
        // driver beyond the header would show as well.
        std::vector<uint8_t> buffer(1608, 0xA5);
        auto* header = reinterpret_cast<_VLK4MessageHeader*>(buffer.data());
        header->type = c.type;
        header->version = 1;
        header->status = -1;
        header->size = c.size;
        header->owner1 = 0;
        header->owner2 = 0;
        header->flags = c.flags;
        // Copied after the header is filled in, so the comparison covers header and body. The same
        // buffer is sent twice, through the library and raw, and must survive both.
        const std::vector<uint8_t> sent = buffer;
        EXPECT_EQ(-2, mTransport.SendVLK4Message(header)) << c.what;
        EXPECT_EQ(kIOReturnBadArgument, VLK4DriverCall::Call(mTransport.Connection(), header, c.size))
            << c.what;
        EXPECT_EQ(sent, buffer) << c.what;
    }

    // A header whose size claims more than the caller's buffer holds.
    auto message = VLK4DriverCall::NewMessage<_VLK4RegisterIOMessage>(VLK4_MessageType_RegisterIO);
    const auto sent = message;
    // The header keeps its own size while the call passes only 64 bytes, so the refusal comes from
    // comparing the two.
    EXPECT_EQ(kIOReturnBadArgument, VLK4DriverCall::Call(mTransport.Connection(), &message, 64));
    EXPECT_EQ(0, std::memcmp(&sent, &message, sizeof(message)));
}

TEST_F(VLK4LocalDriverRoadTest, StateQueriesAreAnswered)
{
    // Both start as Stopped, so Running can only have come from the driver's answer.
    _VLK4HardwareState first = VLK4_HardwareState_Stopped;
    _VLK4HardwareState second = VLK4_HardwareState_Stopped;
    EXPECT_EQ(2, mMessage.HardwareState(first, second, 4));
    EXPECT_EQ(VLK4_HardwareState_Running, first);
    EXPECT_EQ(VLK4_HardwareState_Running, second);

    auto root = VLK4DriverCall::NewMessage<_VLK4StateMessage>(VLK4_MessageType_RootState);
    // Flag 4 asks for the state, as in the library call above; the same message type with flag 1
    // is a change and is refused.
    root.header.flags = 4;
    ASSERT_EQ(kIOReturnSuccess, VLK4DriverCall::Call(mTransport.Connection(), &root, sizeof(root)));
    EXPECT_EQ(2, root.header.status);
    EXPECT_EQ(1u, root.firstState);
}

TEST_F(VLK4LocalDriverRoadTest, WhilePoweredDownEveryCallFailsOffline)
{
    // Set before the power goes, so that reading 5 after power-up shows the new mapping reaches
    // the same device register.
    mMachine.Device().Registers().Poke(kPlainRegister, 5);
    ASSERT_TRUE(mMachine.Machine().PowerDown(0));

    auto info = VLK4DriverCall::NewMessage<_VLK4DriverInfoMessage>(VLK4_MessageType_DriverInfo);
    auto io = VLK4DriverCall::NewMessage<_VLK4RegisterIOMessage>(VLK4_MessageType_RegisterIO);
    io.registerNumber = kPlainRegister;
    auto query = VLK4DriverCall::NewMessage<_VLK4StateMessage>(VLK4_MessageType_HardwareState);
    query.header.flags = 4;
    auto wait = VLK4DriverCall::NewMessage<_VLK4InterruptIOMessage>(VLK4_MessageType_InterruptIO);
    wait.header.flags = kOpen;
    _VLK4MessageHeader* messages[] = {&info.header, &io.header, &query.header, &wait.header};
    for (_VLK4MessageHeader* message : messages)
    {
        // The call itself fails, so no reply is copied back and the header's status is still -1,
        // not an error from the driver's message handling.
        EXPECT_EQ(kIOReturnOffline, VLK4DriverCall::Call(mTransport.Connection(), message, message->size))
            << message->type;
        EXPECT_EQ(-1, message->status) << message->type;
    }
    unsigned int value = 0;
    // The library does not pass the IOKit code on: offline reaches the program as the general
    // failure -2.
    EXPECT_EQ(-2, mMessage.RegisterIORead(kPlainRegister, &value, 0xFFFFFFFF, 0, 0));

    // Powered up again, the windows are mapped anew and the registers are reached through them.
    ASSERT_TRUE(mMachine.Machine().PowerUp(0));
    EXPECT_EQ(2, mMessage.RegisterIORead(kPlainRegister, &value, 0xFFFFFFFF, 0, 0));
    EXPECT_EQ(5u, value);
    EXPECT_EQ(2, mMessage.RegisterIOWrite(kPlainRegister, 6, 0xFFFFFFFF, 0, 1));
    EXPECT_EQ(6u, mMachine.Device().Registers().Peek(kPlainRegister));
}

TEST_F(VLK4LocalDriverRoadTest, AfterAnUnplugEveryCallFails)
{
    mMachine.Machine().Unplug(0);
    auto info = VLK4DriverCall::NewMessage<_VLK4DriverInfoMessage>(VLK4_MessageType_DriverInfo);
    // Only failure is required here, not a particular code, unlike the powered-down case, which
    // must be offline.
    EXPECT_NE(kIOReturnSuccess, VLK4DriverCall::Call(mTransport.Connection(), &info, sizeof(info)));
    EXPECT_EQ(-1, info.header.status);
    unsigned int value = 0x77;
    EXPECT_EQ(-2, mMessage.RegisterIORead(kPlainRegister, &value, 0xFFFFFFFF, 0, 0));
    // A failed read leaves the caller's value alone.
    EXPECT_EQ(0x77u, value);
    unsigned int handle = 0;
    EXPECT_EQ(-2, Open(kP2PComm1, handle));

    // Nor is the device listed any more.
    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());
    EXPECT_EQ(0u, enumerator.GetNumberOfDevices());
}

TEST(VLK4LocalDriverRoadSecondDeviceTest, TheDriverRefusesASecondDeviceAndItIsReported)
{
    // Capturing has to start before the machine is built, because the devices are matched and the
    // refusal is printed during its construction. That is why this test builds its own machine
    // instead of using the fixture.
    testing::internal::CaptureStderr();
    VLK4SimulatedMachine machine("Pemto,ZefraQuad");
    const std::string reported = testing::internal::GetCapturedStderr();

    EXPECT_NE(nullptr, machine.Machine().Driver(0));
    // The refused device keeps its slot in the machine but has no driver, and the enumerator below
    // therefore lists one device, not two.
    EXPECT_EQ(nullptr, machine.Machine().Driver(1));
    EXPECT_NE(std::string::npos, reported.find("com_ekv_vlk4_pci refused device eb4b:eb05")) << reported;
    EXPECT_NE(std::string::npos, reported.find("no driver took device eb4b:eb05")) << reported;

    VLK4DeviceEnumeratorImpl enumerator;
    ASSERT_EQ(2, enumerator.Open());
    std::vector<NamedInstanceType> keys;
    ASSERT_EQ(1u, enumerator.GetDeviceContainer(keys));
    EXPECT_EQ("Pemto", keys[0].name);
}

TEST_F(VLK4LocalDriverRoadTest, AnInterruptWakesTheWaitOnItsSourceOnly)
{
    unsigned int first = 0;
    unsigned int second = 0;
    ASSERT_EQ(2, Open(kP2PComm1, first));
    ASSERT_EQ(2, Open(kP2PComm2, second));
    // Target handles count from 1 in the order of opening.
    EXPECT_EQ(1u, first);
    EXPECT_EQ(2u, second);

    // Atomic because it is read while the waiter still runs. The result and status are plain
    // variables and may be read only after the join.
    std::atomic<bool> firstReturned{false};
    _VLK4InterruptStatus firstStatus = {};
    EKVStatus firstResult = 0;
    std::thread firstWaiter(
        [&]
        {
            firstResult = Wait(first, kP2PComm1, kLongWait, firstStatus);
            firstReturned = true;
        });
    _VLK4InterruptStatus secondStatus = {};
    EKVStatus secondResult = 0;
    std::thread secondWaiter([&] { secondResult = Wait(second, kP2PComm2, kLongWait, secondStatus); });
    // Both waits must be asleep before anything is raised; otherwise the interrupt could be
    // collected by a wait that never slept, and the test would not show a wake-up.
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(2));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(2));

    mMachine.Device().Interrupts().Raise(kStatusP2PComm2);
    secondWaiter.join();
    EXPECT_EQ(2, secondResult);
    // Only the bit of the waited source is compared, so other bits in the mask do not decide the
    // result.
    EXPECT_EQ(kP2PComm2, secondStatus.firedMask & kP2PComm2);
    EXPECT_EQ(1u, secondStatus.sourceTimes[std::countr_zero(kP2PComm2)]);
    // The other source's waiter sleeps on.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // An early wake of the wrong waiter would show within the 50 ms pause; its own limit is 10
    // seconds, so a timeout cannot be mistaken for one.
    EXPECT_FALSE(firstReturned);

    mMachine.Device().Interrupts().Raise(kStatusP2PComm1);
    firstWaiter.join();
    EXPECT_EQ(2, firstResult);
    EXPECT_EQ(kP2PComm1, firstStatus.firedMask & kP2PComm1);
    EXPECT_EQ(1u, firstStatus.sourceTimes[std::countr_zero(kP2PComm1)]);

    // The history holds the counts of the last interrupt pass.
    _VLK4InterruptHistory history = {};
    EXPECT_EQ(2, mMessage.InterruptHistory(&history));
    // The counts accumulate: the last pass was for P2PComm1 alone, yet P2PComm2 still shows its
    // one interrupt from the pass before.
    EXPECT_EQ(1u, history.sourceCounts[std::countr_zero(kP2PComm1)]);
    EXPECT_EQ(1u, history.sourceCounts[std::countr_zero(kP2PComm2)]);
}

TEST_F(VLK4LocalDriverRoadTest, AWaitThatNothingWakesTimesOutAndLosesNothing)
{
    unsigned int handle = 0;
    ASSERT_EQ(2, Open(kP2PComm1, handle));
    _VLK4InterruptStatus status = {};
    // The time is in microseconds, so this wait gives up after 20 ms. -3 means timed out, as
    // distinct from the general failure -2.
    EXPECT_EQ(-3, Wait(handle, kP2PComm1, 20000, status));
    EXPECT_EQ(0u, status.firedMask);

    // An interrupt between two waits is kept for the next one, which returns at once.
    mMachine.Device().Interrupts().Raise(kStatusP2PComm1);
    EXPECT_EQ(2, Wait(handle, kP2PComm1, kLongWait, status));
    EXPECT_EQ(kP2PComm1, status.firedMask & kP2PComm1);

    // Collected: the next wait waits again.
    EXPECT_EQ(-3, Wait(handle, kP2PComm1, 20000, status));

    // A clear-then-wait counts only what fires after the clear. The interrupt reaches the driver on its
    // work loop, so the clear must not start before the driver has taken it.
    _VLK4InterruptHistory history = {};
    ASSERT_EQ(2, mMessage.InterruptHistory(&history));
    // The source has already fired once in this test, so arrival is recognised by the count rising
    // above this value, not by its being nonzero.
    const uint64_t before = history.sourceCounts[std::countr_zero(kP2PComm1)];
    mMachine.Device().Interrupts().Raise(kStatusP2PComm1);
    for (int i = 0; i < 5000; i++)
    {
        ASSERT_EQ(2, mMessage.InterruptHistory(&history));
        if (history.sourceCounts[std::countr_zero(kP2PComm1)] > before)
        {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(history.sourceCounts[std::countr_zero(kP2PComm1)], before);
    std::atomic<bool> returned{false};
    EKVStatus result = 0;
    std::thread waiter(
        [&]
        {
            // An interrupt is pending at this point, and a plain wait would return at once. That
            // this one is found asleep shows that the clear took effect.
            result = mMessage.InterruptIO(&handle, kP2PComm1, kLongWait, &status, kWait | 0x40);
            returned = true;
        });
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    EXPECT_FALSE(returned);
    mMachine.Device().Interrupts().Raise(kStatusP2PComm1);
    waiter.join();
    EXPECT_EQ(2, result);
}

TEST_F(VLK4LocalDriverRoadTest, ATargetOfAnotherTaskIsNotTheCallersAndDiesWithItsTask)
{
    // A second connection, moved to a task of its own.
    io_connect_t foreign = 0;
    ASSERT_EQ(kIOReturnSuccess, IOServiceOpen(mMachine.FirstDevice().service, mach_task_self(), 0, &foreign));
    // Both connections are opened by this process; this gives the second one another owner, since
    // the driver tells targets apart by task.
    ASSERT_EQ(kIOReturnSuccess, IORegistry::Current()->SetConnectionTask(foreign, IORegistry::ForeignTask()));
    auto open = VLK4DriverCall::NewMessage<_VLK4InterruptIOMessage>(VLK4_MessageType_InterruptIO);
    open.header.flags = kOpen;
    open.sourceMask = kP2PComm1;
    ASSERT_EQ(kIOReturnSuccess, VLK4DriverCall::Call(foreign, &open, sizeof(open)));
    ASSERT_EQ(2, open.header.status);
    const auto theirs = static_cast<unsigned int>(open.handle);

    unsigned int mine = 0;
    ASSERT_EQ(2, Open(kP2PComm1, mine));
    _VLK4InterruptStatus status = {};
    EXPECT_EQ(-7, Wait(theirs, kP2PComm1, 20000, status));
    // The call takes a pointer to the handle, so a copy is passed and theirs stays intact for the
    // comparison at the end.
    unsigned int theirsToClose = theirs;
    EXPECT_EQ(-7, mMessage.InterruptIO(&theirsToClose, 0, 0, nullptr, kClose));

    // The task goes away without closing: its target is free again, the program's stays.
    IORegistry::Current()->TaskDied(IORegistry::ForeignTask());
    mMachine.Device().Interrupts().Raise(kStatusP2PComm1);
    // Succeeds only if the cleanup for the dead task left this task's target open and still
    // receiving.
    EXPECT_EQ(2, Wait(mine, kP2PComm1, kLongWait, status));
    unsigned int reopened = 0;
    ASSERT_EQ(2, Open(kP2PComm2, reopened));
    // The foreign target was opened first and had handle 1, this task's had 2; the next open gets
    // the freed 1 again.
    EXPECT_EQ(theirs, reopened);
}

TEST_F(VLK4LocalDriverRoadTest, ClosingATargetWakesItsWaiterWithAnEmptyReply)
{
    unsigned int handle = 0;
    ASSERT_EQ(2, Open(kP2PComm1, handle));
    _VLK4InterruptStatus status = {};
    // A mark that the reply must overwrite: zero afterwards means an empty answer was really
    // delivered.
    status.firedMask = 0xDEAD;
    EKVStatus result = 0;
    std::thread waiter([&] { result = Wait(handle, kP2PComm1, kLongWait, status); });
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    EXPECT_EQ(2, mMessage.InterruptIO(&handle, 0, 0, nullptr, kClose));
    waiter.join();
    // Being closed is not an error to the waiter. A caller has to look at firedMask to tell it
    // from an interrupt.
    EXPECT_EQ(2, result);
    EXPECT_EQ(0u, status.firedMask);
}

TEST_F(VLK4LocalDriverRoadTest, StoppingTheHardwareEndsEveryWait)
{
    unsigned int handle = 0;
    ASSERT_EQ(2, Open(kP2PComm1, handle));
    _VLK4InterruptStatus status = {};
    EKVStatus result = 0;
    std::thread waiter([&] { result = Wait(handle, kP2PComm1, kLongWait, status); });
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    ASSERT_TRUE(mMachine.Machine().PowerDown(0));
    waiter.join();
    // A wait already asleep when the hardware stops ends with success and an empty mask, whereas a
    // call made after the stop fails.
    EXPECT_EQ(2, result);
    EXPECT_EQ(0u, status.firedMask);
}

TEST_F(VLK4LocalDriverRoadTest, FramesCarryTheDeviceTimeOfTheirInterrupt)
{
    unsigned int handle = 0;
    ASSERT_EQ(2, Open(kVideoOutput, handle));
    // 23.98 frames a second at 48 kHz: 2002 counts a frame.
    for (int frame = 0; frame < 10; frame++)
    {
        // The interrupt comes before the wait begins and is kept for it, so each frame needs no
        // second thread.
        mMachine.Device().StepFrame();
        _VLK4InterruptStatus status = {};
        ASSERT_EQ(2, Wait(handle, kVideoOutput, kLongWait, status));
        // The device time runs on from frame to frame: 2002 for the first, 4004 for the second,
        // 20020 for the tenth, which is what the history must hold at the end.
        EXPECT_EQ(2002u * (frame + 1), status.deviceTime);
        EXPECT_EQ(frame + 1u, status.sourceTimes[std::countr_zero(kVideoOutput)]);
    }
    _VLK4InterruptHistory history = {};
    EXPECT_EQ(2, mMessage.InterruptHistory(&history));
    EXPECT_EQ(20020u, history.deviceTime);
    EXPECT_EQ(20020u, history.sourceDeviceTimes[std::countr_zero(kVideoOutput)]);
}

// The same road on the boards with a level interrupt line.
class VLK4LocalDriverRoadLevelTest : public VLK4LocalDriverRoadTest,
                                     public ::testing::WithParamInterface<const char*>
{
protected:
    // GetParam is static, so it can be called here although the parameter interface, the second
    // base, is not yet constructed.
    VLK4LocalDriverRoadLevelTest() : VLK4LocalDriverRoadTest(GetParam()) {}
};

TEST_P(VLK4LocalDriverRoadLevelTest, AnInterruptOfTheLevelLineWakesTheWait)
{
    unsigned int handle = 0;
    // The Trivak Ultra names its SPI master's interrupt where the others name their mailbox.
    const bool trivak = std::string(GetParam()) == "TrivakUltra";
    // The source mask and the status bit have to be chosen as a pair: 0x200 goes with bit 0x4, and
    // kP2PComm1 with kStatusP2PComm1.
    const uint64_t source = trivak ? 0x200 : kP2PComm1;
    const uint32_t bit = trivak ? 0x4 : kStatusP2PComm1;
    ASSERT_EQ(2, Open(source, handle));
    _VLK4InterruptStatus status = {};
    EKVStatus result = 0;
    std::thread waiter([&] { result = Wait(handle, source, kLongWait, status); });
    // No wait for sleepers is needed: an interrupt raised before the thread reaches the driver is
    // kept for the open target, so the wait returns either way.
    mMachine.Device().Interrupts().Raise(bit);
    waiter.join();
    EXPECT_EQ(2, result);
    EXPECT_EQ(source, status.firedMask & source);
    // The driver acknowledged the interrupt: the line is down again.
    EXPECT_EQ(0u, mMachine.Device().Interrupts().Status());
    // A level line stays up as long as its cause is pending, so an unacknowledged interrupt would
    // keep calling the driver.
    EXPECT_FALSE(mMachine.Device().Interrupts().LineAsserted());
}

// Only the level test runs on these boards; the fixture's plain tests run once, on the Pemto.
INSTANTIATE_TEST_SUITE_P(LevelBoards, VLK4LocalDriverRoadLevelTest,
                         ::testing::Values("ZefraQuad", "TrivakUltra"));

} // namespace
