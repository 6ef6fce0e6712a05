/*
 * Exercises the interrupt fan-out purely through messages to a root: tasks open targets, wait on
 * them and signal them, while interrupts arrive as deferred passes. Command builds a request, Send
 * runs it on the gate, and the reply comes back in the same message. A wait that has to block
 * keeps its sender inside Send, so those tests send it from a second thread, use WaitForInGate to
 * see it arrive, and only then cause the event that ends it. The reply may be read only after that
 * thread is joined. In the statuses, 2 is success, -3 a wait that ran out, -7 a target the sender
 * may not use, and -2 a handle out of range or none left.
 */
#include "ekvdriver/vlk4/driver/VLK4InterruptIO.h"

#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace
{
constexpr uint64_t kOwner = 0x1000;
constexpr uint64_t kOtherOwner = 0x2000;
// Each source is one bit of a mask, and its bit number is its index in the per-source arrays: 0x4
// is bit 2, so source A is entry 2, and 0x100 is bit 8, so source B is entry 8.
constexpr uint64_t kSourceA = 0x4;
constexpr uint64_t kSourceB = 0x100;
// Given to waits that an event should end, so that a timeout cannot be mistaken for the wake under
// test.
constexpr uint64_t kLong = 10000000;

// The fan-out alone: a device type that no personality serves, running hardware, messages on the gate.
class VLK4InterruptIOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = VLK4RootOpen();
        ASSERT_NE(nullptr, mRoot);
        VLK4RootSetDeviceInfo(mRoot, VLK4_DeviceType_Dravine, 1);
        mDriver.RunOnGate(
            [this]
            {
                VLK4RootSetRootState(mRoot, 1);
                VLK4RootSetHardwareState(mRoot, 2);
            });
    }

    // Undoes SetUp in reverse: the hardware stops before the root does, both on the gate, and only
    // then is the root closed.
    void TearDown() override
    {
        mDriver.RunOnGate(
            [this]
            {
                VLK4RootSetHardwareState(mRoot, 3);
                VLK4RootSetRootState(mRoot, 2);
            });
        VLK4RootClose(mRoot);
    }

    // Blocks until the message has been handled, which for a wait can take until its timeout. The
    // message must outlive the call, since the reply is written into it.
    template <class Message> int64_t Send(Message& message)
    {
        mDriver.RunOnGate([&] { VLK4RootSendMessage(mRoot, &message.header); });
        return message.header.status;
    }

    _VLK4InterruptIOMessage Command(uint64_t flags, uint64_t handle, uint64_t mask, uint64_t timeout = 0,
                                    uint64_t owner = kOwner)
    {
        auto message = VLK4TestMessage<_VLK4InterruptIOMessage>(VLK4_MessageType_InterruptIO);
        message.header.owner1 = owner;
        message.header.owner2 = owner;
        message.header.flags = flags;
        message.handle = handle;
        message.sourceMask = mask;
        message.timeout = timeout;
        return message;
    }

    // A failed open is recorded but does not end the test, which then goes on with whatever handle
    // the message holds.
    uint64_t Open(uint64_t mask, uint64_t owner = kOwner)
    {
        auto open = Command(VLK4_InterruptIO_Open, 0, mask, 0, owner);
        EXPECT_EQ(2, Send(open));
        return open.handle;
    }

    // A deferred interrupt pass for the sources, with counts that name the pass.
    void Interrupt(uint64_t sources, uint64_t count, uint64_t deviceTime = 0)
    {
        auto pass = VLK4TestMessage<_VLK4InterruptMessage>(VLK4_MessageType_Interrupt);
        pass.header.flags = VLK4_InterruptFlag_Device | VLK4_InterruptFlag_Deferred;
        pass.sourceMask = sources;
        // Every entry gets the same count, not just those of the sources that fired, so a test can
        // recognize the pass from any index.
        for (uint64_t& counts : pass.sourceTimes)
        {
            counts = count;
        }
        pass.deviceTime = deviceTime;
        // One more than the device time, so that a reply with the two times swapped would show:
        // 1234 goes with 1235.
        pass.systemTime = deviceTime + 1;
        EXPECT_EQ(2, Send(pass));
    }

    // Waits (at most a few seconds) until that many senders are on the gate, asleep there included.
    bool WaitForInGate(int count)
    {
        // Waits for exactly this count. The answer is read afresh after the loop, so running out
        // of time yields false unless the count has just been reached.
        for (int i = 0; i < 5000 && mDriver.InGate() != count; i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return mDriver.InGate() == count;
    }

    // Built before SetUp and destroyed after TearDown, so it is there for as long as the root is.
    VLK4TestDriver mDriver;
    VLK4Root* mRoot = nullptr;
};

