#include "ekvsse/common/SSEDispatch.h"

#include "ekvstuff/system/EKVThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

TEST(SSEDispatch, EveryIterationRunsOnce)
{
    for (size_t iterations : {size_t{0}, size_t{1}, size_t{2}, size_t{1000}})
    {
        std::vector<std::atomic<int>> runs(iterations);
        SSE_DispatchApply(iterations, &runs,
                          [](void* context, size_t index)
                          { ++(*static_cast<std::vector<std::atomic<int>>*>(context))[index]; });
        for (size_t i = 0; i < iterations; ++i)
        {
            EXPECT_EQ(runs[i].load(), 1) << iterations << " " << i;
        }
    }
}

// Set in the process the check below runs itself in.
constexpr const char* kFreshProcess = "SSE_DISPATCH_FRESH_PROCESS";

struct Seen
{
    std::mutex lock;
    // Policy and nice value of each thread that ran a row, by its kernel id.
    std::map<pid_t, std::pair<int, int>> threads;
};

void RecordThread(void* context, size_t)
{
    auto* seen = static_cast<Seen*>(context);
    const auto tid = static_cast<pid_t>(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    const int policy = sched_getscheduler(0);
    {
        std::lock_guard<std::mutex> hold(seen->lock);
        seen->threads[tid] = {policy, nice};
    }
    // Long enough a row that the pool's workers take part.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// The pool's workers come into being when a thread first asks for them, and inherit that thread's
// scheduling: a thread raised for a recording (a real-time rank, or nice -10) must not hand its raise down
// to them. Only a process whose pool does not yet exist shows it, so the check runs in a process of its
// own, started from this test binary; it checks what the machine grants (as an ordinary user perhaps no
// raise at all, and then nothing could be handed down).
TEST(SSEDispatch, WorkersStartedByARaisedThreadRunAtTheProcessPriority)
{
    if (std::getenv(kFreshProcess) != nullptr)
    {
        Seen seen;
        pid_t raisedThread = 0;
        bool raised = false;
        std::thread(
            [&]
            {
                raisedThread = static_cast<pid_t>(syscall(SYS_gettid));
                raised = EKVThread::SetCurrentThreadRealtime(5) == EKV_STATUS_SUCCESS ||
                         EKVThread::SetCurrentThreadPriority(1) == EKV_STATUS_SUCCESS;
                SSE_DispatchApply(4000, &seen, RecordThread);
            })
            .join();
        errno = 0;
        const int processNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
        const int processPolicy = sched_getscheduler(getpid());
        std::lock_guard<std::mutex> hold(seen.lock);
        for (const auto& [tid, scheduling] : seen.threads)
        {
            if (tid == raisedThread)
            {
                continue;
            }
            EXPECT_EQ(scheduling.first, processPolicy)
                << "worker " << tid << (raised ? " (raised caller)" : "");
            EXPECT_EQ(scheduling.second, processNice)
                << "worker " << tid << (raised ? " (raised caller)" : "");
        }
        return;
    }
    const std::string filter =
        "--gtest_filter=" + std::string(testing::UnitTest::GetInstance()->current_test_suite()->name()) +
        "." + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        environment.emplace_back(*entry);
    }
    environment.push_back(std::string(kFreshProcess) + "=1");
    std::vector<char*> envp;
    for (std::string& entry : environment)
    {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filterArgument = filter;
    char* const argv[] = {program.data(), filterArgument.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check in a process of its own failed: see its output above";
}

} // namespace
