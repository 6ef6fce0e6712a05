// The simulated DMA engines driven through their registers as the driver drives them.

#include "platform/sim/SimDmaEngine.h"

#include "platform/iokit/kernel/IOPCIInterruptSink.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimDeviceModel.h"
#include "platform/sim/SimPCIFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
// Makes a finished chain raise its interrupt, which cSimDmaEngine's start bit alone does not.
constexpr uint32_t kStart = 0x901;
constexpr uint32_t kCommon = 4096;

// The engine reads this from host memory by address, so the order and widths of the fields are
// part of the interface: 4 + 4 + 8 + 8 + 8 = 32 bytes without padding.
struct Descriptor
{
    uint32_t control;
    uint32_t byteCount;
    uint64_t systemAddress;
    uint64_t cardAddress;
    uint64_t next;
};

// Remembers the last interrupt level. The flag is atomic because the level can change on another
// thread while the test reads it.
class LevelSink : public IOPCIInterruptSink
{
public:
    void LevelChanged(bool asserted) override { level = asserted; }
    void MessageSignalled() override {}
    std::atomic<bool> level{false};
};

uint64_t AddressOf(const void* pointer)
{
    return reinterpret_cast<uint64_t>(pointer);
}

std::vector<uint8_t> Bytes(size_t size, uint8_t first)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
    {
        // Steps by 13 modulo 256: from 1 it gives 1, 14, 27. As 13 is odd, the pattern repeats
        // only after 256 bytes, so data shifted by less than that does not match.
        bytes[i] = static_cast<uint8_t>(first + i * 13);
    }
    return bytes;
}

// A chain of descriptors in host memory, linked in order, the last one marked.
std::vector<Descriptor> Chain(std::initializer_list<Descriptor> descriptors)
{
    // The control and next values given by the caller are overwritten below; only count and
    // addresses matter. The links point into this vector's own storage, which survives a return or
    // a move but not a copy: a copied chain would still link to the old elements.
    std::vector<Descriptor> chain(descriptors);
    for (size_t i = 0; i < chain.size(); i++)
    {
        const bool last = i + 1 == chain.size();
        chain[i].control = last ? 0xF : 0;
        chain[i].next = last ? 0 : AddressOf(&chain[i + 1]);
    }
    return chain;
}

class SimDmaEngineTest : public ::testing::Test
{
protected:
    SimDmaEngineTest() : mBoard(SimDeviceList::Parse("ZefraQuad").at(0), true)
    {
        mBoard.SetInterruptSink(&mSink);
        // The recorder reports its engines in interrupt status bit 0.
        mBoard.Registers().Write(0, cSimInterruptDma);
    }

    // Members are destroyed in reverse order, so mSink goes before mBoard. Detaching it here keeps
    // the board from calling a sink that no longer exists.
    ~SimDmaEngineTest() override { mBoard.SetInterruptSink(nullptr); }

    uint32_t Capability(unsigned engine) { return mBoard.DmaEngine(engine).CapabilityRegister(); }
    // Offsets count registers from the engine's own base: 0 is the capability, 1 control and
    // status, 2 and 3 the low and high half of the chain's address, 4 and 5 those of the byte
    // count.
    uint32_t Read(unsigned engine, uint32_t offset)
    {
        return mBoard.DmaRegisters().Read(Capability(engine) + offset);
    }
    void Write(unsigned engine, uint32_t offset, uint32_t value)
    {
        mBoard.DmaRegisters().Write(Capability(engine) + offset, value);
    }

    // The address goes in first because the control write sets the engine off. The chain and the
    // buffers it names have to stay alive until the engine is idle or aborted.
    void Start(unsigned engine, const std::vector<Descriptor>& chain, uint32_t control = kStart)
    {
        Write(engine, 2, static_cast<uint32_t>(AddressOf(chain.data())));
        Write(engine, 3, static_cast<uint32_t>(AddressOf(chain.data()) >> 32));
        Write(engine, 1, control);
    }

