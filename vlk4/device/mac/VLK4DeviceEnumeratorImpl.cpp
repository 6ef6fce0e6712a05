/*
 * Finds the driver's devices on this machine through IOKit and keeps what each one reported in a
 * map for later lookups. Open does the work: it walks the matching services, connects to each
 * through one reused VLK4LocalIO probe, asks for driver information and records the answer under a
 * key of name and instance. The getters only read that map, so they find nothing before Open has
 * run or after Close.
 */
#include "vlk4/device/mac/VLK4DeviceEnumeratorImpl.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <cstring>
#include <memory>

namespace
{
constexpr int32_t cReportGroup = 5;
constexpr int32_t cSeverityError = 3;

// The class name of the driver's provider object: every device the driver serves is one of these.
const char* const gSupportedDriversNames = "com_ekv_vlk4_pci";

// A text field of the reply, which fills its whole field when it is that long.
std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}
} // namespace

mach_port_t VLK4DeviceEnumeratorImpl::sMasterPort = MACH_PORT_NULL;

VLK4DeviceEnumeratorImpl::VLK4DeviceEnumeratorImpl() = default;

VLK4DeviceEnumeratorImpl::~VLK4DeviceEnumeratorImpl()
{
    Close();
}

// Does not empty the list first: on a second run without Close, a device whose key is already
// listed replaces that entry and the others stay. A missing master port is the only failure
// returned; a service that fails is reported and skipped, and the rest are still tried.
EKVStatus VLK4DeviceEnumeratorImpl::Open()
{
    // If the port is still null after the lookup, this call fails and a later Open tries again.
    if (sMasterPort == MACH_PORT_NULL)
    {
        IOMasterPort(MACH_PORT_NULL, &sMasterPort);
        if (sMasterPort == MACH_PORT_NULL)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "VLK4DeviceEnumeratorImpl::Open() bad master port");
            return EKV_STATUS_FAILED;
        }
    }

    auto probe = std::make_unique<VLK4LocalIO>();
    io_iterator_t iterator = 0;
    CFMutableDictionaryRef matching = IOServiceMatching(gSupportedDriversNames);
    // IOServiceGetMatchingServices takes over the dictionary's reference, so it is not released
    // here. A failed lookup also returns success with nothing added; the caller can tell only from
    // the number of devices.
    if (matching == nullptr || IOServiceGetMatchingServices(sMasterPort, matching, &iterator) != KERN_SUCCESS)
    {
        return EKV_STATUS_SUCCESS;
    }

    // Counts listed devices only, so a skipped service leaves no gap: if the first of three fails,
    // the other two get 0 and 1. The count runs across all device names and does not restart for
    // each.
    uint16_t index = 0;
    while (io_service_t service = IOIteratorNext(iterator))
    {
        DeviceInformationType probeInfo;
        probeInfo.address = gSupportedDriversNames;
        probeInfo.instance = index;
        probeInfo.service = service;
        IOObjectRetain(service);

        EKVStatus status = probe->Initialize(probeInfo);
        if (status <= 0)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "VLK4DeviceEnumeratorImpl::Open() can not initialize device (%08x)", status);
            IOObjectRelease(service);
            continue;
        }
        status = probe->Open();
        if (status <= 0)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "VLK4DeviceEnumeratorImpl::Open() can not open device (%08x)", status);
            IOObjectRelease(service);
            continue;
        }

        _VLK4DriverInfoMessage reply;
        // Fields the driver does not fill stay zero. The status starts as not handled so that an
        // untouched reply is not taken for an answer, and the size must be set before sending
        // because the transport passes it on with the address.
        std::memset(&reply, 0, sizeof(reply));
        reply.header.type = VLK4_MessageType_DriverInfo;
        reply.header.version = cVLK4MessageVersion;
        reply.header.status = cVLK4MessageNotHandled;
        reply.header.size = sizeof(reply);
        status = probe->SendVLK4Message(&reply.header);
        // A service whose driver did not answer (or answered with a failure) has told us nothing about
        // the device: it is left out rather than listed with made-up contents.
        EKVStatus replyStatus = static_cast<EKVStatus>(static_cast<uint32_t>(reply.header.status));
        // Two results count here: the transport's, which says whether the call went through, and
        // the driver's own in the reply header. The first can succeed while the second fails.
        if (status != EKV_STATUS_SUCCESS || replyStatus <= 0)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "VLK4DeviceEnumeratorImpl::Open() unable to retrieve info (%08x)",
                             status != EKV_STATUS_SUCCESS ? status : replyStatus);
            probe->Close();
            IOObjectRelease(service);
            continue;
        }

        // Only the driver's answer gives the type, so the probe was initialized without it; it is
        // set before the probe is asked for its name and description.
        probe->SetDeviceType(static_cast<_VLK4DeviceType>(static_cast<uint32_t>(reply.deviceType)));

        NamedInstanceType key;
        key.name = probe->GetDeviceName();
        key.instance = index;
        key.address = "127.0.0.1";
        key.host = "localhost";

        DeviceInformationType info;
        info.deviceType = static_cast<uint32_t>(reply.deviceType);
        info.deviceVersion = static_cast<uint32_t>(reply.deviceVersion);
        for (int i = 0; i < 4; i++)
        {
            info.driverVersion.number[i] = static_cast<uint32_t>(reply.driverVersion[i]);
        }
        info.name = probe->GetDeviceName();
        info.description = probe->GetDeviceDescription();
        info.instance = index;
        info.driverBuildDate = FieldText(reply.buildDate, sizeof(reply.buildDate));
        info.driverBuildTime = FieldText(reply.buildTime, sizeof(reply.buildTime));
        // Only bit 0 matters: flags of 3 give true, flags of 2 give false.
        info.debugBuild = (reply.header.flags & 1) != 0;
        info.port = 0;
        info.service = service;

        auto earlier = mDevices.find(key);
        if (earlier != mDevices.end())
        {
            // The entry replaced gives back its own hold on its service.
            if (earlier->second.service != 0)
            {
                IOObjectRelease(static_cast<io_object_t>(earlier->second.service));
            }
            earlier->second = info;
        }
        else
        {
            mDevices.emplace(key, info);
        }
        probe->Close();
        index++;
    }
    IOObjectRelease(iterator);
    return EKV_STATUS_SUCCESS;
}

