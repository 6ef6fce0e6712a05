#pragma once

#include "vlk4/driver/VLK4RegisterIndexRow.h"

// The register index of each block of the video path, one table per block class that has an index of its
// own, each in its own source named after the block. A block class derived from one of these without an
// index of its own shows its base's table; the second-generation ancillary-data blocks show the first
// generation's.
extern const VLK4RegisterIndexTable cVLK4UFCRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4Scaler4k2kRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4C763IfRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4CVTDeinterlacerRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4CTLFrameRateConverterRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4AncExtractorRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4AncInserterRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4ProResEncoderRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4ProResDecoderRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4IntopixJP2KDecRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4SDIInputRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4SDIInputV3RegisterIndex;
extern const VLK4RegisterIndexTable cVLK4SDIOutputRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4SDIOutputV3RegisterIndex;
extern const VLK4RegisterIndexTable cVLK4HDMIInRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4HDMIInAdv7619RegisterIndex;
extern const VLK4RegisterIndexTable cVLK4HDMIOutRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4HDMI4kOutRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4HDMI4kOutV2RegisterIndex;
extern const VLK4RegisterIndexTable cVLK4HDMI4kOutExpRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4FrameBufferBaseRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4CSCRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4DualLinkInRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4DualLinkOutRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4DualSyncGeneratorRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4GenlockRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4Si5338RegisterIndex;
extern const VLK4RegisterIndexTable cVLK4ReferenceInputRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4LTCControlRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4LTCIORegisterIndex;
extern const VLK4RegisterIndexTable cVLK4TimeCodeBurnRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4AnalogVideoInRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4AnalogVideoOutRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4IMBLVDSOutRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4PanelDisplayRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4PtoIConverterRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4InterruptControlRegisterIndex;
// The DMA back end's view: one engine's registers, counted from each engine's place, and the common ones.
extern const VLK4RegisterIndexTable cVLK4NwlEngineRegisterIndex;
extern const VLK4RegisterIndexTable cVLK4NwlCommonRegisterIndex;
