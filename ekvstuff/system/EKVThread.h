#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

class EKVThreadImpl;
class EKVThread;

// 1 to 5; 2 is the default.
typedef int32_t EKVThreadPriority;

// How the system schedules a thread: its policy, its rank under a real-time policy (0 under the others)
// and its nice value.
struct EKVThreadScheduling
{
    int policy = 0;
    int rank = 0;
    int nice = 0;
};

typedef EKVStatus (*EKVThreadFunction)(EKVThread* thread, void* context);

// A joinable worker thread: subclass it (ThreadInit, ThreadLoop, ThreadFlush) or Attach a function
// that polls Terminate.
class EKVThread
{
public:
    EKVThread();
    virtual ~EKVThread();

    EKVThread(const EKVThread&) = delete;
    EKVThread& operator=(const EKVThread&) = delete;

    virtual EKVStatus Start();
    // Asks the thread to end, waits up to the time given for its end notice, and joins it in any case.
    virtual EKVStatus Stop(uint32_t milliseconds);
    virtual EKVStatus Kill(uint32_t milliseconds);
    virtual bool Active();
    virtual bool IsCurrentThread();
    virtual EKVStatus SetPriority(EKVThreadPriority priority);
    virtual EKVStatus GetPriority(EKVThreadPriority* priority);
    virtual EKVStatus ThreadRun();
    virtual EKVStatus ThreadInit();
    virtual bool ThreadLoop();
    virtual EKVStatus ThreadFlush();
    virtual bool Terminate();
    virtual EKVStatus Attach(EKVThreadFunction function, void* context);
    virtual EKVStatus SetThreadName(const char* name);

    // Gives the calling thread, whatever started it, the scheduling priority value of the priority (the
    // table of SetPriority) under its current policy: for threads the program does not start as EKVThread.
    // -4 outside 1 to 5; -2 when the system refuses it (raising a priority needs root, the scheduling
    // capability or a nice limit of the user's session), and the thread keeps the priority it had.
    // Under a real-time policy a thread already runs ahead of every thread at a nice value: priorities 1
    // and 2 leave it as it is, 3 to 5 put it under the normal policy at their nice value.
    static EKVStatus SetCurrentThreadPriority(EKVThreadPriority priority);

    // The calling thread's scheduling, to be given back later with SetCurrentThreadScheduling, which a
    // thread may always do to go back to a lower one. -5 for a null pointer; -2 when it cannot be read.
    static EKVStatus GetCurrentThreadScheduling(EKVThreadScheduling* scheduling);
    static EKVStatus SetCurrentThreadScheduling(const EKVThreadScheduling& scheduling);

    // Puts the calling thread under the round-robin real-time policy at the rank; a thread already under a
    // real-time policy keeps its own. -4 outside the system's ranks; -2 when the system refuses (it takes
    // root, the scheduling capability or a real-time limit of the user's session), and the thread keeps
    // what it had.
    static EKVStatus SetCurrentThreadRealtime(int rank);

    // Lowers the calling thread to the process's own scheduling (its first thread's: what the program was
    // started with) where it runs above it; never raises it. For threads that another thread's raised
    // priority was handed down to at their creation.
    static EKVStatus KeepCurrentThreadAtProcessPriority();

private:
    EKVThreadImpl* mpImpl;
};
