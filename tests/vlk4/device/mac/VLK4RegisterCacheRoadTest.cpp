// The register cache on the whole local road: batches of cached registers go to a simulated device's
// registers in one register-cache message.

#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4RegisterSync.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

constexpr unsigned int kFirst = 0x400;
constexpr unsigned int kSecond = 0x401;
constexpr unsigned int kRead = 0x402;

// The local transport, counting the register-cache messages.
class CountingLocalIO : public VLK4LocalIO
{
public:
    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override
    {
        if (message->type == VLK4_MessageType_RegisterCache)
        {
            batches++;
        }
        return VLK4LocalIO::SendVLK4Message(message);
    }

    std::atomic<int> batches{0};
};

TEST(VLK4RegisterCacheRoadTest, CachedWritesReachTheDeviceOnCommitAndUpdatesReadItBack)
{
    VLK4SimulatedMachine machine("Pemto");
    CountingLocalIO transport;
    ASSERT_EQ(2, transport.Initialize(machine.FirstDevice()));
    ASSERT_EQ(2, transport.Open());
    SimRegisterSpace& registers = machine.Device().Registers();
    registers.Poke(kFirst, 0xFFFF0000);
    registers.Poke(kRead, 5);
    {
        VLK4RegisterCache cache;
        ASSERT_EQ(2, cache.Initialize(&transport));
        ASSERT_EQ(2, cache.CacheWriteEnable(true));
        ASSERT_EQ(2, cache.CacheWriteEnable(kFirst, true));
        ASSERT_EQ(2, cache.CacheWriteEnable(kSecond, true));
        ASSERT_EQ(2, cache.CacheReadEnable(true));
        ASSERT_EQ(2, cache.CacheReadEnable(kRead, true));

        // Writes wait in the cache: a field of one register and the whole of another.
        EXPECT_EQ(2, cache.RegisterWrite(kFirst, 0xAB, 0x0000FF00, 0xFFFFFFFF));
        EXPECT_EQ(2, cache.RegisterWrite(kSecond, 0x12345678, 0xFFFFFFFF, 0));
        EXPECT_EQ(0xFFFF0000u, registers.Peek(kFirst));
        EXPECT_EQ(0u, registers.Peek(kSecond));

        EXPECT_EQ(2, cache.CacheCommit(VLK4_RegisterSync_Immediate));
        EXPECT_EQ(1, transport.batches.load());
        // The driver merged the field with the register's other bits.
        EXPECT_EQ(0xFFFFAB00u, registers.Peek(kFirst));
        EXPECT_EQ(0x12345678u, registers.Peek(kSecond));

        // A cached read is taken once; the device's later change shows after an update.
        unsigned int value = 0;
        EXPECT_EQ(2, cache.RegisterRead(kRead, &value, 0xFFFFFFFF, 0));
        EXPECT_EQ(5u, value);
        registers.Poke(kRead, 6);
        EXPECT_EQ(2, cache.RegisterRead(kRead, &value, 0xFFFFFFFF, 0));
        EXPECT_EQ(5u, value);
        EXPECT_EQ(2, cache.CacheUpdate(VLK4_RegisterSync_Immediate));
        EXPECT_EQ(2, transport.batches.load());
        EXPECT_EQ(2, cache.RegisterRead(kRead, &value, 0x0000000E, 0xFFFFFFFF));
        EXPECT_EQ(3u, value);
    }
    transport.Close();
}

} // namespace
