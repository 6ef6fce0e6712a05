/*
 * Tests the DNG writer on its two kinds of input: packed 12-bit camera strips given to
 * WritePemtoDng, and 16-bit negatives given to WriteEkvDng. The files are read back through a TIFF
 * directory parser and through dcraw, exiftool and raw-identify, so the writer is not judged by
 * its own code alone. Samples of a negative come from a formula of row, column and plane, which
 * lets a reader's output be checked without a stored picture. A writer keeps state between calls,
 * such as its last error, strip offset and memory target, so the order of calls matters in several
 * tests.
 */
#include "vlk4/utility/dng_image_writer.h"
#include "ekvstuff/common/EKVBuffer.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/EKVTestPattern.h"
#include "tests/ekvstuff/EKVTestTool.h"
#include "tests/ekvstuff/FileSizeLimit.h"
#include "tests/ekvstuff/PageCacheResidency.h"
#include "tests/vlk4/utility/DcrawRaw.h"
#include "tests/vlk4/utility/TiffDirectory.h"
#include "vlk4/utility/dng_negative.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// The eight bytes are frames, seconds, minutes and hours, two decimal digits to a byte, then four
// zeros. Drop frame adds 0x40 to the frames and needs both the semicolon and a rate of 30000/1001:
// "23:59:59;29" gives 0x29 + 0x40 = 0x69, then 0x59, 0x59, 0x23.
TEST(dng_image_writerTest, TimeCodesAreTheBcdOfTheTimecodeText)
{
    struct Case
    {
        const char* text;
        int scale;
        int duration;
        std::vector<uint8_t> bytes;
    };
    // The odd texts fix the parsing by position: "01:02" still fills hours and minutes, and
    // whatever follows the frames is ignored. A duration of 0 is accepted and simply is not the
    // drop-frame rate.
    const Case cases[] = {
        {"01:02:03;04", 30000, 1001, {0x44, 0x03, 0x02, 0x01, 0, 0, 0, 0}},
        {"01:02:03:04", 30000, 1001, {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}},
        // Drop frame only at 29.97.
        {"01:02:03;04", 24000, 1001, {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}},
        {"01:02:03;04", 60000, 1001, {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}},
        {"01:02:03;04", 30, 1, {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}},
        {"23:59:59;29", 30000, 1001, {0x69, 0x59, 0x59, 0x23, 0, 0, 0, 0}},
        {"12:34:56:07", 25, 1, {0x07, 0x56, 0x34, 0x12, 0, 0, 0, 0}},
        {"12:34:56:07:99", 25, 1, {0x07, 0x56, 0x34, 0x12, 0, 0, 0, 0}},
        // Missing or foreign characters count as 0.
        {"01:02", 25, 1, {0x00, 0x00, 0x02, 0x01, 0, 0, 0, 0}},
        {"ab:cd:ef:gh", 25, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"", 30000, 1001, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"01:02:03;04", 30000, 0, {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Left uninitialised, so the zeros expected in the last four places have to be written by
        // BuildTimeCodes itself.
        uint8_t bytes[dng_image_writer::kTimeCodesSize];
        dng_image_writer::BuildTimeCodes(c.text, c.scale, c.duration, bytes);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), c.bytes)
            << c.text << " at " << c.scale << "/" << c.duration;
    }
    uint8_t bytes[dng_image_writer::kTimeCodesSize];
    // A null text is taken like an empty one and gives eight zeros, even at the drop-frame rate.
    dng_image_writer::BuildTimeCodes(nullptr, 30000, 1001, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), std::vector<uint8_t>(8, 0));
}

