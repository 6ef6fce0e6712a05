/*
 * Calls the register functions directly on an object of its own, with no root and no messages.
 * Tests install arrays as maps, read and write by register number, and compare the array contents
 * and the returned status, which is 2 for success and negative for a refusal. They go from
 * choosing a map slot through masks, shifts, register width and byte order to the hardware switch
 * and the presence test. Slots are filled in the order of the add calls, so the first map added is
 * map 0.
 */
#include "ekvdriver/vlk4/driver/VLK4Register.h"

#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace
{
constexpr uint32_t kAll = 0xFFFFFFFFu;
constexpr uint32_t kDerived = 0xFFFFFFFFu;

class VLK4RegisterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mObject = VLK4RegisterOpen();
        ASSERT_NE(mObject, nullptr);
        mMemory.fill(0);
        mDevice.fill(0);
        // Ordinary device maps answer only while this is on. The test that needs it off switches
        // it itself.
        VLK4RegisterSetHardwareEnable(mObject, true);
    }

    void TearDown() override { VLK4RegisterClose(mObject); }

    VLK4TestDriver mDriver;
    VLK4Register* mObject = nullptr;
    std::array<uint32_t, 64> mMemory{};
    std::array<uint32_t, 64> mDevice{};
};

TEST_F(VLK4RegisterTest, AddMapTakesFreeMapsInOrderUntilAllEightAreUsed)
{
    std::array<uint32_t, 8> blocks[8]{};
    for (uint32_t i = 0; i < cVLK4RegisterMapCount; i++)
    {
        // 99 is no valid index, so a call that succeeded without reporting one would show.
        uint32_t index = 99;
        ASSERT_EQ(VLK4RegisterAddMap(mObject, &index, blocks[i].data(), 8, i * 100, VLK4_RegisterMap_Memory),
                  2);
        EXPECT_EQ(index, i);
    }
    uint32_t index = 99;
    EXPECT_EQ(VLK4RegisterAddMap(mObject, &index, mMemory.data(), 8, 5000, VLK4_RegisterMap_Memory), -2);

    // Freeing a map makes its slot the next one taken.
    ASSERT_EQ(VLK4RegisterSetMap(mObject, 3, nullptr, 0, 0, 0), 2);
    ASSERT_EQ(VLK4RegisterAddMap(mObject, &index, mMemory.data(), 8, 5000, VLK4_RegisterMap_Memory), 2);
    EXPECT_EQ(index, 3u);
}

TEST_F(VLK4RegisterTest, AddMapRefusesACountWithoutData)
{
    uint32_t index = 0;
    // Null data is refused here because of the count of 4; with a count of 0 the same call
    // succeeds.
    EXPECT_EQ(VLK4RegisterAddMap(mObject, &index, nullptr, 4, 0, VLK4_RegisterMap_Memory), -6);
    EXPECT_EQ(VLK4RegisterAddMap(mObject, &index, nullptr, 0, 0, VLK4_RegisterMap_Memory), 2);
    EXPECT_EQ(VLK4RegisterAddMap(nullptr, &index, mMemory.data(), 4, 0, VLK4_RegisterMap_Memory), -6);
}

TEST_F(VLK4RegisterTest, GetMapReportsWhatWasSetAndRefusesIndexEight)
{
    ASSERT_EQ(VLK4RegisterSetMap(mObject, 5, mMemory.data(), 64, 0x200, VLK4_RegisterMap_Memory), 2);
    void* data = nullptr;
    uint32_t count = 0;
    uint32_t first = 0;
    uint64_t flags = 0;
    ASSERT_EQ(VLK4RegisterGetMap(mObject, 5, &data, &count, &first, &flags), 2);
    EXPECT_EQ(data, mMemory.data());
    EXPECT_EQ(count, 64u);
    EXPECT_EQ(first, 0x200u);
    EXPECT_EQ(flags, VLK4_RegisterMap_Memory);
    EXPECT_EQ(VLK4RegisterGetMap(mObject, 8, &data, &count, &first, &flags), -4);
    EXPECT_EQ(VLK4RegisterSetMap(mObject, 8, mMemory.data(), 64, 0, VLK4_RegisterMap_Memory), -4);
}

