#include "ekvstuff/system/posix/EKVThreadImpl.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
constexpr size_t kStackSize = 1048576;

// Scheduling priority values of priorities 1 to 5.
constexpr int kPriorityValues[] = {-10, 0, 10, 19, 5};
} // namespace

EKVThreadImpl::EKVThreadImpl(EKVThread* owner)
    : mpOwner(owner), mThread{}, mHasThread(false), mPriority(2), mFunction(nullptr), mpContext(nullptr),
      mLock(nullptr), mTerminate(false), mExited(false), mExitMutex{}, mExitCondition{}, mTid(0), mStarted(false), mLaunched(false)
{
    int error = pthread_mutex_init(&mExitMutex, nullptr);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThreadImpl(%p) mutex init reported error %d", static_cast<void*>(mpOwner), error);
    }
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    error = pthread_cond_init(&mExitCondition, &attr);
    pthread_condattr_destroy(&attr);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThreadImpl(%p) cond init reported error %d", static_cast<void*>(mpOwner), error);
    }
}

EKVThreadImpl::~EKVThreadImpl()
{
    Stop(0xFFFFFFFFu);
    int error = pthread_mutex_destroy(&mExitMutex);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "~EKVThreadImpl(%p) mutex destroy reported error %d", static_cast<void*>(mpOwner),
                   error);
    }
    error = pthread_cond_destroy(&mExitCondition);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "~EKVThreadImpl(%p) cond destroy reported error %d", static_cast<void*>(mpOwner),
                   error);
    }
}

int EKVThreadImpl::PriorityValue(EKVThreadPriority priority)
{
    return kPriorityValues[priority - 1];
}

EKVStatus EKVThreadImpl::Start()
{
    EKVAutoLock hold(&mLock);
    if (mHasThread)
    {
        return EKV_STATUS_SUCCESS;
    }

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
    {
        EKV_REPORT(0, 3, "EKVThreadImpl::Start(%p) error setting thread attributes", static_cast<void*>(mpOwner));
        return EKV_STATUS_FAILED;
    }
    if (pthread_attr_setstacksize(&attr, kStackSize) != 0 ||
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_JOINABLE) != 0)
    {
        pthread_attr_destroy(&attr);
        EKV_REPORT(0, 3, "EKVThreadImpl::Start(%p) error setting thread attributes", static_cast<void*>(mpOwner));
        return EKV_STATUS_FAILED;
    }

    mTerminate = false;
    mExited = false;
    pthread_mutex_lock(&mExitMutex);
    mStarted = false;
    mLaunched = false;
    mTid = 0;
    pthread_mutex_unlock(&mExitMutex);

    const int error = pthread_create(&mThread, &attr, ThreadProcStatic, this);
    pthread_attr_destroy(&attr);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThreadImpl::Start(%p) error %d creating thread", static_cast<void*>(mpOwner), error);
        mHasThread = false;
        return EKV_STATUS_FAILED;
    }
    mHasThread = true;

    // The new thread may already run, but pthread_create stores its handle only on return: the thread
    // waits for this before it runs its function, so that it recognises itself.
    pthread_mutex_lock(&mExitMutex);
    mLaunched = true;
    pthread_cond_broadcast(&mExitCondition);
    // Wait for the thread to publish its kernel id: the priority is applied to that id.
    while (!mStarted)
    {
        pthread_cond_wait(&mExitCondition, &mExitMutex);
    }
    pthread_mutex_unlock(&mExitMutex);

    // The thread runs whatever becomes of its priority: a priority the system refuses (an unprivileged
    // process may not raise its priority) is reported and the start still succeeds.
    ApplyPriority();
    return EKV_STATUS_SUCCESS;
}

void* EKVThreadImpl::ThreadProcStatic(void* argument)
{
    static_cast<EKVThreadImpl*>(argument)->ThreadProc();
    return nullptr;
}

