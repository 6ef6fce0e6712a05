/*
 * Exercises a four-byte SDI payload identifier in both directions: building it from a video
 * configuration with an optional transport, and decoding it back into its fields, a configuration
 * or a transport. Hand-computed identifiers pin the bit layout, tables sweep the code fields, and
 * a sweep over formats, maps and links compares the round trips with a separate statement of which
 * ones should survive. Success is status 2, while -2 and -4 are the failures told apart here.
 * Several tests reuse one payload on purpose, so the bytes left by an earlier call can be part of
 * what a later check proves.
 */
#include "vlk4/common/VLK4SDIPayload.h"

#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Holds a whole identifier so that one EXPECT_EQ compares the four bytes together and a mismatch
// prints them side by side.
struct Bytes
{
    uint8_t b1, b2, b3, b4;
    bool operator==(const Bytes& other) const
    {
        return b1 == other.b1 && b2 == other.b2 && b3 == other.b3 && b4 == other.b4;
    }
};

// Uses EXPECT rather than ASSERT because a function that returns a value cannot use ASSERT. The
// bytes start at zero, so the result is defined even if the getter fails without writing.
Bytes Read(const VLK4SDIPayload& payload)
{
    Bytes bytes{};
    EXPECT_EQ(payload.GetPayloadID(bytes.b1, bytes.b2, bytes.b3, bytes.b4), 2);
    return bytes;
}

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as Bytes. The casts to int matter: a uint8_t would be streamed as a character.
void PrintTo(const Bytes& bytes, std::ostream* out)
{
    *out << std::hex << int(bytes.b1) << " " << int(bytes.b2) << " " << int(bytes.b3) << " " << int(bytes.b4);
}

// Both ends belong to the range.
bool InRange(uint32_t value, uint32_t first, uint32_t last)
{
    return value >= first && value <= last;
}

// Takes plain numbers. The enumerations convert to uint32_t implicitly, so the same helper serves
// loop counters and a VLK4TransportMap.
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

// Which requested (format, map, link) the payload can carry and give back. The transport is built from the
// request, which turns maps 2 and 11 into the HD field pair of a 1080-line 3G format (and into single link
// for any other format), and a 3G format on a single link into level A.
bool Expressible(uint32_t format, uint32_t map, uint32_t link)
{
    // SD interlaced and 720p at 50 and 60 travel on one link only.
    if (In(format, {4, 8, 15, 16, 17}))
    {
        // Maps 2 and 11 count here because the transport falls back to single link for them, so
        // the decoded transport has only that to match.
        return In(map, {1, 2, 11}) && link == 1;
    }
    // 1080-line HD rasters, 1920 and 2048 wide: interlaced, psf, and progressive up to 30.
    if (InRange(format, 18, 30) || InRange(format, 36, 48))
    {
        // On these seven maps the identifier carries the link number, so link 1 and link 2 both
        // come back as requested.
        if (In(map, {3, 4, 5, 10, 12, 13, 14}))
        {
            return true;
        }
        // The other six maps give back link 1 only; a request for link 2 is expected not to
        // round-trip.
        return In(map, {1, 2, 11, 7, 8, 9}) && link == 1;
    }
    // 1080-line 3G rasters: on level A, or as HD field pairs on two links.
    if (InRange(format, 31, 35) || InRange(format, 49, 53))
    {
        // For a 3G raster these two maps become the HD field pair, where the link number survives,
        // so either link is accepted.
        if (In(map, {2, 11}))
        {
            return true;
        }
        return In(map, {1, 6, 7, 8, 9}) && link == 1;
    }
    // The remaining formats are expected to fail somewhere in building, decoding or comparing. The
    // sweep checks that as strictly as it checks the successes.
    return false;
}

