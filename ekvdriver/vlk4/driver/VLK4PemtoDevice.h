#pragma once

// The Pemto's personality (device types 9 and 10).

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

EKVStatus VLK4PemtoDeviceInitialize(VLK4Root* root);
