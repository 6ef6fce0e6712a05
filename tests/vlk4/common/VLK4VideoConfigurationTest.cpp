/*
 * Tests a video configuration record that holds seven fields and can be written out and read back
 * as a run of 32-bit words. Save and Restore walk that run one index at a time, FullySet supplies
 * a record whose fields are all moved off their defaults, and DerivedRecord extends the run the
 * way a subclass does. The tests go from the word layout and restoring to the setters, the values
 * looked up from the format, and equality. Checked calls answer 2 on success and -2 when the
 * format is not in the table. Each test builds its own records, so their order does not matter.
 */
#include "vlk4/common/VLK4VideoConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// Length of the base record's run: seven field words at indexes 0 to 6, then nine words that read
// as zero. A derived record's own words therefore begin at index 16.
constexpr unsigned cWords = 16;

// Taking the record by reference lets the virtual GetStateSize and SaveState of the actual type
// run: a plain record yields 16 words, a DerivedRecord 20.
std::vector<uint32_t> Save(const VLK4StateRegisterObject& record)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < record.GetStateSize(); ++i)
    {
        words.push_back(record.SaveState(static_cast<unsigned>(i)));
    }
    return words;
}

// The run bounds the loop, not the record's GetStateSize, so a run longer than the record also
// reaches RestoreState with indexes past its end. The derived-record test depends on this when it
// feeds 20 words to a 16-word record.
void Restore(VLK4StateRegisterObject& record, const std::vector<uint32_t>& words)
{
    for (size_t i = 0; i < words.size(); ++i)
    {
        record.RestoreState(static_cast<unsigned>(i), words[i]);
    }
}

// A record built on the video configuration the way every derived record is: its base's words first,
// then its own.
class DerivedRecord : public VLK4VideoConfiguration
{
public:
    // Claims 16 + 4 = 20 words although mOwn fills only two of the four; the last two save as 0
    // and are dropped on restore.
    int GetStateSize() const override { return VLK4VideoConfiguration::GetStateSize() + 4; }

    uint32_t SaveState(unsigned index) const override
    {
        // The qualified call matters: a plain GetStateSize() would dispatch to the override above
        // and give 20, so indexes 16 to 19 would go to the base instead of mOwn.
        const unsigned base = static_cast<unsigned>(VLK4VideoConfiguration::GetStateSize());
        if (index < base)
        {
            return VLK4VideoConfiguration::SaveState(index);
        }
        // Here index is at least base, so the unsigned subtraction cannot wrap. Index 17 gives 17
        // - 16 = 1 and reads mOwn[1]; index 18 gives 2 and reads as 0.
        return index - base < 2 ? mOwn[index - base] : 0;
    }

    // Must split the indexes exactly as SaveState does, or a saved run would not come back into
    // the same members. Indexes from 18 up match neither branch and change nothing.
    void RestoreState(unsigned index, uint32_t word) override
    {
        const unsigned base = static_cast<unsigned>(VLK4VideoConfiguration::GetStateSize());
        if (index < base)
        {
            VLK4VideoConfiguration::RestoreState(index, word);
        }
        else if (index - base < 2)
        {
            mOwn[index - base] = word;
        }
    }

    uint32_t mOwn[2] = {0, 0};
};

// No field keeps its default, so one that is lost or reset shows up against a fresh record. The
// channel needs 3 rather than 1 for this, because 1 is what a fresh record already holds.
VLK4VideoConfiguration FullySet()
{
    VLK4VideoConfiguration record(VLK4_VideoFormat_1920x1080i_2997);
    record.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    record.SetVideoColorRange(VLK4_VideoColorRange_Full);
    record.SetVideoAspectRatio(VLK4_VideoAspectRatio_16x9);
    record.SetVideoSampling(VLK4_VideoSampling_4444);
    record.SetVideoBitDepth(VLK4_VideoBitDepth_12Bit);
    record.SetVideoChannel(VLK4_VideoChannel_3);
    return record;
}

} // namespace

