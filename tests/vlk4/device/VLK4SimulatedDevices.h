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

class SimRegisterSpace;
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
    // Waits (a few seconds at most) until that many threads sleep inside the device's driver: a wake-up
    // sent after this meets their waits.
    bool WaitForSleepersInDriver(unsigned count, size_t index = 0);
    // A register of the device's FPGA window, as the device holds it.
    uint32_t PeekRegister(uint32_t reg, size_t index = 0);
    // Sets a register of the FPGA window as the device would hold it.
    void PokeRegister(uint32_t reg, uint32_t value, size_t index = 0);
    // Reads of the register give the values in turn, the last one from then on.
    void ScriptRegisterReads(uint32_t reg, const std::vector<uint32_t>& values, size_t index = 0);
    // The device raises the interrupt status bits.
    void RaiseInterrupt(uint32_t statusBits, size_t index = 0);

    // The device's own processor queues a message for the host, sent as the processor; false for a board
    // without a processor or a message longer than the mailbox holds.
    bool PostToHost(uint8_t protocol, const std::string& bytes, size_t index = 0);
    // Messages the processor has queued and not yet placed in the host's window.
    size_t PendingToHost(size_t index = 0);
    // Places bytes in the device's own memory, where its DMA engines read them; false outside it.
    bool WriteCardMemory(uint64_t address, const void* bytes, uint64_t length, size_t index = 0);
    // Chains the device's DMA engines have started, over all engines.
    uint64_t DmaChainsStarted(size_t index = 0);
    // The device leaves the bus.
    void Unplug(size_t index = 0);
    // The platform's power management powers the device down through its driver; false without one.
    bool PowerDown(size_t index = 0);

    // One frame period of the device on the machine's manual clock: a streaming device makes its next
    // frame and announces it, or drops it when its host has not emptied the mailbox.
    void StepFrame(size_t index = 0);
    // Waits (at most the time given) until the device has nothing queued for its host and the host has
    // taken the last message from its window; false when that does not happen in time or there is no
    // processor.
    bool WaitForHostIdle(unsigned milliseconds, size_t index = 0);
    // Whether the device streams frames (its host has asked for the system information).
    bool Streaming(size_t index = 0);
    // Frames the device made since it began streaming, and those the host never heard of.
    uint64_t FramesProduced(size_t index = 0);
    uint64_t FramesDropped(size_t index = 0);
    // The device's FPGA window with its hooks, for the peers a test finds on it.
    SimRegisterSpace& Registers(size_t index = 0);

private:
    std::unique_ptr<VLK4SimulatedMachine> mpMachine;
};