TEST_F(VLK4InterruptIOTest, HandlesRunFromOneToThirtyOne)
{
    for (uint64_t expected = 1; expected <= 31; expected++)
    {
        EXPECT_EQ(expected, Open(kSourceA));
    }
    // All 31 handles are taken, so this open is refused. Closing 5 frees that one alone, and the
    // next open gets 5 again, even for another source.
    auto full = Command(VLK4_InterruptIO_Open, 0, kSourceA);
    EXPECT_EQ(-2, Send(full));
    auto close = Command(VLK4_InterruptIO_Close, 5, 0);
    EXPECT_EQ(2, Send(close));
    EXPECT_EQ(5u, Open(kSourceB));
}

TEST_F(VLK4InterruptIOTest, ATimedOutWaitLeavesWhatFiresForTheNextWait)
{
    const uint64_t handle = Open(kSourceA);
    // Nothing has fired yet, so this wait runs out and must report an empty mask.
    auto wait = Command(VLK4_InterruptIO_Wait, handle, kSourceA, 10000);
    EXPECT_EQ(-3, Send(wait));
    EXPECT_EQ(0u, wait.firedMask);

    Interrupt(kSourceA | kSourceB, 7, 1234);
    // The pass came while nobody waited, and the target kept it. The reply also names source B,
    // which this target never asked for: the mask decides what ends a wait, not what is reported.
    wait = Command(VLK4_InterruptIO_Wait, handle, kSourceA, kLong);
    EXPECT_EQ(2, Send(wait));
    EXPECT_EQ(kSourceA | kSourceB, wait.firedMask);
    EXPECT_EQ(7u, wait.sourceTimes[2]);
    EXPECT_EQ(1234u, wait.deviceTime);
    EXPECT_EQ(1235u, wait.systemTime);

    // Collected: what fires of other sources alone wakes nobody.
    Interrupt(kSourceB, 8);
    // The previous wait took what had fired, and the new pass carries only source B, so a wait for
    // source A has to run out.
    wait = Command(VLK4_InterruptIO_Wait, handle, kSourceA, 10000);
    EXPECT_EQ(-3, Send(wait));
}

TEST_F(VLK4InterruptIOTest, AnotherTasksOrAClosedOrAMissingTargetIsRefused)
{
    const uint64_t handle = Open(kSourceA);
    auto foreign = Command(VLK4_InterruptIO_Wait, handle, kSourceA, 1000, kOtherOwner);
    EXPECT_EQ(-7, Send(foreign));
    auto zero = Command(VLK4_InterruptIO_State, 0, 0);
    EXPECT_EQ(-7, Send(zero));
    // 32 is past the last handle and gives -2, whereas handle 0, a closed handle and another
    // task's handle give -7.
    auto beyond = Command(VLK4_InterruptIO_Wait, 32, kSourceA, 1000);
    EXPECT_EQ(-2, Send(beyond));
    auto close = Command(VLK4_InterruptIO_Close, handle, 0);
    EXPECT_EQ(2, Send(close));
    auto closed = Command(VLK4_InterruptIO_State, handle, 0);
    EXPECT_EQ(-7, Send(closed));
    // With no command flag there is nothing to do, and the message succeeds even though its handle
    // was closed above.
    auto nothing = Command(0, handle, 0);
    EXPECT_EQ(2, Send(nothing));
}

