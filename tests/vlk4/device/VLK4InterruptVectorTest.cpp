/*
 * Puts VLK4InterruptVector through its public calls: a source number picks an entry of the
 * device's interrupt table, the entry names a feature and a value index, and the feature lookup
 * supplies the mask. The parameterised suite repeats its checks for each row of Devices(); later
 * tests use a single device, or a feature table built here to reach unusual values. Initialize
 * binds a vector to a lookup and a device name, and the lookup needs its feature table before it
 * can yield a mask. Statuses are compared as plain numbers: 2 for success, -12 for a source
 * without a mask, -4 for a source out of range, -6 for a missing table or lookup.
 */
#include "vlk4/device/VLK4InterruptVector.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/interrupttables/VLK4InterruptTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Every device's interrupt vector against the interrupt masks documented for its feature table, loaded
// at revision 0 as the device classes load it.

namespace
{

using Masks = std::map<int32_t, unsigned long long>;

// The bits that the SDI inputs and the video output raise on the four-input recorders and the Kelpos.
const Masks cFourInputs = {{10, 0x1000},  {11, 0x10000}, {12, 0x2000},  {13, 0x20000}, {14, 0x4000},
                           {15, 0x40000}, {16, 0x8000},  {17, 0x80000}, {33, 0x100},   {34, 0x400}};
// Bits 20 to 23, clear of the bits in cFourInputs, so the joined map still has one bit per source.
// The order is not numeric: source 1 has bit 21 and source 2 has bit 20.
const Masks cZefraQuadOwn = {{1, 0x200000}, {2, 0x100000}, {7, 0x400000}, {8, 0x800000}};
// Added for both ZefraQuadPPC and PemtoPPC. ZefraRack cannot reuse it, because its sources 5 and 9
// sit on other bits.
const Masks cProcessorOwn = {{3, 0x1000000}, {5, 0x2000000}, {9, 0x4000000}};
// Twelve sources on bits 4 to 15. Each source from 27 to 32 is one bit above the source six below
// it: 21 is 0x1000 (bit 12), 27 is 0x2000 (bit 13).
const Masks cVideoProcessors = {{21, 0x1000}, {22, 0x4000}, {23, 0x10}, {24, 0x100}, {25, 0x40}, {26, 0x400},
                                {27, 0x2000}, {28, 0x8000}, {29, 0x20}, {30, 0x200}, {31, 0x80}, {32, 0x800}};
// Sources 33 and 37 share 0x100, so here a mask does not identify a single source. Source 34 is
// 0x1000, not the 0x400 of cFourInputs.
const Masks cPemtoMasks = {{2, 0x100000}, {7, 0x400000}, {8, 0x800000}, {18, 0x10000}, {33, 0x100},
                           {34, 0x1000},  {35, 0x2000},  {36, 0x4000},  {37, 0x100}};

// Merges the parts into one map. Insert skips a key that is already present, so on a duplicate the
// earlier part would win silently; the parts joined below have no source in common.
Masks Join(std::initializer_list<Masks> parts)
{
    Masks joined;
    for (const Masks& part : parts)
    {
        joined.insert(part.begin(), part.end());
    }
    return joined;
}

// One parameter of the device suite: what to load, which name to bind and what must come out.
struct Device
{
    // Doubles as the name given to Initialize and as the suffix of the generated test names, so it
    // must be unique and hold only characters GoogleTest accepts there: letters, digits and
    // underscores.
    const char* name;
    _VLK4FeatureTable table;
    // A source missing from this map is expected to be refused with -12, so leaving one out is
    // itself a check.
    Masks masks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Device's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Device& device, std::ostream* out)
{
    *out << device.name;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// maps it copies are defined earlier in this file and are therefore initialised before any code
// here can call it.
const std::vector<Device>& Devices()
{
    static const std::vector<Device> devices = {
        {"TrivakUltra",
         VLK4_FeatureTable_TrivakUltraMain,
         {{10, 0x1000}, {11, 0x10000}, {33, 0x100}, {34, 0x400}, {35, 0x800}, {37, 0x100}}},
        {"Dravine", VLK4_FeatureTable_Dravine, cVideoProcessors},
        {"Kelpo", VLK4_FeatureTable_Kelpo, Join({cFourInputs, {{6, 0x100000}}})},
        {"KelpoPPC", VLK4_FeatureTable_KelpoPPC, cFourInputs},
        {"ZefraQuad", VLK4_FeatureTable_ZefraQuad, Join({cFourInputs, cZefraQuadOwn})},
        {"ZefraQuadPPC", VLK4_FeatureTable_ZefraQuadPPC, Join({cFourInputs, cZefraQuadOwn, cProcessorOwn})},
        {"ZefraRack",
         VLK4_FeatureTable_ZefraRack,
         {{3, 0x1000000},
          {4, 0x2000000},
          {5, 0x4000000},
          {9, 0x40000000},
          {10, 0x1000},
          {11, 0x10000},
          {12, 0x2000},
          {13, 0x20000},
          {19, 0x8000000},
          {20, 0x10000000},
          {33, 0x100},
          {34, 0x400}}},
        {"Pemto", VLK4_FeatureTable_Pemto, cPemtoMasks},
        {"PemtoPPC", VLK4_FeatureTable_PemtoPPC, Join({cPemtoMasks, cProcessorOwn})},
        {"Oskel", VLK4_FeatureTable_Oskel, cVideoProcessors},
    };
    return devices;
}

// The number of the lowest set bit, counted out bit by bit.
unsigned int LowestBit(unsigned long long mask)
{
    unsigned int index = 0;
    // The mask must have at least one bit set: zero stays zero under the shift and the loop would
    // not end. For 0x800000 it shifts 23 times and returns 23.
    while ((mask & 1) == 0)
    {
        mask >>= 1;
        ++index;
    }
    return index;
}

// Equals neither 0 nor any expected mask, so a test can tell an output that was left alone from
// one that was cleared or filled.
constexpr unsigned long long cUntouchedMask = 0xDEADBEEFull;
// Above 63, the highest index a 64-bit mask can give, so it cannot be mistaken for a result.
constexpr unsigned int cUntouchedIndex = 99;

// GoogleTest constructs the fixture anew for each test, so every case loads its own feature table
// and binds its own vector. A fatal failure in SetUp keeps the test body from running on a
// half-prepared vector.
class VLK4InterruptVectorDeviceTest : public ::testing::TestWithParam<Device>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mFeatures.AddTable(GetParam().table, 0), 2);
        ASSERT_EQ(mVector.Initialize(&mFeatures, GetParam().name, 0), 2);
    }

