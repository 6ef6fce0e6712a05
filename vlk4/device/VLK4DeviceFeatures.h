#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstddef>
#include <cstdint>

// The feature lookup of one device: the rows of the device's feature table, and of the tables it
// includes, filed by feature identifier. The slots refer to the static table rows; nothing is copied.
// Filled once while the device initialises and only read afterwards.
class VLK4DeviceFeatures
{
public:
    // Deepest include nesting a table may use; frame 0 of the include stack is the top table.
    static constexpr uint32_t cMaxIncludeDepth = 64;

    VLK4DeviceFeatures();
    virtual ~VLK4DeviceFeatures() = default;

    VLK4DeviceFeatures(const VLK4DeviceFeatures&) = delete;
    VLK4DeviceFeatures& operator=(const VLK4DeviceFeatures&) = delete;

    // Merges a table, and the tables it includes, into the slots. Rows above the revision are left
    // out; a row replaces an earlier one of the same feature only with a strictly higher minimum
    // revision. -4 for an id outside the table array, -2 for an empty slot or an include too deep.
    virtual EKVStatus AddTable(_VLK4FeatureTable table, uint32_t revision);
    virtual EKVStatus Clear();

    // Absent features (and ids outside 1 to 413) answer false, 0 or null.
    virtual bool QueryExist(_VLK4Feature feature) const;
    virtual uint32_t QueryType(_VLK4Feature feature) const;
    virtual uint32_t QueryNumValues(_VLK4Feature feature) const;
    virtual size_t QueryValueSize(_VLK4Feature feature, uint32_t index) const;
    virtual int64_t QueryInteger(_VLK4Feature feature, uint32_t index) const;
    virtual bool QueryBoolean(_VLK4Feature feature, uint32_t index) const;
    virtual const char* QueryString(_VLK4Feature feature, uint32_t index) const;
    virtual _VLK4Feature QueryFeature(_VLK4Feature feature, uint32_t index) const;
    virtual const char* QueryName(_VLK4Feature feature) const;

protected:
    // A lookup over another array of tables, indexed by table id like cVLK4FeatureTableArray.
    VLK4DeviceFeatures(const VLK4FeatureEntry* const* tables, uint32_t tableCount);

private:
    struct IncludeFrame
    {
        const VLK4FeatureEntry* mpInclude; // the include row being walked; null for the top table
        uint32_t mValueIndex;              // which of its table ids is in use
    };

    const VLK4FeatureEntry* Entry(_VLK4Feature feature) const;
    // The entry when it is of the type and holds the index, else null.
    const VLK4FeatureEntry* Value(_VLK4Feature feature, uint32_t type, uint32_t index) const;
    const VLK4FeatureEntry* Table(uint32_t table) const;

    const VLK4FeatureEntry* const* mpTables;
    uint32_t mTableCount;
    const VLK4FeatureEntry* mpSlots[cVLK4FeatureSlotCount];
    IncludeFrame mStack[cMaxIncludeDepth];
};
