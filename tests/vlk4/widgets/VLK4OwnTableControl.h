#pragma once

// A control context whose feature lookup is one of a test's own tables, for a block run over plain
// registers on a device the shipped tables do not describe. The tables are numbered as the shipped ones
// are: entry 0 of the array is not a table.

#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <cstddef>
#include <cstdint>

class VLK4OwnTableControl : public VLK4DeviceControl
{
public:
    class Features : public VLK4DeviceFeatures
    {
    public:
        Features(const VLK4FeatureEntry* const* tables, uint32_t count, uint32_t table)
            : VLK4DeviceFeatures(tables, count)
        {
            loaded = AddTable(static_cast<_VLK4FeatureTable>(table), 0) == 2;
        }

        bool loaded = false;
    };

    template <size_t N>
    VLK4OwnTableControl(const VLK4FeatureEntry* const (&tables)[N], uint32_t table)
        : features(tables, static_cast<uint32_t>(N), table)
    {
    }

    VLK4DeviceFeatures* GetDeviceFeatures() override { return &features; }

    Features features;
};
