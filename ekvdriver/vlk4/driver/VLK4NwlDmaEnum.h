#pragma once

// The engine enumerator of the device's DMA back end: one engine item per engine that the feature tables
// place and that answers as present.

#include "ekvdriver/vlk4/driver/VLK4DmaIO.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"

// Room above 0: opens and configures the engines into the items and gives their count; -2 when a feature
// the engines need is missing. Room 0: closes the engines of the first count items and sets count to 0.
EKVStatus VLK4NwlDmaEngineEnumerator(VLK4Root* root, _VLK4DmaEngineItem* items, uint32_t room,
                                     uint32_t* count);
