/*
 * Drives the register cache's reads, writes, commits, updates and batches through the driver's
 * core and checks the returned status, the messages sent and the record or register left behind.
 * The fixture ties one cache to one transport with both caching switches off, so a test turns on
 * what it needs first. With caching on, a read fills a record that later reads are served from,
 * and a write stays pending in its record until a commit. With caching off, an access goes
 * straight out as one register message. A status of 2 is success and the negative ones are
 * failures.
 */
#include "vlk4/device/VLK4RegisterCache.h"

#include "tests/vlk4/device/VLK4DriverCoreIO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

// The register cache against the driver's own core: every message goes through the driver's
// dispatcher, register-I/O module and register maps, which hold plain memory.

namespace
{

// Mask of the whole register. The cache also puts it in place of a mask of 0.
constexpr unsigned int cAll = 0xFFFFFFFFu;
// Passed as a shift, it asks the cache to take the shift from the lowest set bit of the mask: mask
// 0xF0 gives 4. With a mask of 0 the shift becomes 0.
constexpr unsigned int cDerived = 0xFFFFFFFFu;
// Flags of a record nobody has changed. Bit 0x10 lets reads of the register be cached and bit 0x20
// its writes; turning one off for a register leaves the other. The tests add 0x01 for a valid read
// value and 0x02 for a pending write.
constexpr uint64_t cNewRecord = 0x30;
// First number of the registers that the driver holds itself; tests add a small offset to it.
constexpr uint32_t cVirtual = VLK4DriverCoreIO::cVirtualRegisterBase;
// A register that no register map of the driver holds.
constexpr uint32_t cUnmapped = 0x8000;

// A cache whose records the test may look at.
class InspectableCache : public VLK4RegisterCache
{
public:
    // Records in use, while the capacity is the number of slots allocated: with 257 registers the
    // two are 257 and 512.
    uint32_t Count() const { return mCacheCount; }
    uint32_t Capacity() const { return mCacheSize; }
    const _VLK4RegisterCacheData* Records() const { return mpCacheData; }
    // The record of the register, or null; looks without creating one.
    const _VLK4RegisterCacheData* Peek(unsigned int reg) const
    {
        // The index gives a position in the record array rather than an address, so it stays right
        // when the array moves to grow.
        const auto found = mRegisterIndex.find(reg);
        return found == mRegisterIndex.end() ? nullptr : &mpCacheData[found->second];
    }
    // Uses the cache's own lookup, which makes the record if the register has none, so a test can
    // set flags before the first access. The reference points into the array and must not be kept
    // across a call that may add a record.
    _VLK4RegisterCacheData& Record(unsigned int reg) { return *CacheFindRegisterData(reg); }
};

// Gives a test its own transport and cache, so neither records nor sent messages carry over from
// one test to the next.
class VLK4RegisterCacheTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on an
    // initialised cache.
    void SetUp() override { ASSERT_EQ(mCache.Initialize(&mIO), 2); }

    // Reads the message at that position in sending order as a register message. The caller must
    // know its kind; batch messages are read with the function below.
    _VLK4RegisterIOMessage SentIO(size_t index) const { return mIO.Sent<_VLK4RegisterIOMessage>(index); }
    _VLK4RegisterCacheMessage SentBatch(size_t index) const
    {
        return mIO.Sent<_VLK4RegisterCacheMessage>(index);
    }

    // Declared before the cache, so it is destroyed after it and the cache's transport outlives
    // the cache.
    VLK4DriverCoreIO mIO;
    InspectableCache mCache;
};

TEST_F(VLK4RegisterCacheTest, InitializeNeedsATransportAndLeavesBothCachesOff)
{
    VLK4RegisterCache cache;
    // A separate cache is used here, since the fixture's own has already been initialised with a
    // transport.
    EXPECT_EQ(cache.Initialize(nullptr), -2);
    EXPECT_FALSE(mCache.IsCacheReadEnabled());
    EXPECT_FALSE(mCache.IsCacheWriteEnabled());
    // No array is allocated until some register needs a record.
    EXPECT_EQ(mCache.Count(), 0u);
    EXPECT_EQ(mCache.Capacity(), 0u);
}

// Plain TEST rather than the fixture, whose SetUp would initialise the cache.
TEST(VLK4RegisterCacheNoTransportTest, AccessBeforeInitializeFails)
{
    VLK4RegisterCache cache;
    unsigned int value = 0;
    EXPECT_EQ(cache.RegisterRead(1, &value, 0, cDerived), -107);
    EXPECT_EQ(cache.RegisterWrite(1, 1, 0, cDerived), -107);
}

// The mask and shift the caller passes, those that must reach the driver, and the value that must
// come back from a register holding 0xCAFEF00D.
struct ReadCase
{
    unsigned int mask;
    unsigned int shift;
    unsigned int sentMask;
    unsigned int sentShift;
    unsigned int value;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case by its
// mask and shift instead of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << std::hex << "mask " << c.mask << " shift " << c.shift;
}

class VLK4RegisterCacheReadTest : public VLK4RegisterCacheTest, public ::testing::WithParamInterface<ReadCase>
{
};

// Uncached: one register message with the mask and shift made explicit; the driver does the rest.
TEST_P(VLK4RegisterCacheReadTest, UncachedReadSendsOneMessageWithExplicitMaskAndShift)
{
    const ReadCase& c = GetParam();
    mIO.DeviceRegister(12) = 0xCAFEF00D;
    // Differs from the result of every case, so a read that stored nothing would show.
    unsigned int value = 0x5555;
    ASSERT_EQ(mCache.RegisterRead(12, &value, c.mask, c.shift), 2);
    EXPECT_EQ(value, c.value);
    ASSERT_EQ(mIO.SentCount(), 1u);
    const _VLK4RegisterIOMessage sent = SentIO(0);
    EXPECT_EQ(sent.header.type, VLK4_MessageType_RegisterIO);
    // Flags of 0 mark a read; the write test expects 1.
    EXPECT_EQ(sent.header.flags, 0u);
    EXPECT_EQ(sent.registerNumber, 12u);
    EXPECT_EQ(sent.mask, c.sentMask);
    EXPECT_EQ(sent.shift, c.sentShift);
    // With caching off, the access does not even create a record.
    EXPECT_EQ(mCache.Count(), 0u);
}

