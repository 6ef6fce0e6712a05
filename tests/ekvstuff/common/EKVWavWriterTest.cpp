/*
 * Checks EKVWavWriter by the bytes it leaves on disk, then lets sox, ffprobe, exiftool and ffmpeg
 * decode the same files. The usual path is to construct a writer on a path in a temporary
 * directory, call open(), write samples, call close() and read the file back; the header sizes are
 * checked after close(), which patches them. Status 2 stands for success in these tests and a
 * negative status for failure. Two header layouts recur: 44 bytes without the bext chunk and 654
 * with it, and the fixed offsets follow from them.
 */
#include "ekvstuff/common/EKVWavWriter.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/EKVTestTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// Reaches the writer's file so that a test can place the end of the samples beyond 4 GiB by seeking,
// which leaves a sparse file instead of writing gigabytes.
class EKVWavWriterTestAccess
{
public:
    // Hands out a reference into the writer, so it must not outlive the writer. Seeking through it
    // moves the position at which the next write() lands.
    static EKVFileIO& File(EKVWavWriter& writer) { return writer.mFile; }
};

namespace
{
const EKVWavWriterAudioFormat kStereo48k{2, 48000, 16};
// Frame duration over time scale: 25000 / 1000 gives 25 frames per second.
const EKVWavWriterVideoFormat kPal{1000, 25000};
// With this value the tests expect a bext chunk between the RIFF header and "fmt ", which moves
// "fmt " from offset 12 to 622.
const auto kBroadcast = static_cast<EKVWavWriterChunkFlag>(3);

// Joins four bytes with the lowest first, whatever the byte order of the host: 80 BB 00 00 gives
// 48000. The bytes are read as unsigned so that values above 0x7F do not sign-extend, and widened
// before the shift so that the top byte does not overflow an int. There is no bounds check;
// callers assert the file size first.
uint32_t U32(const std::string& bytes, size_t offset)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + offset);
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

// Lowest byte first, as in U32: 34 12 gives 0x1234.
uint16_t U16(const std::string& bytes, size_t offset)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + offset);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// The range must lie inside the string. A length of zero yields true.
bool AllZero(const std::string& bytes, size_t offset, size_t length)
{
    for (size_t i = offset; i < offset + length; ++i)
    {
        if (bytes[i] != '\0')
        {
            return false;
        }
    }
    return true;
}

// The "fmt " and "data" chunks as the writer lays them out from the given offset.
void ExpectFormatAndData(const std::string& bytes, size_t at, uint32_t dataSize)
{
    // The expected numbers are fixed to kStereo48k, so a clip in another format can't be checked
    // here. Block alignment is 2 channels * 2 bytes = 4, and the byte rate is 48000 * 4 = 192000.
    // The data size sits at offset 40 for a plain header (at = 12) and at 650 for a broadcast one
    // (at = 622).
    EXPECT_EQ(bytes.substr(at, 4), "fmt ");
    EXPECT_EQ(U32(bytes, at + 4), 16u);
    EXPECT_EQ(U16(bytes, at + 8), 1) << "PCM";
    EXPECT_EQ(U16(bytes, at + 10), 2) << "channels";
    EXPECT_EQ(U32(bytes, at + 12), 48000u) << "sample rate";
    EXPECT_EQ(U32(bytes, at + 16), 192000u) << "byte rate";
    EXPECT_EQ(U16(bytes, at + 20), 4) << "block alignment";
    EXPECT_EQ(U16(bytes, at + 22), 16) << "bits";
    EXPECT_EQ(bytes.substr(at + 24, 4), "data");
    EXPECT_EQ(U32(bytes, at + 28), dataSize);
}

// Interleaved 16-bit stereo: a rising left channel and a falling right one.
std::string Samples(uint32_t frames)
{
    std::string bytes;
    for (uint32_t i = 0; i < frames; ++i)
    {
        // The ramps differ in slope and sign, so swapped channels or shifted frames show up in a
        // comparison. The left value stays within 16 bits up to i = 4828 (62764 - 30000 = 32764),
        // so more than 4829 frames would wrap; the largest clip here has 4800.
        const auto left = static_cast<int16_t>(static_cast<int32_t>(i * 13) - 30000);
        const auto right = static_cast<int16_t>(30000 - static_cast<int32_t>(i * 11));
        for (int16_t sample : {left, right})
        {
            // Low byte first, four bytes per frame. Frame 0 is -30000 and 30000, stored as D0 8A
            // 30 75.
            bytes.push_back(static_cast<char>(sample & 0xFF));
            bytes.push_back(static_cast<char>((sample >> 8) & 0xFF));
        }
    }
    return bytes;
}
} // namespace

