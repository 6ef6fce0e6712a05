#pragma once

#include <cstdint>

// The payload and standard of a video payload identifier, one value per payload code (byte 1) that the
// devices know; named after the code. 0 is none.
enum VLK4VPIDStandard : uint32_t
{
    VLK4_VPIDStandard_Unknown = 0,
    VLK4_VPIDStandard_Code81 = 1,
    VLK4_VPIDStandard_Code82 = 2,
    VLK4_VPIDStandard_Code83 = 3,
    VLK4_VPIDStandard_Code84 = 4,
    VLK4_VPIDStandard_Code85 = 5,
    VLK4_VPIDStandard_Code86 = 6,
    VLK4_VPIDStandard_Code87 = 7,
    VLK4_VPIDStandard_Code88 = 8,
    VLK4_VPIDStandard_Code89 = 9,
    VLK4_VPIDStandard_Code8A = 10,
    VLK4_VPIDStandard_Code8B = 11,
    VLK4_VPIDStandard_Code8C = 12,
    VLK4_VPIDStandard_Code8D = 13,
    VLK4_VPIDStandard_Code94 = 14,
    VLK4_VPIDStandard_Code95 = 15,
    VLK4_VPIDStandard_Code96 = 16,
    VLK4_VPIDStandard_Code97 = 17,
    VLK4_VPIDStandard_Code91 = 18,
    VLK4_VPIDStandard_Code90 = 19,
    VLK4_VPIDStandard_CodeA0 = 20,
};
