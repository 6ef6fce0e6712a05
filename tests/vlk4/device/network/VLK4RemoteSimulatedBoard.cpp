/*
 * Makes the simulated machine before the driver connects, because the driver is initialised with
 * the device information that machine hands out, and keeps the open result for teardown.
 */
#include "tests/vlk4/device/network/VLK4RemoteSimulatedBoard.h"

#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

VLK4RemoteSimulatedBoard::VLK4RemoteSimulatedBoard(const std::string& device)
    : mpMachine(std::make_unique<VLK4SimulatedMachine>(device)), mpDriver(std::make_unique<VLK4LocalIO>())
{
    const DeviceInformationType info = mpMachine->FirstDevice(device);
    // Each step runs only if the one before it succeeded, so Close in the destructor is reached
    // only after an Open that returned 2.
    mOpened = info.service != 0 && mpDriver->Initialize(info) == 2 && mpDriver->Open() == 2;
}

VLK4RemoteSimulatedBoard::~VLK4RemoteSimulatedBoard()
{
    // The connection goes before the machine that serves it.
    if (mOpened)
    {
        mpDriver->Close();
    }
    mpDriver.reset();
    mpMachine.reset();
}

VLK4BaseIO& VLK4RemoteSimulatedBoard::Driver()
{
    return *mpDriver;
}

SimPCIFunction& VLK4RemoteSimulatedBoard::Device()
{
    return mpMachine->Device();
}

SimMachine& VLK4RemoteSimulatedBoard::Machine()
{
    return mpMachine->Machine();
}
