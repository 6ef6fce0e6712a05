#pragma once

// Who drives recording: the window's buttons, or the camera's own start and stop.
enum VandelControlType
{
    VandelControl_None = 0,
    VandelControl_Camera = 1,
};
