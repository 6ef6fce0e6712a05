/*
 * Builds and parses length-delimited messages in std::string byte buffers. NewFrame and
 * ClipMessage finish the inner message first and then wrap it in one outer field whose number
 * tells the message kind, since the length prefix goes out ahead of the contents. For reading,
 * FindField walks one level of a message, so an inner field is reached by finding the extension
 * first and then searching its contents. No state is kept between calls.
 */
#include "platform/sim/SimTandemRecordWire.h"

#include <utility>

namespace
{
// Field numbers of NewFrameMessage; clip messages share the first two.
constexpr uint32_t kSequenceNumber = 1;
constexpr uint32_t kClipName = 2;
constexpr uint32_t kFrameNumber = 4;
constexpr uint32_t kVideoFormat = 5;
constexpr uint32_t kVideoAddress = 12;
constexpr uint32_t kVideoLength = 13;
constexpr uint32_t kAncAddress = 14;
constexpr uint32_t kAncLength = 15;
constexpr uint32_t kAudioHeadAddress = 18;
constexpr uint32_t kAudioHeadLength = 19;
constexpr uint32_t kAudioTailAddress = 20;
constexpr uint32_t kAudioTailLength = 21;
constexpr uint32_t kTimeCode = 23;
constexpr uint32_t kTransportState = 24;
constexpr uint32_t kDropFrame = 25;

std::string ClipMessage(uint32_t extension, uint32_t sequenceNumber, const std::string& clipName)
{
    std::string message;
    SimTandemRecordWire::WriteVarintField(message, kSequenceNumber, sequenceNumber);
    SimTandemRecordWire::WriteBytesField(message, kClipName, clipName);
    std::string bytes;
    SimTandemRecordWire::WriteBytesField(bytes, extension, message);
    return bytes;
}
} // namespace

void SimTandemRecordWire::WriteVarint(std::string& bytes, uint64_t value)
{
    // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 goes out as
    // 0xAC 0x02, and 0 still takes one byte.
    while (value >= 0x80)
    {
        bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

void SimTandemRecordWire::WriteVarintField(std::string& bytes, uint32_t number, uint64_t value)
{
    WriteVarint(bytes, (static_cast<uint64_t>(number) << 3) | cWireVarint);
    WriteVarint(bytes, value);
}

void SimTandemRecordWire::WriteBytesField(std::string& bytes, uint32_t number, const std::string& contents)
{
    // The key is a varint too and can take more than one byte: for number 103 it is 103 << 3 | 2 =
    // 826, written as 0xBA 0x06.
    WriteVarint(bytes, (static_cast<uint64_t>(number) << 3) | cWireBytes);
    WriteVarint(bytes, contents.size());
    bytes += contents;
}

bool SimTandemRecordWire::ReadVarint(const std::string& bytes, size_t& at, uint64_t& value)
{
    value = 0;
    // Ten bytes at most, with shifts 0 to 63; of the tenth, just the lowest bit still fits into
    // value. On failure, at has already moved past the bytes read.
    for (unsigned shift = 0; shift < 64 && at < bytes.size(); shift += 7)
    {
        const auto byte = static_cast<uint8_t>(bytes[at++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
        {
            return true;
        }
    }
    return false;
}

bool SimTandemRecordWire::FindField(const std::string& bytes, uint32_t number, uint32_t wireType,
                                    uint64_t& value, std::string& contents)
{
    size_t at = 0;
    bool found = false;
    // Runs to the end even after a match, both to let a later occurrence win and to reject a
    // broken tail. So value and contents may have been set although the result is false.
    while (at < bytes.size())
    {
        uint64_t key = 0;
        if (!ReadVarint(bytes, at, key))
        {
            return false;
        }
        const auto type = static_cast<uint32_t>(key & 7);
        uint64_t word = 0;
        std::string part;
        switch (type)
        {
        case cWireVarint:
            if (!ReadVarint(bytes, at, word))
            {
                return false;
            }
            break;
        case cWire64:
        case cWire32:
        {
            const size_t size = type == cWire64 ? 8 : 4;
            // Here at is no larger than the size, so the subtraction cannot wrap.
            if (bytes.size() - at < size)
            {
                return false;
            }
            at += size;
            break;
        }
        case cWireBytes:
            // The length is compared with what remains before it is cast or added to at, so a huge
            // one cannot wrap the position.
            if (!ReadVarint(bytes, at, word) || word > bytes.size() - at)
            {
                return false;
            }
            part = bytes.substr(at, static_cast<size_t>(word));
            at += static_cast<size_t>(word);
            break;
        default:
            return false;
        }
        if ((key >> 3) == number && type == wireType)
        {
            // For a length-delimited field value becomes the length; for a varint contents becomes
            // empty.
            value = word;
            contents = std::move(part);
            found = true;
        }
    }
    return found;
}

std::string SimTandemRecordWire::NewFrame(const SimFrame& frame, uint32_t sequenceNumber)
{
    std::string message;
    WriteVarintField(message, kSequenceNumber, sequenceNumber);
    WriteBytesField(message, kClipName, frame.clipName);
    WriteVarintField(message, kFrameNumber, frame.frameNumber);
    WriteVarintField(message, kVideoFormat, frame.videoFormat);
    WriteVarintField(message, kVideoAddress, frame.videoAddress);
    WriteVarintField(message, kVideoLength, frame.videoLength);
    WriteVarintField(message, kAncAddress, frame.ancAddress);
    WriteVarintField(message, kAncLength, frame.ancLength);
    WriteVarintField(message, kAudioHeadAddress, frame.audioHeadAddress);
    WriteVarintField(message, kAudioHeadLength, frame.audioHeadLength);
    WriteVarintField(message, kAudioTailAddress, frame.audioTailAddress);
    WriteVarintField(message, kAudioTailLength, frame.audioTailLength);
    // Left out altogether when cameraFields is false, so a reader finds no such field, whereas the
    // fields above are written even when they are 0.
    if (frame.cameraFields)
    {
        WriteVarintField(message, kTimeCode, frame.timeCode);
        WriteVarintField(message, kTransportState, frame.transportState);
        WriteVarintField(message, kDropFrame, frame.dropFrame ? 1 : 0);
    }
    std::string bytes;
    WriteBytesField(bytes, cNewFrame, message);
    return bytes;
}

std::string SimTandemRecordWire::StartClip(uint32_t sequenceNumber, const std::string& clipName)
{
    return ClipMessage(cStartClip, sequenceNumber, clipName);
}

std::string SimTandemRecordWire::EndClip(uint32_t sequenceNumber, const std::string& clipName)
{
    return ClipMessage(cEndClip, sequenceNumber, clipName);
}
