// The Oskel's frame-rate converter link through the program's transport and the driver, against a
// simulated SPI bridge with the module's registers behind it: masked and whole writes, the format maps,
// busy bridges, a failed read inside a masked write, and the block's own registers.

#include "vlk4/widgets/VLK4CTLFrameRateConverterWidget.h"

#include "platform/sim/peers/SimCTLBridgePeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{

// Drives the frame-rate converter block of a simulated Oskel and checks both ends of its link: the
// block's own words, and the module registers that a simulated SPI bridge keeps behind them. The
// fixture opens the board, fetches the block and installs the bridge before it initializes the
// hardware, so the block has a bridge to talk to from its first access. The tests then seed a
// module register or a block word, make one driver call, and compare the returned status with what
// both sides hold. The counts of data reads, writes and resets that the bridge keeps show which
// steps a call took or skipped.
constexpr uint32_t kBase = 2368;
// Bit 16 of word 0. The write tests expect it clear after a call, whether that call succeeded or
// failed, so that later reads still work.
constexpr uint32_t kReadDisable = 1u << 16;

class VLK4CTLFrameRateConverterWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mOskel.opened);
        mBlock = mOskel.Get<VLK4CTLFrameRateConverterWidget>(VLK4_WidgetType_CTLFrameRateConverter);
        ASSERT_NE(nullptr, mBlock);
        mBridge = SimCTLBridgePeer::Install(mOskel.Registers(), kBase);
        ASSERT_EQ(2, mBlock->InitializeHardware());
    }

    // Addresses are relative to the block: Word(61) peeks board register 2368 + 61 = 2429. This
    // goes past the driver, so it shows what really landed in the register.
    uint32_t Word(uint32_t word) { return mOskel.Peek(kBase + word); }
    void SetWord(uint32_t word, uint32_t value) { mOskel.Poke(kBase + word, value); }

    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel, "Oskel"};
    VLK4CTLFrameRateConverterWidget* mBlock = nullptr;
    std::shared_ptr<SimCTLBridgePeer> mBridge;
};

TEST_F(VLK4CTLFrameRateConverterWidgetTest, AMaskedWriteReadsTheRegisterFirstAndAWholeOneDoesNot)
{
    // Writing word 1's low half reads the word once to merge it (the register cache's masked write);
    // a read of the module register comes on top of that.
    EXPECT_EQ(2, mBlock->WriteSPIRegister(6, 0xBEEF, 0xFFFF, 0));
    EXPECT_EQ(0xBEEF, mBridge->Module(6));
    // This serves as the cost of one whole write. The later sums 2n + 1 and 3n + 1 hold only if
    // setup made no data reads itself, so a read added to InitializeHardware would upset them.
    const unsigned wholeReads = mBridge->DataReads();

    // Bits 0 and 7 are set beforehand so that the merge can be seen: value 1 shifted by 8 under
    // mask 0x100 gives 0x0181. Without the read of the old value those two bits would be lost.
    mBridge->SetModule(5, 0x0081);
    EXPECT_EQ(2, mBlock->WriteSPIRegister(5, 1, 0x100, 8));
    EXPECT_EQ(0x0181, mBridge->Module(5));
    EXPECT_EQ(2 * wholeReads + 1, mBridge->DataReads());
    EXPECT_EQ(0u, Word(0) & kReadDisable);

    // Only one more whole-write cost is added here, which shows that register 6 is written without
    // being read first.
    EXPECT_EQ(2, mBlock->InitializeDetailEnhancement());
    EXPECT_EQ(66, mBridge->Module(6));
    EXPECT_EQ(3 * wholeReads + 1, mBridge->DataReads());
}