    // Declared before the vector, so it is destroyed after it: the vector is given this object's
    // address.
    VLK4DeviceFeatures mFeatures;
    VLK4InterruptVector mVector;
};

// Walks the valid range, 0 to 37, so sources the device lacks are covered as well as those it has.
// A lacking source must set the mask to 0 as well as return -12, which is why the mask starts from
// a non-zero marker in each round.
TEST_P(VLK4InterruptVectorDeviceTest, EverySourceGivesTheDocumentedMaskOrNone)
{
    const Masks& masks = GetParam().masks;
    for (int32_t source = 0; source < 38; ++source)
    {
        SCOPED_TRACE(source);
        unsigned long long mask = cUntouchedMask;
        const EKVStatus status = mVector.SourceToMask(static_cast<VLK4InterruptSource>(source), mask);
        const auto expected = masks.find(source);
        if (expected == masks.end())
        {
            EXPECT_EQ(status, -12);
            EXPECT_EQ(mask, 0u);
        }
        else
        {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(mask, expected->second);
        }
    }
}

// Same walk for the index, with one difference: on -12 the index keeps the caller's value, whereas
// SourceToMask clears its output. Two sources may give the same index, as 33 and 37 do on the
// Pemto, where both are bit 8.
TEST_P(VLK4InterruptVectorDeviceTest, EverySourceGivesTheIndexOfItsBitOrFails)
{
    const Masks& masks = GetParam().masks;
    for (int32_t source = 0; source < 38; ++source)
    {
        SCOPED_TRACE(source);
        unsigned int index = cUntouchedIndex;
        const EKVStatus status = mVector.SourceToIndex(static_cast<VLK4InterruptSource>(source), index);
        const auto expected = masks.find(source);
        if (expected == masks.end())
        {
            EXPECT_EQ(status, -12);
            EXPECT_EQ(index, cUntouchedIndex);
        }
        else
        {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(index, LowestBit(expected->second));
        }
    }
}

