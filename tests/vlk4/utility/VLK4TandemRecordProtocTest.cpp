/*
 * Checks our tandem record messages against the Protocol Buffers compiler in both directions. Two
 * tests serialize a message here and have Decode turn the bytes into text; the other two have
 * Encode turn text into bytes and give those to VLK4TandemRecordMessage::Parse. The tests share no
 * state: each makes its own EKVTestDirectory and passes its path to the compiler helper. Each also
 * asserts that the compiler started and exited with 0 before it looks at the output.
 */
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/vlk4/utility/TandemRecordProtoc.h"
#include "vlk4/utility/VLK4TandemRecordMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ekv::vlk4tandemrecord;

// The Protocol Buffers compiler, reading our schema, is a reader and writer of the messages that
// shares no code with this program.

TEST(VLK4TandemRecordProtoc, ReadsTheSystemInfoRequestWeWrite)
{
    EKVTestDirectory directory;
    std::string bytes;
    ASSERT_EQ(VLK4TandemRecordMessage::BuildSystemInfoRequest(1, bytes), 2);

    const TandemRecordProtoc::Result result = TandemRecordProtoc::Decode(bytes, directory.Path());
    ASSERT_TRUE(result.started) << result.problem;
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The whole text is compared, so an extra field, a missing one or a different extension name
    // breaks the match. The bracketed part is how text format writes an extension: by its full
    // name, package included.
    EXPECT_EQ(result.out, "[ekv.vlk4tandemrecord.system_info_request] {\n  sequence_number: 1\n}\n");
    // An empty error stream matters besides the exit code: as the last test shows, a message
    // lacking a required field can still end with exit code 0 and only a warning here.
    EXPECT_EQ(result.err, "");
}

TEST(VLK4TandemRecordProtoc, ReadsEveryFieldOfAFrameNoticeWeWrite)
{
    EKVTestDirectory directory;
    BaseMessage message;
    // The frame belongs to message, which creates it on this call; the pointer is valid only while
    // message lives.
    NewFrameMessage* frame = message.MutableExtension(new_frame);
    frame->set_sequence_number(7);
    // Four different bytes, so a swapped byte order would show: 0x01020304 is 16909060 in the
    // expected text.
    frame->set_time_code(0x01020304u);
    frame->set_clip_name("A001:C002");
    frame->set_reel_no("A001");
    frame->set_frame_number(4096);
    frame->set_drop_frame(true);
    frame->set_video_format(77);
    frame->set_video_color_space(1);
    frame->set_video_color_range(2);
    frame->set_video_aspect_ratio(3);
    frame->set_video_sampling(4);
    frame->set_video_bit_depth(12);
    frame->set_video_pixel_format(31);
    frame->set_audio_format(5);
    // Above the signed 32-bit maximum. Were the field signed, the text would show a negative
    // number instead of 2147483648.
    frame->set_video_dma_addr(0x80000000u);
    frame->set_video_dma_length(13271040);
    frame->set_anc_f1_dma_addr(0x90000000u);
    // Explicitly set to zero. Proto2 records that a field was set, so the text must contain
    // "anc_f1_dma_length: 0" rather than leave the line out.
    frame->set_anc_f1_dma_length(0);
    frame->set_anc_f2_dma_addr(0x90010000u);
    frame->set_anc_f2_dma_length(64);
    frame->set_audio_head_dma_addr(0xA0000000u);
    frame->set_audio_head_dma_length(6400);
    frame->set_audio_tail_dma_addr(0xA0100000u);
    frame->set_audio_tail_dma_length(1600);
    frame->set_transport_state(PAUSE);

    const TandemRecordProtoc::Result result =
        TandemRecordProtoc::Decode(message.SerializeAsString(), directory.Path());
    ASSERT_TRUE(result.started) << result.problem;
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(result.out.rfind("[ekv.vlk4tandemrecord.new_frame] {\n", 0), 0u) << result.out;
    // The order of these lines does not matter, since each is searched for on its own below.
    const std::vector<std::string> lines = {
        "sequence_number: 7",
        "time_code: 16909060",
        "clip_name: \"A001:C002\"",
        "reel_no: \"A001\"",
        "frame_number: 4096",
        "drop_frame: true",
        "video_format: 77",
        "video_color_space: 1",
        "video_color_range: 2",
        "video_aspect_ratio: 3",
        "video_sampling: 4",
        "video_bit_depth: 12",
        "video_pixel_format: 31",
        "audio_format: 5",
        "video_dma_addr: 2147483648",
        "video_dma_length: 13271040",
        "anc_f1_dma_addr: 2415919104",
        "anc_f1_dma_length: 0",
        "anc_f2_dma_addr: 2415984640",
        "anc_f2_dma_length: 64",
        "audio_head_dma_addr: 2684354560",
        "audio_head_dma_length: 6400",
        "audio_tail_dma_addr: 2685403136",
        "audio_tail_dma_length: 1600",
        "transport_state: PAUSE",
    };
    for (const std::string& line : lines)
    {
        // The leading newline and indent and the closing newline force a match on a whole line:
        // "anc_f2_dma_length: 64" cannot be satisfied by a line ending in 6400.
        EXPECT_NE(result.out.find("\n  " + line + "\n"), std::string::npos) << line << " missing in\n"
                                                                            << result.out;
    }
    // The search above proves that the expected lines are there; the total length proves that
    // nothing else is. A new setter call above needs a matching entry in lines, or this sum falls
    // short.
    EXPECT_EQ(
        result.out.size(), std::string("[ekv.vlk4tandemrecord.new_frame] {\n}\n").size() +
                               [&]
                               {
                                   size_t total = 0;
                                   for (const std::string& line : lines)
                                   {
                                       // Three more characters per line: two spaces of indent and
                                       // the newline. "sequence_number: 7" has 18 characters and
                                       // so counts as 21.
                                       total += line.size() + 3;
                                   }
                                   return total;
                               }())
        << "protoc reads fields we did not write:\n"
        << result.out;
}

