/*
 * Exercises a command gate attached to a work loop: mutual exclusion of actions, sleeping and
 * waking inside the gate, deadlines, event sources served by the loop's thread, and a disabled
 * gate. The fixture builds an owner, a loop and a gate, and the tests push lambdas through the
 * gate with RunOn, often from several threads. Tests that depend on time either use short real
 * waits or hold the kernel clock and advance it by hand. Where a wake-up or a clock step must come
 * after a sleep has begun, the test first waits for a counter that is raised inside the gate.
 */
#include "platform/iokit/kernel/IOCommandGate.h"

#include "platform/iokit/kernel/IOWorkLoop.h"
#include "platform/iokit/kernel/KernelClock.h"
#include "tests/platform/iokit/kernel/HeldKernelClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
class Owner : public OSObject
{
};

// runAction takes a plain function and untyped arguments, so a lambda without captures is passed
// and the address of the real callable travels as arg0. That address is of this function's own
// parameter, which stays alive because runAction comes back only with the action's result.
template <class Function> IOReturn RunOn(IOCommandGate* gate, Function function)
{
    return gate->runAction([](OSObject*, void* arg0, void*, void*, void*) -> IOReturn
                           { return (*static_cast<Function*>(arg0))(); },
                           &function);
}

class IOCommandGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOwner = new Owner;
        mWorkLoop = IOWorkLoop::workLoop();
        ASSERT_NE(mWorkLoop, nullptr);
        mGate = IOCommandGate::commandGate(mOwner);
        ASSERT_NE(mGate, nullptr);
        // The gate has to belong to the loop before a test runs an action, since the tests ask the
        // loop whether the gate is closed.
        ASSERT_EQ(mWorkLoop->addEventSource(mGate), kIOReturnSuccess);
    }

    void TearDown() override
    {
        // Detach the gate while the references to both it and the loop are still held, then drop
        // them; the owner the gate was made with goes last.
        mWorkLoop->removeEventSource(mGate);
        mGate->release();
        mWorkLoop->release();
        mOwner->release();
    }

    Owner* mOwner = nullptr;
    IOWorkLoop* mWorkLoop = nullptr;
    IOCommandGate* mGate = nullptr;
};

TEST_F(IOCommandGateTest, ActionsRunOneAtATimeWithTheGateClosed)
{
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 50; i++)
                {
                    RunOn(mGate,
                          [&]
                          {
                              EXPECT_TRUE(mWorkLoop->inGate());
                              // Counts this action in before comparing, so an action running alone
                              // records 1 and two overlapping ones would record 2.
                              most = std::max(most.load(), ++inside);
                              // Giving up the processor in the middle of the action invites
                              // another of the four threads to enter, which makes a gate that
                              // fails to exclude them easier to catch.
                              std::this_thread::yield();
                              --inside;
                              return kIOReturnSuccess;
                          });
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(most.load(), 1);
    EXPECT_FALSE(mWorkLoop->inGate());
}

TEST_F(IOCommandGateTest, ActionsReturnTheirResultAndNeedAnAction)
{
    // The action's own code comes back unchanged, errors included.
    EXPECT_EQ(RunOn(mGate, [] { return kIOReturnNoMemory; }), kIOReturnNoMemory);
    EXPECT_EQ(mGate->runAction(nullptr), kIOReturnBadArgument);
    EXPECT_EQ(mGate->runCommand(), kIOReturnBadArgument) << "a gate made without an action";
}

TEST_F(IOCommandGateTest, SleepingIsOnlyForHoldersOfTheGate)
{
    int token = 0;
    // Called outside any action, so this thread does not hold the gate; the call is refused at
    // once instead of blocking, although no one would ever wake it.
    EXPECT_EQ(mGate->commandSleep(&token, THREAD_UNINT), kIOReturnNotPermitted);
}

