/*
 * Checks how transports share a connection to a simulated device and what their calls return at
 * each stage of life. A transport must be initialised with a device's information and then opened
 * before messages pass. Transports of the same service draw on one shared count of opens, and the
 * machine's user client lives until that count falls to zero. The tests watch this from both ends:
 * the status each call returns, and the number of user clients the machine reports. Register
 * values poked straight into the device show whether a message really made the round trip.
 */
#include "vlk4/device/mac/VLK4LocalIO.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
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

// Registers of the simulated camera's FPGA window that nothing but storage stands behind.
constexpr unsigned int kPlainRegister = 0x400;

class VLK4LocalIOTest : public ::testing::Test
{
protected:
    // Each test gets a machine of its own, so user client counts start fresh and registers poked
    // by one test don't reach another.
    VLK4LocalIOTest() : mMachine("Pemto") {}

    // Fills plain registers so that a read of register r gives r + 0x100.
    void FillRegisters(unsigned int first, unsigned int count)
    {
        for (unsigned int reg = first; reg < first + count; reg++)
        {
            mMachine.Device().Registers().Poke(reg, reg + 0x100);
        }
    }

    // Builds a new message for each read, so callers share nothing but the transport. The return
    // value is the status of the whole trip, which lets tests tell a refused send from a wrong
    // value.
    static EKVStatus ReadRegister(VLK4LocalIO& transport, unsigned int reg, unsigned int& value)
    {
        VLK4LocalMessage message;
        message.Initialize(&transport);
        return message.RegisterIORead(reg, &value, 0, 0xFFFFFFFF, 0);
    }

    // As a fixture member it outlives the transports local to a test body, whose destructors may
    // still have a connection to give back.
    VLK4SimulatedMachine mMachine;
};

TEST_F(VLK4LocalIOTest, TransportsOfOneServiceShareOneConnectionUntilTheLastCloses)
{
    DeviceInformationType info = mMachine.FirstDevice();
    FillRegisters(kPlainRegister, 8);

    VLK4LocalIO first;
    ASSERT_EQ(2, first.Initialize(info));
    // Initialising only ties the transport to a service; it counts as open after Open alone.
    EXPECT_FALSE(first.IsOpen());
    ASSERT_EQ(2, first.Open());
    EXPECT_TRUE(first.IsOpen());

    // Initialising (and initialising again) a second transport for the same service must leave the
    // first one's connection be.
    VLK4LocalIO second;
    ASSERT_EQ(2, second.Initialize(info));
    ASSERT_EQ(2, second.Initialize(info));
    ASSERT_EQ(2, second.Open());
    EXPECT_EQ(1, mMachine.UserClients());

    unsigned int value = 0;
    // Register 0x405 was filled with 0x505. The two transports read different registers, so a
    // value from the wrong one would be noticed.
    EXPECT_EQ(2, ReadRegister(first, kPlainRegister + 5, value));
    EXPECT_EQ(kPlainRegister + 0x105u, value);
    EXPECT_EQ(2, ReadRegister(second, kPlainRegister + 6, value));
    EXPECT_EQ(kPlainRegister + 0x106u, value);

    EXPECT_EQ(2, first.Close());
    EXPECT_FALSE(first.IsOpen());
    // The client survives because the second transport still holds its count, yet the first is
    // already cut off from it.
    EXPECT_EQ(1, mMachine.UserClients());
    EXPECT_EQ(-2, ReadRegister(first, kPlainRegister + 5, value));
    EXPECT_EQ(2, ReadRegister(second, kPlainRegister + 7, value));
    EXPECT_EQ(kPlainRegister + 0x107u, value);

    EXPECT_EQ(2, second.Close());
    EXPECT_EQ(0, mMachine.UserClients());
    EXPECT_EQ(-2, ReadRegister(second, kPlainRegister + 7, value));
    // The last close forgets the service: the transport must be initialised again.
    EXPECT_EQ(-2, second.Open());
    ASSERT_EQ(2, second.Initialize(info));
    EXPECT_EQ(2, second.Open());
    EXPECT_EQ(1, mMachine.UserClients());
    EXPECT_EQ(2, second.Close());
}

