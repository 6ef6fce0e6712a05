#pragma once

#include <cstdint>

// A console stopwatch: prints the microseconds since its start to the standard output.
class EKVTimeLog
{
public:
    EKVTimeLog();
    // The name keeps at most its first 63 characters.
    explicit EKVTimeLog(const char* name);
    virtual ~EKVTimeLog() = default;

    void Reset();
    // "<name> - Reset", then restarts.
    void PrintReset();
    // "<name> = <microseconds>"; restarts when reset is true.
    void PrintDelta(bool reset);
    // "<name>-<tag> = <microseconds>"; restarts when reset is true.
    void PrintDelta(const char* tag, bool reset);
    // The low 32 bits of the microseconds since the start; restarts when reset is true.
    uint32_t GetDelta(bool reset);

private:
    uint64_t Elapsed(bool reset);

    static constexpr unsigned kNameSize = 64;

    char mName[kNameSize] = {};
    uint64_t mStartTime = 0;
};
