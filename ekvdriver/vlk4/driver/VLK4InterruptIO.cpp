#include "ekvdriver/vlk4/driver/VLK4InterruptIO.h"

EKVStatus VLK4InterruptIOInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Interrupt targets are not served yet: nothing is connected, so interrupt I/O and history messages stay
    // unhandled.
    return VLK4_STATUS_SUCCESS;
}
