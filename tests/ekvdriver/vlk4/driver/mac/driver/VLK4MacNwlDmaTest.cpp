// The DMA engine layer on a simulated recorder whose driver is running: configuring an engine from its
// capability register, and what a transfer does when no data can move.

#include "ekvdriver/vlk4/driver/VLK4NwlDma.h"

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/mac/device/VLK4MacDriverBundle.h"
#include "ekvdriver/vlk4/driver/mac/driver/macdriver.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Window 0 is the DMA back end, mapped at this register.
constexpr uint32_t kDmaBase = 16777216;
// Both offsets are added to kDmaBase to form the address that configuring takes, here 16777216 +
// 2048 = 16779264.
constexpr uint32_t kCardToSystemEngine = 2048; // engine 4
constexpr uint32_t kSystemToCardEngine = 128;  // engine 2

// Builds a simulated machine from the device list "ZefraQuad", takes the root from its driver and
// opens an engine. The engine starts out unconfigured; each test configures it, because
// configuring is part of what is tested.
class VLK4MacNwlDmaTest : public ::testing::Test
{
protected:
    // The order matters: the driver bundle is in the catalogue before the machine is built, and
    // the machine's registry is current before its driver is used. A fatal assertion here keeps
    // the test body from running, so the bodies use mRoot and mEngine without checking them.
    void SetUp() override
    {
        IOCatalogue::addDrivers(&cVLK4MacDriverBundle);
        mMachine = std::make_unique<SimMachine>(SimDeviceList::Parse("ZefraQuad"), true);
        IORegistry::SetCurrent(mMachine->Registry());
        mDriver = OSDynamicCast(macdriver, mMachine->Driver(0));
        ASSERT_NE(nullptr, mDriver);
        mRoot = mDriver->GetRoot();
        ASSERT_NE(nullptr, mRoot);
        mEngine = VLK4NwlDmaOpen();
        ASSERT_NE(nullptr, mEngine);
    }

    // The engine is closed first, while the machine behind its root still exists. Clearing the
    // current registry keeps the next test from starting with the one of a destroyed machine.
    void TearDown() override
    {
        VLK4NwlDmaClose(mEngine);
        mMachine.reset();
        IORegistry::SetCurrent(nullptr);
    }

    // Builds a request that covers the whole of host, with the process task as both owners. The
    // message holds the raw address of the vector's storage, so host must stay alive and must not
    // be resized until the transfer has returned.
    _VLK4DmaTransferMessage Transfer(std::vector<uint8_t>& host, uint64_t card)
    {
        auto message = VLK4TestMessage<_VLK4DmaTransferMessage>(VLK4_MessageType_DmaTransfer);
        message.header.owner1 = reinterpret_cast<uint64_t>(IORegistry::ProcessTask());
        message.header.owner2 = message.header.owner1;
        message.hostAddress = reinterpret_cast<uint64_t>(host.data());
        message.cardAddress = card;
        message.byteCount = host.size();
        return message;
    }

    SimPCIFunction& Board() { return mMachine->Device(0); }

    std::unique_ptr<SimMachine> mMachine;
    // This pointer and mRoot are borrowed from the machine: they are not released here and must
    // not be used after mMachine is reset. The engine, by contrast, is opened and closed by the
    // fixture.
    macdriver* mDriver = nullptr;
    VLK4Root* mRoot = nullptr;
    VLK4NwlDma* mEngine = nullptr;
};

