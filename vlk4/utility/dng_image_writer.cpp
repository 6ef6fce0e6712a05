/*
 * Writes uncompressed, single-strip DNG files through libtiff, either from a packed raw strip with
 * the fixed calibration below or from a dng_negative that brings its own. Both writers check their
 * input before they open anything, so a rejected call leaves an existing file as it was.
 * CreateTiff then opens one of three targets: the caller's memory, the uncached file or libtiff's
 * own file. The writer sets the tags, and FinishTiff writes directory and strip, closes the handle
 * and removes an incomplete file. All steps share mLastError, mFile and mMemory, so one writer
 * object makes one file at a time.
 */
#include "vlk4/utility/dng_image_writer.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/utility/dng_negative.h"

#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A file laid over memory that the caller owns; nothing here frees it. size is the end of what was
// written and position the place of the next read or write. position may lie beyond size after a
// seek, but not beyond capacity.
struct dng_memory_file
{
    uint8_t* memory = nullptr;
    uint64_t capacity = 0;
    uint64_t size = 0;
    uint64_t position = 0;
};

namespace
{
constexpr int32_t kReportGroup = 0;
constexpr int32_t kErrorSeverity = 3;
constexpr int32_t kWarningSeverity = 4;

// Tags that libtiff does not know.
constexpr ttag_t kTagTiffEpStandardId = 37398;
constexpr ttag_t kTagProfileEmbedPolicy = 50941;
constexpr ttag_t kTagTimeCodes = 51043;
constexpr ttag_t kTagFrameRate = 51044;

// TIFFFieldInfo holds its name as a plain char pointer, so the names are writable arrays instead
// of literals.
char kNameTiffEpStandardId[] = "TIFF-EPStandardID";
char kNameProfileEmbedPolicy[] = "ProfileEmbedPolicy";
char kNameTimeCodes[] = "TimeCodes";
char kNameFrameRate[] = "FrameRate";

// The two numbers after the tag are its read and write counts, and the 0 before the name says that
// no count is passed. TIFFSetField therefore takes just the value or pointer for these tags, and
// reads exactly eight bytes from the pointer given for TimeCodes.
const TIFFFieldInfo kExtraFields[] = {
    {kTagTiffEpStandardId, 4, 4, TIFF_BYTE, FIELD_CUSTOM, 1, 0, kNameTiffEpStandardId},
    {kTagProfileEmbedPolicy, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, kNameProfileEmbedPolicy},
    {kTagTimeCodes, 8, 8, TIFF_BYTE, FIELD_CUSTOM, 1, 0, kNameTimeCodes},
    {kTagFrameRate, 1, 1, TIFF_SRATIONAL, FIELD_CUSTOM, 1, 0, kNameFrameRate},
};

// The extender that was installed before this one, kept so that its tags stay known as well.
TIFFExtendProc sParentExtender = nullptr;

// libtiff calls this whenever it sets up a directory, for each handle in the process and not just
// for those opened here.
void ExtendTags(TIFF* tiff)
{
    TIFFMergeFieldInfo(tiff, kExtraFields, sizeof(kExtraFields) / sizeof(kExtraFields[0]));
    if (sParentExtender != nullptr)
    {
        sParentExtender(tiff);
    }
}

// The exchange may happen only once. A second one would hand back ExtendTags itself as the parent,
// and ExtendTags would then call itself without end.
void RegisterTags()
{
    static std::once_flag once;
    std::call_once(once, [] { sParentExtender = TIFFSetTagExtender(ExtendTags); });
}

// Text beyond 511 characters is cut off, and a null module leaves out the prefix.
std::string Format(const char* module, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    return module != nullptr ? std::string(module) + ": " + text : std::string(text);
}

// userData is the writer's mLastError, so the string has to outlive the TIFF handle. A later error
// replaces an earlier one. Returning 1 tells libtiff that the message was handled, which keeps its
// process-wide handler from reporting it again.
int ReportError(TIFF*, void* userData, const char* module, const char* format, va_list args)
{
    const std::string text = Format(module, format, args);
    if (userData != nullptr)
    {
        *static_cast<std::string*>(userData) = text;
    }
    EKVDebug::Report(kReportGroup, kErrorSeverity, __FILE__, __LINE__, "dng_image_writer::%s: %s", __func__,
                     text.c_str());
    return 1;
}

// Warnings are only logged: they leave mLastError alone, so that it speaks of failures.
int ReportWarning(TIFF*, void*, const char* module, const char* format, va_list args)
{
    const std::string text = Format(module, format, args);
    EKVDebug::Report(kReportGroup, kWarningSeverity, __FILE__, __LINE__, "dng_image_writer::%s: %s", __func__,
                     text.c_str());
    return 1;
}

// The fixed colour calibration, row by row.
const float kColorMatrix1[9] = {1.2177f, -0.4611f, 0.0107f, -0.3873f, 1.3388f,
                                0.042f,  0.0624f,  0.2015f, 0.6743f};
const float kColorMatrix2[9] = {2.041369f, -0.5649464f, -0.3446944f, -0.969266f, 1.8760108f,
                                0.041556f, 0.0134474f,  -0.1183897f, 1.0154096f};
const float kAsShotNeutral[3] = {1052110.0f / 1000000.0f, 1.0f, 918417.0f / 1000000.0f};
// EXIF light source codes. kColorMatrix1 is written with A and kColorMatrix2 with D65, so a matrix
// and its illuminant have to change together.
constexpr uint16_t kIlluminantA = 17;
constexpr uint16_t kIlluminantD65 = 21;

// Green, blue on the first row; red, green on the second.
const uint8_t kCfaPattern[4] = {1, 2, 0, 1};
// Colour numbers as the patterns use them: 0 is red, 1 green, 2 blue.
const uint8_t kCfaPlaneColor[3] = {0, 1, 2};
const uint16_t kCfaRepeatPatternDim[2] = {2, 2};
constexpr uint16_t kCfaLayoutRectangular = 1;
constexpr uint16_t kPhotometricCfa = 32803;

const uint8_t kTiffEpStandardId[4] = {0, 0, 0, 1};
const uint8_t kDngVersion[4] = {1, 2, 0, 0};
const uint8_t kDngBackwardVersion[4] = {1, 1, 0, 0};
constexpr char kUniqueCameraModel[] = "EKV DAVU";
// A repeat of 1 x 1 means one black level per sample of a pixel: one value for a mosaic image,
// three for an image with three planes.
const uint16_t kBlackLevelRepeatDim[2] = {1, 1};

// A negative without mosaic information has one plane per colour.
constexpr uint32_t kColorPlanes = 3;
constexpr uint16_t kPhotometricLinearRaw = 34892;
constexpr uint16_t kNegativeBitsPerSample = 16;
constexpr uint16_t kLastOrientation = 8;
constexpr uint32_t kLargestWhiteLevel = 65535;
// libtiff carries a CFAPattern count in 16 bits.
constexpr uint64_t kLargestMosaicCells = 0xFFFF;

// A classic TIFF file holds offsets of 32 bits. The header and the directory with its values take a few
// hundred bytes; the limit leaves them room.
constexpr uint64_t kLargestStrip = 0xFFFFFFFFull - 0x10000;

// The program's own file procedures for libtiff, over the uncached file.
tmsize_t ReadFile(thandle_t handle, void* buffer, tmsize_t size)
{
    // A negative size is refused before the cast, which would turn -1 into a count close to 2^64.
    return size < 0 ? -1
                    : static_cast<tmsize_t>(
                          static_cast<EKVUncachedFile*>(handle)->Read(buffer, static_cast<uint64_t>(size)));
}

// libtiff hears either the full size or -1, never a partial count.
tmsize_t WriteFile(thandle_t handle, void* bytes, tmsize_t size)
{
    return size >= 0 && static_cast<EKVUncachedFile*>(handle)->Write(bytes, static_cast<uint64_t>(size))
               ? size
               : -1;
}

toff_t SeekFile(thandle_t handle, toff_t offset, int whence)
{
    // toff_t is unsigned, so a step backwards can't be asked for: -1 would arrive as 2^64 - 1 and
    // is refused by the range check below. A whence that is neither SEEK_CUR nor SEEK_END counts
    // from the beginning.
    auto* file = static_cast<EKVUncachedFile*>(handle);
    const EKVFileSetFlag origin = whence == SEEK_CUR   ? EKVFileSetFlag_Current
                                  : whence == SEEK_END ? EKVFileSetFlag_End
                                                       : EKVFileSetFlag_Begin;
    if (offset > static_cast<toff_t>(std::numeric_limits<int64_t>::max()) ||
        !EKVSucceeded(file->Seek(static_cast<int64_t>(offset), origin)))
    {
        return static_cast<toff_t>(-1);
    }
    return static_cast<toff_t>(file->Tell());
}

int CloseFile(thandle_t handle)
{
    return EKVSucceeded(static_cast<EKVUncachedFile*>(handle)->Close()) ? 0 : -1;
}

toff_t FileSize(thandle_t handle)
{
    return static_cast<toff_t>(static_cast<EKVUncachedFile*>(handle)->Size());
}

// The same over memory: a file made where a write-behind buffer will write it from.
tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<dng_memory_file*>(handle);
    // Reading at or behind the end gives 0 bytes, as a file does; only a negative size is an
    // error.
    if (size < 0 || file->position >= file->size)
    {
        return size < 0 ? -1 : 0;
    }
    // Cuts the request to what is left: with size 100 and position 90, a request for 20 bytes
    // copies 10.
    const uint64_t count = std::min(static_cast<uint64_t>(size), file->size - file->position);
    std::memcpy(buffer, file->memory + file->position, count);
    file->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteMemory(thandle_t handle, void* bytes, tmsize_t size)
{
    auto* file = static_cast<dng_memory_file*>(handle);
    // A write fits as a whole or is refused without touching anything. The position is compared
    // first so that capacity - position can't wrap. With capacity 1000 and position 900, 100 bytes
    // fit and 101 give -1.
    const auto count = static_cast<uint64_t>(size);
    if (size < 0 || file->position > file->capacity || count > file->capacity - file->position)
    {
        return -1;
    }
    uint8_t* to = file->memory + file->position;
    // What libtiff skips (a pad byte) reads as zero in a file: so it does here, whatever the memory held.
    if (file->position > file->size)
    {
        std::memset(file->memory + file->size, 0, file->position - file->size);
    }
    // A strip made where the file puts it is already there; one made elsewhere may overlap its place.
    if (to != bytes && count != 0)
    {
        std::memmove(to, bytes, count);
    }
    // The final directory is written back at offset 8, far before the end, so size takes the
    // larger value and does not shrink to the end of that write.
    file->position += count;
    file->size = std::max(file->size, file->position);
    return size;
}

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<dng_memory_file*>(handle);
    // The offset is compared alone first, so that the sum with the base stays small enough not to
    // wrap. A seek beyond size is allowed up to capacity, and the next write fills the gap with
    // zeros. A refused seek leaves the position where it was.
    const uint64_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->size : 0;
    if (offset > file->capacity || base + offset > file->capacity)
    {
        return static_cast<toff_t>(-1);
    }
    file->position = base + offset;
    return static_cast<toff_t>(file->position);
}

