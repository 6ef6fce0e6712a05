/*
 * Checks how VLK4DeviceFeatures merges feature tables into one slot per feature and answers
 * queries from those slots. TableSet builds small tables under chosen ids and Lookup hands them to
 * a TestFeatures; other tests load the shipped tables by their enum ids. AddTable walks rows up to
 * a terminator, goes into an include where it stands, and keeps for a feature the first row with
 * the highest revision that is not above the one asked for. The Query functions read the kept rows
 * until Clear. Rows point into the TableSet that made them, so it has to outlive the lookups taken
 * from it.
 */
#include "vlk4/device/VLK4DeviceFeatures.h"

#include "ekvstuff/system/EKVDebug.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

// The lookup's rules, on small tables made here and on the shipped ones.

namespace
{

// A lookup over tables made by the test.
class TestFeatures : public VLK4DeviceFeatures
{
public:
    // The array is indexed by table id and count is its length; a null entry is an id without a
    // table.
    TestFeatures(const VLK4FeatureEntry* const* tables, uint32_t count) : VLK4DeviceFeatures(tables, count) {}
};

// Builds tables whose value arrays stay in place for the life of the object.
class TableSet
{
public:
    // The values are moved into the deque first and the row's pointer is taken from the stored
    // copy; a pointer into the parameter would dangle on return.
    VLK4FeatureEntry Integer(_VLK4Feature feature, std::vector<int64_t> values, int32_t revision = 0)
    {
        mIntegers.push_back(std::move(values));
        return Row(revision, feature, VLK4_FeatureValueType_Integer, mIntegers.back().size(),
                   mIntegers.back().data());
    }

    // The values are ids of other tables in the same set, and they may name tables that are set
    // later or never.
    VLK4FeatureEntry Include(_VLK4Feature feature, std::vector<uint32_t> tables, int32_t revision = 0)
    {
        mIds.push_back(std::move(tables));
        // An empty include gets a null value pointer together with a count of 0.
        return Row(revision, feature, VLK4_FeatureValueType_Include, mIds.back().size(),
                   mIds.back().empty() ? nullptr : mIds.back().data());
    }

    // Takes bytes because a vector of bool packs its elements and has no array to point at; bytes
    // also allow values other than 0 and 1.
    VLK4FeatureEntry Boolean(_VLK4Feature feature, std::vector<uint8_t> values)
    {
        mBytes.push_back(std::move(values));
        return Row(0, feature, VLK4_FeatureValueType_Boolean, mBytes.back().size(), mBytes.back().data());
    }

    static VLK4FeatureEntry End()
    {
        // The end mark sits in the revision field, so a row's revision has to be read before the
        // rest of it means anything.
        return VLK4FeatureEntry{cVLK4FeatureTableEnd, 0, 0, 0, nullptr, nullptr};
    }

    // Files the rows under a table id; a terminator is appended.
    void Set(uint32_t id, std::vector<VLK4FeatureEntry> rows)
    {
        // The terminator goes in before the rows are moved and their address is taken, since a
        // later append could move the array.
        rows.push_back(End());
        mTables.push_back(std::move(rows));
        // Grows the array just far enough and fills gaps with null. Filing id 3 first gives four
        // slots, of which 0 to 2 are null.
        if (mArray.size() <= id)
        {
            mArray.resize(id + 1, nullptr);
        }
        mArray[id] = mTables.back().data();
    }

    // Reserves table ids up to count without filling them.
    void Reserve(uint32_t count)
    {
        // Makes an id lie inside the array while it has no table, which is a different case from
        // an id past the end. It never shrinks the array.
        if (mArray.size() < count)
        {
            mArray.resize(count, nullptr);
        }
    }

    // Passes the address of mArray, which a later Set or Reserve may reallocate, so all tables are
    // filed before a lookup is taken.
    TestFeatures Lookup() const { return TestFeatures(mArray.data(), static_cast<uint32_t>(mArray.size())); }

private:
    static VLK4FeatureEntry Row(int32_t revision, _VLK4Feature feature, uint32_t type, size_t count,
                                const void* values)
    {
        // The fields are given in the struct's own order. Every row made here has the same name,
        // so it cannot tell rows apart.
        return VLK4FeatureEntry{revision, feature, type, static_cast<uint32_t>(count), values, "test row"};
    }

