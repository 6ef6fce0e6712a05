#include "ekvstuff/system/posix/EKVProcessImpl.h"

#include <csignal>
#include <unistd.h>

uint64_t EKVProcessImpl::GetPid()
{
    return static_cast<uint64_t>(getpid());
}

bool EKVProcessImpl::IsValid(uint64_t processId)
{
    // Ids that do not fit a pid_t, or 0 and negative values, would address process groups.
    if (processId == 0 || processId > 0x7FFFFFFFull)
    {
        return false;
    }
    return kill(static_cast<pid_t>(processId), 0) == 0;
}
