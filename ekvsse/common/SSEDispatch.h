#pragma once

#include <cstddef>

// Runs work(context, i) once for every i in [0, iterations), spread over the worker threads in no fixed
// order, and returns only when every iteration has finished. This is the one place that knows which
// thread pool carries the library's parallel row loops.
void SSE_DispatchApply(size_t iterations, void* context, void (*work)(void* context, size_t index));