    // Polls the running bit up to 5000 times, a millisecond apart. False means the engine was
    // still running at the last look.
    bool WaitIdle(unsigned engine)
    {
        for (int i = 0; i < 5000 && (Read(engine, 1) & SimDmaEngine::cRunning); i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !(Read(engine, 1) & SimDmaEngine::cRunning);
    }

    // Two separate reads, so the count is sure to be consistent only once the engine has stopped.
    uint64_t Moved(unsigned engine) { return Read(engine, 4) | static_cast<uint64_t>(Read(engine, 5)) << 32; }

    SimPCIFunction mBoard;
    LevelSink mSink;
};

TEST_F(SimDmaEngineTest, EachEngineNamesItsNumberDirectionAndCardSpace)
{
    ASSERT_EQ(8u, mBoard.DmaEngineCount());
    for (unsigned engine = 0; engine < 8; engine++)
    {
        // Engines 0 to 3 write to the card and 4 to 7 read from it, marked by bit 1. Engine 5, for
        // example, gives 0x1 | 0x2 | 0x500 | 0x1E0000 = 0x1E0503.
        const uint32_t expected = 0x1 | (engine >= 4 ? 0x2 : 0) | engine << 8 | 30 << 16;
        EXPECT_EQ(expected, Read(engine, 0)) << engine;
        EXPECT_EQ(engine >= 4, mBoard.DmaEngine(engine).CardToSystem());
        Write(engine, 0, 0);
        EXPECT_EQ(expected, Read(engine, 0)) << "read-only";
    }
}

TEST_F(SimDmaEngineTest, AChainMovesEverySegmentAndRaisesTheEnginesInterrupt)
{
    const std::vector<uint8_t> first = Bytes(5000, 1);
    const std::vector<uint8_t> second = Bytes(70000, 2);
    ASSERT_TRUE(mBoard.CardMemory().Write(0x1000, first.data(), first.size()));
    ASSERT_TRUE(mBoard.CardMemory().Write(0x900000, second.data(), second.size()));
    // Eight spare bytes at the end keep their 0xEE unless the engine writes past the last segment.
    std::vector<uint8_t> host(first.size() + second.size() + 8, 0xEE);
    // The first two descriptors split one stretch of card memory into 3000 + 2000 bytes, and the
    // third jumps elsewhere; together they move 75000 bytes.
    const std::vector<Descriptor> chain = Chain({
        {0, 3000, AddressOf(host.data()), 0x1000, 0},
        {0, 2000, AddressOf(host.data() + 3000), 0x1000 + 3000, 0},
        {0, 70000, AddressOf(host.data() + 5000), 0x900000, 0},
    });
    Start(4, chain);
    ASSERT_TRUE(WaitIdle(4));

    EXPECT_TRUE(std::equal(first.begin(), first.end(), host.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), host.begin() + 5000));
    EXPECT_TRUE(std::all_of(host.end() - 8, host.end(), [](uint8_t b) { return b == 0xEE; }));
    EXPECT_EQ(75000u, Moved(4));
    EXPECT_EQ(0x803u, Read(4, 1)) << "enabled, at the end, pending";
    EXPECT_EQ(cSimInterruptDma, mBoard.Registers().Read(1));
    EXPECT_EQ(SimDmaEngineBit(4) | cSimDmaCommonPending, mBoard.DmaRegisters().Read(kCommon));
    EXPECT_TRUE(mSink.level);

    // The engine's acknowledge clears its bit of the common register; the status is the host's to clear.
    Write(4, 1, 0x2);
    EXPECT_EQ(0u, Read(4, 1) & SimDmaEngine::cInterruptPending);
    EXPECT_EQ(0u, mBoard.DmaRegisters().Read(kCommon));
    // Writing the bit as one clears it, and the line to the sink drops.
    mBoard.Registers().Write(1, cSimInterruptDma);
    EXPECT_FALSE(mSink.level);
}

TEST_F(SimDmaEngineTest, AnEngineOfTheFirstBankWritesCardMemory)
{
    const std::vector<uint8_t> out = Bytes(123457, 5);
    // The first segment starts 4096 bytes below 4 MiB and so runs across that boundary. The second
    // takes the remaining 62017 bytes, an odd count that is no multiple of a word.
    const std::vector<Descriptor> chain = Chain({
        {0, 61440, AddressOf(out.data()), 0x3FF000, 0},
        {0, 123457 - 61440, AddressOf(out.data() + 61440), 0x3FF000 + 61440, 0},
    });
    Start(1, chain);
    ASSERT_TRUE(WaitIdle(1));
    std::vector<uint8_t> card(out.size());
    ASSERT_TRUE(mBoard.CardMemory().Read(0x3FF000, card.data(), card.size()));
    EXPECT_TRUE(card == out);
    EXPECT_EQ(out.size(), Moved(1));
    EXPECT_EQ(SimDmaEngineBit(1) | cSimDmaCommonPending, mBoard.DmaRegisters().Read(kCommon));
}

