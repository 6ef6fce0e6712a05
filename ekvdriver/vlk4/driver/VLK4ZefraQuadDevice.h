#pragma once

// The Zefra Quad's personality (device types 6 and 7).

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

EKVStatus VLK4ZefraQuadDeviceInitialize(VLK4Root* root);
