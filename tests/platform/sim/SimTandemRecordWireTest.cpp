/*
 * Checks the bytes built for new frame, clip start and clip end messages, each wrapped as a single
 * length-delimited extension field. The frame tests fill a SimFrame, encode it and decode it again
 * with the separate SimWireReader, so the encoder is not judged by its own decoding code. The clip
 * test compares raw bytes, and the last test runs FindField over whole, truncated and unknown
 * input.
 */
#include "platform/sim/SimTandemRecordWire.h"

#include "platform/sim/SimDeviceProcessor.h"
#include "platform/sim/SimFrameSource.h"
#include "tests/platform/sim/SimWireReader.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

SimFrame CameraFrame()
{
    SimFrame frame;
    frame.frameNumber = 7;
    frame.clipName = "A001C002";
    frame.videoFormat = 82;
    frame.videoAddress = 0x01000000;
    frame.videoLength = 13271040;
    frame.ancAddress = 0x00110000;
    frame.ancLength = 0;
    frame.audioHeadAddress = 0x00200040;
    frame.audioHeadLength = 1602 * 64;
    frame.audioTailAddress = 0x00200000;
    frame.audioTailLength = 0;
    frame.cameraFields = true;
    frame.timeCode = 0x01020304;
    frame.dropFrame = true;
    frame.transportState = cSimTransportRecording;
    return frame;
}

TEST(SimTandemRecordWireTest, AFrameNoticeCarriesEveryFieldOnce)
{
    std::map<uint32_t, SimWireReader::Field> fields;
    ASSERT_TRUE(SimWireReader::ParseExtension(SimTandemRecordWire::NewFrame(CameraFrame(), 99), 103, fields));
    // Fields 15 and 21 are zero and must still be on the wire. The clip name, field 2, is checked
    // apart from this map because it carries bytes, not a varint.
    const std::map<uint32_t, uint64_t> expected = {
        {1, 99},          {4, 7},           {5, 82},          {12, 0x01000000}, {13, 13271040},
        {14, 0x00110000}, {15, 0},          {18, 0x00200040}, {19, 1602 * 64},  {20, 0x00200000},
        {21, 0},          {23, 0x01020304}, {24, 1},          {25, 1},
    };
    for (const auto& [number, value] : expected)
    {
        // The count comes first because operator[] would add a missing field to the map, hiding
        // its absence and upsetting the size check at the end.
        ASSERT_EQ(1u, fields.count(number)) << number;
        EXPECT_EQ(0u, fields[number].wireType) << number;
        EXPECT_EQ(value, fields[number].value) << number;
    }
    ASSERT_EQ(1u, fields.count(2));
    EXPECT_EQ(2u, fields[2].wireType);
    EXPECT_EQ("A001C002", fields[2].bytes);
    EXPECT_EQ(expected.size() + 1, fields.size());
}

TEST(SimTandemRecordWireTest, TheRecordersNoticeLeavesOutTheCamerasFields)
{
    SimFrame frame = CameraFrame();
    frame.cameraFields = false;
    std::map<uint32_t, SimWireReader::Field> fields;
    ASSERT_TRUE(SimWireReader::ParseExtension(SimTandemRecordWire::NewFrame(frame, 1), 103, fields));
    EXPECT_EQ(0u, fields.count(23));
    EXPECT_EQ(0u, fields.count(24));
    EXPECT_EQ(0u, fields.count(25));
    // The full notice has 15 fields, 14 numbers and the clip name; without 23, 24 and 25 there are
    // 12.
    EXPECT_EQ(12u, fields.size());
}