TEST_F(VLK4InterruptIOTest, AnInterruptWakesAWaiterOfItsSource)
{
    const uint64_t handle = Open(kSourceA);
    auto wait = Command(VLK4_InterruptIO_Wait, handle, kSourceA, kLong);
    std::thread waiter([&] { Send(wait); });
    // Without this the interrupt could land before the wait was sent, and the test would pass
    // without waking anybody.
    ASSERT_TRUE(WaitForInGate(1));
    Interrupt(kSourceA, 3, 99);
    waiter.join();
    EXPECT_EQ(2, wait.header.status);
    EXPECT_EQ(kSourceA, wait.firedMask);
    // Entry 0 is not source A's, yet it holds the pass's count: the reply carries the counts of
    // the other sources too.
    EXPECT_EQ(3u, wait.sourceTimes[0]);
    EXPECT_EQ(99u, wait.deviceTime);
}

TEST_F(VLK4InterruptIOTest, ClosingTheTargetEndsItsWaitWithNothing)
{
    const uint64_t handle = Open(kSourceA);
    auto wait = Command(VLK4_InterruptIO_Wait, handle, kSourceA, kLong);
    // A mark that must survive: a wait ended by a close succeeds but leaves the fired mask as the
    // sender had it.
    wait.firedMask = 0x55;
    std::thread waiter([&] { Send(wait); });
    ASSERT_TRUE(WaitForInGate(1));
    auto close = Command(VLK4_InterruptIO_Close, handle, 0);
    EXPECT_EQ(2, Send(close));
    waiter.join();
    EXPECT_EQ(2, wait.header.status);
    EXPECT_EQ(0x55u, wait.firedMask);
}

TEST_F(VLK4InterruptIOTest, StoppingTheHardwareWakesEveryWaiter)
{
    const uint64_t first = Open(kSourceA);
    // The second target has another owner and another source, so that only something common to
    // both can end the two waits.
    const uint64_t second = Open(kSourceB, kOtherOwner);
    auto waitFirst = Command(VLK4_InterruptIO_Wait, first, kSourceA, kLong);
    auto waitSecond = Command(VLK4_InterruptIO_Wait, second, kSourceB, kLong, kOtherOwner);
    std::thread one([&] { Send(waitFirst); });
    std::thread two([&] { Send(waitSecond); });
    ASSERT_TRUE(WaitForInGate(2));
    // No interrupt was sent, so the wakes come from the stop alone. Both waits end with success,
    // not with the timeout status.
    mDriver.RunOnGate([this] { VLK4RootSetHardwareState(mRoot, 3); });
    one.join();
    two.join();
    EXPECT_EQ(2, waitFirst.header.status);
    EXPECT_EQ(0u, waitFirst.firedMask);
    EXPECT_EQ(2, waitSecond.header.status);
}

TEST_F(VLK4InterruptIOTest, ClearThenWaitCountsOnlyWhatFiresAfterTheClear)
{
    const uint64_t handle = Open(kSourceA);
    Interrupt(kSourceA, 1);
    // The clear is done before the wait, so the pass with count 1 is dropped and this wait runs
    // out.
    auto wait = Command(VLK4_InterruptIO_Wait | VLK4_InterruptIO_Clear, handle, kSourceA, 10000);
    EXPECT_EQ(-3, Send(wait));
    wait = Command(VLK4_InterruptIO_Wait | VLK4_InterruptIO_Clear, handle, kSourceA, kLong);
    std::thread waiter([&] { Send(wait); });
    ASSERT_TRUE(WaitForInGate(1));
    Interrupt(kSourceA, 2);
    waiter.join();
    EXPECT_EQ(2, wait.header.status);
    EXPECT_EQ(kSourceA, wait.firedMask);
    // The count is that of the second pass, which shows that nothing of the cleared one came back.
    EXPECT_EQ(2u, wait.sourceTimes[2]);
}