// 38 is the first number past the range, and the negative values show that the lower bound is
// checked too. The mask is cleared on -4 just as on -12, while the index is again left alone.
TEST_P(VLK4InterruptVectorDeviceTest, SourcesPastTheTableAreOutOfRangeWithTheMaskCleared)
{
    for (int32_t source : {38, 39, 1000, -1, -38})
    {
        SCOPED_TRACE(source);
        unsigned long long mask = cUntouchedMask;
        EXPECT_EQ(mVector.SourceToMask(static_cast<VLK4InterruptSource>(source), mask), -4);
        EXPECT_EQ(mask, 0u);
        unsigned int index = cUntouchedIndex;
        EXPECT_EQ(mVector.SourceToIndex(static_cast<VLK4InterruptSource>(source), index), -4);
        EXPECT_EQ(index, cUntouchedIndex);
    }
}

// The lambda makes the suffix of each test the device name, such as Kelpo; without it GoogleTest
// would number the cases and a failure would not say which device it concerns.
INSTANTIATE_TEST_SUITE_P(Devices, VLK4InterruptVectorDeviceTest, ::testing::ValuesIn(Devices()),
                         [](const ::testing::TestParamInfo<Device>& info)
                         { return std::string(info.param.name); });

// Pins the registry itself: row order, version, count and the table each row points to. The counts
// agree with the masks above, for example 10 + 4 + 3 = 17 for ZefraQuadPPC. A new device needs a
// row here in its registry position.
TEST(VLK4InterruptVectorTest, RegistryListsOneTableOfEachDeviceInOrder)
{
    struct Row
    {
        const char* name;
        uint32_t version;
        uint32_t count;
        const VLK4InterruptTable* table;
    };
    const Row expected[] = {
        {"TrivakUltra", 1, 6, &TrivakUltra_InterruptTable_V1},
        {"Dravine", 0, 12, &Dravine_InterruptTable_V0},
        {"Kelpo", 0, 11, &Kelpo_InterruptTable_V0},
        {"KelpoPPC", 0, 10, &KelpoPPC_InterruptTable_V0},
        {"ZefraQuad", 0, 14, &ZefraQuad_InterruptTable_V0},
        {"ZefraQuadPPC", 0, 17, &ZefraQuadPPC_InterruptTable_V0},
        {"ZefraRack", 0, 12, &ZefraRack_InterruptTable_V0},
        {"Pemto", 0, 9, &Pemto_InterruptTable_V0},
        {"PemtoPPC", 0, 12, &PemtoPPC_InterruptTable_V0},
        {"Oskel", 0, 12, &Oskel_InterruptTable_V0},
    };
    // Must be fatal, since the loop below indexes expected by the registry's count and a longer
    // registry would run past the array.
    ASSERT_EQ(std::size(expected), cVLK4InterruptTableCount);
    for (uint32_t i = 0; i < cVLK4InterruptTableCount; ++i)
    {
        SCOPED_TRACE(expected[i].name);
        const VLK4InterruptTableRow& row = _SystemInterruptTables[i];
        EXPECT_STREQ(row.deviceName, expected[i].name);
        EXPECT_EQ(row.version, expected[i].version);
        EXPECT_EQ(row.count, expected[i].count);
        // Compares addresses, so the registry must point at the named table and not at an equal
        // copy.
        EXPECT_EQ(row.table, expected[i].table->data());

        // A filled row describes its own source; the rest are all zero.
        uint32_t filled = 0;
        for (uint32_t source = 0; source < cVLK4InterruptTableRowCount; ++source)
        {
            const VLK4InterruptTableEntry& entry = row.table[source];
            // Zero marks an unfilled row, so source 0 cannot be described by any table: its own
            // row has to be empty as well.
            if (entry.source != 0)
            {
                ++filled;
                EXPECT_EQ(entry.source, static_cast<int32_t>(source));
                EXPECT_NE(entry.feature, 0u);
            }
            else
            {
                EXPECT_EQ(entry.feature, 0u);
                EXPECT_EQ(entry.valueIndex, 0u);
            }
        }
        EXPECT_EQ(filled, expected[i].count);
    }
}

