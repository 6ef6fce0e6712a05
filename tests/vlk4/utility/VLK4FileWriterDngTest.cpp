/*
 * Writes camera frames through the DNG writer and checks the files from two sides: byte by byte
 * with TiffDirectory and strips worked out by hand, and through separate readers such as dcraw,
 * raw-identify, exiftool and sox. A test builds a DngClip, changes its slot if needed and calls
 * Write with a device frame number. The writer's results are then read from the file, the returned
 * text and the signals collected in the clip. Device numbers only serve to find gaps, while files
 * are numbered by their position among the frames written. The failure tests rely on that
 * difference.
 */
#include "vlk4/utility/VLK4FileWriterDng.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/EKVTestTool.h"
#include "tests/vlk4/utility/DcrawRaw.h"
#include "tests/vlk4/utility/FileWriterClip.h"
#include "tests/vlk4/utility/RawFrameSlot.h"
#include "tests/vlk4/utility/TiffDirectory.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/utility/DavuMetaData.h"
#include "vlk4/utility/dng_image_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

constexpr VLK4VideoFormat k4096p2398 = VLK4_VideoFormat_4096x2160p_2398_Quad;
constexpr VLK4VideoFormat k3840p2398 = VLK4_VideoFormat_3840x2160p_2398_Quad;
constexpr VLK4VideoFormat k4096p2997 = VLK4_VideoFormat_4096x2160p_2997_Quad;

// Groups of eight samples of frame 0 and their bytes in the strip, worked out by hand: 12-bit samples,
// most significant bit first, sample 0 first (0x011 0x04C -> 01 10 4C). The whole strip is read back by
// dcraw below.
struct StripGroup
{
    uint32_t row;
    uint32_t column;
    std::vector<uint8_t> bytes;
};

// Row 1 checks the row stride and the last group the end of the strip. Samples go up by 0x3B and
// wrap at twelve bits, as in the last group, where 0xFF6 + 0x3B = 0x1031 is stored as 0x031.
const std::vector<StripGroup> kStripGroups = {
    // Samples 0x011 0x04C 0x087 0x0C2 0x0FD 0x138 0x173 0x1AE.
    {0, 0, {0x01, 0x10, 0x4C, 0x08, 0x70, 0xC2, 0x0F, 0xD1, 0x38, 0x17, 0x31, 0xAE}},
    // Samples 0x4E6 0x521 0x55C 0x597 0x5D2 0x60D 0x648 0x683.
    {1, 0, {0x4E, 0x65, 0x21, 0x55, 0xC5, 0x97, 0x5D, 0x26, 0x0D, 0x64, 0x86, 0x83}},
    // The frame's last group, samples 0xE94 0xECF 0xF0A 0xF45 0xF80 0xFBB 0xFF6 0x031.
    {2159, 4088, {0xE9, 0x4E, 0xCF, 0xF0, 0xAF, 0x45, 0xF8, 0x0F, 0xBB, 0xFF, 0x60, 0x31}},
};

// One camera clip: the writer, its reader and a slot holding a frame of the camera and its time code block.
class DngClip : public FileWriterClip<VLK4FileWriterDng>
{
public:
    // The slot starts with frame 0 and time code 01:02:03:04, not drop-frame. A test that needs
    // something else overwrites the slot after construction and before Write.
    explicit DngClip(VLK4VideoFormat format = k4096p2398, bool writeAudio = false)
        : FileWriterClip(writeAudio, "dng")
    {
        RawFrameSlot::FillVideo(*slot, 0);
        RawFrameSlot::FillTimeCode(*slot, 1, 2, 3, 4, false);
        Begin(format);
    }

    // Writes the slot as the frame of that device number, after the engine has fed its reader.
    QString Write(uint32_t frameNumber) override
    {
        // The ancillary data is handed over again for each frame, so a time code refilled between
        // two calls shows up in the next file.
        reader.initMetaData(static_cast<const unsigned char*>(slot->ancBuffer.GetBuffer()),
                            slot->ancBuffer.GetDataSize());
        reader.ProcessBuffer();
        return WriteWith(frameNumber, &reader);
    }

    // Kept as a member because CleanupVideo takes the same reader after the last frame.
    DavuMetaData reader;
};

struct TagCase
{
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    // Doubles hold both 32-bit integers and rationals closely enough for one kind of comparison.
    // Left empty, only type and count are checked.
    std::vector<double> values;
};

