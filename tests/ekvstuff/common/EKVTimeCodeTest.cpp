/*
 * Checks the conversions of a frame counter to and from labels, text, BCD bytes and RP188 words,
 * plus its arithmetic. A small independent generator, Advance, counts labels one frame at a time,
 * and a parameterised test walks a whole day comparing the class with it. The remaining tests pin
 * single values worked out by hand, mostly at the points where drop-frame numbering skips labels
 * or where a format runs out of room. Query and Text wrap the calls with output parameters so that
 * results can be compared directly.
 */
#include "ekvstuff/common/EKVTimeCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace
{
// The defaults make Label{} midnight, which the tests use both as the generator's start and as the
// expected result of a wrapped or refused conversion.
struct Label
{
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    uint32_t frames = 0;

    bool operator==(const Label& other) const
    {
        return hours == other.hours && minutes == other.minutes && seconds == other.seconds &&
               frames == other.frames;
    }
};

// The next drop-frame label, counted the way a timecode generator does: frames run to fps - 1, and a
// new minute whose number is not a multiple of ten starts at frame `drop`.
void Advance(Label& label, uint32_t fps, uint32_t drop)
{
    if (++label.frames < fps)
    {
        return;
    }
    label.frames = 0;
    if (++label.seconds < 60)
    {
        return;
    }
    label.seconds = 0;
    if (++label.minutes == 60)
    {
        label.minutes = 0;
        label.hours = (label.hours + 1) % 24;
    }
    // Reached only when the seconds roll over, so labels are skipped once per minute at most. With
    // fps 30 and drop 2, 00:00:59;29 is followed by 00:01:00;02, while 00:09:59;29 is followed by
    // 00:10:00;00. An hour change sets the minutes to 0, which skips nothing.
    if (label.minutes % 10 != 0)
    {
        label.frames = drop;
    }
}

Label Query(const EKVTimeCode& timeCode, const EKVTimeBase& timeBase, bool dropFrame)
{
    Label label;
    timeCode.QueryHmsf(label.hours, label.minutes, label.seconds, label.frames, timeBase, dropFrame);
    return label;
}

std::string Text(uint32_t count, const EKVTimeBase& timeBase, bool dropFrame)
{
    char text[EKVTimeCode::QueryStringSize()];
    EKVTimeCode(count).QueryString(text, timeBase, dropFrame);
    return text;
}

// One rate and what a day looks like at it. Ten minutes hold 600 * fps - 9 * drop frames and a day
// has 144 such blocks: for fps 30 and drop 2 that is 17982 * 144 = 2589408.
struct DayCase
{
    int64_t scale;
    int64_t duration;
    uint32_t fps;
    uint32_t drop;
    uint32_t framesPerDay;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DayCase; failures then show the rate instead of raw bytes.
void PrintTo(const DayCase& day, std::ostream* out)
{
    *out << day.scale << "/" << day.duration;
}

class EKVTimeCodeDropFrameDay : public ::testing::TestWithParam<DayCase>
{
};
} // namespace

// Every count of a day maps to the label a drop-frame generator shows for it, the label maps back to
// the count, the text form does the same, and the day wraps to 00:00:00;00.
TEST_P(EKVTimeCodeDropFrameDay, EveryFrameOfADayRoundTrips)
{
    const DayCase& day = GetParam();
    const EKVTimeBase timeBase(day.scale, day.duration);
    // Starts at midnight to match count 0 and moves on once at the end of each pass, so it is the
    // label due for the current count.
    Label expected;
    int mismatches = 0;
    // The limit keeps a broken conversion from reporting millions of failures. One count can add
    // up to three mismatches, so the total may end slightly above five.
    for (uint32_t count = 0; count < day.framesPerDay && mismatches < 5; ++count)
    {
        const EKVTimeCode timeCode(count);
        const Label label = Query(timeCode, timeBase, true);
        if (!(label == expected))
        {
            ADD_FAILURE() << "count " << count << " gives " << label.hours << ":" << label.minutes << ":"
                          << label.seconds << ";" << label.frames << ", expected " << expected.hours << ":"
                          << expected.minutes << ":" << expected.seconds << ";" << expected.frames;
            ++mismatches;
        }
        EKVTimeCode back;
        back.SetHmsf(label.hours, label.minutes, label.seconds, label.frames, timeBase, true);
        if (back.QueryFrame() != count)
        {
            ADD_FAILURE() << "count " << count << " comes back as " << back.QueryFrame();
            ++mismatches;
        }
        // 7 shares no factor with 30 or 60, so the sampled counts still reach each frame number.
        if (count % 7 == 0)
        {
            char text[EKVTimeCode::QueryStringSize()];
            timeCode.QueryString(text, timeBase, true);
            // No drop-frame flag is passed here: the parser has to take it from the separator that
            // QueryString wrote.
            const EKVTimeCode parsed(text, timeBase);
            if (parsed.QueryFrame() != count)
            {
                ADD_FAILURE() << "text " << text << " of count " << count << " parses as "
                              << parsed.QueryFrame();
                ++mismatches;
            }
        }
        Advance(expected, day.fps, day.drop);
    }
    // Ties framesPerDay in the table to the generator: a wrong day length would leave the label
    // short of midnight or past it. Stopping early on mismatches normally fails here too.
    EXPECT_EQ(expected, Label{}) << "the generator did not come round to midnight";
    EXPECT_EQ(Query(EKVTimeCode(day.framesPerDay), timeBase, true), Label{});
    EXPECT_EQ(Query(EKVTimeCode(day.framesPerDay + 1), timeBase, true),
              Query(EKVTimeCode(1), timeBase, true));
}

// The last argument names the instances. googletest accepts only letters, digits and underscores
// there, so the rates are written without a decimal point.
INSTANTIATE_TEST_SUITE_P(Rates, EKVTimeCodeDropFrameDay,
                         ::testing::Values(DayCase{30000, 1001, 30, 2, 2589408},
                                           DayCase{60000, 1001, 60, 4, 5178816}),
                         [](const ::testing::TestParamInfo<DayCase>& info)
                         { return info.param.fps == 30 ? std::string("At2997") : std::string("At5994"); });

TEST(EKVTimeCode, DropFrameLandmarks)
{
    // 1800 is 60 * 30, the first count after minute 0, and its label jumps over ;00 and ;01. Ten
    // minutes take 10 * 1800 - 9 * 2 = 17982 counts, and an hour six times that, 107892.
    const EKVTimeBase ntsc(30000, 1001);
    EXPECT_EQ(Text(1800, ntsc, true), "00:01:00;02");
    EXPECT_EQ(Text(1799, ntsc, true), "00:00:59;29");
    EXPECT_EQ(Text(17982, ntsc, true), "00:10:00;00");
    EXPECT_EQ(Text(107892, ntsc, true), "01:00:00;00");
    EXPECT_EQ(Text(2589408, ntsc, true), "00:00:00;00");
    EXPECT_EQ(Text(2589407, ntsc, true), "23:59:59;29");

    // Twice the rate skips twice the labels: 3600 shows as ;04, and ten minutes take 36000 - 9 * 4
    // = 35964 counts.
    const EKVTimeBase ntscHigh(60000, 1001);
    EXPECT_EQ(Text(3600, ntscHigh, true), "00:01:00;04");
    EXPECT_EQ(Text(35964, ntscHigh, true), "00:10:00;00");
}

TEST(EKVTimeCode, NonDropFrameFoldsIntoOneDay)
{
    // A day at 25 fps has 86400 * 25 = 2160000 counts, so that count shows midnight again. In the
    // third case 90000 is one hour, 25 * 61 is one minute and one second, and 3 frames remain.
    const EKVTimeBase pal(25000, 1000);
    EXPECT_EQ(Text(2160000, pal, false), "00:00:00:00");
    EXPECT_EQ(Text(2159999, pal, false), "23:59:59:24");
    EXPECT_EQ(Text(90000 + 25 * 61 + 3, pal, false), "01:01:01:03");
    EKVTimeCode timeCode;
    // 25 hours give 25 * 3600 * 25 = 2250000, more than a day. Folding happens when a label is
    // queried, not when the count is set.
    timeCode.SetHmsf(25, 0, 0, 0, pal, false);
    EXPECT_EQ(timeCode.QueryFrame(), 2250000u) << "fields are not wrapped at 24 hours";
}

TEST(EKVTimeCode, SkippedLabelsMeanTheMinutesFirstFrame)
{
    EKVTimeCode a;
    EKVTimeCode b;
    const EKVTimeBase ntsc(30000, 1001);
    // 00:01:00;00 does not exist in drop-frame counting. It resolves to the same count as
    // 00:01:00;02, the first label the minute does have, instead of landing two counts earlier in
    // the previous minute.
    a.SetHmsf(0, 1, 0, 0, ntsc, true);
    b.SetHmsf(0, 1, 0, 2, ntsc, true);
    EXPECT_EQ(a.QueryFrame(), 1800u);
    EXPECT_EQ(b.QueryFrame(), 1800u);

    const EKVTimeBase ntscHigh(60000, 1001);
    a.SetHmsf(0, 1, 0, 0, ntscHigh, true);
    b.SetHmsf(0, 1, 0, 4, ntscHigh, true);
    EXPECT_EQ(a.QueryFrame(), 3600u);
    EXPECT_EQ(b.QueryFrame(), 3600u);

    // Minutes that are multiples of ten keep their first frames.
    a.SetHmsf(0, 10, 0, 0, ntsc, true);
    EXPECT_EQ(a.QueryFrame(), 17982u);
}

TEST(EKVTimeCode, DropCountComesFromTheExactRate)
{
    struct Case
    {
        int64_t scale;
        int64_t duration;
        uint32_t expectedCountAtOneMinute; // SetHmsf(0, 1, 0, 0) with drop frame = 60 fps - drop + drop
        uint32_t drop;
    };
    // The expected drops agree with fps / 15 rounded to the nearest integer: 24 gives 1.6 and so
    // 2, 50 gives 3.33 and so 3, 60 gives 4.
    const Case cases[] = {
        {24000, 1001, 24 * 60, 2}, {25000, 1000, 25 * 60, 2}, {30000, 1000, 30 * 60, 2},
        {50000, 1000, 50 * 60, 3}, {60000, 1000, 60 * 60, 4},
    };
    for (const Case& c : cases)
    {
        const EKVTimeBase timeBase(c.scale, c.duration);
        EKVTimeCode timeCode;
        timeCode.SetHmsf(0, 1, 0, c.drop, timeBase, true);
        EXPECT_EQ(timeCode.QueryFrame(), c.expectedCountAtOneMinute) << c.scale;
        timeCode.SetHmsf(0, 1, 0, c.drop - 1, timeBase, true);
        EXPECT_EQ(timeCode.QueryFrame(), c.expectedCountAtOneMinute) << c.scale << ": a skipped label";
        // This call rules out a larger drop: if more labels were skipped, drop + 1 would still
        // fall on the minute's first frame and give the same count as before.
        timeCode.SetHmsf(0, 1, 0, c.drop + 1, timeBase, true);
        EXPECT_EQ(timeCode.QueryFrame(), c.expectedCountAtOneMinute + 1) << c.scale;
    }
}

TEST(EKVTimeCode, RatesBelowOneFrameAndZeroRates)
{
    // Half a frame per second. Queries give an all-zero label, while setting ten seconds gives 10,
    // as if the rate were one frame per second.
    const EKVTimeBase slow(1, 2);
    EXPECT_EQ(Query(EKVTimeCode(1234), slow, false), Label{});
    EKVTimeCode timeCode;
    timeCode.SetHmsf(0, 0, 10, 0, slow, false);
    EXPECT_EQ(timeCode.QueryFrame(), 10u) << "SetHmsf does not refuse a slow rate";

    // A zero scale and a zero duration must both end in zeros, not in a division by zero. On the
    // first pass timeCode still holds 10, so the result also shows that SetHmsf overwrites the old
    // count.
    for (const EKVTimeBase& zero : {EKVTimeBase(0, 1001), EKVTimeBase(30000, 0)})
    {
        timeCode.SetHmsf(1, 2, 3, 4, zero, false);
        EXPECT_EQ(timeCode.QueryFrame(), 0u);
        EXPECT_EQ(Query(EKVTimeCode(99), zero, true), Label{});
        EXPECT_EQ(Text(99, zero, false), "00:00:00:00");
    }
}

TEST(EKVTimeCode, TextParsing)
{
    const EKVTimeBase pal(25000, 1000);
    const EKVTimeBase ntsc(30000, 1001);
    struct Case
    {
        const char* text;
        const EKVTimeBase* timeBase;
        uint32_t expected;
    };
    // Fields are assigned from the right, an empty one is 0 and a fifth is ignored: "12::34" is 12
    // minutes, no seconds and 34 frames, with 34 kept although the rate is 25. Both ';' and '.'
    // before the frames select drop frame. The "\xff" literal is split because a hex escape would
    // otherwise swallow the digits after it.
    const Case cases[] = {
        {"01:00:00:00", &pal, 90000},
        {"12::34", &pal, 12 * 60 * 25 + 34},
        {"xx 01:02:03:04", &pal, 3723 * 25 + 4},
        {"99:01:02:03:04", &pal, 3723 * 25 + 4},
        {"7", &pal, 7},
        {"", &pal, 0},
        {"01:00:00;00", &ntsc, 107892},
        {"01:00:00.00", &ntsc, 107892},
        {"01:00:00:00", &ntsc, 108000},
        {"\xff"
         "01:00:00:00",
         &pal, 90000},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EKVTimeCode(c.text, *c.timeBase).QueryFrame(), c.expected) << c.text;
    }
    // Without a flag the separator decides. An explicit flag wins over it in both directions: ':'
    // with true gives 17982, and ';' with false gives 10 * 60 * 30 = 18000.
    EXPECT_EQ(EKVTimeCode(L"00:10:00;00", ntsc).QueryFrame(), 17982u);
    EXPECT_EQ(EKVTimeCode(L"00:10:00:00", ntsc, true).QueryFrame(), 17982u);
    EXPECT_EQ(EKVTimeCode("00:10:00;00", ntsc, false).QueryFrame(), 18000u);
    // A character outside the Latin range acts as a separator here. The low byte of U+4E00 is
    // zero, so narrowing it to a char would end the text early and lose the 05.
    EXPECT_EQ(EKVTimeCode(L"01:00:00\u4e00"
                          L"05",
                          pal)
                  .QueryFrame(),
              90005u);
    // The cast picks the char overload; a bare nullptr would fit the wide one equally well.
    EXPECT_EQ(EKVTimeCode(static_cast<const char*>(nullptr), pal).QueryFrame(), 0u);

    // Only the first 255 characters take part.
    const std::string longText = std::string(253, '0') + "1234";
    // After 253 zeros there is room for just the 12 of "1234", so the frames field reads 12.
    EXPECT_EQ(EKVTimeCode(longText.c_str(), pal).QueryFrame(), 12u);
}

