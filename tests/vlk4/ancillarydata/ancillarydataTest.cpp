/*
 * Exercises an ancillary data packet through its setters and getters, its transmit and receive
 * forms, copying, cloning and debug text. On the wire a piece is three header bytes, DID, SID, a
 * count byte, up to 255 payload bytes and a checksum, so it costs seven bytes beyond its payload.
 * A digital packet goes out as one piece with a computed checksum, an analog one as however many
 * pieces its payload needs, with the stored checksum. Output buffers start filled with 0xEE, which
 * shows whether a refused call touched them.
 */
#include "vlk4/ancillarydata/ancillarydata.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2016-3.h"

#include "tests/vlk4/ancillarydata/VLK4AncillaryPayload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

VLK4AncillaryDataLocation Location(VLK4AncillaryDataLink link, VLK4AncillaryDataVideoStream stream,
                                   VLK4AncillaryDataSpace space, uint16_t line)
{
    VLK4AncillaryDataLocation location;
    location.link = link;
    location.stream = stream;
    location.space = space;
    location.lineNumber = line;
    return location;
}

// Returns exactly the bytes the packet reports as written. The buffer is cut to that length, so
// comparing the result with an expected vector checks the size as well as the contents.
Bytes Transmit(const VLK4AncillaryData& packet, uint32_t room = 1024)
{
    Bytes out(room, 0xEE);
    uint32_t written = 0;
    EXPECT_EQ(packet.GenerateTransmitData(out.data(), room, written), EKV_STATUS_SUCCESS);
    out.resize(written);
    return out;
}

TEST(VLK4AncillaryDataTest, DefaultPacketIsEmptyDigitalAtLineZeroOfLinkAStreamY)
{
    const VLK4AncillaryData packet;
    EXPECT_EQ(packet.GetDID(), 0);
    EXPECT_EQ(packet.GetSID(), 0);
    EXPECT_EQ(packet.GetDC(), 0u);
    EXPECT_EQ(packet.GetChecksum(), 0);
    EXPECT_EQ(packet.GetDataCoding(), VLK4_AncillaryDataCoding_Digital);
    EXPECT_EQ(packet.GetLocationVideoLink(), VLK4_AncillaryDataLink_A);
    EXPECT_EQ(packet.GetLocationVideoStream(), VLK4_AncillaryDataVideoStream_Y);
    EXPECT_EQ(packet.GetLocationVideoSpace(), VLK4_AncillaryDataSpace_VANC);
    EXPECT_EQ(packet.GetLocationLineNumber(), 0);
    EXPECT_EQ(packet.GetAncillaryDataType(), VLK4_AncillaryDataType_Unknown);
    EXPECT_FALSE(packet.GotValidReceiveData());
}

TEST(VLK4AncillaryDataTest, DigitalPacketTravelsAsFifteenBytesAndReadsBack)
{
    VLK4AncillaryData packet;
    const Bytes payload = {1, 2, 3, 4, 5, 6, 7, 8};
    packet.SetDID(0x41);
    packet.SetSID(0x05);
    ASSERT_EQ(packet.SetPayloadData(payload.data(), 8), EKV_STATUS_SUCCESS);
    // 0x41 + 0x05 + 8 + (1 + ... + 8) = 114 = 0x72.
    const Bytes expected = {0xFF, 0xA0, 0x00, 0x41, 0x05, 0x08, 1, 2, 3, 4, 5, 6, 7, 8, 0x72};
    // No checksum was set on the packet, so the 0x72 at the end is worked out during the transmit
    // rather than taken from the stored value.
    EXPECT_EQ(Transmit(packet), expected);

    VLK4AncillaryData received;
    uint32_t consumed = 0;
    // Stream, space and line differ from the header's Y, VANC and 0, so the checks below show
    // which source each part came from.
    const VLK4AncillaryDataLocation fallback =
        Location(VLK4_AncillaryDataLink_B, VLK4_AncillaryDataVideoStream_C, VLK4_AncillaryDataSpace_HANC, 77);
    ASSERT_EQ(received.InitWithReceivedData(expected.data(), 15, fallback, consumed), EKV_STATUS_SUCCESS);
    EXPECT_EQ(consumed, 15u);
    EXPECT_EQ(received.GetDID(), 0x41);
    EXPECT_EQ(received.GetSID(), 0x05);
    EXPECT_EQ(VLK4PayloadOf(received), payload);
    EXPECT_EQ(received.GetChecksum(), 0x72);
    EXPECT_TRUE(received.ChecksumOK());
    EXPECT_EQ(received.GetDataCoding(), VLK4_AncillaryDataCoding_Digital);
    // The header carries stream, space and line; the link always comes from the default location.
    EXPECT_EQ(received.GetLocationVideoLink(), VLK4_AncillaryDataLink_B);
    EXPECT_EQ(received.GetLocationVideoStream(), VLK4_AncillaryDataVideoStream_Y);
    EXPECT_EQ(received.GetLocationVideoSpace(), VLK4_AncillaryDataSpace_VANC);
    EXPECT_EQ(received.GetLocationLineNumber(), 0);
}

