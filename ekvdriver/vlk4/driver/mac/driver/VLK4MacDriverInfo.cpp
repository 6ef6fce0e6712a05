// The driver's version and the date and time of its build.

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include <cstring>

namespace
{
// StartDevice passes these four numbers to the root, which is told version 1.0.0.1.
constexpr uint32_t kDriverVersion[4] = {1, 0, 0, 1};
} // namespace

EKVStatus VLK4DriverOpen(_VLK4DriverInfo* info)
{
    if (info == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // The text fields are zeroed and filled to one byte short of their size, so they end in a null
    // even if the text is cut.
    std::memcpy(info->version, kDriverVersion, sizeof(info->version));
    std::memset(info->date, 0, sizeof(info->date));
    std::memset(info->time, 0, sizeof(info->time));
    std::strncpy(info->date, __DATE__, sizeof(info->date) - 1);
    std::strncpy(info->time, __TIME__, sizeof(info->time) - 1);
    return VLK4_STATUS_SUCCESS;
}

// Opening only fills the caller's structure, so there is nothing to give back.
EKVStatus VLK4DriverClose(_VLK4DriverInfo* info)
{
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DriverGetVersion(const _VLK4DriverInfo* info, uint32_t version[4])
{
    if (info == nullptr || version == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    std::memcpy(version, info->version, sizeof(info->version));
    return VLK4_STATUS_SUCCESS;
}

// The pointer leads into the caller's structure and is good only as long as that is.
const char* VLK4DriverGetDateString(const _VLK4DriverInfo* info)
{
    return info != nullptr ? info->date : nullptr;
}

const char* VLK4DriverGetTimeString(const _VLK4DriverInfo* info)
{
    return info != nullptr ? info->time : nullptr;
}
