/*
 * Passes interrupt calls to one interrupt link that the object creates, owns and deletes.
 * Initialize makes the link and records two clock frequencies. A wait named by source is first
 * turned into a mask through the interrupt vector and then goes to the same link as the mask
 * calls. The link pointer gates the forwarding calls: while it is null they return
 * EKV_STATUS_FAILED, whereas the frequency getters work without it.
 */
#include "vlk4/widgets/VLK4InterruptIO.h"

#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptVector.h"

VLK4InterruptIO::VLK4InterruptIO()
    : mpOwnInterruptLink(nullptr), mDeviceTimeFrequency(0), mSystemTimeFrequency(0)
{
}

VLK4InterruptIO::~VLK4InterruptIO()
{
    // Deleting null does nothing, so an object whose Initialize never reached the link is
    // destroyed the same way.
    delete mpOwnInterruptLink;
}

EKVStatus VLK4InterruptIO::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    // Status values above 0 are successes, so the <= 0 tests stop at the first failure and hand
    // its code to the caller.
    EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // A repeated Initialize keeps the existing link and initialises it again; allocating a second
    // one would leak the first.
    if (mpOwnInterruptLink == nullptr)
    {
        mpOwnInterruptLink = new VLK4InterruptLink;
    }
    status = mpOwnInterruptLink->Initialize(control->GetBaseIO());
    if (status <= 0)
    {
        return status;
    }
    // Clients divide interrupt time stamps by these, so neither may be 0.
    mDeviceTimeFrequency = mpDeviceFeatures->QueryInteger(VLK4_Feature_DeviceTimeFrequency, 0);
    if (mDeviceTimeFrequency == 0)
    {
        mDeviceTimeFrequency = 1;
    }
    mSystemTimeFrequency = static_cast<long long>(EKVTime::GetSystemFrequency());
    if (mSystemTimeFrequency == 0)
    {
        mSystemTimeFrequency = 1;
    }
    return EKV_STATUS_SUCCESS;
}

// The vector's own status is not looked at: the mask alone decides. It is cleared first, so a
// source for which the vector writes nothing ends as 0 and gives EKV_STATUS_BAD_PARAMETER, as does
// a device without an interrupt vector.
EKVStatus VLK4InterruptIO::SourceToMask(VLK4InterruptSource source, unsigned long long& mask)
{
    mask = 0;
    if (mpInterruptVector != nullptr)
    {
        mpInterruptVector->SourceToMask(source, mask);
    }
    return mask == 0 ? EKV_STATUS_BAD_PARAMETER : EKV_STATUS_SUCCESS;
}

// An index of 0 cannot be told from "not found" by value, so the vector's status decides here, and
// its failure code is passed on. Without a vector the result is EKV_STATUS_FAILED and index stays
// unwritten.
EKVStatus VLK4InterruptIO::SourceToIndex(VLK4InterruptSource source, unsigned int& index)
{
    if (mpInterruptVector == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = mpInterruptVector->SourceToIndex(source, index);
    if (status <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptIO::WaitForInterrupt(VLK4InterruptSource source, unsigned int timeoutMs)
{
    unsigned long long mask = 0;
    // The source is resolved before the link is checked, so an unknown source gives
    // EKV_STATUS_BAD_PARAMETER even when there is no link yet.
    const EKVStatus status = SourceToMask(source, mask);
    if (status <= 0)
    {
        return status;
    }
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->WaitForInterrupt(mask, timeoutMs, nullptr);
}

EKVStatus VLK4InterruptIO::WaitForInterrupt(unsigned long long mask, unsigned int timeoutMs,
                                            unsigned long long* fired)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->WaitForInterrupt(mask, timeoutMs, fired);
}

EKVStatus VLK4InterruptIO::InterruptSignal(unsigned long long mask)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->InterruptSignal(mask);
}

EKVStatus VLK4InterruptIO::InterruptClear(unsigned long long mask)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->InterruptClear(mask);
}

EKVStatus VLK4InterruptIO::InterruptWait(unsigned long long mask, unsigned int timeoutMs,
                                         _VLK4InterruptStatus* status)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->InterruptWait(mask, timeoutMs, status);
}

EKVStatus VLK4InterruptIO::InterruptClearAndWait(unsigned long long mask, unsigned int timeoutMs,
                                                 _VLK4InterruptStatus* status)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->InterruptClearAndWait(mask, timeoutMs, status);
}

EKVStatus VLK4InterruptIO::EventConfig(unsigned long long mask, EKVEvent* event)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->EventConfig(mask, event);
}

EKVStatus VLK4InterruptIO::EventRemove(unsigned long long mask, EKVEvent* event)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->EventRemove(mask, event);
}

EKVStatus VLK4InterruptIO::CallbackConfig(unsigned long long mask, VLK4InterruptCallback callback,
                                          void* context)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->CallbackConfig(mask, callback, context);
}

EKVStatus VLK4InterruptIO::CallbackRemove(unsigned long long mask, VLK4InterruptCallback callback,
                                          void* context)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->CallbackRemove(mask, callback, context);
}

EKVStatus VLK4InterruptIO::SetInterruptHistoryMask(unsigned long long mask)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->SetInterruptHistoryMask(mask);
}

// Without a link the caller's mask is left unwritten, so check the status before using it.
EKVStatus VLK4InterruptIO::GetInterruptHistoryMask(unsigned long long& mask)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->GetInterruptHistoryMask(mask);
}

EKVStatus VLK4InterruptIO::GetInterruptHistory(_VLK4InterruptHistory* history)
{
    if (mpOwnInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnInterruptLink->GetInterruptHistory(history);
}

EKVStatus VLK4InterruptIO::GetDeviceTimeFrequency(long long& frequency)
{
    // The device makes its first interrupt block before the product loads the feature table, so the
    // frequency taken at Initialize may be the stand-in 1 while the table has the real one by now.
    // The lookup is only read once the device is initialised.
    const long long current =
        mpDeviceFeatures != nullptr ? mpDeviceFeatures->QueryInteger(VLK4_Feature_DeviceTimeFrequency, 0) : 0;
    // If Initialize stored 1 and the table now says 1000000, the caller gets 1000000; if the table
    // still has nothing, current is 0 and the stored 1 is returned.
    frequency = current != 0 ? current : mDeviceTimeFrequency;
    return EKV_STATUS_SUCCESS;
}

// Before Initialize this is the constructor's 0, still with a success status, so dividing by it
// needs a completed Initialize.
EKVStatus VLK4InterruptIO::GetSystemTimeFrequency(long long& frequency)
{
    frequency = mSystemTimeFrequency;
    return EKV_STATUS_SUCCESS;
}
