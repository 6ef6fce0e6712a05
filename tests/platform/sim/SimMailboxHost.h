#pragma once

// The host's side of a board's mailbox, as a test plays it: it writes into its outgoing window (status
// word last) and reads and empties its incoming window through the register window, as the mailbox block
// does.

#include "platform/sim/SimPCIFunction.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

class SimMailboxHost
{
public:
    static constexpr uint32_t cBase = 3392;
    static constexpr uint32_t cIncomingStatus = cBase + 31;
    static constexpr uint32_t cOutgoing = cBase + 32;
    static constexpr uint32_t cOutgoingStatus = cBase + 63;

    explicit SimMailboxHost(SimPCIFunction& board) : mBoard(board) {}

    void Send(uint8_t protocol, const std::string& bytes)
    {
        for (size_t k = 0; k * 4 < bytes.size(); k++)
        {
            uint32_t word = 0;
            for (size_t b = 0; b < 4 && k * 4 + b < bytes.size(); b++)
            {
                word |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[k * 4 + b])) << (24 - 8 * b);
            }
            mBoard.Registers().Write(cOutgoing + static_cast<uint32_t>(k), word);
        }
        mBoard.Registers().Write(cOutgoingStatus, 0x01000000u | static_cast<uint32_t>(protocol) << 16 |
                                                      static_cast<uint32_t>(bytes.size()));
    }

    // A system-information request as the host's message library encodes it.
    void SendSystemInfoRequest(uint8_t sequence)
    {
        Send(3, std::string("\xC2\x06\x02\x08", 4) + static_cast<char>(sequence));
    }

    bool Full() { return mBoard.Registers().Read(cIncomingStatus) != 0; }

    // Waits (a few seconds at most) for a message in the incoming window, takes it and empties the window.
    bool Read(std::string& bytes, uint32_t* status = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Full())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const uint32_t header = mBoard.Registers().Read(cIncomingStatus);
        bytes.clear();
        for (uint32_t i = 0; i < (header & 0xFFFF); i++)
        {
            bytes.push_back(static_cast<char>(mBoard.Registers().Read(cBase + i / 4) >> (24 - 8 * (i % 4))));
        }
        if (status != nullptr)
        {
            *status = header;
        }
        mBoard.Registers().Write(cIncomingStatus, 0);
        return true;
    }

    // Introduces the host (system-information request 1) and takes the answer.
    bool Connect()
    {
        SendSystemInfoRequest(1);
        std::string answer;
        return Read(answer);
    }

private:
    SimPCIFunction& mBoard;
};
