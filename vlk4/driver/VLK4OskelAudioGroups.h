#pragma once

// The audio groups of the Oskel device, as its crosspoint, gain, mix-down and delay blocks name them in
// their register indexes.

struct VLK4OskelAudioGroup
{
    const char* name;
    int channels;
};

// The nine groups of input and output channels, in the order of their words.
inline constexpr VLK4OskelAudioGroup cVLK4OskelAudioGroups[] = {
    {"AES", 16},    {"Analog", 8},  {"HDMI", 8},     {"SDI1", 16},    {"SDI2", 16},
    {"Fiber1", 16}, {"Fiber2", 16}, {"MADIBNC", 64}, {"MADIFIB", 64},
};

// The crosspoint codes of the sources, in code order: the channels of the nine groups, then the internal
// sources. The crosspoint names its first mix-down pair "MixDown", the mix-down block "MixDown1".
template <typename Out> constexpr void VLK4AddOskelAudioSources(Out& out, const char* firstMixDown)
{
    const VLK4OskelAudioGroup internal[] = {
        {firstMixDown, 2}, {"AudioSG", 2}, {"Mute", 1}, {"Inactive", 1}, {"MixDown2", 2},
    };
    int code = 0;
    for (const VLK4OskelAudioGroup& group : cVLK4OskelAudioGroups)
    {
        for (int channel = 0; channel < group.channels; ++channel)
        {
            out.Value(code++, "Xpt", channel, " ", group.name);
        }
    }
    for (const VLK4OskelAudioGroup& group : internal)
    {
        for (int channel = 0; channel < group.channels; ++channel)
        {
            out.Value(code++, "Xpt", channel, " ", group.name);
        }
    }
}
