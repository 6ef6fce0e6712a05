// The ProRes encoder on the simulated Pemto, through the program's transport and the driver: the
// configuration from the standard tables, the converter in front of it, the codes of its control fields,
// its frame-buffer ring and the two register tasks of each capture slot.

#include "vlk4/widgets/VLK4ProResEncoderWidget.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimProResCodecPeer.h"
#include "tests/vlk4/widgets/VLK4ProResCodecOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/common/VLK4ProResStandardInfo.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

// The Pemto's encoder window and its virtual registers.
constexpr uint32_t kBase = 0x18000;
// Start of the virtual registers as Virtual() indexes them. The tests find the saved configuration
// in words 0 to 7 and the converter's matrix preset in word 16.
constexpr uint32_t kVirtual = 0x8000000 + 0x780;
// Words 0 to 191. The last 64, from word 128, hold the encode quantization matrix, so word 191 is
// the highest one checked.
constexpr uint32_t kWindow = 192;
// Serves both as a full register mask and as the "every state, every phase" value of the sequence
// tasks.
constexpr uint32_t kAll = 0xFFFFFFFF;

// The argument type of a one-argument member function.
template <typename F> struct MemberArgument;
// Only this specialization is defined, so an accessor with another signature or a const qualifier
// fails to compile. For a getter A is a reference, which the caller has to strip to reach the
// enumeration itself.
template <typename C, typename A> struct MemberArgument<EKVStatus (C::*)(A)>
{
    using type = A;
};

// Hands the widget type and its placement to the shared fixture, which supplies mBlock and the
// helpers for reading and presetting words.
class VLK4ProResEncoderWidgetTest : public VLK4ProResCodecOnBoardTest<VLK4ProResEncoderWidget>
{
protected:
    VLK4ProResEncoderWidgetTest()
        : VLK4ProResCodecOnBoardTest(VLK4_WidgetType_ProResEncoder, kBase, kWindow, kVirtual)
    {
    }
};

TEST_F(VLK4ProResEncoderWidgetTest, AnInterlaced1080ConfigurationFromTheStandardTables)
{
    // 1080i25 at Standard quality, frame 3 of 2 MiB buffers from 0x10000000.
    VLK4ProResCodecConfiguration codec =
        Codec(VLK4_VideoFormat_1920x1080i_2500, VLK4_ProResQuality_Standard, 0x10000000, 0x200000, 3);
    // The stale bit 24 must be gone afterwards: a configuration has to clear the field order as
    // well as set it. A successful call returns 2, failures are negative.
    SetWord(1, 0x01000000); // lower field first, from before
    ASSERT_EQ(2, mBlock->SetConfiguration(&codec));

    // Quality code 2, single video mode, interlaced with the upper field first.
    EXPECT_EQ(0x00020000u, Word(1));
    // Base plus frame number times buffer size: 0x10000000 + 3 * 0x200000.
    EXPECT_EQ(0x10600000u, Word(2));
    // Engine 0 takes slices 0 to 1019, 15 lines apart, field 1 repeated 4 times; the others are idle.
    EXPECT_EQ(0x03FB0000u, Word(3));
    // From the top: line increment 15, line pitch 15, field 1 repeats 4, engine memory on in bit
    // 0. The repeats fill a field up to a multiple of 16 lines: 540 + 4 = 544.
    EXPECT_EQ(0x0F0F4001u, Word(4));
    // Each engine owns two words, engine n at 3 + 2n and 4 + 2n, so this range is engines 1 to 3.
    // Zero also keeps their memories off.
    for (uint32_t word = 5; word <= 10; word++)
    {
        EXPECT_EQ(0u, Word(word)) << word;
    }
    EXPECT_EQ(1920u, Word(11));
    EXPECT_EQ(603337u, Word(26));
    EXPECT_EQ(679796u, Word(27));
    // 1920 pixels make 15 slices across and 1088 padded lines make 68 rows: 15 * 68 = 1020, one
    // more than engine 0's last slice.
    EXPECT_EQ(1020u, Word(28));
    EXPECT_EQ(591u | (118u << 16), Word(29));
    EXPECT_EQ(1920u | (1080u << 16), Word(30));
    // The Standard weights, four to a word with the first in the top byte, luma then chroma alike.
    EXPECT_EQ(0x04040505u, Word(64));
    EXPECT_EQ(0x06070709u, Word(65));
    // Sixteen words of four weights make one 64-entry matrix, so chroma begins at 64 + 16.
    EXPECT_EQ(0x04040505u, Word(80));
    // Interlaced formats take the interlaced reciprocals; the DC weight 4 is 32768 / 4 either way.
    const uint32_t* interlaced =
        VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(VLK4_ProResQuality_Standard, false);
    ASSERT_NE(nullptr, interlaced);
    // Two 16-bit reciprocals share a word, the first in the upper half. Comparing with the table
    // catches a wrong choice of scan, which the DC entry alone cannot show.
    for (uint32_t i = 0; i < 64; i++)
    {
        EXPECT_EQ(interlaced[i], Word(128 + i)) << i;
    }
    EXPECT_EQ(0x2000u, Word(128) >> 16);

    // The configuration's eight words in the virtual registers, and back.
    const uint32_t saved[8] = {18, 1, 0x10000000, 0x200000, 3, 0, 0, 0};
    for (uint32_t i = 0; i < 8; i++)
    {
        EXPECT_EQ(saved[i], Virtual(i)) << i;
    }
    VLK4ProResCodecConfiguration back;
    // Reads the saved words back into a fresh object, so the format and frame number below come
    // from the registers. A null pointer is refused with -6.
    ASSERT_EQ(2, mBlock->GetConfiguration(&back));
    uint32_t number = 0;
    back.GetFrameBufferNumber(number);
    EXPECT_EQ(3u, number);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, format);
    EXPECT_EQ(-6, mBlock->GetConfiguration(nullptr));
}

