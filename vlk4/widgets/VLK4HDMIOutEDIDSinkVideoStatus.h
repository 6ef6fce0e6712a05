#pragma once

#include "vlk4/widgets/VLK4HDMIOutProtocol.h"

// What the HD HDMI output's sink can show, as its EDID says. A plain value.
struct VLK4HDMIOutEDIDSinkVideoStatus
{
    VLK4HDMIOutProtocol protocol = VLK4_HDMIOutProtocol_HDMI;
    bool underscan = false;
    bool ycbcr444 = false;
    bool ycbcr422 = false;
    bool deepColor48 = false;
    bool deepColor36 = false;
    bool deepColor30 = false;
    bool deepColorYCbCr444 = false;

    bool operator==(const VLK4HDMIOutEDIDSinkVideoStatus&) const = default;
};
