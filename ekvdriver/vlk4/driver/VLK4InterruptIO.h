#pragma once

// The interrupt fan-out: interrupt targets, client waits and the interrupt history.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

EKVStatus VLK4InterruptIOInitialize(VLK4Root* root);
