#include "ekvstuff/system/EKVDiskStatus.h"

#include <sys/stat.h>

namespace
{
double DivisorOf(EKVDiskStatusUnitType unit)
{
    switch (unit)
    {
    case EKVDiskStatusUnitType_Bytes:
        return 1.0;
    case EKVDiskStatusUnitType_Kilobytes:
        return 1000.0;
    case EKVDiskStatusUnitType_Megabytes:
        return 1000000.0;
    default:
        return 1000000000.0;
    }
}
} // namespace

bool EKVDiskStatus::GetFreeAndTotalSpace(const char* path, double& freeSpace, double& totalSpace,
                                         EKVDiskStatusUnitType unit)
{
    if (path == nullptr)
    {
        return false;
    }
    struct stat status = {};
    if (::stat(path, &status) != 0)
    {
        return false;
    }
    struct statvfs statistics = {};
    if (::statvfs(path, &statistics) != 0)
    {
        return false;
    }
    SpaceFromStatistics(statistics, unit, freeSpace, totalSpace);
    return true;
}

// The block counts of statvfs are in units of the fragment size; the preferred I/O size of a file or
// the file system's block size can differ from it and would misstate the space.
void EKVDiskStatus::SpaceFromStatistics(const struct statvfs& statistics, EKVDiskStatusUnitType unit,
                                        double& freeSpace, double& totalSpace)
{
    const unsigned long blockSize = statistics.f_frsize != 0 ? statistics.f_frsize : statistics.f_bsize;
    const double bytesPerBlock = static_cast<double>(blockSize) / DivisorOf(unit);
    freeSpace = static_cast<double>(statistics.f_bavail) * bytesPerBlock;
    totalSpace = static_cast<double>(statistics.f_blocks) * bytesPerBlock;
}
