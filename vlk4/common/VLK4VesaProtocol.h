#pragma once

#include <cstdint>

// The link a display timing is sent on: a computer (DVI) timing or an HDMI timing; the unknown timing
// names neither.
enum VLK4VesaProtocol : uint32_t
{
    VLK4_VesaProtocol_DVI = 0,
    VLK4_VesaProtocol_HDMI = 1,
    VLK4_VesaProtocol_Unknown = 2,
};
