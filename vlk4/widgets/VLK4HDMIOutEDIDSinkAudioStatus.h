#pragma once

#include "vlk4/widgets/VLK4HDMIOutProtocol.h"

// What the HD HDMI output's sink can play, as its EDID says. A plain value.
struct VLK4HDMIOutEDIDSinkAudioStatus
{
    VLK4HDMIOutProtocol protocol = VLK4_HDMIOutProtocol_HDMI;
    bool basicAudio = false;
    unsigned char maxLPCMChannels = 0;

    bool operator==(const VLK4HDMIOutEDIDSinkAudioStatus&) const = default;
};
