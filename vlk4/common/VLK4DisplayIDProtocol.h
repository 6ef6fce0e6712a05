#pragma once

// What a sink's EDID says it speaks; 0 is none (not read).
enum VLK4DisplayIDProtocol : int
{
    VLK4_DisplayIDProtocol_None = 0,
    // No CEA-861 extension, or one of revision 0.
    VLK4_DisplayIDProtocol_DVI = 1,
    // A CEA-861 extension of revision 1.
    VLK4_DisplayIDProtocol_CEA861 = 2,
    // A CEA-861 extension of a later revision: an HDMI sink.
    VLK4_DisplayIDProtocol_HDMI = 3,
};
