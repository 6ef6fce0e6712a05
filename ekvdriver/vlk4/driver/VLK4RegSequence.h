#pragma once

// The register-sequence engine: frame-accurate register tasks clocked by a device interrupt.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

EKVStatus VLK4RegSequenceInitialize(VLK4Root* root);