// The configuration the payload can say everything of, for a transport's map: 4:2:2 YCbCr on the plain
// maps, 4:4:4 RGB on the 4:4:4 maps, 4:2:2:4 on the key maps.
VLK4VideoConfiguration ConfigurationFor(VLK4VideoFormat format, VLK4TransportMap map, bool sd)
{
    // Color space, range, sampling and aspect ratio are set explicitly, because the round trip
    // compares the whole decoded configuration with this one. The map passed in must be the one
    // the transport reports, not the one requested, since the transport may have replaced it.
    VLK4VideoConfiguration configuration(format);
    if (In(map, {3, 4, 7, 8, 12, 13}))
    {
        configuration.SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
        configuration.SetVideoColorRange(VLK4_VideoColorRange_Full);
        configuration.SetVideoSampling(VLK4_VideoSampling_444);
    }
    else if (In(map, {5, 9, 14}))
    {
        configuration.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
        configuration.SetVideoColorRange(VLK4_VideoColorRange_SMPTE);
        configuration.SetVideoSampling(VLK4_VideoSampling_4224);
    }
    else
    {
        // SD differs from HD in two settings: the 601 color space here and the 4:3 picture below.
        configuration.SetVideoColorSpace(sd ? VLK4_VideoColorSpace_YUV601 : VLK4_VideoColorSpace_YUV709);
        configuration.SetVideoColorRange(VLK4_VideoColorRange_SMPTE);
        configuration.SetVideoSampling(VLK4_VideoSampling_422);
    }
    configuration.SetVideoAspectRatio(sd ? VLK4_VideoAspectRatio_4x3 : VLK4_VideoAspectRatio_16x9);
    return configuration;
}

} // namespace

// The number and the four-byte overload must store the same identifier: 0x01C00A85 is 85 0A C0 01
// when read from byte 1 to byte 4. Changing only the last byte must make two payloads unequal.
TEST(VLK4SDIPayloadTest, ByteOneIsTheLeastSignificantByteOfTheNumber)
{
    VLK4SDIPayload payload;
    EXPECT_EQ(Read(payload), (Bytes{0, 0, 0, 0}));
    ASSERT_EQ(payload.SetPayloadID(0x01C00A85u), 2);
    EXPECT_EQ(Read(payload), (Bytes{0x85, 0x0A, 0xC0, 0x01}));
    uint32_t id = 0;
    ASSERT_EQ(payload.GetPayloadID(id), 2);
    EXPECT_EQ(id, 0x01C00A85u);

    VLK4SDIPayload other;
    ASSERT_EQ(other.SetPayloadID(0x85, 0x0A, 0xC0, 0x01), 2);
    EXPECT_EQ(other, payload);
    ASSERT_EQ(other.SetPayloadID(0x85, 0x0A, 0xC0, 0x02), 2);
    EXPECT_NE(other, payload);
}

