#include "vlk4/device/network/VLK4NetworkMessage.h"

#include "ekvstuff/system/EKVDebug.h"
#include "tests/vlk4/device/network/VLK4NetworkTestPeer.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/network/VLK4AccessMessageShare.h"
#include "vlk4/device/network/VLK4NetworkIO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

// The network form of the device messages, end to end: the loopback peer hands each register message
// to the driver's core; DMA messages it serves from its own memory, as the driver's DMA engines do
// not exist yet.

namespace
{

constexpr uint32_t cUnmapped = 0x8000;

// Watches the shared debug log for the transports' group from its construction on, with the group
// switched on for the watch when it was off.
class TransportLogWatch
{
public:
    static constexpr int32_t cGroup = 6;

    TransportLogWatch()
    {
        EKVDebug::Open();
        EKVDebug::GetDestination(cGroup, &mOldMask);
        if (mOldMask == 0)
        {
            EKVDebug::SetDestination(cGroup, 1);
        }
        EKVDebug::GetSequenceNumber(&mStart);
        ++mStart;
    }

    ~TransportLogWatch()
    {
        if (mOldMask == 0)
        {
            EKVDebug::SetDestination(cGroup, 0);
        }
        EKVDebug::Close();
    }

    // Messages of the group since the watch began that begin with the text.
    int Count(const std::string& prefix) const
    {
        int32_t end = 0;
        EKVDebug::GetSequenceNumber(&end);
        int count = 0;
        for (int32_t sequence = mStart; sequence <= end; ++sequence)
        {
            const char* text = nullptr;
            int32_t group = -1;
            if (EKVDebug::GetMessageText(sequence, &text) > 0 && text != nullptr &&
                std::string(text).rfind(prefix, 0) == 0 && EKVDebug::GetMessageGroup(sequence, &group) > 0 &&
                group == cGroup)
            {
                ++count;
            }
        }
        return count;
    }

private:
    uint32_t mOldMask = 0;
    int32_t mStart = 0;
};

class VLK4NetworkMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mPeer.Started()) << "the loopback peer could not bind its sockets";
        ASSERT_EQ(mIO.Initialize(mPeer.DeviceInfo(0, 0, VLK4_DeviceType_Dravine)), 2);
        ASSERT_EQ(mIO.Open(), 2);
        ASSERT_EQ(mMessage.Initialize(&mIO), 2);
    }

    std::vector<VLK4NetworkTestPeer::Request> DmaRequests()
    {
        std::vector<VLK4NetworkTestPeer::Request> found;
        for (const auto& request : mPeer.Requests())
        {
            if (request.access.accessKind == cVLK4AccessKindDma)
            {
                found.push_back(request);
            }
        }
        return found;
    }

    VLK4NetworkTestPeer mPeer{{{"127.0.0.1", {{4, 1, "Dravine on loopback"}}}}};
    VLK4NetworkIO mIO;
    VLK4NetworkMessage mMessage;
};

TEST(VLK4AccessMessageShareTest, ItemCountsAndInfill)
{
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_DmaTransfer, 1), 17u);
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_RegisterIO, 1), 12u);
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_DmaInfo, 1), 12u);
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_DmaTransfer, 2), 0u);
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_RegisterIO, 0), 0u);
    EXPECT_EQ(VLK4AccessMessageShare::VLK4MessageHeadersInfill(VLK4_MessageType_RegisterIO), 32u);
    EXPECT_EQ(VLK4AccessMessageShare::VLK4MessageHeadersInfill(VLK4_MessageType_DmaTransfer), 32u);
}

TEST_F(VLK4NetworkMessageTest, RegisterWriteReachesTheDriversRegisterMap)
{
    mPeer.Core().DeviceRegister(40) = 0xFFFF0000;
    EXPECT_EQ(mMessage.RegisterIOWrite(40, 0x5, 0x00F0, 0xFFFFFFFF, 0), 2);
    EXPECT_EQ(mPeer.Core().DeviceRegister(40), 0xFFFF0050u);

    const auto requests = mPeer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].size, 128u);
    EXPECT_EQ(requests[0].access.accessKind, 1u);
    EXPECT_EQ(requests[0].access.direction, 1u);
    EXPECT_EQ(requests[0].access.reserved, 0u);
    EXPECT_EQ(requests[0].access.itemCount, 12u);
    EXPECT_EQ(requests[0].header.type, VLK4_MessageType_RegisterIO);
    EXPECT_EQ(requests[0].header.size, 96u);
    EXPECT_EQ(requests[0].header.flags, 1u);
    EXPECT_EQ(requests[0].header.status, -1);
}

