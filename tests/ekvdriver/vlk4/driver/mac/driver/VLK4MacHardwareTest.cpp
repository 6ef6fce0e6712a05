/*
 * Exercises register access, console output, memory mapping and the driver's version information.
 * What a register call does depends on whether a driver object exists, so one test constructs a
 * VLK4TestDriver and another goes without. Mappings follow the order open, map, release, close,
 * and need the task that IORegistry supplies.
 */
#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "platform/iokit/IORegistry.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{
TEST(VLK4MacHardware, WithoutADriverObjectReadsSeeAllOnesAndWritesGoNowhere)
{
    // The word is ordinary readable memory with a recognisable value, so all ones cannot have come
    // from reading it.
    uint32_t word = 0x12345678;
    VLK4HardwareRegisterWrite(&word, 0, false);
    EXPECT_EQ(word, 0x12345678u);
    EXPECT_EQ(VLK4HardwareRegisterRead(&word, false), 0xFFFFFFFFu);
    EXPECT_EQ(VLK4Hardware16BitRegisterRead(&word, true), 0xFFFFu);
    EXPECT_EQ(VLK4Hardware8BitRegisterRead(&word, false), 0xFFu);
}

TEST(VLK4MacHardware, AccessesGoThroughTheDriverObjectInTheRequestedByteOrder)
{
    // While this object exists the register calls reach memory; it also counts them for the check
    // at the end.
    VLK4TestDriver driver;
    uint32_t word = 0;
    // Passing true reverses the bytes: 0x11223344 is stored as 0x44332211. Reading with false
    // shows the stored word, and reading with true reverses it again.
    VLK4HardwareRegisterWrite(&word, 0x11223344, true);
    EXPECT_EQ(word, 0x44332211u);
    EXPECT_EQ(VLK4HardwareRegisterRead(&word, false), 0x44332211u);
    EXPECT_EQ(VLK4HardwareRegisterRead(&word, true), 0x11223344u);

    uint16_t half = 0;
    VLK4Hardware16BitRegisterWrite(&half, 0xA1B2, true);
    EXPECT_EQ(half, 0xB2A1u);
    EXPECT_EQ(VLK4Hardware16BitRegisterRead(&half, false), 0xB2A1u);

    uint8_t byte = 0;
    // A single byte has no order, so the flag makes no difference to the value.
    VLK4Hardware8BitRegisterWrite(&byte, 0x5C, true);
    EXPECT_EQ(VLK4Hardware8BitRegisterRead(&byte, true), 0x5Cu);
    // Three calls on the word, two on the half and two on the byte make 7.
    EXPECT_EQ(driver.Accesses(), 7u);
}

TEST(VLK4MacHardware, ProcessorSideWindowsAreNeverMappedOnTheHost)
{
    EXPECT_EQ(VLK4MapHardwareRegisterAddress(0xE0000000, 0x10000), nullptr);
}

TEST(VLK4MacHardware, ConsoleOutputGoesToTheKernelLog)
{
    ::testing::internal::CaptureStderr();
    // The percent sign must come out verbatim, which would not hold if the text were used as a
    // format string. The null call after it adds nothing to the log.
    VLK4DebugConsoleOutput("VLK4Root: 100% of 3 windows\n");
    VLK4DebugConsoleOutput(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "VLK4Root: 100% of 3 windows\n");
}

// Identity means that the returned pointer equals the client's own address, so a write through it
// shows up in the buffer. The second mapping starts 16 bytes in, which is four uint32_t elements,
// hence buffer.get() + 4.
TEST(VLK4MacMemoryMap, AClientRangeIsMappedByIdentityInTheTask)
{
    VLK4MemoryMap* map = VLK4MemoryMapOpen();
    ASSERT_NE(map, nullptr);
    auto buffer = std::make_unique<uint32_t[]>(64);
    const auto address = reinterpret_cast<uint64_t>(buffer.get());
    void* task = IORegistry::ProcessTask();

    void* mapped = VLK4MemoryMapUserToSystem(map, address, task, 64 * sizeof(uint32_t));
    ASSERT_EQ(mapped, buffer.get());
    static_cast<uint32_t*>(mapped)[3] = 0xFEED;
    EXPECT_EQ(buffer[3], 0xFEEDu);

    // A second mapping replaces the first.
    EXPECT_EQ(VLK4MemoryMapUserToSystem(map, address + 16, task, 16), buffer.get() + 4);
    VLK4MemoryMapRelease(map);
    VLK4MemoryMapClose(map);
}

TEST(VLK4MacMemoryMap, RangesThatCannotBeDescribedAreNotMapped)
{
    VLK4MemoryMap* map = VLK4MemoryMapOpen();
    ASSERT_NE(map, nullptr);
    uint64_t word = 0;
    const auto address = reinterpret_cast<uint64_t>(&word);
    void* task = IORegistry::ProcessTask();
    // A valid address that is not a task object, so the task argument has to be checked for more
    // than null.
    int notATask = 0;

    EXPECT_EQ(VLK4MemoryMapUserToSystem(map, 0, task, 8), nullptr);
    EXPECT_EQ(VLK4MemoryMapUserToSystem(map, address, task, 0), nullptr);
    EXPECT_EQ(VLK4MemoryMapUserToSystem(map, address, nullptr, 8), nullptr);
    EXPECT_EQ(VLK4MemoryMapUserToSystem(map, address, &notATask, 8), nullptr);
    // Adding 0x2000 passes the top of the 64-bit range and ends at 0x1000, below the start.
    EXPECT_EQ(VLK4MemoryMapUserToSystem(map, 0xFFFFFFFFFFFFF000ull, task, 0x2000), nullptr) << "wraps";
    EXPECT_EQ(VLK4MemoryMapUserToSystem(map, 0x1000, task, 8), nullptr) << "nothing is mapped there";
    EXPECT_EQ(VLK4MemoryMapUserToSystem(nullptr, address, task, 8), nullptr);
    // No mapping succeeded, so the map is closed without a release.
    VLK4MemoryMapClose(map);
}

TEST(VLK4MacDriverInfo, VersionOneZeroZeroOneAndTheBuildsDateAndTime)
{
    _VLK4DriverInfo info{};
    ASSERT_EQ(VLK4DriverOpen(&info), 2);
    uint32_t version[4] = {};
    ASSERT_EQ(VLK4DriverGetVersion(&info, version), 2);
    EXPECT_EQ(version[0], 1u);
    EXPECT_EQ(version[1], 0u);
    EXPECT_EQ(version[2], 0u);
    EXPECT_EQ(version[3], 1u);
    // This is the form of __DATE__, which pads a one-digit day with a space; hence the blank
    // allowed in the day's first place.
    EXPECT_TRUE(::testing::Matches(::testing::MatchesRegex("[A-Z][a-z][a-z] [ 0-9][0-9] [0-9]{4}"))(
        std::string(VLK4DriverGetDateString(&info))))
        << VLK4DriverGetDateString(&info);
    EXPECT_TRUE(::testing::Matches(::testing::MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2}"))(
        std::string(VLK4DriverGetTimeString(&info))))
        << VLK4DriverGetTimeString(&info);
    EXPECT_EQ(VLK4DriverClose(&info), 2);
    EXPECT_EQ(VLK4DriverOpen(nullptr), -6);
}
} // namespace