// Expected bytes are worked out by hand. In byte 2 the low four bits are the picture rate code,
// 0x40 marks a progressive picture and 0x80 a progressive transport.
TEST(VLK4SDIPayloadTest, BuildsTheIdentifiersOfKnownRasters)
{
    // 1080i 29.97 on one link: 1080-line 1.5G code, picture rate 29.97, 4:2:2, 10-bit.
    VLK4VideoConfiguration interlaced(VLK4_VideoFormat_1920x1080i_2997);
    VLK4SDIPayload payload;
    // The transport may be null; the identifier is then built from the configuration alone.
    ASSERT_EQ(payload.ConfigurePayload(&interlaced, nullptr, false), 2);
    EXPECT_EQ(Read(payload), (Bytes{0x85, 0x06, 0x00, 0x01}));

    // 1080p 60 as level B's two streams: a progressive picture on an interlaced transport.
    VLK4VideoConfiguration progressive(VLK4_VideoFormat_1920x1080p_6000);
    VLK4SDITransport levelB(VLK4_VideoFormat_1920x1080p_6000, VLK4_TransportMap_3GB_2, VLK4_TransportLink_1);
    ASSERT_EQ(payload.ConfigurePayload(&progressive, &levelB, false), 2);
    EXPECT_EQ(Read(payload).b1, 0x8A);
    // 0x4B is 0x40 for the progressive picture plus rate code 0x0B for 60. The 0x80 bit stays
    // clear because the transport is interlaced.
    EXPECT_EQ(Read(payload).b2, 0x4B);

    // The second link of a dual link is marked in byte 4.
    VLK4SDITransport dual(VLK4_VideoFormat_1920x1080p_6000, VLK4_TransportMap_DualLink_1,
                          VLK4_TransportLink_2);
    ASSERT_EQ(payload.ConfigurePayload(&progressive, &dual, false), 2);
    // Byte 4 is 0x40, the second link in the top two bits, plus 0x01 for 10-bit.
    EXPECT_EQ(Read(payload), (Bytes{0x87, 0x4B, 0x00, 0x41}));

    // 2048-wide, and a 4:4:4 12-bit map: the 2048 flag in byte 3, the 12-bit code in byte 4.
    VLK4VideoConfiguration rgb(VLK4_VideoFormat_2048x1080p_2400);
    rgb.SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
    VLK4SDITransport deep(VLK4_VideoFormat_2048x1080p_2400, VLK4_TransportMap_DualLink_3,
                          VLK4_TransportLink_1);
    ASSERT_EQ(payload.ConfigurePayload(&rgb, &deep, false), 2);
    // 0xC3 is both progressive flags (0xC0) plus rate code 3 for 24. 0x42 is the 2048 flag (0x40)
    // plus sampling code 2.
    EXPECT_EQ(Read(payload), (Bytes{0x87, 0xC3, 0x42, 0x02}));

    // SD 16:9 is flagged; HD 16:9 is not.
    VLK4VideoConfiguration wide(VLK4_VideoFormat_720x576i_2500);
    wide.SetVideoAspectRatio(VLK4_VideoAspectRatio_16x9);
    ASSERT_EQ(payload.ConfigurePayload(&wide, nullptr, false), 2);
    // In byte 3, 0x80 is the 16:9 flag and the sampling code below it is 0. Rate code 5 in byte 2
    // is 25.
    EXPECT_EQ(Read(payload), (Bytes{0x81, 0x05, 0x80, 0x01}));
    interlaced.SetVideoAspectRatio(VLK4_VideoAspectRatio_16x9);
    ASSERT_EQ(payload.ConfigurePayload(&interlaced, nullptr, false), 2);
    EXPECT_EQ(Read(payload).b3, 0x00);

    // 720p does not flag its progressive transport.
    VLK4VideoConfiguration p720(VLK4_VideoFormat_1280x720p_5994);
    ASSERT_EQ(payload.ConfigurePayload(&p720, nullptr, false), 2);
    // 0x4A is 0x40 plus rate code 0x0A for 59.94. With the transport flagged as progressive it
    // would be 0xCA.
    EXPECT_EQ(Read(payload), (Bytes{0x84, 0x4A, 0x00, 0x01}));
}

// The last argument of ConfigurePayload decides how byte 4 is laid out. When true, the top two
// bits hold the channel minus one and the second link moves down to bit 5; when false, the second
// link is marked in the top two bits.
TEST(VLK4SDIPayloadTest, ChannelBitsCarryTheChannelAndTheSecondLink)
{
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997);
    VLK4SDITransport single(VLK4_VideoFormat_1920x1080i_2997, VLK4_TransportMap_SingleLink,
                            VLK4_TransportLink_1);
    VLK4SDIPayload payload;
    configuration.SetVideoChannel(VLK4_VideoChannel_3);
    ASSERT_EQ(payload.ConfigurePayload(&configuration, &single, true), 2);
    // Channel 3 is stored as 2, and 2 << 6 is 0x80; the 10-bit code adds 0x01.
    EXPECT_EQ(Read(payload).b4, 0x81);
    EXPECT_EQ((Read(payload).b4 >> 6) & 3, 2);

    VLK4SDITransport dual(VLK4_VideoFormat_1920x1080p_6000, VLK4_TransportMap_DualLink_1,
                          VLK4_TransportLink_2);
    configuration.SetVideoChannel(VLK4_VideoChannel_4);
    ASSERT_EQ(payload.ConfigurePayload(&configuration, &dual, true), 2);
    // Channel 4 gives 3 << 6 = 0xC0, the second link adds 0x20 and the 10-bit code 0x01, which
    // makes 0xE1.
    EXPECT_EQ(Read(payload).b4, 0xE1);

    // A channel the two bits cannot hold fails after the other bytes are written.
    for (VLK4VideoChannel channel : {static_cast<VLK4VideoChannel>(5), VLK4_VideoChannel_Unknown})
    {
        // Clearing the payload first proves that the bytes found after the failure were written by
        // the failing call and not left from an earlier pass.
        ASSERT_EQ(payload.SetPayloadID(0), 2);
        configuration.SetVideoChannel(channel);
        EXPECT_EQ(payload.ConfigurePayload(&configuration, &single, true), -2);
        EXPECT_EQ(Read(payload), (Bytes{0x85, 0x06, 0x00, 0x01}));
        // The same channel does no harm when channel bits are not asked for, because it is then
        // not encoded.
        EXPECT_EQ(payload.ConfigurePayload(&configuration, &single, false), 2);
    }
}

