// The 4K-to-2K scaler on the simulated Zefra Quad, through the program's transport and the driver: its
// control bits, input selections, the input configuration kept in virtual registers, and the 1080-line
// output format derived from it.

#include "vlk4/widgets/VLK4Scaler4k2kWidget.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// These numbers are absolute. The fixture passes 0 as its last argument, so Word and SetWord add
// no offset and each register must be named with kBase included; the input selection is therefore
// at 0xA3F.
constexpr uint32_t kBase = 0xA00;
constexpr uint32_t kControl = kBase;
constexpr uint32_t kInputSelect = kBase + 63;

class VLK4Scaler4k2kWidgetTest : public VLK4BlockOnBoardTest<VLK4Scaler4k2kWidget>
{
protected:
    VLK4Scaler4k2kWidgetTest()
        : VLK4BlockOnBoardTest("ZefraQuad", VLK4_FeatureTable_ZefraQuad, VLK4_WidgetType_Scaler4k2k, 0)
    {
    }

    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone. The wrapper makes
        // this one return too, so GetBlock is not reached after a failed set-up.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mScaler = GetBlock(0);
    }

    VLK4Scaler4k2kWidget* mScaler = nullptr;
};

TEST_F(VLK4Scaler4k2kWidgetTest, QuadFormatsMapToTheir1080LineFormWithThePsfOutputChosen)
{
    const struct
    {
        // Each row gives the input format, the PSF choice and the expected result. Status 2 is
        // success and -2 a refusal; on a refusal the out column is left empty and is not compared.
        VLK4VideoFormat in;
        bool psfOutput;
        EKVStatus status;
        VLK4VideoFormat out;
    } cases[] = {
        {VLK4_VideoFormat_3840x2160p_2398_Quad, false, 2, VLK4_VideoFormat_1920x1080p_2398},
        {VLK4_VideoFormat_3840x2160p_2398_Quad, true, 2, VLK4_VideoFormat_1920x1080psf_2398},
        {VLK4_VideoFormat_3840x2160psf_2500_Quad, false, 2, VLK4_VideoFormat_1920x1080p_2500},
        {VLK4_VideoFormat_3840x2160psf_2500_Quad, true, 2, VLK4_VideoFormat_1920x1080psf_2500},
        {VLK4_VideoFormat_3840x2160p_5000_Quad, false, 2, VLK4_VideoFormat_1920x1080p_5000},
        {VLK4_VideoFormat_3840x2160p_5000_Quad, true, -2, {}},
        {VLK4_VideoFormat_4096x2160p_6000_Quad, false, 2, VLK4_VideoFormat_2048x1080p_6000},
        {VLK4_VideoFormat_4096x2160psf_2398_Quad, true, 2, VLK4_VideoFormat_2048x1080psf_2398},
        {VLK4_VideoFormat_1920x1080p_2500, true, 2, VLK4_VideoFormat_1920x1080psf_2500},
        {VLK4_VideoFormat_1920x1080i_2997, false, -2, {}},
        {VLK4_VideoFormat_1920x1080i_2997, true, -2, {}},
    };
    // One scaler serves all the rows, so both the configuration and the PSF choice are set again
    // each time; otherwise a row would inherit the choice of the row before it.
    for (const auto& c : cases)
    {
        VLK4VideoConfiguration in(c.in);
        ASSERT_EQ(2, mScaler->SetConfiguration(&in));
        ASSERT_EQ(2, mScaler->SetPsfOutput(c.psfOutput));
        // The output starts as a format that no row expects as a result. If a refused call wrote
        // to it, the format check below would show it.
        VLK4VideoConfiguration out(VLK4_VideoFormat_1920x1080i_2500);
        EXPECT_EQ(c.status, mScaler->GetVideoOutputConfiguration(&out)) << c.in << " psf out " << c.psfOutput;
        VLK4VideoFormat format{};
        ASSERT_EQ(2, out.GetVideoFormat(format));
        EXPECT_EQ(c.status > 0 ? c.out : VLK4_VideoFormat_1920x1080i_2500, format) << c.in;
        if (c.status > 0)
        {
            VLK4VideoChannel channel{};
            ASSERT_EQ(2, out.GetVideoChannel(channel));
            EXPECT_EQ(1, static_cast<int>(channel));
        }
    }
}

