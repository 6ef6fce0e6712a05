/*
 * Checks that the main display's identifier stays the same and that a stored float is found only
 * under its exact key and domain, until it is removed.
 */
#include "platform/display/DisplayPreferences.h"

#include <gtest/gtest.h>

namespace
{
const char* const kDomain = "com.apple.ColorSyncCalibrator";

TEST(DisplayPreferences, MainDisplayHasOneFixedIdentifier)
{
    EXPECT_EQ(DisplayPreferences::MainDisplayID(), DisplayPreferences::kMainDisplayID);
    EXPECT_EQ(DisplayPreferences::MainDisplayID(), DisplayPreferences::MainDisplayID());
}

TEST(DisplayPreferences, StoreStartsEmpty)
{
    // Holds only while no other test leaves a value under this key.
    EXPECT_FALSE(DisplayPreferences::CopyFloatValue("042B0C4D-targetGamma", kDomain).has_value());
}

TEST(DisplayPreferences, StoredValueReadsBackUntilRemoved)
{
    DisplayPreferences::SetFloatValue("test-stored", kDomain, 1.8f);
    std::optional<float> value = DisplayPreferences::CopyFloatValue("test-stored", kDomain);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 1.8f);

    // A second write to a key in use replaces the value; no removal is needed in between.
    DisplayPreferences::SetFloatValue("test-stored", kDomain, 2.4f);
    EXPECT_EQ(DisplayPreferences::CopyFloatValue("test-stored", kDomain), std::optional<float>(2.4f));

    DisplayPreferences::RemoveValue("test-stored", kDomain);
    EXPECT_FALSE(DisplayPreferences::CopyFloatValue("test-stored", kDomain).has_value());
}

TEST(DisplayPreferences, KeysBelongToTheirDomain)
{
    DisplayPreferences::SetFloatValue("test-domain", kDomain, 1.5f);
    EXPECT_FALSE(DisplayPreferences::CopyFloatValue("test-domain", "com.example.other").has_value());
    // A mere prefix of the stored key must not match.
    EXPECT_FALSE(DisplayPreferences::CopyFloatValue("test-domai", kDomain).has_value());
    // Removed again so that the value does not outlast the test.
    DisplayPreferences::RemoveValue("test-domain", kDomain);
}
} // namespace
