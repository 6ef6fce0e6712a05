/*
 * Follows register and DMA information calls from the message object through an open transport to
 * the peer's driver core, and checks both the caller's results and the bytes that the peer
 * recorded. Since the test can reach the core directly, it sets registers there before a read and
 * inspects them after a write. Other tests cover calls that must not send anything: unsupported
 * operations, register ranges worked out from the device type, and calls without a usable
 * transport. Status 2 is success; a negative status may come from the far driver or from the
 * transport, and only the latter closes the connection.
 */
#include "vlk4/device/network/VLK4NetworkMessage.h"

#include "tests/vlk4/device/network/VLK4NetworkTestPeer.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/network/VLK4AccessMessageShare.h"
#include "vlk4/device/network/VLK4NetworkIO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

// The network form of the device messages, end to end: the loopback peer hands each message to the
// driver's core. DMA, which needs the driver's engines, is tested against a simulated board in
// VLK4NetworkDmaRoadTest.

namespace
{

// A register number for which the driver core has no register; reads and writes of it come back
// with -2.
constexpr uint32_t cUnmapped = 0x8000;

class VLK4NetworkMessageTest : public ::testing::Test
{
protected:
    // Unlike a test that opens for itself, everything here starts with a connected transport, so
    // the peer's default behaviour applies to the handshake.
    void SetUp() override
    {
        ASSERT_TRUE(mPeer.Started()) << "the loopback peer could not bind its sockets";
        ASSERT_EQ(mIO.Initialize(mPeer.DeviceInfo(0, 0, VLK4_DeviceType_Dravine)), 2);
        ASSERT_EQ(mIO.Open(), 2);
        ASSERT_EQ(mMessage.Initialize(&mIO), 2);
    }

    // The order matters on destruction: the message object goes first, then the transport it was
    // given, then the peer.
    VLK4NetworkTestPeer mPeer{{{"127.0.0.1", {{4, 1, "Dravine on loopback"}}}}};
    VLK4NetworkIO mIO;
    VLK4NetworkMessage mMessage;
};

TEST(VLK4AccessMessageShareTest, ItemCountsAndInfill)
{
    // Items are 8 bytes long, so 17 items are the 136 bytes of a DMA message and 12 are the 96
    // bytes of a register or DMA information message. A count of 0 marks a combination that has no
    // size, as with a second argument of 2 or 0.
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_DmaTransfer, 1), 17u);
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_RegisterIO, 1), 12u);
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_DmaInfo, 1), 12u);
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_DmaTransfer, 2), 0u);
    EXPECT_EQ(VLK4AccessMessageShare::Nitems(VLK4_MessageType_RegisterIO, 0), 0u);
    // These 32 bytes are the access header that precedes the device message on the wire: 128 sent
    // bytes less 96 of message.
    EXPECT_EQ(VLK4AccessMessageShare::VLK4MessageHeadersInfill(VLK4_MessageType_RegisterIO), 32u);
    EXPECT_EQ(VLK4AccessMessageShare::VLK4MessageHeadersInfill(VLK4_MessageType_DmaTransfer), 32u);
}

TEST_F(VLK4NetworkMessageTest, RegisterWriteReachesTheDriversRegisterMap)
{
    mPeer.Core().DeviceRegister(40) = 0xFFFF0000;
    // The value is moved to the lowest set bit of the mask: 0x5 under 0x00F0 becomes 0x50. Bits
    // outside the mask keep their contents, so 0xFFFF0000 turns into 0xFFFF0050.
    EXPECT_EQ(mMessage.RegisterIOWrite(40, 0x5, 0x00F0, 0xFFFFFFFF, 0), 2);
    EXPECT_EQ(mPeer.Core().DeviceRegister(40), 0xFFFF0050u);

    const auto requests = mPeer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The sizes must agree with each other, because the peer passes on a message only if 12 items
    // * 8 equals the 96 in its header; 32 bytes of access header make up the 128.
    EXPECT_EQ(requests[0].size, 128u);
    EXPECT_EQ(requests[0].access.accessKind, 1u);
    EXPECT_EQ(requests[0].access.direction, 1u);
    EXPECT_EQ(requests[0].access.reserved, 0u);
    EXPECT_EQ(requests[0].access.itemCount, 12u);
    EXPECT_EQ(requests[0].header.type, VLK4_MessageType_RegisterIO);
    EXPECT_EQ(requests[0].header.size, 96u);
    // The caller passed flags of 0; bit 0 is set on the way out to mark a write.
    EXPECT_EQ(requests[0].header.flags, 1u);
    // The peer copies the header before the driver touches it, so this is the status as sent, not
    // the result.
    EXPECT_EQ(requests[0].header.status, -1);
}