// With mask 0xFF000000 the derived shift is 24 and 0xCAFEF00D gives 0xCA. The same mask with an
// explicit shift of 16 gives 0xCA00, so a given shift is kept even when it does not match the
// mask's lowest bit.
INSTANTIATE_TEST_SUITE_P(MaskAndShift, VLK4RegisterCacheReadTest,
                         ::testing::Values(ReadCase{0, cDerived, cAll, 0, 0xCAFEF00D},
                                           ReadCase{cAll, 0, cAll, 0, 0xCAFEF00D},
                                           ReadCase{0x00F0, cDerived, 0x00F0, 4, 0x0},
                                           ReadCase{0x0F00, cDerived, 0x0F00, 8, 0x0},
                                           ReadCase{0xFF000000, cDerived, 0xFF000000, 24, 0xCA},
                                           ReadCase{0xFF000000, 16, 0xFF000000, 16, 0xCA00},
                                           ReadCase{0x000F0000, 0, 0x000F0000, 0, 0x000E0000},
                                           ReadCase{0x80000000, cDerived, 0x80000000, 31, 1}));

// The register ends up as its old bits outside the mask plus the shifted value inside it: after =
// (before & ~mask) | ((value << shift) & mask).
struct WriteCase
{
    unsigned int before;
    unsigned int value;
    unsigned int mask;
    unsigned int shift;
    unsigned int sentMask;
    unsigned int sentShift;
    unsigned int after;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << std::hex << "value " << c.value << " mask " << c.mask << " shift " << c.shift;
}

class VLK4RegisterCacheWriteTest : public VLK4RegisterCacheTest,
                                   public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(VLK4RegisterCacheWriteTest, UncachedWriteSendsOneMessageAndReachesTheRegister)
{
    const WriteCase& c = GetParam();
    // A known start value makes it visible that bits outside the mask survive.
    mIO.DeviceRegister(40) = c.before;
    ASSERT_EQ(mCache.RegisterWrite(40, c.value, c.mask, c.shift), 2);
    EXPECT_EQ(mIO.DeviceRegister(40), c.after);
    ASSERT_EQ(mIO.SentCount(), 1u);
    const _VLK4RegisterIOMessage sent = SentIO(0);
    EXPECT_EQ(sent.header.flags, 1u);
    EXPECT_EQ(sent.registerNumber, 40u);
    // The value is sent as the caller gave it; shifting and masking are left to the driver.
    EXPECT_EQ(sent.value, c.value);
    EXPECT_EQ(sent.mask, c.sentMask);
    EXPECT_EQ(sent.shift, c.sentShift);
    EXPECT_EQ(mCache.Count(), 0u);
}

// Third case: 0x9 shifted by the derived 4 is 0x90, which replaces the 7 in 0x12345678 and gives
// 0x12345698. Fifth case: 0xFFFF shifted by 16 spills over the mask 0x00FF0000, and the spilled
// bits are dropped, giving 0x12FF5678.
INSTANTIATE_TEST_SUITE_P(
    MaskAndShift, VLK4RegisterCacheWriteTest,
    ::testing::Values(WriteCase{0x12345678, 0xCAFEF00D, 0, cDerived, cAll, 0, 0xCAFEF00D},
                      WriteCase{0x12345678, 0xCAFEF00D, cAll, 0, cAll, 0, 0xCAFEF00D},
                      WriteCase{0x12345678, 0x9, 0x000000F0, cDerived, 0x000000F0, 4, 0x12345698},
                      WriteCase{0x12345678, 0x90, 0x000000F0, 0, 0x000000F0, 0, 0x12345698},
                      WriteCase{0x12345678, 0xFFFF, 0x00FF0000, cDerived, 0x00FF0000, 16, 0x12FF5678},
                      WriteCase{0x00000000, 1, 0x80000000, cDerived, 0x80000000, 31, 0x80000000}));

TEST_F(VLK4RegisterCacheTest, VirtualRegistersHeldByTheDriverReadBackWhatWasWritten)
{
    // The derived shift is 8, so 0xA5 is stored as 0xA500, and the read below shifts it back down
    // to 0xA5.
    ASSERT_EQ(mCache.RegisterWrite(cVirtual + 3, 0xA5, 0xFF00, cDerived), 2);
    EXPECT_EQ(mIO.VirtualRegister(cVirtual + 3), 0xA500u);
    unsigned int value = 0;
    ASSERT_EQ(mCache.RegisterRead(cVirtual + 3, &value, 0xFF00, cDerived), 2);
    EXPECT_EQ(value, 0xA5u);
}

