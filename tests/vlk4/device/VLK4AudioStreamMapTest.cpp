#include "vlk4/device/VLK4AudioStreamMap.h"

#include "vlk4/device/routingtables/VLK4AudioStreamTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>

// Every device's audio stream map against the stream-by-device table as documented: the
// device's stream number, or -1 for a stream the device lacks.

namespace
{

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
    uint32_t stream;
    const char* text;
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

struct Device
{
    const char* name;
    Column column;
    uint32_t version;
    uint32_t count;
};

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

// Names the device in test output in place of its bytes.
void PrintTo(const Device& device, std::ostream* out)
{
    *out << device.name;
}

std::optional<uint32_t> Cell(uint32_t stream, Column column)
{
    const int cell = cDocumented[stream].cells[column];
    return cell < 0 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(cell));
}

// The lowest stream whose slot holds the value; a slot the device lacks holds value 0.
std::optional<uint32_t> FirstWithValue(uint32_t value, Column column)
{
    for (uint32_t stream = 0; stream < cVLK4AudioStreamCount; ++stream)
    {
        const std::optional<uint32_t> cell = Cell(stream, column);
        if (cell.value_or(0) == value)
        {
            return cell ? stream : 0;
        }
    }
    return std::nullopt;
}

const VLK4AudioStream cSentinelStream = static_cast<VLK4AudioStream>(0xDEAD);
const uint32_t cSentinelValue = 0xDEADBEEF;

class VLK4AudioStreamMapDeviceTest : public testing::TestWithParam<Device>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mMap.Initialize(GetParam().name, GetParam().version), EKV_STATUS_SUCCESS);
    }

    VLK4AudioStreamMap mMap;
};

TEST_P(VLK4AudioStreamMapDeviceTest, ForwardLookupGivesTheDocumentedValue)
{
    const Device& device = GetParam();
    for (uint32_t stream = 0; stream < cVLK4AudioStreamCount; ++stream)
    {
        SCOPED_TRACE(testing::Message() << device.name << " stream " << stream);
        const std::optional<uint32_t> cell =
            stream == 0 ? std::optional<uint32_t>(0) : Cell(stream, device.column);
        uint32_t value = cSentinelValue;
        if (cell)
        {
            EXPECT_EQ(mMap.MapAudioStream(static_cast<VLK4AudioStream>(stream), value), EKV_STATUS_SUCCESS);
            EXPECT_EQ(value, *cell);
        }
        else
        {
            EXPECT_EQ(mMap.MapAudioStream(static_cast<VLK4AudioStream>(stream), value), EKV_STATUS_MISSING);
            EXPECT_EQ(value, cSentinelValue);
        }
    }
}

TEST_P(VLK4AudioStreamMapDeviceTest, ReverseLookupGivesTheLowestStreamWithTheValue)
{
    const Device& device = GetParam();
    for (uint32_t value = 0; value <= 16; ++value)
    {
        SCOPED_TRACE(testing::Message() << device.name << " value " << value);
        const std::optional<uint32_t> expected = FirstWithValue(value, device.column);
        VLK4AudioStream stream = cSentinelStream;
        if (expected)
        {
            EXPECT_EQ(mMap.MapAudioStream(value, stream), EKV_STATUS_SUCCESS);
            EXPECT_EQ(stream, *expected);
        }
        else
        {
            EXPECT_EQ(mMap.MapAudioStream(value, stream), EKV_STATUS_FAILED);
            EXPECT_EQ(stream, cSentinelStream);
        }
    }
}

TEST_P(VLK4AudioStreamMapDeviceTest, DescriptionIsTheTextOrUnused)
{
    const Device& device = GetParam();
    for (uint32_t stream = 0; stream < cVLK4AudioStreamCount; ++stream)
    {
        const char* text = nullptr;
        ASSERT_EQ(mMap.GetAudioStreamDescription(static_cast<VLK4AudioStream>(stream), text),
                  EKV_STATUS_SUCCESS);
        ASSERT_NE(text, nullptr);
        const std::string expected = Cell(stream, device.column) ? cDocumented[stream].text : "Unused";
        EXPECT_EQ(text, expected) << device.name << " stream " << stream;
    }
}

