// Kernel threads for the portable core.

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "platform/iokit/kernel/KernelThread.h"

// Runs a caller's function on a kernel thread of its own. Open passes a record to the thread's
// entry routine, which reads the function and argument from it, and Close terminates the thread
// and frees the record.
struct _VLK4KernThread
{
    thread_t thread;
    VLK4KernThreadFunction function;
    void* argument;
};

namespace
{
void VLK4KernThreadMain(void* parameter, wait_result_t result)
{
    auto* thread = static_cast<VLK4KernThread*>(parameter);
    thread->function(thread->argument);
}
} // namespace

VLK4KernThread* VLK4KernThreadOpen(VLK4KernThreadFunction function, void* argument)
{
    if (function == nullptr)
    {
        return nullptr;
    }
    auto* thread = static_cast<VLK4KernThread*>(VLK4Allocate(sizeof(VLK4KernThread)));
    if (thread == nullptr)
    {
        return nullptr;
    }
    thread->function = function;
    thread->argument = argument;
    thread->thread = nullptr;
    // The record is filled in first, as the new thread may read it before this call returns.
    if (kernel_thread_start(VLK4KernThreadMain, thread, &thread->thread) != KERN_SUCCESS)
    {
        VLK4Free(thread);
        return nullptr;
    }
    return thread;
}

void VLK4KernThreadClose(VLK4KernThread* thread)
{
    if (thread == nullptr)
    {
        return;
    }
    thread_terminate(thread->thread);
    // Gives back the thread reference obtained from kernel_thread_start.
    thread_deallocate(thread->thread);
    VLK4Free(thread);
}
