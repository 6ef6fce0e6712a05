/*
 * Passes each cycle to the base chip first and then appends it to one log, so a read is logged
 * with the value the master received.
 */
#include "platform/sim/peers/SimLoggingI2cChipPeer.h"

void SimLoggingI2cChipPeer::Write(uint8_t subAddress, uint8_t value)
{
    SimI2cChipPeer::Write(subAddress, value);
    // Locked only after the base call: mLock is inherited, and a base method taking it too would
    // deadlock.
    std::lock_guard<std::mutex> hold(mLock);
    mLog.push_back({false, subAddress, value});
}

uint8_t SimLoggingI2cChipPeer::Read(uint8_t subAddress)
{
    const uint8_t value = SimI2cChipPeer::Read(subAddress);
    std::lock_guard<std::mutex> hold(mLock);
    mLog.push_back({true, subAddress, value});
    return value;
}

std::vector<SimLoggingI2cChipPeer::Access> SimLoggingI2cChipPeer::Log() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mLog;
}

std::vector<SimLoggingI2cChipPeer::Access> SimLoggingI2cChipPeer::WriteLog() const
{
    std::lock_guard<std::mutex> hold(mLock);
    std::vector<Access> writes;
    for (const Access& access : mLog)
    {
        if (!access.read)
        {
            writes.push_back(access);
        }
    }
    return writes;
}

// Empties the log alone; register values stay.
void SimLoggingI2cChipPeer::ClearLog()
{
    std::lock_guard<std::mutex> hold(mLock);
    mLog.clear();
}
