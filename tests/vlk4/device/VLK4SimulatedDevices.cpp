#include "tests/vlk4/device/VLK4SimulatedDevices.h"

#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"

VLK4SimulatedDevices::VLK4SimulatedDevices(const std::string& devices)
    : mpMachine(std::make_unique<VLK4SimulatedMachine>(devices))
{
}

VLK4SimulatedDevices::~VLK4SimulatedDevices() = default;

DeviceInformationType VLK4SimulatedDevices::FirstDevice(const std::string& name)
{
    return mpMachine->FirstDevice(name);
}

int VLK4SimulatedDevices::UserClients(size_t index)
{
    return mpMachine->UserClients(index);
}

bool VLK4SimulatedDevices::WaitForMessagesInDriver(uint32_t count, size_t index)
{
    return mpMachine->WaitForMessagesInDriver(count, index);
}

uint32_t VLK4SimulatedDevices::PeekRegister(uint32_t reg, size_t index)
{
    return mpMachine->Device(index).Registers().Peek(reg);
}

void VLK4SimulatedDevices::RaiseInterrupt(uint32_t statusBits, size_t index)
{
    mpMachine->Device(index).Interrupts().Raise(statusBits);
}
