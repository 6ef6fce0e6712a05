/*
 * Forwards every call to one simulated machine, built for the named device and owned for the
 * board's lifetime, always addressing its first device or index 0.
 */
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"

#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"

VLK4SimulatedBoard::VLK4SimulatedBoard(const std::string& device)
    : mName(device), mpMachine(std::make_unique<VLK4SimulatedMachine>(device))
{
}

// Defaulted here, where the machine's type is complete: the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
VLK4SimulatedBoard::~VLK4SimulatedBoard() = default;

DeviceInformationType VLK4SimulatedBoard::Device()
{
    return mpMachine->FirstDevice(mName);
}

SimPCIFunction& VLK4SimulatedBoard::Hardware()
{
    return mpMachine->Device(0);
}

bool VLK4SimulatedBoard::WaitForSleepersInDriver(unsigned count)
{
    return mpMachine->WaitForSleepersInDriver(count);
}

bool VLK4SimulatedBoard::PowerDown()
{
    return mpMachine->Machine().PowerDown(0);
}

bool VLK4SimulatedBoard::PowerUp()
{
    return mpMachine->Machine().PowerUp(0);
}
