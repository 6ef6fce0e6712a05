/*
 * Loads hand-written feature tables into a lookup and checks which row answers for a feature, by
 * revision, by order and by value type. A test adds entries or a numbered table for one revision,
 * then queries the lookup by feature and value index. Adding returns 2 on success and a negative
 * status otherwise, while a query for something absent gives 0, false or null. The lookup keeps
 * its features until it is cleared, so a test that loads again clears first. Later tests follow
 * includes into the driver's own tables and finally load those tables directly.
 */
#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"

#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
// The three bases differ so that the value a query returns tells which revision's row was chosen.
constexpr int64_t kRevisionZeroBase[] = {0x1000};
constexpr int64_t kRevisionOneBase[] = {0x2000};
constexpr int64_t kRevisionTwoBase[] = {0x3000};
// The two rows for one feature differ in count as well as in value, 3 against 1, so a test can
// tell from the count alone which row was kept.
constexpr int64_t kFirstOfEqual[] = {1, 2, 3};
constexpr int64_t kSecondOfEqual[] = {4};
constexpr uint32_t kIncludeAudioDefaults[] = {VLK4_FeatureTable_AudioBufferDefault};
constexpr uint32_t kIncludeTwoTables[] = {VLK4_FeatureTable_AudioBufferDefault,
                                          VLK4_FeatureTable_VirtualDevice};
// 0 is no valid table id, so an include that holds it must make the whole load fail.
constexpr uint32_t kIncludeNothing[] = {0};
constexpr uint8_t kBooleans[] = {0, 1};
constexpr const char* kStrings[] = {"Wisp", ""};
constexpr uint32_t kFeatureList[] = {VLK4_Feature_WidgetA, VLK4_Feature_WidgetC};

// Rows as the tables write them: minimum revision, feature, value type, value count, values, name.
constexpr VLK4FeatureEntry kRevisionTable[] = {
    {1, VLK4_Feature_VideoRegisterBase, VLK4_FeatureValueType_Integer, 1, kRevisionOneBase,
     "VLK4_Feature_VideoRegisterBase"},
    {0, VLK4_Feature_VideoRegisterBase, VLK4_FeatureValueType_Integer, 1, kRevisionZeroBase,
     "VLK4_Feature_VideoRegisterBase"},
    {2, VLK4_Feature_VideoRegisterBase, VLK4_FeatureValueType_Integer, 1, kRevisionTwoBase,
     "VLK4_Feature_VideoRegisterBase"},
    {1, VLK4_Feature_NwlRegisterBase, VLK4_FeatureValueType_Integer, 1, kRevisionOneBase,
     "VLK4_Feature_NwlRegisterBase"},
    {0, VLK4_Feature_WidgetA, VLK4_FeatureValueType_Integer, 3, kFirstOfEqual, "VLK4_Feature_WidgetA"},
    {0, VLK4_Feature_WidgetA, VLK4_FeatureValueType_Integer, 1, kSecondOfEqual, "VLK4_Feature_WidgetA"},
    {cVLK4FeatureTableEnd, 0, 0, 0, nullptr, nullptr},
};

// Has a row for each value type the tests query, all at minimum revision 0, so that type and index
// alone decide the answers. The include at the end brings in further features from a table of the
// driver.
constexpr VLK4FeatureEntry kTypedTable[] = {
    {0, VLK4_Feature_HDMIOutWidgetNoSourceMapping, VLK4_FeatureValueType_Boolean, 2, kBooleans,
     "VLK4_Feature_HDMIOutWidgetNoSourceMapping"},
    {0, VLK4_Feature_VirtualDeviceName, VLK4_FeatureValueType_String, 2, kStrings,
     "VLK4_Feature_VirtualDeviceName"},
    {0, VLK4_Feature_RouteTable, VLK4_FeatureValueType_FeatureList, 2, kFeatureList,
     "VLK4_Feature_RouteTable"},
    {0, VLK4_Feature_WidgetB, VLK4_FeatureValueType_Integer, 3, kFirstOfEqual, "VLK4_Feature_WidgetB"},
    {0, VLK4_Feature_AudioBufferTable, VLK4_FeatureValueType_Include, 1, kIncludeAudioDefaults,
     "VLK4_Feature_AudioBufferTable"},
    {cVLK4FeatureTableEnd, 0, 0, 0, nullptr, nullptr},
};

