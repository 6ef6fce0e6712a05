#pragma once

// The Trivak Ultra's personality (device type 3): its feature table and virtual block from the start, its
// windows without presence tests, an interrupt decoding that never declines, and the dividers of its
// output and of its first SDI input.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

EKVStatus VLK4TrivakUltraDeviceInitialize(VLK4Root* root);
