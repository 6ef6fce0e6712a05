#include "vlk4/utility/dng_image_writer.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/vlk4/utility/TiffDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

std::string Content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool Exists(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

TEST(dng_image_writerTest, TimeCodesAreTheBcdOfTheTimecodeText)
{
    struct Case
    {
        const char* text;
        int scale;
        int duration;
        std::vector<uint8_t> bytes;
    };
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
        uint8_t bytes[dng_image_writer::kTimeCodesSize];
        dng_image_writer::BuildTimeCodes(c.text, c.scale, c.duration, bytes);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), c.bytes)
            << c.text << " at " << c.scale << "/" << c.duration;
    }
    uint8_t bytes[dng_image_writer::kTimeCodesSize];
    dng_image_writer::BuildTimeCodes(nullptr, 30000, 1001, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), std::vector<uint8_t>(8, 0));
}

TEST(dng_image_writerTest, WritePemtoDngRefusesWhatIsNoSuchImage)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("frame.dng");
    const std::vector<uint8_t> strip(6144 * 4, 0x5A);
    dng_image_writer writer;

    // 4096 x 4 at 12 bits is exactly the strip.
    EXPECT_EQ(writer.WritePemtoDng(path.c_str(), strip.data(), strip.size(), nullptr, 12, 4096, 4, 0, 0,
                                   "00:00:00:00", 25, 1),
              EKV_STATUS_SUCCESS)
        << writer.GetLastError();
    const TiffDirectory ifd(Content(path));
    EXPECT_EQ(ifd.Integers(256), std::vector<uint32_t>{4096});

    struct Case
    {
        const char* what;
        uint64_t size;
        uint32_t bitDepth, width, height, cropTop, cropLeft;
        EKVStatus status;
    };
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
        std::filesystem::remove(path);
        EXPECT_EQ(writer.WritePemtoDng(path.c_str(), strip.data(), c.size, nullptr, c.bitDepth, c.width,
                                       c.height, c.cropTop, c.cropLeft, "00:00:00:00", 25, 1),
                  c.status)
            << c.what << ": " << writer.GetLastError();
        EXPECT_EQ(Exists(path), c.status == EKV_STATUS_SUCCESS) << c.what;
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
    const std::string missing = directory.File("missing/frame.dng");
    EXPECT_EQ(writer.WritePemtoDng(missing.c_str(), strip.data(), strip.size(), nullptr, 12, 4096, 4, 0, 0,
                                   "", 25, 1),
              EKV_STATUS_FAILED);
    EXPECT_FALSE(writer.GetLastError().empty());
}
