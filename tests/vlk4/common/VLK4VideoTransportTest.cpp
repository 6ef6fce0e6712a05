/*
 * Exercises the records that describe how video is carried: a base record with standard, frame
 * rate and pixel clock, an SDI record that adds a map and a link, and an internal record that adds
 * its own clock. A record is filled from a format number, a configuration, explicit values or
 * saved state words, and line numbers and widths are then derived from its fields. The paths
 * differ in strictness: building from a format adjusts the SDI fields until they fit together, the
 * base setters check just their own range, and restoring or setting a map or link takes the value
 * as it is. The helpers turn the getters' output parameters into plain numbers, so expectations
 * can be written as short lists.
 */
#include "vlk4/common/VLK4VideoTransport.h"
#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// The caller chooses the number of words, which may exceed the record's own size, so tests can
// also see what lies past the end. Going through the base type reaches the words that a derived
// record adds.
std::vector<uint32_t> Save(const VLK4StateRegisterObject& record, unsigned words)
{
    std::vector<uint32_t> saved;
    for (unsigned i = 0; i < words; ++i)
    {
        saved.push_back(record.SaveState(i));
    }
    return saved;
}

// Word i goes back to index i, so a list from Save() can be passed in unchanged.
void Restore(VLK4StateRegisterObject& record, const std::vector<uint32_t>& words)
{
    for (size_t i = 0; i < words.size(); ++i)
    {
        record.RestoreState(static_cast<unsigned>(i), words[i]);
    }
}

VLK4VideoFormat F(uint32_t value)
{
    return static_cast<VLK4VideoFormat>(value);
}

// The order is standard, frame rate, pixel clock, so {6, 6, 3} is 1080i at 29.97 with the 74.25 /
// 1.001 MHz clock. The first three state words use the same order.
struct Fields
{
    uint32_t standard;
    uint32_t rate;
    uint32_t pixelRate;
};

// Reading the fields succeeds even on an empty record, where each is 0. A status other than 2 is
// therefore a failure whatever the record holds.
Fields Of(const VLK4VideoTransport& transport)
{
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
    EXPECT_EQ(transport.GetVideoStandard(standard), 2);
    EXPECT_EQ(transport.GetVideoFrameRate(rate), 2);
    EXPECT_EQ(transport.GetVideoPixelRate(pixelRate), 2);
    return {standard, rate, pixelRate};
}

void ExpectFields(const VLK4VideoTransport& transport, Fields expected)
{
    const Fields fields = Of(transport);
    EXPECT_EQ(fields.standard, expected.standard);
    EXPECT_EQ(fields.rate, expected.rate);
    EXPECT_EQ(fields.pixelRate, expected.pixelRate);
}

// The start value is 0, the same as an unset map, so it is the status check that catches a getter
// that refuses.
uint32_t MapOf(const VLK4SDITransport& transport)
{
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    EXPECT_EQ(transport.GetTransportMap(map), 2);
    return map;
}

uint32_t LinkOf(const VLK4SDITransport& transport)
{
    VLK4TransportLink link = VLK4_TransportLink_Unknown;
    EXPECT_EQ(transport.GetTransportLink(link), 2);
    return link;
}

} // namespace

TEST(VLK4VideoTransportTest, DefaultRecordIsEmptyAndHasNoWidth)
{
    const VLK4VideoTransport transport;
    ExpectFields(transport, {0, 0, 0});
    uint32_t width = 1234;
    // Width divides by the line count and frame rate, so an empty record is refused and the
    // caller's variable keeps its 1234. Height is a plain lookup: it succeeds and writes 0.
    EXPECT_EQ(transport.GetVideoWidth(width), -2);
    EXPECT_EQ(width, 1234u);
    uint32_t line = 99;
    EXPECT_EQ(transport.GetVideoHeight(line), 2);
    EXPECT_EQ(line, 0u);
    EXPECT_EQ(transport.GetVideoFrameRateScale(), 0u);
    EXPECT_EQ(transport.GetVideoPixelRateDuration(), 0u);
    EXPECT_FALSE(transport.IsProgressive());
    EXPECT_FALSE(transport.IsTopFieldFirst());
}

