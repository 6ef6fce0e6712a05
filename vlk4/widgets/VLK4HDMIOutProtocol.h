#pragma once

#include <cstdint>

// What the HD HDMI output speaks, and what its sink's EDID says the sink takes.
enum VLK4HDMIOutProtocol : int32_t
{
    VLK4_HDMIOutProtocol_DVI = 1,
    VLK4_HDMIOutProtocol_HDMI = 2,
};
