#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/NamedInstanceType.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/network/VLK4IPNetwork.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Finds the boards that hosts on the network serve: asks each configured address (a host, or the
// broadcast address) over UDP for its boards, then opens each board of a known type once over TCP to
// make sure it can be reached, and lists it. Used from one thread.
class VLK4NetworkDeviceDiscovery
{
public:
    // A board that a host listed, before it was probed.
    struct FoundBoard
    {
        std::string address;
        std::string description;
        uint16_t port;
        uint16_t board; // its index in the host's list
        _VLK4DeviceType deviceType;
    };

    VLK4NetworkDeviceDiscovery();
    virtual ~VLK4NetworkDeviceDiscovery();

    VLK4NetworkDeviceDiscovery(const VLK4NetworkDeviceDiscovery&) = delete;
    VLK4NetworkDeviceDiscovery& operator=(const VLK4NetworkDeviceDiscovery&) = delete;

    // The addresses asked, in the order added; they stay across Open and Close.
    EKVStatus AddIPAddress(const std::string& address);
    // Adds the broadcast address.
    EKVStatus AddSubnet();

    // Lists the boards anew: 2, -2 when none could be listed (or on an exception), -16 when the
    // network cannot be had.
    EKVStatus Open();
    // Forgets the boards found.
    EKVStatus Close();

    unsigned int GetNumberOfDevices();
    bool GetDeviceInfo(const NamedInstanceType& key, DeviceInformationType& info);
    // Append keys; each returns the vector's new length.
    unsigned int GetDeviceContainer(std::vector<NamedInstanceType>& devices);
    unsigned int GetDeviceContainerSorted(std::vector<NamedInstanceType>& devices);
    unsigned int GetDevicesByName(const std::string& name, std::vector<NamedInstanceType>& devices);
    // The address of the listed device of that name and instance, or "Not Found".
    std::string GetHostIP(const std::string& name, unsigned short instance);

protected:
    std::vector<std::string> mTargets;
    std::vector<FoundBoard> mFoundBoards;
    std::map<NamedInstanceType, DeviceInformationType, lt_network_device> mDevices;
    VLK4IPNetwork mNetwork;

private:
    // Asks one address and appends the boards of known types that answered.
    void Ask(const std::string& target);
};
