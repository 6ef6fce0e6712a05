/*
 * Turns register and DMA calls into messages that mpBaseIO carries to a networked device, and
 * turns the reply back into a status and output values. Register and DMA-information calls clear
 * and fill a message, pass it through Exchange and let Result choose between the transport's
 * failure and the device's status. DMA transfers build their own buffer, because the data follow
 * the request in the same block of memory, and cut long transfers into pieces by calling
 * themselves. Register ranges come from a fixed table and cost no exchange. mpBaseIO must be set
 * first.
 */
#include "vlk4/device/network/VLK4NetworkMessage.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/network/VLK4AccessMessageHeader.h"
#include "vlk4/device/network/VLK4AccessMessageShare.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr int32_t cDebugGroup = 6;
constexpr int32_t cSeverityError = 3;

// The register ranges of a networked device by device type; each range is one register. For an index
// in [firstIndex, lastIndex], with k = index - firstIndex, the register is
// firstRegister + (k / groupSize) * groupStride + k % groupSize.
struct NetworkRegisterRange
{
    _VLK4DeviceType deviceType;
    unsigned int firstIndex;
    unsigned int lastIndex;
    unsigned int firstRegister;
    // Divides k, so it must not be 0 in any row.
    unsigned int groupSize;
    unsigned int groupStride;
    unsigned long long flags; // bit 0 hardware, bit 1 virtual registers
};

// Within a device type the index ranges follow one another from 0 without gaps or overlaps, so a
// caller that counts upwards meets its first failure right behind the last register. A new row has
// to keep that. The row at 640 can have a stride of 0 because k stays below its group size of 10.
constexpr NetworkRegisterRange cNetworkRegisterRanges[] = {
    {VLK4_DeviceType_VLK2, 0, 255, 0, 1, 1, 1},
    {VLK4_DeviceType_TrivakUltra, 0, 2, 0, 1, 1, 1},
    // Ten registers at the start of each of the blocks 64 registers apart from 192 on.
    {VLK4_DeviceType_TrivakUltra, 3, 42, 192, 10, 64, 1},
    {VLK4_DeviceType_TrivakUltra, 43, 52, 640, 10, 0, 1},
    {VLK4_DeviceType_TrivakUltra, 53, 53, 704, 1, 1, 2},
    {VLK4_DeviceType_Dravine, 0, 2879, 0, 1, 1, 1},
    {VLK4_DeviceType_Kelpo, 0, 2879, 0, 1, 1, 1},
};

// The clearing has to come first, since it wipes the header too. The status starts as not handled,
// so a message that comes back with that word untouched yields this value as its result.
template <typename Message> void Prepare(Message& message, _VLK4MessageType type)
{
    std::memset(&message, 0, sizeof(message));
    message.header.type = type;
    message.header.version = cVLK4MessageVersion;
    message.header.status = cVLK4MessageNotHandled;
    message.header.size = VLK4MessageSize(type);
}

// The item count is derived from the message type, so the type given here must be that of the
// message behind this access header.
void PrepareAccess(_VLK4AccessMessageHeader& access, uint64_t kind, uint64_t direction, uint64_t type)
{
    access.accessKind = kind;
    access.direction = direction;
    access.reserved = 0;
    access.itemCount = VLK4AccessMessageShare::Nitems(type, cVLK4MessageVersion);
}

// The device's status: the low 32 bits of the status word.
EKVStatus ReplyStatus(const _VLK4MessageHeader& header)
{
    return static_cast<EKVStatus>(static_cast<uint32_t>(static_cast<uint64_t>(header.status)));
}

// The status in the header counts after a successful exchange alone; until then it still holds the
// value that Prepare put there.
EKVStatus Result(EKVStatus transport, const _VLK4MessageHeader& header)
{
    return transport == EKV_STATUS_SUCCESS ? ReplyStatus(header) : transport;
}
} // namespace

VLK4NetworkMessage::VLK4NetworkMessage() = default;

VLK4NetworkMessage::~VLK4NetworkMessage() = default;

