#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4InterruptSource.h"
#include "vlk4/device/VLK4InterruptTableEntry.h"

#include <string>

class VLK4DeviceFeatures;

// One device's view of its interrupts: turns an interrupt source into the device's bit mask of the
// interrupt status word (the device's interrupt table names the feature that holds it), and keeps an
// accumulated mask of selected sources. Binds a static table and owns nothing.
class VLK4InterruptVector
{
public:
    VLK4InterruptVector();
    virtual ~VLK4InterruptVector();

    VLK4InterruptVector(const VLK4InterruptVector&) = delete;
    VLK4InterruptVector& operator=(const VLK4InterruptVector&) = delete;

    // Keeps the feature lookup (not owned) and binds the table of the device name (exact,
    // case-sensitive). -6 without a lookup; 2 otherwise, also for a device that has no table, which
    // the lookups then report.
    virtual EKVStatus Initialize(VLK4DeviceFeatures* features, std::string deviceName, unsigned int version);

    // The accumulated mask with the source's mask set or cleared; a failure of SourceToMask leaves it.
    virtual EKVStatus SetSource(VLK4InterruptSource source);
    virtual EKVStatus ClearSource(VLK4InterruptSource source);
    // Whether the source's mask shares a bit with the accumulated mask; false for a source the device
    // lacks.
    virtual bool IsSource(VLK4InterruptSource source);
    virtual EKVStatus SetMask(unsigned long long mask);
    virtual unsigned long long GetMask();
    virtual EKVStatus ClearMask();

    // The source's mask. -6 without a table (mask untouched); otherwise the mask is 0 unless 2: -2
    // without a feature lookup, -4 for a source outside the table, -12 when the device lacks it.
    virtual EKVStatus SourceToMask(VLK4InterruptSource source, unsigned long long& mask);
    // The number of the lowest bit of the source's mask; the failure of either step.
    virtual EKVStatus SourceToIndex(VLK4InterruptSource source, unsigned int& index);
    // The number (0 to 63) of the lowest set bit; index 0 and -2 for an empty mask.
    virtual EKVStatus MaskToIndex(unsigned long long mask, unsigned int& index);

protected:
    VLK4DeviceFeatures* mpFeatures;
    VLK4InterruptTableEntry* mpTable;
    unsigned long long mMask;
};
