#pragma once

#include "ekvstuff/system/EKVFileIO.h"
#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>
#include <string>

struct EKVWavWriterAudioFormat
{
    uint32_t channels;
    uint32_t sampleRate;
    uint32_t bitsPerSample;
};

// The video frame rate is scale / duration; the duration comes first.
struct EKVWavWriterVideoFormat
{
    uint32_t rateDuration;
    uint32_t rateScale;
};

// Bit flags; 2 adds the broadcast-wave chunk ("bext", EBU Tech 3285 version 1). Stored whole.
enum EKVWavWriterChunkFlag : uint32_t
{
    EKVWavWriterChunkFlag_None = 0,
    EKVWavWriterChunkFlag_BroadcastWave = 2,
};

// The local date "%Y:%m:%d" and time "%H:%M:%S" as the broadcast-wave chunk records them.
void getDataAndTimeInBextFormat(std::string& date, std::string& time);

// Writes one PCM RIFF/WAVE file: the header, optionally with the broadcast-wave chunk whose time
// reference is the sample position of the clip's start timecode, then the sample bytes as given; close
// patches the two size fields. Not locked: one thread at a time.
class EKVWavWriter
{
public:
    EKVWavWriter(const std::string& fileName, const EKVWavWriterAudioFormat& audioFormat,
                 const EKVWavWriterVideoFormat& videoFormat, const std::string& startTimecode,
                 EKVWavWriterChunkFlag flags);
    ~EKVWavWriter() = default;

    EKVWavWriter(const EKVWavWriter&) = delete;
    EKVWavWriter& operator=(const EKVWavWriter&) = delete;

    // Creates or truncates the file and writes the header; false when the file cannot be opened or the
    // header cannot be written whole (the file is then closed).
    bool open();
    uint32_t write(const char* data, uint32_t length);
    uint32_t writeRawData(const char* data, uint32_t length);
    uint32_t writeRawData(char* data, uint32_t length);
    uint32_t writeRaw_uint8_t(uint8_t value, uint32_t count);
    uint32_t writeRaw_uint16_t(uint16_t value, uint32_t count);
    uint32_t writeRaw_uint32_t(uint32_t value, uint32_t count);
    // Patches the RIFF and data sizes and closes the file. -2 when no file is open, when the file holds
    // less than a header or the sizes cannot be written; -4 when the file is longer than the 32-bit
    // sizes can tell (both are then 0xFFFFFFFF); else the status of closing.
    EKVStatus close();

    // Straight to the file, with no header written or patched.
    EKVStatus Open(const std::string& name, int32_t flags, EKVFileProperties properties);
    EKVStatus Close();

private:
    friend class EKVWavWriterTestAccess;

    bool WriteHeader();
    uint32_t WriteTag(const char* tag);
    bool PatchSize(int64_t offset, uint32_t value);

    EKVFileIO mFile;
    std::string mFileName;
    EKVWavWriterAudioFormat mAudioFormat;
    EKVWavWriterVideoFormat mVideoFormat;
    std::string mStartTimecode;
    EKVWavWriterChunkFlag mChunkFlags;
    bool mLittleEndian = true;
    uint32_t mSizeOfHeader;
};
