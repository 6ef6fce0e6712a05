#pragma once

#include <cstdint>

// When a batch of register changes is to take effect. The register cache takes it with its bulk
// operations without acting on it.
enum VLK4RegisterSync : uint32_t
{
    VLK4_RegisterSync_None = 0,
    VLK4_RegisterSync_Frame = 1,
    VLK4_RegisterSync_Field = 2,
    VLK4_RegisterSync_Immediate = 3,
    VLK4_RegisterSync_External = 4,
};
