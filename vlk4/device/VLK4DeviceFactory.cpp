/*
 * Joins a local lister, a network lister and a registry of product classes behind one object. The
 * Find calls renew the listings, the Get calls append keys from them, and CreateDevice turns a key
 * into device information, the information's name into a creation function, and that function's
 * result into an initialised device. Listing and creating are separate: a caller who already holds
 * a DeviceInformationType can create a device without either lister.
 */
#include "vlk4/device/VLK4DeviceFactory.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/device/VLK4RegisterProducts.h"
#include "vlk4/device/mac/VLK4DeviceEnumeratorImpl.h"
#include "vlk4/device/network/VLK4NetworkDeviceDiscovery.h"

#include <algorithm>

namespace
{
constexpr int32_t cReportGroup = 6;
constexpr int32_t cSeverityInfo = 6;
// Compared exactly with a key's host, capitals included: "Localhost" would be looked up among the
// network devices.
const char* const cLocalHost = "localhost";
// The library's version, most significant number first.
constexpr int cSDKVersion[4] = {10, 0, 0, 0};

// Called on the failing ways out of CreateDevice once the device information is known; a success
// is not reported, nor is a key that is not listed.
void ReportCreation(const std::string& name, EKVStatus status)
{
    EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                     "VLK4DeviceFactory::CreateDevice: \"%s\" *** returned with status %d", name.c_str(),
                     status);
}
} // namespace

VLK4DeviceFactory::VLK4DeviceFactory()
    : mpLocalEnumerator(new VLK4DeviceEnumeratorImpl), mpNetworkDiscovery(new VLK4NetworkDeviceDiscovery),
      mpDeviceRegistration(new VLK4DeviceRegistration)
{
    // The registry is filled here, so creation by name works from the first CreateDevice on,
    // before any listing.
    RegisterProducts(mpDeviceRegistration);
}

VLK4DeviceFactory::~VLK4DeviceFactory()
{
    delete mpLocalEnumerator;
    delete mpNetworkDiscovery;
    delete mpDeviceRegistration;
}

std::string VLK4DeviceFactory::GetSDKVersion()
{
    std::string version;
    for (int number : cSDKVersion)
    {
        if (!version.empty())
        {
            version += ".";
        }
        version += std::to_string(number);
    }
    return version;
}

