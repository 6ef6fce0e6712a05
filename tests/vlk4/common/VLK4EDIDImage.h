#pragma once

// EDIDs for the sink reader's tests: a base block and a CEA-861 extension shaped like a real sink's, with
// valid checksums, read through the reader's callback, which also keeps every address it was asked for.

#include "ekvstuff/system/EKVStatus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

struct VLK4EDIDImage
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(256, 0);
    std::vector<std::pair<int, int>> reads; // (block, offset) of every callback call
    int failAt = -1;                        // byte address (block x 128 + offset) whose read fails
    EKVStatus failure = -8;

    static EKVStatus Read(void* context, unsigned char block, unsigned char offset, unsigned char& byte)
    {
        auto* image = static_cast<VLK4EDIDImage*>(context);
        image->reads.emplace_back(block, offset);
        if (block > 1 || offset > 127)
        {
            return -11;
        }
        const int address = block * 128 + offset;
        if (address == image->failAt)
        {
            return image->failure;
        }
        byte = image->bytes[static_cast<size_t>(address)];
        return 2;
    }

    // A digital 1080p60 monitor named "SIM MONITOR" with the given number of extensions.
    void Base(uint8_t extensions)
    {
        const uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x10,
                                  0xAC, 0x01, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18,
                                  0x01, 0x03, 0x80, 0x3C, 0x22, 0x78, 0x0A};
        std::copy(std::begin(header), std::end(header), bytes.begin());
        Put(0, 54, Timing());
        Put(0, 72, {0, 0, 0, 0xFC, 0, 'S', 'I', 'M', ' ', 'M', 'O', 'N', 'I', 'T', 'O', 'R', 0x0A, 0x20});
        Put(0, 90, {0, 0, 0, 0xFD, 0, 24, 75, 15, 81, 15, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20});
        Put(0, 108, {0, 0, 0, 0x10, 0});
        bytes[126] = extensions;
        Sum(0);
    }

    // A CEA-861 extension of the revision with byte 3 as given and these data blocks (headers
    // included), followed by one detailed timing.
    void Extension(uint8_t revision, uint8_t support, const std::vector<uint8_t>& blocks)
    {
        std::fill(bytes.begin() + 128, bytes.end(), 0);
        bytes[128] = 2;
        bytes[129] = revision;
        bytes[131] = support;
        Put(1, 4, blocks);
        const int timings = 4 + static_cast<int>(blocks.size());
        bytes[130] = static_cast<uint8_t>(timings);
        Put(1, timings, Timing());
        Sum(1);
    }

    void Put(int block, int offset, const std::vector<uint8_t>& data)
    {
        std::copy(data.begin(), data.end(), bytes.begin() + block * 128 + offset);
    }

    void Sum(int block)
    {
        unsigned sum = 0;
        for (int i = 0; i < 127; i++)
        {
            sum += bytes[static_cast<size_t>(block * 128 + i)];
        }
        bytes[static_cast<size_t>(block * 128 + 127)] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
    }

    bool AllReadsInRange() const
    {
        for (const auto& read : reads)
        {
            if (read.first < 0 || read.first > 1 || read.second < 0 || read.second > 127)
            {
                return false;
            }
        }
        return true;
    }

    static std::vector<uint8_t> Timing()
    {
        return {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58,
                0x2C, 0x45, 0x00, 0x56, 0x50, 0x21, 0x00, 0x00, 0x1E};
    }

    // A data block: its header from the tag and the payload's length, then the payload.
    static std::vector<uint8_t> Block(uint8_t tag, std::initializer_list<uint8_t> payload)
    {
        std::vector<uint8_t> block = {static_cast<uint8_t>(tag << 5 | payload.size())};
        block.insert(block.end(), payload);
        return block;
    }

    static std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> blocks)
    {
        std::vector<uint8_t> joined;
        for (const auto& block : blocks)
        {
            joined.insert(joined.end(), block.begin(), block.end());
        }
        return joined;
    }
};
