#pragma once

// Reads one level of a protocol-buffer message in its wire form, so that a test sees exactly which fields
// the device sent: every field by number with its wire type and its varint value or its bytes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class SimWireReader
{
public:
    struct Field
    {
        uint32_t wireType = 0;
        uint64_t value = 0;
        std::string bytes;
    };

    // False when the bytes do not decode, use a wire type other than varint and length-delimited, or
    // repeat a field number (the device sends each field once).
    static bool Parse(const std::string& bytes, std::map<uint32_t, Field>& fields)
    {
        fields.clear();
        size_t at = 0;
        while (at < bytes.size())
        {
            uint64_t key = 0;
            if (!Varint(bytes, at, key))
            {
                return false;
            }
            Field field;
            field.wireType = static_cast<uint32_t>(key & 7);
            if (field.wireType == 0)
            {
                if (!Varint(bytes, at, field.value))
                {
                    return false;
                }
            }
            else if (field.wireType == 2)
            {
                uint64_t length = 0;
                if (!Varint(bytes, at, length) || length > bytes.size() - at)
                {
                    return false;
                }
                field.bytes = bytes.substr(at, static_cast<size_t>(length));
                at += static_cast<size_t>(length);
            }
            else
            {
                return false;
            }
            if (!fields.emplace(static_cast<uint32_t>(key >> 3), field).second)
            {
                return false;
            }
        }
        return true;
    }

    // The fields of the message inside the only field of a BaseMessage, which must be that extension.
    static bool ParseExtension(const std::string& bytes, uint32_t extension,
                               std::map<uint32_t, Field>& fields)
    {
        std::map<uint32_t, Field> outer;
        if (!Parse(bytes, outer) || outer.size() != 1 || outer.count(extension) == 0 ||
            outer[extension].wireType != 2)
        {
            return false;
        }
        return Parse(outer[extension].bytes, fields);
    }

private:
    static bool Varint(const std::string& bytes, size_t& at, uint64_t& value)
    {
        value = 0;
        for (unsigned shift = 0; shift < 64; shift += 7)
        {
            if (at >= bytes.size())
            {
                return false;
            }
            const auto byte = static_cast<uint8_t>(bytes[at++]);
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
            {
                return true;
            }
        }
        return false;
    }
};