TEST(VLK4VideoTransportTest, FormatsGiveTheirTransport)
{
    // Format 0 stands for 1920x1080i 29.97.
    EXPECT_TRUE(VLK4VideoTransport(F(0)) == VLK4VideoTransport(F(19)));
    ExpectFields(VLK4VideoTransport(F(19)), {6, 6, 3});
    // Standard 7 at rate 12 with clock 6 is 1080p 60 at 148.5 MHz.
    ExpectFields(VLK4VideoTransport(F(35)), {7, 12, 6});
    ExpectFields(VLK4VideoTransport(F(4)), {1, 6, 1});
    // A format the table does not hold clears the record.
    VLK4VideoTransport transport(F(19));
    // The status is 2 although the format is unknown, so success does not show that a format was
    // found. The old fields must not survive.
    EXPECT_EQ(transport.SetDefaultFormat(F(232)), 2);
    ExpectFields(transport, {0, 0, 0});

    uint32_t width = 0;
    EXPECT_EQ(VLK4VideoTransport(F(20)).GetVideoWidth(width), 2);
    EXPECT_EQ(width, 2200u);
    // Format 18 is 1080i 25: 74250000 / (25 x 1125) = 2640.
    EXPECT_EQ(VLK4VideoTransport(F(18)).GetVideoWidth(width), 2);
    EXPECT_EQ(width, 2640u);
    EXPECT_EQ(VLK4VideoTransport(F(4)).GetVideoWidth(width), 2);
    EXPECT_EQ(width, 858u);
    EXPECT_EQ(VLK4VideoTransport(F(8)).GetVideoWidth(width), 2);
    EXPECT_EQ(width, 864u);
}

