/*
 * Checks the table that maps device names to creation functions: the first function filed under a
 * name stays, lookups match exactly, and the dump is sorted by name. The two creators only serve
 * as distinct addresses to compare; neither is called.
 */
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/device/VLK4Device.h"

#include <gtest/gtest.h>

namespace
{

VLK4Device* CreateFirst()
{
    return new VLK4Device;
}

VLK4Device* CreateSecond()
{
    return nullptr;
}

TEST(VLK4DeviceRegistrationTest, TheFirstRegistrationOfANameStays)
{
    VLK4DeviceRegistration registration;
    EXPECT_EQ(nullptr, registration.GetCreationPtr("Pemto"));
    registration.RegisterDevice("Pemto", &CreateFirst);
    registration.RegisterDevice("Pemto", &CreateSecond);
    registration.RegisterDevice("PemtoPPC", &CreateSecond);
    EXPECT_EQ(&CreateFirst, registration.GetCreationPtr("Pemto"));
    EXPECT_EQ(&CreateSecond, registration.GetCreationPtr("PemtoPPC"));
    // Names are exact.
    EXPECT_EQ(nullptr, registration.GetCreationPtr("pemto"));
    EXPECT_EQ(nullptr, registration.GetCreationPtr(""));
}

TEST(VLK4DeviceRegistrationTest, TheDumpListsTheNamesInOrder)
{
    VLK4DeviceRegistration registration;
    // Registered in reverse, so the sorted output cannot come from the order of registration.
    registration.RegisterDevice("ZefraQuad", &CreateFirst);
    registration.RegisterDevice("Pemto", &CreateFirst);
    testing::internal::CaptureStdout();
    registration.DumpRegistrations();
    EXPECT_EQ("  DeviceName: \"Pemto\"\n  DeviceName: \"ZefraQuad\"\n",
              testing::internal::GetCapturedStdout());
}

} // namespace