TEST(VLK4SDIPayloadTest, BuildingFailsWithoutAConfigurationOrAUsableTransport)
{
    VLK4SDIPayload payload;
    // Four different nonzero bytes, so that the checks below can tell an untouched byte from one
    // that was written.
    ASSERT_EQ(payload.SetPayloadID(0x11223344u), 2);
    EXPECT_EQ(payload.ConfigurePayload(nullptr, nullptr, false), -2);
    EXPECT_EQ(Read(payload), (Bytes{0x44, 0x33, 0x22, 0x11}));

    // No format: byte 1 is written (no code), then the frame rate cannot be read.
    VLK4VideoConfiguration none;
    EXPECT_EQ(payload.ConfigurePayload(&none, nullptr, false), -2);
    // The payload still holds the seed from above: bytes 1 and 2 have gone to zero, while 0x22 and
    // 0x11 are the old bytes 3 and 4. A failed build can therefore leave a mixed identifier.
    EXPECT_EQ(Read(payload), (Bytes{0x00, 0x00, 0x22, 0x11}));

    // A transport without a map has no link count.
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997);
    VLK4SDITransport unmapped(VLK4_VideoStandard_1080i, VLK4_VideoRate_2997, VLK4_PixelRate_74_25_1001,
                              VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
    EXPECT_EQ(payload.ConfigurePayload(&configuration, &unmapped, false), -2);
    // Here the failure comes late: the four bytes have replaced the earlier contents by the time
    // the status is returned.
    EXPECT_EQ(Read(payload), (Bytes{0x85, 0x06, 0x00, 0x01}));
}

