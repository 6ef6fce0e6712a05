#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

class EKVThreadImpl;
class EKVThread;

// 1 to 5; 2 is the default.
typedef int32_t EKVThreadPriority;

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
    static EKVStatus SetCurrentThreadPriority(EKVThreadPriority priority);

private:
    EKVThreadImpl* mpImpl;
};
