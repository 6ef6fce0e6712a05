#pragma once

#include <cstdint>

// The device-independent audio output streams. The numbers are fixed: they index every device's audio
// stream table, and each device's map turns them into the device's own stream numbers.
enum VLK4AudioStream : uint32_t
{
    VLK4_AudioStream_Unused = 0,
    VLK4_AudioStream_AESOut = 1,
    VLK4_AudioStream_Expansion = 2,
    VLK4_AudioStream_HDMIOut = 3,
    VLK4_AudioStream_SDIOut1 = 4,
    VLK4_AudioStream_SDIOut2 = 5,
    VLK4_AudioStream_SDIOut3 = 6,
    VLK4_AudioStream_SDIOut4 = 7,
    VLK4_AudioStream_SDIOut5 = 8,
    // The camera's two SDI outputs have streams of their own; their texts are "SDI Out 1" and "SDI Out 2".
    VLK4_AudioStream_CameraSDIOut1 = 9,
    VLK4_AudioStream_CameraSDIOut2 = 10,
};

// Entries of every audio stream table, one per stream value.
inline constexpr uint32_t cVLK4AudioStreamCount = 11;