// Nothing is released: the bytes stay in the caller's memory, and size stays readable for
// FinishTiff and MemoryLength.
int CloseMemory(thandle_t)
{
    return 0;
}

toff_t MemorySize(thandle_t handle)
{
    // The end of the written data, not the capacity, since libtiff takes this for the length of
    // the file.
    return static_cast<toff_t>(static_cast<dng_memory_file*>(handle)->size);
}

// A file written frame by frame is never mapped.
int MapFile(thandle_t, void**, toff_t*)
{
    // 0 means that no mapping was made, and libtiff falls back on the read and seek procedures.
    return 0;
}

void UnmapFile(thandle_t, void*, toff_t) {}

// Writes the one strip and the directory whose fields are set (fieldsSet false when one of them could not
// be) and closes the file. False, with the file removed, unless it was written whole. A file made in
// memory is whole when it reaches as far as its strip.
bool FinishTiff(TIFF* tiff, const char* path, const void* data, uint64_t size, bool fieldsSet,
                uint64_t& stripOffset, const EKVUncachedFile* file, const dng_memory_file* memory)
{
    // libtiff puts a directory behind the image data it was given. Written once before the strip, the
    // directory takes its place at offset 8 and the strip is appended right behind it; the final write
    // puts the directory, now of the same size with the strip's offset and count, back in its place.
    bool ok = fieldsSet;
    stripOffset = 0;
    if (ok)
    {
        // Every field has to be set before this checkpoint: a directory that grew afterwards would
        // no longer fit in its place before the strip. The raw write stores the bytes as they are,
        // without swapping, so data must already be in the file's byte order.
        ok = TIFFCheckpointDirectory(tiff) == 1 &&
             TIFFWriteRawStrip(tiff, 0, const_cast<void*>(data), static_cast<tmsize_t>(size)) ==
                 static_cast<tmsize_t>(size);
    }
    if (ok)
    {
        // The array belongs to libtiff's current directory, which TIFFWriteDirectory and TIFFClose
        // release. The offset is therefore copied out before either of them runs.
        uint64_t* offsets = nullptr;
        ok = TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) == 1 && offsets != nullptr;
        stripOffset = ok ? offsets[0] : 0;
        ok = ok && TIFFWriteDirectory(tiff) == 1;
    }
    // Runs on success and on failure alike, so the caller must not use the handle after
    // FinishTiff.
    TIFFClose(tiff);
    if (memory != nullptr)
    {
        return ok && memory->size == stripOffset + size;
    }
    // libtiff does not hear how its file closed; the program's own file procedures say it here.
    ok = ok && (file == nullptr || file->ClosedWhole());

    struct stat written = {};
    // The strip comes last, so its end has to be the end of the file: a strip of 3,110,400 bytes
    // at offset 1,024 needs a file of 3,111,424. A shorter file, a longer one and one that can't
    // be examined all count as incomplete.
    const bool complete =
        ok && ::stat(path, &written) == 0 && static_cast<uint64_t>(written.st_size) == stripOffset + size;
    if (!complete)
    {
        ::unlink(path);
    }
    return complete;
}