TEST(VLK4AncillaryDataTest, HeaderWithoutLocationTakesTheDefaultLocationAndKeepsTheCoding)
{
    const Bytes buffer = {0xFF, 0x4F, 0x7F, 0x10, 0x20, 0x01, 0xAA, 0x00};
    VLK4AncillaryData received;
    received.SetDataCoding(VLK4_AncillaryDataCoding_Analog);
    uint32_t consumed = 0;
    const VLK4AncillaryDataLocation fallback = Location(
        VLK4_AncillaryDataLink_B, VLK4_AncillaryDataVideoStream_C, VLK4_AncillaryDataSpace_HANC, 300);
    ASSERT_EQ(received.InitWithReceivedData(buffer.data(), 8, fallback, consumed), EKV_STATUS_SUCCESS);
    EXPECT_EQ(consumed, 8u);
    EXPECT_EQ(received.GetDataCoding(), VLK4_AncillaryDataCoding_Analog);
    EXPECT_EQ(received.GetLocationVideoStream(), VLK4_AncillaryDataVideoStream_C);
    EXPECT_EQ(received.GetLocationVideoSpace(), VLK4_AncillaryDataSpace_HANC);
    EXPECT_EQ(received.GetLocationLineNumber(), 300);
}

TEST(VLK4AncillaryDataTest, HeaderBytesCarryStreamSpaceCodingAndElevenLineBits)
{
    struct Case
    {
        VLK4AncillaryDataVideoStream stream;
        VLK4AncillaryDataSpace space;
        VLK4AncillaryDataCoding coding;
        uint16_t line;
        uint8_t byte2;
        uint8_t byte3;
    };
    const Case cases[] = {
        {VLK4_AncillaryDataVideoStream_C, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataCoding_Digital, 284,
         0x82, 0x1C},
        {VLK4_AncillaryDataVideoStream_C, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataCoding_Digital,
         2047, 0x8F, 0x7F},
        {VLK4_AncillaryDataVideoStream_Y, VLK4_AncillaryDataSpace_HANC, VLK4_AncillaryDataCoding_Digital, 9,
         0xB0, 0x09},
        {VLK4_AncillaryDataVideoStream_Y, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataCoding_Analog, 21,
         0xE0, 0x15},
        // Only 11 bits of the line are carried.
        {VLK4_AncillaryDataVideoStream_C, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataCoding_Digital,
         2048, 0x80, 0x00},
    };
    for (const Case& c : cases)
    {
        VLK4AncillaryData packet;
        packet.SetDataLocation(VLK4_AncillaryDataLink_A, c.stream, c.space, c.line);
        packet.SetDataCoding(c.coding);
        EXPECT_EQ(packet.GetHeaderByte1(), 0xFF);
        EXPECT_EQ(packet.GetHeaderByte2(), c.byte2) << "line " << c.line;
        EXPECT_EQ(packet.GetHeaderByte3(), c.byte3) << "line " << c.line;
    }
}

