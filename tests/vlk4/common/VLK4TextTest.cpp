/*
 * Checks the name tables held by one shared instance, and the static string replacement beside
 * them. GetInstance builds the instance on first use and hands out the same pointer until
 * ReleaseInstance drops it and clears mpThis. The maps are public and writable, so a change made
 * through one pointer is visible to later users until a release. The tests therefore start and end
 * without an instance.
 */
#include "vlk4/common/VLK4Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// One test adds a key and another overwrites a name in the shared maps. Releasing on both sides
// makes the next GetInstance start from fresh tables, whatever order the tests run in, and leaves
// nothing behind for other fixtures.
class VLK4TextTest : public ::testing::Test
{
protected:
    void SetUp() override { VLK4Text::ReleaseInstance(); }
    void TearDown() override { VLK4Text::ReleaseInstance(); }
};
} // namespace

TEST_F(VLK4TextTest, FormatNamesAsTheUtilitiesPrintThem)
{
    struct Row
    {
        uint32_t format;
        const char* name;
    };
    const Row rows[] = {
        {0, "Unknown"},
        {1, "486psf2398"},
        {4, "486i2997"},
        {7, "576psf2500"},
        {10, "720p2398"},
        {18, "1080i2500"},
        {35, "1080p6000"},
        {36, "2K1080i2500"},
        {54, "2K1556psf1498"},
        {59, "Quad2160psf2398"},
        {74, "4K2160psf2398"},
        {89, "Quad2160p2398SID"},
        {99, "Quad2160p2398Int"},
        {109, "Quad2178p2398CbFrm"},
        {127, "4K2178p2398CbFrm"},
        {145, "4K1080p2398"},
        {150, "4K2160p2398Dual"},
        {155, "2K1080p5994LVDS"},
        {157, "Quad2160p2398HDMI"},
        {167, "4K2160p2398VxSen"},
        {171, "4K2160p3000VxSen"},
        {174, "4K2160p5000VxSen"},
        {177, "4K2160p2400VxSen10"},
        {178, "4K2160p11988VxSen10"},
        {182, "Quad2160p2398VxDeb"},
        {201, "4K2160p6000VxDeb"},
        {212, "Quad2160p2398VxFrm"},
        {231, "4K2160p6000VxFrm"},
    };
    VLK4Text* text = VLK4Text::GetInstance();
    for (const Row& row : rows)
    {
        // Looking up by number ties each name to its enumerator's value, so a shifted enumeration
        // fails here. The lookup uses at() because a subscript would quietly add a missing key.
        EXPECT_EQ(text->mVideoFormatNames.at(static_cast<VLK4VideoFormat>(row.format)), row.name)
            << row.format;
    }
}

TEST_F(VLK4TextTest, FormatMapHoldsEveryValueWithTheUnnamedOnesEmpty)
{
    VLK4Text* text = VLK4Text::GetInstance();
    ASSERT_EQ(text->mVideoFormatNames.size(), 232u);
    EXPECT_EQ(text->mVideoFormatNames.rbegin()->first, 231u);
    for (uint32_t format = 0; format < 232; ++format)
    {
        // These twelve values, 172, 173 and 202 to 211, are present with an empty name. Code that
        // looks them up with at() gets an empty string instead of an exception.
        const bool unnamed = format == 172 || format == 173 || (format >= 202 && format <= 211);
        EXPECT_EQ(text->mVideoFormatNames.at(static_cast<VLK4VideoFormat>(format)).empty(), unnamed)
            << format;
    }
}

