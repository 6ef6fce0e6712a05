#pragma once

// The window laid over the 4K scaler's low-pass kernel. Values outside this list are kept as -1 and
// leave the window as it was.
enum VLK4Scaler4kWindowFunction : unsigned
{
    VLK4Scaler4kWindow_Rectangle = 0,
    VLK4Scaler4kWindow_Bartlett = 1,
    VLK4Scaler4kWindow_Hann = 2,
    VLK4Scaler4kWindow_Hamming = 3,
    VLK4Scaler4kWindow_Blackman = 4,
    VLK4Scaler4kWindow_Kaiser = 5,
};
