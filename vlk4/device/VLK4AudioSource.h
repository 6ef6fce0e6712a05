#pragma once

#include <cstdint>

// The device-independent audio inputs. The numbers are fixed: they index every device's audio source
// table, and each device's map turns them into the values of its audio input selects.
enum VLK4AudioSource : uint32_t
{
    VLK4_AudioSource_Unused = 0,
    VLK4_AudioSource_AESIn = 1,
    VLK4_AudioSource_Expansion1 = 2,
    VLK4_AudioSource_Expansion2 = 3,
    VLK4_AudioSource_SDIIn1 = 4,
    VLK4_AudioSource_SDIIn1A = 5,
    VLK4_AudioSource_SDIIn1B = 6,
    VLK4_AudioSource_SDIIn2 = 7,
    VLK4_AudioSource_SDIIn2A = 8,
    VLK4_AudioSource_SDIIn2B = 9,
    VLK4_AudioSource_SDIIn3 = 10,
    VLK4_AudioSource_SDIIn3A = 11,
    VLK4_AudioSource_SDIIn3B = 12,
    VLK4_AudioSource_SDIIn4 = 13,
    VLK4_AudioSource_SDIIn4A = 14,
    VLK4_AudioSource_SDIIn4B = 15,
};

// Entries of every audio source table, one per source value.
inline constexpr uint32_t cVLK4AudioSourceCount = 16;