// An analog payload is split into pieces of at most 255 bytes, with seven more for each: 720 is
// 255 + 255 + 210, so the size is 720 + 3 * 7 = 741. An empty analog packet has no piece and size
// 0, while an empty digital one still needs its seven bytes. Digital is a single piece, so 300
// bytes count as 255 and give 262.
TEST(VLK4AncillaryDataTest, RawPacketSizeCountsEveryAnalogPiece)
{
    struct Case
    {
        VLK4AncillaryDataCoding coding;
        uint32_t count;
        uint32_t size;
    };
    const Case cases[] = {
        {VLK4_AncillaryDataCoding_Analog, 720, 741},  {VLK4_AncillaryDataCoding_Analog, 255, 262},
        {VLK4_AncillaryDataCoding_Analog, 510, 524},  {VLK4_AncillaryDataCoding_Analog, 0, 0},
        {VLK4_AncillaryDataCoding_Analog, 1, 8},      {VLK4_AncillaryDataCoding_Digital, 0, 7},
        {VLK4_AncillaryDataCoding_Digital, 255, 262}, {VLK4_AncillaryDataCoding_Digital, 300, 262},
    };
    for (const Case& c : cases)
    {
        VLK4AncillaryData packet;
        packet.SetDataCoding(c.coding);
        // SetPayloadData refuses a zero count, so the empty cases leave the packet as created.
        if (c.count > 0)
        {
            const Bytes payload(c.count, 0x40);
            packet.SetPayloadData(payload.data(), c.count);
        }
        uint32_t size = 99;
        EXPECT_EQ(packet.GetRawPacketSize(size), EKV_STATUS_SUCCESS);
        EXPECT_EQ(size, c.size) << "coding " << c.coding << ", " << c.count << " bytes";
    }
}

TEST(VLK4AncillaryDataTest, AnalogLineTravelsInPiecesWithTheStoredChecksum)
{
    VLK4AncillaryData packet;
    packet.SetDataCoding(VLK4_AncillaryDataCoding_Analog);
    packet.SetDataLocation(VLK4_AncillaryDataLink_A, VLK4_AncillaryDataVideoStream_Y,
                           VLK4_AncillaryDataSpace_VANC, 21);
    Bytes samples(720);
    // The values wrap after 255, so the second piece starts with 255 and the third with 254; a
    // piece that began again at the first sample would be noticed.
    std::iota(samples.begin(), samples.end(), uint8_t{0});
    packet.SetPayloadData(samples.data(), 720);
    packet.SetChecksum(0x5A);
    const Bytes out = Transmit(packet);
    ASSERT_EQ(out.size(), 741u);
    // A full piece is 6 + 255 + 1 = 262 bytes, which puts the third at 524; its 210 samples and
    // seven other bytes end the data at 741.
    const uint32_t starts[] = {0, 262, 524};
    const uint8_t counts[] = {255, 255, 210};
    uint32_t sample = 0;
    for (int piece = 0; piece < 3; ++piece)
    {
        const uint32_t at = starts[piece];
        EXPECT_EQ(out[at + 0], 0xFF);
        EXPECT_EQ(out[at + 1], 0xE0);
        EXPECT_EQ(out[at + 2], 21);
        EXPECT_EQ(out[at + 5], counts[piece]);
        for (uint32_t i = 0; i < counts[piece]; ++i, ++sample)
        {
            ASSERT_EQ(out[at + 6 + i], static_cast<uint8_t>(sample));
        }
        // Unlike digital, each analog piece ends with the value given to SetChecksum, not with a
        // sum of its own bytes.
        EXPECT_EQ(out[at + 6 + counts[piece]], 0x5A);
    }
}

TEST(VLK4AncillaryDataTest, EmptyPacketsWriteAHeaderWhenDigitalAndNothingWhenAnalog)
{
    VLK4AncillaryData digital;
    digital.SetDID(0x12);
    digital.SetSID(0x34);
    // 0x12 + 0x34 = 0x46.
    EXPECT_EQ(Transmit(digital), (Bytes{0xFF, 0xA0, 0x00, 0x12, 0x34, 0x00, 0x46}));

    VLK4AncillaryData analog;
    analog.SetDataCoding(VLK4_AncillaryDataCoding_Analog);
    Bytes out(64, 0xEE);
    // The nonzero start proves that the failing call resets the count. The failure agrees with the
    // raw size of 0 for an empty analog packet.
    uint32_t written = 5;
    EXPECT_EQ(analog.GenerateTransmitData(out.data(), 64, written), EKV_STATUS_FAILED);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(out, Bytes(64, 0xEE));
}

TEST(VLK4AncillaryDataTest, TransmitBufferTooSmallWritesNothing)
{
    VLK4AncillaryData packet;
    const Bytes payload(8, 1);
    packet.SetPayloadData(payload.data(), 8);
    // Eight payload bytes need 8 + 7 = 15, so 14 is one short. The size has to be checked before
    // the first byte is written, or part of the fill would be overwritten.
    Bytes out(14, 0xEE);
    uint32_t written = 5;
    EXPECT_EQ(packet.GenerateTransmitData(out.data(), 14, written), EKV_STATUS_FAILED);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(out, Bytes(14, 0xEE));
}

