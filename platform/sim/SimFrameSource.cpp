/*
 * Makes the frames a streaming board announces: it picks a free buffer in card memory, renders the
 * picture there, adds ancillary data for a recorder, and describes the result with its audio range
 * in a SimFrame. The audio ring and the first pictures are stored once, by Prepare, which Produce
 * calls itself. Buffers go round in a ring, skipping those held. Hold, Release and the search
 * share a lock, but rendering takes none, so calls of Produce must not overlap.
 */
#include "platform/sim/SimFrameSource.h"

#include "platform/sim/SimAudio.h"
#include "platform/sim/SimCanonAncillary.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimTimeCode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
struct StreamingBoard
{
    const char* name;
    SimFrameSource::Kind kind;
};

constexpr StreamingBoard kStreamingBoards[] = {
    {"Pemto", SimFrameSource::Kind::Camera},
    {"ZefraQuad", SimFrameSource::Kind::Recorder},
};
} // namespace

bool SimFrameSource::FindKind(const char* boardName, Kind& kind)
{
    if (boardName == nullptr)
    {
        return false;
    }
    for (const StreamingBoard& board : kStreamingBoards)
    {
        if (std::strcmp(board.name, boardName) == 0)
        {
            kind = board.kind;
            return true;
        }
    }
    return false;
}

std::string SimFrameSource::BoundedClipName(const std::string& name)
{
    if (name.size() <= cMaxClipName)
    {
        return name;
    }
    // The name is longer than the limit, so the byte at the cut exists. If a three-byte character
    // starts one byte before the limit, the loop steps back once and the character is left out
    // whole.
    size_t cut = cMaxClipName;
    // A continuation byte at the cut belongs to a character that starts before it: cut before that one.
    while (cut > 0 && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80)
    {
        cut--;
    }
    return name.substr(0, cut);
}

SimFrameSource::SimFrameSource(const SimDeviceConfig& config, Kind kind, SimCardMemory& memory)
    : mKind(kind), mMemory(memory), mRate(config.rateNumerator, config.rateDenominator),
      mHasRecord(config.hasRecord), mRecordStart(config.recordStart), mRecordStop(config.recordStop),
      mClipName(BoundedClipName(config.clip.empty() ? cDefaultClipName : config.clip)), mPrepared(false),
      mBufferFrame(cBufferCount, 0), mNextBuffer(0), mHeld(cBufferCount, false)
{
}

SimFrameSource::Kind SimFrameSource::FrameKind() const
{
    return mKind;
}

const SimFrameRate& SimFrameSource::Rate() const
{
    return mRate;
}

const std::string& SimFrameSource::ClipName() const
{
    return mClipName;
}

// The start is included and the stop is not: at 24 frames per second, a recording from 1 s to 2 s
// covers frames 25 to 48.
bool SimFrameSource::Recording(uint32_t frameNumber) const
{
    if (!mHasRecord || frameNumber == 0)
    {
        return false;
    }
    const double seconds = mRate.Seconds(frameNumber);
    return seconds >= mRecordStart && seconds < mRecordStop;
}

uint32_t SimFrameSource::BufferIndex(uint32_t frameNumber)
{
    return (frameNumber > 0 ? frameNumber - 1 : 0) % cBufferCount;
}

// The remainder is taken before the multiplication, so an index past the last buffer wraps round
// instead of leaving the video area.
uint32_t SimFrameSource::BufferVideoAddress(uint32_t buffer)
{
    return cVideoBase + buffer % cBufferCount * cVideoStride;
}

uint32_t SimFrameSource::BufferAncAddress(uint32_t buffer)
{
    return BufferVideoAddress(buffer) + cAncOffset;
}

uint32_t SimFrameSource::VideoAddress(uint32_t frameNumber)
{
    return BufferVideoAddress(BufferIndex(frameNumber));
}

uint32_t SimFrameSource::AncAddress(uint32_t frameNumber)
{
    return BufferAncAddress(BufferIndex(frameNumber));
}

void SimFrameSource::Hold(uint32_t buffer)
{
    std::lock_guard<std::mutex> hold(mHeldLock);
    mHeld[buffer % cBufferCount] = true;
}

void SimFrameSource::Release(uint32_t buffer)
{
    std::lock_guard<std::mutex> hold(mHeldLock);
    mHeld[buffer % cBufferCount] = false;
}

// Searches from the buffer after the one handed out last, so buffers are reused in turn. The
// buffer found is not marked as held; that takes a call of Hold. When none is free, the output and
// the position stay unchanged.
bool SimFrameSource::NextFreeBuffer(uint32_t& buffer)
{
    std::lock_guard<std::mutex> hold(mHeldLock);
    for (uint32_t k = 0; k < cBufferCount; k++)
    {
        const uint32_t candidate = (mNextBuffer + k) % cBufferCount;
        if (!mHeld[candidate])
        {
            buffer = candidate;
            mNextBuffer = (candidate + 1) % cBufferCount;
            return true;
        }
    }
    return false;
}

