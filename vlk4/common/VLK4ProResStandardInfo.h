#pragma once

#include "vlk4/common/VLK4ProResQuality.h"
#include "vlk4/common/VLK4ProResStandard.h"
#include "vlk4/common/VLK4VideoFormat.h"

#include <cstdint>

// What the ProRes encoder block needs per raster and quality: the slices of a frame and how four DCT
// engines share them, the frame-size targets, and the quantisation matrices. A standard, engine or quality
// outside its range gives false, 0 or null.
class VLK4ProResStandardInfo
{
public:
    virtual ~VLK4ProResStandardInfo() = default;

    static VLK4ProResStandard GetProResStandard(VLK4VideoFormat format);

    static uint32_t GetNumDCTEngines();
    // Per engine 0 to 3 and standard.
    static bool GetMemoryEnable(uint32_t engine, VLK4ProResStandard standard);
    static bool GetStartOnHalfSlice(uint32_t engine, VLK4ProResStandard standard);
    static bool GetEndOnHalfSlice(uint32_t engine, VLK4ProResStandard standard);
    static uint32_t GetStartSliceNumber(uint32_t engine, VLK4ProResStandard standard);
    static uint32_t GetEndSliceNumber(uint32_t engine, VLK4ProResStandard standard);
    static uint32_t GetSliceLinePitch(uint32_t engine, VLK4ProResStandard standard);
    static uint32_t GetSliceLineIncrement(uint32_t engine, VLK4ProResStandard standard);
    static uint32_t GetField1Repeats(uint32_t engine, VLK4ProResStandard standard);

    static uint32_t GetNumSlices(VLK4ProResStandard standard);
    static uint32_t GetRasterHSize(VLK4ProResStandard standard);
    static uint32_t GetRasterVSize(VLK4ProResStandard standard);

    // Bytes, per standard and quality.
    static uint32_t GetTargetFrameSize(VLK4ProResStandard standard, VLK4ProResQuality quality);
    static uint32_t GetMaximumFrameSize(VLK4ProResStandard standard, VLK4ProResQuality quality);
    static uint32_t GetAverageSliceSize(VLK4ProResStandard standard, VLK4ProResQuality quality);
    static uint32_t GetFifthSliceSize(VLK4ProResStandard standard, VLK4ProResQuality quality);

    // Sizes in 32-bit words.
    static uint32_t GetHeaderQuantizationMatrixSize();
    static uint32_t GetEncodeQuantizationMatrixSize();
    // The 128 eight-bit weights of the frame header, luma then chroma in raster order, four to a word with
    // the first in the top byte.
    static const uint32_t* GetHeaderQuantizationMatrix(VLK4ProResQuality quality);
    // The 128 sixteen-bit reciprocals (32768 / weight) the encoder multiplies by, luma then chroma in the
    // order of the block scan (zig-zag when progressive, a scan favouring vertical frequencies when
    // interlaced), two to a word with the earlier in the high half.
    static const uint32_t* GetEncodeQuantizationMatrix(VLK4ProResQuality quality, bool progressive);
};
