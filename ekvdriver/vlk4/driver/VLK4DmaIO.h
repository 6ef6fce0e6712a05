#pragma once

// The DMA module: runs the program's transfers on the device's DMA engines.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

EKVStatus VLK4DmaIOInitialize(VLK4Root* root);
