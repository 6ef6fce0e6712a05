#include "vlk4/common/VLK4VideoBufferConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The pitch columns of the pixel format table, by pixel format 0 to 34: pixels and bytes per pitch
// cadence, components per pixel.
struct PixelColumns
{
    uint32_t cadence;
    uint32_t bytes;
    uint32_t components;
};

constexpr PixelColumns cPixels[35] = {
    {0, 0, 0},   {48, 128, 2}, {2, 4, 2},    {1, 4, 4},   {1, 4, 4},    {1, 4, 3},    {2, 4, 2},
    {1, 4, 4},   {1, 4, 3},    {48, 128, 2}, {2, 4, 2},   {2, 4, 2},    {2, 4, 2},    {1, 3, 3},
    {1, 3, 3},   {0, 0, 0},    {1, 4, 3},    {16, 72, 3}, {0, 0, 2},    {0, 0, 2},    {0, 0, 2},
    {12, 15, 3}, {16, 72, 3},  {4, 12, 2},   {2, 12, 3},  {48, 128, 2}, {48, 128, 2}, {3, 4, 1},
    {2, 4, 1},   {6, 8, 1},    {2, 4, 1},    {16, 24, 1}, {6, 16, 2},   {4, 12, 2},   {16, 24, 1},
};

// The sensor rasters, by Bayer format 0 to 12: left blank, left edge, image and right edge widths; top
// blank, top edge, image and bottom edge heights.
struct BayerColumns
{
    uint32_t lbw, lew, iw, rew, tbh, teh, ih, beh;
};

constexpr BayerColumns cBayers[13] = {
    {0, 0, 0, 0, 0, 0, 0, 0},       {4, 8, 3840, 8, 2, 8, 2160, 8}, {4, 8, 3840, 8, 2, 8, 2160, 8},
    {4, 8, 3840, 8, 2, 8, 2160, 8}, {4, 8, 4096, 8, 2, 8, 2160, 8}, {4, 8, 4096, 8, 2, 8, 2160, 8},
    {4, 8, 4096, 8, 2, 8, 2160, 8}, {0, 0, 4096, 0, 0, 0, 2160, 0}, {0, 0, 3840, 0, 0, 0, 2160, 0},
    {0, 0, 4096, 0, 0, 0, 2160, 0}, {0, 0, 4096, 0, 0, 0, 2160, 0}, {0, 0, 3840, 0, 0, 0, 2160, 0},
    {0, 0, 4096, 0, 0, 0, 2160, 0},
};

// A spread of video formats with the columns the buffer geometry reads: image width and height, scan,
// channels, the transport scan of its standard (1 progressive, 2 upper field first, 3 lower field first),
// its Bayer format.
struct FormatColumns
{
    uint32_t format;
    uint32_t width;
    uint32_t height;
    uint32_t scan;
    uint32_t channels;
    uint32_t transportScan;
    uint32_t bayer;
};

