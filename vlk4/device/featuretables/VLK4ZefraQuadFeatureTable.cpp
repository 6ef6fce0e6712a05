/*
 * Describes the Zefra Quad to the driver as constant rows of named values: register offsets and
 * sizes, memory size, and interrupt bits. What both sides share sits once in the base table, which
 * the host and device-processor tables pull in by an include row before adding what differs, such
 * as the control offset and the endpoint number. The common interrupt bits are shared through a
 * macro instead. A feature with several instances lists one value per instance, in instance order,
 * and usually gives their common size once.
 */
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

// Zefra Quad: the base table holds the board; the host-side table (device type 7) and the
// device-processor table (type 6) include it directly after the device name, so its rows are met
// before their own.

// Interrupt bits of the device's interrupt status word, the same from either side.
#define VLK4_ZEFRA_QUAD_INTERRUPT_ROWS                                                                       \
    VLK4_INTEGER(InterruptSource_AncExtDone, 0x200000), VLK4_INTEGER(InterruptSource_AudioWrap, 0x100000),   \
        VLK4_INTEGER(InterruptSource_P2PComm1, 0x400000), VLK4_INTEGER(InterruptSource_P2PComm2, 0x800000),  \
        VLK4_INTEGER(InterruptSource_SDIInput, 0x1000, 0x2000, 0x4000, 0x8000),                              \
        VLK4_INTEGER(InterruptSource_SDIInputFrame, 0x10000, 0x20000, 0x40000, 0x80000),                     \
        VLK4_INTEGER(InterruptSource_VideoOutput, 0x100),                                                    \
        VLK4_INTEGER(InterruptSource_VideoOutputFrame, 0x400)

// The host side's table. It puts the control widget at 0 and takes endpoint 2, where the device
// processor has 64 and 1, and of the two it alone names the NWL DMA rows. The interrupt macro ends
// without a comma, so the line that uses it must supply one. Its rows give 14 bits, one for each
// of the 14 sources in cZefraQuadSources; a source added to that list needs its bit added here
// too.
constinit const VLK4FeatureEntry cVLK4ZefraQuadFeatureTable[] = {
    VLK4_STRING(ZefraQuadDeviceName, "ZefraQuad"),
    VLK4_INCLUDE(ZefraQuadBaseTable, VLK4_FeatureTable_ZefraQuadBase),
    VLK4_INTEGER(ZefraQuadControlWidget, 0),
    VLK4_INTEGER(P2PCommEndpointID, 2),
    VLK4_ROWS_NWL_DMA,
    VLK4_ZEFRA_QUAD_INTERRUPT_ROWS,
    VLK4_TABLE_END,
};

// The device processor's table, which gives two strings for the name where the host table gives
// one. The boot FPGA widget covers 256 from 67108864, while the configuration write register is at
// 67174400, which is 65536 past that start; it lies outside the widget and so has a row of its
// own. The three extra interrupt bits sit above the shared macro's highest, 0x800000, and belong
// to sources 3, 5 and 9, which cZefraQuadPPCSources has beyond the host's list.
constinit const VLK4FeatureEntry cVLK4ZefraQuadPPCFeatureTable[] = {
    VLK4_STRING(ZefraQuadDeviceName, "ZefraQuad", "PPC"),
    VLK4_INCLUDE(ZefraQuadBaseTable, VLK4_FeatureTable_ZefraQuadBase),
    VLK4_INTEGER(ZefraQuadControlWidget, 64),
    VLK4_INTEGER(P2PCommEndpointID, 1),
    VLK4_INTEGER(BootFPGAWidget, 67108864),
    VLK4_INTEGER(BootFPGAWidgetSize, 256),
    VLK4_ROWS_LOCAL_BUS,
    VLK4_INTEGER(ZefraQuadBootWidget, 0),
    VLK4_INTEGER(ZefraQuadBootWidgetSize, 128),
    VLK4_INTEGER(BootFPGAConfigWriteRegister, 67174400),
    VLK4_ZEFRA_QUAD_INTERRUPT_ROWS,
    // The boot FPGA's own interrupts reach only the device processor.
    VLK4_INTEGER(InterruptSource_ButtonChange, 0x1000000),
    VLK4_INTEGER(InterruptSource_DriveChange, 0x2000000),
    VLK4_INTEGER(InterruptSource_PowerChange, 0x4000000),
    VLK4_TABLE_END,
};

