#pragma once

#include "ekvdriver/vlk4/driver/mac/device/VLK4MacDriverBundle.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimDeviceProcessor.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPCIFunction.h"
#include "vlk4/device/DeviceInformationType.h"

#include <memory>
#include <string>

// A machine of simulated devices (named as EKV_SIM_DEVICES names them) made current for the program's
// platform calls, with the driver loaded, and what enumeration would know of its first device. It must
// outlive whatever the benchmark opens on it.
class BenchMachine
{
public:
    BenchMachine(const std::string& devices, bool manualClock)
    {
        IOCatalogue::addDrivers(&cVLK4MacDriverBundle);
        mMachine = std::make_unique<SimMachine>(SimDeviceList::Parse(devices), manualClock);
        IORegistry::SetCurrent(mMachine->Registry());
        io_iterator_t iterator = 0;
        IOServiceGetMatchingServices(MACH_PORT_NULL, IOServiceMatching("com_ekv_vlk4_pci"), &iterator);
        mService = IOIteratorNext(iterator);
        IOObjectRelease(iterator);
    }

    ~BenchMachine()
    {
        if (mService != 0)
        {
            IOObjectRelease(mService);
        }
        mMachine.reset();
        IORegistry::SetCurrent(nullptr);
    }

    BenchMachine(const BenchMachine&) = delete;
    BenchMachine& operator=(const BenchMachine&) = delete;

    SimPCIFunction& Device() { return mMachine->Device(0); }
    // The first device's own processor, for a device that streams frames.
    SimDeviceProcessor& Processor() { return *mMachine->Device(0).Processor(); }
    // The first device under that name; its service is 0 when the machine has none.
    DeviceInformationType FirstDevice(const char* name) const
    {
        DeviceInformationType info;
        info.name = name;
        info.instance = 0;
        info.service = mService;
        return info;
    }

private:
    std::unique_ptr<SimMachine> mMachine;
    io_service_t mService = 0;
};
