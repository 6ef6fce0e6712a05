// The first SDI transmitter over plain registers, with the Dravine's features: the control word and
// payload identifier a configuration writes, the control word read back, and the field accessors.

#include "vlk4/widgets/VLK4SDIOutputWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Checks the transmitter block from both sides: bits that its calls leave in a register memory,
// and values it makes of bits planted there. Board connects memory, control, feature table and
// block, and Field cuts a bit field out of a word counted from cBase. The configuration tests
// follow a format or transport into control word 0, line word 7 and identifier words 8 and 9. The
// refusal tests compare the access counter before and after a call, which shows that arguments are
// checked ahead of the bus. Status 2 is success.
constexpr uint32_t cBase = 576; // the Dravine's third output
constexpr uint32_t cControl = cBase;

struct Board
{
    // The default, instance 2, is the one that lies at cBase. Field looks at that output whatever
    // the argument, so a Board made for another instance is good for checking initialized and not
    // for reading fields.
    explicit Board(unsigned long instance = 2)
    {
        initialized = control.Initialize(&io, "Dravine", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Dravine, 0) == 2 &&
                      block.Initialize(&control, instance) == 2;
    }

    uint32_t Field(uint32_t word, unsigned shift, unsigned width)
    {
        // For width 32 the mask is 0u - 1u, which wraps to 0xFFFFFFFF in unsigned arithmetic and
        // avoids an undefined shift by 32. For width 11 it is 2048 - 1 = 2047.
        return (io.registers[cBase + word] >> shift) & ((width >= 32 ? 0u : 1u << width) - 1u);
    }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4SDIOutputWidget block;
    bool initialized = false;
};

TEST(VLK4SDIOutputWidgetTest, ConfigurationsWriteTheControlWordAndPayloadLines)
{
    struct Case
    {
        VLK4VideoFormat format;
        uint32_t rateCode;
        uint32_t standardCode;
        uint32_t mode;
        // Bit 24, the clock choice: 1 for whole frame rates such as 24, 25 and 50, and 0 for those
        // divided by 1.001, such as 23.98 and 29.97. SD is the exception explained in its row.
        uint32_t refClk;
        // The two 11-bit line numbers of word 7, at bits 0 and 16. Progressive formats have one
        // line to name and repeat it in both; the segmented-frame row uses the interlaced pair.
        uint32_t line1;
        uint32_t line2;
    };
    const Case cases[] = {
        // SMPTE 352 places the identifier on lines 10 and 572 of 1080i, 10 of 1080p and 720p, 13 and 276 of
        // 525-line SD.
        {VLK4_VideoFormat_1920x1080i_2997, 4, 0, 0, 0, 10, 572},
        {VLK4_VideoFormat_1920x1080i_2500, 5, 0, 0, 1, 10, 572},
        {VLK4_VideoFormat_1280x720p_5994, 2, 1, 0, 0, 10, 10},
        {VLK4_VideoFormat_1920x1080p_2400, 6, 4, 0, 1, 10, 10},
        {VLK4_VideoFormat_2048x1080p_2400, 6, 6, 0, 1, 10, 10},
        {VLK4_VideoFormat_2048x1080psf_2398, 7, 7, 0, 0, 10, 572},
        {VLK4_VideoFormat_1920x1080p_5000, 8, 4, 2, 1, 10, 10},
        // The SD clock of 27 MHz is a whole one whatever the frame rate.
        {VLK4_VideoFormat_720x486i_2997, 4, 2, 1, 1, 13, 276},
        // No code for 47.95 and 48 frames on this transmitter.
        {VLK4_VideoFormat_1920x1080p_4795, 0, 4, 2, 0, 10, 10},
        {VLK4_VideoFormat_1920x1080p_4800, 0, 4, 2, 1, 10, 10},
    };
    Board board;
    ASSERT_TRUE(board.initialized);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        // Fields outside the mask keep their values.
        board.io.registers[cControl] = 0xF0000000 | 1u << 16;
        VLK4VideoConfiguration configuration(c.format);
        // Without a transport the block derives one from the format. The 1080p row at 50 frames
        // gets mode 2, 3G, with nothing but the format to go by.
        ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, nullptr));
        EXPECT_EQ(c.rateCode, board.Field(0, 0, 4));
        EXPECT_EQ(c.standardCode, board.Field(0, 8, 3));
        EXPECT_EQ(c.mode, board.Field(0, 20, 2));
        EXPECT_EQ(c.refClk, board.Field(0, 24, 1));
        // Bit 25 marks 3G level B, which none of these derived transports uses, not even the 3G
        // rows.
        EXPECT_EQ(0u, board.Field(0, 25, 1));
        EXPECT_EQ(0xFu, board.Field(0, 28, 4));
        EXPECT_EQ(1u, board.Field(0, 16, 1));
        EXPECT_EQ(c.line1, board.Field(7, 0, 11));
        EXPECT_EQ(c.line2, board.Field(7, 16, 11));
        // Start as false, so the three true values must come from the getter.
        bool global = false;
        bool second = false;
        bool overwrite = false;
        ASSERT_EQ(2, board.block.GetPayloadIDInsertionEnable(global, second, overwrite));
        EXPECT_TRUE(global && second && overwrite);
    }
}