EKVStatus VLK4DeviceFactory::FindLocalDevices()
{
    if (mpLocalEnumerator == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    // Closing first makes Open start a new listing instead of working on one that is still open.
    // What Close reports is not looked at.
    mpLocalEnumerator->Close();
    return mpLocalEnumerator->Open();
}

EKVStatus VLK4DeviceFactory::FindNetworkDevices()
{
    if (mpNetworkDiscovery == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    mpNetworkDiscovery->Close();
    return mpNetworkDiscovery->Open();
}

EKVStatus VLK4DeviceFactory::FindAllDevices()
{
    const EKVStatus status = FindLocalDevices();
    // Any local status but success skips the network search, and the network listing then stays as
    // it was.
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return FindNetworkDevices();
}

unsigned int VLK4DeviceFactory::GetNumberOfLocalDevices()
{
    return mpLocalEnumerator != nullptr ? mpLocalEnumerator->GetNumberOfDevices() : 0;
}

unsigned int VLK4DeviceFactory::GetNumberOfNetworkDevices()
{
    return mpNetworkDiscovery != nullptr ? mpNetworkDiscovery->GetNumberOfDevices() : 0;
}

unsigned int VLK4DeviceFactory::GetNumberOfAllDevices()
{
    // The two counts are added without comparing the listings, so a device found both ways counts
    // twice.
    return GetNumberOfLocalDevices() + GetNumberOfNetworkDevices();
}

EKVStatus VLK4DeviceFactory::GetLocalDevices(std::vector<NamedInstanceType>& devices)
{
    if (mpLocalEnumerator == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    mpLocalEnumerator->GetDeviceContainer(devices);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceFactory::GetNetworkDevices(std::vector<NamedInstanceType>& devices)
{
    if (mpNetworkDiscovery == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    mpNetworkDiscovery->GetDeviceContainer(devices);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceFactory::GetNetworkDevicesSorted(std::vector<NamedInstanceType>& devices)
{
    const EKVStatus status = GetNetworkDevices(devices);
    if (status == EKV_STATUS_SUCCESS)
    {
        // A stable sort keeps keys that namedInstanceLT does not tell apart in the order in which
        // they were appended.
        std::stable_sort(devices.begin(), devices.end(), namedInstanceLT);
    }
    return status;
}

EKVStatus VLK4DeviceFactory::GetAllDevices(std::vector<NamedInstanceType>& devices)
{
    // Both listers are tested before anything is appended, so a failure leaves the caller's vector
    // unchanged.
    if (mpLocalEnumerator == nullptr || mpNetworkDiscovery == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    mpLocalEnumerator->GetDeviceContainer(devices);
    mpNetworkDiscovery->GetDeviceContainer(devices);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceFactory::GetAllDevicesSorted(std::vector<NamedInstanceType>& devices)
{
    const EKVStatus status = GetAllDevices(devices);
    if (status == EKV_STATUS_SUCCESS)
    {
        // Local keys were appended first, so among the keys added here a local one stays ahead of
        // a network one that compares equal.
        std::stable_sort(devices.begin(), devices.end(), namedInstanceLT);
    }
    return status;
}

EKVStatus VLK4DeviceFactory::GetLocalDevicesByName(const std::string& name,
                                                   std::vector<NamedInstanceType>& devices)
{
    if (mpLocalEnumerator == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    // Success means only that the lister exists. Whether the name matched anything has to be seen
    // from the vector's growth.
    mpLocalEnumerator->GetDevicesByName(name, devices);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceFactory::GetNetworkDevicesByName(const std::string& name,
                                                     std::vector<NamedInstanceType>& devices)
{
    if (mpNetworkDiscovery == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    mpNetworkDiscovery->GetDevicesByName(name, devices);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceFactory::AddSubnet()
{
    if (mpNetworkDiscovery == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return mpNetworkDiscovery->AddSubnet();
}

EKVStatus VLK4DeviceFactory::AddIP(const std::string& address)
{
    if (mpNetworkDiscovery == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return mpNetworkDiscovery->AddIPAddress(address);
}

EKVStatus VLK4DeviceFactory::CreateDevice(const NamedInstanceType& key, VLK4Device*& device)
{
    DeviceInformationType info;
    // The host alone picks the lister; a key not found in one is not tried in the other. On -16
    // the caller's pointer keeps its old value, as only the overload below clears it.
    if (key.host == cLocalHost)
    {
        if (mpLocalEnumerator == nullptr || !mpLocalEnumerator->GetDeviceInfo(key, info))
        {
            return EKV_STATUS_NOTHING_FITS;
        }
    }
    else if (mpNetworkDiscovery == nullptr || !mpNetworkDiscovery->GetDeviceInfo(key, info))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return CreateDevice(info, device);
}

EKVStatus VLK4DeviceFactory::CreateDevice(const DeviceInformationType& info, VLK4Device*& device)
{
    // Cleared before the first test, so that each failure below hands back null.
    device = nullptr;
    if (mpDeviceRegistration == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                         "VLK4DeviceFactory::CreateDevice: mpDeviceRegistration NULL");
        ReportCreation(info.name, EKV_STATUS_FAILED);
        return EKV_STATUS_FAILED;
    }
    VLK4DeviceRegistration::CreateDeviceFunction create = mpDeviceRegistration->GetCreationPtr(info.name);
    if (create == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                         "VLK4DeviceFactory::CreateDevice: pCreateDevice  NULL");
        ReportCreation(info.name, EKV_STATUS_FAILED);
        return EKV_STATUS_FAILED;
    }
    // The creation function takes no arguments; the new object learns which device it stands for
    // only through Initialize.
    VLK4Device* created = create();
    if (created == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                         "VLK4DeviceFactory::CreateDevice:  (*pCreateDevice)()) returned NULL");
        ReportCreation(info.name, EKV_STATUS_FAILED);
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = created->Initialize(info);
    // Zero counts as a failure, while 1 is returned together with the device. Callers should
    // therefore test for a result above 0, not for EKV_STATUS_SUCCESS.
    if (status <= 0)
    {
        // A success is never handed back without its device, nor a device with a failure.
        delete created;
        ReportCreation(info.name, status);
        return status;
    }
    device = created;
    return status;
}

EKVStatus VLK4DeviceFactory::CreateLocalDevice(unsigned short index, VLK4Device*& device)
{
    if (mpLocalEnumerator == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    std::vector<NamedInstanceType> keys;
    mpLocalEnumerator->GetDeviceContainer(keys);
    // The keys are fetched anew for each call, so an index refers to the present listing and may
    // mean another device after the next FindLocalDevices. With three devices, 0 to 2 are valid
    // and 3 gives -4.
    if (index >= keys.size())
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    DeviceInformationType info;
    if (!mpLocalEnumerator->GetDeviceInfo(keys[index], info))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return CreateDevice(info, device);
}

EKVStatus VLK4DeviceFactory::ReleaseDevice(VLK4Device*& device)
{
    if (device == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    delete device;
    // Clearing the caller's variable makes a second release through it return -6 instead of
    // deleting twice. Other copies of the pointer are not reached and must no longer be used.
    device = nullptr;
    return EKV_STATUS_SUCCESS;
}