TEST_F(VLK4RegisterTest, PartialMaskWriteToMemoryKeepsTheOtherBits)
{
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mMemory.data(), 64, 0x100, VLK4_RegisterMap_Memory), 2);
    mMemory[2] = 0x12345678;
    // The derived shift is 8, so 0xAB becomes 0xAB00 and joins 0x12340078.
    ASSERT_EQ(VLK4RegisterWrite(mObject, 0x102, 0xAB, 0x0000FF00, kDerived), 2);
    EXPECT_EQ(mMemory[2], 0x1234AB78u);
}

TEST_F(VLK4RegisterTest, WholeMaskWritesTheValueUnshifted)
{
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mMemory.data(), 64, 0, VLK4_RegisterMap_Memory), 2);
    mMemory[1] = 0x12345678;
    // A full mask ignores the shift: the result is 0xCAFE and not 0xCAFE00.
    ASSERT_EQ(VLK4RegisterWrite(mObject, 1, 0xCAFE, kAll, 8), 2);
    EXPECT_EQ(mMemory[1], 0xCAFEu);
    ASSERT_EQ(VLK4RegisterWrite(mObject, 1, 0xBEEF, 0, kDerived), 2) << "mask 0 means all bits";
    EXPECT_EQ(mMemory[1], 0xBEEFu);
}

struct ReadCase
{
    uint32_t mask;
    uint32_t shift;
    uint32_t expected;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << std::hex << "mask " << c.mask << " shift " << c.shift;
}

class VLK4RegisterReadTest : public VLK4RegisterTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(VLK4RegisterReadTest, ReadsTheMaskedFieldShiftedDown)
{
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mMemory.data(), 64, 0, VLK4_RegisterMap_Memory), 2);
    mMemory[7] = 0x8765A5F1;
    uint32_t value = 0xDEAD;
    ASSERT_EQ(VLK4RegisterRead(mObject, 7, &value, GetParam().mask, GetParam().shift), 2);
    EXPECT_EQ(value, GetParam().expected);
}

// The register masked with 0xF0 is 0xF0, which the derived shift of 4 turns into 0xF and an
// explicit shift of 0 leaves alone. Shifting a 32-bit value by 32 or more is undefined in C++, so
// the last case pins a shift of 40 to the result 0; taken modulo 32 it would give 0xA5.
INSTANTIATE_TEST_SUITE_P(MaskAndShift, VLK4RegisterReadTest,
                         ::testing::Values(ReadCase{0, kDerived, 0x8765A5F1}, ReadCase{kAll, 0, 0x8765A5F1},
                                           ReadCase{kAll, 8, 0x8765A5F1}, ReadCase{0x00F0, kDerived, 0xF},
                                           ReadCase{0x00F0, 0, 0xF0}, ReadCase{0xFF00, 8, 0xA5},
                                           ReadCase{0x80000000, kDerived, 1}, ReadCase{0x0000FFFF, 40, 0}));

TEST_F(VLK4RegisterTest, OversizedShiftShiftsEverythingOut)
{
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mMemory.data(), 64, 0, VLK4_RegisterMap_Memory), 2);
    mMemory[0] = 0x11111111;
    // The shifted value counts as 0, so the masked field is cleared and 0x11111101 remains. A
    // shift reduced modulo 32 would be 1 and leave 0x11111111, since 0x1E masked with 0xF0 is
    // 0x10.
    ASSERT_EQ(VLK4RegisterWrite(mObject, 0, 0xF, 0x000000F0, 33), 2);
    EXPECT_EQ(mMemory[0], 0x11111101u);
}