TEST_F(VLK4RegisterCacheTest, DriverAndTransportFailuresComeBackUnchanged)
{
    unsigned int value = 0;
    EXPECT_EQ(mCache.RegisterRead(cUnmapped, &value, 0, cDerived), -2);
    EXPECT_EQ(mCache.RegisterWrite(cUnmapped, 1, 0, cDerived), -2);

    // In state 3 the driver refuses register access with -9, whatever the register.
    ASSERT_EQ(mIO.SetHardwareState(3), 2);
    EXPECT_EQ(mCache.RegisterRead(12, &value, 0, cDerived), -9);
    EXPECT_EQ(mCache.RegisterWrite(12, 1, 0, cDerived), -9);
    // Back to the working state, so that the next failure can only come from the transport.
    ASSERT_EQ(mIO.SetHardwareState(2), 2);

    mIO.transportResult = -5;
    EXPECT_EQ(mCache.RegisterRead(12, &value, 0, cDerived), -5);
    EXPECT_EQ(mCache.RegisterWrite(12, 1, 0, cDerived), -5);
    // None of the refused writes reached the register.
    EXPECT_EQ(mIO.DeviceRegister(12), 0u);
}

TEST_F(VLK4RegisterCacheTest, AutoMaskShiftMakesMaskAndShiftExplicit)
{
    // The mask and shift passed in, and what they must be afterwards.
    struct Case
    {
        unsigned int mask;
        unsigned int shift;
        unsigned int outMask;
        unsigned int outShift;
    };
    // A mask of 0 becomes the whole word even when a shift is given, and a given shift is left
    // alone. A mask with gaps counts from its lowest bit: 0x00010100 gives 8.
    const Case cases[] = {{0, cDerived, cAll, 0},
                          {0, 5, cAll, 5},
                          {0xF0, cDerived, 0xF0, 4},
                          {0xF0, 3, 0xF0, 3},
                          {0x80000000, cDerived, 0x80000000, 31},
                          {0x00010100, cDerived, 0x00010100, 8}};
    for (const Case& c : cases)
    {
        // The function changes its arguments in place, so it gets copies of the constant case.
        unsigned int mask = c.mask;
        unsigned int shift = c.shift;
        mCache.AutoMaskShift(mask, shift);
        EXPECT_EQ(mask, c.outMask);
        EXPECT_EQ(shift, c.outShift);
    }
}

// Read caching.

TEST_F(VLK4RegisterCacheTest, CachedReadsReadTheRegisterOnceAndApplyMaskAndShift)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    EXPECT_TRUE(mCache.IsCacheReadEnabled());
    mIO.DeviceRegister(7) = 0x12345678;

    unsigned int value = 0;
    ASSERT_EQ(mCache.RegisterRead(7, &value, 0x0000FF00, cDerived), 2);
    // 0x12345678 & 0xFF00 is 0x5600, and the derived shift of 8 makes it 0x56.
    EXPECT_EQ(value, 0x56u);
    ASSERT_EQ(mIO.SentCount(), 1u);
    // The whole register goes into the record.
    EXPECT_EQ(SentIO(0).mask, cAll);
    EXPECT_EQ(SentIO(0).shift, 0u);
    const _VLK4RegisterCacheData* record = mCache.Peek(7);
    ASSERT_NE(record, nullptr);
    // Bit 0x01 says that the read value is valid; without it the next read goes to the device.
    EXPECT_EQ(record->flags, cNewRecord | 0x01);
    EXPECT_EQ(record->readValue, 0x12345678u);

    // The device changes behind the cache's back: the cache still answers from the record.
    mIO.DeviceRegister(7) = 0;
    ASSERT_EQ(mCache.RegisterRead(7, &value, 0xF0000000, 24), 2);
    // The mask leaves 0x10000000, and the explicit shift of 24, not the derived 28, makes it 0x10.
    EXPECT_EQ(value, 0x10u);
    ASSERT_EQ(mCache.RegisterRead(7, &value, 0, cDerived), 2);
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_EQ(mIO.SentCount(), 1u);
}

TEST_F(VLK4RegisterCacheTest, WriteBetweenCachedReadsMakesTheNextReadGoToTheDevice)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    mIO.DeviceRegister(7) = 0x11;
    unsigned int value = 0;
    ASSERT_EQ(mCache.RegisterRead(7, &value, 0, cDerived), 2);

    // Write caching is off, so this goes out at once and turns 0x11 into 0x311, although the
    // register has a record from the read.
    ASSERT_EQ(mCache.RegisterWrite(7, 0x3, 0x0F00, cDerived), 2);
    EXPECT_EQ(mIO.DeviceRegister(7), 0x311u);
    const _VLK4RegisterCacheData* record = mCache.Peek(7);
    ASSERT_NE(record, nullptr);
    // The write drops the read value instead of merging the new bits into it, so a stale value
    // cannot be served.
    EXPECT_EQ(record->flags, cNewRecord);
    EXPECT_EQ(record->readValue, 0u);
    ASSERT_EQ(mIO.SentCount(), 2u);

    ASSERT_EQ(mCache.RegisterRead(7, &value, 0, cDerived), 2);
    EXPECT_EQ(value, 0x311u);
    // One read, one write and one more read.
    EXPECT_EQ(mIO.SentCount(), 3u);
}

TEST_F(VLK4RegisterCacheTest, CachedReadWithoutAPlaceForTheValueStillFillsTheRecord)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    mIO.DeviceRegister(9) = 0x99;
    // The missing pointer is reported only after the device was read. The value is kept, so -6
    // does not mean that nothing was sent.
    EXPECT_EQ(mCache.RegisterRead(9, nullptr, 0, cDerived), -6);
    const _VLK4RegisterCacheData* record = mCache.Peek(9);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->flags & 0x01, 0x01u);
    EXPECT_EQ(record->readValue, 0x99u);
}

TEST_F(VLK4RegisterCacheTest, FailedCachedReadLeavesTheRecordInvalid)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    unsigned int value = 0x77;
    EXPECT_EQ(mCache.RegisterRead(cUnmapped, &value, 0, cDerived), -2);
    // The caller's variable is left untouched on failure.
    EXPECT_EQ(value, 0x77u);
    const _VLK4RegisterCacheData* record = mCache.Peek(cUnmapped);
    // The record is made before the read goes out, so it exists even though the read failed; only
    // its valid bit stays clear.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->flags & 0x01, 0u);
    // And the next read tries again.
    EXPECT_EQ(mCache.RegisterRead(cUnmapped, &value, 0, cDerived), -2);
    EXPECT_EQ(mIO.SentCount(), 2u);
}