// The include comes first on purpose: the rows after it show that the walk returns to this table.
// WidgetC also occurs in an included table, with the value 6 against the 4 given here.
constexpr VLK4FeatureEntry kTwoIncludesTable[] = {
    {0, VLK4_Feature_AudioBufferTable, VLK4_FeatureValueType_Include, 2, kIncludeTwoTables,
     "VLK4_Feature_AudioBufferTable"},
    {0, VLK4_Feature_HDMIOutWidget, VLK4_FeatureValueType_Integer, 1, kSecondOfEqual,
     "VLK4_Feature_HDMIOutWidget"},
    {0, VLK4_Feature_WidgetC, VLK4_FeatureValueType_Integer, 1, kSecondOfEqual, "VLK4_Feature_WidgetC"},
    {cVLK4FeatureTableEnd, 0, 0, 0, nullptr, nullptr},
};

constexpr VLK4FeatureEntry kBrokenIncludeTable[] = {
    {0, VLK4_Feature_AudioBufferTable, VLK4_FeatureValueType_Include, 1, kIncludeNothing,
     "VLK4_Feature_AudioBufferTable"},
    {cVLK4FeatureTableEnd, 0, 0, 0, nullptr, nullptr},
};

// Gives each test an empty lookup of its own. The test driver is a member, so it exists before
// SetUp opens the lookup and is destroyed only after TearDown has closed it.
class VLK4DeviceFeaturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLookup = VLK4DeviceFeaturesOpen();
        ASSERT_NE(mLookup, nullptr);
    }

    void TearDown() override { VLK4DeviceFeaturesClose(mLookup); }

    VLK4TestDriver mDriver;
    VLK4DeviceFeatures* mLookup = nullptr;
};

// A row is a candidate when its minimum revision is not above the revision asked, and the highest
// such minimum wins. Revision 0 leaves just the 0x1000 row. Revision 1 admits the rows for 0 and 1
// and takes 0x2000. Revision 5 has no row of its own and falls back to the one for 2, giving
// 0x3000.
TEST_F(VLK4DeviceFeaturesTest, AnEntryForALaterRevisionIsSkippedUntilThatRevisionIsAsked)
{
    ASSERT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kRevisionTable, 0), 2);
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_VideoRegisterBase, 0), 0x1000);
    EXPECT_FALSE(VLK4DeviceFeaturesQueryExist(mLookup, VLK4_Feature_NwlRegisterBase));

    // Without clearing, features found for revision 0 would still be in the lookup and the checks
    // below would not rest on the new load alone.
    ASSERT_EQ(VLK4DeviceFeaturesClear(mLookup), 2);
    ASSERT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kRevisionTable, 1), 2);
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_VideoRegisterBase, 0), 0x2000)
        << "the most specific entry wins, wherever it stands";
    EXPECT_TRUE(VLK4DeviceFeaturesQueryExist(mLookup, VLK4_Feature_NwlRegisterBase));

    ASSERT_EQ(VLK4DeviceFeaturesClear(mLookup), 2);
    ASSERT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kRevisionTable, 5), 2);
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_VideoRegisterBase, 0), 0x3000);
}

// Both WidgetA rows have minimum revision 0, so neither is more specific and the earlier one
// stays. Its values are 1, 2, 3, hence a count of 3 and the value 3 at index 2; the later row has
// one value and would fail both checks.
TEST_F(VLK4DeviceFeaturesTest, TheFirstOfEqualCandidatesWins)
{
    ASSERT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kRevisionTable, 0), 2);
    EXPECT_EQ(VLK4DeviceFeaturesQueryNumValues(mLookup, VLK4_Feature_WidgetA), 3u);
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_WidgetA, 2), 3);
}

TEST_F(VLK4DeviceFeaturesTest, ClearForgetsEveryFeature)
{
    ASSERT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kRevisionTable, 1), 2);
    ASSERT_EQ(VLK4DeviceFeaturesClear(mLookup), 2);
    EXPECT_FALSE(VLK4DeviceFeaturesQueryExist(mLookup, VLK4_Feature_VideoRegisterBase));
    EXPECT_FALSE(VLK4DeviceFeaturesQueryExist(mLookup, VLK4_Feature_WidgetA));
}

