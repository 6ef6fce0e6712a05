/*
 * Runs the register block over a scripted transport: a test installs a reply, calls the block,
 * then examines the messages that were sent. The fixture initializes the shared device control
 * first, and a block must be initialized with that control before it reads, writes or builds its
 * index. Building the index asks for map 0, 1, 2 and so on until a reply has a status other than
 * 2, and keeps a record for each map answered. Single reads and writes take another path, through
 * a cache that belongs to the block and not to the device.
 */
#include "vlk4/widgets/VLK4RegisterIO.h"
#include "tests/vlk4/device/VLK4CapturingIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A flags value of 1 makes a map hardware registers and 2 makes it virtual ones.
struct Map
{
    uint64_t first;
    uint64_t count;
    uint64_t flags;
};

class VLK4RegisterIOTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(2, mControl.Initialize(&mTransport, "Pemto", 1)); }

    // The driver's register maps: information messages for an index past them get the end status.
    void Maps(std::vector<Map> maps, int64_t end)
    {
        // The lambda holds copies of the list and the end status, since it runs after this
        // function has returned.
        mTransport.reply = [maps, end](unsigned char* message)
        {
            uint64_t index = 0;
            // The message is a plain byte buffer, so the index is copied out instead of being read
            // through a cast pointer.
            std::memcpy(&index, message + 72, sizeof(index));
            if (index < maps.size())
            {
                VLK4CapturingIO::Put(message, 56, maps[index].flags);
                VLK4CapturingIO::Put(message, 64, 0);
                VLK4CapturingIO::Put(message, 80, maps[index].count);
                VLK4CapturingIO::Put(message, 88, maps[index].first);
                VLK4CapturingIO::Put(message, 16, 2);
            }
            else
            {
                // A negative status keeps its bits in the cast: -4 is stored as 0xFFFFFFFFFFFFFFFC
                // and reads as -4 again when taken as signed.
                VLK4CapturingIO::Put(message, 16, static_cast<uint64_t>(end));
            }
        };
    }

    VLK4CapturingIO mTransport;
    VLK4DeviceControl mControl;
};

TEST_F(VLK4RegisterIOTest, TheIndexHasOneRecordPerRegisterMapAndEndsWithTheDriversRefusal)
{
    VLK4RegisterIO block;
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    Maps({{0, 1024, 1}, {134217728, 4096, 2}}, -4);
    // The refusal that stops the walk is also its result, although both maps were recorded. Two
    // maps therefore take three messages, the last one for index 2.
    EXPECT_EQ(-4, block.BuildRegisterIndex());
    ASSERT_EQ(3u, mTransport.sent.size());
    for (uint64_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(VLK4_MessageType_RegisterInfo, VLK4CapturingIO::Get(mTransport.sent[i], 0));
        EXPECT_EQ(i, VLK4CapturingIO::Get(mTransport.sent[i], 72));
    }

    ASSERT_EQ(2u, block.GetRegisters().size());
    const VLK4RegisterInfo& hardware = block.GetRegister(0);
    // The name gives the first and last register, so the end is offset plus count minus 1: 0 +
    // 1024 - 1 = 1023, and for the second map 134217728 + 4096 - 1 = 134221823.
    EXPECT_EQ("reg0:1023", hardware.GetRegisterName());
    EXPECT_EQ("Register range offset 0  size 1024", hardware.GetRegisterDescription());
    EXPECT_EQ(0u, hardware.GetRegisterOffset());
    EXPECT_EQ(1024u, hardware.GetRegisterRange());
    EXPECT_TRUE(hardware.IsRegisterHardware());
    EXPECT_FALSE(hardware.IsRegisterVirtual());
    EXPECT_FALSE(hardware.IsRegisterReadOnly());
    EXPECT_FALSE(hardware.IsRegisterWriteOnly());
    const VLK4RegisterInfo& driverHeld = block.GetRegister(1);
    EXPECT_EQ("reg134217728:134221823", driverHeld.GetRegisterName());
    EXPECT_EQ("Register range offset 134217728  size 4096", driverHeld.GetRegisterDescription());
    EXPECT_FALSE(driverHeld.IsRegisterHardware());
    EXPECT_TRUE(driverHeld.IsRegisterVirtual());
}

