#include "vlk4/device/mac/VLK4LocalIO.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "tests/vlk4/device/mac/VLK4TestDriverService.h"
#include "vlk4/device/VLK4LocalMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Answers register reads with the register number plus 0x100, as a driver with running hardware.
void AnswerRegisterReads(task_t, _VLK4MessageHeader* message)
{
    if (message->type == VLK4_MessageType_RegisterIO && message->size == 96)
    {
        auto* io = reinterpret_cast<_VLK4RegisterIOMessage*>(message);
        if (io->header.flags != 1)
        {
            io->value = io->registerNumber + 0x100;
        }
        io->header.status = 2;
    }
}

class VLK4LocalIOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRegistry = std::make_shared<IORegistry>();
        IORegistry::SetCurrent(mRegistry);
    }

    void TearDown() override
    {
        for (io_service_t service : mHandles)
        {
            IOObjectRelease(service);
        }
        IORegistry::SetCurrent(nullptr);
    }

    // Registers a driver service and returns what enumeration would know of it.
    DeviceInformationType AddService(std::shared_ptr<VLK4TestDriverService>& service, const std::string& name)
    {
        service = VLK4TestDriverService::Register(*mRegistry, 10);
        service->handler = AnswerRegisterReads;
        io_iterator_t iterator = 0;
        EXPECT_EQ(KERN_SUCCESS, IOServiceGetMatchingServices(
                                    MACH_PORT_NULL, IOServiceMatching("com_ekv_vlk4_pci"), &iterator));
        io_service_t handle = 0;
        while (io_service_t next = IOIteratorNext(iterator))
        {
            handle = next;
            mHandles.push_back(next);
        }
        IOObjectRelease(iterator);
        DeviceInformationType info;
        info.name = name;
        info.instance = static_cast<uint16_t>(mHandles.size() - 1);
        info.service = handle;
        return info;
    }

    static EKVStatus ReadRegister(VLK4LocalIO& transport, unsigned int reg, unsigned int& value)
    {
        VLK4LocalMessage message;
        message.Initialize(&transport);
        return message.RegisterIORead(reg, &value, 0, 0xFFFFFFFF, 0);
    }

    std::shared_ptr<IORegistry> mRegistry;
    std::vector<io_service_t> mHandles;
};

TEST_F(VLK4LocalIOTest, TransportsOfOneServiceShareOneConnectionUntilTheLastCloses)
{
    std::shared_ptr<VLK4TestDriverService> service;
    DeviceInformationType info = AddService(service, "Pemto");

    VLK4LocalIO first;
    ASSERT_EQ(2, first.Initialize(info));
    EXPECT_FALSE(first.IsOpen());
    ASSERT_EQ(2, first.Open());
    EXPECT_TRUE(first.IsOpen());

    // Initialising (and initialising again) a second transport for the same service must leave the
    // first one's connection be.
    VLK4LocalIO second;
    ASSERT_EQ(2, second.Initialize(info));
    ASSERT_EQ(2, second.Initialize(info));
    ASSERT_EQ(2, second.Open());
    EXPECT_EQ(1, service->ConnectionsMade());
    EXPECT_EQ(1, service->OpenConnections());

    unsigned int value = 0;
    EXPECT_EQ(2, ReadRegister(first, 5, value));
    EXPECT_EQ(0x105u, value);
    EXPECT_EQ(2, ReadRegister(second, 6, value));
    EXPECT_EQ(0x106u, value);

    EXPECT_EQ(2, first.Close());
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(1, service->OpenConnections());
    EXPECT_EQ(-2, ReadRegister(first, 5, value));
    EXPECT_EQ(2, ReadRegister(second, 7, value));
    EXPECT_EQ(0x107u, value);

    EXPECT_EQ(2, second.Close());
    EXPECT_EQ(0, service->OpenConnections());
    EXPECT_EQ(-2, ReadRegister(second, 7, value));
    // The last close forgets the service: the transport must be initialised again.
    EXPECT_EQ(-2, second.Open());
    ASSERT_EQ(2, second.Initialize(info));
    EXPECT_EQ(2, second.Open());
    EXPECT_EQ(2, service->ConnectionsMade());
    EXPECT_EQ(2, second.Close());
}