bool Finite(const double* values, size_t count)
{
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

// Why the negative cannot be written as it stands; empty when it can.
std::string CheckNegative(const dng_negative& negative)
{
    // The checks run in order and the first problem is returned. Width and height are widened to
    // 64 bits here so that the products and sums below don't wrap at 32.
    const uint64_t width = negative.Width();
    const uint64_t height = negative.Height();
    if (width == 0 || height == 0)
    {
        return "the negative has no image";
    }
    const uint32_t planes = negative.HasMosaic() ? 1 : kColorPlanes;
    if (negative.Planes() != planes)
    {
        return "a negative " + std::string(negative.HasMosaic() ? "with" : "without") +
               " mosaic information has " + std::to_string(planes) + " planes, not " +
               std::to_string(negative.Planes());
    }
    // width x height fits 64 bits; the planes are checked against what remains.
    const uint64_t pixels = width * height;
    // Dividing the limit by the planes avoids a product that could overflow. An image of 4096 x
    // 2160 with three planes has to bring 26,542,080 samples.
    if (pixels > std::numeric_limits<uint64_t>::max() / planes ||
        negative.Samples().size() != pixels * planes)
    {
        return "the negative's " + std::to_string(negative.Samples().size()) + " samples are not its " +
               std::to_string(width) + " x " + std::to_string(height) + " x " + std::to_string(planes);
    }
    if (negative.HasMosaic())
    {
        // The upper bound matters later, where WriteEkvDng2 narrows this count to 16 bits. A 2 x 2
        // repeat needs a pattern of 4 entries.
        const uint64_t cells = uint64_t{negative.MosaicRepeatRows()} * negative.MosaicRepeatColumns();
        if (cells == 0 || cells > kLargestMosaicCells || negative.MosaicPattern().size() != cells)
        {
            return "the mosaic pattern is not its repeat rows x columns";
        }
        for (uint8_t color : negative.MosaicPattern())
        {
            // Pattern entries are colour numbers, so only 0, 1 and 2 pass.
            if (color >= kColorPlanes)
            {
                return "the mosaic pattern names colour " + std::to_string(color);
            }
        }
    }
    // TIFF numbers its orientations from 1 to 8, so 0 is not a default but an error.
    if (negative.Orientation() == 0 || negative.Orientation() > kLastOrientation)
    {
        return "no orientation " + std::to_string(negative.Orientation());
    }
    // The black level is tested for being finite first because comparisons with NaN are false and
    // would let it pass. Black equal to white is refused too, since it would leave no range
    // between them.
    if (negative.WhiteLevel() == 0 || negative.WhiteLevel() > kLargestWhiteLevel ||
        !std::isfinite(negative.BlackLevel()) || negative.BlackLevel() < 0.0 ||
        negative.BlackLevel() >= negative.WhiteLevel())
    {
        return "the black level is not below the white level of 16-bit samples";
    }
    // The sums are made in 64 bits: in 32 bits an origin of 4,294,967,295 plus a width of 2 would
    // wrap to 1 and seem to fit. A crop that ends exactly at the image's edge is accepted.
    if (negative.HasDefaultCrop() &&
        (negative.DefaultCropWidth() == 0 || negative.DefaultCropHeight() == 0 ||
         uint64_t{negative.DefaultCropOriginH()} + negative.DefaultCropWidth() > width ||
         uint64_t{negative.DefaultCropOriginV()} + negative.DefaultCropHeight() > height))
    {
        return "the default crop is not inside the image";
    }
    if (negative.HasActiveArea())
    {
        // The order is top, left, bottom, right, with bottom and right just outside the area. The
        // full image is therefore 0, 0, height, width.
        const uint32_t* area = negative.ActiveArea();
        if (area[0] >= area[2] || area[2] > height || area[1] >= area[3] || area[3] > width)
        {
            return "the active area is not inside the image";
        }
    }
    // The first matrix is required, while the second matrix and the as-shot neutral may be absent
    // and are checked only if present.
    if (!negative.HasColorMatrix1())
    {
        return "the negative has no colour matrix";
    }
    if (!Finite(negative.ColorMatrix1(), 9) ||
        (negative.HasColorMatrix2() && !Finite(negative.ColorMatrix2(), 9)))
    {
        return "a colour matrix is not finite";
    }
    if (negative.HasAsShotNeutral())
    {
        const double* neutral = negative.AsShotNeutral();
        for (size_t i = 0; i < kColorPlanes; ++i)
        {
            if (!std::isfinite(neutral[i]) || neutral[i] <= 0.0)
            {
                return "the as-shot neutral is not positive";
            }
        }
    }
    return std::string();
}

// libtiff takes the matrix and neutral tags as float arrays, whereas the negative holds doubles.
std::vector<float> Floats(const double* values, size_t count)
{
    return std::vector<float>(values, values + count);
}

// Packs two decimal characters into one byte, tens in the high half: "12" becomes 0x12. A
// character that is missing or no digit counts as 0. The length is tested before the text is read,
// so a null text with length 0 gives 0.
uint8_t Bcd(const char* text, size_t length, size_t at)
{
    auto digit = [&](size_t i) -> uint8_t
    {
        return i < length && std::isdigit(static_cast<unsigned char>(text[i])) != 0
                   ? static_cast<uint8_t>(text[i] - '0')
                   : 0;
    };
    return static_cast<uint8_t>((digit(at) << 4) | digit(at + 1));
}
} // namespace

