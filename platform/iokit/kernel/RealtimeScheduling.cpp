#include "platform/iokit/kernel/RealtimeScheduling.h"

#include <sched.h>

bool RequestRealtimeScheduling(pthread_t thread, RealtimeRank rank)
{
    // Round-robin rather than first-in-first-out: two of these threads at one rank share a core
    // instead of one holding it until it blocks.
    sched_param parameters{};
    parameters.sched_priority = static_cast<int>(rank);
    return pthread_setschedparam(thread, SCHED_RR, &parameters) == 0;
}
