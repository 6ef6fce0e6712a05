#pragma once

#include "vlk4/common/VLK4VideoTransport.h"

// The line registers of the SDI raster blocks count from the field-1 blank start line, which itself is
// no register: line L is held as L - start + 1, brought into 1 to the frame height.
class VLK4RelativeLine
{
public:
    static unsigned ToRegister(unsigned line, unsigned blankStart, unsigned height)
    {
        return static_cast<unsigned>(VLK4VideoTransport::ModuloLines(
            static_cast<int>(line) - static_cast<int>(blankStart) + 1, height));
    }

    static unsigned FromRegister(unsigned value, unsigned blankStart, unsigned height)
    {
        return static_cast<unsigned>(VLK4VideoTransport::ModuloLines(
            static_cast<int>(value) + static_cast<int>(blankStart) - 1, height));
    }
};