TEST_F(VLK4LocalIOTest, ClosingATransportThatNeverOpenedChangesNothing)
{
    std::shared_ptr<VLK4TestDriverService> service;
    DeviceInformationType info = AddService(service, "Pemto");

    VLK4LocalIO never;
    EXPECT_EQ(-2, never.Close());

    VLK4LocalIO holder;
    holder.Initialize(info);
    ASSERT_EQ(2, holder.Open());
    VLK4LocalIO idle;
    idle.Initialize(info);
    EXPECT_EQ(-2, idle.Close());
    EXPECT_EQ(-2, idle.Close());

    EXPECT_EQ(1, service->OpenConnections());
    unsigned int value = 0;
    EXPECT_EQ(2, ReadRegister(holder, 1, value));
    EXPECT_EQ(2, holder.Close());
    EXPECT_EQ(0, service->OpenConnections());
}

TEST_F(VLK4LocalIOTest, EveryOpenHoldsACount)
{
    std::shared_ptr<VLK4TestDriverService> service;
    DeviceInformationType info = AddService(service, "Pemto");

    VLK4LocalIO twice;
    twice.Initialize(info);
    ASSERT_EQ(2, twice.Open());
    ASSERT_EQ(2, twice.Open());
    EXPECT_EQ(1, service->ConnectionsMade());

    EXPECT_EQ(2, twice.Close());
    EXPECT_FALSE(twice.IsOpen());
    EXPECT_EQ(1, service->OpenConnections());
    EXPECT_EQ(2, twice.Close());
    EXPECT_EQ(0, service->OpenConnections());
    EXPECT_EQ(-2, twice.Close());

    // Destroying a transport gives back every count it holds.
    {
        VLK4LocalIO doomed;
        doomed.Initialize(info);
        ASSERT_EQ(2, doomed.Open());
        ASSERT_EQ(2, doomed.Open());
        EXPECT_EQ(1, service->OpenConnections());
    }
    EXPECT_EQ(0, service->OpenConnections());

    // So does initialising it anew.
    VLK4LocalIO reused;
    reused.Initialize(info);
    ASSERT_EQ(2, reused.Open());
    ASSERT_EQ(2, reused.Open());
    reused.Initialize(info);
    EXPECT_FALSE(reused.IsOpen());
    EXPECT_EQ(0, service->OpenConnections());
}

