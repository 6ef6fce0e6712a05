// The recording engine's own workings that need no device: clip folders, the format text, the camera
// geometry and the preview images.

#include "vlk4/utility/VLK4RecordRAW.h"

#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/vlk4/utility/RawFrameSlot.h"
#include "tests/vlk4/utility/VLK4RecordRAWProbe.h"
#include "vlk4/common/VLK4PixelFormat.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace
{

// Gives each test a record folder of its own and a new engine that works on it. The engine's inner
// fields and steps are reached through the probe class, so a test can set a geometry or run one
// step without opening a device.
class VLK4RecordRAWTest : public ::testing::Test
{
protected:
    // mDirectory is declared before mEngine, so its path is ready here and the folder object
    // outlives the engine. The third argument is the preview flag the engine starts with; the last
    // one leaves camera control off.
    VLK4RecordRAWTest() : mEngine(0, QString::fromStdString(mDirectory.Path()), true, VandelControl_None) {}

    QString Directory() const { return QString::fromStdString(mDirectory.Path()); }

    // The entries of the record folder, sorted.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mDirectory.Path()))
        {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool IsDateTimeName(const std::string& name)
    {
        // regex_match needs the whole name to fit, so a date-time name with a suffix such as _0
        // fails. The digits are checked for number and place, not for range: month 99 would pass.
        return std::regex_match(name, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}"));
    }

    // The camera's geometry as the device set-up makes it, and its preview buffer.
    void CameraGeometry()
    {
        // The order counts: CalculateVideoFrame derives the row and buffer sizes from the pixel
        // format, and the buffer is allocated after those sizes are known. A failed ASSERT here
        // leaves this helper, not the test that called it.
        mEngine.mBoardID = VLK4RecordRAW::kCameraBoardID;
        mEngine.mPixelFormat = VLK4_PixelFormat_Bayer12_PACK_HS;
        mEngine.CalculateVideoFrame();
        ASSERT_TRUE(mEngine.AllocateUnpackedBuffer());
    }

    // A small camera geometry: width x height samples, packed and unpacked rows without padding.
    void SmallCameraGeometry(uint32_t width, uint32_t height)
    {
        mEngine.mBoardID = VLK4RecordRAW::kCameraBoardID;
        mEngine.mPixelFormat = VLK4_PixelFormat_Bayer12_PACK_HS;
        // The fields are set by hand because CalculateVideoFrame would put the full 4096 x 2160
        // back. For 16 x 4 samples a packed row has 16 * 12 / 8 = 24 bytes, an unpacked row 32 and
        // the unpacked buffer 128. The width has to be even for the packed row to come out in
        // whole bytes.
        mEngine.mWidth = width;
        mEngine.mHeight = height;
        mEngine.mRowBytes = width * 12 / 8;
        mEngine.mUnpackedRowBytes = width * 2;
        mEngine.mUnpackedBufferSize = width * height * 2;
        ASSERT_TRUE(mEngine.AllocateUnpackedBuffer());
    }

    EKVTestDirectory mDirectory;
    VLK4RecordRAWProbe mEngine;
};

TEST_F(VLK4RecordRAWTest, TheClipFolderIsTheClipNameWhenItIsFree)
{
    mEngine.SetClipName("A001C003");
    EXPECT_EQ(mEngine.FindNextSequenceDirectory(Directory()).toStdString(), mDirectory.Path() + "/A001C003");
    EXPECT_TRUE(QFileInfo(Directory() + "/A001C003").isDir());
    EXPECT_EQ(mEngine.ClipName().toStdString(), "A001C003");
}

TEST_F(VLK4RecordRAWTest, ATakenClipNameIsNumberedFromZero)
{
    mEngine.SetClipName("A001C003");
    ASSERT_TRUE(QDir(Directory()).mkdir("A001C003"));
    EXPECT_EQ(mEngine.FindNextSequenceDirectory(Directory()).toStdString(),
              mDirectory.Path() + "/A001C003_0");
    // The numbered name replaces the one that was set. The name is therefore set anew before the
    // second search, which now finds both the plain name and number 0 taken.
    EXPECT_EQ(mEngine.ClipName().toStdString(), "A001C003_0");
    // And on with the next free number.
    mEngine.SetClipName("A001C003");
    EXPECT_EQ(mEngine.FindNextSequenceDirectory(Directory()).toStdString(),
              mDirectory.Path() + "/A001C003_1");
}

TEST_F(VLK4RecordRAWTest, WhenTheNameAndAllFortyNumbersAreTakenTheFolderIsNamedByDateAndTime)
{
    ASSERT_TRUE(QDir(Directory()).mkdir("Clip"));
    for (int i = 0; i < 39; ++i)
    {
        ASSERT_TRUE(QDir(Directory()).mkdir(QString("Clip_%1").arg(i)));
    }
    // With Clip_39 still free it is the one.
    mEngine.SetClipName("Clip");
    EXPECT_EQ(mEngine.FindNextSequenceDirectory(Directory()).toStdString(), mDirectory.Path() + "/Clip_39");

    mEngine.SetClipName("Clip");
    // The call before created Clip_39, so the same name now finds no free number. The clip name is
    // read after the search because the search is what changes it.
    const std::string folder = mEngine.FindNextSequenceDirectory(Directory()).toStdString();
    const std::string name = mEngine.ClipName().toStdString();
    EXPECT_TRUE(IsDateTimeName(name)) << name;
    EXPECT_EQ(folder, mDirectory.Path() + "/" + name);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists(mDirectory.File("Clip_40")));
}

TEST_F(VLK4RecordRAWTest, NamesTheDeviceGivesStayOneFolderInsideTheRecordFolder)
{
    struct Case
    {
        std::string given;
        std::string folder; // empty: named by date and time
    };
    // Separators, the colon and control characters become one underscore apiece, so ../x turns
    // into the plain name .._x. The names . and .. stand for folders that already exist and give
    // way to date and time, while three dots are an ordinary name. The literal with \x01 is in two
    // parts because the d after it would be read as one more hex digit.
    const Case cases[] = {
        {"A001:C003", "A001_C003"},
        {"../x", ".._x"},
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {"/", "_"},
        {std::string("a\tb\nc\x01") + "d\x7F", "a_b_c_d_"},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"...", "..."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        // A new folder per case: a/b and a\b both become a_b, and in a shared folder the second
        // would come out as a_b_0. It also lets the count of entries below be exactly one.
        EKVTestDirectory directory;
        const QString base = QString::fromStdString(directory.Path());
        mEngine.SetClipName(QString::fromStdString(c.given));
        const std::string folder = mEngine.FindNextSequenceDirectory(base).toStdString();
        const std::string name = mEngine.ClipName().toStdString();
        if (c.folder.empty())
        {
            EXPECT_TRUE(IsDateTimeName(name)) << name;
        }
        else
        {
            EXPECT_EQ(name, c.folder);
        }
        EXPECT_EQ(folder, directory.Path() + "/" + name);
        // Exactly one new entry, a folder, right inside the record folder.
        std::vector<std::filesystem::path> entries;
        for (const auto& entry : std::filesystem::directory_iterator(directory.Path()))
        {
            entries.push_back(entry.path());
        }
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].filename().string(), name);
        EXPECT_TRUE(std::filesystem::is_directory(entries[0]));
        // This is where ../x would have landed had it been used as a path.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(directory.Path()).parent_path() / "x"));
    }
}

