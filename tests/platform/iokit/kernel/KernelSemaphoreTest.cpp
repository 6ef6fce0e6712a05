/*
 * Checks the Mach-style semaphore and thread calls: how waits consume counts or fail, and that
 * terminating a thread blocks until its function has returned.
 */
#include "platform/iokit/kernel/KernelSemaphore.h"

#include "platform/iokit/kernel/KernelThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
TEST(KernelSemaphore, WaitsTakeCountsAndTimeOutWithoutOne)
{
    semaphore_t semaphore = nullptr;
    ASSERT_EQ(semaphore_create(current_task(), &semaphore, SYNC_POLICY_FIFO, 2), KERN_SUCCESS);
    EXPECT_EQ(semaphore_timedwait(semaphore, {0, 0}), KERN_SUCCESS);
    EXPECT_EQ(semaphore_wait(semaphore), KERN_SUCCESS);
    // The two waits above used up the initial count of 2, so this one runs out after 1 ms. A
    // nanosecond field of 1000000000 is a full second and is refused.
    EXPECT_EQ(semaphore_timedwait(semaphore, {0, 1000000}), KERN_OPERATION_TIMED_OUT);
    EXPECT_EQ(semaphore_timedwait(semaphore, {0, 1000000000}), KERN_INVALID_ARGUMENT);

    std::atomic<kern_return_t> result{-1};
    // Passes whichever side runs first, since a signal without a waiter leaves a count behind.
    std::thread waiter([&] { result = semaphore_timedwait(semaphore, {10, 0}); });
    EXPECT_EQ(semaphore_signal(semaphore), KERN_SUCCESS);
    waiter.join();
    EXPECT_EQ(result.load(), KERN_SUCCESS);
    EXPECT_EQ(semaphore_destroy(current_task(), semaphore), KERN_SUCCESS);
    EXPECT_EQ(semaphore_create(nullptr, &semaphore, SYNC_POLICY_FIFO, 0), KERN_INVALID_ARGUMENT);
}

TEST(KernelThread, TerminateWaitsForTheContinuationToReturn)
{
    // Static because a lambda passed as a plain function pointer cannot capture locals.
    static std::atomic<int> ran{0};
    static int parameter = 7;
    thread_t thread = nullptr;
    ASSERT_EQ(kernel_thread_start(
                  [](void* parameter, wait_result_t)
                  {
                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
                      ran = *static_cast<int*>(parameter);
                  },
                  &parameter, &thread),
              KERN_SUCCESS);
    EXPECT_EQ(thread_terminate(thread), KERN_SUCCESS);
    EXPECT_EQ(ran.load(), 7);
    thread_deallocate(thread);
}
} // namespace
