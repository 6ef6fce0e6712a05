// The engine alone on a root of its own, its messages sent from several threads without the command gate,
// so that task commands meet the deferred pass head on.

#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4RegSequence.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "platform/iokit/IORegistry.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
constexpr uint64_t kClock = 0x100;
constexpr uint32_t kHeldRegister = 3;

// Once armed, reads of the device hold until the test lets them go, and say when one is held.
class VLK4HoldingDriver : public VLK4TestDriver
{
public:
    uint32_t IOReadLittleInt32(volatile void* address) override
    {
        {
            std::unique_lock<std::mutex> lock(mLock);
            if (mArmed)
            {
                mHeld = true;
                mChanged.notify_all();
                mChanged.wait(lock, [this] { return !mArmed; });
            }
        }
        return VLK4TestDriver::IOReadLittleInt32(address);
    }

    void Arm()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mArmed = true;
    }

    // False when no read came within a long time.
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::seconds(30), [this] { return mHeld; });
    }

    void Release()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mArmed = false;
        mChanged.notify_all();
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mArmed = false;
    bool mHeld = false;
};

// A root of its own on a Dravine whose first registers are the words given, with one sequence open on
// kClock; the root closes when it goes.
class EngineRoot
{
public:
    EngineRoot() = default;
    EngineRoot(const EngineRoot&) = delete;
    EngineRoot& operator=(const EngineRoot&) = delete;

    ~EngineRoot()
    {
        if (mRoot != nullptr)
        {
            VLK4RootSetHardwareState(mRoot, 3);
            VLK4RootSetRootState(mRoot, 2);
            VLK4RootClose(mRoot);
        }
    }

    void Open(uint32_t* words, uint32_t count, uint32_t mapKind, uint32_t tasksPerSlot)
    {
        mRoot = VLK4RootOpen();
        ASSERT_NE(nullptr, mRoot);
        VLK4RootSetDeviceInfo(mRoot, VLK4_DeviceType_Dravine, 1);
        ASSERT_EQ(2, VLK4RootSetRootState(mRoot, 1));
        VLK4Register* registers = nullptr;
        ASSERT_EQ(2, VLK4RootGetRegister(mRoot, &registers));
        ASSERT_EQ(2, VLK4RegisterAddMap(registers, nullptr, words, count, 0, mapKind));
        ASSERT_EQ(2, VLK4RootSetHardwareState(mRoot, 2));

        mOpen.header.owner1 = mTask;
        mOpen.header.owner2 = mTask;
        mOpen.header.flags = 1;
        mOpen.sourceMask = kClock;
        mOpen.slotCount = 1;
        mOpen.tasksPerSlot = tasksPerSlot;
        mOpen.taskSize = 32;
        VLK4RootSendMessage(mRoot, &mOpen.header);
        ASSERT_EQ(2, mOpen.header.status);
    }

    EKVStatus Control(uint64_t flags, _VLK4RegSequenceTask* tasks, int32_t repeat, int64_t start)
    {
        auto message =
            VLK4TestMessage<_VLK4RegisterSequenceControlMessage>(VLK4_MessageType_RegisterSequenceControl);
        message.header.owner1 = mTask;
        message.header.owner2 = mTask;
        message.header.flags = flags;
        message.sequence = mOpen.sequence;
        message.tasksAddress = reinterpret_cast<uint64_t>(tasks);
        message.repeatCount = static_cast<uint32_t>(repeat);
        message.startTime = start;
        VLK4RootSendMessage(mRoot, &message.header);
        return static_cast<EKVStatus>(message.header.status);
    }

    // The deferred pass of the clock's tick at that time.
    EKVStatus Tick(uint64_t time)
    {
        auto pass = VLK4TestMessage<_VLK4InterruptMessage>(VLK4_MessageType_Interrupt);
        pass.header.flags = VLK4_InterruptFlag_Device | VLK4_InterruptFlag_Deferred;
        pass.sourceMask = kClock;
        pass.sourceTimes[8] = time;
        VLK4RootSendMessage(mRoot, &pass.header);
        return static_cast<EKVStatus>(pass.header.status);
    }

private:
    VLK4Root* mRoot = nullptr;
    const uint64_t mTask = reinterpret_cast<uint64_t>(IORegistry::ProcessTask());
    _VLK4RegisterSequenceInitMessage mOpen =
        VLK4TestMessage<_VLK4RegisterSequenceInitMessage>(VLK4_MessageType_RegisterSequenceInit);
};

