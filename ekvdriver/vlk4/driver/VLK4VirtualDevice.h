#pragma once

// The virtual device's personality (device type 1).

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

EKVStatus VLK4VirtualDeviceInitialize(VLK4Root* root);
