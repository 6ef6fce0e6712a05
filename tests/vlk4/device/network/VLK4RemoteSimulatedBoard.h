#pragma once

#include <memory>
#include <string>

class SimMachine;
class SimPCIFunction;
class VLK4BaseIO;
class VLK4LocalIO;
class VLK4SimulatedMachine;

// A simulated board in a machine of the test's own, served by the real driver, as the host at the far
// end of a network connection holds it. The loopback peer's device service reaches the board's driver
// through the platform's user-client call, as any program on that host would, so what a networked
// program asks of the board runs through the driver's own modules, its DMA engines among them.
class VLK4RemoteSimulatedBoard
{
public:
    // The board as EKV_SIM_DEVICES names it.
    explicit VLK4RemoteSimulatedBoard(const std::string& device);
    ~VLK4RemoteSimulatedBoard();

    VLK4RemoteSimulatedBoard(const VLK4RemoteSimulatedBoard&) = delete;
    VLK4RemoteSimulatedBoard& operator=(const VLK4RemoteSimulatedBoard&) = delete;

    // Whether the driver took the board and a connection to it is open.
    bool Opened() const { return mOpened; }
    // The connection to the board's driver, for the peer to hand device messages to.
    VLK4BaseIO& Driver();
    // The board itself: its card memory and DMA engines.
    SimPCIFunction& Device();
    SimMachine& Machine();

private:
    std::unique_ptr<VLK4SimulatedMachine> mpMachine;
    std::unique_ptr<VLK4LocalIO> mpDriver;
    bool mOpened = false;
};
