#pragma once

#include "vlk4/common/VLK4DisplayIDProtocol.h"

// What an attached sink can play, as its EDID says. A plain value; cleared, every field is 0 or false.
struct VLK4DisplayIDSinkAudioStatus
{
    VLK4DisplayIDProtocol protocol = VLK4_DisplayIDProtocol_None;
    bool basicAudio = false;
    int maxLPCMChannels = 0;
};
