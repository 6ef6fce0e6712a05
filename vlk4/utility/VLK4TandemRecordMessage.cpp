#include "vlk4/utility/VLK4TandemRecordMessage.h"

using ekv::vlk4tandemrecord::BaseMessage;

EKVStatus VLK4TandemRecordMessage::BuildSystemInfoRequest(uint32_t sequenceNumber, std::string& bytes)
{
    BaseMessage message;
    message.MutableExtension(ekv::vlk4tandemrecord::system_info_request)->set_sequence_number(sequenceNumber);
    if (!message.SerializeToString(&bytes))
    {
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TandemRecordMessage::Parse(const std::string& bytes, BaseMessage& message)
{
    // The partial parse keeps "does not decode" apart from "lacks a sequence number"; the completeness
    // check that a plain parse would make is done right after.
    if (!message.ParsePartialFromString(bytes))
    {
        message.Clear();
        return EKV_STATUS_NO_INPUT;
    }
    if (!message.IsInitialized())
    {
        message.Clear();
        return EKV_STATUS_MISSING;
    }
    return EKV_STATUS_SUCCESS;
}
