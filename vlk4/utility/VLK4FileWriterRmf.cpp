/*
 * Writes each frame of a clip as its own .RMF file: a DPX header, the camera's metadata block,
 * then the image data. SetupVideo fills the header fields that stay the same and has to run before
 * the first frame, because FillFrameHeader changes just the per-frame fields of that same header.
 * WriteBuffer parses the slot's ancillary data, fills the header, writes or queues the file,
 * checks the frame order, and appends the audio if the file was accepted. The count of accepted
 * frames gives file names, frame positions and duration. CleanupVideo passes that count to the
 * work that writes the clip description, then sets it back to zero.
 */
#include "vlk4/utility/VLK4FileWriterRmf.h"

#include "ekvstuff/common/EKVTimeBase.h"
#include "ekvstuff/common/EKVTimeCode.h"
#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVFileIO.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/utility/CanonMetaData.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"
#include "vlk4/utility/VLK4WriteBehindBuffer.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Settings of the files this writer makes.
constexpr char kCreator[] = "EKV";
constexpr char kProject[] = "C500";
constexpr char kClipInfoNamespace[] = "urn:ekv:skirvandel:canon-raw-movie:clip";
constexpr char kClipInfoName[] = "CLIPINFO.XML";

constexpr uint32_t kHeaderSize = 2048;
// The generic and the industry part make up the whole header: 1664 + 384 = 2048 bytes.
constexpr uint32_t kGenericHeaderSize = 1664;
constexpr uint32_t kIndustryHeaderSize = 384;
constexpr uint32_t kUserDataSize = CanonMetaData::kMetaDataSize;
// The offset stored in the header and the place where WriteFrameFile puts the image both rest on
// this sum.
static_assert(kHeaderSize + kUserDataSize == VLK4FileWriterRmf::kImageOffset);
// All bits set marks a DPX field as undefined.
constexpr uint32_t kUnset = 0xFFFFFFFF;
constexpr uint8_t kBitDepth = 10;
constexpr uint32_t kCreationTimeBytes = 24;
// Passing this limit just prints a line; the frame still counts as written.
constexpr uint64_t kLongWriteMs = 100;

// Areas of the header that hold 0xFF bytes: (offset, bytes).
struct HeaderArea
{
    uint32_t offset;
    uint32_t bytes;
};

// Offsets count from the start of the header, and no area may pass byte 2048: the last ends at
// 1944 + 104 = 2048. The gaps matter as well: 1620 + 8 ends at 1628 and the next area starts at
// 1636, which leaves eight bytes for the pixel aspect ratio.
constexpr HeaderArea kUnsetAreas[] = {
    {664, 104},  // reserved after the encryption key
    {1408, 24},  // x and y offset, centre and original size
    {1620, 8},   // border validity
    {1636, 28},  // scanned size and reserved
    {1864, 56},  // reserved after the slate information
    {1929, 2},   // field number, video signal standard
    {1932, 8},   // horizontal and vertical sampling rate
    {1944, 104}, // time offset, gamma, black level and gain, break point, white level, integration times
};

// Image elements 2 to 8: 0xFF bytes except their descriptions.
constexpr uint32_t kSecondElementOffset = 852;
constexpr uint32_t kElementBytes = 72;
constexpr uint32_t kElementDescriptionBytes = 32;

// The texts of the clip description, in the metadata block, with their longest lengths.
struct BlockText
{
    uint32_t offset;
    uint32_t length;
};

// The lengths bound the search for the terminating zero, so a text that has none does not run on
// into the bytes after it.
constexpr BlockText kSerialNoText{CanonMetaData::kSerialNumberOffset, 29};
constexpr BlockText kModelNameText{CanonMetaData::kModelNameOffset, 29};
constexpr BlockText kLensText{CanonMetaData::kLensOffset, 79};
constexpr BlockText kFirmVersionText{CanonMetaData::kFirmwareOffset, 29};
constexpr uint32_t kInputDeviceTextBytes = 32;

// Copies a zero-terminated text into a field, cut so that its terminator fits, the rest of the field
// zero.
void SetTextField(char* field, size_t width, const char* text, size_t textLimit)
{
    std::memset(field, 0, width);
    // An 8-byte field keeps the first 7 bytes of a 10-byte text. The width must be at least 1, or
    // the subtraction wraps around. The text limit lets the source come without a terminator.
    const size_t length = std::min(strnlen(text, textLimit), width - 1);
    std::memcpy(field, text, length);
}