TEST_F(VLK4DeviceFeaturesTest, QueriesAnswerOnlyForTheirOwnValueType)
{
    ASSERT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kTypedTable, 0), 2);

    EXPECT_FALSE(VLK4DeviceFeaturesQueryBoolean(mLookup, VLK4_Feature_HDMIOutWidgetNoSourceMapping, 0));
    EXPECT_TRUE(VLK4DeviceFeaturesQueryBoolean(mLookup, VLK4_Feature_HDMIOutWidgetNoSourceMapping, 1));
    // Two booleans have indexes 0 and 1, so index 2 is past the end and reads as false.
    EXPECT_FALSE(VLK4DeviceFeaturesQueryBoolean(mLookup, VLK4_Feature_HDMIOutWidgetNoSourceMapping, 2));
    EXPECT_EQ(VLK4DeviceFeaturesQueryValueSize(mLookup, VLK4_Feature_HDMIOutWidgetNoSourceMapping, 0), 1u);

    EXPECT_STREQ(VLK4DeviceFeaturesQueryString(mLookup, VLK4_Feature_VirtualDeviceName, 0), "Wisp");
    EXPECT_EQ(VLK4DeviceFeaturesQueryString(mLookup, VLK4_Feature_VirtualDeviceName, 2), nullptr);
    // The size of a string is its length without the terminator: "Wisp" gives 4.
    EXPECT_EQ(VLK4DeviceFeaturesQueryValueSize(mLookup, VLK4_Feature_VirtualDeviceName, 0), 4u);
    EXPECT_EQ(VLK4DeviceFeaturesQueryValueSize(mLookup, VLK4_Feature_VirtualDeviceName, 1), 0u);

    EXPECT_EQ(VLK4DeviceFeaturesQueryFeature(mLookup, VLK4_Feature_RouteTable, 1), VLK4_Feature_WidgetC);
    EXPECT_EQ(VLK4DeviceFeaturesQueryFeature(mLookup, VLK4_Feature_RouteTable, 2), 0u);
    // A feature list reports size 0 even though its values can be queried one by one.
    EXPECT_EQ(VLK4DeviceFeaturesQueryValueSize(mLookup, VLK4_Feature_RouteTable, 0), 0u);

    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_WidgetB, 1), 2);
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_WidgetB, 3), 0) << "index past the count";
    // Sizes are in bytes per value, not for the whole row: WidgetB has three integers and still
    // answers 8.
    EXPECT_EQ(VLK4DeviceFeaturesQueryValueSize(mLookup, VLK4_Feature_WidgetB, 0), 8u);
    EXPECT_EQ(VLK4DeviceFeaturesQueryValueSize(mLookup, VLK4_Feature_AudioBufferTable, 0), 8u);

    // Asked for another type, every query answers as for an absent feature.
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_VirtualDeviceName, 0), 0);
    EXPECT_EQ(VLK4DeviceFeaturesQueryString(mLookup, VLK4_Feature_WidgetB, 0), nullptr);
    EXPECT_EQ(VLK4DeviceFeaturesQueryFeature(mLookup, VLK4_Feature_WidgetB, 0), 0u);
    EXPECT_FALSE(VLK4DeviceFeaturesQueryBoolean(mLookup, VLK4_Feature_WidgetB, 0));

    EXPECT_EQ(VLK4DeviceFeaturesQueryType(mLookup, VLK4_Feature_RouteTable),
              VLK4_FeatureValueType_FeatureList);
    EXPECT_STREQ(VLK4DeviceFeaturesQueryName(mLookup, VLK4_Feature_RouteTable), "VLK4_Feature_RouteTable");
    // WidgetA appears here only as a value in the route list, which does not make it a feature of
    // the lookup.
    EXPECT_EQ(VLK4DeviceFeaturesQueryName(mLookup, VLK4_Feature_WidgetA), nullptr);
    EXPECT_EQ(VLK4DeviceFeaturesQueryType(mLookup, 414), 0u);
    // Even the largest 32-bit id must get an ordinary "absent" answer.
    EXPECT_FALSE(VLK4DeviceFeaturesQueryExist(mLookup, 0xFFFFFFFFu));
}

