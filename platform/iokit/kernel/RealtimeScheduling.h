#pragma once

// Threads that stand for what runs ahead of ordinary work on the real machine (the interrupt context,
// the driver's real-time work loop, the devices' own engines) ask Linux for a real-time policy, so
// that a busy host delays them no more than it delays the hardware and kernel they stand for. Linux
// grants it to root or to a process with the scheduling capability; elsewhere the thread stays at
// normal priority and nothing is reported, as the platform leaves a refused time-constraint request.

#include <pthread.h>

// Ranks among the stand-in's real-time threads: an interrupt preempts the work loop, which preempts a
// device's engine.
enum class RealtimeRank
{
    DeviceEngine = 10,
    WorkLoop = 20,
    Interrupt = 30,
};

// Whether the thread now runs under the real-time policy at the rank.
bool RequestRealtimeScheduling(pthread_t thread, RealtimeRank rank);
