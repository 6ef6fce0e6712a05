#pragma once

#include "vlk4/common/VLK4BayerFormat.h"
#include "vlk4/common/VLK4VideoFormat.h"

#include <cstdint>

// The sensor rasters of the RAW formats: the image with its edges and blanking on each side, where the
// buffer's fields start, and which video formats carry them. Every operation gives 0 for a Bayer format
// outside 1 to 12.
class VLK4BayerFormatInfo
{
public:
    virtual ~VLK4BayerFormatInfo() = default;

    static uint32_t GetLeftBlankWidth(VLK4BayerFormat format);
    static uint32_t GetLeftEdgeWidth(VLK4BayerFormat format);
    static uint32_t GetImageWidth(VLK4BayerFormat format);
    static uint32_t GetRightEdgeWidth(VLK4BayerFormat format);
    static uint32_t GetRightBlankWidth(VLK4BayerFormat format);
    static uint32_t GetTopBlankHeight(VLK4BayerFormat format);
    static uint32_t GetTopEdgeHeight(VLK4BayerFormat format);
    static uint32_t GetImageHeight(VLK4BayerFormat format);
    static uint32_t GetBottomEdgeHeight(VLK4BayerFormat format);
    static uint32_t GetBottomBlankHeight(VLK4BayerFormat format);
    static uint32_t GetBufferField1Start(VLK4BayerFormat format);
    static uint32_t GetBufferField2Start(VLK4BayerFormat format);
    static uint32_t GetPixelsPerClock(VLK4BayerFormat format);
    static uint32_t GetMinEdgeWidth(VLK4BayerFormat format);
    static uint32_t GetMinEdgeHeight(VLK4BayerFormat format);

    // Blanking, edges and image together.
    static uint32_t GetTotalWidth(VLK4BayerFormat format);
    static uint32_t GetTotalHeight(VLK4BayerFormat format);

    // The sensor raster a RAW video format carries; 0 for a format that is not RAW.
    static VLK4BayerFormat GetBayerFormat(VLK4VideoFormat format);
    // The video format a RAW format becomes once de-Bayered; 0 where there is none.
    static VLK4VideoFormat GetDeBayerFormat(VLK4VideoFormat format);
};
