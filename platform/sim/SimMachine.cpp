/*
 * Builds a PCI function for each usable device configuration, installs the register peers that go
 * with its model, and offers it to the drivers through a nub. Power changes go from the nub to its
 * driver, while unplugging acts on the function first and then terminates the nub. Each slot owns
 * its function and one reference to its nub, which Terminate gives back. A single process-wide
 * machine is kept in a static pointer and ended at exit.
 */
#include "platform/sim/SimMachine.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOPCIDevice.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimTrivakUltraBoard.h"
#include "platform/sim/peers/SimIntopixJP2KPeer.h"
#include "platform/sim/peers/SimLUT1DPeer.h"
#include "platform/sim/peers/SimSDIReceiverPeer.h"
#include "platform/sim/peers/SimSensorReceiverPeer.h"
#include "platform/sim/peers/SimProResCodecPeer.h"
#include "platform/sim/peers/SimAudioBufferPeer.h"
#include "platform/sim/peers/SimStatusWordsPeer.h"
#include "platform/sim/peers/SimHDMI4kPeer.h"

#include <cstdlib>
#include <cstring>

namespace
{
SimMachine* sProcessMachine = nullptr;

// Power states of the maker's drivers: 0 off, the highest on.
constexpr unsigned long kPowerOff = 0;
} // namespace

SimMachine::SimMachine(const std::vector<SimDeviceConfig>& devices, bool manualClock)
    : mRegistry(std::make_shared<IORegistry>())
{
    Start(devices, manualClock);
}

SimMachine::SimMachine(std::shared_ptr<IORegistry> registry, const std::vector<SimDeviceConfig>& devices,
                       bool manualClock)
    : mRegistry(std::move(registry))
{
    Start(devices, manualClock);
}

SimMachine::~SimMachine()
{
    // Devices end in the reverse of the order in which they were offered.
    for (auto slot = mSlots.rbegin(); slot != mSlots.rend(); ++slot)
    {
        Terminate(*slot);
    }
}

void SimMachine::Start(const std::vector<SimDeviceConfig>& devices, bool manualClock)
{
    for (const SimDeviceConfig& config : devices)
    {
        // A configuration without a model gets no slot, so device indices can differ from
        // positions in the configuration list.
        if (config.model == nullptr)
        {
            continue;
        }
        Slot slot;
        slot.function = std::make_unique<SimPCIFunction>(config, manualClock);
        // The peers go in before registerService, because a driver may touch the registers as soon
        // as it is started.
        if (std::strcmp(config.model->name, "TrivakUltra") == 0)
        {
            SimTrivakUltraBoard::Install(slot.function->Registers(), slot.function->Interrupts());
        }
        SimLUT1DPeer::Install(config.model->name, slot.function->Registers());
        SimSDIReceiverPeer::Install(config.model->name, slot.function->Registers());
        SimSensorReceiverPeer::Install(config.model->name, slot.function->Registers());
        if (std::strcmp(config.model->name, "Kelpo") == 0)
        {
            // The JPEG 2000 decoder's block starts at register 0x4000.
            SimIntopixJP2KPeer::Install(slot.function->Registers(), slot.function->Interrupts(), 0x4000);
        }
        SimProResCodecPeer::Install(config.model->name, slot.function->Registers());
        SimAudioBufferPeer::Install(config.model->name, slot.function->Registers(), slot.function->Clock());
        SimStatusWordsPeer::Install(config.model->name, slot.function->Registers());
        SimHDMI4kPeer::Install(config.model->name, slot.function->Registers());
        slot.nub = IOPCIDevice::withFunction(slot.function.get(), mRegistry);
        // Leaving the loop here destroys the function along with the local slot.
        if (slot.nub == nullptr)
        {
            continue;
        }
        slot.function->SequenceClock().SetServingService(slot.nub);
        // The nub was given the function's address. The function lives on the heap, so moving the
        // slot, or growing the vector later, does not change that address.
        mSlots.push_back(std::move(slot));
        // Offered to the drivers; one that no driver takes is reported by the kernel and stays unserved.
        mSlots.back().nub->registerService();
    }
}

void SimMachine::Terminate(Slot& slot)
{
    // A null nub marks a slot that is already terminated, so the destructor passes over devices
    // that were unplugged earlier.
    if (slot.nub != nullptr)
    {
        // Detached first, so that the sequence clock is not left with a pointer to a nub that has
        // been released.
        slot.function->SequenceClock().SetServingService(nullptr);
        slot.nub->terminate();
        slot.nub->release();
        slot.nub = nullptr;
    }
}

std::shared_ptr<IORegistry> SimMachine::Registry() const
{
    return mRegistry;
}

size_t SimMachine::DeviceCount() const
{
    return mSlots.size();
}

SimPCIFunction& SimMachine::Device(size_t index)
{
    // The function stays in its slot after an unplug and can still be inspected; an index out of
    // range throws.
    return *mSlots.at(index).function;
}

IOPCIDevice* SimMachine::Nub(size_t index)
{
    return mSlots.at(index).nub;
}

IOService* SimMachine::Driver(size_t index)
{
    IOPCIDevice* nub = Nub(index);
    return nub != nullptr ? nub->getDriver() : nullptr;
}

bool SimMachine::PowerDown(size_t index)
{
    IOService* driver = Driver(index);
    return driver != nullptr && driver->changePowerStateTo(kPowerOff) == kIOReturnSuccess;
}

bool SimMachine::PowerUp(size_t index)
{
    IOService* driver = Driver(index);
    return driver != nullptr && driver->changePowerStateTo(driver->getMaxPowerState()) == kIOReturnSuccess;
}

void SimMachine::Unplug(size_t index)
{
    Slot& slot = mSlots.at(index);
    // The function goes absent before the driver is terminated, so the driver's shutdown meets a
    // device that reads all ones. The slot is kept, which leaves the other indices unchanged.
    slot.function->Unplug();
    Terminate(slot);
}

void SimMachine::StartProcessMachine(const std::shared_ptr<IORegistry>& registry)
{
    if (sProcessMachine != nullptr)
    {
        return;
    }
    // The pointer is set once the constructor has returned, so ProcessMachine still gives null
    // while the drivers are starting.
    sProcessMachine = new SimMachine(registry, SimDeviceList::FromEnvironment(), false);
    // The platform ends its devices before the process goes: drivers stop, threads end.
    static bool sRegistered = false;
    // The flag outlives the machine, so ending it and starting another does not register the exit
    // handler twice.
    if (!sRegistered)
    {
        sRegistered = true;
        std::atexit(EndProcessMachine);
    }
}

SimMachine* SimMachine::ProcessMachine()
{
    return sProcessMachine;
}

void SimMachine::EndProcessMachine()
{
    // Deleting null does nothing, so the exit handler may run after an explicit end. Clearing the
    // pointer is what lets StartProcessMachine build a new machine.
    delete sProcessMachine;
    sProcessMachine = nullptr;
}