TEST(EKVTimeCode, DropFrameFlagOfText)
{
    EXPECT_TRUE(EKVTimeCode::QueryIsDropFrame("01:00:00;00"));
    // '.' is not reported as drop frame here, although the parsing constructor counts this same
    // text as drop frame (107892 in TextParsing).
    EXPECT_FALSE(EKVTimeCode::QueryIsDropFrame("01:00:00.00"));
    EXPECT_FALSE(EKVTimeCode::QueryIsDropFrame("01:00:00:00"));
    EXPECT_TRUE(EKVTimeCode::QueryIsDropFrame(L"01:00:00;00"));
    EXPECT_FALSE(EKVTimeCode::QueryIsDropFrame(static_cast<const char*>(nullptr)));
}

TEST(EKVTimeCode, SetWithCleanupFillsATemplateFromTheRight)
{
    const EKVTimeBase nonDrop(30000, 1000);
    const EKVTimeBase ntsc(30000, 1001);
    // A nonzero start shows that the first call replaces the count. "1234" fills the template as
    // 00:00:12:34, and the 34 frames are added as they stand: 12 * 30 + 34 = 394.
    EKVTimeCode timeCode(5);
    timeCode.SetWithCleanup("1234", nonDrop, false);
    EXPECT_EQ(timeCode.QueryFrame(), 12u * 30 + 34);
    // Other characters are removed and '-' does not count as a separator, so this is "1234" again.
    timeCode.SetWithCleanup("ab1-2c34", nonDrop, false);
    EXPECT_EQ(timeCode.QueryFrame(), 12u * 30 + 34);
    timeCode.SetWithCleanup("901000000", ntsc, false); // nine digits: the leading 9 is not taken
    EXPECT_EQ(timeCode.QueryFrame(), 108000u);
    // Bare digits carry no separator, so the flag decides: the same eight digits gave 108000
    // without drop frame just before.
    timeCode.SetWithCleanup("01000000", ntsc, true);
    EXPECT_EQ(timeCode.QueryFrame(), 107892u);
    // With separators the text speaks for itself and the flag is not used.
    timeCode.SetWithCleanup("00:10:00:00", ntsc, true);
    EXPECT_EQ(timeCode.QueryFrame(), 18000u);
    timeCode.SetWithCleanup("00:10:00;00", ntsc, false);
    EXPECT_EQ(timeCode.QueryFrame(), 17982u);
    // Null leaves the object untouched; the expected 17982 is the count from the previous call.
    timeCode.SetWithCleanup(nullptr, ntsc, false);
    EXPECT_EQ(timeCode.QueryFrame(), 17982u);
}

