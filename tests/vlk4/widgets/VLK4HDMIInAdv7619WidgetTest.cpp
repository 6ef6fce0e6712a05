// The Oskel's HDMI receiver block through the program's transport and the driver, against a simulated
// receiver behind the block's I2C engine: the start-up loads map by map, the 4K switch, the pixel clock,
// the FPGA's timing words for a format, the InfoFrames and measurements of the periodic update, and the
// EDID the receiver presents, checked by edid-decode.

#include "vlk4/widgets/VLK4HDMIInAdv7619Widget.h"

#include "platform/sim/peers/SimAdv7619Peer.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Where the Oskel's table places the block, and its words.
constexpr uint32_t kBlock = 960;
// The fields the tests cut out of this word: bits 0-1 mode, 8-10 standard code, 16-19 rate code,
// 20-23 "3Dstructure", 28 the 4K mode, 29 progressive, 30 "3Dstatus", 31 the packed mode.
constexpr uint32_t kVideoSetup = 2;
constexpr uint32_t kVideoStatus = 9;

using Access = SimAdv7619Peer::Access;
constexpr uint8_t IO = SimAdv7619Peer::cIOMap;
constexpr uint8_t HDMI = SimAdv7619Peer::cHDMIMap;
constexpr uint8_t CP = SimAdv7619Peer::cCPMap;
constexpr uint8_t Repeater = SimAdv7619Peer::cRepeaterMap;
constexpr uint8_t EDID = SimAdv7619Peer::cEDIDMap;
constexpr uint8_t DPLL = SimAdv7619Peer::cDPLLMap;

// "F4=80 F5=7C ..." written to a map.
std::vector<Access> Writes(uint8_t map, const std::string& text)
{
    std::vector<Access> writes;
    std::istringstream stream(text);
    std::string item;
    while (stream >> item)
    {
        // Each item is two hex digits of register, one separator that is skipped, and two hex
        // digits of value: "F4=80" becomes register 0xF4, value 0x80. A malformed item makes
        // std::stoul or substr throw, which fails the test.
        writes.push_back({map, static_cast<uint8_t>(std::stoul(item.substr(0, 2), nullptr, 16)),
                          static_cast<uint8_t>(std::stoul(item.substr(3, 2), nullptr, 16))});
    }
    return writes;
}

// Keeps the order of the parts, so comparing the joined list with the receiver's writes checks the
// order across maps as well as inside each one.
std::vector<Access> Join(std::initializer_list<std::vector<Access>> parts)
{
    std::vector<Access> joined;
    for (const auto& part : parts)
    {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// VideoStatus: a valid identification at a detected-rate code.
constexpr uint32_t Detected(uint32_t rateCode)
{
    // Bit 16 marks the identification as valid and the low bits carry the rate code, so
    // Detected(2) is 0x10002.
    return 0x10000 | rateCode;
}

// An AVI InfoFrame whose only content is the video identification code.
std::array<uint8_t, 13> Avi(uint8_t code)
{
    // The braces zero the other twelve bytes. The array starts at PB1, so index 3 is PB4, the byte
    // that holds the code.
    std::array<uint8_t, 13> pb{};
    pb[3] = code;
    return pb;
}

// Puts the driver's own widget in front of a simulated receiver on the same register block. Tests
// feed the receiver or poke registers, call the widget, then compare the receiver's write list or
// the block's words. Status 2 is the success result that the helpers expect from each widget call.
class VLK4HDMIInAdv7619WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // mIn and mReceiver without checking them again.
        ASSERT_TRUE(mOskel.opened);
        mIn = mOskel.Get<VLK4HDMIInAdv7619Widget>(VLK4_WidgetType_HDMIInAdv7619);
        ASSERT_NE(nullptr, mIn);
        mReceiver = SimAdv7619Peer::Install(mOskel.Registers(), kBlock);
        // The tests start with a clock on the input; the one about losing it switches it off
        // itself.
        mReceiver->SetInputClock(true);
    }

    uint32_t Word(uint32_t word) { return mOskel.Peek(kBlock + word); }
    // The shift binds tighter than the mask: 0x00020000 with shift 16 and width 4 gives 2. The
    // width must stay below 32, because shifting 1u by 32 is undefined.
    uint32_t Setup(unsigned shift, unsigned width) { return Word(kVideoSetup) >> shift & ((1u << width) - 1); }

    bool Update()
    {
        bool changed = false;
        // A failed update is recorded but does not stop the test, and the caller still gets the
        // change flag, which stays false unless the widget sets it.
        EXPECT_EQ(2, mIn->PeriodicUpdate(changed));
        return changed;
    }

    VLK4VideoFormat Format()
    {
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        EXPECT_EQ(2, mIn->GetVideoFormat(format));
        return format;
    }

    VLK4HDMI_3D_FORMAT Format3D()
    {
        VLK4HDMI_3D_FORMAT format = VLK4_HDMI_3D_FORMAT_Unknown;
        EXPECT_EQ(2, mIn->Get3DFormat(format));
        return format;
    }

    uint32_t Vesa()
    {
        VLK4VesaFormat vesa = VLK4_VesaFormat_Unknown;
        EXPECT_EQ(2, mIn->GetVesaFormat(vesa));
        return vesa;
    }

    // Declared first, so it is built before the receiver is installed on its registers and
    // destroyed after mReceiver is released. mIn comes from this object and is never deleted here.
    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel};
    VLK4HDMIInAdv7619Widget* mIn = nullptr;
    std::shared_ptr<SimAdv7619Peer> mReceiver;
};

