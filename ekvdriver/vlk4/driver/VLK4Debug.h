#pragma once

// The kernel's copy of the debug-log operations. The log lives in shared memory, which the kernel
// does not have: it never opens, every report is dropped and no group is ever active, so callers
// that ask EKVDebugIsActive first skip building their diagnostics altogether.

#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

EKVStatus EKVDebugOpen();
EKVStatus EKVDebugClose();
EKVStatus EKVDebugEnable(uint32_t group, uint32_t bits);
EKVStatus EKVDebugDisable(uint32_t group, uint32_t bits);
EKVStatus EKVDebugGetDestination(uint32_t group, uint32_t* mask);
EKVStatus EKVDebugSetDestination(uint32_t group, uint32_t mask);
bool EKVDebugIsActive(uint32_t group);
bool EKVDebugIsDebugBuild();
void EKVDebugReport(uint32_t group, uint32_t severity, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Microseconds of the system counter, as a log record would carry.
uint64_t EKVDebugTime();
// Writes the failed expression to the kernel log.
void EKVDebugAssert(const char* file, int line, const char* expression);
