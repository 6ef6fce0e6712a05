#pragma once

#include <cstdint>

// How a dual-link block maps one picture onto its two links (or 3G level B streams).
enum VLK4DualLinkMappingType : uint32_t
{
    VLK4_DualLinkMappingType_422_10bit_YCbCr = 1,
    VLK4_DualLinkMappingType_4444_10bit_RGBA_YCbCrA = 2,
    VLK4_DualLinkMappingType_444_12bit_RGB_XYZ_YCbCr = 3,
    VLK4_DualLinkMappingType_4224_12bit_YCbCrA = 4,
};
