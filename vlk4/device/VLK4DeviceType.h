#pragma once

// The device type numbers as the driver reports them. Shared with the driver: standard library only.

#include <cstdint>

enum _VLK4DeviceType : uint32_t
{
    VLK4_DeviceType_Unknown = 0,
    VLK4_DeviceType_Virtual = 1,
    VLK4_DeviceType_VLK2 = 2,
    VLK4_DeviceType_TrivakUltra = 3,
    VLK4_DeviceType_Dravine = 4,
    VLK4_DeviceType_Kelpo = 5,
    VLK4_DeviceType_ZefraQuadPPC = 6,
    VLK4_DeviceType_ZefraQuad = 7,
    VLK4_DeviceType_ZefraRack = 8,
    VLK4_DeviceType_PemtoPPC = 9,
    VLK4_DeviceType_Pemto = 10,
    VLK4_DeviceType_Oskel = 11,
};