TEST(dng_image_writerTest, WritePemtoDngRefusesWhatIsNoSuchImage)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("frame.dng");
    // A row of 4096 samples at 12 bits takes 4096 x 12 / 8 = 6144 bytes, and there are four rows:
    // 24,576 bytes.
    const std::vector<uint8_t> strip(6144 * 4, 0x5A);
    dng_image_writer writer;

    // 4096 x 4 at 12 bits is exactly the strip.
    EXPECT_EQ(writer.WritePemtoDng(path.c_str(), strip.data(), strip.size(), nullptr, 12, 4096, 4, 0, 0,
                                   "00:00:00:00", 25, 1),
              EKV_STATUS_SUCCESS)
        << writer.GetLastError();
    const TiffDirectory ifd(EKVTestFile::Content(path));
    // Tag 256 is the image width.
    EXPECT_EQ(ifd.Integers(256), std::vector<uint32_t>{4096});

    struct Case
    {
        const char* what;
        uint64_t size;
        uint32_t bitDepth, width, height, cropTop, cropLeft;
        EKVStatus status;
    };
    // The left crop is needed on both sides of the picture: 3840 + 2 x 128 = 4096 samples fill the
    // strip exactly, while 4096 + 2 x 128 = 4352 would need 6528 bytes a row, more than it has. In
    // the last case the size agrees with the picture, but 6144 x 700000 = 4,300,800,000 bytes
    // exceeds 2^32.
    const Case cases[] = {
        {"a byte short", strip.size() - 1, 12, 4096, 4, 0, 0, EKV_STATUS_BAD_PARAMETER},
        {"crop left counted twice", strip.size(), 12, 3840, 4, 0, 128, EKV_STATUS_SUCCESS},
        {"crop left not in the data", strip.size(), 12, 4096, 4, 0, 128, EKV_STATUS_BAD_PARAMETER},
        {"crop top not in the data", strip.size(), 12, 4096, 4, 1, 0, EKV_STATUS_BAD_PARAMETER},
        {"10 bits", strip.size(), 10, 4096, 4, 0, 0, EKV_STATUS_BAD_PARAMETER},
        {"no bits", strip.size(), 0, 4096, 4, 0, 0, EKV_STATUS_BAD_PARAMETER},
        {"no picture", 0, 12, 0, 0, 0, 0, EKV_STATUS_BAD_PARAMETER},
        // Never read: the file would not fit classic TIFF's 32-bit offsets.
        {"4 GiB", 6144ull * 700000, 12, 4096, 700000, 0, 0, EKV_STATUS_OUT_OF_RANGE},
    };
    for (const Case& c : cases)
    {
        // Clears what an earlier success left, so the existence check below speaks of this case
        // only.
        std::filesystem::remove(path);
        EXPECT_EQ(writer.WritePemtoDng(path.c_str(), strip.data(), c.size, nullptr, c.bitDepth, c.width,
                                       c.height, c.cropTop, c.cropLeft, "00:00:00:00", 25, 1),
                  c.status)
            << c.what << ": " << writer.GetLastError();
        EXPECT_EQ(EKVTestFile::Exists(path), c.status == EKV_STATUS_SUCCESS) << c.what;
        // Only a refusal has to leave a message. What GetLastError holds after a success is not
        // checked.
        if (c.status != EKV_STATUS_SUCCESS)
        {
            EXPECT_FALSE(writer.GetLastError().empty()) << c.what;
        }
    }

    EXPECT_EQ(
        writer.WritePemtoDng(nullptr, strip.data(), strip.size(), nullptr, 12, 4096, 4, 0, 0, "", 25, 1),
        EKV_STATUS_BAD_PARAMETER);
    EXPECT_EQ(
        writer.WritePemtoDng(path.c_str(), nullptr, strip.size(), nullptr, 12, 4096, 4, 0, 0, "", 25, 1),
        EKV_STATUS_BAD_PARAMETER);
    // The arguments are good and only the directory is missing, so the status is FAILED and not
    // BAD_PARAMETER.
    const std::string missing = directory.File("missing/frame.dng");
    EXPECT_EQ(writer.WritePemtoDng(missing.c_str(), strip.data(), strip.size(), nullptr, 12, 4096, 4, 0, 0,
                                   "", 25, 1),
              EKV_STATUS_FAILED);
    EXPECT_FALSE(writer.GetLastError().empty());
}

TEST(dng_image_writerTest, AFileThatCannotBeCompletedSaysTheSystemsReason)
{
    // A small image is held in memory whole until its file closes: the close is where it fails.
    EKVTestDirectory directory;
    const std::string path = directory.File("frame.dng");
    // 8 x 8 samples of 12 bits make 96 bytes, which alone is more than the 64 bytes the limit
    // below allows.
    const std::vector<uint8_t> strip = EKVTestPattern(8 * 8 * 12 / 8, 4);
    dng_image_writer writer;
    {
        // The limit lives only in this block, so the checks after it run without one.
        const FileSizeLimit limit(64);
        EXPECT_EQ(writer.WritePemtoDng(path.c_str(), strip.data(), strip.size(), nullptr, 12, 8, 8, 0, 0, "",
                                       25, 1),
                  EKV_STATUS_FAILED);
    }
    // EFBIG is the system's error for writing past the file size limit. The exact text proves that
    // this error number survived the clean-up, which also removes the partial file.
    EXPECT_EQ(writer.GetLastError(), "cannot write " + path + ": " + std::strerror(EFBIG));
    EXPECT_FALSE(EKVTestFile::Exists(path));
}

TEST(dng_image_writerTest, AFileMadeInMemoryIsTheFileItWouldHaveWritten)
{
    EKVTestDirectory directory;
    // 64 x 16 x 12 / 8 = 1536 bytes. Both ways of writing get the same strip, size and timecode,
    // without which the files could not be equal.
    const std::vector<uint8_t> strip = EKVTestPattern(64 * 16 * 12 / 8, 9);
    dng_image_writer writer;
    const std::string path = directory.File("frame.dng");
    ASSERT_EQ(writer.WritePemtoDng(path.c_str(), strip.data(), strip.size(), nullptr, 12, 64, 16, 0, 0,
                                   "01:02:03:04", 25, 1),
              EKV_STATUS_SUCCESS)
        << writer.GetLastError();
    const std::string file = EKVTestFile::Content(path);

    // Into memory, the strip first aside, then where the file puts it: the same bytes either way.
    for (const bool inPlace : {false, true})
    {
        // The buffer is 100 bytes larger than the file, so MemoryLength has to report what was
        // written and not the room it was given.
        std::vector<uint8_t> memory(file.size() + 100, 0xEE);
        const uint8_t* data = strip.data();
        if (inPlace)
        {
            // The offset is known only after a file of the same shape has been written, hence the
            // write to disk first. Here it stems from the previous pass of the loop, which made
            // the same file in memory.
            std::memcpy(memory.data() + writer.LastStripOffset(), strip.data(), strip.size());
            data = memory.data() + writer.LastStripOffset();
        }
        // The target stays set until it is replaced, and while it is set the path given to the
        // writer is not created.
        writer.SetMemoryTarget(memory.data(), memory.size());
        ASSERT_EQ(writer.WritePemtoDng(directory.File("not-made.dng").c_str(), data, strip.size(), nullptr,
                                       12, 64, 16, 0, 0, "01:02:03:04", 25, 1),
                  EKV_STATUS_SUCCESS)
            << writer.GetLastError();
        // Read while the target is still set, before the next line takes it away.
        ASSERT_EQ(writer.MemoryLength(), file.size());
        writer.SetMemoryTarget(nullptr, 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.data()), file.size()), file) << inPlace;
        EXPECT_FALSE(EKVTestFile::Exists(directory.File("not-made.dng")));
    }
    // Too little memory: refused, nothing made.
    std::vector<uint8_t> small(file.size() - 1);
    writer.SetMemoryTarget(small.data(), small.size());
    EXPECT_EQ(writer.WritePemtoDng(path.c_str(), strip.data(), strip.size(), nullptr, 12, 64, 16, 0, 0,
                                   "01:02:03:04", 25, 1),
              EKV_STATUS_FAILED);
    // The small buffer is destroyed before the writer, so the writer must not go on holding its
    // address.
    writer.SetMemoryTarget(nullptr, 0);
}