TEST(VLK4VideoConfigurationTest, DefaultRecordSavesItsSixteenWords)
{
    VLK4VideoConfiguration record;
    EXPECT_EQ(record.GetStateSize(), 16);
    // Word 6 is the channel, which starts at 1; the other six fields start at 0.
    const std::vector<uint32_t> expected = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Save(record), expected);

    VLK4VideoConfiguration other(VLK4_VideoFormat_1920x1080p_2500);
    other.SetVideoBitDepth(VLK4_VideoBitDepth_10Bit);
    other.SetVideoChannel(VLK4_VideoChannel_4);
    // The target has to differ beforehand, otherwise a restore that did nothing would still pass
    // the comparison below.
    ASSERT_NE(other, record);
    Restore(other, expected);
    EXPECT_EQ(other, record);
}

TEST(VLK4VideoConfigurationTest, FieldsSaveInTheirOrderAndTheTailAsZero)
{
    const VLK4VideoConfiguration record = FullySet();
    // In order: format 19, colour space 2, colour range 2, aspect ratio 2, sampling 4, bit depth
    // 3, channel 3, then the nine zero words.
    const std::vector<uint32_t> expected = {19, 2, 2, 2, 4, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Save(record), expected);
    // 16 is the first index past the run and 0xFFFFFFFF the largest an unsigned can hold; reading
    // there gives 0 and is not an error.
    for (unsigned index : {16u, 17u, 100u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(record.SaveState(index), 0u) << index;
    }
}

TEST(VLK4VideoConfigurationTest, EachWordRestoresItsOwnFieldExactlyAsRead)
{
    for (unsigned index = 0; index < 7; ++index)
    {
        SCOPED_TRACE(index);
        // A fresh record per index keeps the previous pass's odd word from leaking into this one.
        VLK4VideoConfiguration record = FullySet();
        std::vector<uint32_t> expected = Save(record);
        // No check or clamp: any 32-bit word is taken as it stands.
        const uint32_t word = 0xFFFFFFF0u + index;
        record.RestoreState(index, word);
        // Only one entry of the expected run changes, so comparing the whole run also proves that
        // the other fields and the zero tail stayed put.
        expected[index] = word;
        EXPECT_EQ(Save(record), expected);
    }
    VLK4VideoConfiguration record;
    // Zero differs from the channel's default of 1, so this shows that a restored 0 is kept and
    // not turned back into the default.
    record.RestoreState(6, 0);
    VLK4VideoChannel channel = VLK4_VideoChannel_1;
    EXPECT_EQ(record.GetVideoChannel(channel), 2);
    EXPECT_EQ(channel, 0u);
}

TEST(VLK4VideoConfigurationTest, WordsWithoutAFieldAreIgnoredOnRestore)
{
    const VLK4VideoConfiguration original = FullySet();
    VLK4VideoConfiguration record = original;
    // 7 is the first word after the fields, 15 the last of the run, and 16 the first beyond it.
    for (unsigned index : {7u, 8u, 15u, 16u, 1000u, 0xFFFFFFFFu})
    {
        record.RestoreState(index, 0xA5A5A5A5u);
    }
    EXPECT_EQ(record, original);
    // Equality looks at the record, this at its words: the tail must still read as zero after
    // 0xA5A5A5A5 was offered to words 7, 8 and 15.
    EXPECT_EQ(Save(record), Save(original));
}

TEST(VLK4VideoConfigurationTest, RunRestoresIntoAnEqualRecord)
{
    const VLK4VideoConfiguration original = FullySet();
    VLK4VideoConfiguration copy;
    Restore(copy, Save(original));
    EXPECT_EQ(copy, original);
    // The two operators are checked separately, since one could be wrong while the other is right.
    EXPECT_FALSE(copy != original);
}

TEST(VLK4VideoConfigurationTest, DerivedRecordsAppendTheirWordsAfterTheBase)
{
    DerivedRecord derived;
    // The cast selects the base's assignment, which fills the seven fields and leaves mOwn alone.
    // DerivedRecord has no assignment from its base type, so the line would not compile without
    // it.
    static_cast<VLK4VideoConfiguration&>(derived) = FullySet();
    derived.mOwn[0] = 0x11111111u;
    derived.mOwn[1] = 0x22222222u;
    const std::vector<uint32_t> words = Save(derived);
    // An assertion rather than an expectation, because the iterators and the indexes up to 19
    // below are valid only if the run really has 20 words.
    ASSERT_EQ(words.size(), cWords + 4);
    const std::vector<uint32_t> base = Save(FullySet());
    EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + cWords), base);
    EXPECT_EQ(words[16], 0x11111111u);
    EXPECT_EQ(words[17], 0x22222222u);
    EXPECT_EQ(words[18], 0u);
    EXPECT_EQ(words[19], 0u);

    // The whole run restored into a plain record restores the base's words only.
    VLK4VideoConfiguration plain;
    Restore(plain, words);
    EXPECT_EQ(plain, FullySet());
    EXPECT_EQ(Save(plain), base);

    DerivedRecord again;
    // With the right type on the receiving side, words 16 and 17 land in mOwn, so the full run of
    // 20 survives the round trip.
    Restore(again, words);
    EXPECT_EQ(Save(again), words);
}

