/*
 * Supplies the feature rows for Kelpo as seen by the host and by the device processor. Rows that
 * both sides share are kept in two macros, so a changed offset or interrupt bit reaches both
 * tables at once, and only the name, the control window and the audio stream count are written per
 * table. Each table is a flat list that a reader walks from the top, steps into at the include
 * row, and leaves at VLK4_TABLE_END.
 */
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

// Kelpo (device type 5) and its device-processor twin: the same board seen from either side.

#define VLK4_KELPO_BLOCK_ROWS                                                                                \
    VLK4_INTEGER(KelpoControlWidgetSize, 64), VLK4_INTEGER(SyncGeneratorWidget, 128),                        \
        VLK4_INTEGER(SyncGeneratorWidgetSize, 64), VLK4_INTEGER(AudioBufferWidget, 192),                     \
        VLK4_INTEGER(AudioBufferWidgetSize, 64), VLK4_INTEGER(FrameBufferWidget, 256, 320, 384, 448),        \
        VLK4_INTEGER(FrameBufferWidgetSize, 64), VLK4_INTEGER(SDIInputWidget, 512, 576),                     \
        VLK4_INTEGER(SDIInputWidgetSize, 64), VLK4_INTEGER(SDIOutputWidget, 512, 576),                       \
        VLK4_INTEGER(SDIOutputWidgetSize, 64), VLK4_INTEGER(CSCWidget, 640, 704, 768, 832),                  \
        VLK4_INTEGER(CSCWidgetSize, 64), VLK4_INTEGER(DualLinkOutWidget, 1280, 1344, 1728, 1792),            \
        VLK4_INTEGER(DualLinkOutWidgetSize, 64), VLK4_INTEGER(DualLinkInWidget, 1408, 1472),                 \
        VLK4_INTEGER(DualLinkInWidgetSize, 64), VLK4_INTEGER(HDMIInWidget, 1024),                            \
        VLK4_INTEGER(HDMIInWidgetSize, 64), VLK4_INTEGER(IMBLVDSOutWidget, 1216),                            \
        VLK4_INTEGER(IMBLVDSOutWidgetSize, 64), VLK4_INTEGER(IntopixJP2KDecWidget, 16384),                   \
        VLK4_INTEGER(IntopixJP2KDecWidgetSize, 16384), VLK4_INTEGER(GhostbusterWidget, 1536),                \
        VLK4_INTEGER(GhostbusterWidgetSize, 64), VLK4_INTEGER(SimpleKeyerWidget, 1088, 1152),                \
        VLK4_INTEGER(SimpleKeyerWidgetSize, 64), VLK4_INTEGER(UFCWidget, 896, 960),                          \
        VLK4_INTEGER(UFCWidgetSize, 64), VLK4_INTEGER(VirtualRegisterBase, 134217728),                       \
        VLK4_INTEGER(FrameBufferVirtual, 256, 320, 384, 448), VLK4_INTEGER(SyncGeneratorVirtual, 512),       \
        VLK4_INTEGER(DualLinkInVirtual, 576, 704, 832, 960),                                                 \
        VLK4_INTEGER(DualLinkOutVirtual, 640, 768, 896, 1024), VLK4_INTEGER(AudioBufferVirtual, 1088),       \
        VLK4_INTEGER(CSCVirtual, 1152, 1216, 1280, 1344)

// The interrupt values are bit masks that must not overlap within one status word. The DMA rows
// take 1 to 128, video output takes 0x100 and 0x400, the SDI inputs run from 0x1000 to 0x80000,
// and 0x100000 is left for IpxFrameDone. The macro ends without a comma, so the table using it has
// to add one.
#define VLK4_KELPO_TAIL_ROWS                                                                                 \
    VLK4_INTEGER(PMBusDeviceList, 26, 126), VLK4_INTEGER(DeviceTimeRegister, 0),                             \
        VLK4_INTEGER(DeviceTimeFrequency, 48000), VLK4_ROWS_NWL_DMA, VLK4_ROWS_SYNC_SOURCES_SDI2,            \
        VLK4_ROWS_REGISTER_SYNC, VLK4_INTEGER(InterruptSource_IpxFrameDone, 0x100000),                       \
        VLK4_INTEGER(InterruptSource_SDIInput, 0x1000, 0x2000, 0x4000, 0x8000),                              \
        VLK4_INTEGER(InterruptSource_SDIInputFrame, 0x10000, 0x20000, 0x40000, 0x80000),                     \
        VLK4_INTEGER(InterruptSource_VideoOutput, 0x100),                                                    \
        VLK4_INTEGER(InterruptSource_VideoOutputFrame, 0x400)

// The host's control window starts at 0 and is 64 long, so it ends just where the device
// processor's window begins.
constinit const VLK4FeatureEntry cVLK4KelpoFeatureTable[] = {
    VLK4_STRING(KelpoDeviceName, "Kelpo"),
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(KelpoControlWidget, 0),
    VLK4_KELPO_BLOCK_ROWS,
    // The shared audio buffer defaults are met before the rows that follow them here.
    VLK4_INCLUDE(AudioBufferTable, VLK4_FeatureTable_AudioBufferDefault),
    VLK4_INTEGER(AudioBufferWidget_BurstSize, 1024),
    VLK4_INTEGER(AudioBufferWidget_NumPlayStreams, 1),
    VLK4_KELPO_TAIL_ROWS,
    VLK4_TABLE_END,
};

// The control window is at 64 here and fills 64 to 127, directly below the sync generator at 128.
// This table has no play stream row of its own, so the 7 in the included audio defaults is the
// only value it offers.
constinit const VLK4FeatureEntry cVLK4KelpoPPCFeatureTable[] = {
    VLK4_STRING(KelpoPPCDeviceName, "KelpoPPC"),
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(KelpoControlWidget, 64),
    VLK4_KELPO_BLOCK_ROWS,
    VLK4_INCLUDE(AudioBufferTable, VLK4_FeatureTable_AudioBufferDefault),
    VLK4_INTEGER(AudioBufferWidget_BurstSize, 1024),
    VLK4_KELPO_TAIL_ROWS,
    VLK4_TABLE_END,
};
