#pragma once

// The kernel a 4K scaler's coefficient generator builds. Values outside this list are kept as -1 and
// give linear interpolation.
enum VLK4Scaler4kFilterType : unsigned
{
    VLK4Scaler4kFilter_Linear = 0,
    VLK4Scaler4kFilter_Cubic = 1,
    VLK4Scaler4kFilter_Sinc = 2,
    VLK4Scaler4kFilter_SincAlt = 3,
    VLK4Scaler4kFilter_ZeroOrder = 4,
};
