/*
 * Flattens nested feature tables into one array of slots indexed by feature identifier, so that a
 * query is a plain array access. AddTable walks a table and its includes depth first with its own
 * stack and puts the winning row of each feature into its slot. The queries then read the slots,
 * either through Entry, which checks the identifier, or through Value, which also checks type and
 * index. Pointers handed out lead into the tables, which must outlive this object.
 */
#include "vlk4/device/VLK4DeviceFeatures.h"

#include "ekvstuff/system/EKVDebug.h"

#include <cstring>

namespace
{
constexpr int32_t cDebugGroup = 6;
constexpr int32_t cSeverityError = 3;
} // namespace

VLK4DeviceFeatures::VLK4DeviceFeatures() : VLK4DeviceFeatures(cVLK4FeatureTableArray, cVLK4FeatureTableCount)
{
}

VLK4DeviceFeatures::VLK4DeviceFeatures(const VLK4FeatureEntry* const* tables, uint32_t tableCount)
    : mpTables(tables), mTableCount(tables != nullptr ? tableCount : 0), mpSlots{}, mStack{}
{
}

const VLK4FeatureEntry* VLK4DeviceFeatures::Table(uint32_t table) const
{
    // An id past the array and an empty place in it both give null, so the include steps need only
    // one test.
    return table < mTableCount ? mpTables[table] : nullptr;
}

EKVStatus VLK4DeviceFeatures::AddTable(_VLK4FeatureTable table, uint32_t revision)
{
    if (static_cast<uint32_t>(table) >= mTableCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4FeatureEntry* entry = Table(table);
    if (entry == nullptr)
    {
        return EKV_STATUS_FAILED;
    }

    uint32_t depth = 0;
    // Frame 0 has no include row to return to; the end marker at depth 0 leaves the method before
    // the frame is read.
    mStack[0] = IncludeFrame{nullptr, 0};

    for (;;)
    {
        // Tested before the revision, because the end row carries its marker in that same field.
        // Each table must end with such a row, or the walk runs on past it.
        if (entry->minRevision == cVLK4FeatureTableEnd)
        {
            if (depth == 0)
            {
                return EKV_STATUS_SUCCESS;
            }
            IncludeFrame& frame = mStack[depth];
            // An include row with three table ids had id 0 opened on entry; this step opens 1 and
            // 2, and at 3 the walk returns to the parent.
            if (++frame.mValueIndex < frame.mpInclude->valueCount)
            {
                const uint32_t* ids = static_cast<const uint32_t*>(frame.mpInclude->values);
                entry = Table(ids[frame.mValueIndex]);
                if (entry == nullptr)
                {
                    return EKV_STATUS_FAILED;
                }
                continue;
            }
            // Back in the parent, with the row after the include.
            entry = frame.mpInclude + 1;
            --depth;
            continue;
        }

        // The identifier is checked before it is used as an index below, which keeps the access
        // inside mpSlots; slot 0 stays empty.
        if (static_cast<uint32_t>(entry->minRevision) > revision || entry->feature == 0 ||
            entry->feature >= cVLK4FeatureSlotCount)
        {
            ++entry;
            continue;
        }

        const VLK4FeatureEntry*& slot = mpSlots[entry->feature];
        // With minimum revisions 1, 3, 3, 2 for one feature, the first 3 stays. An include row
        // that loses here is not followed either. This also ends circular includes, since a row
        // met again finds itself in its slot.
        if (slot != nullptr &&
            static_cast<uint32_t>(slot->minRevision) >= static_cast<uint32_t>(entry->minRevision))
        {
            ++entry;
            continue;
        }
        // Rows are filed as the walk goes, so a failure further on leaves those already filed in
        // place.
        slot = entry;

        if (entry->valueType == VLK4_FeatureValueType_Include && entry->values != nullptr &&
            entry->valueCount > 0)
        {
            // At depth 62 one more include fits and uses frame 63, the last; at depth 63 the next
            // one is refused.
            if (depth + 1 >= cMaxIncludeDepth)
            {
                EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                                 "VLK4DeviceFeatures::AddTable() table add exceeded maximum stack depth %d",
                                 static_cast<int>(cMaxIncludeDepth));
                return EKV_STATUS_FAILED;
            }
            ++depth;
            mStack[depth] = IncludeFrame{entry, 0};
            entry = Table(static_cast<const uint32_t*>(entry->values)[0]);
            if (entry == nullptr)
            {
                return EKV_STATUS_FAILED;
            }
            continue;
        }
        ++entry;
    }
}

