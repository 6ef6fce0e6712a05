#pragma once

// The Pemto's personality (device type 10; the device processor's side, type 9, is never selected by this
// driver and connects nothing): like the Zefra Quad's, with a persistent register block besides the
// virtual one, the camera's own interrupt decoding and the frame divider of its output sync generator.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

EKVStatus VLK4PemtoDeviceInitialize(VLK4Root* root);

// The time providers it registers with the root; the context is the module.
EKVStatus VLK4PemtoDeviceGetDeviceTime(void* module, uint64_t* time, uint64_t* frequency);
EKVStatus VLK4PemtoDeviceGetSystemTime(void* module, uint64_t* time, uint64_t* frequency);