// The SDI inputs share one feature, whose values are listed by instance, so the value index is the
// input number less one: input 3 reads value 2 and the frame source of input 4 reads value 3.
TEST(VLK4InterruptVectorTest, SDIInputsTakeTheFeatureValueOfTheirInstance)
{
    const VLK4InterruptTableEntry& third = ZefraQuad_InterruptTable_V0[VLK4_InterruptSource_SDIInput3];
    EXPECT_EQ(third.feature, VLK4_Feature_InterruptSource_SDIInput);
    EXPECT_EQ(third.valueIndex, 2u);
    const VLK4InterruptTableEntry& fourthFrame =
        ZefraQuad_InterruptTable_V0[VLK4_InterruptSource_SDIInput4Frame];
    EXPECT_EQ(fourthFrame.feature, VLK4_Feature_InterruptSource_SDIInputFrame);
    EXPECT_EQ(fourthFrame.valueIndex, 3u);
}

// A Pemto vector for the tests of the accumulated mask, which the vector keeps between calls.
class VLK4InterruptVectorPemtoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mFeatures.AddTable(VLK4_FeatureTable_Pemto, 0), 2);
        ASSERT_EQ(mVector.Initialize(&mFeatures, "Pemto", 0), 2);
    }

    VLK4DeviceFeatures mFeatures;
    VLK4InterruptVector mVector;
};

// 0x800000 is 1 shifted left by 23, so mask and index describe the same bit.
TEST_F(VLK4InterruptVectorPemtoTest, SecondMailboxIsBit23)
{
    unsigned long long mask = 0;
    EXPECT_EQ(mVector.SourceToMask(VLK4_InterruptSource_P2PComm2, mask), 2);
    EXPECT_EQ(mask, 0x800000u);
    unsigned int index = 0;
    EXPECT_EQ(mVector.SourceToIndex(VLK4_InterruptSource_P2PComm2, index), 2);
    EXPECT_EQ(index, 23u);
}

// SetSource adds bits: 0x400000 and 0x800000 make 0xC00000, and clearing the first source leaves
// 0x800000. SetMask replaces instead of adding, so after SetMask(0x100) bit 23 is gone.
TEST_F(VLK4InterruptVectorPemtoTest, AccumulatedMaskStartsEmptyAndFollowsItsSetters)
{
    EXPECT_EQ(mVector.GetMask(), 0u);
    EXPECT_EQ(mVector.SetSource(VLK4_InterruptSource_P2PComm1), 2);
    EXPECT_EQ(mVector.SetSource(VLK4_InterruptSource_P2PComm2), 2);
    EXPECT_EQ(mVector.GetMask(), 0xC00000u);
    EXPECT_TRUE(mVector.IsSource(VLK4_InterruptSource_P2PComm1));
    EXPECT_FALSE(mVector.IsSource(VLK4_InterruptSource_AudioWrap));

    EXPECT_EQ(mVector.ClearSource(VLK4_InterruptSource_P2PComm1), 2);
    EXPECT_EQ(mVector.GetMask(), 0x800000u);
    EXPECT_FALSE(mVector.IsSource(VLK4_InterruptSource_P2PComm1));

    EXPECT_EQ(mVector.SetMask(0x100), 2);
    EXPECT_EQ(mVector.GetMask(), 0x100u);
    // Source 37 rides on the video output bit, so it is selected with source 33.
    EXPECT_TRUE(mVector.IsSource(VLK4_InterruptSource_VideoOutputFramePulse));
    EXPECT_EQ(mVector.ClearMask(), 2);
    EXPECT_EQ(mVector.GetMask(), 0u);
}

