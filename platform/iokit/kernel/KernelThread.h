#pragma once

// Kernel threads, and the task on whose behalf the kernel runs.

#include "platform/iokit/kernel/IOKernelTypes.h"

typedef struct _IOKernelThread* thread_t;
typedef void (*thread_continue_t)(void* parameter, wait_result_t result);

// Starts a thread that runs the continuation with the parameter. The caller receives a reference to
// the thread, which it gives back with thread_deallocate.
kern_return_t kernel_thread_start(thread_continue_t continuation, void* parameter, thread_t* newThread);
void thread_deallocate(thread_t thread);
// Ends the thread. The stand-in cannot stop a thread from the outside: it waits until the thread's
// continuation has returned. A thread cannot end itself this way (KERN_INVALID_ARGUMENT).
kern_return_t thread_terminate(thread_t thread);

// The task the kernel runs for: the one process of the stand-in.
task_t current_task();
