/*
 * Checks how CanonMetaData turns the ancillary packets of a frame into a metadata block, a time
 * code and a video format. Apart from the rate and scan checks, the tests build a frame from a
 * CanonAncillaryData::Layout or packet by packet, copy it into ExactBytes and pass it to Parse,
 * which sets the data and processes it. A result of 0 means the frame was read to its end; the
 * other codes name the step that stopped. Block and BlockU32 then look into the block by byte
 * offset. Where one reader serves several parses, the test also sees what an earlier parse leaves
 * behind.
 */
#include "vlk4/utility/CanonMetaData.h"
#include "tests/vlk4/utility/CanonAncillaryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The data exactly as long as given, on the heap, so that a read past its end is caught.
class ExactBytes
{
public:
    // The size may be smaller than the vector, which is how a cut frame is made, but must not be
    // larger, because that many bytes are copied out of it. Size 0 still allocates one byte while
    // Size() answers 0.
    ExactBytes(const std::vector<uint8_t>& bytes, size_t size)
        : mBytes(std::make_unique<unsigned char[]>(size == 0 ? 1 : size)), mSize(size)
    {
        std::memcpy(mBytes.get(), bytes.data(), size);
    }
    explicit ExactBytes(const std::vector<uint8_t>& bytes) : ExactBytes(bytes, bytes.size()) {}

    const unsigned char* Data() const { return mBytes.get(); }
    size_t Size() const { return mSize; }

private:
    std::unique_ptr<unsigned char[]> mBytes;
    size_t mSize;
};

// Copies a range of the block so that it can be compared as a vector. Nothing checks the range
// here: offset + length must stay within kMetaDataSize.
std::vector<uint8_t> Block(const CanonMetaData& reader, size_t offset, size_t length)
{
    const uint8_t* block = reader.GetMetaData();
    return std::vector<uint8_t>(block + offset, block + offset + length);
}

// Setting the data and processing it happen in one call, so a temporary ExactBytes in the caller's
// expression stays alive until the parse is done.
int Parse(CanonMetaData& reader, const ExactBytes& bytes)
{
    reader.initMetaData(bytes.Data(), bytes.Size());
    return reader.ProcessBuffer();
}

// Copying the bytes works at an offset of any alignment; the value comes out in the byte order of
// the host.
uint32_t BlockU32(const CanonMetaData& reader, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, reader.GetMetaData() + offset, sizeof(value));
    return value;
}

} // namespace

// The ranges checked here join without a gap: 0, 16, 33, 49, 50, 67, 73, then the four RAW lines
// of 1,920 bytes at 99, 2019, 3939 and 5859, and the rest from 7779. A change in the size of one
// part therefore moves each part behind it.
TEST(CanonMetaDataTest, ParsesAFrameIntoTheMetadataBlock)
{
    const CanonAncillaryData::Layout layout;
    const ExactBytes anc(CanonAncillaryData::Frame(layout).bytes);
    auto reader = std::make_unique<CanonMetaData>();
    ASSERT_EQ(Parse(*reader, anc), 0);
    EXPECT_STREQ(reader->GetTimeCodeASCII(), "01:02:03:04");

    std::vector<uint8_t> title(16, 0);
    // Nine letters are copied without a terminator; the seven bytes behind them stay zero and are
    // compared too.
    std::memcpy(title.data(), "CANON_RAW", 9);
    EXPECT_EQ(Block(*reader, 0, 16), title);
    EXPECT_EQ(Block(*reader, 16, 17), std::vector<uint8_t>(17, 0)) << "bytes 16 to 32";
    EXPECT_EQ(Block(*reader, 33, 16), layout.formatData);
    EXPECT_EQ(reader->GetMetaData()[49], 1);
    EXPECT_EQ(Block(*reader, 50, 17), std::vector<uint8_t>(17, 0xFF));
    // Every third of the second packet's 16 data bytes is taken: offsets 0, 3, 6, 9, 12 and 15, so
    // 0xB0 up to 0xBF.
    EXPECT_EQ(Block(*reader, 67, 6), (std::vector<uint8_t>{0xB0, 0xB3, 0xB6, 0xB9, 0xBC, 0xBF}));
    EXPECT_EQ(Block(*reader, 73, 26), std::vector<uint8_t>(26, 0xFF));

    // Line 16 with its first word replaced by 1; line 17 with the shutter values of mode 1.
    std::vector<uint8_t> line16 = layout.rawLines[0];
    // The word has 16 bits, low byte first, so 1 is stored as the bytes 1 and 0.
    line16[0] = 1;
    line16[1] = 0;
    EXPECT_EQ(Block(*reader, 99, 1920), line16);
    std::vector<uint8_t> line17 = layout.rawLines[1];
    CanonAncillaryData::PutU32(line17, 2284 - 2019, 0);
    CanonAncillaryData::PutU32(line17, 2288 - 2019, 0);
    EXPECT_EQ(Block(*reader, 2019, 1920), line17);
    EXPECT_EQ(Block(*reader, 3939, 1920), layout.rawLines[2]);
    EXPECT_EQ(Block(*reader, 5859, 1920), layout.rawLines[3]);
    EXPECT_EQ(Block(*reader, 7779, CanonMetaData::kMetaDataSize - 7779),
              std::vector<uint8_t>(CanonMetaData::kMetaDataSize - 7779, 0xFF));

    // The string comparison ends at a zero byte, so these checks also need each name to be
    // terminated inside the block.
    const char* block = reinterpret_cast<const char*>(reader->GetMetaData());
    EXPECT_STREQ(block + CanonMetaData::kModelNameOffset, "EOS C500");
    EXPECT_STREQ(block + CanonMetaData::kSerialNumberOffset, "293050000123");
    EXPECT_STREQ(block + CanonMetaData::kLensOffset, "CN-E30-105mm T2.8 L SP");
}

