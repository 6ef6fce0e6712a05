#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4AudioStream.h"
#include "vlk4/device/VLK4AudioStreamEntry.h"

#include <cstdint>
#include <string>

// One device's view of the audio output streams: stream to the device's own stream number, number back
// to stream, and the stream's text on the device. The map binds a static table and owns nothing.
class VLK4AudioStreamMap
{
public:
    VLK4AudioStreamMap();
    virtual ~VLK4AudioStreamMap();

    // Binds the table of the device name (exact, case-sensitive); a name without a table binds nothing,
    // which the lookups report. Always 2.
    virtual EKVStatus Initialize(std::string deviceName, uint32_t version);

    // Stream 0 is value 0. -6 without a table or when the device lacks the stream, -4 beyond 10.
    EKVStatus MapAudioStream(VLK4AudioStream stream, uint32_t& value);
    // The lowest stream with the value; value 0 is always stream 0. -6 without a table, -2 when no stream
    // has the value.
    EKVStatus MapAudioStream(uint32_t value, VLK4AudioStream& stream);
    // The stream's text on this device, "Unused" for a stream it lacks. -6 without a table, -4 beyond 10.
    EKVStatus GetAudioStreamDescription(VLK4AudioStream stream, const char*& text);

private:
    VLK4AudioStreamEntry* mpTable;
};
