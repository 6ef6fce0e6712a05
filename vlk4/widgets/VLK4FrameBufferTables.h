#pragma once

#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4VideoBitDepth.h"
#include "vlk4/common/VLK4VideoColorRange.h"
#include "vlk4/common/VLK4VideoColorSpace.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoSampling.h"
#include "vlk4/common/VLK4VideoStandard.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace VLK4FrameBufferPulse
{
// Pixels by rate: every rate gets other, then the listed (rate, pixel) pairs.
constexpr std::array<uint32_t, cVLK4VideoRateCount>
ByRate(uint32_t other, std::initializer_list<std::pair<VLK4VideoRate, uint32_t>> listed)
{
    std::array<uint32_t, cVLK4VideoRateCount> pixels{};
    pixels.fill(other);
    for (const auto& entry : listed)
    {
        pixels[entry.first] = entry.second;
    }
    return pixels;
}

// The 2K rasters' pixels.
constexpr std::array<uint32_t, cVLK4VideoRateCount> c2k =
    VLK4FrameBufferPulse::ByRate(2136, {{VLK4_VideoRate_2398, 3324},
                                        {VLK4_VideoRate_2400, 3324},
                                        {VLK4_VideoRate_2500, 3104},
                                        {VLK4_VideoRate_2997, 2224},
                                        {VLK4_VideoRate_3000, 2224},
                                        {VLK4_VideoRate_4795, 2686},
                                        {VLK4_VideoRate_4800, 2686},
                                        {VLK4_VideoRate_5000, 2576}});
} // namespace VLK4FrameBufferPulse

// The fixed numbers of the frame-buffer channels: where each standard's lines and field-ID transitions
// sit in the hardware's count, the pixel-type codes, what each pixel format says of the video, where the
// quadrants of a 4K 10-bit frame start and where a playback channel puts its output frame pulse.
class VLK4FrameBufferTables
{
public:
    using StandardOffsets = std::array<int32_t, cVLK4VideoStandardCount>;

