/*
 * Carries access messages over one TCP connection, one request and one reply at a time. Open
 * connects, answers the device's challenge and only then sets the flags that SendAccessMessage
 * checks before it sends. Handshake and messages both go through SendAll and ReceiveAll, which
 * move whole records or report failure. Once an exchange has gone wrong, the position in the
 * stream is unknown, so the connection is closed rather than resumed, and the caller must Open
 * again, with a new handshake.
 */
#include "vlk4/device/network/VLK4NetworkIO.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/network/VLK4AccessHandshake.h"
#include "vlk4/device/network/VLK4AccessMessageHeader.h"
#include "vlk4/device/network/VLK4NetworkAccessKey.h"
#include "vlk4/device/network/VLK4NubDiscovery.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{
constexpr int32_t cDebugGroup = 6;
constexpr int32_t cSeverityError = 3;
constexpr int32_t cSeverityInfo = 6;
constexpr size_t cMessageOffset = sizeof(_VLK4AccessMessageHeader);
// A request shorter than this holds no whole device message header, so there is no type or size to
// compare with the reply.
constexpr size_t cSmallestAccessMessage = cMessageOffset + sizeof(_VLK4MessageHeader);

// The proof of one challenge word with the access constants the devices share.
uint64_t AccessProof(uint64_t word, unsigned int index)
{
    return VLK4AccessProof(word, cVLK4NetworkAccessKey, index, cVLK4NetworkAccessMultiplier,
                           cVLK4NetworkAccessModulus);
}

void ReportError(const char* format, int error)
{
    EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__, format, error);
}

// Waits for a non-blocking connect to finish, up to the transport's timeout: 0 connected, else the
// error.
int FinishConnect(int tcp)
{
    pollfd target = {tcp, POLLOUT, 0};
    int ready = 0;
    do
    {
        ready = poll(&target, 1, VLK4NetworkIO::cTimeoutSeconds * 1000);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0)
    {
        return ETIMEDOUT;
    }
    if (ready < 0)
    {
        return errno;
    }
    // A socket that polls as ready has only finished connecting; whether it worked is in SO_ERROR,
    // which is 0 for success or holds the connect error, such as a refusal.
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(tcp, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
    {
        return errno;
    }
    return error;
}
} // namespace

VLK4NetworkIO::VLK4NetworkIO() : mPort(0), mSocket(-1), mBoardInstance(0), mOpen(false), mAccessGranted(false)
{
}

VLK4NetworkIO::~VLK4NetworkIO()
{
    Close();
}

EKVStatus VLK4NetworkIO::Initialize(const DeviceInformationType& info)
{
    if (info.address.empty())
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // A connection to an earlier address must not carry messages meant for the new one.
    if (mSocket >= 0)
    {
        Close();
    }
    VLK4BaseIO::Initialize(info);
    mAddress = info.address;
    mPort = info.port;
    mBoardInstance = info.instance;
    // Networked register maps are known by device type, so a listed device's type must come along.
    if (info.deviceType != VLK4_DeviceType_Unknown)
    {
        mDeviceType = static_cast<_VLK4DeviceType>(info.deviceType);
    }
    return EKV_STATUS_SUCCESS;
}

