#pragma once

#include <cstdint>

// The 3D arrangement an HDMI source sends, from its vendor-specific InfoFrame.
enum VLK4HDMI_3D_FORMAT : int32_t
{
    VLK4_HDMI_3D_FORMAT_Unknown = 0, // none read yet
    VLK4_HDMI_3D_FORMAT_None = 1,    // a 2D picture
    VLK4_HDMI_3D_FORMAT_FramePacking = 2,
    VLK4_HDMI_3D_FORMAT_SideBySide = 3,
    VLK4_HDMI_3D_FORMAT_TopAndBottom = 4,
    VLK4_HDMI_3D_FORMAT_Other = 5,
};