void SetTextField(char* field, size_t width, const QString& text)
{
    // The field's limit counts UTF-8 bytes and not characters: an accented letter takes two of
    // them.
    const QByteArray bytes = text.toUtf8();
    SetTextField(field, width, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Text for the clip description: the camera's bytes as Latin-1, without the control characters that XML
// cannot carry.
QString XmlText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
    {
        const char16_t code = c.unicode();
        if (code >= 0x20 || code == '\t' || code == '\n' || code == '\r')
        {
            // Both halves of a surrogate pair are dropped, so a character beyond U+FFFF disappears
            // whole; U+FFFE and U+FFFF are not allowed in XML at all.
            if (!c.isSurrogate() && code != 0xFFFE && code != 0xFFFF)
            {
                clean.append(c);
            }
        }
    }
    return clean;
}

QString BlockTextAt(const CanonMetaData* canon, const BlockText& text)
{
    // Without Canon metadata the text is empty, and the clip description gets an empty element in
    // its place.
    if (canon == nullptr)
    {
        return QString();
    }
    const char* start = reinterpret_cast<const char*>(canon->GetMetaData() + text.offset);
    return XmlText(QString::fromLatin1(start, static_cast<qsizetype>(strnlen(start, text.length))));
}
} // namespace

VLK4FileWriterRmf::VLK4FileWriterRmf(bool writeAudio, int channels, QObject* parent)
    : VLK4FileWriterRaw(writeAudio, channels, parent)
{
    // Gives the header defined bytes before SetupVideo is called; the magic number and the offsets
    // are missing until then.
    std::memset(HeaderBytes(), 0, kHeaderSize);
}

VLK4FileWriterRmf::~VLK4FileWriterRmf() = default;

// The offsets of kUnsetAreas and of the image elements are counted in this view, so the header
// structure must match the file's layout byte for byte.
uint8_t* VLK4FileWriterRmf::HeaderBytes()
{
    return reinterpret_cast<uint8_t*>(&mHeader);
}

void VLK4FileWriterRmf::SetupVideo()
{
    uint8_t* bytes = HeaderBytes();
    // Cleared first, so nothing of an earlier clip stays behind and each byte not set below goes
    // out as zero.
    std::memset(bytes, 0, kHeaderSize);

    DpxHdr::FileInformation& file = mHeader.mFile;
    dpx_set_u32(&file.magic_num, false, DpxHdr::kMagic);
    dpx_set_u32(&file.offset, false, kImageOffset);
    SetTextField(file.vers, sizeof(file.vers), "V2.0", sizeof(file.vers));
    dpx_set_u32(&file.ditto_key, false, 1);
    dpx_set_u32(&file.gen_hdr_size, false, kGenericHeaderSize);
    dpx_set_u32(&file.ind_hdr_size, false, kIndustryHeaderSize);
    dpx_set_u32(&file.user_data_size, false, kUserDataSize);
    SetTextField(file.creator, sizeof(file.creator), kCreator, sizeof(kCreator));
    SetTextField(file.project, sizeof(file.project), kProject, sizeof(kProject));
    dpx_set_u32(&file.key, false, kUnset);

    DpxHdr::ImageInformation& image = mHeader.mImage;
    dpx_set_u16(&image.orientation, false, 0);
    dpx_set_u16(&image.element_number, false, 1);
    // The image size stays marked as undefined: FillFrameHeader does not fill it in later.
    dpx_set_u32(&image.pixels_per_line, false, kUnset);
    dpx_set_u32(&image.lines_per_element, false, kUnset);
    DpxHdr::ImageElement& element = image.image_element[0];
    dpx_set_u32(&element.data_sign, false, 0);
    dpx_set_u32(&element.ref_low_data, false, kUnset);
    // These are floating-point fields, whose undefined mark is a bit pattern and not a number, so
    // the bytes are set directly.
    std::memset(&element.ref_low_quantity, 0xFF, sizeof(element.ref_low_quantity));
    dpx_set_u32(&element.ref_high_data, false, kUnset);
    std::memset(&element.ref_high_quantity, 0xFF, sizeof(element.ref_high_quantity));
    element.descriptor = 0;
    element.transfer = 0;
    element.colorimetric = 0;
    element.bit_size = kBitDepth;
    dpx_set_u16(&element.packing, false, 1);
    dpx_set_u16(&element.encoding, false, 0);
    // Has to agree with the offset in the file information above, as both point at the same image
    // data.
    dpx_set_u32(&element.data_offset, false, kImageOffset);
    dpx_set_u32(&element.eol_padding, false, 0);
    dpx_set_u32(&element.eo_image_padding, false, 0);
    for (int other = 1; other < DpxHdr::kElementCount; ++other)
    {
        // For index 7 the start is 852 + 6 * 72 = 1284; 40 bytes become 0xFF, up to 1324, and the
        // 32 bytes of its description keep their zeros.
        std::memset(bytes + kSecondElementOffset + (other - 1) * kElementBytes, 0xFF,
                    kElementBytes - kElementDescriptionBytes);
    }

    for (const HeaderArea& area : kUnsetAreas)
    {
        std::memset(bytes + area.offset, 0xFF, area.bytes);
    }
    // One to one: square pixels.
    dpx_set_u32(&mHeader.mSource.pixel_aspect[0], false, 1);
    dpx_set_u32(&mHeader.mSource.pixel_aspect[1], false, 1);

    DpxHdr::FilmInformation& film = mHeader.mFilm;
    // Each header is made before the clip's length is known.
    dpx_set_u32(&film.sequence_len, false, kUnset);
    dpx_set_u32(&film.held_count, false, 1);
    dpx_set_r32(&film.shutter_angle, false, 0.0f);

    DpxHdr::TelevisionInformation& tv = mHeader.mTv;
    tv.interlace = 0;
    tv.zero = 0;
}