TEST_F(VLK4RegisterIOTest, HowTheWalkEnds)
{
    struct Case
    {
        const char* what;
        size_t maps;
        int64_t end;
        EKVStatus result;
    };
    // A refusal of -4 counts as success when no map came before it, and a positive end status is
    // turned into 2. Zero and negative statuses after a map are returned unchanged.
    const Case cases[] = {
        {"no map at all", 0, -4, 2},
        {"a failure after the first map", 1, -9, -9},
        {"a result above 0 other than 2", 1, 1, 2},
        {"the end status 0", 2, 0, 0},
    };
    for (const Case& c : cases)
    {
        VLK4RegisterIO block;
        ASSERT_EQ(2, block.Initialize(&mControl, 0));
        // The maps in a case are identical, and two of them must still give two records, so equal
        // ranges are not merged.
        std::vector<Map> maps(c.maps, Map{0x400, 16, 1});
        Maps(maps, c.end);
        EXPECT_EQ(c.result, block.BuildRegisterIndex()) << c.what;
        EXPECT_EQ(c.maps, block.GetRegisters().size()) << c.what;
    }
}

TEST_F(VLK4RegisterIOTest, RegisterAccessGoesThroughTheBlocksOwnCache)
{
    VLK4RegisterIO block;
    unsigned int value = 0;
    EXPECT_EQ(-2, block.RegisterRead(0x10, &value, 0, 0));
    EXPECT_EQ(-2, block.RegisterWrite(0x10, 1, 0, 0));
    ASSERT_EQ(2, block.Initialize(&mControl, 0));

    // The device's shared cache caching reads does not serve the block's reads.
    ASSERT_EQ(2, mControl.GetRegisterCache()->CacheReadEnable(true));
    mTransport.reply = [](unsigned char* message)
    {
        VLK4CapturingIO::Put(message, 16, 2);
        VLK4CapturingIO::Put(message, 72, 0x5);
    };
    // A shift of 0xFFFFFFFF asks for the shift to be worked out from the mask. The lowest set bit
    // of 0x0000FF00 is bit 8, so 8 is what goes out.
    EXPECT_EQ(2, block.RegisterRead(0x10, &value, 0x0000FF00, 0xFFFFFFFF));
    EXPECT_EQ(2, block.RegisterRead(0x10, &value, 0x0000FF00, 0xFFFFFFFF));
    EXPECT_EQ(0x5u, value);
    // Two messages for two equal reads show that the second was not answered from a cache.
    ASSERT_EQ(2u, mTransport.sent.size());
    EXPECT_EQ(0x0000FF00u, VLK4CapturingIO::Get(mTransport.sent[0], 80) & 0xFFFFFFFF);
    EXPECT_EQ(8u, VLK4CapturingIO::Get(mTransport.sent[0], 88) & 0xFFFFFFFF);
    // The shared cache, for comparison, serves its second read itself.
    mTransport.sent.clear();
    EXPECT_EQ(2, mControl.GetRegisterCache()->RegisterRead(0x10, &value, 0x0000FF00, 0xFFFFFFFF));
    EXPECT_EQ(2, mControl.GetRegisterCache()->RegisterRead(0x10, &value, 0x0000FF00, 0xFFFFFFFF));
    ASSERT_EQ(1u, mTransport.sent.size());
    mTransport.sent.clear();

    EXPECT_EQ(2, block.RegisterWrite(0x11, 0xAB, 0, 0));
    ASSERT_EQ(1u, mTransport.sent.size());
    EXPECT_EQ(1u, VLK4CapturingIO::Get(mTransport.sent[0], 56));
    EXPECT_EQ(0x11u, VLK4CapturingIO::Get(mTransport.sent[0], 64) & 0xFFFFFFFF);
    EXPECT_EQ(0xABu, VLK4CapturingIO::Get(mTransport.sent[0], 72) & 0xFFFFFFFF);
    // The write passed a mask of 0, which goes out as all ones and so covers the whole register.
    EXPECT_EQ(0xFFFFFFFFu, VLK4CapturingIO::Get(mTransport.sent[0], 80) & 0xFFFFFFFF);
}

TEST_F(VLK4RegisterIOTest, ABlockWithoutAControlIsNotInitialized)
{
    VLK4RegisterIO block;
    // A refused Initialize leaves the block as if it had never been called: later calls return -2
    // before they reach the transport.
    EXPECT_EQ(-6, block.Initialize(nullptr, 0));
    unsigned int value = 0;
    EXPECT_EQ(-2, block.RegisterRead(0x10, &value, 0, 0));
    EXPECT_EQ(-2, block.BuildRegisterIndex());
    EXPECT_TRUE(mTransport.sent.empty());
}

} // namespace