// A failed ASSERT leaves only this function, so the calling test goes on with its next tag and one
// run can report several wrong tags.
void ExpectTag(const TiffDirectory& ifd, const TagCase& c)
{
    const TiffDirectory::Entry* entry = ifd.Find(c.tag);
    ASSERT_NE(entry, nullptr) << "tag " << c.tag;
    EXPECT_EQ(entry->type, c.type) << "tag " << c.tag;
    EXPECT_EQ(entry->count, c.count) << "tag " << c.tag;
    if (c.values.empty())
    {
        return;
    }
    std::vector<double> values;
    // Types 5 and 10 are the rationals, which take eight bytes each and need the division done by
    // Reals.
    if (c.type == 5 || c.type == 10)
    {
        values = ifd.Reals(c.tag);
    }
    else
    {
        for (uint32_t v : ifd.Integers(c.tag))
        {
            values.push_back(v);
        }
    }
    ASSERT_EQ(values.size(), c.values.size()) << "tag " << c.tag;
    // The tolerance is relative, with a small constant so that an expected 0 still has some room:
    // about 0.0041 for 4096 and 1e-9 for 0.
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Rationals hold single-precision values.
        EXPECT_NEAR(values[i], c.values[i], std::fabs(c.values[i]) * 1e-6 + 1e-9)
            << "tag " << c.tag << " [" << i << "]";
    }
}

} // namespace

TEST(VLK4FileWriterDngTest, WritesTheFrameAsOneStripRightBehindTheDirectory)
{
    DngClip clip;
    // Write returns the time code text of the frame, which comes from the slot's camera block.
    EXPECT_EQ(clip.Write(1).toStdString(), "01:02:03:04");
    EXPECT_TRUE(clip.emitted.oops.empty());
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 1u);

    const std::string bytes = EKVTestFile::Content(clip.File(1));
    const TiffDirectory ifd(bytes);
    ASSERT_TRUE(ifd.Valid());
    EXPECT_EQ(bytes.substr(0, 4), std::string("II*\0", 4));
    EXPECT_EQ(ifd.Offset(), 8u);
    const std::vector<uint32_t> offsets = ifd.Integers(273);
    const std::vector<uint32_t> counts = ifd.Integers(279);
    // Both lists are indexed below, so a missing or split strip must end the test here.
    ASSERT_EQ(offsets.size(), 1u);
    ASSERT_EQ(counts.size(), 1u);
    // End() counts the padding byte after a value of odd length, so the strip may start directly
    // behind that byte but not on it.
    EXPECT_EQ(offsets[0], ifd.End()) << "the strip follows the directory and its values";
    EXPECT_EQ(counts[0], RawFrameSlot::kFrameBytes);
    // Nothing may follow the strip: the file ends with the last sample of the frame.
    EXPECT_EQ(bytes.size(), uint64_t{offsets[0]} + RawFrameSlot::kFrameBytes);
    // TIFF requires ascending tags. Comparing with a strict less-than also rules out a tag stored
    // twice.
    for (size_t i = 1; i < ifd.Entries().size(); ++i)
    {
        EXPECT_LT(ifd.Entries()[i - 1].tag, ifd.Entries()[i].tag) << "tags in ascending order";
    }
    // The strip is the frame in the most-significant-bit-first packing.
    for (const StripGroup& group : kStripGroups)
    {
        // Twelve bits per sample make column * 12 / 8 a byte offset: column 4088 is byte 6132 of
        // its row, whose twelve remaining bytes are this group. The 64-bit operands keep the sum
        // from wrapping.
        const uint64_t at =
            offsets[0] + uint64_t{group.row} * RawFrameSlot::kRowBytes + group.column * 12 / 8;
        // Building the vector from iterators past the end would be undefined, so a file that is
        // too short stops the test first.
        ASSERT_LE(at + group.bytes.size(), bytes.size());
        const std::vector<uint8_t> written(bytes.begin() + static_cast<ptrdiff_t>(at),
                                           bytes.begin() + static_cast<ptrdiff_t>(at + group.bytes.size()));
        EXPECT_EQ(written, group.bytes) << "row " << group.row << " column " << group.column;
    }
}

