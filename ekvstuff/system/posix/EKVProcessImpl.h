/*
 * Reads the process's own id and probes others without signalling them.
 */
#pragma once

#include <cstdint>

class EKVProcessImpl
{
public:
    virtual ~EKVProcessImpl() = default;

    uint64_t GetPid();
    bool IsValid(uint64_t processId);
};
