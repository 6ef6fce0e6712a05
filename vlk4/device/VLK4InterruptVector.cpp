/*
 * Translates interrupt sources into bits of a device's status word and collects them in one
 * accumulated mask. Initialize has to bind a table before a lookup can succeed; SourceToMask then
 * goes from the source to its table row and from the row to a feature value, which is the mask.
 * SetSource, ClearSource, IsSource and SourceToIndex run through that lookup, while SetMask,
 * GetMask and ClearMask touch the accumulated word directly and work without a table. No lock
 * guards the word, so threads sharing an object have to serialise their calls.
 */
#include "vlk4/device/VLK4InterruptVector.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RoutingTable.h"
#include "vlk4/device/interrupttables/VLK4InterruptTables.h"

#include <bit>

namespace
{

// Interrupt tables are bound and overlaid by the same rules as the routing tables.
using InterruptTable = VLK4RoutingTable<VLK4InterruptTableRow, &VLK4InterruptTableEntry::source,
                                        &VLK4InterruptTableEntry::feature, cVLK4InterruptTableRowCount>;

} // namespace

VLK4InterruptVector::VLK4InterruptVector() : mpFeatures(nullptr), mpTable(nullptr), mMask(0) {}

VLK4InterruptVector::~VLK4InterruptVector() = default;

EKVStatus VLK4InterruptVector::Initialize(VLK4DeviceFeatures* features, std::string deviceName,
                                          unsigned int version)
{
    if (features == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The accumulated mask is not reset here, so bits selected before a repeated call survive the
    // new binding.
    mpFeatures = features;
    mpTable = InterruptTable::Bind(_SystemInterruptTables, cVLK4InterruptTableCount, deviceName, version);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptVector::SetSource(VLK4InterruptSource source)
{
    unsigned long long mask = 0;
    const EKVStatus status = SourceToMask(source, mask);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    mMask |= mask;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptVector::ClearSource(VLK4InterruptSource source)
{
    unsigned long long mask = 0;
    const EKVStatus status = SourceToMask(source, mask);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Drops every bit of the source's mask, also one that another selected source shares: 0x7 less
    // a mask of 0x3 leaves 0x4.
    mMask &= ~mask;
    return EKV_STATUS_SUCCESS;
}

bool VLK4InterruptVector::IsSource(VLK4InterruptSource source)
{
    unsigned long long mask = 0;
    if (SourceToMask(source, mask) != EKV_STATUS_SUCCESS)
    {
        return false;
    }
    return (mask & mMask) != 0;
}

EKVStatus VLK4InterruptVector::SetMask(unsigned long long mask)
{
    mMask = mask;
    return EKV_STATUS_SUCCESS;
}

unsigned long long VLK4InterruptVector::GetMask()
{
    return mMask;
}

EKVStatus VLK4InterruptVector::ClearMask()
{
    mMask = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptVector::SourceToMask(VLK4InterruptSource source, unsigned long long& mask)
{
    if (mpTable == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mask = 0;
    if (mpFeatures == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Compared unsigned, so that a negative source is out of range as well.
    if (static_cast<uint32_t>(source) >= cVLK4InterruptTableRowCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4InterruptTableEntry& entry = mpTable[source];
    const auto feature = static_cast<_VLK4Feature>(entry.feature);
    // The index has to lie below the value count: a feature with two values serves indexes 0 and
    // 1, and index 2 reports the source as absent.
    if (!mpFeatures->QueryExist(feature) || mpFeatures->QueryNumValues(feature) <= entry.valueIndex)
    {
        return EKV_STATUS_ABSENT;
    }
    mask = static_cast<unsigned long long>(mpFeatures->QueryInteger(feature, entry.valueIndex));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptVector::SourceToIndex(VLK4InterruptSource source, unsigned int& index)
{
    unsigned long long mask = 0;
    const EKVStatus status = SourceToMask(source, mask);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return MaskToIndex(mask, index);
}

EKVStatus VLK4InterruptVector::MaskToIndex(unsigned long long mask, unsigned int& index)
{
    if (mask == 0)
    {
        index = 0;
        return EKV_STATUS_FAILED;
    }
    // Counts the zeros below the lowest set bit, so 0x28 gives 3 and its bit 5 is ignored. An
    // empty mask would give 64, which is no bit number, hence the early return.
    index = static_cast<unsigned int>(std::countr_zero(mask));
    return EKV_STATUS_SUCCESS;
}
