/*
 * Checks the caption byte pair, the VANC packet that carries it with a field and line number, and
 * the CEA-708 packet that keeps a payload as given. A sender sets fields and calls
 * GeneratePayloadData to get payload bytes and a checksum; a receiver loads those bytes and must
 * call ParsePayloadData before reading the fields back. Recognition goes from a raw packet to a
 * type, through the static functions and through the factory.
 */
#include "vlk4/ancillarydata/ancillarydata_cea608.h"
#include "vlk4/ancillarydata/ancillarydata_cea608_vanc.h"
#include "vlk4/ancillarydata/ancillarydata_cea708.h"
#include "vlk4/ancillarydata/ancillarydatafactory.h"

#include "tests/vlk4/ancillarydata/VLK4AncillaryPayload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Odd parity counts the ones in bits 0 to 6 and ignores the incoming bit 7. 0x41 holds two ones,
// so bit 7 is added and gives 0xC1, while 0xFF holds seven low ones and comes out as 0x7F.
TEST(VLK4AncillaryDataCea608Test, OddParitySetsBit7OnlyWhenTheLowBitsHoldAnEvenCount)
{
    const struct
    {
        uint8_t in;
        uint8_t out;
    } cases[] = {
        {0x00, 0x80}, {0x01, 0x01}, {0x03, 0x83}, {0x41, 0xC1}, {0x20, 0x20},
        {0x7F, 0x7F}, {0xFF, 0x7F}, {0x80, 0x80}, {0x94, 0x94}, {0x2C, 0x2C},
    };
    const VLK4AncillaryData_Cea608 pair;
    for (const auto& c : cases)
    {
        EXPECT_EQ(pair.AddOddParity(c.in), c.out) << std::hex << unsigned(c.in);
    }
}

TEST(VLK4AncillaryDataCea608Test, CharactersGainParityAndLoseItOnReading)
{
    VLK4AncillaryData_Cea608 pair;
    uint8_t first = 0;
    uint8_t second = 0;
    // Preset to true so that the false expected below has to be written by the getter. A fresh
    // pair holds 0x80 0x80, two null characters with parity, and does not count as valid.
    bool valid = true;
    pair.GetCEA608Bytes(first, second, valid);
    EXPECT_EQ(first, 0x80);
    EXPECT_EQ(second, 0x80);
    EXPECT_FALSE(valid);
    pair.GetCEA608Characters(first, second, valid);
    EXPECT_EQ(first, 0x00);
    EXPECT_EQ(second, 0x00);

    pair.SetCEA608Characters(0x41, 0x20);
    pair.GetCEA608Bytes(first, second, valid);
    EXPECT_EQ(first, 0xC1);
    EXPECT_EQ(second, 0x20);
    pair.GetCEA608Characters(first, second, valid);
    EXPECT_EQ(first, 0x41);
    EXPECT_EQ(second, 0x20);

    EXPECT_EQ(pair.GetAncillaryDataType(), VLK4_AncillaryDataType_Unknown);
    EXPECT_EQ(VLK4AncillaryData_Cea608::RecognizeThisAncillaryData(&pair), VLK4_AncillaryDataType_Unknown);
}

