// I2C access on the whole local road: the register messages go through the driver to a simulated board,
// where the FPGA's I2C master stands at a register pair with a chip on its bus. The register cache under
// test records every access as the I2C object made it (register, value, mask, shift) before passing it on.

#include "vlk4/device/VLK4I2cIo.h"

#include "platform/sim/peers/SimI2cChipPeer.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"
#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace
{

// A register pair clear of every block the Pemto's table places.
constexpr unsigned int kControl = 0x1E00;
constexpr unsigned int kData = kControl + 1;
// The device address as blocks give it; its low seven bits are the chip's bus address.
constexpr unsigned char kDevice = 0x98;
constexpr uint8_t kBusAddress = 0x18;

struct Access
{
    bool write;
    unsigned int reg;
    unsigned int value;
    unsigned int mask;
    unsigned int shift;

    bool operator==(const Access&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Access& access)
{
    return out << (access.write ? "write " : "read ") << std::hex << access.reg << " value " << access.value
               << " mask " << access.mask << " shift " << std::dec << access.shift;
}

Access Write(unsigned int reg, unsigned int value, unsigned int mask)
{
    return {true, reg, value, mask, 0};
}

constexpr unsigned int kWriteBusyMask = 0x100000;
constexpr unsigned int kBusBusyMask = 0x400000;
const Access kWriteWait = {false, kControl, 0, kWriteBusyMask, 20};
const Access kBusWait = {false, kControl, 0, kBusBusyMask, 22};

class RecordingCache : public VLK4RegisterCache
{
public:
    EKVStatus RegisterWrite(unsigned int reg, unsigned int value, unsigned int mask,
                            unsigned int shift) override
    {
        accesses.push_back({true, reg, value, mask, shift});
        return VLK4RegisterCache::RegisterWrite(reg, value, mask, shift);
    }

    EKVStatus RegisterRead(unsigned int reg, unsigned int* value, unsigned int mask,
                           unsigned int shift) override
    {
        // The value read is not part of the record: the busy polls read 0 or 1.
        accesses.push_back({false, reg, 0, mask, shift});
        return VLK4RegisterCache::RegisterRead(reg, value, mask, shift);
    }

    std::vector<Access> Writes() const
    {
        std::vector<Access> writes;
        std::copy_if(accesses.begin(), accesses.end(), std::back_inserter(writes),
                     [](const Access& access) { return access.write; });
        return writes;
    }

    size_t Count(const Access& access) const { return std::count(accesses.begin(), accesses.end(), access); }

    std::vector<Access> accesses;
};

class VLK4I2cIoRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(2, mTransport.Initialize(mMachine.FirstDevice()));
        ASSERT_EQ(2, mTransport.Open());
        ASSERT_EQ(2, mCache.Initialize(&mTransport));
        mMaster = SimI2cMasterPeer::Install(mMachine.Device().Registers(), kControl);
        mMaster->Attach(kBusAddress, mChip);
        ASSERT_EQ(2, mI2c.Initialize(&mCache, kControl, kDevice));
    }

    void TearDown() override { mTransport.Close(); }

    VLK4SimulatedMachine mMachine{"Pemto"};
    VLK4LocalIO mTransport;
    RecordingCache mCache;
    std::shared_ptr<SimI2cMasterPeer> mMaster;
    std::shared_ptr<SimI2cChipPeer> mChip = std::make_shared<SimI2cChipPeer>();
    VLK4I2cIo mI2c;
};

TEST_F(VLK4I2cIoRoadTest, RegisterWriteSetsUpWritesTheByteAndLeavesTheMasterIdle)
{
    EXPECT_EQ(2, mI2c.RegisterWrite(0x12, 0xAB));
    const std::vector<Access> expected = {
        kWriteWait,
        Write(kControl, 0x19800, 0x1FFFF),
        kBusWait,
        Write(kControl, 0x19812, 0x1FFFF),
        Write(kData, 0xAB, 0xFF),
        kWriteWait,
        Write(kControl, 0x9800, 0x1FFFF),
    };
    EXPECT_EQ(expected, mCache.accesses);
    EXPECT_EQ(0xAB, mChip->Peek(0x12));
    EXPECT_EQ(1u, mChip->Writes());
    EXPECT_EQ(0u, mMaster->Resets());
    // The driver merged each word into the control register under its mask.
    EXPECT_EQ(0x9800u, mMachine.Device().Registers().Read(kControl));
}

TEST_F(VLK4I2cIoRoadTest, StartSetsUpAndGoesIdleWithoutWriting)
{
    EXPECT_EQ(2, mI2c.Start());
    const std::vector<Access> expected = {
        kWriteWait, Write(kControl, 0x19800, 0x1FFFF), kBusWait, kWriteWait, Write(kControl, 0x9800, 0x1FFFF),
    };
    EXPECT_EQ(expected, mCache.accesses);
    EXPECT_EQ(0u, mChip->Writes());
}