TEST(VLK4VideoTransportTest, ConfigurationConstructors)
{
    const VLK4VideoConfiguration configuration(F(28));
    EXPECT_TRUE(VLK4VideoTransport(&configuration) == VLK4VideoTransport(F(28)));
    EXPECT_TRUE(VLK4VideoTransport(configuration) == VLK4VideoTransport(F(28)));
    // The cast selects the pointer constructor. A null configuration gives an empty record, unlike
    // a configuration without a format.
    EXPECT_TRUE(VLK4VideoTransport(static_cast<const VLK4VideoConfiguration*>(nullptr)) ==
                VLK4VideoTransport());
    // A configuration without a format still answers its format, 0, which stands for 1080i 29.97.
    const VLK4VideoConfiguration empty;
    EXPECT_TRUE(VLK4VideoTransport(&empty) == VLK4VideoTransport(F(19)));

    const VLK4SDITransport sdi(&configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    EXPECT_TRUE(sdi == VLK4SDITransport(F(28), VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown));
    // Automatic map and unknown link do not stay as given: this format settles on single link, map
    // 1, and link 1.
    EXPECT_EQ(MapOf(sdi), 1u);
    EXPECT_EQ(LinkOf(sdi), 1u);
    // Without a configuration the map and link passed in are dropped as well, so the record is
    // wholly empty.
    const VLK4SDITransport none(nullptr, VLK4_TransportMap_DualLink_1, VLK4_TransportLink_2);
    EXPECT_EQ(MapOf(none), 0u);
    EXPECT_EQ(LinkOf(none), 0u);

    // The internal record's own clock follows the configuration's format too.
    const VLK4InternalTransport internal(&configuration);
    EXPECT_TRUE(internal == VLK4InternalTransport(F(28)));
    VLK4PixelRate clock = VLK4_PixelRate_Unknown;
    EXPECT_EQ(internal.GetInternalPixelRate(clock), 2);
    EXPECT_EQ(clock, VLK4_PixelRate_148_5);
}

TEST(VLK4VideoTransportTest, SettersRefuseValuesPastTheirEnumerations)
{
    VLK4VideoTransport transport(F(35));
    // 31, 18 and 9 are each one past the last accepted value. A refused setter leaves its field
    // alone, so the 1080p 60 fields are still there afterwards.
    EXPECT_EQ(transport.SetVideoStandard(static_cast<VLK4VideoStandard>(31)), -2);
    EXPECT_EQ(transport.SetVideoFrameRate(static_cast<VLK4VideoRate>(18)), -2);
    EXPECT_EQ(transport.SetVideoPixelRate(static_cast<VLK4PixelRate>(9)), -2);
    ExpectFields(transport, {7, 12, 6});

    // The last value of each enumeration is accepted, and the setters do not ask whether the three
    // belong together.
    EXPECT_EQ(transport.SetVideoStandard(static_cast<VLK4VideoStandard>(30)), 2);
    EXPECT_EQ(transport.SetVideoFrameRate(static_cast<VLK4VideoRate>(17)), 2);
    EXPECT_EQ(transport.SetVideoPixelRate(static_cast<VLK4PixelRate>(8)), 2);
    ExpectFields(transport, {30, 17, 8});
    // Unknown is a valid value to store, which is how a single field is cleared.
    EXPECT_EQ(transport.SetVideoStandard(VLK4_VideoStandard_Unknown), 2);
    EXPECT_EQ(transport.SetVideoFrameRate(VLK4_VideoRate_Unknown), 2);
    EXPECT_EQ(transport.SetVideoPixelRate(VLK4_PixelRate_Unknown), 2);
    ExpectFields(transport, {0, 0, 0});
    EXPECT_EQ(transport.SetVideoStandard(static_cast<VLK4VideoStandard>(31)), -2);
    ExpectFields(transport, {0, 0, 0});

    VLK4InternalTransport internal(F(28));
    EXPECT_EQ(internal.SetInternalPixelRate(static_cast<VLK4PixelRate>(9)), -2);
    VLK4PixelRate clock = VLK4_PixelRate_Unknown;
    internal.GetInternalPixelRate(clock);
    EXPECT_EQ(clock, VLK4_PixelRate_148_5);
    // Clearing the internal clock is allowed, but the width then has nothing to divide, so it is
    // refused and 77 stays.
    EXPECT_EQ(internal.SetInternalPixelRate(VLK4_PixelRate_Unknown), 2);
    uint32_t width = 77;
    EXPECT_EQ(internal.GetInternalWidth(width), -2);
    EXPECT_EQ(width, 77u);
}

TEST(VLK4VideoTransportTest, ModuloArithmetic)
{
    struct Case
    {
        int value;
        unsigned total;
        int lines;
        int position;
    };
    const Case cases[] = {
        {0, 525, 525, 0}, {526, 525, 1, 1},    {-1, 525, 524, 524},   {5, 0, 1, 0},      {525, 525, 525, 0},
        {1, 525, 1, 1},   {-525, 525, 525, 0}, {-526, 525, 524, 524}, {1051, 525, 1, 1}, {-1, 10, 9, 9},
        {-10, 10, 10, 0}, {-11, 10, 9, 9},     {7, 0, 1, 0},          {7, 10, 7, 7},     {20, 10, 10, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VLK4VideoTransport::ModuloLines(c.value, c.total), c.lines) << c.value << " " << c.total;
        EXPECT_EQ(VLK4VideoTransport::ModuloPos(c.value, c.total), c.position) << c.value << " " << c.total;
    }
}

TEST(VLK4VideoTransportTest, LinesOfTheStandard)
{
    const VLK4VideoTransport transport(F(19));
    uint32_t value = 0;
    struct Getter
    {
        // The getters share one signature, so a table of member pointers can drive them all
        // through one loop.
        EKVStatus (VLK4VideoTransport::*get)(uint32_t&) const;
        uint32_t expected;
    };
    const Getter getters[] = {
        {&VLK4VideoTransport::GetActiveWidth, 1920},
        {&VLK4VideoTransport::GetVideoHeight, 1125},
        {&VLK4VideoTransport::GetActiveHeight, 1080},
        {&VLK4VideoTransport::GetField1ActiveLineStart, 21},
        {&VLK4VideoTransport::GetField1ActiveLineEnd, 560},
        {&VLK4VideoTransport::GetField2ActiveLineStart, 584},
        {&VLK4VideoTransport::GetField2ActiveLineEnd, 1123},
        {&VLK4VideoTransport::GetFIDTransitionLineHigh, 564},
        {&VLK4VideoTransport::GetFIDTransitionLineLow, 1},
        {&VLK4VideoTransport::GetField1PayloadIDLine, 10},
        {&VLK4VideoTransport::GetField2PayloadIDLine, 572},
        {&VLK4VideoTransport::GetAlignmentLine, 1},
        {&VLK4VideoTransport::GetField1SwitchingLine, 7},
        {&VLK4VideoTransport::GetField2SwitchingLine, 569},
    };
    for (const Getter& getter : getters)
    {
        // Reset before each call, so a getter that writes nothing cannot pass on the previous
        // getter's result.
        value = 0xFFFF;
        EXPECT_EQ((transport.*getter.get)(value), 2);
        EXPECT_EQ(value, getter.expected);
    }
    VLK4VideoScan scan = VLK4_VideoScan_Unknown;
    EXPECT_EQ(transport.GetVideoScan(scan), 2);
    EXPECT_EQ(scan, VLK4_VideoScan_Interlaced_UpperFirst);
    // The rate is kept as a fraction, 30000 / 1001, so 29.97 stays exact.
    EXPECT_EQ(transport.GetVideoFrameRateScale(), 30000u);
    EXPECT_EQ(transport.GetVideoFrameRateDuration(), 1001u);
    EXPECT_TRUE(transport.IsTopFieldFirst());
    EXPECT_FALSE(transport.IsBottomFieldFirst());
    EXPECT_FALSE(transport.IsProgressive());
    EXPECT_TRUE(VLK4VideoTransport(F(4)).IsBottomFieldFirst());
    EXPECT_TRUE(VLK4VideoTransport(F(35)).IsProgressive());
}

TEST(VLK4VideoTransportTest, BlankLinesWrapAroundTheFrame)
{
    // Blanking before field 1 starts after the last active line of the frame, which is field 2's
    // end when interlaced and field 1's when progressive. Standard 6 gives 1123 + 1 = 1124 up to
    // 21 - 1 = 20, and between the fields 560 + 1 = 561 up to 584 - 1 = 583. Progressive standards
    // answer 0 for field 2.
    struct Case
    {
        uint32_t standard;
        uint32_t field1Start;
        uint32_t field1End;
        uint32_t field2Start;
        uint32_t field2End;
    };
    const Case cases[] = {
        {6, 1124, 20, 561, 583}, {1, 1, 19, 264, 282}, // 525 + 1 wraps to line 1
        {7, 1122, 41, 0, 0},     {3, 624, 22, 311, 335}, {5, 746, 25, 0, 0},
        {13, 1, 1124, 0, 0}, // no active lines: line 0 + 1, and 0 - 1 wrapping to the line before the last
        {0, 1, 1, 1, 1},     // no lines at all
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.standard);
        // Rate and clock are the same for each case because the expected lines vary with the
        // standard alone.
        const VLK4VideoTransport transport(static_cast<VLK4VideoStandard>(c.standard), VLK4_VideoRate_2500,
                                           VLK4_PixelRate_74_25);
        uint32_t line = 0xFFFF;
        EXPECT_EQ(transport.GetField1BlankLineStart(line), 2);
        EXPECT_EQ(line, c.field1Start);
        EXPECT_EQ(transport.GetField1BlankLineEnd(line), 2);
        EXPECT_EQ(line, c.field1End);
        EXPECT_EQ(transport.GetField2BlankLineStart(line), 2);
        EXPECT_EQ(line, c.field2Start);
        EXPECT_EQ(transport.GetField2BlankLineEnd(line), 2);
        EXPECT_EQ(line, c.field2End);
    }
    EXPECT_EQ(VLK4VideoTransport(F(19)).OffsetLine(1125, 3), 3u);
    EXPECT_EQ(VLK4VideoTransport(F(19)).OffsetLine(2, -5), 1122u);
    EXPECT_EQ(VLK4VideoTransport().OffsetLine(2, -5), 1u);
}