TEST(VLK4AncillaryDataTest, LongDigitalPayloadCarriesItsFirst255BytesWithAChecksumOverThem)
{
    VLK4AncillaryData packet;
    packet.SetDID(0x41);
    packet.SetSID(0x05);
    const Bytes payload(300, 0x01);
    packet.SetPayloadData(payload.data(), 300);
    packet.SetChecksum(packet.Calculate8BitChecksum());
    // 0x41 + 0x05 + 0xFF (the count carried) + 255 x 0x01 = 580, mod 256 = 0x44.
    EXPECT_EQ(packet.Calculate8BitChecksum(), 0x44);
    EXPECT_TRUE(packet.ChecksumOK());

    const Bytes out = Transmit(packet);
    ASSERT_EQ(out.size(), 262u);
    EXPECT_EQ(out[5], 0xFF);
    EXPECT_EQ(out[261], 0x44);

    VLK4AncillaryData received;
    uint32_t consumed = 0;
    ASSERT_EQ(received.InitWithReceivedData(out.data(), 262, VLK4AncillaryDataLocation(), consumed),
              EKV_STATUS_SUCCESS);
    EXPECT_EQ(consumed, 262u);
    // The 45 bytes past the limit do not travel, and the receiver cannot tell: the count and
    // checksum it gets agree with each other.
    EXPECT_EQ(received.GetDC(), 255u);
    EXPECT_TRUE(received.ChecksumOK());
}

TEST(VLK4AncillaryDataTest, MalformedReceivedBuffersAreRefusedWithoutReadingPastThem)
{
    struct Case
    {
        Bytes buffer;
        EKVStatus status;
        uint32_t consumed;
    };
    // Even an empty packet takes seven bytes, so six are too few. A count of 2 needs 9 bytes and
    // has 8, and 0xFF needs 262 and has 12. These short buffers are reported as wholly consumed.
    // The last case has a correct sum, 0x41 + 0x05 = 0x46, and fails on its first byte alone, with
    // nothing consumed.
    const Case cases[] = {
        {{0xFF, 0xA0, 0x00, 0x41, 0x05, 0x00}, EKV_STATUS_OUT_OF_RANGE, 6},
        {{0xFF, 0xA0, 0x00, 0x41, 0x05, 0x02, 0x01, 0x02}, EKV_STATUS_OUT_OF_RANGE, 8},
        {{0xFF, 0xA0, 0x00, 0x41, 0x05, 0xFF, 0, 0, 0, 0, 0, 0}, EKV_STATUS_OUT_OF_RANGE, 12},
        {{0xFE, 0xA0, 0x00, 0x41, 0x05, 0x00, 0x46}, EKV_STATUS_BAD_PARAMETER, 0},
    };
    for (const Case& c : cases)
    {
        // A heap copy of exactly the buffer's size, so that a read past it is caught.
        const auto size = static_cast<uint32_t>(c.buffer.size());
        std::unique_ptr<uint8_t[]> exact(new uint8_t[size]);
        std::copy(c.buffer.begin(), c.buffer.end(), exact.get());
        VLK4AncillaryData received;
        // A marker: a refused buffer must leave the packet's earlier DID in place.
        received.SetDID(0x99);
        uint32_t consumed = 1234;
        EXPECT_EQ(received.InitWithReceivedData(exact.get(), size, VLK4AncillaryDataLocation(), consumed),
                  c.status);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(received.GetDID(), 0x99);
    }
    VLK4AncillaryData received;
    uint32_t consumed = 1234;
    EXPECT_EQ(received.InitWithReceivedData(nullptr, 10, VLK4AncillaryDataLocation(), consumed),
              EKV_STATUS_MISSING);
    EXPECT_EQ(consumed, 0u);
}