TEST_F(VLK4NetworkMessageTest, RegisterReadComesBackFromTheDriversRegisterMap)
{
    mPeer.Core().DeviceRegister(41) = 0x12345678;
    unsigned int value = 0xDEAD;
    EXPECT_EQ(mMessage.RegisterIORead(41, &value, 0x0000FF00, 0xFFFFFFFF, 3), 2);
    EXPECT_EQ(value, 0x56u);
    EXPECT_EQ(mMessage.RegisterIORead(41, nullptr, 0, 0, 0), 2);

    const auto requests = mPeer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Bit 0 cleared: a read.
    EXPECT_EQ(requests[0].header.flags, 2u);
}

TEST_F(VLK4NetworkMessageTest, VirtualRegistersAndUnmappedRegisters)
{
    const uint32_t reg = VLK4DriverCoreIO::cVirtualRegisterBase + 3;
    EXPECT_EQ(mMessage.RegisterIOWrite(reg, 0xA5A5A5A5, 0, 0, 0), 2);
    EXPECT_EQ(mPeer.Core().VirtualRegister(reg), 0xA5A5A5A5u);

    unsigned int value = 9;
    EXPECT_EQ(mMessage.RegisterIORead(cUnmapped, &value, 0, 0, 0), -2);
    EXPECT_EQ(mMessage.RegisterIOWrite(cUnmapped, 1, 0, 0, 0), -2);
    // A device status is not a transport failure: the transport stays open.
    EXPECT_TRUE(mIO.IsOpen());
}

TEST_F(VLK4NetworkMessageTest, TheDriversHardwareStateDecides)
{
    ASSERT_EQ(mPeer.Core().SetHardwareState(3), 2);
    EXPECT_EQ(mMessage.RegisterIOWrite(1, 1, 0, 0, 0), -9);
    ASSERT_EQ(mPeer.Core().SetHardwareState(2), 2);
    EXPECT_EQ(mMessage.RegisterIOWrite(1, 1, 0, 0, 0), 2);
}

TEST_F(VLK4NetworkMessageTest, TheRegisterCacheWorksOverTheNetwork)
{
    VLK4RegisterCache cache;
    ASSERT_EQ(cache.Initialize(&mIO), 2);
    EXPECT_EQ(cache.RegisterWrite(100, 0x3, 0x30, 0xFFFFFFFF), 2);
    EXPECT_EQ(mPeer.Core().DeviceRegister(100), 0x30u);
    unsigned int value = 0;
    EXPECT_EQ(cache.RegisterRead(100, &value, 0x30, 0xFFFFFFFF), 2);
    EXPECT_EQ(value, 3u);
}

TEST_F(VLK4NetworkMessageTest, OperationsANetworkedDeviceDoesNotOfferFail)
{
    _VLK4RegisterCacheData records[1] = {};
    EXPECT_EQ(mMessage.RegisterCache(records, 1, true, true), -2);
    unsigned int handle = 0;
    _VLK4InterruptStatus status = {};
    EXPECT_EQ(mMessage.InterruptIO(&handle, 1, 100, &status, 1), -2);
    _VLK4InterruptHistory history = {};
    EXPECT_EQ(mMessage.InterruptHistory(&history), -2);
    _VLK4HardwareState first = VLK4_HardwareState_Running;
    _VLK4HardwareState second = VLK4_HardwareState_Running;
    EXPECT_EQ(mMessage.HardwareState(first, second, 4), -2);
    EXPECT_TRUE(mPeer.Requests().empty());
}

TEST_F(VLK4NetworkMessageTest, DmaInfoTravelsAsAPlainAccessMessage)
{
    bool toCard = true;
    bool fromCard = true;
    unsigned long long info1 = 5;
    unsigned long long info2 = 6;
    // The driver's core answers as it does without DMA engines; whatever it says comes back unchanged.
    const EKVStatus result = mMessage.DmaInfo(1, 2, &toCard, &fromCard, &info1, &info2);
    const auto requests = mPeer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].size, 128u);
    EXPECT_EQ(requests[0].access.accessKind, 1u);
    EXPECT_EQ(requests[0].access.itemCount, 12u);
    EXPECT_EQ(requests[0].header.type, VLK4_MessageType_DmaInfo);
    EXPECT_EQ(requests[0].header.size, 96u);

    _VLK4DmaInfoMessage local = {};
    local.header.type = VLK4_MessageType_DmaInfo;
    local.header.version = 1;
    local.header.status = -1;
    local.header.size = sizeof(local);
    local.group = 1;
    local.engine = 2;
    ASSERT_EQ(mPeer.Core().SendVLK4Message(&local.header), 2);
    EXPECT_EQ(result, static_cast<EKVStatus>(local.header.status));
    EXPECT_EQ(toCard, (local.header.flags & 1) != 0);
    EXPECT_EQ(fromCard, (local.header.flags & 2) != 0);
    EXPECT_EQ(info1, local.info1);
    EXPECT_EQ(info2, local.info2);
}