// Runs several formats through one widget in turn, so anything left over from the preceding case
// would show up in the next one's words.
TEST_F(VLK4ProResEncoderWidgetTest, ScanFieldOrderAndVideoModeFollowTheFormat)
{
    struct Case
    {
        const char* name;
        VLK4VideoFormat format;
        VLK4ProResQuality quality;
        uint32_t control;
        uint32_t dct0Slices;
        uint32_t dct0Control;
    };
    // In the control value, bit 24 is lower field first, bits 20 up the video mode, bits 16 to 18
    // the quality and bit 12 progressive. For example 0x00241000 is mode 2, quality 4,
    // progressive. Field 1 repeats again pad to 16 lines: 243 + 13 = 256 for 486i, 1080 + 8 = 1088
    // for 1080p, and none for 2160, which is 135 * 16.
    const Case cases[] = {
        // 486 lines: lower field first, HQ (code 3), slices 0 to 223 by 7 lines, field 1 repeated 13 times.
        {"486i", VLK4_VideoFormat_720x486i_2997, VLK4_ProResQuality_HQ, 0x01030000, 0x00DF0000, 0x0707D001},
        {"1080p", VLK4_VideoFormat_1920x1080p_2500, VLK4_ProResQuality_Proxy, 0x00001000, 0x03FB0000,
         0x0F0F8001},
        // Four links (mode code 2), 444 (code 4): engine 0 ends on a half slice.
        {"2160p quad", VLK4_VideoFormat_3840x2160p_2500_Quad, VLK4_ProResQuality_444, 0x00241000, 0x07E80000,
         0x1E0F0101},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case begins with lower field first set, so the two progressive cases must actively
        // clear it.
        SetWord(1, 0x01000000);
        VLK4ProResCodecConfiguration codec = Codec(c.format, c.quality);
        ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
        EXPECT_EQ(c.control, Word(1));
        EXPECT_EQ(c.dct0Slices, Word(3));
        EXPECT_EQ(c.dct0Control, Word(4));
    }
    // The quad raster's third engine starts on a half slice at 2010 and ends at 4034.
    EXPECT_EQ(2010u | (4034u << 16), Word(7));
    // The raster has 30 slices across, 15 to each half, and an odd 135 rows, so row 67 is split
    // between two engines. Engine 0 ends at 67 * 30 + 14 = 2024 with its end-half bit (8) set;
    // this one starts at 67 * 30 = 2010 with its start-half bit (4) set. The line increment of 30
    // with a pitch of 15 skips the other half of each row.
    EXPECT_EQ(0x1E0F0011u, Word(8));
    EXPECT_EQ(4050u, Word(28));
    // Progressive formats take the zig-zag reciprocals of the Standard weights: raster places 0, 1, 8
    // and 16 first, 32768 / 4 three times, then 32768 / 5 (0x1999).
    VLK4ProResCodecConfiguration codec = Codec(VLK4_VideoFormat_1920x1080p_2500, VLK4_ProResQuality_Standard);
    ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
    EXPECT_EQ(0x20002000u, Word(128));
    // 32768 / 5 is 6553.6, so 0x1999 (6553) also shows that the reciprocal is cut off, not
    // rounded.
    EXPECT_EQ(0x20001999u, Word(129));
}

// A format has to be resolved before the first register is touched; otherwise a refused call would
// leave the encoder half configured.
TEST_F(VLK4ProResEncoderWidgetTest, ConfigurationsWithoutASingleOrQuadStandardWriteNothing)
{
    // Counting starts before the first call, so the single check at the end covers every refusal
    // in this test.
    CountWrites();
    struct Case
    {
        const char* name;
        VLK4VideoFormat format;
    };
    const Case cases[] = {
        {"no format", VLK4_VideoFormat_Unknown},
        {"2048x1556 has no standard", VLK4_VideoFormat_2048x1556psf_2400},
        {"a dual-link raster", VLK4_VideoFormat_4096x2160p_2398_Dual},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Address, size and frame number are all non-zero, so a partial save would leave a trace.
        VLK4ProResCodecConfiguration codec = Codec(c.format, VLK4_ProResQuality_HQ, 0x1000, 0x1000, 1);
        EXPECT_EQ(-2, mBlock->SetConfiguration(&codec));
        VLK4VideoConfiguration input(c.format);
        EXPECT_EQ(-2, mBlock->SetInputVideoConfiguration(&input));
    }
    EXPECT_EQ(-6, mBlock->SetConfiguration(nullptr));
    EXPECT_EQ(-6, mBlock->SetInputVideoConfiguration(nullptr));
    EXPECT_EQ(0u, mWrites.load());
    // Frame number 1 was offered in each case and must not have reached the saved configuration.
    EXPECT_EQ(0u, Virtual(4));
}