// Several expected values depend on each other. White level 4095 is the largest 12-bit number, and
// the pattern {1, 2, 0, 1} means green, blue over red, green, the layout that the readers print
// further down as GB/RG. The time code bytes are binary-coded decimals with the frames first, so
// 01:02:03:04 is stored as 04 03 02 01. When the writer's output changes, change the linked
// entries together.
TEST(VLK4FileWriterDngTest, WritesTheTagsOfACameraFrame)
{
    DngClip clip;
    clip.Write(1);
    const TiffDirectory ifd(EKVTestFile::Content(clip.File(1)));
    ASSERT_TRUE(ifd.Valid());

    // Types as libtiff stores them: dimensions that fit as SHORT, WhiteLevel as LONG, DefaultCropOrigin and
    // DefaultCropSize as RATIONAL.
    const std::vector<TagCase> cases = {
        {254, 4, 1, {0}},
        {256, 3, 1, {4096}},
        {257, 3, 1, {2160}},
        {258, 3, 1, {12}},
        {259, 3, 1, {1}},
        {262, 3, 1, {32803}},
        {274, 3, 1, {1}},
        {277, 3, 1, {1}},
        {278, 3, 1, {2160}},
        {33421, 3, 2, {2, 2}},
        {33422, 1, 4, {1, 2, 0, 1}},
        {37398, 1, 4, {0, 0, 0, 1}},
        {50706, 1, 4, {1, 2, 0, 0}},
        {50707, 1, 4, {1, 1, 0, 0}},
        {50710, 1, 3, {0, 1, 2}},
        {50711, 3, 1, {1}},
        {50713, 3, 2, {1, 1}},
        {50714, 5, 1, {0}},
        {50717, 4, 1, {4095}},
        {50719, 5, 2, {0, 0}},
        {50720, 5, 2, {4096, 2160}},
        {50721, 10, 9, {1.2177, -0.4611, 0.0107, -0.3873, 1.3388, 0.042, 0.0624, 0.2015, 0.6743}},
        {50722,
         10,
         9,
         {2.041369, -0.5649464, -0.3446944, -0.969266, 1.8760108, 0.041556, 0.0134474, -0.1183897,
          1.0154096}},
        {50728, 5, 3, {1.05211, 1.0, 0.918417}},
        {50778, 3, 1, {17}},
        {50779, 3, 1, {21}},
        {50829, 4, 4, {0, 0, 2160, 4096}},
        {50941, 4, 1, {0}},
        {51043, 1, 8, {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}},
        {51044, 10, 1, {24000.0 / 1001.0}},
    };
    for (const TagCase& c : cases)
    {
        ExpectTag(ifd, c);
    }
    EXPECT_EQ(ifd.Text(50708), "EKV DAVU");
    EXPECT_EQ(ifd.Integers(273).size(), 1u);
    // The 30 cases plus three tags checked apart from them make 33 entries. A tag added to the
    // writer fails here until it gets a case of its own.
    EXPECT_EQ(ifd.Entries().size(), cases.size() + 3) << "the cases, UniqueCameraModel and the strip tags";
    // Reals turns 0/0 into 0.0 as well, so the table can't tell whether the black level is stored
    // with a proper denominator. This looks at the stored pair.
    EXPECT_EQ(ifd.Rationals(50714)[0], (std::pair<int64_t, int64_t>(0, 1)));
}

// The stored image is 4096 wide in both cases and only the default crop differs. The left edge is
// half of the unused width: (4096 - 3840) / 2 = 128.
TEST(VLK4FileWriterDngTest, StoresA3840WideFormatCentredIn4096)
{
    struct Case
    {
        VLK4VideoFormat format;
        double cropLeft;
        double cropWidth;
    };
    for (const Case& c : {Case{k4096p2398, 0, 4096}, Case{k3840p2398, 128, 3840}})
    {
        DngClip clip(c.format);
        clip.Write(1);
        const TiffDirectory ifd(EKVTestFile::Content(clip.File(1)));
        ASSERT_TRUE(ifd.Valid()) << c.format;
        ExpectTag(ifd, {256, 3, 1, {4096}});
        ExpectTag(ifd, {50719, 5, 2, {c.cropLeft, 0}});
        ExpectTag(ifd, {50720, 5, 2, {c.cropWidth, 2160}});
        // The active area is given as top, left, bottom, right, and it stays the full frame even
        // when the crop is narrower.
        ExpectTag(ifd, {50829, 4, 4, {0, 0, 2160, 4096}});
    }
}