TEST(EKVWavWriter, PlainHeaderOfAnEmptyClip)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("00000001.wav");
    EKVWavWriter writer(path, kStereo48k, kPal, "01:00:00:00", EKVWavWriterChunkFlag_None);
    ASSERT_TRUE(writer.open());
    EXPECT_EQ(writer.close(), 2);

    const std::string bytes = EKVTestFile::Content(path);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk head: 44 - 8 = 36.
    EXPECT_EQ(U32(bytes, 4), 36u);
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    ExpectFormatAndData(bytes, 12, 0);
}

TEST(EKVWavWriter, BroadcastHeaderOfAnEmptyClip)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("00000001.wav");
    std::string dateBefore;
    std::string timeBefore;
    // The clock is read before open() and after close(), so the stamp written in between must lie
    // within the two readings.
    getDataAndTimeInBextFormat(dateBefore, timeBefore);
    EKVWavWriter writer(path, kStereo48k, kPal, "01:00:00:00", kBroadcast);
    ASSERT_TRUE(writer.open());
    EXPECT_EQ(writer.close(), 2);
    std::string dateAfter;
    std::string timeAfter;
    getDataAndTimeInBextFormat(dateAfter, timeAfter);

    const std::string bytes = EKVTestFile::Content(path);
    ASSERT_EQ(bytes.size(), 654u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // 654 - 8 = 646 for the RIFF size. The bext payload of 602 bytes starts at offset 20 and ends
    // at 622, where "fmt " begins.
    EXPECT_EQ(U32(bytes, 4), 646u);
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    EXPECT_EQ(bytes.substr(12, 4), "bext");
    EXPECT_EQ(U32(bytes, 16), 602u);
    EXPECT_TRUE(AllZero(bytes, 20, 320)) << "description, originator and its reference";
    const std::string date = bytes.substr(340, 10);
    const std::string time = bytes.substr(350, 8);
    EXPECT_TRUE(std::regex_match(date, std::regex("[0-9]{4}:[0-9]{2}:[0-9]{2}"))) << date;
    EXPECT_TRUE(std::regex_match(time, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"))) << time;
    EXPECT_TRUE(date == dateBefore || date == dateAfter) << date;
    // Times are comparable only within one day; when midnight falls between the two readings, the
    // check of the date alone remains. Comparing as strings works because the fields are
    // zero-padded and of fixed width.
    if (dateBefore == dateAfter)
    {
        EXPECT_GE(time, timeBefore);
        EXPECT_LE(time, timeAfter);
    }
    // The 64-bit time reference is stored as two words, low one first: 3600 s * 48000 = 172800000
    // fits the low word, so the high word at 362 is zero.
    EXPECT_EQ(U32(bytes, 358), 172800000u) << "01:00:00:00 at 25 frames per second";
    EXPECT_EQ(U32(bytes, 362), 0u);
    EXPECT_EQ(U16(bytes, 366), 1) << "version";
    EXPECT_TRUE(AllZero(bytes, 368, 64 + 190)) << "UMID and reserved";
    ExpectFormatAndData(bytes, 622, 0);
}

TEST(EKVWavWriter, TimeReferenceIsTheStartTimecodeInSamples)
{
    struct Case
    {
        const char* name;
        EKVWavWriterVideoFormat video;
        uint32_t sampleRate;
        const char* timecode;
        uint64_t expected;
    };
    // At 1001/24000 the timecode counts as plain seconds, 3600 * 48000, without stretching by
    // 1001/1000. The 1001/30000 rows do use the real frame length of 48000 * 1001 / 30000 = 1601.6
    // samples: 00:01:00;02 is frame 1800, since drop frame skips two numbers, giving 2882880. Ten
    // minutes are 17982 frames with ';' and 18000 with ':', so the separator alone changes the
    // result; 17982 * 1601.6 = 28799971.2 loses its fraction. A missing rate or timecode gives
    // zero.
    const Case cases[] = {
        {"23.976 counts as 24", {1001, 24000}, 48000, "01:00:00:00", 172800000},
        {"24", {1000, 24000}, 48000, "01:00:00:00", 172800000},
        {"25", {1000, 25000}, 48000, "01:00:00:00", 172800000},
        {"29.97 drop frame", {1001, 30000}, 48000, "00:01:00;02", 2882880},
        {"29.97 drop frame, ten minutes", {1001, 30000}, 48000, "00:10:00;00", 28799971},
        {"29.97 without drop frame", {1001, 30000}, 48000, "00:10:00:00", 28828800},
        {"beyond 32 bits", {1000, 25000}, 96000, "23:00:00:00", 7948800000ull},
        {"no frame rate", {0, 0}, 48000, "01:00:00:00", 0},
        {"no timecode", {1000, 25000}, 48000, "", 0},
    };
    for (const Case& c : cases)
    {
        EKVTestDirectory directory;
        const std::string path = directory.File("clip.wav");
        EKVWavWriter writer(path, {2, c.sampleRate, 16}, c.video, c.timecode, kBroadcast);
        ASSERT_TRUE(writer.open()) << c.name;
        EXPECT_EQ(writer.close(), 2) << c.name;
        const std::string bytes = EKVTestFile::Content(path);
        ASSERT_EQ(bytes.size(), 654u) << c.name;
        // Both words are needed for the 96 kHz row: 7948800000 is 1 * 2^32 + 3653832704.
        const uint64_t reference = uint64_t{U32(bytes, 358)} | (uint64_t{U32(bytes, 362)} << 32);
        EXPECT_EQ(reference, c.expected) << c.name;
    }
}

TEST(EKVWavWriter, RawValuesAndSamplesAreCountedIntoTheSizes)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("raw.wav");
    EKVWavWriter writer(path, kStereo48k, kPal, "", EKVWavWriterChunkFlag_None);
    ASSERT_TRUE(writer.open());
    // The second argument counts values, while the result counts bytes: two 16-bit values report
    // 4. A count of zero writes nothing and reports 0.
    EXPECT_EQ(writer.writeRaw_uint8_t(7, 3), 3u);
    EXPECT_EQ(writer.writeRaw_uint16_t(0x1234, 2), 4u);
    EXPECT_EQ(writer.writeRaw_uint32_t(0xA1B2C3D4, 1), 4u);
    EXPECT_EQ(writer.writeRaw_uint8_t(7, 0), 0u);
    const char samples[4] = {1, 2, 3, 4};
    EXPECT_EQ(writer.write(samples, 4), 4u);
    char mutableSamples[2] = {5, 6};
    EXPECT_EQ(writer.writeRawData(mutableSamples, 2), 2u);
    EXPECT_EQ(writer.writeRawData(static_cast<const char*>(samples), 1), 1u);
    EXPECT_EQ(writer.close(), 2);

    const std::string bytes = EKVTestFile::Content(path);
    // 3 + 4 + 4 + 0 + 4 + 2 + 1 = 18 bytes follow the header, and both size fields must grow by
    // exactly that amount.
    ASSERT_EQ(bytes.size(), 44u + 18);
    EXPECT_EQ(U32(bytes, 4), 36u + 18);
    EXPECT_EQ(U32(bytes, 40), 18u);
    // Multi-byte values land lowest byte first, so 0xA1B2C3D4 appears as D4 C3 B2 A1.
    EXPECT_EQ(bytes.substr(44),
              std::string("\x07\x07\x07\x34\x12\x34\x12\xD4\xC3\xB2\xA1\x01\x02\x03\x04\x05\x06\x01", 18));
}

TEST(EKVWavWriter, FileThatCannotBeOpenedWritesNothing)
{
    EKVTestDirectory directory;
    // The folder "missing" does not exist, so opening fails. Writing then reports 0 bytes, and
    // close() reports -2 just as it does for a writer that was not opened at all.
    EKVWavWriter writer(directory.File("missing/clip.wav"), kStereo48k, kPal, "01:00:00:00", kBroadcast);
    EXPECT_FALSE(writer.open());
    EXPECT_EQ(writer.write("abcd", 4), 0u);
    EXPECT_EQ(writer.close(), -2);

    EKVWavWriter never(directory.File("never.wav"), kStereo48k, kPal, "", kBroadcast);
    EXPECT_EQ(never.close(), -2);
}

TEST(EKVWavWriter, FailedWritesAreNotReportedAsSuccess)
{
    // Every write to this device fails for want of space once it reaches the device.
    EKVWavWriter writer("/dev/full", kStereo48k, kPal, "01:00:00:00", kBroadcast);
    ASSERT_TRUE(writer.open()) << "the header is still in the stream's buffer";
    // The result is left unchecked because it depends on when the buffer drains; the failure has
    // to surface in close() at the latest. Sixteen frames of four bytes make the 64.
    writer.write(Samples(16).data(), 64);
    EXPECT_EQ(writer.close(), -2);
}

TEST(EKVWavWriter, PassThroughOpenAndCloseLeaveTheFileAsWritten)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("bare.wav");
    EKVWavWriter writer(path, kStereo48k, kPal, "", kBroadcast);
    // Open() and Close() differ from open() and close() by more than case: the capitalised pair
    // adds no header and patches no sizes, so the file holds just the three bytes written.
    ASSERT_EQ(writer.Open(path, 17, 1), 2);
    EXPECT_EQ(writer.write("abc", 3), 3u);
    EXPECT_EQ(writer.Close(), 2);
    EXPECT_EQ(EKVTestFile::Content(path), "abc");

    // A file without a whole header is closed, not patched.
    ASSERT_EQ(writer.Open(path, 17, 1), 2);
    EXPECT_EQ(writer.write("abc", 3), 3u);
    EXPECT_EQ(writer.close(), -2);
    EXPECT_EQ(EKVTestFile::Content(path), "abc");
}

