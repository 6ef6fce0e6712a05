#include "vlk4/device/VLK4FeatureTable.h"

// Indexed by table id; slot 0 names no table.
constinit const VLK4FeatureEntry* const cVLK4FeatureTableArray[cVLK4FeatureTableCount] = {
    nullptr,
    cVLK4AudioBufferDefaultFeatureTable,
    cVLK4TrivakUltraMainFeatureTable,
    cVLK4DravineFeatureTable,
    cVLK4KelpoFeatureTable,
    cVLK4KelpoPPCFeatureTable,
    cVLK4FrameBufferDefaultFeatureTable,
    cVLK4ZefraQuadFeatureTable,
    cVLK4ZefraQuadBaseFeatureTable,
    cVLK4ZefraQuadPPCFeatureTable,
    cVLK4ZefraRackFeatureTable,
    cVLK4OskelFeatureTable,
    cVLK4PemtoFeatureTable,
    cVLK4PemtoBaseFeatureTable,
    cVLK4PemtoPPCFeatureTable,
    cVLK4VirtualDeviceFeatureTable,
};
