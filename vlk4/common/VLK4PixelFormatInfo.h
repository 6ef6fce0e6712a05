#pragma once

#include "ekvstuff/common/EKVPixelFormat.h"
#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4VideoBitDepth.h"
#include "vlk4/common/VLK4VideoColorSpace.h"
#include "vlk4/common/VLK4VideoSampling.h"

#include <cstdint>

// How a frame-buffer pixel format lays out its pixels. A cadence is the run of pixels that the format
// packs into a whole number of bytes: the width cadence governs the bytes of a line's pixels, the pitch
// cadence the bytes between line starts. Every operation gives 0 for a format outside 1 to 34, and the
// conversions give 0 for a format without a cadence (the ProRes formats and 10-bit YCbCrA).
class VLK4PixelFormatInfo
{
public:
    virtual ~VLK4PixelFormatInfo() = default;

    static uint32_t GetPixelsPerCadenceWidth(VLK4PixelFormat format);
    static uint32_t GetBytesPerCadenceWidth(VLK4PixelFormat format);
    static uint32_t GetPixelsPerCadencePitch(VLK4PixelFormat format);
    static uint32_t GetBytesPerCadencePitch(VLK4PixelFormat format);
    static uint32_t GetComponentsPerPixel(VLK4PixelFormat format);
    // With sd set, a format coded in YUV709 answers YUV601.
    static VLK4VideoColorSpace GetVideoColorSpace(VLK4PixelFormat format, bool sd);
    static VLK4VideoSampling GetVideoSampling(VLK4PixelFormat format);
    static VLK4VideoBitDepth GetVideoBitDepth(VLK4PixelFormat format);

    // Bytes of whole cadences covering the pixels, and the pixels of the whole cadences within the bytes.
    static uint32_t ConvertPixelsToBytesWidth(VLK4PixelFormat format, uint32_t pixels);
    static uint32_t ConvertBytesToPixelsWidth(VLK4PixelFormat format, uint32_t bytes);
    static uint32_t ConvertPixelsToBytesPitch(VLK4PixelFormat format, uint32_t pixels);
    static uint32_t ConvertBytesToPixelsPitch(VLK4PixelFormat format, uint32_t bytes);

    // The base services' format of the same layout; 0 where there is none.
    static EKV_PixelFormat GetEKVPixelFormat(VLK4PixelFormat format);
};
