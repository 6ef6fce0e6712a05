#pragma once

#include <cstdint>

// The HD HDMI output's audio layout; 0 is none.
enum VLK4HDMIOutAudioConfiguration : int32_t
{
    VLK4_HDMIOutAudioConfiguration_None = 0,
    VLK4_HDMIOutAudioConfiguration_TwoChannels = 1,
    VLK4_HDMIOutAudioConfiguration_EightChannels = 2,
};
