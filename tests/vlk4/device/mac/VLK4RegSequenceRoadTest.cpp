// Register sequences through the whole local road: the program's messages, the driver's sequence engine
// clocked by the output frame interrupt of a simulated Trivak Ultra, task reads and writes in the board's
// registers and the control blocks in the driver's virtual registers.

#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "platform/sim/SimSequenceClock.h"
#include "tests/vlk4/device/mac/VLK4DriverCall.h"
#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The Trivak Ultra's output frame source, its virtual registers and its first sequencer block (feature
// tables).
constexpr uint64_t kVideoOutput = 0x100;
constexpr uint32_t kVirtualBase = 134217728;
constexpr uint32_t kBlock1 = kVirtualBase + 16384;
// Plain registers of the board.
constexpr uint32_t kReg = 0x400;
// Beyond every register map: an access fails.
constexpr uint32_t kNoRegister = 0x7FFFFFF0;

constexpr uint32_t kOpenState = 0x01;
constexpr uint32_t kStart = 0x02;
constexpr uint32_t kFill = 0x04;
constexpr uint32_t kRun = 0x08;
constexpr uint32_t kFlush = 0x10;
constexpr uint32_t kStop = 0x20;
constexpr uint32_t kDrop = 0x40;
constexpr uint32_t kAll = 0xFFFFFFFF;

constexpr uint64_t kOpen = 0x1;
constexpr uint64_t kClose = 0x2;
constexpr uint64_t kStartTime = 0x10;
constexpr uint64_t kStopTime = 0x20;
constexpr uint64_t kWrite = 0x1000;
constexpr uint64_t kRead = 0x2000;
constexpr uint64_t kClear = 0x4000;
constexpr uint64_t kFillSlot = 0x8000;
constexpr uint64_t kQueueAdvance = 0x200000;
constexpr uint64_t kQueue = 0x400000;
constexpr uint64_t kRepeat = 0x800000;
constexpr uint64_t kCurrentSlot = 0x1000000;
constexpr uint64_t kDepth = 0x10000000;
constexpr uint64_t kStatus = 0x40;
constexpr uint64_t kFlushCommand = 0x80;

_VLK4RegSequenceTask Task(uint32_t flags, int32_t stage, uint32_t reg, uint32_t value, uint32_t mask = kAll)
{
    return {flags, kAll, kAll, stage, reg, value, mask, 0};
}

struct Status
{
    unsigned int state = 0;
    long long runStart = 0;
    long long stopCount = 0;
    unsigned int fillSlot = 0;
    unsigned int currentSlot = 0;
    long long clockCount = 0;
    long long deviceTime = 0;
    long long systemTime = 0;
    unsigned int slotState = 0;
    long long slotClock = 0;
    long long slotDeviceTime = 0;
    long long slotSystemTime = 0;
    int slotRepeat = 0;
    int slotTicks = 0;
    int slotDone = 0;
};

class VLK4RegSequenceRoadTest : public ::testing::Test
{
protected:
    VLK4RegSequenceRoadTest() : mMachine("TrivakUltra") {}

    void SetUp() override
    {
        ASSERT_EQ(2, mTransport.Initialize(mMachine.FirstDevice("TrivakUltra")));
        ASSERT_EQ(2, mTransport.Open());
        ASSERT_EQ(2, mMessage.Initialize(&mTransport));
    }

    void TearDown() override { mTransport.Close(); }

    EKVStatus Open(unsigned int& number, unsigned int slots = 4, unsigned int tasks = 4,
                   unsigned int size = 32)
    {
        return mMessage.RegisterSequenceInit(&number, kVideoOutput, slots, tasks, size, kOpen);
    }

    EKVStatus Close(unsigned int number)
    {
        return mMessage.RegisterSequenceInit(&number, 0, 0, 0, 0, kClose);
    }

    EKVStatus Control(unsigned int number, uint64_t flags, long long start = 0, long long stop = 0,
                      unsigned int slot = 0, _VLK4RegSequenceTask* tasks = nullptr, int repeat = 0,
                      unsigned int fill = 0, unsigned int current = 0, unsigned int depth = 0)
    {
        return mMessage.RegisterSequenceControl(&number, start, stop, slot, tasks, repeat, fill, current,
                                                depth, flags);
    }