TEST_F(VLK4ProResEncoderWidgetTest, EnumerationCodes)
{
    CountWrites();
    // One row of the table. The std::function members hide the different enumeration types, so a
    // single loop can drive every accessor pair with plain numbers.
    struct Field
    {
        const char* name;
        std::function<EKVStatus(unsigned)> set;
        std::function<EKVStatus(unsigned&)> get;
        uint32_t word;
        uint32_t shift;
        std::vector<uint32_t> codes; // by value from 1
        std::vector<uint32_t> unknownCodes;
    };
    VLK4ProResEncoderWidget* b = mBlock;
    // The accessors of one enumeration, taking and giving its values as numbers; a failed get gives none.
    const auto field = [b](const char* name, auto set, auto get, uint32_t word, uint32_t shift,
                           std::vector<uint32_t> codes, std::vector<uint32_t> unknownCodes)
    {
        using Enum = std::remove_reference_t<typename MemberArgument<decltype(get)>::type>;
        // The setter casts without a range check on purpose: the loop passes numbers outside the
        // enumeration to see the widget refuse them.
        return Field{name,
                     [b, set](unsigned v) { return (b->*set)(static_cast<Enum>(v)); },
                     [b, get](unsigned& v)
                     {
                         Enum e{};
                         const EKVStatus s = (b->*get)(e);
                         // Copies the value only on success. That lets the caller's marker survive
                         // a failed read and be checked.
                         if (s > 0)
                         {
                             v = static_cast<unsigned>(e);
                         }
                         return s;
                     },
                     word,
                     shift,
                     std::move(codes),
                     std::move(unknownCodes)};
    };
    using W = VLK4ProResEncoderWidget;
    // Codes are listed in order of enumeration value, which need not be code order: quality value
    // 1 is code 2 and value 4 is code 0. The edge mode has a single bit with both codes in use, so
    // it has no unknown ones.
    const Field fields[] = {
        field("quality", &W::SetEncodeQuality, &W::GetEncodeQuality, 1, 16, {2, 3, 1, 0, 4}, {5, 6, 7}),
        field("video mode", &W::SetEncodeVideoMode, &W::GetEncodeVideoMode, 1, 20, {0, 1, 2}, {3}),
        field("input pixel format", &W::SetCSCInputPixelFormat, &W::GetCSCInputPixelFormat, 12, 0, {0, 1, 2},
              {3}),
        field("output pixel format", &W::SetCSCOutputPixelFormat, &W::GetCSCOutputPixelFormat, 12, 4,
              {0, 1, 2}, {3}),
        field("chroma filter", &W::SetCSCChromaFilter, &W::GetCSCChromaFilter, 12, 12, {0, 1, 2}, {3}),
        field("chroma filter edge", &W::SetCSCChromaFilterEdgeMode, &W::GetCSCChromaFilterEdgeMode, 12, 8,
              {0, 1}, {}),
    };
    for (const Field& f : fields)
    {
        SCOPED_TRACE(f.name);
        // The field width follows from the number of codes: five need three bits, three need two
        // bits and two need one.
        const uint32_t fieldMask = (f.codes.size() > 2 ? (f.codes.size() > 4 ? 7u : 3u) : 1u) << f.shift;
        for (uint32_t value = 1; value <= f.codes.size(); value++)
        {
            // Starting from all ones proves that the setter clears its own field and keeps its
            // neighbours. Quality value 1 turns 0xFFFFFFFF into 0xFFFAFFFF: bits 16 to 18 become
            // 2, the rest stay.
            SetWord(f.word, 0xFFFFFFFF);
            ASSERT_EQ(2, f.set(value)) << value;
            EXPECT_EQ((0xFFFFFFFF & ~fieldMask) | (f.codes[value - 1] << f.shift), Word(f.word)) << value;
            unsigned back = 0;
            ASSERT_EQ(2, f.get(back));
            EXPECT_EQ(value, back);
        }
        // Valid values run from 1 to the number of codes, so 0 and one past the end are the
        // nearest bad ones. Both must be refused with -11 before any write.
        const unsigned before = mWrites;
        EXPECT_EQ(-11, f.set(0));
        EXPECT_EQ(-11, f.set(static_cast<unsigned>(f.codes.size()) + 1));
        EXPECT_EQ(before, mWrites.load());
        for (uint32_t code : f.unknownCodes)
        {
            // A code that fits the field but matches no value must give -2 and leave the output
            // alone, hence the marker 99.
            SetWord(f.word, code << f.shift);
            unsigned back = 99;
            EXPECT_EQ(-2, f.get(back)) << code;
            EXPECT_EQ(99u, back);
        }
    }
}

