/*
 * Drives register access through messages: a test fills one, sends it through the root, then
 * checks the status in the header, the reply fields and the arrays behind the maps. The fixture
 * brings the root up with a device window as map 0 and a memory block as map 1, so a write can be
 * confirmed by looking into the array. Single reads and writes cover masks, shifts and bounds, and
 * some tests change the hardware state or remove the device between messages. The cache tests hand
 * over records whose flags decide what is committed or read back, and the records are rewritten in
 * place.
 */
#include "ekvdriver/vlk4/driver/VLK4RegisterIO.h"

#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "platform/iokit/IORegistry.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr uint32_t kAll = 0xFFFFFFFFu;
// Given as a shift, this value asks for the shift to be taken from the lowest set bit of the mask.
// Its bits equal kAll, so only the argument position tells the two apart.
constexpr uint32_t kDerived = 0xFFFFFFFFu;
constexpr uint32_t kMemoryBase = 0x1000;

// A running device: root state 1, a device window at register 0 and a block of virtual registers at
// 0x1000 installed as the device personality would, hardware state 2. The device type is one that no
// personality of this driver serves, so that the module's maps are the test's alone.
class VLK4RegisterIOTest : public ::testing::Test
{
protected:
    // Adding the device window before the memory block gives them map indices 0 and 1, which later
    // tests rely on. Hardware state 2 is what lets the device window answer.
    void SetUp() override
    {
        mRoot = VLK4RootOpen();
        ASSERT_NE(mRoot, nullptr);
        ASSERT_EQ(VLK4RootSetDeviceInfo(mRoot, VLK4_DeviceType_Dravine, 1), 2);
        ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
        ASSERT_EQ(VLK4RootGetRegister(mRoot, &mRegister), 2);
        ASSERT_EQ(VLK4RegisterAddMap(mRegister, &mDeviceMap, mDevice.data(), mDevice.size(), 0,
                                     VLK4_RegisterMap_Device),
                  2);
        ASSERT_EQ(VLK4RegisterAddMap(mRegister, nullptr, mMemory.data(), mMemory.size(), kMemoryBase,
                                     VLK4_RegisterMap_Memory),
                  2);
        ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 2), 2);
    }

    // The states are left in the reverse order of SetUp. Results go unchecked: a test may have
    // stopped the hardware already, and a null mRoot after a failed open is answered with -6.
    void TearDown() override
    {
        VLK4RootSetHardwareState(mRoot, 3);
        VLK4RootSetRootState(mRoot, 2);
        VLK4RootClose(mRoot);
    }

    // The call returns 2 once the message was passed on, while the outcome lies in header.status.
    // Reading an unmapped register, for example, gives 2 from the call and -2 in the status.
    template <class Message> int64_t Send(Message& message)
    {
        EXPECT_EQ(VLK4RootSendMessage(mRoot, &message.header), 2);
        return message.header.status;
    }

    // The message holds only the address of the records, so they must stay alive and unmoved until
    // it has been sent. In the flags, 0x02 commits pending writes and 0x01 updates read values;
    // with both set the commit runs first.
    _VLK4RegisterCacheMessage CacheMessage(uint64_t flags, void* records, uint64_t count)
    {
        auto message = VLK4TestMessage<_VLK4RegisterCacheMessage>(VLK4_MessageType_RegisterCache);
        message.header.flags = flags;
        message.header.owner1 = reinterpret_cast<uint64_t>(IORegistry::ProcessTask());
        message.header.owner2 = reinterpret_cast<uint64_t>(IORegistry::ProcessTask());
        message.recordsAddress = reinterpret_cast<uint64_t>(records);
        message.recordSize = sizeof(_VLK4RegisterCacheData);
        message.recordCount = count;
        return message;
    }

    VLK4TestDriver mDriver;
    VLK4Root* mRoot = nullptr;
    VLK4Register* mRegister = nullptr;
    uint32_t mDeviceMap = 0;
    std::array<uint32_t, 64> mDevice{};
    std::array<uint32_t, 64> mMemory{};
};

struct WriteCase
{
    uint32_t before;
    uint32_t value;
    uint32_t mask;
    uint32_t shift;
    uint32_t after;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << std::hex << "before " << c.before << " value " << c.value << " mask " << c.mask << " shift "
         << c.shift;
}

class VLK4RegisterIOWriteTest : public VLK4RegisterIOTest, public ::testing::WithParamInterface<WriteCase>
{
};