TEST(VLK4FileWriterDngTest, TimeCodesAreThoseOfTheCameraBlock)
{
    // In the file: a 29.97 clip with a drop-frame camera timecode.
    DngClip clip(k4096p2997);
    // Replaces the time code set by the constructor. The last argument marks drop-frame, which
    // shows as a semicolon before the frames.
    RawFrameSlot::FillTimeCode(*clip.slot, 1, 2, 3, 4, true);
    EXPECT_EQ(clip.Write(1).toStdString(), "01:02:03;04");
    const TiffDirectory ifd(EKVTestFile::Content(clip.File(1)));
    // The drop-frame flag is bit 0x40 of the frames byte: 0x04 | 0x40 = 0x44.
    ExpectTag(ifd, {51043, 1, 8, {0x44, 0x03, 0x02, 0x01, 0, 0, 0, 0}});
    ExpectTag(ifd, {51044, 10, 1, {30000.0 / 1001.0}});

    // A drop-frame text at 23.98 carries no drop-frame bit.
    DngClip film(k4096p2398);
    RawFrameSlot::FillTimeCode(*film.slot, 1, 2, 3, 4, true);
    // The returned text keeps its semicolon at this rate. Only the byte in the file goes without
    // the flag.
    EXPECT_EQ(film.Write(1).toStdString(), "01:02:03;04");
    ExpectTag(TiffDirectory(EKVTestFile::Content(film.File(1))),
              {51043, 1, 8, {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}});
}

// Depends on programs that have to be installed: dcraw, raw-identify and exiftool. Their labels
// and layouts are matched literally, so another release of a tool can break an expectation
// although the file is unchanged.
TEST(VLK4FileWriterDngTest, ReadersIdentifyAndDecodeTheFrame)
{
    DngClip clip;
    clip.Write(1);
    const std::string dir = clip.directory.Path();

    const std::string identify = DcrawRaw::Identify(dir, "00000001.dng");
    EXPECT_EQ(EKVTestTool::Value(identify, "Camera", ':'), "EKV DAVU");
    EXPECT_EQ(EKVTestTool::Value(identify, "DNG Version", ':'), "1.2.0.0");
    EXPECT_EQ(EKVTestTool::Value(identify, "Full size", ':'), "4096 x 2160");
    EXPECT_EQ(EKVTestTool::Value(identify, "Image size", ':'), "4096 x 2160");
    EXPECT_EQ(EKVTestTool::Value(identify, "Raw colors", ':'), "3");
    // The two tools print the same pattern differently: dcraw shows the two rows as GB/RG,
    // raw-identify a run of sixteen letters.
    EXPECT_EQ(EKVTestTool::Value(identify, "Filter pattern", ':'), "GB/RG");

    const EKVTestTool::Result libraw = EKVTestTool::Run({"raw-identify", "-v", "00000001.dng"}, dir);
    // Without the program there is no output to check, so the test stops here with the reason.
    ASSERT_TRUE(libraw.started) << libraw.problem;
    EXPECT_EQ(libraw.exitCode, 0) << libraw.err;
    EXPECT_EQ(EKVTestTool::Value(libraw.out, "UniqueCameraModel", ':'), "=EKV DAVU=");
    EXPECT_EQ(EKVTestTool::Value(libraw.out, "Full size", ':'), "4096 x 2160");
    EXPECT_EQ(EKVTestTool::Value(libraw.out, "Raw colors", ':'), "3");
    EXPECT_EQ(EKVTestTool::Value(libraw.out, "Filter pattern", ':'), "GBRGGBRGGBRGGBRG");
    const EKVTestTool::Result unpack = EKVTestTool::Run({"raw-identify", "-u", "-f", "00000001.dng"}, dir);
    ASSERT_TRUE(unpack.started) << unpack.problem;
    // The loader's name shows that the strip is taken as plain packed DNG data and not as some
    // compressed form.
    EXPECT_NE(unpack.out.find("packed_dng_load_raw()"), std::string::npos) << unpack.out;
    EXPECT_NE(unpack.out.find("RS=4096x2160"), std::string::npos) << unpack.out;

    // With -n exiftool prints stored values without formatting them, and -s prints tag names
    // instead of descriptions, which is what the lookups below search for.
    const EKVTestTool::Result exif = EKVTestTool::Run(
        {"exiftool", "-s", "-n", "-BitsPerSample", "-PhotometricInterpretation", "-UniqueCameraModel",
         "-DNGVersion", "-TimeCodes", "-FrameRate", "-WhiteLevel", "-DefaultCropOrigin", "00000001.dng"},
        dir);
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.exitCode, 0) << exif.err;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "BitsPerSample", ':'), "12");
    EXPECT_EQ(EKVTestTool::Value(exif.out, "PhotometricInterpretation", ':'), "32803");
    EXPECT_EQ(EKVTestTool::Value(exif.out, "UniqueCameraModel", ':'), "EKV DAVU");
    EXPECT_EQ(EKVTestTool::Value(exif.out, "DNGVersion", ':'), "1 2 0 0");
    EXPECT_EQ(EKVTestTool::Value(exif.out, "TimeCodes", ':'), "04.03.02.01.00.00.00.00");
    // If the tag is missing and the value comes back empty, the leading zero lets stod return 0
    // and the comparison fail, instead of throwing. It doesn't change a real number.
    EXPECT_NEAR(std::stod("0" + EKVTestTool::Value(exif.out, "FrameRate", ':')), 24000.0 / 1001.0, 1e-6);
    EXPECT_EQ(EKVTestTool::Value(exif.out, "WhiteLevel", ':'), "4095");
    EXPECT_EQ(EKVTestTool::Value(exif.out, "DefaultCropOrigin", ':'), "0 0");
    const EKVTestTool::Result printed =
        EKVTestTool::Run({"exiftool", "-s", "-DNGVersion", "-TimeCodes", "-FrameRate", "00000001.dng"}, dir);
    EXPECT_EQ(EKVTestTool::Value(printed.out, "DNGVersion", ':'), "1.2.0.0");
    EXPECT_EQ(EKVTestTool::Value(printed.out, "TimeCodes", ':'), "01:02:03.04");
    EXPECT_EQ(EKVTestTool::Value(printed.out, "FrameRate", ':'), "23.976");

    // Totally raw, 16 bits per sample: the decoded samples are the frame's own 12-bit values.
    const std::string pgm = DcrawRaw::Decode(dir, "00000001.dng");
    // Compares the whole decoded picture, where the hand-made groups cover only three places. The
    // callback gets x before y, while SampleAt takes the row first.
    EXPECT_EQ(DcrawRaw::Mismatches(pgm, RawFrameSlot::kWidth, RawFrameSlot::kHeight, 1,
                                   [](uint32_t x, uint32_t y, uint32_t)
                                   { return RawFrameSlot::SampleAt(0, y, x); }),
              0u);
    const std::vector<uint16_t> samples =
        DcrawRaw::Samples(pgm, RawFrameSlot::kWidth, RawFrameSlot::kHeight, 1);
    // max_element on an empty vector returns the end iterator, which must not be dereferenced.
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 4095) << "all twelve bits carry";

    // The centred 3840-wide picture.
    DngClip cropped(k3840p2398);
    cropped.Write(1);
    const EKVTestTool::Result crop = EKVTestTool::Run(
        {"exiftool", "-s", "-n", "-DefaultCropOrigin", "-DefaultCropSize", "-ImageWidth", "00000001.dng"},
        cropped.directory.Path());
    ASSERT_TRUE(crop.started) << crop.problem;
    EXPECT_EQ(EKVTestTool::Value(crop.out, "DefaultCropOrigin", ':'), "128 0");
    EXPECT_EQ(EKVTestTool::Value(crop.out, "DefaultCropSize", ':'), "3840 2160");
    EXPECT_EQ(EKVTestTool::Value(crop.out, "ImageWidth", ':'), "4096");
    EXPECT_EQ(
        EKVTestTool::Value(DcrawRaw::Identify(cropped.directory.Path(), "00000001.dng"), "Full size", ':'),
        "4096 x 2160");
}