TEST(CanonMetaDataTest, DecodesTheAncillaryTimeCode)
{
    struct Case
    {
        int hours, minutes, seconds, frames;
        bool dropFrame;
        const char* text;
    };
    const Case cases[] = {
        {1, 2, 3, 4, false, "01:02:03:04"},     {1, 2, 3, 4, true, "01:02:03;04"},
        {23, 59, 59, 29, true, "23:59:59;29"},  {0, 0, 0, 0, false, "00:00:00:00"},
        {12, 34, 56, 17, false, "12:34:56:17"},
    };
    // One reader serves all the cases, so a digit or separator left over from the case before
    // would show. The first two differ in the drop-frame flag alone, which turns the last colon
    // into a semicolon.
    auto reader = std::make_unique<CanonMetaData>();
    for (const Case& c : cases)
    {
        CanonAncillaryData::Layout layout;
        layout.timeCodeData =
            CanonAncillaryData::TimeCodeData(c.hours, c.minutes, c.seconds, c.frames, c.dropFrame);
        ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame(layout).bytes)), 0);
        EXPECT_STREQ(reader->GetTimeCodeASCII(), c.text);
    }

    // A digit above 9 is written as 0; the tens digits keep only their own bits.
    CanonAncillaryData::Layout layout;
    // All digits start at 0, so only the three changed bytes shape the text. Each digit lies in
    // the upper half of its byte: 0xC0 gives 12, which is no decimal digit and becomes 0; 0xF0
    // gives 7 in three bits; 0xB0 gives 11, of which two bits leave 3. The parse still answers 0,
    // so odd digits are not an error.
    layout.timeCodeData = CanonAncillaryData::TimeCodeData(0, 0, 0, 0, false);
    layout.timeCodeData[0] = 0xC0;  // frame units 12
    layout.timeCodeData[6] = 0xF0;  // second tens: 3 bits, 7
    layout.timeCodeData[14] = 0xB0; // hour tens: 2 bits, 3
    ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame(layout).bytes)), 0);
    EXPECT_STREQ(reader->GetTimeCodeASCII(), "30:00:70:00");
}