TEST(VLK4AncillaryDataTest, SettersOutOfRangeChangeNothing)
{
    VLK4AncillaryData packet;
    // None of these values is a default, so a setter that fell back to the default on bad input
    // would be caught too.
    packet.SetDataLocation(VLK4_AncillaryDataLink_B, VLK4_AncillaryDataVideoStream_C,
                           VLK4_AncillaryDataSpace_HANC, 5);
    packet.SetDataCoding(VLK4_AncillaryDataCoding_Analog);
    EXPECT_EQ(packet.SetLocationVideoLink(static_cast<VLK4AncillaryDataLink>(2)), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(packet.SetLocationVideoStream(static_cast<VLK4AncillaryDataVideoStream>(2)),
              EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(packet.SetLocationVideoSpace(static_cast<VLK4AncillaryDataSpace>(2)), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(packet.SetDataCoding(static_cast<VLK4AncillaryDataCoding>(2)), EKV_STATUS_OUT_OF_RANGE);
    VLK4AncillaryDataLocation location;
    packet.GetDataLocation(location);
    EXPECT_EQ(location.link, VLK4_AncillaryDataLink_B);
    EXPECT_EQ(location.stream, VLK4_AncillaryDataVideoStream_C);
    EXPECT_EQ(location.space, VLK4_AncillaryDataSpace_HANC);
    EXPECT_EQ(location.lineNumber, 5);
    EXPECT_EQ(packet.GetDataCoding(), VLK4_AncillaryDataCoding_Analog);
}

TEST(VLK4AncillaryDataTest, PayloadCallsRefuseMissingAndOversizedArguments)
{
    VLK4AncillaryData packet;
    const Bytes bytes = {1, 2, 3};
    EXPECT_EQ(packet.SetPayloadData(nullptr, 3), EKV_STATUS_MISSING);
    EXPECT_EQ(packet.SetPayloadData(bytes.data(), 0), EKV_STATUS_MISSING);
    EXPECT_EQ(packet.AppendPayloadData(nullptr, 3), EKV_STATUS_MISSING);
    EXPECT_EQ(packet.AppendPayload(nullptr), EKV_STATUS_MISSING);
    EXPECT_EQ(packet.AllocDataMemory(0), EKV_STATUS_FAILED);
    // From here the packet holds three bytes, so asking for four is out of range rather than a
    // partial copy.
    ASSERT_EQ(packet.SetPayloadData(bytes.data(), 3), EKV_STATUS_SUCCESS);
    uint8_t out[4] = {};
    EXPECT_EQ(packet.GetPayloadData(out, 4), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(packet.GetPayloadData(nullptr, 1), EKV_STATUS_MISSING);

    // Both appends add to the end: 1 2 3, then the first two bytes again, then 9 8 from the other
    // packet.
    ASSERT_EQ(packet.AppendPayloadData(bytes.data(), 2), EKV_STATUS_SUCCESS);
    VLK4AncillaryData other;
    const Bytes more = {9, 8};
    other.SetPayloadData(more.data(), 2);
    ASSERT_EQ(packet.AppendPayload(&other), EKV_STATUS_SUCCESS);
    EXPECT_EQ(VLK4PayloadOf(packet), (Bytes{1, 2, 3, 1, 2, 9, 8}));
    EXPECT_EQ(packet.FreeDataMemory(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(packet.GetDC(), 0u);
}

TEST(VLK4AncillaryDataTest, CopiesNeverSharePayloads)
{
    VLK4AncillaryData source;
    source.SetDID(0x61);
    source.SetSID(0x01);
    source.SetChecksum(0x33);
    source.SetDataLocation(VLK4_AncillaryDataLink_B, VLK4_AncillaryDataVideoStream_C,
                           VLK4_AncillaryDataSpace_HANC, 12);
    const Bytes payload = {5, 6, 7};
    source.SetPayloadData(payload.data(), 3);

    VLK4AncillaryData copy;
    copy = source;
    const Bytes other = {1};
    // Changed after the assignment, so a copy that merely pointed at the source's payload would no
    // longer read 5 6 7.
    source.SetPayloadData(other.data(), 1);
    EXPECT_EQ(VLK4PayloadOf(copy), payload);
    EXPECT_EQ(copy.GetDID(), 0x61);
    EXPECT_EQ(copy.GetSID(), 0x01);
    EXPECT_EQ(copy.GetChecksum(), 0x33);
    EXPECT_EQ(copy.GetLocationVideoLink(), VLK4_AncillaryDataLink_B);
    EXPECT_EQ(copy.GetLocationLineNumber(), 12);

    const VLK4AncillaryData& itself = copy;
    // Assigning a packet to itself must not release the payload before reading it, or the three
    // bytes would be lost.
    copy = itself;
    EXPECT_EQ(VLK4PayloadOf(copy), payload);

    // A source without payload leaves the target without one.
    copy = VLK4AncillaryData();
    EXPECT_EQ(copy.GetDC(), 0u);
    EXPECT_EQ(copy.GetDID(), 0);

    // The cast selects the constructor that takes a pointer; null there gives an empty packet.
    const VLK4AncillaryData fromNull(static_cast<const VLK4AncillaryData*>(nullptr));
    EXPECT_EQ(fromNull.GetDC(), 0u);
}

TEST(VLK4AncillaryDataTest, CloneKeepsTheClassAndItsFields)
{
    VLK4AncillaryData_Smpte2016_3 afd;
    afd.SetAFDData(1, 9);
    afd.GeneratePayloadData();
    // Clone hands back a raw pointer that the caller owns, hence the unique_ptr. The dynamic_cast
    // succeeds only if the object was built as the derived class instead of being sliced to the
    // base.
    std::unique_ptr<VLK4AncillaryData> clone(afd.Clone());
    auto* typed = dynamic_cast<VLK4AncillaryData_Smpte2016_3*>(clone.get());
    ASSERT_NE(typed, nullptr);
    VLK4AncillaryData_SMPTE2016_AFDCodedFrame frame = 0;
    VLK4AncillaryData_SMPTE2016_AFDCode code = 0;
    typed->GetAFDData(frame, code);
    EXPECT_EQ(code, 9u);
    EXPECT_EQ(typed->GetAncillaryDataType(), VLK4_AncillaryDataType_Smpte2016_3);
    EXPECT_EQ(VLK4PayloadOf(*typed), VLK4PayloadOf(afd));

    std::unique_ptr<VLK4AncillaryData> plain(VLK4AncillaryData().Clone());
    // typeid on the dereferenced pointer gives the object's runtime class, so this demands exactly
    // the base, which a dynamic_cast to the base could not tell from a derived class.
    EXPECT_EQ(typeid(*plain), typeid(VLK4AncillaryData));
}

TEST(VLK4AncillaryDataTest, ClearReturnsToTheDefaults)
{
    VLK4AncillaryData packet;
    packet.SetDID(3);
    packet.SetDataCoding(VLK4_AncillaryDataCoding_Analog);
    const Bytes payload = {1};
    packet.SetPayloadData(payload.data(), 1);
    EXPECT_EQ(packet.Clear(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(packet.GetDID(), 0);
    EXPECT_EQ(packet.GetDC(), 0u);
    EXPECT_EQ(packet.GetDataCoding(), VLK4_AncillaryDataCoding_Digital);
}

TEST(VLK4AncillaryDataTest, DebugTextDescribesThePacket)
{
    VLK4AncillaryData packet;
    packet.SetDID(0x41);
    packet.SetSID(0x05);
    packet.SetChecksum(0x0E);
    packet.SetDataLocation(VLK4_AncillaryDataLink_B, VLK4_AncillaryDataVideoStream_C,
                           VLK4_AncillaryDataSpace_HANC, 10);
    // Eighteen bytes, 0x0A to 0x1B, make one full row of 16 and a row of two, which shows both the
    // wider gap between groups of four and the row break.
    Bytes payload(18);
    std::iota(payload.begin(), payload.end(), uint8_t{0x0A});
    packet.SetPayloadData(payload.data(), 18);
    std::ostringstream out;
    packet.AppendDebugString(out, true);
    EXPECT_EQ(out.str(), "   Unknown Ancillary Type (Digital)\n"
                         "   DID = 0x41   SID = 0x05   DC = 18   Checksum = 0e\n"
                         "   Location:\n"
                         "      Link: B   Stream: C   Space: HANC   Frame Line: 10\n"
                         "\n"
                         "   Payload:\n"
                         "      0a 0b 0c 0d  0e 0f 10 11  12 13 14 15  16 17 18 19 \n"
                         "      1a 1b\n"
                         "\n");

    // A fresh AFD packet already has DID 0x41 and SID 0x05 but no payload, which prints as (null).
    // With false the payload is left to the separate call, so its section appears once.
    std::ostringstream bare;
    VLK4AncillaryData_Smpte2016_3 afd;
    afd.AppendDebugString(bare, false);
    afd.AppendDebugStringPayload(bare);
    EXPECT_EQ(bare.str(), "   DID = 0x41   SID = 0x05   DC = 0   Checksum = 00\n"
                          "   Location:\n"
                          "      Link: A   Stream: Y   Space: VANC   Frame Line: 0\n"
                          "\n"
                          "   Payload:\n"
                          "      (null)\n"
                          "\n");
}

} // namespace
