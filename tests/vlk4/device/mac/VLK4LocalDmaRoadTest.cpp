// DMA through the whole local road: the program's transport and message object, the platform's user-client
// call, the driver's DMA module and engines, and the simulated board's DMA engines and card memory, on the
// camera (message-signalled interrupts), the recorder (a level line and interrupt status bit 0) and the
// I/O card (a level line and the DMA common register).

#include "platform/iokit/kernel/KernelClock.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimDmaEngine.h"
#include "tests/ekvstuff/EKVTestPattern.h"
#include "tests/platform/iokit/kernel/HeldKernelClock.h"
#include "tests/vlk4/device/VLK4DmaEngineListing.h"
#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The boards' first engine of each direction: the first bank reads host memory, the second writes it.
constexpr unsigned kToCard = 0;
constexpr unsigned kFromCard = 4;
constexpr unsigned kEngines = 8;
constexpr uint64_t kCardSpace = uint64_t{1} << 30;
constexpr uint64_t kMaxTransfer = 0x4000000;
// One more byte than a chain of 16,384 descriptors of 61,440 bytes carries.
constexpr uint64_t kBeyondOneChain = 16384ull * 61440 + 1;
// How long the driver waits for an engine to end its chain.
constexpr uint64_t kCompletionLimit = uint64_t{75} * 1000000; // nanoseconds

// Two program threads reading the same card range through one engine whose chain hangs: the first holds the
// engine, the second waits for it. Whatever happens to the test, both threads are ended when it goes.
struct HungReads
{
    explicit HungReads(size_t bytes) : first(bytes, 0x11), second(bytes, 0x22) {}
    HungReads(const HungReads&) = delete;
    HungReads& operator=(const HungReads&) = delete;

    ~HungReads()
    {
        if (!firstEnded.load())
        {
            KernelClockAdvance(uint64_t{3600} * 1000000000);
        }
        for (std::thread* thread : {&hung, &waiting})
        {
            if (thread->joinable())
            {
                thread->join();
            }
        }
    }

    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    EKVStatus firstResult = 0;
    EKVStatus secondResult = 0;
    std::atomic<bool> firstEnded{false};
    std::thread hung;
    std::thread waiting;
};

class VLK4LocalDmaRoadTest : public ::testing::TestWithParam<const char*>
{
protected:
    VLK4LocalDmaRoadTest() : mMachine(GetParam()) {}

    void SetUp() override
    {
        ASSERT_EQ(2, mTransport.Initialize(mMachine.FirstDevice(GetParam())));
        ASSERT_EQ(2, mTransport.Open());
        ASSERT_EQ(2, mMessage.Initialize(&mTransport));
    }

    void TearDown() override { mTransport.Close(); }

    EKVStatus ToCard(const void* host, uint64_t card, uint64_t bytes, unsigned engine = kToCard)
    {
        return mMessage.DmaTransfer(0, engine, const_cast<void*>(host), card, bytes, 0, 0,
                                    static_cast<unsigned int>(bytes), 1, false, true);
    }

    EKVStatus FromCard(void* host, uint64_t card, uint64_t bytes, unsigned engine = kFromCard)
    {
        return mMessage.DmaTransfer(0, engine, host, card, bytes, 0, 0, static_cast<unsigned int>(bytes), 1,
                                    false, false);
    }

    SimPCIFunction& Device() { return mMachine.Device(); }

    std::vector<uint8_t> OnCard(uint64_t card, size_t bytes)
    {
        std::vector<uint8_t> content(bytes);
        EXPECT_TRUE(Device().CardMemory().Read(card, content.data(), bytes));
        return content;
    }

    // What reached the engines' registers, and how many chains they started, over all engines.
    uint64_t EngineWrites()
    {
        uint64_t writes = 0;
        for (unsigned engine = 0; engine < Device().DmaEngineCount(); engine++)
        {
            writes += Device().DmaEngine(engine).RegisterWrites();
        }
        return writes;
    }

