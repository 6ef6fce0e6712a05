#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/utility/vlk4tandemrecord.pb.h"

#include <cstdint>
#include <string>

// Turns tandem-record messages into the bytes of one mailbox message and back. The device's
// processor is outside input: a message that does not decode, or that carries a kind of message
// without its sequence number, is refused as a whole, so that nothing half-filled is acted on.
class VLK4TandemRecordMessage
{
public:
    // The bytes of a BaseMessage that carries only a system information request.
    static EKVStatus BuildSystemInfoRequest(uint32_t sequenceNumber, std::string& bytes);

    // Parses the bytes of one mailbox message into message, replacing what it held. 2 when the bytes
    // are a BaseMessage and every kind of message it carries has its sequence number (a message that
    // carries no kind at all also parses); -19 when the bytes do not decode; -6 when a kind of message
    // lacks its sequence number. On failure message is left empty.
    static EKVStatus Parse(const std::string& bytes, ekv::vlk4tandemrecord::BaseMessage& message);
};
