/*
 * Constructs, copies and compares receiver snapshots. A new one starts with every flag false, and
 * copying carries the flags along with the format and transport, while comparing leaves them out.
 */
#include "vlk4/widgets/VLK4SDIInputStatus.h"

VLK4SDIInputStatus::VLK4SDIInputStatus()
    : mInputLocked(false), mHardwareFormatFound(false), mVpidFound(false), mVpidUsed(false)
{
}

// Delegates to the default constructor first, so the members are fully built before the assignment
// fills them.
VLK4SDIInputStatus::VLK4SDIInputStatus(const VLK4SDIInputStatus& other) : VLK4SDIInputStatus()
{
    *this = other;
}

VLK4SDIInputStatus& VLK4SDIInputStatus::operator=(const VLK4SDIInputStatus& other)
{
    if (this != &other)
    {
        mVideoConfiguration = other.mVideoConfiguration;
        mSDITransport = other.mSDITransport;
        mInputLocked = other.mInputLocked;
        mHardwareFormatFound = other.mHardwareFormatFound;
        mVpidFound = other.mVpidFound;
        mVpidUsed = other.mVpidUsed;
    }
    return *this;
}

VLK4SDIInputStatus::~VLK4SDIInputStatus() = default;

bool VLK4SDIInputStatus::isSame(const VLK4SDIInputStatus& other) const
{
    return !(mVideoConfiguration != other.mVideoConfiguration) &&
           mSDITransport.isSameTransport(other.mSDITransport);
}
