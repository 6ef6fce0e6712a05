/*
 * Checks five digital ancillary packet kinds that hold typed fields behind a short payload of
 * fixed length. Three of them work both ways: setters change the fields, GeneratePayloadData packs
 * them with identifiers and checksum, and ParsePayloadData unpacks received bytes. The two frame
 * status kinds can be parsed but not generated. A payload of another length fails to parse, and
 * the getters then give default values. The factory chooses among the kinds by DID, SID, length
 * and coding.
 */
#include "vlk4/ancillarydata/ancillarydata_framestatusinfo524D.h"
#include "vlk4/ancillarydata/ancillarydata_framestatusinfo5251.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2016-3.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2051.h"
#include "vlk4/ancillarydata/ancillarydata_smpte352.h"
#include "vlk4/ancillarydata/ancillarydatafactory.h"

#include "tests/vlk4/ancillarydata/VLK4AncillaryPayload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

struct Bars
{
    bool topFlag = false;
    uint16_t top = 0;
    bool bottomFlag = false;
    uint16_t bottom = 0;
    bool leftFlag = false;
    uint16_t left = 0;
    bool rightFlag = false;
    uint16_t right = 0;
};

// Collects the eight outputs of GetBarData, a flag and a position for each side, so that tests can
// compare them by name.
Bars BarsOf(const VLK4AncillaryData_Smpte2016_3& afd)
{
    Bars b;
    afd.GetBarData(b.topFlag, b.top, b.bottomFlag, b.bottom, b.leftFlag, b.left, b.rightFlag, b.right);
    return b;
}