TEST(VLK4SDIOutputWidgetTest, The2KWidthDecidesThe1080Codes)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2400);
    // The width reaches the block by two routes, here through an explicit transport and below
    // through the configuration alone. Both formats are 1080p at 24, so the standard code, 4
    // against 6, depends on the width.
    VLK4SDITransport narrow(VLK4_VideoFormat_1920x1080p_2400, VLK4_TransportMap_SingleLink,
                            VLK4_TransportLink_1);
    ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, &narrow));
    EXPECT_EQ(4u, board.Field(0, 8, 3));
    VLK4VideoConfiguration twoK(VLK4_VideoFormat_2048x1080p_2400);
    ASSERT_EQ(2, board.block.SetVideoConfiguration(&twoK, nullptr));
    EXPECT_EQ(6u, board.Field(0, 8, 3));
}

TEST(VLK4SDIOutputWidgetTest, LevelBTakesByte4OfTheSecondLink)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_6000);
    configuration.SetVideoSampling(VLK4_VideoSampling_422);
    configuration.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080p_6000, VLK4_TransportMap_3GB_1,
                               VLK4_TransportLink_1);
    // Guards the premise: if this map were not level B, the checks on bit 25 and on the second
    // byte 4 would be testing something else.
    ASSERT_TRUE(transport.IsTransport3Gb());
    ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, &transport));
    EXPECT_EQ(2u, board.Field(0, 20, 2));
    EXPECT_EQ(1u, board.Field(0, 25, 1));
    // Word 8 packs bytes 1 to 4 from the low end up, so byte 4 is at bits 24 to 31. The second
    // link has its own byte 4 in the low bits of word 9, beside the insertion bits.
    const uint32_t byte4a = board.Field(8, 24, 8);
    const uint32_t byte4b = board.Field(9, 0, 8);
    EXPECT_NE(0u, board.Field(8, 0, 8));
    // The link number sits in bits 6 and 7 of byte 4.
    EXPECT_EQ(0u, byte4a & 0xC0);
    // The second link has number 1, and 1 << 6 = 0x40; the remaining bits of the byte are the same
    // on both links.
    EXPECT_EQ(byte4a | 0x40, byte4b);
}

TEST(VLK4SDIOutputWidgetTest, AConfigurationWithoutIdentifierSwitchesInsertionOff)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // Old identifier bytes with all three insertion bits set (0x11100000) and 0x55 in the second
    // byte 4.
    board.io.registers[cBase + 8] = 0x11223344;
    board.io.registers[cBase + 9] = 0x11100055;
    VLK4SDITransport transport(VLK4_VideoFormat_1920x1080i_2997, VLK4_TransportMap_SingleLink,
                               VLK4_TransportLink_1);
    // The transport alone is enough for the control word, but without a configuration no
    // identifier can be formed. The old bytes stay, and clearing the insertion bits turns
    // 0x11100055 into 0x00000055, so a stale identifier is not sent.
    EXPECT_EQ(2, board.block.SetVideoConfiguration(nullptr, &transport));
    EXPECT_EQ(4u, board.Field(0, 0, 4));
    EXPECT_EQ(0x11223344u, board.io.registers[cBase + 8]);
    EXPECT_EQ(0x00000055u, board.io.registers[cBase + 9]);
}

