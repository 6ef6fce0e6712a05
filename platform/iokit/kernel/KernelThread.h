#pragma once

// Kernel threads, and the task on whose behalf the kernel runs.

#include "platform/iokit/kernel/IOKernelTypes.h"

#include <pthread.h>

typedef struct _IOKernelThread* thread_t;
typedef void (*thread_continue_t)(void* parameter, wait_result_t result);

// Starts a thread that runs the continuation with the parameter. The caller receives a reference to
// the thread, which it gives back with thread_deallocate.
kern_return_t kernel_thread_start(thread_continue_t continuation, void* parameter, thread_t* newThread);
void thread_deallocate(thread_t thread);
// Ends the thread. The stand-in cannot stop a thread from the outside: it waits until the thread's
// continuation has returned. A thread cannot end itself this way (KERN_INVALID_ARGUMENT).
kern_return_t thread_terminate(thread_t thread);

// The task the kernel runs for: the task whose call the calling thread is handling, else the one
// process of the stand-in.
task_t current_task();
// The kernel's own task, whose memory the kernel allocates for itself: in the stand-in the one process.
extern const task_t kernel_task;

// Scheduling policies. A time-constraint request puts the thread under Linux's real-time policy where
// Linux grants it (root, or the scheduling capability); elsewhere it is accepted and has no effect, as
// where the system refuses real-time scheduling.
typedef int thread_policy_flavor_t;
typedef int* thread_policy_t;
typedef unsigned int mach_msg_type_number_t;
constexpr thread_policy_flavor_t THREAD_TIME_CONSTRAINT_POLICY = 2;

struct thread_time_constraint_policy
{
    uint32_t period;      // absolute-time units
    uint32_t computation; // absolute-time units
    uint32_t constraint;  // absolute-time units
    bool preemptible;
};
constexpr mach_msg_type_number_t THREAD_TIME_CONSTRAINT_POLICY_COUNT =
    sizeof(thread_time_constraint_policy) / sizeof(int);

// The stand-in's own threads (a work loop's) described as a kernel thread, for the policy call: the record
// names the thread and owns nothing of it. Given back with thread_deallocate; it cannot be terminated.
thread_t KernelThreadDescribe(pthread_t native);

kern_return_t thread_policy_set(thread_t thread, thread_policy_flavor_t flavor, thread_policy_t policy,
                                mach_msg_type_number_t count);
