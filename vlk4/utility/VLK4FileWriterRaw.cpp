/*
 * Holds the state and helpers that the clip writers share; its own setup, write and cleanup hooks
 * do nothing. A derived writer opens the clip's audio, checks the number of each frame, hands the
 * slot to the audio step and closes the audio at the end. With a write-behind buffer, samples and
 * closing work are queued and run later, so they capture the clip number and the WAV writer by
 * value: the members may belong to the next clip by then. Without a buffer the same work runs at
 * once in the calling thread.
 */
#include "vlk4/utility/VLK4FileWriterRaw.h"

#include "ekvstuff/common/EKVTimeBase.h"
#include "ekvstuff/common/EKVTimeCode.h"
#include "ekvstuff/common/EKVWavWriter.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"
#include "vlk4/utility/VLK4WriteBehindBuffer.h"

#include <QDebug>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Channels, samples per second, bits per sample: one stereo sample frame takes 4 bytes, the factor
// of the byte count in WriteAudio.
constexpr EKVWavWriterAudioFormat kClipAudio{2, 48000, 16};
// With the broadcast-wave extension chunk.
constexpr auto kClipAudioChunks = static_cast<EKVWavWriterChunkFlag>(3);
constexpr uint32_t kSampleBytes = 4;
} // namespace

VLK4FileWriterRaw::VLK4FileWriterRaw(bool writeAudio, int channels, QObject* parent)
    : QObject(parent), mVideoFormat(VLK4_VideoFormat_Unknown), mWriteAudio(writeAudio), mChannels(channels),
      mFramesWritten(0), mpWavWriter(nullptr)
{
}

VLK4FileWriterRaw::~VLK4FileWriterRaw()
{
    // A clip that was never cleaned up still gets a complete audio header.
    if (mpWavWriter != nullptr)
    {
        mpWavWriter->close();
        delete mpWavWriter;
        mpWavWriter = nullptr;
    }
}

void VLK4FileWriterRaw::SetupVideo() {}

void VLK4FileWriterRaw::SetupAudio(VLK4VideoFormat, QString, QString) {}

// The RMF writer also returns an empty text for a frame it did not write.
QString VLK4FileWriterRaw::WriteBuffer(EKVRAWDataBuffer*, VLK4MetaDataRaw*, QString&, QString&, uint32_t&)
{
    return QString();
}

void VLK4FileWriterRaw::CleanupVideo(QString, QString, QString, VLK4MetaDataRaw*, QString) {}

void VLK4FileWriterRaw::CleanupAudio() {}

void VLK4FileWriterRaw::SetVideoFormat(VLK4VideoFormat format)
{
    mVideoFormat = format;
}

VLK4VideoFormat VLK4FileWriterRaw::GetVideoFormat()
{
    return mVideoFormat;
}

void VLK4FileWriterRaw::SetNumFramesWritten(uint32_t frames)
{
    mFramesWritten = frames;
}

uint32_t VLK4FileWriterRaw::GetNumFramesWritten()
{
    return mFramesWritten;
}

// Position 12 with ".RMF" gives "00000012.RMF". Eight is a minimum width: a longer number keeps
// all its digits.
QString VLK4FileWriterRaw::FrameFileName(uint32_t position, const QString& extension)
{
    return QString("%1").arg(position, 8, 10, QChar('0')) + extension;
}

QString VLK4FileWriterRaw::RecordDurationText(uint32_t frames) const
{
    const VLK4VideoConfiguration configuration(mVideoFormat);
    const EKVTimeBase timeBase(configuration.GetVideoFrameRateScale(),
                               configuration.GetVideoFrameRateDuration());
    char text[EKVTimeCode::QueryStringSize()] = {};
    EKVTimeCode(frames).QueryString(text, timeBase, false);
    return QString::fromLatin1(text);
}

// Expecting 10 and getting 13 gives one report, not three, and 14 is expected next. A repeated or
// smaller number counts as a gap too, so the caller has to set the expected number before a clip's
// first frame.
void VLK4FileWriterRaw::CheckFrameOrder(const EKVRAWDataBuffer* slot, uint32_t& expectedFrame)
{
    if (expectedFrame != slot->frameNumber)
    {
        const QString text = QString("Frame Dropped after %1 Frames Written").arg(mFramesWritten);
        emit oops(0, text);
        emit clipOops(mClip, 0, text);
        printf("Frame Dropped after %u Frames Written\n", mFramesWritten);
    }
    expectedFrame = slot->frameNumber + 1;
}