// The tables are indexed by the code in the identifier and hold the expected enumerator value,
// with 0 for a code that must be rejected with -4. Outputs start at 99, a value no table contains,
// so a rejected code must be seen to leave its output alone.
TEST(VLK4SDIPayloadTest, FieldsDecodeByTheirCodes)
{
    VLK4SDIPayload payload;
    // The enumerators do not follow the order of the codes: code 4 decodes to 6 and code 5 to 3,
    // so the value cannot be had by adding an offset.
    const std::array<uint32_t, 16> rates = {0, 0, 1, 2, 6, 3, 4, 5, 7, 8, 9, 10, 0, 0, 0, 0};
    for (uint8_t code = 0; code < 16; ++code)
    {
        payload.SetPayloadID(0x85, code, 0, 0);
        VLK4VPIDFrameRate rate = static_cast<VLK4VPIDFrameRate>(99);
        EXPECT_EQ(payload.GetVPIDFrameRate(rate), rates[code] == 0 ? -4 : 2) << int(code);
        EXPECT_EQ(rate, rates[code] == 0 ? 99u : rates[code]) << int(code);
    }
    const std::array<uint32_t, 16> samplings = {1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 0, 0, 0, 11, 0};
    for (uint8_t code = 0; code < 16; ++code)
    {
        // The two flag bits are set on purpose; the sampling must come from the low four bits
        // alone.
        payload.SetPayloadID(0x85, 0, static_cast<uint8_t>(0xC0 | code), 0);
        VLK4VPIDSampling sampling = static_cast<VLK4VPIDSampling>(99);
        EXPECT_EQ(payload.GetVPIDSampling(sampling), samplings[code] == 0 ? -4 : 2) << int(code);
        EXPECT_EQ(sampling, samplings[code] == 0 ? 99u : samplings[code]) << int(code);
    }
    const std::array<uint32_t, 4> depths = {1, 2, 3, 0};
    for (uint8_t code = 0; code < 4; ++code)
    {
        // The upper six bits are filled with ones to show that only the low two count as bit
        // depth.
        payload.SetPayloadID(0x85, 0, 0, static_cast<uint8_t>(0xFC | code));
        VLK4VPIDBitDepth depth = static_cast<VLK4VPIDBitDepth>(99);
        EXPECT_EQ(payload.GetVPIDBitDepth(depth), depths[code] == 0 ? -4 : 2) << int(code);
        EXPECT_EQ(depth, depths[code] == 0 ? 99u : depths[code]) << int(code);
    }

    // One payload code with its expected decoding. A standard of 0 means the code is unknown; a
    // negative channels value stands for a failing status and not for a count.
    struct StandardRow
    {
        uint8_t code;
        uint32_t standard;
        int channels;
    };
    // Codes 0x94 and 0x95 are the special rows: the standard decodes, yet the channel count fails
    // with -4. A known standard thus does not guarantee a count.
    const StandardRow standards[] = {
        {0x81, 1, 1},  {0x82, 2, 2},  {0x83, 3, 1},  {0x84, 4, 1},   {0x85, 5, 1},
        {0x86, 6, 2},  {0x87, 7, 2},  {0x88, 8, 1},  {0x89, 9, 1},   {0x8A, 10, 2},
        {0x8B, 11, 2}, {0x8C, 12, 2}, {0x8D, 13, 2}, {0x94, 14, -4}, {0x95, 15, -4},
        {0x96, 16, 4}, {0x97, 17, 4}, {0x91, 18, 8}, {0x90, 19, 4},  {0xA0, 20, 8},
        {0x80, 0, -4}, {0x8E, 0, -4}, {0x92, 0, -4}, {0x00, 0, -4},  {0xFF, 0, -4},
    };
    for (const StandardRow& row : standards)
    {
        payload.SetPayloadID(row.code, 0, 0, 0);
        VLK4VPIDStandard standard = static_cast<VLK4VPIDStandard>(99);
        unsigned channels = 99;
        EXPECT_EQ(payload.GetVPIDStandard(standard), row.standard == 0 ? -4 : 2) << int(row.code);
        EXPECT_EQ(standard, row.standard == 0 ? 99u : row.standard) << int(row.code);
        EXPECT_EQ(payload.GetNumberOfVPIDChannels(channels), row.channels < 0 ? -4 : 2) << int(row.code);
        EXPECT_EQ(channels, row.channels < 0 ? 99u : static_cast<unsigned>(row.channels)) << int(row.code);
    }

    // Channels: two bits, or three for the eight-channel code.
    VLK4VPIDChannel channel = VLK4_VPIDChannel_Unknown;
    payload.SetPayloadID(0x89, 0, 0, 0xE1);
    ASSERT_EQ(payload.GetVPIDChannel(channel), 2);
    // 0xE1 >> 6 is 3, so this is channel 4; bit 5 is not part of the channel for this code.
    EXPECT_EQ(channel, VLK4_VPIDChannel_4);
    payload.SetPayloadID(0xA0, 0, 0, 0xE1);
    ASSERT_EQ(payload.GetVPIDChannel(channel), 2);
    // The same byte 4 under the eight-channel code is read with three bits: 0xE1 >> 5 is 7, hence
    // channel 8.
    EXPECT_EQ(channel, VLK4_VPIDChannel_8);
    payload.SetPayloadID(0x80, 0, 0, 0x20);
    ASSERT_EQ(payload.GetVPIDChannel(channel), 2);
    // 0x80 is no known standard, but the channel is still read, with two bits. Bit 5 is ignored,
    // so the result is channel 1 and not 2.
    EXPECT_EQ(channel, VLK4_VPIDChannel_1);

    // Bytes 2 and 3 with all four flag bits set, then with every other bit set.
    const struct
    {
        uint8_t bytes;
        bool set;
    } flagCases[] = {{0xC0, true}, {0x3F, false}};
    bool flag = false;
    for (const auto& c : flagCases)
    {
        SCOPED_TRACE(c.bytes);
        // Bytes 2 and 3 get the same value, so this shows that the flags sit in the top two bits.
        // Which bit belongs to which flag is pinned by the tests with whole identifiers.
        payload.SetPayloadID(0, c.bytes, c.bytes, 0);
        EXPECT_EQ(payload.GetVPIDProgressivePicture(flag), 2);
        EXPECT_EQ(flag, c.set);
        EXPECT_EQ(payload.GetVPIDProgressiveTransport(flag), 2);
        EXPECT_EQ(flag, c.set);
        EXPECT_EQ(payload.GetVPIDHorizontal2048(flag), 2);
        EXPECT_EQ(flag, c.set);
        EXPECT_EQ(payload.GetVPIDAspect16x9(flag), 2);
        EXPECT_EQ(flag, c.set);
    }
}

