#pragma once

#include "tests/vlk4/utility/GatedFileLayer.h"
#include "vlk4/utility/VLK4RecordRAW.h"
#include "vlk4/utility/WriteFilesThread.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/syscall.h>
#include <sys/types.h>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

// The engine with its inner state in reach of a test.
class VLK4RecordRAWProbe : public VLK4RecordRAW
{
public:
    VLK4RecordRAWProbe(int deviceIndex, const QString& captureDirectory, bool preview,
                       VandelControlType cameraControl)
        : VLK4RecordRAW(deviceIndex, captureDirectory, preview, cameraControl)
    {
    }

    // The engine's thread calls the overrides below: it ends before they, and what they use, go away.
    ~VLK4RecordRAWProbe() override
    {
        mStop = true;
        wait();
    }

    using VLK4RecordRAW::AllocateUnpackedBuffer;
    using VLK4RecordRAW::LastFrameNumber;
    using VLK4RecordRAW::MakeCanonPreview;
    using VLK4RecordRAW::ResetFrameNumbering;
    using VLK4RecordRAW::SafeClipName;
    using VLK4RecordRAW::VideoFormatText;

    using VLK4RecordRAW::mBoardID;
    using VLK4RecordRAW::mCameraControl;
    using VLK4RecordRAW::mCircularBuffer;
    using VLK4RecordRAW::mFrameBytes;
    using VLK4RecordRAW::mHeight;
    using VLK4RecordRAW::mPixelFormat;
    using VLK4RecordRAW::mPreview;
    using VLK4RecordRAW::mPreviewImage;
    using VLK4RecordRAW::mPreviewIndex;
    using VLK4RecordRAW::mRecordData;
    using VLK4RecordRAW::mRowBytes;
    using VLK4RecordRAW::mSlotsTaken;
    using VLK4RecordRAW::mStop;
    using VLK4RecordRAW::mUnPackedBuffer;
    using VLK4RecordRAW::mUnpackedBufferSize;
    using VLK4RecordRAW::mUnpackedRowBytes;
    using VLK4RecordRAW::mVideoFormat;
    using VLK4RecordRAW::mWidth;

    // Slot capacities of 0 are the engine's own.
    void SetSlotCapacities(uint32_t video, uint32_t audio, uint32_t anc)
    {
        mCapacities[0] = video;
        mCapacities[1] = audio;
        mCapacities[2] = anc;
    }

    // The kernel's id of the engine's own thread (the DMA thread), which chooses the capacities first.
    std::atomic<pid_t> mEngineThreadId{0};

    void ChooseSlotCapacities() override
    {
        mEngineThreadId = static_cast<pid_t>(syscall(SYS_gettid));
        VLK4RecordRAW::ChooseSlotCapacities();
        mVideoBufferSize = mCapacities[0] != 0 ? mCapacities[0] : mVideoBufferSize;
        mAudioBufferSize = mCapacities[1] != 0 ? mCapacities[1] : mAudioBufferSize;
        mAncBufferSize = mCapacities[2] != 0 ? mCapacities[2] : mAncBufferSize;
    }

    void SetClipName(const QString& name)
    {
        QMutexLocker hold(&mStringLock);
        mClipName = name;
    }

    QString ClipName()
    {
        QMutexLocker hold(&mStringLock);
        return mClipName;
    }

    QString CaptureDirectoryNow()
    {
        QMutexLocker hold(&mStringLock);
        return mCaptureDirectory;
    }

    bool WriterThreadFinished() { return mWriteThread == nullptr || mWriteThread->isFinished(); }

    // Which of a frame's transfers breaks off halfway, as a DMA that fails.
    enum class Transfer
    {
        Video,
        Audio,
        Anc,
    };
    void FailTransfer(uint32_t frameNumber, Transfer transfer)
    {
        std::lock_guard<std::mutex> hold(mFaultLock);
        mFaults.emplace_back(frameNumber, transfer);
    }

    EKVStatus MoveFromCard(EKVRAWDataBuffer* slot, void* host, uint32_t cardAddress, uint32_t length) override
    {
        std::unique_lock<std::mutex> hold(mFaultLock);
        for (const auto& [frame, transfer] : mFaults)
        {
            const EKVBuffer& buffer = transfer == Transfer::Video   ? slot->videoBuffer
                                      : transfer == Transfer::Audio ? slot->audioBuffer
                                                                    : slot->ancBuffer;
            if (frame == slot->frameNumber && host == buffer.GetBuffer())
            {
                hold.unlock();
                VLK4RecordRAW::MoveFromCard(slot, host, cardAddress, length / 2);
                return EKV_STATUS_FAILED;
            }
        }
        hold.unlock();
        return VLK4RecordRAW::MoveFromCard(slot, host, cardAddress, length);
    }

    // Set before start(): the disk the write-behind buffer writes to; null for the real one.
    std::shared_ptr<GatedDisk> mDisk;

    std::unique_ptr<EKVUncachedFile> MakeWriteBehindFile() override
    {
        return mDisk != nullptr ? std::make_unique<GatedFile>(mDisk) : nullptr;
    }

    // Set before start(): the system refuses every raise of a thread's priority, or only a real-time rank.
    bool mPriorityRefused = false;
    bool mRealtimeRefused = false;
    // Set before start(): the board id the opened device gives, in place of its own; 0 keeps its own.
    uint32_t mStandInBoardID = 0;

