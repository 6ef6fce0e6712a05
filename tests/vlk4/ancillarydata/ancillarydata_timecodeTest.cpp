/*
 * Exercises the eight time cells and eight binary groups of a timecode packet, then the ATC form
 * that carries them in sixteen payload bytes. Times go in through SetTime, SetTimeDigits or
 * SetTimecode and come out through the matching getter or, cell by cell, through Cell, so both a
 * value and its place in the packet are checked. The cFormats table drives the tests whose results
 * depend on the format. For ATC, the setters must run before GeneratePayloadData and
 * SetPayloadData before ParsePayloadData, since those two calls build and read the payload.
 */
#include "vlk4/ancillarydata/ancillarydata_timecode.h"
#include "vlk4/ancillarydata/ancillarydata_timecode_atc.h"

#include "tests/vlk4/ancillarydata/VLK4AncillaryPayload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

uint8_t Cell(const VLK4AncillaryData_Timecode& packet, uint32_t index)
{
    // The mask 0xFF asks for the whole cell, so flag bits that share a cell with a tens digit come
    // back with it. The check is an EXPECT because the ASSERT macros need a function that returns
    // void.
    uint8_t value = 0;
    EXPECT_EQ(packet.GetTimeHexValue(index, value, 0xFF), EKV_STATUS_SUCCESS);
    return value;
}

// Where each format keeps its flags (cell, bit): the 25 and 50 families apart from the others.
struct FormatCase
{
    VLK4AncillaryData_Timecode_Format format;
    // Frame numbers run from 0 to rate - 1.
    uint32_t rate;
    // True where the cells hold half the frame number and the field flag holds its low bit.
    bool pairs;
    uint32_t fieldCell;
    // Cell whose bit 0x08 carries bit 0x01 of the binary group flag value.
    uint32_t bgf0Cell;
    // The same for bit 0x04 of the value. Bit 0x02 needs no entry, because it sits in cell 7 for
    // every format tested.
    uint32_t bgf2Cell;
};
const FormatCase cFormats[] = {
    {1, 60, true, 3, 5, 7},  {2, 50, true, 7, 3, 5},  {3, 48, true, 3, 5, 7},
    {4, 30, false, 3, 5, 7}, {5, 25, false, 7, 3, 5}, {6, 24, false, 3, 5, 7},
};