TEST(CanonMetaDataTest, ReportsTheStepWhosePacketIsWrong)
{
    // Either one header byte of one packet (marker 0, line 2, DID 3, SDID 4) is changed, or the layout.
    struct Case
    {
        const char* what;
        // Index into packetStarts, or -1 when the case changes the layout instead; field and value
        // are then unused.
        int packet;
        int field;
        uint8_t value;
        std::function<void(CanonAncillaryData::Layout&)> layoutChange;
        int code;
    };
    // Each case has a single fault, so the code can only come from the step that meets it. The
    // codes rise in the order of the packets: 20 for the first, 75 for the last RAW line.
    const Case cases[] = {
        {"first byte not a marker", 0, 0, 0x00, nullptr, 20},
        {"packet 1 on line 4", 0, 2, 4, nullptr, 20},
        {"packet 1 SDID", 0, 4, 0x55, nullptr, 20},
        {"packet 2 marker", 1, 0, 0xFE, nullptr, 35},
        {"packet 2 DID", 1, 3, 0x53, nullptr, 35},
        {"time code on line 10", 2, 2, 10, nullptr, 40},
        {"time code SDID", 2, 4, 0x61, nullptr, 40},
        {"header SDID", 6, 4, 0x50, nullptr, 45},
        {"header on line 14", -1, 0, 0, [](auto& l) { l.lastHeaderLine = 14; }, 45},
        {"line 16 ends on line 20", -1, 0, 0, [](auto& l) { l.rawLineNumbers[0] = 20; }, 60},
        {"line 17 ends on line 16", -1, 0, 0, [](auto& l) { l.rawLineNumbers[1] = 16; }, 65},
        {"line 18 ends on line 19", -1, 0, 0, [](auto& l) { l.rawLineNumbers[2] = 19; }, 70},
        {"line 19 ends on line 18", -1, 0, 0, [](auto& l) { l.rawLineNumbers[3] = 18; }, 75},
    };
    for (const Case& c : cases)
    {
        CanonAncillaryData::Layout layout;
        // A layout change has to come before Frame lays out the bytes, while a header byte can
        // only be changed afterwards, once packetStarts tells where the packets begin.
        if (c.layoutChange)
        {
            c.layoutChange(layout);
        }
        CanonAncillaryData anc = CanonAncillaryData::Frame(layout);
        if (c.packet >= 0)
        {
            // For example, packet 2 with field 2 is the line number of the time code packet; the
            // value 10 there gives code 40.
            anc.bytes[anc.packetStarts[c.packet] + c.field] = c.value;
        }
        auto reader = std::make_unique<CanonMetaData>();
        EXPECT_EQ(Parse(*reader, ExactBytes(anc.bytes)), c.code) << c.what;
    }
}

TEST(CanonMetaDataTest, AFailedFirstPacketWritesOnlyTheTitle)
{
    CanonAncillaryData anc = CanonAncillaryData::Frame();
    anc.bytes[0] = 0x00;
    auto reader = std::make_unique<CanonMetaData>();
    ASSERT_EQ(Parse(*reader, ExactBytes(anc.bytes)), CanonMetaData::kErrorPacket1);
    // Behind the title the block stays zero. The 0xFF filling that a good parse leaves between its
    // parts is absent, so it must not be written before the first packet has been accepted.
    std::vector<uint8_t> expected(CanonMetaData::kMetaDataSize, 0);
    std::memcpy(expected.data(), "CANON_RAW", 9);
    EXPECT_EQ(Block(*reader, 0, CanonMetaData::kMetaDataSize), expected);
    EXPECT_STREQ(reader->GetTimeCodeASCII(), "00:00:00:00");
}

// The data the device sends may end anywhere: no cut of a frame's data is read past its end, each fails,
// and the timecode stays that of the last whole frame.
TEST(CanonMetaDataTest, NeverReadsPastTheEndOfTheData)
{
    const CanonAncillaryData full = CanonAncillaryData::Frame();
    CanonAncillaryData::Layout other;
    // The cut frame carries another time code than the whole one, so that a text taken over too
    // early can be told from the one that should stay.
    other.timeCodeData = CanonAncillaryData::TimeCodeData(9, 8, 7, 6, false);
    const CanonAncillaryData cut = CanonAncillaryData::Frame(other);
    auto reader = std::make_unique<CanonMetaData>();
    ASSERT_EQ(Parse(*reader, ExactBytes(full.bytes)), 0);

    const std::vector<int> codes = {20, 35, 40, 45, 60, 65, 70, 75};
    // Runs from no data at all to one byte short of the whole frame, always with the same reader,
    // so the text of the first parse has to outlast every failure.
    for (size_t size = 0; size < cut.bytes.size(); ++size)
    {
        const int result = Parse(*reader, ExactBytes(cut.bytes, size));
        ASSERT_NE(std::find(codes.begin(), codes.end(), result), codes.end()) << size << " gives " << result;
        // This also covers the cuts behind an intact time code packet: its digits may have been
        // read, but the text must not change when a later RAW line fails.
        ASSERT_STREQ(reader->GetTimeCodeASCII(), "01:02:03:04") << size;
    }
    EXPECT_EQ(Parse(*reader, ExactBytes(cut.bytes)), 0);
    EXPECT_STREQ(reader->GetTimeCodeASCII(), "09:08:07:06");

    // A null pointer counts as missing data even with a size of 100, and fails at the first
    // packet.
    reader->initMetaData(nullptr, 100);
    EXPECT_EQ(reader->ProcessBuffer(), CanonMetaData::kErrorPacket1);
}

