#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

// The selection and scan rules that the video source, audio source and audio stream maps share.
// Row is a registry row type (table, version, count, deviceName); Index names the entry field that holds
// the entry's own slot, Code the field that holds the device's value; Size is the number of slots.
template <typename Row, auto Index, auto Code, uint32_t Size> class VLK4RoutingTable
{
public:
    using Entry = std::remove_pointer_t<decltype(Row::table)>;

    // No row of this version or above is ever taken as a base table.
    static constexpr uint32_t cNoVersion = 9999;

    // The base table of the device name: the row of the lowest version below cNoVersion, the first of
    // equal versions; the requested version plays no role. Then every other row of the name whose
    // version does not exceed the requested one overlays the base table in place. Null when the name has
    // no row.
    static Entry* Bind(Row* rows, uint32_t rowCount, const std::string& deviceName, uint32_t version)
    {
        Entry* bound = nullptr;
        uint32_t best = cNoVersion;
        for (uint32_t i = 0; i < rowCount; ++i)
        {
            if (rows[i].version < best && deviceName == rows[i].deviceName)
            {
                bound = rows[i].table;
                best = rows[i].version;
            }
        }
        if (bound == nullptr)
        {
            return nullptr;
        }
        for (uint32_t i = 0; i < rowCount; ++i)
        {
            const Row& row = rows[i];
            if (row.table == bound || row.version > version || deviceName != row.deviceName || row.count == 0)
            {
                continue;
            }
            for (uint32_t j = 0; j < row.count; ++j)
            {
                const Entry& entry = row.table[j];
                const uint32_t slot = entry.*Index;
                // An entry naming no slot of the table has nowhere to go.
                if (slot < Size)
                {
                    bound[slot] = entry;
                }
            }
        }
        return bound;
    }

    // The first slot holding the code, so that of several sources sharing a code the lowest wins.
    static const Entry* Find(const Entry* table, uint32_t code)
    {
        for (uint32_t i = 0; i < Size; ++i)
        {
            if (table[i].*Code == code)
            {
                return &table[i];
            }
        }
        return nullptr;
    }
};