namespace
{

// At 16 bits a sample this makes 128 x 96 x 2 = 24,576 bytes as a mosaic and 73,728 as three
// planes. The refusal cases and the file size limit below are chosen against these numbers.
constexpr uint32_t kNegativeWidth = 128;
constexpr uint32_t kNegativeHeight = 96;

// Nine values for a 3 x 3 matrix. Some are negative, so the file has to store them as signed
// rationals, type 10.
const double kMatrixD65[9] = {0.9, -0.3, -0.1, -0.4, 1.3, 0.1, -0.05, 0.2, 0.6};
const double kMatrixA[9] = {1.2, -0.5, 0.0, -0.35, 1.25, 0.05, 0.07, 0.18, 0.7};

// Distinct samples below the white level, plane by plane.
uint16_t NegativeSample(uint32_t y, uint32_t x, uint32_t plane)
{
    // The remainder plus 64 lies between 64 and 4063, which is not below the black level of 64 and
    // stays under the white level of 4095. Row 5, column 7, plane 2 gives 1655 + 119 + 2000 + 100
    // = 3874, plus 64 = 3938.
    return static_cast<uint16_t>((y * 331u + x * 17u + plane * 1000u + 100u) % 4000u + 64u);
}

// A mosaic negative (2 x 2, red green / green blue), or three colour planes without one.
dng_negative Negative(bool mosaic)
{
    const uint32_t planes = mosaic ? 1 : 3;
    std::vector<uint16_t> samples;
    for (uint32_t y = 0; y < kNegativeHeight; ++y)
    {
        for (uint32_t x = 0; x < kNegativeWidth; ++x)
        {
            for (uint32_t p = 0; p < planes; ++p)
            {
                // The plane runs fastest, then the column, then the row. The offsets the tests
                // compute in the written strip depend on this order.
                samples.push_back(NegativeSample(y, x, p));
            }
        }
    }
    dng_negative negative;
    negative.SetImage(kNegativeWidth, kNegativeHeight, planes, std::move(samples));
    if (mosaic)
    {
        // Only the single-plane negative gets a pattern. Three planes already hold every colour of
        // each pixel.
        negative.SetMosaic(2, 2, {0, 1, 1, 2});
    }
    negative.SetBlackLevel(64);
    negative.SetWhiteLevel(4095);
    negative.SetColorMatrix1(kMatrixD65, 21);
    negative.SetColorMatrix2(kMatrixA, 17);
    negative.SetAsShotNeutral(0.5, 1.0, 0.75);
    // Left, top, width, height: the crop ends at column 120 of 128 and row 92 of 96, so it lies
    // inside the picture with a margin on all sides.
    negative.SetDefaultCrop(8, 4, 112, 88);
    return negative;
}

// Counts the writes that reach WriteEkvDng2.
class CountingWriter : public dng_image_writer
{
public:
    // Records the call and then lets the real writer do its work, so the file and the status are
    // those of an ordinary dng_image_writer. A null path is kept as an empty string, since a
    // std::string cannot be built from null.
    EKVStatus WriteEkvDng2(const char* path, const dng_negative& negative) override
    {
        ++calls;
        lastPath = path != nullptr ? path : "";
        lastNegative = &negative;
        return dng_image_writer::WriteEkvDng2(path, negative);
    }

    int calls = 0;
    std::string lastPath;
    // Only the address is kept, to compare identity. The object belongs to the caller and may be
    // gone by the time this is read.
    const dng_negative* lastNegative = nullptr;
};

std::vector<double> Doubles(const double* values, size_t count)
{
    return std::vector<double>(values, values + count);
}

// The type is checked as well as the values: 5 is an unsigned rational, 10 a signed one. The
// failing asserts end this helper but not the test calling it, so further tags are still checked.
void ExpectReals(const TiffDirectory& ifd, uint16_t tag, uint16_t type, const std::vector<double>& expected)
{
    const TiffDirectory::Entry* entry = ifd.Find(tag);
    ASSERT_NE(entry, nullptr) << "tag " << tag;
    EXPECT_EQ(entry->type, type) << "tag " << tag;
    const std::vector<double> values = ifd.Reals(tag);
    // Must hold before the loop, which indexes both vectors by the length of the first.
    ASSERT_EQ(values.size(), expected.size()) << "tag " << tag;
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Rationals hold single-precision values.
        EXPECT_NEAR(values[i], expected[i], std::fabs(expected[i]) * 1e-6 + 1e-9)
            << "tag " << tag << " [" << i << "]";
    }
}

} // namespace

