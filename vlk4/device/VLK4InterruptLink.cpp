#include "vlk4/device/VLK4InterruptLink.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVThread.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/VLK4BaseMessage.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/network/VLK4NetworkMessage.h"

#include <algorithm>
#include <limits>

namespace
{
// Interrupt I/O command flags.
constexpr unsigned long long kOpen = 0x1;
constexpr unsigned long long kClose = 0x2;
constexpr unsigned long long kWait = 0x4;
constexpr unsigned long long kWake = 0x8;
constexpr unsigned long long kSignal = 0x20;
constexpr unsigned long long kClear = 0x40;
constexpr unsigned long long kClearAndWait = 0x44;
constexpr unsigned long long kHistoryMask = 0x80;

// Hardware-state message flags: ask for the driver's state.
constexpr unsigned long long kHardwareStateQuery = 0x4;

constexpr int32_t kGroup = 32;
constexpr int32_t kError = 3;

// One wait of the fan-out thread, and the pause after a failed one.
constexpr unsigned int kThreadWaitMicroseconds = 50000;
constexpr int32_t kThreadRetryMilliseconds = 50;
constexpr uint32_t kThreadStopMilliseconds = 1000;
constexpr EKVThreadPriority kThreadPriority = 4;

// The driver waits in microseconds in a 32-bit word: a long wait is cut to the longest it can hold
// rather than wrapped round to a short one.
unsigned int Microseconds(unsigned int milliseconds)
{
    constexpr unsigned int kLongest = std::numeric_limits<unsigned int>::max();
    return milliseconds > kLongest / 1000 ? kLongest : milliseconds * 1000;
}

unsigned int Hex(EKVStatus status)
{
    return static_cast<unsigned int>(status);
}
} // namespace

VLK4InterruptLink::VLK4InterruptLink()
    : mpBaseIO(nullptr), mpMessage(nullptr), mWaitHandle(0), mWaitLock(nullptr), mpThread(nullptr),
      mEventMask(0), mHistoryMask(0), mEventHandle(0), mListLock(nullptr), mOpenLock(nullptr), mEntryCount(0),
      mWaitCloses(0), mPassOwner(std::thread::id())
{
}

VLK4InterruptLink::~VLK4InterruptLink()
{
    if (mpMessage == nullptr)
    {
        return;
    }
    InterruptWaitClose();
    InterruptEventClose();
    ReapRetiredThreads();
    ClearInterruptData();
    // A thread that was waiting on the direct target has been woken by the close; it must be out of the
    // link before the link goes.
    mWaitLock.Lock();
    mWaitLock.Unlock();
    delete mpMessage;
    mpMessage = nullptr;
}