TEST_F(VLK4RecordRAWTest, LongNamesAreCutToTwoHundredBytesOnACharacterBoundary)
{
    EXPECT_EQ(VLK4RecordRAWProbe::SafeClipName(QString(300, 'x')).toUtf8().size(), 200);
    EXPECT_EQ(VLK4RecordRAWProbe::SafeClipName(QString(200, 'x')), QString(200, 'x'));
    // 199 bytes and a two-byte character: the character does not fit and goes whole.
    const QString twoByte = QString(199, 'x') + QString::fromUtf8("\xC3\xA9");
    EXPECT_EQ(VLK4RecordRAWProbe::SafeClipName(twoByte), QString(199, 'x'));
    // 150 two-byte characters are 300 bytes: 100 of them stay.
    const QString wide = QString(150, QChar(0xE9));
    EXPECT_EQ(VLK4RecordRAWProbe::SafeClipName(wide), QString(100, QChar(0xE9)));

    // The same cut applies on the way to the disk. With 200 bytes, even a suffix such as _39 keeps
    // the name under the 255 bytes that common file systems allow.
    mEngine.SetClipName(QString(300, 'y'));
    const std::string folder = mEngine.FindNextSequenceDirectory(Directory()).toStdString();
    EXPECT_EQ(folder, mDirectory.Path() + "/" + std::string(200, 'y'));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(VLK4RecordRAWTest, ARecordFolderThatIsGoneIsReportedAndGivesNoClipFolder)
{
    // The window can take its folder away between the start of a recording and the clip's set-up.
    RecordedSignals emitted(mEngine);
    size_t reports = 0;
    for (const QString& gone : {Directory() + "/missing", QString()})
    {
        mEngine.SetClipName("A001");
        EXPECT_TRUE(mEngine.FindNextSequenceDirectory(gone).isEmpty()) << gone.toStdString();
        ASSERT_EQ(emitted.oops.size(), ++reports);
        EXPECT_EQ(emitted.oops.back().first, 0x10000);
        EXPECT_NE(emitted.oops.back().second.find(gone.toStdString()), std::string::npos)
            << emitted.oops.back().second;
    }
    // Neither the missing parent nor a clip folder was created. The second check looks in the
    // working directory, where a clip name joined to an empty base as a relative path would end
    // up.
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(QFileInfo::exists("A001"));
}

TEST_F(VLK4RecordRAWTest, ADateTimeFolderThatIsTakenIsReportedAndGivesNoFolder)
{
    // Another clip's folders hold the date-time names of the next ten seconds: none may be written into.
    const QDateTime now = QDateTime::currentDateTime();
    // The engine reads the clock after this test does, so its name can fall in a later second.
    // Taking the names from now to now plus nine seconds leaves room for that.
    for (int second = 0; second < 10; ++second)
    {
        ASSERT_TRUE(QDir(Directory()).mkdir(now.addSecs(second).toString("yyyy-MM-dd-HH-mm-ss")));
    }
    const std::vector<std::string> before = Entries();
    RecordedSignals emitted(mEngine);
    mEngine.SetClipName("");
    EXPECT_TRUE(mEngine.FindNextSequenceDirectory(Directory()).isEmpty());
    ASSERT_EQ(emitted.oops.size(), 1u);
    EXPECT_EQ(emitted.oops[0].first, 0x10000);
    EXPECT_NE(emitted.oops[0].second.find(mDirectory.Path() + "/"), std::string::npos)
        << emitted.oops[0].second;
    EXPECT_EQ(Entries(), before);
}

TEST_F(VLK4RecordRAWTest, TheFormatTextNamesRasterScanAndRate)
{
    struct Case
    {
        uint32_t format;
        const char* text;
    };
    // The text joins width, height, scan and rate: p for progressive, i for interlaced and psf for
    // segmented frames, with the rate given to two places even when it is whole. The numbers 0 and
    // 100000 name no known format and give an empty text.
    const Case cases[] = {
        {79, "4096x2160p 23.98"},
        {83, "4096x2160p 30.00"},
        {74, "4096x2160psf 23.98"},
        {4, "720x486i 29.97"},
        {18, "1920x1080i 25.00"},
        {28, "1920x1080p 25.00"},
        {1, "720x486psf 23.98"},
        {0, ""},
        {100000, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VLK4RecordRAWProbe::VideoFormatText(c.format).toStdString(), c.text) << c.format;
    }
}

TEST_F(VLK4RecordRAWTest, TheCameraGeometryFollowsThePixelFormat)
{
    struct Case
    {
        uint32_t pixelFormat;
        uint32_t rowBytes;
        uint32_t frameBytes;
    };
    // A row holds 4096 samples. Two bytes apiece make 8192, twelve packed bits make 4096 * 12 / 8
    // = 6144, and 5464 is 1366 words of four bytes, the room for 4096 samples at three to a word.
    // Times 2160 rows gives the frame sizes. The value 1 gets the sizes of the packed format.
    const Case cases[] = {
        {VLK4_PixelFormat_Bayer12_HS, 8192, 17694720},
        {VLK4_PixelFormat_Bayer10_HS, 5464, 11802240},
        {VLK4_PixelFormat_Bayer12_PACK_HS, 6144, 13271040},
        {1, 6144, 13271040},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pixelFormat);
        mEngine.mPixelFormat = c.pixelFormat;
        // Values that are wrong for the camera, so a field that CalculateVideoFrame leaves alone
        // shows up and the case before cannot hide it.
        mEngine.mWidth = 1;
        mEngine.mHeight = 1;
        mEngine.mRowBytes = 1;
        mEngine.mUnpackedRowBytes = 1;
        mEngine.mUnpackedBufferSize = 1;
        mEngine.CalculateVideoFrame();
        EXPECT_EQ(mEngine.mWidth, 4096u);
        EXPECT_EQ(mEngine.mHeight, 2160u);
        EXPECT_EQ(mEngine.mUnpackedRowBytes, 8192u);
        EXPECT_EQ(mEngine.mUnpackedBufferSize, 17694720u);
        EXPECT_EQ(mEngine.mRowBytes, c.rowBytes);
        EXPECT_EQ(mEngine.mFrameBytes, c.frameBytes);
        EXPECT_EQ(mEngine.mPixelFormat, c.pixelFormat);
    }
}