TEST_F(VLK4Scaler4k2kWidgetTest, ConfigurationSetsModeBitsAndRoundTripsThroughVirtualRegisters)
{
    // Bits 0 to 2 start clear and all the others set, so a write that disturbs its neighbours
    // shows. RGB sets bit 0, 4:4:4 sets bit 1, and a progressive input leaves bit 2 clear:
    // 0xFFFFFFF8 becomes 0xFFFFFFFB.
    SetWord(kControl, 0xFFFFFFF8);
    VLK4VideoConfiguration rgb(VLK4_VideoFormat_3840x2160p_2398_Quad);
    ASSERT_EQ(2, rgb.SetVideoColorSpace(VLK4_VideoColorSpace_RGB));
    ASSERT_EQ(2, rgb.SetVideoSampling(VLK4_VideoSampling_444));
    EXPECT_EQ(2, mScaler->SetConfiguration(&rgb));
    EXPECT_EQ(0xFFFFFFFBu, Word(kControl));

    // The second configuration must clear bits as well as set them: bits 0 and 1 go to 0 and PSF
    // input sets bit 2, giving 0xFFFFFFFC. Bit 3, the PSF output choice, stays set through both
    // calls, so SetConfiguration does not alter that choice.
    VLK4VideoConfiguration psf(VLK4_VideoFormat_3840x2160psf_2500_Quad);
    ASSERT_EQ(2, psf.SetVideoSampling(VLK4_VideoSampling_422));
    EXPECT_EQ(2, mScaler->SetConfiguration(&psf));
    EXPECT_EQ(0xFFFFFFFCu, Word(kControl));

    // The three mode bits cannot tell one frame rate or size from another, so equality here
    // depends on the configuration kept beside the control word.
    VLK4VideoConfiguration back;
    EXPECT_EQ(2, mScaler->GetConfiguration(&back));
    EXPECT_TRUE(back == psf);
    EXPECT_EQ(-6, mScaler->SetConfiguration(nullptr));
    EXPECT_EQ(-6, mScaler->GetConfiguration(nullptr));
    EXPECT_EQ(-6, mScaler->GetVideoOutputConfiguration(nullptr));
}

TEST_F(VLK4Scaler4k2kWidgetTest, ControlBitsFreezeDebugAndBaseAddress)
{
    EXPECT_EQ(2, mScaler->SetFreeze(true));
    // Freezing sets two bits together, 12 and 7 (0x1000 | 0x80).
    EXPECT_EQ(0x1080u, Word(kControl));
    bool frozen = false;
    EXPECT_EQ(2, mScaler->GetFreeze(frozen));
    EXPECT_TRUE(frozen);
    EXPECT_EQ(2, mScaler->SetDebug(2));
    EXPECT_EQ(2, mScaler->Set12Bit(true));
    EXPECT_EQ(0x11A0u, Word(kControl));
    EXPECT_EQ(2, mScaler->SetFreeze(false));
    // Unfreezing must clear both freeze bits and keep what was set meanwhile: 0x11A0 less 0x1080
    // leaves 0x120, the debug value and the 12-bit flag.
    EXPECT_EQ(0x120u, Word(kControl));
    EXPECT_EQ(2, mScaler->GetFreeze(frozen));
    EXPECT_FALSE(frozen);
    int debug = 0;
    EXPECT_EQ(2, mScaler->GetDebug(debug));
    EXPECT_EQ(2, debug);

    SetWord(kControl, 0xF);
    // Each variable starts opposite to the value expected from 0xF, so a getter that returned
    // success without storing anything would fail the test.
    bool rgb = false, s444 = false, psfIn = false, psfOut = false, twelve = true;
    EXPECT_EQ(2, mScaler->GetRGB(rgb));
    EXPECT_EQ(2, mScaler->Get444(s444));
    EXPECT_EQ(2, mScaler->GetPsfInput(psfIn));
    EXPECT_EQ(2, mScaler->GetPsfOutput(psfOut));
    EXPECT_EQ(2, mScaler->Get12Bit(twelve));
    EXPECT_TRUE(rgb && s444 && psfIn && psfOut);
    EXPECT_FALSE(twelve);
    EXPECT_EQ(2, mScaler->SetRGB(false));
    EXPECT_EQ(2, mScaler->SetPsfInput(false));
    // Clearing RGB (bit 0) and PSF input (bit 2) takes 0xF to 0xA; 4:4:4 and PSF output remain.
    EXPECT_EQ(0xAu, Word(kControl));

    // An address with just the top bit set checks that the value passes through all 32 bits
    // unshifted and without sign trouble.
    EXPECT_EQ(2, mScaler->SetBaseAddress(0x80000000));
    EXPECT_EQ(0x80000000u, Word(kBase + 1));
    unsigned address = 0;
    EXPECT_EQ(2, mScaler->GetBaseAddress(address));
    EXPECT_EQ(0x80000000u, address);
}

