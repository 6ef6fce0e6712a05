#pragma once

#include <cstdint>

// The coefficient sets of the up/down/cross converter: its fixed decimation filters and interpolators,
// and the windows its designed filters are shaped with.

// The fixed 19-tap decimation filters, named after the scale ratio they were made for.
enum VLK4UFCDownscaleFilterType : uint32_t
{
    VLK4_UFC_DownscaleFilterCoefs_Unity = 1,
    VLK4_UFC_DownscaleFilterCoefs_H0p75 = 2,
    VLK4_UFC_DownscaleFilterCoefs_H0p5625 = 3,
    VLK4_UFC_DownscaleFilterCoefs_H0p64 = 4,
    VLK4_UFC_DownscaleFilterCoefs_H0p50 = 5,
    VLK4_UFC_DownscaleFilterCoefs_H0p43 = 6,
    VLK4_UFC_DownscaleFilterCoefs_H0p375 = 7,
    VLK4_UFC_DownscaleFilterCoefs_H0p66 = 8,
    VLK4_UFC_DownscaleFilterCoefs_V0p75 = 9,
    VLK4_UFC_DownscaleFilterCoefs_V0p86 = 10,
    VLK4_UFC_DownscaleFilterCoefs_V0p50625 = 11,
    VLK4_UFC_DownscaleFilterCoefs_V0p675 = 12,
    VLK4_UFC_DownscaleFilterCoefs_V0p58 = 13,
    VLK4_UFC_DownscaleFilterCoefs_V0p60 = 14,
    VLK4_UFC_DownscaleFilterCoefs_V0p80 = 15,
    VLK4_UFC_DownscaleFilterCoefs_V0p688 = 16,
    VLK4_UFC_DownscaleFilterCoefs_V0p3375 = 17,
    VLK4_UFC_DownscaleFilterCoefs_V0p45 = 18,
    VLK4_UFC_DownscaleFilterCoefs_V0p387 = 19,
    VLK4_UFC_DownscaleFilterCoefs_V0p40 = 20,
    VLK4_UFC_DownscaleFilterCoefs_V0p5333 = 21,
    VLK4_UFC_DownscaleFilterCoefs_V0p459 = 22,
};

// The fixed interpolators, 16 phases each: 4 taps for the downscale kernels, 14 for the upscale ones.
enum VLK4UFCInterpolatorType : uint32_t
{
    VLK4_UFC_DownscaleInterpolatorCoefs_Bilinear = 1,
    VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom = 2,
    VLK4_UFC_DownscaleInterpolatorCoefs_CubicBSpline = 3,
    VLK4_UFC_DownscaleInterpolatorCoefs_CubicLagrange = 4,
    VLK4_UFC_DownscaleInterpolatorCoefs_Lanczos2 = 5,
    VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos3 = 6,
    VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos4 = 7,
    VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos5 = 8,
    VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos6 = 9,
    VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos7 = 10,
    VLK4_UFC_UpscaleInterpolatorCoefs_14pt = 11,
};

// The 19-point windows of a designed decimation filter.
enum VLK4_UFC_DownscaleFilterWindowType : uint32_t
{
    VLK4_UFC_DownscaleFilterWindowType_Rectangle = 1,
    VLK4_UFC_DownscaleFilterWindowType_Bartlett = 2,
    VLK4_UFC_DownscaleFilterWindowType_BartlettHanning = 3,
    VLK4_UFC_DownscaleFilterWindowType_Blackman = 4,
    VLK4_UFC_DownscaleFilterWindowType_BlackmanHarris = 5,
    VLK4_UFC_DownscaleFilterWindowType_Bohman = 6,
    VLK4_UFC_DownscaleFilterWindowType_Chebyshev = 7,
    VLK4_UFC_DownscaleFilterWindowType_FlatTop = 8,
    VLK4_UFC_DownscaleFilterWindowType_Gaussian = 9,
    VLK4_UFC_DownscaleFilterWindowType_Hamming = 10,
    VLK4_UFC_DownscaleFilterWindowType_Hann = 11,
    VLK4_UFC_DownscaleFilterWindowType_Kaiser = 12,
    VLK4_UFC_DownscaleFilterWindowType_Lanczos = 13,
    VLK4_UFC_DownscaleFilterWindowType_Nutall = 14,
    VLK4_UFC_DownscaleFilterWindowType_Parzen = 15,
    VLK4_UFC_DownscaleFilterWindowType_Triangle = 16,
    VLK4_UFC_DownscaleFilterWindowType_Tukey = 17,
};

// The 14 x 16-point windows of a designed interpolator.
enum VLK4_UFC_InterpolatorWindowType : uint32_t
{
    VLK4_UFC_InterpolatorWindowType_Rectangle = 1,
    VLK4_UFC_InterpolatorWindowType_Bartlett = 2,
    VLK4_UFC_InterpolatorWindowType_Gaussian = 3,
    VLK4_UFC_InterpolatorWindowType_Kaiser = 4,
    VLK4_UFC_InterpolatorWindowType_Lanczos = 5,
};
