// The dual-link input and output blocks on the simulated Trivak Ultra, through the program's transport
// and the driver: the transport map's routing, the line and raster values, blanking, the saved format,
// the enumerated fields and the link sources.

#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4DualLinkRouting.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The first input and output of the Trivak Ultra's table.
constexpr uint32_t kIn = 1920;
// The tests address a block's words from its base: +0 control, +1 raster, +2 and +3 delay or
// blanking values, +63 the video source.
constexpr uint32_t kOut = 1664;

// The two formats stand for the two link speeds: 1080i goes on an HD link, 1080p50 needs 3G, and
// that decides how a configuration without a transport is routed.
constexpr VLK4VideoFormat k1080i = VLK4_VideoFormat_1920x1080i_2997;
constexpr VLK4VideoFormat k1080p50 = VLK4_VideoFormat_1920x1080p_5000;

// SMPTE 274 at 1080i 29.97 on the 74.25/1.001 MHz clock: 2200 samples a line, 1920 of them active, 1125
// lines, field 1's active lines from line 21.
constexpr uint32_t kTotalWidth = 2200;
constexpr uint32_t kActiveWidth = 1920;
constexpr uint32_t kTotalLines = 1125;
constexpr uint32_t kF1ActiveStart = 21;

// The input is the block under test; the output is mapped beside it. Word and SetWord take whole
// register numbers.
class VLK4DualLinkWidgetTest : public VLK4BlockOnBoardTest<VLK4DualLinkInWidget>
{
protected:
    VLK4DualLinkWidgetTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, VLK4_WidgetType_DualLinkIn,
                               0)
    {
    }

    // Puts an output block at index 0 of the same device, which SetUp then looks up by that type
    // and index.
    EKVStatus MapOtherBlocks(VLK4TestDevice& device) override
    {
        return device.MapWidget(new VLK4DualLinkOutWidget, VLK4_WidgetType_DualLinkOut, 0);
    }

    void SetUp() override
    {
        // A fatal failure in the base's SetUp returns from that function alone; the wrapper makes
        // this one stop too, before the blocks are used.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mIn = GetBlock(0);
        // The cast gives null both when no such widget is mapped and when it is of another type,
        // so the one assertion covers both.
        mOut = dynamic_cast<VLK4DualLinkOutWidget*>(mDevice.GetWidget(VLK4_WidgetType_DualLinkOut, 0));
        ASSERT_NE(nullptr, mOut);
    }

    VLK4DualLinkInWidget* mIn = nullptr;
    VLK4DualLinkOutWidget* mOut = nullptr;
};

// The format a block saved, read into a value it has to replace.
template <class Block> VLK4VideoFormat SavedFormat(Block& block, VLK4VideoFormat before)
{
    // Callers pass a starting value different from the one they expect, so a getter that returned
    // success without storing anything would be noticed.
    VLK4VideoFormat format = before;
    EXPECT_EQ(2, block.GetVideoFormat(format));
    return format;
}

// Each map's routing as the blocks' manual gives it: 0 names no carriage, 1 and 10 travel on one link
// and leave the 3G level alone, 6 is level A on one stream; the output has no form of 10.
struct RoutingRow
{
    unsigned map;
    bool input;
    bool output;
    bool bypass;
    // Left at 0 for the maps that bypass, where the test does not compare it.
    unsigned mapping;
    unsigned level; // 0 untouched, 1 A, 2 B
};

// Maps 11 to 14 route as 2 to 5 do. Maps 7 to 9 use mappings 2 to 4 again, but at level A, and map
// 6 bypasses at level A.
constexpr RoutingRow kRouting[] = {
    {1, true, true, true, 0, 0},   {2, true, true, false, 1, 2},  {3, true, true, false, 2, 2},
    {4, true, true, false, 3, 2},  {5, true, true, false, 4, 2},  {6, true, true, true, 0, 1},
    {7, true, true, false, 2, 1},  {8, true, true, false, 3, 1},  {9, true, true, false, 4, 1},
    {10, true, false, true, 0, 0}, {11, true, true, false, 1, 2}, {12, true, true, false, 2, 2},
    {13, true, true, false, 3, 2}, {14, true, true, false, 4, 2},
};