TEST(EKVTimeCode, TextNeverRunsPastTheStringSize)
{
    // At 120 frames per second the frame number needs three digits; the text is cut to fit.
    const EKVTimeBase fast(120000, 1000);
    // The four extra characters are a guard area: any 'Z' overwritten there means a write past the
    // promised size.
    char buffer[EKVTimeCode::QueryStringSize() + 4];
    std::memset(buffer, 'Z', sizeof(buffer));
    // Frame 119 would need "00:00:00:119". The last digit is cut and the terminator is kept, which
    // EXPECT_STREQ relies on.
    EKVTimeCode(119).QueryString(buffer, fast, false);
    EXPECT_STREQ(buffer, "00:00:00:11");
    for (size_t i = EKVTimeCode::QueryStringSize(); i < sizeof(buffer); ++i)
    {
        EXPECT_EQ(buffer[i], 'Z');
    }
    wchar_t wide[EKVTimeCode::QueryStringSize() + 4];
    // wmemset counts wide characters, not bytes, hence the division.
    std::wmemset(wide, L'Z', sizeof(wide) / sizeof(wide[0]));
    EKVTimeCode(119).QueryString(wide, fast, false);
    EXPECT_EQ(std::wstring(wide), L"00:00:00:11");
    EXPECT_EQ(wide[EKVTimeCode::QueryStringSize()], L'Z');
}