TEST(VLK4SDIOutputWidgetTest, BadTransportsWriteNothing)
{
    struct Case
    {
        VLK4SDITransport transport;
        EKVStatus expected;
    };
    const Case cases[] = {
        // No clock: neither SD, HD nor 3G.
        {VLK4SDITransport(VLK4_VideoStandard_1080i, VLK4_VideoRate_2997, VLK4_PixelRate_Unknown,
                          VLK4_TransportMap_SingleLink, VLK4_TransportLink_1),
         -2},
        // A rate and a standard past their enumerations.
        {VLK4SDITransport(VLK4_VideoStandard_1080i, static_cast<VLK4VideoRate>(40), VLK4_PixelRate_74_25,
                          VLK4_TransportMap_SingleLink, VLK4_TransportLink_1),
         -11},
        {VLK4SDITransport(static_cast<VLK4VideoStandard>(77), VLK4_VideoRate_2997, VLK4_PixelRate_74_25,
                          VLK4_TransportMap_SingleLink, VLK4_TransportLink_1),
         -11},
    };
    Board board;
    ASSERT_TRUE(board.initialized);
    for (const Case& c : cases)
    {
        VLK4SDITransport transport = c.transport;
        // A valid configuration, so that the refusal can be put down to the transport.
        VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997);
        const unsigned before = board.io.accesses;
        EXPECT_EQ(c.expected, board.block.SetVideoConfiguration(&configuration, &transport));
        EXPECT_EQ(before, board.io.accesses);
    }
    // Still empty after all rows, so neither the set-up nor a refused call left a value behind.
    EXPECT_TRUE(board.io.registers.empty());
}

TEST(VLK4SDIOutputWidgetTest, TheControlWordIsReadBackAsTheFirstFittingFormat)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // Segmented 25 reads back as interlaced 25 because the control word does not tell them apart
    // and the search returns the first format that fits. Code that needs the exact format cannot
    // rely on this getter.
    ASSERT_EQ(2, board.block.SetVideoFormat(VLK4_VideoFormat_1920x1080psf_2500));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, board.block.GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, format);

    ASSERT_EQ(2, board.block.SetVideoFormat(VLK4_VideoFormat_2048x1080p_2398));
    VLK4VideoConfiguration configuration;
    VLK4SDITransport transport;
    ASSERT_EQ(2, board.block.GetVideoConfiguration(&configuration, &transport));
    configuration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_2048x1080p_2398, format);
    // Set to a map that the format does not use, so the check below shows that the getter replaced
    // it.
    VLK4TransportMap map = VLK4_TransportMap_3GB_5;
    transport.GetTransportMap(map);
    EXPECT_NE(VLK4_TransportMap_3GB_5, map);

    // Clears the rate code. No format has code 0, so the lookup fails with -2 and sets format to
    // Unknown instead of leaving the old value. The 47.95 and 48 frame formats write this same
    // code and so cannot be read back either.
    board.io.registers[cControl] &= ~0xFu;
    format = VLK4_VideoFormat_1920x1080i_2500;
    EXPECT_EQ(-2, board.block.GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    EXPECT_EQ(-6, board.block.GetVideoConfiguration(nullptr, &transport));
}

