#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/device/VLK4VideoSourceEntry.h"

#include <cstdint>
#include <string>

// One device's view of the video sources: source and bus to crosspoint code, code back to source, and
// the source's text on the device. The map binds a static table and owns nothing.
class VLK4VideoSourceMap
{
public:
    VLK4VideoSourceMap();
    virtual ~VLK4VideoSourceMap();

    // Binds the table of the device name (exact, case-sensitive); a name without a table binds nothing,
    // which the lookups report. Always 2.
    virtual EKVStatus Initialize(std::string deviceName, uint32_t version);

    // The code that selects the source for a block on the bus. Sources 0 and 12 (black) are code 0 on
    // every device and bus. -6 without a table or when the device lacks the source, -4 beyond 119, -2 when
    // the source is on another bus.
    EKVStatus MapVideoSource(VLK4VideoSource source, const std::string& bus, uint32_t& code);
    // The bus on which a block selects the source on this device. -6 without a table or when the device
    // lacks the source, -4 beyond 119; bus is left alone then.
    EKVStatus GetVideoSourceBus(VLK4VideoSource source, std::string& bus);
    // The lowest source with the code, whatever its bus; code 0 is always source 0. -6 without a table,
    // -2 when no source has the code.
    EKVStatus MapVideoSource(uint32_t code, VLK4VideoSource& source);
    // The source's text on this device, "Unused" for a source it lacks. -6 without a table, -4 beyond 119.
    EKVStatus GetVideoSourceDescription(VLK4VideoSource source, const char*& text);

private:
    VLK4VideoSourceEntry* mpTable;
};
