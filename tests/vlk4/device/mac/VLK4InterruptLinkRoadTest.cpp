// The interrupt link on the whole local road: the program's transport, the driver's interrupt targets and
// the interrupts of a simulated device.

#include "ekvstuff/system/EKVEvent.h"
#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// The Pemto's mailbox interrupts: the status bits the board raises and the source masks they become.
constexpr uint32_t kStatusP2PComm1 = 0x400;
constexpr uint32_t kStatusP2PComm2 = 0x800;
constexpr uint64_t kP2PComm1 = 0x400000;
constexpr uint64_t kP2PComm2 = 0x800000;
constexpr uint64_t kVideoOutput = 0x100;
// A wait that something ends long before this.
constexpr unsigned int kLongWaitMs = 5000;

using Clock = std::chrono::steady_clock;

// Polls until the condition holds; false when it does not within the time.
bool Eventually(const std::function<bool()>& condition, int milliseconds = 3000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition())
    {
        if (Clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The local transport, keeping the interrupt I/O messages that the link sends.
class RecordingLocalIO : public VLK4LocalIO
{
public:
    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override
    {
        if (message->type == VLK4_MessageType_InterruptIO)
        {
            std::lock_guard<std::mutex> hold(mLock);
            _VLK4InterruptIOMessage copy;
            std::memcpy(&copy, message, sizeof(copy));
            mSent.push_back(copy);
        }
        mCount++;
        return VLK4LocalIO::SendVLK4Message(message);
    }

    size_t Count() const { return mCount; }

    std::vector<_VLK4InterruptIOMessage> Sent()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mSent;
    }

private:
    std::mutex mLock;
    std::vector<_VLK4InterruptIOMessage> mSent;
    std::atomic<size_t> mCount{0};
};

// An event that counts its signals.
class CountingEvent : public EKVEvent
{
public:
    EKVStatus Signal() override
    {
        signals++;
        return EKVEvent::Signal();
    }

    std::atomic<int> signals{0};
};

struct CallbackCall
{
    int id;
    unsigned long long mask;
    unsigned long long fired;
    std::thread::id thread;
};

// What the callbacks of a test saw; an optional action runs inside the callback.
struct CallbackLog
{
    std::mutex lock;
    std::vector<CallbackCall> calls;
    std::function<void(int id)> action;

    size_t Count()
    {
        std::lock_guard<std::mutex> hold(lock);
        return calls.size();
    }

    std::vector<CallbackCall> Calls()
    {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    }
};

struct CallbackContext
{
    CallbackLog* log;
    int id;
};

void Record(unsigned long long mask, _VLK4InterruptStatus* status, void* context)
{
    auto* c = static_cast<CallbackContext*>(context);
    {
        std::lock_guard<std::mutex> hold(c->log->lock);
        c->log->calls.push_back(CallbackCall{c->id, mask, status->firedMask, std::this_thread::get_id()});
    }
    if (c->log->action)
    {
        c->log->action(c->id);
    }
}

class VLK4InterruptLinkRoadTest : public ::testing::Test
{
protected:
    VLK4InterruptLinkRoadTest() : mMachine("Pemto") {}

    void SetUp() override
    {
        ASSERT_EQ(2, mTransport.Initialize(mMachine.FirstDevice()));
        ASSERT_EQ(2, mTransport.Open());
        mLink = std::make_unique<VLK4InterruptLink>();
        ASSERT_EQ(2, mLink->Initialize(&mTransport));
    }

    void TearDown() override
    {
        mLink.reset();
        mTransport.Close();
    }

    void Raise(uint32_t bits) { mMachine.Device().Interrupts().Raise(bits); }

    // Raises, and returns once the driver has taken the interrupt to every target: the count of the
    // source in the history has moved on.
    void RaiseAndSettle(uint32_t bits, uint64_t source)
    {
        VLK4LocalMessage message;
        ASSERT_EQ(2, message.Initialize(&mTransport));
        _VLK4InterruptHistory history = {};
        ASSERT_EQ(2, message.InterruptHistory(&history));
        const uint64_t before = history.sourceCounts[std::countr_zero(source)];
        Raise(bits);
        ASSERT_TRUE(Eventually(
            [&]
            {
                return message.InterruptHistory(&history) == 2 &&
                       history.sourceCounts[std::countr_zero(source)] > before;
            }));
    }

    // Runs the wait on a thread of its own and, once it sleeps in the driver, wakes it; the wait's status
    // lands in result.
    void WaitWokenBy(const std::function<EKVStatus()>& wait, const std::function<void()>& wake,
                     EKVStatus* result)
    {
        std::thread waiter([&] { *result = wait(); });
        ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
        ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
        wake();
        waiter.join();
    }

    // The handle that the next open of a target on the device gets.
    unsigned int NextFreeHandle()
    {
        VLK4LocalMessage message;
        EXPECT_EQ(2, message.Initialize(&mTransport));
        unsigned int handle = 0;
        EXPECT_EQ(2, message.InterruptIO(&handle, 0, 0, nullptr, 1));
        EXPECT_EQ(2, message.InterruptIO(&handle, 0, 0, nullptr, 2));
        return handle;
    }

    VLK4SimulatedMachine mMachine;
    RecordingLocalIO mTransport;
    std::unique_ptr<VLK4InterruptLink> mLink;
};

TEST_F(VLK4InterruptLinkRoadTest, AWaitIsWokenByTheDevicesInterrupt)
{
    unsigned long long fired = 0;
    EKVStatus result = 0;
    ASSERT_NO_FATAL_FAILURE(WaitWokenBy([&]
                                        { return mLink->WaitForInterrupt(kP2PComm1, kLongWaitMs, &fired); },
                                        [&] { Raise(kStatusP2PComm1); }, &result));
    EXPECT_EQ(2, result);
    EXPECT_EQ(kP2PComm1, fired & kP2PComm1);

    // The wait cleared the target first and handed the driver microseconds.
    const std::vector<_VLK4InterruptIOMessage> sent = mTransport.Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(1u, sent[0].header.flags);
    EXPECT_EQ(0x44u, sent[1].header.flags);
    EXPECT_EQ(kP2PComm1, sent[1].sourceMask);
    EXPECT_EQ(kLongWaitMs * 1000ull, sent[1].timeout);
    EXPECT_EQ(sent[1].handle, 1u);

    // The status record of a wait carries the counts of the interrupt that ended it.
    _VLK4InterruptStatus status = {};
    ASSERT_NO_FATAL_FAILURE(WaitWokenBy([&] { return mLink->InterruptWait(kP2PComm1, kLongWaitMs, &status); },
                                        [&] { Raise(kStatusP2PComm1); }, &result));
    EXPECT_EQ(2, result);
    EXPECT_EQ(kP2PComm1, status.firedMask & kP2PComm1);
    EXPECT_EQ(2u, status.sourceTimes[std::countr_zero(kP2PComm1)]);
}

// Powering the device down wakes every wait in the driver with nothing fired: that is no interrupt, and
// the waiter learns that the device is lost. Powered up again, the device's interrupts end waits as before.
TEST_F(VLK4InterruptLinkRoadTest, AWaitEndedByTheDevicePoweringDownIsNoInterrupt)
{
    unsigned long long fired = 0xDEAD;
    EKVStatus result = 0;
    ASSERT_NO_FATAL_FAILURE(WaitWokenBy([&]
                                        { return mLink->WaitForInterrupt(kP2PComm1, kLongWaitMs, &fired); },
                                        [&] { ASSERT_TRUE(mMachine.Machine().PowerDown(0)); }, &result));
    EXPECT_EQ(-2, result);
    EXPECT_EQ(0u, fired);

    ASSERT_TRUE(mMachine.Machine().PowerUp(0));
    ASSERT_NO_FATAL_FAILURE(WaitWokenBy([&]
                                        { return mLink->WaitForInterrupt(kP2PComm1, kLongWaitMs, &fired); },
                                        [&] { Raise(kStatusP2PComm1); }, &result));
    EXPECT_EQ(2, result);
    EXPECT_EQ(kP2PComm1, fired & kP2PComm1);
}

TEST_F(VLK4InterruptLinkRoadTest, AWaitThatNothingWakesTimesOut)
{
    unsigned long long fired = 0xDEAD;
    const auto start = Clock::now();
    EXPECT_EQ(-3, mLink->WaitForInterrupt(kP2PComm1, 100, &fired));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(90));
    EXPECT_EQ(0u, fired);

    _VLK4InterruptStatus status = {};
    status.firedMask = 0xDEAD;
    EXPECT_EQ(-3, mLink->InterruptClearAndWait(kP2PComm2, 20, &status));
    EXPECT_EQ(0u, status.firedMask);
}

