#pragma once

// Where a PCI function's interrupts go: the bus's view of its interrupt line and of its messages.

class IOPCIInterruptSink
{
public:
    virtual ~IOPCIInterruptSink() = default;

    // The function's level line changed.
    virtual void LevelChanged(bool asserted) = 0;
    // The function sent one interrupt message.
    virtual void MessageSignalled() = 0;
};
