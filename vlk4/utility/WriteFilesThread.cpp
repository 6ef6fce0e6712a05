/*
 * The thread ends when the owner's WriteThreadLoop returns, or at once without an owner.
 */
#include "vlk4/utility/WriteFilesThread.h"

#include "vlk4/utility/VLK4RecordRAW.h"

WriteFilesThread::WriteFilesThread(VLK4RecordRAW* owner, QObject* parent) : QThread(parent), mOwner(owner) {}

void WriteFilesThread::run()
{
    if (mOwner != nullptr)
    {
        mOwner->WriteThreadLoop();
    }
}
