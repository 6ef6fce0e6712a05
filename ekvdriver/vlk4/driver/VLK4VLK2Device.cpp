#include "ekvdriver/vlk4/driver/VLK4VLK2Device.h"

EKVStatus VLK4VLK2DeviceInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // The personality is not part of the driver yet: it connects nothing.
    return VLK4_STATUS_SUCCESS;
}
