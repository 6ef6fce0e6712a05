#include "ekvsse/common/SSEDispatch.h"

#if defined(__SANITIZE_THREAD__)
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#else
#include <oneapi/tbb/parallel_for.h>
#endif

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
    const auto drain = [&]
    {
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
    tbb::parallel_for(size_t{0}, iterations, [context, work](size_t index) { work(context, index); });
#endif
}
