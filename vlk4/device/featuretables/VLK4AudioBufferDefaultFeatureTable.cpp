#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

// The audio buffer defaults that the devices with the older audio buffer include.
constinit const VLK4FeatureEntry cVLK4AudioBufferDefaultFeatureTable[] = {
    VLK4_INTEGER(AudioBufferWidget_BurstSize, 1024),
    VLK4_INTEGER(AudioBufferWidget_NumPlayStreams, 7),
    VLK4_ROWS_AUDIO_BUFFER_FORMATS,
    VLK4_TABLE_END,
};
