/*
 * Keeps an atomic reference count that starts at one; the release that takes it from one to zero
 * calls the virtual free.
 */
#include "platform/iokit/kernel/OSObject.h"

OSObject::OSObject() : mRetainCount(1) {}

OSObject::~OSObject() = default;

void OSObject::retain() const
{
    mRetainCount.fetch_add(1);
}

void OSObject::release() const
{
    if (mRetainCount.fetch_sub(1) == 1)
    {
        const_cast<OSObject*>(this)->free();
    }
}

int OSObject::getRetainCount() const
{
    return mRetainCount.load();
}

void OSObject::free()
{
    delete this;
}
