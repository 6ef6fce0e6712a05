/*
 * Builds messages with the generated protobuf classes and turns them into wire bytes. Each builder
 * starts from an empty BaseMessage and fills one extension, and which extension is present tells
 * the kind of message. A frame notice goes from Frame through FrameMessage to Bytes, while the
 * other builders fill their extension and call Bytes themselves. Nothing is kept between calls:
 * sequence numbers come from the caller, and no builder advances them.
 */
#pragma once

#include "vlk4/utility/vlk4tandemrecord.pb.h"

#include <cstdint>
#include <string>

// Messages of the device's processor as it sends them to the host, built with the message classes.
namespace TandemRecordNotice
{

// What a frame notice announces; lengths of 0 move nothing.
struct Frame
{
    uint32_t sequence = 1;
    uint32_t frameNumber = 1;
    uint32_t videoFormat = 79;
    std::string clipName = "A001C003";
    uint32_t videoAddress = 0;
    uint32_t videoLength = 0;
    uint32_t ancAddress = 0;
    uint32_t ancLength = 0;
    uint32_t audioHeadAddress = 0;
    uint32_t audioHeadLength = 0;
    uint32_t audioTailAddress = 0;
    uint32_t audioTailLength = 0;
    // The camera's own fields; left out of the message when hasCameraFields is false.
    bool hasCameraFields = false;
    uint32_t timeCode = 0;
    bool dropFrame = false;
    ekv::vlk4tandemrecord::TransportState transport = ekv::vlk4tandemrecord::IDLE;
};

inline std::string Bytes(const ekv::vlk4tandemrecord::BaseMessage& message)
{
    std::string bytes;
    message.SerializeToString(&bytes);
    return bytes;
}

// Returns the message unserialized, so a caller can still change or clear fields before passing it
// to Bytes; FrameBytes does both steps at once.
inline ekv::vlk4tandemrecord::BaseMessage FrameMessage(const Frame& frame)
{
    ekv::vlk4tandemrecord::BaseMessage message;
    auto* notice = message.MutableExtension(ekv::vlk4tandemrecord::new_frame);
    notice->set_sequence_number(frame.sequence);
    notice->set_frame_number(frame.frameNumber);
    notice->set_video_format(frame.videoFormat);
    notice->set_clip_name(frame.clipName);
    notice->set_video_dma_addr(frame.videoAddress);
    notice->set_video_dma_length(frame.videoLength);
    notice->set_anc_f1_dma_addr(frame.ancAddress);
    notice->set_anc_f1_dma_length(frame.ancLength);
    notice->set_audio_head_dma_addr(frame.audioHeadAddress);
    notice->set_audio_head_dma_length(frame.audioHeadLength);
    notice->set_audio_tail_dma_addr(frame.audioTailAddress);
    notice->set_audio_tail_dma_length(frame.audioTailLength);
    // Skipping the setters keeps these fields absent, so values set in the Frame are ignored while
    // the flag is false. With the flag true, even a time code of 0, false and IDLE are set
    // explicitly.
    if (frame.hasCameraFields)
    {
        notice->set_time_code(frame.timeCode);
        notice->set_drop_frame(frame.dropFrame);
        notice->set_transport_state(frame.transport);
    }
    return message;
}

inline std::string FrameBytes(const Frame& frame)
{
    return Bytes(FrameMessage(frame));
}

inline std::string StartClipBytes(uint32_t sequence)
{
    ekv::vlk4tandemrecord::BaseMessage message;
    // MutableExtension creates the extension on first access, which is what marks this message as
    // a clip start.
    message.MutableExtension(ekv::vlk4tandemrecord::start_clip)->set_sequence_number(sequence);
    return Bytes(message);
}

inline std::string EndClipBytes(uint32_t sequence)
{
    ekv::vlk4tandemrecord::BaseMessage message;
    message.MutableExtension(ekv::vlk4tandemrecord::end_clip)->set_sequence_number(sequence);
    return Bytes(message);
}

inline std::string SystemInfoResponseBytes(uint32_t sequence, const std::string& name)
{
    ekv::vlk4tandemrecord::BaseMessage message;
    auto* response = message.MutableExtension(ekv::vlk4tandemrecord::system_info_response);
    response->set_sequence_number(sequence);
    response->set_system_name(name);
    // The address is the same in every response, so responses differ only by sequence number and
    // name.
    response->set_system_ip_address("169.254.9.9");
    return Bytes(message);
}

} // namespace TandemRecordNotice