// SetSource and ClearSource pass on the status of the failed lookup and change nothing. The
// pattern has set and clear bits in both 32-bit halves, so a stray set, a stray clear or a
// truncation to 32 bits would show.
TEST_F(VLK4InterruptVectorPemtoTest, SourceTheDeviceLacksLeavesTheAccumulatedMask)
{
    ASSERT_EQ(mVector.SetMask(0xFFFF0000FFFF0000ull), 2);
    EXPECT_EQ(mVector.SetSource(VLK4_InterruptSource_ButtonChange), -12);
    EXPECT_EQ(mVector.ClearSource(VLK4_InterruptSource_ButtonChange), -12);
    EXPECT_EQ(mVector.SetSource(VLK4_InterruptSource_None), -12);
    EXPECT_EQ(mVector.ClearSource(static_cast<VLK4InterruptSource>(38)), -4);
    EXPECT_EQ(mVector.GetMask(), 0xFFFF0000FFFF0000ull);
    // Every bit is selected, yet a source the device lacks is not.
    ASSERT_EQ(mVector.SetMask(~0ull), 2);
    EXPECT_FALSE(mVector.IsSource(VLK4_InterruptSource_ButtonChange));
    EXPECT_FALSE(mVector.IsSource(static_cast<VLK4InterruptSource>(-1)));
}

// Initialize still returns 2 when no table has the name; the lack only shows as -6 from later
// lookups. The names "Pemto " and "pemto" show that the match is exact, in case and in length.
TEST(VLK4InterruptVectorTest, DeviceWithoutTableFailsEveryLookupWithoutTouchingTheMask)
{
    for (const char* name : {"VLK2", "Virtual", "Pemto ", "pemto", ""})
    {
        SCOPED_TRACE(name);
        VLK4DeviceFeatures features;
        VLK4InterruptVector vector;
        EXPECT_EQ(vector.Initialize(&features, name, 1), 2);
        unsigned long long mask = cUntouchedMask;
        EXPECT_EQ(vector.SourceToMask(VLK4_InterruptSource_P2PComm1, mask), -6);
        // The missing table is reported ahead of the range: 38 gives -6 here, not -4, and the mask
        // is not cleared as it would be with a table bound.
        EXPECT_EQ(vector.SourceToMask(static_cast<VLK4InterruptSource>(38), mask), -6);
        EXPECT_EQ(mask, cUntouchedMask);
        unsigned int index = cUntouchedIndex;
        EXPECT_EQ(vector.SourceToIndex(VLK4_InterruptSource_P2PComm1, index), -6);
        EXPECT_EQ(index, cUntouchedIndex);
        EXPECT_EQ(vector.SetSource(VLK4_InterruptSource_P2PComm1), -6);
        EXPECT_FALSE(vector.IsSource(VLK4_InterruptSource_P2PComm1));
        EXPECT_EQ(vector.GetMask(), 0u);
    }
}

// A null lookup is refused with -6, and although the name is a known one, the vector stays
// unbound: later lookups also give -6 and leave the mask alone.
TEST(VLK4InterruptVectorTest, InitializeWithoutFeatureLookupBindsNothing)
{
    VLK4InterruptVector vector;
    EXPECT_EQ(vector.Initialize(nullptr, "Pemto", 0), -6);
    unsigned long long mask = cUntouchedMask;
    EXPECT_EQ(vector.SourceToMask(VLK4_InterruptSource_P2PComm1, mask), -6);
    EXPECT_EQ(mask, cUntouchedMask);
}

