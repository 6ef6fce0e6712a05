#pragma once

// The Trivak Ultra's personality (device type 3).

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

EKVStatus VLK4TrivakUltraDeviceInitialize(VLK4Root* root);
