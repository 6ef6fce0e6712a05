#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "platform/iokit/IOKitLib.h"
#include "vlk4/device/VLK4BaseIO.h"

#include <cstdint>
#include <map>

// The transport to the kernel driver: one connection to the driver's service, through which each
// message goes as one scalar method call. Connections are shared by every transport of the process
// that names the same service, and counted; the first opener opens it, the last closer closes it.
class VLK4LocalIO : public VLK4BaseIO
{
public:
    struct OpenDeviceData
    {
        io_service_t deviceObject;
        io_connect_t connection;
        uint32_t referenceCount;
    };

    VLK4LocalIO();
    ~VLK4LocalIO() override;

    EKVStatus Initialize(const DeviceInformationType& info) override;
    EKVStatus Open() override;
    EKVStatus Close() override;
    bool IsOpen() override;
    unsigned int GetDeviceInstance() override;
    // Takes no lock: the driver serialises messages itself, so several threads may send at once.
    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override;

    // Forget the service and connection, without touching the shared table.
    void Clear();
    void CloseMacPort(OpenDeviceData* device);

protected:
    char mDeviceName[64];
    unsigned int mInstance;
    io_connect_t mConnection;
    io_service_t mService;
    // How many counts of the shared connection this transport holds (each Open adds one).
    uint32_t mHeldCount;

    static EKVLock sLock;
    static std::map<io_service_t, OpenDeviceData> sOpenDevices;
};
