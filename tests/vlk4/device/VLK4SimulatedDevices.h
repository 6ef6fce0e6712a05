#pragma once

// A machine of simulated devices served by the driver, for tests of the device library's own classes.
// The driver's headers do not meet the library's here: the driver names its feature lookup as the
// library does, so a test that needs both sees the machine through this class only.

#include "vlk4/device/DeviceInformationType.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VLK4SimulatedMachine;

class VLK4SimulatedDevices
{
public:
    // The devices as EKV_SIM_DEVICES names them.
    explicit VLK4SimulatedDevices(const std::string& devices);
    ~VLK4SimulatedDevices();

    VLK4SimulatedDevices(const VLK4SimulatedDevices&) = delete;
    VLK4SimulatedDevices& operator=(const VLK4SimulatedDevices&) = delete;

    // What enumeration would know of the first device's service.
    DeviceInformationType FirstDevice(const std::string& name = "Pemto");
    // Open connections to the device's driver.
    int UserClients(size_t index = 0);
    // Waits (a few seconds at most) until that many messages are inside the device's driver.
    bool WaitForMessagesInDriver(uint32_t count, size_t index = 0);
    // A register of the device's FPGA window, as the device holds it.
    uint32_t PeekRegister(uint32_t reg, size_t index = 0);
    // Sets a register of the FPGA window as the device would hold it.
    void PokeRegister(uint32_t reg, uint32_t value, size_t index = 0);
    // Reads of the register give the values in turn, the last one from then on.
    void ScriptRegisterReads(uint32_t reg, const std::vector<uint32_t>& values, size_t index = 0);
    // The device raises the interrupt status bits.
    void RaiseInterrupt(uint32_t statusBits, size_t index = 0);

private:
    std::unique_ptr<VLK4SimulatedMachine> mpMachine;
};