// The interleaving that loses an interrupt if the wait clears its event after letting the lock go: the
// deferred pass lands between the clear of the fired mask and the sleep. The seam runs that pass on the
// waiting thread at exactly that moment.
TEST_F(VLK4InterruptIOTest, AClearThenWaitKeepsAnInterruptThatLandsBeforeItSleeps)
{
    const uint64_t handle = Open(kSourceA);
    Interrupt(kSourceA, 1);
    int passes = 0;
    std::function<void()> landInTheGap = [&]
    {
        // Only the first call sends a pass; the count goes on rising, so the check for 1 below
        // also proves that the hook ran exactly once.
        if (passes++ == 0)
        {
            Interrupt(kSourceA, 2);
        }
    };
    // The hook is a plain function pointer, so the callable travels as its context. That callable
    // is a local of this test and must stay alive while the hook is set.
    VLK4InterruptIOSetWaitHook([](void* context) { (*static_cast<std::function<void()>*>(context))(); },
                               &landInTheGap);
    // Lost, the interrupt would leave the wait asleep until its timeout.
    auto wait = Command(VLK4_InterruptIO_Wait | VLK4_InterruptIO_Clear, handle, kSourceA, 2000000);
    const int64_t status = Send(wait);
    // The hook is removed before anything is checked, so that the later wait does not run it and
    // no pointer to the local callable outlives the test.
    VLK4InterruptIOSetWaitHook(nullptr, nullptr);
    EXPECT_EQ(1, passes);
    EXPECT_EQ(2, status);
    EXPECT_EQ(kSourceA, wait.firedMask);
    EXPECT_EQ(2u, wait.sourceTimes[2]);

    // The same for a clear command followed by a plain wait.
    Interrupt(kSourceA, 3);
    auto clear = Command(VLK4_InterruptIO_Clear, handle, kSourceA);
    EXPECT_EQ(2, Send(clear));
    // Pass 3 was dropped by the clear and pass 4 came after it, so the wait must return at once
    // with count 4.
    Interrupt(kSourceA, 4);
    wait = Command(VLK4_InterruptIO_Wait, handle, kSourceA, 2000000);
    EXPECT_EQ(2, Send(wait));
    EXPECT_EQ(kSourceA, wait.firedMask);
    EXPECT_EQ(4u, wait.sourceTimes[2]);
}

TEST_F(VLK4InterruptIOTest, SignalCommandsSetClearWakeAndAddSources)
{
    const uint64_t handle = Open(kSourceA);
    // Setting a source the target waits for fires it for the next wait.
    auto set = Command(VLK4_InterruptIO_Set, handle, kSourceA);
    EXPECT_EQ(2, Send(set));
    auto state = Command(VLK4_InterruptIO_State, handle, 0);
    EXPECT_EQ(2, Send(state));
    EXPECT_EQ(kSourceA, state.firedMask);
    // Asking for the state also collects it: the first request returns source A and the second
    // finds nothing left.
    EXPECT_EQ(2, Send(state));
    EXPECT_EQ(0u, state.firedMask);

    // Clearing drops what fired.
    Interrupt(kSourceA, 1);
    auto clear = Command(VLK4_InterruptIO_Clear, handle, kSourceA);
    EXPECT_EQ(2, Send(clear));
    auto wait = Command(VLK4_InterruptIO_Wait, handle, kSourceA, 10000);
    EXPECT_EQ(-3, Send(wait));

    // A wake ends a wait with nothing fired.
    wait = Command(VLK4_InterruptIO_Wait, handle, kSourceA, kLong);
    std::thread waiter([&] { Send(wait); });
    ASSERT_TRUE(WaitForInGate(1));
    // A wake names no source, so the wait succeeds with an empty mask and is told apart from a
    // timeout by its status.
    auto wake = Command(VLK4_InterruptIO_Wake, handle, 0);
    EXPECT_EQ(2, Send(wake));
    waiter.join();
    EXPECT_EQ(2, wait.header.status);
    EXPECT_EQ(0u, wait.firedMask);

    // The service pass asks for the deferred pass only for sources somebody wants.
    auto service = VLK4TestMessage<_VLK4InterruptMessage>(VLK4_MessageType_Interrupt);
    service.header.flags = VLK4_InterruptFlag_Service;
    // The target was opened for source A only, so nobody wants source B yet and the deferred flag
    // must stay clear in the result.
    service.sourceMask = kSourceB;
    EXPECT_EQ(2, Send(service));
    EXPECT_EQ(0u, service.result & VLK4_InterruptResult_Deferred);
    // Adds source B to what the open target wants, after which the same service message has to ask
    // for the deferred pass.
    auto extra = Command(VLK4_InterruptIO_Extra, handle, kSourceB);
    EXPECT_EQ(2, Send(extra));
    // The message is used again, so its old status is overwritten; otherwise the 2 of the first
    // send could pass for the second one's.
    service.header.status = -1;
    EXPECT_EQ(2, Send(service));
    EXPECT_EQ(VLK4_InterruptResult_Deferred, service.result & VLK4_InterruptResult_Deferred);
}

