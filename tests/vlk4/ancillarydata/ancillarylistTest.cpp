/*
 * Follows ancillary packets from a raw received buffer to typed objects and back into transmit
 * buffers. AddReceivedAncillaryData cuts the buffer into packets, picks a kind for each and
 * appends them; ParseAllAncillaryData must follow before their decoded values count as valid.
 * Analog samples arrive in pieces that are joined, and their kind comes from a line map, which has
 * to be filled before the buffer is added. For sending, the list first reports the bytes needed
 * for each field and then fills buffers of those sizes. It keeps its own copy of an added packet
 * and owns it until the packet is removed.
 */
#include "vlk4/ancillarydata/ancillarylist.h"
#include "vlk4/ancillarydata/ancillarydata_cea608_line21.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2016-3.h"
#include "vlk4/ancillarydata/ancillarydata_smpte352.h"
#include "vlk4/ancillarydata/ancillarydata_timecode_atc.h"
#include "vlk4/ancillarydata/ancillarydatafactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// One packet in the received layout: 0xFF, flags, line, DID, SDID, count, payload, checksum.
Bytes Packet(uint8_t flags, uint8_t line, uint8_t did, uint8_t sid, const Bytes& payload,
             uint8_t checksum = 0)
{
    // Seven bytes surround the payload, so a packet takes payload size + 7. The count is a single
    // byte, so a payload may hold at most 255 bytes before the count wraps. The checksum can stay
    // 0 because adding a packet succeeds without a correct one.
    Bytes out = {0xFF, flags, line, did, sid, static_cast<uint8_t>(payload.size())};
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(checksum);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
    {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Heap copy of exactly the buffer, so that a read past it is caught.
EKVStatus AddExact(VLK4AncillaryList& list, const Bytes& buffer)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[buffer.size()]);
    std::copy(buffer.begin(), buffer.end(), exact.get());
    return list.AddReceivedAncillaryData(exact.get(), static_cast<uint32_t>(buffer.size()));
}

const Bytes cAFD = Packet(0xA0, 0x09, 0x41, 0x05, {0x44, 0, 0, 0xC0, 0xC0, 0x8C, 0xC0, 0x8C});
const Bytes cATC = Packet(0xA0, 0x09, 0x60, 0x60, Bytes(16, 0x10));
const Bytes cPayloadID = Packet(0xA0, 0x0A, 0x41, 0x01, {0x85, 0x06, 0x80, 0x01});

TEST(VLK4AncillaryListTest, ReceivedBufferBecomesTypedPacketsInOrder)
{
    VLK4AncillaryList list;
    // The packets take 15 + 23 + 11 = 49 bytes with nothing between them, so each one's count byte
    // is what leads to the next.
    ASSERT_EQ(AddExact(list, Join({cAFD, cATC, cPayloadID})), EKV_STATUS_SUCCESS);
    ASSERT_EQ(list.CountAncillaryData(), 3u);
    EXPECT_EQ(list.GetAncillaryDataAtIndex(0)->GetAncillaryDataType(), VLK4_AncillaryDataType_Smpte2016_3);
    EXPECT_EQ(list.GetAncillaryDataAtIndex(1)->GetAncillaryDataType(), VLK4_AncillaryDataType_Timecode_ATC);
    EXPECT_EQ(list.GetAncillaryDataAtIndex(2)->GetAncillaryDataType(), VLK4_AncillaryDataType_Smpte352);
    // An index past the end gives a null pointer, which callers have to expect.
    EXPECT_EQ(list.GetAncillaryDataAtIndex(3), nullptr);
    EXPECT_NE(dynamic_cast<VLK4AncillaryData_Timecode_ATC*>(list.GetAncillaryDataAtIndex(1)), nullptr);
    // Adding settles the class of a packet from its identifiers, but its payload is not
    // interpreted until the parse call below.
    EXPECT_FALSE(list.GetAncillaryDataAtIndex(0)->GotValidReceiveData());

    EXPECT_EQ(list.ParseAllAncillaryData(), EKV_STATUS_SUCCESS);
    auto* afd = dynamic_cast<VLK4AncillaryData_Smpte2016_3*>(
        list.GetAncillaryDataWithType(VLK4_AncillaryDataType_Smpte2016_3, 0));
    ASSERT_NE(afd, nullptr);
    EXPECT_TRUE(afd->GotValidReceiveData());
    VLK4AncillaryData_SMPTE2016_AFDCodedFrame frame = 0;
    VLK4AncillaryData_SMPTE2016_AFDCode code = 0;
    afd->GetAFDData(frame, code);
    // The code sits in bits 6 to 3 of the first payload byte: 0x44 is 0100 0100, which gives 1000,
    // or 8.
    EXPECT_EQ(code, 8u);
    EXPECT_EQ(list.GetAncillaryDataAtIndex(2)->GetLocationLineNumber(), 10);
}

