#pragma once

// The Zefra Quad's personality (device type 7; the device processor's side, type 6, is never selected by
// this driver and connects nothing): its feature table, its two PCI windows as register maps with
// presence tests, its virtual register block, its interrupts and its device time.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

EKVStatus VLK4ZefraQuadDeviceInitialize(VLK4Root* root);