TEST(EKVTimeCode, SmpteBcdBytes)
{
    const EKVTimeBase pal(25000, 1000);
    const EKVTimeBase ntsc(30000, 1001);
    char bytes[EKVTimeCode::QuerySMPTEStringSize()];

    // The byte order is frames, seconds, minutes, hours, with two decimal digits per byte: 45
    // seconds give 0x45 in the second byte. The expected strings need an explicit length because
    // they contain zero bytes.
    EKVTimeCode(45 * 25).QuerySMPTEString(bytes, pal, false);
    EXPECT_EQ(std::string(bytes, 4), std::string("\x00\x45\x00\x00", 4));
    EKVTimeCode back(7);
    back.SetSMPTEString(bytes, pal);
    EXPECT_EQ(back.QueryFrame(), 45u * 25);

    // The last frame of the day, 23:59:59;29. Its frames byte is 0x29 with the drop-frame bit 0x40
    // added, which makes 0x69.
    EKVTimeCode(2589407).QuerySMPTEString(bytes, ntsc, true);
    EXPECT_EQ(std::string(bytes, 4), std::string("\x69\x59\x59\x23", 4));
    back.SetSMPTEString(bytes, ntsc);
    EXPECT_EQ(back.QueryFrame(), 2589407u) << "bit 6 of the frames byte reads back as drop frame";

    EKVTimeCode(1800).QuerySMPTEString(bytes, ntsc, true);
    EXPECT_EQ(std::string(bytes, 4), std::string("\x42\x00\x01\x00", 4));
}

