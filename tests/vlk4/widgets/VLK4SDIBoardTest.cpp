// The SDI receivers and transmitters through the program's transport and the driver against the simulated
// Zefra Quad (second generation) and Trivak Ultra (third generation), with signals set at the receivers'
// simulated inputs.

#include "vlk4/widgets/VLK4SDIInputV3Widget.h"
#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/peers/SimSDIReceiverPeer.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{

// Joins a simulated board to a real device class, so that calls made on a block end in simulated
// registers. The board is declared before the device and so outlives it.
template <class Device> class Board
{
public:
    Board(const std::string& name, _VLK4DeviceType type) : mBoard(name)
    {
        DeviceInformationType info = mBoard.Device();
        // The board supplies the rest of the device information, but the type comes from the test
        // and has to suit the Device argument.
        info.deviceType = type;
        // Open is tried only if Initialize returned 2. Tests assert opened before they ask for a
        // block.
        opened = mDevice.Initialize(info) == 2 && mDevice.Open() == 2;
    }
    // The device is closed while both members still exist, so closing can still reach the
    // simulated hardware.
    ~Board() { mDevice.Close(); }

    template <class Block> Block* Widget(VLK4WidgetType type, unsigned instance)
    {
        // The cast gives null both when the device has no such block and when the block is of
        // another class, so one null check in the test covers both.
        return dynamic_cast<Block*>(mDevice.GetWidget(type, instance));
    }
    std::shared_ptr<SimSDIReceiverPeer> Input(unsigned instance)
    {
        return SimSDIReceiverPeer::Find(mBoard.Hardware().Registers(), instance);
    }
    // Takes the word from the simulated hardware and not through the device, so what a block wrote
    // is checked independently of the block's own getters.
    uint32_t Peek(uint32_t reg) { return mBoard.Hardware().Registers().Peek(reg); }

    bool opened = false;

private:
    VLK4SimulatedBoard mBoard;
    Device mDevice;
};

// Makes a payload identifier with the same payload class the program uses, always as 4:2:2 in
// YUV709. The check inside is non-fatal because a fatal one cannot be used in a function that
// returns a value.
uint32_t PayloadOf(VLK4VideoFormat format, VLK4TransportMap map, VLK4TransportLink link)
{
    VLK4VideoConfiguration configuration(format);
    configuration.SetVideoSampling(VLK4_VideoSampling_422);
    configuration.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    VLK4SDITransport transport(format, map, link);
    VLK4SDIPayload payload;
    EXPECT_EQ(2, payload.ConfigurePayload(&configuration, &transport, false));
    uint32_t id = 0;
    payload.GetPayloadID(id);
    return id;
}

// What a receiver should report for one signal. The rate, pixel rate and map are compared only
// when a format is expected and found, so rows with an Unknown format leave them as {}.
struct Expected
{
    EKVStatus status;
    bool locked;
    bool found;
    // An identifier can be found and still not used, as when the two links carry different ones.
    bool vpidFound;
    bool vpidUsed;
    VLK4VideoFormat format;
    // The format describes the picture, while the standard and the rates below describe how it is
    // carried. A 1080p 59.94 picture on 3G level B therefore has the standard 1080i and a rate of
    // 29.97.
    VLK4VideoStandard standard;
    VLK4VideoRate rate;
    VLK4PixelRate pixelRate;
    VLK4TransportMap map;
};

void Check(VLK4SDIInputWidget& block, const Expected& expected)
{
    VLK4SDIInputStatus status;
    // A fatal failure here ends this function alone; the caller goes on to its next case. The
    // status object is examined even when the expected result is -19, so it has to hold sensible
    // flags after a failure too.
    ASSERT_EQ(expected.status, block.GetInputStatus(status));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    status.mVideoConfiguration.GetVideoFormat(format);
    status.mSDITransport.GetVideoStandard(standard);
    EXPECT_EQ(expected.locked, status.mInputLocked);
    EXPECT_EQ(expected.found, status.mHardwareFormatFound);
    EXPECT_EQ(expected.vpidFound, status.mVpidFound);
    EXPECT_EQ(expected.vpidUsed, status.mVpidUsed);
    EXPECT_EQ(expected.format, format);
    EXPECT_EQ(expected.standard, standard);
    // This tests the format that was reported, not the expected one. With an unknown format the
    // transport has nothing to compare.
    if (format != VLK4_VideoFormat_Unknown)
    {
        status.mSDITransport.GetVideoFrameRate(rate);
        status.mSDITransport.GetVideoPixelRate(pixelRate);
        status.mSDITransport.GetTransportMap(map);
        EXPECT_EQ(expected.rate, rate);
        EXPECT_EQ(expected.pixelRate, pixelRate);
        EXPECT_EQ(expected.map, map);
    }
}

