#pragma once

#include "ekvstuff/system/EKVDebug.h"

#include <cstdint>
#include <string>
#include <vector>

// Watches the shared debug log from its construction on, with the watched group (the data model's unless
// another is given) switched on when it was off. Other processes may write the log at the
// same time: callers look for texts only they can cause.
class VLK4DebugLogWatch
{
public:
    static constexpr int32_t cGroup = 1;
    // The device library's group: transports, devices and their factory.
    static constexpr int32_t cDeviceGroup = 6;

    explicit VLK4DebugLogWatch(int32_t group = cGroup) : mGroup(group)
    {
        EKVDebug::Open();
        EKVDebug::GetDestination(mGroup, &mOldMask);
        if (mOldMask == 0)
        {
            EKVDebug::SetDestination(mGroup, 1);
        }
        // The log's sequence number is that of the last message written.
        EKVDebug::GetSequenceNumber(&mStart);
        ++mStart;
    }

    // The group stays switched on: the log is shared by every test process, and a watch in another process
    // that began while this one ran would lose its messages if the group went off under it.
    ~VLK4DebugLogWatch() { EKVDebug::Close(); }

    VLK4DebugLogWatch(const VLK4DebugLogWatch&) = delete;
    VLK4DebugLogWatch& operator=(const VLK4DebugLogWatch&) = delete;

    // Messages written since the watch began whose text starts with prefix, of the given group and
    // severity.
    int Count(const std::string& prefix, int32_t group, int32_t severity) const
    {
        return static_cast<int>(Matching(prefix, group, severity, false).size());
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

    // The texts of the watched group's messages of that severity that start with prefix.
    std::vector<std::string> Texts(const std::string& prefix, int32_t severity) const
    {
        return Matching(prefix, mGroup, severity, false);
    }

    // The watched group's messages of any severity whose text is exactly this.
    int CountExactly(const std::string& text) const
    {
        return static_cast<int>(Matching(text, mGroup, kAnySeverity, true).size());
    }

private:
    static constexpr int32_t kAnySeverity = -1;

    std::vector<std::string> Matching(const std::string& text, int32_t group, int32_t severity,
                                      bool whole) const
    {
        int32_t end = 0;
        EKVDebug::GetSequenceNumber(&end);
        std::vector<std::string> texts;
        for (int32_t sequence = mStart; sequence <= end; ++sequence)
        {
            const char* message = nullptr;
            int32_t messageGroup = -1;
            int32_t messageSeverity = -1;
            if (EKVDebug::GetMessageText(sequence, &message) > 0 && message != nullptr &&
                (whole ? text == message : std::string(message).rfind(text, 0) == 0) &&
                EKVDebug::GetMessageGroup(sequence, &messageGroup) > 0 && messageGroup == group &&
                (severity == kAnySeverity || (EKVDebug::GetMessageSeverity(sequence, &messageSeverity) > 0 &&
                                              messageSeverity == severity)))
            {
                texts.emplace_back(message);
            }
        }
        return texts;
    }

    int32_t mGroup;
    uint32_t mOldMask = 0;
    int32_t mStart = 0;
};
