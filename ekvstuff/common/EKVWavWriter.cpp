/*
 * Writes a PCM WAVE file whose sizes are not known until the end: a header with zero sizes goes
 * out first, the samples follow, and the sizes are filled in last. open writes the header and
 * checks it by the file position, the write functions continue from there, and close derives both
 * sizes from the final position. The header length chosen in the constructor ties these steps
 * together, so WriteHeader has to produce exactly that many bytes. Open and Close bypass the
 * header work and belong with each other.
 */
#include "ekvstuff/common/EKVWavWriter.h"
#include "ekvstuff/common/EKVTimeBase.h"
#include "ekvstuff/common/EKVTimeCode.h"
#include "ekvstuff/system/EKVDebug.h"

#include <ctime>
#include <vector>

namespace
{
// RIFF, its size and WAVE take 12 bytes, the fmt chunk 8 + 16 and the head of the data chunk 8: 44
// in all.
constexpr uint32_t kHeaderSizePlain = 44;
// The plain 44 bytes plus the bext chunk with its 8-byte head: 44 + 8 + 602 = 654.
constexpr uint32_t kHeaderSizeBroadcast = 654;
// The sum of what WriteHeader puts into the chunk: 320 text, 10 date, 8 time, 8 time reference, 2
// version, 64 UMID and 190 reserved bytes. A change to one field has to be carried into this and
// the header size.
constexpr uint32_t kBextChunkSize = 602;
constexpr uint32_t kFmtChunkSize = 16;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kBextVersion = 1;
constexpr uint32_t kBextTextBytes = 256 + 32 + 32; // description, originator, originator reference
constexpr uint32_t kBextUmidBytes = 64;
constexpr uint32_t kBextReservedBytes = 190;
constexpr uint32_t kDateBytes = 10;
constexpr uint32_t kTimeBytes = 8;
constexpr int64_t kRiffSizeOffset = 4;
constexpr int64_t kLargestSize = 0xFFFFFFFF;
constexpr int32_t kReportGroup = 0;
constexpr int32_t kReportSeverity = 3;

// Sizes beyond what a 32-bit field holds stop at its largest value rather than wrapping.
uint32_t ClampSize(int64_t size, bool& clamped)
{
    // The flag is only ever raised here, so one flag can collect the outcome of several calls.
    if (size > kLargestSize)
    {
        clamped = true;
        return static_cast<uint32_t>(kLargestSize);
    }
    return static_cast<uint32_t>(size);
}
} // namespace

void getDataAndTimeInBextFormat(std::string& date, std::string& time)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char dateText[16] = {};
    char timeText[16] = {};
    std::strftime(dateText, sizeof(dateText), "%Y:%m:%d", &local);
    std::strftime(timeText, sizeof(timeText), "%H:%M:%S", &local);
    date = dateText;
    time = timeText;
}

// Touches no file. The header size is chosen by the same flag bit that WriteHeader tests, and the
// two must stay in step.
EKVWavWriter::EKVWavWriter(const std::string& fileName, const EKVWavWriterAudioFormat& audioFormat,
                           const EKVWavWriterVideoFormat& videoFormat, const std::string& startTimecode,
                           EKVWavWriterChunkFlag flags)
    : mFileName(fileName), mAudioFormat(audioFormat), mVideoFormat(videoFormat),
      mStartTimecode(startTimecode), mChunkFlags(flags), mLittleEndian(true),
      mSizeOfHeader((flags & EKVWavWriterChunkFlag_BroadcastWave) != 0 ? kHeaderSizeBroadcast
                                                                       : kHeaderSizePlain)
{
}

bool EKVWavWriter::open()
{
    if (!EKVSucceeded(mFile.Open(mFileName, 17, 1)))
    {
        return false;
    }
    if (!WriteHeader())
    {
        EKVDebug::Report(kReportGroup, kReportSeverity, __FILE__, __LINE__,
                         "EKVWavWriter::%s: Tell() == mSizeOfHeader failed for %s", __func__,
                         mFileName.c_str());
        mFile.Close();
        return false;
    }
    return true;
}

