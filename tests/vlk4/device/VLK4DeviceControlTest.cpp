/*
 * Checks how the device context builds its services from a transport and a device name. A
 * capturing transport plays a local device and shows the exact bytes sent, while a failing
 * transport that reports itself as networked counts messages of each form. The getters give null
 * until Initialize succeeds, which it does once per context. The name selects the source maps and
 * the interrupt vector, and the feature tables are added afterwards, before interrupt masks are
 * asked for.
 */
#include "vlk4/device/VLK4DeviceControl.h"
#include "tests/vlk4/device/VLK4CapturingIO.h"
#include "vlk4/device/VLK4AudioSourceMap.h"
#include "vlk4/device/VLK4AudioStreamMap.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4InterruptVector.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/device/network/VLK4NetworkMessage.h"

#include <gtest/gtest.h>

namespace
{

// A networked transport as far as the services can tell: it counts what is sent each way and
// answers nothing.
class NetworkLikeIO : public VLK4BaseIO
{
public:
    // This answer alone marks the transport as networked, and Initialize chooses the form of the
    // message object by it.
    bool IsNetwork() override { return true; }
    EKVStatus SendVLK4Message(_VLK4MessageHeader*) override
    {
        deviceMessages++;
        return EKV_STATUS_FAILED;
    }
    EKVStatus SendAccessMessage(_VLK4AccessMessageHeader*, int) override
    {
        accessMessages++;
        return EKV_STATUS_FAILED;
    }

    int deviceMessages = 0;
    int accessMessages = 0;
};

// Goes through all nine getters, so that a context left half built by a refused Initialize would
// be noticed.
void ExpectNoServices(VLK4DeviceControl& control)
{
    EXPECT_EQ(nullptr, control.GetBaseIO());
    EXPECT_EQ(nullptr, control.GetRegisterCache());
    EXPECT_EQ(nullptr, control.GetMessageControl());
    EXPECT_EQ(nullptr, control.GetInterruptLink());
    EXPECT_EQ(nullptr, control.GetDeviceFeatures());
    EXPECT_EQ(nullptr, control.GetInterruptVector());
    EXPECT_EQ(nullptr, control.GetVideoSourceMap());
    EXPECT_EQ(nullptr, control.GetAudioSourceMap());
    EXPECT_EQ(nullptr, control.GetAudioStreamMap());
}

TEST(VLK4DeviceControlTest, BeforeInitializeThereAreNoServices)
{
    VLK4DeviceControl control;
    ExpectNoServices(control);
}

TEST(VLK4DeviceControlTest, ANullTransportMakesNothing)
{
    VLK4DeviceControl control;
    // Refused with -6 before anything is made. The context does not count as initialised
    // afterwards, so the later call with a real transport succeeds.
    EXPECT_EQ(-6, control.Initialize(nullptr, "Pemto", 1));
    ExpectNoServices(control);
    // Still not initialised: a transport may follow.
    VLK4CapturingIO transport;
    EXPECT_EQ(2, control.Initialize(&transport, "Pemto", 1));
}

TEST(VLK4DeviceControlTest, ALocalDeviceGetsEveryServiceInTheLocalForm)
{
    VLK4CapturingIO transport;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&transport, "Pemto", 1));
    EXPECT_EQ(&transport, control.GetBaseIO());
    EXPECT_NE(nullptr, control.GetRegisterCache());
    // The pointer is of a base type, so the cast is what reveals the concrete class. A null
    // pointer would fail here too.
    EXPECT_NE(nullptr, dynamic_cast<VLK4LocalMessage*>(control.GetMessageControl()));
    EXPECT_NE(nullptr, control.GetInterruptLink());
    EXPECT_NE(nullptr, control.GetDeviceFeatures());
    EXPECT_NE(nullptr, control.GetInterruptVector());
    EXPECT_NE(nullptr, control.GetVideoSourceMap());
    EXPECT_NE(nullptr, control.GetAudioSourceMap());
    EXPECT_NE(nullptr, control.GetAudioStreamMap());
    // Making the services sends nothing.
    EXPECT_TRUE(transport.sent.empty());

    // The register cache reaches the device through the transport.
    unsigned int value = 0;
    // Plays the device by writing into the message in place: status 2 at offset 16 and the
    // register's value at offset 72. The transport copies the message before calling this, so
    // sent[0] keeps the request as it went out.
    transport.reply = [](unsigned char* message)
    {
        VLK4CapturingIO::Put(message, 16, 2);
        VLK4CapturingIO::Put(message, 72, 0x1234);
    };
    EXPECT_EQ(2, control.GetRegisterCache()->RegisterRead(0x20, &value, 0, 0xFFFFFFFF));
    EXPECT_EQ(0x1234u, value);
    ASSERT_EQ(1u, transport.sent.size());
    EXPECT_EQ(VLK4_MessageType_RegisterIO, VLK4CapturingIO::Get(transport.sent[0], 0));
    // The address fills just the low half of the 64-bit word at offset 64; the mask drops whatever
    // shares the word.
    EXPECT_EQ(0x20u, VLK4CapturingIO::Get(transport.sent[0], 64) & 0xFFFFFFFF);
}