TEST(CanonMetaDataTest, TheShutterModeKeepsOneShutterValue)
{
    struct Case
    {
        uint8_t mode;
        bool kept2280, kept2284, kept2288;
    };
    // Modes 0, 1 and 2 each keep one of the three values and zero the other two; 3 and 0xFF stand
    // for the modes that leave all three as they came.
    const Case cases[] = {
        {0, false, true, false}, {1, true, false, false},  {2, false, false, true},
        {3, true, true, true},   {0xFF, true, true, true},
    };
    auto reader = std::make_unique<CanonMetaData>();
    for (const Case& c : cases)
    {
        CanonAncillaryData::Layout layout;
        layout.rawLines[1][2279 - 2019] = c.mode;
        ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame(layout).bytes)), 0);
        // The layout's value here has 1800 in its low half and 10 in its high half, together
        // 657160.
        EXPECT_EQ(BlockU32(*reader, 2280), c.kept2280 ? (10u << 16) | 1800u : 0u) << int(c.mode);
        EXPECT_EQ(BlockU32(*reader, 2284), c.kept2284 ? 0x11111111u : 0u) << int(c.mode);
        EXPECT_EQ(BlockU32(*reader, 2288), c.kept2288 ? 0x22222222u : 0u) << int(c.mode);
    }
}

TEST(CanonMetaDataTest, FollowsThePacketsAsTheCameraLaysThemOut)
{
    auto reader = std::make_unique<CanonMetaData>();

    // No packet behind the line 15 header: the RAW lines begin two bytes on, past a stray 0xFF.
    CanonAncillaryData::Layout noMarker;
    noMarker.markerAfterWalk = false;
    ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame(noMarker).bytes)), 0);
    EXPECT_EQ(Block(*reader, 3939, 1920), noMarker.rawLines[2]);

    // Bytes between packets are stepped over one at a time, and each counts as a step of the walk: two
    // stray bytes after the fourth packet make the line 15 header the last one read.
    CanonAncillaryData anc;
    anc.Add(5, 0x54, 0x54, CanonAncillaryData::Sequence(0xA0, 16));
    anc.Add(6, 0x52, 0x52, CanonAncillaryData::Sequence(0xB0, 16));
    anc.Add(9, 0x60, 0x60, CanonAncillaryData::TimeCodeData(4, 3, 2, 1, true));
    anc.Add(10, 0x41, 0x01, CanonAncillaryData::Sequence(0x10, 8));
    anc.AddGap(2);
    anc.Add(15, 0x52, 0x51, CanonAncillaryData::Sequence(0x40, 40));
    // The last step moved only 23 bytes, into the header packet's data; then two more bytes.
    for (int line = 16; line <= 19; ++line)
    {
        anc.AddRawLine(static_cast<uint8_t>(line), CanonAncillaryData::RawLine(line));
    }
    ASSERT_EQ(Parse(*reader, ExactBytes(anc.bytes)), 0);
    EXPECT_STREQ(reader->GetTimeCodeASCII(), "04:03:02;01");
    EXPECT_EQ(Block(*reader, 5859, 1920), CanonAncillaryData::RawLine(19));

    // Format packets longer than 32 bytes: the block takes their first 16, the next packet follows them.
    CanonAncillaryData::Layout longPackets;
    longPackets.formatData = CanonAncillaryData::Sequence(0x01, 40);
    longPackets.packet2Data = CanonAncillaryData::Sequence(0x60, 48);
    ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame(longPackets).bytes)), 0);
    // The packets carry 40 and 48 data bytes. That the second one's bytes start at 0x60 shows that
    // the step to it follows the first packet's real length, not the 16 bytes copied.
    EXPECT_EQ(Block(*reader, 33, 16), CanonAncillaryData::Sequence(0x01, 16));
    EXPECT_EQ(Block(*reader, 67, 6), (std::vector<uint8_t>{0x60, 0x63, 0x66, 0x69, 0x6C, 0x6F}));
}

