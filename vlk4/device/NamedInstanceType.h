#pragma once

#include <cstdint>
#include <string>

// The key under which a found device is listed. A local device has address "127.0.0.1" and host
// "localhost".
struct NamedInstanceType
{
    std::string name;
    uint16_t instance = 0;
    std::string address;
    std::string host;
};

// Order of the local devices: by name, byte by byte, then by instance.
struct lt_local_device
{
    bool operator()(const NamedInstanceType& left, const NamedInstanceType& right) const
    {
        int names = left.name.compare(right.name);
        if (names != 0)
        {
            return names < 0;
        }
        return left.instance < right.instance;
    }
};

// Order of the networked devices: by address text, then name, then instance.
struct lt_network_device
{
    bool operator()(const NamedInstanceType& left, const NamedInstanceType& right) const
    {
        int addresses = left.address.compare(right.address);
        if (addresses != 0)
        {
            return addresses < 0;
        }
        int names = left.name.compare(right.name);
        if (names != 0)
        {
            return names < 0;
        }
        return left.instance < right.instance;
    }
};

// Sorting of device lists: by name alone.
inline bool namedInstanceLT(const NamedInstanceType& left, const NamedInstanceType& right)
{
    return left.name < right.name;
}
