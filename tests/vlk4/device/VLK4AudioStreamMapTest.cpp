/*
 * Checks the audio stream map by feeding a hand-written stream table and a device list to the
 * shared routing-map checks. AudioStreamTraits forwards their generic calls to the map and
 * supplies the expected number for a stream and column. The parameterized tests repeat the same
 * checks for each device entry, and the plain tests then look at the registry, at names without
 * tables and at single streams whose result is easy to get wrong. Lookups depend on a prior
 * Initialize with a matching name and version.
 */
#include "vlk4/device/VLK4AudioStreamMap.h"

#include "vlk4/device/routingtables/VLK4AudioStreamTables.h"

#include "tests/vlk4/device/VLK4AudioMapTraits.h"
#include "tests/vlk4/device/VLK4RoutingMapChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

// Every device's audio stream map against the stream-by-device table as documented: the
// device's stream number, or -1 for a stream the device lacks.

namespace
{

// Used directly as the index into a row's cells, so the order must follow the table. TrivakUltra
// and Kelpo share one column because their stream numbers are the same.
enum Column
{
    cTrivakUltraKelpo,
    cZefraQuad,
    cZefraRack,
    cPemto,
    cColumnCount
};

struct DocumentedStream
{
    // Must equal the row's index, as the table is read by position.
    uint32_t stream;
    const char* text;
    // Signed, so that -1 can mark a missing stream while 0 remains a real stream number.
    int cells[cColumnCount];
};

// clang-format off
const DocumentedStream cDocumented[] = {
    //    text           Trivak ZefraQ ZefraR Pemto
    {0,   "Unused",     {-1,    -1,    -1,    -1}},
    {1,   "AES Out",    { 4,    -1,    -1,    -1}},
    {2,   "Expansion",  { 6,    -1,    -1,    -1}},
    {3,   "HDMI Out",   { 5,     5,     5,    -1}},
    {4,   "SDI Out 1",  { 0,     0,     0,    -1}},
    {5,   "SDI Out 2",  { 1,     1,     1,    -1}},
    {6,   "SDI Out 3",  { 2,     2,     2,    -1}},
    {7,   "SDI Out 4",  { 3,     3,     3,    -1}},
    {8,   "SDI Out 5",  {-1,     4,    -1,    -1}},
    {9,   "SDI Out 1",  {-1,    -1,    -1,     0}},
    {10,  "SDI Out 2",  {-1,    -1,    -1,     1}},
};
// clang-format on

struct AudioStreamTraits : VLK4AudioMapTraits<VLK4AudioStreamMap, VLK4AudioStream, VLK4AudioStreamEntry,
                                              VLK4AudioStreamTableRow, Column, cVLK4AudioStreamCount>
{
    static constexpr const char* cSlotName = "stream";

    // The argument order selects the MapAudioStream overload: stream to number here, number to
    // stream in Reverse.
    static EKVStatus Forward(Map& map, Slot stream, uint32_t& value)
    {
        return map.MapAudioStream(stream, value);
    }
    static EKVStatus Reverse(Map& map, uint32_t value, Slot& stream)
    {
        return map.MapAudioStream(value, stream);
    }
    static EKVStatus Describe(Map& map, Slot stream, const char*& text)
    {
        return map.GetAudioStreamDescription(stream, text);
    }
    static std::optional<uint32_t> Documented(uint32_t stream, Column column)
    {
        const int cell = cDocumented[stream].cells[column];
        // The sign is tested before the cast, since -1 would otherwise become 0xFFFFFFFF and look
        // like a documented number. A cell of 0 passes and gives 0.
        return cell < 0 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(cell));
    }
    static std::string Text(uint32_t stream, Column) { return cDocumented[stream].text; }
    static Slot SlotOf(const Entry& entry) { return entry.stream; }
};

// Lies outside the 11 rows, so an output that still holds it was not written.
const VLK4AudioStream cSentinelStream = AudioStreamTraits::cSentinelSlot;
const uint32_t cSentinelValue = AudioStreamTraits::cSentinelValue;

using Checks = VLK4RoutingMapChecks<AudioStreamTraits>;
using Device = Checks::Device;

// The last two numbers are the version and the count of streams with a number. ZefraQuad has 6,
// streams 3 to 8, and Pemto has 2, streams 9 and 10. Adding a stream to a column means raising the
// count of each device that uses it.
const Device cDevices[] = {
    {"TrivakUltra", cTrivakUltraKelpo, 1, 7},
    {"Kelpo", cTrivakUltraKelpo, 0, 7},
    {"KelpoPPC", cTrivakUltraKelpo, 0, 7},
    {"ZefraQuad", cZefraQuad, 0, 6},
    {"ZefraQuadPPC", cZefraQuad, 0, 6},
    {"ZefraRack", cZefraRack, 0, 5},
    {"Pemto", cPemto, 0, 2},
    {"PemtoPPC", cPemto, 0, 2},
};

