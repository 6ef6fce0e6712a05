#include "ekvdriver/vlk4/driver/VLK4TrivakUltraDevice.h"

EKVStatus VLK4TrivakUltraDeviceInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // The personality is not part of the driver yet: it connects nothing, so no register map is installed for
    // the device's windows.
    return VLK4_STATUS_SUCCESS;
}
