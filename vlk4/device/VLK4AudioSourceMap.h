#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4AudioSource.h"
#include "vlk4/device/VLK4AudioSourceEntry.h"

#include <cstdint>
#include <string>

// One device's view of the audio inputs: source to the value of the audio input select, value back to
// source, and the source's text on the device. The map binds a static table and owns nothing.
class VLK4AudioSourceMap
{
public:
    VLK4AudioSourceMap();
    virtual ~VLK4AudioSourceMap();

    // Binds the table of the device name (exact, case-sensitive); a name without a table binds nothing,
    // which the lookups report. Always 2.
    virtual EKVStatus Initialize(std::string deviceName, uint32_t version);

    // Source 0 is value 0. -6 without a table or when the device lacks the source, -4 beyond 15.
    EKVStatus MapAudioSource(VLK4AudioSource source, uint32_t& value);
    // The lowest source with the value; value 0 is always source 0. -6 without a table, -2 when no source
    // has the value.
    EKVStatus MapAudioSource(uint32_t value, VLK4AudioSource& source);
    // The source's text on this device, "Unused" for a source it lacks. -6 without a table, -4 beyond 15.
    EKVStatus GetAudioSourceDescription(VLK4AudioSource source, const char*& text);

private:
    VLK4AudioSourceEntry* mpTable;
};