TEST_F(IOCommandGateTest, ASleeperOpensTheGateAndGetsItBackWhenWoken)
{
    int token = 0;
    std::atomic<bool> entered{false};
    // Starts at a value other than THREAD_AWAKENED, so a sleep that never returned a result cannot
    // pass the check at the end.
    std::atomic<IOReturn> slept{-1};
    std::thread sleeper(
        [&]
        {
            RunOn(mGate,
                  [&]
                  {
                      // Taken twice: the sleep must open the gate completely and restore both levels.
                      mWorkLoop->closeGate();
                      entered = true;
                      slept = mGate->commandSleep(&token, THREAD_UNINT);
                      // Both levels are back after the sleep: the openGate below gives up the one
                      // taken by hand, and the level taken by runAction still keeps the gate
                      // closed.
                      EXPECT_TRUE(mWorkLoop->inGate());
                      mWorkLoop->openGate();
                      EXPECT_TRUE(mWorkLoop->inGate());
                      return kIOReturnSuccess;
                  });
        });
    // Until entered is set the sleeper may not have reached the gate at all.
    while (!entered)
    {
        std::this_thread::yield();
    }
    // The sleeper is counted before it lets the gate go, so the wake-up below, taken through the gate,
    // comes after it sleeps.
    while (mWorkLoop->sleepersInGate() != 1)
    {
        std::this_thread::yield();
    }
    RunOn(mGate,
          [&]
          {
              mGate->commandWakeup(&token);
              return kIOReturnSuccess;
          });
    sleeper.join();
    EXPECT_EQ(slept.load(), THREAD_AWAKENED);
    EXPECT_EQ(mWorkLoop->sleepersInGate(), 0u);
}

TEST_F(IOCommandGateTest, ASleepEndsAtItsDeadline)
{
    int token = 0;
    IOReturn result = -1;
    const auto start = std::chrono::steady_clock::now();
    RunOn(mGate,
          [&]
          {
              uint64_t deadline = 0;
              // 10 intervals of 1,000,000 ns make a deadline 10 ms from now.
              clock_interval_to_deadline(10, 1000000, &deadline);
              // Nothing wakes this token, so only the deadline can end the sleep.
              result = mGate->commandSleep(&token, deadline, THREAD_ABORTSAFE);
              return kIOReturnSuccess;
          });
    EXPECT_EQ(result, THREAD_TIMED_OUT);
    // The start was taken before the deadline was computed, so at least 10 ms must have passed.
    // There is no upper bound, because a busy machine may resume the thread late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
}

TEST_F(IOCommandGateTest, UnderAHeldClockASleepEndsWhenTheClockPassesItsDeadlineAndNotBefore)
{
    // From here until the end of the test kernel time moves only through KernelClockAdvance.
    HeldKernelClock clock;
    int token = 0;
    IOReturn timed = -1;
    IOReturn woken = -1;
    auto sleep = [&](IOReturn* result)
    {
        RunOn(mGate,
              [&]
              {
                  uint64_t deadline = 0;
                  clock_interval_to_deadline(10, 1000000, &deadline);
                  *result = mGate->commandSleep(&token, deadline, THREAD_ABORTSAFE);
                  return kIOReturnSuccess;
              });
    };
    std::thread first([&] { sleep(&timed); });
    // Once the sleeper is counted its deadline is already computed, so advancing the clock below
    // cannot shift it.
    while (mWorkLoop->sleepersInGate() != 1)
    {
        std::this_thread::yield();
    }
    // Short of the deadline by a nanosecond, however long the machine took: only a wakeup ends it.
    KernelClockAdvance(9999999);
    // The second sleeper computes its deadline after the advance. With T as the held time at the
    // start, the first ends at T + 10,000,000 ns and the second at T + 19,999,999 ns.
    std::thread second([&] { sleep(&woken); });
    while (mWorkLoop->sleepersInGate() != 2)
    {
        std::this_thread::yield();
    }
    // Brings the clock to exactly T + 10,000,000: the first sleeper times out, and the second
    // still has 9,999,999 ns left.
    KernelClockAdvance(1);
    first.join();
    EXPECT_EQ(timed, THREAD_TIMED_OUT);
    EXPECT_EQ(mWorkLoop->sleepersInGate(), 1u);
    RunOn(mGate,
          [&]
          {
              mGate->commandWakeup(&token);
              return kIOReturnSuccess;
          });
    // The clock stands still, so without the wake-up above this join would wait forever.
    second.join();
    EXPECT_EQ(woken, THREAD_AWAKENED);
}

TEST_F(IOCommandGateTest, AReleasedClockRunsOnFromWhereTheTestLeftIt)
{
    uint64_t held = 0;
    {
        HeldKernelClock clock;
        // Moves the clock an hour ahead, far more than the test itself takes. Falling back to the
        // machine's own time on release would therefore show as a smaller reading below.
        KernelClockAdvance(uint64_t{3600} * 1000000000);
        held = mach_absolute_time();
        // Two readings in a row agree exactly because the clock is held.
        EXPECT_EQ(held, mach_absolute_time());
    }
    EXPECT_FALSE(KernelClockHeld());
    EXPECT_GE(mach_absolute_time(), held);
}

