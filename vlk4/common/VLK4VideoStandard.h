#pragma once

#include <cstdint>

// The line structures of the transports, 0 to 30; 0 is none. 1, 3, 6, 8 and 10 are interlaced. From 11
// on a standard is named after its raster (active width by active lines, or by total lines where it
// defines no active lines) and scan, with the family of formats that travels on it where two rows share
// a raster.
enum VLK4VideoStandard : uint32_t
{
    VLK4_VideoStandard_Unknown = 0,
    VLK4_VideoStandard_486i = 1,
    VLK4_VideoStandard_486p = 2,
    VLK4_VideoStandard_576i = 3,
    VLK4_VideoStandard_576p = 4,
    VLK4_VideoStandard_720p = 5,
    VLK4_VideoStandard_1080i = 6,
    VLK4_VideoStandard_1080p = 7,
    VLK4_VideoStandard_2k1080i = 8,
    VLK4_VideoStandard_2k1080p = 9,
    VLK4_VideoStandard_2k1556i = 10,
    VLK4_VideoStandard_3840x1080p_Int = 11,
    VLK4_VideoStandard_4096x1080p_Int = 12,
    VLK4_VideoStandard_1920x1125p_CbFrm = 13,
    VLK4_VideoStandard_1920x1080p_CbSim = 14,
    VLK4_VideoStandard_2100x1096p_CbDebUHD = 15,
    VLK4_VideoStandard_2048x1125p_CbFrm = 16,
    VLK4_VideoStandard_2048x1080p_CbSim = 17,
    VLK4_VideoStandard_2100x1096p_CbDeb4K = 18,
    VLK4_VideoStandard_4096x1080p = 19,
    VLK4_VideoStandard_4096x1080p_Dual = 20,
    VLK4_VideoStandard_4096x1080p_Dual1100 = 21,
    VLK4_VideoStandard_2048x1080p_LVDS = 22,
    VLK4_VideoStandard_3840x1080p_HDMI = 23,
    VLK4_VideoStandard_4096x1080p_HDMI = 24,
    VLK4_VideoStandard_2100x1086p_VxDebUHD = 25,
    VLK4_VideoStandard_2048x1080p_VxSen = 26,
    VLK4_VideoStandard_2048x1536p_VxSen = 27,
    VLK4_VideoStandard_2100x1086p_VxDeb4K = 28,
    VLK4_VideoStandard_2100x2166p_VxDeb2 = 29,
    VLK4_VideoStandard_2048x2160p_Dual2 = 30,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4VideoStandardCount = 31;