TEST_F(VLK4ProResEncoderWidgetTest, ControlBitsAndCapabilities)
{
    ASSERT_EQ(2, mBlock->SetEncodeEnable(true));
    // Enabling sets two memory bits at once, bit 4 for the bitstream and bit 8 for the engines.
    // Reading it back requires both.
    EXPECT_EQ(0x110u, Word(1));
    bool enabled = false;
    ASSERT_EQ(2, mBlock->GetEncodeEnable(enabled));
    EXPECT_TRUE(enabled);
    // One memory on is not enabled.
    SetWord(1, 0x10);
    ASSERT_EQ(2, mBlock->GetEncodeEnable(enabled));
    EXPECT_FALSE(enabled);
    SetWord(1, 0xFFFFFFFF);
    ASSERT_EQ(2, mBlock->SetEncodeEnable(false));
    // Only bits 4 and 8 are cleared; every other control bit is kept.
    EXPECT_EQ(0xFFFFFEEFu, Word(1));

    SetWord(1, 0);
    ASSERT_EQ(2, mBlock->SetEncodeEngineMemoryEnable(true));
    ASSERT_EQ(2, mBlock->SetEncodeProgressive(true));
    ASSERT_EQ(2, mBlock->SetEncodeLowerFieldFirst(true));
    // Three separate setters add up in one word: bit 8 engine memory, bit 12 progressive, bit 24
    // lower field first. None may disturb the others, and bit 4 stays off for the bitstream check
    // that follows.
    EXPECT_EQ(0x01001100u, Word(1));
    bool flag = false;
    ASSERT_EQ(2, mBlock->GetBitstreamMemoryEnable(flag));
    EXPECT_FALSE(flag);
    ASSERT_EQ(2, mBlock->GetEncodeLowerFieldFirst(flag));
    EXPECT_TRUE(flag);

    // Revisions 0x05 and 0x0A, quad HD, high frame rate, SD and SDM memory.
    SimProResCodecPeer::SetEncoderCapabilities(Registers(), 0x11110A05);
    // The API revision is the lowest byte and the widget revision the next one. The four
    // capabilities are single bits in the upper half of the word.
    unsigned value = 0;
    ASSERT_EQ(2, mBlock->GetAPIRevision(value));
    EXPECT_EQ(5u, value);
    ASSERT_EQ(2, mBlock->GetWidgetRevision(value));
    EXPECT_EQ(0x0Au, value);
    EXPECT_TRUE(mBlock->CanDoQuadHD());
    EXPECT_TRUE(mBlock->CanDoHighFrameRate());
    EXPECT_TRUE(mBlock->CanDoSD());
    EXPECT_TRUE(mBlock->CanDoHD());
    ASSERT_EQ(2, mBlock->GetSDMMemorySize(value));
    EXPECT_EQ(0x4800000u, value);
    // With no capability bits, HD is still supported, and the memory size is a successful answer
    // of 0, not an error.
    SimProResCodecPeer::SetEncoderCapabilities(Registers(), 0);
    EXPECT_FALSE(mBlock->CanDoQuadHD());
    EXPECT_FALSE(mBlock->CanDoHighFrameRate());
    EXPECT_FALSE(mBlock->CanDoSD());
    EXPECT_TRUE(mBlock->CanDoHD());
    ASSERT_EQ(2, mBlock->GetSDMMemorySize(value));
    EXPECT_EQ(0u, value);

    ASSERT_EQ(2, mBlock->SetSDMFrameAddress(0x12345678));
    EXPECT_EQ(0x12345678u, Word(34));
    // The size field is bits 0-22 of the status word.
    SimProResCodecPeer::SetEncodeStatus(Registers(), 0xFF812345);
    // Bit 23 is set in this status on purpose: masking with 0x7FFFFF has to drop it and leave
    // 0x012345.
    ASSERT_EQ(2, mBlock->GetEncodedFrameSize(value));
    EXPECT_EQ(0x012345u, value);
    // The capabilities and the status are the hardware's: the bus cannot change them.
    VLK4RegisterCache* cache = Cache();
    // These writes go through the cache directly, past the widget. They report success, yet
    // neither word changes.
    ASSERT_EQ(2, cache->RegisterWrite(kBase + 31, 0, kAll, 0));
    ASSERT_EQ(2, cache->RegisterWrite(kBase, 0xFFFFFFFF, kAll, 0));
    EXPECT_EQ(0xFF812345u, Word(31));
    EXPECT_EQ(0u, Word(0));
}

// Engine numbers select register pairs, so a number past the last engine would land on unrelated
// registers. Each accessor has to check it before computing an address.
TEST_F(VLK4ProResEncoderWidgetTest, EveryDCTAccessorRefusesAnEngineBeyondTheFour)
{
    CountWrites();
    ASSERT_EQ(4u, mBlock->GetNumDCTEngines());
    // Engine 3's words are 9 and 10.
    ASSERT_EQ(2, mBlock->SetDCTStartSlice(3, 0x1FFF));
    ASSERT_EQ(2, mBlock->SetDCTEndSlice(3, 5));
    ASSERT_EQ(2, mBlock->SetDCTSliceLineIncrement(3, 0x3F));
    ASSERT_EQ(2, mBlock->SetDCTSliceLinePitch(3, 0x1F));
    ASSERT_EQ(2, mBlock->SetDCTField1Repeats(3, 0xF));
    ASSERT_EQ(2, mBlock->SetDCTStartHalfSlice(3, true));
    ASSERT_EQ(2, mBlock->SetDCTEndHalfSlice(3, true));
    ASSERT_EQ(2, mBlock->SetDCTMemoryEnable(3, true));
    // The start slice is the lower half and the end slice the upper. Setting the end second must
    // keep the start.
    EXPECT_EQ(0x00051FFFu, Word(9));
    // From the top: increment 0x3F, pitch 0x1F, repeats 0xF, then one bit each for end half slice,
    // start half slice and memory. The numeric fields are at their largest values, so an overlap
    // between them would show.
    EXPECT_EQ(0x3F1FF111u, Word(10));

    const unsigned before = mWrites;
    // Engine 4 would reach word 11 and 12 (the active width and the converter's mode).
    SetWord(11, 0xAAAA);
    SetWord(12, 0xBBBB);
    // Markers for the getters: a refused read must not change either of them.
    unsigned value = 7;
    bool flag = false;
    // The braces evaluate these calls from left to right. Even indexes are setters and odd ones
    // getters, so a failing index i belongs to accessor pair i / 2.
    const EKVStatus results[] = {
        mBlock->SetDCTStartSlice(4, 1),         mBlock->GetDCTStartSlice(4, value),
        mBlock->SetDCTEndSlice(4, 1),           mBlock->GetDCTEndSlice(4, value),
        mBlock->SetDCTSliceLineIncrement(4, 1), mBlock->GetDCTSliceLineIncrement(4, value),
        mBlock->SetDCTSliceLinePitch(4, 1),     mBlock->GetDCTSliceLinePitch(4, value),
        mBlock->SetDCTField1Repeats(4, 1),      mBlock->GetDCTField1Repeats(4, value),
        mBlock->SetDCTStartHalfSlice(4, true),  mBlock->GetDCTStartHalfSlice(4, flag),
        mBlock->SetDCTEndHalfSlice(4, true),    mBlock->GetDCTEndHalfSlice(4, flag),
        mBlock->SetDCTMemoryEnable(4, true),    mBlock->GetDCTMemoryEnable(4, flag),
    };
    for (unsigned i = 0; i < 16; i++)
    {
        // A bad engine number gives -4, distinct from the -11 used for a bad value.
        EXPECT_EQ(-4, results[i]) << i;
    }
    EXPECT_EQ(before, mWrites.load());
    EXPECT_EQ(7u, value);
    EXPECT_FALSE(flag);
    EXPECT_EQ(0xAAAAu, Word(11));
    EXPECT_EQ(0xBBBBu, Word(12));
}

