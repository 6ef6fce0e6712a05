#pragma once

// A board's interrupt controller: an enable register and a write-one-to-clear status register in the
// FPGA window, and the DMA common register in the DMA window through which the engines report (each
// engine tells it when its interrupt rises and when it is acknowledged). A level
// line is asserted while a status bit is both set and enabled (or, on a board that reports DMA on its
// own, while an engine bit is set and the DMA interrupt is enabled); a message-signalled board sends one
// message per event that is enabled when it happens, and one when enabling uncovers a pending bit.

#include "platform/sim/SimDeviceModel.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class IOPCIInterruptSink;
class SimRegisterSpace;

class SimInterruptController
{
public:
    // Installs its hooks in the two windows.
    SimInterruptController(const SimDeviceModel& model, SimRegisterSpace& registers, SimRegisterSpace& dma);

    SimInterruptController(const SimInterruptController&) = delete;
    SimInterruptController& operator=(const SimInterruptController&) = delete;

    // An event of the board: the status bits are set.
    void Raise(uint32_t statusBits);
    // A DMA engine (0 to 7) finished.
    void RaiseDma(unsigned engine);
    // The engine's interrupt was acknowledged at the engine (its own control register).
    void AcknowledgeDma(unsigned engine);

    uint32_t Status() const;
    uint32_t Enable() const;
    uint32_t DmaEngineBits() const;
    bool LineAsserted() const;
    uint64_t MessagesSent() const;
    // How often the host cleared a pending output-frame bit in the status register, and a wait until it has
    // done so more than count times (false when that does not happen within the time given).
    uint64_t VideoOutputAcknowledged() const;
    bool WaitVideoOutputAcknowledged(uint64_t count, std::chrono::milliseconds timeout) const;

    void SetMessageSignalled(bool enable);
    // A board that is gone signals nothing.
    void SetPresent(bool present);
    void SetSink(IOPCIInterruptSink* sink);

private:
    uint32_t ReadCommon() const;
    // Recomputes the line and tells the sink; with an event, a message-signalled board sends one. Called
    // with mLock held.
    void Update(bool event);

    const SimDeviceModel& mModel;
    mutable std::mutex mLock;
    mutable std::condition_variable mAcknowledgeSignal;
    uint64_t mVideoOutputAcknowledged;
    uint32_t mStatus;
    uint32_t mEnable;
    uint32_t mDmaEngineBits;
    uint32_t mDmaCommon; // the writable bits
    bool mMessageSignalled;
    bool mPresent;
    bool mLineAsserted;
    uint64_t mMessagesSent;
    IOPCIInterruptSink* mSink;
};
