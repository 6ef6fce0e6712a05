#pragma once

#include <cstdint>
#include <string>

// The driver's version: four numbers, most significant first.
struct DriverVersionType
{
    uint32_t number[4];
};

// The identity of one found device, local or networked. A plain value, copied freely.
struct DeviceInformationType
{
    uint32_t deviceType = 0;    // _VLK4DeviceType
    uint32_t deviceVersion = 0; // as the driver reports it
    uint32_t reserved = 0;
    std::string name;
    uint16_t instance = 0; // index among the local devices found, or board index of a networked device
    std::string description;
    DriverVersionType driverVersion = {{0, 0, 0, 0}};
    std::string driverBuildDate;
    std::string driverBuildTime;
    bool debugBuild = false;
    // Empty for a local device once it is listed; the IPv4 address text of a networked one.
    std::string address;
    // 0 for a local device; the TCP port of a networked one, which is what selects the network transport.
    uint16_t port = 0;
    // The platform's service object of a local device (its handle in the low 32 bits); 0 when networked.
    uint64_t service = 0;
};