TEST_F(VLK4CTLFrameRateConverterWidgetTest, OutputFormatsGoToWord61AndBothModuleFormatRegisters)
{
    mBridge->SetModule(3, 0x8000);
    mBridge->SetModule(4, 0x0100);
    // Every bit from 7 up is set and the low seven are clear. The format puts 0x47 into the low
    // bits, giving 0xC7 in the last byte, and the seeded bits must survive, just as bit 15 of
    // module register 3 and bit 8 of register 4 do.
    SetWord(61, 0xFFFFFF80);
    EXPECT_EQ(2, mBlock->SetOutputVideoFormat(VLK4_VideoFormat_1920x1080p_2398));
    EXPECT_EQ(0xFFFFFFC7u, Word(61));
    EXPECT_EQ(0x8000 | 25, mBridge->Module(3));
    EXPECT_EQ(0x0100 | 25, mBridge->Module(4));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    EXPECT_EQ(2, mBlock->GetOutputVideoFormat(format));
    // The module's code 25 stands for 24 frames; 23.98 is told apart by word 61 alone.
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2400, format);

    // An unsupported format has to be turned down before anything is written: word 61 keeps its
    // value, and the bridge records no further module write.
    const auto writes = mBridge->Writes().size();
    EXPECT_EQ(-2, mBlock->SetOutputVideoFormat(VLK4_VideoFormat_720x486i_2997));
    EXPECT_EQ(0xFFFFFFC7u, Word(61));
    EXPECT_EQ(writes, mBridge->Writes().size());
}

TEST_F(VLK4CTLFrameRateConverterWidgetTest, TheInputStatusDecodesPresenceFormatAndTransport)
{
    // Bit 7 is presence, the bits below it the format code, and bits 8 and 9 the transport. The
    // transport codes do not run in order: 0, 1, 2 and 3 give transports 1, 2, 4 and 3. A format
    // code without a match, such as 33, yields the unknown format while the call still succeeds.
    const struct
    {
        uint16_t reg;
        VLK4VideoFormat format;
        VLK4CTLFrameRateConverterSdiTransport transport;
        bool present;
    } cases[] = {
        {0x0080 | 26, VLK4_VideoFormat_1920x1080p_2997, VLK4_CTLFrameRateConverterSdiTransport_1, true},
        {0x0100 | 50, VLK4_VideoFormat_1920x1080psf_2997, VLK4_CTLFrameRateConverterSdiTransport_2, false},
        {0x0280 | 16, VLK4_VideoFormat_1920x1080i_2997, VLK4_CTLFrameRateConverterSdiTransport_4, true},
        {0x0300 | 33, VLK4_VideoFormat_Unknown, VLK4_CTLFrameRateConverterSdiTransport_3, false},
    };
    for (const auto& c : cases)
    {
        mBridge->SetModule(1, c.reg);
        // Each output starts at a value that its row does not expect, so a getter that left one
        // unwritten would fail the comparison.
        VLK4VideoFormat format = VLK4_VideoFormat_720x486psf_2398;
        VLK4CTLFrameRateConverterSdiTransport transport = VLK4_CTLFrameRateConverterSdiTransport_Unknown;
        bool present = !c.present;
        EXPECT_EQ(2, mBlock->GetInputVideoStatus(format, transport, present)) << c.reg;
        EXPECT_EQ(c.format, format) << c.reg;
        EXPECT_EQ(c.transport, transport) << c.reg;
        EXPECT_EQ(c.present, present) << c.reg;
    }
}

TEST_F(VLK4CTLFrameRateConverterWidgetTest, ABusyBitClearOnTheTenthReadStillEndsTheWait)
{
    // With nine busy answers the write wait still has a clear tenth read to end on. With ten, the
    // bus wait runs out of reads and returns -2.
    mBridge->SetBusyReads(9);
    EXPECT_EQ(2, mBlock->SPIWaitForWriteNotBusy());
    mBridge->SetBusyReads(10);
    EXPECT_EQ(-2, mBlock->SPIWaitForBusNotBusy());
}

TEST_F(VLK4CTLFrameRateConverterWidgetTest, AStuckBridgeIsResetAndTheReadEnableLeftAlone)
{
    // So many busy answers never run out within a test, so the waits must end by their own limit.
    // The failed write resets the bridge once, leaves bits 16 and 24 of word 0 clear and sends
    // nothing to the module.
    mBridge->SetBusyReads(0xFFFFFFFF);
    EXPECT_EQ(-2, mBlock->WriteSPIRegister(2, 0x12, 0xFFFF, 0));
    EXPECT_EQ(1u, mBridge->BridgeResets());
    EXPECT_EQ(0u, Word(0) & kReadDisable);
    EXPECT_EQ(0u, Word(0) & (1u << 24));
    EXPECT_TRUE(mBridge->Writes().empty());
    // The input setting writes the scan before the module's PsF bit, and fails there.
    EXPECT_EQ(-2, mBlock->SetInputVideoFormat(VLK4_VideoFormat_1920x1080psf_2398));
    EXPECT_EQ(1u, Word(57) & 1);
}

