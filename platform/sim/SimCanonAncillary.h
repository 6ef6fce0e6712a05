#pragma once

// The ancillary data that the recorder captures with each frame of its Canon camera: a run of packets,
// each a marker byte 0xFF, a byte left 0, the line number, the DID, the SDID, the data count, the data and
// a checksum byte (the low eight bits of the sum from the line number to the last data byte), in the order
// the camera sends them:
//   line 5 (0x54, 0x54)    16 bytes: the raster (width in bytes 4-5, height in 6-7, little-endian; bit 14 of
//                          the word in bytes 14-15 set for progressive)
//   line 6 (0x52, 0x52)    16 bytes of camera status
//   line 9 (0x60, 0x60)    the ancillary time code (SMPTE ST 12-2): the eight time digits in the upper four
//                          bits of data bytes 0, 2, ..., 14, frame units first; bit 6 of byte 2 drop frame
//   lines 12 to 14 (0x52, 0x51), then line 15 (0x52, 0x51) twice: the camera's metadata headers
//   lines 16 to 19 (0x52, 0x50): the four RAW metadata lines of 1,920 bytes, 240 bytes a packet; line 16
//                          carries the model, firmware, serial number and lens texts, line 17 the shutter
//                          mode and values.

#include "platform/sim/SimTimeCode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SimCanonAncillary
{
public:
    static constexpr uint32_t cRawLineBytes = 1920;
    static constexpr uint32_t cRawPacketBytes = 240;
    static constexpr unsigned cFirstRawLine = 16;
    static constexpr unsigned cRawLines = 4;

    // The texts of RAW line 16 at their offsets in the line, and the field each has.
    static constexpr const char* cModelName = "Simulated Canon Camera";
    static constexpr uint32_t cModelNameOffset = 2;
    static constexpr const char* cFirmware = "Firmware 1.0.0";
    static constexpr uint32_t cFirmwareOffset = 32;
    static constexpr const char* cSerialNumber = "SIM00000001";
    static constexpr uint32_t cSerialNumberOffset = 62;
    static constexpr const char* cLens = "Simulated Lens 50mm";
    static constexpr uint32_t cLensOffset = 94;
    static constexpr uint32_t cTextField = 30;
    static constexpr uint32_t cLensField = 80;
    // RAW line 17: shutter mode 1 (an angle) keeps the first of three shutter values, the angle in its lower
    // 16 bits over a divisor in its upper 16 bits: 180 degrees.
    static constexpr uint32_t cShutterModeOffset = 260;
    static constexpr uint32_t cShutterValuesOffset = 261;
    static constexpr uint8_t cShutterMode = 1;
    static constexpr uint32_t cShutterAngle = 1u << 16 | 180;

    // The packets of a frame with that time code.
    static std::vector<uint8_t> Frame(const SimTimeCode::Fields& timeCode, bool dropFrame);
    // The 1,920 bytes of RAW metadata line 16 to 19.
    static std::vector<uint8_t> RawLine(unsigned line);
    // The 16 data bytes of the time code packet.
    static std::vector<uint8_t> TimeCodeData(const SimTimeCode::Fields& timeCode, bool dropFrame);

private:
    static void AddPacket(std::vector<uint8_t>& bytes, uint8_t line, uint8_t did, uint8_t sdid,
                          const uint8_t* data, size_t count);
    static void AddPacket(std::vector<uint8_t>& bytes, uint8_t line, uint8_t did, uint8_t sdid,
                          const std::vector<uint8_t>& data);
};
