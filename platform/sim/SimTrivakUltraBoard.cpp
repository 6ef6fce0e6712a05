#include "platform/sim/SimTrivakUltraBoard.h"

#include "platform/sim/SimInterruptController.h"
#include "platform/sim/SimRegisterSpace.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
// Register offsets of a configuration engine.
constexpr uint32_t cConfigControl = 0;
constexpr uint32_t cConfigWriteData = 1;
constexpr uint32_t cConfigStatus = 3;
constexpr uint32_t cFlashByteCount = 4;
constexpr uint32_t cFlashCommand = 5;
constexpr uint32_t cFlashReadData = 7;

constexpr uint32_t cAuroraStatusOffset = 10; // of a scaler core's control group
constexpr uint32_t cSlotStatusOffset = 5;

constexpr uint32_t cReadCommand = 0x03;
constexpr uint32_t cSpiStatusCommand = 0x05;      // ready: bit 0 clear
constexpr uint32_t cInSystemStatusCommand = 0xD7; // ready: bit 7 set
constexpr uint32_t cMainFlashPort = 1;
constexpr unsigned cMainConfigBlock = 2;

// The header of the main FPGA's image, then its sync word.
std::vector<uint8_t> MainImage()
{
    std::vector<uint8_t> image = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F,
                                  0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
    auto field = [&image](char key, const char* text)
    {
        const size_t length = std::strlen(text) + 1;
        image.push_back(static_cast<uint8_t>(key));
        image.push_back(static_cast<uint8_t>(length >> 8));
        image.push_back(static_cast<uint8_t>(length));
        image.insert(image.end(), text, text + length);
    };
    field('a', "tuvi4main.ncd;UserID=0xFFFFFFFF");
    field('b', "6vlx130tff784");
    field('c', "2013/05/21");
    field('d', "10:20:30");
    const uint8_t data[] = {'e', 0x00, 0x00, 0x10, 0x00};
    image.insert(image.end(), data, data + sizeof(data));
    image.resize(image.size() + 44, 0xFF);
    const uint8_t sync[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};
    image.insert(image.end(), sync, sync + sizeof(sync));
    return image;
}

struct ConfigEngine
{
    uint32_t base = 0;
    unsigned number = 0;
    uint32_t activePort = 0;
    uint32_t flashPort = 0;
};

struct Board
{
    SimRegisterSpace& registers;
    SimInterruptController& interrupts;
    std::mutex lock;
    ConfigEngine engines[3];
    std::vector<uint8_t> mainImage = MainImage();

    Board(SimRegisterSpace& space, SimInterruptController& controller)
        : registers(space), interrupts(controller)
    {
    }

    uint8_t FlashByte(unsigned engine, uint32_t port, uint32_t address) const
    {
        if (engine == cMainConfigBlock && port == cMainFlashPort)
        {
            if (address < mainImage.size())
            {
                return mainImage[address];
            }
            const size_t serial = std::strlen(SimTrivakUltraBoard::cSerialNumber);
            if (address >= SimTrivakUltraBoard::cSerialNumberAddress &&
                address <= SimTrivakUltraBoard::cSerialNumberAddress + serial)
            {
                const uint32_t i = address - SimTrivakUltraBoard::cSerialNumberAddress;
                return i < serial ? static_cast<uint8_t>(SimTrivakUltraBoard::cSerialNumber[i]) : 0;
            }
        }
        return 0xFF;
    }
};

uint32_t PortBits(uint32_t port)
{
    // Eight status bits per port; ports above 3 have none.
    return port < 4 ? 0x6u << (8 * port) : 0;
}

void ConfigControlWritten(Board& board, ConfigEngine& engine, uint32_t value)
{
    const uint32_t port = value >> 28;
    std::lock_guard<std::mutex> guard(board.lock);
    board.registers.Poke(engine.base + cConfigControl, value);
    uint32_t status = board.registers.Peek(engine.base + cConfigStatus);
    const uint32_t init = port < 4 ? 0x2u << (8 * port) : 0;
    status &= ~PortBits(port);
    if ((value & 1u) != 0)
    {
        // Program line released: the FPGA is ready for its data.
        status |= init;
    }
    engine.activePort = port;
    board.registers.Poke(engine.base + cConfigStatus, status);
}

void ConfigDataWritten(Board& board, ConfigEngine& engine)
{
    {
        std::lock_guard<std::mutex> guard(board.lock);
        const uint32_t port = engine.activePort;
        uint32_t status = board.registers.Peek(engine.base + cConfigStatus);
        if (port < 4 && (status & (0x2u << (8 * port))) != 0)
        {
            status |= 0x4u << (8 * port);
            board.registers.Poke(engine.base + cConfigStatus, status);
        }
    }
    board.interrupts.Raise(SimTrivakUltraBoard::cSpiMasterInterrupt);
}

void FlashCommandWritten(Board& board, ConfigEngine& engine, uint32_t value)
{
    {
        std::lock_guard<std::mutex> guard(board.lock);
        board.registers.Poke(engine.base + cFlashCommand, value);
        const uint32_t code = value >> 24;
        const uint32_t address = value & 0xFFFFFF;
        uint32_t reply = 0;
        if (code == cReadCommand)
        {
            for (uint32_t i = 0; i < 4; i++)
            {
                reply = reply << 8 | board.FlashByte(engine.number, engine.flashPort, address + i);
            }
        }
        else if (code == cInSystemStatusCommand)
        {
            reply = 0x80u << 24;
        }
        else if (code == cSpiStatusCommand)
        {
            reply = 0;
        }
        board.registers.Poke(engine.base + cFlashReadData, reply);
    }
    board.interrupts.Raise(SimTrivakUltraBoard::cSpiMasterInterrupt);
}
} // namespace

void SimTrivakUltraBoard::Install(SimRegisterSpace& registers, SimInterruptController& interrupts)
{
    auto board = std::make_shared<Board>(registers, interrupts);

    registers.Poke(cFirmwareRevision, cFirmwareRevisionValue);
    registers.Poke(cAEFirmwareVersion, cAEFirmwareVersionValue);
    registers.Poke(cVEFirmwareVersion, cVEFirmwareVersionValue);
    for (uint32_t slot : cExpansionSlots)
    {
        registers.Poke(slot + cSlotStatusOffset, cSlotStatusLinkUp);
    }
    for (uint32_t scaler : cScalers)
    {
        for (uint32_t core = 0; core < 4; core++)
        {
            registers.Poke(scaler + core * cScalerCoreStride + cAuroraStatusOffset, cScalerAuroraLinkUp);
        }
    }

    for (unsigned number = 0; number < 3; number++)
    {
        ConfigEngine& engine = board->engines[number];
        engine.base = cConfigBlocks[number];
        engine.number = number;
        registers.SetWriteHook(engine.base + cConfigControl, 1,
                               [board, &engine](uint32_t, uint32_t value)
                               { ConfigControlWritten(*board, engine, value); });
        registers.SetWriteHook(engine.base + cConfigWriteData, 1,
                               [board, &engine](uint32_t, uint32_t) { ConfigDataWritten(*board, engine); });
        registers.SetWriteHook(engine.base + cFlashByteCount, 1,
                               [board, &engine](uint32_t, uint32_t value)
                               {
                                   std::lock_guard<std::mutex> guard(board->lock);
                                   board->registers.Poke(engine.base + cFlashByteCount, value);
                                   engine.flashPort = value >> 28;
                               });
        registers.SetWriteHook(engine.base + cFlashCommand, 1,
                               [board, &engine](uint32_t, uint32_t value)
                               { FlashCommandWritten(*board, engine, value); });
    }
}
