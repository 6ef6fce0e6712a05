#pragma once

#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"

// One snapshot of what an SDI receiver detects: the format and its transport, and how they were found.
class VLK4SDIInputStatus
{
public:
    VLK4SDIInputStatus();
    VLK4SDIInputStatus(const VLK4SDIInputStatus& other);
    VLK4SDIInputStatus& operator=(const VLK4SDIInputStatus& other);
    virtual ~VLK4SDIInputStatus();

    // Configuration and transport alike; the flags are not compared.
    bool isSame(const VLK4SDIInputStatus& other) const;

    VLK4VideoConfiguration mVideoConfiguration;
    VLK4SDITransport mSDITransport;
    // Locked, mode locked and no bad field.
    bool mInputLocked;
    bool mHardwareFormatFound;
    bool mVpidFound;
    bool mVpidUsed;
};