// Copies the message behind an access header, so that both travel as one block, and copies it back
// from the same place. The message must have been through Prepare, because its type is read here
// for the access header.
template <class Message> EKVStatus VLK4NetworkMessage::Exchange(Message& message)
{
    if (mpBaseIO == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    _VLK4AccessMessage<Message> access;
    PrepareAccess(access.access, cVLK4AccessKindMessage, cVLK4AccessDirectionToCard, message.header.type);
    access.message = message;
    const EKVStatus transport = mpBaseIO->SendAccessMessage(&access.access, sizeof(access));
    // The reply overwrote the request; a failed exchange leaves the message as it was sent.
    if (transport == EKV_STATUS_SUCCESS)
    {
        message = access.message;
    }
    return transport;
}

EKVStatus VLK4NetworkMessage::RegisterIOWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                              unsigned int shift, unsigned long long flags)
{
    _VLK4RegisterIOMessage message;
    Prepare(message, VLK4_MessageType_RegisterIO);
    // Bit 0 tells a write from a read: it is set here and cleared in RegisterIORead, whatever the
    // caller passed. Flags of 4 leave here as 5, and flags of 5 leave there as 4.
    message.header.flags = flags | 1;
    message.registerNumber = reg;
    message.value = value;
    message.mask = mask;
    message.shift = shift;
    // Result takes the header by reference and reads it after Exchange has returned, so it sees
    // the device's status and not the one set by Prepare.
    return Result(Exchange(message), message.header);
}

EKVStatus VLK4NetworkMessage::RegisterIORead(unsigned int reg, unsigned int* value, unsigned int mask,
                                             unsigned int shift, unsigned long long flags)
{
    _VLK4RegisterIOMessage message;
    Prepare(message, VLK4_MessageType_RegisterIO);
    message.header.flags = flags & ~1ull;
    message.registerNumber = reg;
    // The caller's current value travels with the request, so a non-null pointer must refer to an
    // initialised value.
    message.value = value != nullptr ? *value : 0;
    message.mask = mask;
    message.shift = shift;
    const EKVStatus transport = Exchange(message);
    // The value goes back after any successful exchange, whatever status the device wrote, so the
    // caller has to judge it by the returned status.
    if (transport == EKV_STATUS_SUCCESS && value != nullptr)
    {
        *value = static_cast<uint32_t>(message.value);
    }
    return Result(transport, message.header);
}

