#pragma once

#include "vlk4/common/VLK4TransportMap.h"
#include "vlk4/widgets/VLK4DualLinkMappingType.h"
#include "vlk4/widgets/VLK4SDIIO3GLevel.h"

// What a transport map asks of the dual-link blocks: whether each block can carry it, whether the block
// is bypassed (single-link carriage) or maps with which mapping, and which 3G level it selects (0 leaves
// the level as it is).
struct VLK4DualLinkRouting
{
    VLK4TransportMap map;
    bool input;
    bool output;
    bool bypass;
    VLK4DualLinkMappingType mapping;
    VLK4SDIIO3GLevel level;

    // The row of the map; null for a map that neither block carries.
    static const VLK4DualLinkRouting* Find(VLK4TransportMap map);
};