TEST_F(VLK4RecordRAWTest, ACameraFrameOfQuadsOf0x0FF0IsWhite)
{
    CameraGeometry();
    RecordedSignals emitted(mEngine);
    std::vector<uint8_t> frame(RawFrameSlot::kFrameBytes);
    // A twelve-bit sample of 0x0FF0 cut to its top eight bits is 0xFF. The two greens average to
    // 255 as well, so blue, green and red are all full.
    std::vector<uint16_t> row(RawFrameSlot::kWidth, 0x0FF0);
    for (uint32_t y = 0; y < RawFrameSlot::kHeight; ++y)
    {
        RawFrameSlot::PackRow(frame.data() + uint64_t{y} * RawFrameSlot::kRowBytes, row.data(),
                              RawFrameSlot::kWidth);
    }
    mEngine.PreviewPemtoRaw(reinterpret_cast<uint32_t*>(frame.data()), static_cast<uint32_t>(frame.size()));
    ASSERT_EQ(emitted.images.size(), 1u);
    EXPECT_TRUE(emitted.images[0].clear);
    const QImage& image = emitted.lastImage;
    ASSERT_EQ(image.width(), 2048);
    ASSERT_EQ(image.height(), 1080);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* pixels = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            if (pixels[x] != 0xFFFFFFFFu)
            {
                FAIL() << "pixel " << x << "," << y << " is " << std::hex << pixels[x];
            }
        }
    }
}