    EKVStatus Queue(unsigned int number, unsigned int slot, int repeat, bool advance = false)
    {
        return Control(number, (advance ? kQueueAdvance : kQueue) | kRepeat, 0, 0, slot, nullptr, repeat);
    }

    EKVStatus WriteTasks(unsigned int number, unsigned int slot, std::vector<_VLK4RegSequenceTask>& tasks)
    {
        return Control(number, kWrite, 0, 0, slot, tasks.data());
    }

    EKVStatus GetStatus(unsigned int number, Status& s, unsigned int slot = 256, uint64_t flags = kStatus)
    {
        return mMessage.RegisterSequenceStatus(
            &number, slot, &s.state, &s.runStart, &s.stopCount, &s.fillSlot, &s.currentSlot, &s.clockCount,
            &s.deviceTime, &s.systemTime, &s.slotState, &s.slotClock, &s.slotDeviceTime, &s.slotSystemTime,
            &s.slotRepeat, &s.slotTicks, &s.slotDone, flags);
    }

    Status StatusOf(unsigned int number, unsigned int slot = 256)
    {
        Status s;
        EXPECT_EQ(2, GetStatus(number, s, slot));
        return s;
    }

    void Tick() { ASSERT_TRUE(mMachine.Device().SequenceClock().Tick()); }

    uint32_t Block(uint32_t reg, uint32_t block = kBlock1)
    {
        unsigned int value = 0xDEADBEEF;
        EXPECT_EQ(2, mMessage.RegisterIORead(block + reg, &value, kAll, 0, 0));
        return value;
    }

    SimRegisterSpace& Board() { return mMachine.Device().Registers(); }

    VLK4SimulatedMachine mMachine;
    VLK4LocalIO mTransport;
    VLK4LocalMessage mMessage;
};

TEST_F(VLK4RegSequenceRoadTest, OpenRefusesBadGeometryAndHandsOutFifteenNumbersOnce)
{
    unsigned int number = 0;
    EXPECT_EQ(-2, Open(number, 257, 4, 32));
    EXPECT_EQ(-2, Open(number, 4, 0, 32));
    EXPECT_EQ(-2, Open(number, 4, 4, 16));
    // None of them kept a sequence: the numbers start at 1.
    for (unsigned int expected = 1; expected <= 15; expected++)
    {
        ASSERT_EQ(2, Open(number, 1, 1));
        EXPECT_EQ(expected, number);
    }
    EXPECT_EQ(-2, Open(number, 1, 1));
    EXPECT_EQ(-2, Close(16));
    EXPECT_EQ(-2, Control(16, kStartTime, 5));
    Status s;
    EXPECT_EQ(-2, GetStatus(16, s));
    EXPECT_EQ(-7, Close(0));

    // Closing frees the number for the next open.
    EXPECT_EQ(2, Close(5));
    EXPECT_EQ(-7, Close(5));
    ASSERT_EQ(2, Open(number, 1, 1));
    EXPECT_EQ(5u, number);
}

