#include "vlk4/device/VLK4AudioSourceMap.h"

#include "vlk4/device/routingtables/VLK4AudioSourceTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string>

// Every device's audio source map against the source-by-device table as documented: a
// value in hexadecimal, or "-" for a source the device lacks.

namespace
{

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

struct Device
{
    const char* name;
    Column column;
    uint32_t version;
    uint32_t count;
};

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

// Names the device in test output in place of its bytes.
void PrintTo(const Device& device, std::ostream* out)
{
    *out << device.name;
}

std::optional<uint32_t> Cell(uint32_t source, Column column)
{
    const std::string cell = cDocumented[source].cells[column];
    if (cell == "-")
    {
        return std::nullopt;
    }
    return static_cast<uint32_t>(std::strtoul(cell.c_str(), nullptr, 16));
}

// The lowest source whose slot holds the value; a slot the device lacks holds value 0.
std::optional<uint32_t> FirstWithValue(uint32_t value, Column column)
{
    for (uint32_t source = 0; source < cVLK4AudioSourceCount; ++source)
    {
        const std::optional<uint32_t> cell = Cell(source, column);
        if (cell.value_or(0) == value)
        {
            return cell ? source : 0;
        }
    }
    return std::nullopt;
}

const VLK4AudioSource cSentinelSource = static_cast<VLK4AudioSource>(0xDEAD);
const uint32_t cSentinelValue = 0xDEADBEEF;

class VLK4AudioSourceMapDeviceTest : public testing::TestWithParam<Device>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mMap.Initialize(GetParam().name, GetParam().version), EKV_STATUS_SUCCESS);
    }

    VLK4AudioSourceMap mMap;
};

TEST_P(VLK4AudioSourceMapDeviceTest, ForwardLookupGivesTheDocumentedValue)
{
    const Device& device = GetParam();
    for (uint32_t source = 0; source < cVLK4AudioSourceCount; ++source)
    {
        SCOPED_TRACE(testing::Message() << device.name << " source " << source);
        const std::optional<uint32_t> cell =
            source == 0 ? std::optional<uint32_t>(0) : Cell(source, device.column);
        uint32_t value = cSentinelValue;
        if (cell)
        {
            EXPECT_EQ(mMap.MapAudioSource(static_cast<VLK4AudioSource>(source), value), EKV_STATUS_SUCCESS);
            EXPECT_EQ(value, *cell);
        }
        else
        {
            EXPECT_EQ(mMap.MapAudioSource(static_cast<VLK4AudioSource>(source), value), EKV_STATUS_MISSING);
            EXPECT_EQ(value, cSentinelValue);
        }
    }
}

TEST_P(VLK4AudioSourceMapDeviceTest, ReverseLookupGivesTheLowestSourceWithTheValue)
{
    const Device& device = GetParam();
    for (uint32_t value = 0; value <= 0x100; ++value)
    {
        SCOPED_TRACE(testing::Message() << device.name << " value " << value);
        const std::optional<uint32_t> expected = FirstWithValue(value, device.column);
        VLK4AudioSource source = cSentinelSource;
        if (expected)
        {
            EXPECT_EQ(mMap.MapAudioSource(value, source), EKV_STATUS_SUCCESS);
            EXPECT_EQ(source, *expected);
        }
        else
        {
            EXPECT_EQ(mMap.MapAudioSource(value, source), EKV_STATUS_FAILED);
            EXPECT_EQ(source, cSentinelSource);
        }
    }
}

TEST_P(VLK4AudioSourceMapDeviceTest, DescriptionIsTheTextOrUnused)
{
    const Device& device = GetParam();
    for (uint32_t source = 0; source < cVLK4AudioSourceCount; ++source)
    {
        const char* text = nullptr;
        ASSERT_EQ(mMap.GetAudioSourceDescription(static_cast<VLK4AudioSource>(source), text),
                  EKV_STATUS_SUCCESS);
        ASSERT_NE(text, nullptr);
        const std::string expected = Cell(source, device.column) ? cDocumented[source].text : "Unused";
        EXPECT_EQ(text, expected) << device.name << " source " << source;
    }
}