// The configuration and the transport are reused from one identifier to the next, so each
// successful decoding has to overwrite what the previous one left.
TEST(VLK4SDIPayloadTest, DecodesReceivedIdentifiers)
{
    VLK4SDIPayload payload;
    VLK4VideoConfiguration configuration;
    VLK4SDITransport transport;

    // A progressive picture on an interlaced 1080-line transport at 29.97 is 1080psf.
    ASSERT_EQ(payload.SetPayloadID(0x85, 0x46, 0x00, 0x01), 2);
    ASSERT_EQ(payload.GetVideoConfiguration(&configuration), 2);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(configuration.GetVideoFormat(format), 2);
    EXPECT_EQ(format, VLK4_VideoFormat_1920x1080psf_2997);

    // Two streams of 1080 at 60 travel at 30 on HD clocks.
    ASSERT_EQ(payload.SetPayloadID(0x87, 0x4B, 0x00, 0x01), 2);
    ASSERT_EQ(payload.GetSDITransport(&transport), 2);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
    ASSERT_EQ(transport.GetVideoStandard(standard), 2);
    ASSERT_EQ(transport.GetVideoFrameRate(rate), 2);
    ASSERT_EQ(transport.GetVideoPixelRate(pixelRate), 2);
    EXPECT_EQ(standard, VLK4_VideoStandard_1080i);
    EXPECT_EQ(rate, VLK4_VideoRate_3000);
    EXPECT_EQ(pixelRate, VLK4_PixelRate_74_25);
    // The only change from 0x4B is the 0x80 bit, the progressive transport. It turns the standard
    // from 1080i into 1080p, while the rate stays at half of 60.
    ASSERT_EQ(payload.SetPayloadID(0x87, 0xCB, 0x00, 0x01), 2);
    ASSERT_EQ(payload.GetSDITransport(&transport), 2);
    ASSERT_EQ(transport.GetVideoStandard(standard), 2);
    ASSERT_EQ(transport.GetVideoFrameRate(rate), 2);
    EXPECT_EQ(standard, VLK4_VideoStandard_1080p);
    EXPECT_EQ(rate, VLK4_VideoRate_3000);

    // Sample-interleaved 4096x2160p 24 on four links: links 3 and 4 carry channel 2; odd links are the
    // first of their pair.
    const std::array<uint32_t, 5> channelOfLink = {0, 1, 1, 2, 2};
    for (uint32_t link = 1; link <= 4; ++link)
    {
        // The link number minus one goes into the top two bits: link 3 gives 2 << 6 = 0x80, and
        // with the 10-bit code byte 4 is 0x81.
        ASSERT_EQ(payload.SetPayloadID(0x96, 0xC3, 0x40, static_cast<uint8_t>(((link - 1) << 6) | 1)), 2);
        ASSERT_EQ(payload.GetVideoConfiguration(&configuration), 2);
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        ASSERT_EQ(configuration.GetVideoFormat(format), 2);
        EXPECT_EQ(format, VLK4_VideoFormat_4096x2160p_2400_SID);
        ASSERT_EQ(configuration.GetVideoChannel(channel), 2);
        EXPECT_EQ(channel, channelOfLink[link]) << link;
        ASSERT_EQ(payload.GetSDITransport(&transport), 2);
        EXPECT_EQ(transport, VLK4SDITransport(VLK4_VideoStandard_2k1080p, VLK4_VideoRate_2400,
                                              VLK4_PixelRate_74_25, VLK4_TransportMap_3GB_1,
                                              link % 2 == 1 ? VLK4_TransportLink_1 : VLK4_TransportLink_2))
            << link;
    }

    // Eight links: the transport of each, by the sampling of the payload; odd links are the first of their
    // pair. No single raster answers to it.
    for (uint32_t link = 1; link <= 8; ++link)
    {
        // Eight links need three bits, so the shift is 5 here: link 8 gives 7 << 5 = 0xE0, plus
        // depth code 2, which is 0xE2.
        ASSERT_EQ(payload.SetPayloadID(0xA0, 0x47, 0x01, static_cast<uint8_t>(((link - 1) << 5) | 2)), 2);
        EXPECT_EQ(payload.GetVideoConfiguration(&configuration), -2);
        ASSERT_EQ(payload.GetSDITransport(&transport), 2);
        EXPECT_EQ(transport, VLK4SDITransport(VLK4_VideoStandard_1080i, VLK4_VideoRate_3000,
                                              VLK4_PixelRate_74_25, VLK4_TransportMap_3GB_4,
                                              link % 2 == 1 ? VLK4_TransportLink_1 : VLK4_TransportLink_2))
            << link;
    }
}

