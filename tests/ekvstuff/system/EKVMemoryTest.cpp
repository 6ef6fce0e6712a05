#include "ekvstuff/system/EKVMemory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace
{

// A share name of this test run; its system object is removed again when the test ends, since the
// memory layer itself never removes one.
class TestShare
{
public:
    explicit TestShare(const char* tag)
        : mName("EKVMemoryTest." + std::to_string(getpid()) + "." + tag), mObject("/Global\\" + mName)
    {
        shm_unlink(mObject.c_str());
    }
    ~TestShare() { shm_unlink(mObject.c_str()); }

    const char* Name() const { return mName.c_str(); }
    const char* Object() const { return mObject.c_str(); }

    // Makes the system object beforehand, as another process would have, with the given size and first byte.
    void Create(off_t size, uint8_t firstByte) const
    {
        int descriptor = shm_open(mObject.c_str(), O_CREAT | O_RDWR, 0666);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(ftruncate(descriptor, size), 0);
        if (size > 0)
        {
            ASSERT_EQ(pwrite(descriptor, &firstByte, 1, 0), 1);
        }
        close(descriptor);
    }

    struct stat Status() const
    {
        struct stat status = {};
        int descriptor = shm_open(mObject.c_str(), O_RDONLY, 0);
        EXPECT_GE(descriptor, 0);
        if (descriptor >= 0)
        {
            EXPECT_EQ(fstat(descriptor, &status), 0);
            close(descriptor);
        }
        return status;
    }

private:
    std::string mName;
    std::string mObject;
};

bool IsMapped(void* address)
{
    // msync answers ENOMEM for a range that holds no mapping.
    return msync(address, 4096, MS_ASYNC) == 0;
}

} // namespace

TEST(EKVMemory, AllocateRefusesZeroAndGivesUsableBlocks)
{
    EXPECT_EQ(EKVMemory::Allocate(0), nullptr);

    auto* block = static_cast<uint8_t*>(EKVMemory::Allocate(1000));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 1000);
    EXPECT_EQ(block[999], 0x5A);
    EKVMemory::Free(block);

    EKVMemory::Free(nullptr);
    EKVMemory::FreeAligned(nullptr);
}

