// The device personalities over two windows of plain memory: what they map, how they switch interrupts,
// and how they decode the interrupt status into sources.

#include "ekvdriver/vlk4/driver/VLK4PemtoDevice.h"
#include "ekvdriver/vlk4/driver/VLK4TrivakUltraDevice.h"
#include "ekvdriver/vlk4/driver/VLK4ZefraQuadDevice.h"

#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint32_t kVirtualBase = 134217728;
// Bases are register numbers, not byte addresses. Register kDmaBase + kDmaCommon, for instance, is
// element 4096 of the first window.
constexpr uint32_t kDmaBase = 16777216;
constexpr uint32_t kDmaCommon = 4096;
// Sizes count 32-bit registers, whereas the root takes bytes. Start therefore multiplies by 4:
// 0x4000 registers are 0x10000 bytes.
constexpr uint32_t kWindow0Registers = 0x4000;
constexpr uint32_t kWindow1Registers = 0x40000;

// Source masks of the feature tables.
constexpr uint64_t kVideoOutput = 0x100;
constexpr uint64_t kZefraVideoOutputFrame = 0x400;
// The array index is the number of the input, and each input's frame source lies four bits above
// its plain source.
constexpr uint64_t kZefraSDIInput[4] = {0x1000, 0x2000, 0x4000, 0x8000};
constexpr uint64_t kZefraSDIInputFrame[4] = {0x10000, 0x20000, 0x40000, 0x80000};
constexpr uint64_t kP2PComm1 = 0x400000;
constexpr uint64_t kPemtoFrame = 0x1000;
constexpr uint64_t kPemtoFrame2 = 0x2000;
constexpr uint64_t kPemtoFrame4 = 0x4000;
constexpr uint64_t kPemtoPulse = 0x200;

// Runs a whole root with the device type a test names, its PCI windows replaced by two vectors.
// Tests plant values in the vectors as the hardware would, send messages through the root, and
// look in the vectors for what the device wrote. Since this is plain memory, a register keeps its
// last value until someone changes it.
class VLK4DevicePersonalityTest : public ::testing::Test
{
protected:
    // The vectors start at zero and must not be resized after Start, because the root works
    // directly on their memory.
    VLK4DevicePersonalityTest() : mWindow0(kWindow0Registers), mWindow1(kWindow1Registers) {}

    // Brings the device up in a fixed order: the type is set first, then, on the gate, root state
    // 1, both windows and hardware state 2. The sizes are parameters so that a test can announce a
    // window smaller than the vector behind it.
    void Start(uint32_t type, uint64_t window1Bytes = kWindow1Registers * 4ull,
               uint64_t window0Bytes = kWindow0Registers * 4ull)
    {
        mRoot = VLK4RootOpen();
        ASSERT_NE(nullptr, mRoot);
        VLK4RootSetDeviceInfo(mRoot, type, 1);
        mDriver.RunOnGate(
            [&]
            {
                VLK4RootSetRootState(mRoot, 1);
                // The results are kept rather than checked here, so a test that is about mapping
                // can judge them itself.
                mWindow0Result = VLK4RootAddPCIRegisters(mRoot, 0, mWindow0.data(), window0Bytes);
                mWindow1Result = VLK4RootAddPCIRegisters(mRoot, 1, mWindow1.data(), window1Bytes);
                VLK4RootSetHardwareState(mRoot, 2);
            });
    }

    // Undoes Start in reverse: hardware state 3, then root state 2, then the close. The null check
    // covers a test whose root never opened.
    void TearDown() override
    {
        if (mRoot != nullptr)
        {
            mDriver.RunOnGate(
                [this]
                {
                    VLK4RootSetHardwareState(mRoot, 3);
                    VLK4RootSetRootState(mRoot, 2);
                });
            VLK4RootClose(mRoot);
        }
    }

    // Sends one interrupt message on the gate and returns it, so that the caller can read the
    // status, result and source mask the device left in it.
    _VLK4InterruptMessage Pass(uint64_t flags)
    {
        auto message = VLK4TestMessage<_VLK4InterruptMessage>(VLK4_MessageType_Interrupt);
        message.header.flags = VLK4_InterruptFlag_Device | flags;
        mDriver.RunOnGate([&] { VLK4RootSendMessage(mRoot, &message.header); });
        return message;
    }