// In these cases -4 reports a field whose code has no meaning, and -2 an identifier whose fields
// decode but match no configuration or transport. In either case the target must keep its previous
// value.
TEST(VLK4SDIPayloadTest, UndecodableIdentifiersLeaveTheTargetsAlone)
{
    const VLK4VideoConfiguration configurationBefore(VLK4_VideoFormat_720x486i_2997);
    const VLK4SDITransport transportBefore(VLK4_VideoFormat_720x486i_2997, VLK4_TransportMap_SingleLink,
                                           VLK4_TransportLink_1);
    // The two statuses are separate because one identifier may yield a transport and no
    // configuration.
    struct Case
    {
        uint32_t id;
        EKVStatus configurationStatus;
        EKVStatus transportStatus;
    };
    // The numbers have byte 1 lowest: 0x01070685 is 85 06 07 01, so its sampling code is 7. In
    // 0x03000685 the low two bits of byte 4 are 3.
    const Case cases[] = {
        {0x01000680u, -4, -4}, // no such payload code
        {0x03000685u, -4, -4}, // bit-depth code 3
        {0x01000085u, -4, -4}, // no picture rate
        {0x01070685u, -4, -4}, // no such sampling code
        {0x01000682u, -2, -2}, // SD at 360 Mb/s: no counterpart
        {0x01000281u, -2, -2}, // SD at 23.98
        {0x01004684u, -2, 2},  // 720p at 29.97 has no single-link counterpart, but its transport does
        {0x01000291u, -2, -2}, // eight channels of an unknown raster
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        VLK4SDIPayload payload;
        ASSERT_EQ(payload.SetPayloadID(c.id), 2);
        // Fresh copies for each case, so a target changed by one identifier cannot affect the
        // check of the next.
        VLK4VideoConfiguration configuration = configurationBefore;
        VLK4SDITransport transport = transportBefore;
        EXPECT_EQ(payload.GetVideoConfiguration(&configuration), c.configurationStatus);
        EXPECT_EQ(configuration, configurationBefore);
        EXPECT_EQ(payload.GetSDITransport(&transport), c.transportStatus);
        // Checked only on failure, since a successful decoding is meant to replace the transport.
        if (c.transportStatus < 0)
        {
            EXPECT_EQ(transport, transportBefore);
        }
    }
    VLK4SDIPayload payload;
    // This identifier has valid codes, so the -2 results below come from the null targets.
    payload.SetPayloadID(0x01000685u);
    EXPECT_EQ(payload.GetVideoConfiguration(nullptr), -2);
    EXPECT_EQ(payload.GetSDITransport(nullptr), -2);
}