TEST(CanonMetaDataTest, ALineGatheredPastItsLengthIsCutAtTheNextLine)
{
    // Packets of 255 bytes: eight make 2,040 bytes, 120 more than a line.
    CanonAncillaryData anc;
    anc.Add(5, 0x54, 0x54, CanonAncillaryData::Sequence(0xA0, 16));
    anc.Add(6, 0x52, 0x52, CanonAncillaryData::Sequence(0xB0, 16));
    anc.Add(9, 0x60, 0x60, CanonAncillaryData::TimeCodeData(1, 2, 3, 4, false));
    anc.Add(10, 0x41, 0x01, CanonAncillaryData::Sequence(0x10, 8));
    anc.Add(11, 0x41, 0x02, CanonAncillaryData::Sequence(0x20, 8));
    anc.Add(12, 0x41, 0x03, CanonAncillaryData::Sequence(0x30, 8));
    anc.Add(15, 0x52, 0x51, CanonAncillaryData::Sequence(0x40, 16));
    anc.Add(15, 0x52, 0x51, CanonAncillaryData::Sequence(0x50, 4));
    std::vector<std::vector<uint8_t>> lines;
    for (int line = 16; line <= 19; ++line)
    {
        std::vector<uint8_t> data = CanonAncillaryData::RawLine(line);
        data.resize(2040, static_cast<uint8_t>(0xE0 + line));
        anc.AddRawLine(static_cast<uint8_t>(line), data, 255);
        lines.push_back(data);
    }
    auto reader = std::make_unique<CanonMetaData>();
    ASSERT_EQ(Parse(*reader, ExactBytes(anc.bytes)), 0);
    EXPECT_EQ(Block(*reader, 3939, 1920), std::vector<uint8_t>(lines[2].begin(), lines[2].begin() + 1920));
    EXPECT_EQ(Block(*reader, 5859, 1920), std::vector<uint8_t>(lines[3].begin(), lines[3].begin() + 1920));
    EXPECT_EQ(Block(*reader, 7779, 200), std::vector<uint8_t>(200, 0xFF));
}