TEST_F(VLK4LocalIOTest, ClosingATransportThatNeverOpenedChangesNothing)
{
    DeviceInformationType info = mMachine.FirstDevice();
    FillRegisters(kPlainRegister, 1);

    VLK4LocalIO never;
    EXPECT_EQ(-2, never.Close());

    VLK4LocalIO holder;
    holder.Initialize(info);
    ASSERT_EQ(2, holder.Open());
    VLK4LocalIO idle;
    idle.Initialize(info);
    // This transport knows the same service as the holder but has no count of its own. Its close
    // must fail rather than use up the holder's count, and a second attempt must fail in the same
    // way.
    EXPECT_EQ(-2, idle.Close());
    EXPECT_EQ(-2, idle.Close());

    EXPECT_EQ(1, mMachine.UserClients());
    unsigned int value = 0;
    EXPECT_EQ(2, ReadRegister(holder, kPlainRegister, value));
    EXPECT_EQ(kPlainRegister + 0x100u, value);
    EXPECT_EQ(2, holder.Close());
    EXPECT_EQ(0, mMachine.UserClients());
}

TEST_F(VLK4LocalIOTest, EveryOpenHoldsACount)
{
    DeviceInformationType info = mMachine.FirstDevice();

    VLK4LocalIO twice;
    twice.Initialize(info);
    ASSERT_EQ(2, twice.Open());
    // Opening again adds to the count without making another user client, so the count is now two.
    ASSERT_EQ(2, twice.Open());
    EXPECT_EQ(1, mMachine.UserClients());

    EXPECT_EQ(2, twice.Close());
    // The transport reports itself closed after the first of its two closes, although one count
    // remains and the client is still there. IsOpen therefore doesn't tell whether further closes
    // are due.
    EXPECT_FALSE(twice.IsOpen());
    EXPECT_EQ(1, mMachine.UserClients());
    EXPECT_EQ(2, twice.Close());
    EXPECT_EQ(0, mMachine.UserClients());
    EXPECT_EQ(-2, twice.Close());

    // Destroying a transport gives back every count it holds.
    {
        VLK4LocalIO doomed;
        doomed.Initialize(info);
        ASSERT_EQ(2, doomed.Open());
        ASSERT_EQ(2, doomed.Open());
        EXPECT_EQ(1, mMachine.UserClients());
    }
    EXPECT_EQ(0, mMachine.UserClients());

    // So does initialising it anew.
    VLK4LocalIO reused;
    reused.Initialize(info);
    ASSERT_EQ(2, reused.Open());
    ASSERT_EQ(2, reused.Open());
    reused.Initialize(info);
    EXPECT_FALSE(reused.IsOpen());
    EXPECT_EQ(0, mMachine.UserClients());
}

