/*
 * Checks how two caption bytes become a 720-sample analog video line and are read back from it.
 * The line holds black, seven clock cycles, a start bit and sixteen data bits, lowest bit of a
 * byte first, and GeneratePayloadData writes it in one call. InitEncodeBuffer and EncodeLine build
 * it at a chosen offset and must run in that order, because the first returns the data start that
 * the second needs. Reading finds the clock first and samples the bits from the point this gives,
 * so a shifted line still decodes.
 */
#include "vlk4/ancillarydata/ancillarydata_cea608_line21.h"

#include "tests/vlk4/ancillarydata/VLK4AncillaryPayload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// One clock run-in cycle, as the line-21 waveform defines it.
const Bytes cClock = {16,  17,  22,  29,  38, 49, 61, 74, 86, 98, 108, 116, 122, 125,
                      125, 122, 116, 108, 98, 86, 74, 61, 49, 38, 29,  22,  17};

TEST(VLK4AncillaryDataLine21Test, DefaultsAreAnAnalogLineWithoutIdentifiers)
{
    const VLK4AncillaryData_Cea608_Line21 line;
    EXPECT_EQ(line.GetAncillaryDataType(), VLK4_AncillaryDataType_Cea608_Line21);
    EXPECT_EQ(line.GetDataCoding(), VLK4_AncillaryDataCoding_Analog);
    EXPECT_EQ(line.GetDID(), 0);
    EXPECT_EQ(line.GetSID(), 0);
}