TEST(VLK4DualLinkRoutingTest, EveryTransportMapRoutesAsTheTableSays)
{
    // Automatic has to be resolved to a real map before the lookup, so it has no row; 15 is the
    // first number past the table and the last value tests the far end of the range.
    EXPECT_EQ(nullptr, VLK4DualLinkRouting::Find(VLK4_TransportMap_Automatic));
    EXPECT_EQ(nullptr, VLK4DualLinkRouting::Find(static_cast<VLK4TransportMap>(15)));
    EXPECT_EQ(nullptr, VLK4DualLinkRouting::Find(static_cast<VLK4TransportMap>(0xFFFFFFFF)));
    for (const RoutingRow& row : kRouting)
    {
        const VLK4DualLinkRouting* routing =
            VLK4DualLinkRouting::Find(static_cast<VLK4TransportMap>(row.map));
        ASSERT_NE(nullptr, routing) << "map " << row.map;
        EXPECT_EQ(row.map, static_cast<unsigned>(routing->map));
        EXPECT_EQ(row.input, routing->input) << "map " << row.map;
        EXPECT_EQ(row.output, routing->output) << "map " << row.map;
        EXPECT_EQ(row.bypass, routing->bypass) << "map " << row.map;
        // With bypass on the mapping has no part in the routing, so its value in the row is left
        // unchecked.
        if (!row.bypass)
        {
            EXPECT_EQ(row.mapping, static_cast<unsigned>(routing->mapping)) << "map " << row.map;
        }
        EXPECT_EQ(row.level, static_cast<unsigned>(routing->level)) << "map " << row.map;
    }
}

TEST_F(VLK4DualLinkWidgetTest, TheFormatReadsZeroOnAFreshDevice)
{
    EXPECT_EQ(VLK4_VideoFormat_Unknown, SavedFormat(*mIn, k1080i));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, SavedFormat(*mOut, k1080i));
}

TEST_F(VLK4DualLinkWidgetTest, Map10BypassesTheInputWithItsLevelLeftAndIsRefusedByTheOutput)
{
    VLK4VideoConfiguration config(k1080p50);
    VLK4SDITransport transport(k1080p50, VLK4_TransportMap_3GB_1, VLK4_TransportLink_1);
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    transport.GetTransportMap(map);
    // Makes sure that the transport kept the map it was given; had it been resolved to another
    // one, the checks below would be about the wrong routing.
    ASSERT_EQ(VLK4_TransportMap_3GB_1, map);
    // Bit 30 selects level B. Running with the bit set and with it clear shows that it is kept,
    // since a fixed value written there would fail one of the two.
    for (uint32_t level : {0x40000000u, 0u})
    {
        SetWord(kIn, level);
        EXPECT_EQ(2, mIn->SetConfiguration(&config, &transport));
        // The mask takes out the mapping code (bits 0 and 1) and the chroma type (bit 4), leaving
        // bypass at bit 8 and the level.
        EXPECT_EQ(level | 0x100, Word(kIn) & ~0x13u) << "bypass on, the 3G level as it was";
    }

    // A marker in each of the first four words shows whether a refused configuration touched the
    // control, raster, delay or blanking word.
    for (uint32_t word = 0; word < 4; word++)
    {
        SetWord(kOut + word, 0xA5A5A5A5);
    }
    EXPECT_EQ(-13, mOut->SetConfiguration(&config, &transport));
    for (uint32_t word = 0; word < 4; word++)
    {
        EXPECT_EQ(0xA5A5A5A5u, Word(kOut + word)) << "word " << word;
    }
    EXPECT_EQ(VLK4_VideoFormat_Unknown, SavedFormat(*mOut, k1080i));
}

