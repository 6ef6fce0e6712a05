#pragma once

// What the Trivak Ultra's sync generator locks to.
enum VLK4TrivakUltraReferenceLock
{
    VLK4_TrivakUltraReferenceLock_External = 0,
    VLK4_TrivakUltraReferenceLock_FreeRun = 1,
    VLK4_TrivakUltraReferenceLock_SDIInput1 = 2,
};
