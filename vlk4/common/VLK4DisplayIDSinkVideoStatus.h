#pragma once

#include "vlk4/common/VLK4DisplayIDProtocol.h"

// What an attached sink can show, as its EDID says. A plain value; cleared, every field is 0 or false.
struct VLK4DisplayIDSinkVideoStatus
{
    VLK4DisplayIDProtocol protocol = VLK4_DisplayIDProtocol_None;
    bool underscan = false;
    bool ycbcr444 = false;
    bool ycbcr422 = false;
    bool deepColor48 = false;
    bool deepColor36 = false;
    bool deepColor30 = false;
    bool deepColorYCbCr444 = false;
    int maxTMDSClock = 0; // MHz
    bool contentGraphics = false;
    bool contentPhoto = false;
    bool contentCinema = false;
    bool contentGame = false;
    int videoLatency = 0; // milliseconds
    int audioLatency = 0;
    int interlacedVideoLatency = 0;
    int interlacedAudioLatency = 0;
    // HDMI video formats 1 to 4: 3840x2160 at 30/29.97, at 25, at 24/23.98, and 4096x2160 at 24.
    bool format4k[4] = {false, false, false, false};

    // Field by field, never over the record's padding.
    friend bool operator==(const VLK4DisplayIDSinkVideoStatus&,
                           const VLK4DisplayIDSinkVideoStatus&) = default;
};
