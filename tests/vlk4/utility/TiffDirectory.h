/*
 * Parses a TIFF directory once, in the constructor, and then answers lookups by tag from the
 * entries found. Each entry holds a file position, not the value itself, so the typed readers go
 * back to the stored bytes and decode them by the entry's type and count. Check Valid() before
 * relying on a lookup: when parsing stops early, the entries read up to then stay in the list.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Reads the first image file directory of a little-endian classic TIFF file from its bytes, entry by
// entry as stored, so that tests see the tag types, counts and value places that a file really holds.
class TiffDirectory
{
public:
    struct Entry
    {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        // For values of up to four bytes this is a place inside the directory entry, so readers
        // need not tell the two cases apart.
        uint32_t valueOffset = 0; // where the value lies in the file
        uint32_t valueBytes = 0;
    };

    // The bytes are copied into the object, so a temporary string may be passed.
    explicit TiffDirectory(const std::string& bytes) : mBytes(bytes) { Parse(); }

    bool Valid() const { return mValid; }
    uint32_t Offset() const { return mOffset; }
    // The byte after the directory and every value stored outside it.
    uint32_t End() const { return mEnd; }
    const std::vector<Entry>& Entries() const { return mEntries; }
    bool Has(uint16_t tag) const { return Find(tag) != nullptr; }

    const Entry* Find(uint16_t tag) const
    {
        for (const Entry& entry : mEntries)
        {
            if (entry.tag == tag)
            {
                return &entry;
            }
        }
        return nullptr;
    }

    // Values of BYTE, SHORT, LONG (and their signed forms) as unsigned numbers.
    std::vector<uint32_t> Integers(uint16_t tag) const
    {
        std::vector<uint32_t> values;
        const Entry* entry = Find(tag);
        if (entry == nullptr)
        {
            return values;
        }
        const uint32_t size = TypeSize(entry->type);
        for (uint32_t i = 0; i < entry->count; ++i)
        {
            const uint32_t at = entry->valueOffset + i * size;
            // Types of unknown size have size 0 and are read as 32-bit numbers.
            values.push_back(size == 1 ? U8(at) : size == 2 ? U16(at) : U32(at));
        }
        return values;
    }

    // RATIONAL and SRATIONAL values as (numerator, denominator) pairs.
    std::vector<std::pair<int64_t, int64_t>> Rationals(uint16_t tag) const
    {
        std::vector<std::pair<int64_t, int64_t>> values;
        const Entry* entry = Find(tag);
        if (entry == nullptr)
        {
            return values;
        }
        for (uint32_t i = 0; i < entry->count; ++i)
        {
            const uint32_t at = entry->valueOffset + i * 8;
            if (entry->type == 10)
            {
                // Going through int32_t keeps the sign when widening: 0xFFFFFFFF becomes -1, not
                // 4294967295.
                values.emplace_back(static_cast<int32_t>(U32(at)), static_cast<int32_t>(U32(at + 4)));
            }
            else
            {
                values.emplace_back(U32(at), U32(at + 4));
            }
        }
        return values;
    }

    std::vector<double> Reals(uint16_t tag) const
    {
        std::vector<double> values;
        for (const auto& [numerator, denominator] : Rationals(tag))
        {
            // A zero denominator gives 0.0, so 0/0 looks like 0/1 here; use Rationals to tell them
            // apart.
            values.push_back(denominator != 0 ? static_cast<double>(numerator) / denominator : 0.0);
        }
        return values;
    }

    std::string Text(uint16_t tag) const
    {
        const Entry* entry = Find(tag);
        if (entry == nullptr || entry->count == 0)
        {
            return std::string();
        }
        std::string text = mBytes.substr(entry->valueOffset, entry->count);
        // The count of a TIFF text includes its closing NUL, which is cut off here; without a NUL
        // the whole text is kept.
        return text.substr(0, text.find('\0'));
    }

    static uint32_t TypeSize(uint16_t type)
    {
        switch (type)
        {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1;
        case 3:
        case 8:
            return 2;
        case 4:
        case 9:
        case 11:
            return 4;
        case 5:
        case 10:
        case 12:
            return 8;
        default:
            return 0;
        }
    }

    // char may be signed, so the cast keeps bytes from 0x80 up positive for the shifts below.
    uint8_t U8(uint32_t at) const { return static_cast<uint8_t>(mBytes[at]); }
    uint16_t U16(uint32_t at) const { return static_cast<uint16_t>(U8(at) | (U8(at + 1) << 8)); }
    uint32_t U32(uint32_t at) const
    {
        return uint32_t{U8(at)} | (uint32_t{U8(at + 1)} << 8) | (uint32_t{U8(at + 2)} << 16) |
               (uint32_t{U8(at + 3)} << 24);
    }

private:
    void Parse()
    {
        // The explicit length 4 keeps the NUL that is part of the signature. Eight bytes are the
        // whole header, whose second half is read next.
        if (mBytes.size() < 8 || mBytes.compare(0, 4, std::string("II*\0", 4)) != 0)
        {
            return;
        }
        mOffset = U32(4);
        if (mOffset + 2 > mBytes.size())
        {
            return;
        }
        const uint16_t count = U16(mOffset);
        // Two bytes of entry count, twelve per entry, then the four-byte offset of the next
        // directory: 33 entries at offset 8 end at 8 + 2 + 396 + 4 = 410.
        const uint32_t entriesEnd = mOffset + 2 + 12u * count + 4;
        if (entriesEnd > mBytes.size())
        {
            return;
        }
        mEnd = entriesEnd;
        for (uint16_t i = 0; i < count; ++i)
        {
            const uint32_t at = mOffset + 2 + 12u * i;
            Entry entry;
            entry.tag = U16(at);
            entry.type = U16(at + 2);
            entry.count = U32(at + 4);
            entry.valueBytes = TypeSize(entry.type) * entry.count;
            // Small values sit in the entry's last four bytes: one SHORT in an entry at 10 is read
            // from 18.
            entry.valueOffset = entry.valueBytes <= 4 ? at + 8 : U32(at + 8);
            if (entry.valueBytes > 4)
            {
                if (entry.valueOffset + entry.valueBytes > mBytes.size())
                {
                    return;
                }
                // Values may lie in any order, so the furthest end counts. An odd length includes
                // its padding byte: a 9-byte text takes 10.
                mEnd = std::max(mEnd, entry.valueOffset + entry.valueBytes + (entry.valueBytes & 1));
            }
            mEntries.push_back(entry);
        }
        mValid = true;
    }

    const std::string mBytes;
    bool mValid = false;
    uint32_t mOffset = 0;
    uint32_t mEnd = 0;
    std::vector<Entry> mEntries;
};