    uint64_t ChainsStarted()
    {
        uint64_t chains = 0;
        for (unsigned engine = 0; engine < Device().DmaEngineCount(); engine++)
        {
            chains += Device().DmaEngine(engine).ChainsStarted();
        }
        return chains;
    }

    // Starts both reads from the card address on the first engine to the host,
    // and returns once both sleep in the driver: neither wait runs out until the test moves the clock.
    void StartHungReads(HungReads& reads, uint64_t card)
    {
        SimDmaEngine& engine = Device().DmaEngine(kFromCard);
        engine.HangNextChain();
        reads.hung = std::thread(
            [this, &reads, card]
            {
                reads.firstResult = FromCard(reads.first.data(), card, reads.first.size());
                reads.firstEnded = true;
            });
        ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
        ASSERT_EQ(1u, engine.ChainsStarted());
        // The second waits in the driver without holding the command gate, so both are inside it at once.
        reads.waiting =
            std::thread([this, &reads, card]
                        { reads.secondResult = FromCard(reads.second.data(), card, reads.second.size()); });
        EXPECT_TRUE(mMachine.WaitForMessagesInDriver(2));
        ASSERT_TRUE(mMachine.WaitForSleepersInDriver(2));
    }

    // Moves the held clock on by the driver's completion limit and says whether that ended the transfer on
    // the hung engine (within a few seconds). A driver that waited longer would keep it: the clock then
    // moves far on, so that the test fails instead of hanging.
    static bool CompletionLimitEnds(const std::atomic<bool>& ended)
    {
        KernelClockAdvance(kCompletionLimit);
        for (int i = 0; i < 5000 && !ended.load(); i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!ended.load())
        {
            KernelClockAdvance(uint64_t{3600} * 1000000000);
            return false;
        }
        return true;
    }

    // Held for every test, before the machine exists and until it is gone: a transfer that the simulated
    // engine finishes must never time out because a busy host kept the engine's thread off the processor
    // for the driver's 75 ms. The tests that want the limit reached move the clock on themselves.
    HeldKernelClock mClock;
    VLK4SimulatedMachine mMachine;
    VLK4LocalIO mTransport;
    VLK4LocalMessage mMessage;
};

TEST_P(VLK4LocalDmaRoadTest, TheEnginesAreListedWithTheirDirectionAndSpace)
{
    ASSERT_NO_FATAL_FAILURE(
        VLK4DmaEngineListing::ExpectListed(mMessage, kEngines, 4, kCardSpace, kMaxTransfer));
    bool toCard = false;
    bool fromCard = false;
    unsigned long long space = 0;
    unsigned long long largest = 0;
    EXPECT_EQ(-4, mMessage.DmaInfo(1, 0, &toCard, &fromCard, &space, &largest));
}

TEST_P(VLK4LocalDmaRoadTest, BytesMoveExactlyInBothDirections)
{
    struct Span
    {
        uint64_t card;
        size_t bytes;
    };
    // One byte, spans that end off a page, that need one descriptor and one more, that cross the card
    // memory's chunks, and the very end of the card's address space.
    const Span spans[] = {
        {0, 1},
        {4093, 4099},
        {0x10000, 61440},
        {0x3FFFF, 61441},
        {0x1FFF01, 3 * 1024 * 1024 + 17},
        {kCardSpace - 8192, 8192},
    };
    uint32_t seed = 1;
    for (const Span& span : spans)
    {
        const std::vector<uint8_t> out = EKVTestPattern(span.bytes, seed++);
        ASSERT_EQ(2, ToCard(out.data(), span.card, span.bytes)) << span.card;
        EXPECT_TRUE(OnCard(span.card, span.bytes) == out) << span.card;

        // Back into the middle of a buffer whose edges must stay as they were.
        constexpr size_t kGuard = 37;
        std::vector<uint8_t> back(span.bytes + 2 * kGuard, 0xEE);
        ASSERT_EQ(2, FromCard(back.data() + kGuard, span.card, span.bytes)) << span.card;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), back.begin() + kGuard)) << span.card;
        EXPECT_TRUE(std::all_of(back.begin(), back.begin() + kGuard, [](uint8_t b) { return b == 0xEE; }));
        EXPECT_TRUE(std::all_of(back.end() - kGuard, back.end(), [](uint8_t b) { return b == 0xEE; }));
    }
}

