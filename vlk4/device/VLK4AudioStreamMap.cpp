/*
 * Translates between audio output streams and a device's own stream numbers through the table that
 * Initialize binds. Until a table is bound, each lookup stops at its null test and reports it
 * missing.
 */
#include "vlk4/device/VLK4AudioStreamMap.h"

#include "vlk4/device/VLK4RoutingTable.h"
#include "vlk4/device/routingtables/VLK4AudioStreamTables.h"

namespace
{

using AudioStreamTable = VLK4RoutingTable<VLK4AudioStreamTableRow, &VLK4AudioStreamEntry::stream,
                                          &VLK4AudioStreamEntry::value, cVLK4AudioStreamCount>;

} // namespace

VLK4AudioStreamMap::VLK4AudioStreamMap() : mpTable(nullptr) {}

VLK4AudioStreamMap::~VLK4AudioStreamMap() = default;

EKVStatus VLK4AudioStreamMap::Initialize(std::string deviceName, uint32_t version)
{
    mpTable = AudioStreamTable::Bind(SystemStreamTables, cVLK4AudioStreamTableRowCount, deviceName, version);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioStreamMap::MapAudioStream(VLK4AudioStream stream, uint32_t& value)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Guards the indexing below: 10 is the last slot, and 11 is refused.
    if (stream >= cVLK4AudioStreamCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (stream == VLK4_AudioStream_Unused)
    {
        value = 0;
        return EKV_STATUS_SUCCESS;
    }
    const VLK4AudioStreamEntry& entry = mpTable[stream];
    // The slot's own stream number shows whether the device has it. If slot 8 holds stream 0,
    // asking for stream 8 gives -6, although its value field reads 0.
    if (entry.stream == VLK4_AudioStream_Unused)
    {
        return EKV_STATUS_MISSING;
    }
    value = entry.value;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioStreamMap::MapAudioStream(uint32_t value, VLK4AudioStream& stream)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4AudioStreamEntry* entry = AudioStreamTable::Find(mpTable, value);
    if (entry == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The answer comes from the slot found, and a failed search leaves the caller's stream as it
    // was.
    stream = entry->stream;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioStreamMap::GetAudioStreamDescription(VLK4AudioStream stream, const char*& text)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (stream >= cVLK4AudioStreamCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Unlike MapAudioStream, this does not test for a lacking stream; the slot's placeholder text
    // is returned with success.
    text = mpTable[stream].description;
    return EKV_STATUS_SUCCESS;
}