TEST_F(VLK4RegisterCacheTest, RegisterWithReadCachingOffIsReadEveryTime)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    // Asking about one register looks at that record's own flag, not at the switch for the whole
    // cache, and creates the record if there is none. Other tests use this to add a record without
    // any access.
    EXPECT_TRUE(mCache.IsCacheReadEnabled(5));
    ASSERT_EQ(mCache.CacheReadEnable(5, false), 2);
    EXPECT_FALSE(mCache.IsCacheReadEnabled(5));
    // Only the read bit 0x10 was cleared; writes of this register may still be cached.
    EXPECT_EQ(mCache.Peek(5)->flags, 0x20u);

    unsigned int value = 0;
    mIO.DeviceRegister(5) = 0xF0;
    ASSERT_EQ(mCache.RegisterRead(5, &value, 0xF0, cDerived), 2);
    EXPECT_EQ(value, 0xFu);
    mIO.DeviceRegister(5) = 0xA0;
    ASSERT_EQ(mCache.RegisterRead(5, &value, 0xF0, cDerived), 2);
    EXPECT_EQ(value, 0xAu);
    EXPECT_EQ(mIO.SentCount(), 2u);
    // No record is to be filled, so the caller's mask goes out instead of the whole-word mask of a
    // cached read.
    EXPECT_EQ(SentIO(1).mask, 0xF0u);
    EXPECT_EQ(SentIO(1).shift, 4u);

    ASSERT_EQ(mCache.CacheReadEnable(5, true), 2);
    EXPECT_TRUE(mCache.IsCacheReadEnabled(5));
}

// Write caching.

TEST_F(VLK4RegisterCacheTest, CachedWritesMergeIntoOnePendingValueAndCommitAsOneWrite)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    EXPECT_TRUE(mCache.IsCacheWriteEnabled());
    // The upper bits are set so that the commit can be seen to leave them alone.
    mIO.DeviceRegister(20) = 0xFFFF0000;

    ASSERT_EQ(mCache.RegisterWrite(20, 1, 0x10, cDerived), 2);
    ASSERT_EQ(mCache.RegisterWrite(20, 3, 0x3, 0), 2);
    EXPECT_EQ(mIO.SentCount(), 0u);
    EXPECT_EQ(mIO.DeviceRegister(20), 0xFFFF0000u);
    const _VLK4RegisterCacheData* record = mCache.Peek(20);
    ASSERT_NE(record, nullptr);
    // The first write puts 1 at bit 4, giving 0x10, and the second adds 0x3. The mask collects the
    // bits written so far, which tells the commit what to touch.
    EXPECT_EQ(record->writeValue, 0x13u);
    EXPECT_EQ(record->writeMask, 0x13u);
    EXPECT_EQ(record->flags, cNewRecord | 0x02);

    // Given a register number, the commit sends one ordinary register message; given a sync value,
    // it sends a batch.
    ASSERT_EQ(mCache.CacheCommit(20u), 2);
    ASSERT_EQ(mIO.SentCount(), 1u);
    const _VLK4RegisterIOMessage sent = SentIO(0);
    EXPECT_EQ(sent.header.flags, 1u);
    EXPECT_EQ(sent.value, 0x13u);
    EXPECT_EQ(sent.mask, 0x13u);
    // The pending value already has its bits in place, so it must not be shifted again.
    EXPECT_EQ(sent.shift, 0u);
    EXPECT_EQ(mIO.DeviceRegister(20), 0xFFFF0013u);

    record = mCache.Peek(20);
    // A successful commit clears the pending bit, the value and the mask together, so a second
    // commit would have nothing to send.
    EXPECT_EQ(record->flags, cNewRecord);
    EXPECT_EQ(record->writeValue, 0u);
    EXPECT_EQ(record->writeMask, 0u);
}

TEST_F(VLK4RegisterCacheTest, LaterCachedWriteReplacesTheBitsItCovers)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    ASSERT_EQ(mCache.RegisterWrite(21, 0xF, 0xF0, cDerived), 2);
    ASSERT_EQ(mCache.RegisterWrite(21, 0x5, 0x3C, 2), 2);
    const _VLK4RegisterCacheData* record = mCache.Peek(21);
    // The first write leaves 0xF0. The second puts 0x5 << 2 = 0x14 under mask 0x3C, so (0xF0 &
    // ~0x3C) | 0x14 = 0xD4, and the masks join to 0xF0 | 0x3C = 0xFC.
    EXPECT_EQ(record->writeValue, 0xD4u);
    EXPECT_EQ(record->writeMask, 0xFCu);

    // A whole word takes the value as it is, shift or not.
    ASSERT_EQ(mCache.RegisterWrite(21, 0xABCD, cAll, 8), 2);
    record = mCache.Peek(21);
    EXPECT_EQ(record->writeValue, 0xABCDu);
    EXPECT_EQ(record->writeMask, cAll);
    EXPECT_EQ(mIO.SentCount(), 0u);
}

TEST_F(VLK4RegisterCacheTest, RegisterWithWriteCachingOffIsWrittenAtOnce)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    // The register's own flag overrides the switch for the whole cache, which stays on.
    ASSERT_EQ(mCache.CacheWriteEnable(22, false), 2);
    EXPECT_FALSE(mCache.IsCacheWriteEnabled(22));
    ASSERT_EQ(mCache.RegisterWrite(22, 0x6, 0xF, cDerived), 2);
    EXPECT_EQ(mIO.DeviceRegister(22), 0x6u);
    EXPECT_EQ(mIO.SentCount(), 1u);
    EXPECT_EQ(mCache.Peek(22)->flags, 0x10u);
    // Nothing is pending there, so there is nothing to commit.
    EXPECT_EQ(mCache.CacheCommit(22u), 2);
    EXPECT_EQ(mIO.SentCount(), 1u);
}