TEST_F(SimDmaEngineTest, WithoutTheInterruptBitsTheChainEndsQuietly)
{
    std::vector<uint8_t> host(64, 0);
    const std::vector<Descriptor> chain = Chain({{0, 64, AddressOf(host.data()), 0, 0}});
    Start(5, chain, SimDmaEngine::cStart);
    ASSERT_TRUE(WaitIdle(5));
    EXPECT_EQ(64u, Moved(5));
    // The whole register reads zero: without the interrupt bits not even the end of the chain is
    // marked.
    EXPECT_EQ(0u, Read(5, 1));
    EXPECT_EQ(0u, mBoard.DmaRegisters().Read(kCommon));
    EXPECT_FALSE(mSink.level);
}

TEST_F(SimDmaEngineTest, ADescriptorOutsideTheCardEndsTheChainWithAnError)
{
    std::vector<uint8_t> host(8192, 0xEE);
    // The second descriptor runs one byte past the end of card memory. It is refused as a whole:
    // not even the 4095 bytes that would fit reach the host.
    const std::vector<Descriptor> chain = Chain({
        {0, 4096, AddressOf(host.data()), 0, 0},
        {0, 4096, AddressOf(host.data() + 4096), SimCardMemory::cSize - 4095, 0},
    });
    Start(6, chain);
    ASSERT_TRUE(WaitIdle(6));
    EXPECT_EQ(4096u, Moved(6)) << "what it moved before the bad descriptor";
    EXPECT_TRUE(Read(6, 1) & SimDmaEngine::cChainError);
    EXPECT_TRUE(std::all_of(host.begin() + 4096, host.end(), [](uint8_t b) { return b == 0xEE; }));
    // It still tells the host that it stopped.
    EXPECT_TRUE(Read(6, 1) & SimDmaEngine::cInterruptPending);
}

TEST_F(SimDmaEngineTest, AnAbortStopsAHungChainAtOnceAndRaisesNothing)
{
    SimDmaEngine& engine = mBoard.DmaEngine(4);
    // Has to be armed before the start, as it applies to the next chain. The hang keeps the engine
    // running for certain while the checks below look at it.
    engine.HangNextChain();
    std::vector<uint8_t> host(4096, 0xEE);
    const std::vector<Descriptor> chain = Chain({{0, 4096, AddressOf(host.data()), 0, 0}});
    Start(4, chain);
    EXPECT_TRUE(Read(4, 1) & SimDmaEngine::cRunning);
    // A second start while it runs is ignored.
    Write(4, 1, kStart);
    EXPECT_EQ(1u, engine.ChainsStarted());

    // When the abort's write returns, the engine no longer runs.
    Write(4, 1, SimDmaEngine::cAbort);
    EXPECT_FALSE(engine.Running());
    EXPECT_EQ(1u, engine.Aborts());
    // The hung chain moved nothing, and the abort leaves neither an interrupt nor an error behind,
    // so an aborted chain is told from a failed one by the missing error bit.
    EXPECT_EQ(0u, Moved(4));
    EXPECT_EQ(0u, Read(4, 1) & (SimDmaEngine::cInterruptPending | SimDmaEngine::cChainError));
    EXPECT_EQ(0u, mBoard.DmaRegisters().Read(kCommon));
    EXPECT_TRUE(std::all_of(host.begin(), host.end(), [](uint8_t b) { return b == 0xEE; }));

    // The hang was for one chain: the next one runs.
    Start(4, chain);
    ASSERT_TRUE(WaitIdle(4));
    EXPECT_EQ(4096u, Moved(4));
}

TEST_F(SimDmaEngineTest, ABoardThatLeavesTheBusStopsItsEngines)
{
    SimDmaEngine& engine = mBoard.DmaEngine(7);
    // Sixteen bytes would otherwise be moved before Unplug could find the engine at work.
    engine.HangNextChain();
    std::vector<uint8_t> host(16, 0);
    const std::vector<Descriptor> chain = Chain({{0, 16, AddressOf(host.data()), 0, 0}});
    Start(7, chain);
    EXPECT_TRUE(engine.Running());
    mBoard.Unplug();
    EXPECT_FALSE(engine.Running());
    // WindowRead takes a byte offset, hence the register number times 4. A board that is off the
    // bus answers with all ones.
    EXPECT_EQ(0xFFFFFFFFu, mBoard.WindowRead(0, (Capability(7) + 1) * 4, 4));
}
} // namespace
