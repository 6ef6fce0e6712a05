// The SDRAM block over a transport of plain registers that counts its accesses, with the Oskel's table (the
// block at register 128); and its FIFO start-up through the driver on a board standing for the Oskel.

#include "vlk4/widgets/VLK4SDRAMWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// Checks how the memory block settles its burst limits, which bursts and transfers it accepts, and
// how it starts the FIFO. Most tests use MemorySDRAM, where planted values, failing registers and
// an access counter show when the block goes to the bus. The limits register holds the maximum in
// its upper half and the minimum in its lower. It is read when a getter asks, and usable limits
// are then kept, so a test has to plant its value before the first getter that would accept one.
constexpr uint32_t kFIFOControl = 128 + 1;
constexpr uint32_t kLimits = 128 + 7;

struct MemorySDRAM
{
    MemorySDRAM()
    {
        initialized = control.Initialize(&io, "Oskel", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Oskel, 0) == 2 &&
                      block.Initialize(&control, 0) == 2;
    }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4SDRAMWidget block;
    bool initialized = false;
};

TEST(VLK4SDRAMWidgetTest, UnusableLimitsKeepTheDefaultsAndAreAskedForAgain)
{
    MemorySDRAM sdram;
    ASSERT_TRUE(sdram.initialized);
    // This device has one such block, instance 0, so instance 1 is refused.
    EXPECT_EQ(-12, VLK4SDRAMWidget().Initialize(&sdram.control, 1));

    sdram.io.registers[kLimits] = 0;
    const unsigned before = sdram.io.accesses;
    EXPECT_EQ(64u, sdram.block.GetMinBurstSize());
    EXPECT_EQ(1024u, sdram.block.GetMaxBurstSize());
    EXPECT_EQ(1024u, sdram.block.GetBurstSize());
    // Each getter read again.
    EXPECT_EQ(before + 6, sdram.io.accesses);

    // A maximum not above the minimum is no better.
    sdram.io.registers[kLimits] = 0x00800080;
    EXPECT_EQ(64u, sdram.block.GetMinBurstSize());

    // Usable limits are kept, and not read again.
    sdram.io.registers[kLimits] = 0x08000020;
    EXPECT_EQ(32u, sdram.block.GetMinBurstSize());
    const unsigned read = sdram.io.accesses;
    EXPECT_EQ(2048u, sdram.block.GetMaxBurstSize());
    sdram.io.registers[kLimits] = 0;
    EXPECT_EQ(32u, sdram.block.GetMinBurstSize());
    EXPECT_EQ(read, sdram.io.accesses);

    // A failing read keeps the defaults too.
    MemorySDRAM failing;
    ASSERT_TRUE(failing.initialized);
    failing.io.registers[kLimits] = 0x08000020;
    failing.io.failing.insert(kLimits);
    EXPECT_EQ(64u, failing.block.GetMinBurstSize());
}

TEST(VLK4SDRAMWidgetTest, BurstSizesAndTransfersAreCheckedAgainstTheLimits)
{
    MemorySDRAM sdram;
    ASSERT_TRUE(sdram.initialized);
    struct Row
    {
        unsigned size;
        EKVStatus status;
    };
    // The limits are the defaults, 64 to 1024. 96 is in range but no multiple of 64, while 1088 =
    // 17 * 64 is refused for exceeding the maximum.
    const Row sizes[] = {{96, -11}, {128, 2}, {32, -11}, {0, -11}, {1024, 2}, {1088, -11}, {64, 2}};
    for (const Row& row : sizes)
    {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(row.status, sdram.block.SetBurstSize(row.size));
    }
    EXPECT_EQ(64u, sdram.block.GetBurstSize());

    std::vector<unsigned char> bytes(256);
    std::vector<unsigned> words(64);
    struct Transfer
    {
        unsigned address;
        unsigned count;
        EKVStatus read;
        EKVStatus write;
    };
    // With a burst of 64, -11 marks a refused address or count and -2 a transfer that passes those
    // checks and fails afterwards. Address 0x20 is misaligned, yet a count of 0 succeeds there. A
    // count of 100 is refused for writing but not for reading.
    const Transfer transfers[] = {
        {0x40, 128, -2, -2}, {0x20, 128, -11, -11}, {0x40, 100, -2, -11}, {0x20, 0, 2, 2}, {0, 64, -2, -2},
    };
    for (const Transfer& row : transfers)
    {
        SCOPED_TRACE(row.address);
        SCOPED_TRACE(row.count);
        EXPECT_EQ(row.read, sdram.block.Read(row.address, bytes.data(), row.count));
        EXPECT_EQ(row.read, sdram.block.Read(row.address, words.data(), row.count));
        EXPECT_EQ(row.write, sdram.block.Write(row.address, bytes.data(), row.count));
        EXPECT_EQ(row.write, sdram.block.Write(row.address, words.data(), row.count));
    }
}

TEST(VLK4SDRAMWidgetTest, TheFIFOStartsWithBothControlBitsThroughTheDriver)
{
    VLK4ProductOnBoard<VLK4OskelDevice> oskel("Pemto", VLK4_DeviceType_Oskel);
    ASSERT_TRUE(oskel.opened);
    auto* sdram = oskel.Get<VLK4SDRAMWidget>(VLK4_WidgetType_SDRAM);
    ASSERT_NE(nullptr, sdram);
    oskel.Poke(kFIFOControl, 0x1);
    ASSERT_EQ(2, sdram->InitFIFO());
    // Bits 16 and 17 are added and the planted bit 0 survives: 0x30000 + 0x1.
    EXPECT_EQ(0x30001u, oskel.Peek(kFIFOControl));
    oskel.Poke(kLimits, 0x04000080);
    EXPECT_EQ(128u, sdram->GetMinBurstSize());
    EXPECT_EQ(1024u, sdram->GetMaxBurstSize());
}

TEST(VLK4SDRAMWidgetTest, AFailingFirstBitLeavesTheSecond)
{
    MemorySDRAM sdram;
    ASSERT_TRUE(sdram.initialized);
    sdram.io.failing.insert(kFIFOControl);
    EXPECT_EQ(-2, sdram.block.InitFIFO());
    // Nothing was stored in the register, so InitFIFO did not go on after the first failure.
    EXPECT_EQ(0u, sdram.io.registers.count(kFIFOControl));
}

} // namespace