void EKVThreadImpl::ThreadProc()
{
    // A cancellation that arrives while the thread still waits for its handle would unwind it with the
    // exit mutex held; the thread becomes cancellable only once its function runs.
    int cancelState = PTHREAD_CANCEL_ENABLE;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancelState);
    // A new thread inherits its creator's scheduling: one started by a thread raised for a while (a
    // recording's real-time rank) would keep that raise for good. It starts from the process's own
    // scheduling, and Start then applies its own priority.
    KeepCurrentThreadAtProcessPriority();
    pthread_mutex_lock(&mExitMutex);
    mTid = static_cast<pid_t>(syscall(SYS_gettid));
    mStarted = true;
    pthread_cond_broadcast(&mExitCondition);
    while (!mLaunched)
    {
        pthread_cond_wait(&mExitCondition, &mExitMutex);
    }
    pthread_mutex_unlock(&mExitMutex);

    // The end is announced from a destructor, so that it is announced also while Kill's cancellation
    // unwinds the thread, and a later Stop joins at once.
    struct EndNotice
    {
        EKVThreadImpl* impl;
        ~EndNotice() { impl->AnnounceEnd(); }
    } notice{this};

    pthread_setcancelstate(cancelState, nullptr);
    try
    {
        if (mFunction)
        {
            mFunction(mpOwner, mpContext);
        }
        else
        {
            mpOwner->ThreadRun();
        }
    }
    catch (...)
    {
        // Cancellation unwinds the thread with the platform's forced unwind, which is no C++ exception and
        // so has no exception object; swallowing it would end the process.
        if (!std::current_exception())
        {
            throw;
        }
        EKV_REPORT(0, 3, "EKVThread(%p)::ThreadProcStatic exception in thread function", static_cast<void*>(mpOwner));
    }
}

void EKVThreadImpl::AnnounceEnd()
{
    mExited = true;
    int error = pthread_mutex_lock(&mExitMutex);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThread(%p)::ThreadProcStatic error %d locking exit mutex", static_cast<void*>(mpOwner),
                   error);
        return;
    }
    error = pthread_cond_broadcast(&mExitCondition);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThread(%p)::ThreadProcStatic error %d signaling cond variable",
                   static_cast<void*>(mpOwner), error);
        pthread_mutex_unlock(&mExitMutex);
        return;
    }
    error = pthread_mutex_unlock(&mExitMutex);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThread(%p)::ThreadProcStatic error %d unlocking exit mutex",
                   static_cast<void*>(mpOwner), error);
    }
}

EKVStatus EKVThreadImpl::Stop(uint32_t milliseconds)
{
    EKVAutoLock hold(&mLock);
    if (!mHasThread)
    {
        return EKV_STATUS_SUCCESS;
    }

    EKVStatus result = EKV_STATUS_SUCCESS;
    int error = pthread_mutex_lock(&mExitMutex);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThreadImpl::Stop(%p) error %d locking exit mutex", static_cast<void*>(mpOwner), error);
        return EKV_STATUS_FAILED;
    }

    const timespec deadline = EKVTime::DeadlineAfterMilliseconds(milliseconds);
    mTerminate = true;
    bool timedOut = false;
    while (!mExited)
    {
        error = pthread_cond_timedwait(&mExitCondition, &mExitMutex, &deadline);
        if (error == 0 || error == EINTR)
        {
            continue;
        }
        EKV_REPORT(0, 3, "EKVThread(%p)::Stop pthread_cond_timedwait returned error %d", static_cast<void*>(mpOwner),
                   error);
        timedOut = error == ETIMEDOUT;
        result = EKV_STATUS_FAILED;
        break;
    }

    error = pthread_mutex_unlock(&mExitMutex);
    if (error != 0)
    {
        if (timedOut)
        {
            EKV_REPORT(0, 3, "EKVThread(%p)::Stop error %d unlocking timeout mutex", static_cast<void*>(mpOwner),
                       error);
        }
        else
        {
            EKV_REPORT(0, 3, "EKVThread(%p)::Stop error %d unlocking exit mutex", static_cast<void*>(mpOwner), error);
        }
        result = EKV_STATUS_FAILED;
    }

    error = pthread_join(mThread, nullptr);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThread(%p)::Stop error %d from pthread_join", static_cast<void*>(mpOwner), error);
        result = EKV_STATUS_FAILED;
    }
    mHasThread = false;
    mThread = pthread_t{};
    return result;
}