TEST_F(VLK4InterruptLinkRoadTest, OnlyAWaitThatDoesNotClearSeesWhatFiredBeforeIt)
{
    // The first wait opens the target, from which on interrupts are kept.
    EXPECT_EQ(-3, mLink->WaitForInterrupt(kP2PComm1, 10, nullptr));

    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    _VLK4InterruptStatus status = {};
    EXPECT_EQ(2, mLink->InterruptWait(kP2PComm1, kLongWaitMs, &status));
    EXPECT_EQ(kP2PComm1, status.firedMask & kP2PComm1);

    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    unsigned long long fired = 0xDEAD;
    EXPECT_EQ(-3, mLink->WaitForInterrupt(kP2PComm1, 20, &fired));
    EXPECT_EQ(0u, fired);

    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    EXPECT_EQ(-3, mLink->InterruptClearAndWait(kP2PComm1, 20, &status));
}

TEST_F(VLK4InterruptLinkRoadTest, SignalAndClearFromAnotherThreadReachTheWaitTarget)
{
    // A signal goes to the driver while another thread waits, and ends that wait.
    unsigned long long fired = 0;
    EKVStatus result = 0;
    std::thread waiter([&] { result = mLink->WaitForInterrupt(kP2PComm2, kLongWaitMs, &fired); });
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    EKVStatus signalled = 0;
    std::thread signaller([&] { signalled = mLink->InterruptSignal(kP2PComm2); });
    signaller.join();
    waiter.join();
    EXPECT_EQ(2, signalled);
    EXPECT_EQ(2, result);
    EXPECT_EQ(kP2PComm2, fired);

    // A clear drops what fired, so a wait that does not clear waits again.
    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    EKVStatus cleared = 0;
    std::thread clearer([&] { cleared = mLink->InterruptClear(kP2PComm1); });
    clearer.join();
    EXPECT_EQ(2, cleared);
    EXPECT_EQ(-3, mLink->InterruptWait(kP2PComm1, 20, nullptr));

    const std::vector<_VLK4InterruptIOMessage> sent = mTransport.Sent();
    std::vector<uint64_t> flags;
    for (const _VLK4InterruptIOMessage& message : sent)
    {
        flags.push_back(message.header.flags);
    }
    EXPECT_EQ((std::vector<uint64_t>{1, 0x44, 0x20, 0x40, 4}), flags);
}

