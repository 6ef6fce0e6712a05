#pragma once

// The VLK2 device's personality (device type 2).

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

EKVStatus VLK4VLK2DeviceInitialize(VLK4Root* root);