TEST_F(VLK4NetworkMessageTest, RegisterReadComesBackFromTheDriversRegisterMap)
{
    mPeer.Core().DeviceRegister(41) = 0x12345678;
    unsigned int value = 0xDEAD;
    // The masked bits come back moved down: 0x12345678 & 0xFF00 is 0x5600, which is returned as
    // 0x56. The flags of 3 are passed to show that bit 0 is cleared for a read, leaving 2.
    EXPECT_EQ(mMessage.RegisterIORead(41, &value, 0x0000FF00, 0xFFFFFFFF, 3), 2);
    EXPECT_EQ(value, 0x56u);
    // A caller without interest in the value may pass null; the read is still sent, as the count
    // of two requests shows.
    EXPECT_EQ(mMessage.RegisterIORead(41, nullptr, 0, 0, 0), 2);

    const auto requests = mPeer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Bit 0 cleared: a read.
    EXPECT_EQ(requests[0].header.flags, 2u);
}

TEST_F(VLK4NetworkMessageTest, VirtualRegistersAndUnmappedRegisters)
{
    // Virtual registers are numbered from a base of their own, and the core keeps them apart from
    // the device registers.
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
    // The local side knows nothing of the state set in the core, so the -9 must have travelled
    // back in the reply's status.
    EXPECT_EQ(mMessage.RegisterIOWrite(1, 1, 0, 0, 0), -9);
    ASSERT_EQ(mPeer.Core().SetHardwareState(2), 2);
    EXPECT_EQ(mMessage.RegisterIOWrite(1, 1, 0, 0, 0), 2);
}

TEST_F(VLK4NetworkMessageTest, TheRegisterCacheWorksOverTheNetwork)
{
    VLK4RegisterCache cache;
    ASSERT_EQ(cache.Initialize(&mIO), 2);
    // The cache talks to the transport directly, not through the message object. 0x3 under the
    // mask 0x30 is stored as 0x30 and read back as 3.
    EXPECT_EQ(cache.RegisterWrite(100, 0x3, 0x30, 0xFFFFFFFF), 2);
    EXPECT_EQ(mPeer.Core().DeviceRegister(100), 0x30u);
    unsigned int value = 0;
    EXPECT_EQ(cache.RegisterRead(100, &value, 0x30, 0xFFFFFFFF), 2);
    EXPECT_EQ(value, 3u);
}

TEST_F(VLK4NetworkMessageTest, OperationsANetworkedDeviceDoesNotOfferFail)
{
    _VLK4RegisterCacheData records[1] = {};
    // Each of these calls must fail locally; the empty request list at the end proves that none of
    // them reached the wire.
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
    // The outputs start with values that the answer is not expected to match by chance, so a call
    // that forgets to fill one of them shows up below.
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
    // Puts the same question to the core without the network and uses its answer as the
    // expectation. The network call has returned by now, so the peer's thread is no longer inside
    // the core.
    ASSERT_EQ(mPeer.Core().SendVLK4Message(&local.header), 2);
    EXPECT_EQ(result, static_cast<EKVStatus>(local.header.status));
    // Bit 0 of the reply's flags stands for transfers to the card, bit 1 for transfers from it.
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
    // Expected outputs; they count only where the result is 2.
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
    // Only the type is set: no address and no Open, so a lookup that needed the device would fail.
    ASSERT_EQ(io.SetDeviceType(item.type), 2);
    VLK4NetworkMessage message;
    ASSERT_EQ(message.Initialize(&io), 2);
    // A recognisable start value, so that the test can tell an output that was left alone from one
    // set to 0.
    unsigned int first = 0xEEEE;
    unsigned int count = 0xEEEE;
    unsigned long long flags = 0xEEEE;
    EXPECT_EQ(message.RegisterInfo(item.index, &first, &count, &flags), item.result);
    if (item.result == 2)
    {
        EXPECT_EQ(first, item.first);
        // Each index names a range of a single register.
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(flags, item.flags);
    }
    else
    {
        // A failed lookup must not touch the output.
        EXPECT_EQ(first, 0xEEEEu);
    }
}

// The rows sit at the edges of the ranges. For TrivakUltra, index 3 is register 192 and index 12
// is 192 + 9 = 201; likewise 43 to 52 give 640 to 649. Index 53 is the one row with flags of 2,
// and 54 is past the end. VLK2 and Dravine number their registers straight through, ending at 255
// and 2879.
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
    // Only the absence of success is required here; success would be 2, and the exact failure
    // value is left open.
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
    // The port does not matter, because Open is never called and no connection is tried.
    ASSERT_EQ(io.Initialize(info), 2);
    VLK4NetworkMessage message;
    ASSERT_EQ(message.Initialize(&io), 2);
    unsigned int value = 7;
    EXPECT_EQ(message.RegisterIORead(1, &value, 0, 0, 0), -2);
    // A transport failure leaves the caller's variable as it was.
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(message.RegisterIOWrite(1, 1, 0, 0, 0), -2);
    unsigned char data[8] = {};
    EXPECT_EQ(message.DmaTransfer(0, 0, data, 0, 8, 0, 0, 8, 1, false, false), -2);
}

} // namespace