    // Registers 1 and 3 of the second window hold the interrupt status and the field bits. Both
    // must be in place before the message goes out, since the device reads them while handling it.
    _VLK4InterruptMessage Primary(uint32_t status, uint32_t fields = 0)
    {
        mWindow1[1] = status;
        mWindow1[3] = fields;
        return Pass(VLK4_InterruptFlag_Primary);
    }

    // Goes through a register message instead of the vectors, so a correct value also proves that
    // the register number was mapped to the right place. The failure text names the register.
    uint32_t Read(uint32_t reg)
    {
        auto io = VLK4TestRegisterIO(0, reg, 0, 0, 0);
        mDriver.RunOnGate([&] { VLK4RootSendMessage(mRoot, &io.header); });
        EXPECT_EQ(2, io.header.status) << reg;
        return static_cast<uint32_t>(io.value);
    }

    // The first argument of the register message tells a write, 1, from a read, 0.
    void Write(uint32_t reg, uint32_t value)
    {
        auto io = VLK4TestRegisterIO(1, reg, value, 0, 0);
        mDriver.RunOnGate([&] { VLK4RootSendMessage(mRoot, &io.header); });
        EXPECT_EQ(2, io.header.status) << reg;
    }

    VLK4TestDriver mDriver;
    VLK4Root* mRoot = nullptr;
    std::vector<uint32_t> mWindow0;
    std::vector<uint32_t> mWindow1;
    EKVStatus mWindow0Result = 0;
    EKVStatus mWindow1Result = 0;
};

TEST_F(VLK4DevicePersonalityTest, TheZefraQuadMapsItsWindowsAndItsVirtualBlock)
{
    // The announced size of 0x10000 bytes is smaller than the vector, so the register count below
    // must come from the size given: 0x10000 / 4 = 0x4000.
    Start(VLK4_DeviceType_ZefraQuad, 0x10000);
    EXPECT_EQ(2, mWindow0Result);
    EXPECT_EQ(2, mWindow1Result);
    // A window of 0x10000 bytes is a map of 0x4000 registers.
    auto info = VLK4TestMessage<_VLK4RegisterInfoMessage>(VLK4_MessageType_RegisterInfo);
    info.mapIndex = 1;
    mDriver.RunOnGate([&] { VLK4RootSendMessage(mRoot, &info.header); });
    EXPECT_EQ(2, info.header.status);
    EXPECT_EQ(0x4000u, info.registerCount);
    EXPECT_EQ(0u, info.firstRegister);
    EXPECT_EQ(1u, info.header.flags);

    mWindow1[0x123] = 0xABCD;
    EXPECT_EQ(0xABCDu, Read(0x123));
    mWindow0[kDmaCommon] = 0x77;
    EXPECT_EQ(0x77u, Read(kDmaBase + kDmaCommon));
    // The virtual block belongs to neither window, so its last register is checked by writing and
    // reading it back.
    Write(kVirtualBase + 0xFFFF, 9);
    EXPECT_EQ(9u, Read(kVirtualBase + 0xFFFF));
}

TEST_F(VLK4DevicePersonalityTest, TheZefraQuadSwitchesItsInterrupts)
{
    Start(VLK4_DeviceType_ZefraQuad);
    // The preset bit shows how the control register is changed. Enabling adds 0xE13 and keeps the
    // bit, giving 0x100E13; disabling clears the whole register, the preset bit included.
    mWindow1[0] = 0x100000;
    EXPECT_EQ(2, Pass(VLK4_InterruptFlag_Enable).header.status);
    EXPECT_EQ(0x100E13u, mWindow1[0]);
    EXPECT_EQ(0x11u, mWindow0[kDmaCommon]);
    EXPECT_EQ(2, Pass(VLK4_InterruptFlag_Disable).header.status);
    EXPECT_EQ(0u, mWindow1[0]);
    EXPECT_EQ(0u, mWindow0[kDmaCommon]);
}