TEST_F(VLK4ProResEncoderWidgetTest, CoefficientsAreClampedToTwentySevenBitsAndOffsetsKeepTheirSign)
{
    VLK4CSCMatrix matrix;
    // 8.0 and -8.0 pass the 27-bit limit but still fit 32 bits once scaled. 200.0 and -1e10 do not
    // fit 32 bits either, so they show that the limit holds without the value wrapping round
    // first.
    const double coefficients[9] = {1.0, 8.0, -8.0, -1.0, 0.5, 200.0, -1e10, 0.0, -0.25};
    // Signed numbers with 24 fraction bits: 1.0 is 0x1000000 and 0.5 is 0x800000. The range runs
    // from -0x4000000 to 0x3FFFFFF, and negative values are sign-extended over the whole word, so
    // -4.0 is 0xFC000000.
    const uint32_t words[9] = {0x1000000, 0x3FFFFFF,  0xFC000000, 0xFF000000, 0x800000,
                               0x3FFFFFF, 0xFC000000, 0,          0xFFC00000};
    for (unsigned i = 0; i < 9; i++)
    {
        matrix.mCoef[i / 3][i % 3] = coefficients[i];
    }
    matrix.SetPreOffsets(-2048, 16384, 1);
    matrix.SetPostOffsets(2048, -16384, -1);
    ASSERT_EQ(2, mBlock->SetCSCMatrix(matrix));
    for (unsigned i = 0; i < 9; i++)
    {
        EXPECT_EQ(words[i], Word(15 + i)) << "coefficient " << i;
    }
    // Two 16-bit offsets to a word, the first in the lower half: -2048 is 0xF800 and 16384 is
    // 0x4000.
    EXPECT_EQ(0x4000F800u, Word(13));
    EXPECT_EQ(1u, Word(14));
    EXPECT_EQ(0xC0000800u, Word(24));
    // The third offset has a word to itself. Its sign must not spill into the upper half, so -1 is
    // 0xFFFF.
    EXPECT_EQ(0xFFFFu, Word(25));
    EXPECT_EQ(0u, Virtual(16));

    // Starts as the unity preset, so the custom preset found below must have come from the read.
    VLK4CSCMatrix back(VLK4_CSCMatrix_Preset_Unity);
    ASSERT_EQ(2, mBlock->GetCSCMatrix(back));
    EXPECT_DOUBLE_EQ(1.0, back.mCoef[0][0]);
    // The clamped 8.0 comes back as the largest value the register can hold, 0x3FFFFFF / 2^24, one
    // step below 4. Clamping therefore loses the original coefficient.
    EXPECT_DOUBLE_EQ(4.0 - 1.0 / 16777216.0, back.mCoef[0][1]);
    EXPECT_DOUBLE_EQ(-4.0, back.mCoef[0][2]);
    EXPECT_DOUBLE_EQ(-0.25, back.mCoef[2][2]);
    EXPECT_EQ(-2048, back.mPreOffset[0]);
    EXPECT_EQ(-16384, back.mPostOffset[1]);
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, back.mPreset);

    EXPECT_EQ(0x1000000, mBlock->CSCConvertFloatToInt(1.0));
    // Conversion cuts towards zero: -1.5 steps become -1, not -2.
    EXPECT_EQ(-1, mBlock->CSCConvertFloatToInt(-1.5 / 16777216.0));
    // Conversion and limiting are separate steps. 8.0 converts to 0x8000000, and only
    // CSCHardwareLimit brings it into the 27-bit range.
    EXPECT_EQ(0x3FFFFFF, mBlock->CSCHardwareLimit(mBlock->CSCConvertFloatToInt(8.0)));
    EXPECT_EQ(-0x4000000, mBlock->CSCHardwareLimit(mBlock->CSCConvertFloatToInt(-8.0)));
    EXPECT_DOUBLE_EQ(0.5, mBlock->CSCConvertIntToFloat(0x800000));
}

