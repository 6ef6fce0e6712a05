#pragma once

// Kernel counting semaphores.

#include "platform/iokit/kernel/IOKernelTypes.h"

typedef struct _semaphore* semaphore_t;

// A relative wait time.
struct mach_timespec
{
    unsigned int tv_sec;
    int tv_nsec;
};
typedef struct mach_timespec mach_timespec_t;

// Waiters are served in the order they came.
constexpr int SYNC_POLICY_FIFO = 0;

kern_return_t semaphore_create(task_t task, semaphore_t* semaphore, int policy, int value);
// The semaphore must have no waiters left.
kern_return_t semaphore_destroy(task_t task, semaphore_t semaphore);
kern_return_t semaphore_signal(semaphore_t semaphore);
kern_return_t semaphore_wait(semaphore_t semaphore);
// KERN_SUCCESS, or KERN_OPERATION_TIMED_OUT when the time passed first.
kern_return_t semaphore_timedwait(semaphore_t semaphore, mach_timespec_t waitTime);
