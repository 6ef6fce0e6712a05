#include "ekvsse/common/SSEDispatch.h"

#include "ekvstuff/system/EKVThread.h"

#include <thread>

#if defined(__SANITIZE_THREAD__)
#include <algorithm>
#include <atomic>
#include <vector>
#else
#include <oneapi/tbb/parallel_for.h>
#endif

namespace
{
// A thread inherits its creator's scheduling, and the pool's workers are created by whichever thread first
// asks for more of them than exist: a recording thread raised to a real-time rank or a raised nice value
// would hand that down to every worker, and the previews and frame conversions they run would then crowd
// out the user's other work, or the recording itself. Each helper lowers itself to the process's own
// scheduling before the first row it runs; a worker is never raised after its creation.
void SettleHelper()
{
    thread_local bool settled = false;
    if (!settled)
    {
        settled = true;
        EKVThread::KeepCurrentThreadAtProcessPriority();
    }
}
} // namespace

void SSE_DispatchApply(size_t iterations, void* context, void (*work)(void* context, size_t index))
{
    if (iterations == 0 || work == nullptr)
    {
        return;
    }
    if (iterations == 1)
    {
        work(context, 0);
        return;
    }
#if defined(__SANITIZE_THREAD__)
    // oneTBB's scheduler is not built with ThreadSanitizer, which would take its hand-offs of work between
    // threads for races. The race-checking build runs the loop on threads of its own that the checker
    // sees start and end, so that the loop bodies are still checked against each other.
    std::atomic<size_t> next{0};
    const std::thread::id caller = std::this_thread::get_id();
    const auto drain = [&]
    {
        if (std::this_thread::get_id() != caller)
        {
            SettleHelper();
        }
        for (size_t index = next.fetch_add(1); index < iterations; index = next.fetch_add(1))
        {
            work(context, index);
        }
    };
    const size_t helpers =
        std::min<size_t>(iterations, std::max(1u, std::thread::hardware_concurrency())) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; i++)
    {
        threads.emplace_back(drain);
    }
    drain();
    for (std::thread& thread : threads)
    {
        thread.join();
    }
#else
    const std::thread::id caller = std::this_thread::get_id();
    tbb::parallel_for(size_t{0}, iterations,
                      [context, work, caller](size_t index)
                      {
                          if (std::this_thread::get_id() != caller)
                          {
                              SettleHelper();
                          }
                          work(context, index);
                      });
#endif
}