int VLK4NetworkIO::Connect()
{
    in_addr address = {};
    // inet_pton takes dotted IPv4 numbers only and returns 1 for them; a host name is turned down
    // here, before there is a socket to close.
    if (inet_pton(AF_INET, mAddress.c_str(), &address) != 1)
    {
        ReportError("connect: err = %d\n", EINVAL);
        return -1;
    }

    const int tcp = socket(AF_INET, SOCK_STREAM, 0);
    if (tcp < 0)
    {
        ReportError("socket: err = %d\n", errno);
        return -1;
    }

    // The timeouts are set before connecting, and the connect itself waits no longer than they do, so
    // that no step of opening can hang on a silent host.
    timeval timeout = {cTimeoutSeconds, 0};
    if (setsockopt(tcp, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout)) != 0)
    {
        ReportError("setsockopt SO_SNDTIMEO: err = %d\n", errno);
    }
    if (setsockopt(tcp, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
    {
        ReportError("setsockopt SO_RCVTIMEO: err = %d\n", errno);
    }
#ifdef SO_NOSIGPIPE
    // Without this, a send to a connection the peer has closed would raise SIGPIPE, which by
    // default ends the process, instead of returning an error.
    const int noSignal = 1;
    setsockopt(tcp, SOL_SOCKET, SO_NOSIGPIPE, &noSignal, sizeof(noSignal));
#endif

    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_port = htons(mPort);
    target.sin_addr = address;
    // The socket is non-blocking for the connect alone, so that poll can limit the wait. The old
    // flags must come back afterwards: the send and receive timeouts act on blocking calls, and a
    // non-blocking recv would fail at once when the reply is not there yet.
    const int flags = fcntl(tcp, F_GETFL, 0);
    int error = 0;
    if (flags < 0 || fcntl(tcp, F_SETFL, flags | O_NONBLOCK) != 0)
    {
        error = errno;
    }
    else if (connect(tcp, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
    {
        error = errno == EINPROGRESS ? FinishConnect(tcp) : errno;
    }
    if (error == 0 && fcntl(tcp, F_SETFL, flags) != 0)
    {
        error = errno;
    }
    if (error != 0)
    {
        ReportError("connect: err = %d\n", error);
        close(tcp);
        return -1;
    }
    return tcp;
}

// Receives the challenge, replaces its four words with their proofs and sends the same record
// back, then reads the verdict over it. It runs before mOpen is set, so it uses the socket
// directly instead of SendAccessMessage.
EKVStatus VLK4NetworkIO::Handshake()
{
    _VLK4AccessHandshake record;
    std::memset(&record, 0, sizeof(record));
    if (!ReceiveAll(&record, sizeof(record)) || record.challenge != cVLK4HandshakeChallenge)
    {
        EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4NetworkIO::Open() no access challenge from %s", mAddress.c_str());
        return EKV_STATUS_FAILED;
    }
    for (unsigned int word = 0; word < cVLK4HandshakeWords; ++word)
    {
        // Each word is proved with the key word of the same index. With made-up numbers, word 5,
        // key word 3, multiplier 7 and modulus 10 give (5 ^ 3) * 7 = 42, and 42 % 10 = 2.
        record.words[word] = AccessProof(record.words[word], word);
    }
    record.kind = cVLK4HandshakeKindReply;
    record.length = sizeof(record);
    record.instance = mBoardInstance;
    // The order matters: the answer overwrites the reply, so kind and status are the device's only
    // after ReceiveAll has succeeded.
    if (!SendAll(&record, sizeof(record)) || !ReceiveAll(&record, sizeof(record)) ||
        record.kind != cVLK4HandshakeKindAnswer || record.status != cVLK4HandshakeGranted)
    {
        EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4NetworkIO::Open() access refused by %s", mAddress.c_str());
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4NetworkIO::Open()
{
    if (mOpen)
    {
        return EKV_STATUS_SUCCESS;
    }
    if (mNetwork.Open() != EKV_STATUS_SUCCESS || mAddress.empty())
    {
        return EKV_STATUS_FAILED;
    }
    mSocket = Connect();
    if (mSocket < 0)
    {
        return EKV_STATUS_FAILED;
    }
    // The device asks every new connection for the proof.
    mAccessGranted = false;
    if (Handshake() != EKV_STATUS_SUCCESS)
    {
        // Frees the socket just connected; otherwise the next Open would overwrite mSocket and
        // leak it.
        Close();
        return EKV_STATUS_FAILED;
    }
    mAccessGranted = true;
    mOpen = true;
    EKVDebug::Report(cDebugGroup, cSeverityInfo, __FILE__, __LINE__,
                     "VLK4NetworkIO::Open() open device %lu  name %s",
                     static_cast<unsigned long>(mBoardInstance), mAddress.c_str());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4NetworkIO::Close()
{
    if (mSocket >= 0)
    {
        if (close(mSocket) != 0)
        {
            EKVDebug::Report(cDebugGroup, cSeverityInfo, __FILE__, __LINE__,
                             "VLK4NetworkIO::Close() failed to close socket (err:%d)", errno);
        }
        // The system may hand out the same descriptor number again, so forgetting it keeps a
        // second Close from closing something else.
        mSocket = -1;
    }
    mOpen = false;
    mAccessGranted = false;
    return EKV_STATUS_SUCCESS;
}

bool VLK4NetworkIO::IsOpen()
{
    return mOpen;
}

unsigned int VLK4NetworkIO::GetDeviceInstance()
{
    return static_cast<unsigned int>(mBoardInstance);
}

bool VLK4NetworkIO::IsNetwork()
{
    return true;
}

EKVStatus VLK4NetworkIO::SendVLK4Message(_VLK4MessageHeader* message)
{
    return EKV_STATUS_SUCCESS;
}

bool VLK4NetworkIO::SendAll(const void* buffer, size_t size)
{
    int length = static_cast<int>(size);
    return vlk4_sendall(mSocket, buffer, &length) == 0 && static_cast<size_t>(length) == size;
}

bool VLK4NetworkIO::ReceiveAll(void* buffer, size_t size)
{
    // TCP keeps no record boundaries, so a 72-byte record may come as 40 bytes and then 32: the
    // loop asks for the remaining 32 and puts them behind the first 40.
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t received = 0;
    while (received < size)
    {
        // Each receive waits at most the receive timeout: a device that stops answering ends the call.
        const ssize_t done = recv(mSocket, bytes + received, size - received, 0);
        if (done < 0 && errno == EINTR)
        {
            continue;
        }
        // 0 means that the peer closed the connection, a negative value an error or the timeout;
        // either way the bytes so far are not a whole record.
        if (done <= 0)
        {
            return false;
        }
        received += static_cast<size_t>(done);
    }
    return true;
}

EKVStatus VLK4NetworkIO::SendAccessMessage(_VLK4AccessMessageHeader* message, int size)
{
    // The three checks up to the open test return before a byte is sent, so they leave an open
    // connection as it is.
    if (message == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (size <= 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (!mOpen || !mAccessGranted || mSocket < 0)
    {
        return EKV_STATUS_FAILED;
    }

    // What the reply must still say, as the device answers in place.
    auto* bytes = reinterpret_cast<unsigned char*>(message);
    const size_t length = static_cast<size_t>(size);
    _VLK4MessageHeader request = {};
    const bool carriesMessage = length >= cSmallestAccessMessage;
    if (carriesMessage)
    {
        std::memcpy(&request, bytes + cMessageOffset, sizeof(request));
    }

    if (!SendAll(bytes, length))
    {
        EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4NetworkIO::SendAccessMessage() send failed (err:%d)", errno);
        Close();
        return EKV_STATUS_FAILED;
    }
    // After a partial reply the rest could still arrive and be taken for the start of the next
    // one, so the connection is given up.
    if (!ReceiveAll(bytes, length))
    {
        EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4NetworkIO::SendAccessMessage() no whole reply (err:%d)", errno);
        Close();
        return EKV_STATUS_FAILED;
    }

    // A reply that is not the answer to this message, or bytes beyond it, mean that requests and
    // replies no longer line up: nothing further on this connection can be trusted.
    bool inStep = true;
    if (carriesMessage)
    {
        _VLK4MessageHeader reply;
        std::memcpy(&reply, bytes + cMessageOffset, sizeof(reply));
        inStep = reply.type == request.type && reply.size == request.size;
    }
    unsigned char surplus = 0;
    // The peek does not wait: when the stream is in step no byte is there, and recv returns -1 at
    // once. A byte beyond the reply gives 1 and puts the exchange out of step.
    if (inStep && recv(mSocket, &surplus, sizeof(surplus), MSG_PEEK | MSG_DONTWAIT) > 0)
    {
        inStep = false;
    }
    if (!inStep)
    {
        EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4NetworkIO::SendAccessMessage() reply out of step from %s", mAddress.c_str());
        Close();
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}