// Runs before the first frame, and again with the next one if a write failed, since mPrepared is
// set only when everything was stored. The picture objects survive a failed attempt.
bool SimFrameSource::Prepare()
{
    if (mPrepared)
    {
        return true;
    }
    // The signal repeats every second, so the ring holds the same samples however far the device got.
    bool stored = SimAudio::WriteRing(mMemory, cAudioBase);
    if (mKind == Kind::Camera && !mCameraPicture)
    {
        mCameraPicture = std::make_unique<SimCameraPicture>();
    }
    if (mKind == Kind::Recorder && !mCanonPicture)
    {
        mCanonPicture = std::make_unique<SimCanonPicture>();
    }
    for (uint32_t buffer = 0; buffer < cPreparedBuffers; buffer++)
    {
        // Frame number buffer + 1 maps back to this same buffer, so each prepared buffer starts
        // with the picture of its first turn.
        const uint32_t frameNumber = buffer + 1;
        const bool written = mKind == Kind::Camera
                                 ? mCameraPicture->Render(mMemory, VideoAddress(frameNumber), frameNumber, 0)
                                 : mCanonPicture->Render(mMemory, VideoAddress(frameNumber), frameNumber, 0);
        // Remembers which frame's picture the buffer holds, for the next Render into it; 0 means
        // that nothing there can be relied on.
        mBufferFrame[buffer] = written ? frameNumber : 0;
        stored = written && stored;
    }
    mPrepared = stored;
    return stored;
}

// Fills the whole description even on failure, so the result must be checked before the frame is
// announced. With no buffer free it returns false, and the addresses are those of buffer 0, which
// was not written.
bool SimFrameSource::Produce(uint32_t frameNumber, SimFrame& frame)
{
    bool stored = Prepare();

    uint32_t buffer = 0;
    const bool free = NextFreeBuffer(buffer);
    const SimTimeCode::Fields timeCode = SimTimeCode::OfFrame(frameNumber, mRate);
    frame = SimFrame();
    frame.frameNumber = frameNumber;
    frame.clipName = mClipName;
    frame.videoFormat = mRate.VideoFormat();
    frame.buffer = buffer;
    frame.videoAddress = BufferVideoAddress(buffer);
    frame.ancAddress = BufferAncAddress(buffer);

    if (mKind == Kind::Camera)
    {
        // The earlier result comes last, so the picture is still rendered when Prepare failed, but
        // the frame counts as failed.
        stored = free &&
                 mCameraPicture->Render(mMemory, frame.videoAddress, frameNumber, mBufferFrame[buffer]) &&
                 stored;
        frame.videoLength = SimCameraPicture::cFrameBytes;
        // The camera sends no ancillary data: the host makes its time code block from the notice.
        frame.ancLength = 0;
        frame.cameraFields = true;
        frame.timeCode = SimTimeCode::Binary(timeCode);
        frame.dropFrame = mRate.DropFrame();
        frame.transportState = Recording(frameNumber) ? cSimTransportRecording : cSimTransportIdle;
    }
    else
    {
        stored = free &&
                 mCanonPicture->Render(mMemory, frame.videoAddress, frameNumber, mBufferFrame[buffer]) &&
                 stored;
        frame.videoLength = SimCanonPicture::cFrameBytes;
        const std::vector<uint8_t> anc = SimCanonAncillary::Frame(timeCode, mRate.DropFrame());
        stored = stored && mMemory.Write(frame.ancAddress, anc.data(), anc.size());
        frame.ancLength = static_cast<uint32_t>(anc.size());
        const bool recording = Recording(frameNumber);
        // Comparing with the frame before gives one start and one end for each recording: from 1 s
        // to 2 s at 24 frames per second, the clip starts with frame 25 and ends with frame 49,
        // the first one outside it. Frame 0 counts as not recording, so a recording can start with
        // frame 1.
        const bool wasRecording = Recording(frameNumber - 1);
        frame.clipStarts = recording && !wasRecording;
        frame.clipEnds = !recording && wasRecording;
    }
    if (free)
    {
        // A buffer whose writes failed is written whole again next time.
        mBufferFrame[buffer] = stored ? frameNumber : 0;
    }

    // The audio is already in the ring, so only its place is worked out. A frame of 2002 samples
    // that begins 1000 before the ring's end gets a head of 1000 and a tail of 1002 from the
    // ring's start.
    const uint64_t first = mRate.FirstAudioSample(frameNumber);
    const uint32_t count = mRate.AudioSamples(frameNumber);
    const uint32_t position = SimAudio::RingOffset(first) / SimAudio::cSampleFrameBytes;
    const uint32_t head = std::min(count, SimAudio::cRingSampleFrames - position);
    frame.audioHeadAddress = cAudioBase + position * SimAudio::cSampleFrameBytes;
    frame.audioHeadLength = head * SimAudio::cSampleFrameBytes;
    frame.audioTailAddress = cAudioBase;
    frame.audioTailLength = (count - head) * SimAudio::cSampleFrameBytes;
    return stored;
}