TEST(VLK4AncillaryDataCea608Test, VancPacketCarriesFieldLineAndBothBytes)
{
    VLK4AncillaryData_Cea608_Vanc vanc;
    EXPECT_EQ(vanc.GetDID(), 0x61);
    EXPECT_EQ(vanc.GetSID(), 0x02);
    EXPECT_EQ(vanc.GetAncillaryDataType(), VLK4_AncillaryDataType_Cea608_Vanc);
    vanc.SetLine(1, 12);
    vanc.SetCEA608Bytes(0x94, 0x2C);
    ASSERT_EQ(vanc.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(VLK4PayloadOf(vanc), (Bytes{0x8C, 0x94, 0x2C}));
    // 0x61 + 0x02 + 3 + 0x8C + 0x94 + 0x2C = 434, mod 256 = 0xB2.
    EXPECT_EQ(vanc.GetChecksum(), 0xB2);
    EXPECT_TRUE(vanc.ChecksumOK());

    VLK4AncillaryData_Cea608_Vanc received;
    received.SetPayloadData(VLK4PayloadOf(vanc).data(), 3);
    ASSERT_EQ(received.ParsePayloadData(), EKV_STATUS_SUCCESS);
    uint8_t field = 0;
    uint8_t line = 0;
    received.GetLine(field, line);
    EXPECT_EQ(field, 1);
    EXPECT_EQ(line, 12);
    uint8_t first = 0;
    uint8_t second = 0;
    bool valid = false;
    received.GetCEA608Bytes(first, second, valid);
    EXPECT_EQ(first, 0x94);
    EXPECT_EQ(second, 0x2C);
    EXPECT_TRUE(valid);
}

TEST(VLK4AncillaryDataCea608Test, VancLineKeepsFiveBitsAndTheFieldOne)
{
    VLK4AncillaryData_Cea608_Vanc vanc;
    vanc.SetLine(3, 40);
    uint8_t field = 0;
    uint8_t line = 0;
    vanc.GetLine(field, line);
    EXPECT_EQ(field, 1);
    EXPECT_EQ(line, 8);
}

TEST(VLK4AncillaryDataCea608Test, ShortVancPayloadResetsFieldAndLine)
{
    VLK4AncillaryData_Cea608_Vanc vanc;
    vanc.SetLine(1, 20);
    // A foreign DID and a line other than the default go in first, so that the reset by the failed
    // parse can be seen. The two payload bytes stay in place, which is why GetDC still gives 2.
    vanc.SetDID(0x10);
    const Bytes two = {0x8C, 0x94};
    vanc.SetPayloadData(two.data(), 2);
    EXPECT_EQ(vanc.ParsePayloadData(), EKV_STATUS_FAILED);
    uint8_t field = 9;
    uint8_t line = 9;
    vanc.GetLine(field, line);
    EXPECT_EQ(field, 0);
    EXPECT_EQ(line, 12);
    EXPECT_EQ(vanc.GetDID(), 0x61);
    EXPECT_FALSE(vanc.GotValidReceiveData());
    EXPECT_EQ(vanc.GetDC(), 2u);
}

TEST(VLK4AncillaryDataCea608Test, RecognitionNeedsTheExactIdentifiersAndCount)
{
    struct Case
    {
        uint8_t did;
        uint8_t sid;
        uint32_t count;
        VLK4AncillaryDataCoding coding;
        VLK4AncillaryDataType vanc;
        VLK4AncillaryDataType cea708;
    };
    // The VANC type asks for digital coding and exactly three bytes besides the identifiers. The
    // CEA-708 type goes by DID and SID here, so the last case matches with analog coding and no
    // payload.
    const Case cases[] = {
        {0x61, 0x02, 3, VLK4_AncillaryDataCoding_Digital, VLK4_AncillaryDataType_Cea608_Vanc,
         VLK4_AncillaryDataType_Unknown},
        {0x61, 0x02, 4, VLK4_AncillaryDataCoding_Digital, VLK4_AncillaryDataType_Unknown,
         VLK4_AncillaryDataType_Unknown},
        {0x61, 0x02, 3, VLK4_AncillaryDataCoding_Analog, VLK4_AncillaryDataType_Unknown,
         VLK4_AncillaryDataType_Unknown},
        {0x61, 0x01, 3, VLK4_AncillaryDataCoding_Digital, VLK4_AncillaryDataType_Unknown,
         VLK4_AncillaryDataType_Cea708},
        {0x61, 0x01, 0, VLK4_AncillaryDataCoding_Analog, VLK4_AncillaryDataType_Unknown,
         VLK4_AncillaryDataType_Cea708},
    };
    VLK4AncillaryDataFactory factory;
    for (const Case& c : cases)
    {
        VLK4AncillaryData packet;
        packet.SetDID(c.did);
        packet.SetSID(c.sid);
        packet.SetDataCoding(c.coding);
        const Bytes payload(c.count, 0x80);
        if (c.count > 0)
        {
            packet.SetPayloadData(payload.data(), c.count);
        }
        EXPECT_EQ(VLK4AncillaryData_Cea608_Vanc::RecognizeThisAncillaryData(&packet), c.vanc);
        EXPECT_EQ(VLK4AncillaryData_Cea708::RecognizeThisAncillaryData(&packet), c.cea708);
        // No case expects both types, so the factory must give whichever one matched. The test
        // against 0 depends on the unknown type having the value zero.
        const VLK4AncillaryDataType guess = c.vanc != 0 ? c.vanc : c.cea708;
        EXPECT_EQ(factory.GuessAncillaryDataType(&packet), guess);
    }
}

TEST(VLK4AncillaryDataCea608Test, Cea708StoresTheCallersPayload)
{
    VLK4AncillaryData_Cea708 packet;
    EXPECT_EQ(packet.GetAncillaryDataType(), VLK4_AncillaryDataType_Cea708);
    EXPECT_EQ(packet.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_FALSE(packet.GotValidReceiveData());

    const Bytes cdp = {0x96, 0x69, 0x05, 0x4F, 0x77};
    packet.SetPayloadData(cdp.data(), 5);
    // Generating keeps the caller's five bytes as the payload and fills in the identifiers and
    // checksum.
    ASSERT_EQ(packet.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(packet.GetDID(), 0x61);
    EXPECT_EQ(packet.GetSID(), 0x01);
    EXPECT_EQ(VLK4PayloadOf(packet), cdp);
    // 0x61 + 0x01 + 5 + 0x96 + 0x69 + 0x05 + 0x4F + 0x77 = 561, mod 256 = 0x31.
    EXPECT_EQ(packet.GetChecksum(), 0x31);
    EXPECT_TRUE(packet.ChecksumOK());
    EXPECT_EQ(packet.ParsePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_TRUE(packet.GotValidReceiveData());
}

TEST(VLK4AncillaryDataCea608Test, KindsBuiltFromAnyPacketTakeTheBaseAndTheirOwnDefaults)
{
    VLK4AncillaryData raw;
    raw.SetDID(0x11);
    raw.SetLocationLineNumber(15);
    const Bytes payload = {0x8C, 0x94, 0x2C};
    raw.SetPayloadData(payload.data(), 3);
    // Conversion from a generic packet keeps the location line and payload but replaces DID 0x11
    // with the type's own 0x61.
    const VLK4AncillaryData_Cea608_Vanc vanc(&raw);
    EXPECT_EQ(vanc.GetDID(), 0x61);
    EXPECT_EQ(vanc.GetLocationLineNumber(), 15);
    EXPECT_EQ(VLK4PayloadOf(vanc), payload);
    EXPECT_EQ(vanc.GetAncillaryDataType(), VLK4_AncillaryDataType_Cea608_Vanc);
    uint8_t field = 0;
    uint8_t line = 0;
    vanc.GetLine(field, line);
    EXPECT_EQ(line, 12);

    VLK4AncillaryData_Cea608_Vanc source;
    source.SetLine(1, 7);
    source.SetCEA608Bytes(0x10, 0x20);
    VLK4AncillaryData_Cea608_Vanc copy(&source);
    copy.GetLine(field, line);
    EXPECT_EQ(field, 1);
    EXPECT_EQ(line, 7);
    copy.Clear();
    copy.GetLine(field, line);
    EXPECT_EQ(line, 12);
    uint8_t first = 0;
    uint8_t second = 0;
    bool valid = false;
    copy.GetCEA608Bytes(first, second, valid);
    EXPECT_EQ(first, 0x80);
    EXPECT_EQ(copy.GetDID(), 0x61);
}

} // namespace
