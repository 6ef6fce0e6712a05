/*
 * Translates video source numbers to crosspoint codes and back through one device's static table.
 * Initialize has to run first, because the lookups read through the pointer it stores and report a
 * missing table while that is null. Source to code is a direct index, whereas code to source is a
 * search.
 */
#include "vlk4/device/VLK4VideoSourceMap.h"

#include "vlk4/device/VLK4RoutingTable.h"
#include "vlk4/device/routingtables/VLK4VideoSourceTables.h"

namespace
{

using VideoSourceTable = VLK4RoutingTable<VLK4VideoSourceTableRow, &VLK4VideoSourceEntry::source,
                                          &VLK4VideoSourceEntry::code, cVLK4VideoSourceCount>;

} // namespace

VLK4VideoSourceMap::VLK4VideoSourceMap() : mpTable(nullptr) {}

VLK4VideoSourceMap::~VLK4VideoSourceMap() = default;

EKVStatus VLK4VideoSourceMap::Initialize(std::string deviceName, uint32_t version)
{
    mpTable = VideoSourceTable::Bind(SystemSourceTables, cVLK4VideoSourceTableRowCount, deviceName, version);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoSourceMap::MapVideoSource(VLK4VideoSource source, const std::string& bus, uint32_t& code)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Must come before the indexing below, as the table has one slot for each source from 0 to
    // 119.
    if (source >= cVLK4VideoSourceCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Black is the crosspoint's own code 0, there even on devices whose table does not list it.
    if (source == VLK4_VideoSource_Unused || source == VLK4_VideoSource_Black)
    {
        code = 0;
        return EKV_STATUS_SUCCESS;
    }
    const VLK4VideoSourceEntry& entry = mpTable[source];
    // A slot whose own number is 0 marks a source the device lacks; the real source 0 has already
    // returned above.
    if (entry.source == VLK4_VideoSource_Unused)
    {
        return EKV_STATUS_MISSING;
    }
    if (bus != entry.bus)
    {
        return EKV_STATUS_FAILED;
    }
    code = entry.code;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoSourceMap::GetVideoSourceBus(VLK4VideoSource source, std::string& bus)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (source >= cVLK4VideoSourceCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4VideoSourceEntry& entry = mpTable[source];
    // There is no shortcut for sources 0 and 12 here: source 0 ends as missing, and black has a
    // bus only if the table lists it.
    if (entry.source == VLK4_VideoSource_Unused)
    {
        return EKV_STATUS_MISSING;
    }
    bus = entry.bus;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoSourceMap::MapVideoSource(uint32_t code, VLK4VideoSource& source)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4VideoSourceEntry* entry = VideoSourceTable::Find(mpTable, code);
    if (entry == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    source = entry->source;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoSourceMap::GetVideoSourceDescription(VLK4VideoSource source, const char*& text)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (source >= cVLK4VideoSourceCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Needs no test for a lacking source, since its slot carries a text of its own. The pointer
    // leads into the static table and is not the caller's to free.
    text = mpTable[source].description;
    return EKV_STATUS_SUCCESS;
}
