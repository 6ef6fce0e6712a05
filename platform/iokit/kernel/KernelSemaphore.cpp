/*
 * A counting semaphore built from a mutex, one condition variable and a queue of waiters. A signal
 * either hands its count straight to the oldest waiter or, with nobody waiting, adds it to the
 * count.
 */
#include "platform/iokit/kernel/KernelSemaphore.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <new>

struct _semaphore
{
    struct Waiter
    {
        bool granted;
    };

    std::mutex state;
    std::condition_variable grants;
    int count = 0;
    std::list<Waiter*> waiters; // oldest first
};

namespace
{
// Takes one count. A count goes to the oldest waiter first, so a newcomer never overtakes.
kern_return_t Wait(semaphore_t semaphore, const std::chrono::steady_clock::time_point* until)
{
    if (semaphore == nullptr)
    {
        return KERN_INVALID_ARGUMENT;
    }
    std::unique_lock<std::mutex> guard(semaphore->state);
    if (semaphore->count > 0 && semaphore->waiters.empty())
    {
        semaphore->count--;
        return KERN_SUCCESS;
    }
    // The record lives on the waiter's stack, so it must be off the list before this function
    // returns: the signaller takes it off with a grant, the waiter itself after a timeout.
    _semaphore::Waiter waiter{false};
    semaphore->waiters.push_back(&waiter);
    if (until == nullptr)
    {
        semaphore->grants.wait(guard, [&waiter] { return waiter.granted; });
    }
    else
    {
        semaphore->grants.wait_until(guard, *until, [&waiter] { return waiter.granted; });
    }
    // The grant decides, not the clock: a waiter granted just as its time runs out still succeeds,
    // so the count is not lost.
    if (waiter.granted)
    {
        return KERN_SUCCESS;
    }
    semaphore->waiters.remove(&waiter);
    return KERN_OPERATION_TIMED_OUT;
}
} // namespace

kern_return_t semaphore_create(task_t task, semaphore_t* semaphore, int policy, int value)
{
    if (task == nullptr || semaphore == nullptr || value < 0)
    {
        return KERN_INVALID_ARGUMENT;
    }
    *semaphore = new (std::nothrow) _semaphore;
    if (*semaphore == nullptr)
    {
        return KERN_RESOURCE_SHORTAGE;
    }
    (*semaphore)->count = value;
    return KERN_SUCCESS;
}

kern_return_t semaphore_destroy(task_t task, semaphore_t semaphore)
{
    if (task == nullptr || semaphore == nullptr)
    {
        return KERN_INVALID_ARGUMENT;
    }
    delete semaphore;
    return KERN_SUCCESS;
}

kern_return_t semaphore_signal(semaphore_t semaphore)
{
    if (semaphore == nullptr)
    {
        return KERN_INVALID_ARGUMENT;
    }
    std::lock_guard<std::mutex> guard(semaphore->state);
    if (semaphore->waiters.empty())
    {
        semaphore->count++;
        return KERN_SUCCESS;
    }
    // The count is left alone because this signal now belongs to the waiter.
    semaphore->waiters.front()->granted = true;
    semaphore->waiters.pop_front();
    // All waiters share one condition variable, so waking just one could pick a thread without the
    // grant, which would sleep again.
    semaphore->grants.notify_all();
    return KERN_SUCCESS;
}

kern_return_t semaphore_wait(semaphore_t semaphore)
{
    return Wait(semaphore, nullptr);
}

kern_return_t semaphore_timedwait(semaphore_t semaphore, mach_timespec_t waitTime)
{
    if (waitTime.tv_nsec < 0 || waitTime.tv_nsec >= 1000000000)
    {
        return KERN_INVALID_ARGUMENT;
    }
    // Fixing the deadline once keeps early wake-ups from lengthening the wait. A zero time takes
    // an available count or times out at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(waitTime.tv_sec) +
                       std::chrono::nanoseconds(waitTime.tv_nsec);
    return Wait(semaphore, &until);
}
