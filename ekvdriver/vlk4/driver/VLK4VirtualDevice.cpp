#include "ekvdriver/vlk4/driver/VLK4VirtualDevice.h"

EKVStatus VLK4VirtualDeviceInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // The personality is not part of the driver yet: it connects nothing.
    return VLK4_STATUS_SUCCESS;
}
