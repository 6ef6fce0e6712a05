/*
 * Puts a register-file chip behind a newly installed I2C master and lets a test preset the
 * registers the host will read.
 */
#include "platform/sim/peers/SimLMH1983Peer.h"

#include "platform/sim/peers/SimI2cMasterPeer.h"

std::shared_ptr<SimLMH1983Peer> SimLMH1983Peer::Install(SimRegisterSpace& registers, uint32_t controlRegister)
{
    auto chip = std::make_shared<SimLMH1983Peer>();
    std::shared_ptr<SimI2cMasterPeer> master = SimI2cMasterPeer::Install(registers, controlRegister);
    master->Attach(cDeviceAddress, chip);
    chip->mpMaster = master;
    return chip;
}

void SimLMH1983Peer::SetLockStatus(uint8_t status)
{
    Poke(cLockStatus, status);
}

void SimLMH1983Peer::SetInputFormat(uint8_t value)
{
    Poke(cInputFormat, value);
}

void SimLMH1983Peer::SetDeviceControl(uint8_t value)
{
    Poke(cDeviceControl, value);
}

// Returns null once the master is gone, since the chip's weak pointer does not keep it alive.
std::shared_ptr<SimI2cMasterPeer> SimLMH1983Peer::Master() const
{
    return mpMaster.lock();
}
