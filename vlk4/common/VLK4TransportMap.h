#pragma once

#include <cstdint>

// How a transport is mapped onto its SDI links. Under 2 and 11 a 3G format travels as the standard,
// frame rate and pixel rate of its HD field-pair counterpart.
enum VLK4TransportMap : uint32_t
{
    VLK4_TransportMap_Automatic = 0,
    VLK4_TransportMap_SingleLink = 1,
    VLK4_TransportMap_DualLink_1 = 2,
    VLK4_TransportMap_DualLink_2 = 3,
    VLK4_TransportMap_DualLink_3 = 4,
    VLK4_TransportMap_DualLink_4 = 5,
    VLK4_TransportMap_3GA_1 = 6,
    VLK4_TransportMap_3GA_2 = 7,
    VLK4_TransportMap_3GA_3 = 8,
    VLK4_TransportMap_3GA_4 = 9,
    VLK4_TransportMap_3GB_1 = 10,
    VLK4_TransportMap_3GB_2 = 11,
    VLK4_TransportMap_3GB_3 = 12,
    VLK4_TransportMap_3GB_4 = 13,
    VLK4_TransportMap_3GB_5 = 14,
};
