/*
 * Checks the audio source map by running the shared routing-map checks over a hand-written table
 * and a list of devices. AudioSourceTraits is the link: it turns the checks' generic calls into
 * the map's own functions and reads the expected results out of cDocumented. A device entry picks
 * the table column, so the parameterized tests run once per entry, while the plain tests cover the
 * registry, names that bind nothing and a few spelled-out cases. A map must be initialized with a
 * device name and version before its lookups find values.
 */
#include "vlk4/device/VLK4AudioSourceMap.h"

#include "vlk4/device/routingtables/VLK4AudioSourceTables.h"

#include "tests/vlk4/device/VLK4AudioMapTraits.h"
#include "tests/vlk4/device/VLK4RoutingMapChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

// Every device's audio source map against the source-by-device table as documented: a
// value in hexadecimal, or "-" for a source the device lacks.

namespace
{

// The order must match the cells of cDocumented, since a column is used directly as the index into
// them. cColumnCount stays last because it sizes that array.
enum Column
{
    cTrivakUltra,
    cKelpo,
    cZefraQuad,
    cZefraRack,
    cPemto,
    cColumnCount
};

struct DocumentedSource
{
    // Equals the row's position in cDocumented; the lookups index by position, so the rows must
    // stay in order without gaps.
    uint32_t source;
    const char* text;
    const char* cells[cColumnCount];
};

// clang-format off
const DocumentedSource cDocumented[] = {
    //    text            Trivak  Kelpo   ZefraQ  ZefraR  Pemto
    {0,   "Unused",      {"-",    "-",    "-",    "-",    "-"}},
    {1,   "AES In",      {"00",   "00",   "00",   "00",   "00"}},
    {2,   "Expansion 1", {"20",   "-",    "-",    "-",    "-"}},
    {3,   "Expansion 2", {"30",   "-",    "-",    "-",    "-"}},
    {4,   "SDI In 1",    {"10",   "10",   "10",   "10",   "-"}},
    {5,   "SDI In 1A",   {"10",   "10",   "10",   "-",    "-"}},
    {6,   "SDI In 1B",   {"14",   "14",   "14",   "-",    "-"}},
    {7,   "SDI In 2",    {"11",   "11",   "11",   "11",   "-"}},
    {8,   "SDI In 2A",   {"11",   "11",   "11",   "-",    "-"}},
    {9,   "SDI In 2B",   {"15",   "15",   "15",   "-",    "-"}},
    {10,  "SDI In 3",    {"12",   "-",    "12",   "-",    "-"}},
    {11,  "SDI In 3A",   {"12",   "-",    "12",   "-",    "-"}},
    {12,  "SDI In 3B",   {"16",   "-",    "16",   "-",    "-"}},
    {13,  "SDI In 4",    {"13",   "-",    "13",   "-",    "-"}},
    {14,  "SDI In 4A",   {"13",   "-",    "13",   "-",    "-"}},
    {15,  "SDI In 4B",   {"17",   "-",    "17",   "-",    "-"}},
};
// clang-format on

struct AudioSourceTraits : VLK4AudioMapTraits<VLK4AudioSourceMap, VLK4AudioSource, VLK4AudioSourceEntry,
                                              VLK4AudioSourceTableRow, Column, cVLK4AudioSourceCount>
{
    static constexpr const char* cSlotName = "source";

    // MapAudioSource is overloaded on argument order: source first gives the value, value first
    // gives the source. The typed parameters of Forward and Reverse pick the overload.
    static EKVStatus Forward(Map& map, Slot source, uint32_t& value)
    {
        return map.MapAudioSource(source, value);
    }
    static EKVStatus Reverse(Map& map, uint32_t value, Slot& source)
    {
        return map.MapAudioSource(value, source);
    }
    static EKVStatus Describe(Map& map, Slot source, const char*& text)
    {
        return map.GetAudioSourceDescription(source, text);
    }
    // The source must be below 16, the number of rows. For source 6 the Kelpo cell "14" gives
    // 0x14, which is 20, and the ZefraRack cell "-" gives no value.
    static std::optional<uint32_t> Documented(uint32_t source, Column column)
    {
        const std::string cell = cDocumented[source].cells[column];
        // Tested before the conversion because strtoul would turn "-" into 0, which is a real
        // value here, that of the AES input.
        if (cell == "-")
        {
            return std::nullopt;
        }
        return static_cast<uint32_t>(std::strtoul(cell.c_str(), nullptr, 16));
    }
    static std::string Text(uint32_t source, Column) { return cDocumented[source].text; }
    static Slot SlotOf(const Entry& entry) { return entry.source; }
};

// Put into an output before a lookup, so that a failing call which leaves it alone can be told
// from one that writes 0.
const VLK4AudioSource cSentinelSource = AudioSourceTraits::cSentinelSlot;
const uint32_t cSentinelValue = AudioSourceTraits::cSentinelValue;

using Checks = VLK4RoutingMapChecks<AudioSourceTraits>;
using Device = Checks::Device;

// Name, table column, version and number of sources with a value. Kelpo's 7 are sources 1 and 4 to
// 9; source 0 is not counted. A PPC name shares the column of its plain counterpart.
const Device cDevices[] = {
    {"TrivakUltra", cTrivakUltra, 1, 15},
    {"Kelpo", cKelpo, 0, 7},
    {"KelpoPPC", cKelpo, 0, 7},
    {"ZefraQuad", cZefraQuad, 0, 13},
    {"ZefraQuadPPC", cZefraQuad, 0, 13},
    {"ZefraRack", cZefraRack, 0, 3},
    {"Pemto", cPemto, 0, 1},
    {"PemtoPPC", cPemto, 0, 1},
};

class VLK4AudioSourceMapDeviceTest : public Checks::DeviceTest
{
};

TEST_P(VLK4AudioSourceMapDeviceTest, ForwardLookupGivesTheDocumentedValue)
{
    Checks::ExpectForwardLookups(mMap, GetParam());
}

TEST_P(VLK4AudioSourceMapDeviceTest, ReverseLookupGivesTheLowestSourceWithTheValue)
{
    // The largest documented value is 0x30, so a limit of 0x100 also takes in values that no
    // source has.
    Checks::ExpectReverseLookups(mMap, GetParam(), 0x100);
}

TEST_P(VLK4AudioSourceMapDeviceTest, DescriptionIsTheTextOrUnused)
{
    Checks::ExpectDescriptions(mMap, GetParam());
}

TEST_P(VLK4AudioSourceMapDeviceTest, SourcesBeyondTheTableAreOutOfRange)
{
    // 16 is the first number past the last row, and 0xFFFFFFFF would turn into -1 in a signed
    // comparison.
    Checks::ExpectOutOfRange(mMap, {16u, 17u, 0xFFFFFFFFu});
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, VLK4AudioSourceMapDeviceTest, testing::ValuesIn(cDevices),
                         Checks::DeviceName);

TEST(VLK4AudioSourceMapTest, RegistryListsEveryDeviceWithItsVersionCountAndOwnTable)
{
    Checks::ExpectRegistry(SystemAudioTables, cVLK4AudioSourceTableRowCount, cDevices);
}

TEST(VLK4AudioSourceMapTest, DevicesWithoutAudioTablesBindNothing)
{
    // "kelpo" differs from a listed device only in case, so names have to match exactly.
    Checks::ExpectNamesBindNothing({"Dravine", "Oskel", "Virtual", "VLK2", "", "kelpo"}, 0,
                                   {VLK4_AudioSource_Unused, static_cast<VLK4AudioSource>(99)},
                                   {VLK4_AudioSource_SDIIn1});
    VLK4AudioSourceMap unbound;
    uint32_t value = cSentinelValue;
    EXPECT_EQ(unbound.MapAudioSource(VLK4_AudioSource_AESIn, value), EKV_STATUS_MISSING);
}

TEST(VLK4AudioSourceMapTest, SharedValuesReadBackAsTheLowestSource)
{
    // The lowest source wins. On TrivakUltra 0x13 belongs to sources 13 and 14, so 13 comes back.
    // An unused entry holds value 0, so source 0 is found before the AES input at source 1.
    const Checks::ReadBack cases[] = {
        {"ZefraQuad", 0x10, VLK4_AudioSource_SDIIn1}, // not "SDI In 1A"
        {"TrivakUltra", 0x13, VLK4_AudioSource_SDIIn4},
        {"TrivakUltra", 0x00, VLK4_AudioSource_Unused}, // the AES input reads back as none
        {"Pemto", 0x00, VLK4_AudioSource_Unused},
    };
    Checks::ExpectReadsBack(cases);

    VLK4AudioSourceMap rack;
    ASSERT_EQ(rack.Initialize("ZefraRack", 0), EKV_STATUS_SUCCESS);
    VLK4AudioSource source = cSentinelSource;
    // Other devices give 0x14 to SDI In 1B, but the rack lacks that source, so the lookup fails
    // and leaves the output as it was.
    EXPECT_EQ(rack.MapAudioSource(0x14u, source), EKV_STATUS_FAILED);
    EXPECT_EQ(source, cSentinelSource);
}

TEST(VLK4AudioSourceMapTest, NamedCasesOfTheTable)
{
    VLK4AudioSourceMap trivak;
    ASSERT_EQ(trivak.Initialize("TrivakUltra", 1), EKV_STATUS_SUCCESS);
    uint32_t value = cSentinelValue;
    EXPECT_EQ(trivak.MapAudioSource(VLK4_AudioSource_Expansion1, value), EKV_STATUS_SUCCESS);
    EXPECT_EQ(value, 0x20u);

    VLK4AudioSourceMap kelpo;
    ASSERT_EQ(kelpo.Initialize("Kelpo", 0), EKV_STATUS_SUCCESS);
    // Reset because the lookup above left 0x20 here, and the check below needs to see that a
    // missing source writes nothing.
    value = cSentinelValue;
    EXPECT_EQ(kelpo.MapAudioSource(VLK4_AudioSource_SDIIn3, value), EKV_STATUS_MISSING);
    EXPECT_EQ(value, cSentinelValue);
    const char* text = nullptr;
    // Unlike the value lookup, a description succeeds for a source the device lacks.
    EXPECT_EQ(kelpo.GetAudioSourceDescription(VLK4_AudioSource_Expansion2, text), EKV_STATUS_SUCCESS);
    EXPECT_STREQ(text, "Unused");
}

} // namespace