TEST_F(VLK4RecordRAWTest, TheCameraPreviewBinsEachQuadOfTheBayerPattern)
{
    constexpr uint32_t kWidth = 16;
    constexpr uint32_t kHeight = 4;
    SmallCameraGeometry(kWidth, kHeight);
    RecordedSignals emitted(mEngine);
    // Every sample different, all twelve bits used.
    auto sample = [](uint32_t y, uint32_t x)
    { return static_cast<uint16_t>((y * 977 + x * 263 + 41) & 0xFFF); };
    std::vector<uint8_t> frame(kHeight * kWidth * 12 / 8);
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        std::vector<uint16_t> row(kWidth);
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            row[x] = sample(y, x);
        }
        RawFrameSlot::PackRow(frame.data() + y * kWidth * 12 / 8, row.data(), kWidth);
    }
    mEngine.PreviewPemtoRaw(reinterpret_cast<uint32_t*>(frame.data()), static_cast<uint32_t>(frame.size()));
    ASSERT_EQ(emitted.images.size(), 1u);
    const QImage& image = emitted.lastImage;
    ASSERT_EQ(image.width(), 8);
    ASSERT_EQ(image.height(), 2);
    for (uint32_t y = 0; y < kHeight / 2; ++y)
    {
        for (uint32_t x = 0; x < kWidth / 2; ++x)
        {
            // Green and blue on even rows, red and green on odd rows; each cut to its top eight bits.
            const uint32_t blue = sample(2 * y, 2 * x + 1) >> 4;
            const uint32_t red = sample(2 * y + 1, 2 * x) >> 4;
            // The two greens are cut to eight bits before they are averaged, and a half is
            // dropped. For pixel (0, 0) the samples are 41 and 304 on row 0, 1018 and 1281 on row
            // 1: blue is 304 >> 4 = 19, red 1018 >> 4 = 63 and green (2 + 80) / 2 = 41.
            const uint32_t green = ((sample(2 * y, 2 * x) >> 4) + (sample(2 * y + 1, 2 * x + 1) >> 4)) / 2;
            const uint8_t* pixel = image.constScanLine(static_cast<int>(y)) + 4 * x;
            EXPECT_EQ(pixel[0], blue) << x << "," << y;
            EXPECT_EQ(pixel[1], green) << x << "," << y;
            EXPECT_EQ(pixel[2], red) << x << "," << y;
            EXPECT_EQ(pixel[3], 255) << x << "," << y;
        }
    }
}