TEST(VLK4VideoConfigurationTest, SetDefaultFormatClearsTheCoding)
{
    VLK4VideoConfiguration record = FullySet();
    EXPECT_EQ(record.SetDefaultFormat(VLK4_VideoFormat_1280x720p_5994), 2);
    // Setting a default format must leave the same record as constructing one from that format:
    // the coding fields return to 0 and the channel goes from 3 back to 1.
    EXPECT_EQ(record, VLK4VideoConfiguration(VLK4_VideoFormat_1280x720p_5994));
    const std::vector<uint32_t> expected = {16, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Save(record), expected);
}

TEST(VLK4VideoConfigurationTest, PlainFieldsStoreWithoutCheck)
{
    VLK4VideoConfiguration record;
    // 500 is far above the last format, 231, and 9 matches none of the named codings, yet each
    // setter answers 2 and keeps the value.
    EXPECT_EQ(record.SetVideoFormat(static_cast<VLK4VideoFormat>(500)), 2);
    EXPECT_EQ(record.SetVideoColorSpace(static_cast<VLK4VideoColorSpace>(9)), 2);
    EXPECT_EQ(record.SetVideoColorRange(static_cast<VLK4VideoColorRange>(9)), 2);
    EXPECT_EQ(record.SetVideoAspectRatio(static_cast<VLK4VideoAspectRatio>(9)), 2);
    EXPECT_EQ(record.SetVideoSampling(static_cast<VLK4VideoSampling>(9)), 2);
    EXPECT_EQ(record.SetVideoBitDepth(static_cast<VLK4VideoBitDepth>(9)), 2);
    EXPECT_EQ(record.SetVideoChannel(static_cast<VLK4VideoChannel>(9)), 2);
    // The outputs start as Unknown so that a getter which answered 2 without writing anything
    // would fail the comparisons below.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4VideoColorSpace colorSpace = VLK4_VideoColorSpace_Unknown;
    VLK4VideoColorRange colorRange = VLK4_VideoColorRange_Unknown;
    VLK4VideoAspectRatio aspectRatio = VLK4_VideoAspectRatio_Unknown;
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    VLK4VideoBitDepth bitDepth = VLK4_VideoBitDepth_Unknown;
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    EXPECT_EQ(record.GetVideoFormat(format), 2);
    EXPECT_EQ(record.GetVideoColorSpace(colorSpace), 2);
    EXPECT_EQ(record.GetVideoColorRange(colorRange), 2);
    EXPECT_EQ(record.GetVideoAspectRatio(aspectRatio), 2);
    EXPECT_EQ(record.GetVideoSampling(sampling), 2);
    EXPECT_EQ(record.GetVideoBitDepth(bitDepth), 2);
    EXPECT_EQ(record.GetVideoChannel(channel), 2);
    EXPECT_EQ(format, 500u);
    EXPECT_EQ(colorSpace, 9u);
    EXPECT_EQ(colorRange, 9u);
    EXPECT_EQ(aspectRatio, 9u);
    EXPECT_EQ(sampling, 9u);
    EXPECT_EQ(bitDepth, 9u);
    EXPECT_EQ(channel, 9u);
}