TEST_F(VLK4RegisterTest, RegisterPastAMapsEndBelongsToTheNextMapOrToNone)
{
    std::array<uint32_t, 4> second{};
    // The maps cover 0x10 to 0x13 and 0x14 to 0x17 without a gap. 0x0F and 0x18 are the neighbours
    // just outside both.
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mMemory.data(), 4, 0x10, VLK4_RegisterMap_Memory), 2);
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, second.data(), 4, 0x14, VLK4_RegisterMap_Memory), 2);
    ASSERT_EQ(VLK4RegisterWrite(mObject, 0x14, 0x77, kAll, 0), 2);
    EXPECT_EQ(second[0], 0x77u);
    // Entry 4 is where an off-by-one at the first map's end would have written.
    EXPECT_EQ(mMemory[4], 0u);

    uint32_t value = 0;
    EXPECT_EQ(VLK4RegisterRead(mObject, 0x18, &value, kAll, 0), -2);
    EXPECT_EQ(VLK4RegisterRead(mObject, 0x0F, &value, kAll, 0), -2);
    EXPECT_EQ(VLK4RegisterWrite(mObject, 0x18, 1, kAll, 0), -2);
}

TEST_F(VLK4RegisterTest, NarrowMapsStepByTheirWidthAndMaskOnlyTheirBits)
{
    std::array<uint8_t, 8> bytes{};
    std::array<uint16_t, 8> halves{};
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, bytes.data(), 8, 0,
                                 VLK4_RegisterMap_Memory | VLK4_RegisterMap_8Bit),
              2);
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, halves.data(), 8, 100,
                                 VLK4_RegisterMap_Memory | VLK4_RegisterMap_16Bit),
              2);

    // The mask covers the register, so the shift of 4 is ignored and 0x1AB is cut to 0xAB. Treated
    // as a field it would have given 0xB0.
    ASSERT_EQ(VLK4RegisterWrite(mObject, 3, 0x1AB, 0xFF, 4), 2) << "0xFF covers an 8-bit register";
    EXPECT_EQ(bytes[3], 0xABu);
    // The untouched neighbours show that a register step is one byte here and not four.
    EXPECT_EQ(bytes[2], 0u);
    EXPECT_EQ(bytes[4], 0u);

    halves[5] = 0xF00F;
    // The derived shift is 8, so 0x3 becomes 0x300 and goes into the clear bits of 0xF00F.
    ASSERT_EQ(VLK4RegisterWrite(mObject, 105, 0x3, 0x0F00, kDerived), 2);
    EXPECT_EQ(halves[5], 0xF30Fu);
    uint32_t value = 0;
    ASSERT_EQ(VLK4RegisterRead(mObject, 105, &value, 0, kDerived), 2);
    EXPECT_EQ(value, 0xF30Fu);
}

TEST_F(VLK4RegisterTest, DeviceMapsGoThroughTheAccessorsWithByteSwapWhenBigEndian)
{
    std::array<uint16_t, 8> window{};
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mDevice.data(), 64, 0, VLK4_RegisterMap_Device), 2);
    ASSERT_EQ(
        VLK4RegisterAddMap(mObject, nullptr, window.data(), 8, 1000,
                           VLK4_RegisterMap_Device | VLK4_RegisterMap_16Bit | VLK4_RegisterMap_BigEndian),
        2);

    const uint64_t before = mDriver.Accesses();
    // Replacing all bits needs no old value. That matters on a device, where reading a register
    // can have side effects.
    ASSERT_EQ(VLK4RegisterWrite(mObject, 4, 0x01020304, kAll, 0), 2);
    EXPECT_EQ(mDevice[4], 0x01020304u);
    EXPECT_EQ(mDriver.Accesses(), before + 1) << "a whole write does not read first";

    ASSERT_EQ(VLK4RegisterWrite(mObject, 1002, 0x1234, 0, kDerived), 2);
    EXPECT_EQ(window[2], 0x3412u) << "stored in the device's byte order";
    uint32_t value = 0;
    // The swap back to 0x1234 comes before the mask, so the low byte is 0x34. Without it the
    // stored 0x3412 would give 0x12.
    ASSERT_EQ(VLK4RegisterRead(mObject, 1002, &value, 0x00FF, kDerived), 2);
    EXPECT_EQ(value, 0x34u);
}