// The registry's only TrivakUltra row is version 1, yet asking for 0, 7 or the largest value binds
// it too. The requested version therefore never makes Initialize fail here.
TEST(VLK4InterruptVectorTest, LowestVersionOfTheNameIsBoundWhateverVersionIsAsked)
{
    VLK4DeviceFeatures features;
    ASSERT_EQ(features.AddTable(VLK4_FeatureTable_TrivakUltraMain, 0), 2);
    for (unsigned int version : {0u, 1u, 7u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(version);
        VLK4InterruptVector vector;
        ASSERT_EQ(vector.Initialize(&features, "TrivakUltra", version), 2);
        unsigned long long mask = 0;
        EXPECT_EQ(vector.SourceToMask(VLK4_InterruptSource_VideoOutputFrame2, mask), 2);
        EXPECT_EQ(mask, 0x800u);
    }
}

// A feature missing from the lookup gives the same answer as a source missing from the table: -12
// with the mask cleared.
TEST(VLK4InterruptVectorTest, MaskComesFromTheLookupItIsGiven)
{
    // Pemto's table against an empty lookup: the table names the features, the lookup has none.
    VLK4DeviceFeatures empty;
    VLK4InterruptVector vector;
    ASSERT_EQ(vector.Initialize(&empty, "Pemto", 0), 2);
    unsigned long long mask = cUntouchedMask;
    EXPECT_EQ(vector.SourceToMask(VLK4_InterruptSource_P2PComm2, mask), -12);
    EXPECT_EQ(mask, 0u);
}

// A lookup over tables of the test's own.
class TestFeatures : public VLK4DeviceFeatures
{
public:
    // The _VLK4FeatureTable number passed to AddTable then selects from this array, which is how
    // the fixture below reaches cTwoInputTable with 1.
    TestFeatures(const VLK4FeatureEntry* const* tables, uint32_t count) : VLK4DeviceFeatures(tables, count) {}
};

// Only values 0 and 1 exist, so an interrupt table that asks for value 2 or 3 finds nothing.
constexpr int64_t cTwoInputs[] = {0x10, 0x20};
constexpr int64_t cZeroMask[] = {0};
// Feature values are signed 64-bit, so bit 63 is stored as a negative number and has to come back
// as the same unsigned mask.
constexpr int64_t cHighBit[] = {static_cast<int64_t>(0x8000000000000000ull)};

// cTestTables holds bare pointers without lengths, so the closing cVLK4FeatureTableEnd row is what
// marks the end and must stay last.
constexpr VLK4FeatureEntry cTwoInputTable[] = {
    {0, VLK4_Feature_InterruptSource_SDIInput, VLK4_FeatureValueType_Integer, 2, cTwoInputs,
     "VLK4_Feature_InterruptSource_SDIInput"},
    {0, VLK4_Feature_InterruptSource_P2PComm1, VLK4_FeatureValueType_Integer, 1, cZeroMask,
     "VLK4_Feature_InterruptSource_P2PComm1"},
    {0, VLK4_Feature_InterruptSource_P2PComm2, VLK4_FeatureValueType_Integer, 1, cHighBit,
     "VLK4_Feature_InterruptSource_P2PComm2"},
    {cVLK4FeatureTableEnd, 0, 0, 0, nullptr, nullptr},
};

// Slot 0 is null, so the usable table is number 1, matching the cast in SetUp.
constexpr const VLK4FeatureEntry* cTestTables[] = {nullptr, cTwoInputTable};

// Pairs the real ZefraQuad interrupt table, which decides the feature and value index of each
// source, with the made-up values above.
class VLK4InterruptVectorValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mFeatures.AddTable(static_cast<_VLK4FeatureTable>(1), 0), 2);
        ASSERT_EQ(mVector.Initialize(&mFeatures, "ZefraQuad", 0), 2);
    }

    TestFeatures mFeatures{cTestTables, 2};
    VLK4InterruptVector mVector;
};