// The board's layout, the same for both sides. Many lists step by the widget size, as CSCWidget
// does from 1664 by 64 to 1920, but not all: the fifth LUT1DWidget is at 3072 and the second
// TestSignalWidget at 3264, so take an offset from its list instead of computing it. Offsets can
// be shared: SDI inputs and outputs both use 768 to 960, so moving one affects the other. The five
// LUT tables start at 16384, take 16384 each and end at 98304, exactly where ProResEncoderWidget
// begins.
constinit const VLK4FeatureEntry cVLK4ZefraQuadBaseFeatureTable[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(VirtualRegisterBase, 134217728),

    VLK4_INTEGER(AudioBufferWidget, 3008),
    VLK4_INTEGER(AudioBufferWidgetSize, 64),
    VLK4_INTEGER(DeBayerWidget, 2240, 2304, 2368, 2432),
    VLK4_INTEGER(DeBayerWidgetSize, 64),
    VLK4_INTEGER(BayerFramerWidget, 2496),
    VLK4_INTEGER(BayerFramerWidgetSize, 64),
    VLK4_INTEGER(CSCWidget, 1664, 1728, 1792, 1856, 1920),
    VLK4_INTEGER(CSCWidgetSize, 64),
    VLK4_INTEGER(DualLinkInWidget, 1088, 1152, 1216, 1280),
    VLK4_INTEGER(DualLinkInWidgetSize, 64),
    VLK4_INTEGER(DualLinkOutWidget, 1344, 1408, 1472, 1536, 1600),
    VLK4_INTEGER(DualLinkOutWidgetSize, 64),
    VLK4_INTEGER(FrameBufferPlayWidget, 256, 320, 384, 448),
    VLK4_INTEGER(FrameBufferPlayWidgetSize, 64),
    VLK4_INTEGER(FrameBufferCaptureWidget, 512, 576, 640, 704),
    VLK4_INTEGER(FrameBufferCaptureWidgetSize, 64),
    VLK4_INTEGER(HDMI4kOutWidget, 2752),
    VLK4_INTEGER(HDMI4kOutWidgetSize, 64),
    VLK4_INTEGER(LUT1DWidget, 1984, 2048, 2112, 2176, 3072),
    VLK4_INTEGER(LUT1DWidgetSize, 64),
    VLK4_INTEGER(SDIInputWidget, 768, 832, 896, 960),
    VLK4_INTEGER(SDIInputWidgetSize, 64),
    VLK4_INTEGER(SDIOutputWidget, 768, 832, 896, 960, 1024),
    VLK4_INTEGER(SDIOutputWidgetSize, 64),
    VLK4_INTEGER(SyncGeneratorWidget, 192),
    VLK4_INTEGER(SyncGeneratorWidgetSize, 64),
    VLK4_INTEGER(ProResDecoderWidget, 2816),
    VLK4_INTEGER(ProResDecoderWidgetSize, 64),
    VLK4_INTEGER(ProResEncoderWidget, 98304),
    VLK4_INTEGER(ProResEncoderWidgetSize, 16384),
    VLK4_INTEGER(Scaler4k2kWidget, 2560),
    VLK4_INTEGER(Scaler4k2kWidgetSize, 64),
    VLK4_INTEGER(PanelDisplayWidget, 2688),
    VLK4_INTEGER(PanelDisplayWidgetSize, 64),
    VLK4_INTEGER(AncExtractorWidget, 2944),
    VLK4_INTEGER(AncExtractorWidgetSize, 64),
    VLK4_INTEGER(LTCIOWidget, 3200),
    VLK4_INTEGER(LTCIOWidgetSize, 64),
    VLK4_INTEGER(TestSignalWidget, 2624, 3264),
    VLK4_INTEGER(TestSignalWidgetSize, 64),
    VLK4_INTEGER(TimeCodeBurnWidget, 3328),
    VLK4_INTEGER(TimeCodeGenWidget, 2880),
    VLK4_INTEGER(TimeCodeWidgetSize, 64),
    VLK4_INTEGER(P2PCommWidget, 3392),
    VLK4_INTEGER(P2PCommWidgetSize, 64),
    VLK4_INTEGER(HDMIOutWidget, 2752),
    VLK4_INTEGER(HDMIOutWidgetSize, 64),
    VLK4_INTEGER(AncInserterWidget, 2880),
    VLK4_INTEGER(AncInserterWidgetSize, 64),

    VLK4_INTEGER(FrameBufferCaptureVirtual, 256, 320, 384, 448),
    VLK4_INTEGER(FrameBufferPlayVirtual, 512, 576, 640, 704),
    VLK4_INTEGER(SyncGeneratorVirtual, 512),
    VLK4_INTEGER(DualLinkInVirtual, 576, 640, 704, 768),
    VLK4_INTEGER(DualLinkOutVirtual, 832, 896, 960, 1024, 1088),
    VLK4_INTEGER(AudioBufferVirtual, 1152),
    VLK4_INTEGER(ProResDecoderVirtual, 1216),
    VLK4_INTEGER(ProResEncoderVirtual, 1280),
    VLK4_INTEGER(AncInserterVirtual, 1344),
    VLK4_INTEGER(AncExtractorVirtual, 1408),
    VLK4_INTEGER(CSCVirtual, 1472, 1536, 1600, 1664, 1728),
    VLK4_INTEGER(Scaler4k2kVirtual, 1792),
    VLK4_INTEGER(HDMI4kOutVirtual, 1856),
    VLK4_INTEGER(TestSignalVirtual, 1920, 1984),
    VLK4_INTEGER(LTCIOVirtual, 2048),
    VLK4_INTEGER(TimeCodeBurnVirtual, 2112),
    VLK4_INTEGER(PanelDisplayVirtual, 2176),
    VLK4_INTEGER(SDIInputVirtual, 2304, 2368, 2432, 2496),
    VLK4_INTEGER(SDIOutputVirtual, 2560, 2624, 2688, 2752, 2816),
    VLK4_INTEGER(TimeCodeGenVirtual, 2944),

    VLK4_INTEGER(GenlockWidget_XptMode, 4),

    VLK4_INTEGER(AudioBufferWidget_BurstSize, 1024),
    VLK4_INTEGER(AudioBufferWidget_NumPlayStreams, 2),
    VLK4_ROWS_AUDIO_BUFFER_FORMATS,

    VLK4_INTEGER(FrameBufferMemorySize, 1073741824),

    VLK4_INTEGER(LUT1DTable, 16384, 32768, 49152, 65536, 81920),
    VLK4_INTEGER(LUT1DTableSize, 16384),
    VLK4_INTEGER(LUT1DWidget_NumLUTs, 1, 1, 1, 1, 1),
    VLK4_INTEGER(LUT1DWidget_NumChannels, 3, 3, 3, 3, 3),
    VLK4_INTEGER(LUT1DWidget_NumEntries, 4096, 4096, 4096, 4096, 4096),

    VLK4_ROWS_REGISTER_SYNC,
    VLK4_ROWS_SYNC_SOURCES_SDI4,

    VLK4_INTEGER(DeviceTimeFrequency, 48000),
    VLK4_INTEGER(DeviceTimeRegisterLow, 217),
    VLK4_INTEGER(DeviceTimeRegisterHigh, 218),
    VLK4_TABLE_END,
};