TEST(VLK4DeviceControlTest, TheContextInitializesOnce)
{
    VLK4CapturingIO transport;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&transport, "Pemto", 1));
    VLK4RegisterCache* cache = control.GetRegisterCache();
    VLK4InterruptLink* link = control.GetInterruptLink();
    VLK4DeviceFeatures* features = control.GetDeviceFeatures();

    VLK4CapturingIO other;
    EXPECT_EQ(-2, control.Initialize(&other, "ZefraQuad", 1));
    // A null transport also gives -2 here, not -6, so the check for an earlier Initialize comes
    // first. The pointers compared below must be unchanged, as callers may have kept them.
    EXPECT_EQ(-2, control.Initialize(nullptr, "ZefraQuad", 1));
    EXPECT_EQ(&transport, control.GetBaseIO());
    EXPECT_EQ(cache, control.GetRegisterCache());
    EXPECT_EQ(link, control.GetInterruptLink());
    EXPECT_EQ(features, control.GetDeviceFeatures());
}

TEST(VLK4DeviceControlTest, TheVectorAndTheMapsAreThoseOfTheDevicesName)
{
    struct Case
    {
        const char* name;
        _VLK4FeatureTable table;
        uint32_t code;
        // The status expected for the mailbox interrupt: 2 where the device has it, -12 where it
        // does not, in which case the mask stays 0.
        EKVStatus maskResult;
        unsigned long long mask;
    };
    // Colour LUT 1 has a code of its own on each device; the Trivak Ultra has no mailbox interrupt.
    const Case cases[] = {
        {"Pemto", VLK4_FeatureTable_Pemto, 0x12, 2, 0x400000},
        {"TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, 0x05, -12, 0},
    };
    for (const Case& c : cases)
    {
        VLK4CapturingIO transport;
        VLK4DeviceControl control;
        ASSERT_EQ(2, control.Initialize(&transport, c.name, 1));
        uint32_t code = 0;
        EXPECT_EQ(2,
                  control.GetVideoSourceMap()->MapVideoSource(VLK4_VideoSource_ColorLUT1, "Main_Bus", code))
            << c.name;
        EXPECT_EQ(c.code, code) << c.name;

        // The vector reads the lookup that the product fills afterwards.
        ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(c.table, 0));
        unsigned long long mask = 0;
        EXPECT_EQ(c.maskResult,
                  control.GetInterruptVector()->SourceToMask(VLK4_InterruptSource_P2PComm1, mask))
            << c.name;
        EXPECT_EQ(c.mask, mask) << c.name;
    }
}

TEST(VLK4DeviceControlTest, ANameWithoutTablesStillInitializes)
{
    VLK4CapturingIO transport;
    VLK4DeviceControl control;
    // An unknown name is not an error at this point. The maps and the vector exist, and the
    // lookups tried below return -6, so callers must check the status of the lookup itself.
    ASSERT_EQ(2, control.Initialize(&transport, "NoSuchDevice", 1));
    uint32_t code = 0;
    EXPECT_EQ(-6, control.GetVideoSourceMap()->MapVideoSource(VLK4_VideoSource_ColorLUT1, "Main_Bus", code));
    uint32_t value = 0;
    EXPECT_EQ(-6, control.GetAudioSourceMap()->MapAudioSource(VLK4_AudioSource_SDIIn1, value));
    unsigned long long mask = 0;
    EXPECT_EQ(-6, control.GetInterruptVector()->SourceToMask(VLK4_InterruptSource_P2PComm1, mask));
}

TEST(VLK4DeviceControlTest, ANetworkedDeviceGetsTheNetworkFormOfTheMessages)
{
    NetworkLikeIO transport;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&transport, "Pemto", 1));
    EXPECT_NE(nullptr, dynamic_cast<VLK4NetworkMessage*>(control.GetMessageControl()));

    // Both the context's message object and the register cache's own speak in access messages.
    unsigned int value = 0;
    // The results are ignored because this transport fails everything; what counts is the route
    // taken. One read through the cache and one write through the message object must add up to
    // two access messages and no device message.
    control.GetRegisterCache()->RegisterRead(0x20, &value, 0, 0);
    control.GetMessageControl()->RegisterIOWrite(0x20, 1, 0, 0, 1);
    EXPECT_EQ(2, transport.accessMessages);
    EXPECT_EQ(0, transport.deviceMessages);
}

} // namespace