TEST(VLK4VideoConfigurationTest, ChannelRasterFollowsTheChannelCount)
{
    struct Case
    {
        VLK4VideoFormat format;
        unsigned pictureWidth, pictureHeight, channels, width, height;
        VLK4VideoRate rate;
        VLK4VideoScan scan;
    };
    // Width and height are those of one channel, derived from the picture. Four channels halve
    // both sides, 3840x2160 to 1920x1080 and 4116x2178 to 2058x1089; the two-channel format halves
    // only the height, giving 3840x1080; a single channel carries the whole picture.
    const Case cases[] = {
        {VLK4_VideoFormat_1920x1080p_2398, 1920, 1080, 1, 1920, 1080, VLK4_VideoRate_2398,
         VLK4_VideoScan_Progressive},
        {VLK4_VideoFormat_720x486i_2997, 720, 486, 1, 720, 486, VLK4_VideoRate_2997,
         VLK4_VideoScan_Interlaced_LowerFirst},
        {VLK4_VideoFormat_3840x2160p_2398_Quad, 3840, 2160, 4, 1920, 1080, VLK4_VideoRate_2398,
         VLK4_VideoScan_Progressive},
        {VLK4_VideoFormat_3840x2160p_2398_VxFrm, 3840, 2160, 2, 3840, 1080, VLK4_VideoRate_2398,
         VLK4_VideoScan_Progressive},
        {VLK4_VideoFormat_4116x2178p_6000_CbDeb, 4116, 2178, 4, 2058, 1089, VLK4_VideoRate_6000,
         VLK4_VideoScan_Progressive},
        {VLK4_VideoFormat_720x576i_2500, 720, 576, 1, 720, 576, VLK4_VideoRate_2500,
         VLK4_VideoScan_Interlaced_UpperFirst},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const VLK4VideoConfiguration record(c.format);
        unsigned value = 0;
        EXPECT_EQ(record.GetPictureWidth(value), 2);
        EXPECT_EQ(value, c.pictureWidth);
        EXPECT_EQ(record.GetPictureHeight(value), 2);
        EXPECT_EQ(value, c.pictureHeight);
        EXPECT_EQ(record.GetNumberOfVideoChannels(value), 2);
        EXPECT_EQ(value, c.channels);
        EXPECT_EQ(record.GetVideoWidth(value), 2);
        EXPECT_EQ(value, c.width);
        EXPECT_EQ(record.GetVideoHeight(value), 2);
        EXPECT_EQ(value, c.height);
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        EXPECT_EQ(record.GetVideoFrameRate(rate), 2);
        EXPECT_EQ(rate, c.rate);
        VLK4VideoScan scan = VLK4_VideoScan_Unknown;
        EXPECT_EQ(record.GetVideoScan(scan), 2);
        EXPECT_EQ(scan, c.scan);
        // Exactly one of the three predicates may be true for a valid format. The two interlaced
        // cases differ here: 486 lines start with the lower field, 576 lines with the upper.
        EXPECT_EQ(record.IsProgressive(), c.scan == VLK4_VideoScan_Progressive);
        EXPECT_EQ(record.IsTopFieldFirst(), c.scan == VLK4_VideoScan_Interlaced_UpperFirst);
        EXPECT_EQ(record.IsBottomFieldFirst(), c.scan == VLK4_VideoScan_Interlaced_LowerFirst);
    }
}

