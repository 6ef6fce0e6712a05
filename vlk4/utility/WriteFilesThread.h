#pragma once

#include <QThread>

class VLK4RecordRAW;

// The recording engine's second thread: it runs the engine's consumer loop.
class WriteFilesThread : public QThread
{
    Q_OBJECT

public:
    WriteFilesThread(VLK4RecordRAW* owner, QObject* parent = nullptr);

    void run() override;

private:
    VLK4RecordRAW* mOwner;
};