// Word 57 bit 0 is set for PsF and interlaced input alike, and bit 8 of module register 5 for PsF
// alone. The order matters: starting with PsF raises both bits, so the progressive format has to
// clear them, and the interlaced one then raises only the first.
TEST_F(VLK4CTLFrameRateConverterWidgetTest, TheInputFormatSetsTheScanAndThePsFMode)
{
    EXPECT_EQ(2, mBlock->SetInputVideoFormat(VLK4_VideoFormat_1920x1080psf_2398));
    EXPECT_EQ(1u, Word(57) & 1);
    EXPECT_EQ(0x100, mBridge->Module(5) & 0x100);
    EXPECT_EQ(2, mBlock->SetInputVideoFormat(VLK4_VideoFormat_1920x1080p_2500));
    EXPECT_EQ(0u, Word(57) & 1);
    EXPECT_EQ(0, mBridge->Module(5) & 0x100);
    EXPECT_EQ(2, mBlock->SetInputVideoFormat(VLK4_VideoFormat_1920x1080i_2500));
    EXPECT_EQ(1u, Word(57) & 1);
    EXPECT_EQ(0, mBridge->Module(5) & 0x100);
}

// A block whose module reads fail, as a bridge that answers no reads would make them.
class FailingReadBlock : public VLK4CTLFrameRateConverterWidget
{
public:
    // The masked write fetches the old value through this virtual method, so overriding it fails
    // just the merge step while the bridge itself keeps working. The value -8 differs from the
    // other results expected here, so the caller can be seen to pass it on unchanged.
    EKVStatus ReadSPIRegister(unsigned char, unsigned short&, unsigned short, unsigned short) override
    {
        return -8;
    }
};

TEST_F(VLK4CTLFrameRateConverterWidgetTest, AFailedReadAbandonsAMaskedWriteAndRestoresTheReadEnable)
{
    // A second driver object over the same registers and bridge as mBlock, which is why mBridge
    // sees its writes.
    FailingReadBlock block;
    ASSERT_EQ(2, block.Initialize(mOskel.Control(), 0));
    mBridge->SetModule(5, 0x0081);
    EXPECT_EQ(-8, block.WriteSPIRegister(5, 1, 0x100, 8));
    EXPECT_EQ(0x0081, mBridge->Module(5));
    EXPECT_TRUE(mBridge->Writes().empty());
    EXPECT_EQ(0u, Word(0) & kReadDisable);
    // A whole-register write needs no read.
    EXPECT_EQ(2, block.WriteSPIRegister(5, 0x0200, 0xFFFF, 0));
    EXPECT_EQ(0x0200, mBridge->Module(5));
}

TEST_F(VLK4CTLFrameRateConverterWidgetTest, TheBlockRegistersAndTheirLimits)
{
    SetWord(56, 0x12);
    // The count has to fit in eight bits. 256 is refused with -4 and the old 0x12 stays, where
    // cutting it to its low byte would have stored 0.
    EXPECT_EQ(-4, mBlock->SetUnlockStretchCount(256));
    EXPECT_EQ(0x12u, Word(56));
    EXPECT_EQ(2, mBlock->SetUnlockStretchCount(255));
    EXPECT_EQ(0xFFu, Word(56));
    SetWord(58, 7);
    EXPECT_FALSE(mBlock->IsPresentFRC());
    SetWord(58, 0);
    EXPECT_TRUE(mBlock->IsPresentFRC());
    // Unlike the stretch count, too large an offset is not refused: 0x7FFF ends up as 0x3FFF, the
    // largest 14-bit value, and the call succeeds.
    EXPECT_EQ(2, mBlock->SetHorizontalOffset(0x7FFF));
    EXPECT_EQ(0x3FFFu, Word(59));
    // Sets bits 16 and 20, above the byte that holds the stretch count in the same word. With both
    // up, the two status getters report true.
    SetWord(56, 0x110000);
    bool unlocked = false;
    bool green = true;
    EXPECT_EQ(2, mBlock->GetVideoUnlockedStatus(unlocked));
    EXPECT_EQ(2, mBlock->IsGreenFrameOutput(green));
    EXPECT_TRUE(unlocked);
    EXPECT_TRUE(green);
}

} // namespace