// Both size fields are written as 0 and hold their place until close patches them.
bool EKVWavWriter::WriteHeader()
{
    mLittleEndian = true;
    WriteTag("RIFF");
    writeRaw_uint32_t(0, 1);
    WriteTag("WAVE");

    if ((mChunkFlags & EKVWavWriterChunkFlag_BroadcastWave) != 0)
    {
        // The clip's 23.976 timecode counts 24 frames to its second, as at 24.
        int64_t scale = mVideoFormat.rateScale;
        int64_t duration = mVideoFormat.rateDuration;
        if (scale == 24000 && duration == 1001)
        {
            duration = 1000;
        }
        // With the duration set to 1000 the rate is 24000 / 1000, exactly 24 frames a second; 1001
        // would make each frame 0.1% longer and shift the start position.
        EKVTimeBase timeBase(scale, duration);
        timeBase.SetAudioRate(mAudioFormat.sampleRate);
        const EKVTimeCode start(mStartTimecode.c_str(), timeBase);
        const int64_t position = timeBase.FramesToSamples(start.QueryFrame(), false);

        std::string date;
        std::string time;
        getDataAndTimeInBextFormat(date, time);
        // Forces the exact field widths, so the writes below never read past the strings and the
        // later fields keep their offsets.
        date.resize(kDateBytes, '\0');
        time.resize(kTimeBytes, '\0');

        WriteTag("bext");
        writeRaw_uint32_t(kBextChunkSize, 1);
        writeRaw_uint8_t(0, kBextTextBytes);
        write(date.data(), kDateBytes);
        write(time.data(), kTimeBytes);
        // The 64-bit position goes out low half first, which with little-endian halves makes one
        // little-endian 64-bit number: 2^32 + 5 is written as 5, then 1.
        writeRaw_uint32_t(static_cast<uint32_t>(static_cast<uint64_t>(position) & 0xFFFFFFFF), 1);
        writeRaw_uint32_t(static_cast<uint32_t>(static_cast<uint64_t>(position) >> 32), 1);
        writeRaw_uint16_t(kBextVersion, 1);
        writeRaw_uint8_t(0, kBextUmidBytes);
        writeRaw_uint8_t(0, kBextReservedBytes);
    }

    // Formed in 64 bits so that no format can overflow; the fields keep their 32 and 16 bits.
    const int64_t channels = mAudioFormat.channels;
    const int64_t bits = mAudioFormat.bitsPerSample;
    // Stereo at 48000 Hz and 24 bits gives 2 x 48000 x 24 / 8 = 288000 bytes a second, and 6 bytes
    // for each block below.
    const int64_t byteRate = channels * static_cast<int64_t>(mAudioFormat.sampleRate) * bits / 8;
    const int64_t blockAlign = bits * channels / 8;

    WriteTag("fmt ");
    writeRaw_uint32_t(kFmtChunkSize, 1);
    writeRaw_uint16_t(kFormatPcm, 1);
    writeRaw_uint16_t(static_cast<uint16_t>(mAudioFormat.channels), 1);
    writeRaw_uint32_t(mAudioFormat.sampleRate, 1);
    writeRaw_uint32_t(static_cast<uint32_t>(byteRate), 1);
    writeRaw_uint16_t(static_cast<uint16_t>(blockAlign), 1);
    writeRaw_uint16_t(static_cast<uint16_t>(mAudioFormat.bitsPerSample), 1);

    WriteTag("data");
    writeRaw_uint32_t(0, 1);

    // A single failed write anywhere above leaves the position short.
    return mFile.Tell() == static_cast<int64_t>(mSizeOfHeader);
}

uint32_t EKVWavWriter::WriteTag(const char* tag)
{
    return mFile.Write(tag, 4);
}

uint32_t EKVWavWriter::write(const char* data, uint32_t length)
{
    return mFile.Write(data, length);
}

