#pragma once

#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4InterruptSource.h"
#include "vlk4/widgets/VLK4Widget.h"

class EKVEvent;

// The interrupt block: waits for, signals and clears device interrupts, attaches events and callbacks
// to them, and reads the interrupt history with the two time bases of its time stamps. Each block owns
// an interrupt link of its own, so its waits and its fan-out thread are independent of every other
// user of the device's interrupts. Interrupts are named by a source, which the device's interrupt
// vector turns into a mask, or by the mask itself.
//
// The device hands the block out only after a successful Initialize; before it, every operation that
// needs the link answers -2.
class VLK4InterruptIO : public VLK4Widget
{
public:
    VLK4InterruptIO();
    ~VLK4InterruptIO() override;

    // The base's Initialize, then the own link on the device's transport and the two frequencies,
    // neither of which is 0 afterwards.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // -11 for a source without a mask on this device.
    EKVStatus SourceToMask(VLK4InterruptSource source, unsigned long long& mask);
    EKVStatus SourceToIndex(VLK4InterruptSource source, unsigned int& index);

    // -11, without asking the driver, for a source the device lacks.
    virtual EKVStatus WaitForInterrupt(VLK4InterruptSource source, unsigned int timeoutMs);
    // The link's operations, results unchanged.
    virtual EKVStatus WaitForInterrupt(unsigned long long mask, unsigned int timeoutMs,
                                       unsigned long long* fired);
    virtual EKVStatus InterruptSignal(unsigned long long mask);
    virtual EKVStatus InterruptClear(unsigned long long mask);
    virtual EKVStatus InterruptWait(unsigned long long mask, unsigned int timeoutMs,
                                    _VLK4InterruptStatus* status);
    virtual EKVStatus InterruptClearAndWait(unsigned long long mask, unsigned int timeoutMs,
                                            _VLK4InterruptStatus* status);
    virtual EKVStatus EventConfig(unsigned long long mask, EKVEvent* event);
    virtual EKVStatus EventRemove(unsigned long long mask, EKVEvent* event);
    virtual EKVStatus CallbackConfig(unsigned long long mask, VLK4InterruptCallback callback, void* context);
    virtual EKVStatus CallbackRemove(unsigned long long mask, VLK4InterruptCallback callback, void* context);
    virtual EKVStatus SetInterruptHistoryMask(unsigned long long mask);
    virtual EKVStatus GetInterruptHistoryMask(unsigned long long& mask);
    virtual EKVStatus GetInterruptHistory(_VLK4InterruptHistory* history);
    // Ticks per second of the device's interrupt time stamps (the feature table's, 1 when it has none)
    // and of the host's system counter; never 0 after Initialize.
    virtual EKVStatus GetDeviceTimeFrequency(long long& frequency);
    virtual EKVStatus GetSystemTimeFrequency(long long& frequency);

protected:
    VLK4InterruptLink* mpOwnInterruptLink;
    long long mDeviceTimeFrequency;
    long long mSystemTimeFrequency;
};
