#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"

#include <array>
#include <cstdint>

class VLK4RegisterCache;
class VLK4VideoConfiguration;

// The status word of the external reference input that the dual and the Kelpo sync generators share:
// bits 0-2 the line code, bits 4-7 the rate code, bit 12 progressive. The word names no format; the format
// is the first of the format table whose rate, picture height and scan agree with it.
class VLK4ExternalReference
{
public:
    // The rate of each rate code (the shared hardware codes 1 to 8); 0 for none.
    static const std::array<VLK4VideoRate, 16> ExternalRefRegToFrameRate;
    // The picture height of each line code; 0 for none.
    static const std::array<uint32_t, 8> ExternalRefRegToLinesPerFrame;

    // A code of 0 or one past the tables gives format 0 with 2, as no reference at all does; a valid pair
    // of codes that no format matches gives format 0 with -2. The configuration is required.
    static EKVStatus Decode(uint32_t status, VLK4VideoConfiguration& configuration);

    // Reads the status word (word 4 of the block at base) and decodes it; a failed read is returned with
    // the configuration untouched, -6 without a configuration, -2 without a cache.
    static EKVStatus Read(VLK4RegisterCache* cache, unsigned long base,
                          VLK4VideoConfiguration* configuration);
    // The same on a default configuration; the format is stored when the status is above 0.
    static EKVStatus ReadFormat(VLK4RegisterCache* cache, unsigned long base, VLK4VideoFormat& format);
};