// What a device's processor would send, written by the compiler from text, is what this program reads.
TEST(VLK4TandemRecordProtoc, WeReadWhatTheSchemaWrites)
{
    EKVTestDirectory directory;
    // One BaseMessage holding three kinds at once, with the frame's fields deliberately in neither
    // schema nor number order, which text format permits.
    const std::string text =
        "[ekv.vlk4tandemrecord.new_frame] {\n"
        "  sequence_number: 12\n"
        "  frame_number: 99\n"
        "  clip_name: \"B002:C003\"\n"
        "  video_dma_addr: 4026531840\n"
        "  video_dma_length: 11212344\n"
        "  audio_tail_dma_length: 0\n"
        "  time_code: 4294967295\n"
        "  drop_frame: true\n"
        "  transport_state: RECORDING\n"
        "}\n"
        "[ekv.vlk4tandemrecord.end_clip] { sequence_number: 13 clip_name: \"B002:C003\" }\n"
        "[ekv.vlk4tandemrecord.system_info_response] {\n"
        "  sequence_number: 14 system_name: \"Davu 4K\" system_ip_address: \"10.0.0.7\"\n"
        "}\n";
    const TandemRecordProtoc::Result result = TandemRecordProtoc::Encode(text, directory.Path());
    ASSERT_TRUE(result.started) << result.problem;
    ASSERT_EQ(result.exitCode, 0) << result.err;

    BaseMessage message;
    ASSERT_EQ(VLK4TandemRecordMessage::Parse(result.out, message), 2);
    // Asserted before reading, because GetExtension on an absent extension returns a default
    // instance whose zeros would make the later failures misleading.
    ASSERT_TRUE(message.HasExtension(new_frame));
    const NewFrameMessage& frame = message.GetExtension(new_frame);
    EXPECT_EQ(frame.sequence_number(), 12u);
    EXPECT_EQ(frame.frame_number(), 99u);
    EXPECT_EQ(frame.clip_name(), "B002:C003");
    EXPECT_EQ(frame.video_dma_addr(), 4026531840u);
    EXPECT_EQ(frame.video_dma_length(), 11212344u);
    // The tail length was sent as 0 and the head length was not sent. Both read as 0, so only the
    // has_ calls can tell them apart.
    EXPECT_TRUE(frame.has_audio_tail_dma_length());
    EXPECT_EQ(frame.audio_tail_dma_length(), 0u);
    EXPECT_FALSE(frame.has_audio_head_dma_length());
    EXPECT_EQ(frame.time_code(), 4294967295u);
    EXPECT_TRUE(frame.drop_frame());
    EXPECT_EQ(frame.transport_state(), RECORDING);
    ASSERT_TRUE(message.HasExtension(end_clip));
    EXPECT_EQ(message.GetExtension(end_clip).sequence_number(), 13u);
    EXPECT_EQ(message.GetExtension(end_clip).clip_name(), "B002:C003");
    ASSERT_TRUE(message.HasExtension(system_info_response));
    EXPECT_EQ(message.GetExtension(system_info_response).sequence_number(), 14u);
    EXPECT_EQ(message.GetExtension(system_info_response).system_name(), "Davu 4K");
    EXPECT_EQ(message.GetExtension(system_info_response).system_ip_address(), "10.0.0.7");
    EXPECT_FALSE(message.HasExtension(start_clip));
    EXPECT_FALSE(message.HasExtension(acknowledge));
    EXPECT_FALSE(message.HasExtension(system_info_request));
}

// A frame notice without its sequence number, as the compiler writes it from text (it warns that the
// message is incomplete), is refused by this program.
TEST(VLK4TandemRecordProtoc, FrameNoticeWithoutSequenceNumberIsRefused)
{
    EKVTestDirectory directory;
    const TandemRecordProtoc::Result result = TandemRecordProtoc::Encode(
        "[ekv.vlk4tandemrecord.new_frame] { frame_number: 5 }\n", directory.Path());
    ASSERT_TRUE(result.started) << result.problem;
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The compiler still writes the bytes when a required field is missing, so this warning is the
    // proof that the input really is incomplete in the intended place.
    EXPECT_NE(result.err.find("new_frame).sequence_number"), std::string::npos) << result.err;

    BaseMessage message;
    // Filled beforehand so that the checks below can show what a refusal does to old content:
    // neither this response nor the partly read frame may remain in message.
    message.MutableExtension(system_info_response)->set_sequence_number(3);
    EXPECT_EQ(VLK4TandemRecordMessage::Parse(result.out, message), -6);
    EXPECT_FALSE(message.HasExtension(new_frame));
    EXPECT_FALSE(message.HasExtension(system_info_response));
}