    // Appending to a deque leaves its existing elements in place, so the addresses already stored
    // in rows stay good as more rows are made.
    std::deque<std::vector<int64_t>> mIntegers;
    std::deque<std::vector<uint32_t>> mIds;
    std::deque<std::vector<uint8_t>> mBytes;
    std::deque<std::vector<VLK4FeatureEntry>> mTables;
    std::vector<const VLK4FeatureEntry*> mArray;
};

// Four ordinary feature ids under short names. The value type comes from the row and not from the
// id, so they can hold integers or booleans as a test needs.
constexpr _VLK4Feature F = VLK4_Feature_SDIInputWidget;
constexpr _VLK4Feature G = VLK4_Feature_SDIOutputWidget;
constexpr _VLK4Feature H = VLK4_Feature_CSCWidget;
constexpr _VLK4Feature K = VLK4_Feature_LUT1DWidget;
// Kept for include rows, which take up a feature slot like other rows.
constexpr _VLK4Feature Inc = VLK4_Feature_AudioBufferTable;

} // namespace

TEST(VLK4FeatureEntryTest, RowIsThirtyTwoBytesInTheTableLayout)
{
    // Four 32-bit fields make 16 bytes and two 64-bit pointers another 16, which gives the offsets
    // 0, 4, 8, 12, 16 and 24 read below.
    EXPECT_EQ(sizeof(VLK4FeatureEntry), 32u);

    // The first row of the virtual device table, read as raw little-endian bytes.
    const VLK4FeatureEntry& row = cVLK4VirtualDeviceFeatureTable[0];
    // The bytes are copied out field by field, so the check depends on the offsets alone and not
    // on the struct's member names.
    unsigned char bytes[32];
    std::memcpy(bytes, &row, sizeof(bytes));
    int32_t revision;
    uint32_t feature, type, count;
    uint64_t values, name;
    std::memcpy(&revision, bytes + 0, 4);
    std::memcpy(&feature, bytes + 4, 4);
    std::memcpy(&type, bytes + 8, 4);
    std::memcpy(&count, bytes + 12, 4);
    std::memcpy(&values, bytes + 16, 8);
    std::memcpy(&name, bytes + 24, 8);
    EXPECT_EQ(revision, 0);
    EXPECT_EQ(feature, 408u); // VirtualDeviceName
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(count, 1u);
    // A string row's values are an array of string pointers, so this takes one more step than the
    // name, which points at its text directly.
    EXPECT_STREQ(*reinterpret_cast<const char* const*>(static_cast<uintptr_t>(values)), "Wisp1");
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uintptr_t>(name)),
                 "VLK4_Feature_VirtualDeviceName");
}

// Samples spread over the enum: an entry added or removed in between would shift a later number.
// The last one, 413, is the highest slot, and 414 serves below as the first id outside.
TEST(VLK4FeatureEntryTest, FeatureIdentifiersKeepTheirNumbers)
{
    EXPECT_EQ(VLK4_Feature_ADAV801Widget, 1u);
    EXPECT_EQ(VLK4_Feature_C763IfWidgetSze, 64u);
    EXPECT_EQ(VLK4_Feature_TUDeinterlacerVirtual, 79u);
    EXPECT_EQ(VLK4_Feature_DeBayerWidgetSize, 98u);
    EXPECT_EQ(VLK4_Feature_DeviceTimeFrequency, 100u);
    EXPECT_EQ(VLK4_Feature_InterruptSource_P2PComm1, 237u);
    EXPECT_EQ(VLK4_Feature_OuputLineDelays, 297u);
    EXPECT_EQ(VLK4_Feature_SDIInputWidget, 335u);
    EXPECT_EQ(VLK4_Feature_VideoRegisterBase, 407u);
    EXPECT_EQ(VLK4_Feature_WidgetC, 413u);
}