TEST_F(VLK4DevicePersonalityTest, TheZefraQuadDecodesItsInterruptStatus)
{
    Start(VLK4_DeviceType_ZefraQuad);
    struct Case
    {
        uint32_t status;
        uint32_t fields;
        uint64_t sources;
    };
    // A set field bit holds back the frame source. Fields 0x05 set bits 0 and 2, so inputs 0 and 2
    // report without a frame while 1 and 3 report with one; bit 4 does the same for the output.
    // Status bits 8 to 11 move up by 12: 0xF00 becomes 0xF00000.
    const Case cases[] = {
        {0x002, 0x00, kVideoOutput | kZefraVideoOutputFrame},
        {0x002, 0x10, kVideoOutput},
        {0x010, 0x00, kZefraSDIInput[0] | kZefraSDIInputFrame[0]},
        {0x0F0, 0x05,
         kZefraSDIInput[0] | kZefraSDIInput[1] | kZefraSDIInput[2] | kZefraSDIInput[3] |
             kZefraSDIInputFrame[1] | kZefraSDIInputFrame[3]},
        {0xF00, 0x00, 0x100000 | 0x200000 | kP2PComm1 | 0x800000},
    };
    for (const Case& c : cases)
    {
        _VLK4InterruptMessage message = Primary(c.status, c.fields);
        EXPECT_EQ(2, message.header.status);
        EXPECT_EQ(c.sources, message.sourceMask) << std::hex << c.status;
        EXPECT_EQ(c.status, mWindow1[1]) << "acknowledged by writing the status back";
        EXPECT_EQ(VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service,
                  message.result & (VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service));
    }

    // Nothing pending: not this device's interrupt.
    _VLK4InterruptMessage none = Primary(0);
    EXPECT_EQ(2, none.header.status);
    EXPECT_EQ(0u, none.result);
    EXPECT_EQ(0u, none.sourceMask);

    // The DMA engines report through the common register.
    mWindow0[kDmaCommon] = (1u << 16) | (1u << 25);
    _VLK4InterruptMessage dma = Primary(0x1);
    EXPECT_EQ(0x1u | 0x20u, dma.sourceMask);

    // The counts of the sources went up.
    uint64_t count = 0;
    VLK4RootGetInterruptTime(mRoot, kVideoOutput, &count);
    // Of all the passes in this test, just the two cases with status 0x002 raised the video
    // output.
    EXPECT_EQ(2u, count);
}

TEST_F(VLK4DevicePersonalityTest, AZefraQuadThatReadsAllOnesIsGone)
{
    Start(VLK4_DeviceType_ZefraQuad);
    // A PCI read that no device answers returns all ones, so this value is not decoded as pending
    // sources.
    EXPECT_EQ(-2, Primary(0xFFFFFFFF).header.status);
    // A board pulled from the bus fails its presence test: hardware access goes off.
    mDriver.SetPresent(false);
    auto io = VLK4TestRegisterIO(0, 0x200, 0, 0, 0);
    mDriver.RunOnGate([&] { VLK4RootSendMessage(mRoot, &io.header); });
    EXPECT_EQ(-20, io.header.status);
    // Starts as true so that the false expected below has to come from the call.
    bool enabled = true;
    VLK4Register* registers = nullptr;
    VLK4RootGetRegister(mRoot, &registers);
    VLK4RegisterGetHardwareEnable(registers, &enabled);
    EXPECT_FALSE(enabled);
}