TEST(EKVTimeCode, SmpteBytesCannotHoldFrameFortyAndAbove)
{
    const EKVTimeBase fifty(50000, 1000);
    char bytes[4];
    EKVTimeCode(45).QuerySMPTEString(bytes, fifty, false);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x45);
    EKVTimeCode back;
    back.SetSMPTEString(bytes, fifty);
    // The tens digit 4 is bit 6: it comes back as the drop-frame flag with frame 5.
    EKVTimeCode expected;
    // Minute 0 skips no labels, so drop-frame counting gives plain 5 here; 45 does not survive the
    // round trip.
    expected.SetHmsf(0, 0, 0, 5, fifty, true);
    EXPECT_EQ(back.QueryFrame(), expected.QueryFrame());
    EXPECT_EQ(back.QueryFrame(), 5u);
}

// A count at one rate and the two words expected for it.
struct Rp188Case
{
    const char* name;
    int64_t scale;
    int64_t duration;
    bool dropFrame;
    uint32_t count;
    uint32_t low;
    uint32_t high;
};

TEST(EKVTimeCode, Rp188WordsAsLaidOut)
{
    // low: frame units 0-3, frame tens 8-9, drop frame 10, seconds units 16-19, seconds tens 24-26,
    // field flag 27 at 59.94 and 60. high: minute units 0-3, minute tens 8-10, hour units 16-19, hour
    // tens 24-25, field flag 27 at 50.
    const EKVTimeBase ntsc(30000, 1001);
    EKVTimeCode twelve;
    twelve.SetHmsf(12, 34, 56, 15, ntsc, true);
    // In the first row, low 0x05060505 reads from the right as frame units 5, then 5 for frame
    // tens 1 plus the drop bit 4, then seconds 6 and 5. At 50 fps and above, except for 48, frames
    // are stored in pairs: frame 59 at 60 becomes 29 with the field flag set, since 59 = 2 * 29 +
    // 1.
    const Rp188Case cases[] = {
        {"12:34:56;15 at 29.97", 30000, 1001, true, twelve.QueryFrame(), 0x05060505, 0x01020304},
        {"23:59:59:24 at 25", 25000, 1000, false, 2159999, 0x05090204, 0x02030509},
        {"00:01:00;02 at 29.97", 30000, 1001, true, 1800, 0x00000402, 0x00000001},
        {"count 1 at 59.94", 60000, 1001, true, 1, 0x08000400, 0x00000000},
        {"count 2 at 59.94", 60000, 1001, true, 2, 0x00000401, 0x00000000},
        {"00:00:01:59 at 60", 60000, 1000, false, 119, 0x08010209, 0x00000000},
        {"count 1 at 50", 50000, 1000, false, 1, 0x00000000, 0x08000000},
        {"00:00:00:49 at 50", 50000, 1000, false, 49, 0x00000204, 0x08000000},
        {"00:00:00:23 at 24 has no field flag", 24000, 1000, false, 23, 0x00000203, 0x00000000},
        {"10:20:30:40 at 48 loses the frame tens", 48000, 1000, false, ((10 * 3600 + 20 * 60 + 30) * 48) + 40,
         0x03000000, 0x01000200},
    };
    for (const Rp188Case& c : cases)
    {
        const EKVTimeBase timeBase(c.scale, c.duration);
        // Starts nonzero so that the check for 0 proves the word is written.
        uint32_t dbb = 0xDEAD;
        uint32_t low = 0;
        uint32_t high = 0;
        EKVTimeCode(c.count).QueryRP188(&dbb, &low, &high, timeBase, c.dropFrame);
        EXPECT_EQ(dbb, 0u) << c.name;
        EXPECT_EQ(low, c.low) << c.name << std::hex << " low " << low;
        EXPECT_EQ(high, c.high) << c.name << std::hex << " high " << high;
        EXPECT_EQ(EKVTimeCode::QueryIsRP188DropFrame(0, low, high), c.dropFrame) << c.name;
        // At 48 the frame is not halved, and the tens digit 4 does not fit into two bits. Frame 40
        // is stored as 0, so this count cannot be read back.
        if (c.scale != 48000)
        {
            EKVTimeCode back;
            back.SetRP188(0, low, high, timeBase);
            EXPECT_EQ(back.QueryFrame(), c.count) << c.name;
        }
    }
}

