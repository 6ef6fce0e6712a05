#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>
#include <string>

class EKVEventImpl;

// An event with manual or automatic reset. A Signal releases every thread waiting at that moment.
class EKVEvent
{
public:
    explicit EKVEvent(bool manualReset = true, const std::string& name = std::string());
    virtual ~EKVEvent();

    EKVEvent(const EKVEvent&) = delete;
    EKVEvent& operator=(const EKVEvent&) = delete;

    virtual EKVStatus Signal();
    virtual EKVStatus Clear();
    virtual EKVStatus SetState(bool state);
    // Answers through the result alone, exactly as WaitForSignal(0): 2 set, -3 clear.
    virtual EKVStatus GetState(bool* state);
    // 2 when signalled, -3 on timeout, -2 on another failure.
    virtual EKVStatus WaitForSignal(uint32_t milliseconds);
    // There is no platform handle to give: returns 2 and writes nothing.
    virtual EKVStatus GetEventObject(uint64_t* handle);
    // How many threads sleep in WaitForSignal. A sleeper is counted under the event's own lock, which
    // it gives up only as it sleeps, so a Signal sent after seeing it counted meets its wait (tests use
    // it to order a Signal after a wait).
    uint32_t Sleepers() const;

private:
    EKVEventImpl* mpImpl;
};
