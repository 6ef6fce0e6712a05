#include "platform/sim/SimCanonAncillary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

struct Packet
{
    size_t start;
    uint8_t line;
    uint8_t did;
    uint8_t sdid;
    std::vector<uint8_t> data;
};

// Splits the bytes into packets, checking each one's frame: marker, unused byte 0, header, data and the
// checksum (the low eight bits of the sum of line, DID, SDID, count and data). False when anything is off.
bool Packets(const std::vector<uint8_t>& bytes, std::vector<Packet>& packets)
{
    size_t at = 0;
    while (at < bytes.size())
    {
        if (bytes.size() - at < 7 || bytes[at] != 0xFF || bytes[at + 1] != 0)
        {
            return false;
        }
        Packet packet{at, bytes[at + 2], bytes[at + 3], bytes[at + 4], {}};
        const size_t count = bytes[at + 5];
        if (bytes.size() - at < 7 + count)
        {
            return false;
        }
        packet.data.assign(bytes.begin() + static_cast<long>(at) + 6,
                           bytes.begin() + static_cast<long>(at + 6 + count));
        uint32_t sum = 0;
        for (size_t i = at + 2; i < at + 6 + count; i++)
        {
            sum += bytes[i];
        }
        if (bytes[at + 6 + count] != static_cast<uint8_t>(sum))
        {
            return false;
        }
        packets.push_back(packet);
        at += 7 + count;
    }
    return true;
}

std::string Text(const std::vector<uint8_t>& line, size_t at)
{
    return std::string(reinterpret_cast<const char*>(line.data() + at));
}

TEST(SimCanonAncillaryTest, AFrameIsThePacketsOfTheCameraInTheirOrder)
{
    const std::vector<uint8_t> bytes = SimCanonAncillary::Frame(SimTimeCode::Fields{1, 0, 0, 0}, false);
    EXPECT_LE(bytes.size(), 65536u);
    std::vector<Packet> packets;
    ASSERT_TRUE(Packets(bytes, packets));
    ASSERT_EQ(8u + 4 * 8, packets.size());

    struct Header
    {
        uint8_t line, did, sdid;
        size_t count;
    };
    const Header headers[] = {{5, 0x54, 0x54, 16},  {6, 0x52, 0x52, 16},  {9, 0x60, 0x60, 16},
                              {12, 0x52, 0x51, 16}, {13, 0x52, 0x51, 16}, {14, 0x52, 0x51, 16},
                              {15, 0x52, 0x51, 16}, {15, 0x52, 0x51, 4}};
    for (size_t i = 0; i < 8; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(headers[i].line, packets[i].line);
        EXPECT_EQ(headers[i].did, packets[i].did);
        EXPECT_EQ(headers[i].sdid, packets[i].sdid);
        EXPECT_EQ(headers[i].count, packets[i].data.size());
    }
    // The fourth packet after the time code is the line 15 header, and a 16-byte one: the reader steps
    // over it by 23 bytes and finds the next packet's marker right behind it.
    EXPECT_EQ(packets[6].start + 23, packets[7].start);

    // The raster: 4096 x 2160, progressive.
    const std::vector<uint8_t>& raster = packets[0].data;
    EXPECT_EQ(4096, raster[4] | raster[5] << 8);
    EXPECT_EQ(2160, raster[6] | raster[7] << 8);
    EXPECT_NE(0, (raster[14] | raster[15] << 8) & 0x4000);

    // Four RAW lines of 1,920 bytes in packets of 240, each packet on its own line number.
    for (unsigned line = 0; line < 4; line++)
    {
        SCOPED_TRACE(line);
        std::vector<uint8_t> gathered;
        for (size_t p = 8 + 8 * line; p < 16 + 8 * line; p++)
        {
            EXPECT_EQ(16 + line, packets[p].line);
            EXPECT_EQ(240u, packets[p].data.size());
            gathered.insert(gathered.end(), packets[p].data.begin(), packets[p].data.end());
        }
        EXPECT_EQ(SimCanonAncillary::RawLine(16 + line), gathered);
    }
}

TEST(SimCanonAncillaryTest, TheRawLinesCarryTheCamerasTextsAndShutter)
{
    const std::vector<uint8_t> line16 = SimCanonAncillary::RawLine(16);
    ASSERT_EQ(1920u, line16.size());
    // Where the metadata block puts line 16 (offset 99), the texts land at 101, 131, 161 and 193.
    EXPECT_EQ(SimCanonAncillary::cModelName, Text(line16, 101 - 99));
    EXPECT_EQ(SimCanonAncillary::cFirmware, Text(line16, 131 - 99));
    EXPECT_EQ(SimCanonAncillary::cSerialNumber, Text(line16, 161 - 99));
    EXPECT_EQ(SimCanonAncillary::cLens, Text(line16, 193 - 99));
    // Short enough for the clip description's fields (29 characters, 79 for the lens).
    EXPECT_LE(std::strlen(SimCanonAncillary::cModelName), 29u);
    EXPECT_LE(std::strlen(SimCanonAncillary::cLens), 79u);

    // Line 17 lands at 2019: mode 1 at 2279 keeps the shutter value at 2280, 180 over 1.
    const std::vector<uint8_t> line17 = SimCanonAncillary::RawLine(17);
    EXPECT_EQ(1, line17[2279 - 2019]);
    const size_t at = 2280 - 2019;
    EXPECT_EQ(180u | 1u << 16, line17[at] | line17[at + 1] << 8 | line17[at + 2] << 16 |
                                   static_cast<uint32_t>(line17[at + 3]) << 24);
    EXPECT_NE(SimCanonAncillary::RawLine(18), SimCanonAncillary::RawLine(19));
}

TEST(SimCanonAncillaryTest, TheTimeCodePacketHoldsTheFramesTimeCode)
{
    struct Case
    {
        SimTimeCode::Fields fields;
        bool dropFrame;
        const char* text;
    };
    const Case cases[] = {
        {{1, 0, 0, 0}, false, "01:00:00:00"},
        {{12, 34, 56, 12}, false, "12:34:56:12"},
        {{23, 59, 59, 29}, true, "23:59:59;29"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<Packet> packets;
        ASSERT_TRUE(Packets(SimCanonAncillary::Frame(c.fields, c.dropFrame), packets));
        const std::vector<uint8_t>& data = packets.at(2).data;
        ASSERT_EQ(16u, data.size());
        // The digits in the upper four bits of the even bytes, frame units first; bit 6 of byte 2 the flag.
        const unsigned masks[8] = {0xF, 0x3, 0xF, 0x7, 0xF, 0x7, 0xF, 0x3};
        unsigned digit[8];
        for (unsigned i = 0; i < 8; i++)
        {
            digit[i] = (data[2 * i] >> 4) & masks[i];
        }
        const bool dropFrame = (data[2] & 0x40) != 0;
        char text[12];
        std::snprintf(text, sizeof(text), "%u%u:%u%u:%u%u%c%u%u", digit[7], digit[6], digit[5], digit[4],
                      digit[3], digit[2], dropFrame ? ';' : ':', digit[1], digit[0]);
        EXPECT_STREQ(c.text, text);
    }
}

} // namespace
