#pragma once

// The reference-counted root of the kernel-side classes: an object is created with one reference,
// and the release of the last reference frees it.

#include <atomic>

class OSObject
{
public:
    OSObject(const OSObject&) = delete;
    OSObject& operator=(const OSObject&) = delete;

    virtual void retain() const;
    virtual void release() const;
    int getRetainCount() const;

protected:
    OSObject();
    virtual ~OSObject();

    // Gives back what the object holds; subclasses end theirs with their base's free.
    virtual void free();

private:
    mutable std::atomic<int> mRetainCount;
};
