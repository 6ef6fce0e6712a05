#pragma once

// What the device's processor makes of each frame: the frame's picture, ancillary data and audio in card
// memory, and the contents of its frame notice. Frames are made in order, one per frame period, each into
// the next free buffer of a ring of frame buffers in card memory, whether or not the host hears of it.
//
// Card memory of a streaming board:
//   0x00200000  the audio ring: one second of 16 channels of 32-bit samples (3,072,000 bytes)
//   0x01000000  as many frame buffers as the rest of card memory holds, 16 MiB apart: the camera's packed
//               Bayer frames (13,271,040 bytes) or the recorder's word-aligned Canon RAW frames
//               (11,212,344 bytes), and in each buffer's last 64 KiB the frame's ancillary data (the
//               recorder's Canon packets; the camera has none)
// Everything a notice announces fits the host's frame slots (35,858,592 bytes of video, 1,000,000 of audio,
// 65,536 of ancillary data).
//
// As on the board, a buffer whose frame the host has been told of is held until the host has moved it: the
// ring passes held buffers by, and a frame that finds every buffer held is not made (it is dropped).

#include "platform/sim/SimCameraPicture.h"
#include "platform/sim/SimCanonPicture.h"
#include "platform/sim/SimDeviceConfig.h"
#include "platform/sim/SimFrame.h"
#include "platform/sim/SimFrameRate.h"

#include "platform/sim/SimCardMemory.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimFrameSource
{
public:
    enum class Kind
    {
        Camera,   // the maker's camera: packed Bayer frames, time code and transport state in the notice
        Recorder, // the recorder carrying a Canon camera: Canon RAW frames, Canon ancillary data, clips
    };

    static constexpr uint32_t cAudioBase = 0x00200000;
    static constexpr uint32_t cVideoBase = 0x01000000;
    static constexpr uint32_t cVideoStride = 0x01000000;
    static constexpr uint32_t cBufferCount =
        static_cast<uint32_t>((SimCardMemory::cSize - cVideoBase) / cVideoStride);
    static constexpr uint32_t cAncBytes = 0x10000;
    static constexpr uint32_t cAncOffset = cVideoStride - cAncBytes;
    // The ancillary data of the first buffer.
    static constexpr uint32_t cAncBase = cVideoBase + cAncOffset;
    // Buffers written when streaming begins.
    static constexpr uint32_t cPreparedBuffers = 4;
    // Clip names are cut to this many bytes, so that a frame notice always fits the mailbox.
    static constexpr size_t cMaxClipName = 32;
    static constexpr const char* cDefaultClipName = "A001C001";

    // Whether the board of that name streams frames, and of which kind.
    static bool FindKind(const char* boardName, Kind& kind);

    SimFrameSource(const SimDeviceConfig& config, Kind kind, SimCardMemory& memory);

    SimFrameSource(const SimFrameSource&) = delete;
    SimFrameSource& operator=(const SimFrameSource&) = delete;

    Kind FrameKind() const;
    const SimFrameRate& Rate() const;
    const std::string& ClipName() const;
    // Whether the device's transport script has it recording at that frame.
    bool Recording(uint32_t frameNumber) const;

    // Makes the pictures, fills the audio ring and writes frames 1 to 4 into the first frame buffers, so
    // that the first frames cost no more than the later ones. Produce does it when it has not been done.
    bool Prepare();
    // Makes the frame of that number (1 for the first, then one more each call) in the next free buffer and
    // fills in what its notice tells. False when card memory could not take it or every buffer is held.
    bool Produce(uint32_t frameNumber, SimFrame& frame);

    // The host has been told of the frame in the buffer: it is not written again until it is released.
    // Either may be called from any thread.
    void Hold(uint32_t buffer);
    void Release(uint32_t buffer);

    // Where the buffer's picture and ancillary data lie.
    static uint32_t BufferVideoAddress(uint32_t buffer);
    static uint32_t BufferAncAddress(uint32_t buffer);
    // Where frame n goes while the host has never kept a buffer held long enough to be passed by.
    static uint32_t VideoAddress(uint32_t frameNumber);
    static uint32_t AncAddress(uint32_t frameNumber);

private:
    static uint32_t BufferIndex(uint32_t frameNumber);
    // The next buffer in ring order that is not held; false when all are.
    bool NextFreeBuffer(uint32_t& buffer);
    // The clip name cut to cMaxClipName bytes, never inside a UTF-8 sequence.
    static std::string BoundedClipName(const std::string& name);

    const Kind mKind;
    SimCardMemory& mMemory;
    const SimFrameRate mRate;
    const bool mHasRecord;
    const double mRecordStart;
    const double mRecordStop;
    std::string mClipName;
    bool mPrepared;
    // Pictures are made when streaming begins, so that a board that never streams costs nothing.
    std::unique_ptr<SimCameraPicture> mCameraPicture;
    std::unique_ptr<SimCanonPicture> mCanonPicture;
    // The frame each buffer holds, 0 for none; touched by the producing thread only.
    std::vector<uint32_t> mBufferFrame;
    uint32_t mNextBuffer;
    std::mutex mHeldLock;
    std::vector<bool> mHeld;
};
