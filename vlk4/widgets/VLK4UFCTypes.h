#pragma once

#include <cstdint>

// The settings of the up/down/cross converter block as its accessors take them. A field holds the
// value minus 1 unless its block accessor says otherwise.

enum VLK4UFCProcessingOrder : uint32_t
{
    VLK4_UFC_ProcessingOrder_HFirst = 1,
    VLK4_UFC_ProcessingOrder_VFirst = 2,
};

enum VLK4UFCFreeze : uint32_t
{
    VLK4_UFC_Freeze_Off = 1,
    VLK4_UFC_Freeze_On = 2,
};

enum VLK4UFCFreezeMode : uint32_t
{
    VLK4_UFC_FreezeMode_Frame = 1,
    VLK4_UFC_FreezeMode_Field = 2,
};

enum VLK4UFCFreezeLastGoodFrame : uint32_t
{
    VLK4_UFC_FreezeLastGoodFrame_Off = 1,
    VLK4_UFC_FreezeLastGoodFrame_On = 2,
};

enum VLK4UFCFilterCoefficientMemoryType : uint32_t
{
    VLK4_UFC_FilterCoefficientMemoryType_ROM = 1,
    VLK4_UFC_FilterCoefficientMemoryType_RAM = 2,
};

enum VLK4UFCProcessingMode : uint32_t
{
    VLK4_UFC_ProcessingMode_Downscale = 1,
    VLK4_UFC_ProcessingMode_Upscale = 2,
};

enum VLK4UFCHFilterMode : uint32_t
{
    VLK4_UFC_HFilterMode_Filter = 1,
    VLK4_UFC_HFilterMode_Interpolator = 2,
};

enum VLK4UFCFilterEdge : uint32_t
{
    VLK4_UFC_FilterEdge_BlackEdge = 1,
    VLK4_UFC_FilterEdge_ExtendedEdge = 2,
};

enum VLK4UFCRAMCoefficientBank : uint32_t
{
    VLK4_UFC_RAMCoefficientBank_BankA = 1,
    VLK4_UFC_RAMCoefficientBank_BankB = 2,
};

enum VLK4UFCVFilterMode : uint32_t
{
    VLK4_UFC_VFilterMode_Filter = 1,
    VLK4_UFC_VFilterMode_InterpolateField = 2,
    VLK4_UFC_VFilterMode_InterpolateFrame = 3,
};

enum VLK4UFCFrameRateConvertMode : uint32_t
{
    VLK4_UFC_FrameRateConvertMode_TrackSource = 1,
    VLK4_UFC_FrameRateConvertMode_F2Increment = 2,
    VLK4_UFC_FrameRateConvertMode_F2Hold = 3,
    VLK4_UFC_FrameRateConvertMode_F2Swap = 4,
    VLK4_UFC_FrameRateConvertMode_F2New = 5,
    VLK4_UFC_FrameRateConvertMode_F2_2xTo1x = 6,
    VLK4_UFC_FrameRateConvertMode_F2_2xTo1xHold = 7,
    VLK4_UFC_FrameRateConvertMode_F2_2xTo1xSwap = 8,
};

enum VLK4UFCDeinterlaceMode : uint32_t
{
    VLK4_UFC_DeinterlaceMode_VVerticalAverage = 1,
    VLK4_UFC_DeinterlaceMode_VVerticalTemporalMedian = 2,
    VLK4_UFC_DeinterlaceMode_VTemporalMedian = 3,
    VLK4_UFC_DeinterlaceMode_DVerticalAverage = 4,
    VLK4_UFC_DeinterlaceMode_DVerticalTemporalMedian = 5,
    VLK4_UFC_DeinterlaceMode_DTemporalMedian = 6,
};

enum VLK4UFCMotionDetectMode : uint32_t
{
    VLK4_UFC_MotionDetectMode_Off = 1,
    VLK4_UFC_MotionDetectMode_ThreeField = 2,
    VLK4_UFC_MotionDetectMode_FourField = 3,
    VLK4_UFC_MotionDetectMode_On = 4,
};

enum VLK4UFCDeinterlaceAltField : uint32_t
{
    VLK4_UFC_DeinterlaceAltField_Next = 1,
    VLK4_UFC_DeinterlaceAltField_Previous = 2,
};

enum VLK4UFCCSCBypass : uint32_t
{
    VLK4_UFC_CSCBypass_ConverterOn = 1,
    VLK4_UFC_CSCBypass_Bypassed = 2,
};

enum VLK4UFCFieldDominance : uint32_t
{
    VLK4_UFC_FieldDominance_Upper = 1,
    VLK4_UFC_FieldDominance_Lower = 2,
};

enum VLK4UFCVideoContent : uint32_t
{
    VLK4_UFC_VideoContent_Interlaced = 1,
    VLK4_UFC_VideoContent_Progressive = 2,
};

enum VLK4UFCVideoScan : uint32_t
{
    VLK4_UFC_VideoScan_Interlaced = 1,
    VLK4_UFC_VideoScan_Progressive = 2,
    VLK4_UFC_VideoScan_ProgressiveTwoFrameCadence = 3,
};

enum VLK4UFCVideoDelayMeasureMode : uint32_t
{
    VLK4_UFC_VideoDelayMeasureMode_Normal = 1,
    VLK4_UFC_VideoDelayMeasureMode_OneXToTwoX = 2,
    VLK4_UFC_VideoDelayMeasureMode_Constant = 3,
};

enum VLK4UFCCaptionDownconvertSetup : uint32_t
{
    VLK4_UFC_CaptionDownconvertSetup_Setup525i = 1,
    VLK4_UFC_CaptionDownconvertSetup_NoSetup = 2,
};

// The two processors behind the coefficient RAM.
enum VLK4UFCVideoProcessor : uint32_t
{
    VLK4_UFC_VideoProcessor_Horizontal = 1,
    VLK4_UFC_VideoProcessor_Vertical = 2,
};

// How the coefficient RAM is filled and filters are chosen for a scale: 1 the fixed set chosen by
// thresholds; 2 the windowed-sinc sets, 16 cutoffs per bank, chosen by rounding the scale; 3 a decimation
// filter designed for each scale into the inactive bank; 4 as 3, and an interpolator designed for each
// upscale too.
enum VLK4UFCFilterCoefsType : uint32_t
{
    VLK4_UFC_FilterCoefsType_Fixed = 1,
    VLK4_UFC_FilterCoefsType_WindowedSincSets = 2,
    VLK4_UFC_FilterCoefsType_DesignedDecimation = 3,
    VLK4_UFC_FilterCoefsType_DesignedDecimationAndInterpolation = 4,
};

// A freeze as a client chooses it: the freeze and freeze-mode settings together.
enum VLK4UFCFreezeSelect : uint32_t
{
    VLK4_UFC_FreezeSelect_NoFreeze = 1,
    VLK4_UFC_FreezeSelect_FreezeFrame = 2,
    VLK4_UFC_FreezeSelect_FreezeField = 3,
};

// The line spaces of the vertical computations: frame lines, or lines of one field of the frame.
enum VLK4_UFC_NativeSpaceType : uint32_t
{
    VLK4_UFC_NativeSpace_Frame = 0,
    VLK4_UFC_NativeSpace_UpperField = 1,
    VLK4_UFC_NativeSpace_LowerField = 2,
};