TEST_F(VLK4DualLinkWidgetTest, Map1BypassesBothButStillWritesTheLinesTheRasterAndTheFormat)
{
    VLK4VideoConfiguration config(k1080i);
    config.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    VLK4SDITransport transport(k1080i, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    // Both words start with level B and mapping code 3, so a bypass that also wrote either field
    // would change them.
    SetWord(kIn, 0x40000003);
    SetWord(kOut, 0x70000000);
    ASSERT_EQ(2, mIn->SetConfiguration(&config, &transport));
    ASSERT_EQ(2, mOut->SetConfiguration(&config, &transport));

    // Input: bypass, YC, the mapping and level left; the line lengths.
    EXPECT_EQ(0x40000113u, Word(kIn));
    // Total width in the high half, active width in the low half: 2200 and 1920 give 0x08980780.
    EXPECT_EQ(kTotalWidth << 16 | kActiveWidth, Word(kIn + 1));
    // Output: bypass, the mapping and level left, the active length; the raster; YCbCr blanking.
    EXPECT_EQ(0xF0000000u | kActiveWidth, Word(kOut));
    // The first active line is in the high half and the line count in the low half: 21 and 1125
    // give 0x00150465.
    EXPECT_EQ(kF1ActiveStart << 16 | kTotalLines, Word(kOut + 1));
    // Luma 0x1000 in the high half, chroma 0x8000 in the low half.
    EXPECT_EQ(0x10008000u, Word(kOut + 3));

    EXPECT_EQ(k1080i, SavedFormat(*mIn, VLK4_VideoFormat_Unknown));
    EXPECT_EQ(k1080i, SavedFormat(*mOut, VLK4_VideoFormat_Unknown));
}

TEST_F(VLK4DualLinkWidgetTest, DualLinkRGB12BitMapsWithBlackBlankingAndYCbCrWithItsBlankingLevels)
{
    VLK4VideoConfiguration rgb(k1080i);
    rgb.SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
    rgb.SetVideoSampling(VLK4_VideoSampling_444);
    rgb.SetVideoBitDepth(VLK4_VideoBitDepth_12Bit);
    VLK4SDITransport transport(k1080i, VLK4_TransportMap_DualLink_3, VLK4_TransportLink_1);
    // All ones, so that the zero expected for RGB has to be written and cannot be left over.
    SetWord(kOut + 3, 0xFFFFFFFF);
    ASSERT_EQ(2, mOut->SetConfiguration(&rgb, &transport));
    // Mapping 3 (code 2), level B, no bypass.
    EXPECT_EQ(0x60000000u | kActiveWidth, Word(kOut));
    EXPECT_EQ(0u, Word(kOut + 3));

    ASSERT_EQ(2, mIn->SetConfiguration(&rgb, &transport));
    EXPECT_EQ(0x40000002u, Word(kIn)) << "mapping code 2, RGB, level B, no bypass";

    VLK4VideoConfiguration ycbcr(k1080i);
    ycbcr.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    ycbcr.SetVideoSampling(VLK4_VideoSampling_422);
    // The transport stays as it was and the colour space alone changes, so the blanking follows
    // the configuration and not the map.
    ASSERT_EQ(2, mOut->SetConfiguration(&ycbcr, &transport));
    EXPECT_EQ(0x10008000u, Word(kOut + 3));

    // XYZ is blanked as RGB is.
    ycbcr.SetVideoColorSpace(VLK4_VideoColorSpace_XYZ);
    ASSERT_EQ(2, mOut->SetConfiguration(&ycbcr, &transport));
    EXPECT_EQ(0u, Word(kOut + 3));
}

TEST_F(VLK4DualLinkWidgetTest, WithoutATransportTheConfigurationsOwnMapIsResolved)
{
    // An HD format goes on one link: bypass, the level left.
    VLK4VideoConfiguration hd(k1080i);
    // Level B is set beforehand, because a single HD link has to leave it as it is.
    SetWord(kIn, 0x40000000);
    ASSERT_EQ(2, mIn->SetConfiguration(&hd, nullptr));
    EXPECT_EQ(0x40000100u, Word(kIn));

    // A 3G format goes as level A: bypass, level A.
    VLK4VideoConfiguration threeG(k1080p50);
    SetWord(kIn, 0x40000000);
    SetWord(kOut, 0x40000000);
    ASSERT_EQ(2, mIn->SetConfiguration(&threeG, nullptr));
    // Unlike the HD case, level A is really written here and clears bit 30.
    EXPECT_EQ(0x00000100u, Word(kIn));
    ASSERT_EQ(2, mOut->SetConfiguration(&threeG, nullptr));
    EXPECT_EQ(0x80000000u | kActiveWidth, Word(kOut));
    // The configuration is required even though the transport may be null.
    EXPECT_EQ(-6, mIn->SetConfiguration(nullptr, nullptr));
    EXPECT_EQ(-6, mOut->SetConfiguration(nullptr, nullptr));
}

TEST_F(VLK4DualLinkWidgetTest, MapsNoBlockCarriesAreRefusedWithNothingWritten)
{
    VLK4VideoConfiguration config(k1080i);
    for (uint32_t map : {0u, 15u, 100u})
    {
        VLK4SDITransport transport(k1080i, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
        // The number is put in after construction with a plain map. A 0 that comes in a transport
        // is refused, whereas a null transport has its map resolved.
        transport.SetTransportMap(static_cast<VLK4TransportMap>(map));
        SetWord(kIn, 0x12345678);
        EXPECT_EQ(-13, mIn->SetConfiguration(&config, &transport)) << "map " << map;
        EXPECT_EQ(-13, mOut->SetConfiguration(&config, &transport)) << "map " << map;
        EXPECT_EQ(0x12345678u, Word(kIn));
    }
}

TEST_F(VLK4DualLinkWidgetTest, EnumeratedFieldsRefuseValuesOutsideTheirType)
{
    SetWord(kIn, 0);
    SetWord(kOut, 0);
    // The 3G level type also has values for "not 3G" and "not determined", which the one-bit field
    // cannot hold; they are refused with -11 before the word is written.
    EXPECT_EQ(-11, mIn->Set3GLevelSelect(VLK4_SDIIO3GLevel_Not3G));
    EXPECT_EQ(-11, mIn->Set3GLevelSelect(VLK4_SDIIO3GLevel_NotDetermined));
    // Mapping types run from 1 to 4, so 0 and 5 are the nearest bad values on either side.
    EXPECT_EQ(-11, mIn->SetMappingType(static_cast<VLK4DualLinkMappingType>(0)));
    EXPECT_EQ(-11, mIn->SetMappingType(static_cast<VLK4DualLinkMappingType>(5)));
    EXPECT_EQ(-11, mIn->SetChromaType(static_cast<VLK4DualLinkInChromaType>(3)));
    EXPECT_EQ(-11, mOut->Set3GLevelSelect(VLK4_SDIIO3GLevel_NotDetermined));
    EXPECT_EQ(-11, mOut->SetMappingType(static_cast<VLK4DualLinkMappingType>(5)));
    EXPECT_EQ(0u, Word(kIn));
    EXPECT_EQ(0u, Word(kOut));

    EXPECT_EQ(2, mIn->SetMappingType(VLK4_DualLinkMappingType_4224_12bit_YCbCrA));
    EXPECT_EQ(2, mIn->Set3GLevelSelect(VLK4_SDIIO3GLevel_B));
    EXPECT_EQ(2, mIn->SetChromaType(VLK4_DualLinkInChromaType_YC));
    // Mapping type 4 is stored as code 3, YC is 0x10 and level B is bit 30.
    EXPECT_EQ(0x40000013u, Word(kIn));
    EXPECT_EQ(2, mOut->SetMappingType(VLK4_DualLinkMappingType_422_10bit_YCbCr));
    EXPECT_EQ(2, mOut->SetLimitEnable(true));
    EXPECT_EQ(2, mOut->SetRGBDelay(2048));
    // Mapping type 1 is stored as code 0, so the limit enable at bit 12 is all that remains
    // visible; the delay went to its own word.
    EXPECT_EQ(0x00001000u, Word(kOut));
    EXPECT_EQ(2048u, Word(kOut + 2));

    VLK4DualLinkMappingType mapping = VLK4_DualLinkMappingType_422_10bit_YCbCr;
    VLK4SDIIO3GLevel level = VLK4_SDIIO3GLevel_A;
    VLK4DualLinkInChromaType chroma = VLK4_DualLinkInChromaType_RGB;
    EXPECT_EQ(2, mIn->GetMappingType(mapping));
    EXPECT_EQ(VLK4_DualLinkMappingType_4224_12bit_YCbCrA, mapping);
    EXPECT_EQ(2, mIn->Get3GLevelSelect(level));
    EXPECT_EQ(VLK4_SDIIO3GLevel_B, level);
    EXPECT_EQ(2, mIn->GetChromaType(chroma));
    EXPECT_EQ(VLK4_DualLinkInChromaType_YC, chroma);
    // Code 2 in bits 28 and 29 reads back as mapping type 3.
    SetWord(kOut, 0x20000000);
    EXPECT_EQ(2, mOut->GetMappingType(mapping));
    EXPECT_EQ(VLK4_DualLinkMappingType_444_12bit_RGB_XYZ_YCbCr, mapping);
}

TEST_F(VLK4DualLinkWidgetTest, ResetPulsesItsBitAndTheStateReadsIt)
{
    // The bypass bit is set first to show that the reset leaves its neighbours alone. Afterwards
    // the reset bit is clear again, so the block is not held in reset.
    SetWord(kIn, 0x00000100);
    EXPECT_EQ(2, mIn->Reset());
    EXPECT_EQ(0x00000100u, Word(kIn));
    VLK4DualLinkInResetState state = VLK4_DualLinkInResetState_Active;
    EXPECT_EQ(2, mIn->GetResetState(state));
    EXPECT_EQ(VLK4_DualLinkInResetState_Idle, state);
    // The reset bit itself, bit 28: while it is set, the state reads as active.
    SetWord(kIn, 0x10000000);
    EXPECT_EQ(2, mIn->GetResetState(state));
    EXPECT_EQ(VLK4_DualLinkInResetState_Active, state);
}

TEST_F(VLK4DualLinkWidgetTest, BlankingValuesSitInTheirHalfWords)
{
    // Two values share each word and are set one at a time, so each setter has to keep the other
    // half: chroma low and luma high in +2, RGB low and alpha high in +3.
    EXPECT_EQ(2, mIn->SetBlankingChromaValue(0x8000));
    EXPECT_EQ(2, mIn->SetBlankingLumaValue(0x1000));
    EXPECT_EQ(2, mIn->SetBlankingRGBValue(0x0400));
    EXPECT_EQ(2, mIn->SetBlankingAlphaValue(0xFFC0));
    EXPECT_EQ(0x10008000u, Word(kIn + 2));
    EXPECT_EQ(0xFFC00400u, Word(kIn + 3));
    unsigned short value = 0;
    EXPECT_EQ(2, mIn->GetBlankingAlphaValue(value));
    EXPECT_EQ(0xFFC0, value);

    SetWord(kOut + 3, 0xFFFFFFFF);
    // Initialising the output replaces the all-ones word with the YCbCr blanking levels, luma
    // 0x1000 over chroma 0x8000.
    EXPECT_EQ(2, mOut->InitializeHardware());
    EXPECT_EQ(0x10008000u, Word(kOut + 3));
    EXPECT_EQ(2, mOut->GetBlankingLumaValue(value));
    EXPECT_EQ(0x1000, value);
}

TEST_F(VLK4DualLinkWidgetTest, LinkSourcesGoThroughTheVideoSourceMap)
{
    SetWord(kIn + 63, 0);
    EXPECT_EQ(2, mIn->SetVideoSourceLinkA(VLK4_VideoSource_DeBayer1));
    EXPECT_EQ(2, mIn->SetVideoSourceLinkB(VLK4_VideoSource_ColorLUT1));
    // Link A's source code is in the low half (0x24 for DeBayer1) and link B's in the high half (5
    // for ColorLUT1).
    EXPECT_EQ(0x00050024u, Word(kIn + 63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mIn->GetVideoSourceLinkB(source));
    EXPECT_EQ(VLK4_VideoSource_ColorLUT1, source);
    // A source without a code in the map is refused with -6, and both links keep what they had.
    EXPECT_EQ(-6, mIn->SetVideoSourceLinkA(VLK4_VideoSource_ComponentIn));
    EXPECT_EQ(0x00050024u, Word(kIn + 63));

    SetWord(kOut + 63, 0);
    EXPECT_EQ(2, mOut->SetVideoSource(VLK4_VideoSource_DeBayer2));
    // The output has a single source, so its code stands alone in the low bits.
    EXPECT_EQ(0x25u, Word(kOut + 63));
    EXPECT_EQ(2, mOut->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_DeBayer2, source);
    EXPECT_EQ(-6, mOut->SetVideoSource(VLK4_VideoSource_CompositeIn));
    EXPECT_EQ(0x25u, Word(kOut + 63));
}

} // namespace
