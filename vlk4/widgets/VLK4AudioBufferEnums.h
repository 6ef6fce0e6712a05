#pragma once

#include <cstdint>

// The small analog, headphone, HDMI and monitor choices of the audio buffer block, and the records its
// level and gain getters fill.

// Headphone source 1 to 8 (hardware code 0 to 7).
enum VLK4AudioHeadphoneSource : uint32_t
{
    VLK4_AudioHeadphoneSource_1 = 1,
    VLK4_AudioHeadphoneSource_2 = 2,
    VLK4_AudioHeadphoneSource_3 = 3,
    VLK4_AudioHeadphoneSource_4 = 4,
    VLK4_AudioHeadphoneSource_5 = 5,
    VLK4_AudioHeadphoneSource_6 = 6,
    VLK4_AudioHeadphoneSource_7 = 7,
    VLK4_AudioHeadphoneSource_8 = 8,
};

// Which eight of the sixteen channels go to the HDMI output.
enum VLK4AudioHDMIOutputChannels : uint32_t
{
    VLK4_AudioHDMIOutputChannels_Low8 = 1,
    VLK4_AudioHDMIOutputChannels_High8 = 2,
};

// The analog input's gain step; the hardware codes run 0, 1, 3, 2.
enum VLK4AudioAnalogInputGain : uint32_t
{
    VLK4_AudioAnalogInputGain_1 = 1,
    VLK4_AudioAnalogInputGain_2 = 2,
    VLK4_AudioAnalogInputGain_3 = 3,
    VLK4_AudioAnalogInputGain_4 = 4,
};

enum VLK4AudioCrossPointOutput : uint32_t
{
    VLK4_AudioCrossPointOutput_Headphone = 1,
    VLK4_AudioCrossPointOutput_HDMI1 = 2,
    VLK4_AudioCrossPointOutput_HDMI2 = 3,
};

enum VLK4AudioCrossPointInput : uint32_t
{
    VLK4_AudioCrossPointInput_Signal = 1,
    VLK4_AudioCrossPointInput_Stream1 = 2,
    VLK4_AudioCrossPointInput_Stream2 = 3,
};

// A level with its range.
struct VLK4AudioLevelRange
{
    uint32_t value;
    uint32_t minimum;
    uint32_t maximum;
};

struct VLK4AudioVolumeLevel
{
    VLK4AudioLevelRange micLeft;
    VLK4AudioLevelRange micRight;
    VLK4AudioLevelRange headphone;
};

struct VLK4AudioInputLevel
{
    uint32_t channel[16]; // channels 1 to 16
    uint32_t minimum;
    uint32_t maximum;
};

struct VLK4AudioInputGain
{
    VLK4AudioLevelRange left;
    VLK4AudioLevelRange right;
    bool micLeft; // mic, or line when false
    bool micRight;
    bool phantomLeft;
    bool phantomRight;
};

struct VLK4AudioHeadphoneGain
{
    VLK4AudioLevelRange gain;
};