TEST_F(VLK4InterruptIOTest, ATaskThatDiesLosesItsTargetsOnly)
{
    const uint64_t mine = Open(kSourceA);
    const uint64_t theirs = Open(kSourceA, kOtherOwner);
    const uint64_t theirsToo = Open(kSourceB, kOtherOwner);
    auto died = VLK4TestMessage<_VLK4StateMessage>(VLK4_MessageType_UserState);
    died.header.owner1 = kOtherOwner;
    died.header.owner2 = kOtherOwner;
    // With flags at 1 this message releases the targets of the task named by the owner fields; the
    // same message with flags at 0, sent further down, releases none.
    died.header.flags = 1;
    died.firstState = 1;
    died.secondState = 2;
    EXPECT_EQ(2, Send(died));
    auto state = Command(VLK4_InterruptIO_State, theirs, 0, 0, kOtherOwner);
    EXPECT_EQ(-7, Send(state));
    state = Command(VLK4_InterruptIO_State, theirsToo, 0, 0, kOtherOwner);
    EXPECT_EQ(-7, Send(state));
    // The surviving target listens to the same source as one of those released, so the owner
    // decides what goes, not the source.
    state = Command(VLK4_InterruptIO_State, mine, 0);
    EXPECT_EQ(2, Send(state));

    // A normal close of a connection releases nothing.
    const uint64_t kept = Open(kSourceA, kOtherOwner);
    died.header.status = -1;
    died.header.flags = 0;
    EXPECT_EQ(2, Send(died));
    state = Command(VLK4_InterruptIO_State, kept, 0, 0, kOtherOwner);
    EXPECT_EQ(2, Send(state));
}

TEST_F(VLK4InterruptIOTest, TheHistoryHoldsTheLastDeferredPass)
{
    auto pass = VLK4TestMessage<_VLK4InterruptMessage>(VLK4_MessageType_Interrupt);
    pass.header.flags = VLK4_InterruptFlag_Device | VLK4_InterruptFlag_Deferred;
    pass.sourceMask = kSourceB;
    for (uint64_t i = 0; i < 64; i++)
    {
        // Gives each source a count of its own, 100 to 163, so that a shifted or partial copy
        // would show.
        pass.sourceTimes[i] = 100 + i;
    }
    pass.deviceTime = 555;
    pass.systemTime = 666;
    EXPECT_EQ(2, Send(pass));
    auto history = VLK4TestMessage<_VLK4InterruptHistoryMessage>(VLK4_MessageType_InterruptHistory);
    EXPECT_EQ(2, Send(history));
    _VLK4InterruptHistory reply;
    // The history is copied out of the raw message bytes into a properly typed local rather than
    // read through a cast pointer.
    std::memcpy(&reply, reinterpret_cast<const uint8_t*>(&history) + 56, sizeof(reply));
    for (uint64_t i = 0; i < 64; i++)
    {
        EXPECT_EQ(100 + i, reply.sourceCounts[i]);
    }
    // Counts are kept for all 64 sources, but times only for those that fired: entry 8 is source
    // B's, while entry 2 stays 0.
    EXPECT_EQ(555u, reply.sourceDeviceTimes[8]);
    EXPECT_EQ(666u, reply.sourceSystemTimes[8]);
    EXPECT_EQ(0u, reply.sourceDeviceTimes[2]);
}

} // namespace