TEST(dng_image_writerTest, WritesAMosaicNegativeAsOneCfaStrip)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("negative.dng");
    dng_negative negative = Negative(true);
    negative.SetOrientation(6);
    // Top, left, bottom, right: rows 2 to 93 and columns 4 to 123. It differs from the whole
    // picture, so the tag cannot be right by default.
    negative.SetActiveArea(2, 4, 94, 124);
    dng_image_writer writer;
    ASSERT_EQ(writer.WriteEkvDng(path.c_str(), negative), EKV_STATUS_SUCCESS) << writer.GetLastError();

    const std::string bytes = EKVTestFile::Content(path);
    const TiffDirectory ifd(bytes);
    ASSERT_TRUE(ifd.Valid());
    // The directory follows the 8-byte TIFF header at once.
    EXPECT_EQ(ifd.Offset(), 8u);
    for (size_t i = 1; i < ifd.Entries().size(); ++i)
    {
        // TIFF demands ascending tags. The strict comparison also catches a tag written twice.
        EXPECT_LT(ifd.Entries()[i - 1].tag, ifd.Entries()[i].tag) << "tags in ascending order";
    }
    // Widened before multiplying: 128 x 96 x 2 = 24,576 bytes.
    const uint64_t stripBytes = uint64_t{kNegativeWidth} * kNegativeHeight * 2;
    ASSERT_EQ(ifd.Integers(273), std::vector<uint32_t>{ifd.End()}) << "one strip right behind the directory";
    EXPECT_EQ(ifd.Integers(279), std::vector<uint32_t>{static_cast<uint32_t>(stripBytes)});
    // The strip ends the file, with nothing after it.
    ASSERT_EQ(bytes.size(), ifd.End() + stripBytes);
    size_t mismatches = 0;
    for (uint32_t y = 0; y < kNegativeHeight; ++y)
    {
        for (uint32_t x = 0; x < kNegativeWidth; ++x)
        {
            // Differences are counted and checked once below, so a shifted strip gives one failure
            // instead of thousands.
            mismatches +=
                ifd.U16(ifd.End() + (y * kNegativeWidth + x) * 2) != NegativeSample(y, x, 0) ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0u) << "16-bit little-endian samples";

    struct Case
    {
        uint16_t tag;
        uint16_t type;
        std::vector<uint32_t> values;
    };
    // Tag, field type and values: type 1 is a byte, 3 a 16-bit and 4 a 32-bit unsigned number. The
    // type matters because some readers take only the one the format names. Photometric value
    // 32803 marks a colour filter array, and 33422 holds its cells row by row.
    const Case cases[] = {
        {254, 4, {0}},
        {256, 3, {128}},
        {257, 3, {96}},
        {258, 3, {16}},
        {259, 3, {1}},
        {262, 3, {32803}},
        {274, 3, {6}},
        {277, 3, {1}},
        {278, 3, {96}},
        {284, 3, {1}},
        {33421, 3, {2, 2}},
        {33422, 1, {0, 1, 1, 2}},
        {50706, 1, {1, 2, 0, 0}},
        {50707, 1, {1, 1, 0, 0}},
        {50710, 1, {0, 1, 2}},
        {50711, 3, {1}},
        {50713, 3, {1, 1}},
        {50717, 4, {4095}},
        {50778, 3, {21}},
        {50779, 3, {17}},
        {50829, 4, {2, 4, 94, 124}},
    };
    for (const Case& c : cases)
    {
        const TiffDirectory::Entry* entry = ifd.Find(c.tag);
        ASSERT_NE(entry, nullptr) << "tag " << c.tag;
        EXPECT_EQ(entry->type, c.type) << "tag " << c.tag;
        EXPECT_EQ(ifd.Integers(c.tag), c.values) << "tag " << c.tag;
    }
    EXPECT_EQ(ifd.Text(50708), "EKV DAVU");
    ExpectReals(ifd, 50714, 5, {64});
    ExpectReals(ifd, 50719, 5, {8, 4});
    ExpectReals(ifd, 50720, 5, {112, 88});
    ExpectReals(ifd, 50721, 10, Doubles(kMatrixD65, 9));
    ExpectReals(ifd, 50722, 10, Doubles(kMatrixA, 9));
    ExpectReals(ifd, 50728, 5, {0.5, 1.0, 0.75});
    // Nothing of a camera frame: no time codes, frame rate or TIFF/EP id.
    for (uint16_t tag : {37398, 50941, 51043, 51044})
    {
        EXPECT_FALSE(ifd.Has(tag)) << tag;
    }
    // 21 cases and 9 others make 30 entries. A tag added to the writer fails here until the test
    // names it, even if its value is right.
    EXPECT_EQ(ifd.Entries().size(), std::size(cases) + 9)
        << "the cases, UniqueCameraModel, the strip offsets and counts, and the six rationals";
}