// The format is stored even when no audio is written, because the duration text and the frame rate
// in the header are worked out from it.
void VLK4FileWriterRmf::SetupAudio(VLK4VideoFormat format, QString clipFolder, QString startTimecode)
{
    SetVideoFormat(format);
    OpenClipAudio(format, clipFolder, startTimecode);
}

void VLK4FileWriterRmf::CleanupAudio()
{
    CloseClipAudio();
}

// The text is exactly 24 characters long, 19 for date and time and 5 for the zone, as in
// "2024:05:01:09:30:00+0200", and so fills the header's creation time without a terminator.
QString VLK4FileWriterRmf::CreationTimeText(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    // The zone's own offset, which stays right when local time and UTC fall on different days.
    const long offsetMinutes = local.tm_gmtoff / 60;
    // The sign is printed apart from the digits: an offset of -12600 seconds is -210 minutes, and
    // 210 splits into 3 and 30, giving "-0330".
    const long absolute = std::labs(offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d:%02d:%02d:%02d:%02d:%02d%s%02ld%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offsetMinutes < 0 ? "-" : "+", absolute / 60, absolute % 60);
    return QString::fromLatin1(text);
}

// Changes the shared header in place, so what it does not set comes from SetupVideo or, for the
// shutter angle, possibly from an earlier frame. The caller must have parsed the metadata block
// and checked the video size first.
void VLK4FileWriterRmf::FillFrameHeader(const EKVRAWDataBuffer* slot, const QString& name,
                                        const QString& path, const uint8_t* block, const QString& timeCode)
{
    DpxHdr::FileInformation& file = mHeader.mFile;
    // Header, metadata block and image together, stored in a 32-bit field.
    dpx_set_u32(&file.file_size, false,
                static_cast<uint32_t>(kImageOffset + slot->videoBuffer.GetDataSize()));
    SetTextField(file.file_name, sizeof(file.file_name), name);
    // The clock is read once for both creation times, so they cannot differ within a file.
    const QByteArray created =
        CreationTimeText(std::time(nullptr)).toLatin1().leftJustified(kCreationTimeBytes);
    std::memcpy(file.create_time, created.constData(), kCreationTimeBytes);

    DpxHdr::SourceInformation& source = mHeader.mSource;
    SetTextField(source.file_name, sizeof(source.file_name), path);
    std::memcpy(source.creation_time, created.constData(), kCreationTimeBytes);
    const char* blockText = reinterpret_cast<const char*>(block);
    std::memset(source.input_dev, 0, sizeof(source.input_dev));
    // Up to 32 bytes are taken and no room is kept for a terminating zero, unlike SetTextField.
    std::memcpy(source.input_dev, blockText + CanonMetaData::kModelNameOffset,
                strnlen(blockText + CanonMetaData::kModelNameOffset, kInputDeviceTextBytes));
    std::memset(source.input_serial, 0, sizeof(source.input_serial));
    std::memcpy(source.input_serial, blockText + CanonMetaData::kSerialNumberOffset,
                strnlen(blockText + CanonMetaData::kSerialNumberOffset, kInputDeviceTextBytes));

    const VLK4VideoConfiguration configuration(mVideoFormat);
    const uint32_t scale = configuration.GetVideoFrameRateScale();
    const uint32_t duration = configuration.GetVideoFrameRateDuration();
    // Divided as double and then narrowed: 30000 over 1001 gives about 29.97. A zero duration
    // gives a rate of 0 instead of a division by zero.
    const float frameRate = duration != 0 ? static_cast<float>(static_cast<double>(scale) / duration) : 0.0f;

    DpxHdr::FilmInformation& film = mHeader.mFilm;
    // This frame is not counted yet, so one is added, as for the file name: "00000001.RMF" carries
    // position 1.
    dpx_set_u32(&film.frame_position, false, mFramesWritten + 1);
    dpx_set_r32(&film.frame_rate, false, frameRate);
    uint32_t shutter = 0;
    // Copied bytewise, since the value's offset in the block need not suit the alignment of a
    // 32-bit integer.
    std::memcpy(&shutter, block + CanonMetaData::kShutterValueOffset, sizeof(shutter));
    // The lower 16 bits are divided by the upper 16: 0x000A0708 is 1800 over 10, an angle of 180.
    // The division is in whole numbers. In another mode, or with a zero divisor, the field keeps
    // the angle it had, which is 0 after SetupVideo.
    if (block[CanonMetaData::kShutterModeOffset] == 1 && (shutter >> 16) != 0)
    {
        dpx_set_r32(&film.shutter_angle, false, static_cast<float>((shutter & 0xFFFF) / (shutter >> 16)));
    }

    // The timecode is counted at the clip's rate; a format without one counts at the default rate.
    EKVTimeBase timeBase;
    if (duration != 0)
    {
        timeBase.SetFrameRate(scale, duration);
    }
    const QByteArray timeText = timeCode.toLatin1();
    // Whether frame numbers are dropped is read from the camera's text itself, not worked out from
    // the frame rate.
    const bool dropFrame = EKVTimeCode::QueryIsDropFrame(timeText.constData());
    char smpte[EKVTimeCode::QuerySMPTEStringSize()] = {};
    EKVTimeCode(timeText.constData(), timeBase).QuerySMPTEString(smpte, timeBase, dropFrame);
    DpxHdr::TelevisionInformation& tv = mHeader.mTv;
    // Stored just as QuerySMPTEString delivers the bytes, without passing through dpx_set_u32.
    std::memcpy(&tv.tim_code, smpte, sizeof(smpte));
    dpx_set_u32(&tv.user_bits, false, 0);
    dpx_set_r32(&tv.frame_rate, false, frameRate);
}