TEST(VLK4VideoConfigurationTest, InvalidFormatFailsAndLeavesOutputsAlone)
{
    // Zero is no format, 232 is the first value past the last one, and 0xFFFFFFFF would be -1 if
    // it were compared as signed.
    for (uint32_t value : {0u, 232u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(value);
        const VLK4VideoConfiguration record(static_cast<VLK4VideoFormat>(value));
        // 77 is an arbitrary marker that must survive all five calls; a lookup that cleared its
        // output before failing would be caught. The rate and scan below start from real values
        // for the same reason.
        unsigned out = 77;
        EXPECT_EQ(record.GetPictureWidth(out), -2);
        EXPECT_EQ(record.GetPictureHeight(out), -2);
        EXPECT_EQ(record.GetNumberOfVideoChannels(out), -2);
        EXPECT_EQ(record.GetVideoWidth(out), -2);
        EXPECT_EQ(record.GetVideoHeight(out), -2);
        EXPECT_EQ(out, 77u);
        VLK4VideoRate rate = VLK4_VideoRate_5000;
        EXPECT_EQ(record.GetVideoFrameRate(rate), -2);
        EXPECT_EQ(rate, VLK4_VideoRate_5000);
        VLK4VideoScan scan = VLK4_VideoScan_Interlaced_LowerFirst;
        EXPECT_EQ(record.GetVideoScan(scan), -2);
        EXPECT_EQ(scan, VLK4_VideoScan_Interlaced_LowerFirst);
        EXPECT_FALSE(record.IsProgressive());
        EXPECT_FALSE(record.IsTopFieldFirst());
        EXPECT_FALSE(record.IsBottomFieldFirst());
        // Scale and duration are returned directly with no status, so 0 is the only sign of
        // failure; a caller dividing by the duration has to check for it.
        EXPECT_EQ(record.GetVideoFrameRateScale(), 0u);
        EXPECT_EQ(record.GetVideoFrameRateDuration(), 0u);
    }
}

TEST(VLK4VideoConfigurationTest, FrameRateScaleAndDuration)
{
    // The rate is a fraction of scale over duration: 30000 / 1001 is about 29.97, while 25 frames
    // is simply 25 / 1.
    EXPECT_EQ(VLK4VideoConfiguration(VLK4_VideoFormat_1920x1080i_2997).GetVideoFrameRateScale(), 30000u);
    EXPECT_EQ(VLK4VideoConfiguration(VLK4_VideoFormat_1920x1080i_2997).GetVideoFrameRateDuration(), 1001u);
    EXPECT_EQ(VLK4VideoConfiguration(VLK4_VideoFormat_1920x1080p_2500).GetVideoFrameRateScale(), 25u);
    EXPECT_EQ(VLK4VideoConfiguration(VLK4_VideoFormat_1920x1080p_2500).GetVideoFrameRateDuration(), 1u);
    EXPECT_EQ(VLK4VideoConfiguration(VLK4_VideoFormat_4096x2160p_11988_VxSen10).GetVideoFrameRateScale(),
              120000u);
}

TEST(VLK4VideoConfigurationTest, CodingPredicates)
{
    VLK4VideoConfiguration record;
    // All five codings step through the same numbers together. 0 and 5 lie outside the named
    // values, so every predicate must be false there.
    for (uint32_t value = 0; value <= 5; ++value)
    {
        SCOPED_TRACE(value);
        record.SetVideoColorSpace(static_cast<VLK4VideoColorSpace>(value));
        record.SetVideoColorRange(static_cast<VLK4VideoColorRange>(value));
        record.SetVideoAspectRatio(static_cast<VLK4VideoAspectRatio>(value));
        record.SetVideoSampling(static_cast<VLK4VideoSampling>(value));
        record.SetVideoBitDepth(static_cast<VLK4VideoBitDepth>(value));
        // The general YUV test is the union of the two specific ones, so it holds for both 1 and
        // 2.
        EXPECT_EQ(record.IsColorSpaceYUV(), value == 1 || value == 2);
        EXPECT_EQ(record.IsColorSpaceYUV601(), value == 1);
        EXPECT_EQ(record.IsColorSpaceYUV709(), value == 2);
        EXPECT_EQ(record.IsColorSpaceRGB(), value == 3);
        EXPECT_EQ(record.IsColorSpaceXYZ(), value == 4);
        EXPECT_EQ(record.IsColorRangeSMPTE(), value == 1);
        EXPECT_EQ(record.IsColorRangeFull(), value == 2);
        EXPECT_EQ(record.IsAspect4x3(), value == 1);
        EXPECT_EQ(record.IsAspect16x9(), value == 2);
        EXPECT_EQ(record.IsSampling422(), value == 1);
        EXPECT_EQ(record.IsSampling4224(), value == 2);
        EXPECT_EQ(record.IsSampling444(), value == 3);
        EXPECT_EQ(record.IsSampling4444(), value == 4);
        EXPECT_EQ(record.IsDepth8Bit(), value == 1);
        EXPECT_EQ(record.IsDepth10Bit(), value == 2);
        EXPECT_EQ(record.IsDepth12Bit(), value == 3);
    }
}

TEST(VLK4VideoConfigurationTest, EqualityComparesEveryField)
{
    const VLK4VideoConfiguration base = FullySet();
    for (unsigned index = 0; index < 7; ++index)
    {
        VLK4VideoConfiguration changed = base;
        // Adding 1 to a single word, such as format 19 to 20 or channel 3 to 4, makes the records
        // differ in that field alone; an equality that skipped a field would fail at its index.
        changed.RestoreState(index, base.SaveState(index) + 1);
        EXPECT_FALSE(changed == base) << index;
        EXPECT_TRUE(changed != base) << index;
    }
    VLK4VideoConfiguration copy = base;
    EXPECT_TRUE(copy == base);
}