TEST_F(VLK4RecordRAWTest, ACameraFrameOfAnotherPixelFormatGivesNoPreview)
{
    constexpr uint32_t kWidth = 16;
    constexpr uint32_t kHeight = 4;
    SmallCameraGeometry(kWidth, kHeight);
    RecordedSignals emitted(mEngine);
    std::vector<uint8_t> frame(kHeight * kWidth * 2, 0x77);
    // A good frame first, so that the unpacked buffer holds something a stale preview would show.
    mEngine.PreviewPemtoRaw(reinterpret_cast<uint32_t*>(frame.data()), static_cast<uint32_t>(frame.size()));
    ASSERT_EQ(emitted.images.size(), 1u);
    for (uint32_t format : {uint32_t{VLK4_PixelFormat_Bayer10_HS}, uint32_t{VLK4_PixelFormat_Bayer12_HS}, 1u})
    {
        // The format alone changes. The geometry and the unpacked buffer stay as they were for the
        // good frame, so it is the format that stops the preview.
        mEngine.mPixelFormat = format;
        testing::internal::CaptureStdout();
        mEngine.PreviewPemtoRaw(reinterpret_cast<uint32_t*>(frame.data()),
                                static_cast<uint32_t>(frame.size()));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(emitted.images.size(), 1u) << format;
        EXPECT_FALSE(printed.empty()) << format;
    }
}

TEST_F(VLK4RecordRAWTest, TheCanonPreviewSizeFollowsTheFrameSize)
{
    mEngine.mBoardID = VLK4RecordRAW::kCanonRecorderBoardID;
    RecordedSignals emitted(mEngine);
    struct Case
    {
        uint32_t bytes;
        int rawWidth;
    };
    // Both sizes are 2178 lines of ten-bit samples, three to a 32-bit word: 11,209,440 / 4 * 3 =
    // 3860 * 2178 and 11,952,864 / 4 * 3 = 4116 * 2178. Halved, the lines give the image height of
    // 1089.
    const Case cases[] = {{11209440, 3860}, {11952864, 4116}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        // A picture whose samples differ, so that the one pixel checked tells where it was read.
        std::vector<uint32_t> frame(c.bytes / 4);
        for (size_t i = 0; i < frame.size(); ++i)
        {
            // Multiplying by an odd number and keeping 32 bits maps different indexes to different
            // words, so no two words of the frame are equal.
            frame[i] = static_cast<uint32_t>(i * 2654435761u);
        }
        const size_t before = emitted.images.size();
        mEngine.PreviewCanonRaw(frame.data(), c.bytes);
        ASSERT_EQ(emitted.images.size(), before + 1);
        EXPECT_TRUE(emitted.images.back().clear);
        const QImage& image = emitted.lastImage;
        EXPECT_EQ(image.width(), c.rawWidth / 2);
        EXPECT_EQ(image.height(), 1089);
        // Pixel (0, 0) comes from lines 10 and 11 at column 12: red (10, 12), green (10, 13), blue (11, 13).
        auto eightBits = [&](uint32_t line, uint32_t column)
        {
            const uint64_t index = uint64_t{line} * static_cast<uint32_t>(c.rawWidth) + column;
            return static_cast<uint8_t>(frame[index / 3] >> (4 + 10 * (index % 3)));
        };
        const uint8_t* pixel = image.constScanLine(0);
        EXPECT_EQ(pixel[0], eightBits(11, 13));
        EXPECT_EQ(pixel[1], eightBits(10, 13));
        EXPECT_EQ(pixel[2], eightBits(10, 12));
        EXPECT_EQ(pixel[3], 255);
    }
    EXPECT_TRUE(emitted.oops.empty());
}