TEST(VLK4VideoTransportTest, PixelRateClasses)
{
    struct Case
    {
        uint32_t pixelRate;
        bool sd;
        bool hd;
        bool g3;
    };
    // The clock numbers pair up as 1 and 2 for SD, 3 and 4 for HD, and 5 and 6 for 3G. 0, 7 and 8
    // belong to no class, so three false answers are possible.
    const Case cases[] = {{0, false, false, false}, {1, true, false, false},  {2, true, false, false},
                          {3, false, true, false},  {4, false, true, false},  {5, false, false, true},
                          {6, false, false, true},  {7, false, false, false}, {8, false, false, false}};
    for (const Case& c : cases)
    {
        // The standard stays 1080i even with an SD clock, which shows that the class comes from
        // the clock.
        const VLK4VideoTransport transport(VLK4_VideoStandard_1080i, VLK4_VideoRate_2500,
                                           static_cast<VLK4PixelRate>(c.pixelRate));
        EXPECT_EQ(transport.IsVideoPixelRateSD(), c.sd) << c.pixelRate;
        EXPECT_EQ(transport.IsVideoPixelRateHD(), c.hd) << c.pixelRate;
        EXPECT_EQ(transport.IsVideoPixelRate3G(), c.g3) << c.pixelRate;
    }
}

