/*
 * Resolves layered feature tables into one chosen entry per feature id for a given revision.
 * Adding a table walks its entries in order, descends into included tables where they stand, and
 * stores pointers to the winning entries in the lookup's slots; the queries then read those slots
 * by id. Successive adds compete for the same slots until a clear empties them. The slots point
 * into the tables, which must outlive their use, and the walk's stack is shared too, so adds on
 * one lookup must not overlap.
 */
#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstring>

namespace
{
constexpr uint32_t kIncludeStackSize = 64;
constexpr uint32_t kMaxIncludeDepth = kIncludeStackSize - 1;

// One level of the include walk: a suspended include entry, to whose successor the walk returns
// once its listed tables are done.
struct VLK4IncludeFrame
{
    const VLK4FeatureEntry* include; // the include entry being walked
    uint32_t nextValue;              // the next of its table ids to walk
};

const VLK4FeatureEntry* FindTable(uint32_t tableId)
{
    return tableId < cVLK4FeatureTableCount ? cVLK4FeatureTableArray[tableId] : nullptr;
}
} // namespace

struct _VLK4DeviceFeatures
{
    const VLK4FeatureEntry* entries[cVLK4FeatureSlotCount];
    VLK4IncludeFrame stack[kIncludeStackSize];
};

namespace
{
// Type 0 matches an entry of any type; otherwise a mismatch looks the same to the caller as a
// missing feature.
const VLK4FeatureEntry* FindEntry(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t type)
{
    if (lookup == nullptr || id >= cVLK4FeatureSlotCount)
    {
        return nullptr;
    }
    const VLK4FeatureEntry* entry = lookup->entries[id];
    if (entry == nullptr || (type != 0 && entry->valueType != type))
    {
        return nullptr;
    }
    return entry;
}

// Checks the index against valueCount, so callers may index the values array once this returns an
// entry.
const VLK4FeatureEntry* FindValue(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t type, uint32_t index)
{
    const VLK4FeatureEntry* entry = FindEntry(lookup, id, type);
    if (entry == nullptr || entry->values == nullptr || index >= entry->valueCount)
    {
        return nullptr;
    }
    return entry;
}

// An entry is taken when it is valid at the revision and nothing at least as specific was chosen
// for its feature before: the first of equal candidates wins.
bool TakeEntry(VLK4DeviceFeatures* lookup, const VLK4FeatureEntry* entry, int32_t revision)
{
    if (entry->minRevision > revision || entry->feature >= cVLK4FeatureSlotCount)
    {
        return false;
    }
    // With revision 5 and candidates of minRevision 0, 3 and 7 for one feature, 0 is taken, 3
    // replaces it and 7 is refused above. A replacement must raise minRevision, which also ends a
    // cyclic include: met again, the same entry is not taken.
    const VLK4FeatureEntry* chosen = lookup->entries[entry->feature];
    if (chosen != nullptr && chosen->minRevision >= entry->minRevision)
    {
        return false;
    }
    lookup->entries[entry->feature] = entry;
    return true;
}

const uint32_t* IncludedTables(const VLK4FeatureEntry* entry)
{
    return static_cast<const uint32_t*>(entry->values);
}
} // namespace

VLK4DeviceFeatures* VLK4DeviceFeaturesOpen()
{
    auto* lookup = static_cast<VLK4DeviceFeatures*>(VLK4Allocate(sizeof(VLK4DeviceFeatures)));
    if (lookup != nullptr)
    {
        std::memset(lookup, 0, sizeof(*lookup));
    }
    return lookup;
}