dng_image_writer::dng_image_writer() = default;

// Defined here because dng_memory_file, which mMemory owns, is a complete type only in this
// source.
dng_image_writer::~dng_image_writer() = default;

// Reads the pairs of a text like HH:MM:SS:FF and stores them from frames to hours, leaving the
// remaining bytes zero. "01:02:03:04" gives 04 03 02 01 and then zeros. A null or short text
// leaves its missing parts at zero.
void dng_image_writer::BuildTimeCodes(const char* timecode, int rateScale, int rateDuration,
                                      uint8_t (&timeCodes)[kTimeCodesSize])
{
    std::memset(timeCodes, 0, sizeof(timeCodes));
    // At most 11 characters are looked at, so anything behind the frames is ignored.
    const size_t length = timecode != nullptr ? strnlen(timecode, 11) : 0;
    timeCodes[0] = Bcd(timecode, length, 9);
    timeCodes[1] = Bcd(timecode, length, 6);
    timeCodes[2] = Bcd(timecode, length, 3);
    timeCodes[3] = Bcd(timecode, length, 0);
    // A semicolon before the frames marks drop-frame time code, but the flag 0x40 is set only near
    // 29.97 frames per second. 30000/1001 is about 29.97003 and qualifies, so "01:02:03;04" starts
    // with 0x44; 30/1 does not. A zero duration gives rate 0 and no flag.
    const double rate = rateDuration != 0 ? static_cast<double>(rateScale) / rateDuration : 0.0;
    if (length > 8 && timecode[8] == ';' && rate >= 29.97 && rate < 29.99)
    {
        timeCodes[0] = static_cast<uint8_t>(timeCodes[0] | 0x40);
    }
}

