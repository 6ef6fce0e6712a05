#pragma once

// The register I/O module: executes the program's register messages through the register maps:
// single reads and writes, map information and register-cache batches.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

// Register-cache record flags, as the driver uses them.
enum : uint64_t
{
    VLK4_RegisterCache_ReadValid = 0x01,
    VLK4_RegisterCache_WritePending = 0x02,
    VLK4_RegisterCache_NoCommit = 0x04,
    VLK4_RegisterCache_WriteOnly = 0x08, // written without reading the other bits back; never updated
    VLK4_RegisterCache_Update = 0x10,
    VLK4_RegisterCache_InUse = 0x20,
};

// Register-cache message flags.
enum : uint64_t
{
    VLK4_RegisterCacheMessage_Update = 0x01,
    VLK4_RegisterCacheMessage_Commit = 0x02,
};

inline constexpr uint64_t cVLK4RegisterCacheRecordSize = 24;

EKVStatus VLK4RegisterIOInitialize(VLK4Root* root);
