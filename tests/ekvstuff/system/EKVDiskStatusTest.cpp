/*
 * Checks how free and total space are worked out from statvfs figures and scaled to a unit. The
 * first test fills the structure by hand, so its expected numbers don't depend on a disk. The
 * second compares the query by path with a direct statvfs call on the same directory, and the
 * third checks that a refused query returns false without writing to its outputs.
 */
#include "ekvstuff/system/EKVDiskStatus.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(EKVDiskStatus, SpaceIsCountedInFragments)
{
    struct statvfs statistics;
    std::memset(&statistics, 0, sizeof(statistics));
    // The sizes and counts differ so that picking the wrong field shows: the total is 1000 * 512 =
    // 512000 bytes, not 1000 * 65536, and the free space is 300 * 512 = 153600, from f_bavail
    // rather than f_bfree.
    statistics.f_frsize = 512;
    statistics.f_bsize = 65536;
    statistics.f_blocks = 1000;
    statistics.f_bavail = 300;
    statistics.f_bfree = 400;

    struct Case
    {
        int unit;
        double free;
        double total;
    };
    // Each step divides by 1000, not 1024: 512000 bytes become 512, 0.512 and 0.000512. Unit 7
    // expects the same figures as unit 3.
    const Case cases[] = {
        {0, 153600.0, 512000.0},  {1, 153.6, 512.0},        {2, 0.1536, 0.512},
        {3, 0.0001536, 0.000512}, {7, 0.0001536, 0.000512},
    };
    for (const Case& c : cases)
    {
        double freeSpace = -1.0;
        double totalSpace = -1.0;
        EKVDiskStatus::SpaceFromStatistics(statistics, static_cast<EKVDiskStatusUnitType>(c.unit), freeSpace,
                                           totalSpace);
        EXPECT_DOUBLE_EQ(freeSpace, c.free) << c.unit;
        EXPECT_DOUBLE_EQ(totalSpace, c.total) << c.unit;
    }

    statistics.f_frsize = 0;
    double freeSpace = 0.0;
    double totalSpace = 0.0;
    EKVDiskStatus::SpaceFromStatistics(statistics, EKVDiskStatusUnitType_Bytes, freeSpace, totalSpace);
    EXPECT_DOUBLE_EQ(totalSpace, 65536000.0) << "a file system without a fragment size counts in blocks";
}

TEST(EKVDiskStatus, ReportsTheVolumeOfAPath)
{
    EKVTestDirectory directory;
    struct statvfs statistics = {};
    ASSERT_EQ(::statvfs(directory.Path().c_str(), &statistics), 0);
    const double fragment = static_cast<double>(statistics.f_frsize);

    double freeBytes = -1.0;
    double totalBytes = -1.0;
    ASSERT_TRUE(EKVDiskStatus::GetFreeAndTotalSpace(directory.Path().c_str(), freeBytes, totalBytes,
                                                    EKVDiskStatusUnitType_Bytes));
    EXPECT_DOUBLE_EQ(totalBytes, static_cast<double>(statistics.f_blocks) * fragment);
    // Other writers may change the free space meanwhile.
    EXPECT_NEAR(freeBytes, static_cast<double>(statistics.f_bavail) * fragment, totalBytes * 0.01);
    EXPECT_LE(freeBytes, totalBytes);

    double freeGigabytes = -1.0;
    double totalGigabytes = -1.0;
    ASSERT_TRUE(EKVDiskStatus::GetFreeAndTotalSpace(directory.Path().c_str(), freeGigabytes, totalGigabytes,
                                                    EKVDiskStatusUnitType_Gigabytes));
    EXPECT_DOUBLE_EQ(totalGigabytes, totalBytes / 1e9);
}

TEST(EKVDiskStatus, MissingPathLeavesTheOutputsAlone)
{
    EKVTestDirectory directory;
    // Distinct values that no failure default would match, so even a reset to zero is noticed.
    double freeSpace = 12.5;
    double totalSpace = 25.0;
    EXPECT_FALSE(EKVDiskStatus::GetFreeAndTotalSpace(directory.File("absent").c_str(), freeSpace, totalSpace,
                                                     EKVDiskStatusUnitType_Gigabytes));
    EXPECT_FALSE(
        EKVDiskStatus::GetFreeAndTotalSpace(nullptr, freeSpace, totalSpace, EKVDiskStatusUnitType_Bytes));
    EXPECT_EQ(freeSpace, 12.5);
    EXPECT_EQ(totalSpace, 25.0);
}