// What the converter in front of the encoder does with each kind of input.
TEST_F(VLK4ProResEncoderWidgetTest, TheConverterFollowsTheInputsColourSpaceRangeSamplingAndRaster)
{
    // A marker for the saved preset that none of the cases expects, so an untouched preset can be
    // told from a written one.
    constexpr uint32_t kNoPreset = 0xEE;
    struct Case
    {
        const char* name;
        VLK4VideoColorSpace space;
        VLK4VideoColorRange range;
        VLK4VideoSampling sampling;
        bool sd;
        VLK4ProResQuality quality;
        bool bypass;
        uint32_t preset;
        uint32_t inputCode;
        uint32_t outputCode;
    };
    using Q = VLK4ProResQuality;
    const Q standard = VLK4_ProResQuality_Standard;
    const Q q444 = VLK4_ProResQuality_444;
    // RGB is always converted, with a preset chosen by range and raster; an unknown range in SD
    // takes 6, next to 5 for SMPTE in HD. YUV counts as native when it is 709 in HD or 601 in SD,
    // and then bypasses unless its sampling differs from the codec's, which takes the unity preset
    // 1. The other YUV pairings take 11 or 12. XYZ and unknown spaces bypass.
    const Case cases[] = {
        {"full RGB, HD", VLK4_VideoColorSpace_RGB, VLK4_VideoColorRange_Full, VLK4_VideoSampling_444, false,
         standard, false, 3, 0, 2},
        {"full RGB, SD", VLK4_VideoColorSpace_RGB, VLK4_VideoColorRange_Full, VLK4_VideoSampling_444, true,
         standard, false, 4, 0, 2},
        {"SMPTE RGB, HD, 444", VLK4_VideoColorSpace_RGB, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_444,
         false, q444, false, 5, 0, 1},
        {"RGB of no range, SD", VLK4_VideoColorSpace_RGB, VLK4_VideoColorRange_Unknown,
         VLK4_VideoSampling_444, true, standard, false, 6, 0, 2},
        {"601, HD", VLK4_VideoColorSpace_YUV601, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422, false,
         standard, false, 11, 2, 2},
        {"601 422, SD", VLK4_VideoColorSpace_YUV601, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422, true,
         standard, true, 0, 0, 0},
        {"601 422, SD, 444", VLK4_VideoColorSpace_YUV601, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422,
         true, q444, false, 1, 2, 1},
        {"709 422, HD", VLK4_VideoColorSpace_YUV709, VLK4_VideoColorRange_Full, VLK4_VideoSampling_422, false,
         standard, true, 0, 0, 0},
        {"709 444, HD", VLK4_VideoColorSpace_YUV709, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_444,
         false, standard, false, 1, 1, 2},
        {"709 444, HD, 444", VLK4_VideoColorSpace_YUV709, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_444,
         false, q444, true, 0, 0, 0},
        {"709, SD", VLK4_VideoColorSpace_YUV709, VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422, true,
         standard, false, 12, 2, 2},
        {"XYZ", VLK4_VideoColorSpace_XYZ, VLK4_VideoColorRange_Full, VLK4_VideoSampling_444, false, standard,
         true, 0, 0, 0},
        {"no colour space", VLK4_VideoColorSpace_Unknown, VLK4_VideoColorRange_Full, VLK4_VideoSampling_444,
         true, standard, true, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VLK4ProResCodecConfiguration codec = Codec(VLK4_VideoFormat_1920x1080i_2500, c.quality);
        // Has to come before the input configuration, because the saved quality decides whether
        // the converter must deliver 444 or 422.
        ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
        VLK4VideoConfiguration input(c.sd ? VLK4_VideoFormat_720x576i_2500
                                          : VLK4_VideoFormat_1920x1080i_2500);
        input.SetVideoColorSpace(c.space);
        input.SetVideoColorRange(c.range);
        input.SetVideoSampling(c.sampling);
        // Bypass off, filter "none" (code 2), edge "black", both pixel formats code 3.
        SetWord(12, 0x00002033);
        // A zero first coefficient and the marker preset reveal whether the matrix was programmed
        // at all.
        SetWord(15, 0);
        SetVirtual(16, kNoPreset);
        ASSERT_EQ(2, mBlock->SetInputVideoConfiguration(&input));
        VLK4ProResCodecConfiguration back;
        ASSERT_EQ(2, mBlock->GetConfiguration(&back));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        back.GetVideoFormat(format);
        // Setting the input also replaces the saved format: the SD cases begin with a 1080i codec
        // configuration and end with 576i.
        EXPECT_EQ(c.sd ? VLK4_VideoFormat_720x576i_2500 : VLK4_VideoFormat_1920x1080i_2500, format);
        // Bypass only adds bit 24 and leaves the old filter, formats, matrix and preset in place.
        // Otherwise the whole mode word is set up anew: full RGB in HD gives 0 | (2 << 4) | 0x100
        // = 0x120, with bypass off.
        if (c.bypass)
        {
            EXPECT_EQ(0x01002033u, Word(12));
            EXPECT_EQ(kNoPreset, Virtual(16));
            EXPECT_EQ(0u, Word(15));
        }
        else
        {
            // Filter "full" (code 0), edge "extend" (code 1).
            EXPECT_EQ(c.inputCode | (c.outputCode << 4) | 0x100u, Word(12));
            EXPECT_EQ(c.preset, Virtual(16));
            EXPECT_NE(0u, Word(15));
        }
    }
    // The unity matrix of the last programmed 601 case: ones on the diagonal.
    VLK4VideoConfiguration input(VLK4_VideoFormat_720x576i_2500);
    input.SetVideoColorSpace(VLK4_VideoColorSpace_YUV601);
    input.SetVideoSampling(VLK4_VideoSampling_422);
    // 422 input to a 444 codec in its native colour space: only the sampling changes, so the
    // matrix must leave the colours as they are.
    VLK4ProResCodecConfiguration codec = Codec(VLK4_VideoFormat_720x576i_2500, q444);
    ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
    ASSERT_EQ(2, mBlock->SetInputVideoConfiguration(&input));
    const uint32_t unity[9] = {0x1000000, 0, 0, 0, 0x1000000, 0, 0, 0, 0x1000000};
    for (unsigned i = 0; i < 9; i++)
    {
        EXPECT_EQ(unity[i], Word(15 + i)) << i;
    }
}

// The sizes are fixed at 32 words for the header matrix and 64 for the encode matrix. A wrong
// count would spill into other registers or leave old entries behind.
TEST_F(VLK4ProResEncoderWidgetTest, QuantisationMatricesOfTheWrongSizeWriteNothing)
{
    CountWrites();
    std::vector<unsigned> values(64);
    for (unsigned i = 0; i < 64; i++)
    {
        values[i] = 0x100 + i;
    }
    // Each call uses the size that suits the other matrix, so the two limits cannot have been
    // swapped.
    EXPECT_EQ(-11, mBlock->SetHeaderQuantizationMatrix(values.data(), 64));
    EXPECT_EQ(-11, mBlock->SetEncodeQuantizationMatrix(values.data(), 32));
    EXPECT_EQ(-6, mBlock->SetHeaderQuantizationMatrix(nullptr, 32));
    EXPECT_EQ(0u, mWrites.load());

    ASSERT_EQ(2, mBlock->SetHeaderQuantizationMatrix(values.data(), 32));
    ASSERT_EQ(2, mBlock->SetEncodeQuantizationMatrix(values.data(), 64));
    // The values are written as ready-packed register words, one each, with no repacking on the
    // way.
    EXPECT_EQ(0x100u, Word(64));
    EXPECT_EQ(0x11Fu, Word(95));
    // Word 96 lies just past the header matrix and must stay untouched.
    EXPECT_EQ(0u, Word(96));
    EXPECT_EQ(0x100u, Word(128));
    EXPECT_EQ(0x13Fu, Word(191));
    std::vector<unsigned> back(64, 0);
    EXPECT_EQ(-11, mBlock->GetHeaderQuantizationMatrix(back.data(), 31));
    EXPECT_EQ(-6, mBlock->GetEncodeQuantizationMatrix(nullptr, 64));
    // All 64 words return in order, and the two refused reads before it do not matter to the
    // result.
    ASSERT_EQ(2, mBlock->GetEncodeQuantizationMatrix(back.data(), 64));
    EXPECT_EQ(values, back);
}

TEST_F(VLK4ProResEncoderWidgetTest, VideoSourcesByteByByteThroughTheSourceMap)
{
    CountWrites();
    // Set before any source is chosen, since a source's code depends on the bus it is selected on.
    mBlock->SetBus("Main_Bus");
    ASSERT_EQ(2, mBlock->SetVideoSourceA(VLK4_VideoSource_DeBayer1));
    ASSERT_EQ(2, mBlock->SetVideoSourceC(VLK4_VideoSource_ColorLUT1));
    ASSERT_EQ(2, mBlock->SetVideoSourceD(VLK4_VideoSource_DeBayer4));
    // One byte per input with A lowest: 0x09 for A, 0x12 for C and 0x0C for D. B was never set and
    // stays 0, so each setter keeps the other bytes.
    EXPECT_EQ(0x0C120009u, Word(32));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, mBlock->GetVideoSourceC(source));
    EXPECT_EQ(VLK4_VideoSource_ColorLUT1, source);
    ASSERT_EQ(2, mBlock->GetVideoSourceD(source));
    EXPECT_EQ(VLK4_VideoSource_DeBayer4, source);

    const unsigned before = mWrites;
    // Selected on another bus, and absent from the Pemto.
    EXPECT_EQ(-2, mBlock->SetVideoSourceB(VLK4_VideoSource_DLOut1LinkA));
    // The two refusals differ: -2 for a source the map has only on another bus, -6 for one the
    // device lacks. Neither may write.
    EXPECT_EQ(-6, mBlock->SetVideoSourceB(VLK4_VideoSource_BayerFramer1OutA));
    EXPECT_EQ(before, mWrites.load());
}