// The duration counts the frames of this clip and doesn't follow the camera's time code, so it
// goes from 1 to 2 although the time code jumps by hours.
TEST(VLK4FileWriterDngTest, EmitsTheTimecodeAndTheRecordDuration)
{
    DngClip clip;
    clip.Write(1);
    RawFrameSlot::FillTimeCode(*clip.slot, 10, 20, 30, 5, false);
    clip.Write(2);
    EXPECT_EQ(clip.emitted.timeCodes, (std::vector<std::string>{"01:02:03:04", "10:20:30:05"}));
    EXPECT_EQ(clip.emitted.durations, (std::vector<std::string>{"00:00:00:01", "00:00:00:02"}));
    EXPECT_TRUE(EKVTestFile::Exists(clip.File(2)));

    // Without a metadata reader the text is zero.
    QString start;
    // This call goes to the writer directly, because clip.Write would pass its own reader. The
    // slot's number and the expected number are therefore set by hand, and as both are 3 no gap is
    // involved.
    uint32_t expected = 3;
    clip.slot->frameNumber = 3;
    EXPECT_EQ(clip.writer.WriteBuffer(clip.slot.get(), nullptr, start, clip.folder, expected).toStdString(),
              "00:00:00:00");
}

// Traced with the numbers below: 5 arrives where 1 was expected and is reported, 6 follows on, 8
// arrives where 7 was expected and is reported after two written frames, and 9 follows on again.
// Each gap gives one report however many numbers it skips, because the expected number moves on
// from the frame received.
TEST(VLK4FileWriterDngTest, ReportsAGapInTheFrameNumbersOnce)
{
    DngClip clip;
    for (uint32_t number : {5u, 6u, 8u, 9u})
    {
        clip.Write(number);
    }
    // The clip's first frame was expected as 1.
    ASSERT_EQ(clip.emitted.Count(0), 2u);
    EXPECT_EQ(clip.emitted.oops[0].second, "Frame Dropped after 0 Frames Written");
    EXPECT_EQ(clip.emitted.oops[1].second, "Frame Dropped after 2 Frames Written");
    EXPECT_EQ(clip.expected, 10u);
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 4u);
    // Gaps leave no holes in the file names: device frames 5, 6, 8 and 9 become files 1 to 4.
    for (uint32_t position = 1; position <= 4; ++position)
    {
        EXPECT_TRUE(EKVTestFile::Exists(clip.File(position))) << position;
    }
}