EKVStatus VLK4DeviceFeatures::Clear()
{
    // Only the slots are emptied. Without this, rows from an earlier AddTable with an equal or
    // higher minimum revision would win over those of the next table.
    for (const VLK4FeatureEntry*& slot : mpSlots)
    {
        slot = nullptr;
    }
    return EKV_STATUS_SUCCESS;
}

const VLK4FeatureEntry* VLK4DeviceFeatures::Entry(_VLK4Feature feature) const
{
    // As an unsigned number a negative identifier becomes a large one, so a single comparison
    // covers both ends.
    const uint32_t id = static_cast<uint32_t>(feature);
    return id < cVLK4FeatureSlotCount ? mpSlots[id] : nullptr;
}

const VLK4FeatureEntry* VLK4DeviceFeatures::Value(_VLK4Feature feature, uint32_t type, uint32_t index) const
{
    const VLK4FeatureEntry* entry = Entry(feature);
    // The callers cast values to an array of the type they ask for, so the type must match
    // exactly; nothing is converted between types.
    if (entry == nullptr || entry->valueType != type || index >= entry->valueCount ||
        entry->values == nullptr)
    {
        return nullptr;
    }
    return entry;
}

bool VLK4DeviceFeatures::QueryExist(_VLK4Feature feature) const
{
    // A row without values still exists, so this can be true while the value queries answer 0,
    // false or null.
    return Entry(feature) != nullptr;
}

uint32_t VLK4DeviceFeatures::QueryType(_VLK4Feature feature) const
{
    const VLK4FeatureEntry* entry = Entry(feature);
    return entry != nullptr ? entry->valueType : 0;
}

uint32_t VLK4DeviceFeatures::QueryNumValues(_VLK4Feature feature) const
{
    const VLK4FeatureEntry* entry = Entry(feature);
    return entry != nullptr ? entry->valueCount : 0;
}

size_t VLK4DeviceFeatures::QueryValueSize(_VLK4Feature feature, uint32_t index) const
{
    const VLK4FeatureEntry* entry = Entry(feature);
    if (entry == nullptr || index >= entry->valueCount)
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
        if (entry->values == nullptr)
        {
            return 0;
        }
        const char* text = static_cast<const char* const*>(entry->values)[index];
        // The closing zero is not counted: "abc" gives 3, and a copy needs 4 bytes.
        return text != nullptr ? std::strlen(text) : 0;
    }
    default:
        return 0;
    }
}

int64_t VLK4DeviceFeatures::QueryInteger(_VLK4Feature feature, uint32_t index) const
{
    const VLK4FeatureEntry* entry = Value(feature, VLK4_FeatureValueType_Integer, index);
    // A stored 0 looks the same as a missing value; QueryType and QueryNumValues tell them apart.
    return entry != nullptr ? static_cast<const int64_t*>(entry->values)[index] : 0;
}

bool VLK4DeviceFeatures::QueryBoolean(_VLK4Feature feature, uint32_t index) const
{
    const VLK4FeatureEntry* entry = Value(feature, VLK4_FeatureValueType_Boolean, index);
    return entry != nullptr && static_cast<const uint8_t*>(entry->values)[index] != 0;
}

const char* VLK4DeviceFeatures::QueryString(_VLK4Feature feature, uint32_t index) const
{
    const VLK4FeatureEntry* entry = Value(feature, VLK4_FeatureValueType_String, index);
    return entry != nullptr ? static_cast<const char* const*>(entry->values)[index] : nullptr;
}

_VLK4Feature VLK4DeviceFeatures::QueryFeature(_VLK4Feature feature, uint32_t index) const
{
    const VLK4FeatureEntry* entry = Value(feature, VLK4_FeatureValueType_FeatureList, index);
    // 0 can stand for no feature because AddTable never files a row under it.
    return static_cast<_VLK4Feature>(entry != nullptr ? static_cast<const uint32_t*>(entry->values)[index]
                                                      : 0);
}

const char* VLK4DeviceFeatures::QueryName(_VLK4Feature feature) const
{
    const VLK4FeatureEntry* entry = Entry(feature);
    return entry != nullptr ? entry->name : nullptr;
}