TEST_F(VLK4RegisterCacheTest, CommitWithoutPendingBitsSendsNothing)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    EXPECT_EQ(mCache.CacheCommit(30u), 2);
    EXPECT_EQ(mIO.SentCount(), 0u);
    // The commit still made a record for the register.
    EXPECT_EQ(mCache.Peek(30)->flags, cNewRecord);
}

TEST_F(VLK4RegisterCacheTest, CommitWhileWriteCachingIsOffSendsNothingAndKeepsThePendingBits)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    ASSERT_EQ(mCache.RegisterWrite(31, 1, 1, 0), 2);
    // Turning the switch off does not send what is pending. Code that needs those writes on the
    // device must commit them first.
    ASSERT_EQ(mCache.CacheWriteEnable(false), 2);
    // Returns success although the write is still waiting, so the status alone does not prove that
    // it reached the device.
    EXPECT_EQ(mCache.CacheCommit(31u), 2);
    EXPECT_EQ(mIO.SentCount(), 0u);
    EXPECT_EQ(mCache.Peek(31)->flags & 0x02, 0x02u);
}

TEST_F(VLK4RegisterCacheTest, ReadOnlyRecordRefusesTheCommitAndKeepsItsBits)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    mCache.Record(32).flags |= VLK4RegisterCache::cReadOnly;
    // A read-only record still accepts the cached write; only the commit refuses it, with -14.
    ASSERT_EQ(mCache.RegisterWrite(32, 0x5, 0xF, 0), 2);
    EXPECT_EQ(mCache.CacheCommit(32u), -14);
    EXPECT_EQ(mIO.SentCount(), 0u);
    EXPECT_EQ(mIO.DeviceRegister(32), 0u);
    const _VLK4RegisterCacheData* record = mCache.Peek(32);
    EXPECT_EQ(record->flags & 0x02, 0x02u);
    EXPECT_EQ(record->writeValue, 0x5u);
}

TEST_F(VLK4RegisterCacheTest, WriteOnlyRecordCommitsAWholeWordWithTheOtherBitsClear)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    mCache.Record(33).flags |= VLK4RegisterCache::cWriteOnly;
    // With these bits set, a masked write would leave 0xFFFFFFAF. The whole-word write leaves
    // 0xA0, so the two can be told apart.
    mIO.DeviceRegister(33) = 0xFFFFFFFF;
    ASSERT_EQ(mCache.RegisterWrite(33, 0xA, 0xF0, cDerived), 2);
    ASSERT_EQ(mCache.CacheCommit(33u), 2);
    ASSERT_EQ(mIO.SentCount(), 1u);
    EXPECT_EQ(SentIO(0).value, 0xA0u);
    EXPECT_EQ(SentIO(0).mask, cAll);
    EXPECT_EQ(SentIO(0).shift, 0u);
    EXPECT_EQ(mIO.DeviceRegister(33), 0xA0u);
    // The commit clears the pending bit only; the write-only mark stays for later commits.
    EXPECT_EQ(mCache.Peek(33)->flags, cNewRecord | VLK4RegisterCache::cWriteOnly);
}

TEST_F(VLK4RegisterCacheTest, FailedCommitKeepsTheWritePending)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    ASSERT_EQ(mCache.RegisterWrite(cUnmapped, 0x5, 0xF, 0), 2);
    // The driver refuses the register, and the record keeps its value, mask and pending bit, so
    // the commit can be tried again.
    EXPECT_EQ(mCache.CacheCommit(cUnmapped), -2);
    const _VLK4RegisterCacheData* record = mCache.Peek(cUnmapped);
    EXPECT_EQ(record->flags & 0x02, 0x02u);
    EXPECT_EQ(record->writeValue, 0x5u);
    EXPECT_EQ(record->writeMask, 0xFu);

    // The same must hold when the message fails in the transport, before the driver acts on it.
    mIO.transportResult = -5;
    ASSERT_EQ(mCache.RegisterWrite(34, 0x1, 0x1, 0), 2);
    EXPECT_EQ(mCache.CacheCommit(34u), -5);
    EXPECT_EQ(mCache.Peek(34)->flags & 0x02, 0x02u);
}

// Single-register update.

TEST_F(VLK4RegisterCacheTest, UpdateReadsTheWholeRegisterIntoItsRecord)
{
    // With read caching off, an update succeeds without doing anything.
    EXPECT_EQ(mCache.CacheUpdate(40u), 2);
    EXPECT_EQ(mIO.SentCount(), 0u);

    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    mIO.DeviceRegister(40) = 0x4040;
    EXPECT_EQ(mCache.CacheUpdate(40u), 2);
    ASSERT_EQ(mIO.SentCount(), 1u);
    EXPECT_EQ(SentIO(0).mask, cAll);
    EXPECT_EQ(mCache.Peek(40)->readValue, 0x4040u);
    EXPECT_EQ(mCache.Peek(40)->flags, cNewRecord | 0x01);

    // Reads are now served from the record.
    unsigned int value = 0;
    mIO.DeviceRegister(40) = 0;
    ASSERT_EQ(mCache.RegisterRead(40, &value, 0xFF00, cDerived), 2);
    EXPECT_EQ(value, 0x40u);
    EXPECT_EQ(mIO.SentCount(), 1u);
}

