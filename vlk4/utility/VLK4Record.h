#pragma once

#include <QImage>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>

// The base of the recorder threads: the preview flag and the frame counts that every recorder keeps,
// and the signals by which a recorder hands images and status to the window.
class VLK4Record : public QThread
{
    Q_OBJECT

public:
    explicit VLK4Record(bool preview, QObject* parent = nullptr);
    ~VLK4Record() override;

    VLK4Record(const VLK4Record&) = delete;
    VLK4Record& operator=(const VLK4Record&) = delete;

    void run() override;
    virtual uint32_t getFramesWritten();
    virtual uint32_t getFramesDropped();
    // The window turns previews off while recording and back on when it stops; the writer thread reads
    // the flag once per slot.
    virtual void setPreview(bool preview);

signals:
    void newFrameSignal(QImage image, bool clear);
    void newFrameSignalWithStatus(QImage image, QString& status, bool clear);
    void newStatusString(QString status);

protected:
    std::atomic<bool> mPreview;
    std::atomic<uint32_t> mFramesWritten;
    std::atomic<uint32_t> mFramesDropped;
};
