// The fan-out's enable flag, and the DMA enumerator of the device processor's side.

#include "ekvdriver/vlk4/driver/VLK4Dispatch.h"
#include "ekvdriver/vlk4/driver/VLK4FslDmaEnum.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptIO.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <gtest/gtest.h>

namespace
{

// Hands the message on to the next handler, which it finds in its context, so a probe built on it
// changes nothing in the chain it heads. The context must point to the handler that connecting
// filled in.
EKVStatus Pass(_VLK4MessageHeader* message, void* context)
{
    return VLK4DispatchNextMessage(message, static_cast<_VLK4DispatchHandler*>(context));
}

TEST(VLK4InterruptIOEnableTest, EnableAndDisableSetAndClearTheFlag)
{
    VLK4TestDriver driver;
    VLK4Root* root = VLK4RootOpen();
    ASSERT_NE(nullptr, root);
    VLK4RootSetDeviceInfo(root, VLK4_DeviceType_Dravine, 1);
    driver.RunOnGate([&] { VLK4RootSetRootState(root, 1); });

    // The fan-out connected last, so its handler heads the history chain; a pass-through put in front of
    // it hands back its context.
    VLK4Dispatch* dispatch = nullptr;
    ASSERT_EQ(2, VLK4RootGetDispatch(root, &dispatch));
    _VLK4DispatchHandler fanOut = {};
    // The probe takes the address of fanOut while that is still empty; the connect call below
    // fills it, before any message can reach the probe.
    _VLK4DispatchHandler probe = {Pass, &fanOut};
    ASSERT_EQ(2, VLK4DispatchConnect(dispatch, VLK4_MessageType_InterruptHistory, &probe, &fanOut));
    auto* module = static_cast<VLK4InterruptIO*>(fanOut.context);
    ASSERT_NE(nullptr, module);

    // Starts as true so that the false expected next can only come from the getter's write.
    bool enabled = true;
    ASSERT_EQ(2, VLK4InterruptIOGetEnable(module, &enabled));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(2, VLK4InterruptIOEnable(module));
    ASSERT_EQ(2, VLK4InterruptIOGetEnable(module, &enabled));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(2, VLK4InterruptIODisable(module));
    ASSERT_EQ(2, VLK4InterruptIOGetEnable(module, &enabled));
    EXPECT_FALSE(enabled);

    // The device's interrupt switch moves the same flag.
    auto on = VLK4TestMessage<_VLK4InterruptMessage>(VLK4_MessageType_Interrupt);
    // Neither the deferred nor the service flag is set, so this message only throws the switch.
    on.header.flags = VLK4_InterruptFlag_Device | VLK4_InterruptFlag_Enable;
    driver.RunOnGate([&] { VLK4RootSendMessage(root, &on.header); });
    ASSERT_EQ(2, VLK4InterruptIOGetEnable(module, &enabled));
    EXPECT_TRUE(enabled);

    EXPECT_EQ(-6, VLK4InterruptIOEnable(nullptr));
    EXPECT_EQ(-6, VLK4InterruptIODisable(nullptr));
    EXPECT_EQ(-6, VLK4InterruptIOGetEnable(module, nullptr));

    // probe and fanOut are locals that the chain was connected with, so the root must be closed
    // before this test returns.
    driver.RunOnGate([&] { VLK4RootSetRootState(root, 2); });
    VLK4RootClose(root);
}

TEST(VLK4FslDmaEnumTest, TheProcessorSideEnginesAreNotTheHosts)
{
    _VLK4DmaEngineItem items[2] = {};
    // A count other than zero shows that the enumerator writes 0 even when it refuses with -2; 7
    // here and 3 below both have to become 0.
    uint32_t count = 7;
    EXPECT_EQ(-2, VLK4FslDmaEngineEnumerator(nullptr, items, 2, &count));
    EXPECT_EQ(0u, count);
    count = 3;
    // Room for no items gives the same answer as room for two, so the refusal does not depend on
    // the capacity.
    EXPECT_EQ(-2, VLK4FslDmaEngineEnumerator(nullptr, items, 0, &count));
    EXPECT_EQ(0u, count);
    // The array began zeroed, so a null engine means that neither call filled in the first item.
    EXPECT_EQ(nullptr, items[0].engine);
    auto info = VLK4TestMessage<_VLK4DmaInfoMessage>(VLK4_MessageType_DmaInfo);
    EXPECT_EQ(-2, VLK4FslDmaInfo(nullptr, &info));
    auto transfer = VLK4TestMessage<_VLK4DmaTransferMessage>(VLK4_MessageType_DmaTransfer);
    EXPECT_EQ(-2, VLK4FslDmaTransfer(nullptr, &transfer));
}

} // namespace