// The device counts output interrupts and reports a frame at every divisor-th one, and a Frame2 at
// every second frame. With divisor 3, twelve interrupts give frames at 3, 6, 9 and 12 and Frame2
// at 6 and 12.
TEST_F(VLK4DevicePersonalityTest, ThePemtoDividesItsOutputFrames)
{
    Start(VLK4_DeviceType_Pemto);
    // Divisor 3 in the first interrupt-control block's virtual registers.
    const uint32_t divisor = kVirtualBase + 5440;
    Write(divisor, 3);
    std::vector<uint64_t> frames;
    std::vector<uint64_t> frames2;
    for (int i = 1; i <= 12; i++)
    {
        _VLK4InterruptMessage message = Primary(0x2);
        EXPECT_EQ(2, message.header.status);
        EXPECT_TRUE(message.sourceMask & kVideoOutput);
        if (message.sourceMask & kPemtoFrame)
        {
            frames.push_back(i);
        }
        if (message.sourceMask & kPemtoFrame2)
        {
            frames2.push_back(i);
        }
    }
    EXPECT_EQ((std::vector<uint64_t>{3, 6, 9, 12}), frames);
    EXPECT_EQ((std::vector<uint64_t>{6, 12}), frames2);

    // Divisor 1: every interrupt a frame, every second a Frame2, every fourth a Frame4.
    Write(divisor, 1);
    // Twelve interrupts have already been counted; zeroing the two registers after the divisor and
    // its neighbour gives the next four a known start.
    Write(divisor + 2, 0);
    Write(divisor + 3, 0);
    std::vector<uint64_t> masks;
    for (int i = 0; i < 4; i++)
    {
        masks.push_back(Primary(0x2).sourceMask);
    }
    EXPECT_EQ((std::vector<uint64_t>{kVideoOutput | kPemtoFrame, kVideoOutput | kPemtoFrame | kPemtoFrame2,
                                     kVideoOutput | kPemtoFrame,
                                     kVideoOutput | kPemtoFrame | kPemtoFrame2 | kPemtoFrame4}),
              masks);

    // A pulse of the sync generator restarts and fires every counter.
    Write(divisor, 3);
    Write(divisor + 1, 1);
    // With the register next to the divisor set to 1, this value makes one interrupt report all
    // three frame sources, though by counting alone divisor 3 gives a frame only at every third.
    // Afterwards that register is back at 0.
    mWindow1[4096 + 2] = 0x1000;
    EXPECT_EQ(kVideoOutput | kPemtoPulse | kPemtoFrame | kPemtoFrame2 | kPemtoFrame4,
              Primary(0x2).sourceMask);
    EXPECT_EQ(0u, Read(divisor + 1));
}

TEST_F(VLK4DevicePersonalityTest, ThePemtoClaimsEveryMessageAndDecodesItsOwnSources)
{
    Start(VLK4_DeviceType_Pemto);
    _VLK4InterruptMessage none = Primary(0);
    // Unlike the ZefraQuad, which leaves the result at 0 when nothing is pending, this device
    // claims the interrupt all the same.
    EXPECT_EQ(VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service, none.result);
    EXPECT_EQ(0u, none.sourceMask);
    // Each of these status bits moves up by 12: 0xD10 becomes 0xD10000.
    EXPECT_EQ(0x10000u | 0x100000u | kP2PComm1 | 0x800000u, Primary(0xD10).sourceMask);
    // DMA only when the common register says so.
    mWindow0[kDmaCommon] = (1u << 17);
    EXPECT_EQ(0u, Primary(0).sourceMask);
    mWindow0[kDmaCommon] = (1u << 17) | 0x4;
    EXPECT_EQ(0x2u, Primary(0).sourceMask);
    // Its persistent block lies beside the virtual one.
    Write(150994944 + 3, 11);
    EXPECT_EQ(11u, Read(150994944 + 3));
}

TEST_F(VLK4DevicePersonalityTest, TheTrivakUltraNeverDeclinesAndGoesWithItsPower)
{
    Start(VLK4_DeviceType_TrivakUltra);
    EXPECT_EQ(2, Pass(VLK4_InterruptFlag_Enable).header.status);
    EXPECT_EQ(0x17u, mWindow1[0]);
    EXPECT_EQ(0x11u, mWindow0[kDmaCommon]);
    // The enable left 0x11 in this register. Clearing it leaves the decoding below to the status
    // register alone.
    mWindow0[kDmaCommon] = 0;

    _VLK4InterruptMessage none = Primary(0);
    EXPECT_EQ(VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service, none.result);
    EXPECT_EQ(0x200u, Primary(0x4).sourceMask);

    // Power going: interrupts off, and the device is gone; hardware access stays off after that.
    mWindow1[0] = 0x17;
    // Status bit 0x800 is an ordinary source on the ZefraQuad and the Pemto, but here it ends the
    // device. The control register goes to 0, the status register is written with all ones, and
    // the following interrupt fails with -2 although 0x4 decoded normally before.
    EXPECT_EQ(-20, Primary(0x800).header.status);
    EXPECT_EQ(0u, mWindow1[0]);
    EXPECT_EQ(0xFFFFFFFFu, mWindow1[1]);
    EXPECT_EQ(-2, Primary(0x4).header.status);
}

