#pragma once

#include <cstdint>

class EKVProcessImpl;

// Questions about processes: the current process id and whether a process exists.
class EKVProcess
{
public:
    EKVProcess();
    virtual ~EKVProcess();

    EKVProcess(const EKVProcess&) = delete;
    EKVProcess& operator=(const EKVProcess&) = delete;

    uint64_t GetPid();
    bool IsValid(uint64_t processId);
    bool Activate(uint64_t processId);
    bool Activate(const char* processName);

private:
    EKVProcessImpl* mpImpl;
};

// The current process id.
uint64_t EKV_GetCurrentProcessId();
