/*
 * Gives the sampling structures plain 32-bit numbers that run from 1 to 11 without a gap; they are
 * not bit flags, so compare them whole and never mask them.
 */
#pragma once

#include <cstdint>

// The sampling structures a video payload identifier carries; 0 is none.
enum VLK4VPIDSampling : uint32_t
{
    VLK4_VPIDSampling_Unknown = 0,
    VLK4_VPIDSampling_422_YCbCr = 1,
    VLK4_VPIDSampling_444_YCbCr = 2,
    VLK4_VPIDSampling_444_GBR = 3,
    VLK4_VPIDSampling_420 = 4,
    VLK4_VPIDSampling_4224_YCbCrA = 5,
    VLK4_VPIDSampling_4444_YCbCrA = 6,
    VLK4_VPIDSampling_4444_GBRA = 7,
    VLK4_VPIDSampling_4224_YCbCrD = 8,
    VLK4_VPIDSampling_4444_YCbCrD = 9,
    VLK4_VPIDSampling_4444_GBRD = 10,
    VLK4_VPIDSampling_444_XYZ = 11,
};