TEST_F(VLK4ProResEncoderWidgetTest, ARingOfBuffersOfNoSizeIsFourMiBAWayInBothPlaces)
{
    VLK4ProResCodecConfiguration codec =
        Codec(VLK4_VideoFormat_1920x1080p_2500, VLK4_ProResQuality_HQ, 0x20000000);
    ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
    EXPECT_EQ(0x20000000u, Word(2));
    // Moves to another buffer without a new configuration: the address is worked out from the
    // saved base, 0x20000000 + 3 * 0x400000, and the new number is saved.
    ASSERT_EQ(2, mBlock->UpdateFrameBufferNumber(3));
    EXPECT_EQ(0x20C00000u, Word(2));
    // The stored size stays 0.
    EXPECT_EQ(0u, Virtual(3));
    EXPECT_EQ(3u, Virtual(4));
    unsigned address = 0;
    unsigned size = 0;
    // The capture path must use the same 4 MiB default as the register path, or the driver would
    // read a buffer the encoder did not write.
    ASSERT_EQ(2, mBlock->GetSequenceFrameBuffer(3, 0, address, size));
    EXPECT_EQ(0x20C00000u, address);
    EXPECT_EQ(0x400000u, size);
    // Each frame has one buffer, so index 0 is the only valid one.
    EXPECT_EQ(-11, mBlock->GetSequenceFrameBuffer(3, 1, address, size));
}