TEST(VLK4SDIBoardTest, TheZefraQuadReceiversReportWhatArrives)
{
    Board<VLK4ZefraQuadDevice> board("ZefraQuad", VLK4_DeviceType_ZefraQuad);
    ASSERT_TRUE(board.opened);
    auto* block = board.Widget<VLK4SDIInputV2Widget>(VLK4_WidgetType_SDIInput, 2);
    ASSERT_NE(nullptr, block);
    auto peer = board.Input(2);
    ASSERT_NE(nullptr, peer);

    // The two identifiers differ in both format and rate, so they serve as a pair of links that
    // disagree.
    const uint32_t psf2997 =
        PayloadOf(VLK4_VideoFormat_1920x1080psf_2997, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    const uint32_t p2500 =
        PayloadOf(VLK4_VideoFormat_1920x1080p_2500, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    struct Case
    {
        const char* name;
        SimSDIReceiverPeer::Signal signal;
        Expected expected;
    };
    // Builds a locked signal from the codes the receiver hardware reports. In the cases below
    // rxMode 1 goes with SD, 0 with HD and 2 with 3G, where levelB separates level B from level A.
    auto locked = [](uint32_t standardCode, uint32_t rateCode, uint32_t rxMode, uint32_t levelB)
    {
        SimSDIReceiverPeer::Signal signal;
        signal.locked = true;
        signal.standardCode = standardCode;
        signal.rateCode = rateCode;
        signal.rxMode = rxMode;
        signal.levelB = levelB;
        return signal;
    };
    auto withVpid = [](SimSDIReceiverPeer::Signal signal, uint32_t a, uint32_t b)
    {
        signal.vpidA = a;
        // Zero stands for no identifier, so passing 0 for link B leaves that link without a valid
        // one.
        signal.vpidAValid = a != 0;
        signal.vpidB = b;
        signal.vpidBValid = b != 0;
        return signal;
    };
    // The codes 0 and 4 alone mean 1080i 29.97, and interlaced and segmented pictures look the
    // same in them. The psf rows differ from the plain row only by the identifier, which settles
    // the format. When link B disagrees, the identifier is dropped and the answer falls back to
    // 1080i. The same codes in 3G level B give 1080p 59.94, twice the rate of one link.
    const Case cases[] = {
        {"no signal",
         SimSDIReceiverPeer::Signal(),
         {2, false, false, false, false, VLK4_VideoFormat_Unknown, VLK4_VideoStandard_Unknown, {}, {}, {}}},
        {"SD 486i",
         locked(2, 4, 1, 0),
         {2, true, true, false, false, VLK4_VideoFormat_720x486i_2997, VLK4_VideoStandard_486i,
          VLK4_VideoRate_2997, VLK4_PixelRate_27, VLK4_TransportMap_SingleLink}},
        {"720p 50",
         locked(1, 8, 0, 0),
         {2, true, true, false, false, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoStandard_720p,
          VLK4_VideoRate_5000, VLK4_PixelRate_74_25, VLK4_TransportMap_SingleLink}},
        {"1080i 29.97",
         locked(0, 4, 0, 0),
         {2, true, true, false, false, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoStandard_1080i,
          VLK4_VideoRate_2997, VLK4_PixelRate_74_25_1001, VLK4_TransportMap_SingleLink}},
        {"1080psf 29.97 by its identifier",
         withVpid(locked(0, 4, 0, 0), psf2997, 0),
         {2, true, true, true, true, VLK4_VideoFormat_1920x1080psf_2997, VLK4_VideoStandard_1080i,
          VLK4_VideoRate_2997, VLK4_PixelRate_74_25_1001, VLK4_TransportMap_SingleLink}},
        {"link B agreeing",
         withVpid(locked(0, 4, 0, 0), psf2997, psf2997),
         {2, true, true, true, true, VLK4_VideoFormat_1920x1080psf_2997, VLK4_VideoStandard_1080i,
          VLK4_VideoRate_2997, VLK4_PixelRate_74_25_1001, VLK4_TransportMap_SingleLink}},
        {"link B not agreeing",
         withVpid(locked(0, 4, 0, 0), psf2997, p2500),
         {2, true, true, true, false, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoStandard_1080i,
          VLK4_VideoRate_2997, VLK4_PixelRate_74_25_1001, VLK4_TransportMap_SingleLink}},
        {"1080p 25",
         locked(4, 5, 0, 0),
         {2, true, true, false, false, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoStandard_1080p,
          VLK4_VideoRate_2500, VLK4_PixelRate_74_25, VLK4_TransportMap_SingleLink}},
        {"2048 wide",
         locked(6, 6, 0, 0),
         {2, true, true, false, false, VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoStandard_2k1080p,
          VLK4_VideoRate_2400, VLK4_PixelRate_74_25, VLK4_TransportMap_SingleLink}},
        {"3G level A",
         locked(4, 1, 2, 0),
         {2, true, true, false, false, VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoStandard_1080p,
          VLK4_VideoRate_6000, VLK4_PixelRate_148_5, VLK4_TransportMap_3GA_1}},
        {"3G level B",
         locked(0, 4, 2, 1),
         {2, true, true, false, false, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoStandard_1080i,
          VLK4_VideoRate_2997, VLK4_PixelRate_74_25_1001, VLK4_TransportMap_3GB_2}},
        {"no 3G level A row for 720p",
         locked(1, 2, 2, 0),
         {2, true, false, false, false, VLK4_VideoFormat_Unknown, VLK4_VideoStandard_Unknown, {}, {}, {}}},
    };
    // One block takes the cases in turn without being reset, so a result left over from the
    // previous signal would show up as a mismatch.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        peer->SetSignal(c.signal);
        Check(*block, c.expected);
    }
    // The detected 2048-wide picture programmed the raster.
    peer->SetSignal(locked(6, 6, 0, 0));
    VLK4SDIInputStatus status;
    ASSERT_EQ(2, block->GetInputStatus(status));
    // The upper half of the word holds the active width.
    EXPECT_EQ(2048u, board.Peek(peer->Base() + 20) >> 16);
    // A progressive frame of 1125 lines with 1080 active ones has 45 blank lines. They stand in
    // the low half, and the upper half stays 0 because there is no second field.
    EXPECT_EQ(45u, board.Peek(peer->Base() + 36));
}

TEST(VLK4SDIBoardTest, TheTrivakUltraReceiversMeasureTheLine)
{
    Board<VLK4TrivakUltraDevice> board("TrivakUltra", VLK4_DeviceType_TrivakUltra);
    ASSERT_TRUE(board.opened);
    auto* block = board.Widget<VLK4SDIInputV3Widget>(VLK4_WidgetType_SDIInput, 0);
    ASSERT_NE(nullptr, block);
    auto peer = board.Input(0);
    ASSERT_NE(nullptr, peer);
    unsigned long interruptIndex = 9;
    EXPECT_EQ(2, block->GetInterruptControlIndex(interruptIndex));
    auto* second = board.Widget<VLK4SDIInputV3Widget>(VLK4_WidgetType_SDIInput, 1);
    ASSERT_NE(nullptr, second);
    // The first receiver answers the interrupt index call and this one refuses it, so callers must
    // check the result before using the index.
    EXPECT_EQ(-2, second->GetInterruptControlIndex(interruptIndex));

    // Builds a locked signal from measured sizes instead of codes. Where a rate has a variant
    // divided by 1.001, rxm 1 selects it: a 1280 by 1650 line reads as 59.94 and not 60. The frame
    // length stays at 1125 even for the 720p and 576i rows, which are recognised all the same.
    auto line =
        [](uint32_t rxMode, uint32_t levelB, uint32_t active, uint32_t total, bool interlaced, uint32_t rxm)
    {
        SimSDIReceiverPeer::Signal signal;
        signal.locked = true;
        signal.rxMode = rxMode;
        signal.levelB = levelB;
        signal.activeWidth = active;
        signal.lineWidth = total;
        signal.interlaced = interlaced;
        signal.rxm = rxm;
        signal.frameLength = 1125;
        return signal;
    };
    struct Case
    {
        const char* name;
        SimSDIReceiverPeer::Signal signal;
        Expected expected;
    };
    // Apart from the flag this would be an ordinary 1080i 29.97 line, so the flag alone must make
    // the receiver report that it is not locked.
    SimSDIReceiverPeer::Signal badField = line(0, 0, 1920, 2200, true, 1);
    badField.badField = true;
    // The measured line with rxm 1 means 23.98 frames while the identifier says 24. The identifier
    // wins, and the pixel rate moves with it from 74.25/1.001 to 74.25.
    SimSDIReceiverPeer::Signal withIdentifier = line(0, 0, 1920, 2750, false, 1);
    withIdentifier.vpidA =
        PayloadOf(VLK4_VideoFormat_1920x1080p_2400, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    withIdentifier.vpidAValid = true;
    // Unlike the other board, no signal gives -19 here. A line of unknown length is locked but
    // also gives -19. The total width decides the rate: 74.25 MHz / 2640 samples / 1125 lines = 25
    // frames. An interlaced line of 2750 samples comes to 24 or 23.98 frames and is reported as
    // psf. The levelB flag counts only in 3G mode, so the 1080i 25 row stays a single link.
    const Case cases[] = {
        {"no signal",
         SimSDIReceiverPeer::Signal(),
         {-19, false, false, false, false, VLK4_VideoFormat_Unknown, VLK4_VideoStandard_Unknown, {}, {}, {}}},
        {"bad field",
         badField,
         {-19, false, false, false, false, VLK4_VideoFormat_Unknown, VLK4_VideoStandard_Unknown, {}, {}, {}}},
        {"unknown line",
         line(0, 0, 1920, 2300, true, 1),
         {-19, true, false, false, false, VLK4_VideoFormat_Unknown, VLK4_VideoStandard_Unknown, {}, {}, {}}},
        {"SD 576i",
         line(1, 0, 1440, 1728, true, 0),
         {2, true, true, false, false, VLK4_VideoFormat_720x576i_2500, VLK4_VideoStandard_576i,
          VLK4_VideoRate_2500, VLK4_PixelRate_13_5, VLK4_TransportMap_SingleLink}},
        {"720p 59.94",
         line(0, 0, 1280, 1650, false, 1),
         {2, true, true, false, false, VLK4_VideoFormat_1280x720p_5994, VLK4_VideoStandard_720p,
          VLK4_VideoRate_5994, VLK4_PixelRate_74_25_1001, VLK4_TransportMap_SingleLink}},
        {"1080i 25",
         line(0, 1, 1920, 2640, true, 1),
         {2, true, true, false, false, VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoStandard_1080i,
          VLK4_VideoRate_2500, VLK4_PixelRate_74_25, VLK4_TransportMap_SingleLink}},
        {"1080psf 23.98",
         line(0, 0, 1920, 2750, true, 1),
         {2, true, true, false, false, VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoStandard_1080i,
          VLK4_VideoRate_2398, VLK4_PixelRate_74_25_1001, VLK4_TransportMap_SingleLink}},
        {"1080p 23.98 with a 24 frame identifier",
         withIdentifier,
         {2, true, true, true, true, VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoStandard_1080p,
          VLK4_VideoRate_2400, VLK4_PixelRate_74_25, VLK4_TransportMap_SingleLink}},
        {"2048 wide 3G level A",
         line(2, 0, 2048, 2200, false, 1),
         {2, true, true, false, false, VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoStandard_2k1080p,
          VLK4_VideoRate_5994, VLK4_PixelRate_148_5_1001, VLK4_TransportMap_3GA_1}},
        {"3G level B field pair",
         line(2, 1, 1920, 2200, true, 0),
         {2, true, true, false, false, VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoStandard_1080i,
          VLK4_VideoRate_3000, VLK4_PixelRate_74_25, VLK4_TransportMap_3GB_2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        peer->SetSignal(c.signal);
        Check(*block, c.expected);
    }
    // The last one programmed the expected rate code (30 frames a link) and the 1125-line frame.
    EXPECT_EQ(3u | 4u << 16, board.Peek(peer->Base() + 23));
    // The 45 blank lines of the 1125-line frame are split between the fields, 22 for the first in
    // the low half and 23 for the second in the upper half.
    EXPECT_EQ(23u << 16 | 22u, board.Peek(peer->Base() + 24));

    // The timecode the receiver extracts.
    SimSDIReceiverPeer::Signal timed = line(0, 0, 1920, 2200, true, 1);
    timed.timeCodeLow = 0x00102030;
    timed.timeCodeHigh = 0x00000001;
    // This marks timecode for the selected kind only, which is why the two detection results below
    // must differ.
    timed.timeCodePresentSelect = true;
    peer->SetSignal(timed);
    unsigned low = 0;
    unsigned high = 0;
    ASSERT_EQ(2, block->GetTimeCodeData(low, high));
    EXPECT_EQ(0x00102030u, low);
    EXPECT_EQ(1u, high);
    // Both variables start at the opposite of what is expected, so a call that succeeded without
    // writing them would fail the test.
    bool any = true;
    bool selected = false;
    ASSERT_EQ(2, block->GetTimeCodeDetect(any, selected));
    EXPECT_FALSE(any);
    EXPECT_TRUE(selected);
}

TEST(VLK4SDIBoardTest, TheTrivakUltraTransmittersTakeAConfiguration)
{
    Board<VLK4TrivakUltraDevice> board("TrivakUltra", VLK4_DeviceType_TrivakUltra);
    ASSERT_TRUE(board.opened);
    auto* block = board.Widget<VLK4SDIOutputV3Widget>(VLK4_WidgetType_SDIOutput, 3);
    ASSERT_NE(nullptr, block);
    // Starts as unlocked, so the locked result has to come from the call.
    VLK4SDIOutputPllStatus pll = VLK4_SDIOutputPll_Unlocked;
    ASSERT_EQ(2, block->GetPllStatus(pll));
    EXPECT_EQ(VLK4_SDIOutputPll_Locked, pll);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997);
    // The transport argument may be null; the configuration alone is enough to program the
    // transmitter.
    ASSERT_EQ(2, block->SetVideoConfiguration(&configuration, nullptr));
    // The first register of the transmitter with index 3 on this board; the offsets below count
    // from it.
    const uint32_t base = 0x2c0;
    // The low four bits take the rate code, and 4 is 29.97 just as it is in the receiver's codes.
    EXPECT_EQ(4u, board.Peek(base) & 0xF);
    // The vertical phase 3 is in the upper half of the word and the horizontal phase 2008 in the
    // lower.
    EXPECT_EQ(3u << 16 | 2008u, board.Peek(base + 2));
    // The shift binds more tightly than the mask, so this looks at bit 8 alone and leaves the
    // other bits of the word open.
    EXPECT_EQ(1u << 8, board.Peek(base + 9) & 1u << 8);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, block->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);
}

TEST(VLK4SDIBoardTest, TheZefraQuadTransmittersKeepTheirConfiguration)
{
    Board<VLK4ZefraQuadDevice> board("ZefraQuad", VLK4_DeviceType_ZefraQuad);
    ASSERT_TRUE(board.opened);
    auto* block = board.Widget<VLK4SDIOutputV2Widget>(VLK4_WidgetType_SDIOutput, 4);
    ASSERT_NE(nullptr, block);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_2048x1080p_2400);
    // The crop mode has to be set first, because setting the configuration is what writes the crop
    // register from it.
    ASSERT_EQ(2, block->Set2kVideoCropMode(VLK4_VideoCropMode_Left));
    ASSERT_EQ(2, block->SetVideoConfiguration(&configuration, nullptr));
    const uint32_t base = 1024;
    // The top bit turns the crop on, the upper half holds the first sample kept and the lower half
    // the last. Cropping at the left keeps 0 to 1919 of the 2048 samples and drops the last 128.
    EXPECT_EQ(0x80000000u | 1919u, board.Peek(base + 26));
    // The shift is done before the mask, so this reads bits 8 to 10.
    EXPECT_EQ(4u, board.Peek(base) >> 8 & 7);
    VLK4VideoConfiguration readBack;
    ASSERT_EQ(2, block->GetVideoConfiguration(&readBack, nullptr));
    // The transmitter must hand back the 2048-wide configuration it was given, although the crop
    // cuts the picture to 1920.
    EXPECT_TRUE(readBack == configuration);
}

} // namespace