TEST(VLK4DeviceFeaturesTest, TableIdsOutsideTheArrayOrEmptyAreRefused)
{
    VLK4DeviceFeatures features;
    // Id 0 lies inside the array but has no table and gives -2; the ids after it, -1 included, lie
    // outside and give -4.
    EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(0), 0), -2);
    EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(16), 0), -4);
    EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1000), 0), -4);
    EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(-1), 0), -4);
    // The refused calls must leave nothing behind, and the lookup still has to accept a good table
    // afterwards.
    EXPECT_FALSE(features.QueryExist(VLK4_Feature_VideoRegisterBase));

    EXPECT_EQ(features.AddTable(VLK4_FeatureTable_VirtualDevice, 0), 2);
    EXPECT_STREQ(features.QueryString(VLK4_Feature_VirtualDeviceName, 0), "Wisp1");
}

TEST(VLK4DeviceFeaturesTest, AbsentFeaturesAnswerNothing)
{
    VLK4DeviceFeatures features;
    ASSERT_EQ(features.AddTable(VLK4_FeatureTable_ZefraQuad, 0), 2);

    // Not in the Zefra Quad's tables, out of range, and the empty slot 0.
    for (uint32_t id : {static_cast<uint32_t>(VLK4_Feature_ADAV801Widget), 0u, 414u, 1000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(id);
        const _VLK4Feature feature = static_cast<_VLK4Feature>(id);
        EXPECT_FALSE(features.QueryExist(feature));
        EXPECT_EQ(features.QueryType(feature), 0u);
        EXPECT_EQ(features.QueryNumValues(feature), 0u);
        EXPECT_EQ(features.QueryValueSize(feature, 0), 0u);
        // Zero is also a legal stored value, so only QueryExist tells an absent feature from one
        // whose integer is 0.
        EXPECT_EQ(features.QueryInteger(feature, 0), 0);
        EXPECT_FALSE(features.QueryBoolean(feature, 0));
        EXPECT_EQ(features.QueryString(feature, 0), nullptr);
        EXPECT_EQ(features.QueryFeature(feature, 0), 0u);
        EXPECT_EQ(features.QueryName(feature), nullptr);
    }
}

// The type numbers seen in these tests are 1 for booleans, 2 for features, 3 for integers, 4 for
// strings and 5 for includes. A query of the wrong type gives its empty answer and converts
// nothing.
TEST(VLK4DeviceFeaturesTest, QueriesAnswerOnlyForTheirOwnTypeAndIndexesBelowTheCount)
{
    VLK4DeviceFeatures features;
    ASSERT_EQ(features.AddTable(VLK4_FeatureTable_VirtualDevice, 0), 2);

    // Integers.
    EXPECT_EQ(features.QueryType(VLK4_Feature_ExpansionSlotWidget), 3u);
    EXPECT_EQ(features.QueryNumValues(VLK4_Feature_ExpansionSlotWidget), 2u);
    EXPECT_EQ(features.QueryInteger(VLK4_Feature_ExpansionSlotWidget, 1), 1344);
    // With two values the valid indexes are 0 and 1, so index 2 gives the same 0 as a missing
    // feature.
    EXPECT_EQ(features.QueryInteger(VLK4_Feature_ExpansionSlotWidget, 2), 0);
    EXPECT_EQ(features.QueryValueSize(VLK4_Feature_ExpansionSlotWidget, 1), 8u);
    EXPECT_EQ(features.QueryValueSize(VLK4_Feature_ExpansionSlotWidget, 2), 0u);
    EXPECT_EQ(features.QueryString(VLK4_Feature_ExpansionSlotWidget, 0), nullptr);
    EXPECT_EQ(features.QueryFeature(VLK4_Feature_ExpansionSlotWidget, 0), 0u);
    EXPECT_FALSE(features.QueryBoolean(VLK4_Feature_ExpansionSlotWidget, 0));

    // Strings.
    EXPECT_EQ(features.QueryType(VLK4_Feature_VirtualDeviceName), 4u);
    // For a string the size is its length without the terminating zero: "Wisp1" gives 5.
    EXPECT_EQ(features.QueryValueSize(VLK4_Feature_VirtualDeviceName, 0), 5u);
    EXPECT_EQ(features.QueryString(VLK4_Feature_VirtualDeviceName, 1), nullptr);
    EXPECT_EQ(features.QueryInteger(VLK4_Feature_VirtualDeviceName, 0), 0);

    // Feature lists name other features.
    EXPECT_EQ(features.QueryType(VLK4_Feature_RouteTable), 2u);
    EXPECT_EQ(features.QueryFeature(VLK4_Feature_RouteTable, 0), VLK4_Feature_WidgetA);
    EXPECT_EQ(features.QueryFeature(VLK4_Feature_RouteTable, 2), VLK4_Feature_WidgetC);
    EXPECT_EQ(features.QueryFeature(VLK4_Feature_RouteTable, 3), 0u);
    // Feature lists report a value size of 0 even for an index that holds a value, so the size
    // cannot serve as a bounds check here.
    EXPECT_EQ(features.QueryValueSize(VLK4_Feature_RouteTable, 0), 0u);
    // Follows the list one step: the feature at index 1 is looked up in turn, and its third
    // integer is 5.
    EXPECT_EQ(features.QueryInteger(features.QueryFeature(VLK4_Feature_RouteTable, 1), 2), 5);

    EXPECT_STREQ(features.QueryName(VLK4_Feature_RouteTable), "VLK4_Feature_RouteTable");
    EXPECT_STREQ(features.QueryName(VLK4_Feature_VideoRegisterBase), "VLK4_Feature_VideoRegisterBase");
}

TEST(VLK4DeviceFeaturesTest, BooleansAreTrueWhenNotZero)
{
    TableSet set;
    // The 2 shows that a byte other than 1 counts as true. Index 3 is past the end and answers
    // false, just like the stored 0.
    set.Set(1, {set.Boolean(F, {0, 1, 2})});
    TestFeatures features = set.Lookup();
    ASSERT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), 0), 2);

    EXPECT_EQ(features.QueryType(F), 1u);
    EXPECT_FALSE(features.QueryBoolean(F, 0));
    EXPECT_TRUE(features.QueryBoolean(F, 1));
    EXPECT_TRUE(features.QueryBoolean(F, 2));
    EXPECT_FALSE(features.QueryBoolean(F, 3));
    EXPECT_EQ(features.QueryValueSize(F, 2), 1u);
    // The stored value is true, yet an integer query does not turn it into 1.
    EXPECT_EQ(features.QueryInteger(F, 1), 0);
}