TEST_F(VLK4RegSequenceRoadTest, AnotherTasksConnectionIsRefusedAndADeadTaskLosesItsSequences)
{
    io_connect_t foreign = 0;
    ASSERT_EQ(kIOReturnSuccess,
              IOServiceOpen(mMachine.FirstDevice("TrivakUltra").service, mach_task_self(), 0, &foreign));
    ASSERT_EQ(kIOReturnSuccess, IORegistry::Current()->SetConnectionTask(foreign, IORegistry::ForeignTask()));
    auto open =
        VLK4DriverCall::NewMessage<_VLK4RegisterSequenceInitMessage>(VLK4_MessageType_RegisterSequenceInit);
    open.header.flags = kOpen;
    open.sourceMask = kVideoOutput;
    open.slotCount = 2;
    open.tasksPerSlot = 1;
    open.taskSize = 32;
    ASSERT_EQ(kIOReturnSuccess, VLK4DriverCall::Call(foreign, &open, sizeof(open)));
    ASSERT_EQ(2, open.header.status);
    const auto theirs = static_cast<unsigned int>(open.sequence);
    ASSERT_EQ(1u, theirs);

    EXPECT_EQ(-7, Control(theirs, kStartTime, 1));
    EXPECT_EQ(-7, Close(theirs));
    Status s;
    EXPECT_EQ(-7, GetStatus(theirs, s));

    // Started by its owner, it runs and mirrors itself into its control block.
    auto start = VLK4DriverCall::NewMessage<_VLK4RegisterSequenceControlMessage>(
        VLK4_MessageType_RegisterSequenceControl);
    start.header.flags = kStartTime;
    start.sequence = theirs;
    start.startTime = 1;
    ASSERT_EQ(kIOReturnSuccess, VLK4DriverCall::Call(foreign, &start, sizeof(start)));
    ASSERT_EQ(2, start.header.status);
    Tick();
    Tick();
    EXPECT_EQ(0x201u, Block(0));
    EXPECT_NE(0u, Block(2));
    EXPECT_EQ(2u, Block(8)); // clock count

    IORegistry::Current()->TaskDied(IORegistry::ForeignTask());
    for (uint32_t reg = 0; reg < 20; reg++)
    {
        EXPECT_EQ(0u, Block(reg)) << reg;
    }
    // The number is free again and the block stays clear while the clock runs on.
    Tick();
    EXPECT_EQ(0u, Block(2));
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number));
    EXPECT_EQ(theirs, number);
}

TEST_F(VLK4RegSequenceRoadTest, ASequenceNeverStartedStopsAtTheFirstTickAndRunsNothing)
{
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number, 2, 1));
    std::vector<_VLK4RegSequenceTask> tasks = {Task(1, 0, kReg, 0x1234)};
    ASSERT_EQ(2, WriteTasks(number, 0, tasks));
    ASSERT_EQ(2, Queue(number, 0, 1));
    EXPECT_EQ(kOpenState, StatusOf(number).state);
    Tick();
    EXPECT_EQ(kStop, StatusOf(number).state);
    Tick();
    EXPECT_EQ(kStop, StatusOf(number).state);
    EXPECT_EQ(0u, Board().Peek(kReg));
    EXPECT_EQ(6u, Block(2) & 0xFF);
    EXPECT_EQ(2u, Block(18)); // ticks in stop
    EXPECT_EQ(0u, Block(16)); // ticks in run
}

TEST_F(VLK4RegSequenceRoadTest, DepthTwoFillsBeforeTheStartTimeAndTheControlBlockAgreesTickByTick)
{
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number, 4, 1));
    for (unsigned int slot = 0; slot < 4; slot++)
    {
        ASSERT_EQ(2, Queue(number, slot, 1));
    }
    ASSERT_EQ(2, Control(number, kDepth, 0, 0, 0, nullptr, 0, 0, 0, 2));
    // The clock counts from 1 at the first tick; T = 5.
    ASSERT_EQ(2, Control(number, kStartTime, 5));
    struct Expected
    {
        uint32_t state;
        uint32_t code;
        uint32_t start, fill, run;
    };
    const Expected ticks[] = {
        {kStart, 2, 1, 0, 0}, {kStart, 2, 2, 0, 0}, {kFill, 3, 2, 1, 0},
        {kFill, 3, 2, 2, 0},  {kRun, 4, 2, 2, 1},   {kRun, 4, 2, 2, 2},
    };
    for (unsigned int i = 0; i < 6; i++)
    {
        SCOPED_TRACE("tick " + std::to_string(i + 1));
        Tick();
        const Status s = StatusOf(number);
        EXPECT_EQ(ticks[i].state, s.state);
        EXPECT_EQ(i + 1, s.clockCount);
        EXPECT_EQ(ticks[i].code, Block(2) & 0xFF);
        EXPECT_EQ(ticks[i].start, Block(14));
        EXPECT_EQ(ticks[i].fill, Block(15));
        EXPECT_EQ(ticks[i].run, Block(16));
        EXPECT_EQ(i + 1, Block(8));
        EXPECT_EQ(0u, Block(9));
        if (s.state == kFill || s.state == kRun)
        {
            EXPECT_EQ(5, s.runStart);
        }
    }
    // Sequence number and slot 0 queued; 4 slots, depth 2, 1 task; start time 5.
    EXPECT_EQ(0x101u, Block(0));
    EXPECT_EQ(0x00010204u, Block(1));
    EXPECT_EQ(5u, Block(4));
    // Device time moves a frame period (48 kHz at 23.98: 2002 counts) each tick.
    EXPECT_EQ(6 * 2002, StatusOf(number).deviceTime);
    EXPECT_EQ(6u * 2002u, Block(10));
}