EKVStatus VLK4DeviceFeaturesClose(VLK4DeviceFeatures* lookup)
{
    if (lookup == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    VLK4Free(lookup);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceFeaturesClear(VLK4DeviceFeatures* lookup)
{
    if (lookup == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    std::memset(lookup->entries, 0, sizeof(lookup->entries));
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceFeaturesAddTable(VLK4DeviceFeatures* lookup, uint32_t tableId, int32_t revision)
{
    // Tested apart from the null check below, since FindTable returns null for an id out of range
    // too and the two cases report different statuses.
    if (tableId >= cVLK4FeatureTableCount)
    {
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    const VLK4FeatureEntry* table = FindTable(tableId);
    if (lookup == nullptr || table == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    return VLK4DeviceFeaturesAddEntries(lookup, table, revision);
}

// Walks the table and its includes without recursion, using the stack in the lookup. A failure
// midway leaves the entries taken so far in their slots.
EKVStatus VLK4DeviceFeaturesAddEntries(VLK4DeviceFeatures* lookup, const VLK4FeatureEntry* table,
                                       int32_t revision)
{
    if (lookup == nullptr || table == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    const VLK4FeatureEntry* position = table;
    uint32_t depth = 0;
    for (;;)
    {
        if (position->minRevision == cVLK4FeatureTableEnd)
        {
            if (depth == 0)
            {
                return VLK4_STATUS_SUCCESS;
            }
            // The end of an included table: on with the entry's next table, or after the entry.
            VLK4IncludeFrame* frame = &lookup->stack[depth - 1];
            if (frame->nextValue < frame->include->valueCount)
            {
                position = FindTable(IncludedTables(frame->include)[frame->nextValue++]);
                if (position == nullptr)
                {
                    return VLK4_STATUS_FAILED;
                }
                continue;
            }
            position = frame->include + 1;
            depth--;
            continue;
        }

        // TakeEntry comes first because it records entries of every type; an include that loses
        // its slot or is too new is not descended into.
        if (TakeEntry(lookup, position, revision) && position->valueType == VLK4_FeatureValueType_Include &&
            position->valueCount > 0 && position->values != nullptr)
        {
            if (depth >= kMaxIncludeDepth)
            {
                return VLK4_STATUS_FAILED;
            }
            // The frame starts at 1 because table 0 is walked right away. With three ids, the ends
            // of the first two tables lead to ids 1 and 2, and the end of the third resumes after
            // the include.
            lookup->stack[depth++] = {position, 1};
            position = FindTable(IncludedTables(position)[0]);
            if (position == nullptr)
            {
                return VLK4_STATUS_FAILED;
            }
            continue;
        }
        position++;
    }
}

bool VLK4DeviceFeaturesQueryExist(VLK4DeviceFeatures* lookup, uint32_t id)
{
    return FindEntry(lookup, id, 0) != nullptr;
}

uint32_t VLK4DeviceFeaturesQueryType(VLK4DeviceFeatures* lookup, uint32_t id)
{
    const VLK4FeatureEntry* entry = FindEntry(lookup, id, 0);
    return entry != nullptr ? entry->valueType : 0;
}

uint32_t VLK4DeviceFeaturesQueryNumValues(VLK4DeviceFeatures* lookup, uint32_t id)
{
    const VLK4FeatureEntry* entry = FindEntry(lookup, id, 0);
    return entry != nullptr ? entry->valueCount : 0;
}

// A string's size is its length without the terminator, or 0 if the index is out of range. The
// other types give their size without checking the index.
uint64_t VLK4DeviceFeaturesQueryValueSize(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index)
{
    const VLK4FeatureEntry* entry = FindEntry(lookup, id, 0);
    if (entry == nullptr)
    {
        return 0;
    }
    switch (entry->valueType)
    {
    case VLK4_FeatureValueType_Boolean:
        return 1;
    case VLK4_FeatureValueType_Integer:
    case VLK4_FeatureValueType_Include:
        return 8;
    case VLK4_FeatureValueType_String:
    {
        const char* text = VLK4DeviceFeaturesQueryString(lookup, id, index);
        return text != nullptr ? std::strlen(text) : 0;
    }
    default:
        return 0;
    }
}

// Returns 0 for a missing feature, another type or a bad index as well as for a stored 0, so
// callers that care must query the type and count.
int64_t VLK4DeviceFeaturesQueryInteger(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index)
{
    const VLK4FeatureEntry* entry = FindValue(lookup, id, VLK4_FeatureValueType_Integer, index);
    return entry != nullptr ? static_cast<const int64_t*>(entry->values)[index] : 0;
}

bool VLK4DeviceFeaturesQueryBoolean(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index)
{
    const VLK4FeatureEntry* entry = FindValue(lookup, id, VLK4_FeatureValueType_Boolean, index);
    return entry != nullptr && static_cast<const uint8_t*>(entry->values)[index] != 0;
}

const char* VLK4DeviceFeaturesQueryString(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index)
{
    const VLK4FeatureEntry* entry = FindValue(lookup, id, VLK4_FeatureValueType_String, index);
    return entry != nullptr ? static_cast<const char* const*>(entry->values)[index] : nullptr;
}

uint32_t VLK4DeviceFeaturesQueryFeature(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index)
{
    const VLK4FeatureEntry* entry = FindValue(lookup, id, VLK4_FeatureValueType_FeatureList, index);
    return entry != nullptr ? static_cast<const uint32_t*>(entry->values)[index] : 0;
}

const char* VLK4DeviceFeaturesQueryName(VLK4DeviceFeatures* lookup, uint32_t id)
{
    const VLK4FeatureEntry* entry = FindEntry(lookup, id, 0);
    return entry != nullptr ? entry->name : nullptr;
}
