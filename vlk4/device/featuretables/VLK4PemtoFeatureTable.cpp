/*
 * Defines what the Pemto camera offers in three tables: one shared base and a thin table for each
 * side that reaches it. The shared part is pulled in by table id through an include row, not by
 * copying, so an offset is edited in one place for both sides. Interrupt bits are shared through a
 * macro instead, and each side then adds the sources that only it lists. The count stored in a row
 * comes from the length of its value list, so adding or dropping a value also changes how many
 * entries a reader finds.
 */
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

// Pemto: the base table holds the camera body; the host-side table (device type 10) and the
// device-processor table (type 9) include it directly after the device name, so its rows are met
// before their own.

// Interrupt bits of the device's interrupt status word, the same from either side.
#define VLK4_PEMTO_INTERRUPT_ROWS                                                                            \
    VLK4_INTEGER(InterruptSource_AudioWrap, 0x100000), VLK4_INTEGER(InterruptSource_P2PComm1, 0x400000),     \
        VLK4_INTEGER(InterruptSource_P2PComm2, 0x800000), VLK4_INTEGER(InterruptSource_SensorDone, 0x10000), \
        VLK4_INTEGER(InterruptSource_VideoOutput, 0x100),                                                    \
        VLK4_INTEGER(InterruptSource_VideoOutputFrame, 0x1000),                                              \
        VLK4_INTEGER(InterruptSource_VideoOutputFrame2, 0x2000),                                             \
        VLK4_INTEGER(InterruptSource_VideoOutputFrame4, 0x4000),                                             \
        VLK4_INTEGER(InterruptSource_VideoOutputFramePulse, 0x200)

// Adds to the base what the host side needs. Its control window is at 0 and its P2P endpoint is 2,
// while the device processor uses 64 and 1, so the two sides must keep different values. The DMA
// engine rows appear in this table and not in the device processor's. Their interrupt bits are 1
// to 128, one for each of the eight engines: the fifth engine, at offset 2048, has bit 16. The
// lowest bit in the Pemto interrupt rows is 0x100, so both groups fit in one word without a clash.
constinit const VLK4FeatureEntry cVLK4PemtoFeatureTable[] = {
    VLK4_STRING(PemtoDeviceName, "Pemto"),
    VLK4_INCLUDE(PemtoBaseTable, VLK4_FeatureTable_PemtoBase),
    VLK4_INTEGER(PemtoControlWidget, 0),
    VLK4_INTEGER(P2PCommEndpointID, 2),
    VLK4_ROWS_NWL_DMA,
    VLK4_PEMTO_INTERRUPT_ROWS,
    VLK4_TABLE_END,
};

// Adds what the device processor reaches over its local bus. BootFPGAWidget equals
// CS3RegisterBase, 67108864, and its size of 256 matches CS3MapSize, so the widget fills that
// window exactly. BootFPGAConfigWriteRegister equals CS2RegisterBase, 67174400, so it is the first
// register of the other window. If a base in the local bus rows moves, these values have to move
// with it. The name row holds two strings, so its count is 2. The three boot FPGA interrupts begin
// at 0x1000000, just above the highest shared bit, 0x800000.
constinit const VLK4FeatureEntry cVLK4PemtoPPCFeatureTable[] = {
    VLK4_STRING(PemtoDeviceName, "Pemto", "PPC"),
    VLK4_INCLUDE(PemtoBaseTable, VLK4_FeatureTable_PemtoBase),
    VLK4_INTEGER(PemtoControlWidget, 64),
    VLK4_INTEGER(P2PCommEndpointID, 1),
    VLK4_INTEGER(BootFPGAWidget, 67108864),
    VLK4_INTEGER(BootFPGAWidgetSize, 256),
    VLK4_ROWS_LOCAL_BUS,
    VLK4_INTEGER(PemtoBootWidget, 0),
    VLK4_INTEGER(PemtoBootWidgetSize, 128),
    VLK4_INTEGER(BootFPGAConfigWriteRegister, 67174400),
    VLK4_PEMTO_INTERRUPT_ROWS,
    // The boot FPGA's own interrupts reach only the device processor.
    VLK4_INTEGER(InterruptSource_ButtonChange, 0x1000000),
    VLK4_INTEGER(InterruptSource_DriveChange, 0x2000000),
    VLK4_INTEGER(InterruptSource_PowerChange, 0x4000000),
    VLK4_TABLE_END,
};

