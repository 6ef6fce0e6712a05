#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVProcess.h"
#include "ekvstuff/system/EKVThread.h"
#include "ekvstuff/system/EKVTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <sched.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace
{
struct RunState
{
    std::atomic<int> runs{0};
    std::atomic<bool> sawTerminate{false};
    std::atomic<int> lingerMs{0};
    std::atomic<pid_t> tid{0};
};

EKVStatus PollUntilTerminate(EKVThread* thread, void* context)
{
    auto* state = static_cast<RunState*>(context);
    ++state->runs;
    state->tid = static_cast<pid_t>(syscall(SYS_gettid));
    while (!thread->Terminate())
    {
        EKVTime::Sleep(1);
    }
    state->sawTerminate = true;
    EKVTime::Sleep(state->lingerMs);
    return EKV_STATUS_SUCCESS;
}

// Raises itself to a real-time rank before it tells its id, then polls as PollUntilTerminate does.
EKVStatus RaiseToRealtimeThenPoll(EKVThread* thread, void* context)
{
    EKVThread::SetCurrentThreadRealtime(7);
    return PollUntilTerminate(thread, context);
}

EKVStatus Throws(EKVThread*, void*)
{
    throw std::runtime_error("thread body failed");
}

// Sleeps until cancelled; the guard's destructor shows that the cancellation unwound the body. It sleeps
// in the C library's clock_nanosleep itself: a cancellation that unwinds instrumented frames leaves their
// stack poisoned for the address sanitizer, and one that unwinds an intercepted call leaves the thread
// sanitizer's bookkeeping of that call open; neither sanitizer intercepts this call.
struct SleeperState
{
    EKVEvent inside;
    std::atomic<bool> unwound{false};
    std::atomic<bool> returned{false};
};

EKVStatus SleepsForever(EKVThread*, void* context)
{
    auto* state = static_cast<SleeperState*>(context);
    struct Guard
    {
        SleeperState* state;
        ~Guard() { state->unwound = true; }
    } guard{state};
    state->inside.Signal();
    const timespec second{1, 0};
    for (;;)
    {
        clock_nanosleep(CLOCK_MONOTONIC, 0, &second, nullptr);
    }
    state->returned = true;
    return EKV_STATUS_SUCCESS;
}

class CountingThread : public EKVThread
{
public:
    std::atomic<int> loops{0};
    std::atomic<bool> flushed{false};
    EKVStatus initResult = EKV_STATUS_SUCCESS;

    EKVStatus ThreadInit() override { return initResult; }
    bool ThreadLoop() override
    {
        ++loops;
        EKVTime::Sleep(1);
        return loops < 5;
    }
    EKVStatus ThreadFlush() override
    {
        flushed = true;
        return EKV_STATUS_SUCCESS;
    }
};

int64_t MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST(EKVThread, StopOfNeverStartedThreadReturnsAtOnce)
{
    EKVThread thread;
    EXPECT_EQ(thread.Stop(1000), EKV_STATUS_SUCCESS);
    EXPECT_FALSE(thread.Active());
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_FALSE(thread.Terminate());
}

TEST(EKVThread, AttachedFunctionRunsUntilStopAndCanRunAgain)
{
    RunState state;
    EKVThread thread;
    thread.Attach(PollUntilTerminate, &state);
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    EXPECT_TRUE(thread.Active());
    EXPECT_EQ(thread.Start(), EKV_STATUS_SUCCESS) << "a running thread is not started twice";
    EXPECT_EQ(thread.Stop(1000), EKV_STATUS_SUCCESS);
    EXPECT_TRUE(state.sawTerminate);
    EXPECT_FALSE(thread.Active());
    EXPECT_EQ(state.runs, 1);

    state.sawTerminate = false;
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(1000), EKV_STATUS_SUCCESS);
    EXPECT_EQ(state.runs, 2);
}

TEST(EKVThread, StopThatOutlastsItsTimeReportsFailureButStillJoins)
{
    RunState state;
    state.lingerMs = 300;
    EKVThread thread;
    thread.Attach(PollUntilTerminate, &state);
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(thread.Stop(50), EKV_STATUS_FAILED);
    EXPECT_GE(MillisecondsSince(start), 290) << "Stop returns only after the function ended";
    EXPECT_FALSE(thread.Active());
    EXPECT_EQ(thread.Stop(50), EKV_STATUS_SUCCESS) << "nothing left to stop";
}