// Returns an open handle, or null with mLastError filled. A memory target takes precedence over
// the uncached file, and libtiff's own file procedures are used when neither is chosen.
TIFF* dng_image_writer::CreateTiff(const char* path)
{
    RegisterTags();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
    {
        mLastError = "out of memory";
        return nullptr;
    }
    // The handlers belong to this one handle, so writers on different threads don't mix up their
    // messages.
    TIFFOpenOptionsSetErrorHandlerExtR(options, ReportError, &mLastError);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ReportWarning, nullptr);
    TIFF* tiff = nullptr;
    if (mMemory != nullptr)
    {
        // Starts the file anew, so the same memory can take one file after another.
        mMemory->size = 0;
        mMemory->position = 0;
        // "wl" opens for writing in little-endian order whatever the host; WriteEkvDng2 lays out
        // its samples to match. The path serves only as a name in messages here.
        tiff = TIFFClientOpenExt(path, "wl", mMemory.get(), ReadMemory, WriteMemory, SeekMemory, CloseMemory,
                                 MemorySize, MapFile, UnmapFile, options);
    }
    else if (!mUncached)
    {
        tiff = TIFFOpenExt(path, "wl", options);
    }
    else if (!EKVSucceeded(mFile.Create(path, true)))
    {
        // Said as libtiff says it of a file it cannot open.
        mLastError = std::string("TIFFOpen: ") + path + ": " + std::strerror(mFile.LastError());
    }
    else
    {
        tiff = TIFFClientOpenExt(path, "wl", &mFile, ReadFile, WriteFile, SeekFile, CloseFile, FileSize,
                                 MapFile, UnmapFile, options);
        // libtiff does not call the close procedure when opening fails, so the file created above
        // is closed and removed here.
        if (tiff == nullptr && mFile.IsOpen())
        {
            mFile.Close();
            ::unlink(path);
        }
    }
    TIFFOpenOptionsFree(options);
    // Works only because both writers clear mLastError first; otherwise an old message would stand
    // in for this one.
    if (tiff == nullptr && mLastError.empty())
    {
        mLastError = std::string("cannot create ") + path;
    }
    return tiff;
}

// Callers may pass mLastError itself, which keeps the text that is already there.
EKVStatus dng_image_writer::Fail(EKVStatus status, const std::string& text)
{
    mLastError = text;
    return status;
}

