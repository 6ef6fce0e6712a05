#pragma once

#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/utility/VLK4RecordStageObserver.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class EKVRAWDataBuffer;
class EKVWavWriter;
class VLK4MetaDataRaw;
class VLK4WriteBehindBuffer;

// The base of the clip file writers: one file per frame of a recording, the clip's audio in one WAV file,
// and whatever a clip needs when it ends. The engine's writer thread is the only user; the signals reach
// the window queued.
//
// The clip audio is shared by the writers: the slot's audio is 32-bit little-endian samples interleaved
// over the channel count given at construction; the first two channels are kept, each cut to its upper
// 16 bits, and written as 48 kHz 16-bit stereo with the broadcast-wave chunk to "00000001.wav" in the
// clip folder.
//
// With a write-behind buffer the frame files are made in its memory and written by its drain, and what
// ends a clip (its description, its audio's completion) follows them there; without one they are written
// at once. Every report of a failure names its clip: the engine numbers the clips, says which one the
// device records now, and a report of another clip is of one that has ended.
class VLK4FileWriterRaw : public QObject
{
    Q_OBJECT

public:
    // The oops code of every file that could not be written. It is neither 0 (a dropped frame, on which
    // the window may stop recording) nor 6 (the device is gone, on which the window quits).
    static constexpr int kOopsWriteFailure = 0x10000;

    VLK4FileWriterRaw(bool writeAudio, int channels, QObject* parent = nullptr);
    ~VLK4FileWriterRaw() override;

    VLK4FileWriterRaw(const VLK4FileWriterRaw&) = delete;
    VLK4FileWriterRaw& operator=(const VLK4FileWriterRaw&) = delete;

    virtual void SetupVideo();
    virtual void SetupAudio(VLK4VideoFormat format, QString clipFolder, QString startTimecode);
    // Returns the frame's timecode text.
    virtual QString WriteBuffer(EKVRAWDataBuffer* slot, VLK4MetaDataRaw* metadata, QString& startTimecode,
                                QString& clipFolder, uint32_t& expectedFrame);
    virtual void CleanupVideo(QString clipFolder, QString startTimecode, QString stopTimecode,
                              VLK4MetaDataRaw* metadata, QString creator);
    virtual void CleanupAudio();
    virtual void SetVideoFormat(VLK4VideoFormat format);
    virtual VLK4VideoFormat GetVideoFormat();
    virtual void SetNumFramesWritten(uint32_t frames);
    virtual uint32_t GetNumFramesWritten();
    // Told when each frame's file and its audio are written; set before the first clip, or null.
    void SetStageObserver(VLK4RecordStageObserver* observer);
    // The buffer the frame files are handed to, and the flag that ends a wait for its room; set before the
    // first clip. The buffer must outlive the writer's last clip; its drain reports through the writer.
    void SetWriteBehind(VLK4WriteBehindBuffer* buffer, const std::atomic<bool>* abort);
    // The clip the writer's thread writes from now on (the engine's number for it).
    void SetClip(uint32_t clip) { mClip = clip; }
    uint32_t Clip() const { return mClip; }
    // The clip the device records now, 0 while it records none; the engine says it frame by frame.
    void SetRecordingClip(uint32_t clip) { mRecordingClip.store(clip); }
    uint32_t RecordingClip() const { return mRecordingClip.load(); }
    // Reports a file of that clip that the write-behind buffer could not write, with the system's reason.
    void ReportDrainFailure(uint32_t clip, const std::string& path, bool created, int error);

signals:
    void currentTimeCode(QString tc);
    void recordDuration(QString recordDuration);
    void oops(int oopsNumber, QString oopsString);
    // Each oops again, with the clip it belongs to.
    void clipOops(quint32 clip, int oopsNumber, QString oopsString);

protected:
    // "%1" of the position in eight digits with leading zeros, then the extension.
    static QString FrameFileName(uint32_t position, const QString& extension);
    // The text of that many frames at the rate of the writer's video format, without drop frame.
    QString RecordDurationText(uint32_t frames) const;
    // Reports a gap in the device's frame numbers once; the next expected frame follows this slot's.
    void CheckFrameOrder(const EKVRAWDataBuffer* slot, uint32_t& expectedFrame);
    // Starts the clip's WAV file when the writer writes audio; a file left open by an earlier clip is
    // completed first.
    void OpenClipAudio(VLK4VideoFormat format, const QString& clipFolder, const QString& startTimecode);
    void WriteAudio(EKVRAWDataBuffer* slot);
    // Completes and closes the clip's WAV file, if one is open.
    void CloseClipAudio();
    // A failure of the clip being written; ReportClipFailure names the clip.
    void ReportWriteFailure(const QString& text);
    void ReportClipFailure(uint32_t clip, const QString& text);
    // The text of a frame file that the buffer's drain could not create or write.
    virtual QString DrainFailureText(const QString& path, bool created, const QString& reason) const;
    // The frame files of that clip the buffer's drain could not write, forgotten once told; called where
    // the drain runs (by the clip's closing work).
    uint32_t TakeDrainFailures(uint32_t clip);
    // Runs the clip's closing work after the clip's files are written: on the buffer's drain when there
    // is one, else at once.
    void AfterClipFiles(std::function<void()> work);

    VLK4VideoFormat mVideoFormat;
    bool mWriteAudio;
    int mChannels;
    uint32_t mFramesWritten;
    // The clip's audio; null while no clip audio is open.
    EKVWavWriter* mpWavWriter;
    VLK4RecordStageObserver* mStageObserver = nullptr;
    VLK4WriteBehindBuffer* mWriteBehind = nullptr;
    const std::atomic<bool>* mWriteBehindAbort = nullptr;
    uint32_t mClip = 0;
    std::atomic<uint32_t> mRecordingClip{0};
    // Touched by the buffer's drain only (or by the writer's thread when there is no buffer).
    std::map<uint32_t, uint32_t> mDrainFailures;
};