TEST_F(VLK4RegSequenceRoadTest, TasksWriteMergeToggleReadAndFireOnceAndStageMinusOneRunsAsTheSlotLeaves)
{
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number, 2, 6));
    Board().Poke(kReg + 1, 0xAAAA5555);
    Board().Poke(kReg + 2, 0x0F0F0000);
    Board().Poke(kReg + 3, 0xCAFEBABE);
    std::vector<_VLK4RegSequenceTask> tasks = {
        Task(1 | 4, 0, kReg, 0x12345678),
        Task(1, 0, kReg + 1, 0x1234ABCD, 0x00FF00FF),
        Task(8, 0, kReg + 2, 0, 0x000000FF),
        Task(2, 0, kReg + 3, 0),
        Task(1, -1, kReg + 4, 0x55),
        // Not for this sequence's states: never runs.
        {1, kDrop, kDrop, 0, kReg + 5, 0x66, kAll, 0},
    };
    ASSERT_EQ(2, WriteTasks(number, 0, tasks));
    std::vector<_VLK4RegSequenceTask> next = {Task(1, 0, kReg + 6, 0x77)};
    next.resize(6);
    ASSERT_EQ(2, WriteTasks(number, 1, next));
    ASSERT_EQ(2, Queue(number, 0, 1));
    ASSERT_EQ(2, Queue(number, 1, 1));
    ASSERT_EQ(2, Control(number, kStartTime, 1));

    Tick();
    EXPECT_EQ(kRun, StatusOf(number).state);
    EXPECT_EQ(0x12345678u, Board().Peek(kReg));
    EXPECT_EQ(0xAA3455CDu, Board().Peek(kReg + 1));
    EXPECT_EQ(0x0F0F00FFu, Board().Peek(kReg + 2));
    EXPECT_EQ(0u, Board().Peek(kReg + 4));
    EXPECT_EQ(0u, Board().Peek(kReg + 5));

    std::vector<_VLK4RegSequenceTask> back(6);
    ASSERT_EQ(2, Control(number, kRead, 0, 0, 0, back.data()));
    EXPECT_EQ(0u, back[0].flags); // one-shot
    EXPECT_EQ(0u, back[0].readBack);
    EXPECT_EQ(1u, back[1].flags);
    EXPECT_EQ(0xAAAA5555u, back[1].readBack);
    EXPECT_EQ(0x0F0F0000u, back[2].readBack);
    EXPECT_EQ(0x0F0F00FFu, back[2].value);
    EXPECT_EQ(0xCAFEBABEu, back[3].readBack);

    // The slot leaves stage 0: its stage -1 task runs and the next slot's tasks follow.
    Tick();
    EXPECT_EQ(0x55u, Board().Peek(kReg + 4));
    EXPECT_EQ(0x77u, Board().Peek(kReg + 6));
    const Status s = StatusOf(number, 0);
    EXPECT_EQ(1u, s.currentSlot);
    EXPECT_EQ(1, s.slotDone);
    EXPECT_EQ(1, s.slotTicks);
    EXPECT_EQ(kRun, s.slotState);
    EXPECT_EQ(1, s.slotClock);

    // Clearing empties the slot's tasks.
    ASSERT_EQ(2, Control(number, kClear, 0, 0, 0, back.data()));
    ASSERT_EQ(2, Control(number, kRead, 0, 0, 0, back.data()));
    for (const _VLK4RegSequenceTask& task : back)
    {
        EXPECT_EQ(0u, task.flags);
        EXPECT_EQ(0u, task.registerNumber);
    }
}