EKVStatus EKVThreadImpl::Kill()
{
    EKVAutoLock hold(&mLock);
    if (!Active())
    {
        return EKV_STATUS_SUCCESS;
    }
    const int error = pthread_cancel(mThread);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThread(%p)::Kill error %d from pthread_cancel", static_cast<void*>(mpOwner), error);
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

bool EKVThreadImpl::Active()
{
    // A thread that has announced its end is not running, though it is not yet joined.
    return mHasThread && !mExited && pthread_kill(mThread, 0) == 0;
}

bool EKVThreadImpl::IsCurrentThread()
{
    return mHasThread && pthread_equal(mThread, pthread_self());
}

EKVStatus EKVThreadImpl::SetPriority(EKVThreadPriority priority)
{
    EKVAutoLock hold(&mLock);
    if (priority < 1 || priority > 5)
    {
        EKV_REPORT(0, 3, "EKVThread(%p)::SetPriority: bad thread priority %d", static_cast<void*>(mpOwner), priority);
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mPriority = priority;
    if (!Active())
    {
        return EKV_STATUS_SUCCESS;
    }
    return ApplyPriority();
}

EKVStatus EKVThreadImpl::ApplyPriority()
{
    int policy = 0;
    sched_param parameters{};
    int error = pthread_getschedparam(mThread, &policy, &parameters);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThread(%p)::SetPriority: error %d getting sched param", static_cast<void*>(mpOwner),
                   error);
        return EKV_STATUS_FAILED;
    }
    error = ApplyPriorityValue(mThread, mTid, PriorityValue(mPriority));
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVThread(%p)::SetPriority: error %d setting sched param", static_cast<void*>(mpOwner),
                   error);
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

int EKVThreadImpl::ApplyPriorityValue(pthread_t thread, pid_t tid, int value)
{
    int policy = 0;
    sched_param parameters{};
    int error = pthread_getschedparam(thread, &policy, &parameters);
    if (error != 0)
    {
        return error;
    }
    if (IsRealtimePolicy(policy))
    {
        // The values are nice values, which a real-time policy has none of. A thread under a real-time
        // policy (one the program was started under, or one asked for) already runs ahead of every thread
        // at a nice value: the default and the raise are granted as they stand. A priority below the
        // default has nothing below it on the real-time scale but the normal policy: the thread leaves
        // the real-time policy for the normal one at that nice value, which any thread may do.
        if (value <= 0)
        {
            return 0;
        }
        sched_param normal{};
        error = pthread_setschedparam(thread, SCHED_OTHER, &normal);
        if (error != 0)
        {
            return error;
        }
    }
    // Under the time-sharing policies the only per-thread knob is the thread's nice value.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), value) == 0 ? 0 : errno;
}