TEST(VLK4FileWriterDngTest, AFrameThatCannotBeWrittenIsReportedAndNotCounted)
{
    DngClip clip;
    const QString goodFolder = clip.folder;
    // The folder doesn't exist, so the file can't be created. The original name is kept to put it
    // back for the second frame.
    clip.folder = goodFolder + "/missing";
    clip.Write(1);
    ASSERT_EQ(clip.emitted.oops.size(), 1u);
    EXPECT_EQ(clip.emitted.oops[0].first, VLK4FileWriterRaw::kOopsWriteFailure);
    // The report has to carry the path, so that a user can tell which file failed.
    EXPECT_NE(clip.emitted.oops[0].second.find("missing/00000001.dng"), std::string::npos)
        << clip.emitted.oops[0].second;
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 0u);
    EXPECT_EQ(clip.expected, 2u) << "the failed frame keeps its place in the numbering";

    // The next frame is the clip's first file and is not taken for a dropped one.
    clip.folder = goodFolder;
    // Device number 2 matches the expected number, hence no second report. The file is still
    // number 1, because the failed frame wasn't counted.
    clip.Write(2);
    EXPECT_EQ(clip.emitted.oops.size(), 1u);
    EXPECT_TRUE(EKVTestFile::Exists(clip.File(1)));
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 1u);
}

TEST(VLK4FileWriterDngTest, AFrameWrittenShortIsReportedRemovedAndNotCounted)
{
    DngClip clip;
    // A fatal failure inside the helper would only leave the helper. This wrapper ends the test
    // too, so the checks below don't run on a half-prepared clip.
    ASSERT_NO_FATAL_FAILURE(clip.ExpectCutFrameRefused(1, 1000000));
    clip.Write(2);
    EXPECT_EQ(clip.emitted.oops.size(), 1u);
    const std::string bytes = EKVTestFile::Content(clip.File(1));
    const TiffDirectory ifd(bytes);
    ASSERT_TRUE(ifd.Valid());
    // The next frame takes the same file name and must be complete, with nothing left over from
    // the cut one.
    EXPECT_EQ(bytes.size(), ifd.End() + RawFrameSlot::kFrameBytes);
}

// Each case changes one property of a frame that would otherwise be accepted: 4096 samples wide,
// 6144 bytes per row (4096 * 12 / 8) and exactly one frame of data. A refusal can thus be traced
// to that single property.
TEST(VLK4FileWriterDngTest, AStripThatIsNotTheStoredImageIsRefused)
{
    struct Case
    {
        const char* what;
        VLK4VideoFormat format;
        uint64_t dataSize;
        uint32_t width;
        uint32_t rowBytes;
    };
    const uint64_t frame = RawFrameSlot::kFrameBytes;
    const Case cases[] = {
        {"a byte short", k4096p2398, frame - 1, 4096, 6144},
        {"a row long", k4096p2398, frame + 6144, 4096, 6144},
        {"a 1920-wide format", VLK4_VideoFormat_1920x1080p_2398, frame, 4096, 6144},
        {"no format", VLK4_VideoFormat_Unknown, frame, 4096, 6144},
        {"rows of another width", k4096p2398, frame, 3840, 6144},
        {"padded rows", k4096p2398, frame, 4096, 6400},
        {"more than the buffer holds", k4096p2398, 40000000, 4096, 6144},
    };
    for (const Case& c : cases)
    {
        DngClip clip(c.format);
        // The constructor has already filled the slot with a good frame, so these three values
        // overwrite its description and leave the samples alone.
        clip.slot->videoBuffer.SetDataSize(c.dataSize);
        clip.slot->width = c.width;
        clip.slot->rowBytes = c.rowBytes;
        clip.Write(1);
        ASSERT_EQ(clip.emitted.oops.size(), 1u) << c.what;
        EXPECT_EQ(clip.emitted.oops[0].first, VLK4FileWriterRaw::kOopsWriteFailure) << c.what;
        // A refused frame must leave no file behind, not even an empty one or one with only a
        // directory.
        EXPECT_FALSE(EKVTestFile::Exists(clip.File(1))) << c.what;
        EXPECT_EQ(clip.writer.GetNumFramesWritten(), 0u) << c.what;
    }
}