// The register becomes (old AND NOT mask) OR ((value << shift) AND mask); a full mask writes whole.
TEST_P(VLK4RegisterIOWriteTest, WritesTheFieldAsTheMessageFormatSays)
{
    const WriteCase& c = GetParam();
    mDevice[9] = c.before;
    auto write = VLK4TestRegisterIO(1, 9, c.value, c.mask, c.shift);
    ASSERT_EQ(Send(write), 2);
    EXPECT_EQ(mDevice[9], c.after);
}

// In the third case mask 0xF0 yields a shift of 4, so 0x9 becomes 0x90 and joins 0x12345608 to
// give 0x12345698. With 0x00FF0000 the value 0xFFFF is shifted by 16 and the mask drops what lies
// above bit 23, leaving 0x12FF5678.
INSTANTIATE_TEST_SUITE_P(MaskAndShift, VLK4RegisterIOWriteTest,
                         ::testing::Values(WriteCase{0x12345678, 0xCAFEF00D, 0, kDerived, 0xCAFEF00D},
                                           WriteCase{0x12345678, 0xCAFEF00D, kAll, 0, 0xCAFEF00D},
                                           WriteCase{0x12345678, 0x9, 0x000000F0, kDerived, 0x12345698},
                                           WriteCase{0x12345678, 0x9, 0x000000F0, 4, 0x12345698},
                                           WriteCase{0x12345678, 0x90, 0x000000F0, 0, 0x12345698},
                                           WriteCase{0x12345678, 0xFFFF, 0x00FF0000, kDerived, 0x12FF5678},
                                           WriteCase{0x00000000, 1, 0x80000000, kDerived, 0x80000000}));

struct ReadCase
{
    uint32_t mask;
    uint32_t shift;
    uint64_t value;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << std::hex << "mask " << c.mask << " shift " << c.shift;
}

class VLK4RegisterIOReadTest : public VLK4RegisterIOTest, public ::testing::WithParamInterface<ReadCase>
{
};

// The value read is (register AND mask) >> shift, zero-extended into the 64-bit field.
TEST_P(VLK4RegisterIOReadTest, ReadsTheFieldAsTheMessageFormatSays)
{
    mDevice[12] = 0xA5C3F00F;
    // The upper half starts as all ones, so a reply that filled only the low 32 bits would show.
    auto read = VLK4TestRegisterIO(0, 12, 0xFFFFFFFF00000000ull, GetParam().mask, GetParam().shift);
    ASSERT_EQ(Send(read), 2);
    EXPECT_EQ(read.value, GetParam().value);
}

// The register masked with 0x00FF0000 is 0x00C30000, and a shift of 8 makes it 0xC300, so an
// explicit shift need not match the mask. The full mask ignores its shift of 4.
INSTANTIATE_TEST_SUITE_P(MaskAndShift, VLK4RegisterIOReadTest,
                         ::testing::Values(ReadCase{0, kDerived, 0xA5C3F00F}, ReadCase{kAll, 4, 0xA5C3F00F},
                                           ReadCase{0x00F0, kDerived, 0x0}, ReadCase{0x000F, kDerived, 0xF},
                                           ReadCase{0xFF000000, kDerived, 0xA5},
                                           ReadCase{0x00FF0000, 8, 0xC300}));

TEST_F(VLK4RegisterIOTest, OnlyFlagsOfExactlyOneWrite)
{
    mDevice[3] = 0x77;
    // Bit 0 is set here just as in a write, so testing that bit alone would store 0x55. The flags
    // as a whole must equal 1.
    auto notAWrite = VLK4TestRegisterIO(3, 3, 0x55, 0, kDerived);
    ASSERT_EQ(Send(notAWrite), 2);
    EXPECT_EQ(mDevice[3], 0x77u);
    EXPECT_EQ(notAWrite.value, 0x77u) << "flags 3 is a read";
}

TEST_F(VLK4RegisterIOTest, AWriteUsesTheLowHalfOfTheValue)
{
    auto write = VLK4TestRegisterIO(1, kMemoryBase + 2, 0xAAAAAAAA12345678ull, 0, kDerived);
    ASSERT_EQ(Send(write), 2);
    EXPECT_EQ(mMemory[2], 0x12345678u);
}