TEST_F(VLK4Scaler4k2kWidgetTest, EachSourceTakesItsOwnByte)
{
    // Four different bytes make a write to the wrong one visible. Source C is bits 16 to 23, so
    // 0xBB becomes 0x12; source A is the lowest byte, so 0xDD becomes 0x13.
    SetWord(kInputSelect, 0xAABBCCDD);
    // Colour LUT 1 is crosspoint code 0x12 on the Zefra Quad's main bus.
    EXPECT_EQ(2, mScaler->SetVideoSourceC(VLK4_VideoSource_ColorLUT1));
    EXPECT_EQ(0xAA12CCDDu, Word(kInputSelect));
    EXPECT_EQ(2, mScaler->SetVideoSourceA(VLK4_VideoSource_ColorLUT2));
    EXPECT_EQ(0xAA12CC13u, Word(kInputSelect));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mScaler->GetVideoSourceC(source));
    EXPECT_EQ(VLK4_VideoSource_ColorLUT1, source);
    EXPECT_EQ(2, mScaler->GetVideoSourceA(source));
    EXPECT_EQ(VLK4_VideoSource_ColorLUT2, source);
    // A source the board lacks is refused and nothing is written.
    EXPECT_GT(0, mScaler->SetVideoSourceD(VLK4_VideoSource_ExpansionCard2C));
    EXPECT_EQ(0xAA12CC13u, Word(kInputSelect));
}

// The three tables row for row, against the format list's own runs.
TEST(VLK4Scaler4k2kTablesTest, TablesHoldExactlyTheirRuns)
{
    using W = VLK4Scaler4k2kWidget;
    // A run is {first input, last input, first output}, and the output rises in step with the
    // input. With {59, 63, 21}, format 61 gives 21 + 61 - 59 = 23.
    auto expect =
        [](const W::FormatTable& table, std::initializer_list<std::array<unsigned, 3>> runs, const char* name)
    {
        // Zero stands for no mapping. Formats outside the runs stay 0 here, so a stray extra entry
        // in the real table fails as surely as a missing one.
        W::FormatTable expected{};
        for (const auto& run : runs)
        {
            for (unsigned in = run[0]; in <= run[1]; in++)
            {
                expected[in] = run[2] + in - run[0];
            }
        }
        for (unsigned f = 0; f < W::cFormatCount; f++)
        {
            EXPECT_EQ(expected[f], table[f]) << name << " format " << f;
        }
    };
    // Formats 21 to 53 in these runs map to themselves, since they are already in 1080-line form;
    // the runs from 59 on map down to them.
    expect(W::sVideoOutputTable,
           {{{21, 25, 21}},
            {{26, 35, 26}},
            {{39, 43, 39}},
            {{44, 53, 44}},
            {{59, 63, 21}},
            {{64, 73, 26}},
            {{74, 78, 39}},
            {{79, 88, 44}}},
           "output");
    expect(W::sPsfToPTable, {{{21, 25, 26}}, {{39, 43, 44}}, {{59, 63, 26}}, {{74, 78, 44}}}, "psf to p");
    // Only the first five formats of each ten-long progressive run have a PSF partner: 64 to 68
    // map to 21 to 25, while 69 to 73 stay 0.
    expect(W::sPToPsfTable, {{{26, 30, 21}}, {{44, 48, 39}}, {{64, 68, 21}}, {{79, 83, 39}}}, "p to psf");
    // Spot checks by name.
    EXPECT_EQ(unsigned{VLK4_VideoFormat_1920x1080psf_2398},
              W::sPToPsfTable[VLK4_VideoFormat_3840x2160p_2398_Quad]);
    EXPECT_EQ(unsigned{VLK4_VideoFormat_1920x1080p_2500},
              W::sPsfToPTable[VLK4_VideoFormat_3840x2160psf_2500_Quad]);
    // This zero agrees with the first test, where the same input with PSF output chosen is refused
    // with -2.
    EXPECT_EQ(0u, W::sPToPsfTable[VLK4_VideoFormat_3840x2160p_5000_Quad]);
}

} // namespace
