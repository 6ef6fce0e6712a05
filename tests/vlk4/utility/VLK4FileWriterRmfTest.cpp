/*
 * Writes clips through the RMF frame writer and compares the resulting files, signals and counters
 * with expected values. A clip fixture owns the slot, the metadata reader and the writer; a test
 * first sets the slot's ancillary data and sizes, then each write parses that slot through the
 * reader and returns the frame's time code, or an empty text when the frame is not written. The
 * expected frame number and the count of frames written carry over from one write to the next, so
 * the order of calls within a test matters. Files are then checked byte by byte at fixed offsets,
 * or read back with exiftool, xmllint and sox as independent parsers.
 */
#include "vlk4/utility/VLK4FileWriterRmf.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/EKVTestTool.h"
#include "tests/ekvstuff/PageCacheResidency.h"
#include "tests/vlk4/utility/CanonAncillaryData.h"
#include "tests/vlk4/utility/FileWriterClip.h"
#include "tests/vlk4/utility/RawFrameSlot.h"
#include "vlk4/utility/CanonMetaData.h"
#include "vlk4/utility/DavuMetaData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

constexpr VLK4VideoFormat k4096p2398 = VLK4_VideoFormat_4096x2160p_2398_Quad;
constexpr VLK4VideoFormat k4096p2997 = VLK4_VideoFormat_4096x2160p_2997_Quad;
// Not a multiple of 4,096: 24 such blocks hold 98,304 bytes and leave 1,696, so a frame file ends
// in a partly filled block.
constexpr uint32_t kFrameBytes = 100000;