TEST_F(VLK4RecordRAWTest, ACanonFrameOfAnotherSizeIsReportedAndGivesNoPreview)
{
    mEngine.mBoardID = VLK4RecordRAW::kCanonRecorderBoardID;
    RecordedSignals emitted(mEngine);
    // The buffer holds 11,212,348 bytes, less than the largest size passed, so that size has to be
    // refused before the samples are read.
    std::vector<uint32_t> frame(11212344 / 4 + 1);
    // Two of these miss an accepted size by a single word: 11,209,440 less four and 11,952,864
    // plus four. A size has to match exactly.
    for (uint32_t size : {11212344u, 11209436u, 11952868u, 0u})
    {
        mEngine.PreviewCanonRaw(frame.data(), size);
    }
    EXPECT_TRUE(emitted.images.empty());
    ASSERT_EQ(emitted.oops.size(), 4u);
    for (const auto& report : emitted.oops)
    {
        EXPECT_EQ(report.first, 5);
        EXPECT_EQ(report.second, "RawBufferSize Unexpected");
    }
    // Each attempt took its preview image all the same.
    EXPECT_EQ(mEngine.mPreviewIndex, 4u);
}

TEST_F(VLK4RecordRAWTest, TheSeventeenthPreviewReusesTheFirstImage)
{
    SmallCameraGeometry(16, 4);
    RecordedSignals emitted(mEngine);
    std::vector<uint8_t> frame(16 * 4 * 2, 0x55);
    for (int i = 0; i < 17; ++i)
    {
        mEngine.PreviewPemtoRaw(reinterpret_cast<uint32_t*>(frame.data()),
                                static_cast<uint32_t>(frame.size()));
    }
    ASSERT_EQ(emitted.images.size(), 17u);
    // The 17 frames are alike, so what tells the images apart is where their pixels lie. Comparing
    // the pairs among the first 16 shows that no image is used twice before the ring is full.
    for (int i = 1; i < 16; ++i)
    {
        for (int j = 0; j < i; ++j)
        {
            EXPECT_NE(emitted.images[i].bits, emitted.images[j].bits) << i << " " << j;
        }
    }
    EXPECT_EQ(emitted.images[16].bits, emitted.images[0].bits);
    // The index names the next image to use: it went back to 0 after the sixteenth preview and
    // stands at 1 after the seventeenth.
    EXPECT_EQ(mEngine.mPreviewIndex, 1u);
}

TEST_F(VLK4RecordRAWTest, TheSlotsAndImagesAreMadeForTheDevice)
{
    mEngine.mBoardID = VLK4RecordRAW::kCameraBoardID;
    mEngine.mPixelFormat = VLK4_PixelFormat_Bayer12_PACK_HS;
    mEngine.CalculateVideoFrame();
    // CalculateVideoFrame comes first because the preview images take half its width and height.
    // The three sizes differ so that swapped buffers would be noticed.
    mEngine.SetupCircularBuffer(64, 32, 16);
    for (unsigned i = 0; i < VLK4RecordRAW::kSlotCount; ++i)
    {
        EXPECT_EQ(mEngine.mRecordData[i].videoBuffer.GetBufferSize(), 64u);
        EXPECT_EQ(mEngine.mRecordData[i].audioBuffer.GetBufferSize(), 32u);
        EXPECT_EQ(mEngine.mRecordData[i].ancBuffer.GetBufferSize(), 16u);
        ASSERT_NE(mEngine.mPreviewImage[i], nullptr);
        EXPECT_EQ(mEngine.mPreviewImage[i]->size(), QSize(2048, 1080));
        EXPECT_EQ(mEngine.mPreviewImage[i]->format(), QImage::Format_RGB32);
    }
    // The ring hands the slots out in order, and aborts with the engine's stop flag.
    EXPECT_EQ(mEngine.mCircularBuffer.StartProduceNextBuffer(), &mEngine.mRecordData[0]);
    // The ring keeps the address of the engine's flag, not a copy, so it sees a later change of
    // mStop.
    EXPECT_EQ(mEngine.mCircularBuffer.mAbort, &mEngine.mStop);
    mEngine.mCircularBuffer.PublishProducedSlot();

    VLK4RecordRAWProbe canon(0, Directory(), true, VandelControl_None);
    // This engine has no geometry calculated beforehand. Its images are made for the wider Canon
    // frame, 4116 / 2 = 2058.
    canon.mBoardID = VLK4RecordRAW::kCanonRecorderBoardID;
    canon.SetupCircularBuffer(64, 32, 16);
    for (unsigned i = 0; i < VLK4RecordRAW::kSlotCount; ++i)
    {
        ASSERT_NE(canon.mPreviewImage[i], nullptr);
        EXPECT_EQ(canon.mPreviewImage[i]->size(), QSize(2058, 1089));
    }
}