TEST_F(VLK4RegisterCacheTest, UpdateSkipsRegistersWithoutReadCachingAndRefusesWriteOnlyOnes)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    ASSERT_EQ(mCache.CacheReadEnable(41, false), 2);
    EXPECT_EQ(mCache.CacheUpdate(41u), 2);
    mCache.Record(42).flags |= VLK4RegisterCache::cWriteOnly;
    // Refused with -15 before a message is sent, whereas the register with read caching off was
    // skipped with success.
    EXPECT_EQ(mCache.CacheUpdate(42u), -15);
    EXPECT_EQ(mIO.SentCount(), 0u);
    EXPECT_EQ(mCache.Peek(41)->flags & 0x01, 0u);
    EXPECT_EQ(mCache.Peek(42)->flags & 0x01, 0u);
}

TEST_F(VLK4RegisterCacheTest, FailedUpdateLeavesTheReadValueInvalid)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    EXPECT_EQ(mCache.CacheUpdate(cUnmapped), -2);
    // The record now exists but is not valid, so it cannot answer a read.
    EXPECT_EQ(mCache.Peek(cUnmapped)->flags & 0x01, 0u);
}

// Batches: one register-cache message that the driver executes over every record.

TEST_F(VLK4RegisterCacheTest, BatchCommitWritesEveryPendingRecordAsTheFlagsSay)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    // Distinct start values show for each register whether it was merged, overwritten or left
    // alone.
    mIO.DeviceRegister(50) = 0xFFFF0000;
    mIO.DeviceRegister(51) = 0x11111111;
    mIO.DeviceRegister(52) = 0x22222222;
    mIO.DeviceRegister(53) = 0x33333333;
    mIO.VirtualRegister(cVirtual + 1) = 0x0000FFFF;

    ASSERT_EQ(mCache.RegisterWrite(50, 0x5, 0xF, cDerived), 2);
    ASSERT_EQ(mCache.RegisterWrite(51, 0xDEADBEEF, cAll, 0), 2);
    mCache.Record(52).flags |= VLK4RegisterCache::cReadOnly;
    ASSERT_EQ(mCache.RegisterWrite(52, 0x7, 0xF, cDerived), 2);
    mCache.Record(53).flags |= VLK4RegisterCache::cWriteOnly;
    // Write-only, so the whole word is written: 0x7 << 4 gives 0x70 and nothing of 0x33333333
    // remains.
    ASSERT_EQ(mCache.RegisterWrite(53, 0x7, 0xF0, cDerived), 2);
    // A driver-held register goes through the same batch: 0xAB << 16 over 0x0000FFFF gives
    // 0x00ABFFFF.
    ASSERT_EQ(mCache.RegisterWrite(cVirtual + 1, 0xAB, 0xFF0000, cDerived), 2);
    // A record that takes part in no write.
    EXPECT_TRUE(mCache.IsCacheWriteEnabled(54u));
    mIO.DeviceRegister(54) = 0x54;
    EXPECT_EQ(mIO.SentCount(), 0u);

    ASSERT_EQ(mCache.CacheCommit(VLK4_RegisterSync_Frame), 2);
    ASSERT_EQ(mIO.SentCount(), 1u);
    const _VLK4RegisterCacheMessage batch = SentBatch(0);
    EXPECT_EQ(batch.header.type, VLK4_MessageType_RegisterCache);
    // Bit 2 asks for a commit and bit 1 for an update; a combined batch carries 3.
    EXPECT_EQ(batch.header.flags, 2u);
    // The message carries the address of the cache's own array, not a copy, which is how results
    // come back. The array must therefore not move while the driver works on it.
    EXPECT_EQ(batch.recordsAddress, reinterpret_cast<uint64_t>(mCache.Records()));
    // The driver steps through the array by this size, so a change to the record's layout affects
    // both sides.
    EXPECT_EQ(batch.recordSize, 24u);
    // Records with nothing to write are counted too: the batch passes the whole array and the
    // flags decide what happens to each record.
    EXPECT_EQ(batch.recordCount, 6u);

    EXPECT_EQ(mIO.DeviceRegister(50), 0xFFFF0005u);
    EXPECT_EQ(mIO.DeviceRegister(51), 0xDEADBEEFu);
    // The batch passes over a read-only record and still succeeds, while a commit of that single
    // register returns -14.
    EXPECT_EQ(mIO.DeviceRegister(52), 0x22222222u);
    EXPECT_EQ(mIO.DeviceRegister(53), 0x70u);
    EXPECT_EQ(mIO.VirtualRegister(cVirtual + 1), 0x00ABFFFFu);
    EXPECT_EQ(mIO.DeviceRegister(54), 0x54u);

    // The driver cleared the committed records in place; the read-only one still waits.
    EXPECT_EQ(mCache.Peek(50)->flags, cNewRecord);
    EXPECT_EQ(mCache.Peek(50)->writeMask, 0u);
    EXPECT_EQ(mCache.Peek(51)->flags, cNewRecord);
    EXPECT_EQ(mCache.Peek(52)->flags, cNewRecord | VLK4RegisterCache::cReadOnly | 0x02);
    EXPECT_EQ(mCache.Peek(52)->writeValue, 0x7u);
    EXPECT_EQ(mCache.Peek(53)->flags, cNewRecord | VLK4RegisterCache::cWriteOnly);
    EXPECT_EQ(mCache.Peek(cVirtual + 1)->flags, cNewRecord);
}

