/*
 * Keeps the preview flag and frame counts in atomics, so other threads use them without a lock.
 */
#include "vlk4/utility/VLK4Record.h"

VLK4Record::VLK4Record(bool preview, QObject* parent)
    : QThread(parent), mPreview(preview), mFramesWritten(0), mFramesDropped(0)
{
}

VLK4Record::~VLK4Record() = default;

// Returns at once, so a started thread ends unless a subclass overrides this.
void VLK4Record::run() {}

uint32_t VLK4Record::getFramesWritten()
{
    return mFramesWritten;
}

uint32_t VLK4Record::getFramesDropped()
{
    return mFramesDropped;
}

void VLK4Record::setPreview(bool preview)
{
    mPreview = preview;
}