TEST(VLK4AncillaryDataTimecodeTest, SetTimeTakesTheRangesOfEachFormat)
{
    for (const FormatCase& c : cFormats)
    {
        VLK4AncillaryData_Timecode tc;
        // The last frame number is odd in all formats but 5: 59, 49, 47, 29 and 23. The frames 29
        // and 23 matter for the flag check below, since formats 4 and 6 do not pair frames and
        // must leave the field flag clear even then.
        ASSERT_EQ(tc.SetTime(c.format, 23, 59, 59, c.rate - 1), EKV_STATUS_SUCCESS) << c.format;
        uint32_t h = 0, m = 0, s = 0, f = 0;
        ASSERT_EQ(tc.GetTime(c.format, h, m, s, f), EKV_STATUS_SUCCESS);
        EXPECT_EQ(h, 23u);
        EXPECT_EQ(m, 59u);
        EXPECT_EQ(s, 59u);
        EXPECT_EQ(f, c.rate - 1) << c.format;
        bool field = false;
        tc.GetFieldIdFlag(field, c.format);
        // Odd frames of the pair formats set the field identification flag.
        EXPECT_EQ(field, c.pairs) << c.format;
        EXPECT_EQ((Cell(tc, c.fieldCell) & 0x08) != 0, c.pairs) << c.format;

        // A good time goes in first, so that a refused call which still wrote its hour or frame
        // would show when the time is read back.
        VLK4AncillaryData_Timecode untouched;
        untouched.SetTime(c.format, 1, 2, 3, 4);
        // Each call breaks one limit by the smallest step: frame equal to the rate, hour 24,
        // minute 60, second 60.
        const EKVStatus refused[] = {
            untouched.SetTime(c.format, 1, 2, 3, c.rate),
            untouched.SetTime(c.format, 24, 0, 0, 0),
            untouched.SetTime(c.format, 0, 60, 0, 0),
            untouched.SetTime(c.format, 0, 0, 60, 0),
        };
        for (EKVStatus status : refused)
        {
            EXPECT_EQ(status, EKV_STATUS_OUT_OF_RANGE) << c.format;
        }
        untouched.GetTime(c.format, h, m, s, f);
        EXPECT_EQ(h, 1u);
        EXPECT_EQ(f, 4u);
    }
    VLK4AncillaryData_Timecode tc;
    // Times take formats 1 to 6. Format 0 is refused here although the flag setters accept it.
    EXPECT_EQ(tc.SetTime(0, 1, 2, 3, 4), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(tc.SetTime(7, 1, 2, 3, 4), EKV_STATUS_OUT_OF_RANGE);
}

TEST(VLK4AncillaryDataTimecodeTest, PairFormatsStoreTheFramePairAndItsLowBit)
{
    VLK4AncillaryData_Timecode tc;
    // Frame 59 is stored as pair 59 / 2 = 29 with low bit 1, so the digits are 2 and 9 and cell 3
    // holds 0x08 beside a seconds tens digit of 0. GetTimeDigits returns the pair number, while
    // GetTime rebuilds 29 * 2 + 1 = 59.
    ASSERT_EQ(tc.SetTime(1, 1, 2, 3, 59), EKV_STATUS_SUCCESS);
    uint8_t ht = 0, hu = 0, mt = 0, mu = 0, st = 0, su = 0, ft = 0, fu = 0;
    tc.GetTimeDigits(ht, hu, mt, mu, st, su, ft, fu);
    EXPECT_EQ(ft, 2);
    EXPECT_EQ(fu, 9);
    EXPECT_EQ(Cell(tc, 3), 0x08);
    uint32_t h = 0, m = 0, s = 0, f = 0;
    tc.GetTime(1, h, m, s, f);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(m, 2u);
    EXPECT_EQ(s, 3u);
    EXPECT_EQ(f, 59u);

    // 12:34:56:17 at 30: frame units first.
    VLK4AncillaryData_Timecode digits;
    digits.SetTime(4, 12, 34, 56, 17);
    // Even cells hold units and odd cells tens, going from frames up to hours, so frame 17 gives
    // 7, 1 and hour 12 ends the row with 2, 1.
    const uint8_t expected[8] = {7, 1, 6, 5, 4, 3, 2, 1};
    for (uint32_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Cell(digits, i), expected[i]) << i;
    }
}

