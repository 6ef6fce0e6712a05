/*
 * Connects the public thread class to a platform implementation and supplies the default life
 * cycle that subclasses override step by step. Calls on an object go through mpImpl, while those
 * about the calling thread go to static functions and need no object. ThreadRun ties the
 * overridable steps together and polls Terminate between them.
 */
#include "ekvstuff/system/EKVThread.h"

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"
#include "ekvstuff/system/posix/EKVThreadImpl.h"

EKVThread::EKVThread() : mpImpl(new EKVThreadImpl(this))
{
}

// The subclass part is already destroyed when this body runs, so a subclass whose overrides are
// still running on the thread must stop it before its own destructor ends.
EKVThread::~EKVThread()
{
    delete mpImpl;
}

EKVStatus EKVThread::Start()
{
    return mpImpl ? mpImpl->Start() : EKV_STATUS_FAILED;
}

EKVStatus EKVThread::Stop(uint32_t milliseconds)
{
    return mpImpl ? mpImpl->Stop(milliseconds) : EKV_STATUS_FAILED;
}

EKVStatus EKVThread::Kill(uint32_t milliseconds)
{
    return mpImpl ? mpImpl->Kill() : EKV_STATUS_FAILED;
}

bool EKVThread::Active()
{
    return mpImpl && mpImpl->Active();
}

bool EKVThread::IsCurrentThread()
{
    return mpImpl && mpImpl->IsCurrentThread();
}

EKVStatus EKVThread::SetPriority(EKVThreadPriority priority)
{
    return mpImpl ? mpImpl->SetPriority(priority) : EKV_STATUS_FAILED;
}

EKVStatus EKVThread::SetCurrentThreadPriority(EKVThreadPriority priority)
{
    return EKVThreadImpl::SetCurrentThreadPriority(priority);
}

EKVStatus EKVThread::GetCurrentThreadScheduling(EKVThreadScheduling* scheduling)
{
    return EKVThreadImpl::GetCurrentThreadScheduling(scheduling);
}

EKVStatus EKVThread::SetCurrentThreadScheduling(const EKVThreadScheduling& scheduling)
{
    return EKVThreadImpl::SetCurrentThreadScheduling(scheduling);
}

EKVStatus EKVThread::SetCurrentThreadRealtime(int rank)
{
    return EKVThreadImpl::SetCurrentThreadRealtime(rank);
}

EKVStatus EKVThread::KeepCurrentThreadAtProcessPriority()
{
    return EKVThreadImpl::KeepCurrentThreadAtProcessPriority();
}

EKVStatus EKVThread::GetPriority(EKVThreadPriority* priority)
{
    return mpImpl ? mpImpl->GetPriority(priority) : EKV_STATUS_FAILED;
}

EKVStatus EKVThread::ThreadRun()
{
    // A 0 from ThreadInit ends the run at once; neither ThreadLoop nor ThreadFlush is called then.
    if (ThreadInit() == 0)
    {
        return 0;
    }
    // Terminate is asked before each pass, so a stop requested early skips ThreadLoop entirely,
    // but a pass already under way has to return by itself.
    while (!Terminate() && ThreadLoop())
    {
    }
    return ThreadFlush();
}

EKVStatus EKVThread::ThreadInit()
{
    return EKV_STATUS_SUCCESS;
}

bool EKVThread::ThreadLoop()
{
    EKV_REPORT(0, 4, "EKVThread::ThreadLoop  looping doing nothing");
    EKVTime::Sleep(1000);
    return true;
}

EKVStatus EKVThread::ThreadFlush()
{
    return EKV_STATUS_SUCCESS;
}

bool EKVThread::Terminate()
{
    return mpImpl ? mpImpl->Terminate() : true;
}

EKVStatus EKVThread::Attach(EKVThreadFunction function, void* context)
{
    return mpImpl ? mpImpl->Attach(function, context) : EKV_STATUS_FAILED;
}

EKVStatus EKVThread::SetThreadName(const char* name)
{
    return EKV_STATUS_FAILED;
}