TEST(dng_image_writerTest, WritesANegativeWithoutMosaicAsLinearRaw)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("negative.dng");
    dng_negative negative = Negative(false);
    dng_image_writer writer;
    ASSERT_EQ(writer.WriteEkvDng(path.c_str(), negative), EKV_STATUS_SUCCESS) << writer.GetLastError();

    const std::string bytes = EKVTestFile::Content(path);
    const TiffDirectory ifd(bytes);
    ASSERT_TRUE(ifd.Valid());
    // 128 x 96 x 3 x 2 = 73,728 bytes.
    const uint64_t stripBytes = uint64_t{kNegativeWidth} * kNegativeHeight * 3 * 2;
    ASSERT_EQ(ifd.Integers(273), std::vector<uint32_t>{ifd.End()});
    EXPECT_EQ(ifd.Integers(279), std::vector<uint32_t>{static_cast<uint32_t>(stripBytes)});
    ASSERT_EQ(bytes.size(), ifd.End() + stripBytes);
    // Pixel by pixel, the three planes interleaved.
    EXPECT_EQ(ifd.U16(ifd.End() + ((5 * kNegativeWidth + 7) * 3 + 2) * 2), NegativeSample(5, 7, 2));
    // The last two bytes are row 95, column 127, plane 2: 31445 + 2159 + 2000 + 100 = 35704,
    // remainder 3704, plus 64 = 3768. With the size checked above, this rules out a strip that is
    // shifted or cut.
    EXPECT_EQ(ifd.U16(ifd.End() + stripBytes - 2),
              NegativeSample(kNegativeHeight - 1, kNegativeWidth - 1, 2));

    // 34892 stands for linear raw, samples that need no demosaicing.
    EXPECT_EQ(ifd.Integers(262), std::vector<uint32_t>{34892});
    EXPECT_EQ(ifd.Integers(277), std::vector<uint32_t>{3});
    // Bits, white level and black level carry one value per plane, so each appears three times
    // although the negative was given a single level.
    EXPECT_EQ(ifd.Integers(258), (std::vector<uint32_t>{16, 16, 16}));
    EXPECT_EQ(ifd.Integers(284), std::vector<uint32_t>{1});
    EXPECT_EQ(ifd.Integers(50717), (std::vector<uint32_t>{4095, 4095, 4095}));
    ExpectReals(ifd, 50714, 5, {64, 64, 64});
    // The whole image is active unless the negative says otherwise.
    EXPECT_EQ(ifd.Integers(50829), (std::vector<uint32_t>{0, 0, 96, 128}));
    EXPECT_EQ(ifd.Integers(274), std::vector<uint32_t>{1});
    EXPECT_EQ(ifd.Text(50708), "EKV DAVU");
    // These must be absent altogether: a reader that finds a pattern would demosaic planes that
    // are already complete.
    for (uint16_t tag : {33421, 33422, 50710, 50711})
    {
        EXPECT_FALSE(ifd.Has(tag)) << "no mosaic tag " << tag;
    }
}