TEST(VLK4AncillaryDataTimecodeTest, FlagsSitWhereTheFormatFamilyPutsThem)
{
    // Format 0 places its flags as the 30 family does.
    std::vector<FormatCase> formats = {{0, 0, false, 3, 5, 7}};
    formats.insert(formats.end(), std::begin(cFormats), std::end(cFormats));
    for (const FormatCase& c : formats)
    {
        VLK4AncillaryData_Timecode tc;
        // Both flags share cell 1 in every format. The second setter has to keep the first one's
        // bit, which gives 0x04 + 0x08 = 0x0C.
        tc.SetDropFrameFlag(true, c.format);
        EXPECT_EQ(Cell(tc, 1), 0x04) << c.format;
        tc.SetColorFrameFlag(true, c.format);
        EXPECT_EQ(Cell(tc, 1), 0x0C) << c.format;

        VLK4AncillaryData_Timecode field;
        field.SetFieldIdFlag(true, c.format);
        EXPECT_EQ(Cell(field, c.fieldCell), 0x08) << c.format;

        VLK4AncillaryData_Timecode groups;
        // Each call replaces all three flag bits. Going from 0x01 to 0x02 clears bgf0Cell and sets
        // 0x04 in cell 7. Where bgf2Cell is cell 7 as well, the step to 0x04 must drop that bit
        // again, or the cell would read 0x0C instead of 0x08.
        groups.SetBinaryGroupFlag(0x01, c.format);
        EXPECT_EQ(Cell(groups, c.bgf0Cell), 0x08) << c.format;
        groups.SetBinaryGroupFlag(0x02, c.format);
        EXPECT_EQ(Cell(groups, c.bgf0Cell), 0x00) << c.format;
        EXPECT_EQ(Cell(groups, 7), 0x04) << c.format;
        groups.SetBinaryGroupFlag(0x04, c.format);
        EXPECT_EQ(Cell(groups, c.bgf2Cell), 0x08) << c.format;
        uint8_t value = 0;
        // The two bits of 0x05 lie in different cells, and the getter has to gather them again
        // with the same format.
        groups.SetBinaryGroupFlag(0x05, c.format);
        groups.GetBinaryGroupFlag(value, c.format);
        EXPECT_EQ(value, 0x05) << c.format;
    }
    VLK4AncillaryData_Timecode tc;
    EXPECT_EQ(tc.SetDropFrameFlag(true, 0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(Cell(tc, 1), 0x04);
    bool flag = false;
    EXPECT_EQ(tc.SetDropFrameFlag(true, 7), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(tc.GetDropFrameFlag(flag, 7), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(tc.SetFieldIdFlag(true, 7), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(tc.SetBinaryGroupFlag(7, 7), EKV_STATUS_OUT_OF_RANGE);
}

TEST(VLK4AncillaryDataTimecodeTest, DigitsLeaveTheFlagBitsAlone)
{
    VLK4AncillaryData_Timecode tc;
    // The flags go in before the digits, so writing digits must merge with them. Cell 1 becomes 2
    // + 0x0C = 0x0E, cells 3 and 5 become 5 + 0x08 = 0x0D, and cell 7 becomes 2 + 0x0C = 0x0E.
    tc.SetDropFrameFlag(true, 4);
    tc.SetColorFrameFlag(true, 4);
    tc.SetBinaryGroupFlag(0x07, 4);
    tc.SetFieldIdFlag(true, 4);
    tc.SetTimeDigits(2, 3, 5, 9, 5, 9, 2, 9);
    const uint8_t expected[8] = {0x09, 0x0E, 0x09, 0x0D, 0x09, 0x0D, 0x03, 0x0E};
    for (uint32_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Cell(tc, i), expected[i]) << i;
    }
    // Valid indexes are 0 to 7 for time cells and binary groups alike.
    EXPECT_EQ(tc.SetTimeHexValue(8, 1, 0xF), EKV_STATUS_OUT_OF_RANGE);
    uint8_t value = 0;
    EXPECT_EQ(tc.GetTimeHexValue(8, value, 0xF), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(tc.SetBinaryGroupHexValue(8, 1, 0xF), EKV_STATUS_OUT_OF_RANGE);
}

TEST(VLK4AncillaryDataTimecodeTest, BinaryGroupsRunFromGroup8ToGroup1)
{
    VLK4AncillaryData_Timecode tc;
    // The arguments start with group 8, while index 0 is group 1. A group is four bits wide, so
    // 0x1F is stored as 0x0F.
    tc.SetBinaryGroups(8, 7, 6, 5, 4, 3, 2, 0x1F);
    uint8_t value = 0;
    tc.GetBinaryGroupHexValue(0, value, 0xFF);
    EXPECT_EQ(value, 0x0F);
    tc.GetBinaryGroupHexValue(7, value, 0xFF);
    EXPECT_EQ(value, 8);
    uint8_t g[8] = {};
    tc.GetBinaryGroups(g[7], g[6], g[5], g[4], g[3], g[2], g[1], g[0]);
    EXPECT_EQ(g[0], 0x0F);
    EXPECT_EQ(g[1], 2);
    EXPECT_EQ(g[7], 8);
}

TEST(VLK4AncillaryDataTimecodeTest, FormatFollowsTheTimeBasesFrameRate)
{
    // Fractional rates share the format of their whole neighbour: 30000/1001 and 30/1 both give 4.
    // The rate 120/1 falls in with 60 and gives 1.
    const struct
    {
        int64_t scale;
        int64_t duration;
        VLK4AncillaryData_Timecode_Format format;
    } cases[] = {
        {30000, 1001, 4}, {25, 1, 5}, {24000, 1001, 6}, {24, 1, 6}, {50, 1, 2},
        {60000, 1001, 1}, {60, 1, 1}, {48, 1, 3},       {30, 1, 4}, {120, 1, 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(VLK4AncillaryData_Timecode::GetTimecodeFormatFromTimeBase(EKVTimeBase(c.scale, c.duration)),
                  c.format)
            << c.scale << "/" << c.duration;
    }
}

TEST(VLK4AncillaryDataTimecodeTest, TimecodeTravelsThroughTheCells)
{
    const EKVTimeBase ntsc(30000, 1001);
    EKVTimeCode in;
    in.SetHmsf(1, 2, 3, 4, ntsc, true);
    VLK4AncillaryData_Timecode tc;
    EXPECT_EQ(tc.SetTimecode(in, ntsc, true), EKV_STATUS_SUCCESS);
    uint32_t h = 0, m = 0, s = 0, f = 0;
    tc.GetTime(4, h, m, s, f);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(m, 2u);
    EXPECT_EQ(s, 3u);
    EXPECT_EQ(f, 4u);
    bool drop = false;
    tc.GetDropFrameFlag(drop, 4);
    EXPECT_TRUE(drop);
    EKVTimeCode out;
    // GetTimecode is given no drop-frame argument, so equal frame counts also need the drop flag
    // to have been kept in the packet.
    EXPECT_EQ(tc.GetTimecode(out, ntsc), EKV_STATUS_SUCCESS);
    EXPECT_EQ(out.QueryFrame(), in.QueryFrame());

    // 50 frames a second count frame pairs, the odd frame in the field flag of hours tens.
    const EKVTimeBase fifty(50, 1);
    EKVTimeCode odd;
    // Frame 37 is pair 18 with low bit 1: cells 0 and 1 hold 8 and 1, and cell 7 holds the hours
    // tens digit 1 plus 0x08.
    odd.SetHmsf(10, 0, 0, 37, fifty, false);
    VLK4AncillaryData_Timecode pairs;
    pairs.SetTimecode(odd, fifty, false);
    EXPECT_EQ(Cell(pairs, 0), 8);
    EXPECT_EQ(Cell(pairs, 1), 1);
    EXPECT_EQ(Cell(pairs, 7), 0x09);
    pairs.GetTimecode(out, fifty);
    EXPECT_EQ(out.QueryFrame(), odd.QueryFrame());
}

TEST(VLK4AncillaryDataTimecodeTest, AtcPayloadCarriesNibblesAndDistributedBits)
{
    VLK4AncillaryData_Timecode_ATC atc;
    EXPECT_EQ(atc.GetDID(), 0x60);
    EXPECT_EQ(atc.GetSID(), 0x60);
    EXPECT_EQ(atc.GetAncillaryDataType(), VLK4_AncillaryDataType_Timecode_ATC);
    atc.SetTime(4, 12, 34, 56, 17);
    atc.SetBinaryGroups(8, 7, 6, 5, 4, 3, 2, 1);
    atc.SetDBB(0x01, 0x80);
    ASSERT_EQ(atc.GeneratePayloadData(), EKV_STATUS_SUCCESS);
    // Byte 2n carries time cell n and byte 2n + 1 carries binary group n + 1, each in the high
    // four bits. Bit 3 carries the distributed bits: bit 0 of DBB1 turns 0x70 into 0x78 in the
    // first byte, and bit 7 of DBB2 turns 0x80 into 0x88 in the last.
    const Bytes expected = {0x78, 0x10, 0x10, 0x20, 0x60, 0x30, 0x50, 0x40,
                            0x40, 0x50, 0x30, 0x60, 0x20, 0x70, 0x10, 0x88};
    EXPECT_EQ(VLK4PayloadOf(atc), expected);
    // 1056 for the payload + 0x60 + 0x60 + 16 = 1264, mod 256 = 0xF0.
    EXPECT_EQ(atc.GetChecksum(), 0xF0);
    EXPECT_TRUE(atc.ChecksumOK());

    VLK4AncillaryData_Timecode_ATC received;
    received.SetPayloadData(expected.data(), 16);
    ASSERT_EQ(received.ParsePayloadData(), EKV_STATUS_SUCCESS);
    EXPECT_TRUE(received.GotValidReceiveData());
    uint8_t dbb1 = 0;
    uint8_t dbb2 = 0;
    received.GetDBB(dbb1, dbb2);
    EXPECT_EQ(dbb1, 0x01);
    EXPECT_EQ(dbb2, 0x80);
    uint32_t h = 0, m = 0, s = 0, f = 0;
    received.GetTime(4, h, m, s, f);
    EXPECT_EQ(h, 12u);
    EXPECT_EQ(m, 34u);
    EXPECT_EQ(s, 56u);
    EXPECT_EQ(f, 17u);
    uint8_t g[8] = {};
    received.GetBinaryGroups(g[7], g[6], g[5], g[4], g[3], g[2], g[1], g[0]);
    for (uint8_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(g[i], i + 1);
    }
}

TEST(VLK4AncillaryDataTimecodeTest, AtcFlagsTravelInTheirNibbles)
{
    VLK4AncillaryData_Timecode_ATC atc;
    atc.SetDropFrameFlag(true, 4);
    atc.SetBinaryGroupFlag(0x04, 4);
    atc.GeneratePayloadData();
    const Bytes payload = VLK4PayloadOf(atc);
    // Cell 1 travels in byte 2, so its drop flag 0x04 appears as 0x40. The group flag 0x04 is bit
    // 0x08 of cell 7 and appears as 0x80 in byte 14.
    EXPECT_EQ(payload[2], 0x40);
    EXPECT_EQ(payload[14], 0x80);

    VLK4AncillaryData_Timecode_ATC received;
    received.SetPayloadData(payload.data(), 16);
    received.ParsePayloadData();
    bool drop = false;
    received.GetDropFrameFlag(drop, 4);
    EXPECT_TRUE(drop);
    uint8_t flags = 0;
    received.GetBinaryGroupFlag(flags, 4);
    EXPECT_EQ(flags, 0x04);
}

TEST(VLK4AncillaryDataTimecodeTest, ShortAtcPayloadResetsTheDistributedBitsButKeepsTheTime)
{
    VLK4AncillaryData_Timecode_ATC atc;
    // Time, distributed bits and a foreign DID are set first, to tell what a failed parse resets
    // from what it keeps.
    atc.SetTime(4, 1, 2, 3, 4);
    atc.SetDBB(0x12, 0x34);
    atc.SetDID(0x01);
    // One byte too few. Read anyway, 0xF8 would give nibbles of 15 and set distributed bits, so a
    // partial read would show.
    const Bytes fifteen(15, 0xF8);
    atc.SetPayloadData(fifteen.data(), 15);
    EXPECT_EQ(atc.ParsePayloadData(), EKV_STATUS_FAILED);
    EXPECT_FALSE(atc.GotValidReceiveData());
    EXPECT_EQ(atc.GetDBB1(), 0);
    EXPECT_EQ(atc.GetDBB2(), 0);
    EXPECT_EQ(atc.GetDID(), 0x60);
    uint32_t h = 0, m = 0, s = 0, f = 0;
    atc.GetTime(4, h, m, s, f);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(f, 4u);
}

TEST(VLK4AncillaryDataTimecodeTest, PayloadTypeReadsBackOnlyForTheTypesInUse)
{
    VLK4AncillaryData_Timecode_ATC atc;
    for (uint32_t value = 0; value < 256; ++value)
    {
        atc.SetDBB1PayloadType(value);
        uint32_t type = 0;
        atc.GetDBB1PayloadType(type);
        // Values outside this list read back as 255, and so does 255 itself.
        const bool inUse = value == 0 || value == 1 || value == 2 || value == 6 || value == 7 ||
                           value == 125 || value == 126 || value == 127;
        EXPECT_EQ(type, inUse ? value : 255u) << value;
    }
    // The value is cut to its low byte: 0x17D is kept as 0x7D.
    atc.SetDBB1PayloadType(0x17D);
    EXPECT_EQ(atc.GetDBB1(), 0x7D);
}

TEST(VLK4AncillaryDataTimecodeTest, AtcIsRecognisedOnlyAsSixteenDigitalBytes)
{
    const struct
    {
        uint8_t did;
        uint8_t sid;
        uint32_t count;
        VLK4AncillaryDataCoding coding;
        VLK4AncillaryDataType type;
    } cases[] = {
        {0x60, 0x60, 16, VLK4_AncillaryDataCoding_Digital, VLK4_AncillaryDataType_Timecode_ATC},
        {0x60, 0x60, 15, VLK4_AncillaryDataCoding_Digital, VLK4_AncillaryDataType_Unknown},
        {0x60, 0x61, 16, VLK4_AncillaryDataCoding_Digital, VLK4_AncillaryDataType_Unknown},
        {0x60, 0x60, 16, VLK4_AncillaryDataCoding_Analog, VLK4_AncillaryDataType_Unknown},
    };
    for (const auto& c : cases)
    {
        VLK4AncillaryData packet;
        packet.SetDID(c.did);
        packet.SetSID(c.sid);
        packet.SetDataCoding(c.coding);
        const Bytes payload(c.count, 0);
        packet.SetPayloadData(payload.data(), c.count);
        EXPECT_EQ(VLK4AncillaryData_Timecode_ATC::RecognizeThisAncillaryData(&packet), c.type);
    }
    // A null packet is answered with the unknown type.
    EXPECT_EQ(VLK4AncillaryData_Timecode::RecognizeThisAncillaryData(nullptr),
              VLK4_AncillaryDataType_Unknown);
}

} // namespace
