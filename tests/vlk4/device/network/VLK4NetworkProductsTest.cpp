// The Dravine, the Kelpo and the Oskel are reached over the network: found by discovery on the loopback, made
// by the factory under the names discovery gives them, and opened end to end. The far side is the test peer's
// device service in front of the real driver of a simulated board, so a register written through the
// device's raw register block and a DMA transfer of its DMA block land on that board.

#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/device/network/VLK4NetworkTestPeer.h"
#include "tests/vlk4/device/network/VLK4RemoteSimulatedBoard.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/device/VLK4KelpoDevice.h"
#include "vlk4/device/VLK4OskelDevice.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4RegisterIO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

struct NetworkedProduct
{
    const char* name;
    uint32_t boardType; // as discovery answers report it
    _VLK4DeviceType type;
    uint32_t boardID;
    std::function<bool(VLK4Device*)> isProduct;
    // A block of the product's own, and whether the companion processor's boot block is there.
    VLK4WidgetType ownBlock;
    bool rq7Boot;
};

template <class Product> bool Is(VLK4Device* device)
{
    return dynamic_cast<Product*>(device) != nullptr;
}

const NetworkedProduct kProducts[] = {
    {"Dravine", 4, VLK4_DeviceType_Dravine, 0x10301200, &Is<VLK4DravineDevice>, VLK4_WidgetType_Dolby, false},
    {"Kelpo", 16, VLK4_DeviceType_Kelpo, 0x10363700, &Is<VLK4KelpoDevice>, VLK4_WidgetType_KelpoControl,
     false},
    {"Oskel", 256, VLK4_DeviceType_Oskel, 0x10466000, &Is<VLK4OskelDevice>, VLK4_WidgetType_HDMIInAdv7619,
     true},
};

// A register of the far board's window that no peer claims.
constexpr unsigned int kScratch = 0x1E10;

class VLK4NetworkProductsTest : public ::testing::Test
{
protected:
    // Declared in this order so that the peer goes before the board it serves.
    VLK4RemoteSimulatedBoard mBoard{"Pemto"};
    VLK4NetworkTestPeer mPeer{{{"127.0.0.1",
                                {{4, 0x1001, "Dravine on loopback"},
                                 {16, 0x1002, "Kelpo on loopback"},
                                 {256, 0x1003, "Oskel on loopback"}}}},
                              &mBoard.Driver()};
};

TEST_F(VLK4NetworkProductsTest, EachIsFoundCreatedAndOpenedOverTheNetwork)
{
    ASSERT_TRUE(mBoard.Opened());
    ASSERT_TRUE(mPeer.Started());
    VLK4DeviceFactory factory;
    ASSERT_EQ(2, factory.AddIP("127.0.0.1"));
    ASSERT_EQ(2, factory.FindNetworkDevices());
    std::vector<NamedInstanceType> keys;
    ASSERT_EQ(2, factory.GetNetworkDevicesSorted(keys));
    ASSERT_EQ(3u, keys.size());

    unsigned int pattern = 0x5A000000;
    for (size_t i = 0; i < keys.size(); i++)
    {
        const NetworkedProduct& product = kProducts[i];
        SCOPED_TRACE(product.name);
        EXPECT_EQ(product.name, keys[i].name);
        EXPECT_EQ(i, keys[i].instance);

        VLK4Device* device = nullptr;
        ASSERT_EQ(2, factory.CreateDevice(keys[i], device));
        ASSERT_NE(nullptr, device);
        EXPECT_TRUE(product.isProduct(device));
        EXPECT_EQ(product.type, device->GetType());
        EXPECT_EQ(product.boardID, device->GetBoardID());
        EXPECT_NE(nullptr, device->GetWidget(product.ownBlock, 0));
        EXPECT_EQ(product.rq7Boot, device->GetWidget(VLK4_WidgetType_RQ7Boot, 0) != nullptr);

        EXPECT_EQ(2, device->Open());
        EXPECT_TRUE(device->IsOpen());

        // A register of the far board, written and read back through the device's raw register block.
        auto* registers = dynamic_cast<VLK4RegisterIO*>(device->GetWidget(VLK4_WidgetType_RegisterIO, 0));
        ASSERT_NE(nullptr, registers);
        pattern += 0x10101;
        EXPECT_EQ(2, registers->RegisterWrite(kScratch, pattern, 0xFFFFFFFF, 0));
        EXPECT_EQ(pattern, mBoard.Device().Registers().Peek(kScratch));
        unsigned int back = 0;
        EXPECT_EQ(2, registers->RegisterRead(kScratch, &back, 0x00FF0000, 0xFFFFFFFF));
        EXPECT_EQ((pattern >> 16) & 0xFF, back);

        // The DMA block listed the far board's engines when it opened: a transfer reaches its card memory.
        auto* dma = dynamic_cast<VLK4DmaIO*>(device->GetWidget(VLK4_WidgetType_DmaIO, 0));
        ASSERT_NE(nullptr, dma);
        std::vector<uint8_t> bytes(4096);
        for (size_t b = 0; b < bytes.size(); b++)
        {
            bytes[b] = static_cast<uint8_t>(b * 7 + i);
        }
        constexpr unsigned int kCard = 0x100000;
        ASSERT_EQ(2, dma->DoDma(true, bytes.data(), kCard, static_cast<unsigned int>(bytes.size()), 1, 0, 0,
                                false));
        std::vector<uint8_t> onCard(bytes.size());
        ASSERT_TRUE(mBoard.Device().CardMemory().Read(kCard, onCard.data(), onCard.size()));
        EXPECT_TRUE(onCard == bytes);

        EXPECT_EQ(2, device->Close());
        EXPECT_FALSE(device->IsOpen());
        EXPECT_EQ(2, factory.ReleaseDevice(device));
        EXPECT_EQ(nullptr, device);
    }
}

} // namespace
