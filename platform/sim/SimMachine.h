#pragma once

// A machine with simulated devices: each device becomes a PCI function with its kernel nub in the
// machine's registry, offered to the loaded drivers, which start it and bring it to power state 3. The
// machine can power a device down and up through its driver, and unplug it (the function then reads
// all ones and the nub with its driver is terminated). Destroying the machine terminates every device,
// as the platform does at process exit.
//
// The process's own machine is made by the registry's start-up (StartProcessMachine) from
// EKV_SIM_DEVICES and runs in real time; tests build machines of their own, on a manual clock.

#include "platform/sim/SimDeviceConfig.h"

#include <cstddef>
#include <memory>
#include <vector>

class IOPCIDevice;
class IORegistry;
class IOService;
class SimPCIFunction;

class SimMachine
{
public:
    // A machine in a registry of its own.
    explicit SimMachine(const std::vector<SimDeviceConfig>& devices, bool manualClock = true);
    SimMachine(std::shared_ptr<IORegistry> registry, const std::vector<SimDeviceConfig>& devices,
               bool manualClock);
    ~SimMachine();

    SimMachine(const SimMachine&) = delete;
    SimMachine& operator=(const SimMachine&) = delete;

    std::shared_ptr<IORegistry> Registry() const;
    size_t DeviceCount() const;
    SimPCIFunction& Device(size_t index);
    IOPCIDevice* Nub(size_t index);
    // The driver that took the device; null when none did (or after an unplug).
    IOService* Driver(size_t index);

    // Through the device's driver, as the platform's power management does. False without a driver.
    bool PowerDown(size_t index);
    bool PowerUp(size_t index);
    // The device leaves the bus; its nub and driver are terminated.
    void Unplug(size_t index);

    // The registry's start-up hook: the devices of EKV_SIM_DEVICES in real time, ended at process exit.
    static void StartProcessMachine(const std::shared_ptr<IORegistry>& registry);
    // The machine of EKV_SIM_DEVICES once the registry has started it, for tests that drive its devices
    // behind a program; null before.
    static SimMachine* ProcessMachine();
    // Ends the process's machine now (as at exit); a later start-up may make a new one.
    static void EndProcessMachine();

private:
    struct Slot
    {
        std::unique_ptr<SimPCIFunction> function;
        IOPCIDevice* nub; // released when terminated
    };

    void Start(const std::vector<SimDeviceConfig>& devices, bool manualClock);
    void Terminate(Slot& slot);

    std::shared_ptr<IORegistry> mRegistry;
    std::vector<Slot> mSlots;
};
