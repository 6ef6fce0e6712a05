#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/ancillarydata/ancillarydata.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The packet's payload, as many bytes as its data count says, read through the packet.
inline std::vector<uint8_t> VLK4PayloadOf(const VLK4AncillaryData& packet)
{
    std::vector<uint8_t> out(packet.GetDC());
    if (!out.empty())
    {
        EXPECT_EQ(packet.GetPayloadData(out.data(), packet.GetDC()), EKV_STATUS_SUCCESS);
    }
    return out;
}