constexpr FormatColumns cFormats[] = {
    {4, 720, 486, 3, 1, 3, 0},      // 486i, lower field first
    {8, 720, 576, 2, 1, 2, 0},      // 576i, upper field first
    {6, 720, 486, 1, 1, 1, 0},      // 486p
    {10, 1280, 720, 1, 1, 1, 0},    // 720p
    {19, 1920, 1080, 2, 1, 2, 0},   // 1080i
    {24, 1920, 1080, 1, 1, 2, 0},   // 1080psf: a progressive picture on an interlaced transport
    {35, 1920, 1080, 1, 1, 1, 0},   // 1080p 60
    {37, 2048, 1080, 2, 1, 2, 0},   // 2048 1080i
    {54, 2048, 1556, 1, 1, 2, 0},   // 2048x1556psf
    {145, 4096, 1080, 1, 1, 1, 0},  // 4096x1080p
    {59, 3840, 2160, 1, 4, 2, 0},   // quad psf
    {64, 3840, 2160, 1, 4, 1, 0},   // quad p
    {79, 4096, 2160, 1, 4, 1, 0},   // quad p, 4096 wide
    {89, 3840, 2160, 1, 4, 1, 0},   // sample interleaved
    {99, 3840, 2160, 1, 2, 1, 0},   // two channels
    {150, 4096, 2160, 1, 2, 1, 0},  // dual
    {207, 4096, 2160, 1, 2, 1, 0},  // dual, second family
    {109, 3860, 2178, 1, 2, 1, 1},  // Bayer 1 to 12 from here
    {114, 2750, 2178, 1, 2, 1, 2},  //
    {119, 3860, 2178, 1, 4, 1, 3},  //
    {127, 4116, 2178, 1, 2, 1, 4},  //
    {132, 2750, 2178, 1, 2, 1, 5},  //
    {137, 4116, 2178, 1, 4, 1, 6},  //
    {167, 4096, 2160, 1, 2, 1, 7},  //
    {177, 4096, 2160, 1, 4, 1, 7},  //
    {182, 3840, 2160, 1, 4, 1, 8},  //
    {192, 4096, 2160, 1, 4, 1, 9},  //
    {202, 4096, 2160, 1, 2, 1, 10}, //
    {212, 3840, 2160, 1, 2, 1, 11}, //
    {222, 4096, 2160, 1, 2, 1, 12}, //
};

bool In(uint32_t value, std::initializer_list<uint32_t> set)
{
    for (uint32_t candidate : set)
    {
        if (candidate == value)
        {
            return true;
        }
    }
    return false;
}

// What every getter should answer, worked out from the geometry rules alone. A status of -2 means the
// getter must fail.
struct Expected
{
    EKVStatus pitchStatus = EKV_STATUS_SUCCESS;
    // Of the picture's right fill and total width: -2 also where the pitch holds less than the line.
    EKVStatus fillStatus = EKV_STATUS_SUCCESS;
    uint32_t pitch = 0, size = 0, field1 = 0, field2 = 0, rightFill = 0, totalWidth = 0;
    uint32_t channelWidth = 0, channelHeight = 0, channelPitch = 0, channelField1 = 0, channelField2 = 0;
    uint32_t channelLeftFill = 0, channelRightFill = 0, channelTotalWidth = 0;
};