TEST_F(VLK4RegSequenceRoadTest, RepeatsDropsAndBothQueueingPaths)
{
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number, 4, 1));
    ASSERT_EQ(2, Queue(number, 0, 3));
    ASSERT_EQ(2, Queue(number, 1, 1));
    ASSERT_EQ(2, Control(number, kStartTime, 1));

    struct Expected
    {
        uint32_t state;
        unsigned int fill;
        unsigned int current;
    };
    auto expectTick = [&](const Expected& expected)
    {
        Tick();
        const Status s = StatusOf(number);
        EXPECT_EQ(expected.state, s.state);
        EXPECT_EQ(expected.fill, s.fillSlot);
        EXPECT_EQ(expected.current, s.currentSlot);
    };
    // Repeat 3 holds slot 0 in stage 0 for three ticks.
    expectTick({kRun, 0, 0});
    expectTick({kRun, 0, 0});
    expectTick({kRun, 0, 0});
    expectTick({kRun, 1, 1});
    Status zero = StatusOf(number, 0);
    EXPECT_EQ(3, zero.slotTicks);
    EXPECT_EQ(1, zero.slotDone);
    EXPECT_EQ(0, zero.slotRepeat);

    // Nothing ready after slot 1: drop, until slot 2 is queued.
    expectTick({kDrop, 1, 1});
    expectTick({kDrop, 1, 1});
    EXPECT_EQ(2u, Block(19)); // ticks in drop
    ASSERT_EQ(2, Queue(number, 2, 1, true));
    expectTick({kRun, 2, 2});

    // Slot 2 advances the fill slot even when the next slot is not ready, keeping itself current.
    expectTick({kRun, 3, 2});
    expectTick({kRun, 0, 2});
    ASSERT_EQ(2, Queue(number, 1, 1));
    expectTick({kRun, 1, 1});
    EXPECT_EQ(1, StatusOf(number, 2).slotDone);
}

TEST_F(VLK4RegSequenceRoadTest, TheStopTimeFlushesTheFilledStagesThenStops)
{
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number, 8, 1));
    for (unsigned int slot = 0; slot < 8; slot++)
    {
        ASSERT_EQ(2, Queue(number, slot, 1));
    }
    ASSERT_EQ(2, Control(number, kDepth, 0, 0, 0, nullptr, 0, 0, 0, 1));
    ASSERT_EQ(2, Control(number, kStartTime | kStopTime, 3, 6));
    // Depth 1: filling one tick before 3, running until the stop time less the depth has passed, then
    // one flush tick for the one filled stage.
    const uint32_t states[] = {kStart, kFill, kRun, kRun, kRun, kFlush, kStop};
    for (unsigned int i = 0; i < 7; i++)
    {
        Tick();
        EXPECT_EQ(states[i], StatusOf(number).state) << "tick " << i + 1;
    }
    const Status s = StatusOf(number);
    EXPECT_EQ(3, s.runStart);
    EXPECT_EQ(7, s.stopCount);
    EXPECT_EQ(1u, Block(17)); // ticks in flush
    EXPECT_EQ(1u, Block(18)); // ticks in stop
    EXPECT_EQ(6u, Block(6));  // stop time
    // Still armed, it comes back to stop at once.
    Tick();
    EXPECT_EQ(kStop, StatusOf(number).state);
    EXPECT_EQ(2u, Block(18));
}

