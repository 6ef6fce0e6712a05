#pragma once

#include "vlk4/common/VLK4VideoScan.h"

#include <cstdint>

// The settings of the C763 video processor as its state model and register file block take them. Each
// mode's first value past its range is what a cleared state holds, so a computation on it reports -4.

// 0 no gamma, 1 full table 1, 2 full table 2, 3 the eight interpolated tables.
enum VLK4_C763VidProcGammaMode : uint32_t
{
    VLK4_C763VidProcGamma_None = 0,
    VLK4_C763VidProcGamma_Full1 = 1,
    VLK4_C763VidProcGamma_Full2 = 2,
    VLK4_C763VidProcGamma_Interpolated = 3,
};

// The de-interlacer's fixed conversions.
enum VLK4_C763Preset : uint32_t
{
    VLK4_C763Preset_525i_to_525p = 1,
    VLK4_C763Preset_625i_to_625p = 2,
    VLK4_C763Preset_1080i24_to_1080p48 = 3,
    VLK4_C763Preset_1080i25_to_1080p50 = 4,
    VLK4_C763Preset_1080i30_to_1080p60 = 5,
};

// 0 identity, 1 fill each axis, 2 fit with one scale and centre, 3 shrink only.
enum VLK4_C763AutoTransformMode : uint32_t
{
    VLK4_C763AutoTransform_None = 0,
    VLK4_C763AutoTransform_Fill = 1,
    VLK4_C763AutoTransform_Fit = 2,
    VLK4_C763AutoTransform_ShrinkOnly = 3,
};

// 0 no border, 1 border in the background colour, 2 border in the border matte colour.
enum VLK4_C763CropBorderMode : uint32_t
{
    VLK4_C763CropBorder_None = 0,
    VLK4_C763CropBorder_Background = 1,
    VLK4_C763CropBorder_Matte = 2,
};

// 0 off, 1 and 2 the two pulldown detections.
enum VLK4_C763PulldownMode : uint32_t
{
    VLK4_C763Pulldown_Off = 0,
};

// 0 off, 1 on.
enum VLK4_C763DeinterlaceCombMode : uint32_t
{
    VLK4_C763DeinterlaceComb_Off = 0,
    VLK4_C763DeinterlaceComb_On = 1,
};

// 0 off, 1 to 3.
enum VLK4_C763DeinterlaceDiagFilter : uint32_t
{
    VLK4_C763DeinterlaceDiag_Off = 0,
};

// 0 off, 1 low, 2 medium, 3 high.
enum VLK4_C763HEdgeEnhanceMode : uint32_t
{
    VLK4_C763HEdgeEnhance_Off = 0,
};

// 0 to 2.
enum VLK4_C763HEdgeFilter : uint32_t
{
    VLK4_C763HEdgeFilter_Off = 0,
};

// 0 off, 1 low, 2 medium, 3 high.
enum VLK4_C763VEdgeEnhanceMode : uint32_t
{
    VLK4_C763VEdgeEnhance_Off = 0,
};

// 0 off, 1 to 4.
enum VLK4_C763BlockNoiseReduceMode : uint32_t
{
    VLK4_C763BlockNoiseReduce_Off = 0,
};

enum VLK4_C763TemporalNoiseReduceMode : uint32_t
{
    VLK4_C763TemporalNoiseReduce_Off = 0,
};

enum VLK4_C763MosquitoNoiseReduceMode : uint32_t
{
    VLK4_C763MosquitoNoiseReduce_Off = 0,
};

// One preset entry.
struct VLK4_C763PresetParam
{
    uint32_t id;
    uint32_t value;
};

// The source's timing as the chip's input needs it.
struct VLK4_C763InputVideoSpecs
{
    uint32_t hStart; // pixels from the sync edge to the first active pixel
    uint32_t activeWidth;
    uint32_t vStart;        // lines from the sync edge to the first active line
    uint32_t linesPerField; // per frame when progressive
    uint32_t activeLines;   // per frame
    uint32_t totalLines;    // per frame
    VLK4VideoScan scan;
    double fieldRate;       // frame rate when progressive, in hertz
    uint32_t hSyncPolarity; // 1 is the default polarity
    uint32_t vSyncPolarity;
    bool video; // from a video configuration, not a computer-display timing

    bool operator==(const VLK4_C763InputVideoSpecs&) const = default;
};

struct VLK4_C763OutputVideoSpecs
{
    uint32_t hStart;
    uint32_t vStart;
    uint32_t activeWidth;
    uint32_t linesPerField; // per frame when progressive
    uint32_t activeLines;   // per frame
    VLK4VideoScan scan;

    bool operator==(const VLK4_C763OutputVideoSpecs&) const = default;
};

// One of the chip's stored scaler coefficient sets.
struct VLK4_C763_LUTset
{
    int32_t set;
    int32_t firstKey;
    int32_t secondKey;
};
