/*
 * Builds the run of ancillary packets for one frame. Frame fixes their order: it prepares the data
 * of each packet, or cuts a line from RawLine into pieces, and hands it to AddPacket, which wraps
 * it and appends it to the run. Only the time code packet depends on the arguments; the others are
 * alike in each frame. The Put helpers overwrite in place and never grow the buffer, so it must
 * have its full size beforehand.
 */
#include "platform/sim/SimCanonAncillary.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t kMarker = 0xFF;
constexpr uint32_t kShortPacketBytes = 16;
// The raster that the camera reports: 4096 x 2160 progressive.
constexpr uint16_t kRasterWidth = 4096;
constexpr uint16_t kRasterHeight = 2160;
constexpr uint16_t kProgressive = 1u << 14;

void PutU16(std::vector<uint8_t>& data, size_t at, uint16_t value)
{
    data[at] = static_cast<uint8_t>(value);
    data[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& data, size_t at, uint32_t value)
{
    for (size_t b = 0; b < 4; b++)
    {
        data[at + b] = static_cast<uint8_t>(value >> (8 * b));
    }
}

// A text zero-padded to its field; cut to leave at least one zero.
void PutText(std::vector<uint8_t>& data, size_t at, size_t field, const char* text)
{
    // The whole field is cleared first, since RawLine has already filled it with a counting
    // pattern that would otherwise follow the text.
    std::memset(data.data() + at, 0, field);
    std::memcpy(data.data() + at, text, std::min(std::strlen(text), field - 1));
}

std::vector<uint8_t> Filled(size_t count, uint8_t first)
{
    std::vector<uint8_t> data(count);
    for (size_t i = 0; i < count; i++)
    {
        data[i] = static_cast<uint8_t>(first + i);
    }
    return data;
}
} // namespace

void SimCanonAncillary::AddPacket(std::vector<uint8_t>& bytes, uint8_t line, uint8_t did, uint8_t sdid,
                                  const uint8_t* data, size_t count)
{
    // The count travels as one byte and also bounds the copy below, so a packet takes at most 255
    // data bytes; the RAW pieces have 240.
    const auto dataCount = static_cast<uint8_t>(count);
    bytes.push_back(kMarker);
    bytes.push_back(0);
    uint32_t sum = 0;
    for (const uint8_t byte : {line, did, sdid, dataCount})
    {
        bytes.push_back(byte);
        sum += byte;
    }
    for (size_t i = 0; i < dataCount; i++)
    {
        bytes.push_back(data[i]);
        sum += data[i];
    }
    bytes.push_back(static_cast<uint8_t>(sum));
}

void SimCanonAncillary::AddPacket(std::vector<uint8_t>& bytes, uint8_t line, uint8_t did, uint8_t sdid,
                                  const std::vector<uint8_t>& data)
{
    AddPacket(bytes, line, did, sdid, data.data(), data.size());
}

std::vector<uint8_t> SimCanonAncillary::TimeCodeData(const SimTimeCode::Fields& timeCode, bool dropFrame)
{
    const uint32_t digits[8] = {timeCode.frames % 10,  timeCode.frames / 10 % 10, timeCode.seconds % 10,
                                timeCode.seconds / 10, timeCode.minutes % 10,     timeCode.minutes / 10,
                                timeCode.hours % 10,   timeCode.hours / 10 % 10};
    std::vector<uint8_t> data(kShortPacketBytes, 0);
    for (unsigned i = 0; i < 8; i++)
    {
        // 12:34:56:07 has the digits 7, 0, 6, 5, 4, 3, 2, 1, so bytes 0, 2 and 4 become 0x70, 0x00
        // and 0x60; the odd bytes stay 0.
        data[2 * i] = static_cast<uint8_t>((digits[i] & 0xF) << 4);
    }
    if (dropFrame)
    {
        // Byte 2 holds the tens of frames, which need only bits 4 and 5 up to frame 39: frame 29
        // with drop frame gives 0x20 | 0x40 = 0x60.
        data[2] = static_cast<uint8_t>(data[2] | 0x40);
    }
    return data;
}

std::vector<uint8_t> SimCanonAncillary::RawLine(unsigned line)
{
    std::vector<uint8_t> data = Filled(cRawLineBytes, static_cast<uint8_t>(line * 16));
    if (line == cFirstRawLine)
    {
        PutText(data, cModelNameOffset, cTextField, cModelName);
        PutText(data, cFirmwareOffset, cTextField, cFirmware);
        PutText(data, cSerialNumberOffset, cTextField, cSerialNumber);
        PutText(data, cLensOffset, cLensField, cLens);
    }
    else if (line == cFirstRawLine + 1)
    {
        data[cShutterModeOffset] = cShutterMode;
        PutU32(data, cShutterValuesOffset, cShutterAngle);
        PutU32(data, cShutterValuesOffset + 4, 0);
        PutU32(data, cShutterValuesOffset + 8, 0);
    }
    return data;
}

std::vector<uint8_t> SimCanonAncillary::Frame(const SimTimeCode::Fields& timeCode, bool dropFrame)
{
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> raster(kShortPacketBytes, 0);
    PutU16(raster, 4, kRasterWidth);
    PutU16(raster, 6, kRasterHeight);
    PutU16(raster, 14, kProgressive);
    AddPacket(bytes, 5, 0x54, 0x54, raster);
    AddPacket(bytes, 6, 0x52, 0x52, Filled(kShortPacketBytes, 0x10));
    AddPacket(bytes, 9, 0x60, 0x60, TimeCodeData(timeCode, dropFrame));
    for (uint8_t line = 12; line <= 15; line++)
    {
        AddPacket(bytes, line, 0x52, 0x51, Filled(kShortPacketBytes, static_cast<uint8_t>(line * 16)));
    }
    AddPacket(bytes, 15, 0x52, 0x51, Filled(4, 0xF0));
    for (unsigned line = cFirstRawLine; line < cFirstRawLine + cRawLines; line++)
    {
        const std::vector<uint8_t> data = RawLine(line);
        // 1920 / 240 = 8 packets a line; the piece size must divide the line length, or the last
        // packet would read past the end of the data.
        for (uint32_t at = 0; at < cRawLineBytes; at += cRawPacketBytes)
        {
            AddPacket(bytes, static_cast<uint8_t>(line), 0x52, 0x50, data.data() + at, cRawPacketBytes);
        }
    }
    return bytes;
}