TEST(VLK4DeviceFeaturesTest, RevisionGatingAndReplacement)
{
    TableSet set;
    set.Set(1, {
                   set.Integer(F, {10}, 0),
                   set.Integer(F, {11}, 1), // replaces the revision-0 row when revision 1 is asked for
                   set.Integer(F, {12}, 1), // equal revision: the first row holds
                   set.Integer(G, {20}, 2), // present from revision 2 only
                   set.Integer(H, {30}, 1),
                   set.Integer(H, {31}, 0),  // a lower revision never replaces a higher one
                   set.Integer(K, {40}, -2), // minimum revisions compare as unsigned numbers
               });

    struct Case
    {
        uint32_t revision;
        int64_t f, g, h, k;
    };
    // For H at revision 0, the row holding 30 needs revision 1 and is skipped, so 31 is kept. At
    // revision 1, 30 is stored first and 31, of lower revision, cannot replace it. K's -2 reads as
    // 0xFFFFFFFE unsigned, so it appears only in the last case.
    const Case cases[] = {
        {0, 10, 0, 31, 0},
        {1, 11, 0, 30, 0},
        {2, 11, 20, 30, 0},
        {0xFFFFFFFEu, 11, 20, 30, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.revision);
        // A new lookup for each case, because AddTable merges into what is already there and rows
        // from the previous revision would remain.
        TestFeatures features = set.Lookup();
        ASSERT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), c.revision), 2);
        EXPECT_EQ(features.QueryInteger(F, 0), c.f);
        EXPECT_EQ(features.QueryInteger(G, 0), c.g);
        // No row here holds 0, so 0 in the case table can stand for a feature that must be absent.
        EXPECT_EQ(features.QueryExist(G), c.g != 0);
        EXPECT_EQ(features.QueryInteger(H, 0), c.h);
        EXPECT_EQ(features.QueryExist(K), c.k != 0);
    }
}