// A second call finds the map empty and does nothing, so the destructor can follow an explicit
// Close.
EKVStatus VLK4DeviceEnumeratorImpl::Close()
{
    for (const auto& device : mDevices)
    {
        if (device.second.service != 0)
        {
            IOObjectRelease(static_cast<io_object_t>(device.second.service));
        }
    }
    mDevices.clear();
    return EKV_STATUS_SUCCESS;
}

unsigned int VLK4DeviceEnumeratorImpl::GetNumberOfDevices()
{
    return static_cast<unsigned int>(mDevices.size());
}

// When the key is unknown, info is left as it was. The service handle in the copy takes no hold of
// its own on the service.
bool VLK4DeviceEnumeratorImpl::GetDeviceInfo(const NamedInstanceType& key, DeviceInformationType& info)
{
    auto found = mDevices.find(key);
    if (found == mDevices.end())
    {
        return false;
    }
    info = found->second;
    return true;
}

// With three keys already in the vector and two devices listed this returns 5, so pass an empty
// vector to get the number of devices.
unsigned int VLK4DeviceEnumeratorImpl::GetDeviceContainer(std::vector<NamedInstanceType>& devices)
{
    for (const auto& device : mDevices)
    {
        devices.push_back(device.first);
    }
    return static_cast<unsigned int>(devices.size());
}

// Without a match the vector keeps its old length and that is returned, so a result above 0 proves
// a match only if the vector came in empty.
unsigned int VLK4DeviceEnumeratorImpl::GetDevicesByName(const std::string& name,
                                                        std::vector<NamedInstanceType>& devices)
{
    for (const auto& device : mDevices)
    {
        if (device.first.name == name)
        {
            devices.push_back(device.first);
        }
    }
    return static_cast<unsigned int>(devices.size());
}