TEST_P(VLK4AudioSourceMapDeviceTest, SourcesBeyondTheTableAreOutOfRange)
{
    for (uint32_t source : {16u, 17u, 0xFFFFFFFFu})
    {
        uint32_t value = cSentinelValue;
        EXPECT_EQ(mMap.MapAudioSource(static_cast<VLK4AudioSource>(source), value), EKV_STATUS_OUT_OF_RANGE);
        EXPECT_EQ(value, cSentinelValue);
        const char* text = "untouched";
        EXPECT_EQ(mMap.GetAudioSourceDescription(static_cast<VLK4AudioSource>(source), text),
                  EKV_STATUS_OUT_OF_RANGE);
        EXPECT_STREQ(text, "untouched");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, VLK4AudioSourceMapDeviceTest, testing::ValuesIn(cDevices),
                         [](const testing::TestParamInfo<Device>& info)
                         { return std::string(info.param.name); });

TEST(VLK4AudioSourceMapTest, RegistryListsEveryDeviceWithItsVersionCountAndOwnTable)
{
    ASSERT_EQ(std::size(cDevices), cVLK4AudioSourceTableRowCount);
    std::set<const VLK4AudioSourceEntry*> tables;
    for (uint32_t i = 0; i < cVLK4AudioSourceTableRowCount; ++i)
    {
        const VLK4AudioSourceTableRow& row = SystemAudioTables[i];
        SCOPED_TRACE(cDevices[i].name);
        EXPECT_STREQ(row.deviceName, cDevices[i].name);
        EXPECT_EQ(row.version, cDevices[i].version);
        EXPECT_EQ(row.count, cDevices[i].count);
        ASSERT_NE(row.table, nullptr);
        EXPECT_TRUE(tables.insert(row.table).second);
        uint32_t present = 0;
        for (uint32_t slot = 0; slot < cVLK4AudioSourceCount; ++slot)
        {
            const VLK4AudioSourceEntry& entry = row.table[slot];
            if (entry.source == VLK4_AudioSource_Unused)
            {
                EXPECT_EQ(entry.value, 0u);
                EXPECT_STREQ(entry.description, "Unused");
                continue;
            }
            EXPECT_EQ(entry.source, slot);
            ++present;
        }
        EXPECT_EQ(present, row.count);
    }
}

TEST(VLK4AudioSourceMapTest, DevicesWithoutAudioTablesBindNothing)
{
    for (const char* name : {"Dravine", "Oskel", "Virtual", "VLK2", "", "kelpo"})
    {
        SCOPED_TRACE(name);
        VLK4AudioSourceMap map;
        ASSERT_EQ(map.Initialize(name, 0), EKV_STATUS_SUCCESS);
        uint32_t value = cSentinelValue;
        VLK4AudioSource source = cSentinelSource;
        const char* text = "untouched";
        EXPECT_EQ(map.MapAudioSource(VLK4_AudioSource_Unused, value), EKV_STATUS_MISSING);
        EXPECT_EQ(map.MapAudioSource(static_cast<VLK4AudioSource>(99), value), EKV_STATUS_MISSING);
        EXPECT_EQ(map.MapAudioSource(0u, source), EKV_STATUS_MISSING);
        EXPECT_EQ(map.GetAudioSourceDescription(VLK4_AudioSource_SDIIn1, text), EKV_STATUS_MISSING);
        EXPECT_EQ(value, cSentinelValue);
        EXPECT_EQ(source, cSentinelSource);
        EXPECT_STREQ(text, "untouched");
    }
    VLK4AudioSourceMap unbound;
    uint32_t value = cSentinelValue;
    EXPECT_EQ(unbound.MapAudioSource(VLK4_AudioSource_AESIn, value), EKV_STATUS_MISSING);
}

TEST(VLK4AudioSourceMapTest, SharedValuesReadBackAsTheLowestSource)
{
    struct Case
    {
        const char* device;
        uint32_t value;
        VLK4AudioSource source;
    };
    const Case cases[] = {
        {"ZefraQuad", 0x10, VLK4_AudioSource_SDIIn1}, // not "SDI In 1A"
        {"TrivakUltra", 0x13, VLK4_AudioSource_SDIIn4},
        {"TrivakUltra", 0x00, VLK4_AudioSource_Unused}, // the AES input reads back as none
        {"Pemto", 0x00, VLK4_AudioSource_Unused},
    };
    for (const Case& c : cases)
    {
        VLK4AudioSourceMap map;
        ASSERT_EQ(map.Initialize(c.device, 0), EKV_STATUS_SUCCESS);
        VLK4AudioSource source = cSentinelSource;
        EXPECT_EQ(map.MapAudioSource(c.value, source), EKV_STATUS_SUCCESS) << c.device << " " << c.value;
        EXPECT_EQ(source, c.source) << c.device << " " << c.value;
    }

    VLK4AudioSourceMap rack;
    ASSERT_EQ(rack.Initialize("ZefraRack", 0), EKV_STATUS_SUCCESS);
    VLK4AudioSource source = cSentinelSource;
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
    value = cSentinelValue;
    EXPECT_EQ(kelpo.MapAudioSource(VLK4_AudioSource_SDIIn3, value), EKV_STATUS_MISSING);
    EXPECT_EQ(value, cSentinelValue);
    const char* text = nullptr;
    EXPECT_EQ(kelpo.GetAudioSourceDescription(VLK4_AudioSource_Expansion2, text), EKV_STATUS_SUCCESS);
    EXPECT_STREQ(text, "Unused");
}

} // namespace