Expected Oracle(const FormatColumns& v, uint32_t pixel, uint32_t fieldFormat, uint32_t channel)
{
    const PixelColumns& px = cPixels[pixel];
    const BayerColumns& b = cBayers[v.bayer];
    const uint32_t bayer = v.bayer;
    Expected e;

    // Channel width and height need no cadence.
    if (In(bayer, {3, 6, 8, 9}))
    {
        e.channelWidth = b.lew + (v.channels == 4 ? b.iw / 2 : b.iw) + b.rew;
        e.channelHeight = b.ih / 2 + 2 * (channel == 1 || channel == 2 ? b.teh : b.beh);
    }
    else if (bayer == 7)
    {
        e.channelWidth = b.lew + b.iw + b.rew;
        e.channelHeight = v.channels == 2 ? v.height / 2 : v.height / 4;
    }
    else if (bayer == 10)
    {
        e.channelWidth = b.lew + b.iw / 2 + b.rew;
        e.channelHeight = v.height;
    }
    else
    {
        e.channelWidth = v.channels == 4 ? v.width / 2 : v.width;
        e.channelHeight = v.channels == 1 ? v.height : v.height / 2;
    }
    // Quadrant images start their right half inside the image, less the edge they repeat.
    const uint32_t rightColumns = b.lbw + b.lew + b.iw / 2 - b.rew;
    if (In(bayer, {3, 6, 8, 9, 10}))
    {
        const uint32_t columns = channel == 1 || channel == 3 ? b.lbw : rightColumns;
        e.channelLeftFill = px.cadence == 0 ? columns : columns % px.cadence;
    }

    if (px.cadence == 0 || px.bytes == 0)
    {
        e.pitchStatus = EKV_STATUS_FAILED;
        e.fillStatus = EKV_STATUS_FAILED;
        return e;
    }
    auto toBytes = [&](uint32_t pixels)
    {
        uint32_t cadences = 0;
        while (cadences * px.cadence < pixels)
        {
            ++cadences;
        }
        return cadences * px.bytes;
    };
    auto toPixels = [&](uint32_t bytes) { return bytes / px.bytes * px.cadence; };

    uint32_t p = toBytes(v.width);
    // A sensor line (one sample a pixel) in a layout of several components a pixel: the pitch is that many
    // times shorter, and its pixels are counted in cadences of that many times fewer bytes.
    const uint32_t samples = bayer != 0 && px.components >= 2 ? px.components : 1;
    p /= samples;
    e.pitch = p;
    e.size = p * v.height;
    const uint32_t fieldStart = fieldFormat == 2 ? p * v.height / 2 : p;
    e.field1 = v.scan == 3 ? fieldStart : 0;
    e.field2 = v.scan == 2 ? fieldStart : 0;
    const uint32_t linePixels = toPixels(p * samples);
    if (linePixels < v.width)
    {
        e.fillStatus = EKV_STATUS_FAILED;
    }
    else
    {
        e.rightFill = linePixels - v.width;
        e.totalWidth = linePixels;
    }

    const bool progressiveTransport = v.transportScan == 1;
    if (bayer == 10)
    {
        e.channelPitch = p;
    }
    else if (bayer == 7)
    {
        e.channelPitch = v.channels == 2 ? 2 * p : 4 * p;
    }
    else
    {
        e.channelPitch = v.channels == 2 ? 2 * p : p;
        if (!progressiveTransport && fieldFormat == 1)
        {
            e.channelPitch *= 2;
        }
    }

    const uint32_t cw = e.channelWidth;
    const uint32_t ch = e.channelHeight;
    const uint32_t cwb = toBytes(cw);
    if (In(bayer, {1, 4, 7, 11, 12}))
    {
        e.channelField1 = channel >= 2 ? (channel - 1) * p : 0;
    }
    else if (In(bayer, {3, 6, 8, 9, 10}))
    {
        const uint32_t lowerRows = b.tbh + b.teh + b.ih / 2 - b.beh;
        const uint32_t rows = channel == 3 || channel == 4 ? lowerRows : b.tbh;
        uint32_t columns = channel == 2 || channel == 4 ? rightColumns : b.lbw;
        columns -= columns % px.cadence;
        e.channelField1 = rows * p + toBytes(columns);
    }
    else if (v.channels == 2)
    {
        e.channelField1 = channel == 2 ? p : 0;
    }
    else if (v.channels == 4)
    {
        const uint32_t byChannel[5] = {0, 0, cwb, p * ch, p * ch + cwb};
        e.channelField1 = byChannel[channel];
    }
    else
    {
        e.channelField1 = v.transportScan == 3 ? (fieldFormat == 2 ? p * ch / 2 : p) : 0;
    }

    if (In(bayer, {7, 11, 12}))
    {
        e.channelField2 = 0;
    }
    else if (In(bayer, {1, 4}))
    {
        e.channelField2 = (b.tbh + b.teh + b.ih) * p + (channel == 2 ? p : 0);
    }
    else if (progressiveTransport)
    {
        e.channelField2 = 0;
    }
    else if (v.channels == 2)
    {
        e.channelField2 = channel == 2 ? 2 * p : p;
    }
    else if (v.channels == 4)
    {
        const uint32_t byChannel[5] = {p, p, cwb + p, p * ch + p, p * ch + cwb + p};
        e.channelField2 = byChannel[channel];
    }
    else
    {
        e.channelField2 = v.transportScan == 2 ? (fieldFormat == 2 ? p * ch / 2 : p) : 0;
    }

    // The fill up to the next whole cadence.
    uint32_t padded = cw + e.channelLeftFill;
    while (padded % px.cadence != 0)
    {
        ++padded;
    }
    e.channelRightFill = padded - cw - e.channelLeftFill;
    e.channelTotalWidth = padded;
    return e;
}

} // namespace

