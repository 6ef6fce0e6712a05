#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Ancillary data of the Canon camera as the recorder delivers it: packets of a marker byte 0xFF, one unused
// byte, the line number, the DID, the SDID, the data count, the data and a checksum byte.
class CanonAncillaryData
{
public:
    static constexpr size_t kRawLineSize = 1920;
    // Where line 16's texts and line 17's shutter fields land in the metadata block, less the line's own
    // offset in the block.
    static constexpr size_t kLine16Block = 99;
    static constexpr size_t kLine17Block = 2019;

    std::vector<uint8_t> bytes;
    // Start of every packet added, in order.
    std::vector<size_t> packetStarts;

    void Add(uint8_t line, uint8_t did, uint8_t sdid, const std::vector<uint8_t>& data)
    {
        packetStarts.push_back(bytes.size());
        uint32_t sum = 0;
        bytes.push_back(0xFF);
        bytes.push_back(0x00);
        for (uint8_t b : {line, did, sdid, static_cast<uint8_t>(data.size())})
        {
            bytes.push_back(b);
            sum += b;
        }
        for (uint8_t b : data)
        {
            bytes.push_back(b);
            sum += b;
        }
        // Never a marker, so that a byte-by-byte scan does not stop on it.
        bytes.push_back(static_cast<uint8_t>(sum & 0x7F));
    }

    void AddGap(size_t count) { bytes.insert(bytes.end(), count, 0x00); }

    static std::vector<uint8_t> Sequence(uint8_t first, size_t count)
    {
        std::vector<uint8_t> data(count);
        for (size_t i = 0; i < count; ++i)
        {
            data[i] = static_cast<uint8_t>(first + i);
        }
        return data;
    }

    // The 16 data bytes of an SMPTE ST 12-2 time code packet: the time digits in the upper four bits of
    // the even bytes, frame units first; bit 6 of byte 2 the drop-frame flag. The odd bytes carry binary
    // group nibbles that the reader must ignore.
    static std::vector<uint8_t> TimeCodeData(int hours, int minutes, int seconds, int frames, bool dropFrame)
    {
        const int digits[8] = {frames % 10,  frames / 10,  seconds % 10, seconds / 10,
                               minutes % 10, minutes / 10, hours % 10,   hours / 10};
        std::vector<uint8_t> data(16);
        for (int i = 0; i < 8; ++i)
        {
            data[2 * i] = static_cast<uint8_t>((digits[i] << 4) | 0x0A);
            data[2 * i + 1] = static_cast<uint8_t>(0x50 | i);
        }
        if (dropFrame)
        {
            data[2] = static_cast<uint8_t>(data[2] | 0x40);
        }
        return data;
    }

    // A RAW metadata line's 1,920 bytes with line 16's texts and line 17's shutter fields in place.
    static std::vector<uint8_t> RawLine(int line)
    {
        std::vector<uint8_t> data(kRawLineSize);
        for (size_t i = 0; i < kRawLineSize; ++i)
        {
            data[i] = static_cast<uint8_t>((line * 31 + i * 7) & 0xFF);
        }
        if (line == 16)
        {
            PutText(data, 101 - kLine16Block, 32, "EOS C500");
            PutText(data, 131 - kLine16Block, 30, "Firmware 1.0.4.1");
            PutText(data, 161 - kLine16Block, 32, "293050000123");
            PutText(data, 193 - kLine16Block, 80, "CN-E30-105mm T2.8 L SP");
        }
        if (line == 17)
        {
            data[2279 - kLine17Block] = 1;
            PutU32(data, 2280 - kLine17Block, (10u << 16) | 1800u);
            PutU32(data, 2284 - kLine17Block, 0x11111111);
            PutU32(data, 2288 - kLine17Block, 0x22222222);
        }
        return data;
    }

    static void PutText(std::vector<uint8_t>& data, size_t at, size_t field, const std::string& text)
    {
        std::memset(data.data() + at, 0, field);
        std::memcpy(data.data() + at, text.data(), text.size());
    }

    static void PutU32(std::vector<uint8_t>& data, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            data[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    }

    // One line as packets of at most packetBytes each, all on the given line number.
    void AddRawLine(uint8_t line, const std::vector<uint8_t>& data, size_t packetBytes = 240)
    {
        for (size_t at = 0; at < data.size(); at += packetBytes)
        {
            const size_t n = std::min(packetBytes, data.size() - at);
            Add(line, 0x52, 0x50, std::vector<uint8_t>(data.begin() + at, data.begin() + at + n));
        }
    }

    struct Layout
    {
        std::vector<uint8_t> formatData = Sequence(0xA0, 16);
        std::vector<uint8_t> packet2Data = Sequence(0xB0, 16);
        std::vector<uint8_t> timeCodeData = TimeCodeData(1, 2, 3, 4, false);
        std::array<std::vector<uint8_t>, 4> rawLines = {RawLine(16), RawLine(17), RawLine(18), RawLine(19)};
        std::array<uint8_t, 4> rawLineNumbers = {16, 17, 18, 19};
        uint8_t lastHeaderLine = 15;
        bool markerAfterWalk = true;
    };

    // The packets of one frame in the order the camera sends them: line 5 (0x54, 0x54), line 6 (0x52, 0x52),
    // the time code on line 9 (0x60, 0x60), three further packets and the line 15 header (0x52, 0x51), a
    // packet behind it, then RAW lines 16 to 19.
    static CanonAncillaryData Frame() { return Frame(Layout{}); }

    static CanonAncillaryData Frame(const Layout& layout)
    {
        CanonAncillaryData anc;
        anc.Add(5, 0x54, 0x54, layout.formatData);
        anc.Add(6, 0x52, 0x52, layout.packet2Data);
        anc.Add(9, 0x60, 0x60, layout.timeCodeData);
        anc.Add(10, 0x41, 0x01, Sequence(0x10, 8));
        anc.Add(11, 0x41, 0x02, Sequence(0x20, 8));
        anc.Add(12, 0x41, 0x03, Sequence(0x30, 8));
        // 16 data bytes: the walk's last step moves by 23 bytes, exactly over it.
        anc.Add(layout.lastHeaderLine, 0x52, 0x51, Sequence(0x40, 16));
        if (layout.markerAfterWalk)
        {
            anc.Add(15, 0x52, 0x51, Sequence(0x50, 4));
        }
        else
        {
            // Skipped whole: a reader that looked for a marker here would take the second byte for one.
            anc.bytes.push_back(0x00);
            anc.bytes.push_back(0xFF);
        }
        for (size_t i = 0; i < 4; ++i)
        {
            anc.AddRawLine(layout.rawLineNumbers[i], layout.rawLines[i]);
        }
        return anc;
    }
};
