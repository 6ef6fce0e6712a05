#pragma once

#include "vlk4/common/VLK4PixelRate.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoScan.h"
#include "vlk4/common/VLK4VideoStandard.h"

#include <cstdint>

// What every block needs to know of a raster, a frame rate or a pixel clock, read from constant tables.
// No state: every operation may run on any thread. A value the tables do not hold gives 0 (false), except
// where an operation says it gives back its argument.
class VLK4VideoFormatInfo
{
public:
    virtual ~VLK4VideoFormatInfo() = default;

    // Columns of the format table.
    static uint32_t GetImageWidth(VLK4VideoFormat format);
    static uint32_t GetImagePixelStart(VLK4VideoFormat format);
    static uint32_t GetImageHeight(VLK4VideoFormat format);
    // Transport line of the first picture line of field 1 (of the frame when progressive) and field 2
    // (0 with one field per frame).
    static uint32_t GetImageField1LineStart(VLK4VideoFormat format);
    static uint32_t GetImageField2LineStart(VLK4VideoFormat format);
    // The taller raster that also holds lines above the picture; 0 where the format has none.
    static uint32_t GetTallHeight(VLK4VideoFormat format);
    static uint32_t GetTallField1LineStart(VLK4VideoFormat format);
    static uint32_t GetTallField2LineStart(VLK4VideoFormat format);
    // Links the raster travels on: 1, 2 or 4.
    static uint32_t GetNumberOfChannels(VLK4VideoFormat format);
    static bool IsSDIFormat(VLK4VideoFormat format);
    // Standard of each channel's transport.
    static VLK4VideoStandard GetVideoStandard(VLK4VideoFormat format);
    static VLK4VideoRate GetFrameRate(VLK4VideoFormat format);
    static VLK4PixelRate GetPixelRate(VLK4VideoFormat format);
    static VLK4VideoScan GetVideoScan(VLK4VideoFormat format);
    // How the raster is divided among its channels: 1 one channel, 2 four channels (quad), 3 four
    // sample-interleaved channels, 4 two channels, 5 two channels (formats 202 to 211 only).
    static uint32_t GetVideoChannelMap(VLK4VideoFormat format);

    // A frame rate is scale / duration frames per second.
    static uint32_t GetVideoRateScale(VLK4VideoRate rate);
    static uint32_t GetVideoRateDuration(VLK4VideoRate rate);
    // The rate whose row holds exactly this pair; pairs are not reduced (60000/2002 is no rate).
    static VLK4VideoRate GetVideoRate(uint32_t scale, uint32_t duration);
    // Frames per second; 0.0 for a rate the table does not hold.
    static double ConvertVideoRateToTicksPerSecond(VLK4VideoRate rate);
    // The rate within a hundredth of a frame per second of the value (never 14.98 or 15); 0 for none.
    static VLK4VideoRate ConvertTicksPerSecondToVideoRate(double ticksPerSecond);

    // A pixel clock is scale / duration hertz; the 1/1.001 clocks carry a thousandfold scale so that the
    // quotient is exact.
    static uint64_t GetPixelRateScale(VLK4PixelRate rate);
    static uint64_t GetPixelRateDuration(VLK4PixelRate rate);
    static VLK4PixelRate GetPixelRate(uint64_t scale, uint64_t duration);
    // Hertz; 0.0 for a clock the table does not hold.
    static double ConvertPixelRateToTicksPerSecond(VLK4PixelRate rate);
    // The clock within 10 kHz of the value; 0 for none.
    static VLK4PixelRate ConvertTicksPerSecondToPixelRate(double ticksPerSecond);

    // The four-channel counterpart of a single-channel 1080 psf/p format, and back; the argument itself
    // when it has none.
    static VLK4VideoFormat GetQuadFormat(VLK4VideoFormat format);
    static VLK4VideoFormat GetSingleFormat(VLK4VideoFormat format);
    // The 1920- or 3840-wide format of a 2048- or 4096-wide one; 0 when it has none.
    static VLK4VideoFormat GetCropFormat(VLK4VideoFormat format);
    // The HDMI 4K format of a quad format, at the full and at half the frame rate; 0 when it has none.
    static VLK4VideoFormat Get4KHDMIFormat(VLK4VideoFormat format);
    static VLK4VideoFormat Get4KHDMIHalfFormat(VLK4VideoFormat format);

    // The lowest SDI format of that raster, rate and scan (a psf format before its progressive twin);
    // 0 when none.
    static VLK4VideoFormat GetVideoFormat(uint32_t width, uint32_t height, VLK4VideoRate rate,
                                          VLK4VideoScan scan);
    // The lowest format carried on that standard at that rate over that many channels, SDI or not;
    // 0 when none.
    static VLK4VideoFormat GetVideoFormat(VLK4VideoStandard standard, VLK4VideoRate rate, uint32_t channels);

    // A valid format on a 486- or 576-line standard.
    static bool isSD(VLK4VideoFormat format);
    // A four-channel counterpart of a single-channel format (59 to 88).
    static bool isQuad(VLK4VideoFormat format);
    // A sample-interleaved four-channel format (89 to 98).
    static bool isSID(VLK4VideoFormat format);
};