// RegisterInfo answers from the device type alone, without a message.
struct RegisterInfoCase
{
    _VLK4DeviceType type;
    unsigned int index;
    EKVStatus result;
    unsigned int first;
    unsigned long long flags;
};

std::ostream& operator<<(std::ostream& out, const RegisterInfoCase& item)
{
    return out << "type " << item.type << " index " << item.index;
}

class VLK4NetworkRegisterInfoTest : public ::testing::TestWithParam<RegisterInfoCase>
{
};

TEST_P(VLK4NetworkRegisterInfoTest, RangesByDeviceType)
{
    const RegisterInfoCase& item = GetParam();
    VLK4NetworkIO io;
    ASSERT_EQ(io.SetDeviceType(item.type), 2);
    VLK4NetworkMessage message;
    ASSERT_EQ(message.Initialize(&io), 2);
    unsigned int first = 0xEEEE;
    unsigned int count = 0xEEEE;
    unsigned long long flags = 0xEEEE;
    EXPECT_EQ(message.RegisterInfo(item.index, &first, &count, &flags), item.result);
    if (item.result == 2)
    {
        EXPECT_EQ(first, item.first);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(flags, item.flags);
    }
    else
    {
        EXPECT_EQ(first, 0xEEEEu);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VLK4NetworkRegisterInfoTest,
                         ::testing::Values(RegisterInfoCase{VLK4_DeviceType_VLK2, 0, 2, 0, 1},
                                           RegisterInfoCase{VLK4_DeviceType_VLK2, 255, 2, 255, 1},
                                           RegisterInfoCase{VLK4_DeviceType_VLK2, 256, -2, 0, 0},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 2, 2, 2, 1},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 3, 2, 192, 1},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 12, 2, 201, 1},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 13, 2, 256, 1},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 42, 2, 393, 1},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 43, 2, 640, 1},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 52, 2, 649, 1},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 53, 2, 704, 2},
                                           RegisterInfoCase{VLK4_DeviceType_TrivakUltra, 54, -2, 0, 0},
                                           RegisterInfoCase{VLK4_DeviceType_Dravine, 2879, 2, 2879, 1},
                                           RegisterInfoCase{VLK4_DeviceType_Dravine, 2880, -2, 0, 0},
                                           RegisterInfoCase{VLK4_DeviceType_Kelpo, 17, 2, 17, 1},
                                           RegisterInfoCase{VLK4_DeviceType_ZefraQuad, 0, -2, 0, 0},
                                           RegisterInfoCase{VLK4_DeviceType_Unknown, 0, -2, 0, 0}));

TEST(VLK4NetworkMessageSetUp, WithoutATransportNothingIsSent)
{
    VLK4NetworkMessage message;
    EXPECT_EQ(message.Initialize(nullptr), -11);
    unsigned int value = 0;
    EXPECT_LE(message.RegisterIORead(1, &value, 0, 0, 0), 0);
    EXPECT_LE(message.RegisterIOWrite(1, 1, 0, 0, 0), 0);
    unsigned char data[8] = {};
    EXPECT_LE(message.DmaTransfer(0, 0, data, 0, 8, 0, 0, 8, 1, false, true), 0);
}

TEST(VLK4NetworkMessageSetUp, AClosedTransportFailsEveryMessage)
{
    VLK4NetworkIO io;
    DeviceInformationType info;
    info.address = "127.0.0.1";
    info.port = 1;
    ASSERT_EQ(io.Initialize(info), 2);
    VLK4NetworkMessage message;
    ASSERT_EQ(message.Initialize(&io), 2);
    unsigned int value = 7;
    EXPECT_EQ(message.RegisterIORead(1, &value, 0, 0, 0), -2);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(message.RegisterIOWrite(1, 1, 0, 0, 0), -2);
    unsigned char data[8] = {};
    EXPECT_EQ(message.DmaTransfer(0, 0, data, 0, 8, 0, 0, 8, 1, false, false), -2);
}