// True means written on the direct path, but merely handed over on the buffered one. A buffered
// file can still fail later; ReportDrainFailure then counts it, and CleanupVideo subtracts it from
// the clip's frames.
bool VLK4FileWriterRmf::WriteFrameFile(const QString& path, const uint8_t* block,
                                       const EKVRAWDataBuffer* slot)
{
    const std::string filePath = path.toStdString();
    const uint64_t fileBytes = kImageOffset + slot->videoBuffer.GetDataSize();
    // A null room, whether there is no buffer or Reserve gave none, leads to the direct write
    // below.
    uint8_t* room = mWriteBehind != nullptr ? mWriteBehind->Reserve(fileBytes, mWriteBehindAbort) : nullptr;
    if (room != nullptr)
    {
        // The file is made whole in the buffer's memory, the slot's frame copied behind the header and
        // the metadata block; the buffer writes it.
        std::memcpy(room, HeaderBytes(), kHeaderSize);
        std::memcpy(room + kHeaderSize, block, kUserDataSize);
        // An empty frame may have no buffer, and memcpy must not be given a null pointer even for
        // zero bytes.
        if (slot->videoBuffer.GetDataSize() != 0)
        {
            std::memcpy(room + kImageOffset, slot->videoBuffer.GetBuffer(), slot->videoBuffer.GetDataSize());
        }
        // Comes after the last copy, since the drain may take the file from here on. The clip
        // number travels along so that a later failure finds its clip.
        mWriteBehind->Commit(mClip, filePath, fileBytes);
        return true;
    }
    EKVUncachedFile& file = mFrameFile;
    if (!EKVSucceeded(file.Create(filePath, true)))
    {
        // The open's own reason, read before anything else can change it.
        const int reason = errno;
        ReportWriteFailure(QString("Can't Create Frame File %1: %2").arg(path, qt_error_string(reason)));
        return false;
    }
    const uint64_t videoBytes = slot->videoBuffer.GetDataSize();
    bool written = false;
    // The memory is allocated once and kept for later frames. It lets header and metadata block go
    // out in a single write; if it cannot be had, two writes put the same bytes into the file.
    if (mFileHead.GetBufferSize() >= kImageOffset || mFileHead.AllocateBuffer(kImageOffset, kImageOffset) > 0)
    {
        auto* head = static_cast<uint8_t*>(mFileHead.GetBuffer());
        std::memcpy(head, HeaderBytes(), kHeaderSize);
        std::memcpy(head + kHeaderSize, block, kUserDataSize);
        written = file.Write(head, kImageOffset);
    }
    else
    {
        written = file.Write(HeaderBytes(), kHeaderSize) && file.Write(block, kUserDataSize);
    }
    if (written && videoBytes != 0)
    {
        written = file.Write(slot->videoBuffer.GetBuffer(), videoBytes);
    }
    // Read before the file is closed, because closing can replace the error of the failed write.
    const int writeError = written ? 0 : file.LastError();
    // The file is closed after a failed write too, and a failed close makes the frame count as not
    // written.
    const bool closed = EKVSucceeded(file.Close());
    // The write's error comes first; the close's is used if the write left none.
    const int error = writeError != 0 ? writeError : file.LastError();
    written = closed && written;
    if (!written)
    {
        // A cut frame is worse than a missing one: the position is written again by the next frame.
        EKVFileIO::Delete(filePath);
        ReportWriteFailure(
            DrainFailureText(path, true, error != 0 ? qt_error_string(error) : "unknown error"));
    }
    return written;
}

