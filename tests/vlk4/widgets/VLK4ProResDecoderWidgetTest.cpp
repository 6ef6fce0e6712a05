// The ProRes decoder on the simulated Pemto, through the program's transport and the driver: its raster
// and line registers from the format, the picture it plays out by quality, and the one register task of
// each playback slot.

#include "vlk4/widgets/VLK4ProResDecoderWidget.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimProResCodecPeer.h"
#include "tests/vlk4/widgets/VLK4ProResCodecOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace
{

// The Pemto's decoder window and its virtual registers.
constexpr uint32_t kBase = 0xB00;
// Added to the word number by Virtual and SetVirtual. These registers lie outside the window, so
// CountWrites does not see writes to them.
constexpr uint32_t kVirtual = 0x8000000 + 0x740;
// The 64 words that CountWrites hooks from kBase.
constexpr uint32_t kWindow = 0x40;
constexpr uint32_t kAll = 0xFFFFFFFF;

// Adds nothing but the decoder's addresses. The codec fixture supplies the block, the access to
// the virtual registers and the write count.
class VLK4ProResDecoderWidgetTest : public VLK4ProResCodecOnBoardTest<VLK4ProResDecoderWidget>
{
protected:
    VLK4ProResDecoderWidgetTest()
        : VLK4ProResCodecOnBoardTest(VLK4_WidgetType_ProResDecoder, kBase, kWindow, kVirtual)
    {
    }
};

TEST_F(VLK4ProResDecoderWidgetTest, An1080iConfigurationSetsTheRasterAndItsLinesFromTheFieldOneBlankStart)
{
    // 1080i25 at Standard quality, frame 2 of 1 MiB buffers from 0x30000000.
    VLK4ProResCodecConfiguration codec =
        Codec(VLK4_VideoFormat_1920x1080i_2500, VLK4_ProResQuality_Standard, 0x30000000, 0x100000, 2);
    // One call must fill the control word, the frame address, the raster, the line registers and
    // the saved copy, all of which are checked below.
    ASSERT_EQ(2, mBlock->SetConfiguration(&codec));

    // Both memories on, interlaced 4:2:2 at HD rate.
    EXPECT_EQ(0x110u, Word(1));
    // Base plus frame number times buffer size: 0x30000000 + 2 x 0x100000.
    EXPECT_EQ(0x30200000u, Word(2));
    EXPECT_EQ(0x03FB0000u, Word(3));
    EXPECT_EQ(0x0F0F4001u, Word(4));
    // Phases 3 (vertical) and 1 (horizontal), cadence 0.
    EXPECT_EQ(0x00030001u, Word(11));
    EXPECT_EQ(0u, Word(12));
    // 2640 samples a line at 74.25 MHz are 5280 ticks of the 148.5 MHz clock; 1920 active; 1125 lines.
    EXPECT_EQ(5280u | (1920u << 16), Word(13));
    EXPECT_EQ(1125u, Word(14));
    unsigned start = 0;
    ASSERT_EQ(2, mBlock->GetField1BlankLineStart(start));
    // Interlaced blanking for field 1 begins near the end of the previous frame, at 1124 of 1125
    // lines, so the other lines in this test all come before it and wrap.
    EXPECT_EQ(1124u, start);
    // Field 2's blanking from line 561 to 583, field 1's ends at 20; the field flag rises at 564 and falls
    // at 1: each held relative to line 1124.
    EXPECT_EQ(561u - 1124 + 1 + 1125, Word(15));
    // The sums are unsigned: 564 - 1124 goes below zero and wraps, and adding 1 + 1125 brings it
    // back to 566. The line where the flag rises is in the low half, the one where it falls in the
    // high half, here 3.
    EXPECT_EQ((564u - 1124 + 1 + 1125) | ((1u - 1124 + 1 + 1125) << 16), Word(17));
    // Field 2's end is in the low half and field 1's in the high half: 585 and 22.
    EXPECT_EQ((583u - 1124 + 1 + 1125) | ((20u - 1124 + 1 + 1125) << 16), Word(16));
    unsigned line = 0;
    // The getters undo the shift with the same start and height: 563 + 1124 - 1 = 1686, which is
    // past 1125, so one frame is taken off and 561 remains.
    ASSERT_EQ(2, mBlock->GetField2BlankLineStart(line));
    EXPECT_EQ(561u, line);
    ASSERT_EQ(2, mBlock->GetField1BlankLineEnd(line));
    EXPECT_EQ(20u, line);
    ASSERT_EQ(2, mBlock->GetField2BlankLineEnd(line));
    EXPECT_EQ(583u, line);
    ASSERT_EQ(2, mBlock->GetFIDTransitionLineHigh(line));
    EXPECT_EQ(564u, line);
    ASSERT_EQ(2, mBlock->GetFIDTransitionLineLow(line));
    EXPECT_EQ(1u, line);

    // The base address, buffer size and frame number stand in words 2 to 4, and the last three
    // words stay zero.
    const uint32_t saved[8] = {18, 1, 0x30000000, 0x100000, 2, 0, 0, 0};
    for (uint32_t i = 0; i < 8; i++)
    {
        EXPECT_EQ(saved[i], Virtual(i)) << i;
    }
}

TEST_F(VLK4ProResDecoderWidgetTest, ModeBitsFollowTheFormatAndQuality)
{
    struct Case
    {
        const char* name;
        VLK4VideoFormat format;
        VLK4ProResQuality quality;
        uint32_t control;
    };
    // All three share 0x110. Both progressive formats add 0x1000, SD adds 0x01000000, quality 444
    // adds 0x10000 and the 50 Hz raster adds 0x100000.
    const Case cases[] = {
        {"SD interlaced", VLK4_VideoFormat_720x486i_2997, VLK4_ProResQuality_HQ, 0x01000110},
        {"1080p25 444", VLK4_VideoFormat_1920x1080p_2500, VLK4_ProResQuality_444, 0x00011110},
        {"1080p50 at 3G", VLK4_VideoFormat_1920x1080p_5000, VLK4_ProResQuality_LT, 0x00101110},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared so that bits set by the previous case cannot be taken for this one's.
        SetWord(1, 0);
        VLK4ProResCodecConfiguration codec = Codec(c.format, c.quality);
        ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
        EXPECT_EQ(c.control, Word(1));
    }
}

TEST_F(VLK4ProResDecoderWidgetTest, LinesAreHeldRelativeToTheFieldOneBlankStart)
{
    struct Case
    {
        unsigned blankStart;
        unsigned height;
        unsigned line;
        uint32_t stored;
    };
    const Case cases[] = {
        {1, 1125, 563, 563},
        {4, 1125, 563, 560},
        // Before the blank start: wraps round the frame.
        {10, 525, 5, 521},
        {10, 525, 10, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Height and blank start go first, because the line setters work out the stored value from
        // both.
        ASSERT_EQ(2, mBlock->SetVideoHeight(c.height));
        ASSERT_EQ(2, mBlock->SetField1BlankLineStart(c.blankStart));
        ASSERT_EQ(2, mBlock->SetField2BlankLineStart(c.line));
        EXPECT_EQ(c.stored, Word(15));
        unsigned back = 0;
        ASSERT_EQ(2, mBlock->GetField2BlankLineStart(back));
        EXPECT_EQ(c.line, back);
        ASSERT_EQ(2, mBlock->SetFIDTransitionLineLow(c.line));
        // The field flag's lines follow the same rule, with the falling line held in the upper
        // half of its register.
        EXPECT_EQ(c.stored, Word(17) >> 16);
    }
    unsigned height = 0;
    ASSERT_EQ(2, mBlock->GetVideoHeight(height));
    // The height left by the last case, read back unshifted.
    EXPECT_EQ(525u, height);
}

TEST_F(VLK4ProResDecoderWidgetTest, TheParseErrorIsTheHardwaresAndSurvivesTheBlocksWrites)
{
    SimProResCodecPeer::SetParseError(Registers(), true);
    EXPECT_TRUE(mBlock->BitStreamParseError());
    ASSERT_EQ(2, mBlock->SetDecodeEnable(true));
    // Bit 0 is the parse error. It is still set after the block has changed other bits of the same
    // word.
    EXPECT_EQ(0x111u, Word(1));
    bool enabled = false;
    ASSERT_EQ(2, mBlock->GetDecodeEnable(enabled));
    EXPECT_TRUE(enabled);
    // A write of the whole word cannot clear it either.
    ASSERT_EQ(2, mDevice.GetDeviceControl()->GetRegisterCache()->RegisterWrite(kBase + 1, 0, kAll, 0));
    EXPECT_EQ(1u, Word(1));
    EXPECT_TRUE(mBlock->BitStreamParseError());
    // The error goes away when the simulated hardware drops it, not through a register write.
    SimProResCodecPeer::SetParseError(Registers(), false);
    EXPECT_FALSE(mBlock->BitStreamParseError());

    // In 0x00110203 the low byte is the API revision 3 and the next byte the widget revision 2.
    // Bit 16 stands for quad HD and bit 20 for high frame rates.
    SimProResCodecPeer::SetDecoderCapabilities(Registers(), 0x00110203);
    EXPECT_TRUE(mBlock->CanDoQuadHD());
    EXPECT_TRUE(mBlock->CanDoHighFrameRate());
    unsigned revision = 0;
    ASSERT_EQ(2, mBlock->GetWidgetRevision(revision));
    EXPECT_EQ(2u, revision);
    ASSERT_EQ(2, mBlock->GetAPIRevision(revision));
    EXPECT_EQ(3u, revision);
}

// Uses plain register memory in place of the board, so nothing has set the height or blank start,
// and a test can plant raw words and make chosen reads fail.
TEST(VLK4ProResDecoderFreshTest, BeforeAHeightAndBlankStartEveryLineReadsOne)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4ProResDecoderWidget block;
    ASSERT_EQ(2, control.Initialize(&io, "Pemto", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    ASSERT_EQ(2, block.Initialize(&control, 0));
    // The planted words are 600 and, in the upper half of the next register, 32. Getting 1 for
    // both shows that the stored values are not passed through while the raster is unknown.
    io.registers[kBase + 15] = 600;
    io.registers[kBase + 16] = 0x00200030;
    unsigned line = 0;
    ASSERT_EQ(2, block.GetField2BlankLineStart(line));
    EXPECT_EQ(1u, line);
    ASSERT_EQ(2, block.GetField1BlankLineEnd(line));
    EXPECT_EQ(1u, line);

    // The parse error bit, and a register that cannot be read counts as an error.
    io.registers[kBase + 1] = 0x110;
    EXPECT_FALSE(block.BitStreamParseError());
    io.registers[kBase + 1] = 0x111;
    EXPECT_TRUE(block.BitStreamParseError());
    io.registers[kBase + 1] = 0x110;
    // The word itself says there is no error, so the true result below comes from the failed read
    // alone.
    io.failing.insert(kBase + 1);
    EXPECT_TRUE(block.BitStreamParseError());
    // A failed read leaves the line as it was.
    io.failing.insert(kBase + 15);
    line = 77;
    EXPECT_EQ(-2, block.GetField2BlankLineStart(line));
    EXPECT_EQ(77u, line);
    // The decoder plays any raster; the capability bits say the rest.
    io.registers[kBase] = 0x00100000;
    EXPECT_TRUE(block.CanDoSD());
    EXPECT_TRUE(block.CanDoHD());
    EXPECT_TRUE(block.CanDoHighFrameRate());
    EXPECT_FALSE(block.CanDoQuadHD());
}

TEST_F(VLK4ProResDecoderWidgetTest, TheOutputPictureIsRGB444OnlyAtQuality444)
{
    struct Case
    {
        VLK4ProResQuality quality;
        VLK4VideoColorSpace space;
        VLK4VideoSampling sampling;
    };
    // The colour space and sampling change with the quality. Format, SMPTE range, 16:9 and channel
    // 1 are expected to be the same in each case.
    const Case cases[] = {
        {VLK4_ProResQuality_444, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444},
        {VLK4_ProResQuality_Standard, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422},
        {VLK4_ProResQuality_Proxy, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.quality);
        VLK4ProResCodecConfiguration codec = Codec(VLK4_VideoFormat_1920x1080p_2500, c.quality);
        ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
        VLK4VideoConfiguration out;
        ASSERT_EQ(2, mBlock->GetOutputVideoConfiguration(&out));
        // Starting from the unknown values, a getter that fails to fill its argument shows up in
        // the comparisons below.
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
        VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
        VLK4VideoAspectRatio aspect = VLK4_VideoAspectRatio_Unknown;
        VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        out.GetVideoFormat(format);
        out.GetVideoColorSpace(space);
        out.GetVideoColorRange(range);
        out.GetVideoAspectRatio(aspect);
        out.GetVideoSampling(sampling);
        out.GetVideoChannel(channel);
        EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
        EXPECT_EQ(c.space, space);
        EXPECT_EQ(VLK4_VideoColorRange_SMPTE, range);
        EXPECT_EQ(VLK4_VideoAspectRatio_16x9, aspect);
        EXPECT_EQ(c.sampling, sampling);
        EXPECT_EQ(VLK4_VideoChannel_1, channel);
    }
    EXPECT_EQ(-6, mBlock->GetOutputVideoConfiguration(nullptr));
}

TEST_F(VLK4ProResDecoderWidgetTest, AFormatWithoutAStandardWritesNothing)
{
    // Hooked before the first call, so the zero checked below covers everything this test does to
    // the window.
    CountWrites();
    VLK4ProResCodecConfiguration codec =
        Codec(VLK4_VideoFormat_2048x1556psf_2400, VLK4_ProResQuality_HQ, 0, 0, 1);
    // The format is refused before the first write. Frame number 1 is passed so that a saved copy
    // would show up in virtual word 4, which the write count does not cover.
    EXPECT_EQ(-2, mBlock->SetConfiguration(&codec));
    EXPECT_EQ(-6, mBlock->SetConfiguration(nullptr));
    EXPECT_EQ(0u, mWrites.load());
    EXPECT_EQ(0u, Virtual(4));
    // The engines' accessors keep to the four engines here too.
    EXPECT_EQ(-4, mBlock->SetDCTMemoryEnable(4, true));
    bool flag = false;
    EXPECT_EQ(-4, mBlock->GetDCTEndHalfSlice(7, flag));
    EXPECT_EQ(0u, mWrites.load());
}

TEST_F(VLK4ProResDecoderWidgetTest, EachPlaybackSlotPointsTheDecoderAtItsBuffer)
{
    VLK4ProResCodecConfiguration codec =
        Codec(VLK4_VideoFormat_1920x1080p_2500, VLK4_ProResQuality_HQ, 0x08000000);
    ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
    // With the first flag true, preparing and releasing a sequence are both refused with -2. With
    // it false both succeed.
    EXPECT_EQ(-2, mBlock->PrepareSequence(true, false, 3));
    EXPECT_EQ(2, mBlock->PrepareSequence(false, false, 3));
    EXPECT_EQ(-2, mBlock->ReleaseSequence(true, false, 3));
    EXPECT_EQ(2, mBlock->ReleaseSequence(false, false, 3));
    unsigned count = 0;
    ASSERT_EQ(2, mBlock->GetSequenceNumTasks(count));
    // One task is enough for a slot, since moving to another buffer changes a single register, the
    // frame address.
    EXPECT_EQ(1u, count);
    unsigned depth = 0;
    ASSERT_EQ(2, mBlock->GetSequencePipelineDepth(0, depth));
    EXPECT_EQ(1u, depth);

    // No buffer size: 4 MiB apart, as the decoder's own frame address.
    ASSERT_EQ(2, mBlock->UpdateFrameBufferNumber(2));
    // 0x08000000 + 2 x 0x400000, written to the register at once.
    EXPECT_EQ(0x08800000u, Word(2));
    _VLK4RegSequenceTask task{};
    // The task for slot 2 names the same register and value that UpdateFrameBufferNumber has just
    // written, but leaves the write to the sequence. All mask bits are set, so the whole address
    // is replaced.
    ASSERT_EQ(2, mBlock->InitializeSequenceTasks(2, 1, &task));
    EXPECT_EQ(1u, task.flags);
    EXPECT_EQ(kAll, task.stateMask);
    EXPECT_EQ(kAll, task.phaseMask);
    EXPECT_EQ(2, task.stage);
    EXPECT_EQ(kBase + 2, task.registerNumber);
    EXPECT_EQ(0x08800000u, task.value);
    EXPECT_EQ(kAll, task.mask);
    unsigned address = 0;
    unsigned size = 0;
    // Slot 1 lies one step above the base. The size comes back as the 4 MiB used for the spacing,
    // although the configuration holds zero.
    ASSERT_EQ(2, mBlock->GetSequenceFrameBuffer(1, 0, address, size));
    EXPECT_EQ(0x08400000u, address);
    EXPECT_EQ(0x400000u, size);
    EXPECT_EQ(-11, mBlock->GetSequenceFrameBuffer(1, 2, address, size));
    EXPECT_EQ(-6, mBlock->InitializeSequenceTasks(0, 0, nullptr));
}

} // namespace
