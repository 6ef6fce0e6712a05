#pragma once

// What the Zefra Quad's sync generator locks to.
enum VLK4ZefraQuadReferenceLock
{
    VLK4_ZefraQuadReferenceLock_External = 0,
    VLK4_ZefraQuadReferenceLock_FreeRun = 1,
    VLK4_ZefraQuadReferenceLock_SDIInput1 = 2,
};