// DMA: the data travel in the access message. The peer serves them from its own memory.
TEST_F(VLK4NetworkMessageTest, DmaToTheCardAndBackCarriesTheData)
{
    std::vector<unsigned char> out(4096);
    std::iota(out.begin(), out.end(), static_cast<unsigned char>(1));
    EXPECT_EQ(mMessage.DmaTransfer(2, 1, out.data(), 0x1000, out.size(), 0, 0, 4096, 1, true, true), 2);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), mPeer.PeerOnlyDmaMemory().begin() + 0x1000));

    std::vector<unsigned char> in(4096, 0);
    EXPECT_EQ(mMessage.DmaTransfer(2, 1, in.data(), 0x1000, in.size(), 0, 0, 4096, 1, false, false), 2);
    EXPECT_EQ(in, out);

    const auto requests = DmaRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests)
    {
        EXPECT_EQ(request.size, 184u + 4096u);
        EXPECT_EQ(request.access.itemCount, 17u);
        EXPECT_EQ(request.access.reserved, 0u);
        EXPECT_EQ(request.dma.header.type, VLK4_MessageType_DmaTransfer);
        EXPECT_EQ(request.dma.header.size, 136u);
        EXPECT_EQ(request.dma.group, 2u);
        EXPECT_EQ(request.dma.engine, 1u);
        EXPECT_EQ(request.dma.hostAddress, 0u);
        EXPECT_EQ(request.dma.cardAddress, 0x1000u);
        EXPECT_EQ(request.dma.byteCount, 4096u);
        EXPECT_EQ(request.dma.pitch1, 0u);
        EXPECT_EQ(request.dma.segmentSize, 0u);
        EXPECT_EQ(request.dma.segmentCount, 0u);
        EXPECT_EQ(request.data.kind, 3u);
        EXPECT_EQ(request.data.byteCount, 4096u);
    }
    // The extra flag is not sent.
    EXPECT_EQ(requests[0].access.direction, 1u);
    EXPECT_EQ(requests[0].dma.header.flags, 1u);
    EXPECT_EQ(requests[1].access.direction, 2u);
    EXPECT_EQ(requests[1].dma.header.flags, 2u);
}

TEST_F(VLK4NetworkMessageTest, ADmaTransferOfSixBytesMovesFour)
{
    TransportLogWatch log;
    auto& memory = mPeer.PeerOnlyDmaMemory();
    std::fill(memory.begin(), memory.begin() + 16, 0xEE);
    unsigned char data[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, data, 0, 6, 0, 0, 6, 1, false, true), 2);
    EXPECT_EQ(memory[3], 4);
    EXPECT_EQ(memory[4], 0xEE);

    unsigned char back[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, back, 0, 6, 0, 0, 6, 1, false, false), 2);
    EXPECT_EQ(back[3], 4);
    EXPECT_EQ(back[4], 9);
    ASSERT_EQ(DmaRequests().size(), 2u);
    EXPECT_EQ(DmaRequests()[0].data.byteCount, 4u);
    EXPECT_EQ(DmaRequests()[0].dma.byteCount, 4u);
    // The bytes left behind are not lost silently.
    EXPECT_EQ(log.Count("VLK4NetworkMessage::DmaTransfer() 6 bytes rounded down to 4"), 2);
}

TEST_F(VLK4NetworkMessageTest, ALargeContiguousReadTravelsInPiecesOfFourMiB)
{
    const size_t size = 10u * 1024 * 1024;
    auto& memory = mPeer.PeerOnlyDmaMemory();
    for (size_t i = 0; i < size; i += 4)
    {
        const uint32_t word = static_cast<uint32_t>(i / 4);
        std::memcpy(memory.data() + i, &word, sizeof(word));
    }
    std::vector<unsigned char> in(size, 0);
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, in.data(), 0, size, 0, 0, size, 1, false, false), 2);
    EXPECT_TRUE(std::equal(in.begin(), in.end(), memory.begin()));

    const auto requests = DmaRequests();
    ASSERT_EQ(requests.size(), 3u);
    const uint64_t piece = 4u * 1024 * 1024;
    EXPECT_EQ(requests[0].dma.byteCount, piece);
    EXPECT_EQ(requests[0].dma.cardAddress, 0u);
    EXPECT_EQ(requests[1].dma.byteCount, piece);
    EXPECT_EQ(requests[1].dma.cardAddress, piece);
    EXPECT_EQ(requests[2].dma.byteCount, 2u * 1024 * 1024);
    EXPECT_EQ(requests[2].dma.cardAddress, 2 * piece);
    for (const auto& request : requests)
    {
        EXPECT_LE(request.size, 8u * 1024 * 1024);
    }
}

