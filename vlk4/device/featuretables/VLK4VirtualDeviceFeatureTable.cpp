#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

// The driver's virtual device: memory-backed registers only, no hardware behind them.
constinit const VLK4FeatureEntry cVLK4VirtualDeviceFeatureTable[] = {
    VLK4_STRING(VirtualDeviceName, "Wisp1"),
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(VirtualRegisterBase, 131072),
    VLK4_INTEGER(NwlRegisterBase, 65536),
    VLK4_FEATURES(RouteTable, VLK4_Feature_WidgetA, VLK4_Feature_WidgetB, VLK4_Feature_WidgetC),
    VLK4_INTEGER(WidgetA, 0, 1, 2),
    VLK4_INTEGER(WidgetB, 3, 4, 5),
    VLK4_INTEGER(WidgetC, 6, 7, 8),
    VLK4_INTEGER(Scaler4kWidget, 2179072, 2195456),
    VLK4_INTEGER(Scaler4kWidgetSize, 16384),
    VLK4_INTEGER(ExpansionSlotWidget, 1280, 1344),
    VLK4_INTEGER(ExpansionSlotWidgetSize, 64),
    VLK4_TABLE_END,
};