TEST(VLK4DeviceFeaturesTest, SecondTableMergesUnderTheSameRulesAndClearEmpties)
{
    TableSet set;
    set.Set(1, {set.Integer(F, {1})});
    set.Set(2, {set.Integer(F, {2}), set.Integer(G, {2}), set.Integer(H, {2}, 1)});
    TestFeatures features = set.Lookup();

    ASSERT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), 0), 2);
    ASSERT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(2), 1), 2);
    // Both rows for F have revision 0, so the one from the table added first holds, even though
    // the second call asked for revision 1.
    EXPECT_EQ(features.QueryInteger(F, 0), 1);
    EXPECT_EQ(features.QueryInteger(G, 0), 2);
    EXPECT_EQ(features.QueryInteger(H, 0), 2);

    // Clear empties the slots but keeps the tables, so the next AddTable works. F then takes 2
    // from table 2, and H is gone because its row needs revision 1.
    EXPECT_EQ(features.Clear(), 2);
    EXPECT_FALSE(features.QueryExist(F));
    EXPECT_FALSE(features.QueryExist(G));
    ASSERT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(2), 0), 2);
    EXPECT_EQ(features.QueryInteger(F, 0), 2);
    EXPECT_FALSE(features.QueryExist(H));
}

TEST(VLK4DeviceFeaturesTest, IncludedRowsAreMetBeforeTheRowsThatFollow)
{
    TableSet set;
    // The rows are met in the order F1, G2, H2, H3, F3, WidgetA3, G1, K1. All have revision 0, so
    // the first one met for a feature is kept.
    set.Set(1, {set.Integer(F, {1}), set.Include(Inc, {2, 3}), set.Integer(G, {1}), set.Integer(K, {1})});
    set.Set(2, {set.Integer(G, {2}), set.Integer(H, {2})});
    set.Set(3, {set.Integer(H, {3}), set.Integer(F, {3}), set.Integer(VLK4_Feature_WidgetA, {3})});
    TestFeatures features = set.Lookup();
    ASSERT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), 0), 2);

    EXPECT_EQ(features.QueryInteger(F, 0), 1); // before the include
    EXPECT_EQ(features.QueryInteger(G, 0), 2); // the included row wins over the row after the include
    EXPECT_EQ(features.QueryInteger(H, 0), 2); // the first included table before the second
    EXPECT_EQ(features.QueryInteger(VLK4_Feature_WidgetA, 0), 3);
    EXPECT_EQ(features.QueryInteger(K, 0), 1); // the walk resumes after the include
    EXPECT_TRUE(features.QueryExist(Inc));
    EXPECT_EQ(features.QueryType(Inc), 5u);
    EXPECT_EQ(features.QueryNumValues(Inc), 2u);
    // An include's value size is 8, although the table ids in the row are 32-bit numbers.
    EXPECT_EQ(features.QueryValueSize(Inc, 1), 8u);
}