void VLK4FileWriterRaw::OpenClipAudio(VLK4VideoFormat format, const QString& clipFolder,
                                      const QString& startTimecode)
{
    if (!mWriteAudio)
    {
        return;
    }
    // Without this, the pointer to a WAV file still open would be overwritten below and its header
    // never completed.
    CloseClipAudio();

    // A format without a known rate gets a fixed one for the WAV file alone; mVideoFormat is not
    // changed.
    VLK4VideoRate rate = VLK4VideoFormatInfo::GetFrameRate(format);
    if (rate == VLK4_VideoRate_Unknown)
    {
        rate = VLK4_VideoRate_2997;
    }
    // Duration comes first here and scale second, the reverse of the order in which EKVTimeBase
    // takes them.
    const EKVWavWriterVideoFormat video{VLK4VideoFormatInfo::GetVideoRateDuration(rate),
                                        VLK4VideoFormatInfo::GetVideoRateScale(rate)};
    const QString path = clipFolder + "/" + FrameFileName(1, ".wav");
    qDebug() << "Opening Wav File" << path;
    mpWavWriter = new EKVWavWriter(path.toStdString(), kClipAudio, video, startTimecode.toStdString(),
                                   kClipAudioChunks);
    // After a failed open the pointer is null again, so WriteAudio and CloseClipAudio pass over
    // this clip: the failure is reported once, not for each frame, and the frames go on without
    // audio.
    if (!mpWavWriter->open())
    {
        delete mpWavWriter;
        mpWavWriter = nullptr;
        ReportWriteFailure(QString("Can't Create WAV File %1").arg(path));
    }
}

void VLK4FileWriterRaw::SetStageObserver(VLK4RecordStageObserver* observer)
{
    mStageObserver = observer;
}

// Converts the samples inside the slot's own audio buffer, so the device's samples are gone from
// it afterwards.
void VLK4FileWriterRaw::WriteAudio(EKVRAWDataBuffer* slot)
{
    // Every writer appends a frame's audio right after its file is written.
    struct Marks
    {
        VLK4RecordStageObserver* observer;
        uint32_t frame;
        explicit Marks(VLK4RecordStageObserver* o, uint32_t f) : observer(o), frame(f)
        {
            if (observer != nullptr)
            {
                observer->StagePassed(VLK4RecordStage::FrameFileWritten, frame,
                                      VLK4RecordStageObserver::Clock::now());
            }
        }
        // Runs on every way out of WriteAudio, so a frame without audio passes this stage too.
        // With a write-behind buffer the samples are merely queued by then.
        ~Marks()
        {
            if (observer != nullptr)
            {
                observer->StagePassed(VLK4RecordStage::AudioAppended, frame,
                                      VLK4RecordStageObserver::Clock::now());
            }
        }
        // A copy would report the second stage twice when it is destroyed.
        Marks(const Marks&) = delete;
        Marks& operator=(const Marks&) = delete;
    } marks(slot != nullptr ? mStageObserver : nullptr, slot != nullptr ? slot->frameNumber : 0);
    // With a single channel, the second sample of a pair would be taken from the next sample
    // frame.
    if (!mWriteAudio || mpWavWriter == nullptr || slot == nullptr || mChannels < 2)
    {
        return;
    }
    uint8_t* bytes = static_cast<uint8_t*>(slot->audioBuffer.GetBuffer());
    if (bytes == nullptr)
    {
        return;
    }
    // A data size beyond the buffer is not data: only the buffer is read.
    const uint64_t size = std::min(slot->audioBuffer.GetDataSize(), slot->audioBuffer.GetBufferSize());
    // Whole sample frames only: 8 channels make 32 bytes, so 100 bytes give 3 frames and the last
    // 4 bytes are left out.
    const uint64_t frames = size / (static_cast<uint64_t>(mChannels) * kSampleBytes);
    // Packed in place: every output pair lies at or before the samples it is made from.
    for (uint64_t frame = 0; frame < frames; ++frame)
    {
        for (uint64_t channel = 0; channel < 2; ++channel)
        {
            // With 8 channels, the left sample of frame 1 is read at byte 32 and goes out at byte
            // 4.
            const uint8_t* in = bytes + (frame * static_cast<uint64_t>(mChannels) + channel) * kSampleBytes;
            // Bytes 2 and 3 are the upper half of a little-endian sample: 0x12345678 lies as 78 56
            // 34 12 and leaves as 34 12, which is 0x1234, cut and not rounded.
            const uint8_t high = in[3];
            const uint8_t low = in[2];
            uint8_t* out = bytes + (frame * 2 + channel) * 2;
            out[0] = low;
            out[1] = high;
        }
    }
    const uint32_t count = static_cast<uint32_t>(frames * 4);
    if (count == 0)
    {
        return;
    }
    if (mWriteBehind != nullptr)
    {
        // Behind the frame's file, on the buffer's drain: a disk that stands holds up no frame here.
        EKVWavWriter* audio = mpWavWriter;
        const uint32_t clip = mClip;
        // The samples are copied because the slot can be filled again before the work runs. The
        // bare writer pointer stays valid because CloseClipAudio queues its deletion later, so the
        // buffer has to run its work in the order queued.
        mWriteBehind->Queue(clip,
                            [this, audio, clip, samples = std::vector<char>(bytes, bytes + count)]
                            {
                                if (audio->write(samples.data(), static_cast<uint32_t>(samples.size())) !=
                                    samples.size())
                                {
                                    ReportClipFailure(clip, "WAV File Write Failure");
                                }
                            });
        return;
    }
    // A short write counts as a failure, but the file stays open, and the next frame tries again.
    if (mpWavWriter->write(reinterpret_cast<const char*>(bytes), count) != count)
    {
        ReportWriteFailure("WAV File Write Failure");
    }
}

