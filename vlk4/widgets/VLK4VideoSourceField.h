#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <string>

class VLK4VideoSourceMap;

// A block's crosspoint field: the source it takes, held as the crosspoint code the device's source map
// gives the source on the block's bus. Any status other than 2 from the map or the register is returned
// as it is, and nothing is written or stored then.
struct VLK4VideoSourceField
{
    VLK4RegisterField field;

    EKVStatus Write(VLK4RegisterCache* cache, unsigned long base, VLK4VideoSourceMap* map,
                    const std::string& bus, VLK4VideoSource source) const;
    EKVStatus Read(VLK4RegisterCache* cache, unsigned long base, VLK4VideoSourceMap* map,
                   VLK4VideoSource& source) const;
};