// The bytes in the slot stay the same and only the declared format changes, so the refusal has to
// come from the format itself.
TEST(VLK4FileWriterDngTest, APixelFormatThePackingCannotConvertFailsTheFrame)
{
    for (VLK4PixelFormat format :
         {VLK4_PixelFormat_Bayer10_HS, VLK4_PixelFormat_Bayer12_HS, VLK4_PixelFormat_Bayer12_PACK_BE})
    {
        DngClip clip;
        // A good frame first, so that the image buffer holds a converted frame that must not be written
        // again.
        clip.Write(1);
        ASSERT_TRUE(clip.emitted.oops.empty());
        clip.slot->pixelFormat = format;
        clip.Write(2);
        ASSERT_EQ(clip.emitted.oops.size(), 1u) << format;
        EXPECT_EQ(clip.emitted.oops[0].first, VLK4FileWriterRaw::kOopsWriteFailure);
        // The report must name the format by its number.
        EXPECT_NE(clip.emitted.oops[0].second.find(std::to_string(format)), std::string::npos);
        EXPECT_FALSE(EKVTestFile::Exists(clip.File(2))) << format;
        // Still 1: the good frame keeps its place and the refused one adds nothing.
        EXPECT_EQ(clip.writer.GetNumFramesWritten(), 1u);
    }
}

// Covers the wave file beside the frames. The source ramp has 16 channels, and the file is
// expected to keep the first two as 16-bit samples.
TEST(VLK4FileWriterDngTest, WritesTheClipAudio)
{
    DngClip clip(k4096p2398, true);
    // One 24000/1001 frame of 48 kHz audio: 2,002 sample frames of 16 channels.
    RawFrameSlot::FillAudio(*clip.slot, 2002, 0);
    clip.Write(1);
    // The last argument is where the ramp goes on, so the second block starts at sample frame 2002
    // and a repeated or lost block would show at the seam.
    RawFrameSlot::FillAudio(*clip.slot, 2002, 2002);
    clip.Write(2);
    // A frame that is not written adds no audio.
    RawFrameSlot::FillAudio(*clip.slot, 2002, 4004);
    clip.slot->pixelFormat = VLK4_PixelFormat_Bayer10_HS;
    clip.Write(3);
    clip.writer.CleanupVideo(clip.folder, "", "", &clip.reader, "");
    clip.writer.CleanupAudio();
    // CleanupVideo has already set the count back, so this 0 says nothing about the two frames
    // written before it.
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 0u);
    EXPECT_EQ(clip.emitted.Count(VLK4FileWriterRaw::kOopsWriteFailure), 1u);

    const std::string wav = EKVTestFile::Content(clip.directory.File("00000001.wav"));
    // Two frames of 2002 sample frames * 2 channels * 2 bytes = 8008 bytes each, behind a header
    // of 654 bytes. A third block from the refused frame would make the file longer.
    ASSERT_EQ(wav.size(), 654u + 2 * 8008u);
    // Picks the start, both sides of the seam between the two blocks (2001 and 2002) and the last
    // sample frame, 4003.
    for (uint32_t f : {0u, 1u, 2001u, 2002u, 4003u})
    {
        for (uint32_t c : {0u, 1u})
        {
            // Channels are interleaved: sample frame 2002, channel 1 is at 654 + (2002 * 2 + 1) *
            // 2 = 8664.
            const size_t at = 654 + (f * 2 + c) * 2;
            const uint16_t value = static_cast<uint16_t>(static_cast<uint8_t>(wav[at]) |
                                                         (static_cast<uint8_t>(wav[at + 1]) << 8));
            // The ramp numbers all 16 source channels in turn, so going on by one sample frame
            // adds 16 and not 2.
            EXPECT_EQ(value, static_cast<uint16_t>(f * 16 + c)) << f << "/" << c;
        }
    }
    const EKVTestTool::Result info = EKVTestTool::Run({"sox", "--i", "00000001.wav"}, clip.directory.Path());
    ASSERT_TRUE(info.started) << info.problem;
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(EKVTestTool::Value(info.out, "Channels", ':'), "2");
    EXPECT_EQ(EKVTestTool::Value(info.out, "Sample Rate", ':'), "48000");
    EXPECT_EQ(EKVTestTool::Value(info.out, "Precision", ':'), "16-bit");
    EXPECT_NE(EKVTestTool::Value(info.out, "Duration", ':').find("4004 samples"), std::string::npos)
        << info.out;
}

