/*
 * Gives tests one object through which to drive and inspect a simulated machine and its devices.
 * It owns the machine, and calls pass through to it, to the device at the given index, or to a
 * part of that device such as its registers, interrupts, card memory or DMA engines. A device may
 * have no processor, so calls that need one test the pointer first and answer false or 0 without
 * it. Scripted register reads are the one place with state of its own, held by the hook that is
 * installed.
 */
#include "tests/vlk4/device/VLK4SimulatedDevices.h"

#include "tests/vlk4/device/mac/VLK4SimulatedMachine.h"

#include <memory>
#include <mutex>

VLK4SimulatedDevices::VLK4SimulatedDevices(const std::string& devices)
    : mpMachine(std::make_unique<VLK4SimulatedMachine>(devices))
{
}

// Defaulted here, where the machine's header is included, because unique_ptr needs the complete
// type to delete it.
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

bool VLK4SimulatedDevices::WaitForSleepersInDriver(unsigned count, size_t index)
{
    return mpMachine->WaitForSleepersInDriver(count, index);
}

uint32_t VLK4SimulatedDevices::PeekRegister(uint32_t reg, size_t index)
{
    return mpMachine->Device(index).Registers().Peek(reg);
}

void VLK4SimulatedDevices::PokeRegister(uint32_t reg, uint32_t value, size_t index)
{
    mpMachine->Device(index).Registers().Poke(reg, value);
}

// Makes successive reads of a register return the listed values in order, then repeat the last
// one: with 1, 2, 3 the reads give 1, 2, 3, 3 and so on.
void VLK4SimulatedDevices::ScriptRegisterReads(uint32_t reg, const std::vector<uint32_t>& values,
                                               size_t index)
{
    struct Script
    {
        // Fetching a value and moving on must be one step, or two threads reading at once could
        // get the same entry.
        std::mutex lock;
        std::vector<uint32_t> values;
        size_t next = 0;
    };
    // The hook runs after this function has returned, so the lambda shares ownership of the
    // script. Copies of the lambda also share one position in the list.
    auto script = std::make_shared<Script>();
    // An empty list becomes a single 0, so there is a value to return on every read.
    script->values = values.empty() ? std::vector<uint32_t>{0} : values;
    mpMachine->Device(index).Registers().SetReadHook(reg, 1,
                                                     [script](uint32_t)
                                                     {
                                                         std::lock_guard<std::mutex> guard(script->lock);
                                                         const uint32_t value = script->values[script->next];
                                                         // The position stops at the last index: with three
                                                         // values it goes no further than 2, which keeps the
                                                         // access above in range.
                                                         if (script->next + 1 < script->values.size())
                                                         {
                                                             script->next++;
                                                         }
                                                         return value;
                                                     });
}

void VLK4SimulatedDevices::RaiseInterrupt(uint32_t statusBits, size_t index)
{
    mpMachine->Device(index).Interrupts().Raise(statusBits);
}

bool VLK4SimulatedDevices::PostToHost(uint8_t protocol, const std::string& bytes, size_t index)
{
    SimDeviceProcessor* processor = mpMachine->Device(index).Processor();
    // False means either that the device has no processor or that the processor did not take the
    // message.
    return processor != nullptr && processor->Post(protocol, SimDeviceProcessor::kSender, bytes);
}

size_t VLK4SimulatedDevices::PendingToHost(size_t index)
{
    SimDeviceProcessor* processor = mpMachine->Device(index).Processor();
    // A 0 can also mean that the device has no processor, not just that nothing is waiting.
    return processor != nullptr ? processor->Pending() : 0;
}

bool VLK4SimulatedDevices::WriteCardMemory(uint64_t address, const void* bytes, uint64_t length, size_t index)
{
    return mpMachine->Device(index).CardMemory().Write(address, bytes, length);
}

// Adds up the counts of all the device's engines, so a test need not know which engine a transfer
// used. A device without engines gives 0.
uint64_t VLK4SimulatedDevices::DmaChainsStarted(size_t index)
{
    SimPCIFunction& device = mpMachine->Device(index);
    uint64_t chains = 0;
    for (unsigned engine = 0; engine < device.DmaEngineCount(); engine++)
    {
        chains += device.DmaEngine(engine).ChainsStarted();
    }
    return chains;
}

void VLK4SimulatedDevices::Unplug(size_t index)
{
    // Unplugging and powering down go through the machine, not the device object, as they act on
    // the device's place in it.
    mpMachine->Machine().Unplug(index);
}

bool VLK4SimulatedDevices::PowerDown(size_t index)
{
    return mpMachine->Machine().PowerDown(index);
}

void VLK4SimulatedDevices::StepFrame(size_t index)
{
    mpMachine->Device(index).StepFrame();
}

bool VLK4SimulatedDevices::WaitForHostIdle(unsigned milliseconds, size_t index)
{
    SimDeviceProcessor* processor = mpMachine->Device(index).Processor();
    // Without a processor this returns false at once, without waiting.
    return processor != nullptr && processor->WaitForHostIdle(milliseconds);
}

bool VLK4SimulatedDevices::Streaming(size_t index)
{
    SimDeviceProcessor* processor = mpMachine->Device(index).Processor();
    return processor != nullptr && processor->Streaming();
}

uint64_t VLK4SimulatedDevices::FramesProduced(size_t index)
{
    SimDeviceProcessor* processor = mpMachine->Device(index).Processor();
    // Check Streaming as well where a test must tell a device without a processor from one that
    // has produced no frames yet.
    return processor != nullptr ? processor->FramesProduced() : 0;
}

uint64_t VLK4SimulatedDevices::FramesDropped(size_t index)
{
    SimDeviceProcessor* processor = mpMachine->Device(index).Processor();
    return processor != nullptr ? processor->FramesDropped() : 0;
}

// Hands out a reference into the simulated machine, for register work beyond a single peek or
// poke. It must not be used after this object is destroyed, since the machine goes with it.
SimRegisterSpace& VLK4SimulatedDevices::Registers(size_t index)
{
    return mpMachine->Device(index).Registers();
}