TEST(CanonMetaDataTest, TheFormatWordsOfTheLine5PacketNameAFormat)
{
    // Flags word at data bytes 14-15 (bit 14 progressive), width at 4-5, height at 6-7, little-endian.
    auto formatData = [](uint16_t flags, uint16_t width, uint16_t height)
    {
        std::vector<uint8_t> data = CanonAncillaryData::Sequence(0xA0, 16);
        const uint16_t words[3] = {flags, width, height};
        const size_t at[3] = {14, 4, 6};
        for (size_t i = 0; i < 3; ++i)
        {
            data[at[i]] = static_cast<uint8_t>(words[i] & 0xFF);
            data[at[i] + 1] = static_cast<uint8_t>(words[i] >> 8);
        }
        return data;
    };
    struct Case
    {
        const char* what;
        uint16_t flags, width, height;
        VLK4VideoFormat format;
    };
    const Case cases[] = {
        // The lowest format of the raster and scan, at whatever rate; a segmented frame is progressive.
        {"4096 x 2160 progressive", 0x4000, 4096, 2160, VLK4_VideoFormat_4096x2160psf_2398_Quad},
        {"1920 x 1080 progressive", 0x4000, 1920, 1080, VLK4_VideoFormat_1920x1080psf_2398},
        {"1920 x 1080 interlaced", 0x0000, 1920, 1080, VLK4_VideoFormat_1920x1080i_2500},
        {"other flag bits do not count", 0xBFFF, 1920, 1080, VLK4_VideoFormat_1920x1080i_2500},
        {"only bit 14 is the scan", 0x4001, 2048, 1080, VLK4_VideoFormat_2048x1080psf_2398},
        {"720 lines are never interlaced", 0x0000, 1280, 720, VLK4_VideoFormat_Unknown},
        {"width and height swapped", 0x4000, 2160, 4096, VLK4_VideoFormat_Unknown},
        {"no raster", 0x4000, 0, 0, VLK4_VideoFormat_Unknown},
    };
    auto reader = std::make_unique<CanonMetaData>();
    EXPECT_EQ(reader->GetVideoFormat(), VLK4_VideoFormat_Unknown) << "before any parse";
    for (const Case& c : cases)
    {
        CanonAncillaryData::Layout layout;
        layout.formatData = formatData(c.flags, c.width, c.height);
        ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame(layout).bytes)), 0) << c.what;
        EXPECT_EQ(reader->GetVideoFormat(), c.format) << c.what;
    }

    // The words are those of the last parse that read the line 5 packet, even when a later step failed;
    // a parse that fails on the line 5 packet leaves them.
    CanonAncillaryData::Layout progressive;
    progressive.formatData = formatData(0x4000, 1920, 1080);
    CanonAncillaryData badTimeCode = CanonAncillaryData::Frame(progressive);
    badTimeCode.bytes[badTimeCode.packetStarts[2] + 2] = 10;
    ASSERT_EQ(Parse(*reader, ExactBytes(badTimeCode.bytes)), CanonMetaData::kErrorTimeCodePacket);
    EXPECT_EQ(reader->GetVideoFormat(), VLK4_VideoFormat_1920x1080psf_2398);
    CanonAncillaryData::Layout interlaced;
    interlaced.formatData = formatData(0x0000, 1920, 1080);
    CanonAncillaryData badFirst = CanonAncillaryData::Frame(interlaced);
    badFirst.bytes[2] = 4;
    ASSERT_EQ(Parse(*reader, ExactBytes(badFirst.bytes)), CanonMetaData::kErrorPacket1);
    EXPECT_EQ(reader->GetVideoFormat(), VLK4_VideoFormat_1920x1080psf_2398);

    // A packet of fewer than 16 data bytes holds no flags word: it reads as 0, not as the bytes behind it.
    CanonAncillaryData::Layout shortPacket;
    shortPacket.formatData = formatData(0x4000, 1920, 1080);
    // Eight bytes still hold the width and height at 4 to 7 but not the flags at 14. With flags of
    // 0 the scan bit is clear, hence the interlaced format.
    shortPacket.formatData.resize(8);
    ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame(shortPacket).bytes)), 0);
    EXPECT_EQ(reader->GetVideoFormat(), VLK4_VideoFormat_1920x1080i_2500);
}

TEST(CanonMetaDataTest, CameraRatesAreFoundByTheirScale)
{
    struct Case
    {
        uint32_t rate;
        bool flag;
        VLK4VideoRate expected;
    };
    // With the flag the number counts a thousandfold, so 24 with it and 24000 without it both name
    // 23.98. The wrapping case is 347892351 * 1000 = 81 * 2^32 + 24: in 32 bits it would pass for
    // a plain 24.
    const Case cases[] = {
        {15, true, VLK4_VideoRate_1498},
        {15, false, VLK4_VideoRate_1500},
        {24, true, VLK4_VideoRate_2398},
        {24, false, VLK4_VideoRate_2400},
        {25, false, VLK4_VideoRate_2500},
        {30, true, VLK4_VideoRate_2997},
        {30, false, VLK4_VideoRate_3000},
        {48, true, VLK4_VideoRate_4795},
        {50, false, VLK4_VideoRate_5000},
        {60, true, VLK4_VideoRate_5994},
        {60, false, VLK4_VideoRate_6000},
        // No 1/1.001 rate of 25 or 50, and nothing above 60.
        {25, true, VLK4_VideoRate_Unknown},
        {96, false, VLK4_VideoRate_Unknown},
        {96, true, VLK4_VideoRate_Unknown},
        {120, false, VLK4_VideoRate_Unknown},
        {0, false, VLK4_VideoRate_Unknown},
        {0, true, VLK4_VideoRate_Unknown},
        {24000, false, VLK4_VideoRate_2398},
        // A thousandfold number that would wrap to 24 in 32 bits is no rate.
        {347892351, true, VLK4_VideoRate_Unknown},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CanonMetaData::CanonRawToVLK4VideoRate(c.rate, c.flag), c.expected)
            << c.rate << " " << c.flag;
    }

    EXPECT_TRUE(CanonMetaData::IsProgressive(VLK4_VideoScan_Progressive));
    // The last value is cast from a plain number, to show that the answer is true for the
    // progressive scan alone and not for whatever is not interlaced.
    for (VLK4VideoScan scan : {VLK4_VideoScan_Unknown, VLK4_VideoScan_Interlaced_UpperFirst,
                               VLK4_VideoScan_Interlaced_LowerFirst, static_cast<VLK4VideoScan>(5)})
    {
        EXPECT_FALSE(CanonMetaData::IsProgressive(scan)) << scan;
    }
}