TEST(EKVThread, ThrowingFunctionIsCaughtAndStopSucceeds)
{
    EKVThread thread;
    thread.Attach(Throws, nullptr);
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(2000), EKV_STATUS_SUCCESS);
}

TEST(EKVThread, KillOfSleepingThreadEndsOnlyThatThreadAndStopJoinsIt)
{
    SleeperState state;
    EKVThread thread;
    thread.Attach(SleepsForever, &state);
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    ASSERT_EQ(state.inside.WaitForSignal(0xFFFFFFFFu), EKV_STATUS_SUCCESS);
    EXPECT_EQ(thread.Kill(0), EKV_STATUS_SUCCESS);
    // The thread announces its end while it unwinds, so Stop needs none of its time limit; were the
    // notice missing, Stop would run out its minute and fail.
    EXPECT_EQ(thread.Stop(60000), EKV_STATUS_SUCCESS);
    EXPECT_TRUE(state.unwound);
    EXPECT_FALSE(state.returned);
    EXPECT_FALSE(thread.Active());
    EXPECT_EQ(thread.Kill(0), EKV_STATUS_SUCCESS) << "nothing left to cancel";
    // The object stays usable: the same body runs again and is killed again.
    state.inside.Clear();
    state.unwound = false;
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    ASSERT_EQ(state.inside.WaitForSignal(0xFFFFFFFFu), EKV_STATUS_SUCCESS);
    EXPECT_EQ(thread.Kill(0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(60000), EKV_STATUS_SUCCESS);
    EXPECT_TRUE(state.unwound);
}

TEST(EKVThread, DefaultRunLoopsUntilLoopSaysStopThenFlushes)
{
    CountingThread thread;
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    for (int i = 0; i < 2000 && !thread.flushed; ++i)
    {
        EKVTime::Sleep(1);
    }
    EXPECT_EQ(thread.Stop(1000), EKV_STATUS_SUCCESS);
    EXPECT_EQ(thread.loops, 5);
    EXPECT_TRUE(thread.flushed);

    CountingThread refusing;
    refusing.initResult = 0;
    ASSERT_EQ(refusing.Start(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(refusing.Stop(1000), EKV_STATUS_SUCCESS);
    EXPECT_EQ(refusing.loops, 0);
    EXPECT_FALSE(refusing.flushed);
}

TEST(EKVThread, PriorityRangeAndNullOutput)
{
    EKVThread thread;
    EKVThreadPriority priority = 0;
    EXPECT_EQ(thread.GetPriority(&priority), EKV_STATUS_SUCCESS);
    EXPECT_EQ(priority, 2);
    for (EKVThreadPriority bad : {0, 6, -1})
    {
        EXPECT_EQ(thread.SetPriority(bad), EKV_STATUS_OUT_OF_RANGE) << bad;
    }
    thread.GetPriority(&priority);
    EXPECT_EQ(priority, 2) << "a refused priority keeps the old one";
    EXPECT_EQ(thread.GetPriority(nullptr), EKV_STATUS_NOT_OPEN);
    EXPECT_EQ(thread.SetThreadName("worker"), EKV_STATUS_FAILED);
}

TEST(EKVThread, PrioritySetBeforeStartIsAppliedByStart)
{
    RunState state;
    EKVThread thread;
    thread.Attach(PollUntilTerminate, &state);
    ASSERT_EQ(thread.SetPriority(4), EKV_STATUS_SUCCESS);
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    while (state.tid == 0)
    {
        EKVTime::Sleep(1);
    }
    // Lowering a priority needs no privilege, so the value is applied everywhere.
    errno = 0;
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(state.tid.load())), 19);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(thread.Stop(1000), EKV_STATUS_SUCCESS);
}

TEST(EKVThread, RefusedPriorityDoesNotFailStartOfRunningThread)
{
    // Priority 1 asks for a higher priority than normal, which an unprivileged process is refused;
    // the thread must run either way.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (geteuid() == 0)
        {
            // Drop the privilege to raise priorities, as an ordinary user has none.
            if (setgid(65534) != 0 || setuid(65534) != 0)
            {
                _exit(3);
            }
        }
        RunState state;
        EKVThread thread;
        thread.Attach(PollUntilTerminate, &state);
        if (thread.SetPriority(1) != EKV_STATUS_SUCCESS)
        {
            _exit(4);
        }
        if (thread.Start() != EKV_STATUS_SUCCESS || !thread.Active())
        {
            _exit(5);
        }
        _exit(thread.Stop(1000) == EKV_STATUS_SUCCESS && state.runs == 1 ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// What SetCurrentThreadPriority gives a new thread of this process, and the thread's nice value after it.
std::pair<EKVStatus, int> CurrentThreadPriority(EKVThreadPriority priority)
{
    std::pair<EKVStatus, int> result{0, 0};
    std::thread thread(
        [&]
        {
            result.first = EKVThread::SetCurrentThreadPriority(priority);
            errno = 0;
            result.second = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        });
    thread.join();
    return result;
}

bool IsRealtime(int policy)
{
    return policy == SCHED_RR || policy == SCHED_FIFO;
}

// Whether the system lets a thread of this process raise its nice value to -10, asked of it directly.
bool NiceRaiseGranted()
{
    bool granted = false;
    std::thread(
        [&]
        {
            const auto tid = static_cast<id_t>(syscall(SYS_gettid));
            granted = setpriority(PRIO_PROCESS, tid, -10) == 0;
        })
        .join();
    return granted;
}

// The calling thread's policy, rank and nice value, as the system reports them.
struct Scheduling
{
    int policy;
    int rank;
    int nice;
};

Scheduling CurrentScheduling()
{
    sched_param parameters{};
    const int policy = sched_getscheduler(0);
    sched_getparam(0, &parameters);
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    return Scheduling{policy, parameters.sched_priority, nice};
}

TEST(EKVThread, CurrentThreadPriorityTakesTheTablesValueForThatThreadAlone)
{
    // The raise is checked against what the system grants this user: as root or with the scheduling
    // capability or a nice limit it is taken, otherwise refused with the thread unchanged. Under a
    // real-time policy the process was started with, the thread already runs ahead of any nice value.
    const bool realtime = IsRealtime(sched_getscheduler(0));
    const bool granted = NiceRaiseGranted();
    struct Case
    {
        EKVThreadPriority priority;
        EKVStatus status;
        int nice;
    };
    const Case raise = realtime ? Case{1, 2, 0} : granted ? Case{1, 2, -10} : Case{1, -2, 0};
    const Case cases[] = {raise, {2, 2, 0}, {3, 2, 10}, {4, 2, 19}, {5, 2, 5}, {0, -4, 0}, {6, -4, 0}};
    for (const Case& c : cases)
    {
        const auto [status, nice] = CurrentThreadPriority(c.priority);
        EXPECT_EQ(status, c.status) << c.priority;
        EXPECT_EQ(nice, c.nice) << c.priority;
    }
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))), 0)
        << "the calling thread keeps its own";
}

