/*
 * Offers static calls to log messages, choose which groups are logged and read the log back. A
 * process must attach with Open before messages can be stored or read, and gives up its attachment
 * with Close. Readers take the newest number from GetSequenceNumber and fetch a message field by
 * field, checking GetMessageSequenceNumber to be sure the record is still the one they want.
 */
#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

class EKVLock;
struct EKVDebugShare;

// The shared-memory debug log "EKVDebugShare": a ring of 1024 messages that any process of the
// machine may write and read, with a destination mask per message group.
class EKVDebug
{
public:
    virtual ~EKVDebug() = default;

    static EKVStatus Open();
    static EKVStatus Close();

    // The attribute makes the compiler check the arguments against the format, as for printf.
    static void Report(int32_t group, int32_t severity, const char* file, int32_t line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // Call it from a catch handler: it rethrows the exception being handled, and without one the
    // process ends.
    [[noreturn]] static void Assert(const char* file, int32_t line, const char* expression);

    static bool IsActive(int32_t group);
    static EKVStatus Enable(int32_t group, uint32_t bits);
    static EKVStatus Disable(int32_t group, uint32_t bits);
    static EKVStatus SetDestination(int32_t group, uint32_t mask);
    static EKVStatus GetDestination(int32_t group, uint32_t* mask);

    static EKVStatus GetSequenceNumber(int32_t* sequence);
    static EKVStatus GetMessageSequenceNumber(int32_t sequence, int32_t* value);
    static EKVStatus GetMessageGroup(int32_t sequence, int32_t* group);
    static EKVStatus GetMessageDestination(int32_t sequence, uint32_t* mask);
    static EKVStatus GetMessageTime(int32_t sequence, uint64_t* time);
    static EKVStatus GetMessageFileName(int32_t sequence, const char** name);
    static EKVStatus GetMessageText(int32_t sequence, const char** text);
    static EKVStatus GetMessageLineNumber(int32_t sequence, int32_t* line);
    static EKVStatus GetMessageSeverity(int32_t sequence, int32_t* severity);

    static const char* GetSeverityString(int32_t severity);
    static const char* GetGroupString(int32_t group);
    static EKVStatus ReadGroupFile(const char* path);
    static EKVStatus SaveState(const char* path);
    static EKVStatus RestoreState(const char* path);

    static bool IsDebugBuild();
    static uint64_t DebugTime();
};

// Convenience for the library's own reports: the calling file and line.
#define EKV_REPORT(group, severity, ...) EKVDebug::Report((group), (severity), __FILE__, __LINE__, __VA_ARGS__)
