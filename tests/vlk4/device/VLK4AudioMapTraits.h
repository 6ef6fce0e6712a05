#pragma once

#include <gtest/gtest.h>

#include <cstdint>

// What the audio source and audio stream map tests give the routing-map checks (VLK4RoutingMapChecks) alike:
// the map's types, a value and a slot no lookup gives, and the entry of a slot the device lacks, value 0
// and "Unused". Each test adds its slot's name, the lookups by its map's own functions and its documented
// table.
template <typename MapType, typename SlotType, typename EntryType, typename RowType, typename ColumnType,
          uint32_t SlotCount>
struct VLK4AudioMapTraits
{
    using Map = MapType;
    using Slot = SlotType;
    using Entry = EntryType;
    using Row = RowType;
    using Column = ColumnType;

    static constexpr uint32_t cSlotCount = SlotCount;
    static constexpr const char* cValueName = "value";
    static constexpr Slot cSentinelSlot = static_cast<Slot>(0xDEAD);
    static constexpr uint32_t cSentinelValue = 0xDEADBEEF;

    static void ExpectUnused(const Entry& entry)
    {
        EXPECT_EQ(entry.value, 0u);
        EXPECT_STREQ(entry.description, "Unused");
    }
};
