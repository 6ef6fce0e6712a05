/*
 * Stores a chip's 256 register bytes and counts the bus cycles that reach them. Bus methods and
 * test accessors share one mutex, so a test may look in while a driver runs. The mutex isn't
 * recursive: an override must not hold it when calling a base method.
 */
#include "platform/sim/peers/SimI2cChipPeer.h"

SimI2cChipPeer::SimI2cChipPeer() : mRegisters{}, mWrites(0), mReads(0), mRunsEnded(0) {}

SimI2cChipPeer::~SimI2cChipPeer() = default;

void SimI2cChipPeer::Write(uint8_t subAddress, uint8_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mRegisters[subAddress] = value;
    mWrites++;
}

uint8_t SimI2cChipPeer::Read(uint8_t subAddress)
{
    std::lock_guard<std::mutex> hold(mLock);
    mReads++;
    return mRegisters[subAddress];
}

void SimI2cChipPeer::EndRun()
{
    std::lock_guard<std::mutex> hold(mLock);
    mRunsEnded++;
}

uint8_t SimI2cChipPeer::Peek(uint8_t subAddress) const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mRegisters[subAddress];
}

// Leaves the write count alone, so Writes reflects bus traffic and not a test's preparation.
void SimI2cChipPeer::Poke(uint8_t subAddress, uint8_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mRegisters[subAddress] = value;
}

uint64_t SimI2cChipPeer::Writes() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mWrites;
}

uint64_t SimI2cChipPeer::Reads() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mReads;
}

uint64_t SimI2cChipPeer::RunsEnded() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mRunsEnded;
}
