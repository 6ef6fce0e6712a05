#include "platform/sim/SimDeviceProcessor.h"

#include "platform/sim/SimInterruptController.h"
#include "platform/sim/SimRegisterSpace.h"

#include <chrono>
#include <cstring>
#include <utility>

namespace
{

// Words of the host's incoming window (the processor's outgoing one) and of the host's outgoing window.
constexpr uint32_t kHostIncoming = 0;
constexpr uint32_t kHostOutgoing = 32;
constexpr uint32_t kStatusWord = 31;

// Protocol-buffer wire types and the field numbers of the system-information exchange.
constexpr uint32_t kWireVarint = 0;
constexpr uint32_t kWire64 = 1;
constexpr uint32_t kWireBytes = 2;
constexpr uint32_t kWire32 = 5;
constexpr uint32_t kSystemInfoRequest = 104;
constexpr uint32_t kSystemInfoResponse = 105;

bool ReadVarint(const std::string& bytes, size_t& at, uint64_t& value)
{
    value = 0;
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

void WriteVarint(std::string& bytes, uint64_t value)
{
    while (value >= 0x80)
    {
        bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

// Finds a field in one message's bytes: its varint value or its length-delimited contents. Fields of
// other numbers are skipped by their wire type; false when the bytes do not decode or lack the field.
bool FindField(const std::string& bytes, uint32_t number, uint32_t wireType, uint64_t& value,
               std::string& contents)
{
    size_t at = 0;
    bool found = false;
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
        case kWireVarint:
            if (!ReadVarint(bytes, at, word))
            {
                return false;
            }
            break;
        case kWire64:
        case kWire32:
        {
            const size_t size = type == kWire64 ? 8 : 4;
            if (bytes.size() - at < size)
            {
                return false;
            }
            at += size;
            break;
        }
        case kWireBytes:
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
            value = word;
            contents = std::move(part);
            found = true;
        }
    }
    return found;
}

void WriteBytesField(std::string& bytes, uint32_t number, const std::string& contents)
{
    WriteVarint(bytes, (static_cast<uint64_t>(number) << 3) | kWireBytes);
    WriteVarint(bytes, contents.size());
    bytes += contents;
}

} // namespace

const SimMailboxModel* SimFindMailboxModel(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    for (const SimMailboxModel& model : cSimMailboxModels)
    {
        if (std::strcmp(model.name, name) == 0)
        {
            return &model;
        }
    }
    return nullptr;
}

SimDeviceProcessor::SimDeviceProcessor(const SimMailboxModel& model, SimRegisterSpace& registers,
                                       SimInterruptController& interrupts, std::string systemName,
                                       std::string systemAddress)
    : mModel(model), mRegisters(registers), mInterrupts(interrupts), mSystemName(std::move(systemName)),
      mSystemAddress(std::move(systemAddress)), mStop(false), mTake(true), mChanged(false)
{
    // The two status words are where each side hands a window over; the payload words are plain storage.
    auto handOver = [this](uint32_t reg, uint32_t value)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mRegisters.Poke(reg, value);
        mChanged = true;
        mWake.notify_all();
    };
    mRegisters.SetWriteHook(mModel.base + kHostIncoming + kStatusWord, 1, handOver);
    mRegisters.SetWriteHook(mModel.base + kHostOutgoing + kStatusWord, 1, handOver);
    mThread = std::thread([this] { Run(); });
}

SimDeviceProcessor::~SimDeviceProcessor()
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        mStop = true;
        mWake.notify_all();
    }
    mThread.join();
}

bool SimDeviceProcessor::Post(uint8_t protocol, uint8_t sender, const std::string& bytes)
{
    if (bytes.size() > kPayloadBytes)
    {
        return false;
    }
    std::lock_guard<std::mutex> hold(mLock);
    mPending.push_back(Message{protocol, sender, bytes});
    mChanged = true;
    mWake.notify_all();
    return true;
}

void SimDeviceProcessor::SetTakeMessages(bool take)
{
    std::lock_guard<std::mutex> hold(mLock);
    mTake = take;
    mChanged = true;
    mWake.notify_all();
}

std::vector<SimDeviceProcessor::Message> SimDeviceProcessor::Received()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mReceived;
}

