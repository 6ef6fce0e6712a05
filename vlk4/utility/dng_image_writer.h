#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "ekvstuff/system/EKVUncachedFile.h"

#include <cstdint>
#include <memory>
#include <string>

class dng_negative;
struct dng_memory_file;

// Writes the camera's DNG frame files: little-endian TIFF, the image file directory of the raw image at
// offset 8 and the image right behind it as one uncompressed strip; 2 x 2 CFA (green, blue / red, green),
// fixed colour calibration, the frame's timecode and the clip's frame rate. The files are written with
// libtiff, which knows neither the TIFF/EP standard id nor DNG's profile embed policy, time codes and frame
// rate: they are registered with it as the first file is written.
//
// libtiff stores rationals from single-precision values (the colour matrices, the neutral, the frame
// rate), and writes DefaultCropOrigin and DefaultCropSize as RATIONAL and WhiteLevel as LONG, all of which
// DNG allows; readers get the same values.
class dng_image_writer
{
public:
    static constexpr uint32_t kTimeCodesSize = 8;

    dng_image_writer();
    virtual ~dng_image_writer();

    dng_image_writer(const dng_image_writer&) = delete;
    dng_image_writer& operator=(const dng_image_writer&) = delete;

    // One frame file of width + 2 x cropLeft by height + 2 x cropTop samples of bitDepth bits, the picture
    // width x height at (cropLeft, cropTop). data is the strip, most significant bit first with every row
    // starting on a byte; size must be exactly that image's bytes. table is not used. timecode is the
    // frame's "hh:mm:ss:ff" text (";" before the frames for drop frame); rateScale / rateDuration is the
    // clip's frame rate. 2 when the whole file was written; -11 for arguments that make no such image,
    // -4 for a file that would reach 4 GiB, -2 when the file could not be created or written (a file begun
    // is removed). GetLastError tells why.
    EKVStatus WritePemtoDng(const char* path, const void* data, uint64_t size, const uint16_t* table,
                            uint32_t bitDepth, uint32_t width, uint32_t height, uint32_t cropTop,
                            uint32_t cropLeft, const char* timecode, int rateScale, int rateDuration);

    // Writes a negative as a single-strip uncompressed image: photometric CFA when it has mosaic
    // information, linear raw (three colour planes) otherwise; 16 bits per sample, with its levels, crop,
    // active area and colour calibration, and the camera model text of the frame files. WriteEkvDng hands
    // the work to WriteEkvDng2 through the table of virtual operations, so that a writer may replace it.
    // 2 when the whole file was written; -11 for a negative that is no such image (or has no first colour
    // matrix), -4 for a file that would reach 4 GiB, -2 when the file could not be created or written (a
    // file begun is removed).
    virtual EKVStatus WriteEkvDng(const char* path, const dng_negative& negative);
    virtual EKVStatus WriteEkvDng2(const char* path, const dng_negative& negative);

    const std::string& GetLastError() const { return mLastError; }

    // Uncached (the default), libtiff writes through the program's own file procedures and the frames'
    // strips pass the page cache by where the file system allows it; cached, libtiff writes with its own
    // file calls. The files are the same byte for byte.
    void SetUncached(bool uncached) { mUncached = uncached; }
    // Readies the memory that writing a strip of that many bytes may need, so that the first file does not
    // take it from the system while frames are coming; false when it could not be had (the files are
    // written all the same).
    bool PrepareStrips(uint64_t stripBytes) { return !mUncached || mFile.PrepareSpare(stripBytes); }
    // Where in a block of memory the strip of the next file like the last one written should start for
    // its whole blocks to go to the disk straight from it (0 before the first file).
    uint64_t StripPlacement() const { return EKVUncachedFile::PlacementOf(mLastStripOffset); }
    // Where in its file the strip of the last file written lies (0 before the first file).
    uint64_t LastStripOffset() const { return mLastStripOffset; }

    // Makes the next files in that memory, in place of a file at their path (which then only names them in
    // reports), until it is called again with none. A strip handed over where the file puts it is not
    // copied. MemoryLength is the length of the last file made.
    void SetMemoryTarget(uint8_t* memory, uint64_t capacity);
    uint64_t MemoryLength() const;

    // The TimeCodes value of SMPTE 12M for the text: frames, seconds, minutes and hours as two BCD digits
    // each (bit 6 of the frames byte set for ";" at a rate of 29.97), then four zero bytes. Characters that
    // are missing or not digits count as 0.
    static void BuildTimeCodes(const char* timecode, int rateScale, int rateDuration,
                               uint8_t (&timeCodes)[kTimeCodesSize]);

private:
    EKVStatus Fail(EKVStatus status, const std::string& text);
    // "cannot write <path>", with the system's reason where the file met one.
    std::string CannotWrite(const char* path) const;
    // Creates the file for libtiff, little-endian, with libtiff's errors kept in mLastError; null when it
    // cannot.
    struct tiff* CreateTiff(const char* path);

    std::string mLastError;
    bool mUncached = true;
    EKVUncachedFile mFile;
    uint64_t mLastStripOffset = 0;
    // The memory target, when there is one.
    std::unique_ptr<dng_memory_file> mMemory;
};