bool EKVThreadImpl::IsRealtimePolicy(int policy)
{
    policy &= ~SCHED_RESET_ON_FORK;
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

EKVStatus EKVThreadImpl::SetCurrentThreadPriority(EKVThreadPriority priority)
{
    if (priority < 1 || priority > 5)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const auto tid = static_cast<pid_t>(syscall(SYS_gettid));
    return ApplyPriorityValue(pthread_self(), tid, PriorityValue(priority)) == 0 ? EKV_STATUS_SUCCESS
                                                                                 : EKV_STATUS_FAILED;
}

EKVStatus EKVThreadImpl::GetCurrentThreadScheduling(EKVThreadScheduling* scheduling)
{
    if (scheduling == nullptr)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    int policy = 0;
    sched_param parameters{};
    if (pthread_getschedparam(pthread_self(), &policy, &parameters) != 0)
    {
        return EKV_STATUS_FAILED;
    }
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    if (nice == -1 && errno != 0)
    {
        return EKV_STATUS_FAILED;
    }
    scheduling->policy = policy & ~SCHED_RESET_ON_FORK;
    scheduling->rank = IsRealtimePolicy(policy) ? parameters.sched_priority : 0;
    scheduling->nice = nice;
    return EKV_STATUS_SUCCESS;
}

EKVStatus EKVThreadImpl::SetCurrentThreadScheduling(const EKVThreadScheduling& scheduling)
{
    sched_param parameters{};
    parameters.sched_priority = IsRealtimePolicy(scheduling.policy) ? scheduling.rank : 0;
    if (pthread_setschedparam(pthread_self(), scheduling.policy, &parameters) != 0)
    {
        return EKV_STATUS_FAILED;
    }
    // The nice value counts again once the thread is back under a time-sharing policy.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, tid, scheduling.nice) == 0 ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus EKVThreadImpl::SetCurrentThreadRealtime(int rank)
{
    int policy = 0;
    sched_param parameters{};
    if (pthread_getschedparam(pthread_self(), &policy, &parameters) != 0)
    {
        return EKV_STATUS_FAILED;
    }
    if (IsRealtimePolicy(policy))
    {
        // Whoever started the program under a real-time policy chose its rank; it is kept.
        return EKV_STATUS_SUCCESS;
    }
    if (rank < sched_get_priority_min(SCHED_RR) || rank > sched_get_priority_max(SCHED_RR))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Round-robin: two threads at one rank share a processor instead of one holding it until it blocks.
    parameters.sched_priority = rank;
    return pthread_setschedparam(pthread_self(), SCHED_RR, &parameters) == 0 ? EKV_STATUS_SUCCESS
                                                                             : EKV_STATUS_FAILED;
}

EKVStatus EKVThreadImpl::KeepCurrentThreadAtProcessPriority()
{
    EKVThreadScheduling own;
    if (GetCurrentThreadScheduling(&own) != EKV_STATUS_SUCCESS)
    {
        return EKV_STATUS_FAILED;
    }
    // The process's own scheduling is its first thread's, whose id is the process id: what the program
    // was started with.
    const pid_t process = getpid();
    const int processPolicy = sched_getscheduler(process);
    sched_param processParameters{};
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, static_cast<id_t>(process));
    if (processPolicy < 0 || sched_getparam(process, &processParameters) != 0 ||
        (processNice == -1 && errno != 0))
    {
        return EKV_STATUS_FAILED;
    }
    EKVThreadScheduling allowed = own;
    if (IsRealtimePolicy(own.policy))
    {
        if (!IsRealtimePolicy(processPolicy))
        {
            allowed.policy = processPolicy & ~SCHED_RESET_ON_FORK;
            allowed.rank = 0;
            allowed.nice = std::max(own.nice, processNice);
        }
        else if (own.rank > processParameters.sched_priority)
        {
            allowed.rank = processParameters.sched_priority;
        }
    }
    else if (!IsRealtimePolicy(processPolicy))
    {
        allowed.nice = std::max(own.nice, processNice);
    }
    if (allowed.policy == own.policy && allowed.rank == own.rank && allowed.nice == own.nice)
    {
        return EKV_STATUS_SUCCESS;
    }
    return SetCurrentThreadScheduling(allowed);
}

EKVStatus EKVThreadImpl::GetPriority(EKVThreadPriority* priority)
{
    if (!priority)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    *priority = mPriority;
    return EKV_STATUS_SUCCESS;
}

bool EKVThreadImpl::Terminate() const
{
    return mTerminate;
}

EKVStatus EKVThreadImpl::Attach(EKVThreadFunction function, void* context)
{
    mFunction = function;
    mpContext = context;
    return EKV_STATUS_SUCCESS;
}