TEST(VLK4VideoTransportTest, StateWordsRoundTrip)
{
    const VLK4VideoTransport transport(VLK4_VideoStandard_720p, VLK4_VideoRate_5994,
                                       VLK4_PixelRate_74_25_1001);
    EXPECT_EQ(transport.GetStateSize(), 8);
    // Ten words are read from a record of eight, so the zeros also cover two indexes past its end.
    const std::vector<uint32_t> words = Save(transport, 10);
    EXPECT_EQ(words, (std::vector<uint32_t>{5, 11, 3, 0, 0, 0, 0, 0, 0, 0}));
    VLK4VideoTransport restored;
    // Words without a field are ignored on restore.
    Restore(restored, {5, 11, 3, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_TRUE(restored == transport);
    EXPECT_EQ(Save(restored, 8), Save(transport, 8));

    const VLK4SDITransport sdi(VLK4_VideoStandard_1080i, VLK4_VideoRate_2997, VLK4_PixelRate_74_25_1001,
                               VLK4_TransportMap_3GB_2, VLK4_TransportLink_2);
    EXPECT_EQ(sdi.GetStateSize(), 12);
    // The first eight words belong to the base record, and the map and link follow as words 8 and
    // 9. The unused words between have to stay, or saved SDI state would no longer line up.
    EXPECT_EQ(Save(sdi, 13), (std::vector<uint32_t>{6, 6, 3, 0, 0, 0, 0, 0, 11, 2, 0, 0, 0}));
    VLK4SDITransport sdiRestored;
    // The 7s sit in words without a field and must not disturb the result.
    Restore(sdiRestored, {6, 6, 3, 7, 7, 7, 7, 7, 11, 2, 7, 7, 7});
    EXPECT_TRUE(sdiRestored == sdi);

    VLK4InternalTransport internal(F(29));
    EXPECT_EQ(internal.GetStateSize(), 12);
    // Word 8 is the internal clock here but the map in an SDI record, so state has to go back into
    // the kind of record it came from.
    EXPECT_EQ(Save(internal, 13), (std::vector<uint32_t>{7, 6, 3, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0}));
    VLK4InternalTransport internalRestored;
    Restore(internalRestored, {7, 6, 3, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1});
    EXPECT_TRUE(internalRestored == internal);
}

TEST(VLK4VideoTransportTest, RestoreTakesTheLinkAsItIs)
{
    VLK4SDITransport sdi;
    // A link of 0 beside dual link map 2 would become link 1 when built from a format. Restoring
    // keeps it, so a saved record comes back exactly.
    Restore(sdi, {6, 5, 4, 0, 0, 0, 0, 0, 2, 0});
    EXPECT_EQ(MapOf(sdi), 2u);
    EXPECT_EQ(LinkOf(sdi), 0u);
    ExpectFields(sdi, {6, 5, 4});
}

TEST(VLK4VideoTransportTest, SdiDefaultFormatFitsTheMap)
{
    // format, map and link are what the constructor is given; the rest is what the record holds
    // after they have been fitted together.
    struct Case
    {
        uint32_t format;
        uint32_t map;
        uint32_t link;
        Fields fields;
        uint32_t storedMap;
        uint32_t storedLink;
    };
    // In the first row, 1080p 60 is {7, 12, 6}. Dual link carries it as an interlaced field pair,
    // so standard 7 becomes 6, rate 12 becomes 7 and clock 6 becomes 4. These are the steps that
    // Standard3Gb, FrameRate3Gb and PixelRate3Gb make. Level A keeps the standard and rate and,
    // where needed, raises the clock, as 4 to 6 for 1080i 25. A link of 0 is stored as 1, while a
    // given link is kept.
    const Case cases[] = {
        {35, 2, 1, {6, 7, 4}, 2, 1},   // 1080p 60 on dual link: the 1080i 30 field pair
        {35, 11, 2, {6, 7, 4}, 11, 2}, // the same on level B
        {35, 1, 0, {7, 12, 6}, 6, 1},  // a 3G format cannot take a single link: level A
        {35, 0, 2, {7, 12, 6}, 6, 2},  // automatic: level A by the clock
        {35, 7, 1, {7, 12, 6}, 7, 1},  // already at the 3G clock
        {18, 7, 1, {6, 5, 6}, 7, 1},   // 1080i 25 on level A: the HD clock raised to 3G
        {18, 2, 1, {6, 5, 4}, 1, 1},   // 1080i 25 has no field pair: automatic, then single link
        {18, 0, 0, {6, 5, 4}, 1, 1},   {52, 2, 1, {8, 6, 3}, 2, 1}, // 2048x1080p 59.94: the 2048 field pair
        {4, 0, 0, {1, 6, 1}, 1, 1},                                 // SD: single link
        {0, 3, 2, {6, 6, 3}, 3, 2}, // format 0 is 1080i 29.97; dual link map 3 is kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " map " << c.map);
        const VLK4SDITransport transport(F(c.format), static_cast<VLK4TransportMap>(c.map),
                                         static_cast<VLK4TransportLink>(c.link));
        ExpectFields(transport, c.fields);
        EXPECT_EQ(MapOf(transport), c.storedMap);
        EXPECT_EQ(LinkOf(transport), c.storedLink);
    }
}

TEST(VLK4VideoTransportTest, SdiMapsAndLinks)
{
    struct Case
    {
        uint32_t map;
        EKVStatus status;
        uint32_t links;
        bool single;
        bool dual;
        bool a;
        bool b;
    };
    // The maps fall into ranges: 1 is single link, 2 to 5 dual link, 6 to 9 level A and 10 to 14
    // level B. The rows test the edges of these ranges, and 0 and 15 on either side belong to
    // none.
    const Case cases[] = {
        {0, -2, 0, false, false, false, false}, {1, 2, 1, true, false, false, false},
        {2, 2, 2, false, true, false, false},   {5, 2, 2, false, true, false, false},
        {6, 2, 1, false, false, true, false},   {9, 2, 1, false, false, true, false},
        {10, 2, 2, false, false, false, true},  {11, 2, 2, false, false, false, true},
        {14, 2, 2, false, false, false, true},  {15, -2, 0, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.map);
        VLK4SDITransport transport(VLK4_VideoStandard_1080i, VLK4_VideoRate_2500, VLK4_PixelRate_74_25,
                                   static_cast<VLK4TransportMap>(c.map), VLK4_TransportLink_1);
        // Unlike the width getter, this one writes its output even when it refuses: 99 has to
        // become 0.
        uint32_t links = 99;
        EXPECT_EQ(transport.GetNumberOfTransportLinks(links), c.status);
        EXPECT_EQ(links, c.links);
        // Single link is true for map 1 alone. Level A also uses one link, so a link count of 1
        // does not imply it.
        EXPECT_EQ(transport.IsTransportSingleLink(), c.single);
        EXPECT_EQ(transport.IsTransportDualLink(), c.dual);
        EXPECT_EQ(transport.IsTransport3Ga(), c.a);
        EXPECT_EQ(transport.IsTransport3Gb(), c.b);
        EXPECT_EQ(transport.IsTransport3G(), c.a || c.b);
        // With an HD clock, HD is simply the absence of 3G, so the unfitted maps 0 and 15 count as
        // HD too.
        EXPECT_EQ(transport.IsTransportHD(), !(c.a || c.b));
        EXPECT_FALSE(transport.IsTransportSD());
    }
    const VLK4SDITransport sd(VLK4_VideoStandard_486i, VLK4_VideoRate_2997, VLK4_PixelRate_13_5,
                              VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    EXPECT_TRUE(sd.IsTransportSD());
    EXPECT_FALSE(sd.IsTransportHD());
}

TEST(VLK4VideoTransportTest, SdiSettersAndComparisons)
{
    VLK4SDITransport first(F(35), VLK4_TransportMap_DualLink_1, VLK4_TransportLink_1);
    VLK4SDITransport second(F(35), VLK4_TransportMap_DualLink_1, VLK4_TransportLink_2);
    // isSameTransport leaves the link out of the comparison, while the equality operator includes
    // it. Two records that differ just by link 1 and link 2 are the same transport but not equal.
    EXPECT_TRUE(first.isSameTransport(second));
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first != second);
    EXPECT_EQ(second.SetTransportLink(VLK4_TransportLink_1), 2);
    EXPECT_TRUE(first == second);
    // Stored without a check.
    EXPECT_EQ(second.SetTransportMap(static_cast<VLK4TransportMap>(40)), 2);
    EXPECT_EQ(MapOf(second), 40u);
    // The map does count for isSameTransport, so 1080p 60 on two different maps is not the same
    // transport.
    EXPECT_FALSE(first.isSameTransport(second));
    EXPECT_EQ(second.SetTransportLink(static_cast<VLK4TransportLink>(9)), 2);
    EXPECT_EQ(LinkOf(second), 9u);
    // The base record compares only standard, rate and clock.
    EXPECT_TRUE(static_cast<const VLK4VideoTransport&>(first) ==
                static_cast<const VLK4VideoTransport&>(second));
}

TEST(VLK4VideoTransportTest, LevelConversions)
{
    // The conversions depend on their argument alone, so an empty record serves for them.
    const VLK4SDITransport t;
    for (uint32_t value = 0; value <= 31; ++value)
    {
        // 1080p becomes 1080i and its 2048-wide form likewise. Other standards have no field pair
        // and give 0, which is also the answer for 31, one past the end.
        const uint32_t standard = value == 7 ? 6 : (value == 9 ? 8 : 0);
        EXPECT_EQ(t.Standard3Gb(static_cast<VLK4VideoStandard>(value)), standard) << value;
    }
    for (uint32_t value = 0; value <= 18; ++value)
    {
        // Rates 8 to 12 are halved by moving five places down, so 12, which is 60, becomes 7,
        // which is 30. Rates outside that span give 0.
        const uint32_t rate = value >= 8 && value <= 12 ? value - 5 : 0;
        EXPECT_EQ(t.FrameRate3Gb(static_cast<VLK4VideoRate>(value)), rate) << value;
    }
    for (uint32_t value = 0; value <= 9; ++value)
    {
        const uint32_t b = value == 5 ? 3 : (value == 6 ? 4 : 0);
        // This is the inverse of the level B conversion. A clock already at 3G gives 0 and not
        // itself, so it must not be converted again; that is why format 35 on map 7 keeps clock 6.
        const uint32_t a = value == 3 ? 5 : (value == 4 ? 6 : 0);
        EXPECT_EQ(t.PixelRate3Gb(static_cast<VLK4PixelRate>(value)), b) << value;
        EXPECT_EQ(t.PixelRate3Ga(static_cast<VLK4PixelRate>(value)), a) << value;
    }
}

TEST(VLK4VideoTransportTest, InternalClockFollowsTheFormat)
{
    // The internal clock stays at the 148.5 MHz level even for SD and HD formats, and rates with
    // 1.001 in them take its 1.001 variant. That factor then cancels in the width: 148500000 / (30
    // x 1125) = 4400.
    struct Case
    {
        uint32_t format;
        uint32_t clock;
        uint32_t width;
    };
    const Case cases[] = {
        {28, 6, 5280}, // 148500000 / (25 x 1125)
        {29, 5, 4400}, // 148500000 / 1.001 / (30 / 1.001 x 1125)
        {35, 6, 2200}, // 148500000 / (60 x 1125)
        {4, 5, 9428},  // 148500000 / 1.001 / (30 / 1.001 x 525), truncated
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const VLK4InternalTransport transport(F(c.format));
        VLK4PixelRate clock = VLK4_PixelRate_Unknown;
        EXPECT_EQ(transport.GetInternalPixelRate(clock), 2);
        EXPECT_EQ(clock, c.clock);
        uint32_t width = 0;
        EXPECT_EQ(transport.GetInternalWidth(width), 2);
        EXPECT_EQ(width, c.width);
    }
    const VLK4InternalTransport ntsc(F(29));
    // The clock is a fraction too, 148500000000 / 1001, or about 148.35 MHz. The scale does not
    // fit in 32 bits, so the comparison is made in 64.
    EXPECT_EQ(ntsc.GetInternalPixelRateScale(), 148500000000ull);
    EXPECT_EQ(ntsc.GetInternalPixelRateDuration(), 1001ull);
}

TEST(VLK4VideoTransportTest, InternalFromFormatAndSdiTransport)
{
    // The clock follows the format (29.97), the rest the SDI transport.
    const VLK4SDITransport sdi(F(35), VLK4_TransportMap_DualLink_1, VLK4_TransportLink_1);
    const VLK4InternalTransport transport(F(29), &sdi);
    // Rate 7 is the 30 of the field pair and not the 29.97 of format 29, so the two sources are
    // not reconciled with each other.
    ExpectFields(transport, {6, 7, 4});
    VLK4PixelRate clock = VLK4_PixelRate_Unknown;
    transport.GetInternalPixelRate(clock);
    EXPECT_EQ(clock, VLK4_PixelRate_148_5_1001);
    // Without an SDI record the base fields fall back to the format as well.
    EXPECT_TRUE(VLK4InternalTransport(F(29), nullptr) == VLK4InternalTransport(F(29)));

    // The two records differ just in the internal clock, so equality has to look past the base
    // fields.
    EXPECT_FALSE(VLK4InternalTransport(VLK4_VideoStandard_1080p, VLK4_VideoRate_2500, VLK4_PixelRate_74_25,
                                       VLK4_PixelRate_148_5) ==
                 VLK4InternalTransport(VLK4_VideoStandard_1080p, VLK4_VideoRate_2500, VLK4_PixelRate_74_25,
                                       VLK4_PixelRate_148_5_1001));
}