TEST(SimTandemRecordWireTest, ANoticeAtTheLargestValuesFitsTheMailbox)
{
    // Every number as large as the device can make it: counters at their end, addresses at the top of
    // card memory, lengths at the host's slot capacities, the last time code of the day, the longest clip
    // name.
    SimFrame frame;
    // A varint holds seven bits a byte, so size grows with value: 0xFFFFFFFF takes five bytes
    // where 7 takes one.
    frame.frameNumber = 0xFFFFFFFF;
    frame.clipName = std::string(SimFrameSource::cMaxClipName, 'W');
    frame.videoFormat = 83;
    frame.videoAddress = (1u << 30) - 1;
    frame.videoLength = 35858592;
    frame.ancAddress = (1u << 30) - 1;
    frame.ancLength = 65536;
    frame.audioHeadAddress = (1u << 30) - 1;
    frame.audioHeadLength = 1000000;
    frame.audioTailAddress = (1u << 30) - 1;
    frame.audioTailLength = 1000000;
    frame.cameraFields = true;
    // 23:59:59:29, one byte each: 0x17, 0x3B, 0x3B, 0x1D.
    frame.timeCode = 0x173B3B1D;
    frame.dropFrame = true;
    frame.transportState = cSimTransportRecording;
    const std::string bytes = SimTandemRecordWire::NewFrame(frame, 0xFFFFFFFF);
    EXPECT_LE(bytes.size(), SimDeviceProcessor::kPayloadBytes);
    std::map<uint32_t, SimWireReader::Field> fields;
    ASSERT_TRUE(SimWireReader::ParseExtension(bytes, 103, fields));
    EXPECT_EQ(0xFFFFFFFFu, fields[4].value);
    EXPECT_EQ(frame.clipName, fields[2].bytes);
}

TEST(SimTandemRecordWireTest, ClipMessagesCarryTheirSequenceNumberAndClipName)
{
    // Field 101 (or 102) holding field 1 = 5 and field 2 = "C1".
    EXPECT_EQ(std::string("\xAA\x06\x06\x08\x05\x12\x02"
                          "C1",
                          9),
              SimTandemRecordWire::StartClip(5, "C1"));
    // 128 no longer fits in seven bits, so it goes out as 0x80 0x01 and the inner length grows
    // from 6 to 7. The outer key 0xB2 0x06 is 818, which is 102 * 8 + 2, a length-delimited field.
    EXPECT_EQ(std::string("\xB2\x06\x07\x08\x80\x01\x12\x02"
                          "C1",
                          10),
              SimTandemRecordWire::EndClip(128, "C1"));
}

TEST(SimTandemRecordWireTest, FieldsAreFoundWhateverSurroundsThem)
{
    std::string bytes;
    // 300 encodes as 0xAC 0x02, so with its key 0x18 this field fills bytes 0 to 2. The six-byte
    // cut further down keeps it whole and is still refused: a broken tail spoils even a field that
    // comes before it.
    SimTandemRecordWire::WriteVarintField(bytes, 3, 300);
    bytes += std::string("\x21\x01\x02\x03\x04\x05\x06\x07\x08", 9); // field 4, 64-bit
    bytes += std::string("\x2D\x01\x02\x03\x04", 5);                 // field 5, 32-bit
    SimTandemRecordWire::WriteBytesField(bytes, 6, "abc");
    uint64_t value = 0;
    std::string contents;
    ASSERT_TRUE(SimTandemRecordWire::FindField(bytes, 3, SimTandemRecordWire::cWireVarint, value, contents));
    EXPECT_EQ(300u, value);
    ASSERT_TRUE(SimTandemRecordWire::FindField(bytes, 6, SimTandemRecordWire::cWireBytes, value, contents));
    EXPECT_EQ("abc", contents);
    // The right number with the wrong wire type is not the field.
    EXPECT_FALSE(SimTandemRecordWire::FindField(bytes, 3, SimTandemRecordWire::cWireBytes, value, contents));
    // Cut short inside the 64-bit field, or inside a length.
    EXPECT_FALSE(SimTandemRecordWire::FindField(bytes.substr(0, 6), 3, SimTandemRecordWire::cWireVarint,
                                                value, contents));
    // Key 0x32 is field 6 with wire type 2; it announces five bytes and only two follow.
    EXPECT_FALSE(SimTandemRecordWire::FindField(std::string("\x32\x05"
                                                            "ab",
                                                            4),
                                                6, SimTandemRecordWire::cWireBytes, value, contents));
    // An unknown wire type.
    EXPECT_FALSE(SimTandemRecordWire::FindField(std::string("\x0B\x00", 2), 1, 0, value, contents));
}

} // namespace