TEST(VLK4FileWriterDngTest, CleanupVideoStartsTheCountAgain)
{
    DngClip clip;
    clip.Write(1);
    clip.Write(2);
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 2u);
    clip.writer.CleanupVideo(clip.folder, "", "", &clip.reader, "");
    EXPECT_EQ(clip.writer.GetNumFramesWritten(), 0u);
    EXPECT_FALSE(EKVTestFile::Exists(clip.directory.File("CLIPINFO.XML")));
    // Removing the first clip's file makes the final check meaningful: only a new write under
    // number 1 can bring it back.
    std::filesystem::remove(clip.File(1));
    clip.expected = 3;
    clip.Write(3);
    EXPECT_TRUE(EKVTestFile::Exists(clip.File(1)));
}

TEST(VLK4FileWriterDngTest, ParsesTheTimeCodeOfAnAncillaryTimeCodePacket)
{
    // The 16 data bytes as the Canon tests lay them out: digits in the upper four bits of the even bytes,
    // frame units first; the odd bytes and the lower four bits carry other things.
    auto packet = [](const int(&digits)[8])
    {
        std::vector<uint8_t> data(16);
        for (int i = 0; i < 8; ++i)
        {
            // A digit 4 becomes 0x4A. The filler in the lower half and in the odd bytes is not
            // zero, so a parser that took in any of it would return a wrong text.
            data[2 * i] = static_cast<uint8_t>((digits[i] << 4) | 0x0A);
            data[2 * i + 1] = static_cast<uint8_t>(0x50 | i);
        }
        return data;
    };
    // Digits come in pairs of units and tens, from frames up to hours, so this list reads
    // backwards as 01:02:03:04.
    const std::vector<uint8_t> time = packet({4, 0, 3, 0, 2, 0, 1, 0});
    EXPECT_EQ(VLK4FileWriterDng::ParseTimecodeSmpte12m(time.data(), time.size()).toStdString(),
              "01:02:03:04");
    // Uses the highest tens digits for seconds, minutes and hours, so a mask that is too narrow
    // would lose a bit here.
    const std::vector<uint8_t> late = packet({9, 2, 9, 5, 9, 5, 3, 2});
    EXPECT_EQ(VLK4FileWriterDng::ParseTimecodeSmpte12m(late.data(), late.size()).toStdString(),
              "23:59:59:29");

    // The flags beside the tens digits are not digits: drop frame and colour frame (byte 2), the field
    // mark (byte 6), the binary group flags (bytes 10 and 14).
    std::vector<uint8_t> flagged = late;
    // Byte 2 goes from 0x2A to 0xEA, and the tens of the frames must still read as 2, which takes
    // only the lower two bits of that digit.
    flagged[2] |= 0xC0;
    flagged[6] |= 0x80;
    flagged[10] |= 0x80;
    flagged[14] |= 0xC0;
    EXPECT_EQ(VLK4FileWriterDng::ParseTimecodeSmpte12m(flagged.data(), flagged.size()).toStdString(),
              "23:59:59:29");

    // A units digit above 9 reads as 0: the text keeps its eleven characters.
    std::vector<uint8_t> wrong = time;
    // Byte 0 holds the frame units and byte 12 the hour units. Their digits become 12 and 15 and
    // are read as 0, while minutes and seconds stay as they were.
    wrong[0] = 0xC0;
    wrong[12] = 0xF0;
    EXPECT_EQ(VLK4FileWriterDng::ParseTimecodeSmpte12m(wrong.data(), wrong.size()).toStdString(),
              "00:02:03:00");

    // Anything but the 16 bytes is no time code.
    for (uint64_t length : {0ull, 8ull, 15ull, 17ull, 32ull})
    {
        std::vector<uint8_t> data = time;
        // Keeps at least one byte so that length 0 is tried with a pointer to real data; the null
        // pointer has its own check below. The length passed on is the unchanged one.
        data.resize(std::max<uint64_t>(length, 1));
        EXPECT_EQ(VLK4FileWriterDng::ParseTimecodeSmpte12m(data.data(), length).toStdString(), "00:00:00:00")
            << length;
    }
    // The length is the right one here, so the null pointer alone must lead to the zero text.
    EXPECT_EQ(VLK4FileWriterDng::ParseTimecodeSmpte12m(nullptr, 16).toStdString(), "00:00:00:00");
}