// Width and height are those of the cropped picture, while data holds the larger image with its
// margins, already packed, and goes into the file unchanged. The unnamed pointer is ignored.
EKVStatus dng_image_writer::WritePemtoDng(const char* path, const void* data, uint64_t size, const uint16_t*,
                                          uint32_t bitDepth, uint32_t width, uint32_t height,
                                          uint32_t cropTop, uint32_t cropLeft, const char* timecode,
                                          int rateScale, int rateDuration)
{
    mLastError.clear();
    if (path == nullptr || *path == '\0' || data == nullptr)
    {
        return Fail(EKV_STATUS_BAD_PARAMETER, "no file or no image");
    }
    // Each margin counts on both sides: a width of 1920 with cropLeft 16 means rows of 1952
    // pixels. The sums are made in 64 bits so that the test against the 32-bit tag range below
    // sees their true values.
    const uint64_t imageWidth = uint64_t{width} + 2 * uint64_t{cropLeft};
    const uint64_t imageLength = uint64_t{height} + 2 * uint64_t{cropTop};
    if (bitDepth == 0 || bitDepth > 16 || width == 0 || height == 0 || imageWidth > 0xFFFFFFFF ||
        imageLength > 0xFFFFFFFF)
    {
        return Fail(EKV_STATUS_BAD_PARAMETER, "no such image");
    }
    // Each row is filled up to a whole byte: 1922 pixels of 10 bits are 19,220 bits, which take
    // 2,403 bytes. The size given must match the rows exactly, so padding beyond that is refused.
    const uint64_t rowBytes = (imageWidth * bitDepth + 7) / 8;
    const uint64_t imageBytes = rowBytes * imageLength;
    if (size != imageBytes)
    {
        return Fail(EKV_STATUS_BAD_PARAMETER, "the strip of " + std::to_string(size) +
                                                  " bytes is not the image of " + std::to_string(imageBytes));
    }
    if (size > kLargestStrip)
    {
        return Fail(EKV_STATUS_OUT_OF_RANGE, "the file would reach 4 GiB");
    }

    TIFF* tiff = CreateTiff(path);
    if (tiff == nullptr)
    {
        return Fail(EKV_STATUS_FAILED, mLastError);
    }

    const uint32_t length32 = static_cast<uint32_t>(imageLength);
    const uint32_t width32 = static_cast<uint32_t>(imageWidth);
    // The largest value the bit depth can hold: 4095 for 12 bits, 65535 for 16. The copy in 32
    // bits is needed because the tag is set through a pointer to uint32_t.
    const uint16_t whiteLevel16 = static_cast<uint16_t>((1u << bitDepth) - 1);
    const uint32_t whiteLevel = whiteLevel16;
    const float blackLevel = 0.0f;
    // The crop tags put the horizontal value first, whereas the active area starts with the top.
    // The active area covers the whole image, margins included, so the crop origin counts from the
    // image's corner.
    const float cropOrigin[2] = {static_cast<float>(cropLeft), static_cast<float>(cropTop)};
    const float cropSize[2] = {static_cast<float>(width), static_cast<float>(height)};
    const uint32_t activeArea[4] = {0, 0, length32, width32};
    uint8_t timeCodes[kTimeCodesSize];
    BuildTimeCodes(timecode, rateScale, rateDuration, timeCodes);
    // A zero duration is written as rate 0 instead of dividing by it; 24000 over 1001 gives about
    // 23.976.
    const double frameRate = rateDuration != 0 ? static_cast<double>(rateScale) / rateDuration : 0.0;

    // TIFFSetField is variadic, so the type of each argument has to be what the tag expects, and a
    // count is passed only for tags defined with one. The chain stops at the first refusal, and
    // FinishTiff then closes and removes the file without writing the strip.
    bool ok = TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, uint32_t{0}) == 1 &&
              TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width32) == 1 &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, length32) == 1 &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bitDepth) == 1 &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE) == 1 &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, kPhotometricCfa) == 1 &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) == 1 &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) == 1 &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, length32) == 1 &&
              TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, kCfaRepeatPatternDim) == 1 &&
              TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, kCfaPattern) == 1 &&
              TIFFSetField(tiff, kTagTiffEpStandardId, kTiffEpStandardId) == 1 &&
              TIFFSetField(tiff, TIFFTAG_DNGVERSION, kDngVersion) == 1 &&
              TIFFSetField(tiff, TIFFTAG_DNGBACKWARDVERSION, kDngBackwardVersion) == 1 &&
              TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, kUniqueCameraModel) == 1 &&
              TIFFSetField(tiff, TIFFTAG_CFAPLANECOLOR, 3, kCfaPlaneColor) == 1 &&
              TIFFSetField(tiff, TIFFTAG_CFALAYOUT, kCfaLayoutRectangular) == 1 &&
              TIFFSetField(tiff, TIFFTAG_BLACKLEVELREPEATDIM, kBlackLevelRepeatDim) == 1 &&
              TIFFSetField(tiff, TIFFTAG_BLACKLEVEL, 1, &blackLevel) == 1 &&
              TIFFSetField(tiff, TIFFTAG_WHITELEVEL, 1, &whiteLevel) == 1 &&
              TIFFSetField(tiff, TIFFTAG_DEFAULTCROPORIGIN, cropOrigin) == 1 &&
              TIFFSetField(tiff, TIFFTAG_DEFAULTCROPSIZE, cropSize) == 1 &&
              TIFFSetField(tiff, TIFFTAG_COLORMATRIX1, 9, kColorMatrix1) == 1 &&
              TIFFSetField(tiff, TIFFTAG_COLORMATRIX2, 9, kColorMatrix2) == 1 &&
              TIFFSetField(tiff, TIFFTAG_ASSHOTNEUTRAL, 3, kAsShotNeutral) == 1 &&
              TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT1, kIlluminantA) == 1 &&
              TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT2, kIlluminantD65) == 1 &&
              TIFFSetField(tiff, TIFFTAG_ACTIVEAREA, activeArea) == 1 &&
              TIFFSetField(tiff, kTagProfileEmbedPolicy, uint32_t{0}) == 1 &&
              TIFFSetField(tiff, kTagTimeCodes, timeCodes) == 1 &&
              TIFFSetField(tiff, kTagFrameRate, frameRate) == 1;

    // mLastStripOffset receives the place of the pixel data in the file; it means something only
    // after success. FinishTiff looks at the memory target before the uncached file, in the same
    // order as CreateTiff.
    if (!FinishTiff(tiff, path, data, size, ok, mLastStripOffset, mUncached ? &mFile : nullptr,
                    mMemory.get()))
    {
        // libtiff's own message is preferred, as it names the cause; CannotWrite fills in when
        // there was none.
        return Fail(EKV_STATUS_FAILED, mLastError.empty() ? CannotWrite(path) : mLastError);
    }
    return EKV_STATUS_SUCCESS;
}