uint32_t EKVWavWriter::writeRawData(const char* data, uint32_t length)
{
    return mFile.Write(data, length);
}

uint32_t EKVWavWriter::writeRawData(char* data, uint32_t length)
{
    return mFile.Write(data, length);
}

uint32_t EKVWavWriter::writeRaw_uint8_t(uint8_t value, uint32_t count)
{
    // An empty vector may hand out a null pointer, so nothing is passed to the file for a count of
    // 0.
    if (count == 0)
    {
        return 0;
    }
    const std::vector<uint8_t> bytes(count, value);
    return mFile.Write(bytes.data(), count);
}

uint32_t EKVWavWriter::writeRaw_uint16_t(uint16_t value, uint32_t count)
{
    uint8_t bytes[2];
    bytes[mLittleEndian ? 0 : 1] = static_cast<uint8_t>(value & 0xFF);
    bytes[mLittleEndian ? 1 : 0] = static_cast<uint8_t>(value >> 8);
    uint32_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        total += mFile.Write(bytes, sizeof(bytes));
    }
    return total;
}

uint32_t EKVWavWriter::writeRaw_uint32_t(uint32_t value, uint32_t count)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
    {
        // Byte i of the value, lowest first, lands at i or is mirrored to 3 - i: little-endian
        // 0x11223344 becomes 44 33 22 11.
        bytes[mLittleEndian ? i : 3 - i] = static_cast<uint8_t>(value >> (8 * i));
    }
    uint32_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        total += mFile.Write(bytes, sizeof(bytes));
    }
    return total;
}

// Leaves the file position just behind the patched field, so no samples may be written after it.
bool EKVWavWriter::PatchSize(int64_t offset, uint32_t value)
{
    return EKVSucceeded(mFile.Seek(offset, EKVFileSetFlag_Begin)) && writeRaw_uint32_t(value, 1) == 4;
}

EKVStatus EKVWavWriter::close()
{
    if (!mFile.IsOpen())
    {
        return EKV_STATUS_FAILED;
    }
    // Has to be read before any patching, because PatchSize moves the position away from the end.
    const int64_t end = mFile.Tell();
    // Without a whole header there is nothing to patch; writing sizes into it would only damage it.
    if (end < static_cast<int64_t>(mSizeOfHeader))
    {
        mFile.Close();
        return EKV_STATUS_FAILED;
    }

    mLittleEndian = true;
    bool clamped = false;
    // The RIFF size leaves out its own tag and size field. A plain file with 1000 sample bytes
    // ends at 1044, giving 1036 here and 1000 for the data.
    const uint32_t riffSize = ClampSize(end - 8, clamped);
    const uint32_t dataSize = ClampSize(end - static_cast<int64_t>(mSizeOfHeader), clamped);
    // The data size is the last field of the header, at offset 40 in the plain and 650 in the
    // broadcast form.
    const bool patched =
        PatchSize(kRiffSizeOffset, riffSize) && PatchSize(static_cast<int64_t>(mSizeOfHeader) - 4, dataSize);
    const EKVStatus closed = mFile.Close();

    if (!patched || !EKVSucceeded(closed))
    {
        return EKV_STATUS_FAILED;
    }
    if (clamped)
    {
        EKVDebug::Report(
            kReportGroup, kReportSeverity, __FILE__, __LINE__,
            "EKVWavWriter::%s: %s holds %lld bytes, more than its RIFF sizes can tell; they read "
            "0xFFFFFFFF",
            __func__, mFileName.c_str(), static_cast<long long>(end));
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return closed;
}

// A file opened this way should be ended with Close: close would write sizes at the header offsets
// whenever the file is long enough.
EKVStatus EKVWavWriter::Open(const std::string& name, int32_t flags, EKVFileProperties properties)
{
    return mFile.Open(name, flags, properties);
}

EKVStatus EKVWavWriter::Close()
{
    return mFile.Close();
}