TEST(VLK4DeviceFeaturesTest, IncludesThatAreGatedOutEmptyOrMissing)
{
    TableSet set;
    set.Set(2, {set.Integer(H, {2})});
    // Puts id 7 inside the array without a table, which the include in table 5 relies on.
    set.Reserve(8);
    // Gated out: the included table is not walked either.
    set.Set(3, {set.Include(Inc, {2}, 1), set.Integer(F, {3})});
    // No values: stored, nothing walked, the walk goes on.
    set.Set(4, {set.Include(Inc, {}), set.Integer(F, {4})});
    // An empty table slot, and an id past the array: the call fails and keeps what it stored.
    set.Set(5, {set.Integer(F, {5}), set.Include(Inc, {7}), set.Integer(G, {5})});
    set.Set(6, {set.Integer(F, {6}), set.Include(Inc, {2, 4000}), set.Integer(G, {6})});

    {
        TestFeatures features = set.Lookup();
        EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(3), 0), 2);
        EXPECT_FALSE(features.QueryExist(Inc));
        EXPECT_FALSE(features.QueryExist(H));
        EXPECT_EQ(features.QueryInteger(F, 0), 3);
        // The same lookup is asked again at revision 1. The include now passes, so table 2 is
        // walked and H appears beside the rows kept from the first call.
        EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(3), 1), 2);
        EXPECT_EQ(features.QueryInteger(H, 0), 2);
    }
    {
        TestFeatures features = set.Lookup();
        EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(4), 0), 2);
        EXPECT_TRUE(features.QueryExist(Inc));
        EXPECT_EQ(features.QueryNumValues(Inc), 0u);
        EXPECT_EQ(features.QueryInteger(F, 0), 4);
    }
    {
        TestFeatures features = set.Lookup();
        // F and the include row were stored before id 7 was tried; the failure ends the walk, so G
        // after it is never reached.
        EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(5), 0), -2);
        EXPECT_EQ(features.QueryInteger(F, 0), 5);
        EXPECT_TRUE(features.QueryExist(Inc));
        EXPECT_FALSE(features.QueryExist(G));
    }
    {
        TestFeatures features = set.Lookup();
        EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(6), 0), -2);
        // Table 2 comes first in the include list and is merged before id 4000 stops the walk.
        EXPECT_EQ(features.QueryInteger(H, 0), 2);
        EXPECT_FALSE(features.QueryExist(G));
    }
}

TEST(VLK4DeviceFeaturesTest, RowsAfterTheTerminatorAreNeverRead)
{
    TableSet set;
    // Set adds its own terminator at the end, so G lies between two of them and would be stored if
    // the first did not stop the walk.
    set.Set(1, {set.Integer(F, {1}), TableSet::End(), set.Integer(G, {1})});
    TestFeatures features = set.Lookup();
    ASSERT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), 0), 2);
    EXPECT_TRUE(features.QueryExist(F));
    EXPECT_FALSE(features.QueryExist(G));
}

TEST(VLK4DeviceFeaturesTest, RowsWithIdsOutsideTheSlotsAreSkipped)
{
    TableSet set;
    // Ids 414 and 0 are passed over without failing the call, and F after them shows that the walk
    // goes on.
    set.Set(1, {set.Integer(static_cast<_VLK4Feature>(414), {1}),
                set.Integer(static_cast<_VLK4Feature>(0), {1}), set.Integer(F, {1})});
    TestFeatures features = set.Lookup();
    ASSERT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), 0), 2);
    EXPECT_FALSE(features.QueryExist(static_cast<_VLK4Feature>(414)));
    EXPECT_FALSE(features.QueryExist(static_cast<_VLK4Feature>(0)));
    EXPECT_EQ(features.QueryInteger(F, 0), 1);
}

