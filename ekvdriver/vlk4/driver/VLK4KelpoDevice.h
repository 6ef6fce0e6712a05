#pragma once

// The Kelpo's personality (device type 5): its feature table, its two PCI windows as register maps with
// presence tests, its virtual register block and its interrupts, the JPEG 2000 decoder's frame-done
// among them.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

EKVStatus VLK4KelpoDeviceInitialize(VLK4Root* root);