TEST(VLK4VideoBufferConfigurationTest, GeometryOfEveryPixelFormatOverASpreadOfVideoFormats)
{
    for (const FormatColumns& v : cFormats)
    {
        for (uint32_t pixel = 1; pixel <= 34; ++pixel)
        {
            for (uint32_t fieldFormat = 1; fieldFormat <= 2; ++fieldFormat)
            {
                for (uint32_t channel = 1; channel <= 4; ++channel)
                {
                    SCOPED_TRACE("video " + std::to_string(v.format) + " pixel " + std::to_string(pixel) +
                                 " field " + std::to_string(fieldFormat) + " channel " +
                                 std::to_string(channel));
                    VLK4VideoBufferConfiguration record(static_cast<VLK4VideoFormat>(v.format),
                                                        static_cast<VLK4PixelFormat>(pixel));
                    ASSERT_EQ(record.SetFieldFormat(static_cast<VLK4FieldFormat>(fieldFormat)), 2);
                    ASSERT_EQ(record.SetVideoChannel(static_cast<VLK4VideoChannel>(channel)), 2);
                    const Expected e = Oracle(v, pixel, fieldFormat, channel);
                    const uint32_t untouched = 0xDEADBEEF;

                    unsigned value = 0;
                    EXPECT_EQ(record.GetPictureWidth(value), 2);
                    EXPECT_EQ(value, v.width);
                    EXPECT_EQ(record.GetPictureHeight(value), 2);
                    EXPECT_EQ(value, v.height);
                    EXPECT_EQ(record.GetPictureLeftFill(value), 2);
                    EXPECT_EQ(value, 0u);
                    EXPECT_EQ(record.GetChannelWidth(value), 2);
                    EXPECT_EQ(value, e.channelWidth);
                    EXPECT_EQ(record.GetChannelHeight(value), 2);
                    EXPECT_EQ(value, e.channelHeight);
                    EXPECT_EQ(record.GetChannelLeftFill(value), 2);
                    EXPECT_EQ(value, e.channelLeftFill);

                    const bool ok = e.pitchStatus == EKV_STATUS_SUCCESS;
                    auto check = [&](auto getter, uint32_t expected)
                    {
                        unsigned out = untouched;
                        EXPECT_EQ((record.*getter)(out), e.pitchStatus);
                        EXPECT_EQ(out, ok ? expected : untouched);
                    };
                    int pitch = -1;
                    EXPECT_EQ(record.GetPicturePitch(pitch), e.pitchStatus);
                    EXPECT_EQ(pitch, ok ? static_cast<int>(e.pitch) : -1);
                    check(&VLK4VideoBufferConfiguration::GetPictureSize, e.size);
                    check(&VLK4VideoBufferConfiguration::GetPictureField1Offset, e.field1);
                    check(&VLK4VideoBufferConfiguration::GetPictureField2Offset, e.field2);
                    const bool filled = e.fillStatus == EKV_STATUS_SUCCESS;
                    for (auto [getter, expected] :
                         {std::pair{&VLK4VideoBufferConfiguration::GetPictureRightFill, e.rightFill},
                          std::pair{&VLK4VideoBufferConfiguration::GetPictureTotalWidth, e.totalWidth}})
                    {
                        unsigned out = untouched;
                        EXPECT_EQ((record.*getter)(out), e.fillStatus);
                        EXPECT_EQ(out, filled ? expected : untouched);
                    }
                    pitch = -1;
                    EXPECT_EQ(record.GetChannelPitch(pitch), e.pitchStatus);
                    EXPECT_EQ(pitch, ok ? static_cast<int>(e.channelPitch) : -1);
                    check(&VLK4VideoBufferConfiguration::GetChannelField1Offset, e.channelField1);
                    check(&VLK4VideoBufferConfiguration::GetChannelField2Offset, e.channelField2);
                    check(&VLK4VideoBufferConfiguration::GetChannelRightFill, e.channelRightFill);
                    check(&VLK4VideoBufferConfiguration::GetChannelTotalWidth, e.channelTotalWidth);
                }
            }
        }
    }
}

