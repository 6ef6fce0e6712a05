/*
 * Checks how a base table is chosen from registry rows, how later rows are laid over it, and how a
 * code is looked up in the result. Each test builds its tables and rows on the stack and passes
 * them to Bind, which returns a pointer to one of those same tables, so pointer comparison shows
 * which was chosen. Overlays are written into the base table itself, so a test reads its own array
 * after Bind to see what changed. A row gives its table, version, entry count and device name, in
 * that order.
 */
#include "vlk4/device/VLK4RoutingTable.h"

#include "vlk4/device/VLK4AudioStreamTableRow.h"
#include "vlk4/device/VLK4VideoSourceTableRow.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

// Choosing a device's base table and applying its overlays, on registries made here: the shipped
// registries have one row per device name and so never overlay.

namespace
{

using VideoTables = VLK4RoutingTable<VLK4VideoSourceTableRow, &VLK4VideoSourceEntry::source,
                                     &VLK4VideoSourceEntry::code, cVLK4VideoSourceCount>;
using StreamTables = VLK4RoutingTable<VLK4AudioStreamTableRow, &VLK4AudioStreamEntry::stream,
                                      &VLK4AudioStreamEntry::value, cVLK4AudioStreamCount>;

using VideoTable = std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount>;

// A full table whose every slot is in use with the given code, so tables can be told apart.
VideoTable Filled(uint32_t code)
{
    VideoTable table{};
    for (uint32_t i = 0; i < cVLK4VideoSourceCount; ++i)
    {
        table[i] = {static_cast<VLK4VideoSource>(i), code, "Main_Bus", "base"};
    }
    // Slot 0 keeps code 0 whatever code was asked for, so a search for the fill code first meets
    // slot 1.
    table[0] = {VLK4_VideoSource_Unused, 0, "Main_Bus", "Unused"};
    return table;
}

// Lets the tests name a slot by number, including in overlay lists where an entry's position
// differs from its slot.
VLK4VideoSourceEntry Entry(uint32_t source, uint32_t code, const char* bus, const char* description)
{
    return {static_cast<VLK4VideoSource>(source), code, bus, description};
}

TEST(VLK4RoutingTableTest, LowestVersionOfTheNameIsTheBase)
{
    // The other device's row has version 0, below both versions of "Device", so it would win if
    // the name were ignored.
    VideoTable v3 = Filled(3), v1 = Filled(1), v1Later = Filled(11), other = Filled(0);
    VLK4VideoSourceTableRow rows[] = {
        {v3.data(), 3, 0, "Device"},
        {other.data(), 0, 119, "Other"},
        {v1.data(), 1, 0, "Device"},
        {v1Later.data(), 1, 0, "Device"}, // equal version: the first row stays
    };
    // The requested version has no say in the base: request 0 lies below versions 1 and 3 and
    // still binds v1. The "Device" rows have count 0, so even the largest request overlays
    // nothing.
    for (uint32_t requested : {0u, 1u, 3u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(VideoTables::Bind(rows, 4, "Device", requested), v1.data()) << requested;
    }
    EXPECT_EQ(VideoTables::Bind(rows, 4, "Other", 0), other.data());
}

TEST(VLK4RoutingTableTest, NamesMatchExactlyAndUnknownNamesBindNothing)
{
    VideoTable table = Filled(1);
    VLK4VideoSourceTableRow rows[] = {{table.data(), 0, 0, "ZefraQuad"}};
    EXPECT_EQ(VideoTables::Bind(rows, 1, "ZefraQuad", 0), table.data());
    // Tries another case, a longer name, a prefix and a trailing space, so neither a prefix match
    // nor a case-blind one would pass.
    for (const char* name : {"zefraquad", "ZefraQuadPPC", "ZefraQua", "", "ZefraQuad "})
    {
        EXPECT_EQ(VideoTables::Bind(rows, 1, name, 0), nullptr) << name;
    }
    // With a row count of 0 the matching row must not be looked at.
    EXPECT_EQ(VideoTables::Bind(rows, 0, "ZefraQuad", 0), nullptr);
}

TEST(VLK4RoutingTableTest, RowsAtTheNoVersionMarkAreNeverTheBase)
{
    VideoTable high = Filled(1), higher = Filled(2), base = Filled(3);
    VLK4VideoSourceTableRow rows[] = {
        {high.data(), 9999, 0, "Device"},
        {higher.data(), 10000, 0, "Device"},
    };
    // Even the largest request gives no base when the name's rows are all at 9999 or above.
    EXPECT_EQ(VideoTables::Bind(rows, 2, "Device", 0xFFFFFFFF), nullptr);

    VLK4VideoSourceTableRow withBase[] = {
        {high.data(), 9999, 0, "Device"},
        {base.data(), 9998, 0, "Device"},
    };
    // Version 9998 is still accepted as a base, which puts the limit exactly at 9999.
    EXPECT_EQ(VideoTables::Bind(withBase, 2, "Device", 0), base.data());
}

TEST(VLK4RoutingTableTest, OverlaysUpToTheRequestedVersionReplaceWholeSlots)
{
    VideoTable base = Filled(0x10);
    // Three entries, but the row below gives a count of 2, so slot 7 must stay as it was.
    std::vector<VLK4VideoSourceEntry> v2 = {
        Entry(5, 0x55, "Bus_B", "five"),
        Entry(92, 0x40, "Bus_A", "ninety-two"),
        Entry(7, 0x77, "Bus_C", "not applied: beyond the row's count"),
    };
    std::vector<VLK4VideoSourceEntry> v3 = {Entry(6, 0x66, "Bus_D", "six")};
    std::vector<VLK4VideoSourceEntry> v4 = {Entry(8, 0x88, "Bus_E", "not applied: above the version")};
    std::vector<VLK4VideoSourceEntry> empty = {Entry(9, 0x99, "Bus_F", "not applied: count 0")};
    std::vector<VLK4VideoSourceEntry> other = {Entry(10, 0xAA, "Bus_F", "not applied: another name")};
    // The rows are out of version order on purpose. For request 3 the base is the third row,
    // version 1; versions 2 and 3 are overlaid, while version 4, the row with count 0 and the row
    // of another name are not.
    VLK4VideoSourceTableRow rows[] = {
        {v4.data(), 4, 1, "Device"},    {v2.data(), 2, 2, "Device"}, {base.data(), 1, 119, "Device"},
        {empty.data(), 2, 0, "Device"}, {v3.data(), 3, 1, "Device"}, {other.data(), 1, 1, "Other"},
    };

    ASSERT_EQ(VideoTables::Bind(rows, 6, "Device", 3), base.data());

    EXPECT_EQ(base[5].source, 5u);
    EXPECT_EQ(base[5].code, 0x55u);
    EXPECT_STREQ(base[5].bus, "Bus_B");
    EXPECT_STREQ(base[5].description, "five");
    // The entry is second in its list yet lands on slot 92: the slot it names decides the place,
    // not its position.
    EXPECT_EQ(base[92].code, 0x40u);
    EXPECT_STREQ(base[92].bus, "Bus_A");
    EXPECT_EQ(base[6].code, 0x66u);
    // Slots 7 to 10 are named by entries that must not apply; 4 and 93 are neighbours of the
    // written slots 5 and 92.
    for (uint32_t untouched : {7u, 8u, 9u, 10u, 4u, 93u})
    {
        EXPECT_EQ(base[untouched].code, 0x10u) << untouched;
        EXPECT_STREQ(base[untouched].description, "base") << untouched;
    }
}

TEST(VLK4RoutingTableTest, TheBaseTableIsNeverOverlaidOntoItself)
{
    // A second row naming the base table, with a leading entry that would move onto slot 50 if applied.
    VideoTable base = Filled(0x10);
    // The second row has version 1, within request 5, and count 1. Applying it would copy this
    // entry from slot 0 to slot 50 and turn its code from 0x10 into 0x99.
    base[0] = Entry(50, 0x99, "Bus_A", "moved");
    VLK4VideoSourceTableRow rows[] = {
        {base.data(), 0, 119, "Device"},
        {base.data(), 1, 1, "Device"},
    };
    ASSERT_EQ(VideoTables::Bind(rows, 2, "Device", 5), base.data());
    EXPECT_EQ(base[50].code, 0x10u);
    EXPECT_STREQ(base[50].description, "base");
}

TEST(VLK4RoutingTableTest, OverlayEntriesBeyondTheTableAreSkipped)
{
    std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> base{};
    for (uint32_t i = 0; i < cVLK4AudioStreamCount; ++i)
    {
        // Each value equals its slot number, so a stray write to another slot shows up in the last
        // loop.
        base[i] = {static_cast<VLK4AudioStream>(i), i, "base"};
    }
    // The stack guard behind the table shows a write past its end under the address sanitizer.
    VLK4AudioStreamEntry overlay[] = {
        {static_cast<VLK4AudioStream>(11), 7, "past the end"},
        {static_cast<VLK4AudioStream>(0xFFFFFFFF), 7, "far past the end"},
        {VLK4_AudioStream_SDIOut5, 9, "in the table"},
    };
    // The count of 3 takes in both entries beyond the table, so the valid third entry is reached
    // only if they are skipped rather than ending the overlay.
    VLK4AudioStreamTableRow rows[] = {
        {base.data(), 0, 10, "Device"},
        {overlay, 1, 3, "Device"},
    };
    ASSERT_EQ(StreamTables::Bind(rows, 2, "Device", 1), base.data());
    EXPECT_EQ(base[8].value, 9u);
    EXPECT_STREQ(base[8].description, "in the table");
    for (uint32_t i = 0; i < cVLK4AudioStreamCount; ++i)
    {
        if (i != 8)
        {
            EXPECT_EQ(base[i].value, i);
        }
    }
}

TEST(VLK4RoutingTableTest, FindGivesTheFirstSlotWithTheCode)
{
    VideoTable table = Filled(0x10);
    // Slots 40 and 30 share code 0x20 on different buses. Slot 30 must be found although it was
    // filled second, so slot order decides and the bus plays no part.
    table[40] = Entry(40, 0x20, "Bus_A", "forty");
    table[30] = Entry(30, 0x20, "Main_Bus", "thirty");
    // The only slot with 0x21, so the search has to run on to slot 119 to find it.
    table[119] = Entry(119, 0x21, "Main_Bus", "last");
    ASSERT_NE(VideoTables::Find(table.data(), 0x20), nullptr);
    EXPECT_EQ(VideoTables::Find(table.data(), 0x20), &table[30]);
    EXPECT_EQ(VideoTables::Find(table.data(), 0x21), &table[119]);
    EXPECT_EQ(VideoTables::Find(table.data(), 0x10), &table[1]);
    EXPECT_EQ(VideoTables::Find(table.data(), 0x00), &table[0]);
    EXPECT_EQ(VideoTables::Find(table.data(), 0x22), nullptr);
}

} // namespace