TEST_F(VLK4DevicePersonalityTest, ATrivakUltraThatReadsAllOnesIsGone)
{
    Start(VLK4_DeviceType_TrivakUltra);
    // The same reading gives -2 on the ZefraQuad, so callers see different codes for the two
    // devices.
    EXPECT_EQ(-20, Primary(0xFFFFFFFF).header.status);
}

TEST_F(VLK4DevicePersonalityTest, TheDeviceTimeComesFromItsRegisters)
{
    Start(VLK4_DeviceType_ZefraQuad);
    // Register 217 holds the low half of the time and 218 the high half, so 5 and 2 make 2 * 2^32
    // + 5 = 8589934597.
    mWindow1[217] = 5;
    mWindow1[218] = 2;
    uint64_t time = 0;
    uint64_t frequency = 0;
    EXPECT_EQ(2, VLK4RootGetDeviceTime(mRoot, &time, &frequency));
    EXPECT_EQ((2ull << 32) | 5, time);
    EXPECT_EQ(48000u, frequency);
    EXPECT_EQ(2, VLK4RootGetSystemTime(mRoot, &time, &frequency));
    EXPECT_GE(frequency, 1u);
}

TEST_F(VLK4DevicePersonalityTest, AfterAHardwareStopTheNextWindowsAreMappedAnew)
{
    Start(VLK4_DeviceType_ZefraQuad);
    mWindow1[0x40] = 1;
    EXPECT_EQ(1u, Read(0x40));
    std::vector<uint32_t> moved(kWindow1Registers, 0);
    moved[0x40] = 2;
    mDriver.RunOnGate(
        [&]
        {
            // The new windows are added between hardware state 3 and hardware state 2. Register
            // 0x40 holds 1 in the old memory and 2 in the new, so the final read shows which one
            // is mapped.
            VLK4RootSetHardwareState(mRoot, 3);
            VLK4RootAddPCIRegisters(mRoot, 0, mWindow0.data(), mWindow0.size() * 4);
            VLK4RootAddPCIRegisters(mRoot, 1, moved.data(), moved.size() * 4);
            VLK4RootSetHardwareState(mRoot, 2);
        });
    EXPECT_EQ(2u, Read(0x40));
}

TEST_F(VLK4DevicePersonalityTest, TheVirtualDeviceKeepsItsRegistersInMemory)
{
    Start(VLK4_DeviceType_Virtual);
    // Its three blocks: video registers at 0, the DMA block at 65536, virtual registers at 131072.
    for (uint32_t reg : {0u, 2047u, 65536u, 65536u + 0x3FFFu, 131072u, 131072u + 2047u})
    {
        Write(reg, reg + 1);
        EXPECT_EQ(reg + 1, Read(reg));
    }
    EXPECT_EQ(0u, mWindow1[0]) << "no window is mapped";
    // Register 2048 is the first one past the video block and lies in no other, so the read must
    // fail.
    auto io = VLK4TestRegisterIO(0, 2048, 0, 0, 0);
    mDriver.RunOnGate([&] { VLK4RootSendMessage(mRoot, &io.header); });
    EXPECT_EQ(-2, io.header.status);
}

TEST_F(VLK4DevicePersonalityTest, TheVLK2DeviceMapsItsWindowFromRegisterZero)
{
    // A window of 1024 registers, below the block of memory at register 10000.
    Start(VLK4_DeviceType_VLK2, kWindow1Registers * 4ull, 4096);
    mWindow0[7] = 0x77;
    EXPECT_EQ(0x77u, Read(7));
    Write(10000 + 5, 3);
    EXPECT_EQ(3u, Read(10000 + 5));
    // The vector is far longer than the 1024 registers announced, so element 10005 exists and
    // would show a write that went to the window instead of the memory block.
    EXPECT_EQ(0u, mWindow0[10000 + 5]);
}

} // namespace