TEST_F(VLK4InterruptLinkRoadTest, TheHistoryCountsEverySourceAndTheMaskIsKept)
{
    unsigned long long mask = 1;
    EXPECT_EQ(2, mLink->GetInterruptHistoryMask(mask));
    EXPECT_EQ(0u, mask);
    EXPECT_EQ(2, mLink->SetInterruptHistoryMask(kP2PComm1 | kVideoOutput));
    EXPECT_EQ(2, mLink->GetInterruptHistoryMask(mask));
    EXPECT_EQ(kP2PComm1 | kVideoOutput, mask);

    // Each interrupt is taken before the next is raised, so that none merges with another.
    _VLK4InterruptHistory history = {};
    auto counted = [&](uint64_t source, uint64_t count)
    {
        return Eventually(
            [&]
            {
                return mLink->GetInterruptHistory(&history) == 2 &&
                       history.sourceCounts[std::countr_zero(source)] == count;
            });
    };
    Raise(kStatusP2PComm1);
    ASSERT_TRUE(counted(kP2PComm1, 1));
    Raise(kStatusP2PComm1);
    ASSERT_TRUE(counted(kP2PComm1, 2));
    Raise(kStatusP2PComm2);
    ASSERT_TRUE(counted(kP2PComm2, 1));
    mMachine.Device().StepFrame();
    ASSERT_TRUE(counted(kVideoOutput, 1));
    EXPECT_EQ(2u, history.sourceCounts[std::countr_zero(kP2PComm1)]);
    EXPECT_EQ(1u, history.sourceCounts[std::countr_zero(kP2PComm2)]);
    // 23.98 frames a second at 48 kHz: one frame is 2002 counts of device time.
    EXPECT_EQ(2002u, history.sourceDeviceTimes[std::countr_zero(kVideoOutput)]);
    EXPECT_EQ(2002u, history.deviceTime);
}