// The typed table has no burst size row, so the 1024 can only come from the included table. The
// include row also remains a feature in its own right, with its own type.
TEST_F(VLK4DeviceFeaturesTest, IncludedTablesAreWalkedInPlaceOfTheirEntry)
{
    ASSERT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kTypedTable, 0), 2);
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_AudioBufferWidget_BurstSize, 0), 1024);
    EXPECT_EQ(VLK4DeviceFeaturesQueryType(mLookup, VLK4_Feature_AudioBufferTable),
              VLK4_FeatureValueType_Include);
}

// Neither the burst size nor the device name is a row of the outer table, so finding both shows
// that the walk entered both included tables. For WidgetC the order decides: 6 is met during the
// include, before the outer row offers 4.
TEST_F(VLK4DeviceFeaturesTest, EveryTableOfAnIncludeIsWalkedAndTheWalkGoesOnAfterIt)
{
    ASSERT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kTwoIncludesTable, 0), 2);
    EXPECT_TRUE(VLK4DeviceFeaturesQueryExist(mLookup, VLK4_Feature_AudioBufferWidget_BurstSize));
    EXPECT_STREQ(VLK4DeviceFeaturesQueryString(mLookup, VLK4_Feature_VirtualDeviceName, 0), "Wisp1");
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_HDMIOutWidget, 0), 4)
        << "the walk goes on after the include";
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_WidgetC, 0), 6)
        << "the included table's row came first and stays";
}

// The failure inside the include comes back as the result of the outer load.
TEST_F(VLK4DeviceFeaturesTest, AnIncludeOfNoTableFails)
{
    EXPECT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, kBrokenIncludeTable, 0), -2);
}

// Two kinds of refusal are kept apart: an id beyond the range gives -4, while id 0, a missing
// lookup or a missing entry list gives -6.
TEST_F(VLK4DeviceFeaturesTest, TableIdsAreCheckedBeforeTheWalk)
{
    EXPECT_EQ(VLK4DeviceFeaturesAddTable(mLookup, 16, 0), -4);
    EXPECT_EQ(VLK4DeviceFeaturesAddTable(mLookup, 0, 0), -6) << "id 0 names no table";
    EXPECT_EQ(VLK4DeviceFeaturesAddTable(nullptr, VLK4_FeatureTable_VirtualDevice, 0), -6);
    EXPECT_EQ(VLK4DeviceFeaturesAddEntries(mLookup, nullptr, 0), -6);
}

// The tables that the driver loads, at the revisions it loads them.
TEST_F(VLK4DeviceFeaturesTest, TheDriversTablesLoadAtBothRevisions)
{
    for (uint32_t table :
         {VLK4_FeatureTable_TrivakUltraMain, VLK4_FeatureTable_ZefraQuad, VLK4_FeatureTable_ZefraQuadPPC,
          VLK4_FeatureTable_Pemto, VLK4_FeatureTable_PemtoPPC, VLK4_FeatureTable_VirtualDevice})
    {
        for (int32_t revision : {0, 1})
        {
            // Clearing before each load matters, because a virtual register base left from the
            // previous table would satisfy the check below even if this table had none.
            ASSERT_EQ(VLK4DeviceFeaturesClear(mLookup), 2);
            EXPECT_EQ(VLK4DeviceFeaturesAddTable(mLookup, table, revision), 2) << table << " " << revision;
            EXPECT_TRUE(VLK4DeviceFeaturesQueryExist(mLookup, VLK4_Feature_VirtualRegisterBase)) << table;
        }
    }
    ASSERT_EQ(VLK4DeviceFeaturesClear(mLookup), 2);
    ASSERT_EQ(VLK4DeviceFeaturesAddTable(mLookup, VLK4_FeatureTable_VirtualDevice, 0), 2);
    // The personality test for the virtual device finds its DMA block at this same register, so
    // the two have to change together.
    EXPECT_EQ(VLK4DeviceFeaturesQueryInteger(mLookup, VLK4_Feature_NwlRegisterBase, 0), 65536);
}
} // namespace
