#pragma once

#include "ekvstuff/system/EKVDebug.h"

#include <cstdint>
#include <string>

// Watches the shared debug log from its construction on, with the data model's group switched on for
// the watch when it was off. Other processes may write the log at the same time: callers look for
// texts only they can cause.
class VLK4DebugLogWatch
{
public:
    static constexpr int32_t cGroup = 1;

    VLK4DebugLogWatch()
    {
        EKVDebug::Open();
        EKVDebug::GetDestination(cGroup, &mOldMask);
        if (mOldMask == 0)
        {
            EKVDebug::SetDestination(cGroup, 1);
        }
        // The log's sequence number is that of the last message written.
        EKVDebug::GetSequenceNumber(&mStart);
        ++mStart;
    }

    ~VLK4DebugLogWatch()
    {
        if (mOldMask == 0)
        {
            EKVDebug::SetDestination(cGroup, 0);
        }
        EKVDebug::Close();
    }

    // Messages written since the watch began whose text starts with prefix, of the given group and
    // severity.
    int Count(const std::string& prefix, int32_t group, int32_t severity) const
    {
        int32_t end = 0;
        EKVDebug::GetSequenceNumber(&end);
        int count = 0;
        for (int32_t sequence = mStart; sequence <= end; ++sequence)
        {
            const char* text = nullptr;
            int32_t messageGroup = -1;
            int32_t messageSeverity = -1;
            if (EKVDebug::GetMessageText(sequence, &text) > 0 && text != nullptr &&
                std::string(text).rfind(prefix, 0) == 0 &&
                EKVDebug::GetMessageGroup(sequence, &messageGroup) > 0 && messageGroup == group &&
                EKVDebug::GetMessageSeverity(sequence, &messageSeverity) > 0 && messageSeverity == severity)
            {
                ++count;
            }
        }
        return count;
    }

    // Messages of any group and severity since the watch began whose text starts with prefix.
    int CountAny(const std::string& prefix) const
    {
        int count = 0;
        for (int32_t group : {0, 1})
        {
            for (int32_t severity = 0; severity <= 7; ++severity)
            {
                count += Count(prefix, group, severity);
            }
        }
        return count;
    }

private:
    uint32_t mOldMask = 0;
    int32_t mStart = 0;
};