TEST(VLK4AncillaryListTest, PacketsWithoutLocationSitOnLine9OfStreamY)
{
    VLK4AncillaryList list;
    // Flags of 0x00 lack the location bit, so the line byte 0x33 must be ignored in favour of the
    // default place.
    ASSERT_EQ(AddExact(list, Packet(0x00, 0x33, 0x41, 0x01, {0x85, 0x06, 0x80, 0x01})), EKV_STATUS_SUCCESS);
    const VLK4AncillaryData* packet = list.GetAncillaryDataAtIndex(0);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->GetLocationLineNumber(), 9);
    EXPECT_EQ(packet->GetLocationVideoStream(), VLK4_AncillaryDataVideoStream_Y);
    EXPECT_EQ(packet->GetLocationVideoSpace(), VLK4_AncillaryDataSpace_VANC);
    EXPECT_EQ(packet->GetLocationVideoLink(), VLK4_AncillaryDataLink_A);
    EXPECT_EQ(packet->GetAncillaryDataType(), VLK4_AncillaryDataType_Smpte352);
}

TEST(VLK4AncillaryListTest, VancCaptionWithFourBytesStaysAPlainPacket)
{
    VLK4AncillaryList list;
    ASSERT_EQ(AddExact(list, Packet(0xA0, 0x09, 0x61, 0x02, {0x8C, 0x94, 0x2C, 0x00})), EKV_STATUS_SUCCESS);
    ASSERT_EQ(list.CountAncillaryData(), 1u);
    const VLK4AncillaryData* packet = list.GetAncillaryDataAtIndex(0);
    EXPECT_EQ(packet->GetAncillaryDataType(), VLK4_AncillaryDataType_Unknown);
    // typeid of the dereferenced pointer gives the class of the object itself, so this shows that
    // no subclass was built, which the reported type alone would not.
    EXPECT_EQ(typeid(*packet), typeid(VLK4AncillaryData));
    EXPECT_EQ(packet->GetDC(), 4u);
}

Bytes AnalogPieces(uint8_t flags, uint8_t line, const Bytes& samples)
{
    Bytes out;
    // The count byte limits a packet to 255 samples, so a longer line is cut into several packets
    // with the same flags and line. An empty line gives no packet at all.
    for (size_t at = 0; at < samples.size(); at += 255)
    {
        const size_t count = std::min<size_t>(255, samples.size() - at);
        out = Join({out, Packet(flags, line, 0, 0,
                                Bytes(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                      samples.begin() + static_cast<std::ptrdiff_t>(at + count)))});
    }
    return out;
}