TEST(EKVTimeCode, Rp188IgnoresOtherBitsAndOptionalPointers)
{
    const EKVTimeBase ntsc(30000, 1001);
    uint32_t low = 0;
    uint32_t high = 0;
    EKVTimeCode(100000).QueryRP188(nullptr, &low, &high, ntsc, true);
    // The noise covers bits outside the digits and flags. Bit 27 stays clear in both words because
    // it is the field flag, not a spare bit.
    const uint32_t lowNoise = 0xF000F0F0 & ~(1u << 27);
    const uint32_t highNoise = 0xF0F0F0F0 & ~(1u << 27);
    EKVTimeCode back;
    back.SetRP188(0xFFFFFFFF, low | lowNoise, high | highNoise, ntsc);
    EXPECT_EQ(back.QueryFrame(), 100000u);

    uint32_t onlyHigh = 0;
    // Each output may be null independently; the remaining word must be the same as when both were
    // requested.
    EKVTimeCode(100000).QueryRP188(nullptr, nullptr, &onlyHigh, ntsc, true);
    EXPECT_EQ(onlyHigh, high);
}

TEST(EKVTimeCode, Rp188FrameDigitsStayBelowThirtyAtFiftyNineNinetyFour)
{
    const EKVTimeBase timeBase(60000, 1001);
    // The step is odd, so the samples alternate between even and odd counts and test both values
    // of the field flag.
    for (uint32_t count = 0; count < 5178816; count += 13)
    {
        uint32_t low = 0;
        EKVTimeCode(count).QueryRP188(nullptr, &low, nullptr, timeBase, true);
        // The mask 0x3 keeps the drop-frame flag in bit 10 out of the tens digit.
        const uint32_t digits = ((low >> 8) & 0x3) * 10 + (low & 0xF);
        ASSERT_LE(digits, 29u) << count;
        // The flag can be compared with the parity of the count because labels are skipped four at
        // a time, which leaves odd frames on odd counts.
        ASSERT_EQ((low >> 27) & 1, count % 2) << count;
    }
}

