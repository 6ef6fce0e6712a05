#pragma once

// One frame as the device's processor made it: where its video, ancillary data and audio lie in card
// memory, what its frame notice tells the host about it, and whether the device's transport script starts
// or ends a clip with it.

#include <cstdint>
#include <string>

// The host's TransportState values that the device uses.
inline constexpr uint32_t cSimTransportIdle = 0;
inline constexpr uint32_t cSimTransportRecording = 1;

struct SimFrame
{
    uint32_t frameNumber = 0;
    std::string clipName;
    uint32_t videoFormat = 0;
    // The frame buffer of card memory that holds the picture and ancillary data.
    uint32_t buffer = 0;
    uint32_t videoAddress = 0;
    uint32_t videoLength = 0;
    uint32_t ancAddress = 0;
    uint32_t ancLength = 0;
    uint32_t audioHeadAddress = 0;
    uint32_t audioHeadLength = 0;
    // The audio ring's start and 0 when the frame's audio did not wrap.
    uint32_t audioTailAddress = 0;
    uint32_t audioTailLength = 0;
    // The camera's own fields: its time code (hours in bits 24-31, minutes 16-23, seconds 8-15, frames
    // 0-7, in binary), the drop-frame flag and the transport state. The recorder carries its camera's
    // time code in the ancillary data instead and leaves these out of its notices.
    bool cameraFields = false;
    uint32_t timeCode = 0;
    bool dropFrame = false;
    uint32_t transportState = cSimTransportIdle;
    // The recorder's clip messages that go out with this frame.
    bool clipStarts = false;
    bool clipEnds = false;
};
