/*
 * Defines the shared driver object pointer, null until one is registered.
 */
#include "ekvdriver/vlk4/driver/mac/driver/VLK4MacDriverServices.h"

VLK4MacDriverServices* VLK4MacDriverServices::spMacDriver = nullptr;