// The output pointers may each be null, and on failure none of them is written.
EKVStatus VLK4NetworkMessage::RegisterInfo(unsigned int index, unsigned int* first, unsigned int* count,
                                           unsigned long long* flags)
{
    if (mpBaseIO == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    const _VLK4DeviceType type = mpBaseIO->GetDeviceType();
    const auto* range =
        std::find_if(std::begin(cNetworkRegisterRanges), std::end(cNetworkRegisterRanges),
                     [type, index](const NetworkRegisterRange& row)
                     { return row.deviceType == type && index >= row.firstIndex && index <= row.lastIndex; });
    if (range == std::end(cNetworkRegisterRanges))
    {
        return EKV_STATUS_FAILED;
    }
    // Index 17 of a TrivakUltra lies in the row from 3 to 42: k is 14, so the register is 192 + 1
    // * 64 + 4 = 260. The last index of that row, 42, gives 192 + 3 * 64 + 9 = 393.
    const unsigned int k = index - range->firstIndex;
    if (first != nullptr)
    {
        *first = range->firstRegister + (k / range->groupSize) * range->groupStride + k % range->groupSize;
    }
    if (count != nullptr)
    {
        *count = 1;
    }
    if (flags != nullptr)
    {
        *flags = range->flags;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4NetworkMessage::DmaInfo(unsigned long group, unsigned long engine, bool* toCard, bool* fromCard,
                                      unsigned long long* info1, unsigned long long* info2)
{
    _VLK4DmaInfoMessage message;
    Prepare(message, VLK4_MessageType_DmaInfo);
    message.group = group;
    message.engine = engine;
    const EKVStatus transport = Exchange(message);
    // Without a reply the message still holds the request, so there is nothing to unpack.
    if (transport == EKV_STATUS_SUCCESS)
    {
        UnpackDmaInfo(message, toCard, fromCard, info1, info2);
    }
    return Result(transport, message.header);
}

EKVStatus VLK4NetworkMessage::DmaTransfer(unsigned long group, unsigned long engine, void* host,
                                          unsigned long long card, unsigned long long bytes,
                                          unsigned int pitch1, unsigned int pitch2, unsigned int segmentSize,
                                          unsigned int segmentCount, bool extra, bool toCard)
{
    if (mpBaseIO == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // The device moves whole words only.
    const unsigned long long length = bytes & ~3ull;
    // Rounding down is reported but does not fail the call: 10 bytes move as 8, and 3 bytes become
    // an exchange without data.
    if (length != bytes)
    {
        EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4NetworkMessage::DmaTransfer() %llu bytes rounded down to %llu", bytes, length);
    }
    if (length > 0 && host == nullptr)
    {
        return EKV_STATUS_MISSING;
    }

    // Comparing the length with the room behind the request, instead of adding the offset to the
    // length, keeps a huge byte count from wrapping round.
    if (length <= cVLK4AccessMessageLimit - cVLK4AccessDmaDataOffset)
    {
        // The same buffer carries the request out and the reply back, with the data at one fixed
        // offset in both directions.
        std::vector<unsigned char> buffer(cVLK4AccessDmaDataOffset + length, 0);
        _VLK4AccessDmaMessage request;
        std::memset(&request, 0, sizeof(request));
        PrepareAccess(request.access, cVLK4AccessKindDma,
                      toCard ? cVLK4AccessDirectionToCard : cVLK4AccessDirectionFromCard,
                      VLK4_MessageType_DmaTransfer);
        Prepare(request.message, VLK4_MessageType_DmaTransfer);
        // The extra transfer flag and the host address have no meaning on the device's side.
        request.message.header.flags = toCard ? 1 : 2;
        request.message.group = group;
        request.message.engine = engine;
        request.message.cardAddress = card;
        request.message.byteCount = length;
        request.data.kind = cVLK4AccessDataBlock;
        request.data.byteCount = length;
        std::memcpy(buffer.data(), &request, sizeof(request));
        if (toCard && length > 0)
        {
            std::memcpy(buffer.data() + cVLK4AccessDmaDataOffset, host, length);
        }

        const EKVStatus transport = mpBaseIO->SendAccessMessage(
            reinterpret_cast<_VLK4AccessMessageHeader*>(buffer.data()), static_cast<int>(buffer.size()));
        if (transport != EKV_STATUS_SUCCESS)
        {
            return transport;
        }
        _VLK4AccessDmaMessage reply;
        std::memcpy(&reply, buffer.data(), sizeof(reply));
        // A positive status means success here, so data from the card reach the host memory only
        // then.
        const EKVStatus result = ReplyStatus(reply.message.header);
        // Our own length, never the one in the reply: the buffer holds exactly that much.
        if (result > 0 && !toCard && length > 0)
        {
            std::memcpy(host, buffer.data() + cVLK4AccessDmaDataOffset, length);
        }
        return result;
    }

    // Longer transfers go in pieces, which only a contiguous transfer can be cut into.
    if (pitch1 != 0 || pitch2 != 0 || segmentSize != length || segmentCount != 1 || extra)
    {
        // segmentSize has to equal the rounded length, and being an unsigned int it limits a
        // transfer in pieces to less than 4 GiB.
        return EKV_STATUS_NOTHING_FITS;
    }
    auto* hostBytes = static_cast<unsigned char*>(host);
    unsigned long long done = 0;
    EKVStatus result = EKV_STATUS_SUCCESS;
    while (done < length)
    {
        // A piece fits into one message, so the inner call takes the branch above and does not
        // recurse again. 10 MiB go as 4, 4 and 2 MiB.
        const unsigned long long piece = std::min<unsigned long long>(length - done, cVLK4AccessDmaPiece);
        result = DmaTransfer(group, engine, hostBytes + done, card + done, piece, 0, 0,
                             static_cast<unsigned int>(piece), 1, false, toCard);
        // Pieces that already went through stay transferred; the caller gets the failing status
        // but not how far the transfer came.
        if (result <= 0)
        {
            break;
        }
        done += piece;
    }
    return result;
}
