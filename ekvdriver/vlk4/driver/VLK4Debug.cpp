/*
 * Gives the debug-log calls fixed answers that keep no state; only the time and the assertion
 * report reach the system, through VLK4GetSystemTime and VLK4DebugConsoleOutput.
 */
#include "ekvdriver/vlk4/driver/VLK4Debug.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"

EKVStatus EKVDebugOpen()
{
    return VLK4_STATUS_FAILED;
}

EKVStatus EKVDebugClose()
{
    return VLK4_STATUS_SUCCESS;
}

EKVStatus EKVDebugEnable(uint32_t group, uint32_t bits)
{
    return VLK4_STATUS_NOT_OPEN;
}

EKVStatus EKVDebugDisable(uint32_t group, uint32_t bits)
{
    return VLK4_STATUS_NOT_OPEN;
}

EKVStatus EKVDebugGetDestination(uint32_t group, uint32_t* mask)
{
    return VLK4_STATUS_NOT_OPEN;
}

EKVStatus EKVDebugSetDestination(uint32_t group, uint32_t mask)
{
    return VLK4_STATUS_NOT_OPEN;
}

bool EKVDebugIsActive(uint32_t group)
{
    return false;
}

bool EKVDebugIsDebugBuild()
{
    return false;
}

void EKVDebugReport(uint32_t group, uint32_t severity, const char* file, int line, const char* format, ...) {}

uint64_t EKVDebugTime()
{
    return VLK4GetSystemTime();
}

// The function does not halt, so control returns to the caller after the report. The file and line
// are left out of the output.
void EKVDebugAssert(const char* file, int line, const char* expression)
{
    VLK4DebugConsoleOutput(expression != nullptr ? expression : "no expression");
    VLK4DebugConsoleOutput("\n");
}
