#pragma once

// One simulated PCI function: a board of the maker with its configuration space (the maker's vendor id
// and the board's device id, memory windows behind base address registers 0x10 and 0x14, a level line
// and, on the camera, message-signalled interrupts), the registers of both windows, its interrupt
// controller, its device-time counter, its card memory and the DMA engines that move data between card
// memory and the host. An unplugged board reads all ones, signals nothing and moves no data, as hardware
// that left the bus does.

#include "platform/iokit/kernel/IOPCIFunction.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimDeviceClock.h"
#include "platform/sim/SimDeviceConfig.h"
#include "platform/sim/SimDeviceProcessor.h"
#include "platform/sim/SimDmaEngine.h"
#include "platform/sim/SimFrameSource.h"
#include "platform/sim/SimInterruptController.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimSequenceClock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct SimDeviceModel;

class SimPCIFunction : public IOPCIFunction
{
public:
    // On a manual clock device time stands still until StepFrame or Clock().Advance moves it.
    SimPCIFunction(const SimDeviceConfig& config, bool manualClock);

    SimPCIFunction(const SimPCIFunction&) = delete;
    SimPCIFunction& operator=(const SimPCIFunction&) = delete;

    uint32_t ConfigRead(uint8_t offset, unsigned width) override;
    void ConfigWrite(uint8_t offset, unsigned width, uint32_t value) override;
    uint64_t WindowLength(unsigned index) override;
    uint64_t WindowBusAddress(unsigned index) override;
    uint32_t WindowRead(unsigned index, uint64_t offset, unsigned width) override;
    void WindowWrite(unsigned index, uint64_t offset, unsigned width, uint32_t value) override;
    bool HasMessageSignalledInterrupts() override;
    void SetMessageSignalled(bool enable) override;
    void SetInterruptSink(IOPCIInterruptSink* sink) override;

    const SimDeviceModel& Model() const;
    const SimDeviceConfig& Config() const;
    // Window 0 (the DMA back end) and window 1 (the FPGA registers).
    SimRegisterSpace& DmaRegisters();
    SimRegisterSpace& Registers();
    SimInterruptController& Interrupts();
    SimDeviceClock& Clock();
    // The board's memory, which its DMA engines and its processor reach.
    SimCardMemory& CardMemory();
    unsigned DmaEngineCount() const;
    SimDmaEngine& DmaEngine(unsigned index);
    // The output frame interrupt that register sequences count: ticking in real time at the configured
    // rate, or by hand on a manual clock.
    SimSequenceClock& SequenceClock();
    // The board's own processor behind the mailbox; null for a board without one.
    SimDeviceProcessor* Processor();
    // What the processor streams; null for a board that streams nothing.
    SimFrameSource* Frames();

    // One frame of the output sync generator: device time moves on by a frame period (manual clock) and
    // the frame interrupt is raised. On a manual clock the processor of a streaming board also makes its
    // next frame, once its host has asked for the system information (SimDeviceProcessor::ProduceFrame).
    void StepFrame();
    // The board leaves the bus.
    void Unplug();
    bool IsPresent() const;

private:
    static constexpr unsigned kWindowCount = 2;
    static constexpr uint8_t kMessageCapability = 0x50;

    SimRegisterSpace* Window(unsigned index);

    SimDeviceConfig mConfig;
    const SimDeviceModel& mModel;
    std::atomic<bool> mPresent;
    std::mutex mConfigLock;
    uint8_t mConfigSpace[256];
    uint64_t mBusAddress[kWindowCount];
    SimRegisterSpace mDma;
    SimRegisterSpace mRegisters;
    SimDeviceClock mClock;
    SimInterruptController mInterrupts;
    SimCardMemory mCardMemory;
    // After everything they reach, so that they stop first.
    std::vector<std::unique_ptr<SimDmaEngine>> mDmaEngines;
    std::unique_ptr<SimFrameSource> mFrames;
    std::unique_ptr<SimDeviceProcessor> mProcessor;
    std::mutex mFrameLock;
    uint64_t mFrameRemainder; // of ticks per frame, in units of 1 / rateNumerator
    // Last, so that it stops ticking before anything it reaches goes.
    SimSequenceClock mSequenceClock;
};