TEST(EKVThread, CurrentThreadPriorityRaiseRefusedToAnOrdinaryUser)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A program started under the normal policy: one under a real-time policy has nothing to raise.
        sched_param normal{};
        if (sched_setscheduler(0, SCHED_OTHER, &normal) != 0)
        {
            _exit(2);
        }
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        {
            _exit(3);
        }
        // An ordinary user whose session grants a nice limit may raise: then the raise is taken.
        const bool granted = NiceRaiseGranted();
        const auto raised = CurrentThreadPriority(1);
        const auto lowered = CurrentThreadPriority(3);
        const std::pair<EKVStatus, int> expected =
            granted ? std::pair<EKVStatus, int>{2, -10} : std::pair<EKVStatus, int>{-2, 0};
        _exit(raised == expected && lowered == std::pair<EKVStatus, int>{2, 10} ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Under a real-time policy the table's values, which are nice values, are no real-time ranks: the raise
// and the default leave the thread at its rank, and a priority below the default puts it under the
// normal policy at its nice value. Checked where the system grants this user a real-time rank.
TEST(EKVThread, UnderARealtimePolicyTheRaiseKeepsTheRankAndALowerPriorityLeavesIt)
{
    Scheduling outcome[5] = {};
    EKVStatus statuses[5] = {};
    EKVStatus threadStatus = 0;
    Scheduling threadOutcome{};
    bool realtime = false;
    bool refusedUnchanged = false;
    std::thread(
        [&]
        {
            const Scheduling before = CurrentScheduling();
            realtime = EKVThread::SetCurrentThreadRealtime(7) == EKV_STATUS_SUCCESS;
            if (!realtime)
            {
                const Scheduling after = CurrentScheduling();
                refusedUnchanged = after.policy == before.policy && after.rank == before.rank &&
                                   after.nice == before.nice;
                return;
            }
            const Scheduling rank = CurrentScheduling();
            // In the order that only ever raises the nice value, which any thread may do.
            for (EKVThreadPriority priority : {1, 2, 5, 3, 4})
            {
                const int nice = CurrentScheduling().nice;
                ASSERT_EQ(EKVThread::SetCurrentThreadScheduling({rank.policy, rank.rank, nice}),
                          EKV_STATUS_SUCCESS);
                statuses[priority - 1] = EKVThread::SetCurrentThreadPriority(priority);
                outcome[priority - 1] = CurrentScheduling();
            }
            const int nice = CurrentScheduling().nice;
            ASSERT_EQ(EKVThread::SetCurrentThreadScheduling({rank.policy, rank.rank, nice}),
                      EKV_STATUS_SUCCESS);
            // A thread's own priority follows the same rule once the thread runs at a real-time rank.
            RunState state;
            EKVThread thread;
            thread.Attach(RaiseToRealtimeThenPoll, &state);
            if (thread.Start() != EKV_STATUS_SUCCESS)
            {
                return;
            }
            while (state.tid == 0)
            {
                EKVTime::Sleep(1);
            }
            threadStatus = thread.SetPriority(1);
            sched_param parameters{};
            threadOutcome.policy = sched_getscheduler(state.tid);
            sched_getparam(state.tid, &parameters);
            threadOutcome.rank = parameters.sched_priority;
            thread.Stop(1000);
        })
        .join();
    if (!realtime)
    {
        // This user is granted no real-time rank: the refusal leaves the thread as it was.
        EXPECT_TRUE(refusedUnchanged);
        return;
    }
    const bool startedRealtime = IsRealtime(sched_getscheduler(0));
    for (EKVThreadPriority priority = 1; priority <= 2; ++priority)
    {
        EXPECT_EQ(statuses[priority - 1], EKV_STATUS_SUCCESS) << priority;
        EXPECT_TRUE(IsRealtime(outcome[priority - 1].policy)) << priority;
        if (!startedRealtime)
        {
            EXPECT_EQ(outcome[priority - 1].rank, 7) << priority;
        }
    }
    const int nices[] = {10, 19, 5};
    for (EKVThreadPriority priority = 3; priority <= 5; ++priority)
    {
        EXPECT_EQ(statuses[priority - 1], EKV_STATUS_SUCCESS) << priority;
        EXPECT_EQ(outcome[priority - 1].policy, SCHED_OTHER) << priority;
        EXPECT_EQ(outcome[priority - 1].nice, nices[priority - 3]) << priority;
    }
    EXPECT_EQ(threadStatus, EKV_STATUS_SUCCESS);
    EXPECT_TRUE(IsRealtime(threadOutcome.policy));
}

// A thread started by a thread raised for a while (to a real-time rank, or to nice -10) starts from the
// process's own scheduling and takes its own priority: it keeps nothing of its creator's raise. Checked
// with what the system grants this user.
TEST(EKVThread, AThreadStartedByARaisedThreadKeepsNothingOfTheRaise)
{
    const Scheduling process = CurrentScheduling();
    for (bool realtime : {true, false})
    {
        bool raised = false;
        Scheduling started{};
        std::thread(
            [&]
            {
                raised = realtime ? EKVThread::SetCurrentThreadRealtime(6) == EKV_STATUS_SUCCESS
                                  : EKVThread::SetCurrentThreadPriority(1) == EKV_STATUS_SUCCESS;
                RunState state;
                EKVThread thread;
                thread.Attach(PollUntilTerminate, &state);
                ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
                while (state.tid == 0)
                {
                    EKVTime::Sleep(1);
                }
                sched_param parameters{};
                started.policy = sched_getscheduler(state.tid);
                sched_getparam(state.tid, &parameters);
                started.rank = parameters.sched_priority;
                errno = 0;
                started.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(state.tid.load()));
                thread.Stop(1000);
            })
            .join();
        SCOPED_TRACE(realtime ? "a real-time rank" : "nice -10");
        if (IsRealtime(process.policy))
        {
            // The program itself runs at a real-time rank, which its threads keep.
            EXPECT_TRUE(IsRealtime(started.policy));
            EXPECT_LE(started.rank, process.rank);
            continue;
        }
        EXPECT_EQ(started.policy, process.policy) << (raised ? "raised creator" : "creator not raised");
        EXPECT_GE(started.nice, 0) << (raised ? "raised creator" : "creator not raised");
    }
}

