#pragma once

#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/network/VLK4IPNetwork.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The transport to one board of a networked device: a TCP connection to the host's device service
// with 3-second send and receive timeouts, opened with the access handshake. Device messages travel
// only as access messages (SendAccessMessage), each answered by a reply of its own size. One request
// and its reply at a time: users do not share a transport between threads.
//
// The handshake proves to the device that we hold the shared access key; nothing proves the device to
// us, so whatever answers at the address is believed to be the device.
class VLK4NetworkIO : public VLK4BaseIO
{
public:
    static constexpr int cTimeoutSeconds = 3;

    VLK4NetworkIO();
    ~VLK4NetworkIO() override;

    // Takes address, port, instance, name and, when known, the device type. -11 without an address.
    EKVStatus Initialize(const DeviceInformationType& info) override;
    // Connects and runs the access handshake, on every new connection. -2 on any failure.
    EKVStatus Open() override;
    EKVStatus Close() override;
    bool IsOpen() override;
    unsigned int GetDeviceInstance() override;
    bool IsNetwork() override;
    // Sends nothing: a networked device takes its messages as access messages only.
    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override;
    // Sends the size bytes and receives exactly as many into the same buffer. Any failure closes the
    // transport: -6 without a buffer, -4 for a size of 0 or less, -2 when closed or on a failed
    // exchange or a reply that does not answer the request.
    EKVStatus SendAccessMessage(_VLK4AccessMessageHeader* message, int size) override;

protected:
    VLK4IPNetwork mNetwork;
    std::string mAddress;
    uint16_t mPort;
    int mSocket;
    uint64_t mBoardInstance;
    bool mOpen;
    // Granted by the device on the connection now open.
    bool mAccessGranted;

private:
    // A connected socket with the timeouts set, or -1.
    int Connect();
    EKVStatus Handshake();
    // Exactly size bytes, or false.
    bool ReceiveAll(void* buffer, size_t size);
    bool SendAll(const void* buffer, size_t size);
};
