#include "ekvsse/common/SSEDispatch.h"

#include <oneapi/tbb/parallel_for.h>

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
    tbb::parallel_for(size_t{0}, iterations, [context, work](size_t index) { work(context, index); });
}