// A thread handed a raised priority at its creation lowers itself to the process's own scheduling, and a
// thread below it stays there: the call never raises.
TEST(EKVThread, KeepingAThreadAtTheProcessPriorityOnlyEverLowersIt)
{
    const Scheduling process = CurrentScheduling();
    struct Outcome
    {
        bool raised = false;
        EKVStatus status = 0;
        Scheduling after{};
    };
    const auto run = [](const std::function<bool()>& prepare)
    {
        Outcome outcome;
        std::thread(
            [&]
            {
                outcome.raised = prepare();
                outcome.status = EKVThread::KeepCurrentThreadAtProcessPriority();
                outcome.after = CurrentScheduling();
            })
            .join();
        return outcome;
    };
    const Outcome realtime = run([] { return EKVThread::SetCurrentThreadRealtime(3) == EKV_STATUS_SUCCESS; });
    const Outcome nice = run([] { return EKVThread::SetCurrentThreadPriority(1) == EKV_STATUS_SUCCESS; });
    const Outcome lower = run([] { return EKVThread::SetCurrentThreadPriority(3) == EKV_STATUS_SUCCESS; });
    for (const Outcome* raised : {&realtime, &nice})
    {
        EXPECT_EQ(raised->status, EKV_STATUS_SUCCESS);
        if (IsRealtime(process.policy))
        {
            // The process itself runs at a real-time rank: the thread keeps no more than that.
            EXPECT_LE(raised->after.rank, process.rank);
        }
        else
        {
            EXPECT_EQ(raised->after.policy, process.policy);
            EXPECT_EQ(raised->after.nice, process.nice);
        }
    }
    ASSERT_TRUE(lower.raised);
    EXPECT_EQ(lower.status, EKV_STATUS_SUCCESS);
    if (!IsRealtime(process.policy))
    {
        EXPECT_EQ(lower.after.policy, SCHED_OTHER);
        EXPECT_EQ(lower.after.nice, 10);
    }
}