TEST_F(VLK4LocalIOTest, AClosedTransportSendsNothing)
{
    std::shared_ptr<VLK4TestDriverService> service;
    DeviceInformationType info = AddService(service, "Pemto");

    VLK4LocalIO transport;
    _VLK4RegisterIOMessage message = {};
    message.header.type = VLK4_MessageType_RegisterIO;
    message.header.size = sizeof(message);
    message.header.status = -1;
    EXPECT_EQ(-2, transport.SendVLK4Message(&message.header));
    transport.Initialize(info);
    EXPECT_EQ(-2, transport.SendVLK4Message(&message.header));
    ASSERT_EQ(2, transport.Open());
    EXPECT_EQ(-6, transport.SendVLK4Message(nullptr));
    EXPECT_EQ(2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(2, message.header.status);
    transport.Close();
    message.header.status = -1;
    EXPECT_EQ(-2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(-1, message.header.status);
    EXPECT_EQ(1u, service->Received().size());
}

TEST_F(VLK4LocalIOTest, PlatformFailuresBecomeMinusTwo)
{
    std::shared_ptr<VLK4TestDriverService> service;
    DeviceInformationType info = AddService(service, "Pemto");

    VLK4LocalIO transport;
    transport.Initialize(info);
    service->openResult = kIOReturnNotAttached;
    EXPECT_EQ(-2, transport.Open());
    EXPECT_FALSE(transport.IsOpen());

    service->openResult = kIOReturnSuccess;
    ASSERT_EQ(2, transport.Open());
    service->callResult = kIOReturnOffline;
    unsigned int value = 0xAAAA;
    EXPECT_EQ(-2, ReadRegister(transport, 1, value));
    EXPECT_EQ(0xAAAAu, value);
    transport.Close();

    // A service handle that the platform does not know.
    DeviceInformationType stale = info;
    stale.service = 0x7FFF0003;
    VLK4LocalIO orphan;
    orphan.Initialize(stale);
    EXPECT_EQ(-2, orphan.Open());
}

TEST_F(VLK4LocalIOTest, AMessageTravelsWholeAndItsReplyComesBackInPlace)
{
    std::shared_ptr<VLK4TestDriverService> service;
    DeviceInformationType info = AddService(service, "Pemto");
    task_t seen = nullptr;
    service->handler = [&seen](task_t task, _VLK4MessageHeader* message)
    {
        seen = task;
        AnswerRegisterReads(task, message);
    };

    VLK4LocalIO transport;
    transport.Initialize(info);
    ASSERT_EQ(2, transport.Open());
    unsigned int value = 0;
    EXPECT_EQ(2, ReadRegister(transport, 0x42, value));
    EXPECT_EQ(0x142u, value);
    EXPECT_EQ(IORegistry::ProcessTask(), seen);

    std::vector<std::vector<unsigned char>> received = service->Received();
    ASSERT_EQ(1u, received.size());
    ASSERT_EQ(96u, received[0].size());
    _VLK4RegisterIOMessage copy;
    std::memcpy(&copy, received[0].data(), sizeof(copy));
    EXPECT_EQ(5u, copy.header.type);
    EXPECT_EQ(96u, copy.header.size);
    EXPECT_EQ(0x42u, copy.registerNumber);
    transport.Close();
}

TEST_F(VLK4LocalIOTest, SeveralThreadsSendOnOneSharedConnection)
{
    std::shared_ptr<VLK4TestDriverService> service;
    DeviceInformationType info = AddService(service, "Pemto");
    VLK4LocalIO first;
    VLK4LocalIO second;
    first.Initialize(info);
    second.Initialize(info);
    ASSERT_EQ(2, first.Open());
    ASSERT_EQ(2, second.Open());

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back(
            [&, t]
            {
                VLK4LocalIO& transport = (t % 2 == 0) ? first : second;
                for (unsigned int reg = 0; reg < 200; reg++)
                {
                    unsigned int value = 0;
                    if (ReadRegister(transport, reg + t * 1000, value) != 2 ||
                        value != reg + t * 1000 + 0x100)
                    {
                        wrong++;
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(1, service->ConnectionsMade());
    first.Close();
    second.Close();
}

// Reaches the name buffer that the transport's reports print.
class VLK4LocalIOInside : public VLK4LocalIO
{
public:
    const char* Name() const { return mDeviceName; }
    size_t Capacity() const { return sizeof(mDeviceName); }
};

TEST_F(VLK4LocalIOTest, TheNameBufferAlwaysKeepsItsTerminator)
{
    DeviceInformationType info;
    VLK4LocalIOInside transport;
    ASSERT_EQ(64u, transport.Capacity());

    info.name = std::string(63, 'a');
    transport.Initialize(info);
    EXPECT_EQ(info.name, std::string(transport.Name()));

    info.name = std::string(64, 'b');
    transport.Initialize(info);
    EXPECT_EQ(std::string(63, 'b'), std::string(transport.Name()));

    info.name = std::string(200, 'c');
    transport.Initialize(info);
    EXPECT_EQ(std::string(63, 'c'), std::string(transport.Name()));

    // A shorter name leaves nothing of the longer one behind.
    info.name = "Pemto";
    transport.Initialize(info);
    EXPECT_EQ("Pemto", std::string(transport.Name()));
    // The base keeps the full name.
    info.name = std::string(80, 'd');
    transport.Initialize(info);
    EXPECT_EQ(info.name, transport.GetDeviceName());
}

} // namespace