TEST_F(VLK4RegisterCacheTest, BatchUpdateReadsEveryReadCachedRecord)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    mIO.DeviceRegister(60) = 0x60;
    mIO.DeviceRegister(61) = 0x61;
    mIO.DeviceRegister(62) = 0x62;
    mIO.VirtualRegister(cVirtual + 2) = 0x6363;
    EXPECT_TRUE(mCache.IsCacheReadEnabled(60u));
    ASSERT_EQ(mCache.CacheReadEnable(61, false), 2);
    // The batch skips this record without failing, unlike an update of the single register, which
    // returns -15.
    mCache.Record(62).flags |= VLK4RegisterCache::cWriteOnly;
    EXPECT_TRUE(mCache.IsCacheReadEnabled(cVirtual + 2));

    ASSERT_EQ(mCache.CacheUpdate(VLK4_RegisterSync_Immediate), 2);
    ASSERT_EQ(mIO.SentCount(), 1u);
    EXPECT_EQ(SentBatch(0).header.flags, 1u);
    // The skipped registers 61 and 62 are in the array as well.
    EXPECT_EQ(SentBatch(0).recordCount, 4u);

    EXPECT_EQ(mCache.Peek(60)->flags, cNewRecord | 0x01);
    EXPECT_EQ(mCache.Peek(60)->readValue, 0x60u);
    EXPECT_EQ(mCache.Peek(61)->flags & 0x01, 0u);
    EXPECT_EQ(mCache.Peek(62)->flags & 0x01, 0u);
    EXPECT_EQ(mCache.Peek(cVirtual + 2)->readValue, 0x6363u);

    // Served from the records that the driver filled.
    unsigned int value = 0;
    ASSERT_EQ(mCache.RegisterRead(cVirtual + 2, &value, 0xFF00, cDerived), 2);
    EXPECT_EQ(value, 0x63u);
    EXPECT_EQ(mIO.SentCount(), 1u);
}

TEST_F(VLK4RegisterCacheTest, BatchCommitAndUpdateCommitsFirstThenReadsBack)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    mIO.DeviceRegister(70) = 0xF000;
    ASSERT_EQ(mCache.RegisterWrite(70, 0x3, 0xF, 0), 2);

    ASSERT_EQ(mCache.CacheCommitUpdate(VLK4_RegisterSync_Field), 2);
    ASSERT_EQ(mIO.SentCount(), 1u);
    EXPECT_EQ(SentBatch(0).header.flags, 3u);
    EXPECT_EQ(mIO.DeviceRegister(70), 0xF003u);
    EXPECT_EQ(mCache.Peek(70)->flags, cNewRecord | 0x01);
    // The order shows here: had the read come before the commit, this would be 0xF000.
    EXPECT_EQ(mCache.Peek(70)->readValue, 0xF003u);
}

TEST_F(VLK4RegisterCacheTest, BatchCommitAndUpdateCarriesOnlyTheSwitchesThatAreOn)
{
    // Adds one record, so that the batches have something to carry.
    EXPECT_TRUE(mCache.IsCacheReadEnabled(71u));
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    ASSERT_EQ(mCache.CacheCommitUpdate(VLK4_RegisterSync_None), 2);
    ASSERT_EQ(mCache.CacheWriteEnable(false), 2);
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    ASSERT_EQ(mCache.CacheCommitUpdate(VLK4_RegisterSync_None), 2);
    ASSERT_EQ(mIO.SentCount(), 2u);
    // Only write caching was on for the first call, so the update half was left out; the second
    // call is the reverse.
    EXPECT_EQ(SentBatch(0).header.flags, 2u);
    EXPECT_EQ(SentBatch(1).header.flags, 1u);
}

TEST_F(VLK4RegisterCacheTest, BatchesWithTheirSwitchOffSendNothingWhateverTheSync)
{
    // With a record present, an empty cache cannot be the reason that nothing is sent.
    EXPECT_TRUE(mCache.IsCacheReadEnabled(80u));
    for (uint32_t sync = 0; sync <= 4; ++sync)
    {
        const auto mode = static_cast<VLK4RegisterSync>(sync);
        EXPECT_EQ(mCache.CacheUpdate(mode), 2);
        EXPECT_EQ(mCache.CacheCommit(mode), 2);
        EXPECT_EQ(mCache.CacheCommitUpdate(mode), 2);
    }
    EXPECT_EQ(mIO.SentCount(), 0u);
}

TEST_F(VLK4RegisterCacheTest, BatchFailureComesBackAsTheDriverGaveIt)
{
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    ASSERT_EQ(mCache.RegisterWrite(cUnmapped, 1, 1, 0), 2);
    // One register the driver does not know fails the call, and its write stays pending.
    EXPECT_EQ(mCache.CacheCommit(VLK4_RegisterSync_Frame), -2);
    EXPECT_EQ(mCache.Peek(cUnmapped)->flags & 0x02, 0x02u);

    mIO.transportResult = -5;
    EXPECT_EQ(mCache.CacheCommit(VLK4_RegisterSync_Frame), -5);
}

// Records.

TEST_F(VLK4RegisterCacheTest, TheRecordAfterTheFirst256GrowsTheArrayAndKeepsEveryRecord)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    // Registers are read in rising order, so slot n holds register n; the check after the growth
    // relies on that.
    for (uint32_t reg = 0; reg < 256; ++reg)
    {
        mIO.DeviceRegister(reg) = 0x1000 + reg;
        unsigned int value = 0;
        ASSERT_EQ(mCache.RegisterRead(reg, &value, 0, cDerived), 2);
    }
    EXPECT_EQ(mCache.Count(), 256u);
    EXPECT_EQ(mCache.Capacity(), 256u);
    // Kept only to compare addresses; it must not be read through once the array has grown.
    const _VLK4RegisterCacheData* before = mCache.Records();

    // The 257th register: asking about it is enough to add a record, which doubles the capacity to
    // 512.
    EXPECT_TRUE(mCache.IsCacheReadEnabled(cVirtual));
    EXPECT_EQ(mCache.Count(), 257u);
    EXPECT_EQ(mCache.Capacity(), 512u);
    EXPECT_NE(mCache.Records(), before);
    for (uint32_t reg = 0; reg < 256; ++reg)
    {
        const _VLK4RegisterCacheData& record = mCache.Records()[reg];
        ASSERT_EQ(record.registerNumber, reg);
        ASSERT_EQ(record.flags, cNewRecord | 0x01);
        ASSERT_EQ(record.readValue, 0x1000 + reg);
    }

    // Still served from the moved records.
    const size_t sent = mIO.SentCount();
    unsigned int value = 0;
    ASSERT_EQ(mCache.RegisterRead(200, &value, 0, cDerived), 2);
    EXPECT_EQ(value, 0x1000u + 200);
    EXPECT_EQ(mIO.SentCount(), sent);
}