namespace
{
// Table 1 includes table 2, which includes table 3, ... down to table depth + 1, which holds F.
// Each include row carries its own feature so that every level is stored and walked.
void BuildChain(TableSet& set, uint32_t depth)
{
    for (uint32_t level = 1; level <= depth; ++level)
    {
        const _VLK4Feature feature = static_cast<_VLK4Feature>(level);
        // The WidgetB row stands after the include, so deeper levels are met first and the value
        // that is kept tells which level was reached first.
        set.Set(level, {set.Include(feature, {level + 1}), set.Integer(VLK4_Feature_WidgetB, {level})});
    }
    // The last table has no include; its F holds the depth, so finding F proves that the whole
    // chain was walked.
    set.Set(depth + 1, {set.Integer(F, {static_cast<int64_t>(depth)})});
}

// Looks for a message logged after its own construction, so it has to be created before the call
// under test.
struct DebugMessages
{
    DebugMessages()
    {
        EKVDebug::Open();
        EKVDebug::GetDestination(6, &mOldMask);
        // Adds one destination bit to the mask just read, so destinations that others have set for
        // the group stay on.
        EKVDebug::SetDestination(6, mOldMask | 1);
        EKVDebug::GetSequenceNumber(&mStart);
    }
    // The group stays on: another test process may be watching it too.
    ~DebugMessages() { EKVDebug::Close(); }
    bool Contains(const std::string& text) const
    {
        // The end is read at the time of the question, so messages logged since construction are
        // included. Both ends of the range are searched.
        int32_t end = 0;
        EKVDebug::GetSequenceNumber(&end);
        for (int32_t sequence = mStart; sequence <= end; ++sequence)
        {
            const char* message = nullptr;
            int32_t group = -1;
            int32_t severity = -1;
            // The text pointer is checked before the comparison, which compares characters and not
            // addresses. Text, group 6 and severity 3 must all belong to one message.
            if (EKVDebug::GetMessageText(sequence, &message) > 0 && message != nullptr && text == message &&
                EKVDebug::GetMessageGroup(sequence, &group) > 0 && group == 6 &&
                EKVDebug::GetMessageSeverity(sequence, &severity) > 0 && severity == 3)
            {
                return true;
            }
        }
        return false;
    }

    uint32_t mOldMask = 0;
    int32_t mStart = 0;
};
} // namespace

TEST(VLK4DeviceFeaturesTest, IncludesNestedSixtyThreeDeepLoad)
{
    TableSet set;
    // 63 includes lead through tables 1 to 64, which is the deepest nesting that still loads.
    BuildChain(set, 63);
    TestFeatures features = set.Lookup();
    EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), 0), 2);
    EXPECT_EQ(features.QueryInteger(F, 0), 63);
    // The deepest table's rows are met first; every level's row after its include is shadowed.
    EXPECT_EQ(features.QueryInteger(VLK4_Feature_WidgetB, 0), 63);
    EXPECT_TRUE(features.QueryExist(static_cast<_VLK4Feature>(63)));
}

TEST(VLK4DeviceFeaturesTest, IncludesNestedSixtyFourDeepFailAndAreLogged)
{
    TableSet set;
    BuildChain(set, 64);
    // With 64 includes, F sits in table 65, one level more than the walk can hold.
    TestFeatures features = set.Lookup();

    DebugMessages log;
    EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), 0), -2);
    EXPECT_TRUE(log.Contains("VLK4DeviceFeatures::AddTable() table add exceeded maximum stack depth 64"));
    // Nothing is rolled back: the levels walked so far keep their rows.
    EXPECT_FALSE(features.QueryExist(F));
    EXPECT_TRUE(features.QueryExist(static_cast<_VLK4Feature>(63)));
    // The include row of level 64 is stored before its table is entered, so it remains although
    // going deeper failed.
    EXPECT_TRUE(features.QueryExist(static_cast<_VLK4Feature>(64)));
}

TEST(VLK4DeviceFeaturesTest, TablesThatIncludeThemselvesEnd)
{
    // Every visit stores one more include row under a new feature and nests once more, until the
    // depth limit ends the walk.
    TableSet set;
    std::vector<VLK4FeatureEntry> rows;
    // 70 rows are more than the depth limit of 64, so the walk runs into the limit before it runs
    // out of free features.
    for (uint32_t level = 1; level <= 70; ++level)
    {
        rows.push_back(set.Include(static_cast<_VLK4Feature>(level), {1}));
    }
    set.Set(1, rows);
    TestFeatures features = set.Lookup();
    EXPECT_EQ(features.AddTable(static_cast<_VLK4FeatureTable>(1), 0), -2);
    // Each visit finds the earlier features taken and nests at the next free one: visit 1 stores
    // feature 1, visit 2 stores feature 2. Visit 64 stores 64 and cannot nest, so 65 is never
    // reached.
    EXPECT_TRUE(features.QueryExist(static_cast<_VLK4Feature>(64)));
    EXPECT_FALSE(features.QueryExist(static_cast<_VLK4Feature>(65)));

    // One include row under one feature: the second visit finds its slot taken and walks on.
    TableSet loop;
    // Only an include row that gets stored is walked, and this is what ends the loop: the inner
    // visit skips Inc, stores F and returns, and the outer one then finds F taken.
    loop.Set(1, {loop.Include(Inc, {1}), loop.Integer(F, {1})});
    TestFeatures looping = loop.Lookup();
    EXPECT_EQ(looping.AddTable(static_cast<_VLK4FeatureTable>(1), 0), 2);
    EXPECT_EQ(looping.QueryInteger(F, 0), 1);
}

