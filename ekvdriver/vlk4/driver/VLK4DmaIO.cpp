#include "ekvdriver/vlk4/driver/VLK4DmaIO.h"

EKVStatus VLK4DmaIOInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // The DMA engines are not driven yet: nothing is connected, so transfer and DMA information messages stay
    // unhandled.
    return VLK4_STATUS_SUCCESS;
}
