#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/NamedInstanceType.h"

#include <string>
#include <vector>

class VLK4Device;
class VLK4DeviceEnumeratorImpl;
class VLK4DeviceRegistration;
class VLK4NetworkDeviceDiscovery;

// The library's entry point: lists the local devices (through the driver) and the networked ones
// (through discovery), creates the device object of a listed device by the name under which its
// product class is registered, and releases devices. The caller owns the devices it creates; they
// outlive the factory if need be. Used from one thread.
class VLK4DeviceFactory
{
public:
    VLK4DeviceFactory();
    virtual ~VLK4DeviceFactory();

    VLK4DeviceFactory(const VLK4DeviceFactory&) = delete;
    VLK4DeviceFactory& operator=(const VLK4DeviceFactory&) = delete;

    virtual std::string GetSDKVersion();

    // Lists anew; the lister's result, or -16 without it.
    EKVStatus FindLocalDevices();
    EKVStatus FindNetworkDevices();
    // The local listing's result when it failed, else the network listing's.
    EKVStatus FindAllDevices();

    // 0 for a missing lister.
    unsigned int GetNumberOfLocalDevices();
    unsigned int GetNumberOfNetworkDevices();
    unsigned int GetNumberOfAllDevices();

    // Each appends keys and returns 2, or -16 when a lister it needs is missing. Local keys come by
    // name, then instance; "Sorted" sorts the whole vector by name afterwards.
    EKVStatus GetLocalDevices(std::vector<NamedInstanceType>& devices);
    EKVStatus GetNetworkDevices(std::vector<NamedInstanceType>& devices);
    EKVStatus GetNetworkDevicesSorted(std::vector<NamedInstanceType>& devices);
    EKVStatus GetAllDevices(std::vector<NamedInstanceType>& devices);
    EKVStatus GetAllDevicesSorted(std::vector<NamedInstanceType>& devices);
    EKVStatus GetLocalDevicesByName(const std::string& name, std::vector<NamedInstanceType>& devices);
    EKVStatus GetNetworkDevicesByName(const std::string& name, std::vector<NamedInstanceType>& devices);

    // Where network discovery asks; -16 without discovery.
    EKVStatus AddSubnet();
    EKVStatus AddIP(const std::string& address);

    // A key whose host is "localhost" is looked up among the local devices, any other among the
    // networked ones; -16 when it is not listed.
    EKVStatus CreateDevice(const NamedInstanceType& key, VLK4Device*& device);
    // Creates the device registered under info's name and initialises it. Any result above 0 comes
    // with the device; on failure the device is deleted, the pointer set to null and the failure
    // returned (-2 when no device could be made for the name).
    EKVStatus CreateDevice(const DeviceInformationType& info, VLK4Device*& device);
    // The local device at that position of the listing; -4, leaving device alone, past the last.
    EKVStatus CreateLocalDevice(unsigned short index, VLK4Device*& device);
    // Deletes the device and clears the pointer; -6 for null.
    EKVStatus ReleaseDevice(VLK4Device*& device);

protected:
    VLK4DeviceEnumeratorImpl* mpLocalEnumerator;
    VLK4NetworkDeviceDiscovery* mpNetworkDiscovery;
    VLK4DeviceRegistration* mpDeviceRegistration;
};