TEST_F(VLK4InterruptLinkRoadTest, BadArgumentsAreRefusedWithoutAMessage)
{
    CountingEvent event;
    unsigned long long fired = 0xDEAD;
    _VLK4InterruptStatus status = {};
    struct Case
    {
        const char* what;
        std::function<EKVStatus()> call;
        EKVStatus expected;
    };
    const Case cases[] = {
        {"WaitForInterrupt mask 0", [&] { return mLink->WaitForInterrupt(0, 100, &fired); }, -11},
        {"InterruptWait mask 0", [&] { return mLink->InterruptWait(0, 100, &status); }, -11},
        {"InterruptClearAndWait mask 0", [&] { return mLink->InterruptClearAndWait(0, 100, &status); }, -11},
        {"InterruptSignal mask 0", [&] { return mLink->InterruptSignal(0); }, -11},
        {"InterruptClear mask 0", [&] { return mLink->InterruptClear(0); }, -11},
        {"SetInterruptHistoryMask 0", [&] { return mLink->SetInterruptHistoryMask(0); }, -11},
        {"GetInterruptHistory null", [&] { return mLink->GetInterruptHistory(nullptr); }, -6},
        {"EventConfig mask 0", [&] { return mLink->EventConfig(0, &event); }, -11},
        {"EventConfig null", [&] { return mLink->EventConfig(kP2PComm1, nullptr); }, -6},
        {"EventRemove mask 0", [&] { return mLink->EventRemove(0, &event); }, -11},
        {"EventRemove null", [&] { return mLink->EventRemove(kP2PComm1, nullptr); }, -6},
        {"EventRemove unknown", [&] { return mLink->EventRemove(kP2PComm1, &event); }, -2},
        {"CallbackConfig mask 0", [&] { return mLink->CallbackConfig(0, Record, nullptr); }, -11},
        {"CallbackConfig null", [&] { return mLink->CallbackConfig(kP2PComm1, nullptr, nullptr); }, -6},
        {"CallbackRemove unknown", [&] { return mLink->CallbackRemove(kP2PComm1, Record, nullptr); }, -2},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, c.call()) << c.what;
    }
    EXPECT_EQ(0xDEADu, fired);
    EXPECT_EQ(0u, mTransport.Count());
}

TEST_F(VLK4InterruptLinkRoadTest, EventsAreSignalledOncePerEntryForEachInterrupt)
{
    CountingEvent once;
    CountingEvent twice;
    ASSERT_EQ(2, mLink->EventConfig(kP2PComm1, &once));
    ASSERT_EQ(2, mLink->EventConfig(kP2PComm1 | kP2PComm2, &twice));
    ASSERT_EQ(2, mLink->EventConfig(kP2PComm2, &twice));
    // The fan-out thread waits in the driver.
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));

    Raise(kStatusP2PComm1);
    EXPECT_EQ(2, once.WaitForSignal(3000));
    ASSERT_TRUE(Eventually([&] { return twice.signals == 1; }));

    Raise(kStatusP2PComm2);
    ASSERT_TRUE(Eventually([&] { return twice.signals == 3; }));
    EXPECT_EQ(1, once.signals);

    // An entry removed is served no more; the others are.
    ASSERT_EQ(2, mLink->EventRemove(kP2PComm2, &twice));
    RaiseAndSettle(kStatusP2PComm2, kP2PComm2);
    ASSERT_TRUE(Eventually([&] { return twice.signals == 4; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(4, twice.signals);
    EXPECT_EQ(1, once.signals);
}

TEST_F(VLK4InterruptLinkRoadTest, CallbacksRunOnTheFanOutThreadWithTheCombinedMask)
{
    CallbackLog log;
    int context = 0;
    CallbackContext first{&log, 1};
    CallbackContext second{&log, 2};
    ASSERT_EQ(2, mLink->CallbackConfig(kP2PComm1, Record, &first));
    ASSERT_EQ(2, mLink->CallbackConfig(kP2PComm2, Record, &second));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));

    Raise(kStatusP2PComm2);
    ASSERT_TRUE(Eventually([&] { return log.Count() == 1; }));
    const CallbackCall call = log.Calls()[0];
    EXPECT_EQ(2, call.id);
    EXPECT_EQ(kP2PComm1 | kP2PComm2, call.mask);
    EXPECT_EQ(kP2PComm2, call.fired & (kP2PComm1 | kP2PComm2));
    EXPECT_NE(std::this_thread::get_id(), call.thread);

    // Removal finds the entry by mask, function and context together.
    EXPECT_EQ(-2, mLink->CallbackRemove(kP2PComm2, Record, &first));
    EXPECT_EQ(-2, mLink->CallbackRemove(kP2PComm1, Record, &context));
    EXPECT_EQ(2, mLink->CallbackRemove(kP2PComm1, Record, &first));
    Raise(kStatusP2PComm1 | kStatusP2PComm2);
    ASSERT_TRUE(Eventually([&] { return log.Count() == 2; }));
    EXPECT_EQ(2, log.Calls()[1].id);
    // The mask handed over is built from the entries there are.
    EXPECT_EQ(kP2PComm2, log.Calls()[1].mask);
}