TEST(dng_image_writerTest, ReadersDevelopTheNegatives)
{
    EKVTestDirectory directory;
    dng_image_writer writer;
    // Both files go into one directory under fixed names, because the outside tools below run in
    // that directory and are given bare names.
    ASSERT_EQ(writer.WriteEkvDng(directory.File("cfa.dng").c_str(), Negative(true)), EKV_STATUS_SUCCESS);
    ASSERT_EQ(writer.WriteEkvDng(directory.File("linear.dng").c_str(), Negative(false)), EKV_STATUS_SUCCESS);
    const std::string dir = directory.Path();

    const std::string cfa = DcrawRaw::Identify(dir, "cfa.dng");
    EXPECT_EQ(EKVTestTool::Value(cfa, "Camera", ':'), "EKV DAVU");
    EXPECT_EQ(EKVTestTool::Value(cfa, "Full size", ':'), "128 x 96");
    EXPECT_EQ(EKVTestTool::Value(cfa, "Raw colors", ':'), "3");
    // The cells 0, 1, 1, 2 read row by row: red green over green blue.
    EXPECT_EQ(EKVTestTool::Value(cfa, "Filter pattern", ':'), "RG/GB");

    const std::string linear = DcrawRaw::Identify(dir, "linear.dng");
    EXPECT_EQ(EKVTestTool::Value(linear, "Camera", ':'), "EKV DAVU");
    EXPECT_EQ(EKVTestTool::Value(linear, "Full size", ':'), "128 x 96");
    EXPECT_EQ(EKVTestTool::Value(linear, "Raw colors", ':'), "3");
    EXPECT_EQ(EKVTestTool::Value(linear, "Filter pattern", ':'), "") << "no mosaic";

    // Totally raw: the mosaic's samples as they were given, and the three planes of the linear negative,
    // pixel by pixel.
    EXPECT_EQ(DcrawRaw::Mismatches(DcrawRaw::Decode(dir, "cfa.dng"), kNegativeWidth, kNegativeHeight, 1,
                                   [](uint32_t x, uint32_t y, uint32_t) { return NegativeSample(y, x, 0); }),
              0u);
    // The callback gets the column first, whereas NegativeSample takes the row first, hence the
    // swapped arguments.
    EXPECT_EQ(DcrawRaw::Mismatches(DcrawRaw::Decode(dir, "linear.dng"), kNegativeWidth, kNegativeHeight, 3,
                                   [](uint32_t x, uint32_t y, uint32_t plane)
                                   { return NegativeSample(y, x, plane); }),
              0u);

    // With -n the values come as numbers and not as words. The files are reported in the order
    // given, linear.dng before cfa.dng, which the split below relies on.
    const EKVTestTool::Result exif =
        EKVTestTool::Run({"exiftool", "-s", "-n", "-PhotometricInterpretation", "-SamplesPerPixel",
                          "-UniqueCameraModel", "-BlackLevel", "-WhiteLevel", "-DefaultCropOrigin",
                          "-DefaultCropSize", "-CFAPattern2", "linear.dng", "cfa.dng"},
                         dir);
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.exitCode, 0) << exif.err;
    const size_t split = exif.out.find("cfa.dng");
    // Without the name in the output, substr would throw and hide what exiftool had printed.
    ASSERT_NE(split, std::string::npos) << exif.out;
    const std::string linearTags = exif.out.substr(0, split);
    const std::string cfaTags = exif.out.substr(split);
    EXPECT_EQ(EKVTestTool::Value(linearTags, "PhotometricInterpretation", ':'), "34892");
    EXPECT_EQ(EKVTestTool::Value(linearTags, "SamplesPerPixel", ':'), "3");
    EXPECT_EQ(EKVTestTool::Value(linearTags, "BlackLevel", ':'), "64 64 64");
    EXPECT_EQ(EKVTestTool::Value(linearTags, "WhiteLevel", ':'), "4095 4095 4095");
    // An empty value means that the tag was not reported, as expected for a file without a mosaic.
    EXPECT_EQ(EKVTestTool::Value(linearTags, "CFAPattern2", ':'), "");
    EXPECT_EQ(EKVTestTool::Value(cfaTags, "PhotometricInterpretation", ':'), "32803");
    EXPECT_EQ(EKVTestTool::Value(cfaTags, "UniqueCameraModel", ':'), "EKV DAVU");
    EXPECT_EQ(EKVTestTool::Value(cfaTags, "CFAPattern2", ':'), "0 1 1 2");
    EXPECT_EQ(EKVTestTool::Value(cfaTags, "DefaultCropOrigin", ':'), "8 4");
    EXPECT_EQ(EKVTestTool::Value(cfaTags, "DefaultCropSize", ':'), "112 88");

    const EKVTestTool::Result libraw = EKVTestTool::Run({"raw-identify", "-v", "linear.dng"}, dir);
    ASSERT_TRUE(libraw.started) << libraw.problem;
    EXPECT_EQ(libraw.exitCode, 0) << libraw.err;
    // The equals signs are put round the name by the tool; the tag itself holds only the name, as
    // the other readers show.
    EXPECT_EQ(EKVTestTool::Value(libraw.out, "UniqueCameraModel", ':'), "=EKV DAVU=");
    EXPECT_EQ(EKVTestTool::Value(libraw.out, "Raw colors", ':'), "3");
}

TEST(dng_image_writerTest, WriteEkvDngGoesThroughWriteEkvDng2)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("negative.dng");
    const dng_negative negative = Negative(true);
    CountingWriter writer;
    // The call goes through a reference to the base, so the counter moves only if WriteEkvDng
    // reaches WriteEkvDng2 by virtual dispatch.
    dng_image_writer& base = writer;
    EXPECT_EQ(base.WriteEkvDng(path.c_str(), negative), EKV_STATUS_SUCCESS) << writer.GetLastError();
    EXPECT_EQ(writer.calls, 1);
    EXPECT_EQ(writer.lastPath, path);
    // The same address means that the negative is handed on without being copied.
    EXPECT_EQ(writer.lastNegative, &negative);
    EXPECT_TRUE(EKVTestFile::Exists(path));

    // Its refusals are WriteEkvDng's.
    EXPECT_EQ(base.WriteEkvDng("", negative), EKV_STATUS_BAD_PARAMETER);
    // The refused call was counted too, so the empty path is turned down inside WriteEkvDng2 and
    // not before it.
    EXPECT_EQ(writer.calls, 2);
}

