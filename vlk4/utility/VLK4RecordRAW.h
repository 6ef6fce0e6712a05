#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "ekvstuff/system/EKVThread.h"
#include "vlk4/utility/EKVCircularBuffer.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"
#include "vlk4/utility/VLK4Record.h"
#include "vlk4/utility/VLK4RecordStageObserver.h"
#include "vlk4/utility/VandelControlType.h"

#include <QImage>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class EKVUncachedFile;
class VLK4Device;
class VLK4DmaIO;
class VLK4FileWriterRaw;
class VLK4MetaDataRaw;
class VLK4P2PCommWidget;
class VLK4WriteBehindBuffer;
class WriteFilesThread;

namespace ekv::vlk4tandemrecord
{
class NewFrameMessage;
}

// The recording engine. Its own thread (the DMA thread) opens the first local device and then services
// the device's mailbox: every frame notice moves the frame's video, audio and ancillary data from card
// memory into a slot of the ring by DMA (a recorder frame is then packed out of its word-aligned form in
// the slot). A second thread (WriteFilesThread) takes the slots: while recording it hands them to the
// clip file writer, while not it makes preview images of them. The window talks to the engine through the
// signals, the two slots, mRecord and setPreview only.
class VLK4RecordRAW : public VLK4Record
{
    Q_OBJECT

public:
    static constexpr unsigned kSlotCount = 16;
    // Board ids of the two devices the engine records from.
    static constexpr uint32_t kCanonRecorderBoardID = 0x10393100;
    static constexpr uint32_t kCameraBoardID = 0x10424900;

    VLK4RecordRAW(int deviceIndex, QString captureDirectory, bool preview, VandelControlType cameraControl);
    // Stops both threads and waits for the engine's thread to end before anything is freed.
    ~VLK4RecordRAW() override;

    void run() override;

    bool SetupDevice();
    void SetupCircularBuffer(uint32_t videoSize, uint32_t audioSize, uint32_t ancSize);
    void DmaThreadLoop();
    void WriteThreadLoop();
    EKVStatus RequestSystemInfo(uint32_t sequenceNumber);
    QString FindNextSequenceDirectory(QString directory);
    void PreviewCanonRaw(uint32_t* data, uint32_t size);
    void PreviewPemtoRaw(uint32_t* data, uint32_t size);
    void CalculateVideoFrame();
    void DisposeDevice();
    // Told of every stage each frame passes, the file writer's included. Set before start(); null for none.
    void SetStageObserver(VLK4RecordStageObserver* observer);
    // Bytes of frame files handed to the write-behind buffer and not yet on the disk.
    uint64_t WriteBehindBytes() const;
    // Waits until the write-behind buffer has written what was handed to it, the ends of clips included.
    void WaitForWriteBehind();
    // The write-behind buffer's size for a device, in bytes: what megabytes names (the environment's
    // kWriteBehindVariable), or else two seconds of the device's largest frame files at 30 frames a
    // second; never less than two files. 0 for a device the engine does not record from.
    static uint64_t WriteBehindCapacity(uint32_t boardID, const char* megabytes);
    static constexpr const char* kWriteBehindVariable = "SKIRVANDEL_WRITE_BEHIND_MB";

    // Written by the window: true while the user records. Read once per slot by the writer thread.
    std::atomic<bool> mRecord;
    // Read by the window to connect the writer's signals; set once by the device set-up.
    std::atomic<VLK4FileWriterRaw*> mFileWriter;
    // Frames lost inside the current or the last clip: the device's frame numbers that the clip's files
    // skip. The writer thread counts them and starts again at each clip's start; it stays after the clip
    // ends, so the window can show it until the next recording.
    std::atomic<uint32_t> mClipFramesDropped{0};

public slots:
    void SetCameraControl(bool cameraControl);
    void SetCaptureDirectory(QString path);

signals:
    void recordDuration(QString recordDuration);
    void unitName(QString unitName);
    void clipName(QString clipName);
    void currentTimeCode(QString tc);
    void videoFormat(QString videoFormat);
    void currentbufferLevel(int bufferLevel);
    void oops(int oopsNumber, QString oopsString);
    void captureState(bool recording);
    // The clip being recorded can have no files (its folder could not be made): recording it any further
    // would only look like a recording. Follows the oops that says why.
    void recordingFailed();

protected:
    VLK4MetaDataRaw* mMetaData;
    int mDeviceIndex;
    QString mCaptureDirectory;
    QString mClipName;
    QString mSystemName;
    QString mSystemIPAddress;
    VLK4Device* mDevice;
    VLK4DmaIO* mDmaIO;
    VLK4P2PCommWidget* mP2PComm;
    std::atomic<uint32_t> mVideoFormat;
    uint32_t mVideoBufferSize;
    uint32_t mAudioBufferSize;
    uint32_t mAncBufferSize;
    // Stop flag of both threads; the ring's abort flag points at it.
    std::atomic<bool> mStop;
    // Set last by the engine's thread: what it left behind is handed to the destructor through this flag,
    // a hand-off that holds whatever QThread::wait uses inside.
    std::atomic<bool> mRunEnded{false};
    // The same hand-off from the writer thread to the engine's thread, which waits for it.
    std::atomic<bool> mWriterEnded{false};
    EKVRAWDataBuffer mRecordData[kSlotCount];
    EKVCircularBuffer<EKVRAWDataBuffer*> mCircularBuffer;
    QImage* mPreviewImage[kSlotCount];
    uint32_t mPreviewIndex;
    uint32_t mBoardID;
    WriteFilesThread* mWriteThread;
    std::atomic<int> mCameraControl;
    uint32_t mPixelFormat;
    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mUnpackedRowBytes;
    uint32_t mRowBytes;
    uint32_t mUnpackedBufferSize;
    uint16_t* mUnPackedBuffer;
    // Bytes of one packed camera frame, as CalculateVideoFrame derives them.
    uint32_t mFrameBytes = 0;
    // Between the writer and the disk: taken by the engine's thread at set-up, freed by the destructor once
    // it has written what it holds.
    std::atomic<VLK4WriteBehindBuffer*> mWriteBehind{nullptr};
    // The number of the clip the DMA thread stamps on recorded frames, and whether its last frame was
    // recorded; a recorded frame after one that was not begins the next clip.
    std::atomic<uint32_t> mClipNumber{0};
    bool mLastFrameRecorded = false;
    // Slots the writer thread has taken and decided about (recording or not), counted for observers.
    std::atomic<uint32_t> mSlotsTaken{0};
    // Guards the strings that several threads read and write.
    QMutex mStringLock;