TEST(VLK4SDIOutputWidgetTest, FieldAccessors)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.SetRefClkSelect(VLK4_SDIOutRefClk_148_5));
    EXPECT_EQ(1u, board.Field(0, 24, 1));
    VLK4SDIOutRefClkSelect clock = VLK4_SDIOutRefClk_148_5_1001;
    ASSERT_EQ(2, board.block.GetRefClkSelect(clock));
    EXPECT_EQ(VLK4_SDIOutRefClk_148_5, clock);

    // GetForceToBlack answers for both links together: with link A alone black it reports false,
    // and true once both bits, 28 and 29, are set.
    ASSERT_EQ(2, board.block.SetForceToBlackLinkA(true));
    bool black = true;
    ASSERT_EQ(2, board.block.GetForceToBlack(black));
    EXPECT_FALSE(black);
    ASSERT_EQ(2, board.block.SetForceToBlack(true));
    ASSERT_EQ(2, board.block.GetForceToBlack(black));
    EXPECT_TRUE(black);
    EXPECT_EQ(3u, board.Field(0, 28, 2));

    // Bytes 1 to 3 are shared by the links and byte 4 is separate. Byte 1 set through channel 2
    // lands in word 8 and comes back through channel 1 below, while byte 4 goes to word 9.
    ASSERT_EQ(2, board.block.SetPayloadIDByte(VLK4_VideoChannel_2, 1, 0x89));
    EXPECT_EQ(0x89u, board.Field(8, 0, 8));
    ASSERT_EQ(2, board.block.SetPayloadIDByte(VLK4_VideoChannel_2, 4, 0x41));
    EXPECT_EQ(0x41u, board.Field(9, 0, 8));
    uint8_t byte = 0;
    ASSERT_EQ(2, board.block.GetPayloadIDByte(VLK4_VideoChannel_1, 1, byte));
    EXPECT_EQ(0x89, byte);

    ASSERT_EQ(2, board.block.SetAudioMuteLinkB(true));
    EXPECT_EQ(1u, board.Field(6, 20, 1));
    ASSERT_EQ(2, board.block.SetAudioSourceLinkB(VLK4_AudioProcessor_2));
    // The second processor is stored as 1, in bit 4 of the same word that holds the mute bit.
    EXPECT_EQ(1u, board.Field(6, 4, 1));
    ASSERT_EQ(2, board.block.SetModeSelect(VLK4_SDIIOMode_3G));
    VLK4SDIIOMode mode = VLK4_SDIIOMode_Unknown;
    ASSERT_EQ(2, board.block.GetModeSelect(mode));
    EXPECT_EQ(VLK4_SDIIOMode_3G, mode);
    ASSERT_EQ(2, board.block.Reset());
    // Bit 26 must not be left set once Reset has returned.
    EXPECT_EQ(0u, board.Field(0, 26, 1));
    ASSERT_EQ(2, board.block.SetPayloadIDField2Line(572));
    unsigned line = 0;
    ASSERT_EQ(2, board.block.GetPayloadIDField2Line(line));
    EXPECT_EQ(572u, line);
}

TEST(VLK4SDIOutputWidgetTest, BadValuesAreRefusedBeforeAnyAccess)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    const unsigned before = board.io.accesses;
    // A channel beyond the two links gives -13. A byte number outside 1 to 4 gives -4, tried at
    // both ends with 5 and 0.
    EXPECT_EQ(-13, board.block.SetPayloadIDByte(VLK4_VideoChannel_3, 4, 1));
    EXPECT_EQ(-4, board.block.SetPayloadIDByte(VLK4_VideoChannel_1, 5, 1));
    uint8_t byte = 0;
    EXPECT_EQ(-13, board.block.GetPayloadIDByte(VLK4_VideoChannel_3, 4, byte));
    EXPECT_EQ(-4, board.block.GetPayloadIDByte(VLK4_VideoChannel_1, 0, byte));
    EXPECT_EQ(-11, board.block.SetActiveVideoLimit(static_cast<VLK4SDIOutLimit>(2)));
    EXPECT_EQ(-11, board.block.SetRGBRangeSelect(static_cast<VLK4SDIOutRGBRangeSelect>(2)));
    EXPECT_EQ(-11, board.block.SetRGBBlackLevelSelect(static_cast<VLK4SDIOutRGBBlackLevelSelect>(5)));
    // NotDetermined is a real enumerator but describes a detection result, so it cannot be set;
    // the same goes for Not3G below.
    EXPECT_EQ(-11, board.block.SetModeSelect(VLK4_SDIIOMode_NotDetermined));
    EXPECT_EQ(-11, board.block.SetRefClkSelect(static_cast<VLK4SDIOutRefClkSelect>(2)));
    EXPECT_EQ(-11, board.block.Set3GLevelSelect(VLK4_SDIIO3GLevel_Not3G));
    EXPECT_EQ(-11, board.block.SetAudioSourceLinkA(static_cast<VLK4AudioProcessor>(2)));
    EXPECT_EQ(-4, board.block.SetVideoSourceLinkA(static_cast<VLK4VideoSource>(200)));
    EXPECT_EQ(before, board.io.accesses);

    // Values the enumerations lack read back as failures.
    board.io.registers[cControl] = 3u << 20;
    VLK4SDIIOMode mode = VLK4_SDIIOMode_HD;
    EXPECT_EQ(-2, board.block.GetModeSelect(mode));
    EXPECT_EQ(VLK4_SDIIOMode_HD, mode);
}

TEST(VLK4SDIOutputWidgetTest, InstancesPastTheFeatureAreAbsent)
{
    // Instances count from 0, so 3 is the fourth and last output, and 4 fails to initialize.
    Board last(3);
    EXPECT_TRUE(last.initialized);
    Board past(4);
    EXPECT_FALSE(past.initialized);
}

} // namespace