// Tries 231 formats x 14 maps x 2 links, 6468 requests, and demands that exactly those named by
// Expressible come back unchanged.
TEST(VLK4SDIPayloadTest, EveryExpressibleFormatAndMapRoundTrips)
{
    unsigned roundTrips = 0;
    for (uint32_t f = 1; f <= 231; ++f)
    {
        const VLK4VideoFormat format = static_cast<VLK4VideoFormat>(f);
        for (uint32_t m = 1; m <= 14; ++m)
        {
            for (uint32_t l = 1; l <= 2; ++l)
            {
                SCOPED_TRACE("format " + std::to_string(f) + " map " + std::to_string(m) + " link " +
                             std::to_string(l));
                const VLK4SDITransport transport(format, static_cast<VLK4TransportMap>(m),
                                                 static_cast<VLK4TransportLink>(l));
                VLK4TransportMap map = VLK4_TransportMap_Automatic;
                // The map is read back because the constructor may have changed it. For map 2 on
                // an SD format the configuration has to suit single link.
                ASSERT_EQ(transport.GetTransportMap(map), 2);
                const VLK4VideoConfiguration configuration =
                    ConfigurationFor(format, map, transport.IsVideoPixelRateSD());

                VLK4SDIPayload payload;
                VLK4VideoConfiguration decoded;
                VLK4SDITransport decodedTransport;
                // The chain stops at the first step that fails, so decoded values are compared
                // only after both decodings succeeded. No step is asserted by itself, because
                // failure is the right outcome for most requests.
                const bool same = payload.ConfigurePayload(&configuration, &transport, false) > 0 &&
                                  payload.GetVideoConfiguration(&decoded) > 0 &&
                                  payload.GetSDITransport(&decodedTransport) > 0 &&
                                  decoded == configuration && decodedTransport == transport;
                // Works in both directions: a request that unexpectedly round-trips fails the test
                // just like one that is lost.
                EXPECT_EQ(same, Expressible(f, m, l));
                roundTrips += same ? 1 : 0;
            }
        }
    }
    // 5 single-link rasters x 3 maps; 26 HD rasters x (7 maps x 2 links + 6 maps); 10 3G rasters x (2 maps x
    // 2 links + 5 maps).
    EXPECT_EQ(roundTrips, 5u * 3 + 26u * 20 + 10u * 9);
}

// Threads build the same sequence of payloads from their own local objects, so any difference
// between their results would point to shared state behind the calls.
TEST(VLK4SDIPayloadTest, PayloadsBuiltOnEightThreadsAtOnceAgree)
{
    constexpr int cThreads = 8;
    // Sized before the threads start and not resized afterwards. Each thread appends only to its
    // own inner vector, so no lock is needed.
    std::vector<std::vector<uint32_t>> results(cThreads);
    // Holds the threads back until the eighth has arrived, so that their work overlaps instead of
    // running one after another.
    std::latch start(cThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < cThreads; ++t)
    {
        threads.emplace_back(
            [&results, &start, t]
            {
                start.arrive_and_wait();
                for (uint32_t f = 0; f <= 231; ++f)
                {
                    for (uint32_t m = 0; m <= 14; ++m)
                    {
                        VLK4SDIPayload payload;
                        const VLK4VideoConfiguration configuration(static_cast<VLK4VideoFormat>(f));
                        const VLK4SDITransport transport(static_cast<VLK4VideoFormat>(f),
                                                         static_cast<VLK4TransportMap>(m),
                                                         VLK4_TransportLink_2);
                        const EKVStatus status = payload.ConfigurePayload(&configuration, &transport, false);
                        uint32_t id = 0;
                        // The identifier is recorded even when building failed, so partly written
                        // bytes must agree between threads too.
                        payload.GetPayloadID(id);
                        results[t].push_back(static_cast<uint32_t>(status));
                        results[t].push_back(id);
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        // Joining comes before the comparison, as it makes the threads' writes visible here and
        // ends their use of results.
        thread.join();
    }
    for (int t = 1; t < cThreads; ++t)
    {
        EXPECT_EQ(results[t], results[0]) << "thread " << t;
    }
    // The last pass of every thread built 1080p 60's dual-link payload as well.
    VLK4SDIPayload reference;
    const VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_6000);
    const VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_6000, VLK4_TransportMap_DualLink_1,
                                     VLK4_TransportLink_2);
    ASSERT_EQ(reference.ConfigurePayload(&configuration, &transport, false), 2);
    uint32_t id = 0;
    reference.GetPayloadID(id);
    EXPECT_EQ(id, 0x41004B87u);
    // A format takes 15 entries, one per map from 0 to 14, and an entry is two words, status then
    // identifier. Format 35 with map 2 is entry 527, so its status is word 1054 and its identifier
    // word 1055. Changing the loop bounds or the pushes means changing this formula.
    const size_t index = 2 * (35 * 15 + 2);
    EXPECT_EQ(results[0][index + 1], id);
}