std::string dng_image_writer::CannotWrite(const char* path) const
{
    // The file's own failure, where the program's file procedures met one.
    const int error = mMemory == nullptr && mUncached ? mFile.LastError() : 0;
    return std::string("cannot write ") + path + (error != 0 ? std::string(": ") + std::strerror(error) : "");
}

// Sends the files that follow into this memory until a null pointer switches back to disk. The
// memory stays the caller's and has to remain valid while files are written. Each call starts with
// an empty record, so MemoryLength is 0 until the next write.
void dng_image_writer::SetMemoryTarget(uint8_t* memory, uint64_t capacity)
{
    if (memory == nullptr)
    {
        mMemory.reset();
        return;
    }
    mMemory = std::make_unique<dng_memory_file>();
    mMemory->memory = memory;
    mMemory->capacity = capacity;
}

uint64_t dng_image_writer::MemoryLength() const
{
    // After a failed write this may still be above zero, so the writer's status has to be checked
    // first.
    return mMemory != nullptr ? mMemory->size : 0;
}

EKVStatus dng_image_writer::WriteEkvDng(const char* path, const dng_negative& negative)
{
    return WriteEkvDng2(path, negative);
}

// Unlike WritePemtoDng, this stores every sample in 16 bits whatever the white level, takes the
// calibration from the negative and writes neither time code nor frame rate.
EKVStatus dng_image_writer::WriteEkvDng2(const char* path, const dng_negative& negative)
{
    mLastError.clear();
    if (path == nullptr || *path == '\0')
    {
        return Fail(EKV_STATUS_BAD_PARAMETER, "no file");
    }
    const std::string problem = CheckNegative(negative);
    if (!problem.empty())
    {
        return Fail(EKV_STATUS_BAD_PARAMETER, problem);
    }
    const std::vector<uint16_t>& samples = negative.Samples();
    // Compares in samples, not bytes, so that no product is needed before the limit has been
    // checked.
    if (samples.size() > kLargestStrip / sizeof(uint16_t))
    {
        return Fail(EKV_STATUS_OUT_OF_RANGE, "the file would reach 4 GiB");
    }

    // The strip in the file's byte order, whatever the host's.
    std::vector<uint8_t> strip(samples.size() * sizeof(uint16_t));
    // Low byte first, to match the "l" in CreateTiff's mode: 0x1234 becomes 34 12.
    for (size_t i = 0; i < samples.size(); ++i)
    {
        strip[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        strip[2 * i + 1] = static_cast<uint8_t>(samples[i] >> 8);
    }

    const bool mosaic = negative.HasMosaic();
    const uint16_t samplesPerPixel = static_cast<uint16_t>(negative.Planes());
    const uint32_t width = negative.Width();
    const uint32_t height = negative.Height();
    // The single level of the negative is repeated for each plane, because the tags take one value
    // per sample: one for a mosaic, three without.
    const std::vector<float> blackLevel(samplesPerPixel, static_cast<float>(negative.BlackLevel()));
    const std::vector<uint32_t> whiteLevel(samplesPerPixel, negative.WhiteLevel());
    // Without a default crop the tags describe the whole image, and the same holds for the active
    // area below.
    float cropOrigin[2] = {0.0f, 0.0f};
    float cropSize[2] = {static_cast<float>(width), static_cast<float>(height)};
    if (negative.HasDefaultCrop())
    {
        cropOrigin[0] = static_cast<float>(negative.DefaultCropOriginH());
        cropOrigin[1] = static_cast<float>(negative.DefaultCropOriginV());
        cropSize[0] = static_cast<float>(negative.DefaultCropWidth());
        cropSize[1] = static_cast<float>(negative.DefaultCropHeight());
    }
    uint32_t activeArea[4] = {0, 0, height, width};
    if (negative.HasActiveArea())
    {
        std::copy(negative.ActiveArea(), negative.ActiveArea() + 4, activeArea);
    }
    const std::vector<float> colorMatrix1 = Floats(negative.ColorMatrix1(), 9);
    // The second matrix and the neutral are copied in any case, but their tags are set only if the
    // negative has them.
    const std::vector<float> colorMatrix2 = Floats(negative.ColorMatrix2(), 9);
    const std::vector<float> neutral = Floats(negative.AsShotNeutral(), kColorPlanes);
    const uint16_t repeatDim[2] = {negative.MosaicRepeatRows(), negative.MosaicRepeatColumns()};
    // CheckNegative has limited a mosaic to 65,535 cells, so the cast loses nothing.
    const uint16_t cells = static_cast<uint16_t>(negative.MosaicPattern().size());

    // Opened only now, after the checks and conversions, so none of them can leave a file behind.
    TIFF* tiff = CreateTiff(path);
    if (tiff == nullptr)
    {
        return Fail(EKV_STATUS_FAILED, mLastError);
    }
    bool ok =
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, uint32_t{0}) == 1 &&
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) == 1 &&
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) == 1 &&
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, kNegativeBitsPerSample) == 1 &&
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE) == 1 &&
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, mosaic ? kPhotometricCfa : kPhotometricLinearRaw) == 1 &&
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, negative.Orientation()) == 1 &&
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel) == 1 &&
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height) == 1 &&
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
        TIFFSetField(tiff, TIFFTAG_DNGVERSION, kDngVersion) == 1 &&
        TIFFSetField(tiff, TIFFTAG_DNGBACKWARDVERSION, kDngBackwardVersion) == 1 &&
        TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, kUniqueCameraModel) == 1 &&
        TIFFSetField(tiff, TIFFTAG_BLACKLEVELREPEATDIM, kBlackLevelRepeatDim) == 1 &&
        TIFFSetField(tiff, TIFFTAG_BLACKLEVEL, samplesPerPixel, blackLevel.data()) == 1 &&
        TIFFSetField(tiff, TIFFTAG_WHITELEVEL, samplesPerPixel, whiteLevel.data()) == 1 &&
        TIFFSetField(tiff, TIFFTAG_DEFAULTCROPORIGIN, cropOrigin) == 1 &&
        TIFFSetField(tiff, TIFFTAG_DEFAULTCROPSIZE, cropSize) == 1 &&
        TIFFSetField(tiff, TIFFTAG_COLORMATRIX1, 9, colorMatrix1.data()) == 1 &&
        TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT1, negative.CalibrationIlluminant1()) == 1 &&
        TIFFSetField(tiff, TIFFTAG_ACTIVEAREA, activeArea) == 1;
    // The colour filter tags describe a mosaic; an image with three planes is marked as linear raw
    // and goes without them.
    if (ok && mosaic)
    {
        ok = TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, repeatDim) == 1 &&
             TIFFSetField(tiff, TIFFTAG_CFAPATTERN, cells, negative.MosaicPattern().data()) == 1 &&
             TIFFSetField(tiff, TIFFTAG_CFAPLANECOLOR, 3, kCfaPlaneColor) == 1 &&
             TIFFSetField(tiff, TIFFTAG_CFALAYOUT, kCfaLayoutRectangular) == 1;
    }
    // Matrix and illuminant are written together or not at all, as one says nothing without the
    // other.
    if (ok && negative.HasColorMatrix2())
    {
        ok = TIFFSetField(tiff, TIFFTAG_COLORMATRIX2, 9, colorMatrix2.data()) == 1 &&
             TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT2, negative.CalibrationIlluminant2()) == 1;
    }
    if (ok && negative.HasAsShotNeutral())
    {
        ok = TIFFSetField(tiff, TIFFTAG_ASSHOTNEUTRAL, 3, neutral.data()) == 1;
    }

    // A local offset: mLastStripOffset keeps what the last WritePemtoDng left in it.
    uint64_t stripOffset = 0;
    if (!FinishTiff(tiff, path, strip.data(), strip.size(), ok, stripOffset, mUncached ? &mFile : nullptr,
                    mMemory.get()))
    {
        return Fail(EKV_STATUS_FAILED, mLastError.empty() ? CannotWrite(path) : mLastError);
    }
    return EKV_STATUS_SUCCESS;
}