TEST(VLK4AncillaryListTest, AnalogPiecesOfOneLineJoinAndTakeTheirKindFromTheLineMap)
{
    VLK4AncillaryData_Cea608_Line21 caption;
    caption.SetCEA608Bytes(0x94, 0x2C);
    ASSERT_EQ(caption.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    Bytes samples(720);
    caption.GetPayloadData(samples.data(), 720);
    // Analog, stream Y, VANC, line 21.
    const Bytes buffer = AnalogPieces(0xE0, 21, samples);
    // The 720 samples split into pieces of 255, 255 and 210, and three packets add 3 * 7 = 21
    // bytes.
    ASSERT_EQ(buffer.size(), 741u);

    VLK4AncillaryList mapped;
    // The map must be set before the buffer is added, since the kind of a packet is chosen while
    // it is being added. Analog pieces carry identifiers of 0 here, so those cannot name the kind.
    mapped.SetAnalogAncillaryDataTypeForLine(21, VLK4_AncillaryDataType_Cea608_Line21);
    ASSERT_EQ(AddExact(mapped, buffer), EKV_STATUS_SUCCESS);
    ASSERT_EQ(mapped.CountAncillaryData(), 1u);
    VLK4AncillaryData* packet = mapped.GetAncillaryDataAtIndex(0);
    EXPECT_EQ(packet->GetAncillaryDataType(), VLK4_AncillaryDataType_Cea608_Line21);
    Bytes joined(packet->GetDC());
    ASSERT_EQ(joined.size(), 720u);
    packet->GetPayloadData(joined.data(), 720);
    EXPECT_EQ(joined, samples);
    EXPECT_EQ(mapped.ParseAllAncillaryData(), EKV_STATUS_SUCCESS);
    uint8_t first = 0;
    uint8_t second = 0;
    bool valid = false;
    // A cast to a reference throws std::bad_cast when the class is wrong, so a packet of another
    // kind ends the test here instead of giving a null pointer.
    dynamic_cast<VLK4AncillaryData_Cea608_Line21&>(*packet).GetCEA608Bytes(first, second, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(first, 0x94);
    EXPECT_EQ(second, 0x2C);

    VLK4AncillaryList unmapped;
    // Joining does not depend on the map: without an entry the line still becomes one packet of
    // 720 samples, with no known type.
    ASSERT_EQ(AddExact(unmapped, buffer), EKV_STATUS_SUCCESS);
    ASSERT_EQ(unmapped.CountAncillaryData(), 1u);
    EXPECT_EQ(unmapped.GetAncillaryDataAtIndex(0)->GetAncillaryDataType(), VLK4_AncillaryDataType_Unknown);
    EXPECT_EQ(unmapped.GetAncillaryDataAtIndex(0)->GetDC(), 720u);
}

TEST(VLK4AncillaryListTest, AnalogPiecesOfDifferentPlacesStayApart)
{
    const Bytes samples(100, 16);
    const Bytes cases[] = {
        Join({AnalogPieces(0xE0, 21, samples), AnalogPieces(0xE0, 22, samples)}),
        // Stream C against stream Y, and HANC against VANC, on one line.
        Join({AnalogPieces(0xE0, 21, samples), AnalogPieces(0xC0, 21, samples)}),
        Join({AnalogPieces(0xE0, 21, samples), AnalogPieces(0xF0, 21, samples)}),
        // A digital packet between two pieces.
        Join({AnalogPieces(0xE0, 21, samples), cAFD, AnalogPieces(0xE0, 21, samples)}),
    };
    for (const Bytes& buffer : cases)
    {
        VLK4AncillaryList list;
        ASSERT_EQ(AddExact(list, buffer), EKV_STATUS_SUCCESS);
        // The digital packet in the last case makes three packets, the other cases two, hence the
        // lower bound. The first packet keeping 100 samples, not 200, is what shows that nothing
        // was joined to it.
        EXPECT_GE(list.CountAncillaryData(), 2u);
        EXPECT_EQ(list.GetAncillaryDataAtIndex(0)->GetDC(), 100u);
    }
}

TEST(VLK4AncillaryListTest, MalformedBufferStopsAfterTheGoodPackets)
{
    // Seven bytes are left after the good packet, enough for an empty one, so the wrong start byte
    // 0x00 is what gets reported.
    Bytes badStart = Join({cAFD, Bytes{0x00, 0xA0, 0x09, 0x41, 0x05, 0x00, 0x00}});
    // With six bytes left the length is reported, although the start byte is wrong here too: the
    // size check comes first.
    Bytes sixLeft = Join({cAFD, Bytes{0x00, 0xA0, 0x09, 0x41, 0x05, 0x00}});
    Bytes tooLong = Join({cAFD, Packet(0xA0, 0x09, 0x60, 0x60, Bytes(16, 0x10))});
    // The second packet needs 16 + 7 = 23 bytes, but 20 are left once three are cut off.
    tooLong.resize(tooLong.size() - 3);
    const struct
    {
        Bytes buffer;
        EKVStatus status;
    } cases[] = {
        {badStart, EKV_STATUS_BAD_PARAMETER},
        {sixLeft, EKV_STATUS_OUT_OF_RANGE},
        {tooLong, EKV_STATUS_OUT_OF_RANGE},
    };
    for (const auto& c : cases)
    {
        VLK4AncillaryList list;
        EXPECT_EQ(AddExact(list, c.buffer), c.status);
        // The packet before the bad one stays in the list, so a caller that gets an error may
        // still hold new packets.
        ASSERT_EQ(list.CountAncillaryData(), 1u);
        EXPECT_EQ(list.GetAncillaryDataAtIndex(0)->GetAncillaryDataType(),
                  VLK4_AncillaryDataType_Smpte2016_3);
    }
    VLK4AncillaryList list;
    EXPECT_EQ(list.AddReceivedAncillaryData(nullptr, 10), EKV_STATUS_MISSING);
    // A size of 0 counts as missing input even with a good pointer.
    EXPECT_EQ(list.AddReceivedAncillaryData(cAFD.data(), 0), EKV_STATUS_MISSING);
}

TEST(VLK4AncillaryListTest, CountsAndFindsByTypeAndIdentifiers)
{
    VLK4AncillaryList list;
    ASSERT_EQ(AddExact(list, Join({cAFD, cATC, cPayloadID, cAFD})), EKV_STATUS_SUCCESS);
    EXPECT_EQ(list.CountAncillaryDataWithType(VLK4_AncillaryDataType_Smpte2016_3), 2u);
    EXPECT_EQ(list.CountAncillaryDataWithType(VLK4_AncillaryDataType_Cea708), 0u);
    EXPECT_EQ(list.GetAncillaryDataWithType(VLK4_AncillaryDataType_Smpte2016_3, 1),
              list.GetAncillaryDataAtIndex(3));
    EXPECT_EQ(list.GetAncillaryDataWithType(VLK4_AncillaryDataType_Smpte2016_3, 2), nullptr);
    // The value 0xFF matches any DID or SID, so it cannot be used to look for an identifier of
    // 0xFF itself.
    EXPECT_EQ(list.CountAncillaryDataWithID(0xFF, 0xFF), list.CountAncillaryData());
    EXPECT_EQ(list.CountAncillaryDataWithID(0x41, 0xFF), 3u);
    EXPECT_EQ(list.CountAncillaryDataWithID(0xFF, 0x60), 1u);
    EXPECT_EQ(list.CountAncillaryDataWithID(0x41, 0x01), 1u);
    // The index counts matches, not list places. DID 0x41 is found at places 0, 2 and 3, so match
    // 1 is place 2 and match 3 does not exist.
    EXPECT_EQ(list.GetAncillaryDataWithID(0x41, 0xFF, 1), list.GetAncillaryDataAtIndex(2));
    EXPECT_EQ(list.GetAncillaryDataWithID(0x41, 0xFF, 3), nullptr);
    EXPECT_EQ(list.GetAncillaryDataList().size(), 4u);
}

TEST(VLK4AncillaryListTest, AddRemoveAndDeleteKeepOwnershipClear)
{
    VLK4AncillaryList list;
    VLK4AncillaryData_Smpte2016_3 afd;
    EXPECT_EQ(list.AddAncillaryData(afd), EKV_STATUS_SUCCESS);
    VLK4AncillaryData* held = list.GetAncillaryDataAtIndex(0);
    ASSERT_NE(held, nullptr);
    // The list stores a copy that keeps the type of the original, so afd may change or go away
    // without affecting it.
    EXPECT_NE(held, &afd);
    EXPECT_EQ(held->GetAncillaryDataType(), VLK4_AncillaryDataType_Smpte2016_3);

    EXPECT_EQ(list.RemoveAncillaryData(nullptr), EKV_STATUS_MISSING);
    // Removing takes the packet out without destroying it, and ownership passes to the caller.
    EXPECT_EQ(list.RemoveAncillaryData(held), EKV_STATUS_SUCCESS);
    EXPECT_EQ(list.CountAncillaryData(), 0u);
    // The pointer is wrapped after the removal. Wrapping it while the list still held the packet
    // would give it two owners.
    std::unique_ptr<VLK4AncillaryData> owned(held);

    list.AddAncillaryData(afd);
    list.AddAncillaryData(afd);
    EXPECT_EQ(list.DeleteAncillaryData(nullptr), EKV_STATUS_MISSING);
    // Deleting also destroys the packet, so a pointer to it must not be used afterwards.
    EXPECT_EQ(list.DeleteAncillaryData(list.GetAncillaryDataAtIndex(0)), EKV_STATUS_SUCCESS);
    EXPECT_EQ(list.CountAncillaryData(), 1u);
    // A packet the list does not hold is left alone.
    EXPECT_EQ(list.DeleteAncillaryData(owned.get()), EKV_STATUS_SUCCESS);
    EXPECT_EQ(list.CountAncillaryData(), 1u);
    EXPECT_EQ(list.Clear(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(list.CountAncillaryData(), 0u);
}

VLK4AncillaryData Placed(uint8_t did, uint16_t line, VLK4AncillaryDataSpace space,
                         VLK4AncillaryDataVideoStream stream)
{
    VLK4AncillaryData packet;
    packet.SetDID(did);
    // The SID falls as the DID rises, so sorting by one gives the reverse order of the other. For
    // a DID above 0x20 the difference is negative and the cast wraps it: 0x20 - 0x41 becomes 0xDF.
    packet.SetSID(static_cast<uint8_t>(0x20 - did));
    packet.SetDataLocation(VLK4_AncillaryDataLink_A, stream, space, line);
    return packet;
}

TEST(VLK4AncillaryListTest, SortsAreStableAndOrderByLocation)
{
    VLK4AncillaryList list;
    // The argument is a temporary that ends with the statement, which works because the list
    // copies it. The DIDs number the packets in the order they are added.
    list.AddAncillaryData(Placed(1, 10, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataVideoStream_C));
    list.AddAncillaryData(Placed(2, 10, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataVideoStream_Y));
    list.AddAncillaryData(Placed(3, 10, VLK4_AncillaryDataSpace_HANC, VLK4_AncillaryDataVideoStream_C));
    list.AddAncillaryData(Placed(4, 9, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataVideoStream_C));
    list.AddAncillaryData(Placed(5, 10, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataVideoStream_C));
    auto order = [&list]()
    {
        Bytes dids;
        for (const VLK4AncillaryData* packet : list.GetAncillaryDataList())
        {
            dids.push_back(packet->GetDID());
        }
        return dids;
    };
    EXPECT_EQ(list.SortListByLocation(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(order(), (Bytes{4, 3, 2, 1, 5}));
    // The SIDs of packets 1 to 5 are 31 down to 27, so this reverses the DID order.
    EXPECT_EQ(list.SortListBySID(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(order(), (Bytes{5, 4, 3, 2, 1}));
    EXPECT_EQ(list.SortListByDID(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(order(), (Bytes{1, 2, 3, 4, 5}));
}

TEST(VLK4AncillaryListTest, TransmitSizesSplitTheFieldsAtTheFirstLineOfField2)
{
    VLK4AncillaryList list;
    VLK4AncillaryData early = Placed(0x41, 21, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataVideoStream_Y);
    const Bytes eight(8, 1);
    early.SetPayloadData(eight.data(), 8);
    VLK4AncillaryData late = Placed(0x42, 284, VLK4_AncillaryDataSpace_VANC, VLK4_AncillaryDataVideoStream_Y);
    const Bytes four(4, 2);
    late.SetPayloadData(four.data(), 4);
    list.AddAncillaryData(early);
    list.AddAncillaryData(late);

    uint32_t field1 = 0;
    uint32_t field2 = 0;
    EXPECT_EQ(list.GetAncillaryDataTransmitSize(false, 264, field1, field2), EKV_STATUS_SUCCESS);
    EXPECT_EQ(field1, 15u);
    EXPECT_EQ(field2, 11u);
    // With the progressive argument set, the split line is ignored and all 26 bytes count for
    // field 1.
    EXPECT_EQ(list.GetAncillaryDataTransmitSize(true, 264, field1, field2), EKV_STATUS_SUCCESS);
    EXPECT_EQ(field1, 26u);
    EXPECT_EQ(field2, 0u);

    VLK4AncillaryList empty;
    // The outputs still hold 26 and 0 from the call before, so field1 reading 0 shows that an
    // empty list writes its result.
    EXPECT_EQ(empty.GetAncillaryDataTransmitSize(false, 264, field1, field2), EKV_STATUS_SUCCESS);
    EXPECT_EQ(field1, 0u);
    EXPECT_EQ(field2, 0u);
}

TEST(VLK4AncillaryListTest, TransmitDataFillsEachFieldAndReadsBack)
{
    VLK4AncillaryList list;
    VLK4AncillaryData_Smpte2016_3 afd;
    afd.SetLocationLineNumber(10);
    // Payloads are generated before the packets are added. The list takes copies, so a later call
    // on these objects would not reach it.
    afd.GeneratePayloadData();
    VLK4AncillaryData_Timecode_ATC atc;
    atc.SetLocationLineNumber(272);
    atc.SetTime(4, 1, 2, 3, 4);
    atc.GeneratePayloadData();
    VLK4AncillaryData_Smpte352 id;
    id.SetLocationLineNumber(11);
    id.GeneratePayloadData();
    list.AddAncillaryData(afd);
    list.AddAncillaryData(atc);
    list.AddAncillaryData(id);

    uint32_t size1 = 0;
    uint32_t size2 = 0;
    // The sizes are asked for first, with the same split line as the write below, because the
    // caller has to provide the buffers.
    ASSERT_EQ(list.GetAncillaryDataTransmitSize(false, 264, size1, size2), EKV_STATUS_SUCCESS);
    EXPECT_EQ(size1, 15u + 11u);
    EXPECT_EQ(size2, 23u);
    // The filler 0xEE makes bytes that were never written stand out.
    Bytes field1(size1, 0xEE);
    Bytes field2(size2, 0xEE);
    ASSERT_EQ(list.GetAncillaryDataTransmitData(false, 264, field1.data(), size1, field2.data(), size2),
              EKV_STATUS_SUCCESS);
    EXPECT_EQ((Bytes{field1[0], field1[1], field1[2], field1[3], field1[4], field1[5]}),
              (Bytes{0xFF, 0xA0, 0x0A, 0x41, 0x05, 0x08}));
    EXPECT_EQ((Bytes{field1[15], field1[16], field1[17], field1[18], field1[19]}),
              (Bytes{0xFF, 0xA0, 0x0B, 0x41, 0x01}));
    // Line 272: bits 10-7 are 2, bits 6-0 are 16.
    EXPECT_EQ((Bytes{field2[0], field2[1], field2[2], field2[3]}), (Bytes{0xFF, 0xA2, 0x10, 0x60}));

    VLK4AncillaryList received;
    ASSERT_EQ(AddExact(received, field1), EKV_STATUS_SUCCESS);
    // A second buffer is appended to the packets already there, so the field 2 packet ends up at
    // index 2.
    ASSERT_EQ(AddExact(received, field2), EKV_STATUS_SUCCESS);
    ASSERT_EQ(received.CountAncillaryData(), 3u);
    EXPECT_EQ(received.ParseAllAncillaryData(), EKV_STATUS_SUCCESS);
    for (const VLK4AncillaryData* packet : received.GetAncillaryDataList())
    {
        // The writer has to fill in true checksums for this to pass.
        EXPECT_TRUE(packet->ChecksumOK());
    }
    EXPECT_EQ(received.GetAncillaryDataAtIndex(2)->GetAncillaryDataType(),
              VLK4_AncillaryDataType_Timecode_ATC);
    EXPECT_EQ(received.GetAncillaryDataAtIndex(2)->GetLocationLineNumber(), 272);

    // Without a field-2 buffer the field-2 packets are skipped.
    Bytes only1(size1, 0xEE);
    EXPECT_EQ(list.GetAncillaryDataTransmitData(false, 264, only1.data(), size1, nullptr, 0),
              EKV_STATUS_SUCCESS);
    EXPECT_EQ(only1, field1);

    // A field buffer too small for the next packet stops the writing.
    Bytes small(20, 0xEE);
    // The first packet takes 15 of the 20 bytes and leaves 5, but the next one for field 1 needs
    // 11.
    EXPECT_EQ(list.GetAncillaryDataTransmitData(false, 264, small.data(), 20, field2.data(), size2),
              EKV_STATUS_FAILED);
    EXPECT_EQ(Bytes(small.begin(), small.begin() + 15), Bytes(field1.begin(), field1.begin() + 15));
    // A packet that does not fit is not begun, so the last five bytes keep their filler. The
    // packet already written stays in the buffer.
    EXPECT_EQ(Bytes(small.begin() + 15, small.end()), Bytes(5, 0xEE));
}

TEST(VLK4AncillaryListTest, LineMapEntriesComeAndGo)
{
    VLK4AncillaryList list;
    EXPECT_EQ(list.GetAnalogAncillaryDataTypeForLine(21), VLK4_AncillaryDataType_Unknown);
    list.SetAnalogAncillaryDataTypeForLine(21, VLK4_AncillaryDataType_Cea608_Line21);
    list.SetAnalogAncillaryDataTypeForLine(14, VLK4_AncillaryDataType_Timecode_VITC);
    EXPECT_EQ(list.GetAnalogAncillaryDataTypeForLine(21), VLK4_AncillaryDataType_Cea608_Line21);
    // Setting a line to the unknown type takes its entry out of the map, as the comparison below
    // shows, instead of storing an unknown entry.
    list.SetAnalogAncillaryDataTypeForLine(21, VLK4_AncillaryDataType_Unknown);
    VLK4AncillaryList::LineTypeMap map;
    list.GetAnalogAncillaryDataTypeMap(map);
    EXPECT_EQ(map, (VLK4AncillaryList::LineTypeMap{{14, VLK4_AncillaryDataType_Timecode_VITC}}));
    // Clear drops the packets but keeps the line map. The map has its own clearing call further
    // down.
    list.Clear();
    EXPECT_EQ(list.GetAnalogAncillaryDataTypeForLine(14), VLK4_AncillaryDataType_Timecode_VITC);
    map[277] = VLK4_AncillaryDataType_Timecode_VITC;
    list.SetAnalogAncillaryDataTypeMap(map);
    VLK4AncillaryData packet;
    packet.SetLocationLineNumber(277);
    // The lookup goes by the packet's line number, and a null packet gives the unknown type.
    EXPECT_EQ(list.GetAnalogAncillaryDataType(&packet), VLK4_AncillaryDataType_Timecode_VITC);
    EXPECT_EQ(list.GetAnalogAncillaryDataType(nullptr), VLK4_AncillaryDataType_Unknown);
    list.ClearAnalogAncillaryDataTypeMap();
    EXPECT_EQ(list.GetAnalogAncillaryDataTypeForLine(14), VLK4_AncillaryDataType_Unknown);
}

TEST(VLK4AncillaryListTest, FactoryBuildsEveryKindFromARawPacket)
{
    VLK4AncillaryDataFactory factory;
    VLK4AncillaryData raw;
    raw.SetDID(0x77);
    raw.SetLocationLineNumber(40);
    const Bytes payload = {1, 2, 3};
    raw.SetPayloadData(payload.data(), 3);
    // The eleven kinds 0 to 10 are built in turn, so a new kind needs the upper bound here and the
    // refused value 11 below to move with it.
    for (uint32_t type = 0; type <= 10; ++type)
    {
        // Create hands over a new object that the caller must delete. Line number and payload are
        // taken from the raw packet.
        std::unique_ptr<VLK4AncillaryData> made(
            factory.Create(static_cast<VLK4AncillaryDataType>(type), &raw));
        ASSERT_NE(made, nullptr) << type;
        EXPECT_EQ(made->GetAncillaryDataType(), type);
        EXPECT_EQ(made->GetLocationLineNumber(), 40);
        EXPECT_EQ(made->GetDC(), 3u);
        std::unique_ptr<VLK4AncillaryData> fresh(
            factory.Create(static_cast<VLK4AncillaryDataType>(type), nullptr));
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->GetDC(), 0u);
        EXPECT_EQ(typeid(*fresh), typeid(*made));
    }
    // A type beyond the known range gives null, not a plain packet, so callers have to check the
    // result.
    EXPECT_EQ(factory.Create(static_cast<VLK4AncillaryDataType>(11), &raw), nullptr);
    std::unique_ptr<VLK4AncillaryData> afd(factory.Create(VLK4_AncillaryDataType_Smpte2016_3, &raw));
    // The identifiers are not kept from the source: raw has DID 0x77, while the built packet
    // carries the DID of its own kind.
    EXPECT_EQ(afd->GetDID(), 0x41);
}

TEST(VLK4AncillaryListTest, DebugTextNumbersThePackets)
{
    VLK4AncillaryList list;
    VLK4AncillaryData packet;
    packet.SetDID(0x10);
    list.AddAncillaryData(packet);
    std::ostringstream out;
    list.AppendDebugString(out, false);
    EXPECT_EQ(out.str(), "Ancillary List: (1) Packets\n"
                         "--------------------\n"
                         "Packet #1:\n"
                         "   Unknown Ancillary Type (Digital)\n"
                         "   DID = 0x10   SID = 0x00   DC = 0   Checksum = 00\n"
                         "   Location:\n"
                         "      Link: A   Stream: Y   Space: VANC   Frame Line: 0\n"
                         "\n"
                         "\n");
}

} // namespace
