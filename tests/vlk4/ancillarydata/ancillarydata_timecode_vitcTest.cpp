/*
 * Checks the VITC form of the timecode packet, whose payload is one video line of 720 samples.
 * GeneratePayloadData turns time, flags and binary groups into bits, adds a CRC and draws the bits
 * as levels between 16 and 192. ParsePayloadData goes the other way, and GotValidReceiveData then
 * tells whether a code was found. The data type shows in the CRC byte, where type 2 sends 0xFD in
 * place of 0x02. Black, damaged and short lines are covered too, with a time set earlier expected
 * to survive a failed decode.
 */
#include "vlk4/ancillarydata/ancillarydata_timecode_vitc.h"

#include "tests/vlk4/ancillarydata/VLK4AncillaryPayload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes Slice(const Bytes& samples, size_t from, size_t count)
{
    // The caller must keep from + count within the size of samples, as the iterators are formed
    // without a check.
    return Bytes(samples.begin() + static_cast<std::ptrdiff_t>(from),
                 samples.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(VLK4AncillaryDataVITCTest, DefaultsAreAnAnalogLineWithoutDataType)
{
    VLK4AncillaryData_Timecode_VITC vitc;
    EXPECT_EQ(vitc.GetAncillaryDataType(), VLK4_AncillaryDataType_Timecode_VITC);
    EXPECT_EQ(vitc.GetDataCoding(), VLK4_AncillaryDataCoding_Analog);
    EXPECT_EQ(vitc.GetVITCDataType(), 0u);
    // Type 0 means that none has been set. It can be read but not chosen; the setter takes 1 to 3.
    EXPECT_EQ(vitc.SetVITCDataType(0), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(vitc.SetVITCDataType(4), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(vitc.SetVITCDataType(3), EKV_STATUS_SUCCESS);
    EXPECT_EQ(vitc.GetVITCDataType(), 3u);
}

TEST(VLK4AncillaryDataVITCTest, WaveformOfAnAllZeroCode)
{
    // With every nibble 0 the bits sent are nine groups of 1 0 0 0 0 0 0 0 0 0 up to the CRC; the CRC
    // register then holds 0x02 (the sync ones of groups 0, 4 and 8 meet in bit 1).
    VLK4AncillaryData_Timecode_VITC vitc;
    // The CRC rotates left once for each bit, so a sync one ends up in a place set by its distance
    // from the end. Groups 1 and 5 meet in bit 7, 2 and 6 in bit 5, 3 and 7 in bit 3, and each
    // pair cancels. The three that meet in bit 1 leave it set.
    ASSERT_EQ(vitc.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    const Bytes s = VLK4PayloadOf(vitc);
    ASSERT_EQ(s.size(), 720u);
    // After 26 black samples come nine groups of 75 samples, drawn as five bit pairs of 15, since
    // one bit lasts 7.5 samples. Group g starts at 26 + 75 * g, so group 8 starts at 626 and its
    // CRC bits at 641, with the pair for bits 1 and 0 at 686.
    EXPECT_EQ(Slice(s, 0, 26), Bytes(26, 16));
    // The first sync pair 1 0 after black.
    EXPECT_EQ(Slice(s, 26, 15), (Bytes{42, 104, 166, 192, 192, 192, 192, 192, 148, 60, 16, 16, 16, 16, 16}));
    // The data bits of group 0, all 0.
    EXPECT_EQ(Slice(s, 41, 60), Bytes(60, 16));
    // CRC pair (1, 0) of 0x02 after bit 2 (0).
    EXPECT_EQ(Slice(s, 686, 15), (Bytes{42, 104, 166, 192, 192, 192, 192, 192, 148, 60, 16, 16, 16, 16, 16}));
    // The code ends at 26 + 9 * 75 = 701, which leaves 19 samples of black.
    EXPECT_EQ(Slice(s, 701, 19), Bytes(19, 16));

    // Data type 2 sends 0xFD: bit 1 is 0 and bit 0 is 1, after bit 2 (1).
    vitc.SetVITCDataType(2);
    // The last bit is now 1, so the line still has to fall to black after the code: three falling
    // samples at 701, then 16.
    ASSERT_EQ(vitc.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    const Bytes t = VLK4PayloadOf(vitc);
    EXPECT_EQ(Slice(t, 686, 15), (Bytes{166, 104, 42, 16, 16, 16, 16, 16, 60, 148, 192, 192, 192, 192, 192}));
    EXPECT_EQ(Slice(t, 701, 4), (Bytes{166, 104, 42, 16}));
    EXPECT_EQ(Slice(t, 705, 15), Bytes(15, 16));
}

TEST(VLK4AncillaryDataVITCTest, CodesRoundTripForEveryDataType)
{
    const struct
    {
        uint32_t h, m, s, f;
        uint8_t groups[8];
    } codes[] = {
        {0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},     {23, 59, 59, 29, {15, 15, 15, 15, 15, 15, 15, 15}},
        {12, 34, 56, 17, {1, 2, 3, 4, 5, 6, 7, 8}}, {1, 10, 20, 1, {0xA, 0x5, 0xA, 0x5, 0x0, 0xF, 0x3, 0xC}},
        {19, 7, 43, 28, {9, 0, 9, 0, 9, 0, 9, 0}},
    };
    // A type left at 0 is sent as type 1, so the reader reports 1 for the first row.
    const struct
    {
        VLK4AncillaryData_Timecode_VITC_Type sent;
        VLK4AncillaryData_Timecode_VITC_Type read;
    } types[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& type : types)
    {
        for (const auto& code : codes)
        {
            VLK4AncillaryData_Timecode_VITC vitc;
            // The setter refuses 0, so that row relies on the default.
            if (type.sent != 0)
            {
                vitc.SetVITCDataType(type.sent);
            }
            vitc.SetTime(4, code.h, code.m, code.s, code.f);
            vitc.SetDropFrameFlag(true, 4);
            const uint8_t* g = code.groups;
            vitc.SetBinaryGroups(g[7], g[6], g[5], g[4], g[3], g[2], g[1], g[0]);
            ASSERT_EQ(vitc.GeneratePayloadData(), EKV_STATUS_SUCCESS);

            // A separate object reads the line, so the values checked below cannot be left over
            // from the sender.
            VLK4AncillaryData_Timecode_VITC received;
            const Bytes line = VLK4PayloadOf(vitc);
            received.SetPayloadData(line.data(), 720);
            ASSERT_EQ(received.ParsePayloadData(), EKV_STATUS_SUCCESS);
            ASSERT_TRUE(received.GotValidReceiveData()) << type.sent << " " << code.h;
            EXPECT_EQ(received.GetVITCDataType(), type.read);
            uint32_t h = 0, m = 0, s = 0, f = 0;
            received.GetTime(4, h, m, s, f);
            EXPECT_EQ(h, code.h);
            EXPECT_EQ(m, code.m);
            EXPECT_EQ(s, code.s);
            EXPECT_EQ(f, code.f);
            bool drop = false;
            received.GetDropFrameFlag(drop, 4);
            EXPECT_TRUE(drop);
            uint8_t r[8] = {};
            received.GetBinaryGroups(r[7], r[6], r[5], r[4], r[3], r[2], r[1], r[0]);
            for (int i = 0; i < 8; ++i)
            {
                EXPECT_EQ(r[i], g[i]) << i;
            }
        }
    }
}

TEST(VLK4AncillaryDataVITCTest, BlackLineDoesNotDecode)
{
    VLK4AncillaryData_Timecode_VITC vitc;
    vitc.SetTime(4, 1, 2, 3, 4);
    const Bytes black(720, 16);
    vitc.SetPayloadData(black.data(), 720);
    // The status reports that a full line was examined, not that it held a code, so callers need
    // GotValidReceiveData as well.
    EXPECT_EQ(vitc.ParsePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_FALSE(vitc.GotValidReceiveData());
    uint32_t h = 0, m = 0, s = 0, f = 0;
    vitc.GetTime(4, h, m, s, f);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(f, 4u);
}

TEST(VLK4AncillaryDataVITCTest, BadCrcSetsNoTimeAndDataType0)
{
    VLK4AncillaryData_Timecode_VITC vitc;
    vitc.SetTime(4, 10, 0, 0, 0);
    vitc.GeneratePayloadData();
    Bytes line = VLK4PayloadOf(vitc);
    // The level samples of bit 0 of group 1 (a 0 bit): 101 + 15 + 4.
    for (size_t i = 120; i < 124; ++i)
    {
        // This turns one 0 bit into a 1 while the CRC byte stays as sent, so the two no longer
        // agree.
        line[i] = 192;
    }
    VLK4AncillaryData_Timecode_VITC received;
    // The preset type and time show what a CRC mismatch changes: the type drops to 0 and the time
    // stays.
    received.SetVITCDataType(2);
    received.SetTime(4, 5, 5, 5, 5);
    received.SetPayloadData(line.data(), 720);
    EXPECT_EQ(received.ParsePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_FALSE(received.GotValidReceiveData());
    EXPECT_EQ(received.GetVITCDataType(), 0u);
    uint32_t h = 0, m = 0, s = 0, f = 0;
    received.GetTime(4, h, m, s, f);
    EXPECT_EQ(h, 5u);
}

TEST(VLK4AncillaryDataVITCTest, ShortPayloadFailsParsing)
{
    VLK4AncillaryData_Timecode_VITC vitc;
    vitc.SetVITCDataType(2);
    // One sample short of a line. Unlike a black line, this makes the parse call itself fail.
    const Bytes short_line(719, 16);
    vitc.SetPayloadData(short_line.data(), 719);
    EXPECT_EQ(vitc.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_EQ(vitc.GetVITCDataType(), 0u);
    EXPECT_FALSE(vitc.GotValidReceiveData());
}

TEST(VLK4AncillaryDataVITCTest, DecoderNeverReadsPastTheLine)
{
    // A malformed line whose sync search steps drift as far as they can: the first sync bit starts at
    // sample 29 and every group's 1 sync bit lasts the longest the search allows, so that group 8's last
    // data bits would lie past sample 719.
    Bytes line(720, 16);
    for (size_t i = 29; i <= 32; ++i)
    {
        line[i] = 192;
    }
    for (size_t group = 0; group < 9; ++group)
    {
        // Groups lie 78 samples apart here against 75 in a proper line. By group 8 the drift is 8
        // * 3 = 24 samples, and its run of ones starts at 32 + 624 + 1 = 657.
        const size_t position = 32 + 78 * group;
        for (size_t k = 1; k <= 6; ++k)
        {
            line[position + k] = 192;
        }
    }
    // The block is exactly 720 bytes, so a memory checker can notice a read past the end.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[720]);
    std::copy(line.begin(), line.end(), exact.get());
    VLK4AncillaryData_Timecode_VITC vitc;
    vitc.SetVITCDataType(3);
    vitc.SetTime(4, 7, 8, 9, 10);
    // Called directly on this line, DecodeLine gives up without touching the type or the time.
    EXPECT_FALSE(vitc.DecodeLine(exact.get(), 720));
    EXPECT_EQ(vitc.GetVITCDataType(), 3u);
    uint32_t h = 0, m = 0, s = 0, f = 0;
    vitc.GetTime(4, h, m, s, f);
    EXPECT_EQ(h, 7u);
    EXPECT_EQ(f, 10u);

    // A good line cut short anywhere does not decode either.
    VLK4AncillaryData_Timecode_VITC encoder;
    encoder.SetTime(4, 1, 1, 1, 1);
    encoder.GeneratePayloadData();
    const Bytes good = VLK4PayloadOf(encoder);
    // The cuts fall before the code (0 and 11), inside the first sync pair (31), one sample before
    // the end of groups 0 and 4 (100 and 400), and inside the last CRC pair (690).
    for (uint32_t count : {0u, 11u, 31u, 100u, 400u, 690u})
    {
        std::unique_ptr<uint8_t[]> cut(new uint8_t[count == 0 ? 1 : count]);
        std::copy(good.begin(), good.begin() + count, cut.get());
        EXPECT_FALSE(vitc.DecodeLine(cut.get(), count)) << count;
    }
    // The failures before this must leave no state behind that would stop the same object from
    // decoding a whole line.
    EXPECT_TRUE(vitc.DecodeLine(good.data(), 720));
}

TEST(VLK4AncillaryDataVITCTest, CrcStepRotatesAndAddsTheBit)
{
    uint8_t crc = 0x81;
    // The byte is updated in place as well as returned, so the next call goes on from 0x03:
    // rotated it is 0x06, and the bit 1 makes 0x07. Rotating 0x80 gives 0x01, which a 1 bit
    // clears, so the bit is added by exclusive or.
    EXPECT_EQ(VLK4AncillaryData_Timecode_VITC::addToCRC(0, crc), 0x03);
    EXPECT_EQ(VLK4AncillaryData_Timecode_VITC::addToCRC(1, crc), 0x07);
    crc = 0x80;
    EXPECT_EQ(VLK4AncillaryData_Timecode_VITC::addToCRC(1, crc), 0x00);
}

TEST(VLK4AncillaryDataVITCTest, RecognisedOnAnalogLines14And277)
{
    // Coding and line number decide together, and the packets need no payload for it.
    const struct
    {
        VLK4AncillaryDataCoding coding;
        uint16_t line;
        VLK4AncillaryDataType type;
    } cases[] = {
        {VLK4_AncillaryDataCoding_Analog, 14, VLK4_AncillaryDataType_Timecode_VITC},
        {VLK4_AncillaryDataCoding_Analog, 277, VLK4_AncillaryDataType_Timecode_VITC},
        {VLK4_AncillaryDataCoding_Analog, 16, VLK4_AncillaryDataType_Unknown},
        {VLK4_AncillaryDataCoding_Digital, 14, VLK4_AncillaryDataType_Unknown},
    };
    for (const auto& c : cases)
    {
        VLK4AncillaryData packet;
        packet.SetDataCoding(c.coding);
        packet.SetLocationLineNumber(c.line);
        EXPECT_EQ(VLK4AncillaryData_Timecode_VITC::RecognizeThisAncillaryData(&packet), c.type);
    }
}

} // namespace
