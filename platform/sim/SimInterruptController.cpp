/*
 * Turns status bits and DMA completions into interrupts for a sink, either as a level line or as
 * counted messages. Host accesses arrive through the register hooks, device events through the
 * raise and acknowledge methods, and each change of state ends in Update, which works out the line
 * again from scratch. One mutex guards the state and is still held when the sink is called, so a
 * sink must not call back into the controller from its callbacks.
 */
#include "platform/sim/SimInterruptController.h"

#include "platform/iokit/kernel/IOPCIInterruptSink.h"
#include "platform/sim/SimRegisterSpace.h"

namespace
{
// Bits of the DMA common register that the host cannot store.
constexpr uint32_t kCommonReadOnly =
    cSimDmaCommonEngineBits | cSimDmaCommonPending | cSimDmaCommonAcknowledge;
} // namespace

// The hooks capture this, so the controller must outlive any access to the two windows. They take
// mLock themselves or through the getters.
SimInterruptController::SimInterruptController(const SimDeviceModel& model, SimRegisterSpace& registers,
                                               SimRegisterSpace& dma)
    : mModel(model), mVideoOutputAcknowledged(0), mStatus(0), mEnable(0), mDmaEngineBits(0), mDmaCommon(0),
      mMessageSignalled(false), mPresent(true), mLineAsserted(false), mMessagesSent(0), mSink(nullptr)
{
    const uint32_t enable = model.interruptEnable;
    const uint32_t status = model.interruptEnable + 1;

    registers.SetReadHook(enable, 1, [this](uint32_t) { return Enable(); });
    registers.SetWriteHook(enable, 1,
                           [this](uint32_t, uint32_t value)
                           {
                               std::lock_guard<std::mutex> lock(mLock);
                               // Enabling a bit that is already pending is an event of its own.
                               const bool uncovered = (value & ~mEnable & mStatus) != 0;
                               // The old enable value is needed until here to find newly enabled
                               // bits. With enable 0x1, status 0x3 and a write of 0x3, the
                               // uncovered bits are 0x3 & ~0x1 & 0x3 = 0x2, which makes one event.
                               mEnable = value;
                               Update(uncovered);
                           });
    registers.SetReadHook(status, 1, [this](uint32_t) { return Status(); });
    registers.SetWriteHook(status, 1,
                           [this](uint32_t, uint32_t value)
                           {
                               std::lock_guard<std::mutex> lock(mLock);
                               // Tested before the bit is cleared below, so writing a one to a bit
                               // that is not pending does not count as an acknowledgement.
                               if (value & mStatus & cSimInterruptVideoOutput)
                               {
                                   mVideoOutputAcknowledged++;
                                   mAcknowledgeSignal.notify_all();
                               }
                               // Ones clear and zeros leave alone: status 0x5 written with 0x1
                               // becomes 0x4. If 0x4 is enabled the line stays up, but no new
                               // message is sent for it.
                               mStatus &= ~value;
                               Update(false);
                           });

    dma.SetReadHook(model.dmaCommon, 1, [this](uint32_t) { return ReadCommon(); });
    dma.SetWriteHook(model.dmaCommon, 1,
                     [this](uint32_t, uint32_t value)
                     {
                         std::lock_guard<std::mutex> lock(mLock);
                         const bool uncovered =
                             (value & ~mDmaCommon & cSimDmaCommonEnable) != 0 && mDmaEngineBits != 0;
                         // The engine and pending bits are left out here because ReadCommon adds
                         // them from the live engine state.
                         mDmaCommon = value & ~kCommonReadOnly;
                         Update(uncovered && mModel.dmaReport == SimDmaReport::CommonBit2);
                     });
}

void SimInterruptController::Raise(uint32_t statusBits)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Events of an absent board are dropped, not latched, so they do not appear if the board is
    // made present again.
    if (!mPresent)
    {
        return;
    }
    mStatus |= statusBits;
    // The event depends on the bits passed in, not on whether they were clear before, so raising a
    // pending enabled bit again sends another message.
    Update((statusBits & mEnable) != 0);
}

void SimInterruptController::RaiseDma(unsigned engine)
{
    if (engine >= 8)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(mLock);
    if (!mPresent)
    {
        return;
    }
    mDmaEngineBits |= SimDmaEngineBit(engine);
    // On these boards the engine bit and the status bit are cleared separately: AcknowledgeDma
    // leaves mStatus as it is, and the host has to write the status bit to lower the line.
    if (mModel.dmaReport == SimDmaReport::StatusBit0)
    {
        mStatus |= cSimInterruptDma;
        Update((mEnable & cSimInterruptDma) != 0);
    }
    else
    {
        Update((mDmaCommon & cSimDmaCommonEnable) != 0);
    }
}

void SimInterruptController::AcknowledgeDma(unsigned engine)
{
    if (engine >= 8)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(mLock);
    mDmaEngineBits &= ~SimDmaEngineBit(engine);
    Update(false);
}

uint32_t SimInterruptController::Status() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mStatus;
}

uint32_t SimInterruptController::Enable() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mEnable;
}

uint32_t SimInterruptController::DmaEngineBits() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mDmaEngineBits;
}

bool SimInterruptController::LineAsserted() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mLineAsserted;
}

uint64_t SimInterruptController::MessagesSent() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mMessagesSent;
}

uint64_t SimInterruptController::VideoOutputAcknowledged() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mVideoOutputAcknowledged;
}

bool SimInterruptController::WaitVideoOutputAcknowledged(uint64_t count,
                                                         std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mLock);
    // The condition is tested before sleeping, so a caller can read the count, trigger a frame and
    // then wait without missing an acknowledgement that came in between.
    return mAcknowledgeSignal.wait_for(lock, timeout, [&] { return mVideoOutputAcknowledged > count; });
}

uint32_t SimInterruptController::ReadCommon() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mDmaCommon | mDmaEngineBits | (mDmaEngineBits != 0 ? cSimDmaCommonPending : 0);
}

void SimInterruptController::SetMessageSignalled(bool enable)
{
    std::lock_guard<std::mutex> lock(mLock);
    mMessageSignalled = enable;
    // Switching to messages drops a raised line, and bits already pending send no message;
    // switching back raises the line again if they still are.
    Update(false);
}

void SimInterruptController::SetPresent(bool present)
{
    std::lock_guard<std::mutex> lock(mLock);
    mPresent = present;
    Update(false);
}

void SimInterruptController::SetSink(IOPCIInterruptSink* sink)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSink = sink;
    // A sink hears of changes, so one attached while the line is up has to be told at once.
    if (mSink != nullptr && mLineAsserted)
    {
        mSink->LevelChanged(true);
    }
}

void SimInterruptController::Update(bool event)
{
    bool pending = (mStatus & mEnable) != 0;
    if (mModel.dmaReport == SimDmaReport::CommonBit2)
    {
        pending = pending || (mDmaEngineBits != 0 && (mDmaCommon & cSimDmaCommonEnable) != 0);
    }
    // A board that signals by message leaves its line alone.
    const bool asserted = mPresent && !mMessageSignalled && pending;
    if (asserted != mLineAsserted)
    {
        mLineAsserted = asserted;
        if (mSink != nullptr)
        {
            mSink->LevelChanged(asserted);
        }
    }
    // Decided apart from the line, which stays low in message mode and so cannot show that
    // something happened.
    if (event && mPresent && mMessageSignalled)
    {
        mMessagesSent++;
        if (mSink != nullptr)
        {
            mSink->MessageSignalled();
        }
    }
}