// A task command that cannot have the task semaphore within 100 ms gives up with -3: a device register that
// a sequence's read task reads holds the deferred pass (and with it the engine's lock) for as long as the
// test wants, so that the task command that took the semaphore waits for the lock while the other one waits
// for the semaphore.
TEST(VLK4RegSequenceEngineTest, ATaskCommandThatCannotHaveTheSemaphoreIn100MillisecondsTimesOut)
{
    VLK4HoldingDriver driver;
    std::array<uint32_t, 16> device{};
    EngineRoot engine;
    ASSERT_NO_FATAL_FAILURE(engine.Open(device.data(), device.size(), VLK4_RegisterMap_Device, 1));
    _VLK4RegSequenceTask read = {
        VLK4_RegSequenceTask_Read, 0xFFFFFFFF, 0xFFFFFFFF, 0, kHeldRegister, 0, 0, 0};
    ASSERT_EQ(2, engine.Control(VLK4_RegSequence_WriteTasks, &read, 0, 0));
    ASSERT_EQ(2, engine.Control(VLK4_RegSequence_Queue | VLK4_RegSequence_SetRepeat, nullptr, 5, 0));
    ASSERT_EQ(2, engine.Control(VLK4_RegSequence_SetStartTime, nullptr, 0, 1));

    // The clock's first tick runs the read, which holds.
    driver.Arm();
    auto tick = std::async(std::launch::async, [&] { return engine.Tick(1); });
    const bool held = driver.WaitUntilHeld();
    if (!held)
    {
        driver.Release();
    }
    ASSERT_TRUE(held);

    // Whichever command takes the semaphore waits for the lock; the other cannot have the semaphore.
    _VLK4RegSequenceTask first = read;
    _VLK4RegSequenceTask second = read;
    std::promise<EKVStatus> firstDone;
    std::promise<EKVStatus> secondDone;
    std::mutex doneLock;
    std::condition_variable doneSignal;
    int done = 0;
    auto command = [&](_VLK4RegSequenceTask* tasks, std::promise<EKVStatus>* result)
    {
        const EKVStatus status = engine.Control(VLK4_RegSequence_WriteTasks, tasks, 0, 0);
        result->set_value(status);
        std::lock_guard<std::mutex> lock(doneLock);
        done++;
        doneSignal.notify_all();
    };
    std::thread a(command, &first, &firstDone);
    std::thread b(command, &second, &secondDone);
    {
        // The loser gives up after 100 ms; the bound only keeps a broken engine from hanging the test.
        std::unique_lock<std::mutex> lock(doneLock);
        EXPECT_TRUE(doneSignal.wait_for(lock, std::chrono::seconds(30), [&] { return done >= 1; }));
        EXPECT_EQ(1, done);
    }
    driver.Release();
    a.join();
    b.join();
    const EKVStatus one = firstDone.get_future().get();
    const EKVStatus other = secondDone.get_future().get();
    EXPECT_EQ(-1, one + other) << one << " " << other; // one -3, the other 2
    EXPECT_TRUE(one == -3 || other == -3);
    EXPECT_EQ(2, tick.get());
}

// Task sets replaced while deferred passes run on another thread: every pass runs one whole set. Each set
// writes one value to the first and the last of its tasks' registers, with reads between them.
TEST(VLK4RegSequenceEngineTest, TaskSetsReplacedDuringDeferredPassesAreNeverRunHalfOldHalfNew)
{
    VLK4TestDriver driver;
    std::array<uint32_t, 16> memory{};
    EngineRoot engine;
    ASSERT_NO_FATAL_FAILURE(engine.Open(memory.data(), memory.size(), VLK4_RegisterMap_Memory, 256));
    std::vector<_VLK4RegSequenceTask> tasks(256);
    auto fill = [&](uint32_t value)
    {
        for (_VLK4RegSequenceTask& each : tasks)
        {
            each = {VLK4_RegSequenceTask_Read, 0xFFFFFFFF, 0xFFFFFFFF, 0, 2, 0, 0xFFFFFFFF, 0};
        }
        tasks.front() = {VLK4_RegSequenceTask_Write, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, value, 0xFFFFFFFF, 0};
        tasks.back() = {VLK4_RegSequenceTask_Write, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1, value, 0xFFFFFFFF, 0};
    };
    fill(1);
    ASSERT_EQ(2, engine.Control(VLK4_RegSequence_WriteTasks, tasks.data(), 0, 0));
    ASSERT_EQ(2, engine.Control(VLK4_RegSequence_SetStartTime, nullptr, 0, 1));

    // Each side goes on until both did their share, so that neither runs out alone however the threads
    // are scheduled.
    constexpr uint64_t kPasses = 3000;
    constexpr uint32_t kReplacements = 1000;
    std::atomic<uint64_t> passes{0};
    std::atomic<uint32_t> replacements{0};
    std::atomic<uint64_t> torn{0};
    std::thread clock(
        [&]
        {
            while (passes.load() < kPasses || replacements.load() < kReplacements)
            {
                engine.Tick(passes.load() + 1);
                // Only the passes write the two registers, and this thread sends them.
                if (memory[0] != memory[1])
                {
                    torn++;
                }
                passes++;
            }
        });
    uint32_t value = 1;
    while (passes.load() < kPasses || replacements.load() < kReplacements)
    {
        fill(++value);
        EXPECT_EQ(2, engine.Control(VLK4_RegSequence_WriteTasks, tasks.data(), 0, 0));
        replacements++;
    }
    clock.join();
    EXPECT_EQ(0u, torn.load());
    EXPECT_NE(0u, memory[0]);
}

} // namespace