TEST_F(VLK4RegisterIOTest, ARegisterOutsideEveryMapFails)
{
    auto read = VLK4TestRegisterIO(0, 0x800, 0x1234, 0, kDerived);
    EXPECT_EQ(Send(read), -2);
    EXPECT_EQ(read.value, 0x1234u) << "a failed read leaves the value alone";
    // This is 0x1040, one past the block's last register 0x103F.
    auto write = VLK4TestRegisterIO(1, kMemoryBase + 64, 1, 0, kDerived);
    EXPECT_EQ(Send(write), -2);
}

TEST_F(VLK4RegisterIOTest, AMessageOfTheWrongSizeIsNotActedOn)
{
    auto write = VLK4TestRegisterIO(1, 5, 0x99, 0, kDerived);
    write.header.size = 88;
    const auto sent = write;
    EXPECT_EQ(Send(write), -1);
    EXPECT_EQ(std::memcmp(&write, &sent, sizeof(write)), 0);
    EXPECT_EQ(mDevice[5], 0u);
}

TEST_F(VLK4RegisterIOTest, RegistersAreRefusedWithNineWhileTheHardwareIsStopped)
{
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 3), 2);
    // An unchanged access count shows that the refusal comes before the device is touched.
    const uint64_t before = mDriver.Accesses();
    auto write = VLK4TestRegisterIO(1, 5, 0x99, 0, kDerived);
    EXPECT_EQ(Send(write), -9);
    auto memoryWrite = VLK4TestRegisterIO(1, kMemoryBase, 0x99, 0, kDerived);
    EXPECT_EQ(Send(memoryWrite), -9) << "virtual registers too";
    EXPECT_EQ(mDriver.Accesses(), before);
    EXPECT_EQ(mDevice[5], 0u);
    EXPECT_EQ(mMemory[0], 0u);
}

TEST_F(VLK4RegisterIOTest, VirtualRegistersAreServedWhileConfiguring)
{
    // State 4 keeps device access off but still serves memory maps, unlike state 3, where both
    // kinds answer -9.
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 4), 2);
    auto write = VLK4TestRegisterIO(1, kMemoryBase + 1, 0x42, 0, kDerived);
    EXPECT_EQ(Send(write), 2);
    EXPECT_EQ(mMemory[1], 0x42u);
    auto device = VLK4TestRegisterIO(1, 1, 0x42, 0, kDerived);
    EXPECT_EQ(Send(device), -2) << "device windows are off outside the running state";
}

TEST_F(VLK4RegisterIOTest, ADeviceThatStopsAnsweringTurnsHardwareAccessOffUntilTheNextStart)
{
    // The test fails the map when register 0 reads all ones, and a limit of 0 lets the first such
    // reading count. Register 0 holds 0 while the device is present, so the first read passes.
    ASSERT_EQ(VLK4RegisterSetTest(mRegister, mDeviceMap, 0, kAll, 0, 0x0E), 2);
    auto read = VLK4TestRegisterIO(0, 4, 0, 0, kDerived);
    ASSERT_EQ(Send(read), 2);

    mDriver.SetPresent(false);
    auto gone = VLK4TestRegisterIO(0, 4, 0, 0, kDerived);
    EXPECT_EQ(Send(gone), -20);
    bool enabled = true;
    ASSERT_EQ(VLK4RegisterGetHardwareEnable(mRegister, &enabled), 2);
    EXPECT_FALSE(enabled);

    // Back on the bus and its test reset, the device stays refused until the hardware starts again.
    mDriver.SetPresent(true);
    // Resetting the test clears the map's own failure, which would answer -20. The -2 that follows
    // therefore comes from the hardware switch, which is still off.
    ASSERT_EQ(VLK4RegisterSetTest(mRegister, mDeviceMap, 0, kAll, 0, 0x0E), 2);
    auto refused = VLK4TestRegisterIO(0, 4, 0, 0, kDerived);
    EXPECT_EQ(Send(refused), -2);
    auto memory = VLK4TestRegisterIO(0, kMemoryBase, 0, 0, kDerived);
    EXPECT_EQ(Send(memory), 2);

    // Setting the state that is already current does nothing, so the root must leave state 2
    // before entering it can turn access on again.
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 3), 2);
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 2), 2);
    auto again = VLK4TestRegisterIO(0, 4, 0, 0, kDerived);
    EXPECT_EQ(Send(again), 2);
}

