#pragma once

// The wire form of the messages that the device's processor exchanges with its host: the standard
// protocol-buffer binary encoding of a BaseMessage whose extension (a length-delimited field of the
// extension's number) holds one message. The firmware encodes and decodes the few messages it knows by
// hand, as small processors do, instead of carrying a message library.

#include "platform/sim/SimFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

class SimTandemRecordWire
{
public:
    static constexpr uint32_t cWireVarint = 0;
    static constexpr uint32_t cWire64 = 1;
    static constexpr uint32_t cWireBytes = 2;
    static constexpr uint32_t cWire32 = 5;

    // Extension numbers of the message kinds.
    static constexpr uint32_t cStartClip = 101;
    static constexpr uint32_t cEndClip = 102;
    static constexpr uint32_t cNewFrame = 103;
    static constexpr uint32_t cSystemInfoRequest = 104;
    static constexpr uint32_t cSystemInfoResponse = 105;

    static void WriteVarint(std::string& bytes, uint64_t value);
    static void WriteVarintField(std::string& bytes, uint32_t number, uint64_t value);
    static void WriteBytesField(std::string& bytes, uint32_t number, const std::string& contents);
    // False when the bytes end inside the varint or it runs over 64 bits.
    static bool ReadVarint(const std::string& bytes, size_t& at, uint64_t& value);
    // Finds a field in one message's bytes: its varint value or its length-delimited contents (the last
    // occurrence wins, as for any singular field). Fields of other numbers are skipped by their wire type;
    // false when the bytes do not decode or lack the field.
    static bool FindField(const std::string& bytes, uint32_t number, uint32_t wireType, uint64_t& value,
                          std::string& contents);

    // A BaseMessage carrying one frame notice, clip start or clip end.
    static std::string NewFrame(const SimFrame& frame, uint32_t sequenceNumber);
    static std::string StartClip(uint32_t sequenceNumber, const std::string& clipName);
    static std::string EndClip(uint32_t sequenceNumber, const std::string& clipName);
};
