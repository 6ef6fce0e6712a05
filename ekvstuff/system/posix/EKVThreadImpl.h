#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVThread.h"

#include <atomic>
#include <pthread.h>
#include <sys/types.h>

// The thread over POSIX threads. The thread announces its end through the exit condition, so Stop
// can bound its wait and still join.
class EKVThreadImpl
{
public:
    explicit EKVThreadImpl(EKVThread* owner);
    virtual ~EKVThreadImpl();

    EKVStatus Start();
    EKVStatus Stop(uint32_t milliseconds);
    EKVStatus Kill();
    bool Active();
    bool IsCurrentThread();
    EKVStatus SetPriority(EKVThreadPriority priority);
    EKVStatus GetPriority(EKVThreadPriority* priority);
    bool Terminate() const;
    EKVStatus Attach(EKVThreadFunction function, void* context);

    // The scheduling priority value that a priority of 1 to 5 stands for.
    static int PriorityValue(EKVThreadPriority priority);
    // Applies the priority's value to the calling thread; -4 outside 1 to 5, -2 when refused. Silent: the
    // caller decides how often a refusal is worth a report.
    static EKVStatus SetCurrentThreadPriority(EKVThreadPriority priority);
    static EKVStatus GetCurrentThreadScheduling(EKVThreadScheduling* scheduling);
    static EKVStatus SetCurrentThreadScheduling(const EKVThreadScheduling& scheduling);
    static EKVStatus SetCurrentThreadRealtime(int rank);
    static EKVStatus KeepCurrentThreadAtProcessPriority();

private:
    static void* ThreadProcStatic(void* argument);
    void ThreadProc();
    // Sets the exited flag and wakes a waiting Stop; runs as the thread ends, also when it is cancelled.
    void AnnounceEnd();
    EKVStatus ApplyPriority();
    // Applies a value of the priority table to the thread under its policy; 0 or the system's error.
    static int ApplyPriorityValue(pthread_t thread, pid_t tid, int value);
    static bool IsRealtimePolicy(int policy);

    EKVThread* mpOwner;
    pthread_t mThread;
    bool mHasThread;
    EKVThreadPriority mPriority;
    EKVThreadFunction mFunction;
    void* mpContext;
    EKVLock mLock;
    std::atomic<bool> mTerminate;
    std::atomic<bool> mExited;
    pthread_mutex_t mExitMutex;
    pthread_cond_t mExitCondition;
    // The kernel's id of the running thread, published by the thread before it runs its function.
    pid_t mTid;
    bool mStarted;
    // Set by Start once the thread's handle is stored: until then the new thread cannot know itself.
    bool mLaunched;
};