// Returns the frame's timecode, or an empty text if the frame was not written or handed over.
QString VLK4FileWriterRmf::WriteBuffer(EKVRAWDataBuffer* slot, VLK4MetaDataRaw* metadata, QString&,
                                       QString& clipFolder, uint32_t& expectedFrame)
{
    // The cast gives null for a null pointer and for metadata of another kind, so one test below
    // covers both.
    CanonMetaData* canon = dynamic_cast<CanonMetaData*>(metadata);
    if (slot == nullptr || canon == nullptr)
    {
        ReportWriteFailure("Frame Not Written: No Frame Or No Canon Metadata");
        return QString();
    }
    const EKVBuffer& anc = slot->ancBuffer;
    // Bounded by both sizes, so a data size larger than the buffer does not lead the parser past
    // its end.
    canon->initCompleteData(static_cast<const unsigned char*>(anc.GetBuffer()),
                            std::min(anc.GetDataSize(), anc.GetBufferSize()));
    const int parse = canon->ProcessBuffer();
    if (parse != 0)
    {
        printf("ProcessBuffer Error: %d\n", parse);
        return QString();
    }
    const QString timeCode = QString::fromLatin1(canon->GetTimeCodeASCII());
    // Both signals go out before the write, so the display moves on even if this frame then fails.
    emit currentTimeCode(timeCode);
    emit recordDuration(RecordDurationText(mFramesWritten + 1));

    // The number goes up for accepted frames only: after a failed frame 7 the next frame is again
    // "00000007.RMF", and the files have no gap.
    const QString name = FrameFileName(mFramesWritten + 1, ".RMF");
    const QString path = clipFolder + "/" + name;

    bool written = false;
    // Checked before the header is filled, as FillFrameHeader and WriteFrameFile take the data
    // size as it is.
    if (slot->videoBuffer.GetDataSize() > slot->videoBuffer.GetBufferSize())
    {
        ReportWriteFailure(QString("Frame Larger Than Its Buffer %1").arg(path));
    }
    else
    {
        FillFrameHeader(slot, name, path, canon->GetMetaData(), timeCode);
        EKVTimer timer;
        timer.Start();
        written = WriteFrameFile(path, canon->GetMetaData(), slot);
        // With a write-behind buffer this is the time of the wait for room and the copy, not of
        // the disk.
        const uint64_t elapsed = timer.ElapsedTime();
        if (written && elapsed > kLongWriteMs)
        {
            printf("Long file write, took %d ms\n", static_cast<int>(elapsed));
        }
    }

    // A frame that could not be written still takes its place in the device's numbering, so that the next
    // frame is not taken for a dropped one.
    CheckFrameOrder(slot, expectedFrame);
    if (!written)
    {
        return QString();
    }
    // Raised after the order check, whose message thus counts the frames before this one.
    mFramesWritten += 1;
    WriteAudio(slot);
    return timeCode;
}

