#include "platform/iokit/kernel/KernelThread.h"

#include "platform/iokit/IORegistry.h"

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

kern_return_t thread_terminate(thread_t thread)
{
    if (thread == nullptr || thread->id == std::this_thread::get_id())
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
    // Accepted and left at normal priority: a real-time thread of the stand-in could starve the
    // machine it shares with everything else.
    return KERN_SUCCESS;
}