TEST_F(VLK4InterruptLinkRoadTest, RemovingTheLastEntryStopsTheThreadAndClosesItsTarget)
{
    CountingEvent event;
    ASSERT_EQ(2, mLink->EventConfig(kP2PComm1, &event));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    // The event target was the device's first.
    EXPECT_EQ(2u, NextFreeHandle());

    ASSERT_EQ(2, mLink->EventRemove(kP2PComm1, &event));
    // The thread was joined: nothing of the link waits in the driver, and the target is free again.
    EXPECT_TRUE(mMachine.WaitForMessagesInDriver(0));
    EXPECT_EQ(1u, NextFreeHandle());
    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(0, event.signals);

    // A later configuration starts anew.
    ASSERT_EQ(2, mLink->EventConfig(kP2PComm1, &event));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    Raise(kStatusP2PComm1);
    EXPECT_EQ(2, event.WaitForSignal(3000));
}

TEST_F(VLK4InterruptLinkRoadTest, ACallbackMayRemoveTheLastEntryFromItsOwnPass)
{
    CallbackLog log;
    CallbackContext context{&log, 1};
    std::atomic<EKVStatus> removed{0};
    log.action = [&](int) { removed = mLink->CallbackRemove(kP2PComm1, Record, &context); };
    ASSERT_EQ(2, mLink->CallbackConfig(kP2PComm1, Record, &context));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));

    Raise(kStatusP2PComm1);
    ASSERT_TRUE(Eventually([&] { return removed != 0; }));
    EXPECT_EQ(2, removed);
    // The thread ended by itself after the pass and its target was closed.
    EXPECT_TRUE(mMachine.WaitForMessagesInDriver(0));
    EXPECT_EQ(1u, NextFreeHandle());
    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(1u, log.Count());

    // Configured again, a new thread serves it.
    log.action = nullptr;
    ASSERT_EQ(2, mLink->CallbackConfig(kP2PComm1, Record, &context));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    Raise(kStatusP2PComm1);
    ASSERT_TRUE(Eventually([&] { return log.Count() == 2; }));
}

TEST_F(VLK4InterruptLinkRoadTest, ACallbackMayReplaceItsEntryWithAnother)
{
    CallbackLog log;
    CallbackContext first{&log, 1};
    CallbackContext second{&log, 2};
    EKVEvent replaced;
    log.action = [&](int id)
    {
        if (id == 1)
        {
            EXPECT_EQ(2, mLink->CallbackRemove(kP2PComm1, Record, &first));
            EXPECT_EQ(2, mLink->CallbackConfig(kP2PComm2, Record, &second));
            replaced.Signal();
        }
    };
    ASSERT_EQ(2, mLink->CallbackConfig(kP2PComm1, Record, &first));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    Raise(kStatusP2PComm1);
    ASSERT_EQ(2, replaced.WaitForSignal(3000));
    EXPECT_EQ(1u, log.Count());

    // The new entry's source is waited for and served.
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    Raise(kStatusP2PComm2);
    ASSERT_TRUE(Eventually([&] { return log.Count() == 2; }));
    EXPECT_EQ(2, log.Calls()[1].id);
    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(2u, log.Count());
}

