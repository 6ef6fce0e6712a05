#pragma once

// One audio block of the Dravine or Oskel initialised from the device's own feature table over a device of
// plain registers that logs every access: for the blocks' placements and for the bad inputs that must
// reach no register.

#include "tests/vlk4/widgets/VLK4AccessLogIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstdint>
#include <string>
#include <vector>

template <class Block> class VLK4AudioBlockBench
{
public:
    using Access = VLK4AccessLogIO::Access;

    explicit VLK4AudioBlockBench(bool oskel = false, unsigned long instance = 0)
    {
        io.SetDeviceType(oskel ? VLK4_DeviceType_Oskel : VLK4_DeviceType_Dravine);
        ready = control.Initialize(&io, oskel ? "Oskel" : "Dravine", 1) == 2 &&
                control.GetDeviceFeatures()->AddTable(
                    oskel ? VLK4_FeatureTable_Oskel : VLK4_FeatureTable_Dravine, 0) == 2 &&
                block.Initialize(&control, instance) == 2;
    }

    // A register of the block by its word.
    uint32_t& Reg(uint32_t word) { return io.registers[Base() + word]; }
    uint32_t Base() const { return static_cast<uint32_t>(block.GetRegisterOffset()); }
    // The writes since the log was last cleared, by word of the block.
    std::vector<std::pair<uint32_t, uint32_t>> Writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> writes;
        for (const Access& access : io.log)
        {
            if (access.write)
            {
                writes.emplace_back(access.reg - Base(), access.value);
            }
        }
        return writes;
    }
    void Clear() { io.log.clear(); }

    VLK4AccessLogIO io;
    VLK4DeviceControl control;
    Block block;
    bool ready = false;
};
