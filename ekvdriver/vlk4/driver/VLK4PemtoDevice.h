#pragma once

// The Pemto's personality (device type 10; the device processor's side, type 9, is never selected by this
// driver and connects nothing): like the Zefra Quad's, with a persistent register block besides the
// virtual one, the camera's own interrupt decoding and the frame divider of its output sync generator.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

EKVStatus VLK4PemtoDeviceInitialize(VLK4Root* root);