    uint32_t DeviceBoardID() override
    {
        return mStandInBoardID != 0 ? mStandInBoardID : VLK4RecordRAW::DeviceBoardID();
    }

    EKVStatus RaiseThreadPriority() override
    {
        return mPriorityRefused ? EKV_STATUS_FAILED : VLK4RecordRAW::RaiseThreadPriority();
    }

    EKVStatus RaiseThreadToRealtime() override
    {
        return mPriorityRefused || mRealtimeRefused ? EKV_STATUS_FAILED
                                                    : VLK4RecordRAW::RaiseThreadToRealtime();
    }

    // The next mailbox waits, as many as given, fail at once with the status instead of waiting.
    void FailMailboxWaits(EKVStatus status, int count)
    {
        mWaitFailure = status;
        mFailingWaits = count;
    }

    EKVStatus WaitForMailbox(unsigned milliseconds) override
    {
        if (mPauseDue.exchange(false))
        {
            ++mRoundsAtOnce;
        }
        if (mFailingWaits.load() > 0)
        {
            --mFailingWaits;
            mPauseDue = true;
            ++mFailedWaits;
            return mWaitFailure.load();
        }
        return VLK4RecordRAW::WaitForMailbox(milliseconds);
    }

    void PauseAfterFailedWait(uint32_t milliseconds) override
    {
        mPauseDue = false;
        ++mPauses;
        mLongestPause = std::max(mLongestPause.load(), milliseconds);
        VLK4RecordRAW::PauseAfterFailedWait(milliseconds);
    }

    // Mailbox waits failed on purpose, the pauses the loop made, the times it asked the mailbox again
    // straight after a failed wait, and the longest pause asked for.
    std::atomic<int> mFailedWaits{0};
    std::atomic<int> mPauses{0};
    std::atomic<int> mRoundsAtOnce{0};
    std::atomic<uint32_t> mLongestPause{0};

private:
    std::atomic<bool> mPauseDue{false};
    std::atomic<int> mFailingWaits{0};
    std::atomic<EKVStatus> mWaitFailure{EKV_STATUS_SUCCESS};
    uint32_t mCapacities[3] = {0, 0, 0};
    std::mutex mFaultLock;
    std::vector<std::pair<uint32_t, Transfer>> mFaults;
};

// What the engine emits, collected from whichever thread emits it (direct connections: the engine's
// threads run no event loop), with bounded waits for what a test expects next.
class RecordedSignals
{
public:
    struct Image
    {
        const uchar* bits;
        int width;
        int height;
        bool clear;
    };

    explicit RecordedSignals(VLK4RecordRAW& engine)
    {
        const auto direct = Qt::DirectConnection;
        QObject::connect(
            &engine, &VLK4Record::newFrameSignal, &engine,
            [this](QImage image, bool clear)
            {
                Add(
                    [&]
                    {
                        images.push_back(Image{image.constBits(), image.width(), image.height(), clear});
                        lastImage = image.copy();
                    });
            },
            direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::oops, &engine,
            [this](int code, QString text) { Add([&] { oops.emplace_back(code, text.toStdString()); }); },
            direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::recordingFailed, &engine, [this] { Add([&] { ++recordingFailures; }); },
            direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::captureState, &engine,
            [this](bool recording) { Add([&] { captureStates.push_back(recording); }); }, direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::unitName, &engine,
            [this](QString name) { Add([&] { unitNames.push_back(name.toStdString()); }); }, direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::clipName, &engine,
            [this](QString name) { Add([&] { clipNames.push_back(name.toStdString()); }); }, direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::recordDuration, &engine,
            [this](QString text) { Add([&] { durations.push_back(text.toStdString()); }); }, direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::currentTimeCode, &engine,
            [this](QString text) { Add([&] { timeCodes.push_back(text.toStdString()); }); }, direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::videoFormat, &engine,
            [this](QString text) { Add([&] { formats.push_back(text.toStdString()); }); }, direct);
        QObject::connect(
            &engine, &VLK4RecordRAW::currentbufferLevel, &engine,
            [this](int level) { Add([&] { levels.push_back(level); }); }, direct);
    }

    // Waits at most the time given until the condition holds (checked under the lock).
    bool WaitFor(const std::function<bool(const RecordedSignals&)>& condition,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, limit, [&] { return condition(*this); });
    }

    // A copy taken under the lock.
    template <typename T> T Read(const std::function<T(const RecordedSignals&)>& read)
    {
        std::lock_guard<std::mutex> hold(mLock);
        return read(*this);
    }

    size_t OopsCount(int code) const
    {
        size_t n = 0;
        for (const auto& report : oops)
        {
            n += report.first == code ? 1 : 0;
        }
        return n;
    }

    std::vector<Image> images;
    QImage lastImage;
    std::vector<std::pair<int, std::string>> oops;
    // Times the engine said that the clip being recorded can have no files.
    int recordingFailures = 0;
    std::vector<bool> captureStates;
    std::vector<std::string> unitNames;
    std::vector<std::string> clipNames;
    std::vector<std::string> durations;
    std::vector<std::string> timeCodes;
    std::vector<std::string> formats;
    std::vector<int> levels;

private:
    template <typename F> void Add(F&& add)
    {
        {
            std::lock_guard<std::mutex> hold(mLock);
            add();
        }
        mChanged.notify_all();
    }

    std::mutex mLock;
    std::condition_variable mChanged;
};
