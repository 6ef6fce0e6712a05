#pragma once

// One power state of a device, as a power controller registers it: a table of these, lowest first.

typedef unsigned long IOPMPowerFlags;

struct IOPMPowerState
{
    unsigned long version;
    IOPMPowerFlags capabilityFlags;
    IOPMPowerFlags outputPowerCharacter;
    IOPMPowerFlags inputPowerRequirement;
    unsigned long staticPower;
    unsigned long unbudgetedPower;
    unsigned long powerToAttain;
    unsigned long timeToAttain;
    unsigned long settleUpTime;
    unsigned long timeToLower;
    unsigned long settleDownTime;
    unsigned long powerDomainBudget;
};

constexpr unsigned long kIOPMPowerStateVersion1 = 1;
constexpr IOPMPowerFlags kIOPMPowerOn = 0x00000002;
constexpr IOPMPowerFlags kIOPMDeviceUsable = 0x00008000;