TEST_F(VLK4LocalIOTest, AClosedTransportSendsNothing)
{
    DeviceInformationType info = mMachine.FirstDevice();
    mMachine.Device().Registers().Poke(kPlainRegister, 0x5EED);

    VLK4LocalIO transport;
    // The message is built by hand so that its header can be inspected. The status of -1 is a
    // marker: if it is still there after a send, no reply was written.
    _VLK4RegisterIOMessage message = {};
    message.header.type = VLK4_MessageType_RegisterIO;
    message.header.version = 1;
    message.header.size = sizeof(message);
    message.header.status = -1;
    message.registerNumber = kPlainRegister;
    EXPECT_EQ(-2, transport.SendVLK4Message(&message.header));
    transport.Initialize(info);
    EXPECT_EQ(-2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(-1, message.header.status);
    ASSERT_EQ(2, transport.Open());
    // A null message on an open transport has its own code, distinct from the -2 of a closed one.
    EXPECT_EQ(-6, transport.SendVLK4Message(nullptr));
    EXPECT_EQ(2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(2, message.header.status);
    EXPECT_EQ(0x5EEDu, message.value);
    transport.Close();
    // The successful send left 2 and 0x5EED behind. Both are reset, or the checks below couldn't
    // show that the refused send wrote nothing.
    message.header.status = -1;
    message.value = 0;
    EXPECT_EQ(-2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(-1, message.header.status);
    EXPECT_EQ(0u, message.value);
}

TEST_F(VLK4LocalIOTest, PlatformFailuresBecomeMinusTwo)
{
    DeviceInformationType info = mMachine.FirstDevice();
    mMachine.Device().Registers().Poke(kPlainRegister, 7);

    // A device that is powered down answers no call.
    VLK4LocalIO transport;
    transport.Initialize(info);
    ASSERT_EQ(2, transport.Open());
    ASSERT_TRUE(mMachine.Machine().PowerDown(0));
    // A marker that must survive, since a failed read may not write to the caller's variable.
    unsigned int value = 0xAAAA;
    EXPECT_EQ(-2, ReadRegister(transport, kPlainRegister, value));
    EXPECT_EQ(0xAAAAu, value);
    ASSERT_TRUE(mMachine.Machine().PowerUp(0));
    // The same connection works again after power returns, with no new Open.
    EXPECT_EQ(2, ReadRegister(transport, kPlainRegister, value));
    EXPECT_EQ(7u, value);
    transport.Close();

    // A service handle that the platform does not know.
    DeviceInformationType stale = info;
    stale.service = 0x7FFF0003;
    VLK4LocalIO orphan;
    orphan.Initialize(stale);
    EXPECT_EQ(-2, orphan.Open());

    // A device that left the bus can no longer be opened.
    mMachine.Machine().Unplug(0);
    VLK4LocalIO gone;
    // The information was taken before the device was unplugged, so its service handle now names a
    // device that has gone.
    gone.Initialize(info);
    EXPECT_EQ(-2, gone.Open());
    EXPECT_FALSE(gone.IsOpen());
}

TEST_F(VLK4LocalIOTest, AMessageTravelsWholeAndItsReplyComesBackInPlace)
{
    DeviceInformationType info = mMachine.FirstDevice();
    mMachine.Device().Registers().Poke(kPlainRegister + 0x42, 0x142);

    VLK4LocalIO transport;
    transport.Initialize(info);
    ASSERT_EQ(2, transport.Open());
    _VLK4RegisterIOMessage message = {};
    message.header.type = VLK4_MessageType_RegisterIO;
    message.header.version = 1;
    message.header.size = sizeof(message);
    message.header.status = -1;
    // An arbitrary marker in a field the driver should pass over, checked again in the reply.
    message.header.reserved = 0x1234;
    message.registerNumber = kPlainRegister + 0x42;
    message.shift = 0;
    ASSERT_EQ(2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(2, message.header.status);
    EXPECT_EQ(0x142u, message.value);
    // The driver stamped the caller's task into both owner words, and left the rest as sent.
    EXPECT_EQ(reinterpret_cast<uint64_t>(IORegistry::ProcessTask()), message.header.owner1);
    EXPECT_EQ(reinterpret_cast<uint64_t>(IORegistry::ProcessTask()), message.header.owner2);
    EXPECT_EQ(0x1234u, message.header.reserved);
    // Plain numbers instead of the constant and sizeof, so a change to the message type's value or
    // the structure's size fails here.
    EXPECT_EQ(5u, message.header.type);
    EXPECT_EQ(96u, message.header.size);
    EXPECT_EQ(kPlainRegister + 0x42u, message.registerNumber);
    transport.Close();
}

TEST_F(VLK4LocalIOTest, SeveralThreadsSendOnOneSharedConnection)
{
    DeviceInformationType info = mMachine.FirstDevice();
    // 0x440 on is the Pemto's sensor receiver: each thread reads 16 plain registers of its own, four times.
    FillRegisters(kPlainRegister, 4 * 16);
    VLK4LocalIO first;
    VLK4LocalIO second;
    first.Initialize(info);
    second.Initialize(info);
    ASSERT_EQ(2, first.Open());
    ASSERT_EQ(2, second.Open());

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (unsigned int t = 0; t < 4; t++)
    {
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // by reference, which holds because the threads are joined before those locals end.
        threads.emplace_back(
            [&, t]
            {
                // Threads 0 and 2 use the first transport, 1 and 3 the second, so there is
                // contention both within a transport and between the two.
                VLK4LocalIO& transport = (t % 2 == 0) ? first : second;
                for (unsigned int i = 0; i < 64; i++)
                {
                    // For thread 3 at step 17 this is 0x400 + 48 + 1 = 0x431, which must read
                    // 0x531. As no two threads share a register, a reply delivered to the wrong
                    // thread shows up as a wrong value.
                    const unsigned int reg = kPlainRegister + t * 16 + i % 16;
                    unsigned int value = 0;
                    if (ReadRegister(transport, reg, value) != 2 || value != reg + 0x100)
                    {
                        // Failures are counted here and asserted once, after the joins.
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
    EXPECT_EQ(1, mMachine.UserClients());
    first.Close();
    second.Close();
}

// Reaches the name buffer that the transport's reports print.
class VLK4LocalIOInside : public VLK4LocalIO
{
public:
    const char* Name() const { return mDeviceName; }
    // This gives the capacity only while the name is an array; with a pointer it would give the
    // pointer's size.
    size_t Capacity() const { return sizeof(mDeviceName); }
};

TEST_F(VLK4LocalIOTest, TheNameBufferAlwaysKeepsItsTerminator)
{
    DeviceInformationType info;
    VLK4LocalIOInside transport;
    // The lengths below are chosen around this size: 63 characters and the terminator fill it
    // exactly, and 64 is the first length to be cut.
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