TEST_F(VLK4RegSequenceRoadTest, AFlushMarksTheQueuedSlotsOutsideThePipelineFlushed)
{
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number, 6, 1));
    for (unsigned int slot = 0; slot < 6; slot++)
    {
        ASSERT_EQ(2, Queue(number, slot, 1));
    }
    ASSERT_EQ(2, Control(number, kDepth, 0, 0, 0, nullptr, 0, 0, 0, 1));
    ASSERT_EQ(2, Control(number, kStartTime, 1));
    Tick();
    Tick();
    // Slot 0 in stage 0, slot 1 in stage 1 (the newest).
    Status flushed;
    ASSERT_EQ(2, GetStatus(number, flushed, 256, kFlushCommand));
    EXPECT_EQ(1u, flushed.currentSlot);
    EXPECT_EQ(0u, flushed.fillSlot);
    EXPECT_EQ(0, flushed.slotDone);
    for (unsigned int slot = 2; slot < 6; slot++)
    {
        const Status s = StatusOf(number, slot);
        EXPECT_EQ(2, s.slotDone) << slot;
        EXPECT_EQ(0, s.slotRepeat) << slot;
    }
    EXPECT_EQ(0, StatusOf(number, 1).slotDone);
    // Nothing is left to follow slot 1.
    Tick();
    EXPECT_EQ(kDrop, StatusOf(number).state);
    EXPECT_EQ(1u, (Block(2) >> 16) & 0xFF); // last queued
}

