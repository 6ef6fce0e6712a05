#include "ekvdriver/vlk4/driver/VLK4RegSequence.h"

EKVStatus VLK4RegSequenceInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Register sequences are not served yet: nothing is connected, so sequence messages stay unhandled.
    return VLK4_STATUS_SUCCESS;
}