TEST_F(VLK4RegisterTest, DeviceMapsAreRefusedWhileHardwareAccessIsOffUnlessAlwaysOn)
{
    std::array<uint32_t, 8> always{};
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mDevice.data(), 64, 0, VLK4_RegisterMap_Device), 2);
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mMemory.data(), 64, 100, VLK4_RegisterMap_Memory), 2);
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, always.data(), 8, 200,
                                 VLK4_RegisterMap_Device | VLK4_RegisterMap_AlwaysOn),
              2);
    ASSERT_EQ(VLK4RegisterSetHardwareEnable(mObject, false), 2);

    // With the switch off, ordinary device maps answer -2 before any access is made. Memory maps
    // and device maps flagged always-on do not depend on the switch.
    const uint64_t before = mDriver.Accesses();
    uint32_t value = 0;
    EXPECT_EQ(VLK4RegisterRead(mObject, 1, &value, kAll, 0), -2);
    EXPECT_EQ(VLK4RegisterWrite(mObject, 1, 5, kAll, 0), -2);
    EXPECT_EQ(mDriver.Accesses(), before);
    EXPECT_EQ(VLK4RegisterWrite(mObject, 101, 5, kAll, 0), 2);
    EXPECT_EQ(VLK4RegisterWrite(mObject, 201, 6, kAll, 0), 2);
    EXPECT_EQ(always[1], 6u);

    bool enabled = true;
    ASSERT_EQ(VLK4RegisterGetHardwareEnable(mObject, &enabled), 2);
    EXPECT_FALSE(enabled);
}

TEST_F(VLK4RegisterTest, PresenceTestWithLimitZeroFailsForGoodUntilSetAgain)
{
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mDevice.data(), 64, 0, VLK4_RegisterMap_Device), 2);
    // Failure when the test register reads all ones, checked before reads and writes.
    ASSERT_EQ(VLK4RegisterSetTest(mObject, 0, 2, kAll, 0, 0x0E), 2);
    uint32_t value = 0;
    ASSERT_EQ(VLK4RegisterRead(mObject, 5, &value, kAll, 0), 2);

    mDriver.SetPresent(false);
    EXPECT_EQ(VLK4RegisterRead(mObject, 5, &value, kAll, 0), -20);
    mDriver.SetPresent(true);
    EXPECT_EQ(VLK4RegisterRead(mObject, 5, &value, kAll, 0), -20) << "the map stays failed";
    // With 0x0E writes are guarded as well, so the failed map stores nothing.
    EXPECT_EQ(VLK4RegisterWrite(mObject, 5, 1, kAll, 0), -20);
    EXPECT_EQ(mDevice[5], 0u);

    ASSERT_EQ(VLK4RegisterSetTest(mObject, 0, 2, kAll, 0, 0x0E), 2);
    EXPECT_EQ(VLK4RegisterWrite(mObject, 5, 1, kAll, 0), 2);
    EXPECT_EQ(mDevice[5], 1u);
}

TEST_F(VLK4RegisterTest, PresenceTestToleratesFailuresUpToItsLimit)
{
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mDevice.data(), 64, 0, VLK4_RegisterMap_Device), 2);
    mDevice[3] = 0x5A5A;
    // Failure when the test register differs from 0x5A5A, checked before reads only.
    ASSERT_EQ(VLK4RegisterSetTest(mObject, 0, 3, 0x5A5A, 2, 0x05), 2);
    uint32_t value = 0;
    ASSERT_EQ(VLK4RegisterRead(mObject, 1, &value, kAll, 0), 2);

    mDevice[3] = 0;
    // Each of these reads counts one failure. The first two stay within the limit of 2 and
    // succeed, the write adds none, and the third read makes 3 and is refused.
    EXPECT_EQ(VLK4RegisterRead(mObject, 1, &value, kAll, 0), 2);
    EXPECT_EQ(VLK4RegisterRead(mObject, 1, &value, kAll, 0), 2);
    EXPECT_EQ(VLK4RegisterWrite(mObject, 1, 9, kAll, 0), 2) << "writes are not tested";
    EXPECT_EQ(VLK4RegisterRead(mObject, 1, &value, kAll, 0), -20);

    uint32_t failures = 0;
    // Outputs that are not wanted may be passed as null.
    ASSERT_EQ(VLK4RegisterGetTest(mObject, 0, nullptr, nullptr, nullptr, nullptr, &failures), 2);
    EXPECT_EQ(failures, 3u);
}