TEST(dng_image_writerTest, WriteEkvDngRefusesANegativeThatIsNoSuchImage)
{
    // Each change is applied to a negative that would be accepted, and the text names the case
    // when a check fails.
    struct Case
    {
        const char* what;
        std::function<void(dng_negative&)> change;
    };
    // The crop cases miss by one: 17 + 112 = 129 columns of 128, 9 + 88 = 97 rows of 96. In the
    // wrapping case 0xFFFFFFF0 + 112 comes to 96 in 32 bits, which would look like a fit, so the
    // sum must be checked without wrapping. Black equal to white is refused because it leaves no
    // range between them.
    const Case cases[] = {
        {"no image", [](dng_negative& n) { n.SetImage(0, 0, 1, {}); }},
        {"no rows", [](dng_negative& n) { n.SetImage(128, 0, 1, {}); }},
        {"a sample short",
         [](dng_negative& n)
         {
             std::vector<uint16_t> samples = n.Samples();
             // Leaves 12,287 samples where 128 x 96 = 12,288 are declared; the next case has one
             // too many. The count has to match exactly.
             samples.pop_back();
             n.SetImage(128, 96, 1, samples);
         }},
        {"a sample long",
         [](dng_negative& n)
         {
             std::vector<uint16_t> samples = n.Samples();
             samples.push_back(0);
             n.SetImage(128, 96, 1, samples);
         }},
        {"a mosaic of three planes",
         [](dng_negative& n) { n.SetImage(128, 32, 3, std::vector<uint16_t>(n.Samples())); }},
        {"three planes that lost their mosaic", [](dng_negative& n) { n.ClearMosaic(); }},
        {"a pattern that is not 2 x 2",
         [](dng_negative& n) {
             n.SetMosaic(2, 2, {0, 1, 2});
         }},
        {"a pattern of no cells", [](dng_negative& n) { n.SetMosaic(0, 2, {}); }},
        {"a fourth colour",
         [](dng_negative& n) {
             n.SetMosaic(2, 2, {0, 1, 3, 2});
         }},
        {"orientation 0", [](dng_negative& n) { n.SetOrientation(0); }},
        {"orientation 9", [](dng_negative& n) { n.SetOrientation(9); }},
        {"white level 0", [](dng_negative& n) { n.SetWhiteLevel(0); }},
        {"white level above 16 bits", [](dng_negative& n) { n.SetWhiteLevel(65536); }},
        {"black at white", [](dng_negative& n) { n.SetBlackLevel(4095); }},
        {"black below 0", [](dng_negative& n) { n.SetBlackLevel(-1); }},
        {"black not a number", [](dng_negative& n) { n.SetBlackLevel(std::nan("")); }},
        {"crop past the right", [](dng_negative& n) { n.SetDefaultCrop(17, 0, 112, 88); }},
        {"crop past the bottom", [](dng_negative& n) { n.SetDefaultCrop(0, 9, 112, 88); }},
        {"crop of nothing", [](dng_negative& n) { n.SetDefaultCrop(0, 0, 0, 88); }},
        {"crop wrapping 32 bits", [](dng_negative& n) { n.SetDefaultCrop(0xFFFFFFF0u, 0, 112, 88); }},
        {"active area upside down", [](dng_negative& n) { n.SetActiveArea(50, 0, 40, 128); }},
        {"active area past the right", [](dng_negative& n) { n.SetActiveArea(0, 0, 96, 129); }},
        {"no colour matrix",
         [](dng_negative& n)
         {
             // Built anew because the helper's negative already has its matrices. The image and
             // the mosaic are the same valid ones, and no matrix is set.
             dng_negative bare;
             bare.SetImage(128, 96, 1, std::vector<uint16_t>(n.Samples()));
             bare.SetMosaic(2, 2, {0, 1, 1, 2});
             n = bare;
         }},
        {"a matrix of infinity",
         [](dng_negative& n)
         {
             double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
             // Put into the second matrix while the first stays valid, so checking only the first
             // would let it through.
             matrix[4] = std::numeric_limits<double>::infinity();
             n.SetColorMatrix2(matrix, 17);
         }},
        {"a neutral of 0", [](dng_negative& n) { n.SetAsShotNeutral(0.5, 0.0, 0.75); }},
    };
    EKVTestDirectory directory;
    const std::string path = directory.File("negative.dng");
    dng_image_writer writer;
    for (const Case& c : cases)
    {
        // A new negative for each case, so one change cannot carry over and cause the next
        // refusal.
        dng_negative negative = Negative(true);
        c.change(negative);
        EXPECT_EQ(writer.WriteEkvDng(path.c_str(), negative), EKV_STATUS_BAD_PARAMETER) << c.what;
        EXPECT_FALSE(writer.GetLastError().empty()) << c.what;
        // A refusal must come before the file is made, since no case here leaves one at the path.
        EXPECT_FALSE(EKVTestFile::Exists(path)) << c.what;
    }

    // The limits themselves are images.
    dng_negative edges = Negative(true);
    // 16 + 112 = 128 and 8 + 88 = 96 touch the right and bottom edges exactly. Likewise 65535 is
    // the highest white level 16 bits can hold, 65534 the highest black level below it, and 8 the
    // last orientation.
    edges.SetDefaultCrop(16, 8, 112, 88);
    edges.SetActiveArea(0, 0, 96, 128);
    edges.SetWhiteLevel(65535);
    edges.SetBlackLevel(65534);
    edges.SetOrientation(8);
    EXPECT_EQ(writer.WriteEkvDng(path.c_str(), edges), EKV_STATUS_SUCCESS) << writer.GetLastError();

    EXPECT_EQ(writer.WriteEkvDng(nullptr, Negative(true)), EKV_STATUS_BAD_PARAMETER);
    const std::string missing = directory.File("missing/negative.dng");
    // A valid negative and a path that cannot be opened: FAILED, as against BAD_PARAMETER for the
    // null path above.
    EXPECT_EQ(writer.WriteEkvDng(missing.c_str(), Negative(false)), EKV_STATUS_FAILED);
    EXPECT_FALSE(writer.GetLastError().empty());
}

