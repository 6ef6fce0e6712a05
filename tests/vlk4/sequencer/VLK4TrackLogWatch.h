#pragma once

// Watches one group of the shared debug log from its construction on, with a bit of the group's destination
// mask of its own set for the watch: other processes watching the group at the same time set and clear
// theirs (a process's bit is the low bits of its id). Other processes may write the log too: callers look
// for texts that only their own test makes.

#include "ekvstuff/system/EKVDebug.h"

#include <cstdint>
#include <string>
#include <unistd.h>

class VLK4TrackLogWatch
{
public:
    explicit VLK4TrackLogWatch(int32_t group)
        : mGroup(group), mBit(1u << (static_cast<uint32_t>(getpid()) % 32))
    {
        EKVDebug::Open();
        EKVDebug::Enable(mGroup, mBit);
        EKVDebug::GetSequenceNumber(&mStart);
        ++mStart;
    }

    ~VLK4TrackLogWatch()
    {
        EKVDebug::Disable(mGroup, mBit);
        EKVDebug::Close();
    }

    VLK4TrackLogWatch(const VLK4TrackLogWatch&) = delete;
    VLK4TrackLogWatch& operator=(const VLK4TrackLogWatch&) = delete;

    // Messages of the group and severity since the watch began whose text starts with prefix.
    int Count(const std::string& prefix, int32_t severity) const
    {
        int32_t end = 0;
        EKVDebug::GetSequenceNumber(&end);
        int count = 0;
        for (int32_t sequence = mStart; sequence <= end; ++sequence)
        {
            const char* text = nullptr;
            int32_t group = -1;
            int32_t messageSeverity = -1;
            if (EKVDebug::GetMessageText(sequence, &text) > 0 && text != nullptr &&
                std::string(text).rfind(prefix, 0) == 0 && EKVDebug::GetMessageGroup(sequence, &group) > 0 &&
                group == mGroup && EKVDebug::GetMessageSeverity(sequence, &messageSeverity) > 0 &&
                messageSeverity == severity)
            {
                ++count;
            }
        }
        return count;
    }

private:
    const int32_t mGroup;
    const uint32_t mBit;
    int32_t mStart = 0;
};
