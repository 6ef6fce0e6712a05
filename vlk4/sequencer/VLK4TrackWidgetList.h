#pragma once

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <algorithm>
#include <vector>

// The blocks that serve a sequencer track, in the order they were added, each with its run of the track's
// tasks in every slot and the pipeline depth it asked for. A track's blocks are fixed while it is
// prepared: adding or removing one then fails.
template <class Widget> class VLK4TrackWidgetList
{
public:
    struct Entry
    {
        Widget* widget;
        unsigned taskCount;
        unsigned taskOffset;
        unsigned depth;
    };

    // -2 while prepared, -6 for no block.
    EKVStatus Add(Widget* widget, bool prepared)
    {
        if (prepared)
        {
            return EKV_STATUS_FAILED;
        }
        if (widget == nullptr)
        {
            return EKV_STATUS_MISSING;
        }
        mEntries.push_back({widget, 0, 0, 0});
        return EKV_STATUS_SUCCESS;
    }

    // -2 while prepared or for a block the track does not hold, -6 for no block.
    EKVStatus Remove(Widget* widget, bool prepared)
    {
        if (prepared)
        {
            return EKV_STATUS_FAILED;
        }
        if (widget == nullptr)
        {
            return EKV_STATUS_MISSING;
        }
        auto entry = std::find_if(mEntries.begin(), mEntries.end(),
                                  [widget](const Entry& candidate) { return candidate.widget == widget; });
        if (entry == mEntries.end())
        {
            return EKV_STATUS_FAILED;
        }
        mEntries.erase(entry);
        return EKV_STATUS_SUCCESS;
    }

    // Lays the blocks' runs of tasks one after another: ask(widget, count) is the block's own answer. The
    // first block that fails ends the layout with its status (read as unsigned, as the sequencer takes
    // it), logged after the caller's text.
    template <class Ask> unsigned LayOutTasks(int group, int severity, const char* failure, Ask ask)
    {
        unsigned total = 0;
        for (Entry& entry : mEntries)
        {
            unsigned count = 0;
            const EKVStatus status = ask(*entry.widget, count);
            if (status <= 0)
            {
                EKV_REPORT(group, severity, "%s  status %08x", failure, status);
                return static_cast<unsigned>(status);
            }
            entry.taskCount = count;
            entry.taskOffset = total;
            total += count;
        }
        return total;
    }

    // The deepest pipeline any block asks for: ask(widget, depth) is the block's own answer. A failing
    // block ends the walk as in LayOutTasks.
    template <class Ask> unsigned DeepestPipeline(int group, int severity, const char* failure, Ask ask)
    {
        unsigned deepest = 0;
        for (Entry& entry : mEntries)
        {
            unsigned depth = 0;
            const EKVStatus status = ask(*entry.widget, depth);
            if (status <= 0)
            {
                EKV_REPORT(group, severity, "%s  status %08x", failure, status);
                return static_cast<unsigned>(status);
            }
            entry.depth = depth;
            deepest = std::max(deepest, depth);
        }
        return deepest;
    }

    // Has every block, in list order, serve its run of the slot's tasks (none without tasks): call(widget,
    // run). The first block that fails ends the walk with its status, logged after the caller's text; 2 when
    // all succeed.
    template <class Call>
    EKVStatus ServeTasks(int group, int severity, const char* failure, _VLK4RegSequenceTask* tasks, Call call)
    {
        for (Entry& entry : mEntries)
        {
            const EKVStatus status =
                call(*entry.widget, tasks != nullptr ? tasks + entry.taskOffset : nullptr);
            if (status <= 0)
            {
                EKV_REPORT(group, severity, "%s  status %08x", failure, status);
                return status;
            }
        }
        return EKV_STATUS_SUCCESS;
    }

    void clear() { mEntries.clear(); }
    bool empty() const { return mEntries.empty(); }
    size_t size() const { return mEntries.size(); }
    Entry& front() { return mEntries.front(); }
    const Entry& front() const { return mEntries.front(); }
    Entry& operator[](size_t index) { return mEntries[index]; }
    const Entry& operator[](size_t index) const { return mEntries[index]; }
    typename std::vector<Entry>::iterator begin() { return mEntries.begin(); }
    typename std::vector<Entry>::iterator end() { return mEntries.end(); }
    typename std::vector<Entry>::const_iterator begin() const { return mEntries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return mEntries.end(); }

private:
    std::vector<Entry> mEntries;
};
