#pragma once

// A product's device class opened through the program's transport and the driver against a simulated
// board that stands for it: the simulator has no board of its own for every product, and creating and
// opening blocks reaches only the registers they place, so the blocks' registers land on the stand-in's
// register space, where a test reads what they wrote and sets what they read.

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <cstdint>
#include <string>

template <class Device> class VLK4ProductOnBoard
{
public:
    // A name, when given, is the product's own, which picks its crosspoint and audio routing tables.
    VLK4ProductOnBoard(const std::string& board, _VLK4DeviceType type,
                       const std::string& name = std::string())
        : mBoard(board)
    {
        DeviceInformationType info = mBoard.Device();
        info.deviceType = type;
        if (!name.empty())
        {
            info.name = name;
        }
        opened = mDevice.Initialize(info) == 2 && mDevice.Open() == 2;
    }
    ~VLK4ProductOnBoard() { mDevice.Close(); }

    VLK4ProductOnBoard(const VLK4ProductOnBoard&) = delete;
    VLK4ProductOnBoard& operator=(const VLK4ProductOnBoard&) = delete;

    template <class Block> Block* Get(VLK4WidgetType type, unsigned long instance = 0)
    {
        return dynamic_cast<Block*>(mDevice.GetWidget(type, instance));
    }

    SimRegisterSpace& Registers() { return mBoard.Hardware().Registers(); }
    uint32_t Peek(uint32_t reg) { return Registers().Peek(reg); }
    void Poke(uint32_t reg, uint32_t value) { Registers().Poke(reg, value); }
    VLK4DeviceControl* Control() { return mDevice.GetDeviceControl(); }
    Device& ProductDevice() { return mDevice; }
    VLK4SimulatedBoard& Board() { return mBoard; }

    bool opened = false;

private:
    VLK4SimulatedBoard mBoard;
    Device mDevice;
};