TEST(VLK4VideoBufferConfigurationTest, TenBitLinesPadToWholeGroupsOf48Pixels)
{
    // 1920 pixels are 40 groups of 48 in 128 bytes each, with nothing left over.
    VLK4VideoBufferConfiguration full(VLK4_VideoFormat_1920x1080p_2398, VLK4_PixelFormat_YCbCr10);
    int pitch = 0;
    unsigned fill = 0;
    ASSERT_EQ(full.GetPicturePitch(pitch), 2);
    EXPECT_EQ(pitch, 5120);
    ASSERT_EQ(full.GetPictureRightFill(fill), 2);
    EXPECT_EQ(fill, 0u);

    // 1280 pixels need 27 groups, 1296 pixels: 16 of them fill the line's end.
    VLK4VideoBufferConfiguration narrow(VLK4_VideoFormat_1280x720p_5994, VLK4_PixelFormat_YCbCr10);
    ASSERT_EQ(narrow.GetPicturePitch(pitch), 2);
    EXPECT_EQ(pitch, 3456);
    ASSERT_EQ(narrow.GetPictureRightFill(fill), 2);
    EXPECT_EQ(fill, 16u);
    ASSERT_EQ(narrow.GetChannelRightFill(fill), 2);
    EXPECT_EQ(fill, 16u);
    unsigned total = 0;
    ASSERT_EQ(narrow.GetPictureTotalWidth(total), 2);
    EXPECT_EQ(total, 1296u);
}