    // The device names its clips; the name becomes a folder under the record folder, so it must stay one
    // folder there: separators and control characters become "_", "." and ".." count as no name, and the
    // name is cut to kMaxClipNameBytes bytes of UTF-8.
    static constexpr int kMaxClipNameBytes = 200;
    static QString SafeClipName(const QString& name);
    // "4096x2160p 23.98"; empty for a format the format table does not hold.
    static QString VideoFormatText(uint32_t format);
    // The frame numbering and the preview cadence are kept for the whole process; a process that runs
    // more than one engine after another starts them again here, while no engine runs.
    static void ResetFrameNumbering();
    static int LastFrameNumber();

    // Sets the slot capacities: the largest frame, audio and ancillary data a device announces.
    virtual void ChooseSlotCapacities();
    // Give the calling thread, the DMA thread or the writer thread, the base services' highest priority,
    // or a real-time rank; 2 when granted.
    virtual EKVStatus RaiseThreadPriority();
    // The opened device's board id, which chooses the writer; tests stand in a device the engine has no
    // writer for.
    virtual uint32_t DeviceBoardID();
    virtual EKVStatus RaiseThreadToRealtime();
    // Waits at most the time given for the device's next mailbox message: 2 when one came, -3 when none
    // did, -2 or -20 when the device is lost, another failure when the wait could not be made.
    virtual EKVStatus WaitForMailbox(unsigned milliseconds);
    // Called after a mailbox wait that failed other than by a timeout or a lost device and brought no
    // message: holds the DMA thread for the rest of the wait's time.
    virtual void PauseAfterFailedWait(uint32_t milliseconds);
    // The file layer the write-behind buffer writes the frame files through; null for its own.
    virtual std::unique_ptr<EKVUncachedFile> MakeWriteBehindFile();
    // Moves bytes of the slot's frame from card memory into the slot; 2 when all of them arrived.
    virtual EKVStatus MoveFromCard(EKVRAWDataBuffer* slot, void* host, uint32_t cardAddress, uint32_t length);
    // The camera's preview needs its samples one to a 16-bit word; false when the memory cannot be had.
    bool AllocateUnpackedBuffer();
    void FreeUnpackedBuffer();
    // Each takes the next of the preview images; true when an image was made and sent.
    bool MakeCanonPreview(uint32_t* data, uint32_t size);
    bool MakePemtoPreview(uint32_t* data, uint32_t size);
    QImage* NextPreviewImage();

private:
    // False when the ring gave no slot, which ends the loop.
    bool HandleFrameNotice(const ekv::vlk4tandemrecord::NewFrameMessage& frame);
    // Cuts a length the device announced to what the slot can hold, reporting the cut.
    uint32_t FitToCapacity(uint32_t length, uint64_t capacity, const char* report);
    // Makes the preview of a slot, if one can be made; true when an image was sent.
    bool PreviewSlot(EKVRAWDataBuffer* slot, QString& lastTimecode);
    // Ends the writer's clip: gives back a slot still held and, when frames were written, completes the
    // clip's files.
    void CloseClip(EKVRAWDataBuffer*& heldSlot, const QString& clipFolder, const QString& startTimecode,
                   const QString& lastTimecode);
    void EmitStatus();
    // One engine thread's raise for a recording: whether it asks for a real-time rank, whether it is
    // raised, and what it had before.
    struct RecordingPriority
    {
        bool realtime = false;
        bool raised = false;
        EKVThreadScheduling before;
    };
    // Raises the calling thread when a recording starts and gives it back what it had when it stops; a
    // refusal leaves it as it was and is said once an engine.
    void FollowRecording(RecordingPriority& priority, bool recording);
    void SayPriorityRefused(const char* line);
    // Adds the frames that the clip skips before this slot, which the writer expects as that frame, unless
    // a later clip has begun.
    void CountClipGap(const EKVRAWDataBuffer* slot, uint32_t expectedFrame);
    // Takes the write-behind buffer for the device's writer; without one the writer writes at once.
    void SetupWriteBehind();
    void PassStage(VLK4RecordStage stage, uint32_t frameNumber,
                   VLK4RecordStageObserver::Clock::time_point when = VLK4RecordStageObserver::Clock::now());
    QString CaptureDirectory();
    QString SystemName();

    // Transport changes the camera announces, seen by the DMA thread only.
    bool mStartTrigger;
    bool mEndTrigger;
    int mPreviousTransportState;
    VLK4RecordStageObserver* mStageObserver = nullptr;
    // Where the engine's thread packs a recorder frame out of its word-aligned form before publishing its
    // slot; it then changes places with the slot's video block. It has the slots' capacity.
    EKVBuffer mCanonScratch;
    std::atomic<bool> mPriorityRefusalSaid{false};
};