TEST_F(VLK4I2cIoRoadTest, AMultiWriteOfThreeItemsLandsThreeBytesAndEndsWithTheIdleWord)
{
    VLK4_I2cIoRegisterLoadItem items[] = {{0x01, 0x11, 0}, {0x07, 0x22, 0}, {0x30, 0x33, 1}, {0x40, 0x44, 1}};
    EXPECT_EQ(2, mI2c.MultiRegisterWrite(items));
    const std::vector<Access> expected = {
        Write(kControl, 0x19800, 0x1FFFF), Write(kControl, 0x19801, 0x1FFFF),
        Write(kData, 0x11, 0xFF),          Write(kControl, 0x19807, 0x1FFFF),
        Write(kData, 0x22, 0xFF),          Write(kControl, 0x19830, 0x1FFFF),
        Write(kData, 0x33, 0xFF),          Write(kControl, 0x98FF, 0x1FFFF),
    };
    EXPECT_EQ(expected, mCache.Writes());
    // One poll of the write-busy bit per byte besides the set-up's.
    EXPECT_EQ(4u, mCache.Count(kWriteWait));
    EXPECT_EQ(0x11, mChip->Peek(0x01));
    EXPECT_EQ(0x22, mChip->Peek(0x07));
    EXPECT_EQ(0x33, mChip->Peek(0x30));
    EXPECT_EQ(0, mChip->Peek(0x40));
    EXPECT_EQ(3u, mChip->Writes());
    EXPECT_EQ(1u, mChip->RunsEnded());
}

TEST_F(VLK4I2cIoRoadTest, ARunEndsAtItsTwoHundredAndFiftySixthItem)
{
    std::vector<VLK4_I2cIoRegisterLoadItem> items(256);
    for (unsigned i = 0; i < items.size(); i++)
    {
        items[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0};
    }
    items[255].last = 1;
    EXPECT_EQ(2, mI2c.MultiRegisterWrite(items.data()));
    EXPECT_EQ(256u, mChip->Writes());
    EXPECT_EQ(0x00, mChip->Peek(255));
    EXPECT_EQ(1u, mChip->RunsEnded());
}

TEST_F(VLK4I2cIoRoadTest, ARunWithoutALastItemStopsAfter256ItemsWithTheIdleWordAndMinus11)
{
    // Exactly 256 items on the heap: reading a 257th would be caught as an overflow.
    std::vector<VLK4_I2cIoRegisterLoadItem> items(256);
    for (unsigned i = 0; i < items.size(); i++)
    {
        items[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ 0x5A), 0};
    }
    EXPECT_EQ(-11, mI2c.MultiRegisterWrite(items.data()));
    EXPECT_EQ(256u, mChip->Writes());
    for (unsigned i = 0; i < 256; i++)
    {
        ASSERT_EQ(i ^ 0x5A, mChip->Peek(static_cast<uint8_t>(i))) << i;
    }
    EXPECT_EQ(Write(kControl, 0x98FF, 0x1FFFF), mCache.Writes().back());
    EXPECT_EQ(1u, mChip->RunsEnded());
}

TEST_F(VLK4I2cIoRoadTest, AMultiWriteWithoutItemsWritesNothing)
{
    EXPECT_EQ(-6, mI2c.MultiRegisterWrite(nullptr));
    EXPECT_TRUE(mCache.accesses.empty());
}

TEST_F(VLK4I2cIoRoadTest, RegisterReadTakesTheChipsByteFromBits8To15)
{
    ASSERT_EQ(2, mI2c.RegisterWrite(0x20, 0xC3));
    mChip->Poke(0x34, 0x5C);
    mCache.accesses.clear();
    unsigned char value = 0;
    EXPECT_EQ(2, mI2c.RegisterRead(0x34, value));
    EXPECT_EQ(0x5C, value);
    // The byte last written still sits in bits 0-7 of the data word.
    EXPECT_EQ(0x5CC3u, mMachine.Device().Registers().Read(kData));
    const std::vector<Access> expected = {
        Write(kControl, 0x9834, 0x1FFFF),
        {false, kData, 0, 0xFF00, 8},
    };
    EXPECT_EQ(expected, mCache.accesses);
}

