/*
 * Forwards the process queries to an implementation object that each instance allocates, owns and
 * deletes, while the free function asks the system directly and so needs no instance.
 */
#include "ekvstuff/system/EKVProcess.h"

#include "ekvstuff/system/posix/EKVProcessImpl.h"

#include <unistd.h>

EKVProcess::EKVProcess() : mpImpl(new EKVProcessImpl())
{
}

EKVProcess::~EKVProcess()
{
    delete mpImpl;
}

uint64_t EKVProcess::GetPid()
{
    return mpImpl->GetPid();
}

bool EKVProcess::IsValid(uint64_t processId)
{
    return mpImpl->IsValid(processId);
}

bool EKVProcess::Activate(uint64_t processId)
{
    return false;
}

bool EKVProcess::Activate(const char* processName)
{
    return false;
}

uint64_t EKV_GetCurrentProcessId()
{
    return static_cast<uint64_t>(getpid());
}