bool SimDeviceProcessor::WaitForReceived(size_t count, unsigned milliseconds)
{
    std::unique_lock<std::mutex> hold(mLock);
    return mTaken.wait_for(hold, std::chrono::milliseconds(milliseconds),
                           [&] { return mReceived.size() >= count; });
}

size_t SimDeviceProcessor::Pending()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mPending.size();
}

void SimDeviceProcessor::Run()
{
    std::unique_lock<std::mutex> hold(mLock);
    while (!mStop)
    {
        mWake.wait(hold, [&] { return mStop || mChanged; });
        mChanged = false;
        if (mStop)
        {
            break;
        }
        TakeHostMessage();
        PostPending();
    }
}

void SimDeviceProcessor::TakeHostMessage()
{
    const uint32_t window = mModel.base + kHostOutgoing;
    const uint32_t status = mRegisters.Peek(window + kStatusWord);
    if (!mTake || status == 0)
    {
        return;
    }
    Message message{static_cast<uint8_t>(status >> 16), static_cast<uint8_t>(status >> 24), std::string()};
    // The firmware takes no more than the window holds, whatever the length claims.
    size_t length = status & 0xFFFF;
    if (length > kPayloadBytes)
    {
        length = kPayloadBytes;
    }
    for (size_t i = 0; i < length; i++)
    {
        const uint32_t word = mRegisters.Peek(window + static_cast<uint32_t>(i / 4));
        message.bytes.push_back(static_cast<char>(word >> (24 - 8 * (i % 4))));
    }
    mRegisters.Poke(window + kStatusWord, 0);

    uint32_t sequence = 0;
    if (message.protocol == kTandemRecordProtocol && ParseSystemInfoRequest(message.bytes, sequence))
    {
        mPending.push_back(Message{kTandemRecordProtocol, kSender,
                                   BuildSystemInfoResponse(sequence, mSystemName, mSystemAddress)});
    }
    mReceived.push_back(std::move(message));
    mTaken.notify_all();

    mLock.unlock();
    mInterrupts.Raise(mModel.hostOutgoingBit);
    mLock.lock();
}

void SimDeviceProcessor::PostPending()
{
    const uint32_t window = mModel.base + kHostIncoming;
    if (mPending.empty() || mRegisters.Peek(window + kStatusWord) != 0)
    {
        return;
    }
    const Message message = std::move(mPending.front());
    mPending.pop_front();
    for (uint32_t k = 0; k < kWindowWords - 1; k++)
    {
        uint32_t word = 0;
        for (uint32_t b = 0; b < 4; b++)
        {
            const size_t i = k * 4 + b;
            if (i < message.bytes.size())
            {
                word |= static_cast<uint32_t>(static_cast<uint8_t>(message.bytes[i])) << (24 - 8 * b);
            }
        }
        mRegisters.Poke(window + k, word);
    }
    // The status word last: the host never sees a header whose payload is not yet in place.
    mRegisters.Poke(window + kStatusWord, static_cast<uint32_t>(message.sender) << 24 |
                                              static_cast<uint32_t>(message.protocol) << 16 |
                                              static_cast<uint32_t>(message.bytes.size()));
    mLock.unlock();
    mInterrupts.Raise(mModel.hostIncomingBit);
    mLock.lock();
}

bool SimDeviceProcessor::ParseSystemInfoRequest(const std::string& bytes, uint32_t& sequenceNumber)
{
    uint64_t unused = 0;
    std::string request;
    if (!FindField(bytes, kSystemInfoRequest, kWireBytes, unused, request))
    {
        return false;
    }
    uint64_t sequence = 0;
    std::string none;
    if (!FindField(request, 1, kWireVarint, sequence, none))
    {
        return false;
    }
    sequenceNumber = static_cast<uint32_t>(sequence);
    return true;
}

std::string SimDeviceProcessor::BuildSystemInfoResponse(uint32_t sequenceNumber, const std::string& name,
                                                        const std::string& address)
{
    std::string response;
    WriteVarint(response, (1u << 3) | kWireVarint);
    WriteVarint(response, sequenceNumber);
    WriteBytesField(response, 2, name);
    WriteBytesField(response, 3, address);
    std::string bytes;
    WriteBytesField(bytes, kSystemInfoResponse, response);
    return bytes;
}