TEST(EKVTimeCode, CountArithmetic)
{
    const EKVTimeCode five(5);
    const EKVTimeCode seven(7);
    // Subtraction stops at zero, whereas addition wraps modulo 2^32.
    EXPECT_EQ((five - seven).QueryFrame(), 0u);
    EXPECT_EQ((five - 7).QueryFrame(), 0u);
    EXPECT_EQ((seven - five).QueryFrame(), 2u);
    EXPECT_EQ((seven - 2).QueryFrame(), 5u);
    EXPECT_EQ((EKVTimeCode(0xFFFFFFFF) + 1).QueryFrame(), 0u);
    EXPECT_EQ((EKVTimeCode(0xFFFFFFFF) + EKVTimeCode(2)).QueryFrame(), 1u);
    EXPECT_EQ((five + (-1)).QueryFrame(), 4u) << "adding an int wraps modulo 2^32";
    // -1 becomes 0xFFFFFFFF, so this subtracts more than 5 and is held at zero instead of giving
    // 6.
    EXPECT_EQ((five - (-1)).QueryFrame(), 0u) << "a negative int taken as unsigned is larger";

    EKVTimeCode counter(10);
    counter += 5;
    counter -= EKVTimeCode(3);
    counter += EKVTimeCode(1);
    // The steps give 15, 12, 13 and then 13 - 20, which stops at zero.
    counter -= 20;
    EXPECT_EQ(counter.QueryFrame(), 0u);

    EXPECT_TRUE(five < seven);
    EXPECT_TRUE(seven > five);
    EXPECT_TRUE(five != seven);
    EXPECT_TRUE(five == EKVTimeCode(5));
    EXPECT_TRUE(five < 6);
    EXPECT_TRUE(five > 4);
    EXPECT_TRUE(five < -1) << "a negative int is larger than every count";
    EXPECT_FALSE(five > -1);
}
