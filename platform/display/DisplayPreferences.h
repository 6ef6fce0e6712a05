#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The stand-in for the platform's per-user preference store (current user, any host) and for the
// identity of the main display. The platform this runs on keeps no display calibration, so the store
// starts empty: every preference reads as absent until something stores one. The main display has a
// fixed identifier.
class DisplayPreferences
{
public:
    // The identifier of the main display.
    static constexpr uint32_t kMainDisplayID = 0x042B0C4Du;

    static uint32_t MainDisplayID();

    // The preference's value as a 32-bit float, or nothing when the domain holds no such key.
    static std::optional<float> CopyFloatValue(const std::string& key, const std::string& applicationID);

    // Stores or removes a preference of the current user; every later read sees the change.
    static void SetFloatValue(const std::string& key, const std::string& applicationID, float value);
    static void RemoveValue(const std::string& key, const std::string& applicationID);
};
