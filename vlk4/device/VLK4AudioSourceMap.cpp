/*
 * Translates between audio sources and a device's input select values through one bound table.
 * Initialize must run first, since it sets the pointer that each lookup tests; calling it again
 * rebinds the map.
 */
#include "vlk4/device/VLK4AudioSourceMap.h"

#include "vlk4/device/VLK4RoutingTable.h"
#include "vlk4/device/routingtables/VLK4AudioSourceTables.h"

namespace
{

using AudioSourceTable = VLK4RoutingTable<VLK4AudioSourceTableRow, &VLK4AudioSourceEntry::source,
                                          &VLK4AudioSourceEntry::value, cVLK4AudioSourceCount>;

} // namespace

VLK4AudioSourceMap::VLK4AudioSourceMap() : mpTable(nullptr) {}

VLK4AudioSourceMap::~VLK4AudioSourceMap() = default;

EKVStatus VLK4AudioSourceMap::Initialize(std::string deviceName, uint32_t version)
{
    mpTable = AudioSourceTable::Bind(SystemAudioTables, cVLK4AudioSourceTableRowCount, deviceName, version);
    return EKV_STATUS_SUCCESS;
}

// The enumeration argument tells the two overloads apart. On failure the output is left untouched.
EKVStatus VLK4AudioSourceMap::MapAudioSource(VLK4AudioSource source, uint32_t& value)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (source >= cVLK4AudioSourceCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Must come before the slot test: source 0 also marks a slot the device lacks, so without this
    // exit a request for source 0 would be reported as missing.
    if (source == VLK4_AudioSource_Unused)
    {
        value = 0;
        return EKV_STATUS_SUCCESS;
    }
    const VLK4AudioSourceEntry& entry = mpTable[source];
    if (entry.source == VLK4_AudioSource_Unused)
    {
        return EKV_STATUS_MISSING;
    }
    value = entry.value;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioSourceMap::MapAudioSource(uint32_t value, VLK4AudioSource& source)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4AudioSourceEntry* entry = AudioSourceTable::Find(mpTable, value);
    if (entry == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    source = entry->source;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioSourceMap::GetAudioSourceDescription(VLK4AudioSource source, const char*& text)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (source >= cVLK4AudioSourceCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // A source the device lacks is no error here. The text belongs to the table, so the caller
    // must not free it.
    text = mpTable[source].description;
    return EKV_STATUS_SUCCESS;
}