TEST_F(VLK4TextTest, StandardRateColourSpaceAndPixelFormatNames)
{
    VLK4Text* text = VLK4Text::GetInstance();
    // The array index is the enumerator's value. Values 0, 8 and 9 have entries but no name, so
    // they must keep their places or the later names would shift.
    const char* standards[] = {"",      "486i",  "486p", "576i", "576p",   "720p",
                               "1080i", "1080p", "",     "",     "2k1556i"};
    ASSERT_EQ(text->mVideoStandardNames.size(), 11u);
    for (uint32_t i = 0; i < 11; ++i)
    {
        EXPECT_EQ(text->mVideoStandardNames.at(static_cast<VLK4VideoStandard>(i)), standards[i]) << i;
    }
    const char* rates[] = {"",     "1498", "1500", "2398", "2400", "2500", "2997",
                           "3000", "4795", "4800", "5000", "5994", "6000"};
    ASSERT_EQ(text->mVideoRateNames.size(), 13u);
    for (uint32_t i = 0; i < 13; ++i)
    {
        EXPECT_EQ(text->mVideoRateNames.at(static_cast<VLK4VideoRate>(i)), rates[i]) << i;
    }
    const char* spaces[] = {"", "YUV601", "YUV709", "RGB", "XYZ"};
    ASSERT_EQ(text->mColorSpaceNames.size(), 5u);
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(text->mColorSpaceNames.at(static_cast<VLK4VideoColorSpace>(i)), spaces[i]) << i;
    }
    ASSERT_EQ(text->mPixelFormatNames.size(), 35u);
    EXPECT_EQ(text->mPixelFormatNames.at(VLK4_PixelFormat_Unknown), "");
    EXPECT_EQ(text->mPixelFormatNames.at(VLK4_PixelFormat_YCbCr10), "YCbCr10");
    EXPECT_EQ(text->mPixelFormatNames.at(VLK4_PixelFormat_RGB_DPX), "RGBDPX");
    // Underscores vanish from the printed names, so the 10 and the 4K run together as 104K.
    EXPECT_EQ(text->mPixelFormatNames.at(VLK4_PixelFormat_YCbCr10_4K_LQ), "YCbCr104KLQ");
    EXPECT_EQ(text->mPixelFormatNames.at(VLK4_PixelFormat_Bayer12_PACK_HS), "Bayer12PACKHS");
    EXPECT_EQ(text->mPixelFormatNames.at(VLK4_PixelFormat_Bayer12_PACK_BE), "Bayer12PACKBE");
}

TEST_F(VLK4TextTest, SubscriptOfAMissingKeyReadsEmptyAndAddsIt)
{
    VLK4Text* text = VLK4Text::GetInstance();
    // The last rate is 12, so 13 is the first free key. A std::map subscript inserts an empty
    // string for it, and the size grows from 13 to 14.
    EXPECT_EQ(text->mVideoRateNames[static_cast<VLK4VideoRate>(13)], "");
    EXPECT_EQ(text->mVideoRateNames.size(), 14u);
}

// The search resumes after the inserted text. Replacing "a" by "aa" in "aaa" therefore makes three
// replacements and ends with six letters, where rescanning the insertion would never finish.
// Matches do not overlap either: in "abab" the first "aba" becomes "c" and the remaining "b"
// stays. An empty needle leaves the text alone, although std::string finds it at any position.
TEST_F(VLK4TextTest, ReplaceNeverSearchesWhatItInserted)
{
    struct Row
    {
        const char* text;
        const char* needle;
        const char* replacement;
        const char* result;
    };
    const Row rows[] = {
        {"aaa", "a", "aa", "aaaaaa"},  {"aaa", "", "b", "aaa"},    {"a_b_c", "_", "", "abc"},
        {"abcabc", "bc", "x", "axax"}, {"abab", "aba", "c", "cb"}, {"", "a", "b", ""},
    };
    for (const Row& row : rows)
    {
        std::string text = row.text;
        VLK4Text::Replace(text, row.needle, row.replacement);
        EXPECT_EQ(text, row.result) << row.text << " / " << row.needle;
    }
}

TEST_F(VLK4TextTest, ReleaseWithoutInstanceAndRebuild)
{
    // SetUp has already released, so this call runs with no instance and must do nothing.
    VLK4Text::ReleaseInstance();
    EXPECT_EQ(VLK4Text::mpThis, nullptr);
    VLK4Text* first = VLK4Text::GetInstance();
    EXPECT_EQ(VLK4Text::mpThis, first);
    EXPECT_EQ(VLK4Text::GetInstance(), first);
    first->mVideoFormatNames[VLK4_VideoFormat_720x486psf_2398] = "changed";
    VLK4Text::ReleaseInstance();
    EXPECT_EQ(VLK4Text::mpThis, nullptr);
    VLK4Text* second = VLK4Text::GetInstance();
    ASSERT_NE(second, nullptr);
    // The restored name proves the rebuild. Comparing the two pointers would not, because the
    // allocator may hand out the same address again.
    EXPECT_EQ(second->mVideoFormatNames.at(VLK4_VideoFormat_720x486psf_2398), "486psf2398");
}
