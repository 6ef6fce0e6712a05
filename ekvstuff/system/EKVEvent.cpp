/*
 * Each event operation ends in a platform implementation object that the event creates in its
 * constructor and deletes in its destructor.
 */
#include "ekvstuff/system/EKVEvent.h"

#include "ekvstuff/system/posix/EKVEventImpl.h"

EKVEvent::EKVEvent(bool manualReset, const std::string& name) : mpImpl(new EKVEventImpl(manualReset))
{
}

EKVEvent::~EKVEvent()
{
    delete mpImpl;
}

EKVStatus EKVEvent::Signal()
{
    return mpImpl ? mpImpl->Signal() : EKV_STATUS_FAILED;
}

EKVStatus EKVEvent::Clear()
{
    return mpImpl ? mpImpl->Clear() : EKV_STATUS_FAILED;
}

EKVStatus EKVEvent::SetState(bool state)
{
    // Goes through the virtual Signal and Clear, so a subclass that overrides either one changes
    // this call as well.
    return state ? Signal() : Clear();
}

EKVStatus EKVEvent::GetState(bool* state)
{
    return WaitForSignal(0);
}

EKVStatus EKVEvent::WaitForSignal(uint32_t milliseconds)
{
    return mpImpl ? mpImpl->WaitForSignal(milliseconds) : EKV_STATUS_FAILED;
}

EKVStatus EKVEvent::GetEventObject(uint64_t* handle)
{
    return mpImpl ? mpImpl->GetEventObject(handle) : EKV_STATUS_FAILED;
}

uint32_t EKVEvent::Sleepers() const
{
    return mpImpl ? mpImpl->Sleepers() : 0;
}