// A slot valid for two ticks, stopped after its first, is started again without a close: the new run's first
// advance keeps it current for its second tick, so it is not finished (done, which hands it back to the
// program) until a tick has moved past it. Each slot's one task writes a register of its own at the newest
// stage, so the board's writes show which slots entered the pipeline at each tick.
TEST_F(VLK4RegSequenceRoadTest, ASlotStoppedWithTicksLeftIsFinishedOnlyOnceTheRunStartedAgainMovedPastIt)
{
    struct Step
    {
        bool startAgain; // before this tick
        std::vector<unsigned int> entered;
        int done; // of the slot valid for two ticks, after this tick
    };
    struct Case
    {
        const char* name;
        unsigned int depth;
        std::vector<int> repeats; // of slots 0, 1, ...
        // Ticks of the case, from 1.
        long long start;
        long long stop;
        long long startAgain;
        unsigned int twoTicks;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Runs at tick 1, stops at 2; takes up its second tick at 3; slot 1 follows at 4.
        {"depth 0",
         0,      // depth
         {2, 1}, // repeats
         1,      // start
         1,      // stop
         1,      // start again
         0,      // the slot valid for two ticks
         {{false, {0}, 0}, {false, {}, 0}, {true, {0}, 0}, {false, {1}, 1}}},
        // Enters at tick 2, the stop flushes it down to stage 0 (ticks 3 and 4) and stops at 5. Filling again
        // from tick 6, it enters again, then moves down and leaves stage 0 at tick 9.
        {"depth 2",
         2,            // depth
         {1, 2, 1, 1}, // repeats
         3,            // start
         4,            // stop
         8,            // start again
         1,            // the slot valid for two ticks
         {{false, {0}, 0},
          {false, {1}, 0},
          {false, {}, 0},
          {false, {}, 0},
          {false, {}, 0},
          {true, {1}, 0},
          {false, {2}, 0},
          {false, {3}, 0},
          {false, {3}, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        unsigned int number = 0;
        const auto slots = static_cast<unsigned int>(c.repeats.size());
        ASSERT_EQ(2, Open(number, slots, 1));
        for (unsigned int slot = 0; slot < slots; slot++)
        {
            std::vector<_VLK4RegSequenceTask> tasks = {
                Task(1, static_cast<int32_t>(c.depth), kReg + slot, 1)};
            ASSERT_EQ(2, WriteTasks(number, slot, tasks));
            ASSERT_EQ(2, Queue(number, slot, c.repeats[slot]));
        }
        ASSERT_EQ(2, Control(number, kDepth, 0, 0, 0, nullptr, 0, 0, 0, c.depth));
        // The times count the clock's ticks, which go on from case to case: the case's tick 1 is base + 1.
        const auto base = static_cast<long long>(mMachine.Device().SequenceClock().Ticks());
        ASSERT_EQ(2, Control(number, kStartTime | kStopTime, base + c.start, base + c.stop));
        unsigned int tick = 0;
        for (const Step& step : c.steps)
        {
            SCOPED_TRACE("tick " + std::to_string(++tick));
            if (step.startAgain)
            {
                ASSERT_EQ(kStop, StatusOf(number).state);
                ASSERT_EQ(2, Control(number, kStartTime | kStopTime, base + c.startAgain, 0));
            }
            Board().StartWriteLog();
            Tick();
            std::vector<unsigned int> entered;
            for (const auto& write : Board().TakeWriteLog())
            {
                if (write.first >= kReg && write.first < kReg + slots)
                {
                    entered.push_back(write.first - kReg);
                }
            }
            EXPECT_EQ(step.entered, entered);
            EXPECT_EQ(step.done, StatusOf(number, c.twoTicks).slotDone);
        }
        ASSERT_EQ(2, Close(number));
    }
}

TEST_F(VLK4RegSequenceRoadTest, OutOfRangeCommandsAreRefusedWithNothingChanged)
{
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number, 4, 1));
    ASSERT_EQ(2, Control(number, kDepth, 0, 0, 0, nullptr, 0, 0, 0, 3));
    ASSERT_EQ(2, Queue(number, 2, 1));
    EXPECT_EQ(-4, Queue(number, 4, 1));
    EXPECT_EQ(-4, Control(number, kFillSlot, 0, 0, 0, nullptr, 0, 4));
    EXPECT_EQ(-4, Control(number, kCurrentSlot, 0, 0, 0, nullptr, 0, 0, 4));
    EXPECT_EQ(-4, Control(number, kDepth, 0, 0, 0, nullptr, 0, 0, 0, 16));
    // A range error does not keep the later commands from applying.
    EXPECT_EQ(-4, Control(number, kDepth | kStartTime, 7, 0, 0, nullptr, 0, 0, 0, 16));
    Tick();
    EXPECT_EQ(0x00010304u, Block(1));       // depth still 3
    EXPECT_EQ(2u, (Block(2) >> 16) & 0xFF); // last queued still 2
    EXPECT_EQ(7u, Block(4));
    EXPECT_EQ(256u, StatusOf(number).fillSlot);
    // Task commands need a slot in range and an array.
    std::vector<_VLK4RegSequenceTask> tasks(1);
    EXPECT_EQ(-2, Control(number, kWrite, 0, 0, 4, tasks.data()));
    EXPECT_EQ(-2, Control(number, kWrite, 0, 0, 0, nullptr));
}

TEST_F(VLK4RegSequenceRoadTest, AFailingRegisterAccessSkipsTheRestOfTheStageAndIsLoggedOncePerTick)
{
    unsigned int number = 0;
    ASSERT_EQ(2, Open(number, 1, 4));
    std::vector<_VLK4RegSequenceTask> tasks = {
        Task(1, 0, kReg, 0x11),
        Task(1, 0, kNoRegister, 0x22),
        Task(1, 0, kReg + 1, 0x33),
        Task(1, -1, kNoRegister, 0x44),
    };
    ASSERT_EQ(2, WriteTasks(number, 0, tasks));
    ASSERT_EQ(2, Queue(number, 0, 2));
    ASSERT_EQ(2, Control(number, kStartTime, 1));
    ::testing::internal::CaptureStderr();
    Tick();
    Tick();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(0x11u, Board().Peek(kReg));
    EXPECT_EQ(0u, Board().Peek(kReg + 1));
    EXPECT_EQ(kRun, StatusOf(number).state);
    // Two ticks, two failures in the second: one line each.
    size_t lines = 0;
    for (size_t at = log.find("sequence 1 slot 0"); at != std::string::npos;
         at = log.find("sequence 1 slot 0", at + 1))
    {
        lines++;
    }
    EXPECT_EQ(2u, lines) << log;
    EXPECT_NE(std::string::npos, log.find("0x7ffffff0")) << log;
}

// The clock in real time: a task set replaced while the sequence runs is never executed half old, half
// new. Each set writes one value to two registers; when the second is written the first must hold it.
class VLK4RegSequenceRealTimeTest : public ::testing::Test
{
protected:
    VLK4RegSequenceRealTimeTest()
    {
        IOCatalogue::addDrivers(&cVLK4MacDriverBundle);
        mMachine = std::make_unique<SimMachine>(SimDeviceList::Parse("TrivakUltra:rate=24"), false);
        IORegistry::SetCurrent(mMachine->Registry());
    }

    ~VLK4RegSequenceRealTimeTest() override
    {
        mMachine.reset();
        IORegistry::SetCurrent(nullptr);
    }

    std::unique_ptr<SimMachine> mMachine;
};

TEST_F(VLK4RegSequenceRealTimeTest, TheTickerPeriodFollowsTheRate)
{
    SimSequenceClock& clock = mMachine->Device(0).SequenceClock();
    EXPECT_EQ(1u, clock.PeriodNumerator());
    EXPECT_EQ(24u, clock.PeriodDenominator());
    clock.SetRate(24000, 1001);
    EXPECT_EQ(1001u, clock.PeriodNumerator());
    EXPECT_EQ(24000u, clock.PeriodDenominator());
    // A manual tick is for manual clocks only.
    EXPECT_FALSE(clock.Tick());
}

TEST_F(VLK4RegSequenceRealTimeTest, ATaskSetReplacedWhileTheClockRunsIsNeverHalfOldHalfNew)
{
    SimPCIFunction& board = mMachine->Device(0);
    std::atomic<uint64_t> pairs{0};
    std::atomic<uint64_t> torn{0};
    board.Registers().SetWriteHook(kReg + 1, 1,
                                   [&](uint32_t reg, uint32_t value)
                                   {
                                       if (board.Registers().Peek(kReg) != value)
                                       {
                                           torn++;
                                       }
                                       board.Registers().Poke(reg, value);
                                       pairs++;
                                   });
    // Fast, so that many ticks meet many replacements.
    board.SequenceClock().SetRate(500, 1);

    io_iterator_t iterator = 0;
    ASSERT_EQ(KERN_SUCCESS,
              IOServiceGetMatchingServices(MACH_PORT_NULL, IOServiceMatching("com_ekv_vlk4_pci"), &iterator));
    const io_service_t service = IOIteratorNext(iterator);
    IOObjectRelease(iterator);
    ASSERT_NE(0u, service);
    DeviceInformationType info;
    info.name = "TrivakUltra";
    info.instance = 0;
    info.service = service;
    VLK4LocalIO transport;
    VLK4LocalMessage message;
    ASSERT_EQ(2, transport.Initialize(info));
    ASSERT_EQ(2, transport.Open());
    ASSERT_EQ(2, message.Initialize(&transport));

    unsigned int number = 0;
    ASSERT_EQ(2, message.RegisterSequenceInit(&number, kVideoOutput, 1, 64, 32, kOpen));
    // Many tasks between the pair, so that a copy in progress would be seen half done.
    std::vector<_VLK4RegSequenceTask> tasks(64);
    auto fill = [&](uint32_t value)
    {
        tasks.front() = Task(1, 0, kReg, value);
        for (size_t i = 1; i + 1 < tasks.size(); i++)
        {
            tasks[i] = Task(2, 0, kReg + 2, 0);
        }
        tasks.back() = Task(1, 0, kReg + 1, value);
    };
    fill(1);
    ASSERT_EQ(2, message.RegisterSequenceControl(&number, 0, 0, 0, tasks.data(), 0, 0, 0, 0, kWrite));
    ASSERT_EQ(
        2, message.RegisterSequenceControl(&number, 0, 0, 0, nullptr, 1000000000, 0, 0, 0, kQueue | kRepeat));
    ASSERT_EQ(2, message.RegisterSequenceControl(&number, -1, 0, 0, nullptr, 0, 0, 0, 0, kStartTime));

    // Replacements go on until enough ticks met them; the bound only keeps a broken clock from hanging.
    uint32_t value = 1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((pairs.load() < 300 || value < 300) && std::chrono::steady_clock::now() < giveUp)
    {
        fill(++value);
        ASSERT_EQ(2, message.RegisterSequenceControl(&number, 0, 0, 0, tasks.data(), 0, 0, 0, 0, kWrite));
    }
    EXPECT_GE(pairs.load(), 300u);
    EXPECT_EQ(0u, torn.load());
    EXPECT_EQ(2, message.RegisterSequenceInit(&number, 0, 0, 0, 0, kClose));
    transport.Close();
    IOObjectRelease(service);
}

} // namespace