TEST_F(VLK4ProResEncoderWidgetTest, EachCaptureSlotWritesItsAddressAndReadsTheCodedSize)
{
    VLK4ProResCodecConfiguration codec =
        Codec(VLK4_VideoFormat_1920x1080p_2500, VLK4_ProResQuality_HQ, 0x01000000, 0x100000);
    ASSERT_EQ(2, mBlock->SetConfiguration(&codec));
    // The widget takes part in capture only; the playback direction is refused with -2 both here
    // and on release.
    EXPECT_EQ(2, mBlock->PrepareSequence(true, false, 4));
    EXPECT_EQ(-2, mBlock->PrepareSequence(false, false, 4));
    EXPECT_EQ(2, mBlock->ReleaseSequence(true, false, 4));
    EXPECT_EQ(-2, mBlock->ReleaseSequence(false, false, 4));
    unsigned count = 0;
    ASSERT_EQ(2, mBlock->GetSequenceNumTasks(count));
    EXPECT_EQ(2u, count);
    unsigned depth = 0;
    ASSERT_EQ(2, mBlock->GetSequencePipelineDepth(2, depth));
    EXPECT_EQ(3u, depth);

    std::vector<_VLK4RegSequenceTask> tasks(2);
    // A marker showing that setting up a task leaves its readBack field alone.
    tasks[0].readBack = 0x55;
    ASSERT_EQ(2, mBlock->InitializeSequenceTasks(2, 2, tasks.data()));
    const _VLK4RegSequenceTask write = tasks[0];
    // Flag 1 marks the task that writes a register and flag 2, below, the one that reads it back.
    EXPECT_EQ(1u, write.flags);
    EXPECT_EQ(kAll, write.stateMask);
    EXPECT_EQ(kAll, write.phaseMask);
    EXPECT_EQ(3, write.stage);
    EXPECT_EQ(kBase + 2, write.registerNumber);
    // Slot 2's buffer: 0x01000000 + 2 * 0x100000.
    EXPECT_EQ(0x01200000u, write.value);
    EXPECT_EQ(kAll, write.mask);
    EXPECT_EQ(0x55u, write.readBack);
    const _VLK4RegSequenceTask read = tasks[1];
    EXPECT_EQ(2u, read.flags);
    EXPECT_EQ(kAll, read.stateMask);
    EXPECT_EQ(kAll, read.phaseMask);
    // The size is read at stage 1 while the address is written at stage 3, so the two tasks of a
    // slot act at different points of the pipeline.
    EXPECT_EQ(1, read.stage);
    EXPECT_EQ(kBase + 31, read.registerNumber);
    EXPECT_EQ(0u, read.value);
    EXPECT_EQ(kAll, read.mask);

    // Bits 23 up of the status word are not the size.
    tasks[1].readBack = 0xFF812345;
    unsigned offset1 = 9, offset2 = 9, size1 = 9, size2 = 9;
    // Takes the size from the second task's readBack rather than from the live register. There is
    // a single stream, so both offsets and the second size must be set to 0 over their markers of
    // 9.
    ASSERT_EQ(2, mBlock->ReadSequenceTasks(2, 2, offset1, offset2, size1, size2, tasks.data()));
    EXPECT_EQ(0u, offset1);
    EXPECT_EQ(0u, offset2);
    EXPECT_EQ(0x012345u, size1);
    EXPECT_EQ(0u, size2);
    EXPECT_EQ(-6, mBlock->InitializeSequenceTasks(0, 0, nullptr));
    EXPECT_EQ(-6, mBlock->ReadSequenceTasks(0, 0, offset1, offset2, size1, size2, nullptr));
}

// Uses a plain register memory in place of the simulated device, because here single registers can
// be made to fail on demand.
TEST(VLK4ProResEncoderPlacementTest, AFailedCapabilityReadIsNoCapability)
{
    // Plain registers, the Pemto's placement; the capability word fails.
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4ProResEncoderWidget block;
    ASSERT_EQ(2, control.Initialize(&io, "Pemto", 1));
    // The feature table has to be loaded before the widget is initialized, as its placement on the
    // device depends on it.
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    ASSERT_EQ(2, block.Initialize(&control, 0));
    io.registers[kBase] = 0xFFFFFFFF;
    // Confirms that the capability is seen while reads work, so the false results below can only
    // come from the failure.
    EXPECT_TRUE(block.CanDoSD());
    // The word keeps its ones but can no longer be read. The answers must turn to false, which
    // also shows that capabilities are read at each call and not remembered.
    io.failing.insert(kBase);
    EXPECT_FALSE(block.CanDoSD());
    EXPECT_FALSE(block.CanDoQuadHD());
    EXPECT_FALSE(block.CanDoHighFrameRate());
    unsigned size = 7;
    // Unlike the yes-or-no queries, this one can report the failed read itself, and it leaves the
    // caller's value unchanged.
    EXPECT_EQ(-2, block.GetSDMMemorySize(size));
    EXPECT_EQ(7u, size);
    // A second instance has no place on the Pemto.
    VLK4ProResEncoderWidget second;
    EXPECT_EQ(-12, second.Initialize(&control, 1));
}

} // namespace
