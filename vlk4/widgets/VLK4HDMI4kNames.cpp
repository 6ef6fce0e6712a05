/*
 * Keeps two blank-padded names and moves them in and out as fixed-size byte blocks. Allocate has
 * to run first; until then the stored pointers are null and a setter, a getter or Copy answers
 * EKV_STATUS_NOT_INITIALISED. The setters share one static helper and the getters another, which
 * differ per name only in buffer and size.
 */
#include "vlk4/widgets/VLK4HDMI4kNames.h"

#include <cstring>

VLK4HDMI4kNames::~VLK4HDMI4kNames()
{
    delete[] mpVendor;
    delete[] mpProduct;
}

void VLK4HDMI4kNames::Allocate()
{
    if (mpVendor == nullptr)
    {
        mpVendor = new char[cVendorSize];
        std::memset(mpVendor, ' ', cVendorSize);
    }
    if (mpProduct == nullptr)
    {
        mpProduct = new char[cProductSize];
        std::memset(mpProduct, ' ', cProductSize);
    }
}

EKVStatus VLK4HDMI4kNames::SetVendor(const char* name)
{
    return Set(mpVendor, cVendorSize, name);
}

EKVStatus VLK4HDMI4kNames::SetProduct(const char* name)
{
    return Set(mpProduct, cProductSize, name);
}

EKVStatus VLK4HDMI4kNames::GetVendor(char* name) const
{
    return Get(mpVendor, cVendorSize, name);
}

EKVStatus VLK4HDMI4kNames::GetProduct(char* name) const
{
    return Get(mpProduct, cProductSize, name);
}

EKVStatus VLK4HDMI4kNames::Copy(char* vendor, char* product) const
{
    // One missing name refuses both, so the caller does not end up with half a pair.
    if (mpVendor == nullptr || mpProduct == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    std::memcpy(vendor, mpVendor, cVendorSize);
    std::memcpy(product, mpProduct, cProductSize);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kNames::Set(char* stored, unsigned size, const char* name)
{
    if (name == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (stored == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    VLK4HDMI4kTransmitterLink::FillName(stored, size, name);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kNames::Get(const char* stored, unsigned size, char* name)
{
    if (name == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (stored == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    std::memcpy(name, stored, size);
    // The terminator lands just past the stored bytes: index 8 for a vendor, 16 for a product.
    name[size] = '\0';
    return EKV_STATUS_SUCCESS;
}