TEST_F(VLK4RegisterIOTest, RegisterInfoDescribesAMap)
{
    auto info = VLK4TestMessage<_VLK4RegisterInfoMessage>(VLK4_MessageType_RegisterInfo);
    info.mapIndex = 1;
    info.zero = 77;
    ASSERT_EQ(Send(info), 2);
    EXPECT_EQ(info.header.flags, VLK4_RegisterMap_Memory);
    EXPECT_EQ(info.zero, 0u);
    EXPECT_EQ(info.registerCount, 64u);
    EXPECT_EQ(info.firstRegister, kMemoryBase);
}

TEST_F(VLK4RegisterIOTest, RegisterInfoOfAnEmptyMapOrIndexAboveSevenIsOutOfRange)
{
    // Maps 2 and 7 are empty, and 8 is past the last one. The final index is 0 in its low 32 bits,
    // so cutting it to 32 bits would describe map 0.
    for (uint64_t index : {2ull, 7ull, 8ull, 0x100000000ull})
    {
        auto info = VLK4TestMessage<_VLK4RegisterInfoMessage>(VLK4_MessageType_RegisterInfo);
        info.mapIndex = index;
        EXPECT_EQ(Send(info), -4) << index;
    }
}

// In the record flags, 0x02 marks a pending write and 0x20 a record in use; a commit needs both,
// and 0x04 keeps a record out of it. 0x10 asks for a read by the update, 0x08 marks a write-only
// register, and 0x01 is set once the read value is valid. The fifth record shows that an update
// does not need 0x20.
TEST_F(VLK4RegisterIOTest, CacheCommitThenUpdateFollowTheRecordFlags)
{
    mDevice[0] = 0x11111111;
    mDevice[1] = 0x22222222;
    mDevice[2] = 0x33333333;
    mDevice[3] = 0x44444444;
    mDevice[4] = 0x55555555;
    mDevice[5] = 0x66666666;
    mDevice[6] = 0x77777777;

    // flags, register, read value, write value, write mask
    std::vector<_VLK4RegisterCacheData> records = {
        {0x02 | 0x20, 0, 0xEE, 0xAB, 0x000000FF},       // merged into the register's other bits
        {0x02 | 0x04 | 0x20, 1, 0, 0xAB, kAll},         // excluded from commits
        {0x02, 2, 0, 0xAB, kAll},                       // not in use
        {0x02 | 0x08 | 0x20, 3, 0, 0xABCD, 0x000000FF}, // written without reading the other bits
        {0x10, 4, 0, 0, 0},                             // read by the update
        {0x10 | 0x08, 5, 0, 0, 0},                      // write-only: not updated
        {0x02 | 0x10 | 0x20, 6, 0, 0xCAFEF00D, kAll},   // committed, then read back by the update
    };
    auto message = CacheMessage(0x03, records.data(), records.size());
    ASSERT_EQ(Send(message), 2);

    EXPECT_EQ(mDevice[0], 0x111111ABu);
    EXPECT_EQ(records[0].flags, 0x20u) << "pending and valid bits cleared";
    EXPECT_EQ(records[0].readValue, 0u);
    EXPECT_EQ(records[0].writeValue, 0u);
    EXPECT_EQ(records[0].writeMask, 0u);

    EXPECT_EQ(mDevice[1], 0x22222222u);
    EXPECT_EQ(records[1].flags, 0x02u | 0x04u | 0x20u);
    EXPECT_EQ(mDevice[2], 0x33333333u);
    EXPECT_EQ(records[2].writeValue, 0xABu);

    // 0xABCD cut by the mask is 0xCD. The upper bits become 0 instead of keeping 0x444444, since
    // nothing is read for merging.
    EXPECT_EQ(mDevice[3], 0x000000CDu);

    EXPECT_EQ(records[4].readValue, 0x55555555u);
    EXPECT_EQ(records[4].flags, 0x10u | 0x01u);
    EXPECT_EQ(records[5].readValue, 0u);
    EXPECT_EQ(records[5].flags, 0x10u | 0x08u);

    EXPECT_EQ(mDevice[6], 0xCAFEF00Du);
    EXPECT_EQ(records[6].readValue, 0xCAFEF00Du);
    EXPECT_EQ(records[6].flags, 0x10u | 0x20u | 0x01u);
}

TEST_F(VLK4RegisterIOTest, CacheUpdateAloneWritesNothing)
{
    std::vector<_VLK4RegisterCacheData> records = {{0x02 | 0x10 | 0x20, kMemoryBase, 0, 0x99, kAll}};
    mMemory[0] = 0x5;
    auto message = CacheMessage(0x01, records.data(), records.size());
    ASSERT_EQ(Send(message), 2);
    EXPECT_EQ(mMemory[0], 0x5u);
    EXPECT_EQ(records[0].readValue, 0x5u);
    EXPECT_EQ(records[0].flags, 0x02u | 0x10u | 0x20u | 0x01u);
}

