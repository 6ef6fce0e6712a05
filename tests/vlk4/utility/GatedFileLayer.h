#pragma once

#include "ekvstuff/system/EKVUncachedFile.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// A disk a test controls, behind the uncached file layer: it can stop (every write waits at a gate until
// the test opens it), refuse direct transfers, and fail to create named files (with the system's own
// reason: they are created where no folder is; named by the end of their path). It logs what the files meet:
// "create <name>", "close <name>", and whatever the test logs beside.
class GatedDisk
{
public:
    static constexpr std::chrono::seconds kLimit{60};

    void Close()
    {
        std::lock_guard<std::mutex> hold(mLock);
        mOpen = false;
    }
    void Open()
    {
        std::lock_guard<std::mutex> hold(mLock);
        mOpen = true;
        mChanged.notify_all();
    }
    void RefuseDirect(bool refuse)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mRefuseDirect = refuse;
    }
    void FailToCreate(const std::string& pathEnd)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mFailing.insert(pathEnd);
    }
    void Log(const std::string& event)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mEvents.push_back(event);
        mChanged.notify_all();
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mEvents;
    }
    // Waits until a write has reached the closed gate.
    bool WaitUntilStopped()
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, kLimit, [this] { return mWaiting != 0; });
    }
    // Files whose direct transfers were refused.
    int Refused()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mRefused;
    }

private:
    friend class GatedFile;

    void Pass()
    {
        std::unique_lock<std::mutex> hold(mLock);
        ++mWaiting;
        mChanged.notify_all();
        mChanged.wait(hold, [this] { return mOpen; });
        --mWaiting;
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    bool mOpen = true;
    bool mRefuseDirect = false;
    int mWaiting = 0;
    int mRefused = 0;
    std::set<std::string> mFailing;
    std::vector<std::string> mEvents;
};

class GatedFile : public EKVUncachedFile
{
public:
    explicit GatedFile(std::shared_ptr<GatedDisk> disk) : mDisk(std::move(disk)) {}

    EKVStatus Create(const std::string& path, bool uncached) override
    {
        mName = path.substr(path.find_last_of('/') + 1);
        bool failing = false;
        bool refuse = false;
        {
            std::lock_guard<std::mutex> hold(mDisk->mLock);
            for (const std::string& end : mDisk->mFailing)
            {
                failing = failing || (path.size() >= end.size() &&
                                      path.compare(path.size() - end.size(), end.size(), end) == 0);
            }
            refuse = mDisk->mRefuseDirect;
        }
        mDisk->Log("create " + mName);
        const EKVStatus status =
            EKVUncachedFile::Create(failing ? "/nonexistent-folder/" + mName : path, uncached);
        if (EKVSucceeded(status) && refuse)
        {
            RefuseDirect();
        }
        return status;
    }
    bool Write(const void* bytes, uint64_t count) override
    {
        mDisk->Pass();
        return EKVUncachedFile::Write(bytes, count);
    }
    EKVStatus Close() override
    {
        const bool refused = DirectRefused();
        const EKVStatus status = EKVUncachedFile::Close();
        if (refused)
        {
            std::lock_guard<std::mutex> hold(mDisk->mLock);
            ++mDisk->mRefused;
        }
        mDisk->Log("close " + mName);
        return status;
    }

private:
    std::shared_ptr<GatedDisk> mDisk;
    std::string mName;
};