TEST_F(VLK4RegisterCacheTest, InvalidateDropsReadValuesAndPendingWrites)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    mIO.DeviceRegister(90) = 0x90;
    mIO.DeviceRegister(91) = 0x91;
    unsigned int value = 0;
    ASSERT_EQ(mCache.RegisterRead(90, &value, 0, cDerived), 2);
    ASSERT_EQ(mCache.RegisterRead(91, &value, 0, cDerived), 2);
    ASSERT_EQ(mCache.RegisterWrite(90, 1, 1, 0), 2);
    ASSERT_EQ(mCache.RegisterWrite(91, 1, 1, 0), 2);

    EXPECT_EQ(mCache.CacheInvalidate(91u), 2);
    const _VLK4RegisterCacheData* kept = mCache.Peek(90);
    // Both bits are set: a cached write leaves the read value valid, unlike a write that goes
    // straight to the device.
    EXPECT_EQ(kept->flags, cNewRecord | 0x03);
    const _VLK4RegisterCacheData* dropped = mCache.Peek(91);
    EXPECT_EQ(dropped->flags, cNewRecord);
    EXPECT_EQ(dropped->readValue, 0u);
    EXPECT_EQ(dropped->writeValue, 0u);
    EXPECT_EQ(dropped->writeMask, 0u);

    // Without a register number it covers the whole cache. The records stay, with their caching
    // flags; only values and pending bits go.
    EXPECT_EQ(mCache.CacheInvalidate(), 2);
    EXPECT_EQ(mCache.Peek(90)->flags, cNewRecord);
    EXPECT_EQ(mCache.Peek(90)->readValue, 0u);
    // Nothing left to commit.
    const size_t sent = mIO.SentCount();
    EXPECT_EQ(mCache.CacheCommit(90u), 2);
    EXPECT_EQ(mIO.SentCount(), sent);
}

TEST_F(VLK4RegisterCacheTest, ReleaseEmptiesTheCacheAndTurnsBothSwitchesOff)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    ASSERT_EQ(mCache.CacheReadEnable(3, false), 2);
    ASSERT_EQ(mCache.RegisterWrite(4, 1, 1, 0), 2);

    EXPECT_EQ(mCache.CacheRelease(), 2);
    EXPECT_FALSE(mCache.IsCacheReadEnabled());
    EXPECT_FALSE(mCache.IsCacheWriteEnabled());
    EXPECT_EQ(mCache.Count(), 0u);
    EXPECT_EQ(mCache.Capacity(), 0u);
    EXPECT_EQ(mCache.Records(), nullptr);
    // A register asked about again gets a new record.
    EXPECT_TRUE(mCache.IsCacheReadEnabled(3u));
    // Register 3 had read caching turned off before the release. That setting went with its
    // record, so the new one has it on again.
    EXPECT_EQ(mCache.Count(), 1u);
}

TEST_F(VLK4RegisterCacheTest, InitializingAgainStartsWithAnEmptyCache)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    mIO.DeviceRegister(6) = 0x66;
    unsigned int value = 0;
    ASSERT_EQ(mCache.RegisterRead(6, &value, 0, cDerived), 2);

    VLK4DriverCoreIO other;
    // A different value from the first transport's 0x66 shows which one answered the read.
    other.DeviceRegister(6) = 0x77;
    ASSERT_EQ(mCache.Initialize(&other), 2);
    // Initialising also turns the switch off, so the read below goes out uncached.
    EXPECT_FALSE(mCache.IsCacheReadEnabled());
    EXPECT_EQ(mCache.Count(), 0u);
    EXPECT_EQ(mCache.Peek(6), nullptr);
    // The messages follow the new transport.
    ASSERT_EQ(mCache.RegisterRead(6, &value, 0, cDerived), 2);
    EXPECT_EQ(value, 0x77u);
    EXPECT_EQ(other.SentCount(), 1u);
}

TEST_F(VLK4RegisterCacheTest, ShiftsOf32OrMoreMoveEveryBitOut)
{
    ASSERT_EQ(mCache.CacheReadEnable(true), 2);
    ASSERT_EQ(mCache.CacheWriteEnable(true), 2);
    mIO.DeviceRegister(8) = 0xFFFFFFFF;
    unsigned int value = 0x55;
    // In C++ a shift by 32 or more on a 32-bit value is undefined, so the cache must handle it
    // itself; the result is 0.
    ASSERT_EQ(mCache.RegisterRead(8, &value, 0xF0, 32), 2);
    EXPECT_EQ(value, 0u);
    ASSERT_EQ(mCache.RegisterWrite(8, 0xF, 0xF0, 40), 2);
    EXPECT_EQ(mCache.Peek(8)->writeValue, 0u);
    // The mask is kept although the value is 0, so a commit would clear bits 4 to 7 rather than do
    // nothing.
    EXPECT_EQ(mCache.Peek(8)->writeMask, 0xF0u);
}

} // namespace