// Reads in the host's byte order, so the expected numbers assume a little-endian machine: the
// bytes "XPDS" read as 0x53445058. The caller must make sure that at + 4 lies within the text.
uint32_t U32(const std::string& bytes, size_t at)
{
    // The copy works at an offset of any alignment, where a cast pointer would not be valid.
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

uint16_t U16(const std::string& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

float R32(const std::string& bytes, size_t at)
{
    float value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

// The tool's output line without its newline.
std::string Line(const std::string& out)
{
    // The empty check comes first because back() is undefined on an empty string. One newline is
    // removed at most, so an empty value printed as a bare newline becomes an empty text.
    return !out.empty() && out.back() == '\n' ? out.substr(0, out.size() - 1) : out;
}

// A text field: the text, then zero bytes to the field's end.
std::string Field(const std::string& text, size_t width)
{
    // A longer text is cut to the width and then has no terminator; a shorter one is padded, so
    // "V2.0" in 8 bytes gets four zero bytes.
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    return field;
}

// One Canon clip: the writer, its reader and a slot holding a frame and its ancillary data.
class RmfClip : public FileWriterClip<VLK4FileWriterRmf>
{
public:
    // Fills the slot before Begin, so a test can call Write straight away and gets a valid first
    // frame unless it changes the slot.
    explicit RmfClip(VLK4VideoFormat format = k4096p2398, bool writeAudio = false)
        : FileWriterClip(writeAudio, "RMF"), reader(std::make_unique<CanonMetaData>())
    {
        slot->videoBuffer.AllocateBuffer(kFrameBytes);
        uint8_t* video = static_cast<uint8_t*>(slot->videoBuffer.GetBuffer());
        for (uint32_t i = 0; i < kFrameBytes; ++i)
        {
            // The factor 13 is odd, so the pattern repeats only after 256 bytes: 5, 18, 31 and so
            // on. Image data shifted by a few bytes would therefore not compare equal.
            video[i] = static_cast<uint8_t>(i * 13 + 5);
        }
        slot->videoBuffer.SetDataSize(kFrameBytes);
        slot->ancBuffer.AllocateBuffer(65536);
        SetAncillary(CanonAncillaryData::Frame());
        Begin(format);
    }

    // Replaces the ancillary data for the writes that follow. The bytes must fit the 65,536
    // allocated in the constructor, since the copy does not check the length.
    void SetAncillary(const CanonAncillaryData& anc)
    {
        std::memcpy(slot->ancBuffer.GetBuffer(), anc.bytes.data(), anc.bytes.size());
        // The data size has to follow the new content, or a shorter set would be parsed together
        // with leftovers of the one before.
        slot->ancBuffer.SetDataSize(anc.bytes.size());
    }

    // Hands over the same reader for each frame, so the reader still holds the last parsed
    // metadata when a test inspects it or ends the clip.
    QString Write(uint32_t frameNumber) override { return WriteWith(frameNumber, reader.get()); }

    // Owned here and lent to the writer as a plain pointer, both for frames and for CleanupVideo.
    std::unique_ptr<CanonMetaData> reader;
};

// Sets the process's time zone for one test and puts the earlier one back.
class TimeZone
{
public:
    explicit TimeZone(const char* zone)
    {
        // The returned pointer may no longer be valid after setenv, so the text is copied before
        // the variable changes.
        const char* previous = std::getenv("TZ");
        mHad = previous != nullptr;
        mPrevious = mHad ? previous : "";
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Tells an unset variable from an empty one, because the C library can treat an empty TZ
    // differently from none. The final tzset makes the library take up the restored zone.
    ~TimeZone()
    {
        if (mHad)
        {
            ::setenv("TZ", mPrevious.c_str(), 1);
        }
        else
        {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // True if TZ was set at all, even to an empty text; mPrevious alone could not show that.
    bool mHad;
    std::string mPrevious;
};

// Converts a UTC calendar time to seconds without consulting TZ, so the result is the same
// whichever zone is in force.
std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm utc{};
    // The tm structure counts years from 1900 and months from 0: September 2014 is stored as 114
    // and 8.
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    return ::timegm(&utc);
}

} // namespace

TEST(VLK4FileWriterRmfTest, WritesTheFirstFrameOfAClip)
{
    RmfClip clip;
    EXPECT_EQ(clip.Write(1).toStdString(), "01:02:03:04");
    EXPECT_TRUE(clip.emitted.oops.empty());
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 1u);
    // The expected number is one past the frame just handled.
    EXPECT_EQ(clip.expected, 2u);

    // The header, the metadata block and the frame's whole blocks went to the disk past the page cache.
    if (PageCacheResidency::CanBypass(clip.directory.Path()))
    {
        // The count has to come before the content is read below, because reading the file would
        // itself bring its pages into the cache.
        size_t resident = 0;
        size_t pages = 0;
        PageCacheResidency::Count(clip.File(1), resident, pages);
        // The one page allowed for is the partly filled one at the file's end.
        EXPECT_LE(resident, 1u) << "of " << pages;
    }
    const std::string file = EKVTestFile::Content(clip.File(1));
    ASSERT_EQ(file.size(), 65536u + kFrameBytes);
    // The reader still holds the block parsed during Write, which must appear unchanged in the
    // file right after the 2,048 header bytes.
    const std::string block(reinterpret_cast<const char*>(clip.reader->GetMetaData()),
                            CanonMetaData::kMetaDataSize);
    // Comparing inside EXPECT_TRUE keeps a failure message short; EXPECT_EQ would print the whole
    // binary block.
    EXPECT_TRUE(file.compare(2048, CanonMetaData::kMetaDataSize, block) == 0) << "the frame's metadata block";
    EXPECT_TRUE(file.compare(65536, kFrameBytes, static_cast<const char*>(clip.slot->videoBuffer.GetBuffer()),
                             kFrameBytes) == 0)
        << "the RAW frame";
    EXPECT_EQ(file.substr(2048, 9), "CANON_RAW");
}

// Walks the 2,048 header bytes in file order, section by section: file from 0, image from 768,
// orientation from 1408, film from 1664 and television from 1920. DPX marks an undefined field
// with all bits set, so runs of 0xFF are expected values here, while unused texts are zero bytes.
TEST(VLK4FileWriterRmfTest, FillsEveryDpxHeaderField)
{
    RmfClip clip;
    clip.Write(1);
    const std::string h = EKVTestFile::Content(clip.File(1)).substr(0, 2048);
    ASSERT_EQ(h.size(), 2048u);
    const std::string ff4("\xFF\xFF\xFF\xFF", 4);

    // File information.
    EXPECT_EQ(h.substr(0, 4), "XPDS");
    EXPECT_EQ(U32(h, 0), 0x53445058u);
    EXPECT_EQ(U32(h, 4), 65536u);
    EXPECT_EQ(h.substr(8, 8), Field("V2.0", 8));
    EXPECT_EQ(U32(h, 16), 65536u + kFrameBytes);
    EXPECT_EQ(U32(h, 20), 1u);
    EXPECT_EQ(U32(h, 24), 1664u);
    EXPECT_EQ(U32(h, 28), 384u);
    // The three header sizes add up to the image offset: 1,664 + 384 + 63,488 = 65,536.
    EXPECT_EQ(U32(h, 32), 63488u);
    EXPECT_EQ(h.substr(36, 100), Field("00000001.RMF", 100));
    // The time comes from the clock, so only its form is checked. The pattern takes exactly 24
    // characters, which fills the field and leaves no terminator.
    EXPECT_TRUE(std::regex_match(h.substr(136, 24), std::regex(R"(\d{4}:\d\d:\d\d:\d\d:\d\d:\d\d[+-]\d{4})")))
        << h.substr(136, 24);
    EXPECT_EQ(h.substr(160, 100), Field("EKV", 100));
    EXPECT_EQ(h.substr(260, 200), Field("C500", 200));
    EXPECT_EQ(h.substr(460, 200), std::string(200, '\0'));
    EXPECT_EQ(h.substr(660, 4), ff4);
    EXPECT_EQ(h.substr(664, 104), std::string(104, '\xFF'));

    // Image information.
    EXPECT_EQ(U16(h, 768), 0);
    EXPECT_EQ(U16(h, 770), 1);
    EXPECT_EQ(h.substr(772, 8), std::string(8, '\xFF'));
    EXPECT_EQ(U32(h, 780), 0u);
    EXPECT_EQ(h.substr(784, 16), std::string(16, '\xFF'));
    // The explicit length is needed because the literal starts with zero bytes and would otherwise
    // give an empty string. The last byte, 0x0A, is the bit depth of 10.
    EXPECT_EQ(h.substr(800, 4), std::string("\0\0\0\x0A", 4));
    EXPECT_EQ(U16(h, 804), 1);
    EXPECT_EQ(U16(h, 806), 0);
    // The image element repeats the data offset given at byte 4 of the header; both must point
    // past the metadata.
    EXPECT_EQ(U32(h, 808), 65536u);
    EXPECT_EQ(U32(h, 812), 0u);
    EXPECT_EQ(U32(h, 816), 0u);
    EXPECT_EQ(h.substr(820, 32), std::string(32, '\0'));
    for (int element = 2; element <= 8; ++element)
    {
        // Each element description takes 72 bytes, so element 2 starts at 852 and element 8 at 852
        // + 6 * 72 = 1284.
        const size_t at = 852 + (element - 2) * 72;
        EXPECT_EQ(h.substr(at, 40), std::string(40, '\xFF')) << "element " << element;
        EXPECT_EQ(h.substr(at + 40, 32), std::string(32, '\0')) << "element " << element;
    }

    // Orientation information.
    EXPECT_EQ(h.substr(1408, 24), std::string(24, '\xFF'));
    EXPECT_EQ(h.substr(1432, 100), Field(clip.File(1), 100));
    // Both date fields must carry the same text, so the clock cannot be read separately for each.
    EXPECT_EQ(h.substr(1532, 24), h.substr(136, 24));
    EXPECT_EQ(h.substr(1556, 32), Field("EOS C500", 32));
    EXPECT_EQ(h.substr(1588, 32), Field("293050000123", 32));
    EXPECT_EQ(h.substr(1620, 8), std::string(8, '\xFF'));
    EXPECT_EQ(U32(h, 1628), 1u);
    EXPECT_EQ(U32(h, 1632), 1u);
    EXPECT_EQ(h.substr(1636, 28), std::string(28, '\xFF'));

    // Film information.
    EXPECT_EQ(h.substr(1664, 48), std::string(48, '\0'));
    EXPECT_EQ(U32(h, 1712), 1u);
    EXPECT_EQ(h.substr(1716, 4), ff4);
    EXPECT_EQ(U32(h, 1720), 1u);
    // The exact rate is 24000/1001, about 23.976024, stored as a 32-bit float.
    EXPECT_FLOAT_EQ(R32(h, 1724), 23.976024f);
    EXPECT_FLOAT_EQ(R32(h, 1728), 180.0f) << "shutter of 1800 / 10";
    EXPECT_EQ(h.substr(1732, 132), std::string(132, '\0'));
    EXPECT_EQ(h.substr(1864, 56), std::string(56, '\xFF'));

    // Television information.
    EXPECT_EQ(U32(h, 1920), 0x01020304u);
    EXPECT_EQ(U32(h, 1924), 0u);
    // Zero bytes at both ends again require the length to be given.
    EXPECT_EQ(h.substr(1928, 4), std::string("\0\xFF\xFF\0", 4));
    EXPECT_EQ(h.substr(1932, 8), std::string(8, '\xFF'));
    EXPECT_FLOAT_EQ(R32(h, 1940), 23.976024f);
    EXPECT_EQ(h.substr(1944, 104), std::string(104, '\xFF'));
}

// Changes time code, shutter and data size between two frames of one clip, so a header field left
// over from the first frame shows up in the second file.
TEST(VLK4FileWriterRmfTest, PerFrameFieldsFollowEachFrame)
{
    RmfClip clip(k4096p2997);
    CanonAncillaryData::Layout layout;
    // The last argument sets drop-frame counting, which appears as a semicolon before the frame
    // digits.
    layout.timeCodeData = CanonAncillaryData::TimeCodeData(1, 2, 3, 4, true);
    clip.SetAncillary(CanonAncillaryData::Frame(layout));
    EXPECT_EQ(clip.Write(1).toStdString(), "01:02:03;04");

    // The second frame: another time code, a shutter mode that carries no angle.
    CanonAncillaryData::Layout second;
    second.timeCodeData = CanonAncillaryData::TimeCodeData(1, 2, 3, 5, true);
    // Positions are counted from 2019 for this line, so this clears index 260.
    second.rawLines[1][2279 - 2019] = 0;
    clip.SetAncillary(CanonAncillaryData::Frame(second));
    // A smaller second frame shows that the file size, and the size in the header, follow the
    // slot's data size.
    clip.slot->videoBuffer.SetDataSize(5000);
    EXPECT_EQ(clip.Write(2).toStdString(), "01:02:03;05");

    const std::string h = EKVTestFile::Content(clip.File(2));
    ASSERT_EQ(h.size(), 65536u + 5000u);
    EXPECT_EQ(U32(h, 16), 65536u + 5000u);
    EXPECT_EQ(h.substr(36, 100), Field("00000002.RMF", 100));
    EXPECT_EQ(h.substr(1432, 100), Field(clip.File(2), 100));
    EXPECT_EQ(U32(h, 1712), 2u);
    EXPECT_FLOAT_EQ(R32(h, 1724), 29.97003f);
    EXPECT_FLOAT_EQ(R32(h, 1940), 29.97003f);
    EXPECT_FLOAT_EQ(R32(h, 1728), 180.0f) << "kept from the frame before";
    // Stored low byte first. The frame byte is 05 with the flag 0x40 added, giving 0x45; seconds,
    // minutes and hours follow.
    EXPECT_EQ(h.substr(1920, 4), std::string("\x45\x03\x02\x01", 4)) << "SMPTE form with the drop-frame flag";

    EXPECT_EQ(clip.emitted.timeCodes, (std::vector<std::string>{"01:02:03;04", "01:02:03;05"}));
    // The duration counts the frames written so far, so it starts at one frame and not at zero.
    EXPECT_EQ(clip.emitted.durations, (std::vector<std::string>{"00:00:00:01", "00:00:00:02"}));

    // A path longer than the source file name field is cut, and stays terminated.
    RmfClip deep;
    // The folder name alone has 120 characters, so the path overflows the 100-byte field wherever
    // the temporary directory lies.
    std::string folder = deep.directory.Path() + "/" + std::string(120, 'd');
    std::filesystem::create_directory(folder);
    deep.folder = QString::fromStdString(folder);
    deep.Write(1);
    const std::string d = EKVTestFile::Content(folder + "/00000001.RMF");
    ASSERT_GE(d.size(), 2048u);
    // 99 characters are kept, and the field's last byte, 1432 + 99 = 1531, stays zero.
    EXPECT_EQ(d.substr(1432, 99), folder.substr(0, 99));
    EXPECT_EQ(d[1531], '\0');
}

TEST(VLK4FileWriterRmfTest, TheCreationTimeCarriesTheZoneOffset)
{
    struct Case
    {
        const char* zone;
        std::time_t when;
        const char* text;
    };
    // POSIX zone texts count westward, so their sign is opposite to the written offset: EKV-1
    // gives +0100 and EKV+5 gives -0500. With EKV-5:30, 20:00 UTC on 31 December becomes 01:30 on
    // 1 January, which moves day, month and year together.
    const Case cases[] = {
        // 00:30 local time one hour east of UTC is 23:30 UTC the day before.
        {"EKV-1", UtcTime(2014, 9, 9, 23, 30, 0), "2014:09:10:00:30:00+0100"},
        {"EKV-2", UtcTime(2014, 9, 10, 13, 35, 21), "2014:09:10:15:35:21+0200"},
        {"EKV+5", UtcTime(2014, 9, 10, 2, 0, 0), "2014:09:09:21:00:00-0500"},
        {"EKV-5:30", UtcTime(2014, 12, 31, 20, 0, 0), "2015:01:01:01:30:00+0530"},
        {"UTC0", UtcTime(2014, 1, 2, 3, 4, 5), "2014:01:02:03:04:05+0000"},
    };
    for (const Case& c : cases)
    {
        // Lives for one pass of the loop, so each case starts from the process's earlier zone.
        TimeZone zone(c.zone);
        const QString text = VLK4FileWriterRmf::CreationTimeText(c.when);
        EXPECT_EQ(text.toStdString(), c.text) << c.zone;
        // The header field is 24 bytes wide, so a text of another length would not fit it exactly.
        EXPECT_EQ(text.size(), 24) << c.zone;
    }
}

TEST(VLK4FileWriterRmfTest, ExiftoolReadsTheDpxHeader)
{
    RmfClip clip;
    clip.Write(1);
    // The option -s prints tag names, which the lookups below use as keys, and -n prints stored
    // values without conversion, so the time code appears as a plain decimal number.
    const EKVTestTool::Result exif = EKVTestTool::Run({"exiftool",
                                                       "-s",
                                                       "-n",
                                                       "-FileType",
                                                       "-ByteOrder",
                                                       "-HeaderVersion",
                                                       "-DPXFileSize",
                                                       "-ImageFileName",
                                                       "-Creator",
                                                       "-Project",
                                                       "-ImageElements",
                                                       "-BitDepth",
                                                       "-SourceFileName",
                                                       "-InputDeviceName",
                                                       "-InputDeviceSerialNumber",
                                                       "-AspectRatio",
                                                       "-OriginalFrameRate",
                                                       "-ShutterAngle",
                                                       "-TimeCode",
                                                       "-FrameRate",
                                                       "-UserID",
                                                       "00000001.RMF"},
                                                      clip.directory.Path());
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.exitCode, 0) << exif.err;
    auto value = [&](const char* key) { return EKVTestTool::Value(exif.out, key, ':'); };
    EXPECT_EQ(value("FileType"), "DPX") << exif.out;
    EXPECT_EQ(value("ByteOrder"), "XPDS");
    EXPECT_EQ(value("HeaderVersion"), "V2.0");
    EXPECT_EQ(value("DPXFileSize"), std::to_string(65536 + kFrameBytes));
    EXPECT_EQ(value("ImageFileName"), "00000001.RMF");
    EXPECT_EQ(value("Creator"), "EKV");
    EXPECT_EQ(value("Project"), "C500");
    EXPECT_EQ(value("ImageElements"), "1");
    EXPECT_EQ(value("BitDepth"), "10");
    EXPECT_EQ(value("SourceFileName"), clip.File(1));
    EXPECT_EQ(value("InputDeviceName"), "EOS C500");
    EXPECT_EQ(value("InputDeviceSerialNumber"), "293050000123");
    EXPECT_EQ(value("AspectRatio"), "1 1");
    // The leading zero keeps std::stod from throwing on a missing value: an empty text reads as 0
    // and fails the comparison, while "023.976" still reads as 23.976.
    EXPECT_NEAR(std::stod("0" + value("OriginalFrameRate")), 23.976, 1e-3);
    EXPECT_NEAR(std::stod("0" + value("FrameRate")), 23.976, 1e-3);
    EXPECT_EQ(value("ShutterAngle"), "180");
    EXPECT_EQ(value("TimeCode"), std::to_string(0x01020304));
    // This tag is read from the start of the user header, where the metadata block begins.
    EXPECT_EQ(value("UserID"), "CANON_RAW");
}

// Frame 8 arrives where 7 is expected, which gives one report. The expected number then continues
// from 8, so frame 9 is no second gap.
TEST(VLK4FileWriterRmfTest, ReportsAGapOnceAndWritesTheFrameUnderTheNextNumber)
{
    RmfClip clip;
    clip.expected = 5;
    for (uint32_t number : {5u, 6u, 8u, 9u})
    {
        clip.Write(number);
    }
    ASSERT_EQ(clip.emitted.oops.size(), 1u);
    EXPECT_EQ(clip.emitted.oops[0], (std::pair<int, std::string>(0, "Frame Dropped after 2 Frames Written")));
    EXPECT_EQ(clip.expected, 10u);
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 4u);
    // Files and the header's frame position follow the count of frames written: incoming frame 8
    // is the third written and becomes number 3, leaving no hole in the file names.
    EXPECT_EQ(U32(EKVTestFile::Content(clip.File(3)), 1712), 3u);
    EXPECT_TRUE(EKVTestFile::Exists(clip.File(4)));
    EXPECT_FALSE(EKVTestFile::Exists(clip.File(5)));
}

TEST(VLK4FileWriterRmfTest, WritesTheClipDescriptionWhenTheClipEnds)
{
    RmfClip clip;
    for (uint32_t number = 1; number <= 10; ++number)
    {
        clip.Write(number);
    }
    // The start and stop time codes are passed in as texts and are not derived from the ten
    // frames. The creator contains XML special characters to show that they are escaped.
    clip.writer.CleanupVideo(clip.folder, "01:02:03:04", "01:02:04:13", clip.reader.get(),
                             "Zefra <1> & \"2\"");
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 0u);
    EXPECT_TRUE(clip.emitted.oops.empty());

    const std::string xml = EKVTestFile::Content(clip.directory.File("CLIPINFO.XML"));
    EXPECT_EQ(xml.find("<?xml"), std::string::npos) << "no XML declaration";
    // Apart from newlines, nothing may come before the root element.
    EXPECT_EQ(xml.find_first_not_of("\n"), xml.find("<VideoClip xmlns=\"")) << xml.substr(0, 40);
    EXPECT_NE(xml.find("\n    <ClipType>"), std::string::npos) << "indented";

    // Matches by local-name() because the elements are in a default namespace, where a plain XPath
    // name would find nothing. The text comes back with its escapes resolved.
    auto read = [&](const std::string& element)
    {
        const EKVTestTool::Result r = EKVTestTool::Run(
            {"xmllint", "--xpath", "string(/*[local-name()='VideoClip']//*[local-name()='" + element + "'])",
             "CLIPINFO.XML"},
            clip.directory.Path());
        EXPECT_TRUE(r.started) << r.problem;
        EXPECT_EQ(r.exitCode, 0) << element << ": " << r.err;
        return Line(r.out);
    };
    const EKVTestTool::Result parse =
        EKVTestTool::Run({"xmllint", "--noout", "CLIPINFO.XML"}, clip.directory.Path());
    ASSERT_TRUE(parse.started) << parse.problem;
    EXPECT_EQ(parse.exitCode, 0) << parse.err;
    EXPECT_EQ(read("ClipType"), "MovieType1");
    EXPECT_EQ(read("ClipVersion"), "1.0");
    EXPECT_EQ(read("ClipTitle"), "");
    EXPECT_EQ(read("Creator"), "Zefra <1> & \"2\"");
    EXPECT_EQ(read("Description"), "");
    EXPECT_EQ(read("Manufacturer"), "CANON");
    EXPECT_EQ(read("SerialNo"), "293050000123");
    EXPECT_EQ(read("ModelName"), "EOS C500");
    EXPECT_EQ(read("Lens"), "CN-E30-105mm T2.8 L SP");
    EXPECT_EQ(read("FirmVersion"), "Firmware 1.0.4.1");
    EXPECT_TRUE(std::regex_match(read("DateAndTime"), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
    EXPECT_EQ(read("StartTimecode"), "01:02:03:04");
    EXPECT_EQ(read("StopTimecode"), "01:02:04:13");
    EXPECT_EQ(read("ClipID"), "");
    EXPECT_EQ(read("VideoFileCount"), "10");
    EXPECT_EQ(read("AudioFileCount"), "0");
    // Checks what the lookups by name cannot: the namespace, the number of children and the
    // positions of Device and TimeInformation as sixth and seventh child.
    const EKVTestTool::Result order = EKVTestTool::Run(
        {"xmllint", "--xpath",
         "concat(name(/*), ' ', namespace-uri(/*), ' ', count(/*/*), ' ', name(/*/*[6]), ' ', "
         "count(/*/*[6]/*), ' ', name(/*/*[7]), ' ', count(/*/*[7]/*))",
         "CLIPINFO.XML"},
        clip.directory.Path());
    EXPECT_EQ(Line(order.out),
              "VideoClip urn:ekv:skirvandel:canon-raw-movie:clip 10 Device 5 TimeInformation 3");

    // The next clip starts at the first file again.
    std::filesystem::remove(clip.File(1));
    clip.Write(11);
    EXPECT_TRUE(EKVTestFile::Exists(clip.File(1)));
}

TEST(VLK4FileWriterRmfTest, TheClipDescriptionTakesTheCameraTextsWithinTheirLengths)
{
    RmfClip clip;
    CanonAncillaryData::Layout layout;
    // A reference into the layout, so the texts put here reach the frame built from it below.
    // Positions are counted from 99, which makes 101 index 2.
    std::vector<uint8_t>& line16 = layout.rawLines[0];
    // Texts that fill their fields, with a character XML cannot carry.
    CanonAncillaryData::PutText(line16, 101 - 99, 30, std::string(30, 'M'));
    CanonAncillaryData::PutText(line16, 131 - 99, 30, "F\x01" + std::string(28, 'w'));
    CanonAncillaryData::PutText(line16, 161 - 99, 32, std::string(32, 'S'));
    CanonAncillaryData::PutText(line16, 193 - 99, 80, std::string(80, 'L'));
    clip.SetAncillary(CanonAncillaryData::Frame(layout));
    clip.Write(1);
    clip.writer.CleanupVideo(clip.folder, "a", "b", clip.reader.get(), "c");

    auto read = [&](const std::string& element)
    {
        return Line(EKVTestTool::Run(
                        {"xmllint", "--xpath", "string(//*[local-name()='" + element + "'])", "CLIPINFO.XML"},
                        clip.directory.Path())
                        .out);
    };
    EXPECT_EQ(read("ModelName"), std::string(29, 'M'));
    // Of the 30 bytes 29 are taken, and the control character among them is dropped: F and 27
    // letters remain.
    EXPECT_EQ(read("FirmVersion"), "F" + std::string(27, 'w'));
    // The serial number is limited to 29 characters although its field has 32.
    EXPECT_EQ(read("SerialNo"), std::string(29, 'S'));
    EXPECT_EQ(read("Lens"), std::string(79, 'L'));
}

TEST(VLK4FileWriterRmfTest, WritesTheClipAudio)
{
    RmfClip clip(k4096p2398, true);
    // 16-channel audio of one 24000/1001 frame: 2,002 sample frames, 128,128 bytes.
    RawFrameSlot::FillAudio(*clip.slot, 2002, 0);
    ASSERT_EQ(clip.slot->audioBuffer.GetDataSize(), 128128u);
    clip.Write(1);
    const std::string path = clip.directory.File("00000001.wav");
    // A frame whose metadata cannot be parsed adds no audio.
    CanonAncillaryData broken = CanonAncillaryData::Frame();
    // Damages the very start of the ancillary data, so the second frame yields no metadata.
    broken.bytes[0] = 0;
    clip.SetAncillary(broken);
    // New samples for the rejected frame, continuing at 2002; if they were appended, the file
    // would grow by another 8,008 bytes.
    RawFrameSlot::FillAudio(*clip.slot, 2002, 2002);
    EXPECT_EQ(clip.Write(2).toStdString(), "");
    clip.writer.CleanupVideo(clip.folder, "01:02:03:04", "01:02:03:04", clip.reader.get(), "");
    // The file is examined only after this call has ended the audio.
    clip.writer.CleanupAudio();
    EXPECT_TRUE(clip.emitted.oops.empty());
    // The header takes 654 bytes. The audio keeps 2 channels of 16 bits, so 2,002 sample frames
    // take 2,002 * 4 = 8,008 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 654u + 8008u) << "the first frame's 8,008 bytes only";

    const EKVTestTool::Result info = EKVTestTool::Run({"sox", "--i", "00000001.wav"}, clip.directory.Path());
    ASSERT_TRUE(info.started) << info.problem;
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(EKVTestTool::Value(info.out, "Channels", ':'), "2");
    EXPECT_EQ(EKVTestTool::Value(info.out, "Sample Rate", ':'), "48000");
    EXPECT_EQ(EKVTestTool::Value(info.out, "Precision", ':'), "16-bit");
    EXPECT_NE(EKVTestTool::Value(info.out, "Duration", ':').find("2002 samples"), std::string::npos)
        << info.out;

    const std::string wav = EKVTestFile::Content(path);
    // Offset 12 follows the RIFF size and WAVE tags, so the broadcast extension is the first
    // chunk.
    EXPECT_EQ(wav.substr(12, 4), "bext");
    for (uint32_t f : {0u, 1000u, 2001u})
    {
        // The source numbers its samples across 16 channels, so the first two channels of sample
        // frame f hold f * 16 and f * 16 + 1. For f = 2001 these are 32016 and 32017, found at
        // byte 654 + 8004.
        EXPECT_EQ(U16(wav, 654 + f * 4), f * 16) << f;
        EXPECT_EQ(U16(wav, 654 + f * 4 + 2), f * 16 + 1) << f;
    }
}

TEST(VLK4FileWriterRmfTest, AFrameThatCannotBeCreatedIsReportedAndNotCounted)
{
    RmfClip clip;
    const QString good = clip.folder;
    clip.folder = good + "/missing";
    // Capturing has to begin before the write, as the report is printed during it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(clip.Write(1).toStdString(), "");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(clip.emitted.oops.size(), 1u);
    EXPECT_EQ(clip.emitted.oops[0].first, VLK4FileWriterRaw::kOopsWriteFailure);
    // With the system's reason, as the DNG writer gives it; on the console too.
    const std::string report =
        "Can't Create Frame File " + clip.folder.toStdString() + "/00000001.RMF: No such file or directory";
    EXPECT_EQ(clip.emitted.oops[0].second, report);
    EXPECT_NE(printed.find(report + "\n"), std::string::npos) << printed;
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 0u);
    // The expected number moves on although the frame was not counted. Without that, frame 2 would
    // be reported as a gap as well.
    EXPECT_EQ(clip.expected, 2u);

    clip.folder = good;
    EXPECT_EQ(clip.Write(2).toStdString(), "01:02:03:04");
    EXPECT_EQ(clip.emitted.oops.size(), 1u) << "the next frame is no dropped frame";
    // The failed frame used up no file number, so the next one becomes the first file.
    EXPECT_TRUE(EKVTestFile::Exists(clip.File(1)));
}

TEST(VLK4FileWriterRmfTest, AFrameWrittenShortIsReportedRemovedAndNotCounted)
{
    RmfClip clip;
    // 70,000 lies between the 65,536 bytes before the image and the full 165,536. The macro ends
    // the test if the helper hits a fatal failure, since the checks after it would then mean
    // little.
    ASSERT_NO_FATAL_FAILURE(clip.ExpectCutFrameRefused(1, 70000));
    clip.Write(2);
    // The full size shows that the next frame takes the first file number and holds nothing of the
    // short one.
    EXPECT_EQ(std::filesystem::file_size(clip.File(1)), 65536u + kFrameBytes);
}

TEST(VLK4FileWriterRmfTest, OtherFailuresAreReportedWithTheWriteFailureCode)
{
    // A clip folder that does not exist: neither the audio nor the description can be written.
    RmfClip clip(k4096p2398, true);
    // A second writer takes the folder failures, so the clip's own signals and counters are still
    // untouched for the later cases.
    VLK4FileWriterRmf writer(true, 16);
    FileWriterSignals emitted(writer);
    const QString missing = clip.folder + "/missing";
    writer.SetupVideo();
    writer.SetupAudio(k4096p2398, missing, "00:00:00:00");
    // Sets a count without writing frames. The zero checked below shows that the count is reset
    // even when the description cannot be written.
    writer.SetNumFramesWritten(3);
    // Starts after SetupAudio, so the captured text covers CleanupVideo alone and can be compared
    // as a whole.
    testing::internal::CaptureStdout();
    writer.CleanupVideo(missing, "00:00:00:00", "00:00:00:01", clip.reader.get(), "");
    const std::string printed = testing::internal::GetCapturedStdout();
    writer.CleanupAudio();
    // The order is fixed: the audio failure is reported first, then that of the description.
    ASSERT_EQ(emitted.oops.size(), 2u);
    EXPECT_EQ(emitted.oops[0].first, VLK4FileWriterRaw::kOopsWriteFailure);
    EXPECT_NE(emitted.oops[0].second.find("00000001.wav"), std::string::npos) << emitted.oops[0].second;
    EXPECT_EQ(emitted.oops[1].first, VLK4FileWriterRaw::kOopsWriteFailure);
    const std::string report =
        "Can't Write " + missing.toStdString() + "/CLIPINFO.XML: No such file or directory";
    EXPECT_EQ(emitted.oops[1].second, report);
    EXPECT_EQ(printed, report + "\n") << "the description's failure is logged on the console";
    EXPECT_EQ(writer.GetNumFramesWritten(), 0u);

    // A frame larger than its buffer is not written from beyond the buffer.
    clip.slot->videoBuffer.SetDataSize(kFrameBytes + 1);
    clip.Write(1);
    ASSERT_EQ(clip.emitted.oops.size(), 1u);
    EXPECT_EQ(clip.emitted.oops[0].first, VLK4FileWriterRaw::kOopsWriteFailure);
    EXPECT_FALSE(EKVTestFile::Exists(clip.File(1)));

    // Another camera's reader.
    DavuMetaData davu;
    QString start;
    // Restores the valid size, so the reader's type is the remaining reason for refusal.
    clip.slot->videoBuffer.SetDataSize(kFrameBytes);
    EXPECT_EQ(
        clip.writer.WriteBuffer(clip.slot.get(), &davu, start, clip.folder, clip.expected).toStdString(), "");
    EXPECT_EQ(clip.emitted.oops.size(), 2u);
    EXPECT_EQ(clip.emitted.oops[1].first, VLK4FileWriterRaw::kOopsWriteFailure);
    EXPECT_FALSE(EKVTestFile::Exists(clip.File(1)));
}

TEST(VLK4FileWriterRmfTest, AFrameWhoseMetadataCannotBeParsedIsSkipped)
{
    RmfClip clip;
    CanonAncillaryData broken = CanonAncillaryData::Frame();
    // Changes one byte inside the third packet and leaves the total length as it was.
    broken.bytes[broken.packetStarts[2] + 2] = 10;
    clip.SetAncillary(broken);
    EXPECT_EQ(clip.Write(1).toStdString(), "");
    EXPECT_FALSE(EKVTestFile::Exists(clip.File(1)));
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 0u);
    // Unlike a failed file creation, a skipped frame leaves the expected number alone, so frame 1
    // can be offered again below without a gap.
    EXPECT_EQ(clip.expected, 1u);
    EXPECT_TRUE(clip.emitted.oops.empty());
    EXPECT_TRUE(clip.emitted.timeCodes.empty());

    // Ancillary data cut short by the device: parsed only as far as they go.
    const CanonAncillaryData whole = CanonAncillaryData::Frame();
    clip.SetAncillary(whole);
    // The last byte is still in the buffer; only the stated size is short. Restoring the size
    // alone makes the same frame succeed, which shows that the parser goes by it.
    clip.slot->ancBuffer.SetDataSize(whole.bytes.size() - 1);
    EXPECT_EQ(clip.Write(1).toStdString(), "");
    clip.slot->ancBuffer.SetDataSize(whole.bytes.size());
    EXPECT_EQ(clip.Write(1).toStdString(), "01:02:03:04");
}
