#include "vlk4/utility/VLK4FileWriterDng.h"

#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"
#include "vlk4/utility/VLK4CameraRawUtility.h"
#include "vlk4/utility/VLK4MetaDataRaw.h"
#include "vlk4/utility/VLK4WriteBehindBuffer.h"

#include <cstring>

namespace
{
constexpr uint64_t kImageBufferAlignment = 4096;
// The conversion writes bytes; the image is handed on as 16-bit words, whose alignment a placement keeps.
constexpr uint64_t kImageStartAlignment = alignof(uint16_t);
constexpr uint32_t kStoredWidth = 4096;
constexpr uint32_t kCroppedWidth = 3840;
// The strip of the largest frame: 4096 x 2160 samples of 12 bits.
constexpr uint64_t kLargestStripBytes = uint64_t{kStoredWidth} * 2160 * 12 / 8;
constexpr uint32_t kTimeCodeCharacters = 11;
// Room in a write-behind buffer for a file's header and directory before its strip: they take a few hundred
// bytes.
constexpr uint64_t kFileHeadRoom = 65536;

constexpr uint64_t kAncillaryTimeCodeBytes = 16;
// Hour tens to frame units: the data byte whose upper four bits hold the digit, and the digit's own bits
// of them (the others are the drop-frame, colour-frame, field and binary group flags).
struct TimeCodeDigit
{
    uint32_t byte;
    uint8_t mask;
};
constexpr TimeCodeDigit kTimeCodeDigits[8] = {{14, 0x3}, {12, 0xF}, {10, 0x7}, {8, 0xF},
                                              {6, 0x7},  {4, 0xF},  {2, 0x3},  {0, 0xF}};
} // namespace

VLK4FileWriterDng::VLK4FileWriterDng(bool writeAudio, int channels, QObject* parent)
    : VLK4FileWriterRaw(writeAudio, channels, parent), mFrameRate(VLK4_VideoRate_2997)
{
    mImageBuffer.AllocateBuffer(kImageBufferSize + EKVUncachedFile::kBlockBytes, kImageBufferAlignment);
}

uint8_t* VLK4FileWriterDng::ImageStart()
{
    auto* buffer = static_cast<uint8_t*>(mImageBuffer.GetBuffer());
    const uint64_t placement = mDngWriter.StripPlacement();
    return buffer == nullptr || placement % kImageStartAlignment != 0 ? buffer : buffer + placement;
}

uint64_t VLK4FileWriterDng::ImageCapacity()
{
    const auto* buffer = static_cast<const uint8_t*>(mImageBuffer.GetBuffer());
    return buffer == nullptr ? 0
                             : mImageBuffer.GetBufferSize() - static_cast<uint64_t>(ImageStart() - buffer);
}

VLK4FileWriterDng::~VLK4FileWriterDng() = default;

void VLK4FileWriterDng::SetupVideo()
{
    // Memory is taken from the system when it is first written, which costs tens of milliseconds for a
    // frame's worth: done here, before the first clip, the first frame of that clip does not pay for the
    // image buffer, nor for the spare its strip goes through before the writer knows where the strip lies
    // in its file's blocks, while the device goes on making frames.
    if (mImageBuffer.GetBuffer() != nullptr)
    {
        std::memset(mImageBuffer.GetBuffer(), 0, mImageBuffer.GetBufferSize());
    }
    static_cast<void>(mDngWriter.PrepareStrips(kLargestStripBytes));
}

void VLK4FileWriterDng::SetupAudio(VLK4VideoFormat format, QString clipFolder, QString startTimecode)
{
    SetVideoFormat(format);
    mFrameRate = VLK4VideoFormatInfo::GetFrameRate(format);
    if (mFrameRate == VLK4_VideoRate_Unknown)
    {
        mFrameRate = VLK4_VideoRate_2997;
    }
    OpenClipAudio(format, clipFolder, startTimecode);
}

void VLK4FileWriterDng::CleanupVideo(QString, QString, QString, VLK4MetaDataRaw*, QString)
{
    // No description counts the clip's files: what the drain could not write is only reported.
    const uint32_t clip = mClip;
    AfterClipFiles([this, clip] { TakeDrainFailures(clip); });
    mFramesWritten = 0;
}

void VLK4FileWriterDng::CleanupAudio()
{
    CloseClipAudio();
}

bool VLK4FileWriterDng::ConvertFrame(EKVRAWDataBuffer* slot, uint32_t bitDepth, uint64_t imageWidth,
                                     uint64_t imageHeight, uint8_t* image, uint64_t capacity,
                                     QString& problem)
{
    const VLK4PixelFormat format = static_cast<VLK4PixelFormat>(slot->pixelFormat);
    if (format != VLK4_PixelFormat_Bayer12_PACK_HS)
    {
        // Converts nothing and says so on the console; the image buffer still holds an earlier frame.
        SwapBeToLeFillOrder(format, reinterpret_cast<uint16_t*>(image), slot->videoBuffer.GetBuffer(),
                            static_cast<int>(slot->rowBytes), static_cast<int>(slot->width),
                            static_cast<int>(slot->height), 0);
        problem = QString("Pixel Format %1 Cannot Be Written As DNG").arg(slot->pixelFormat);
        return false;
    }
    const uint64_t dataSize = slot->videoBuffer.GetDataSize();
    const uint64_t imageRowBytes = (imageWidth * bitDepth + 7) / 8;
    if (dataSize != imageRowBytes * imageHeight)
    {
        problem = QString("DNG Strip Of %1 Bytes Does Not Match The %2 x %3 Image")
                      .arg(dataSize)
                      .arg(imageWidth)
                      .arg(imageHeight);
        return false;
    }
    // The conversion works on the slot's own geometry: it must cover exactly the strip, in whole groups of
    // eight samples, and stay inside both buffers.
    if (slot->width != imageWidth || slot->height != imageHeight || slot->rowBytes != imageRowBytes ||
        imageWidth % 8 != 0 || dataSize > slot->videoBuffer.GetBufferSize() || dataSize > capacity ||
        image == nullptr || slot->videoBuffer.GetBuffer() == nullptr)
    {
        problem = QString("DNG Frame Geometry %1 x %2 (%3 Bytes A Row) Does Not Fit Its Buffers")
                      .arg(slot->width)
                      .arg(slot->height)
                      .arg(slot->rowBytes);
        return false;
    }
    SwapBeToLeFillOrder(format, reinterpret_cast<uint16_t*>(image), slot->videoBuffer.GetBuffer(),
                        static_cast<int>(slot->rowBytes), static_cast<int>(slot->width),
                        static_cast<int>(slot->height), 0);
    return true;
}