// Inputs 1 and 2 read 0x10 and 0x20. Inputs 3 and 4 are in the interrupt table but ask for values
// 2 and 3 of a feature that has two, so they count as absent.
TEST_F(VLK4InterruptVectorValueTest, SourceOfAnInstanceTheFeatureLacksIsAbsent)
{
    unsigned long long mask = cUntouchedMask;
    EXPECT_EQ(mVector.SourceToMask(VLK4_InterruptSource_SDIInput1, mask), 2);
    EXPECT_EQ(mask, 0x10u);
    EXPECT_EQ(mVector.SourceToMask(VLK4_InterruptSource_SDIInput2, mask), 2);
    EXPECT_EQ(mask, 0x20u);
    mask = cUntouchedMask;
    EXPECT_EQ(mVector.SourceToMask(VLK4_InterruptSource_SDIInput3, mask), -12);
    EXPECT_EQ(mask, 0u);
    mask = cUntouchedMask;
    EXPECT_EQ(mVector.SourceToMask(VLK4_InterruptSource_SDIInput4, mask), -12);
    EXPECT_EQ(mask, 0u);
}

// A mask of 0 is a found value, so SourceToMask succeeds, but it has no bit to number. The index
// call then returns -2 and sets the index to 0, unlike the -12, -4 and -6 failures, which leave it
// alone.
TEST_F(VLK4InterruptVectorValueTest, ZeroMaskIsFoundButHasNoIndex)
{
    unsigned long long mask = cUntouchedMask;
    EXPECT_EQ(mVector.SourceToMask(VLK4_InterruptSource_P2PComm1, mask), 2);
    EXPECT_EQ(mask, 0u);
    unsigned int index = cUntouchedIndex;
    EXPECT_EQ(mVector.SourceToIndex(VLK4_InterruptSource_P2PComm1, index), -2);
    EXPECT_EQ(index, 0u);
    // Nothing to select, and nothing selected by it.
    EXPECT_EQ(mVector.SetSource(VLK4_InterruptSource_P2PComm1), 2);
    EXPECT_EQ(mVector.GetMask(), 0u);
    EXPECT_FALSE(mVector.IsSource(VLK4_InterruptSource_P2PComm1));
}

// Guards against sign or width errors on the way from the signed feature value to the mask, and
// against a bit search that stops at 32 bits.
TEST_F(VLK4InterruptVectorValueTest, TopBitOfTheStatusWordIsIndex63)
{
    unsigned long long mask = 0;
    EXPECT_EQ(mVector.SourceToMask(VLK4_InterruptSource_P2PComm2, mask), 2);
    EXPECT_EQ(mask, 0x8000000000000000ull);
    unsigned int index = 0;
    EXPECT_EQ(mVector.SourceToIndex(VLK4_InterruptSource_P2PComm2, index), 2);
    EXPECT_EQ(index, 63u);
}

// Needs no Initialize, since the conversion uses only its argument. With several bits set the
// lowest wins: 0xC is binary 1100 and gives 2, and 0x8000000100000000 has bits 63 and 32 and gives
// 32.
TEST(VLK4InterruptVectorTest, MaskToIndexIsTheLowestSetBit)
{
    struct Case
    {
        unsigned long long mask;
        unsigned int index;
    };
    const Case cases[] = {{1, 0},         {0xC, 2},
                          {0x800000, 23}, {0x8000000000000000ull, 63},
                          {~0ull, 0},     {0x8000000100000000ull, 32}};
    VLK4InterruptVector vector;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        unsigned int index = cUntouchedIndex;
        EXPECT_EQ(vector.MaskToIndex(c.mask, index), 2);
        EXPECT_EQ(index, c.index);
    }
    unsigned int index = cUntouchedIndex;
    EXPECT_EQ(vector.MaskToIndex(0, index), -2);
    EXPECT_EQ(index, 0u);
}

} // namespace