TEST_P(VLK4LocalDmaRoadTest, WhatTheDeviceWroteIntoCardMemoryComesToTheHost)
{
    const std::vector<uint8_t> frame = EKVTestPattern(13271040 / 16, 99);
    ASSERT_TRUE(Device().CardMemory().Write(0x2000000, frame.data(), frame.size()));
    std::vector<uint8_t> slot(frame.size());
    ASSERT_EQ(2, FromCard(slot.data(), 0x2000000, slot.size()));
    EXPECT_TRUE(slot == frame);
    // Only the part that was written is backed.
    EXPECT_EQ(SimCardMemory::cChunkSize, Device().CardMemory().BackedBytes());
}

TEST_P(VLK4LocalDmaRoadTest, ANothingTransferSucceedsWithoutTouchingTheEngines)
{
    uint8_t host[16] = {};
    const uint64_t writes = EngineWrites();
    EXPECT_EQ(2, ToCard(host, 0, 0));
    EXPECT_EQ(2, FromCard(host, 0, 0));
    // Even a host address of nothing is fine for nothing.
    EXPECT_EQ(2, FromCard(nullptr, 0, 0));
    EXPECT_EQ(writes, EngineWrites());
    EXPECT_EQ(0u, ChainsStarted());
}

TEST_P(VLK4LocalDmaRoadTest, AnEngineOrGroupPastTheLastIsOutOfRange)
{
    uint8_t host[64] = {};
    EXPECT_EQ(-4, FromCard(host, 0, sizeof(host), kEngines));
    EXPECT_EQ(-4, mMessage.DmaTransfer(1, 0, host, 0, sizeof(host), 0, 0, sizeof(host), 1, false, true));
    EXPECT_EQ(0u, ChainsStarted());
}

TEST_P(VLK4LocalDmaRoadTest, ATransferTheOtherWayThanItsEngineIsRefused)
{
    const std::vector<uint8_t> out = EKVTestPattern(4096, 21);
    std::vector<uint8_t> host = out;
    ASSERT_TRUE(Device().CardMemory().Fill(0, 0x44, host.size()));
    // Sent as host to card on an engine that writes host memory: the data meant for the card stays as it is.
    EXPECT_EQ(-11,
              mMessage.DmaTransfer(0, kFromCard, host.data(), 0, host.size(), 0, 0, 4096, 1, false, true));
    EXPECT_EQ(-11,
              mMessage.DmaTransfer(0, kToCard, host.data(), 0, host.size(), 0, 0, 4096, 1, false, false));
    EXPECT_TRUE(host == out);
    EXPECT_EQ(0u, ChainsStarted());
}

TEST_P(VLK4LocalDmaRoadTest, ASpanBeyondTheCardsAddressSpaceIsOutOfRange)
{
    struct Case
    {
        const char* what;
        uint64_t card;
        uint64_t bytes;
    };
    const Case cases[] = {
        {"one byte past the end", kCardSpace - 4096, 4097},
        {"starting at the end", kCardSpace, 1},
        {"far beyond", uint64_t{1} << 40, 16},
        {"wrapping around", ~uint64_t{0} - 3, 16},
    };
    std::vector<uint8_t> host(8192, 0x5A);
    for (const Case& c : cases)
    {
        const uint64_t bytes = std::min<uint64_t>(c.bytes, host.size());
        EXPECT_EQ(-4, ToCard(host.data(), c.card, bytes)) << c.what;
        EXPECT_EQ(-4, FromCard(host.data(), c.card, bytes)) << c.what;
    }
    EXPECT_EQ(0u, ChainsStarted());
    EXPECT_TRUE(std::all_of(host.begin(), host.end(), [](uint8_t b) { return b == 0x5A; }));
    EXPECT_EQ(0u, Device().CardMemory().BackedBytes());
}

