/*
 * Sets a process-wide flag on first construction; destruction leaves it set.
 */
#include "ekvstuff/system/EKVLog.h"

bool EKVLog::bInitialized = false;

EKVLog::EKVLog()
{
    if (!bInitialized)
    {
        bInitialized = true;
    }
}