TEST(EKVWavWriter, SizesBeyondFourGibibytesStopAtTheLargestValue)
{
    struct Case
    {
        const char* name;
        int64_t end;
        uint32_t riffSize;
        uint32_t dataSize;
        EKVStatus status;
    };
    const int64_t fourGiB = int64_t{1} << 32;
    // The RIFF size is the file length minus 8, so a length of 2^32 + 7 gives exactly 0xFFFFFFFF
    // and still succeeds. One byte more no longer fits: the field stays at the maximum and close()
    // reports -4, while the data size, length minus 654, is still exact. At 5 GiB both fields are
    // capped.
    const Case cases[] = {
        {"largest RIFF size", fourGiB + 7, 0xFFFFFFFF, static_cast<uint32_t>(fourGiB + 7 - 654), 2},
        {"one byte more", fourGiB + 8, 0xFFFFFFFF, static_cast<uint32_t>(fourGiB + 8 - 654), -4},
        {"both too large", 5 * (int64_t{1} << 30), 0xFFFFFFFF, 0xFFFFFFFF, -4},
    };
    for (const Case& c : cases)
    {
        EKVTestDirectory directory;
        const std::string path = directory.File("long.wav");
        {
            EKVWavWriter writer(path, kStereo48k, kPal, "01:00:00:00", kBroadcast);
            ASSERT_TRUE(writer.open()) << c.name;
            EXPECT_EQ(writer.write(Samples(1).data(), 4), 4u);
            // Seeking to four bytes before the end lets the next 4-byte write finish exactly at
            // c.end. The expected data size is the whole span after the header, although just 8
            // bytes of samples are written.
            ASSERT_EQ(EKVWavWriterTestAccess::File(writer).Seek(c.end - 4, EKVFileSetFlag_Begin), 2)
                << c.name;
            EXPECT_EQ(writer.write(Samples(1).data(), 4), 4u);
            EXPECT_EQ(writer.close(), c.status) << c.name;
        }
        struct stat status = {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        // Patching the header in close() must leave the file length unchanged.
        EXPECT_EQ(status.st_size, c.end) << c.name;
        const int descriptor = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(descriptor, 0);
        // Reads just the header, since loading the whole file would take gigabytes of memory.
        std::string header(654, '\0');
        EXPECT_EQ(::pread(descriptor, header.data(), header.size(), 0), 654);
        ::close(descriptor);
        EXPECT_EQ(U32(header, 4), c.riffSize) << c.name;
        EXPECT_EQ(U32(header, 650), c.dataSize) << c.name;
    }
}

// Outside readers decode what the writer wrote: the format, the length, every sample, and the
// broadcast-wave fields.
TEST(EKVWavWriter, OutsideReadersReadTheClip)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("00000001.wav");
    const uint32_t frames = 4800;
    const std::string samples = Samples(frames);
    {
        EKVWavWriter writer(path, kStereo48k, kPal, "01:00:00:00", kBroadcast);
        ASSERT_TRUE(writer.open());
        // 4800 frames are 19200 bytes, written in ten blocks of 480 frames. The block size must
        // divide the total, or the last write would read past the string.
        for (size_t at = 0; at < samples.size(); at += 1920)
        {
            EXPECT_EQ(writer.write(samples.data() + at, 1920), 1920u);
        }
        EXPECT_EQ(writer.close(), 2);
    }
    const std::string bytes = EKVTestFile::Content(path);
    ASSERT_EQ(bytes.size(), 654u + samples.size());
    EXPECT_EQ(bytes.substr(12, 4), "bext");
    // Taken from the file rather than the clock, so the tools are compared with the stored stamp
    // whatever the time of the run.
    const std::string date = bytes.substr(340, 10);
    const std::string time = bytes.substr(350, 8);

    const EKVTestTool::Result info = EKVTestTool::Run({"sox", "--i", path}, directory.Path());
    ASSERT_TRUE(info.started) << info.problem;
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(EKVTestTool::Value(info.out, "Channels", ':'), "2") << info.out;
    EXPECT_EQ(EKVTestTool::Value(info.out, "Sample Rate", ':'), "48000") << info.out;
    EXPECT_EQ(EKVTestTool::Value(info.out, "Precision", ':'), "16-bit") << info.out;
    EXPECT_NE(EKVTestTool::Value(info.out, "Duration", ':').find("= 4800 samples"), std::string::npos)
        << info.out;

    // The options ask for headerless signed 16-bit little-endian output, the same layout as
    // Samples(), so the bytes can be compared directly. The relative output name lands in the test
    // directory.
    const EKVTestTool::Result soxDecode = EKVTestTool::Run(
        {"sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", "sox.raw"}, directory.Path());
    ASSERT_TRUE(soxDecode.started) << soxDecode.problem;
    ASSERT_EQ(soxDecode.exitCode, 0) << soxDecode.err;
    // EXPECT_TRUE on the comparison keeps a mismatch from printing 19200 bytes of binary, which
    // EXPECT_EQ would do.
    EXPECT_TRUE(EKVTestFile::Content(directory.File("sox.raw")) == samples) << "sox decodes other samples";

    const EKVTestTool::Result probe =
        EKVTestTool::Run({"ffprobe", "-v", "error", "-show_format", "-show_streams", "-of",
                          "default=noprint_wrappers=1", path},
                         directory.Path());
    ASSERT_TRUE(probe.started) << probe.problem;
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "format_name", '='), "wav") << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "codec_name", '='), "pcm_s16le") << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "sample_rate", '='), "48000") << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "channels", '='), "2") << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "bits_per_sample", '='), "16") << probe.out;
    // Counted per channel, so 4800 and not 9600.
    EXPECT_EQ(EKVTestTool::Value(probe.out, "duration_ts", '='), "4800") << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "TAG:time_reference", '='), "172800000") << probe.out;
    // ffprobe names the origination date and time "date" and "creation_time".
    EXPECT_EQ(EKVTestTool::Value(probe.out, "TAG:date", '='), date) << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "TAG:creation_time", '='), time) << probe.out;

    const EKVTestTool::Result exif =
        EKVTestTool::Run({"exiftool", "-S", "-TimeReference", "-BWFVersion", "-DateTimeOriginal",
                          "-NumChannels", "-SampleRate", path},
                         directory.Path());
    ASSERT_TRUE(exif.started) << exif.problem;
    ASSERT_EQ(exif.exitCode, 0) << exif.err;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "TimeReference", ':'), "172800000") << exif.out;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "BWFVersion", ':'), "1") << exif.out;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "DateTimeOriginal", ':'), date + " " + time) << exif.out;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "NumChannels", ':'), "2") << exif.out;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "SampleRate", ':'), "48000") << exif.out;

    // -nostdin keeps ffmpeg from reading the terminal of the test run.
    const EKVTestTool::Result ffmpegDecode = EKVTestTool::Run(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "s16le", "ffmpeg.raw"}, directory.Path());
    ASSERT_TRUE(ffmpegDecode.started) << ffmpegDecode.problem;
    ASSERT_EQ(ffmpegDecode.exitCode, 0) << ffmpegDecode.err;
    EXPECT_TRUE(EKVTestFile::Content(directory.File("ffmpeg.raw")) == samples)
        << "ffmpeg decodes other samples";
}

TEST(EKVWavWriter, OutsideReaderReadsAPlainClip)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("plain.wav");
    const std::string samples = Samples(480);
    EKVWavWriter writer(path, kStereo48k, kPal, "01:00:00:00", EKVWavWriterChunkFlag_None);
    ASSERT_TRUE(writer.open());
    // 480 frames go out in a single write of 1920 bytes. The writer is still in scope when sox
    // runs, so close() itself must have put everything on disk.
    EXPECT_EQ(writer.write(samples.data(), static_cast<uint32_t>(samples.size())), samples.size());
    EXPECT_EQ(writer.close(), 2);

    const EKVTestTool::Result soxDecode = EKVTestTool::Run(
        {"sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", "sox.raw"}, directory.Path());
    ASSERT_TRUE(soxDecode.started) << soxDecode.problem;
    ASSERT_EQ(soxDecode.exitCode, 0) << soxDecode.err;
    EXPECT_TRUE(EKVTestFile::Content(directory.File("sox.raw")) == samples);
}
