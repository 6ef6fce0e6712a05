/*
 * Checks both directions of the tandem record protocol: requests built into bytes, and received
 * bytes parsed into a protobuf BaseMessage that carries its kinds of message as extensions. Most
 * tests write the wire bytes out by hand, so they do not depend on the serializer agreeing with
 * the parser. After a parse the kinds present are reduced to one set of bits and compared whole,
 * which also catches a kind that should not be there. Both calls return 2 on success; Parse
 * returns -19 for bytes that do not decode and -6 for a kind without its sequence number.
 */
#include "vlk4/utility/VLK4TandemRecordMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace ekv::vlk4tandemrecord;

namespace
{

std::string Bytes(std::initializer_list<uint8_t> values)
{
    // Built from a range, not from a C string, so zero bytes inside the message are kept.
    return std::string(values.begin(), values.end());
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The byte has to be unsigned: as a signed char, 0xC2 would be negative and the shift would
    // give a negative index into digits. As it is, 0xC2 gives the digits at 12 and 2, C2.
    for (unsigned char byte : bytes)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

// Which kinds of message a BaseMessage carries, one bit per extension number above 100.
enum Kind : unsigned
{
    // Bit 0 is extension 100 and bit 5 is 105. The number can be read from the wire: the tag bytes
    // C2 06 are the varint 834 = 104 * 8 + 2, which is extension 104, the request, with wire type
    // 2.
    kAcknowledge = 1u << 0,
    kStartClip = 1u << 1,
    kEndClip = 1u << 2,
    kNewFrame = 1u << 3,
    kRequest = 1u << 4,
    kResponse = 1u << 5,
};

unsigned KindsOf(const BaseMessage& message)
{
    unsigned kinds = 0;
    kinds |= message.HasExtension(acknowledge) ? kAcknowledge : 0u;
    kinds |= message.HasExtension(start_clip) ? kStartClip : 0u;
    kinds |= message.HasExtension(end_clip) ? kEndClip : 0u;
    kinds |= message.HasExtension(new_frame) ? kNewFrame : 0u;
    kinds |= message.HasExtension(system_info_request) ? kRequest : 0u;
    kinds |= message.HasExtension(system_info_response) ? kResponse : 0u;
    return kinds;
}

// A message that a receiver held from an earlier parse, so that a test sees what a parse leaves.
BaseMessage Earlier()
{
    BaseMessage message;
    // Two kinds are filled in, and a test that parses one of them again can still tell old from
    // new by the sequence numbers 41 and 42.
    NewFrameMessage* frame = message.MutableExtension(new_frame);
    frame->set_sequence_number(41);
    frame->set_frame_number(41);
    frame->set_video_dma_addr(0x1000);
    message.MutableExtension(end_clip)->set_sequence_number(42);
    return message;
}

} // namespace

TEST(VLK4TandemRecordMessage, SystemInfoRequestIsTheStandardWireForm)
{
    struct Case
    {
        uint32_t sequenceNumber;
        std::string bytes;
    };
    // The bytes are the two-byte tag, the length of the inner message, 08 for its field 1, and the
    // number as a varint. 300 is AC 02, since 0x2C + 2 * 128 = 300, and the largest number takes
    // five bytes, so the length is 6. Zero is written out too, because the field is required.
    const std::vector<Case> cases = {
        {1, Bytes({0xC2, 0x06, 0x02, 0x08, 0x01})},
        {0, Bytes({0xC2, 0x06, 0x02, 0x08, 0x00})},
        {300, Bytes({0xC2, 0x06, 0x03, 0x08, 0xAC, 0x02})},
        {0xFFFFFFFFu, Bytes({0xC2, 0x06, 0x06, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
    };
    for (const Case& c : cases)
    {
        std::string bytes = "left over";
        EXPECT_EQ(VLK4TandemRecordMessage::BuildSystemInfoRequest(c.sequenceNumber, bytes), 2);
        EXPECT_EQ(Hex(bytes), Hex(c.bytes)) << "sequence number " << c.sequenceNumber;

        BaseMessage parsed;
        ASSERT_EQ(VLK4TandemRecordMessage::Parse(bytes, parsed), 2);
        EXPECT_EQ(KindsOf(parsed), unsigned(kRequest));
        EXPECT_EQ(parsed.GetExtension(system_info_request).sequence_number(), c.sequenceNumber);
    }
}

// The device's processor is outside input: what does not decode, or carries a kind of message without
// its sequence number, is refused as a whole and leaves the receiver's message empty; everything else
// is taken, with fields and kinds this program does not know kept aside.
TEST(VLK4TandemRecordMessage, ParseAcceptsWhatDecodesCompletelyAndRefusesTheRest)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        EKVStatus status;
        unsigned kinds;
    };
    // Tags are varints of field number * 8 + wire type. C0 0C is 1600, field 200 with type 0,
    // which is unknown; C0 06 is 832, number 104 with type 0 where a request has type 2. Both are
    // kept aside and set no kind. A varint has at most ten bytes, so eleven of FF cannot end in
    // time. In the last case the valid kind at the front does not survive the refusal.
    const std::vector<Case> cases = {
        {"no bytes: a message of no kind", "", 2, 0},
        {"system information request", Bytes({0xC2, 0x06, 0x02, 0x08, 0x01}), 2, kRequest},
        {"frame notice and end of clip in one message",
         Bytes({0xBA, 0x06, 0x02, 0x08, 0x05, 0xB2, 0x06, 0x02, 0x08, 0x06}), 2, kNewFrame | kEndClip},
        {"every kind the device sends",
         Bytes({0xA2, 0x06, 0x02, 0x08, 0x01, 0xAA, 0x06, 0x02, 0x08, 0x02, 0xB2, 0x06, 0x02,
                0x08, 0x03, 0xBA, 0x06, 0x02, 0x08, 0x04, 0xCA, 0x06, 0x02, 0x08, 0x05}),
         2, kAcknowledge | kStartClip | kEndClip | kNewFrame | kResponse},
        {"unknown field number in the extension range", Bytes({0xC0, 0x0C, 0x01}), 2, 0},
        {"unknown field inside a frame notice", Bytes({0xBA, 0x06, 0x05, 0x08, 0x05, 0xF8, 0x06, 0x01}), 2,
         kNewFrame},
        {"a kind's number with the wrong wire type is not that kind", Bytes({0xC0, 0x06, 0x01}), 2, 0},
        {"acknowledge without sequence number", Bytes({0xA2, 0x06, 0x00}), -6, 0},
        {"start of clip without sequence number", Bytes({0xAA, 0x06, 0x00}), -6, 0},
        {"end of clip without sequence number", Bytes({0xB2, 0x06, 0x00}), -6, 0},
        {"frame notice with a frame number but no sequence number", Bytes({0xBA, 0x06, 0x02, 0x20, 0x05}), -6,
         0},
        {"system information response without sequence number", Bytes({0xCA, 0x06, 0x00}), -6, 0},
        {"one complete kind beside one without sequence number",
         Bytes({0xC2, 0x06, 0x02, 0x08, 0x01, 0xA2, 0x06, 0x00}), -6, 0},
        {"cut short inside the kind", Bytes({0xC2, 0x06, 0x02, 0x08}), -19, 0},
        {"length beyond the end", Bytes({0xC2, 0x06, 0x05, 0x08, 0x01}), -19, 0},
        {"cut short inside the tag", Bytes({0xC2}), -19, 0},
        {"field number 0", Bytes({0x00}), -19, 0},
        {"wire type 7", Bytes({0x0F}), -19, 0},
        {"endless varint", std::string(11, '\xFF'), -19, 0},
        {"a valid kind followed by garbage", Bytes({0xC2, 0x06, 0x02, 0x08, 0x01, 0x0F}), -19, 0},
    };
    for (const Case& c : cases)
    {
        BaseMessage message = Earlier();
        EXPECT_EQ(VLK4TandemRecordMessage::Parse(c.bytes, message), c.status) << c.what;
        EXPECT_EQ(KindsOf(message), c.kinds) << c.what;
        if (c.status != 2)
        {
            // The size counts unknown fields as well as kinds, so 0 means truly empty. Accepted
            // messages are left out of this check, since they may hold unknown fields.
            EXPECT_EQ(message.ByteSizeLong(), 0u) << c.what << ": a refused message must leave nothing";
        }
    }
}

TEST(VLK4TandemRecordMessage, ReusedMessageKeepsNothingOfTheMessageBefore)
{
    BaseMessage message = Earlier();
    ASSERT_EQ(VLK4TandemRecordMessage::Parse(Bytes({0xCA, 0x06, 0x02, 0x08, 0x07}), message), 2);
    EXPECT_EQ(KindsOf(message), unsigned(kResponse));
    EXPECT_EQ(message.GetExtension(system_info_response).sequence_number(), 7u);
    EXPECT_FALSE(message.GetExtension(system_info_response).has_system_name());
}

TEST(VLK4TandemRecordMessage, FrameNoticeAndEndOfClipBothReadable)
{
    BaseMessage sent;
    NewFrameMessage* frame = sent.MutableExtension(new_frame);
    frame->set_sequence_number(9);
    frame->set_frame_number(1234);
    frame->set_clip_name("A001:C002");
    frame->set_video_dma_addr(0x80000000u);
    frame->set_video_dma_length(11212344);
    // Set to 0 on purpose: a field that was set to zero must still arrive as present, while the
    // tail address, which is not set, must arrive as absent.
    frame->set_audio_tail_dma_length(0);
    frame->set_transport_state(RECORDING);
    EndClipMessage* end = sent.MutableExtension(end_clip);
    end->set_sequence_number(10);
    end->set_clip_name("A001:C002");

    BaseMessage received;
    ASSERT_EQ(VLK4TandemRecordMessage::Parse(sent.SerializeAsString(), received), 2);
    ASSERT_EQ(KindsOf(received), unsigned(kNewFrame | kEndClip));
    const NewFrameMessage& notice = received.GetExtension(new_frame);
    EXPECT_EQ(notice.sequence_number(), 9u);
    EXPECT_EQ(notice.frame_number(), 1234u);
    EXPECT_EQ(notice.clip_name(), "A001:C002");
    EXPECT_EQ(notice.video_dma_addr(), 0x80000000u);
    EXPECT_EQ(notice.video_dma_length(), 11212344u);
    EXPECT_TRUE(notice.has_audio_tail_dma_length());
    EXPECT_EQ(notice.audio_tail_dma_length(), 0u);
    EXPECT_FALSE(notice.has_audio_tail_dma_addr());
    EXPECT_EQ(notice.transport_state(), RECORDING);
    EXPECT_EQ(received.GetExtension(end_clip).sequence_number(), 10u);
    EXPECT_EQ(received.GetExtension(end_clip).clip_name(), "A001:C002");
}

// A transport state this program does not know is kept aside as an unknown field and the field reads
// as its first value.
TEST(VLK4TandemRecordMessage, UnknownTransportStateReadsAsIdle)
{
    for (uint8_t state : {uint8_t(6), uint8_t(9), uint8_t(127)})
    {
        BaseMessage message;
        // C0 01 is the tag of field 24 with type 0, the transport state, and the byte after it is
        // the value. 127 is the largest that fits in one byte, so the length of 5 holds for all
        // three states.
        const std::string bytes = Bytes({0xBA, 0x06, 0x05, 0x08, 0x01, 0xC0, 0x01, state});
        ASSERT_EQ(VLK4TandemRecordMessage::Parse(bytes, message), 2) << int(state);
        const NewFrameMessage& notice = message.GetExtension(new_frame);
        EXPECT_FALSE(notice.has_transport_state()) << int(state);
        EXPECT_EQ(notice.transport_state(), IDLE) << int(state);
        EXPECT_EQ(notice.GetReflection()->GetUnknownFields(notice).field_count(), 1) << int(state);
    }
    BaseMessage message;
    ASSERT_EQ(
        VLK4TandemRecordMessage::Parse(Bytes({0xBA, 0x06, 0x05, 0x08, 0x01, 0xC0, 0x01, 0x05}), message), 2);
    // The counterpart: 5 is a known state, so the same bytes with that value set the field.
    EXPECT_TRUE(message.GetExtension(new_frame).has_transport_state());
    EXPECT_EQ(message.GetExtension(new_frame).transport_state(), REWIND);
}