TEST_F(VLK4RegisterTest, SetTestRefusesATestRegisterOutsideTheMap)
{
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mDevice.data(), 64, 0, VLK4_RegisterMap_Device), 2);
    // Register 64 is one past the map's last register, and 8 in the next call is one past the last
    // map index.
    EXPECT_EQ(VLK4RegisterSetTest(mObject, 0, 64, kAll, 0, 0x0E), -4);
    EXPECT_EQ(VLK4RegisterSetTest(mObject, 8, 0, kAll, 0, 0x0E), -4);
    EXPECT_EQ(VLK4RegisterSetTest(mObject, 0, 63, kAll, 0, 0x0E), 2);
}

TEST_F(VLK4RegisterTest, ANewMapDoesNotInheritTheTestOfAFreedOne)
{
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mDevice.data(), 64, 0, VLK4_RegisterMap_Device), 2);
    ASSERT_EQ(VLK4RegisterSetTest(mObject, 0, 0, kAll, 0, 0x0E), 2);
    mDriver.SetPresent(false);
    uint32_t value = 0;
    ASSERT_EQ(VLK4RegisterRead(mObject, 1, &value, kAll, 0), -20);

    // The failed state belongs to slot 0, which the next map takes over. Freeing must clear it, or
    // the read from plain memory would still answer -20.
    ASSERT_EQ(VLK4RegisterSetMap(mObject, 0, nullptr, 0, 0, 0), 2);
    ASSERT_EQ(VLK4RegisterAddMap(mObject, nullptr, mMemory.data(), 64, 0, VLK4_RegisterMap_Memory), 2);
    EXPECT_EQ(VLK4RegisterRead(mObject, 1, &value, kAll, 0), 2);
}

TEST(VLK4RegisterMaskShift, NormalisesTheProgramsPair)
{
    struct Case
    {
        uint32_t mask, shift, expectedMask, expectedShift;
    };
    const Case cases[] = {{0, kDerived, kAll, 0},
                          {0x0000FF00, kDerived, 0x0000FF00, 8},
                          {0x80000000, kDerived, 0x80000000, 31},
                          {0x7, kDerived, 0x7, 0},
                          {0x00F0, 2, 0x00F0, 2},
                          {0, 5, kAll, 5}};
    for (const Case& c : cases)
    {
        uint32_t mask = c.mask;
        uint32_t shift = c.shift;
        // The lowest set bit of the mask gives a derived shift: 0xFF00 starts at bit 8. A mask of
        // 0 becomes all bits, and its derived shift is then 0. An explicit shift is kept even with
        // a full mask; it is the read and write functions that ignore it there.
        VLK4RegisterMaskShift(&mask, &shift);
        EXPECT_EQ(mask, c.expectedMask) << std::hex << c.mask;
        EXPECT_EQ(shift, c.expectedShift) << std::hex << c.mask;
    }
}

TEST(VLK4RegisterNull, EveryOperationRefusesAMissingObject)
{
    uint32_t value = 0;
    bool enabled = false;
    // -6 for a missing object is distinct from -4 for a bad index and -2 for a refused access.
    EXPECT_EQ(VLK4RegisterClose(nullptr), -6);
    EXPECT_EQ(VLK4RegisterWrite(nullptr, 0, 0, 0, 0), -6);
    EXPECT_EQ(VLK4RegisterRead(nullptr, 0, &value, 0, 0), -6);
    EXPECT_EQ(VLK4RegisterSetHardwareEnable(nullptr, true), -6);
    EXPECT_EQ(VLK4RegisterGetHardwareEnable(nullptr, &enabled), -6);
    EXPECT_EQ(VLK4RegisterSetTest(nullptr, 0, 0, 0, 0, 0), -6);
}
} // namespace