TEST_F(VLK4MacNwlDmaTest, AnEngineIsConfiguredFromItsCapabilityRegister)
{
    ASSERT_EQ(2, VLK4NwlDmaConfigure(mEngine, mRoot, kDmaBase + kCardToSystemEngine));
    auto info = VLK4TestMessage<_VLK4DmaInfoMessage>(VLK4_MessageType_DmaInfo);
    ASSERT_EQ(2, VLK4NwlDmaInfo(mEngine, &info));
    EXPECT_EQ(0x2u, info.header.flags) << "card to system";
    EXPECT_EQ(uint64_t{1} << 30, info.info1);
    EXPECT_EQ(0x4000000u, info.info2);
    // Configured once: a second configure is refused until it is released.
    EXPECT_EQ(-2, VLK4NwlDmaConfigure(mEngine, mRoot, kDmaBase + kSystemToCardEngine));
    ASSERT_EQ(2, VLK4NwlDmaRelease(mEngine));

    ASSERT_EQ(2, VLK4NwlDmaConfigure(mEngine, mRoot, kDmaBase + kSystemToCardEngine));
    // A fresh message, so that the flags of the first engine cannot be mistaken for those of the
    // second.
    info = VLK4TestMessage<_VLK4DmaInfoMessage>(VLK4_MessageType_DmaInfo);
    ASSERT_EQ(2, VLK4NwlDmaInfo(mEngine, &info));
    EXPECT_EQ(0x1u, info.header.flags) << "system to card";

    // The engine is still configured here, yet a null root gives -6 and not the -2 of a repeated
    // configure, so arguments are checked before the engine's state.
    EXPECT_EQ(-6, VLK4NwlDmaConfigure(nullptr, mRoot, kDmaBase));
    EXPECT_EQ(-6, VLK4NwlDmaConfigure(mEngine, nullptr, kDmaBase));
    EXPECT_EQ(-6, VLK4NwlDmaInfo(mEngine, nullptr));
}

TEST_F(VLK4MacNwlDmaTest, WhereNoEngineAnswersConfiguringFailsAndLeavesItClosed)
{
    // Between two engines' register blocks: no capability there.
    EXPECT_EQ(-2, VLK4NwlDmaConfigure(mEngine, mRoot, kDmaBase + 1024));
    std::vector<uint8_t> host(64, 0x77);
    auto message = Transfer(host, 0);
    EXPECT_EQ(-9, VLK4NwlDmaTransfer(mEngine, &message)) << "a released engine is disabled";
    // Outside every register map.
    VLK4NwlDma* other = VLK4NwlDmaOpen();
    ASSERT_NE(nullptr, other);
    // Any negative status counts as failure; the exact code is not pinned here, unlike the -2
    // above.
    EXPECT_GT(0, VLK4NwlDmaConfigure(other, mRoot, 0x7FFFFFF0));
    VLK4NwlDmaClose(other);
}

TEST_F(VLK4MacNwlDmaTest, AReleasedEngineMovesNothingAndDoesNotClaimSuccess)
{
    ASSERT_EQ(2, VLK4NwlDmaConfigure(mEngine, mRoot, kDmaBase + kCardToSystemEngine));
    ASSERT_EQ(2, VLK4NwlDmaRelease(mEngine));
    // The card holds non-zero bytes and the host buffer zeros, so any byte that moved would show.
    // The chain count of engine 4, the one configured above, also shows that no transfer was even
    // started.
    const uint8_t pattern[4] = {1, 2, 3, 4};
    ASSERT_TRUE(Board().CardMemory().Write(0, pattern, sizeof(pattern)));
    std::vector<uint8_t> host(4, 0);
    auto message = Transfer(host, 0);
    EXPECT_EQ(-9, VLK4NwlDmaTransfer(mEngine, &message));
    EXPECT_TRUE(std::all_of(host.begin(), host.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(0u, Board().DmaEngine(4).ChainsStarted());
}

TEST_F(VLK4MacNwlDmaTest, WhileTheDeviceIsPoweredDownNoTransferSucceeds)
{
    ASSERT_EQ(2, VLK4NwlDmaConfigure(mEngine, mRoot, kDmaBase + kCardToSystemEngine));
    // Power goes only after a successful configure, so the -9 below cannot be put down to an
    // engine that was never set up.
    ASSERT_TRUE(mMachine->PowerDown(0));
    std::vector<uint8_t> host(4096, 0);
    auto message = Transfer(host, 0);
    EXPECT_EQ(-9, VLK4NwlDmaTransfer(mEngine, &message));
    EXPECT_EQ(0u, Board().DmaEngine(4).ChainsStarted());
    // Power returns before TearDown closes the engine. The null checks that follow give -6,
    // distinct from the -9 of a transfer that cannot run.
    ASSERT_TRUE(mMachine->PowerUp(0));
    EXPECT_EQ(-6, VLK4NwlDmaTransfer(nullptr, &message));
    EXPECT_EQ(-6, VLK4NwlDmaTransfer(mEngine, nullptr));
}
} // namespace