EKVStatus VLK4InterruptLink::Initialize(VLK4BaseIO* baseIO)
{
    if (baseIO == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpBaseIO = baseIO;
    if (mpMessage == nullptr)
    {
        if (baseIO->IsNetwork())
        {
            mpMessage = new VLK4NetworkMessage();
        }
        else
        {
            mpMessage = new VLK4LocalMessage();
        }
        const EKVStatus status = mpMessage->Initialize(baseIO);
        if (status < 1)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Direct waits

EKVStatus VLK4InterruptLink::InterruptWaitOpen()
{
    EKVAutoLock hold(&mWaitLock);
    if (mWaitHandle != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned int handle = 0;
    const EKVStatus status = mpMessage->InterruptIO(&handle, 0, 0, nullptr, kOpen);
    if (status <= 0)
    {
        EKV_REPORT(kGroup, kError, "VLK4InterruptLink::InterruptOpen() open device interrupt failed %08x",
                   Hex(status));
        return status;
    }
    if (handle == 0)
    {
        return EKV_STATUS_FAILED;
    }
    mWaitHandle = handle;
    return EKV_STATUS_SUCCESS;
}

// Not under the wait lock: closing is how a thread that waits on the target is let go.
EKVStatus VLK4InterruptLink::InterruptWaitClose()
{
    unsigned int handle = mWaitHandle;
    if (handle == 0 || mpMessage == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    // Counted before the close wakes the waiter, which looks at the count when it returns.
    mWaitCloses++;
    const EKVStatus status = mpMessage->InterruptIO(&handle, 0, 0, nullptr, kClose);
    if (status <= 0)
    {
        EKV_REPORT(kGroup, kError, "VLK4InterruptLink::InterruptClose() close device interrupt failed %08x",
                   Hex(status));
        return status;
    }
    unsigned int expected = handle;
    mWaitHandle.compare_exchange_strong(expected, 0);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptLink::EnsureWaitTarget()
{
    // A waiter holds the wait lock for the whole of its wait; once the target exists, signal and clear
    // must not queue behind it.
    if (mWaitHandle != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    return InterruptWaitOpen();
}

EKVStatus VLK4InterruptLink::DirectWait(unsigned long long mask, unsigned int timeoutMs,
                                        _VLK4InterruptStatus* status, unsigned long long flags, bool* sent)
{
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    EKVAutoLock hold(&mWaitLock);
    EKVStatus result = InterruptWaitOpen();
    if (result <= 0)
    {
        return result;
    }
    unsigned int handle = mWaitHandle;
    const unsigned int closes = mWaitCloses;
    const unsigned int timeout = Microseconds(timeoutMs);
    const uint64_t begun = EKVTime::GetSystemMicroseconds();
    unsigned int left = timeout;
    _VLK4InterruptStatus reply = {};
    for (;;)
    {
        result = mpMessage->InterruptIO(&handle, mask, left, &reply, flags);
        if (sent != nullptr)
        {
            *sent = true;
        }
        if (result == EKV_STATUS_TIMEOUT)
        {
            // A device stopped before the wait began wakes nobody: its waits only time out. Only the
            // driver's word that it stopped makes the timeout a loss; a transport that cannot say keeps
            // the timeout.
            if (HardwareStopped())
            {
                result = EKV_STATUS_FAILED;
            }
            break;
        }
        if (result <= 0 || reply.firedMask != 0)
        {
            break;
        }
        // The driver ends a wait as if woken, with nothing fired, when the target is closed under it or
        // when the hardware leaves its running state: neither is an interrupt.
        if (closes != mWaitCloses)
        {
            result = EKV_STATUS_NOT_OPEN;
            break;
        }
        result = HardwareStillAnswers();
        if (result <= 0)
        {
            break;
        }
        // A stray wake-up on a device that still runs: the wait goes on for what is left of its time,
        // without clearing what fired meanwhile.
        if (timeout != std::numeric_limits<unsigned int>::max())
        {
            const uint64_t spent = EKVTime::GetSystemMicroseconds() - begun;
            if (spent >= timeout)
            {
                result = EKV_STATUS_TIMEOUT;
                break;
            }
            left = static_cast<unsigned int>(timeout - spent);
        }
        flags = kWait;
    }
    if (status != nullptr)
    {
        *status = reply;
    }
    return result;
}

EKVStatus VLK4InterruptLink::QueryHardwareRunning(bool& running)
{
    auto first = static_cast<_VLK4HardwareState>(0);
    auto second = static_cast<_VLK4HardwareState>(0);
    const EKVStatus status = mpMessage->HardwareState(first, second, kHardwareStateQuery);
    // Its registers are reached while it runs or is being configured; stopped or powered down, it sends
    // no more interrupts.
    running = first == VLK4_HardwareState_Running || first == VLK4_HardwareState_Configuring;
    return status;
}

bool VLK4InterruptLink::HardwareStopped()
{
    bool running = true;
    return QueryHardwareRunning(running) > 0 && !running;
}

EKVStatus VLK4InterruptLink::HardwareStillAnswers()
{
    bool running = false;
    // Stopped or powered down, the caller has lost the device; so has it when the driver, having just
    // ended the wait as it does when the hardware leaves its running state, cannot say how the hardware
    // stands. A caller told a lost device stops waiting; any other failure would send it round again.
    return QueryHardwareRunning(running) > 0 && running ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus VLK4InterruptLink::WaitForInterrupt(unsigned long long mask, unsigned int timeoutMs,
                                              unsigned long long* fired)
{
    _VLK4InterruptStatus reply = {};
    bool sent = false;
    const EKVStatus result = DirectWait(mask, timeoutMs, &reply, kClearAndWait, &sent);
    if (fired != nullptr && sent)
    {
        *fired = reply.firedMask;
    }
    return result;
}

EKVStatus VLK4InterruptLink::InterruptWait(unsigned long long mask, unsigned int timeoutMs,
                                           _VLK4InterruptStatus* status)
{
    return DirectWait(mask, timeoutMs, status, kWait, nullptr);
}

EKVStatus VLK4InterruptLink::InterruptClearAndWait(unsigned long long mask, unsigned int timeoutMs,
                                                   _VLK4InterruptStatus* status)
{
    return DirectWait(mask, timeoutMs, status, kClearAndWait, nullptr);
}

EKVStatus VLK4InterruptLink::DirectSignal(unsigned long long mask, unsigned long long flags)
{
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    const EKVStatus status = EnsureWaitTarget();
    if (status <= 0)
    {
        return status;
    }
    unsigned int handle = mWaitHandle;
    return mpMessage->InterruptIO(&handle, mask, 0, nullptr, flags);
}

EKVStatus VLK4InterruptLink::InterruptSignal(unsigned long long mask)
{
    return DirectSignal(mask, kSignal);
}

EKVStatus VLK4InterruptLink::InterruptClear(unsigned long long mask)
{
    return DirectSignal(mask, kClear);
}

// History

EKVStatus VLK4InterruptLink::SetInterruptHistoryMask(unsigned long long mask)
{
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = EnsureWaitTarget();
    if (status <= 0)
    {
        return status;
    }
    unsigned int handle = mWaitHandle;
    status = mpMessage->InterruptIO(&handle, mask, 0, nullptr, kHistoryMask);
    if (status <= 0)
    {
        EKV_REPORT(kGroup, kError, "VLK4InterruptLink::SetInterruptHistoryMask() failed %08x", Hex(status));
        return status;
    }
    mHistoryMask = mask;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptLink::GetInterruptHistoryMask(unsigned long long& mask)
{
    mask = mHistoryMask;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptLink::GetInterruptHistory(_VLK4InterruptHistory* history)
{
    if (history == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = mpMessage->InterruptHistory(history);
    if (status > 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKV_REPORT(kGroup, kError, "VLK4InterruptLink::GetInterruptHistory() failed %08x", Hex(status));
    return status;
}

// Events and callbacks

EKVStatus VLK4InterruptLink::EventConfig(unsigned long long mask, EKVEvent* event)
{
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (event == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    {
        EKVAutoLock hold(&mListLock);
        mEventMask |= mask;
        mEventList.push_back(std::make_shared<EventEntry>(EventEntry{mask, event, false}));
        mEntryCount++;
    }
    return ConfigDone(mask);
}

EKVStatus VLK4InterruptLink::CallbackConfig(unsigned long long mask, VLK4InterruptCallback callback,
                                            void* context)
{
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (callback == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    {
        EKVAutoLock hold(&mListLock);
        mEventMask |= mask;
        mCallbackList.push_back(
            std::make_shared<CallbackEntry>(CallbackEntry{mask, callback, context, false}));
        mEntryCount++;
    }
    return ConfigDone(mask);
}

EKVStatus VLK4InterruptLink::ConfigDone(unsigned long long mask)
{
    EKVStatus status = InterruptEventOpen();
    ReapRetiredThreads();
    if (status <= 0)
    {
        return status;
    }
    // The target keeps what fired of every source since it was opened: the new entry is served what
    // fires from now on only.
    SendToEventTarget(mask, kClear);
    // The thread may be waiting with the mask it had: it begins a new wait with the new one.
    SendToEventTarget(0, kWake);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptLink::EventRemove(unsigned long long mask, EKVEvent* event)
{
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (event == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    {
        EKVAutoLock hold(&mListLock);
        auto entry = std::find_if(mEventList.begin(), mEventList.end(),
                                  [&](const std::shared_ptr<EventEntry>& e)
                                  { return e->mask == mask && e->event == event; });
        if (entry == mEventList.end())
        {
            return EKV_STATUS_FAILED;
        }
        (*entry)->removed = true;
        mEventList.erase(entry);
        mEntryCount--;
    }
    RemoveDone();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptLink::CallbackRemove(unsigned long long mask, VLK4InterruptCallback callback,
                                            void* context)
{
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (callback == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    {
        EKVAutoLock hold(&mListLock);
        auto entry =
            std::find_if(mCallbackList.begin(), mCallbackList.end(),
                         [&](const std::shared_ptr<CallbackEntry>& e)
                         { return e->mask == mask && e->callback == callback && e->context == context; });
        if (entry == mCallbackList.end())
        {
            return EKV_STATUS_FAILED;
        }
        (*entry)->removed = true;
        mCallbackList.erase(entry);
        mEntryCount--;
    }
    RemoveDone();
    return EKV_STATUS_SUCCESS;
}

void VLK4InterruptLink::RemoveDone()
{
    EKVThread* thread = nullptr;
    unsigned int handle = 0;
    {
        EKVAutoLock hold(&mOpenLock);
        if (mEntryCount == 0)
        {
            DetachEventTarget(thread, handle);
        }
    }
    // Reported where it fails; the entry is gone whatever became of the thread.
    EndEventTarget(thread, handle);
    ReapRetiredThreads();
}

void VLK4InterruptLink::ClearInterruptData()
{
    EKVAutoLock hold(&mListLock);
    mEventMask = 0;
    for (const std::shared_ptr<EventEntry>& entry : mEventList)
    {
        entry->removed = true;
    }
    for (const std::shared_ptr<CallbackEntry>& entry : mCallbackList)
    {
        entry->removed = true;
    }
    mEventList.clear();
    mCallbackList.clear();
    mEntryCount = 0;
}

// The event target and the fan-out thread

EKVStatus VLK4InterruptLink::InterruptEventOpen()
{
    EKVAutoLock hold(&mOpenLock);
    if (mEventHandle != 0 && mpThread != nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    if (mEventHandle == 0)
    {
        unsigned int handle = 0;
        const EKVStatus status = mpMessage->InterruptIO(&handle, 0, 0, nullptr, kOpen);
        if (status <= 0)
        {
            EKV_REPORT(kGroup, kError, "VLK4InterruptLink::InterruptOpen() open device interrupt failed %08x",
                       Hex(status));
            return status;
        }
        if (handle == 0)
        {
            return EKV_STATUS_FAILED;
        }
        mEventHandle = handle;
    }
    if (mpThread != nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    auto* thread = new EKVThread();
    thread->Attach(InterruptThreadStatic, this);
    thread->SetPriority(kThreadPriority);
    // Published before the start: the thread runs only while it is the link's thread.
    mpThread = thread;
    const EKVStatus status = thread->Start();
    if (status <= 0)
    {
        // Not kept: a later configuration tries again with a new thread on the same target.
        mpThread = nullptr;
        delete thread;
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptLink::InterruptEventClose()
{
    EKVThread* thread = nullptr;
    unsigned int handle = 0;
    {
        EKVAutoLock hold(&mOpenLock);
        DetachEventTarget(thread, handle);
    }
    const EKVStatus status = EndEventTarget(thread, handle);
    ReapRetiredThreads();
    return status;
}

void VLK4InterruptLink::DetachEventTarget(EKVThread*& thread, unsigned int& handle)
{
    thread = mpThread.exchange(nullptr);
    handle = mEventHandle.exchange(0);
}

EKVStatus VLK4InterruptLink::EndEventTarget(EKVThread* thread, unsigned int handle)
{
    if (thread != nullptr)
    {
        if (thread->IsCurrentThread() || InPass())
        {
            // A callback let the thread go: it cannot be joined from inside its own pass, nor from a pass
            // it may be waiting to begin. It sees that it is no longer the link's thread and ends by
            // itself; it is joined later from outside.
            EKVAutoLock hold(&mOpenLock);
            if (thread->IsCurrentThread())
            {
                // It is not waiting on its target now and will not wait again.
                mRetiredThreads.push_back(RetiredThread{thread, 0});
            }
            else
            {
                // It may still be waiting on its target, which stays open, so that the number is not
                // handed out again before the thread is gone.
                mRetiredThreads.push_back(RetiredThread{thread, handle});
                return EKV_STATUS_SUCCESS;
            }
        }
        else
        {
            const EKVStatus stopped = thread->Stop(kThreadStopMilliseconds);
            if (stopped <= 0)
            {
                EKV_REPORT(kGroup, kError,
                           "VLK4InterruptLink::InterruptClose() thread failed to stop correctly %08x",
                           Hex(stopped));
            }
            delete thread;
        }
    }
    if (handle == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    const EKVStatus status = CloseTarget(handle);
    if (status <= 0)
    {
        // Kept, so that a later close or the destruction tries again.
        EKVAutoLock hold(&mOpenLock);
        unsigned int none = 0;
        mEventHandle.compare_exchange_strong(none, handle);
    }
    return status;
}

void VLK4InterruptLink::ReapRetiredThreads()
{
    if (InPass())
    {
        return;
    }
    std::vector<RetiredThread> retired;
    {
        EKVAutoLock hold(&mOpenLock);
        auto keep = std::partition(mRetiredThreads.begin(), mRetiredThreads.end(),
                                   [](const RetiredThread& r) { return r.thread->IsCurrentThread(); });
        retired.assign(keep, mRetiredThreads.end());
        mRetiredThreads.erase(keep, mRetiredThreads.end());
    }
    for (const RetiredThread& r : retired)
    {
        const EKVStatus stopped = r.thread->Stop(kThreadStopMilliseconds);
        if (stopped <= 0)
        {
            EKV_REPORT(kGroup, kError,
                       "VLK4InterruptLink::InterruptClose() thread failed to stop correctly %08x",
                       Hex(stopped));
        }
        delete r.thread;
        if (r.handle != 0)
        {
            CloseTarget(r.handle);
        }
    }
}

EKVStatus VLK4InterruptLink::CloseTarget(unsigned int handle)
{
    const EKVStatus status = mpMessage->InterruptIO(&handle, 0, 0, nullptr, kClose);
    if (status <= 0)
    {
        EKV_REPORT(kGroup, kError, "VLK4InterruptLink::InterruptClose() close device interrupt failed %08x",
                   Hex(status));
    }
    return status;
}

void VLK4InterruptLink::SendToEventTarget(unsigned long long mask, unsigned long long flags)
{
    unsigned int handle = mEventHandle;
    if (handle != 0)
    {
        mpMessage->InterruptIO(&handle, mask, 0, nullptr, flags);
    }
}

bool VLK4InterruptLink::InPass() const
{
    return mPassOwner.load() == std::this_thread::get_id();
}

EKVStatus VLK4InterruptLink::InterruptThreadStatic(EKVThread* thread, void* link)
{
    if (thread == nullptr || link == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    thread->SetThreadName("VLK4InterruptLink");
    return static_cast<VLK4InterruptLink*>(link)->InterruptThread(thread);
}

EKVStatus VLK4InterruptLink::InterruptThread(EKVThread* thread)
{
    while (!thread->Terminate() && mpThread == thread)
    {
        unsigned int handle = mEventHandle;
        if (handle == 0)
        {
            break;
        }
        const unsigned long long mask = mEventMask;
        // Not cleared first: what fired while the last pass ran, or between two waits, is kept for this
        // wait. What sources fired before they were configured was dropped by the configuration.
        _VLK4InterruptStatus status = {};
        const EKVStatus result =
            mpMessage->InterruptIO(&handle, mask, kThreadWaitMicroseconds, &status, kWait);
        if (result <= 0 && result != EKV_STATUS_TIMEOUT)
        {
            EKVTime::Sleep(kThreadRetryMilliseconds);
        }
        if (status.firedMask != 0)
        {
            FanOut(thread, status.firedMask, &status);
        }
    }
    return EKV_STATUS_SUCCESS;
}

void VLK4InterruptLink::FanOut(EKVThread* thread, unsigned long long fired, _VLK4InterruptStatus* status)
{
    EKVAutoLock hold(&mListLock);
    // A thread that was let go while it waited leaves the interrupts to its successor, whose target
    // has seen them too.
    if (mpThread != thread)
    {
        return;
    }
    mPassOwner = std::this_thread::get_id();

    // The walk runs on a snapshot: callbacks may add and remove entries, which the lists then show
    // without disturbing the walk. An entry removed during the walk is not served any more.
    const std::vector<std::shared_ptr<EventEntry>> events = mEventList;
    const std::vector<std::shared_ptr<CallbackEntry>> callbacks = mCallbackList;
    unsigned long long combined = 0;
    for (const std::shared_ptr<EventEntry>& entry : events)
    {
        if (entry->removed)
        {
            continue;
        }
        combined |= entry->mask;
        if ((entry->mask & fired) == 0)
        {
            continue;
        }
        try
        {
            entry->event->Signal();
        }
        catch (...)
        {
            EKV_REPORT(kGroup, kError, "VLK4InterruptLink(%p)::InterruptThread() exception signalling event",
                       static_cast<void*>(this));
        }
    }
    for (const std::shared_ptr<CallbackEntry>& entry : callbacks)
    {
        if (entry->removed)
        {
            continue;
        }
        combined |= entry->mask;
        if ((entry->mask & fired) == 0)
        {
            continue;
        }
        try
        {
            entry->callback(combined, status, entry->context);
        }
        catch (...)
        {
            EKV_REPORT(kGroup, kError,
                       "VLK4InterruptLink(%p)::InterruptThread() exception in callback function",
                       static_cast<void*>(this));
        }
    }

    // Entries that callbacks added are waited for as well.
    for (const std::shared_ptr<EventEntry>& entry : mEventList)
    {
        combined |= entry->mask;
    }
    for (const std::shared_ptr<CallbackEntry>& entry : mCallbackList)
    {
        combined |= entry->mask;
    }
    mEventMask = combined;
    mPassOwner = std::thread::id();
}
