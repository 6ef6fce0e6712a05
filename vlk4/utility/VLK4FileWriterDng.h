#pragma once

#include "ekvstuff/common/EKVBuffer.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/utility/VLK4FileWriterRaw.h"
#include "vlk4/utility/dng_image_writer.h"

// The clip writer of the maker's camera: one uncompressed CFA DNG file per frame, holding the camera's
// 12-bit Bayer frame as one strip in the most-significant-bit-first packing, and one WAV file per clip.
// A 3840-wide format is stored 4,096 wide with the picture centred, its default crop at (128, 0).
class VLK4FileWriterDng : public VLK4FileWriterRaw
{
    Q_OBJECT

public:
    // The image buffer each frame is converted into; it holds a 4096 x 2160 frame of 16-bit samples.
    static constexpr uint64_t kImageBufferSize = 17694720;

    VLK4FileWriterDng(bool writeAudio, int channels, QObject* parent = nullptr);
    ~VLK4FileWriterDng() override;

    void SetupVideo() override;
    // The clip's frame rate is the format's, or 29.97 when the format names none.
    void SetupAudio(VLK4VideoFormat format, QString clipFolder, QString startTimecode) override;
    // Writes the frame's DNG file and its audio; returns the frame's timecode text from the metadata reader
    // (which the engine has fed the slot's ancillary data). A frame that cannot be written whole is
    // reported and not counted.
    QString WriteBuffer(EKVRAWDataBuffer* slot, VLK4MetaDataRaw* metadata, QString& startTimecode,
                        QString& clipFolder, uint32_t& expectedFrame) override;
    void CleanupVideo(QString clipFolder, QString startTimecode, QString stopTimecode,
                      VLK4MetaDataRaw* metadata, QString creator) override;
    void CleanupAudio() override;

    // The "hh:mm:ss:ff" text of the 16 data bytes of an ancillary time code packet (SMPTE ST 12-2): the
    // digits are the upper four bits of bytes 14, 12, ..., 0 (hour tens first), without the flag bits that
    // share the tens digits; a digit above 9 reads as 0. Anything but 16 bytes gives "00:00:00:00".
    static QString ParseTimecodeSmpte12m(const void* data, uint64_t length);

protected:
    QString DrainFailureText(const QString& path, bool created, const QString& reason) const override;

private:
    // Checks that the slot's frame is the stored image and converts it into the image buffer; false, with
    // the reason, when it cannot become the DNG strip.
    bool ConvertFrame(EKVRAWDataBuffer* slot, uint32_t bitDepth, uint64_t imageWidth, uint64_t imageHeight,
                      uint8_t* image, uint64_t capacity, QString& problem);
    // Where the frame is converted to: as far into the image buffer as the DNG writer's strip lies into a
    // block of its file, so that the strip goes to the disk from where it is.
    uint8_t* ImageStart();
    uint64_t ImageCapacity();

    VLK4VideoRate mFrameRate;
    EKVBuffer mImageBuffer;
    dng_image_writer mDngWriter;
};
