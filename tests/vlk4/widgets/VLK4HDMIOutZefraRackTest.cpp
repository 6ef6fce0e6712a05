// The Zefra Rack's HD HDMI output through the program's transport and the driver, against a simulated
// transmitter with its EDID memory and the block's hot-plug word. The sink is the Oskel's HDMI input: its
// EDID is the one the Oskel's receiver presents.

#include "vlk4/widgets/VLK4HDMIOutWidget.h"

#include "platform/sim/peers/SimHDMITransmitterPeer.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4ZefraRackDevice.h"
#include "vlk4/widgets/VLK4HDMIInAdv7619Widget.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace
{

// Where the Zefra Rack's table places the block.
constexpr uint32_t kBlock = 384;

using Write = std::pair<uint8_t, uint8_t>;

class VLK4HDMIOutZefraRackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRack.opened);
        mOut = mRack.Get<VLK4HDMIOutWidget>(VLK4_WidgetType_HDMIOut);
        ASSERT_NE(nullptr, mOut);
        mTransmitter = SimHDMITransmitterPeer::Install(mRack.Registers(), kBlock);
        mTransmitter->SetEdid(VLK4HDMIInAdv7619Widget::PresentedEdid());
        mTransmitter->SetSinkPresent(true);
        mTransmitter->SetPoweredDown(false);
        mTransmitter->SetHotPlug(3, true);
    }

    VLK4HDMIOutEDIDSinkAudioStatus Audio()
    {
        VLK4HDMIOutEDIDSinkAudioStatus audio;
        EXPECT_EQ(2, mOut->GetLocalEDIDSinkDeviceAudioInfo(audio));
        return audio;
    }

    VLK4ProductOnBoard<VLK4ZefraRackDevice> mRack{"Pemto", VLK4_DeviceType_ZefraRack};
    VLK4HDMIOutWidget* mOut = nullptr;
    std::shared_ptr<SimHDMITransmitterPeer> mTransmitter;
};

TEST_F(VLK4HDMIOutZefraRackTest, StartUpProgramsTheTransmitterAndReadsTheSinksCapabilities)
{
    ASSERT_EQ(2, mOut->InitializeHardware());
    const auto log = mTransmitter->Transmitter().Log();
    ASSERT_GE(log.size(), 45u);
    EXPECT_EQ(Write(0xD6, 0x00), log.front()); // the plain sink's load first
    EXPECT_EQ(Write(0xAF, 0x16), log.back());  // HDMI last
    // The receiver's EDID: basic audio, YCbCr 4:4:4 and 4:2:2, no underscan; eight LPCM channels; deep
    // colour 36 and 30 bits with 4:4:4.
    EXPECT_EQ(VLK4HDMIOutEDIDSinkAudioStatus({VLK4_HDMIOutProtocol_HDMI, true, 8}), Audio());
    VLK4HDMIOutEDIDSinkVideoStatus video;
    ASSERT_EQ(2, mOut->GetLocalEDIDSinkDeviceVideoInfo(video));
    EXPECT_EQ(VLK4HDMIOutEDIDSinkVideoStatus({VLK4_HDMIOutProtocol_HDMI, false, true, true, false, true, true, true}),
              video);
    // The extension's checksum, at the EDID memory's last sub-address.
    unsigned char checksum = 0;
    ASSERT_EQ(2, mOut->GetEdidExtensionChecksumReg(1, checksum));
    EXPECT_EQ(VLK4HDMIInAdv7619Widget::PresentedEdid()[255], checksum);
}

TEST_F(VLK4HDMIOutZefraRackTest, ANewSinkIsReadOnlyAfterItsHotPlugCountHasSettled)
{
    ASSERT_EQ(2, mOut->InitializeHardware());
    ASSERT_EQ(8, Audio().maxLPCMChannels);
    // A DVI monitor replaces the receiver: no extension.
    std::array<uint8_t, 256> dvi = VLK4HDMIInAdv7619Widget::PresentedEdid();
    dvi[126] = 0;
    mTransmitter->SetEdid(dvi);
    mTransmitter->SetHotPlug(4, true);
    for (unsigned poll = 0; poll < 3; poll++)
    {
        ASSERT_EQ(2, mOut->PeriodicUpdate());
        EXPECT_EQ(8, Audio().maxLPCMChannels) << poll;
    }
    ASSERT_EQ(2, mOut->PeriodicUpdate());
    EXPECT_EQ(VLK4HDMIOutEDIDSinkAudioStatus({VLK4_HDMIOutProtocol_DVI, false, 0}), Audio());
}

TEST_F(VLK4HDMIOutZefraRackTest, TheTransmitterTellsSinkAndPowerAndTheBlockTellsHotPlug)
{
    bool flag = false;
    ASSERT_EQ(2, mOut->GetSinkDeviceIsConnected(flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, mOut->GetOutputIsPoweredUp(flag));
    EXPECT_TRUE(flag);
    mTransmitter->SetSinkPresent(false);
    mTransmitter->SetPoweredDown(true);
    ASSERT_EQ(2, mOut->GetSinkDeviceIsConnected(flag));
    EXPECT_FALSE(flag);
    ASSERT_EQ(2, mOut->GetOutputIsPoweredUp(flag));
    EXPECT_FALSE(flag);

    mTransmitter->SetHotPlug(0x123, false);
    ASSERT_EQ(2, mOut->GetHotPlugStatus(flag));
    EXPECT_FALSE(flag);
    unsigned count = 0;
    ASSERT_EQ(2, mOut->GetHotPlugEventCount(count));
    EXPECT_EQ(0x123u, count);
}

TEST_F(VLK4HDMIOutZefraRackTest, SegmentedFramesAreSentAsTheInterlacedRaster)
{
    ASSERT_EQ(2, mOut->SetVideoFormat(VLK4_VideoFormat_1920x1080psf_2997));
    // The 1080i 29.97 row: pixels, then pixel clocks (2200 a line), the field-2 offset.
    const uint32_t expected[] = {88,    44,    148,     1920,    2200, 4400 | 4400u << 16, 11000, 33000,
                                 48400, 50600, 2376000, 2475000, 1100};
    for (unsigned i = 0; i < 13; i++)
    {
        EXPECT_EQ(expected[i], mRack.Peek(kBlock + 3 + i)) << "word " << 3 + i;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, mOut->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);
    // The rate reached the transmitter's frame-rate register with its load.
    EXPECT_EQ(0x06, mTransmitter->Transmitter().Peek(0xFB));
}

} // namespace