TEST(EKVThread, IsCurrentThreadInsideTheThread)
{
    struct Context
    {
        EKVThread* thread;
        std::atomic<int> answer{-1};
    } context;
    EKVThread thread;
    context.thread = &thread;
    thread.Attach(
        [](EKVThread* self, void* raw) -> EKVStatus {
            auto* c = static_cast<Context*>(raw);
            c->answer = self->IsCurrentThread() ? 1 : 0;
            while (!self->Terminate())
            {
                EKVTime::Sleep(1);
            }
            return EKV_STATUS_SUCCESS;
        },
        &context);
    ASSERT_EQ(thread.Start(), EKV_STATUS_SUCCESS);
    EXPECT_FALSE(thread.IsCurrentThread());
    thread.Stop(1000);
    EXPECT_EQ(context.answer, 1);
}

TEST(EKVProcess, PidAndExistence)
{
    EKVProcess process;
    EXPECT_EQ(process.GetPid(), static_cast<uint64_t>(getpid()));
    EXPECT_TRUE(process.IsValid(process.GetPid()));
    EXPECT_FALSE(process.IsValid(0)) << "0 names the process group, not a process";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(process.IsValid(static_cast<uint64_t>(child)));
    EXPECT_FALSE(process.Activate(process.GetPid()));
    EXPECT_FALSE(process.Activate("skirvandel"));
}