// A block's instances are found by position in its list, not by adding its size: SDI output 4 is
// at 1024 but output 5 is at 3840. Lists describing the same block must keep equal length and
// order; the LUT1D widget, table and count rows have twelve values each. The LUT1D tables step by
// 16384 but jump from 81920 to 114688, because 98304 to 114687 belongs to the ProRes encoder.
// InterruptControlWidget repeats 4096 so that index 1, used by the sensor receiver, exists. The
// device time registers, 3033 and 3034, lie inside the audio buffer window that starts at 3008.
constinit const VLK4FeatureEntry cVLK4PemtoBaseFeatureTable[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(VirtualRegisterBase, 134217728),
    VLK4_INTEGER(PersistRegisterBase, 150994944),
    VLK4_INTEGER(PemtoControlPersist, 0),

    VLK4_INTEGER(InterruptControlWidget, 4096, 4096),
    VLK4_INTEGER(InterruptControlWidgetSize, 64),
    VLK4_INTEGER(AudioBufferWidget, 3008),
    VLK4_INTEGER(AudioBufferWidgetSize, 64),
    VLK4_INTEGER(DeBayerWidget, 2240, 2304, 2368, 2432, 6464, 6528),
    VLK4_INTEGER(DeBayerWidgetSize, 64),
    VLK4_INTEGER(CSCWidget, 1664, 1728, 1792, 1856, 1920, 7040, 5888, 5952, 6016, 6080, 6208, 6272, 6976),
    VLK4_INTEGER(CSCWidgetSize, 64),
    VLK4_INTEGER(DualLinkOutWidget, 1344, 1408, 1472, 1536, 1600, 3904),
    VLK4_INTEGER(DualLinkOutWidgetSize, 64),
    VLK4_INTEGER(FrameBufferPlayWidget, 256, 320, 384, 448, 4352, 4416, 5504, 5568, 4928, 4032, 4480, 4544,
                 4608, 4672, 4800, 4864),
    VLK4_INTEGER(FrameBufferPlayWidgetSize, 64),
    VLK4_INTEGER(FrameBufferCaptureWidget, 512, 576, 640, 704),
    VLK4_INTEGER(FrameBufferCaptureWidgetSize, 64),
    VLK4_INTEGER(HDMI4kOutWidget, 2752, 3456),
    VLK4_INTEGER(HDMI4kOutWidgetSize, 64),
    VLK4_INTEGER(LUT1DWidget, 1984, 2048, 2112, 2176, 3072, 6336, 6400, 6912, 7104, 7168, 7232, 7296),
    VLK4_INTEGER(LUT1DWidgetSize, 64),
    VLK4_INTEGER(SDIOutputWidget, 768, 832, 896, 960, 1024, 3840),
    VLK4_INTEGER(SDIOutputWidgetSize, 64),
    VLK4_INTEGER(SyncGeneratorWidget, 192),
    VLK4_INTEGER(SyncGeneratorWidgetSize, 64),
    VLK4_INTEGER(PtoIConverterWidget, 5632, 6848),
    VLK4_INTEGER(PtoIConverterWidgetSize, 64),
    VLK4_INTEGER(ProResDecoderWidget, 2816),
    VLK4_INTEGER(ProResDecoderWidgetSize, 64),
    VLK4_INTEGER(ProResEncoderWidget, 98304),
    VLK4_INTEGER(ProResEncoderWidgetSize, 16384),
    VLK4_INTEGER(Scaler4k2kWidget, 2560),
    VLK4_INTEGER(Scaler4k2kWidgetSize, 64),
    VLK4_INTEGER(FastPreviewWidget, 5824, 6592, 6656),
    VLK4_INTEGER(FastPreviewWidgetSize, 64),
    VLK4_INTEGER(SensorReceiverWidget, 1088, 1152),
    VLK4_INTEGER(SensorReceiverWidgetSize, 64),
    VLK4_INTEGER(PanelDisplayWidget, 2688),
    VLK4_INTEGER(PanelDisplayWidgetSize, 64),
    VLK4_INTEGER(LTCIOWidget, 3200),
    VLK4_INTEGER(LTCIOWidgetSize, 64),
    VLK4_INTEGER(SimpleKeyerWidget, 3968),
    VLK4_INTEGER(SimpleKeyerWidgetSize, 64),
    VLK4_INTEGER(P2PCommWidget, 3392),
    VLK4_INTEGER(P2PCommWidgetSize, 64),
    VLK4_INTEGER(TimeCodeGenWidget, 3520),
    VLK4_INTEGER(TimeCodeBurnWidget, 3328),
    VLK4_INTEGER(TimeCodeWidgetSize, 64),
    VLK4_INTEGER(SequencerWidget, 16384, 16448, 16512, 16576),
    VLK4_INTEGER(HistogramWidget, 6144),
    VLK4_INTEGER(HistogramWidgetSize, 64),
    VLK4_INTEGER(LUT1DMasterWidget, 5888),
    VLK4_INTEGER(RawCalibrationWidget, 7360),
    VLK4_INTEGER(RawCalibrationWidgetSize, 64),
    VLK4_INTEGER(HDMIOutWidget, 2752),
    VLK4_INTEGER(HDMIOutWidgetSize, 64),
    VLK4_INTEGER(AncInserterWidget, 2880),
    VLK4_INTEGER(AncInserterWidgetSize, 64),
    VLK4_INTEGER(TestSignalWidget, 2624, 3264),
    VLK4_INTEGER(TestSignalWidgetSize, 64),

    VLK4_INTEGER(FrameBufferCaptureVirtual, 256, 320, 384, 448),
    VLK4_INTEGER(FrameBufferPlayVirtual, 768, 832, 896, 960, 1024, 1088, 3840, 3904, 4480, 4544, 4608, 4672,
                 4736, 4800, 5888, 5952),
    VLK4_INTEGER(SyncGeneratorVirtual, 1152),
    VLK4_INTEGER(DualLinkOutVirtual, 1472, 1536, 1600, 1664, 1728, 3648),
    VLK4_INTEGER(AudioBufferVirtual, 1792),
    VLK4_INTEGER(ProResDecoderVirtual, 1856),
    VLK4_INTEGER(ProResEncoderVirtual, 1920),
    VLK4_INTEGER(AncInserterVirtual, 1984),
    VLK4_INTEGER(AncExtractorVirtual, 2048),
    VLK4_INTEGER(CSCVirtual, 2112, 2176, 2240, 2304, 2368, 4096, 4160, 4224, 4288, 4352, 4416, 4864, 5568),
    VLK4_INTEGER(Scaler4k2kVirtual, 2432),
    VLK4_INTEGER(HDMI4kOutVirtual, 2496, 2560),
    VLK4_INTEGER(TestSignalVirtual, 2624, 2688),
    VLK4_INTEGER(LTCIOVirtual, 2752),
    VLK4_INTEGER(TimeCodeBurnVirtual, 2816),
    VLK4_INTEGER(PanelDisplayVirtual, 2880),
    VLK4_INTEGER(SDIOutputVirtual, 3200, 3264, 3328, 3392, 3456, 3712),
    VLK4_INTEGER(TimeCodeGenVirtual, 3584),
    VLK4_INTEGER(FastPreviewVirtual, 3968, 4928, 4992),
    VLK4_INTEGER(LUT1DVirtual, 5120, 1440, 5248, 5312, 5376, 5440, 5504, 5568, 5632, 5696, 5760, 5824),
    VLK4_INTEGER(SequencerVirtual, 16640, 16704, 16768, 16832),
    VLK4_INTEGER(HistogramVirtual, 16896),
    VLK4_INTEGER(InterruptControlVirtual, 5440, 5504),

    VLK4_INTEGER(GenlockWidget_XptMode, 4),

    VLK4_INTEGER(AudioBufferWidget_BurstSize, 1024),
    VLK4_INTEGER(AudioBufferWidget_NumPlayStreams, 2),
    VLK4_ROWS_AUDIO_BUFFER_FORMATS,

    VLK4_INTEGER(FrameBufferMemorySize, 1073741824),

    VLK4_INTEGER(LUT1DTable, 16384, 32768, 49152, 65536, 81920, 114688, 131072, 147456, 163840, 180224,
                 196608, 212992),
    VLK4_INTEGER(LUT1DTableSize, 16384),
    VLK4_INTEGER(LUT1DWidget_NumLUTs, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2),
    VLK4_INTEGER(LUT1DWidget_NumChannels, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3),
    VLK4_INTEGER(LUT1DWidget_NumEntries, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096,
                 4096),

    // Which interrupt-control instance the frame dividers use, and their line offsets.
    VLK4_INTEGER(SyncGeneratorWidgetInterruptIndex, 0),
    VLK4_INTEGER(SyncGeneratorWidgetInterruptOffset, 6),
    VLK4_INTEGER(SensorReceiverWidgetInterruptIndex, 1),
    VLK4_INTEGER(SensorReceiverWidgetInterruptOffset, 6),

    VLK4_INTEGER(DeviceTimeFrequency, 48000),
    VLK4_INTEGER(DeviceTimeRegisterLow, 3033),
    VLK4_INTEGER(DeviceTimeRegisterHigh, 3034),

    VLK4_ROWS_REGISTER_SYNC,
    VLK4_ROWS_SYNC_SOURCES_SDI4,
    VLK4_TABLE_END,
};