class VLK4AudioStreamMapDeviceTest : public Checks::DeviceTest
{
};

TEST_P(VLK4AudioStreamMapDeviceTest, ForwardLookupGivesTheDocumentedValue)
{
    Checks::ExpectForwardLookups(mMap, GetParam());
}

TEST_P(VLK4AudioStreamMapDeviceTest, ReverseLookupGivesTheLowestStreamWithTheValue)
{
    // The highest documented number is 6, so a limit of 16 also covers numbers that no stream has.
    Checks::ExpectReverseLookups(mMap, GetParam(), 16);
}

TEST_P(VLK4AudioStreamMapDeviceTest, DescriptionIsTheTextOrUnused)
{
    Checks::ExpectDescriptions(mMap, GetParam());
}

TEST_P(VLK4AudioStreamMapDeviceTest, StreamsBeyondTheTableAreOutOfRange)
{
    // The rows end at 10, which makes 11 the first stream out of range.
    Checks::ExpectOutOfRange(mMap, {11u, 16u, 0xFFFFFFFFu});
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, VLK4AudioStreamMapDeviceTest, testing::ValuesIn(cDevices),
                         Checks::DeviceName);

TEST(VLK4AudioStreamMapTest, RegistryListsEveryDeviceWithItsVersionCountAndOwnTable)
{
    Checks::ExpectRegistry(SystemStreamTables, cVLK4AudioStreamTableRowCount, cDevices);
}

TEST(VLK4AudioStreamMapTest, DevicesWithoutAudioTablesBindNothing)
{
    // "PEMTO" checks that a name differing only in case does not bind.
    Checks::ExpectNamesBindNothing({"Dravine", "Oskel", "Virtual", "VLK2", "", "PEMTO"}, 0,
                                   {VLK4_AudioStream_Unused, static_cast<VLK4AudioStream>(99)},
                                   {VLK4_AudioStream_HDMIOut});
    // Never initialized, so even a stream that several devices have is reported as missing.
    VLK4AudioStreamMap unbound;
    uint32_t value = cSentinelValue;
    EXPECT_EQ(unbound.MapAudioStream(VLK4_AudioStream_SDIOut1, value), EKV_STATUS_MISSING);
}

TEST(VLK4AudioStreamMapTest, NamedCasesOfTheTable)
{
    VLK4AudioStreamMap pemto;
    ASSERT_EQ(pemto.Initialize("Pemto", 0), EKV_STATUS_SUCCESS);
    uint32_t value = cSentinelValue;
    // Pemto's outputs have streams of their own, 9 and 10, although their texts are the same as
    // those of streams 4 and 5. The ordinary first SDI output is therefore missing here, while the
    // camera one gives 0.
    EXPECT_EQ(pemto.MapAudioStream(VLK4_AudioStream_SDIOut1, value), EKV_STATUS_MISSING);
    EXPECT_EQ(value, cSentinelValue);
    EXPECT_EQ(pemto.MapAudioStream(VLK4_AudioStream_CameraSDIOut1, value), EKV_STATUS_SUCCESS);
    EXPECT_EQ(value, 0u);
    VLK4AudioStream stream = cSentinelStream;
    // Number 1 is found only at stream 10 on Pemto, so no lower stream hides it, unlike number 0,
    // which the unused entries also hold.
    EXPECT_EQ(pemto.MapAudioStream(1u, stream), EKV_STATUS_SUCCESS);
    EXPECT_EQ(stream, VLK4_AudioStream_CameraSDIOut2);
    const char* text = nullptr;
    EXPECT_EQ(pemto.GetAudioStreamDescription(VLK4_AudioStream_CameraSDIOut2, text), EKV_STATUS_SUCCESS);
    EXPECT_STREQ(text, "SDI Out 2");

    // Stream value 0 is the first SDI output's, but reads back as no stream.
    VLK4AudioStreamMap trivak;
    ASSERT_EQ(trivak.Initialize("TrivakUltra", 1), EKV_STATUS_SUCCESS);
    stream = cSentinelStream;
    EXPECT_EQ(trivak.MapAudioStream(0u, stream), EKV_STATUS_SUCCESS);
    EXPECT_EQ(stream, VLK4_AudioStream_Unused);
    // TrivakUltra's numbers run from 0 to 6, so 7 is the first that belongs to no stream.
    EXPECT_EQ(trivak.MapAudioStream(7u, stream), EKV_STATUS_FAILED);
}

} // namespace
