#include "platform/iokit/kernel/KernelThread.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/RealtimeScheduling.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

struct _IOKernelThread
{
    std::atomic<int> references{2}; // the creator's and the running thread's
    std::mutex state;
    std::condition_variable finished;
    bool done = false;
    std::thread::id id;
    pthread_t native{};
    // A thread described for the policy call only (a work loop's): it has no continuation to end.
    bool described = false;
};

namespace
{
void Release(thread_t thread)
{
    if (thread->references.fetch_sub(1) == 1)
    {
        delete thread;
    }
}
} // namespace

kern_return_t kernel_thread_start(thread_continue_t continuation, void* parameter, thread_t* newThread)
{
    if (continuation == nullptr || newThread == nullptr)
    {
        return KERN_INVALID_ARGUMENT;
    }
    auto* thread = new (std::nothrow) _IOKernelThread;
    if (thread == nullptr)
    {
        return KERN_RESOURCE_SHORTAGE;
    }
    try
    {
        std::thread body(
            [thread, continuation, parameter]
            {
                continuation(parameter, THREAD_AWAKENED);
                {
                    std::lock_guard<std::mutex> guard(thread->state);
                    thread->done = true;
                }
                thread->finished.notify_all();
                Release(thread);
            });
        thread->id = body.get_id();
        thread->native = body.native_handle();
        body.detach();
    }
    catch (const std::system_error&)
    {
        delete thread;
        return KERN_RESOURCE_SHORTAGE;
    }
    *newThread = thread;
    return KERN_SUCCESS;
}

void thread_deallocate(thread_t thread)
{
    if (thread != nullptr)
    {
        Release(thread);
    }
}

thread_t KernelThreadDescribe(pthread_t native)
{
    auto* thread = new (std::nothrow) _IOKernelThread;
    if (thread != nullptr)
    {
        thread->references = 1;
        thread->native = native;
        thread->described = true;
    }
    return thread;
}

kern_return_t thread_terminate(thread_t thread)
{
    if (thread == nullptr || thread->described || thread->id == std::this_thread::get_id())
    {
        return KERN_INVALID_ARGUMENT;
    }
    std::unique_lock<std::mutex> guard(thread->state);
    thread->finished.wait(guard, [thread] { return thread->done; });
    return KERN_SUCCESS;
}

const task_t kernel_task = IORegistry::ProcessTask();

task_t current_task()
{
    // A thread handling a connection's call works for that connection's task; any other thread for
    // the process itself.
    task_t calling = IORegistry::CallingTask();
    return calling != nullptr ? calling : IORegistry::ProcessTask();
}

kern_return_t thread_policy_set(thread_t thread, thread_policy_flavor_t flavor, thread_policy_t policy,
                                mach_msg_type_number_t count)
{
    if (thread == nullptr || policy == nullptr)
    {
        return KERN_INVALID_ARGUMENT;
    }
    if (flavor != THREAD_TIME_CONSTRAINT_POLICY || count < THREAD_TIME_CONSTRAINT_POLICY_COUNT)
    {
        return KERN_INVALID_ARGUMENT;
    }
    // The thread runs at real-time priority where Linux grants it; where it refuses, the request is
    // accepted and has no effect, as where the system refuses real-time scheduling.
    std::lock_guard<std::mutex> guard(thread->state);
    if (!thread->done)
    {
        RequestRealtimeScheduling(thread->native, RealtimeRank::WorkLoop);
    }
    return KERN_SUCCESS;
}