    // Added to field line positions (capture, other modes) and to field-ID transition lines, by standard.
    static constexpr StandardOffsets cCaptureLineOffsets = {0, -3, 4, 0, 4, 5, 0, 4, 0, 4, 0, 0, 0, 4, 0, 0,
                                                            4, 0,  0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0};
    static constexpr StandardOffsets cDisplayLineOffsets = {};
    static constexpr StandardOffsets cCaptureFieldIDOffsets = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0,
                                                               4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    static constexpr StandardOffsets cDisplayFieldIDOffsets = {
        0, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    // The "PixelFormat" code of each pixel format; -1 where the hardware has none.
    static constexpr std::array<int32_t, cVLK4PixelFormatCount> cPixelTypeCodes = {
        -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
        17, 18, 19, 20, -1, 21, -1, 23, 30, 25, 24, 28, 27, 29, 22, 26, 31};

    struct VideoProperties
    {
        VLK4VideoColorRange range;
        VLK4VideoSampling sampling;
        VLK4VideoColorSpace space;
        VLK4VideoBitDepth depth;
    };
    // What a frame of each pixel format holds; all 0 for a format that says nothing.
    static constexpr std::array<VideoProperties, cVLK4PixelFormatCount> cVideoProperties = []
    {
        constexpr VideoProperties yuv8 = {VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422,
                                          VLK4_VideoColorSpace_YUV709, VLK4_VideoBitDepth_8Bit};
        constexpr VideoProperties yuv10 = {VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422,
                                           VLK4_VideoColorSpace_YUV709, VLK4_VideoBitDepth_10Bit};
        constexpr VideoProperties yuv12 = {VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422,
                                           VLK4_VideoColorSpace_YUV709, VLK4_VideoBitDepth_12Bit};
        constexpr VideoProperties rgba8 = {VLK4_VideoColorRange_Full, VLK4_VideoSampling_4444,
                                           VLK4_VideoColorSpace_RGB, VLK4_VideoBitDepth_8Bit};
        constexpr VideoProperties rgb10 = {VLK4_VideoColorRange_Full, VLK4_VideoSampling_444,
                                           VLK4_VideoColorSpace_RGB, VLK4_VideoBitDepth_10Bit};
        constexpr VideoProperties bayer10 = {VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_Bayer,
                                             VLK4_VideoColorSpace_RGB, VLK4_VideoBitDepth_10Bit};
        constexpr VideoProperties bayer12 = {VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_Bayer,
                                             VLK4_VideoColorSpace_RGB, VLK4_VideoBitDepth_12Bit};
        std::array<VideoProperties, cVLK4PixelFormatCount> rows{};
        for (uint32_t p : {1u, 9u, 18u, 19u, 20u, 25u, 26u, 32u})
        {
            rows[p] = yuv10;
        }
        for (uint32_t p : {2u, 6u, 10u, 11u, 12u})
        {
            rows[p] = yuv8;
        }
        rows[23] = yuv12;
        rows[33] = yuv12;
        rows[15] = {VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_4224, VLK4_VideoColorSpace_YUV709,
                    VLK4_VideoBitDepth_10Bit};
        rows[22] = {VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_444, VLK4_VideoColorSpace_YUV709,
                    VLK4_VideoBitDepth_12Bit};
        for (uint32_t p : {3u, 4u, 7u})
        {
            rows[p] = rgba8;
        }
        for (uint32_t p : {5u, 8u, 13u, 14u, 16u, 21u})
        {
            rows[p] = rgb10;
        }
        rows[17] = {VLK4_VideoColorRange_Full, VLK4_VideoSampling_444, VLK4_VideoColorSpace_RGB,
                    VLK4_VideoBitDepth_12Bit};
        rows[27] = bayer10;
        rows[29] = bayer10;
        for (uint32_t p : {28u, 30u, 31u, 34u})
        {
            rows[p] = bayer12;
        }
        return rows;
    }();

    // Byte offsets of the fields' first lines from the frame address of a 4K 10-bit frame, by video
    // channel 1 to 4. Playback starts the right-hand quadrants 16 bytes before capture does.
    struct QuadrantOffsets
    {
        uint32_t captureField1;
        uint32_t captureField2;
        uint32_t playbackField1;
        uint32_t playbackField2;
    };
    static constexpr std::array<QuadrantOffsets, 4> cQuadrantOffsets = {{
        {0, 11008, 0, 11008},
        {5472, 16480, 5456, 16464},
        {11888640, 11899648, 11888640, 11899648},
        {11894112, 11905120, 11894096, 11905104},
    }};
    // Channels other than 1 to 3 take the last row.
    static constexpr const QuadrantOffsets& Quadrant(uint32_t channel)
    {
        return channel >= 1 && channel <= 3 ? cQuadrantOffsets[channel - 1] : cQuadrantOffsets[3];
    }

    // The playback channel's output frame pulse for a standard: the line, counted after the output line
    // delay or fixed, and the pixel by frame rate.
    struct FramePulse
    {
        VLK4VideoStandard standard;
        bool afterDelay;
        uint32_t line;
        std::array<uint32_t, cVLK4VideoRateCount> pixel;
    };

    static constexpr FramePulse cFramePulses[] = {
        {VLK4_VideoStandard_486i, true, 4, VLK4FrameBufferPulse::ByRate(170, {})},
        {VLK4_VideoStandard_576i, true, 1, VLK4FrameBufferPulse::ByRate(162, {})},
        {VLK4_VideoStandard_720p, true, 1, VLK4FrameBufferPulse::ByRate(1500, {{VLK4_VideoRate_5000, 2160}})},
        {VLK4_VideoStandard_1080i, true, 1,
         VLK4FrameBufferPulse::ByRate(
             2096, {{VLK4_VideoRate_2398, 3196}, {VLK4_VideoRate_2400, 3196}, {VLK4_VideoRate_2500, 2976}})},
        {VLK4_VideoStandard_1080p, true, 1,
         VLK4FrameBufferPulse::ByRate(2008, {{VLK4_VideoRate_2398, 3196},
                                             {VLK4_VideoRate_2400, 3196},
                                             {VLK4_VideoRate_2500, 2976},
                                             {VLK4_VideoRate_2997, 2096},
                                             {VLK4_VideoRate_3000, 2096},
                                             {VLK4_VideoRate_4795, 2558},
                                             {VLK4_VideoRate_4800, 2558},
                                             {VLK4_VideoRate_5000, 2448}})},
        {VLK4_VideoStandard_2k1080i, true, 1,
         VLK4FrameBufferPulse::ByRate(
             2224, {{VLK4_VideoRate_2398, 3324}, {VLK4_VideoRate_2400, 3324}, {VLK4_VideoRate_2500, 3104}})},
        {VLK4_VideoStandard_2k1080p, true, 1, VLK4FrameBufferPulse::c2k},
        {VLK4_VideoStandard_4096x1080p, true, 1, VLK4FrameBufferPulse::c2k},
        {VLK4_VideoStandard_2100x1086p_VxDebUHD, true, 1, VLK4FrameBufferPulse::c2k},
        {VLK4_VideoStandard_2100x1086p_VxDeb4K, true, 1, VLK4FrameBufferPulse::c2k},
        {VLK4_VideoStandard_2100x1096p_CbDebUHD, false, 1122, VLK4FrameBufferPulse::c2k},
        {VLK4_VideoStandard_2100x1096p_CbDeb4K, false, 1122, VLK4FrameBufferPulse::c2k},
    };

    // The pulse's line and pixel for a standard and rate after an output line delay; line 1, pixel 1
    // for a standard without a row.
    static constexpr void GetFramePulse(VLK4VideoStandard standard, VLK4VideoRate rate, uint32_t delay,
                                        uint32_t& line, uint32_t& pixel)
    {
        for (const FramePulse& row : cFramePulses)
        {
            if (row.standard == standard)
            {
                line = row.afterDelay ? delay + row.line : row.line;
                pixel = rate < cVLK4VideoRateCount ? row.pixel[rate] : row.pixel[0];
                return;
            }
        }
        line = 1;
        pixel = 1;
    }

    // The edge pixels a playback channel reads around a Bayer picture so that its de-Bayer has the
    // neighbours it needs: minimum edge width and height of the Bayer format, the channel's left fill,
    // the pixels of a pitch cadence and the Bayer image width. False when there is no edge to preload or
    // no cadence to round to.
    static constexpr bool GetBayerPreload(uint32_t edgeWidth, uint32_t edgeHeight, uint32_t leftFill,
                                          uint32_t cadence, uint32_t imageWidth, uint32_t& left,
                                          uint32_t& right, uint32_t& top, uint32_t& bottom)
    {
        if ((edgeWidth == 0 && edgeHeight == 0) || cadence == 0)
        {
            return false;
        }
        left = 0;
        right = 0;
        if (edgeWidth != 0)
        {
            left =
                edgeWidth <= leftFill ? leftFill : (edgeWidth - leftFill + cadence - 1) / cadence * cadence;
            const uint32_t covered = imageWidth + left;
            right = (covered + edgeWidth + cadence - 1) / cadence * cadence - covered;
        }
        top = edgeHeight;
        bottom = edgeHeight;
        return true;
    }
};
