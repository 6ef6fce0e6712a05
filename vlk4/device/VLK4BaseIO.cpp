/*
 * Keeps a device's identity and refuses all traffic. The type, name, description and instance sit
 * in members that Initialize and SetDeviceType fill, and the getters hand them back. Both fillers
 * write the name and the description, so the later call decides those two. Open, Close and both
 * send methods fail and IsOpen answers false, so a class that reaches a device has to override
 * them.
 */
#include "vlk4/device/VLK4BaseIO.h"

namespace
{
struct DeviceTypeText
{
    const char* name;
    const char* description;
};

// Indexed by device type; row 0 stands for every number that is no known type. The names are also
// the keys under which the device classes register.
constexpr DeviceTypeText cDeviceTypeTexts[] = {
    {"Unknown", "Device not found"},
    {"Virtual", "virtual test device (no hardware)"},
    {"VLK2", "VLK2 SDI IO"},
    {"TrivakUltra", "TrivakUltra SDI IO"},
    {"Dravine", "Dravine frame synchronizer"},
    {"Kelpo", "Kelpo DCI 4K Image Media Block"},
    {"ZefraQuadPPC", "ZefraQuadPPC video recorder"},
    {"ZefraQuad", "ZefraQuad video recorder"},
    {"ZefraRack", "ZefraRack video recorder"},
    {"PemtoPPC", "PemtoPPC"},
    {"Pemto", "Pemto"},
    {"Oskel", "Frame Synchronizer"},
};
constexpr unsigned int cDeviceTypeTextCount = sizeof(cDeviceTypeTexts) / sizeof(cDeviceTypeTexts[0]);
} // namespace

VLK4BaseIO::VLK4BaseIO() : mDeviceType(VLK4_DeviceType_Unknown), mInstance(0) {}

VLK4BaseIO::~VLK4BaseIO() = default;

EKVStatus VLK4BaseIO::Initialize(const DeviceInformationType& info)
{
    mName = info.name;
    mInstance = info.instance;
    mDescription = info.description;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4BaseIO::Open()
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4BaseIO::Close()
{
    return EKV_STATUS_FAILED;
}

bool VLK4BaseIO::IsOpen()
{
    return false;
}

EKVStatus VLK4BaseIO::SetDeviceType(_VLK4DeviceType type)
{
    mDeviceType = type;
    const uint32_t number = type;
    // The type is compared as an unsigned number, so a negative one turns into a large one and
    // ends on row 0 as well. With the 12 rows above, type 11 finds the last row and type 12 is
    // named "Unknown", while mDeviceType still keeps the 12.
    const DeviceTypeText& text = cDeviceTypeTexts[number < cDeviceTypeTextCount ? number : 0];
    mName = text.name;
    mDescription = text.description;
    return EKV_STATUS_SUCCESS;
}

_VLK4DeviceType VLK4BaseIO::GetDeviceType()
{
    return mDeviceType;
}

std::string VLK4BaseIO::GetDeviceName()
{
    return mName;
}

unsigned int VLK4BaseIO::GetDeviceInstance()
{
    return mInstance;
}

std::string VLK4BaseIO::GetDeviceDescription()
{
    return mDescription;
}

bool VLK4BaseIO::IsNetwork()
{
    return false;
}

EKVStatus VLK4BaseIO::SendVLK4Message(_VLK4MessageHeader* message)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4BaseIO::SendAccessMessage(_VLK4AccessMessageHeader* message, int size)
{
    return EKV_STATUS_FAILED;
}
