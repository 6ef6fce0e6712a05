#pragma once

// A machine of simulated devices in a registry of the test's own, made current for the program's
// platform calls, with the driver loaded as the program's loader loads it.

#include "ekvdriver/vlk4/driver/mac/device/VLK4MacDriverBundle.h"
#include "ekvdriver/vlk4/driver/mac/driver/macdriver.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/iokit/kernel/IOCommandGate.h"
#include "platform/iokit/kernel/IOWorkLoop.h"
#include "platform/iokit/kernel/IOService.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPCIFunction.h"
#include "vlk4/device/DeviceInformationType.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class VLK4SimulatedMachine
{
public:
    // The devices as EKV_SIM_DEVICES names them.
    explicit VLK4SimulatedMachine(const std::string& devices)
    {
        IOCatalogue::addDrivers(&cVLK4MacDriverBundle);
        mMachine = std::make_unique<SimMachine>(SimDeviceList::Parse(devices), true);
        IORegistry::SetCurrent(mMachine->Registry());
    }

    ~VLK4SimulatedMachine()
    {
        for (io_service_t service : mHandles)
        {
            IOObjectRelease(service);
        }
        mMachine.reset();
        IORegistry::SetCurrent(nullptr);
    }

    VLK4SimulatedMachine(const VLK4SimulatedMachine&) = delete;
    VLK4SimulatedMachine& operator=(const VLK4SimulatedMachine&) = delete;

    SimMachine& Machine() { return *mMachine; }
    SimPCIFunction& Device(size_t index = 0) { return mMachine->Device(index); }

    // The driver's services in the platform's order; the machine holds a reference on each until it goes.
    std::vector<io_service_t> Services()
    {
        io_iterator_t iterator = 0;
        EXPECT_EQ(KERN_SUCCESS, IOServiceGetMatchingServices(
                                    MACH_PORT_NULL, IOServiceMatching("com_ekv_vlk4_pci"), &iterator));
        std::vector<io_service_t> services;
        while (io_service_t service = IOIteratorNext(iterator))
        {
            services.push_back(service);
            mHandles.push_back(service);
        }
        IOObjectRelease(iterator);
        return services;
    }

    // What enumeration would know of the first service.
    DeviceInformationType FirstDevice(const std::string& name = "Pemto")
    {
        std::vector<io_service_t> services = Services();
        DeviceInformationType info;
        info.name = name;
        info.instance = 0;
        info.service = services.empty() ? 0 : services.front();
        return info;
    }

    // The user clients attached to the device's driver: one per open connection.
    int UserClients(size_t index = 0)
    {
        IOService* driver = mMachine->Driver(index);
        int count = 0;
        if (driver != nullptr)
        {
            driver->applyToClients([](IOService*, void* context) { ++*static_cast<int*>(context); }, &count);
        }
        return count;
    }

    // Waits (at most a few seconds) until that many messages are inside the device's driver: a thread
    // that sent a wait is then asleep in it.
    bool WaitForMessagesInDriver(uint32_t count, size_t index = 0)
    {
        auto* driver = OSDynamicCast(macdriver, mMachine->Driver(index));
        for (int i = 0; i < 5000 && driver != nullptr && driver->MessagesInFlight() != count; i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return driver != nullptr && driver->MessagesInFlight() == count;
    }

    // Waits (a few seconds at most) until that many threads sleep inside the device's driver. A message in
    // flight may not have reached its wait yet; one that sleeps has, so a wake-up sent after this meets it.
    bool WaitForSleepersInDriver(unsigned count, size_t index = 0)
    {
        auto* driver = OSDynamicCast(macdriver, mMachine->Driver(index));
        IOCommandGate* gate = driver != nullptr ? driver->GetCommandGate() : nullptr;
        IOWorkLoop* loop = gate != nullptr ? gate->getWorkLoop() : nullptr;
        for (int i = 0; i < 5000 && loop != nullptr && loop->sleepersInGate() != count; i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return loop != nullptr && loop->sleepersInGate() == count;
    }

private:
    std::unique_ptr<SimMachine> mMachine;
    std::vector<io_service_t> mHandles;
};
