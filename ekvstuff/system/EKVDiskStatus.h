#pragma once

#include <sys/statvfs.h>

// The unit of disk space (decimal): bytes, thousands, millions; any other value thousand millions.
enum EKVDiskStatusUnitType : int
{
    EKVDiskStatusUnitType_Bytes = 0,
    EKVDiskStatusUnitType_Kilobytes = 1,
    EKVDiskStatusUnitType_Megabytes = 2,
    EKVDiskStatusUnitType_Gigabytes = 3,
};

// Free and total space of the volume that holds a path.
class EKVDiskStatus
{
public:
    // Free is the space available to unprivileged users. False, with both outputs untouched, when the
    // path cannot be examined or its volume cannot be queried.
    static bool GetFreeAndTotalSpace(const char* path, double& freeSpace, double& totalSpace,
                                     EKVDiskStatusUnitType unit);
    // The arithmetic behind it, on a volume's statistics: blocks are counted in the file system's
    // fragment size (f_frsize), falling back to f_bsize on a file system that reports none.
    static void SpaceFromStatistics(const struct statvfs& statistics, EKVDiskStatusUnitType unit,
                                    double& freeSpace, double& totalSpace);
};