void VLK4FileWriterRmf::CleanupVideo(QString clipFolder, QString startTimecode, QString stopTimecode,
                                     VLK4MetaDataRaw* metadata, QString creator)
{
    const QString path = clipFolder + "/" + kClipInfoName;
    // The clip's texts are taken now, from the clip's metadata; the description is made and written once
    // the clip's frames are on the disk, and counts those the disk took.
    const CanonMetaData* canon = dynamic_cast<CanonMetaData*>(metadata);
    // ClipInfo reads this list by index: serial number, model, lens, firmware. A change of order
    // here must be made there too.
    const QStringList device = {BlockTextAt(canon, kSerialNoText), BlockTextAt(canon, kModelNameText),
                                BlockTextAt(canon, kLensText), BlockTextAt(canon, kFirmVersionText)};
    const QString dateAndTime = QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss");
    // Taken by value, because the member is set to zero below, possibly before the queued work
    // runs.
    const uint32_t handedOver = mFramesWritten;
    const uint32_t clip = mClip;
    AfterClipFiles(
        [this, path, startTimecode, stopTimecode, device, creator, dateAndTime, handedOver, clip]
        {
            // Of 100 frames handed over with 3 lost on the drain, 97 are described. The minimum
            // keeps the subtraction from wrapping below zero. Frames that failed on the direct
            // path were never counted.
            const uint32_t lost = std::min(TakeDrainFailures(clip), handedOver);
            const QByteArray description =
                ClipInfo(startTimecode, stopTimecode, device, creator, dateAndTime, handedOver - lost);
            QString reason;
            if (!WriteClipInfo(path, description, reason))
            {
                // A description cut short is removed, so the folder holds a complete one or none.
                QFile::remove(path);
                ReportClipFailure(clip, QString("Can't Write %1: %2").arg(path, reason));
            }
        });
    // The next clip's files start at "00000001.RMF" again.
    mFramesWritten = 0;
}

bool VLK4FileWriterRmf::WriteClipInfo(const QString& path, const QByteArray& description, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
        reason = file.errorString();
        return false;
    }
    // A short write counts as failure. The flush pushes out what QFile still holds, so a full disk
    // shows up here, while its reason can still be read.
    if (file.write(description) != description.size() || !file.flush())
    {
        reason = file.errorString();
        return false;
    }
    file.close();
    // Filled even on success, so the reason means something only when false is returned.
    reason = file.errorString();
    return file.error() == QFileDevice::NoError;
}

// Builds the whole text in memory, so the file is opened only once the description is complete.
// The device texts arrive already cleaned by BlockTextAt; creator and timecodes are cleaned here.
QByteArray VLK4FileWriterRmf::ClipInfo(const QString& startTimecode, const QString& stopTimecode,
                                       const QStringList& device, const QString& creator,
                                       const QString& dateAndTime, uint32_t frames)
{
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartElement("VideoClip");
    // Written straight after the start element, so the declaration belongs to VideoClip and covers
    // the elements inside it.
    xml.writeDefaultNamespace(kClipInfoNamespace);
    xml.writeTextElement("ClipType", "MovieType1");
    xml.writeTextElement("ClipVersion", "1.0");
    xml.writeTextElement("ClipTitle", QString());
    xml.writeTextElement("Creator", XmlText(creator));
    xml.writeTextElement("Description", QString());
    xml.writeStartElement("Device");
    xml.writeTextElement("Manufacturer", "CANON");
    // Reading with value gives an empty text for a missing entry, where the index operator would
    // require it to exist.
    xml.writeTextElement("SerialNo", device.value(0));
    xml.writeTextElement("ModelName", device.value(1));
    xml.writeTextElement("Lens", device.value(2));
    xml.writeTextElement("FirmVersion", device.value(3));
    xml.writeEndElement();
    xml.writeStartElement("TimeInformation");
    xml.writeTextElement("DateAndTime", dateAndTime);
    xml.writeTextElement("StartTimecode", XmlText(startTimecode));
    xml.writeTextElement("StopTimecode", XmlText(stopTimecode));
    xml.writeEndElement();
    xml.writeTextElement("ClipID", QString());
    xml.writeTextElement("VideoFileCount", QString::number(frames));
    xml.writeTextElement("AudioFileCount", "0");
    xml.writeEndElement();
    file.close();
    return bytes;
}