TEST_F(VLK4InterruptLinkRoadTest, AnEntryRemovedDuringAPassIsNotServedInIt)
{
    CallbackLog log;
    CallbackContext first{&log, 1};
    // The second entry's context is freed as soon as its entry is removed.
    auto* second = new CallbackContext{&log, 2};
    log.action = [&](int id)
    {
        if (id == 1 && second != nullptr)
        {
            EXPECT_EQ(2, mLink->CallbackRemove(kP2PComm1, Record, second));
            delete second;
            second = nullptr;
        }
    };
    ASSERT_EQ(2, mLink->CallbackConfig(kP2PComm1, Record, &first));
    ASSERT_EQ(2, mLink->CallbackConfig(kP2PComm1, Record, second));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));

    Raise(kStatusP2PComm1);
    ASSERT_TRUE(Eventually([&] { return log.Count() == 1; }));
    Raise(kStatusP2PComm1);
    ASSERT_TRUE(Eventually([&] { return log.Count() == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    for (const CallbackCall& call : log.Calls())
    {
        EXPECT_EQ(1, call.id);
    }
    EXPECT_EQ(nullptr, second);
}

TEST_F(VLK4InterruptLinkRoadTest, AnInterruptThatFiresDuringAPassIsServedByTheNext)
{
    CallbackLog log;
    CallbackContext context{&log, 1};
    EKVEvent entered;
    EKVEvent proceed;
    log.action = [&](int)
    {
        if (log.Count() == 1)
        {
            entered.Signal();
            proceed.WaitForSignal(3000);
        }
    };
    ASSERT_EQ(2, mLink->CallbackConfig(kP2PComm1, Record, &context));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));

    Raise(kStatusP2PComm1);
    ASSERT_EQ(2, entered.WaitForSignal(3000));
    // The thread is in its callback, not waiting in the driver.
    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    proceed.Signal();
    EXPECT_TRUE(Eventually([&] { return log.Count() == 2; }));
}

TEST_F(VLK4InterruptLinkRoadTest, ClosingTheWaitTargetEndsAWaitInProgress)
{
    unsigned long long fired = 0xDEAD;
    EKVStatus result = 0;
    Clock::time_point start;
    ASSERT_NO_FATAL_FAILURE(WaitWokenBy([&]
                                        { return mLink->WaitForInterrupt(kP2PComm1, kLongWaitMs, &fired); },
                                        [&]
                                        {
                                            start = Clock::now();
                                            EXPECT_EQ(2, mLink->InterruptWaitClose());
                                        },
                                        &result));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kLongWaitMs / 2));
    // Not an interrupt: the wait reports that its target went.
    EXPECT_EQ(-5, result);
    EXPECT_EQ(0u, fired);

    // The next wait opens a target again.
    RaiseAndSettle(kStatusP2PComm1, kP2PComm1);
    ASSERT_NO_FATAL_FAILURE(WaitWokenBy([&]
                                        { return mLink->WaitForInterrupt(kP2PComm1, kLongWaitMs, &fired); },
                                        [&] { Raise(kStatusP2PComm1); }, &result));
    EXPECT_EQ(2, result);
    EXPECT_EQ(kP2PComm1, fired & kP2PComm1);
}

TEST_F(VLK4InterruptLinkRoadTest, DeletingTheLinkEndsAWaitAndStopsItsThread)
{
    CountingEvent event;
    ASSERT_EQ(2, mLink->EventConfig(kP2PComm2, &event));
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));

    EKVStatus result = 0;
    std::thread waiter([&] { result = mLink->WaitForInterrupt(kP2PComm1, kLongWaitMs, nullptr); });
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(2));
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(2));
    const auto start = Clock::now();
    mLink.reset();
    waiter.join();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kLongWaitMs / 2));
    EXPECT_EQ(-5, result);
    // Both targets were closed.
    EXPECT_TRUE(mMachine.WaitForMessagesInDriver(0));
    EXPECT_EQ(1u, NextFreeHandle());
}

} // namespace