TEST(VLK4DeviceFeaturesTest, ShippedIncludesFollowTheTableOrder)
{
    struct Case
    {
        _VLK4FeatureTable table;
        int64_t playStreams;
    };
    // Kelpo and Zefra Rack list their own stream counts after the include of the defaults (7).
    const Case cases[] = {
        {VLK4_FeatureTable_Kelpo, 7},           {VLK4_FeatureTable_ZefraRack, 7},
        {VLK4_FeatureTable_TrivakUltraMain, 7}, {VLK4_FeatureTable_ZefraQuad, 2},
        {VLK4_FeatureTable_Pemto, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        // A new lookup for each table, since counts left from an earlier table would win over
        // later rows of equal revision.
        VLK4DeviceFeatures features;
        ASSERT_EQ(features.AddTable(c.table, 0), 2);
        EXPECT_EQ(features.QueryInteger(VLK4_Feature_AudioBufferWidget_NumPlayStreams, 0), c.playStreams);
    }

    VLK4DeviceFeatures zefraQuad;
    ASSERT_EQ(zefraQuad.AddTable(VLK4_FeatureTable_ZefraQuad, 0), 2);
    EXPECT_TRUE(zefraQuad.QueryExist(VLK4_Feature_VideoRegisterBase));
    // Here the feature is present with the value 0, which QueryInteger alone could not tell from a
    // missing one.
    EXPECT_EQ(zefraQuad.QueryInteger(VLK4_Feature_VideoRegisterBase, 0), 0);
    EXPECT_EQ(zefraQuad.QueryInteger(VLK4_Feature_P2PCommEndpointID, 0), 2);
    EXPECT_TRUE(zefraQuad.QueryExist(VLK4_Feature_ZefraQuadBaseTable));
    EXPECT_EQ(zefraQuad.QueryInteger(VLK4_Feature_ZefraQuadBaseTable, 0), 0); // an include, not an integer

    // The Zefra Rack's second ButtonChange row is shadowed by the first.
    VLK4DeviceFeatures zefraRack;
    ASSERT_EQ(zefraRack.AddTable(VLK4_FeatureTable_ZefraRack, 0), 2);
    EXPECT_EQ(zefraRack.QueryInteger(VLK4_Feature_InterruptSource_ButtonChange, 0), 16777216);
    // A shadowed row is dropped whole; its value is not appended to the first row's.
    EXPECT_EQ(zefraRack.QueryNumValues(VLK4_Feature_InterruptSource_ButtonChange), 1u);
}

TEST(VLK4DeviceFeaturesTest, DriverTablesLoadAtRevisionsZeroAndOne)
{
    for (_VLK4FeatureTable table :
         {VLK4_FeatureTable_TrivakUltraMain, VLK4_FeatureTable_ZefraQuad, VLK4_FeatureTable_ZefraQuadPPC,
          VLK4_FeatureTable_Pemto, VLK4_FeatureTable_PemtoPPC, VLK4_FeatureTable_VirtualDevice})
    {
        for (uint32_t revision : {0u, 1u})
        {
            SCOPED_TRACE(testing::Message() << "table " << table << " revision " << revision);
            VLK4DeviceFeatures features;
            // AddTable fails when an include names an empty or unknown table, so a 2 also shows
            // that the includes met at this revision resolved.
            ASSERT_EQ(features.AddTable(table, revision), 2);
            EXPECT_TRUE(features.QueryExist(VLK4_Feature_VirtualRegisterBase));
            EXPECT_TRUE(features.QueryExist(VLK4_Feature_VideoRegisterBase));
        }
    }
}