TEST(VLK4AncillaryDataLine21Test, EncodedLineFollowsTheWaveformLayout)
{
    VLK4AncillaryData_Cea608_Line21 line;
    // 0x80: bits 0-6 low, bit 7 high. 0x01: bit 0 high only.
    line.SetCEA608Bytes(0x80, 0x01);
    ASSERT_EQ(line.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    const Bytes s = VLK4PayloadOf(line);
    ASSERT_EQ(s.size(), 720u);
    for (int i = 0; i <= 13; ++i)
    {
        EXPECT_EQ(s[i], 16) << i;
    }
    // Seven cycles of 27 samples fill 14 to 202, since 14 + 7 x 27 = 203, and the run starts at
    // the first table entry.
    for (int i = 14; i <= 202; ++i)
    {
        EXPECT_EQ(s[i], cClock[(i - 14) % 27]) << i;
    }
    for (int i = 203; i <= 247; ++i)
    {
        EXPECT_EQ(s[i], 16) << i;
    }
    // A change of level takes three samples: 36, 71, 106 going up and the mirror image going down.
    // A data bit spans 27 samples, 24 at its level and three for the transition to the next, so
    // bit n of the first byte is level from 279 + 27n.
    EXPECT_EQ((Bytes{s[248], s[249], s[250]}), (Bytes{36, 71, 106}));
    for (int i = 251; i <= 275; ++i)
    {
        EXPECT_EQ(s[i], 126) << i;
    }
    // Start bit 1 into bit 0 (0) of the first byte.
    EXPECT_EQ((Bytes{s[276], s[277], s[278]}), (Bytes{106, 71, 36}));
    EXPECT_EQ(s[279], 16);
    EXPECT_EQ(s[302], 16);
    // Bit 6 (0) into bit 7 (1) of the first byte: 279 + 6 x 27 + 24 = 465.
    EXPECT_EQ((Bytes{s[465], s[466], s[467]}), (Bytes{36, 71, 106}));
    EXPECT_EQ(s[468], 126);
    EXPECT_EQ(s[491], 126);
    // Bit 7 (1) of the first byte into bit 0 (1) of the second.
    EXPECT_EQ((Bytes{s[492], s[493], s[494]}), (Bytes{126, 126, 126}));
    EXPECT_EQ(s[495], 126);
    EXPECT_EQ(s[518], 126);
    EXPECT_EQ((Bytes{s[519], s[520], s[521]}), (Bytes{106, 71, 36}));
    EXPECT_EQ(s[707], 16);
    // Bit 7 of the second byte is 0.
    EXPECT_EQ((Bytes{s[708], s[709], s[710]}), (Bytes{16, 16, 16}));
    for (int i = 711; i < 720; ++i)
    {
        EXPECT_EQ(s[i], 16) << i;
    }
}

TEST(VLK4AncillaryDataLine21Test, LastTransitionFallsFromAHighBit7)
{
    VLK4AncillaryData_Cea608_Line21 line;
    // The second byte ends with bit 7 high, so the line has to fall back to black after it. With
    // that bit low, as in the test above, samples 708 to 710 stay at 16.
    line.SetCEA608Bytes(0x00, 0x80);
    ASSERT_EQ(line.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    const Bytes s = VLK4PayloadOf(line);
    EXPECT_EQ((Bytes{s[708], s[709], s[710]}), (Bytes{106, 71, 36}));
    EXPECT_EQ(s[711], 16);
}

TEST(VLK4AncillaryDataLine21Test, EveryBytePairRoundTrips)
{
    VLK4AncillaryData_Cea608_Line21 line;
    VLK4AncillaryData_Cea608_Line21 received;
    for (unsigned first = 0; first < 256; ++first)
    {
        for (unsigned second = 0; second < 256; ++second)
        {
            line.SetCEA608Bytes(static_cast<uint8_t>(first), static_cast<uint8_t>(second));
            ASSERT_EQ(line.GeneratePayloadData(), EKV_STATUS_SUCCESS);
            received = line;
            // The copy may bring the caption bytes along with the samples, so they are overwritten
            // first. Bytes that match afterwards must have come from the waveform.
            received.SetCEA608Bytes(0x55, 0x55);
            ASSERT_EQ(received.ParsePayloadData(), EKV_STATUS_SUCCESS);
            uint8_t a = 0;
            uint8_t b = 0;
            bool valid = false;
            received.GetCEA608Bytes(a, b, valid);
            ASSERT_TRUE(valid) << first << " " << second;
            ASSERT_EQ(a, first);
            ASSERT_EQ(b, second);
        }
    }
}

TEST(VLK4AncillaryDataLine21Test, BlackLineHoldsNoCaption)
{
    VLK4AncillaryData_Cea608_Line21 line;
    line.SetDataCoding(VLK4_AncillaryDataCoding_Analog);
    const Bytes black(720, 16);
    line.SetPayloadData(black.data(), 720);
    line.SetCEA608Bytes(0x94, 0x2C);
    uint8_t first = 0;
    uint8_t second = 0;
    bool found = true;
    // A line without a clock is not an error: decoding succeeds, reports found as false and gives
    // 0xFF for both bytes.
    EXPECT_EQ(line.DecodeLine(first, second, found), EKV_STATUS_SUCCESS);
    EXPECT_EQ(first, 0xFF);
    EXPECT_EQ(second, 0xFF);
    EXPECT_FALSE(found);

    // Parsing such a line marks the pair invalid but keeps the bytes stored before, so callers
    // must check valid before using them.
    EXPECT_EQ(line.ParsePayloadData(), EKV_STATUS_SUCCESS);
    bool valid = true;
    line.GetCEA608Bytes(first, second, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(first, 0x94);
    EXPECT_EQ(second, 0x2C);
}

TEST(VLK4AncillaryDataLine21Test, LineOfAnyOtherLengthFailsParsingWhileDecodingTakesLongerLines)
{
    VLK4AncillaryData_Cea608_Line21 encoder;
    encoder.SetCEA608Bytes(0xC1, 0x20);
    ASSERT_EQ(encoder.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    Bytes longer = VLK4PayloadOf(encoder);
    longer.push_back(16);

    VLK4AncillaryData_Cea608_Line21 line;
    line.SetPayloadData(longer.data(), 721);
    line.SetDID(0x33);
    // Parsing demands exactly 720 samples, whereas DecodeLine accepts 721 and rejects 719. The
    // failed parse resets the DID to 0 but leaves the samples, so the decode below can still work
    // on them.
    EXPECT_EQ(line.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_FALSE(line.GotValidReceiveData());
    EXPECT_EQ(line.GetDID(), 0);
    EXPECT_EQ(line.GetDC(), 721u);
    uint8_t first = 0;
    uint8_t second = 0;
    bool found = false;
    EXPECT_EQ(line.DecodeLine(first, second, found), EKV_STATUS_SUCCESS);
    EXPECT_TRUE(found);
    EXPECT_EQ(first, 0xC1);
    EXPECT_EQ(second, 0x20);

    line.SetPayloadData(longer.data(), 719);
    EXPECT_EQ(line.DecodeLine(first, second, found), EKV_STATUS_FAILED);
    EXPECT_FALSE(found);
}

TEST(VLK4AncillaryDataLine21Test, EncodeBufferTakesOnlyOffsetsAtWhichTheLineFits)
{
    VLK4AncillaryData_Cea608_Line21 line;
    uint32_t dataStart = 0;
    // With no payload there is no buffer to write into, so the call fails even for an offset that
    // would fit.
    EXPECT_EQ(line.InitEncodeBuffer(7, dataStart), EKV_STATUS_FAILED);

    const Bytes marked(720, 0xAB);
    line.SetPayloadData(marked.data(), 720);
    // Offsets from -7 to 16 fit. The clock starts at sample 7 + offset, so -8 would begin at -1,
    // and 17 would push the last transition to sample 720, one past the end. A refused offset
    // leaves both dataStart and the buffer alone.
    for (int32_t offset : {17, 100, -8, -1000})
    {
        dataStart = 5;
        EXPECT_EQ(line.InitEncodeBuffer(offset, dataStart), EKV_STATUS_OUT_OF_RANGE) << offset;
        EXPECT_EQ(dataStart, 5u);
        EXPECT_EQ(VLK4PayloadOf(line), marked) << offset;
    }

    ASSERT_EQ(line.InitEncodeBuffer(16, dataStart), EKV_STATUS_SUCCESS);
    EXPECT_EQ(dataStart, 286u);
    Bytes s = VLK4PayloadOf(line);
    EXPECT_EQ(s[22], 16);
    EXPECT_EQ(s[23], cClock[0]);
    EXPECT_EQ(s[24], cClock[1]);
    // Bytes of 0xFF leave the last bit high, which makes the closing transition visible. A
    // generated line sits at offset 7, so offset 16 moves that transition by nine samples, from
    // 708 to 717.
    line.EncodeLine(0xFF, 0xFF, dataStart);
    s = VLK4PayloadOf(line);
    // The last transition of a line at offset 16 ends on the last sample.
    EXPECT_EQ((Bytes{s[717], s[718], s[719]}), (Bytes{106, 71, 36}));

    ASSERT_EQ(line.InitEncodeBuffer(-7, dataStart), EKV_STATUS_SUCCESS);
    EXPECT_EQ(dataStart, 263u);
    s = VLK4PayloadOf(line);
    EXPECT_EQ(s[0], cClock[0]);
    EXPECT_EQ(s[1], cClock[1]);
    EXPECT_EQ(s[7], cClock[7]);
}

TEST(VLK4AncillaryDataLine21Test, ShiftedLinesStillDecode)
{
    for (int32_t offset : {-3, 0, 3, 12, 16})
    {
        VLK4AncillaryData_Cea608_Line21 line;
        const Bytes black(720, 16);
        line.SetPayloadData(black.data(), 720);
        uint32_t dataStart = 0;
        ASSERT_EQ(line.InitEncodeBuffer(offset, dataStart), EKV_STATUS_SUCCESS);
        line.EncodeLine(0x94, 0x2C, dataStart);
        uint8_t first = 0;
        uint8_t second = 0;
        bool found = false;
        EXPECT_EQ(line.DecodeLine(first, second, found), EKV_STATUS_SUCCESS);
        EXPECT_TRUE(found) << offset;
        EXPECT_EQ(first, 0x94) << offset;
        EXPECT_EQ(second, 0x2C) << offset;
    }
}

TEST(VLK4AncillaryDataLine21Test, ClockSearchAndSamplingStayInsideShortLines)
{
    VLK4AncillaryData_Cea608_Line21 encoder;
    encoder.SetCEA608Bytes(0x94, 0x2C);
    ASSERT_EQ(encoder.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    const Bytes full = VLK4PayloadOf(encoder);

    bool found = false;
    // Sample 291 is the middle of the first data bit, which is level from 279 to 302.
    EXPECT_EQ(VLK4AncillaryData_Cea608_Line21::CheckDecodeClock(full.data(), 720, found), 291u);
    EXPECT_TRUE(found);

    // Heap copies of exactly the given length, so that a read past the end is caught.
    for (uint32_t count : {0u, 15u, 100u, 300u, 400u, 690u})
    {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[count == 0 ? 1 : count]);
        std::copy(full.begin(), full.begin() + count, exact.get());
        const uint32_t point = VLK4AncillaryData_Cea608_Line21::CheckDecodeClock(exact.get(), count, found);
        uint8_t first = 0;
        uint8_t second = 0;
        // The sampling point is used only when a clock was found. The longest cut, 690 samples,
        // ends inside the last data bit (684 to 707), and even there no pair may be reported.
        const bool read = found && VLK4AncillaryData_Cea608_Line21::DecodeCharacters(exact.get(), count,
                                                                                     point, first, second);
        EXPECT_FALSE(read) << count;
    }
}

TEST(VLK4AncillaryDataLine21Test, RecognisedOnAnalogLines21And284)
{
    struct Case
    {
        VLK4AncillaryDataCoding coding;
        uint16_t line;
        VLK4AncillaryDataType type;
    };
    // Coding and line number decide here. The packets are given neither identifiers nor samples,
    // so a match does not tell whether the line holds a caption.
    const Case cases[] = {
        {VLK4_AncillaryDataCoding_Analog, 21, VLK4_AncillaryDataType_Cea608_Line21},
        {VLK4_AncillaryDataCoding_Analog, 284, VLK4_AncillaryDataType_Cea608_Line21},
        {VLK4_AncillaryDataCoding_Analog, 22, VLK4_AncillaryDataType_Unknown},
        {VLK4_AncillaryDataCoding_Digital, 21, VLK4_AncillaryDataType_Unknown},
    };
    for (const Case& c : cases)
    {
        VLK4AncillaryData packet;
        packet.SetDataCoding(c.coding);
        packet.SetLocationLineNumber(c.line);
        EXPECT_EQ(VLK4AncillaryData_Cea608_Line21::RecognizeThisAncillaryData(&packet), c.type);
    }
}

} // namespace
