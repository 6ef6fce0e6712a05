#pragma once

#include <cstdint>

// The numbers of the access header that depend on the device message it carries.
class VLK4AccessMessageShare
{
public:
    virtual ~VLK4AccessMessageShare() = default;

    // The 64-bit words of a device message of the type: 17 for a DMA transfer, 12 for the others; 0 for
    // a header version other than 1.
    static uint64_t Nitems(uint64_t type, uint64_t version);
    // The bytes in front of the device message: the access header.
    static uint64_t VLK4MessageHeadersInfill(uint64_t type);
};
