/*
 * Carries messages to the driver over an IOKit connection that is shared by the transports in this
 * process that open the same service. A static map guarded by sLock holds each open service's
 * connection and reference count, and each transport also counts its own opens. The order of use
 * is Initialize, Open, SendVLK4Message, Close. The Close that ends the shared connection also
 * clears that transport's service and name, so it must be initialized again before it can reopen.
 */
#include "vlk4/device/mac/VLK4LocalIO.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t cReportGroup = 6;
constexpr int32_t cSeverityInfo = 6;
// The driver's user client serves its one method under selector 0.
constexpr uint32_t cSendMessageSelector = 0;
} // namespace

EKVLock VLK4LocalIO::sLock;
std::map<io_service_t, VLK4LocalIO::OpenDeviceData> VLK4LocalIO::sOpenDevices;

VLK4LocalIO::VLK4LocalIO() : mDeviceName{}, mInstance(0), mConnection(0), mService(0), mHeldCount(0) {}

VLK4LocalIO::~VLK4LocalIO()
{
    // A transport that opened more than once gives every count back, or the connection would never close.
    while (mHeldCount > 0)
    {
        Close();
    }
}

EKVStatus VLK4LocalIO::Initialize(const DeviceInformationType& info)
{
    EKVStatus status = VLK4BaseIO::Initialize(info);
    if (status <= 0)
    {
        return status;
    }
    // This must come before mService changes, because Close finds the map entry by the old
    // service.
    while (mHeldCount > 0)
    {
        Close();
    }
    // The buffer keeps its terminator: a longer name is cut short.
    std::memset(mDeviceName, 0, sizeof(mDeviceName));
    std::memcpy(mDeviceName, info.name.data(), std::min(info.name.size(), sizeof(mDeviceName) - 1));
    mInstance = info.instance;
    mService = static_cast<io_service_t>(info.service);
    mConnection = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LocalIO::Open()
{
    EKVAutoLock lock(&sLock);
    auto shared = sOpenDevices.find(mService);
    if (shared != sOpenDevices.end())
    {
        shared->second.referenceCount++;
        mConnection = shared->second.connection;
        mHeldCount++;
        return EKV_STATUS_SUCCESS;
    }
    io_connect_t connection = 0;
    // A failed open records neither a map entry nor a held count, so no Close is owed for it.
    if (IOServiceOpen(mService, mach_task_self(), 0, &connection) != KERN_SUCCESS)
    {
        return EKV_STATUS_FAILED;
    }
    mConnection = connection;
    sOpenDevices[mService] = OpenDeviceData{mService, connection, 1};
    mHeldCount++;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LocalIO::Close()
{
    EKVAutoLock lock(&sLock);
    EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                     "VLK4LocalIO::Close() open index=%d name=%s", mInstance, mDeviceName);
    // The table's entry of the service belongs to the transports that opened it; one that holds no
    // count must not take another's away.
    if (mHeldCount == 0)
    {
        mConnection = 0;
        return EKV_STATUS_FAILED;
    }
    auto shared = sOpenDevices.find(mService);
    // Setting the held count to zero ends the loops in the destructor and Initialize, which would
    // otherwise keep calling Close.
    if (shared == sOpenDevices.end())
    {
        mHeldCount = 0;
        mConnection = 0;
        return EKV_STATUS_FAILED;
    }
    mHeldCount--;
    // With two transports open the count is 2: the first Close lowers it to 1 and leaves the
    // connection up for the other, and the second finds 1 and closes it.
    if (shared->second.referenceCount <= 1)
    {
        CloseMacPort(&shared->second);
        sOpenDevices.erase(shared);
    }
    else
    {
        shared->second.referenceCount--;
    }
    mConnection = 0;
    return EKV_STATUS_SUCCESS;
}

bool VLK4LocalIO::IsOpen()
{
    return mConnection != 0;
}

unsigned int VLK4LocalIO::GetDeviceInstance()
{
    return mInstance;
}

EKVStatus VLK4LocalIO::SendVLK4Message(_VLK4MessageHeader* message)
{
    // Read once, so that the test and the call use the same handle.
    io_connect_t connection = mConnection;
    if (connection == 0)
    {
        EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                         "VLK4LocalIO::SendVLK4Message() connection closed index=%d name=%s", mInstance,
                         mDeviceName);
        return EKV_STATUS_FAILED;
    }
    if (message == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The driver receives the address and size of the caller's own message, so the buffer must
    // stay valid until the call returns.
    const uint64_t scalars[2] = {reinterpret_cast<uintptr_t>(message), message->size};
    if (IOConnectCallScalarMethod(connection, cSendMessageSelector, scalars, 2, nullptr, nullptr) !=
        KERN_SUCCESS)
    {
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

void VLK4LocalIO::Clear()
{
    mService = 0;
    mConnection = 0;
    mInstance = 0;
    std::memset(mDeviceName, 0, sizeof(mDeviceName));
}

// Runs with sLock held and before the map entry is erased, since device points into that entry.
void VLK4LocalIO::CloseMacPort(OpenDeviceData* device)
{
    if (device->connection != 0)
    {
        IOServiceClose(device->connection);
    }
    Clear();
}
