#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/widgets/VLK4HDMI4kTransmitterLink.h"

// The vendor and product names a 4K HDMI output of either generation sends in its SPD InfoFrame: 8 and 16
// bytes without terminator, on the heap from the block's first Initialize to its destruction, spaces until
// set. The block guards them with its state lock; nothing here locks.
class VLK4HDMI4kNames
{
public:
    static constexpr unsigned cVendorSize = VLK4HDMI4kTransmitterLink::cVendorNameSize;
    static constexpr unsigned cProductSize = VLK4HDMI4kTransmitterLink::cProductNameSize;

    VLK4HDMI4kNames() = default;
    ~VLK4HDMI4kNames();
    VLK4HDMI4kNames(const VLK4HDMI4kNames&) = delete;
    VLK4HDMI4kNames& operator=(const VLK4HDMI4kNames&) = delete;

    // Allocates the names that do not exist yet; those that do keep their text.
    void Allocate();
    // Up to the name's size of characters, spaces from the first NUL on. -6 for null, -107 before Allocate.
    EKVStatus SetVendor(const char* name);
    EKVStatus SetProduct(const char* name);
    // The stored bytes and a NUL (the buffer holds 9 or 17 bytes). -6 for null, -107 before Allocate.
    EKVStatus GetVendor(char* name) const;
    EKVStatus GetProduct(char* name) const;
    // Both names, unterminated, into buffers of at least their sizes; -107 (buffers untouched) before
    // Allocate.
    EKVStatus Copy(char* vendor, char* product) const;

private:
    static EKVStatus Set(char* stored, unsigned size, const char* name);
    static EKVStatus Get(const char* stored, unsigned size, char* name);

    char* mpVendor = nullptr;
    char* mpProduct = nullptr;
};
