#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <string>

// The checks that the video source, audio source and audio stream map tests share. Each test holds its
// map's source-by-device table as documented and checks every device's map against it. Traits describes
// one map:
//   Map, Slot, Entry, Row, Column    the map, the enumeration of its slots, a table entry, a registry row
//                                    and the columns of the documented table
//   cSlotCount                       the slots of a device table
//   cSlotName, cValueName            what a slot and a value are called in failure messages
//   cSentinelSlot, cSentinelValue    values no lookup gives, showing that a failed lookup wrote nothing
//   Forward(map, slot, value)        slot to value; a map with buses looks on "Main_Bus"
//   Reverse(map, value, slot)        value back to slot
//   Describe(map, slot, text)        slot to text
//   Documented(slot, column)         the documented value of the slot, none where the device lacks it
//   Text(slot, column)               the documented text of a slot the device has
//   SlotOf(entry)                    the slot a table entry names
//   ExpectUnused(entry)              the checks of the entry of a slot the device lacks, its slot aside
template <typename Traits> class VLK4RoutingMapChecks
{
public:
    using Map = typename Traits::Map;
    using Slot = typename Traits::Slot;
    using Entry = typename Traits::Entry;
    using Row = typename Traits::Row;
    using Column = typename Traits::Column;

    struct Device
    {
        const char* name;
        Column column;
        uint32_t version;
        uint32_t count; // slots the device has

        // Names the device in test output in place of its bytes.
        friend void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }
    };

    // Names each instance of a per-device test after its device.
    static std::string DeviceName(const testing::TestParamInfo<Device>& info) { return info.param.name; }

    // A per-device test: the map bound to the device's name and version.
    class DeviceTest : public testing::TestWithParam<Device>
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(mMap.Initialize(this->GetParam().name, this->GetParam().version), EKV_STATUS_SUCCESS);
        }

        Map mMap;
    };

    // The lowest slot whose documented value is the given one; a slot the device lacks holds value 0.
    static std::optional<uint32_t> FirstWithValue(uint32_t value, Column column)
    {
        for (uint32_t slot = 0; slot < Traits::cSlotCount; ++slot)
        {
            const std::optional<uint32_t> cell = Traits::Documented(slot, column);
            if (cell.value_or(0) == value)
            {
                return cell ? slot : 0;
            }
        }
        return std::nullopt;
    }

    // Every slot gives its documented value, slot 0 gives value 0, and a slot the device lacks is missing
    // and leaves the value alone.
    static void ExpectForwardLookups(Map& map, const Device& device)
    {
        for (uint32_t slot = 0; slot < Traits::cSlotCount; ++slot)
        {
            SCOPED_TRACE(testing::Message() << device.name << " " << Traits::cSlotName << " " << slot);
            const std::optional<uint32_t> cell =
                slot == 0 ? std::optional<uint32_t>(0) : Traits::Documented(slot, device.column);
            uint32_t value = Traits::cSentinelValue;
            if (cell)
            {
                EXPECT_EQ(Traits::Forward(map, static_cast<Slot>(slot), value), EKV_STATUS_SUCCESS);
                EXPECT_EQ(value, *cell);
            }
            else
            {
                EXPECT_EQ(Traits::Forward(map, static_cast<Slot>(slot), value), EKV_STATUS_MISSING);
                EXPECT_EQ(value, Traits::cSentinelValue);
            }
        }
    }

    // Every value from 0 to last reads back as the lowest slot documented with it; any other fails and
    // leaves the slot alone.
    static void ExpectReverseLookups(Map& map, const Device& device, uint32_t last)
    {
        for (uint32_t value = 0; value <= last; ++value)
        {
            SCOPED_TRACE(testing::Message() << device.name << " " << Traits::cValueName << " " << value);
            const std::optional<uint32_t> expected = FirstWithValue(value, device.column);
            Slot slot = Traits::cSentinelSlot;
            if (expected)
            {
                EXPECT_EQ(Traits::Reverse(map, value, slot), EKV_STATUS_SUCCESS);
                EXPECT_EQ(slot, *expected);
            }
            else
            {
                EXPECT_EQ(Traits::Reverse(map, value, slot), EKV_STATUS_FAILED);
                EXPECT_EQ(slot, Traits::cSentinelSlot);
            }
        }
    }

    // Every slot has a text: the documented one where the device has the slot, else "Unused".
    static void ExpectDescriptions(Map& map, const Device& device)
    {
        for (uint32_t slot = 0; slot < Traits::cSlotCount; ++slot)
        {
            const char* text = nullptr;
            ASSERT_EQ(Traits::Describe(map, static_cast<Slot>(slot), text), EKV_STATUS_SUCCESS);
            ASSERT_NE(text, nullptr);
            const std::string expected = slot != 0 && Traits::Documented(slot, device.column)
                                             ? Traits::Text(slot, device.column)
                                             : "Unused";
            EXPECT_EQ(text, expected) << device.name << " " << Traits::cSlotName << " " << slot;
        }
    }

    // Slots beyond the table are out of range for both lookups, which leave their outputs alone.
    static void ExpectOutOfRange(Map& map, std::initializer_list<uint32_t> slots)
    {
        for (uint32_t slot : slots)
        {
            SCOPED_TRACE(testing::Message() << Traits::cSlotName << " " << slot);
            uint32_t value = Traits::cSentinelValue;
            EXPECT_EQ(Traits::Forward(map, static_cast<Slot>(slot), value), EKV_STATUS_OUT_OF_RANGE);
            EXPECT_EQ(value, Traits::cSentinelValue);
            const char* text = "untouched";
            EXPECT_EQ(Traits::Describe(map, static_cast<Slot>(slot), text), EKV_STATUS_OUT_OF_RANGE);
            EXPECT_STREQ(text, "untouched");
        }
    }

    // The registry lists the devices in order, each with its version, its count and a table of its own
    // whose count of present slots is the row's count; a slot the device lacks holds the unused entry.
    template <std::size_t DeviceCount>
    static void ExpectRegistry(const Row* rows, uint32_t rowCount, const Device (&devices)[DeviceCount])
    {
        ASSERT_EQ(DeviceCount, rowCount);
        std::set<const Entry*> tables;
        for (uint32_t i = 0; i < rowCount; ++i)
        {
            const Row& row = rows[i];
            SCOPED_TRACE(devices[i].name);
            EXPECT_STREQ(row.deviceName, devices[i].name);
            EXPECT_EQ(row.version, devices[i].version);
            EXPECT_EQ(row.count, devices[i].count);
            ASSERT_NE(row.table, nullptr);
            // The overlay step writes into the bound table, so no two devices may share one.
            EXPECT_TRUE(tables.insert(row.table).second);

            uint32_t present = 0;
            for (uint32_t slot = 0; slot < Traits::cSlotCount; ++slot)
            {
                const Entry& entry = row.table[slot];
                if (Traits::SlotOf(entry) == 0)
                {
                    Traits::ExpectUnused(entry);
                    continue;
                }
                EXPECT_EQ(Traits::SlotOf(entry), slot);
                ++present;
            }
            EXPECT_EQ(present, row.count);
        }
    }

    // A name without a table binds nothing: every lookup of such a map is missing and leaves its output
    // alone, the forward lookup of each of the mapped slots and the text of each of the described ones.
    static void ExpectNamesBindNothing(std::initializer_list<const char*> names, uint32_t version,
                                       std::initializer_list<Slot> mapped,
                                       std::initializer_list<Slot> described)
    {
        for (const char* name : names)
        {
            SCOPED_TRACE(name);
            Map map;
            ASSERT_EQ(map.Initialize(name, version), EKV_STATUS_SUCCESS);
            uint32_t value = Traits::cSentinelValue;
            Slot slot = Traits::cSentinelSlot;
            const char* text = "untouched";
            for (Slot mappedSlot : mapped)
            {
                EXPECT_EQ(Traits::Forward(map, mappedSlot, value), EKV_STATUS_MISSING)
                    << Traits::cSlotName << " " << mappedSlot;
            }
            EXPECT_EQ(Traits::Reverse(map, 0u, slot), EKV_STATUS_MISSING);
            for (Slot describedSlot : described)
            {
                EXPECT_EQ(Traits::Describe(map, describedSlot, text), EKV_STATUS_MISSING)
                    << Traits::cSlotName << " " << describedSlot;
            }
            EXPECT_EQ(value, Traits::cSentinelValue);
            EXPECT_EQ(slot, Traits::cSentinelSlot);
            EXPECT_STREQ(text, "untouched");
        }
    }

    // A value that several slots share, read back on one device.
    struct ReadBack
    {
        const char* device;
        uint32_t value;
        Slot slot;
    };

    // Each value reads back as the case's slot on the case's device, bound at version 0.
    template <std::size_t CaseCount> static void ExpectReadsBack(const ReadBack (&cases)[CaseCount])
    {
        for (const ReadBack& c : cases)
        {
            Map map;
            ASSERT_EQ(map.Initialize(c.device, 0), EKV_STATUS_SUCCESS);
            Slot slot = Traits::cSentinelSlot;
            EXPECT_EQ(Traits::Reverse(map, c.value, slot), EKV_STATUS_SUCCESS) << c.device << " " << c.value;
            EXPECT_EQ(slot, c.slot) << c.device << " " << c.value;
        }
    }
};