TEST_F(VLK4RecordRAWTest, TheSlotsFollowTheWindowsFlagsAndFolder)
{
    EXPECT_TRUE(mEngine.mPreview);
    EXPECT_FALSE(mEngine.mRecord);
    EXPECT_EQ(mEngine.mFileWriter.load(), nullptr);
    EXPECT_EQ(mEngine.mCameraControl, 0);
    mEngine.SetCameraControl(true);
    EXPECT_EQ(mEngine.mCameraControl, 1);
    mEngine.SetCameraControl(false);
    EXPECT_EQ(mEngine.mCameraControl, 0);
    mEngine.setPreview(false);
    EXPECT_FALSE(mEngine.mPreview);
    mEngine.SetCaptureDirectory("/elsewhere");
    EXPECT_EQ(mEngine.CaptureDirectoryNow().toStdString(), "/elsewhere");

    // The same two settings made by the constructor: VandelControl_Camera turns camera control on
    // from the start, and false turns the preview off.
    VLK4RecordRAWProbe camera(0, Directory(), false, VandelControl_Camera);
    EXPECT_EQ(camera.mCameraControl, 1);
    EXPECT_FALSE(camera.mPreview);
}

} // namespace

TEST(VLK4RecordRAWWriteBehind, HoldsTwoSecondsOfTheDevicesLargestFilesOrWhatTheUserAsks)
{
    // The camera's file: 13,271,040 bytes of strip and 64 KiB for its header; the recorder's: a 64 KiB
    // header and the widest Canon frame, 11,952,864 bytes. 61 of them: two seconds at 30 fps and one for the
    // end the files leave unused when they wrap round.
    constexpr uint64_t kCameraFile = 13336576;
    constexpr uint64_t kRecorderFile = 12018400;
    const struct
    {
        uint32_t board;
        const char* megabytes;
        // For the camera the default is 61 * 13,336,576 = 813,531,136 bytes. A request is in units
        // of 1,000,000 bytes, so 1 is too little and is raised to 2 * 13,336,576 = 26,673,152. The
        // long row of nines does not fit in 64 bits and gives the default, and a board that is
        // neither of the two gets 0.
        uint64_t bytes;
    } cases[] = {
        {VLK4RecordRAW::kCameraBoardID, nullptr, 61 * kCameraFile},
        {VLK4RecordRAW::kCanonRecorderBoardID, nullptr, 61 * kRecorderFile},
        {VLK4RecordRAW::kCameraBoardID, "", 61 * kCameraFile},
        {VLK4RecordRAW::kCameraBoardID, "400", 400000000},
        {VLK4RecordRAW::kCanonRecorderBoardID, "2000", 2000000000},
        // Never less than two files; what does not read as a number is not taken.
        {VLK4RecordRAW::kCameraBoardID, "1", 2 * kCameraFile},
        {VLK4RecordRAW::kCameraBoardID, "0", 2 * kCameraFile},
        {VLK4RecordRAW::kCameraBoardID, "400MB", 61 * kCameraFile},
        {VLK4RecordRAW::kCameraBoardID, "99999999999999999999", 61 * kCameraFile},
        {0x12345678, nullptr, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(VLK4RecordRAW::WriteBehindCapacity(c.board, c.megabytes), c.bytes)
            << std::hex << c.board << std::dec << " " << (c.megabytes != nullptr ? c.megabytes : "(none)");
    }
}
