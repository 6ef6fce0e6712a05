#pragma once

#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"

// The Kelpo's output sync generator: the sync generator's block at the same place, with the board's own
// timecode and reference additions in its register block.
class VLK4KelpoSyncGenWidget : public VLK4SyncGeneratorWidget
{
public:
    VLK4KelpoSyncGenWidget();
};
