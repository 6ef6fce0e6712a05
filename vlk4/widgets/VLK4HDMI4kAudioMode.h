#pragma once

// What the 4K HDMI outputs send to the sink's audio.
enum VLK4HDMI4kAudioMode
{
    VLK4_HDMI4kAudioMode_NotSet = 0,
    VLK4_HDMI4kAudioMode_Disabled = 1,
    VLK4_HDMI4kAudioMode_2Channel = 2,
    VLK4_HDMI4kAudioMode_8Channel = 3,
};