TEST_F(VLK4HDMIInAdv7619WidgetTest, TheOskelHasOneReceiver)
{
    VLK4HDMIInAdv7619Widget second;
    // Index 1 is refused with -12, while the tests that make their own widget initialise it with
    // index 0. After the refusal the widget answers -2, the same as one that was never
    // initialised.
    EXPECT_EQ(-12, second.Initialize(mOskel.Control(), 1));
    EXPECT_EQ(-2, second.InitializeHardware());
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, StartUpResetsTheReceiverAndLoadsItsMapsInOrder)
{
    ASSERT_EQ(2, mIn->InitializeHardware());
    std::vector<Access> edid;
    const auto& presented = VLK4HDMIInAdv7619Widget::PresentedEdid();
    for (unsigned i = 0; i < presented.size(); i++)
    {
        // The byte's position is its register address, one write for each byte. The address is
        // eight bits wide, which just covers two EDID blocks of 128 bytes.
        edid.push_back({EDID, static_cast<uint8_t>(i), presented[i]});
    }
    // The whole sequence is compared, so a missing, additional or moved write fails. Register 6C
    // of the HDMI map is written on both sides of the EDID load, 01 before it and 04 after it, and
    // the list pins that order.
    const std::vector<Access> expected = Join({
        Writes(IO, "FF=80"),
        Writes(IO, "F4=80 F5=7C F8=4C F9=64 FA=6C FB=68 FD=44"),
        Writes(HDMI, "C0=03"),
        Writes(IO, "00=02 01=06 02=F4 03=82 04=60 05=38 06=A6 0C=42 14=3F 15=80 19=80 20=04 33=40 DD=00"),
        Writes(CP, "BA=01"),
        Writes(Repeater, "40=81 74=03"),
        Writes(DPLL, "B5=01 C3=00 CF=00"),
        Writes(HDMI, "00=00 01=01 02=01 03=58 6C=01 3E=69 3F=46 4E=7E 4F=42 57=A3 58=07 83=FC 89=03 84=03 "
                     "85=11 9C=80 9C=C0 9C=00 85=11 86=9B 9B=03"),
        edid,
        Writes(HDMI, "6C=04"),
    });
    EXPECT_EQ(expected, mReceiver->Writes());
    // Each step disables the read cycle of the map it selected; the start-up ends on the HDMI map with the
    // read cycle disabled.
    const std::vector<uint32_t> words = mReceiver->Master()->ControlWords();
    // Calling back() on an empty vector is undefined, so the list is checked first.
    ASSERT_FALSE(words.empty());
    // The map sits in bits 8 to 15, between bit 16 and a low byte of FF. The mask keeps these 17
    // bits and ignores whatever the control word holds above them.
    EXPECT_EQ(0x100FFu | HDMI << 8, words.back() & 0x1FFFFu);
    // The maps' own copies hold what was loaded: the EDID as presented.
    for (unsigned i = 0; i < presented.size(); i++)
    {
        // ASSERT stops at the first wrong byte instead of reporting one failure for each position
        // of the EDID.
        ASSERT_EQ(presented[i], mReceiver->Map(EDID)->Peek(static_cast<uint8_t>(i))) << i;
    }
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, AFailingLoadIsReturnedAndTheLaterStepsStillRun)
{
    // The EDID map hangs the bus: its load and every transfer after it fail.
    mReceiver->SetBusStuckFrom(EDID);
    // The first error has to survive the later steps: they run after the EDID load, and the result
    // is still its -2.
    EXPECT_EQ(-2, mIn->InitializeADV7619());
    const std::vector<Access> writes = mReceiver->Writes();
    ASSERT_FALSE(writes.empty());
    // 9B=03 ends the HDMI load that precedes the EDID in the start-up order, so neither an EDID
    // byte nor the closing 6C=04 was recorded after the bus hung.
    EXPECT_EQ((Access{HDMI, 0x9B, 0x03}), writes.back());
    // The last step still selected the HDMI map and disabled its read cycle.
    EXPECT_EQ(0x100FFu | HDMI << 8, mReceiver->Master()->ControlWords().back() & 0x1FFFFu);
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, AFormatProgramsTheFpgaTimingWords)
{
    struct Case
    {
        VLK4VideoFormat format;
        uint32_t rateCode, standardCode, syncAndBackPorch, activeWidth, mode;
        std::array<uint32_t, 4> vertical;
    };
    // The first row can be worked out from the 1080-line timing in TheMeasurementsReachTheFpga:
    // 192 is sync 44 plus back porch 148, 2376000 is 1080 lines of 2200 samples, and 90112 is 41
    // lines of 2200 less the front porch of 88. In the interlaced row the second and fourth
    // vertical words are used too, and the width is 1440, twice 720.
    const Case cases[] = {
        {VLK4_VideoFormat_1920x1080p_5994, 2, 4, 192, 1920, 2, {90112, 0, 2376000, 0}},
        {VLK4_VideoFormat_720x486i_2997, 4, 2, 238, 1440, 1, {27418, 28276, 418704, 416988}},
        {VLK4_VideoFormat_1280x720p_5000, 8, 1, 260, 1280, 0, {49060, 0, 1425600, 0}},
        // A standard without a row: code 0, no sync or width; a format without a row: zeros.
        {VLK4_VideoFormat_2048x1080psf_2400, 6, 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        for (uint32_t word = 3; word <= 8; word++)
        {
            // The filler shows that all six words are written for each format: a zero expected by
            // the last row cannot be left over from a word nobody touched.
            mOskel.Poke(kBlock + word, 0xDEAD);
        }
        ASSERT_EQ(2, mIn->VideoFormatChanged(c.format));
        EXPECT_EQ(c.rateCode, Setup(16, 4));
        // VideoSetup is not reset between cases, so the last row also shows that the standard code
        // 1 of the row before is replaced by 0.
        EXPECT_EQ(c.standardCode, Setup(8, 3));
        EXPECT_EQ(c.mode, Setup(0, 2));
        EXPECT_EQ(c.syncAndBackPorch, Word(3));
        EXPECT_EQ(c.activeWidth, Word(4));
        for (uint32_t i = 0; i < 4; i++)
        {
            EXPECT_EQ(c.vertical[i], Word(5 + i)) << "word " << 5 + i;
        }
    }
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, AFormatPastTheTableIsRefusedBeforeAnyWrite)
{
    // Two marker values, one in the setup word and one in the first vertical word. Both must
    // survive, which shows that the range check comes before the first register write.
    mOskel.Poke(kBlock + kVideoSetup, 0x12345678);
    mOskel.Poke(kBlock + 5, 77);
    EXPECT_EQ(-11, mIn->VideoFormatChanged(static_cast<VLK4VideoFormat>(232)));
    // The largest 32-bit value would turn into -1 in a signed comparison and slip under an upper
    // limit, so it is tried next to 232.
    EXPECT_EQ(-11, mIn->VideoFormatChanged(static_cast<VLK4VideoFormat>(0xFFFFFFFF)));
    EXPECT_EQ(0x12345678u, Word(kVideoSetup));
    EXPECT_EQ(77u, Word(5));
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, The4KSwitchLoadsTheModesTablesAndReportsTheMode)
{
    VLK4HDMI4KStatus status = VLK4_HDMI4KStatus_Unknown;
    mOskel.Poke(kBlock + kVideoSetup, 0);
    // The count of control words also catches traffic on the I2C engine that is not a register
    // write. An unknown status must return success without any.
    const size_t wordsBefore = mReceiver->Master()->ControlWords().size();
    EXPECT_EQ(2, mIn->SetMode_4K_Non4K(status));
    EXPECT_TRUE(mReceiver->Writes().empty());
    EXPECT_EQ(wordsBefore, mReceiver->Master()->ControlWords().size());

    // From here the same variable carries the requested mode, and bit 28 of the setup word, poked
    // to 0 above, must follow it.
    status = VLK4_HDMI4KStatus_4K;
    ASSERT_EQ(2, mIn->SetMode_4K_Non4K(status));
    EXPECT_EQ(Join({Writes(IO, "00=02 01=06 02=F2 03=54 04=62 05=38 06=A6 0C=42 14=3F 15=80 19=80 33=40 DD=A0"),
                    Writes(DPLL, "B5=01 C3=80 CF=03")}),
              mReceiver->Writes());
    EXPECT_EQ(1u, Setup(28, 1));

    mReceiver->ClearWrites();
    status = VLK4_HDMI4KStatus_Non4K;
    ASSERT_EQ(2, mIn->SetMode_4K_Non4K(status));
    // Leaving 4K writes only three IO registers and the DPLL map, not a full table. The DPLL
    // values are those of the start-up, but IO registers 03 and 04 get 42 and 00 where the
    // start-up loads 82 and 60.
    EXPECT_EQ(Join({Writes(IO, "03=42 04=00 DD=00"), Writes(DPLL, "B5=01 C3=00 CF=00")}), mReceiver->Writes());
    EXPECT_EQ(0u, Setup(28, 1));
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, ThePixelClockHasOneSettingForStandardDefinition)
{
    struct Case
    {
        VLK4VideoFormat format;
        const char* clock;
        const char* io;
    };
    // Only two values depend on the format: HDMI register 85 and IO register 19. The two
    // standard-definition rows share one pair and the two high-definition rows the other.
    const Case cases[] = {
        {VLK4_VideoFormat_720x576p_5000, "11", "C0"},
        {VLK4_VideoFormat_720x486i_2997, "11", "C0"},
        {VLK4_VideoFormat_1920x1080i_2500, "10", "80"},
        {VLK4_VideoFormat_1280x720p_6000, "10", "80"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        mReceiver->ClearWrites();
        // The table is const, so the widget is given a copy of its own for each case.
        VLK4VideoFormat format = c.format;
        ASSERT_EQ(2, mIn->SetPixelClock(format));
        const std::string clock(c.clock);
        // Register 85 is written on both sides of the three writes to 9C, and the IO map comes
        // last. The comparison holds this order, not just the final values.
        EXPECT_EQ(Join({Writes(HDMI, "85=" + clock + " 9C=80 9C=C0 9C=00 85=" + clock + " 86=9B 9B=03"),
                        Writes(IO, std::string("19=") + c.io)}),
                  mReceiver->Writes());
    }
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, TheAviCodeAndTheDetectedRateChooseTheFormat)
{
    struct Case
    {
        uint8_t code;
        uint32_t rateCode;
        uint32_t vesa;
        VLK4VideoFormat format;
    };
    // The code gives the picture and the rate code separates formats that share it: code 16 is
    // VESA format 62 both times, but rate code 2 makes it 59.94 and rate code 1 makes it 60.
    const Case cases[] = {
        {16, 2, 62, VLK4_VideoFormat_1920x1080p_5994}, {16, 1, 62, VLK4_VideoFormat_1920x1080p_6000},
        {60, 6, 53, VLK4_VideoFormat_1280x720p_2400},  {60, 7, 53, VLK4_VideoFormat_1280x720p_2398},
        {5, 4, 64, VLK4_VideoFormat_1920x1080i_2997},  {21, 5, 51, VLK4_VideoFormat_720x576i_2500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.code));
        SCOPED_TRACE(c.rateCode);
        // A fresh widget for each case knows no format yet, so the first update must report a
        // change and nothing from the case before can decide the result.
        VLK4HDMIInAdv7619Widget in;
        ASSERT_EQ(2, in.Initialize(mOskel.Control(), 0));
        mReceiver->SetAviInfoFrame(Avi(c.code));
        mReceiver->SetVideoStatus(Detected(c.rateCode));
        bool changed = false;
        ASSERT_EQ(2, in.PeriodicUpdate(changed));
        EXPECT_TRUE(changed);
        VLK4VesaFormat vesa = VLK4_VesaFormat_Unknown;
        ASSERT_EQ(2, in.GetVesaFormat(vesa));
        EXPECT_EQ(c.vesa, vesa);
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        ASSERT_EQ(2, in.GetVideoFormat(format));
        EXPECT_EQ(c.format, format);
        // The FPGA was programmed for it.
        EXPECT_EQ(c.rateCode, Setup(16, 4));
    }
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, AFormatChangeIsReportedOnceAndReprogramsTheReceiver)
{
    mReceiver->SetAviInfoFrame(Avi(16));
    // Bit 19 of the status is the progressive flag. The update must carry it to bit 29 of the
    // setup word, and the interlaced source further down must clear it there.
    mReceiver->SetVideoStatus(Detected(2) | 0x80000); // progressive
    EXPECT_TRUE(Update());
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_5994, Format());
    EXPECT_EQ(1u, Setup(29, 1));
    // The pixel clock of a high-definition format reached the receiver.
    bool clock = false;
    for (const Access& access : mReceiver->Writes())
    {
        // The update makes other writes as well, so the list is searched for this one instead of
        // being compared whole.
        clock = clock || access == Access{IO, 0x19, 0x80};
    }
    EXPECT_TRUE(clock);
    // The same source again: no change may be reported.
    EXPECT_FALSE(Update());

    mReceiver->SetAviInfoFrame(Avi(20));
    mReceiver->SetVideoStatus(Detected(5));
    EXPECT_TRUE(Update());
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, Format());
    EXPECT_EQ(0u, Setup(29, 1));
    EXPECT_EQ(63u, Vesa());
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, TheAviFrameIsDecodedFieldByField)
{
    // The values are picked so that neighbouring fields differ. The bar positions arrive low byte
    // first, so 0x34 0x12 must read as 0x1234.
    const std::array<uint8_t, 13> pb = {0x5E, 0x9A, 0xB7, 0x90, 0xA3, 0x34, 0x12, 0x78, 0x56,
                                        0xBC, 0x9A, 0xF0, 0xDE};
    mReceiver->SetAviInfoFrame(pb);
    Update();
    VLK4_HDMI_AVI_Params params;
    ASSERT_EQ(2, mIn->GetAVIframeData(params));
    // PB1 0x5E: scan 2, bars 3, AFD present 1, colour space 2.
    EXPECT_EQ(2, params.scanInformation);
    EXPECT_EQ(3, params.barInformation);
    EXPECT_EQ(1, params.activeFormatPresent);
    EXPECT_EQ(2, params.colourSpace);
    // PB2 0x9A: AFD 0xA, picture aspect 1, colorimetry 2.
    EXPECT_EQ(0xA, params.activeFormatAspectRatio);
    EXPECT_EQ(1, params.pictureAspectRatio);
    EXPECT_EQ(2, params.colorimetry);
    // PB3 0xB7: scaling 3, RGB range 1, extended colorimetry 3; bit 7 not read.
    EXPECT_EQ(3, params.nonUniformScaling);
    EXPECT_EQ(1, params.rgbQuantisationRange);
    EXPECT_EQ(3, params.extendedColorimetry);
    EXPECT_EQ(1, params.decoded);
    // PB4 0x90: code 16 (the top bit is not part of it).
    EXPECT_EQ(16, params.videoIdentificationCode);
    // PB5 0xA3: repetition 3 + 1, content 2, YCC range 2.
    EXPECT_EQ(4, params.pixelRepetition);
    EXPECT_EQ(2, params.contentType);
    EXPECT_EQ(2, params.yccQuantisationRange);
    EXPECT_EQ(0x1234, params.topBarEnd);
    EXPECT_EQ(0x5678, params.bottomBarStart);
    EXPECT_EQ(0x9ABC, params.leftBarEnd);
    EXPECT_EQ(0xDEF0, params.rightBarStart);
    EXPECT_EQ(62u, Vesa());

    // A packet of another type or version changes nothing and clears "3Dstatus".
    mOskel.Poke(kBlock + kVideoSetup, 1u << 30);
    // Only the version is wrong here. Had the packet been accepted, the code would have become 5
    // and the VESA format 64 instead of 62.
    mReceiver->SetAviInfoFrame(Avi(5), 0x82, 3);
    Update();
    VLK4_HDMI_AVI_Params after;
    ASSERT_EQ(2, mIn->GetAVIframeData(after));
    EXPECT_EQ(params, after);
    EXPECT_EQ(62u, Vesa());
    EXPECT_EQ(0u, Setup(30, 1));
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, TheVendorFrameGivesThe3DFormatAndStructure)
{
    struct Case
    {
        uint8_t pb5;
        VLK4HDMI_3D_FORMAT format;
        uint32_t structure; // "3Dstructure" after a start of 9
    };
    // The structure is the upper half of PB5. 0x60 stores 6, but 0x70 and 0xF0 leave the 9 that
    // was there before, so a 7 or a 15 is not written to the field. Structure 1 is written
    // although its format is reported only as Other.
    const Case cases[] = {
        {0x60, VLK4_HDMI_3D_FORMAT_TopAndBottom, 6}, {0x70, VLK4_HDMI_3D_FORMAT_Other, 9},
        {0x90, VLK4_HDMI_3D_FORMAT_Other, 9},        {0xF0, VLK4_HDMI_3D_FORMAT_Other, 9},
        {0x30, VLK4_HDMI_3D_FORMAT_SideBySide, 3},   {0x80, VLK4_HDMI_3D_FORMAT_SideBySide, 8},
        {0x10, VLK4_HDMI_3D_FORMAT_Other, 1},        {0x00, VLK4_HDMI_3D_FORMAT_FramePacking, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.pb5));
        VLK4HDMIInAdv7619Widget in;
        ASSERT_EQ(2, in.Initialize(mOskel.Control(), 0));
        // Poked after Initialize and before the update, so the update alone decides what the field
        // holds afterwards.
        mOskel.Poke(kBlock + kVideoSetup, 9u << 20);
        // The top three bits of PB4 tell what the vendor frame carries: 2 means 3D, with the
        // structure in PB5; 1 means an extended resolution code in PB5.
        mReceiver->SetVendorInfoFrame(2 << 5, c.pb5);
        bool changed = false;
        ASSERT_EQ(2, in.PeriodicUpdate(changed));
        EXPECT_TRUE(changed);
        VLK4HDMI_3D_FORMAT format = VLK4_HDMI_3D_FORMAT_Unknown;
        ASSERT_EQ(2, in.Get3DFormat(format));
        EXPECT_EQ(c.format, format);
        EXPECT_EQ(c.structure, Setup(20, 4));
        EXPECT_EQ(1u, Setup(30, 1));
    }
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, FramePackingSetsThePackedModeAndLeavingItClearsIt)
{
    mReceiver->SetVendorInfoFrame(2 << 5, 0x00);
    EXPECT_TRUE(Update());
    EXPECT_EQ(VLK4_HDMI_3D_FORMAT_FramePacking, Format3D());
    EXPECT_EQ(1u, Setup(31, 1));
    // A valid frame that announces nothing gives None, which is a known answer and differs from
    // Unknown, the state without a readable frame.
    mReceiver->SetVendorInfoFrame(0, 0);
    EXPECT_TRUE(Update());
    EXPECT_EQ(VLK4_HDMI_3D_FORMAT_None, Format3D());
    EXPECT_EQ(0u, Setup(31, 1));
    EXPECT_EQ(0u, Setup(30, 1));
    // A frame of the wrong version counts as no frame read.
    mReceiver->SetVendorInfoFrame(0, 0, 0x81, 2);
    // Going from None to Unknown counts as a change, although neither is a 3D format.
    EXPECT_TRUE(Update());
    EXPECT_EQ(VLK4_HDMI_3D_FORMAT_Unknown, Format3D());
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, AnExtendedResolutionCodeOneToFourSwitchesTo4K)
{
    // Code 5 is one past the accepted range of 1 to 4, so the 4K bit must stay clear.
    mReceiver->SetVendorInfoFrame(1 << 5, 5);
    Update();
    EXPECT_EQ(0u, Setup(28, 1));
    // Only the InfoFrame map's control register was written: no mode switch.
    for (const Access& access : mReceiver->Writes())
    {
        EXPECT_EQ(SimAdv7619Peer::cInfoFrameMap, access.map);
    }

    mReceiver->SetVendorInfoFrame(1 << 5, 3);
    EXPECT_TRUE(Update());
    EXPECT_EQ(1u, Setup(28, 1));
    // These are the values the 4K tables load into the two maps, read back from the receiver's
    // registers, so the update has run the same switch as SetMode_4K_Non4K.
    EXPECT_EQ(0xA0, mReceiver->Map(IO)->Peek(0xDD));
    EXPECT_EQ(0x80, mReceiver->Map(DPLL)->Peek(0xC3));

    // Back to a plain source: out of 4K again.
    mReceiver->SetVendorInfoFrame(0, 0);
    EXPECT_TRUE(Update());
    EXPECT_EQ(0u, Setup(28, 1));
    EXPECT_EQ(0x00, mReceiver->Map(IO)->Peek(0xDD));
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, TheMeasurementsReachTheFpga)
{
    SimI2cChipPeer& hdmi = *mReceiver->Map(HDMI);
    // Valid in both directions, width 1920 (0x780), total 2200 (0x898), porches 88/148, sync 44.
    const std::pair<uint8_t, uint8_t> registers[] = {
        {0x07, 0x27}, {0x08, 0x80}, {0x1E, 0x48}, {0x1F, 0x98}, {0x20, 0xE0}, {0x21, 0x58},
        {0x22, 0x00}, {0x23, 0x2C}, {0x24, 0x00}, {0x25, 0x94}, {0x26, 0x08}, {0x27, 0xCA},
        {0x09, 0x04}, {0x0A, 0x38}, {0x0B, 0x00}, {0x0C, 0x00}, {0x28, 0x08}, {0x29, 0xCA},
    };
    for (const auto& [reg, value] : registers)
    {
        hdmi.Poke(reg, value);
    }
    // All ones, so that the zero expected for a progressive source must have been written.
    mOskel.Poke(kBlock + 14, 0xFFFFFFFF);
    Update();
    // Each word pairs two measurements, here the total in the low half and the active part in the
    // high half. The width is put together from two registers: the low bits of 0x27 and then 0x80
    // give 0x780, which is 1920.
    EXPECT_EQ(2200u | 1920u << 16, Word(10));
    EXPECT_EQ(88u | 148u << 16, Word(11));
    // The high half is the whole horizontal blanking: 44 + 88 + 148 = 280, which is also 2200 -
    // 1920.
    EXPECT_EQ(44u | (44u + 88u + 148u) << 16, Word(12));
    // Vertical totals are halved: registers 26 and 27 hold 0x8CA, 2250 half lines, which are 1125
    // lines.
    EXPECT_EQ(1125u | 1080u << 16, Word(13));
    // Progressive: no second field.
    EXPECT_EQ(0u, Word(14));

    // Interlaced: the second field too, totals in half lines.
    hdmi.Poke(0x0B, 0x22);
    // Together with 0x22 this gives a height of 0x21C, 540 lines; the remaining 0x20 is what marks
    // the source as interlaced. The total written next is 0x466, 1126 half lines or 563 lines.
    hdmi.Poke(0x0C, 0x1C);
    hdmi.Poke(0x28, 0x04);
    hdmi.Poke(0x29, 0x66);
    Update();
    EXPECT_EQ(563u | 540u << 16, Word(14));

    // Not valid: zeros.
    hdmi.Poke(0x07, 0x07);
    // Register 07 lost only its 0x20 bit and still holds the upper bits of the width, so the zeros
    // come from the missing valid flag and not from an empty measurement.
    Update();
    EXPECT_EQ(0u, Word(10));
    EXPECT_EQ(0u, Word(13));
    EXPECT_EQ(0u, Word(14));
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, LosingTheInputClockForgetsTheSourceButKeepsItsVesaFormat)
{
    mReceiver->SetAviInfoFrame(Avi(4));
    mReceiver->SetVendorInfoFrame(2 << 5, 0x60);
    mReceiver->SetVideoStatus(Detected(2));
    EXPECT_TRUE(Update());
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_5994, Format());

    // Without a clock the FPGA identifies nothing either.
    mReceiver->SetInputClock(false);
    mReceiver->SetVideoStatus(0);
    // Type and version 0 make both packets unreadable, so the update cannot learn the source again
    // from an InfoFrame.
    mReceiver->SetVendorInfoFrame(0, 0, 0, 0);
    mReceiver->SetAviInfoFrame(Avi(4), 0, 0);
    EXPECT_TRUE(Update());
    EXPECT_EQ(VLK4_VideoFormat_Unknown, Format());
    EXPECT_EQ(VLK4_HDMI_3D_FORMAT_Unknown, Format3D());
    EXPECT_EQ(57u, Vesa());
    // Nothing left to forget.
    EXPECT_FALSE(Update());

    // The clock returns: the same source is programmed again from its rate.
    mReceiver->SetInputClock(true);
    mReceiver->SetVideoStatus(Detected(2));
    // No AVI frame has been supplied since the loss. The format comes back from the VESA format
    // that was kept, 57, and the detected rate code 2.
    EXPECT_TRUE(Update());
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_5994, Format());
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, TheDetectedRateNeedsAValidIdentification)
{
    struct Case
    {
        uint32_t status;
        EKVStatus result;
        VLK4VideoRate rate;
    };
    // A valid identification with a code outside the known rates, such as 11, is a success with an
    // unknown rate. Code 4 without the valid bit is an error, -8.
    const Case cases[] = {
        {Detected(1), 2, VLK4_VideoRate_6000},  {Detected(7), 2, VLK4_VideoRate_2398},
        {Detected(8), 2, VLK4_VideoRate_5000},  {Detected(9), 2, VLK4_VideoRate_1500},
        {Detected(10), 2, VLK4_VideoRate_1498}, {Detected(11), 2, VLK4_VideoRate_Unknown},
        {4, -8, VLK4_VideoRate_Unknown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        mReceiver->SetVideoStatus(c.status);
        // Starts at a rate that no case expects, so the Unknown results show that the widget
        // overwrites it, on the error path too.
        VLK4VideoRate rate = VLK4_VideoRate_3000;
        EXPECT_EQ(c.result, mIn->GetFrameRate(rate));
        EXPECT_EQ(c.rate, rate);
    }
    // The lock and progressive flags are read although the valid bit 0x10000 is clear; only the
    // rate depends on it.
    mReceiver->SetVideoStatus(0x20000 | 0x80000);
    bool flag = false;
    ASSERT_EQ(2, mIn->GetHVLocked(flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, mIn->IsProgressiveTransport(flag));
    EXPECT_TRUE(flag);
    mReceiver->SetVideoStatus(0);
    ASSERT_EQ(2, mIn->IsProgressiveTransport(flag));
    EXPECT_FALSE(flag);
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, AMapCopyThatNeverFillsTimesOut)
{
    mReceiver->SetRamDataReady(false);
    unsigned timeout = 20;
    unsigned interval = 5;
    // Running out of time has its own result, -3, apart from the -2 of a failed transfer.
    EXPECT_EQ(-3, mIn->ReadRamDataReady(timeout, interval));
    mReceiver->SetRamDataReady(true);
    EXPECT_EQ(2, mIn->ReadRamDataReady(timeout, interval));
}

TEST_F(VLK4HDMIInAdv7619WidgetTest, TheVesaTimingAndRateChooseTheFormatWithoutTheRest)
{
    struct Case
    {
        uint32_t vesa;
        VLK4VideoRate rate;
        VLK4VideoFormat format;
    };
    // A rate that does not fit the timing selects a fallback: 58 without a rate gives 23.98, and
    // 55 with rate 60 gives 30. Timings 48 and 65 give no format at all.
    const Case cases[] = {
        {49, VLK4_VideoRate_Unknown, VLK4_VideoFormat_720x486i_2997},
        {55, VLK4_VideoRate_2997, VLK4_VideoFormat_1280x720p_2997},
        {55, VLK4_VideoRate_6000, VLK4_VideoFormat_1280x720p_3000},
        {58, VLK4_VideoRate_2400, VLK4_VideoFormat_1920x1080p_2400},
        {58, VLK4_VideoRate_Unknown, VLK4_VideoFormat_1920x1080p_2398},
        {64, VLK4_VideoRate_3000, VLK4_VideoFormat_1920x1080i_3000},
        {48, VLK4_VideoRate_6000, VLK4_VideoFormat_Unknown},
        {65, VLK4_VideoRate_6000, VLK4_VideoFormat_Unknown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vesa);
        // A valid format that no case expects, so the rows ending in Unknown show that the old
        // value is replaced.
        VLK4VideoFormat format = VLK4_VideoFormat_1920x1080p_2500;
        VLK4VesaFormat vesa = static_cast<VLK4VesaFormat>(c.vesa);
        // The 3D format and the 4K status are set to values that could matter, to show that they
        // do not change the choice.
        VLK4HDMI_3D_FORMAT format3D = VLK4_HDMI_3D_FORMAT_TopAndBottom;
        VLK4HDMI4KStatus status = VLK4_HDMI4KStatus_4K;
        ASSERT_EQ(2, mIn->PollForVideoFormat(format, c.rate, vesa, format3D, status));
        EXPECT_EQ(c.format, format);
    }
}

// edid-decode's verdict and report of the EDID the receiver presents.
std::string EdidDecode(int& exitCode)
{
    const auto& edid = VLK4HDMIInAdv7619Widget::PresentedEdid();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("hdmi-in-edid-" + std::to_string(reinterpret_cast<uintptr_t>(&edid)) + "-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".bin");
    {
        // The inner scope closes the stream, so the bytes are on disk before edid-decode opens the
        // file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(edid.data()), static_cast<std::streamsize>(edid.size()));
    }
    std::string output;
    FILE* pipe = popen(("edid-decode --check '" + file.string() + "' 2>&1").c_str(), "r");
    if (pipe == nullptr)
    {
        exitCode = -1;
        return output;
    }
    char buffer[4096];
    size_t got = 0;
    // The output is read to its end before pclose waits for the command; otherwise a long report
    // could be cut off.
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    {
        output.append(buffer, got);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code. A command ended by a signal, or a failed
    // pclose, gives -1.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(file);
    return output;
}

TEST(VLK4HDMIInAdv7619EdidTest, ThePresentedEdidPassesEdidDecode)
{
    const auto& edid = VLK4HDMIInAdv7619Widget::PresentedEdid();
    for (unsigned block = 0; block < 2; block++)
    {
        unsigned sum = 0;
        for (unsigned i = 0; i < 128; i++)
        {
            sum += edid[block * 128 + i];
        }
        // Each 128-byte block ends in a checksum that brings its sum to a multiple of 256, so one
        // changed byte breaks it. This part does not depend on the external tool.
        EXPECT_EQ(0u, sum % 256) << "block " << block;
    }
    int exitCode = -1;
    const std::string report = EdidDecode(exitCode);
    for (const char* expected : {
             "EDID Structure Version & Revision: 1.3",
             "VIC  16:  1920x1080   60.000000 Hz",
             "VIC  31:  1920x1080   50.000000 Hz",
             "VIC   5:  1920x1080i  60.000000 Hz",
             "VIC  20:  1920x1080i  50.000000 Hz",
             "VIC   4:  1280x720    60.000000 Hz",
             "VIC  19:  1280x720    50.000000 Hz",
             "VIC   6:  1440x480i   59.940060 Hz",
             "VIC  21:  1440x576i   50.000000 Hz",
             "VIC  34:  1920x1080   30.000000 Hz",
             "VIC  33:  1920x1080   25.000000 Hz",
             "VIC  32:  1920x1080   24.000000 Hz",
             "VIC   2:   720x480    59.940060 Hz",
             "VIC  17:   720x576    50.000000 Hz",
             "Linear PCM:",
             "Max channels: 8",
             "Supported sample rates (kHz): 48",
             "Supported sample sizes (bits): 24 20 16",
             "Vendor-Specific Data Block (HDMI), OUI 00-0C-03:",
             "Source physical address: 1.0.0.0",
             "DC_36bit",
             "DC_30bit",
             "DC_Y444",
             "Maximum TMDS clock: 150 MHz",
             "Checksum: 0x",
         })
    {
        EXPECT_NE(std::string::npos, report.find(expected)) << expected << "\n" << report;
    }
    // The conformity check finds only what the receiver's fixed contents imply: its video list has no
    // 640x480 and every 2D format marked native, and it carries no video capability block. Nothing about
    // checksums, lengths or the blocks' structure.
    const std::vector<std::string> expectedFailures = {
        "Required 640x480p60 timings are missing in the established timings and the SVD list (VIC 1).",
        "Missing VCDB, needed for Set Selectable RGB Quantization to avoid interop issues.",
        "CTA-861: Native progressive timings are a mix of several resolutions.",
        "CTA-861: Native interlaced timings are a mix of several resolutions.",
    };
    const size_t failures = report.find("\nFailures:\n");
    ASSERT_NE(std::string::npos, failures) << report;
    // Skips the 11 characters of the searched heading, its two line breaks included.
    std::istringstream lines(report.substr(failures + 11));
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);)
    {
        // rfind at position 0 is a test for a prefix. Findings are indented by two spaces, which
        // are cut off before the comparison; other lines are passed over until the verdict line
        // ends the section.
        if (line.rfind("  ", 0) == 0)
        {
            found.push_back(line.substr(2));
        }
        else if (line.rfind("EDID conformity", 0) == 0)
        {
            break;
        }
    }
    // Compared as a whole list, so an additional finding, a missing one or a different order
    // fails, and so does new wording in edid-decode.
    EXPECT_EQ(expectedFailures, found) << report;
}

TEST(VLK4HDMIInAdv7619AloneTest, WithoutInitializeThereIsNoReceiverToTalkTo)
{
    VLK4HDMIInAdv7619Widget block;
    EXPECT_EQ(-2, block.InitializeHardware());
    VLK4HDMI4KStatus status = VLK4_HDMI4KStatus_4K;
    EXPECT_EQ(-2, block.SetMode_4K_Non4K(status));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // Calls that need the receiver fail with -2, but the getter only reports what the widget
    // knows, so it succeeds with Unknown.
    EXPECT_EQ(2, block.GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    // Starts true, so the false below must have been set by the update, which succeeds even
    // without a receiver.
    bool changed = true;
    EXPECT_EQ(2, block.PeriodicUpdate(changed));
    EXPECT_FALSE(changed);
}

} // namespace