TEST_F(IOCommandGateTest, AWakeupForOneThreadWakesOnlyTheLongestSleeper)
{
    // Held, the clock lets neither sleeper time out before the wakeup, however late it comes.
    HeldKernelClock clock;
    int token = 0;
    std::atomic<int> entered{0};
    std::atomic<int> woken{0};
    auto sleep = [&]
    {
        RunOn(mGate,
              [&]
              {
                  // Raised inside the gate: the second thread gets here only after the first has
                  // opened the gate by sleeping. The gate then stays closed until the second
                  // sleeps as well.
                  entered++;
                  uint64_t deadline = 0;
                  clock_interval_to_deadline(300, 1000000, &deadline);
                  // A sleeper that runs into its deadline gets a different result and is not
                  // counted.
                  if (mGate->commandSleep(&token, deadline, THREAD_UNINT) == THREAD_AWAKENED)
                  {
                      woken++;
                  }
                  return kIOReturnSuccess;
              });
    };
    std::thread first(sleep);
    std::thread second(sleep);
    while (entered < 2)
    {
        std::this_thread::yield();
    }
    // Both are asleep once this action can run.
    RunOn(mGate,
          [&]
          {
              // The second argument limits the wake-up to one thread although both sleep on the
              // same token.
              mGate->commandWakeup(&token, true);
              return kIOReturnSuccess;
          });
    // The other one sleeps on until its deadline.
    KernelClockAdvance(uint64_t{300} * 1000000);
    first.join();
    second.join();
    EXPECT_EQ(woken.load(), 1);
}

// An event source whose work the loop's thread picks up.
class CountingSource : public IOEventSource
{
public:
    // The caller owns the new source and must release it, also after the loop has let it go.
    static CountingSource* make(OSObject* owner)
    {
        auto* source = new CountingSource;
        source->init(owner);
        return source;
    }

    void Post()
    {
        // The work is counted before the signal, so the loop's thread finds it when it comes to
        // look.
        mPending++;
        signalWorkAvailable();
    }

    std::atomic<int> mPending{0};
    std::atomic<int> mDone{0};
    // This flag and the next start true and are only ever combined with and, so a single pass
    // outside the gate or on another thread leaves them false for good.
    std::atomic<bool> mInGate{true};
    std::atomic<bool> mOnThread{true};

protected:
    // Does one unit of work per call and returns whether more is pending, which asks the loop to
    // call again. Five posts thus get done even if the thread wakes fewer than five times.
    bool checkForWork() override
    {
        if (mPending == 0)
        {
            return false;
        }
        mPending--;
        mInGate = mInGate && getWorkLoop()->inGate();
        mOnThread = mOnThread && onThread();
        // Raised after both flags are updated, so a test that sees the full count also sees the
        // flags of the last pass.
        mDone++;
        return mPending > 0;
    }
};

TEST_F(IOCommandGateTest, TheWorkLoopThreadDoesTheWorkOfItsSourcesInsideTheGate)
{
    CountingSource* source = CountingSource::make(mOwner);
    ASSERT_EQ(mWorkLoop->addEventSource(source), kIOReturnSuccess);
    for (int i = 0; i < 5; i++)
    {
        source->Post();
    }
    // The bound turns work that is never picked up into a failed check instead of a hang.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (source->mDone < 5 && std::chrono::steady_clock::now() < give_up)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(source->mDone.load(), 5);
    EXPECT_TRUE(source->mInGate.load());
    EXPECT_TRUE(source->mOnThread.load());
    EXPECT_FALSE(source->onThread()) << "this test's thread is not the loop's";
    ASSERT_EQ(mWorkLoop->removeEventSource(source), kIOReturnSuccess);
    // The source no longer belongs to the loop, so a second removal is refused.
    EXPECT_EQ(mWorkLoop->removeEventSource(source), kIOReturnBadArgument);
    source->release();
}

TEST_F(IOCommandGateTest, ADisabledGateHoldsCallersUntilItIsEnabled)
{
    // Disabled before the thread starts, so the caller cannot slip through first.
    mGate->disable();
    std::atomic<bool> ran{false};
    std::thread caller(
        [&]
        {
            RunOn(mGate,
                  [&]
                  {
                      ran = true;
                      return kIOReturnSuccess;
                  });
        });
    // Gives the caller time to reach the gate. A slow start cannot fail the check below, since an
    // action that has not begun has not run either.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran.load());
    // Has to come before the join, because the caller stays blocked until the gate is enabled.
    mGate->enable();
    caller.join();
    EXPECT_TRUE(ran.load());
}
} // namespace