TEST_P(VLK4AudioStreamMapDeviceTest, StreamsBeyondTheTableAreOutOfRange)
{
    for (uint32_t stream : {11u, 16u, 0xFFFFFFFFu})
    {
        uint32_t value = cSentinelValue;
        EXPECT_EQ(mMap.MapAudioStream(static_cast<VLK4AudioStream>(stream), value), EKV_STATUS_OUT_OF_RANGE);
        EXPECT_EQ(value, cSentinelValue);
        const char* text = "untouched";
        EXPECT_EQ(mMap.GetAudioStreamDescription(static_cast<VLK4AudioStream>(stream), text),
                  EKV_STATUS_OUT_OF_RANGE);
        EXPECT_STREQ(text, "untouched");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, VLK4AudioStreamMapDeviceTest, testing::ValuesIn(cDevices),
                         [](const testing::TestParamInfo<Device>& info)
                         { return std::string(info.param.name); });

TEST(VLK4AudioStreamMapTest, RegistryListsEveryDeviceWithItsVersionCountAndOwnTable)
{
    ASSERT_EQ(std::size(cDevices), cVLK4AudioStreamTableRowCount);
    std::set<const VLK4AudioStreamEntry*> tables;
    for (uint32_t i = 0; i < cVLK4AudioStreamTableRowCount; ++i)
    {
        const VLK4AudioStreamTableRow& row = SystemStreamTables[i];
        SCOPED_TRACE(cDevices[i].name);
        EXPECT_STREQ(row.deviceName, cDevices[i].name);
        EXPECT_EQ(row.version, cDevices[i].version);
        EXPECT_EQ(row.count, cDevices[i].count);
        ASSERT_NE(row.table, nullptr);
        EXPECT_TRUE(tables.insert(row.table).second);
        uint32_t present = 0;
        for (uint32_t slot = 0; slot < cVLK4AudioStreamCount; ++slot)
        {
            const VLK4AudioStreamEntry& entry = row.table[slot];
            if (entry.stream == VLK4_AudioStream_Unused)
            {
                EXPECT_EQ(entry.value, 0u);
                EXPECT_STREQ(entry.description, "Unused");
                continue;
            }
            EXPECT_EQ(entry.stream, slot);
            ++present;
        }
        EXPECT_EQ(present, row.count);
    }
}

TEST(VLK4AudioStreamMapTest, DevicesWithoutAudioTablesBindNothing)
{
    for (const char* name : {"Dravine", "Oskel", "Virtual", "VLK2", "", "PEMTO"})
    {
        SCOPED_TRACE(name);
        VLK4AudioStreamMap map;
        ASSERT_EQ(map.Initialize(name, 0), EKV_STATUS_SUCCESS);
        uint32_t value = cSentinelValue;
        VLK4AudioStream stream = cSentinelStream;
        const char* text = "untouched";
        EXPECT_EQ(map.MapAudioStream(VLK4_AudioStream_Unused, value), EKV_STATUS_MISSING);
        EXPECT_EQ(map.MapAudioStream(static_cast<VLK4AudioStream>(99), value), EKV_STATUS_MISSING);
        EXPECT_EQ(map.MapAudioStream(0u, stream), EKV_STATUS_MISSING);
        EXPECT_EQ(map.GetAudioStreamDescription(VLK4_AudioStream_HDMIOut, text), EKV_STATUS_MISSING);
        EXPECT_EQ(value, cSentinelValue);
        EXPECT_EQ(stream, cSentinelStream);
        EXPECT_STREQ(text, "untouched");
    }
    VLK4AudioStreamMap unbound;
    uint32_t value = cSentinelValue;
    EXPECT_EQ(unbound.MapAudioStream(VLK4_AudioStream_SDIOut1, value), EKV_STATUS_MISSING);
}

TEST(VLK4AudioStreamMapTest, NamedCasesOfTheTable)
{
    VLK4AudioStreamMap pemto;
    ASSERT_EQ(pemto.Initialize("Pemto", 0), EKV_STATUS_SUCCESS);
    uint32_t value = cSentinelValue;
    EXPECT_EQ(pemto.MapAudioStream(VLK4_AudioStream_SDIOut1, value), EKV_STATUS_MISSING);
    EXPECT_EQ(value, cSentinelValue);
    EXPECT_EQ(pemto.MapAudioStream(VLK4_AudioStream_CameraSDIOut1, value), EKV_STATUS_SUCCESS);
    EXPECT_EQ(value, 0u);
    VLK4AudioStream stream = cSentinelStream;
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
    EXPECT_EQ(trivak.MapAudioStream(7u, stream), EKV_STATUS_FAILED);
}

} // namespace
