#pragma once

// One simulated board served by the driver, with its hardware in reach: the driver's headers stay in
// this class's source, away from the library's that a block test includes.

#include "vlk4/device/DeviceInformationType.h"

#include <memory>
#include <string>

class SimPCIFunction;
class VLK4SimulatedMachine;

class VLK4SimulatedBoard
{
public:
    // The board as EKV_SIM_DEVICES names it.
    explicit VLK4SimulatedBoard(const std::string& device);
    ~VLK4SimulatedBoard();

    VLK4SimulatedBoard(const VLK4SimulatedBoard&) = delete;
    VLK4SimulatedBoard& operator=(const VLK4SimulatedBoard&) = delete;

    // What enumeration would know of the board's service.
    DeviceInformationType Device();
    SimPCIFunction& Hardware();
    // Waits (a few seconds at most) until that many threads sleep inside the board's driver: a wake-up
    // sent after this meets their waits.
    bool WaitForSleepersInDriver(unsigned count);
    // The platform's power management powers the board down through its driver: its registers are out of
    // the program's reach until it is powered up. False without a driver.
    bool PowerDown();
    bool PowerUp();

private:
    std::string mName;
    std::unique_ptr<VLK4SimulatedMachine> mpMachine;
};