TEST_F(VLK4RegisterIOTest, CacheBatchStopsAtTheFirstFailingRegisterAndKeepsWhatWasDone)
{
    // Register 0x900 belongs to neither map. The first record is already written and marked done,
    // the second keeps its pending bit and the third is not tried. Nothing is rolled back, so the
    // flags tell how far the batch came.
    std::vector<_VLK4RegisterCacheData> records = {
        {0x02 | 0x20, kMemoryBase, 0, 0x1, kAll},
        {0x02 | 0x20, 0x900, 0, 0x2, kAll},
        {0x02 | 0x20, kMemoryBase + 1, 0, 0x3, kAll},
    };
    auto message = CacheMessage(0x02, records.data(), records.size());
    EXPECT_EQ(Send(message), -2);
    EXPECT_EQ(mMemory[0], 0x1u);
    EXPECT_EQ(records[0].flags, 0x20u);
    EXPECT_EQ(records[1].flags, 0x22u);
    EXPECT_EQ(mMemory[1], 0u);
}

TEST_F(VLK4RegisterIOTest, CacheMessageWithARecordSizeOtherThan24FailsWithoutTouchingTheRecords)
{
    std::vector<_VLK4RegisterCacheData> records = {{0x02 | 0x20, kMemoryBase, 0, 0x1, kAll}};
    auto message = CacheMessage(0x03, records.data(), records.size());
    message.recordSize = 16;
    EXPECT_EQ(Send(message), -2);
    EXPECT_EQ(records[0].flags, 0x22u);
    EXPECT_EQ(mMemory[0], 0u);
}

TEST_F(VLK4RegisterIOTest, CacheMessageWithoutAddressSizeOrCountIsOutOfRange)
{
    std::vector<_VLK4RegisterCacheData> records(2);
    auto noAddress = CacheMessage(0x03, nullptr, 2);
    EXPECT_EQ(Send(noAddress), -4);
    auto noCount = CacheMessage(0x03, records.data(), 0);
    EXPECT_EQ(Send(noCount), -4);
    auto noSize = CacheMessage(0x03, records.data(), 2);
    noSize.recordSize = 0;
    EXPECT_EQ(Send(noSize), -4);
    // Multiplied by the record size of 24 this count is 2^64 + 8, which wraps to 8 in 64 bits.
    // Without an overflow check a tiny range would be mapped for a huge count.
    auto overflowing = CacheMessage(0x03, records.data(), 0x0AAAAAAAAAAAAAABull);
    EXPECT_EQ(Send(overflowing), -4);
}

TEST_F(VLK4RegisterIOTest, CacheRecordsThatCannotBeMappedFailTheMessage)
{
    const long page = sysconf(_SC_PAGESIZE);
    // A page without access rights has a real address that cannot be read or written, so the
    // failure has to come back as a status.
    void* hole = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(hole, MAP_FAILED);
    auto unreachable = CacheMessage(0x03, hole, 4);
    EXPECT_EQ(Send(unreachable), -2);
    munmap(hole, page);

    std::vector<_VLK4RegisterCacheData> records = {{0x02 | 0x20, kMemoryBase, 0, 0x1, kAll}};
    auto noTask = CacheMessage(0x03, records.data(), records.size());
    // owner1 still names a task here, so it does not stand in for a missing owner2.
    noTask.header.owner2 = 0;
    EXPECT_EQ(Send(noTask), -2);
    EXPECT_EQ(mMemory[0], 0u);
}

TEST_F(VLK4RegisterIOTest, CacheRecordsAreMappedInTheTaskOfTheMessage)
{
    std::vector<_VLK4RegisterCacheData> records = {{0x02 | 0x20, kMemoryBase + 3, 0, 0x31, kAll}};
    auto message = CacheMessage(0x02, records.data(), records.size());
    message.header.owner1 = reinterpret_cast<uint64_t>(IORegistry::ForeignTask());
    message.header.owner2 = reinterpret_cast<uint64_t>(IORegistry::ForeignTask());
    EXPECT_EQ(Send(message), 2);
    EXPECT_EQ(mMemory[3], 0x31u);
}
} // namespace