TEST(VLK4AncillaryDataAFDTest, DefaultPacketGeneratesNoBars)
{
    VLK4AncillaryData_Smpte2016_3 afd;
    EXPECT_EQ(afd.GetAncillaryDataType(), VLK4_AncillaryDataType_Smpte2016_3);
    ASSERT_EQ(afd.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(afd.GetDID(), 0x41);
    EXPECT_EQ(afd.GetSID(), 0x05);
    // 0x04 is coded frame 1 in bit 2, with code 0 in the bits above it. The bar words keep their
    // two top bits set even when no bar is flagged, so a position of 0 is sent as 0xC0 0x00.
    EXPECT_EQ(VLK4PayloadOf(afd), (Bytes{0x04, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x00}));
    // 0x41 + 0x05 + 8 + 0x04 + 0xC0 + 0xC0 = 466, mod 256 = 0xD2.
    EXPECT_EQ(afd.GetChecksum(), 0xD2);
    EXPECT_TRUE(afd.ChecksumOK());
}

TEST(VLK4AncillaryDataAFDTest, CodeAndBarsFillTheirBytes)
{
    VLK4AncillaryData_Smpte2016_3 afd;
    afd.SetAFDData(1, 8);
    // The payload has room for one pair of bars, and top and bottom win when both pairs are
    // flagged: byte 3 becomes 0xC0 and both words carry 140. In byte 0, code 8 shifted up by three
    // gives 0x40, and the frame bit makes it 0x44.
    afd.SetBarData(true, 140, true, 140, true, 7, true, 7);
    ASSERT_EQ(afd.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(VLK4PayloadOf(afd), (Bytes{0x44, 0x00, 0x00, 0xC0, 0xC0, 0x8C, 0xC0, 0x8C}));

    afd.SetAFDData(0, 15);
    // One flag is enough to send its pair: left alone puts 0x30 in byte 3. The words are the
    // positions with 0xC000 added, so 0x1234 becomes 0xD2 0x34.
    afd.SetBarData(false, 0, false, 0, true, 0x1234, false, 0x3FFF);
    afd.GeneratePayloadData();
    EXPECT_EQ(VLK4PayloadOf(afd), (Bytes{0x78, 0x00, 0x00, 0x30, 0xD2, 0x34, 0xFF, 0xFF}));
}

TEST(VLK4AncillaryDataAFDTest, ParsingTakesTopAndBottomBeforeLeftAndRight)
{
    const struct
    {
        Bytes payload;
        uint32_t codedFrame;
        uint32_t code;
        bool topBottom;
        bool leftRight;
        uint16_t first;
        uint16_t second;
    } cases[] = {
        {{0x44, 0, 0, 0xF0, 0xC0, 0x8C, 0xC1, 0x02}, 1, 8, true, false, 140, 258},
        {{0x78, 0, 0, 0x10, 0xFF, 0xFF, 0xC0, 0x01}, 0, 15, false, true, 0x3FFF, 1},
        {{0x04, 0, 0, 0x40, 0x00, 0x05, 0x00, 0x06}, 1, 0, true, false, 5, 6},
        {{0x04, 0, 0, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF}, 1, 0, false, false, 0, 0},
    };
    // Either flag of a pair turns on both of its bars, as 0x10 and 0x40 show, and 0xF0 yields top
    // and bottom alone. Words are cut to 14 bits, so 0xC1 0x02 reads as 258. The low half of byte
    // 3 is ignored, so 0x0F gives no bars and zero positions.
    for (const auto& c : cases)
    {
        VLK4AncillaryData_Smpte2016_3 afd;
        afd.SetPayloadData(c.payload.data(), 8);
        ASSERT_EQ(afd.ParsePayloadData(), EKV_STATUS_SUCCESS);
        EXPECT_TRUE(afd.GotValidReceiveData());
        VLK4AncillaryData_SMPTE2016_AFDCodedFrame frame = 9;
        VLK4AncillaryData_SMPTE2016_AFDCode code = 9;
        afd.GetAFDData(frame, code);
        EXPECT_EQ(frame, c.codedFrame);
        EXPECT_EQ(code, c.code);
        const Bars b = BarsOf(afd);
        EXPECT_EQ(b.topFlag, c.topBottom);
        EXPECT_EQ(b.bottomFlag, c.topBottom);
        EXPECT_EQ(b.leftFlag, c.leftRight);
        EXPECT_EQ(b.rightFlag, c.leftRight);
        EXPECT_EQ(b.top, c.topBottom ? c.first : 0);
        EXPECT_EQ(b.bottom, c.topBottom ? c.second : 0);
        EXPECT_EQ(b.left, c.leftRight ? c.first : 0);
        EXPECT_EQ(b.right, c.leftRight ? c.second : 0);
    }
}

TEST(VLK4AncillaryDataAFDTest, SettersClampAndShortPayloadsResetTheFields)
{
    VLK4AncillaryData_Smpte2016_3 afd;
    // Positions have 14 bits and larger values stop at the limit: 0x4000 becomes 0x3FFF, where
    // cutting bits would give 0. A position is stored even when its flag is false.
    afd.SetBarData(true, 0x4000, true, 0xFFFF, false, 0x3FFF, false, 0);
    Bars b = BarsOf(afd);
    EXPECT_EQ(b.top, 0x3FFF);
    EXPECT_EQ(b.bottom, 0x3FFF);
    EXPECT_EQ(b.left, 0x3FFF);
    // Code 20 falls back to the default 0 instead of stopping at 15, and coded frame 5 becomes the
    // default 1.
    afd.SetAFDData(5, 20);
    VLK4AncillaryData_SMPTE2016_AFDCodedFrame frame = 0;
    VLK4AncillaryData_SMPTE2016_AFDCode code = 9;
    afd.GetAFDData(frame, code);
    EXPECT_EQ(frame, 1u);
    EXPECT_EQ(code, 0u);

    // Values other than the defaults go in first, so that the reset after the failed parse can be
    // seen.
    afd.SetAFDData(0, 3);
    const Bytes seven(7, 0xFF);
    afd.SetPayloadData(seven.data(), 7);
    EXPECT_EQ(afd.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_FALSE(afd.GotValidReceiveData());
    afd.GetAFDData(frame, code);
    EXPECT_EQ(frame, 1u);
    EXPECT_EQ(code, 0u);
    b = BarsOf(afd);
    EXPECT_FALSE(b.topFlag);
    EXPECT_EQ(b.top, 0);
}

TEST(VLK4AncillaryDataFrameIDTest, SecondFrameSetsBit0)
{
    VLK4AncillaryData_Smpte2051 frameID;
    EXPECT_EQ(frameID.GetFrameID(), 1u);
    EXPECT_EQ(frameID.GetAncillaryDataType(), VLK4_AncillaryDataType_Smpte2051);
    const struct
    {
        uint32_t id;
        uint8_t byte;
    } cases[] = {{1, 0}, {2, 1}, {0, 0}, {3, 0}};
    // Of these IDs only 2 sets the bit; 0 and 3 are accepted and generate the same byte as 1.
    for (const auto& c : cases)
    {
        frameID.SetFrameID(c.id);
        ASSERT_EQ(frameID.GeneratePayloadData(), EKV_STATUS_SUCCESS);
        EXPECT_EQ(VLK4PayloadOf(frameID), Bytes{c.byte}) << c.id;
        EXPECT_EQ(frameID.GetDID(), 0x46);
        EXPECT_EQ(frameID.GetSID(), 0x01);
        EXPECT_TRUE(frameID.ChecksumOK());
    }
    // 0x46 + 0x01 + 1 + 0 = 0x48.
    EXPECT_EQ(frameID.GetChecksum(), 0x48);

    VLK4AncillaryData_Smpte2051 received;
    // Reading looks at bit 0 alone, so 0xFF means frame 2 despite its other bits.
    const Bytes odd = {0xFF};
    received.SetPayloadData(odd.data(), 1);
    ASSERT_EQ(received.ParsePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(received.GetFrameID(), 2u);
    // With its memory released the packet has no byte to parse, and the failure takes the ID from
    // 2 back to 1.
    received.FreeDataMemory();
    EXPECT_EQ(received.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_EQ(received.GetFrameID(), 1u);
}

TEST(VLK4AncillaryDataPayloadIDTest, DefaultPacketGeneratesTheDefaultIdentifier)
{
    VLK4AncillaryData_Smpte352 id;
    EXPECT_EQ(id.GetAncillaryDataType(), VLK4_AncillaryDataType_Smpte352);
    ASSERT_EQ(id.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(id.GetDID(), 0x41);
    EXPECT_EQ(id.GetSID(), 0x01);
    EXPECT_EQ(VLK4PayloadOf(id), (Bytes{0x85, 0x06, 0x80, 0x01}));
    EXPECT_TRUE(id.ChecksumOK());
}

TEST(VLK4AncillaryDataPayloadIDTest, FieldsAreMaskedToTheirBits)
{
    VLK4AncillaryData_Smpte352 id;
    // Values too wide for their field lose the upper bits: 0x189 is stored as 0x89, frame rate
    // 0x1B as 0xB, sampling 0x22 as 2 and bit depth 6 as 2. Byte 1 is then 0xC0 for the two
    // progressive flags plus 0x0B, and byte 3 is channel 3 shifted up by six plus 2, which is
    // 0xC2.
    id.SetVideoPayloadID(static_cast<VLK4AncillaryData_Smpte352_PayloadID>(0x189));
    id.SetVideoTransportProgressive(true);
    id.SetVideoContentProgressive(true);
    id.SetVideoFrameRate(0x1B);
    id.SetVideoAspectRatio(0);
    id.SetH2kFlag(1);
    id.SetVideoSampling(0x22);
    id.SetChannelID(3);
    id.SetVideoBitDepth(6);
    ASSERT_EQ(id.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(VLK4PayloadOf(id), (Bytes{0x89, 0xCB, 0x42, 0xC2}));

    VLK4AncillaryData_Smpte352 received;
    // Aspect ratio and H2k flag are bits 7 and 6 of byte 2, so 0xC2 reads as 1, 1 and sampling 2.
    // 0x83 splits into channel 2 and bit depth 3.
    const Bytes payload = {0x89, 0xCB, 0xC2, 0x83};
    received.SetPayloadData(payload.data(), 4);
    ASSERT_EQ(received.ParsePayloadData(), EKV_STATUS_SUCCESS);
    uint8_t byte = 0;
    received.GetVideoPayloadID(byte);
    EXPECT_EQ(byte, 0x89);
    VLK4AncillaryData_Smpte352_PayloadID value{};
    received.GetVideoPayloadID(value);
    EXPECT_EQ(static_cast<uint32_t>(value), 0x89u);
    EXPECT_TRUE(received.GetVideoTransportProgressive());
    EXPECT_TRUE(received.GetVideoContentProgressive());
    EXPECT_EQ(received.GetVideoFrameRate(), 0xBu);
    EXPECT_EQ(received.GetVideoAspectRatio(), 1u);
    EXPECT_EQ(received.GetH2kFlag(), 1u);
    EXPECT_EQ(received.GetVideoSampling(), 2u);
    EXPECT_EQ(received.GetChannelID(), 2);
    EXPECT_EQ(received.GetVideoBitDepth(), 3u);
}

TEST(VLK4AncillaryDataPayloadIDTest, OutOfRangeSettersChangeNothing)
{
    VLK4AncillaryData_Smpte352 id;
    id.SetChannelID(2);
    // These three setters reject a value that does not fit, unlike the masking ones above, and the
    // old value stays. A failed parse does reset, so the channel ends at 0.
    EXPECT_EQ(id.SetChannelID(4), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(id.GetChannelID(), 2);
    EXPECT_EQ(id.SetH2kFlag(2), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(id.GetH2kFlag(), 0u);
    EXPECT_EQ(id.SetVideoAspectRatio(2), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(id.GetVideoAspectRatio(), 1u);

    const Bytes three = {1, 2, 3};
    id.SetPayloadData(three.data(), 3);
    EXPECT_EQ(id.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_EQ(id.GetChannelID(), 0);
}

TEST(VLK4AncillaryDataFrameStatusTest, StatusFlagsComeFromTheirBits)
{
    const struct
    {
        uint8_t byte10;
        bool flag;
    } cases524D[] = {{0x00, false}, {0x01, true}, {0x02, true}, {0xFC, false}};
    for (const auto& c : cases524D)
    {
        VLK4AncillaryData_FrameStatusInfo524D status;
        // The other ten bytes are 0xFF, so reading the wrong one would turn the 0x00 and 0xFC
        // cases true. Either of the two low bits of byte 10 sets the flag.
        Bytes payload(11, 0xFF);
        payload[10] = c.byte10;
        status.SetPayloadData(payload.data(), 11);
        ASSERT_EQ(status.ParsePayloadData(), EKV_STATUS_SUCCESS);
        EXPECT_EQ(status.GetFrameStatusFlag(), c.flag) << unsigned(c.byte10);
    }

    const struct
    {
        uint8_t byte0;
        bool first;
        bool second;
    } cases5251[] = {{0xA0, true, false}, {0x40, false, true}, {0x20, true, true}, {0xE0, false, false}};
    // The second flag is true where bit 7 is clear, as in 0x40 and 0x20. The first is true where
    // bits 6 and 5 read 01, as in 0xA0 and 0x20.
    for (const auto& c : cases5251)
    {
        VLK4AncillaryData_FrameStatusInfo5251 status;
        Bytes payload(8, 0);
        payload[0] = c.byte0;
        status.SetPayloadData(payload.data(), 8);
        ASSERT_EQ(status.ParsePayloadData(), EKV_STATUS_SUCCESS);
        EXPECT_EQ(status.GetFirstStatusFlag(), c.first) << unsigned(c.byte0);
        EXPECT_EQ(status.GetSecondStatusFlag(), c.second) << unsigned(c.byte0);
    }
}

TEST(VLK4AncillaryDataFrameStatusTest, OnlyExactLengthsParseAndNothingGenerates)
{
    VLK4AncillaryData_FrameStatusInfo524D status524D;
    EXPECT_FALSE(status524D.GetFrameStatusFlag());
    // Byte 10 is 0x03 and would set the flag if it were read, so the false below shows that twelve
    // bytes are refused and not cut to eleven.
    Bytes payload(12, 0x03);
    status524D.SetPayloadData(payload.data(), 12);
    EXPECT_EQ(status524D.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_FALSE(status524D.GetFrameStatusFlag());
    EXPECT_EQ(status524D.GeneratePayloadData(), EKV_STATUS_FAILED);
    EXPECT_EQ(VLK4PayloadOf(status524D), payload);

    VLK4AncillaryData_FrameStatusInfo5251 status5251;
    EXPECT_FALSE(status5251.GetFirstStatusFlag());
    EXPECT_TRUE(status5251.GetSecondStatusFlag());
    status5251.SetPayloadData(payload.data(), 7);
    EXPECT_EQ(status5251.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_EQ(status5251.GeneratePayloadData(), EKV_STATUS_FAILED);
    EXPECT_EQ(status5251.GetDC(), 7u);
}

TEST(VLK4AncillaryDataSmpteTest, EachKindRecognisesOnlyItsDigitalPacket)
{
    const struct
    {
        uint8_t did;
        uint8_t sid;
        uint32_t count;
        VLK4AncillaryDataType type;
    } cases[] = {
        {0x41, 0x05, 8, VLK4_AncillaryDataType_Smpte2016_3},
        {0x41, 0x05, 9, VLK4_AncillaryDataType_Unknown},
        {0x46, 0x01, 1, VLK4_AncillaryDataType_Smpte2051},
        {0x46, 0x01, 2, VLK4_AncillaryDataType_Unknown},
        {0x41, 0x01, 4, VLK4_AncillaryDataType_Smpte352},
        {0x41, 0x01, 3, VLK4_AncillaryDataType_Unknown},
        {0x52, 0x4D, 11, VLK4_AncillaryDataType_FrameStatusInfo524D},
        {0x52, 0x4D, 12, VLK4_AncillaryDataType_Unknown},
        {0x52, 0x51, 8, VLK4_AncillaryDataType_FrameStatusInfo5251},
        {0x52, 0x51, 11, VLK4_AncillaryDataType_Unknown},
    };
    // The DID alone does not decide: 0x41 and 0x52 are each shared by two kinds that the SID tells
    // apart. One byte too many or too few makes the type unknown.
    VLK4AncillaryDataFactory factory;
    for (const auto& c : cases)
    {
        VLK4AncillaryData packet;
        packet.SetDID(c.did);
        packet.SetSID(c.sid);
        const Bytes payload(c.count, 0);
        packet.SetPayloadData(payload.data(), c.count);
        EXPECT_EQ(factory.GuessAncillaryDataType(&packet), c.type)
            << std::hex << unsigned(c.did) << " " << unsigned(c.sid) << " " << std::dec << c.count;
        // The same packet marked as analog is no longer recognised, even with matching identifiers
        // and length.
        packet.SetDataCoding(VLK4_AncillaryDataCoding_Analog);
        EXPECT_EQ(factory.GuessAncillaryDataType(&packet), VLK4_AncillaryDataType_Unknown);
    }
}

} // namespace