TEST(VLK4VideoBufferConfigurationTest, SensorLinesInLayoutsOfSeveralComponentsFillInTheirOwnPixels)
{
    // A sensor line keeps one sample a pixel in a layout of two or three components a pixel: the pitch is
    // that many times shorter and the right fill counts the line's own pixels, never wrapping below 0.
    struct Case
    {
        VLK4VideoFormat video;
        VLK4PixelFormat pixel;
        int pitch;
        EKVStatus status;
        unsigned fill;
    };
    const Case cases[] = {
        // 3860 pixels of 10-bit 4:2:2 layout (48 pixels in 128 bytes, two components): 81 groups are 10368
        // bytes, halved 5184; the sensor's groups of 48 samples take 64 bytes, 81 of them 3888 samples.
        {VLK4_VideoFormat_3860x2178p_2398_CbFrm, VLK4_PixelFormat_YCbCr10, 5184, 2, 28},
        // 8-bit 4:2:2 (2 pixels in 4 bytes, two components): 7720 bytes halved 3860, one byte a sample.
        {VLK4_VideoFormat_3860x2178p_2398_CbFrm, VLK4_PixelFormat_YCbCr8, 3860, 2, 0},
        // 16 pixels in 72 bytes, three components: 242 groups are 17424 bytes, a third 5808; the sensor's
        // groups of 16 samples take 24 bytes, 242 of them 3872 samples.
        {VLK4_VideoFormat_3860x2178p_2398_CbFrm, VLK4_PixelFormat_RGB12, 5808, 2, 12},
        // One pixel in one 4-byte word, three components: 15440 bytes a third is 5146 (5146.67), whose
        // 15438 bytes hold 3859 pixels of 4 bytes, one short of the line: no fill exists.
        {VLK4_VideoFormat_3860x2178p_2398_CbFrm, VLK4_PixelFormat_RGB10, 5146, -2, 0},
        // The same layout on 4116 pixels: 16464 bytes divide by 3 into 5488, which holds the line exactly.
        {VLK4_VideoFormat_4116x2178p_2398_CbFrm, VLK4_PixelFormat_RGB10, 5488, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("video " + std::to_string(c.video) + " pixel " + std::to_string(c.pixel));
        VLK4VideoBufferConfiguration record(c.video, c.pixel);
        int pitch = 0;
        ASSERT_EQ(record.GetPicturePitch(pitch), 2);
        EXPECT_EQ(pitch, c.pitch);
        unsigned width = 0;
        ASSERT_EQ(record.GetPictureWidth(width), 2);
        unsigned fill = 77;
        unsigned total = 77;
        EXPECT_EQ(record.GetPictureRightFill(fill), c.status);
        EXPECT_EQ(record.GetPictureTotalWidth(total), c.status);
        EXPECT_EQ(fill, c.status == 2 ? c.fill : 77u);
        EXPECT_EQ(total, c.status == 2 ? width + c.fill : 77u);
    }
}

TEST(VLK4VideoBufferConfigurationTest, FieldOffsetsFollowTheScanAndTheFieldLayout)
{
    // 486i draws its lower field first: field 1 starts one line in when the fields alternate, half the
    // frame in when they are stored one after the other. 720 pixels of 8-bit 4:2:2 are 1440 bytes.
    VLK4VideoBufferConfiguration lower(VLK4_VideoFormat_720x486i_2997, VLK4_PixelFormat_YCbCr8);
    unsigned field1 = 0;
    unsigned field2 = 1;
    ASSERT_EQ(lower.GetPictureField1Offset(field1), 2);
    ASSERT_EQ(lower.GetPictureField2Offset(field2), 2);
    EXPECT_EQ(field1, 1440u);
    EXPECT_EQ(field2, 0u);

    ASSERT_EQ(lower.SetFieldFormat(VLK4_FieldFormat_Separate), 2);
    ASSERT_EQ(lower.GetPictureField1Offset(field1), 2);
    ASSERT_EQ(lower.GetPictureField2Offset(field2), 2);
    EXPECT_EQ(field1, 1440u * 243);
    EXPECT_EQ(field2, 0u);

    VLK4VideoBufferConfiguration progressive(VLK4_VideoFormat_1920x1080p_2500, VLK4_PixelFormat_YCbCr8);
    ASSERT_EQ(progressive.SetFieldFormat(VLK4_FieldFormat_Separate), 2);
    ASSERT_EQ(progressive.GetPictureField1Offset(field1), 2);
    ASSERT_EQ(progressive.GetPictureField2Offset(field2), 2);
    EXPECT_EQ(field1, 0u);
    EXPECT_EQ(field2, 0u);
}

TEST(VLK4VideoBufferConfigurationTest, InvalidFormatsFailWithTheirResultsUnwritten)
{
    VLK4VideoBufferConfiguration none;
    unsigned value = 77;
    int pitch = 77;
    EXPECT_EQ(none.GetPictureWidth(value), -2);
    EXPECT_EQ(none.GetPictureHeight(value), -2);
    EXPECT_EQ(none.GetPicturePitch(pitch), -2);
    EXPECT_EQ(none.GetPictureSize(value), -2);
    EXPECT_EQ(none.GetPictureField1Offset(value), -2);
    EXPECT_EQ(none.GetPictureTotalWidth(value), -2);
    EXPECT_EQ(none.GetChannelWidth(value), -2);
    EXPECT_EQ(none.GetChannelHeight(value), -2);
    EXPECT_EQ(none.GetChannelPitch(pitch), -2);
    EXPECT_EQ(none.GetChannelField2Offset(value), -2);
    EXPECT_EQ(none.GetChannelRightFill(value), -2);
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(pitch, 77);

    // A valid raster in a pixel format without a cadence: the widths answer, the bytes do not, and the
    // right fill has no cadence to pad to.
    for (VLK4PixelFormat pixel : {VLK4_PixelFormat_Unknown, VLK4_PixelFormat_YCbCrA10,
                                  VLK4_PixelFormat_PRORES, static_cast<VLK4PixelFormat>(35)})
    {
        VLK4VideoBufferConfiguration record;
        record.SetDefaultFormat(VLK4_VideoFormat_1920x1080i_2500, pixel);
        value = 77;
        EXPECT_EQ(record.GetChannelWidth(value), 2);
        EXPECT_EQ(value, 1920u);
        value = 77;
        EXPECT_EQ(record.GetChannelRightFill(value), -2);
        EXPECT_EQ(record.GetChannelTotalWidth(value), -2);
        EXPECT_EQ(record.GetPictureRightFill(value), -2);
        EXPECT_EQ(value, 77u);
    }
}

TEST(VLK4VideoBufferConfigurationTest, ColourCodingComesFromThePixelFormat)
{
    VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    VLK4VideoBitDepth depth = VLK4_VideoBitDepth_Unknown;

    VLK4VideoBufferConfiguration sd(VLK4_VideoFormat_720x576i_2500, VLK4_PixelFormat_YCbCr10);
    EXPECT_EQ(sd.GetVideoColorSpace(space), 2);
    EXPECT_EQ(space, VLK4_VideoColorSpace_YUV601);
    VLK4VideoBufferConfiguration sd27(VLK4_VideoFormat_720x576p_5000, VLK4_PixelFormat_YCbCr10);
    EXPECT_EQ(sd27.GetVideoColorSpace(space), 2);
    EXPECT_EQ(space, VLK4_VideoColorSpace_YUV601);
    VLK4VideoBufferConfiguration hd(VLK4_VideoFormat_1920x1080i_2500, VLK4_PixelFormat_YCbCr10);
    EXPECT_EQ(hd.GetVideoColorSpace(space), 2);
    EXPECT_EQ(space, VLK4_VideoColorSpace_YUV709);
    EXPECT_EQ(hd.GetVideoSampling(sampling), 2);
    EXPECT_EQ(sampling, VLK4_VideoSampling_422);
    EXPECT_EQ(hd.GetVideoBitDepth(depth), 2);
    EXPECT_EQ(depth, VLK4_VideoBitDepth_10Bit);

    VLK4VideoBufferConfiguration rgb(VLK4_VideoFormat_720x576i_2500, VLK4_PixelFormat_RGB12);
    EXPECT_EQ(rgb.GetVideoColorSpace(space), 2);
    EXPECT_EQ(space, VLK4_VideoColorSpace_RGB);
    EXPECT_EQ(rgb.GetVideoSampling(sampling), 2);
    EXPECT_EQ(sampling, VLK4_VideoSampling_444);
    EXPECT_EQ(rgb.GetVideoBitDepth(depth), 2);
    EXPECT_EQ(depth, VLK4_VideoBitDepth_12Bit);
}

TEST(VLK4VideoBufferConfigurationTest, SettersRefuseValuesPastTheirRangeAndChangeNothing)
{
    VLK4VideoBufferConfiguration record(VLK4_VideoFormat_1920x1080i_2500, VLK4_PixelFormat_YCbCr10);
    ASSERT_EQ(record.SetFrameFormat(VLK4_FrameFormat_3), 2);
    ASSERT_EQ(record.SetFieldFormat(VLK4_FieldFormat_Separate), 2);
    ASSERT_EQ(record.SetVideoChannel(VLK4_VideoChannel_4), 2);

    EXPECT_EQ(record.SetVideoFormat(static_cast<VLK4VideoFormat>(232)), -2);
    EXPECT_EQ(record.SetPixelFormat(static_cast<VLK4PixelFormat>(35)), -2);
    EXPECT_EQ(record.SetFrameFormat(static_cast<VLK4FrameFormat>(4)), -2);
    EXPECT_EQ(record.SetFieldFormat(static_cast<VLK4FieldFormat>(3)), -2);
    EXPECT_EQ(record.SetVideoChannel(static_cast<VLK4VideoChannel>(5)), -2);
    EXPECT_EQ(record.SetVideoFormat(static_cast<VLK4VideoFormat>(0xFFFFFFFF)), -2);
    const std::vector<uint32_t> expected = {18, 1, 3, 2, 4, 0, 0, 0};
    for (unsigned i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(record.SaveState(i), expected[i]) << "word " << i;
    }

    // The top of each range, and 0, are accepted.
    EXPECT_EQ(record.SetVideoFormat(static_cast<VLK4VideoFormat>(231)), 2);
    EXPECT_EQ(record.SetPixelFormat(static_cast<VLK4PixelFormat>(34)), 2);
    EXPECT_EQ(record.SetFrameFormat(VLK4_FrameFormat_Unknown), 2);
    EXPECT_EQ(record.SetFieldFormat(VLK4_FieldFormat_Unknown), 2);
    EXPECT_EQ(record.SetVideoChannel(VLK4_VideoChannel_Unknown), 2);
    const std::vector<uint32_t> after = {231, 34, 0, 0, 0, 0, 0, 0};
    for (unsigned i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ(record.SaveState(i), after[i]) << "word " << i;
    }
}

TEST(VLK4VideoBufferConfigurationTest, WordsRoundTripAndDefaultsSaveAsDocumented)
{
    VLK4VideoBufferConfiguration fresh;
    EXPECT_EQ(fresh.GetStateSize(), 8);
    const std::vector<uint32_t> defaults = {0, 0, 1, 1, 1, 0, 0, 0};
    for (unsigned i = 0; i < defaults.size(); ++i)
    {
        EXPECT_EQ(fresh.SaveState(i), defaults[i]) << "word " << i;
    }

    // Restored words are taken as they stand, out of range or not.
    const std::vector<uint32_t> words = {500, 99, 7, 9, 12, 5, 6, 7};
    VLK4VideoBufferConfiguration restored;
    for (unsigned i = 0; i < words.size(); ++i)
    {
        restored.RestoreState(i, words[i]);
    }
    const std::vector<uint32_t> kept = {500, 99, 7, 9, 12, 0, 0, 0};
    for (unsigned i = 0; i < kept.size(); ++i)
    {
        EXPECT_EQ(restored.SaveState(i), kept[i]) << "word " << i;
    }
    restored.RestoreState(8, 1);
    restored.RestoreState(0xFFFFFFFF, 1);
    for (unsigned i = 0; i < kept.size(); ++i)
    {
        EXPECT_EQ(restored.SaveState(i), kept[i]) << "word " << i;
    }
    EXPECT_EQ(restored.SaveState(8), 0u);
}

namespace
{

// A record whose raster is narrower than its format says: every number built on the width follows.
class NarrowRecord : public VLK4VideoBufferConfiguration
{
public:
    using VLK4VideoBufferConfiguration::VLK4VideoBufferConfiguration;

    EKVStatus GetPictureWidth(unsigned& width) const override
    {
        width = 960;
        return EKV_STATUS_SUCCESS;
    }
};

// A record whose height cannot be had: the getters built on it pass the failure up.
class NoHeightRecord : public VLK4VideoBufferConfiguration
{
public:
    using VLK4VideoBufferConfiguration::VLK4VideoBufferConfiguration;

    EKVStatus GetPictureHeight(unsigned&) const override { return EKV_STATUS_UNSUPPORTED; }
};

} // namespace

TEST(VLK4VideoBufferConfigurationTest, DerivedNumbersReachTheOtherGettersThroughOverrides)
{
    NarrowRecord narrow(VLK4_VideoFormat_1920x1080p_2500, VLK4_PixelFormat_YCbCr10);
    int pitch = 0;
    ASSERT_EQ(narrow.GetPicturePitch(pitch), 2);
    EXPECT_EQ(pitch, 20 * 128);
    unsigned value = 0;
    ASSERT_EQ(narrow.GetChannelWidth(value), 2);
    EXPECT_EQ(value, 960u);
    ASSERT_EQ(narrow.GetPictureSize(value), 2);
    EXPECT_EQ(value, 20u * 128 * 1080);

    NoHeightRecord noHeight(VLK4_VideoFormat_1920x1080i_2500, VLK4_PixelFormat_YCbCr10);
    value = 5;
    EXPECT_EQ(noHeight.GetPictureSize(value), -13);
    EXPECT_EQ(noHeight.GetPictureField1Offset(value), -13);
    EXPECT_EQ(noHeight.GetChannelHeight(value), -13);
    EXPECT_EQ(noHeight.GetChannelField1Offset(value), -13);
    EXPECT_EQ(value, 5u);
}