TEST(EKVMemory, AllocateAlignedHonoursTheAlignment)
{
    for (uint64_t alignment : {2ull, 8ull, 64ull, 4096ull, 8192ull, 65536ull})
    {
        SCOPED_TRACE(alignment);
        auto* block = static_cast<uint8_t*>(EKVMemory::AllocateAligned(100, alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        std::memset(block, 0xA5, 100);
        EKVMemory::FreeAligned(block);
    }
}

// Frame-sized blocks take whole huge pages underneath; the caller still owns exactly the bytes asked for,
// and an address-checked build still reports a write past them.
TEST(EKVMemory, FrameSizedBlocksAreUsableToTheirLastByteAndNoFurther)
{
    constexpr uint64_t kFrameBytes = 13271040; // a 4096 x 2160 frame of 12-bit samples
    struct Case
    {
        uint64_t size;
        uint64_t alignment; // 0: plain allocation
    };
    constexpr Case kCases[] = {
        {kFrameBytes, 0},       {kFrameBytes, 4096},          {kFrameBytes + 1, 64},
        {uint64_t{2} << 20, 0}, {(uint64_t{2} << 20) + 8, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, alignment " << c.alignment);
        auto* block = static_cast<uint8_t*>(
            c.alignment == 0 ? EKVMemory::Allocate(c.size) : EKVMemory::AllocateAligned(c.size, c.alignment));
        ASSERT_NE(block, nullptr);
        if (c.alignment != 0)
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u);
        }
        std::memset(block, 0xC3, c.size);
        EXPECT_EQ(block[0], 0xC3);
        EXPECT_EQ(block[c.size - 1], 0xC3);
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_EQ(__asan_region_is_poisoned(block, c.size), nullptr);
        EXPECT_TRUE(__asan_address_is_poisoned(block + c.size));
#endif
        if (c.alignment == 0)
        {
            EKVMemory::Free(block);
        }
        else
        {
            EKVMemory::FreeAligned(block);
        }
    }
}

TEST(EKVMemory, AllocateAlignedRefusesZeroSizeAndImpossibleAlignment)
{
    EXPECT_EQ(EKVMemory::AllocateAligned(0, 64), nullptr);
    EXPECT_EQ(EKVMemory::AllocateAligned(100, 24), nullptr);
}

TEST(EKVMemory, AllocateSharedRefusesBadArguments)
{
    uint64_t size = 4096;
    EXPECT_EQ(EKVMemory::AllocateShared(nullptr, "EKVMemoryTest.never"), nullptr);
    EXPECT_EQ(EKVMemory::AllocateShared(&size, nullptr), nullptr);
    EXPECT_EQ(EKVMemory::AllocateShared(&size, ""), nullptr);
    EXPECT_EQ(size, 4096u);

    size = 0;
    EXPECT_EQ(EKVMemory::AllocateShared(&size, "EKVMemoryTest.never"), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(EKVMemory, AllocateSharedRoundsUpAndSharesOneMappingPerName)
{
    TestShare share("round");

    uint64_t size = 1;
    auto* first = static_cast<uint8_t*>(EKVMemory::AllocateShared(&size, share.Name()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(size, 4096u);
    EXPECT_EQ(share.Status().st_size, 4096);
    first[4095] = 0x42;

    // A later, larger request for the same name gets the existing block and its size.
    size = 8192;
    auto* second = static_cast<uint8_t*>(EKVMemory::AllocateShared(&size, share.Name()));
    EXPECT_EQ(second, first);
    EXPECT_EQ(size, 4096u);

    EKVMemory::FreeShared(first);
    EXPECT_TRUE(IsMapped(first));
    EXPECT_EQ(first[4095], 0x42);
    EKVMemory::FreeShared(first);
    EXPECT_FALSE(IsMapped(first));
    // One release too many finds nothing and changes nothing.
    EKVMemory::FreeShared(first);

    // The object keeps its contents for the next user of the name.
    size = 4096;
    auto* again = static_cast<uint8_t*>(EKVMemory::AllocateShared(&size, share.Name()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[4095], 0x42);
    EKVMemory::FreeShared(again);
}

TEST(EKVMemory, SharedBlockIsSeenByAnotherProcess)
{
    TestShare share("process");
    uint64_t size = 10000;
    auto* block = static_cast<volatile uint8_t*>(EKVMemory::AllocateShared(&size, share.Name()));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 12288u);
    block[12287] = 0;

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        uint64_t childSize = 100;
        auto* childBlock =
            static_cast<volatile uint8_t*>(EKVMemory::AllocateShared(&childSize, share.Name()));
        if (childBlock == nullptr)
        {
            _exit(1);
        }
        childBlock[12287] = 0x77;
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(block[12287], 0x77);
    EKVMemory::FreeShared(const_cast<uint8_t*>(block));
}

TEST(EKVMemory, AllocateSharedNeverShrinksALargerObject)
{
    TestShare share("larger");
    share.Create(16384, 0x3C);

    uint64_t size = 100;
    auto* block = static_cast<uint8_t*>(EKVMemory::AllocateShared(&size, share.Name()));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 4096u);
    EXPECT_EQ(block[0], 0x3C);
    EXPECT_EQ(share.Status().st_size, 16384);
    EKVMemory::FreeShared(block);
}

TEST(EKVMemory, SharedObjectIsOpenToEveryUserWhateverTheCreationMask)
{
    TestShare share("mode");
    mode_t previous = umask(077);
    uint64_t size = 4096;
    void* block = EKVMemory::AllocateShared(&size, share.Name());
    umask(previous);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(share.Status().st_mode & 0777, 0666u);
    EKVMemory::FreeShared(block);
}

// Run in a child process: a file-size limit makes an existing object refuse to grow, as an object of
// another user may, and the child says what it was given.
[[noreturn]] void MapWithGrowthRefused(const char* shareName, rlim_t sizeLimit, uint64_t request)
{
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {sizeLimit, sizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    uint64_t size = request;
    auto* block = static_cast<volatile uint8_t*>(EKVMemory::AllocateShared(&size, shareName));
    if (block == nullptr)
    {
        std::fprintf(stderr, "no mapping, size %llu\n", static_cast<unsigned long long>(size));
        _exit(0);
    }
    // Touching the last byte reported must not fault.
    block[size - 1] = 1;
    std::fprintf(stderr, "mapped %llu first %d\n", static_cast<unsigned long long>(size), block[0]);
    _exit(0);
}

// An object that exists smaller than asked and may not grow is mapped only as far as it exists, and the
// caller is told that size; mapping the full request would fault on the first touch past its end.
TEST(EKVMemory, ObjectThatCannotGrowIsMappedOnlyAsFarAsItExists)
{
    TestShare share("nogrow");
    share.Create(4096, 0x19);
    EXPECT_EXIT(MapWithGrowthRefused(share.Name(), 4096, 65536), testing::ExitedWithCode(0),
                "mapped 4096 first 25");
}

TEST(EKVMemory, EmptyObjectThatCannotGrowIsRefused)
{
    TestShare share("empty");
    share.Create(0, 0);
    EXPECT_EXIT(MapWithGrowthRefused(share.Name(), 1024, 4096), testing::ExitedWithCode(0),
                "no mapping, size 4096");
}