TEST_F(VLK4NetworkMessageTest, TheLargestSingleMessageAndTheFirstSplitOne)
{
    std::vector<unsigned char> data(8u * 1024 * 1024, 0x5A);
    const uint64_t largest = 8u * 1024 * 1024 - 184;
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, data.data(), 0, largest, 0, 0, largest, 1, false, true), 2);
    ASSERT_EQ(DmaRequests().size(), 1u);
    EXPECT_EQ(DmaRequests()[0].size, 8u * 1024 * 1024);

    mPeer.ClearRequests();
    const uint64_t split = largest + 4;
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, data.data(), 0, split, 0, 0, split, 1, false, true), 2);
    const auto requests = DmaRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].dma.byteCount, 4u * 1024 * 1024);
    EXPECT_EQ(requests[1].dma.byteCount, split - 4u * 1024 * 1024);
}

struct SplitRefusal
{
    const char* name;
    unsigned int pitch1;
    unsigned int pitch2;
    int segmentSizeOffset;
    unsigned int segmentCount;
    bool extra;
};

std::ostream& operator<<(std::ostream& out, const SplitRefusal& item)
{
    return out << item.name;
}

class VLK4NetworkDmaSplitTest : public VLK4NetworkMessageTest,
                                public ::testing::WithParamInterface<SplitRefusal>
{
};

TEST_P(VLK4NetworkDmaSplitTest, OnlyAContiguousTransferIsCutIntoPieces)
{
    const SplitRefusal& item = GetParam();
    const unsigned int size = 9u * 1024 * 1024;
    std::vector<unsigned char> data(size, 0);
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, data.data(), 0, size, item.pitch1, item.pitch2,
                                   static_cast<unsigned int>(static_cast<int>(size) + item.segmentSizeOffset),
                                   item.segmentCount, item.extra, false),
              -16);
    EXPECT_TRUE(DmaRequests().empty());
}

INSTANTIATE_TEST_SUITE_P(NotContiguous, VLK4NetworkDmaSplitTest,
                         ::testing::Values(SplitRefusal{"first_pitch", 64, 0, 0, 1, false},
                                           SplitRefusal{"second_pitch", 0, 64, 0, 1, false},
                                           SplitRefusal{"segment_size", 0, 0, -4096, 1, false},
                                           SplitRefusal{"segment_count", 0, 0, 0, 2, false},
                                           SplitRefusal{"extra_flag", 0, 0, 0, 1, true}),
                         [](const ::testing::TestParamInfo<SplitRefusal>& info) { return info.param.name; });

TEST_F(VLK4NetworkMessageTest, AFailingPieceEndsTheTransfer)
{
    // The second piece would run past the end of the peer's memory, which it refuses with -4.
    const uint64_t size = 10u * 1024 * 1024;
    const uint64_t card = VLK4NetworkTestPeer::cPeerDmaMemorySize - 6u * 1024 * 1024;
    std::vector<unsigned char> data(size, 0);
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, data.data(), card, size, 0, 0, size, 1, false, false), -4);
    EXPECT_EQ(DmaRequests().size(), 2u);
    EXPECT_TRUE(mIO.IsOpen());
}

TEST_F(VLK4NetworkMessageTest, ADmaTransferWithoutAHostBufferIsRefused)
{
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, nullptr, 0, 64, 0, 0, 64, 1, false, false), -6);
    EXPECT_TRUE(DmaRequests().empty());
}

TEST_F(VLK4NetworkMessageTest, AFailedDmaReadLeavesTheHostBufferAlone)
{
    std::vector<unsigned char> in(64, 0x11);
    const uint64_t card = VLK4NetworkTestPeer::cPeerDmaMemorySize;
    EXPECT_EQ(mMessage.DmaTransfer(0, 0, in.data(), card, in.size(), 0, 0, 64, 1, false, false), -4);
    EXPECT_EQ(in, std::vector<unsigned char>(64, 0x11));
}

} // namespace