TEST_F(VLK4I2cIoRoadTest, TheMastersOwnWordsCarryOnlyTheLowSevenBitsOfTheAddress)
{
    EXPECT_EQ(2, mI2c.Reset());
    EXPECT_EQ(2, mI2c.EnableReadCycle());
    EXPECT_EQ(2, mI2c.DisableReadCycle());
    const std::vector<Access> expected = {
        Write(kControl, 0x11800, 0x17FFF),   Write(kControl, 0x1010000, 0x1017FFF),
        Write(kControl, 0x10000, 0x1017FFF), Write(kControl, 0x18FF, 0x17FFF),
        Write(kControl, 0x118FF, 0x17FFF),
    };
    EXPECT_EQ(expected, mCache.Writes());
    EXPECT_EQ(1u, mMaster->Resets());
    // The reset waits on the bus, on the write (twice) and on the bus again.
    EXPECT_EQ(2u, mCache.Count(kBusWait));
    EXPECT_EQ(2u, mCache.Count(kWriteWait));
}

TEST_F(VLK4I2cIoRoadTest, BusyBitsArePolledUntilTheyClear)
{
    // Counted in reads of the control register, the driver's read-modify-writes included: the set-up word
    // starts a run that keeps the bus busy for three reads, the byte keeps the write busy for two.
    mMaster->SetBusBusyReads(3);
    mMaster->SetWriteBusyReads(2);
    EXPECT_EQ(2, mI2c.RegisterWrite(0x05, 0x66));
    EXPECT_EQ(4u, mCache.Count(kBusWait));
    EXPECT_EQ(1u + 3u, mCache.Count(kWriteWait));
    EXPECT_EQ(0u, mMaster->Resets());
    EXPECT_EQ(0x66, mChip->Peek(0x05));
}

TEST_F(VLK4I2cIoRoadTest, AStuckWriteBusyResetsTheMasterOnceInTheSetUpAndFailsTheFinalWait)
{
    mMaster->SetWriteBusyStuck(true);
    EXPECT_EQ(-2, mI2c.RegisterWrite(0x12, 0xAB));
    EXPECT_EQ(1u, mMaster->Resets());
    // Five polls in the set-up, five after each reset word, five after the byte.
    EXPECT_EQ(20u, mCache.Count(kWriteWait));
    // The final wait failed: no idle word follows the byte.
    EXPECT_EQ(Write(kData, 0xAB, 0xFF), mCache.Writes().back());
}

TEST_F(VLK4I2cIoRoadTest, AStuckBusFailsAfter300Polls)
{
    mMaster->SetBusBusyStuck(true);
    EXPECT_EQ(-2, mI2c.WaitForI2cNotBusy());
    EXPECT_EQ(300u, mCache.Count(kBusWait));
    EXPECT_EQ(300u, mMaster->ControlReads());

    // In a set-up the master is reset, whose last wait on the bus fails too.
    mCache.accesses.clear();
    EXPECT_EQ(-2, mI2c.Start());
    EXPECT_EQ(1u, mMaster->Resets());
    EXPECT_EQ(900u, mCache.Count(kBusWait));
}

TEST_F(VLK4I2cIoRoadTest, ASevenBitAddressLeavesBit15ToTheBlock)
{
    // A clock block keeps its bank select in bit 15 of the control word: transfers to a 7-bit address
    // write around it.
    mMachine.Device().Registers().Write(kControl, 0x8000);
    ASSERT_EQ(2, mI2c.Initialize(&mCache, kControl, 0x70));
    EXPECT_EQ(2, mI2c.RegisterWrite(0x12, 0xAB));
    unsigned char value = 0;
    EXPECT_EQ(2, mI2c.RegisterRead(0x34, value));
    const std::vector<Access> expected = {
        Write(kControl, 0x17000, 0x17FFF), Write(kControl, 0x17012, 0x17FFF), Write(kData, 0xAB, 0xFF),
        Write(kControl, 0x7000, 0x17FFF),  Write(kControl, 0x7034, 0x17FFF),
    };
    EXPECT_EQ(expected, mCache.Writes());
    EXPECT_EQ(0xF034u, mMachine.Device().Registers().Read(kControl) & 0xFFFF);
}

TEST(VLK4I2cIoTest, ANullCacheIsRefusedAndNothingIsStored)
{
    VLK4I2cIo unset;
    EXPECT_EQ(-6, unset.Initialize(nullptr, kControl, kDevice));
    EXPECT_EQ(-6, unset.RegisterWrite(1, 2));

    // A refused cache leaves the register pair and the address of the earlier one.
    RecordingCache cache;
    VLK4I2cIo i2c;
    ASSERT_EQ(2, i2c.Initialize(&cache, kControl, kDevice));
    EXPECT_EQ(-6, i2c.Initialize(nullptr, 0x40, 0x42));
    unsigned char value = 0;
    // The cache has no transport, so the read cycle's word fails; it went to the earlier pair and address.
    EXPECT_GE(0, i2c.RegisterRead(0x34, value));
    ASSERT_EQ(1u, cache.accesses.size());
    EXPECT_EQ(Write(kControl, 0x9834, 0x1FFFF), cache.accesses[0]);
}

} // namespace