TEST_P(VLK4LocalDmaRoadTest, HostMemoryTheEngineCannotReachIsRefused)
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* pages = static_cast<uint8_t*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(MAP_FAILED, static_cast<void*>(pages));
    std::memset(pages, 0x33, 2 * page);
    ASSERT_EQ(0, mprotect(pages + page, page, PROT_READ));

    // The engine that writes host memory may not write a read-only page; the one that reads it may read.
    EXPECT_EQ(-2, FromCard(pages + page - 16, 0, 32));
    EXPECT_EQ(2, ToCard(pages + page, 0, 32));
    EXPECT_TRUE(std::all_of(pages, pages + 2 * page, [](uint8_t b) { return b == 0x33; }));

    // A range running into memory that is not there at all.
    ASSERT_EQ(0, munmap(pages + page, page));
    EXPECT_EQ(-2, ToCard(pages + page - 16, 0, 32));
    EXPECT_EQ(-2, FromCard(pages + page - 16, 0, 32));
    EXPECT_EQ(1u, ChainsStarted());
    munmap(pages, page);
}

TEST_P(VLK4LocalDmaRoadTest, AHostRangeLongerThanOneChainFailsWithoutStartingTheEngine)
{
    // Reserved, never touched: the chain is built and found too short before anything moves.
    void* host = mmap(nullptr, kBeyondOneChain, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(MAP_FAILED, host);
    const uint64_t writes = EngineWrites();
    EXPECT_EQ(-2, FromCard(host, 0, kBeyondOneChain));
    EXPECT_EQ(writes, EngineWrites());
    EXPECT_EQ(0u, ChainsStarted());
    munmap(host, kBeyondOneChain);

    // The engine is idle again and serves the next transfer.
    const std::vector<uint8_t> out = EKVTestPattern(1000, 5);
    EXPECT_EQ(2, ToCard(out.data(), 0, out.size()));
    std::vector<uint8_t> back(out.size());
    EXPECT_EQ(2, FromCard(back.data(), 0, back.size()));
    EXPECT_TRUE(back == out);
}

TEST_P(VLK4LocalDmaRoadTest, AnEngineThatNeverFinishesTimesOutIsAbortedAndServesTheNextTransfer)
{
    const std::vector<uint8_t> frame = EKVTestPattern(8192, 7);
    ASSERT_TRUE(Device().CardMemory().Write(0x4000, frame.data(), frame.size()));
    SimDmaEngine& engine = Device().DmaEngine(kFromCard);
    HungReads reads(frame.size());
    ASSERT_NO_FATAL_FAILURE(StartHungReads(reads, 0x4000));
    // The first transfer's wait for its chain runs out; the second's wait for the engine does not.
    EXPECT_TRUE(CompletionLimitEnds(reads.firstEnded));
    reads.hung.join();
    reads.waiting.join();

    EXPECT_EQ(-2, reads.firstResult);
    EXPECT_EQ(1u, engine.Aborts());
    EXPECT_TRUE(std::all_of(reads.first.begin(), reads.first.end(), [](uint8_t b) { return b == 0x11; }));
    EXPECT_EQ(2, reads.secondResult);
    EXPECT_EQ(2u, engine.ChainsStarted());
    EXPECT_TRUE(reads.second == frame);
    EXPECT_FALSE(engine.Running());
}

TEST_P(VLK4LocalDmaRoadTest, TwoProgramThreadsOnOneEngineTakeTurns)
{
    constexpr int kRounds = 10;
    constexpr size_t kBytes = (1 << 19) + 333;
    constexpr uint64_t kRegion = uint64_t{16} << 20;
    std::vector<std::vector<uint8_t>> content;
    for (int thread = 0; thread < 2; thread++)
    {
        for (int round = 0; round < kRounds; round++)
        {
            content.push_back(EKVTestPattern(kBytes, static_cast<uint32_t>(100 * thread + round)));
            ASSERT_TRUE(Device().CardMemory().Write(thread * kRegion + round * kBytes, content.back().data(),
                                                    kBytes));
        }
    }
    std::atomic<int> failures{0};
    std::atomic<int> wrong{0};
    auto reader = [&](int thread)
    {
        std::vector<uint8_t> slot(kBytes);
        for (int round = 0; round < kRounds; round++)
        {
            if (FromCard(slot.data(), thread * kRegion + round * kBytes, kBytes) != 2)
            {
                failures++;
            }
            else if (slot != content[thread * kRounds + round])
            {
                wrong++;
            }
        }
    };
    std::thread first(reader, 0);
    std::thread second(reader, 1);
    first.join();
    second.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(2u * kRounds, Device().DmaEngine(kFromCard).ChainsStarted());
    EXPECT_EQ(0u, Device().DmaEngine(kFromCard).Aborts());
}

TEST_P(VLK4LocalDmaRoadTest, AfterAPowerCycleTheEnginesServeAgain)
{
    const std::vector<uint8_t> out = EKVTestPattern(70000, 3);
    ASSERT_TRUE(mMachine.Machine().PowerDown(0));
    EXPECT_GT(0, ToCard(out.data(), 0, out.size()));
    EXPECT_EQ(0u, ChainsStarted());
    ASSERT_TRUE(mMachine.Machine().PowerUp(0));

    ASSERT_EQ(2, ToCard(out.data(), 0x100, out.size()));
    std::vector<uint8_t> back(out.size());
    ASSERT_EQ(2, FromCard(back.data(), 0x100, back.size()));
    EXPECT_TRUE(back == out);
}

TEST_P(VLK4LocalDmaRoadTest, StoppingTheHardwareWaitsForTheTransferOnAnEngineAndTurnsAwayTheWaiting)
{
    SimDmaEngine& engine = Device().DmaEngine(kFromCard);
    HungReads reads(4096);
    ASSERT_NO_FATAL_FAILURE(StartHungReads(reads, 0));

    // The engines go only once the transfer on them has ended; the one still waiting is not served, and
    // leaves before the first transfer's wait for its chain runs out.
    bool poweredDown = false;
    std::thread stopping([&] { poweredDown = mMachine.Machine().PowerDown(0); });
    reads.waiting.join();
    EXPECT_TRUE(CompletionLimitEnds(reads.firstEnded));
    stopping.join();
    reads.hung.join();
    ASSERT_TRUE(poweredDown);
    EXPECT_EQ(-2, reads.firstResult);
    EXPECT_GT(0, reads.secondResult);
    EXPECT_EQ(1u, engine.ChainsStarted());
    EXPECT_FALSE(engine.Running());
    EXPECT_TRUE(std::all_of(reads.second.begin(), reads.second.end(), [](uint8_t b) { return b == 0x22; }));

    ASSERT_TRUE(mMachine.Machine().PowerUp(0));
    const std::vector<uint8_t> out = EKVTestPattern(4096, 11);
    ASSERT_EQ(2, ToCard(out.data(), 0, out.size()));
    ASSERT_EQ(2, FromCard(reads.second.data(), 0, reads.second.size()));
    EXPECT_TRUE(reads.second == out);
}

INSTANTIATE_TEST_SUITE_P(Boards, VLK4LocalDmaRoadTest, ::testing::Values("Pemto", "ZefraQuad", "TrivakUltra"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

} // namespace
