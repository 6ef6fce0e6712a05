#pragma once

#include "ekvstuff/common/DpxHdr.h"
#include "ekvstuff/common/EKVBuffer.h"
#include "ekvstuff/system/EKVUncachedFile.h"
#include "vlk4/utility/VLK4FileWriterRaw.h"

#include <QStringList>

#include <ctime>

class CanonMetaData;

// The clip writer of the recorder carrying a Canon camera. Per frame one RMF file, little-endian
// throughout: a 2,048-byte DPX header, the frame's 63,488-byte camera metadata block, then the RAW frame
// as the slot holds it. Per clip one WAV file and, when the clip ends, the clip description
// "CLIPINFO.XML".
class VLK4FileWriterRmf : public VLK4FileWriterRaw
{
    Q_OBJECT

public:
    static constexpr uint32_t kImageOffset = 65536;

    VLK4FileWriterRmf(bool writeAudio, int channels, QObject* parent = nullptr);
    ~VLK4FileWriterRmf() override;

    // Fills the header fields that stay the same for every frame; called once.
    void SetupVideo() override;
    void SetupAudio(VLK4VideoFormat format, QString clipFolder, QString startTimecode) override;
    // Writes the frame's file and audio; returns the frame's timecode, or an empty text when the frame
    // was not written. The metadata reader must be the Canon reader. startTimecode is not used.
    QString WriteBuffer(EKVRAWDataBuffer* slot, VLK4MetaDataRaw* metadata, QString& startTimecode,
                        QString& clipFolder, uint32_t& expectedFrame) override;
    // Writes "CLIPINFO.XML" and starts the frame count again.
    void CleanupVideo(QString clipFolder, QString startTimecode, QString stopTimecode,
                      VLK4MetaDataRaw* metadata, QString creator) override;
    void CleanupAudio() override;

    // The header's creation time of that moment: local "yyyy:MM:dd:HH:mm:ss" and the zone's offset from
    // UTC as a sign, hours and minutes (2014:09:10:15:35:21+0200); always 24 characters.
    static QString CreationTimeText(std::time_t when);

private:
    void FillFrameHeader(const EKVRAWDataBuffer* slot, const QString& name, const QString& path,
                         const uint8_t* block, const QString& timeCode);
    bool WriteFrameFile(const QString& path, const uint8_t* block, const EKVRAWDataBuffer* slot);
    // The clip description's bytes: the device's serial number, model, lens and firmware texts, and the
    // number of the clip's frame files.
    static QByteArray ClipInfo(const QString& startTimecode, const QString& stopTimecode,
                               const QStringList& device, const QString& creator, const QString& dateAndTime,
                               uint32_t frames);
    // False when the description could not be written whole, with the system's reason.
    static bool WriteClipInfo(const QString& path, const QByteArray& description, QString& reason);
    uint8_t* HeaderBytes();

    // The header of the current frame, kept between frames: only its per-frame fields change.
    DpxHdr mHeader;
    // The frame files without a write-behind buffer, written past the page cache: the header and the metadata
    // block are gathered into one block-aligned piece of the image's offset, so that they and the frame go to
    // the disk whole.
    EKVUncachedFile mFrameFile;
    EKVBuffer mFileHead;
};