void VLK4FileWriterRaw::CloseClipAudio()
{
    if (mpWavWriter == nullptr)
    {
        return;
    }
    // The audio's header says the clip is complete: it is written once the clip's frames are.
    EKVWavWriter* audio = mpWavWriter;
    // Cleared before the closing work is handed over, so the next clip can open its own WAV file
    // while this one waits in the queue, and a second call finds nothing to close.
    mpWavWriter = nullptr;
    const uint32_t clip = mClip;
    AfterClipFiles(
        [this, audio, clip]
        {
            const EKVStatus status = audio->close();
            delete audio;
            if (!EKVSucceeded(status))
            {
                ReportClipFailure(clip, "Can't Complete WAV File");
            }
        });
}

void VLK4FileWriterRaw::SetWriteBehind(VLK4WriteBehindBuffer* buffer, const std::atomic<bool>* abort)
{
    mWriteBehind = buffer;
    mWriteBehindAbort = abort;
}

// The work may run on another thread after the caller has returned, so it must own its values and
// not refer to the caller's locals.
void VLK4FileWriterRaw::AfterClipFiles(std::function<void()> work)
{
    if (mWriteBehind != nullptr)
    {
        mWriteBehind->Queue(mClip, std::move(work));
        return;
    }
    work();
}

void VLK4FileWriterRaw::ReportWriteFailure(const QString& text)
{
    ReportClipFailure(mClip, text);
}

void VLK4FileWriterRaw::ReportClipFailure(uint32_t clip, const QString& text)
{
    // Also on the console: a failure at the clip's end (its description, its audio) can come after the
    // window has stopped listening, or while the program quits.
    printf("%s\n", text.toLocal8Bit().constData());
    fflush(stdout);
    // Each failure goes out on both signals, so a listener connected to both hears it twice.
    emit oops(kOopsWriteFailure, text);
    emit clipOops(clip, kOopsWriteFailure, text);
}

QString VLK4FileWriterRaw::DrainFailureText(const QString& path, bool created, const QString& reason) const
{
    // Both texts go in with one call: with two chained calls, a path that itself contains "%2"
    // would get the reason put into it.
    return created ? QString("Frame File Write Failure %1: %2").arg(path, reason)
                   : QString("Can't Create Frame File %1: %2").arg(path, reason);
}

uint32_t VLK4FileWriterRaw::TakeDrainFailures(uint32_t clip)
{
    // Looked up with find, since the index operator would add an entry for a clip without
    // failures.
    const auto found = mDrainFailures.find(clip);
    if (found == mDrainFailures.end())
    {
        return 0;
    }
    const uint32_t failures = found->second;
    mDrainFailures.erase(found);
    return failures;
}

void VLK4FileWriterRaw::ReportDrainFailure(uint32_t clip, const std::string& path, bool created, int error)
{
    // A clip's first failure creates its entry at zero, then counts it; TakeDrainFailures later
    // reads the sum.
    mDrainFailures[clip]++;
    ReportClipFailure(clip, DrainFailureText(QString::fromStdString(path), created,
                                             error != 0 ? qt_error_string(error) : QString("unknown error")));
}