TEST(CanonMetaDataTest, TimeDigitsAreSetAndReadUnderAMask)
{
    auto reader = std::make_unique<CanonMetaData>();
    CanonAncillaryData::Layout layout;
    layout.timeCodeData = CanonAncillaryData::TimeCodeData(23, 45, 17, 8, true);
    ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame(layout).bytes)), 0);

    // The digits of the parse, frame units first, without the drop-frame flag.
    const uint8_t decoded[8] = {8, 0, 7, 1, 5, 4, 3, 2};
    for (uint32_t index = 0; index < 8; ++index)
    {
        // 0xEE cannot be a digit, so a call that answers 0 without writing the value would be
        // noticed.
        uint8_t value = 0xEE;
        ASSERT_EQ(reader->Timecode_GetTimeHexValue(index, value, 0xFF), 0);
        EXPECT_EQ(value, decoded[index]) << index;
    }
    uint8_t value = 0xEE;
    EXPECT_EQ(reader->Timecode_GetTimeHexValue(7, value, 0x1), 0);
    EXPECT_EQ(value, 0) << "hour tens 2 under mask 1";

    // Only the mask's bits change.
    EXPECT_EQ(reader->SetTimeHexValue(4, 0x0A, 0x0C), 0);
    EXPECT_EQ(reader->Timecode_GetTimeHexValue(4, value, 0xFF), 0);
    EXPECT_EQ(value, 0x09) << "5 with bits 2 and 3 from 0xA";
    // An empty mask succeeds and changes nothing, so the digit is still 8.
    EXPECT_EQ(reader->SetTimeHexValue(0, 0xFF, 0x00), 0);
    EXPECT_EQ(reader->Timecode_GetTimeHexValue(0, value, 0xFF), 0);
    EXPECT_EQ(value, 8);

    // An index above 7 answers 1 and touches neither the digits nor the value.
    EXPECT_EQ(reader->SetTimeHexValue(8, 0xFF, 0xFF), CanonMetaData::kErrorTimeDigitIndex);
    EXPECT_EQ(reader->SetTimeHexValue(0xFFFFFFFF, 0xFF, 0xFF), CanonMetaData::kErrorTimeDigitIndex);
    value = 0x77;
    EXPECT_EQ(reader->Timecode_GetTimeHexValue(8, value, 0xFF), CanonMetaData::kErrorTimeDigitIndex);
    EXPECT_EQ(value, 0x77);
    for (uint32_t index = 0; index < 8; ++index)
    {
        ASSERT_EQ(reader->Timecode_GetTimeHexValue(index, value, 0xFF), 0);
        // Index 4 keeps the 9 set above; the other digits are still those of the parse, so the
        // refused calls wrote nowhere.
        EXPECT_EQ(value, index == 4 ? 0x09 : decoded[index]) << index;
    }
    // The text is that of the parse; the digits do not rewrite it.
    EXPECT_STREQ(reader->GetTimeCodeASCII(), "23:45:17;08");

    // The next parse decodes its own digits.
    ASSERT_EQ(Parse(*reader, ExactBytes(CanonAncillaryData::Frame().bytes)), 0);
    EXPECT_EQ(reader->Timecode_GetTimeHexValue(4, value, 0xFF), 0);
    // The default frame is 01:02:03:04, so the minute units are 2 again and the 9 set by hand is
    // gone.
    EXPECT_EQ(value, 2);
}