TEST(dng_image_writerTest, ANegativeWrittenShortIsRemoved)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("negative.dng");
    dng_image_writer writer;
    {
        // Less than the 24,576 bytes of the samples alone, so the write starts and breaks off part
        // of the way through.
        FileSizeLimit limit(20000);
        EXPECT_EQ(writer.WriteEkvDng(path.c_str(), Negative(true)), EKV_STATUS_FAILED);
    }
    EXPECT_FALSE(writer.GetLastError().empty());
    EXPECT_FALSE(EKVTestFile::Exists(path));
    // The same writer and path succeed once the limit is gone, so a failed write leaves nothing
    // behind that stops the next one.
    EXPECT_EQ(writer.WriteEkvDng(path.c_str(), Negative(true)), EKV_STATUS_SUCCESS) << writer.GetLastError();
}

TEST(dng_image_writerTest, CameraFramesWrittenPastThePageCacheAreTheCachedPathsByteForByte)
{
    // The camera's frame: 4096 x 2160 samples of 12 bits, and the 3840-wide format stored centred in it.
    constexpr uint64_t kStripBytes = 6144ull * 2160;
    constexpr uint64_t kBlock = EKVUncachedFile::kBlockBytes;
    EKVTestDirectory directory;
    const std::vector<uint8_t> pattern = EKVTestPattern(kStripBytes, 11);
    // The strip from block-aligned memory, and from as far into a block as the writer asks.
    EKVBuffer memory;
    // One block more than the strip, because the strip may start anywhere inside the first block:
    // a placement is a remainder of kBlock and thus smaller than it.
    ASSERT_EQ(memory.AllocateBuffer(kStripBytes + kBlock, kBlock), 2);
    auto* base = static_cast<uint8_t*>(memory.GetBuffer());
    dng_image_writer cached;
    cached.SetUncached(false);
    dng_image_writer uncached;
    // Before its first file the writer has no strip offset to go by, so it asks for no shift.
    EXPECT_EQ(uncached.StripPlacement(), 0u);
    // Asked once for this directory. Where the page cache cannot be bypassed, the residency check
    // is skipped, but the files must still be identical.
    const bool bypass = PageCacheResidency::CanBypass(directory.Path());
    struct Frame
    {
        uint32_t width;
        uint32_t cropLeft;
        const char* timecode;
    };
    // The first frame is written with placement 0 and the second with the one learned from the
    // first. The third has 3840 + 2 x 128 = 4096 samples a row, so the same strip serves it.
    const Frame frames[] = {{4096, 0, "01:02:03:04"}, {4096, 0, "01:02:03:05"}, {3840, 128, "23:59:59;29"}};
    for (const Frame& f : frames)
    {
        // Taken anew for each frame, since every file written may change it. The strip has to be
        // copied to this place before the call.
        const uint64_t placement = uncached.StripPlacement();
        std::memcpy(base + placement, pattern.data(), kStripBytes);
        const std::string cachedPath = directory.File(std::string("cached-") + f.timecode + ".dng");
        const std::string uncachedPath = directory.File(std::string("uncached-") + f.timecode + ".dng");
        ASSERT_EQ(cached.WritePemtoDng(cachedPath.c_str(), pattern.data(), kStripBytes, nullptr, 12, f.width,
                                       2160, 0, f.cropLeft, f.timecode, 30000, 1001),
                  EKV_STATUS_SUCCESS)
            << cached.GetLastError();
        ASSERT_EQ(uncached.WritePemtoDng(uncachedPath.c_str(), base + placement, kStripBytes, nullptr, 12,
                                         f.width, 2160, 0, f.cropLeft, f.timecode, 30000, 1001),
                  EKV_STATUS_SUCCESS)
            << uncached.GetLastError();
        size_t resident = 0;
        size_t pages = 0;
        // Counted before the file is read back: reading it would itself bring its pages into the
        // cache and spoil the count.
        PageCacheResidency::Count(uncachedPath, resident, pages);
        if (bypass)
        {
            // At most the blocks the directory shares with the strip's ends.
            EXPECT_LE(resident, 3u) << f.timecode << ": of " << pages;
        }
        const std::string bytes = EKVTestFile::Content(uncachedPath);
        // Compared as a plain truth so that a difference does not print two files of over 13 MB
        // each.
        EXPECT_TRUE(bytes == EKVTestFile::Content(cachedPath)) << f.timecode;
        // The strip's offset, the first of StripOffsets, tells where the next one is placed.
        const TiffDirectory ifd(bytes);
        ASSERT_EQ(ifd.Integers(273).size(), 1u);
        // The buffer starts on a block boundary, so a strip placed at its file offset modulo
        // kBlock has the same position within a block in memory as in the file. Whole blocks can
        // then be written straight from it.
        EXPECT_EQ(uncached.StripPlacement(), ifd.Integers(273)[0] % kBlock) << f.timecode;
    }
    // The strip does not begin on a block boundary in the file, so this test really does cover a
    // shifted placement.
    EXPECT_NE(uncached.StripPlacement(), 0u);
    // dcraw reads the file written past the cache, and finds the strip's samples where they belong.
    const std::string identified = DcrawRaw::Identify(directory.Path(), "uncached-01:02:03:04.dng");
    EXPECT_EQ(EKVTestTool::Value(identified, "Image size", ':'), "4096 x 2160") << identified;
}