QString VLK4FileWriterDng::WriteBuffer(EKVRAWDataBuffer* slot, VLK4MetaDataRaw* metadata, QString&,
                                       QString& clipFolder, uint32_t& expectedFrame)
{
    QString result("00:00:00:00");
    if (slot == nullptr)
    {
        return result;
    }
    const uint32_t bitDepth = slot->pixelFormat == VLK4_PixelFormat_Bayer10_HS ? 10 : 12;

    const VLK4VideoFormat format = mVideoFormat;
    const uint32_t width = VLK4VideoFormatInfo::GetImageWidth(format);
    const uint32_t height = VLK4VideoFormatInfo::GetImageHeight(format);
    const uint32_t cropLeft = width == kCroppedWidth ? (kStoredWidth - kCroppedWidth) / 2 : 0;
    const uint32_t cropTop = 0;
    // With a write-behind buffer the file is made in its memory, the frame converted straight to where the
    // file's strip lies (known once a file has been made; the first is converted aside and copied there).
    const uint64_t stripBytes = slot->videoBuffer.GetDataSize();
    const uint64_t roomBytes = stripBytes + kFileHeadRoom;
    uint8_t* room = mWriteBehind != nullptr && stripBytes <= kLargestStripBytes
                        ? mWriteBehind->Reserve(roomBytes, mWriteBehindAbort)
                        : nullptr;
    const uint64_t stripOffset = mDngWriter.LastStripOffset();
    const bool inPlace = room != nullptr && stripOffset != 0 && stripOffset % kImageStartAlignment == 0 &&
                         stripOffset + stripBytes <= roomBytes;
    uint8_t* image = inPlace ? room + stripOffset : ImageStart();
    const uint64_t imageCapacity = inPlace ? roomBytes - stripOffset : ImageCapacity();
    QString problem;
    bool written = ConvertFrame(slot, bitDepth, uint64_t{width} + 2 * cropLeft,
                                uint64_t{height} + 2 * cropTop, image, imageCapacity, problem);

    if (metadata != nullptr)
    {
        result = QString::fromLatin1(metadata->GetTimeCodeASCII());
    }
    emit currentTimeCode(result);
    emit recordDuration(RecordDurationText(mFramesWritten + 1));

    const QString path = clipFolder + "/" + FrameFileName(mFramesWritten + 1, ".dng");
    if (written)
    {
        const QByteArray filePath = path.toUtf8();
        const QByteArray timeCode = result.left(kTimeCodeCharacters).toLatin1();
        mDngWriter.SetMemoryTarget(room, roomBytes);
        const EKVStatus status = mDngWriter.WritePemtoDng(
            filePath.constData(), image, stripBytes, nullptr, bitDepth, width, height, cropTop, cropLeft,
            timeCode.constData(), static_cast<int>(VLK4VideoFormatInfo::GetVideoRateScale(mFrameRate)),
            static_cast<int>(VLK4VideoFormatInfo::GetVideoRateDuration(mFrameRate)));
        const uint64_t fileBytes = mDngWriter.MemoryLength();
        mDngWriter.SetMemoryTarget(nullptr, 0);
        if (!EKVSucceeded(status))
        {
            written = false;
            problem = QString("DNG Write Failure %1: %2")
                          .arg(path, QString::fromStdString(mDngWriter.GetLastError()));
        }
        else if (room != nullptr)
        {
            mWriteBehind->Commit(mClip, filePath.toStdString(), fileBytes);
            room = nullptr;
        }
    }
    if (room != nullptr)
    {
        mWriteBehind->Cancel();
    }
    if (!written)
    {
        ReportWriteFailure(problem);
    }

    // A frame that could not be written still takes its place in the device's numbering, so that the next
    // frame is not taken for a dropped one.
    CheckFrameOrder(slot, expectedFrame);
    if (written)
    {
        WriteAudio(slot);
        mFramesWritten += 1;
    }
    return result;
}

QString VLK4FileWriterDng::DrainFailureText(const QString& path, bool, const QString& reason) const
{
    return QString("DNG Write Failure %1: %2").arg(path, reason);
}

QString VLK4FileWriterDng::ParseTimecodeSmpte12m(const void* data, uint64_t length)
{
    if (data == nullptr || length != kAncillaryTimeCodeBytes)
    {
        return QString("00:00:00:00");
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t digits[8];
    for (int i = 0; i < 8; ++i)
    {
        const uint32_t digit = (bytes[kTimeCodeDigits[i].byte] >> 4) & kTimeCodeDigits[i].mask;
        digits[i] = digit <= 9 ? digit : 0;
    }
    return QString("%1%2:%3%4:%5%6:%7%8")
        .arg(digits[0])
        .arg(digits[1])
        .arg(digits[2])
        .arg(digits[3])
        .arg(digits[4])
        .arg(digits[5])
        .arg(digits[6])
        .arg(digits[7]);
}
