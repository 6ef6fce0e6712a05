/*
 * Runs tasks in step with a clock interrupt, through a ring of slots that each hold the active
 * tracks' tasks side by side. Tracks and settings come first; Prepare then registers the sequence
 * with the driver, builds the ring and, in valid-wait mode, starts a thread. Each pass of that
 * thread refreshes the cached driver state, queues slots the tracks call ready, harvests finished
 * ones in ring order and reports track states. Free-run mode has no thread, so state is fetched on
 * request. Thread and callers share ring and state under one lock, which Release must be entered
 * without.
 */
#include "vlk4/sequencer/VLK4Sequencer.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVThread.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4InterruptVector.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/sequencer/VLK4SequencerTrack.h"
#include "vlk4/widgets/VLK4SequencerWidget.h"

#include <algorithm>
#include <cstring>

namespace
{

// Report group and severity levels for EKV_REPORT.
constexpr int cGroup = 28;
constexpr int cFailure = 3;
constexpr int cWarning = 4;
constexpr int cNote = 6;

// A service object (thread, lock, event) that cannot be made.
constexpr EKVStatus cNoServiceObject = EKV_STATUS_NOTHING_FITS;

// The ring size that Initialize sets; SetQueueSize replaces it.
constexpr unsigned cDefaultQueueSize = 8;
constexpr unsigned cThreadPriority = 4;
// In milliseconds. The thread waits this long for a clock interrupt and then runs a pass anyway,
// so the state and finished slots are still looked at when the clock stands still.
constexpr unsigned cPassInterval = 100;
// In milliseconds. When it runs out, StopThread reports a warning and then goes on waiting without
// a limit.
constexpr unsigned cStopWait = 1000;
// Passed at registration beside the number of tasks per slot, so that the driver is told the size
// of one record in the task arrays.
constexpr unsigned cTaskSize = sizeof(_VLK4RegSequenceTask);
// The driver's limit on the tasks of one slot.
constexpr unsigned cMaxTasksPerSlot = 65536;
// Valid counts travel as signed 32-bit repeat counts: one with the top bit set would be a negative repeat,
// which the driver takes as "for ever" and pins the slot.
constexpr unsigned cMaxValidCount = 0x7FFFFFFFu;

// The driver's messages.
constexpr unsigned long long cInitOpen = 0x1;
constexpr unsigned long long cInitClose = 0x2;
// The messages from here to cSetDepth go to RegisterSequenceControl, one per call; the arguments a
// message has no use for are passed as zero or null.
constexpr unsigned long long cSetTimes = 0x30;
constexpr unsigned long long cWriteTasks = 0x1000;
constexpr unsigned long long cReadTasks = 0x2000;
constexpr unsigned long long cRunFreely = 0x100000;
constexpr unsigned long long cWaitForValid = 0x400000;
constexpr unsigned long long cSetValidCount = 0x800000;
constexpr unsigned long long cSetDepth = 0x10000000;
// These two go to RegisterSequenceStatus. Both bring back the sequence state; the second also
// flushes, and Flush then repeats the result in the host's ring.
constexpr unsigned long long cStatusPoll = 0x40;
constexpr unsigned long long cStatusFlush = 0x80;

// A start or stop time of 1 means at once, 0 none.
constexpr long long cAtOnce = 1;
constexpr long long cNone = 0;

// Slot done values, as the driver reports them.
constexpr int cSlotQueued = 0;
// Either of these two values makes a slot free for QueueReadySlots. Queued, which is 0, holds the
// slot until it is harvested or flushed.
constexpr int cSlotCompleted = 1;
constexpr int cSlotFlushed = 2;

// Pairs a driver state with the state shown to callers. GetSequenceState searches these rows for
// history records, while UpdateCurrentState has a switch of its own for the live state, so a new
// driver state belongs in both.
struct StateRow
{
    unsigned driverState;
    VLK4SequencerState hostState;
};

constexpr StateRow cStates[] = {
    {VLK4_SequencerDriverState_Open, VLK4_SequencerState_Open},
    {VLK4_SequencerDriverState_Start, VLK4_SequencerState_Start},
    {VLK4_SequencerDriverState_Fill, VLK4_SequencerState_Fill},
    {VLK4_SequencerDriverState_Run, VLK4_SequencerState_Run},
    {VLK4_SequencerDriverState_Flush, VLK4_SequencerState_Flush},
    {VLK4_SequencerDriverState_Stop, VLK4_SequencerState_Stop},
    {VLK4_SequencerDriverState_Drop, VLK4_SequencerState_Drop},
};

// A count or depth that a track answered with its failure status in place of a number.
bool IsStatusAnswer(unsigned answer)
{
    // Failure statuses are negative, so as an unsigned number they have the top bit set: -107
    // arrives as 0xFFFFFF95, while a real count such as 12 does not have it.
    return (answer & 0x80000000u) != 0;
}

} // namespace

// Makes no service objects and touches no device. The lock, thread, events and message channel
// stay null until Initialize makes them.
VLK4Sequencer::VLK4Sequencer(const char* name)
    : mName{}, mpDevice(nullptr), mpMessage(nullptr), mpInterruptLink(nullptr), mpInterruptVector(nullptr),
      mpControlBlock(nullptr), mTaskInitRequired(false), mTaskWriteRequired(false), mTaskReadRequired(false),
      mSeqStateRequired(false), mSlotValidRequired(false), mSlotDoneRequired(false), mpThread(nullptr),
      mpLock(nullptr), mpStatusEvent(nullptr), mpClockEvent(nullptr), mpThreadEnded(nullptr),
      mStopRequested(false), mMode(VLK4_SequencerMode_ValidWait), mQueueSize(0), mTotalTasks(0),
      mPipelineDepth(0), mSequenceIndex(0), mPrepared(false), mpSlots(nullptr), mpHistory(nullptr),
      mSlotCount(0), mHistorySize(0), mWriteIndex(0), mReadIndex(0), mHistoryIndex(0), mValidSlots(0),
      mClockSource(VLK4_InterruptSource_None), mClockMask(0), mRateNumerator(1),
      mRateDenominator(1), mStatus{}, mHostState(VLK4_SequencerState_Unknown), mTime(0), mStartCount(0),
      mFillCount(0), mRunCount(0), mDropCount(0), mFlushCount(0)
{
    if (name != nullptr)
    {
        // mName starts zero-filled and its last byte is never written, so a longer name is cut and
        // still ends in a NUL.
        std::strncpy(mName, name, sizeof(mName) - 1);
    }
}

// Release comes first and outside the lock, because it waits for the thread and the thread needs
// the lock to end its pass. The inner block gives the lock back before mpLock itself is deleted.
// The device, interrupt link, interrupt vector and control block are borrowed and not deleted
// here.
VLK4Sequencer::~VLK4Sequencer()
{
    Release();
    {
        // The tracks outliving the sequencer keep no pointer to it.
        EKVAutoLock hold(mpLock);
        for (TrackEntry& entry : mTracks)
        {
            entry.track->LeaveSequencer(this);
        }
        mTracks.clear();
    }
    delete mpStatusEvent;
    delete mpClockEvent;
    delete mpThreadEnded;
    delete mpLock;
    delete mpThread;
    delete mpMessage;
}

// Borrows the interrupt link and vector from the device and makes the objects the sequencer owns.
// One sequencer serves one device: once mpDevice is set, a further call is refused.
EKVStatus VLK4Sequencer::Initialize(VLK4Device* device)
{
    if (mpDevice != nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    if (device == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mpDevice = device;
    VLK4DeviceControl* control = device->GetDeviceControl();
    if (control == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mpInterruptLink = control->GetInterruptLink();
    if (mpInterruptLink == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mpInterruptVector = control->GetInterruptVector();
    if (mpInterruptVector == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mpMessage == nullptr)
    {
        mpMessage = new VLK4LocalMessage();
        const EKVStatus status = mpMessage->Initialize(control->GetBaseIO());
        if (status <= 0)
        {
            // Deleted again so that mpMessage is either null or initialised; Prepare, Release and
            // UpdateCurrentState test it for null and nothing more.
            delete mpMessage;
            mpMessage = nullptr;
            return status;
        }
    }
    if (mpThread == nullptr)
    {
        mpThread = new EKVThread();
    }
    if (mpLock == nullptr)
    {
        mpLock = new EKVLock(nullptr);
    }
    if (mpStatusEvent == nullptr)
    {
        mpStatusEvent = new EKVEvent(true, "");
    }
    if (mpClockEvent == nullptr)
    {
        mpClockEvent = new EKVEvent(true, "");
    }
    if (mpThreadEnded == nullptr)
    {
        mpThreadEnded = new EKVEvent(true, "");
    }
    if (mpThread == nullptr || mpLock == nullptr || mpStatusEvent == nullptr || mpClockEvent == nullptr ||
        mpThreadEnded == nullptr)
    {
        return cNoServiceObject;
    }
    // The clock source starts at none, and Prepare refuses to run with that, so SetClockSource has
    // to be called in between.
    mQueueSize = cDefaultQueueSize;
    mClockSource = VLK4_InterruptSource_None;
    mClockMask = 0;
    mRateNumerator = 1;
    mRateDenominator = 1;
    // Nothing is registered yet; this brings indices, counters and state to their closed values.
    // It takes mpLock, so it has to follow the creation of the lock above.
    Release();
    return EKV_STATUS_SUCCESS;
}

// Appends without looking for duplicates: a track added twice has two entries, and each entry gets
// its own tasks and calls. Refused while prepared, because the task layout and the driver's
// registration are built from this list.
EKVStatus VLK4Sequencer::AddTrack(VLK4SequencerTrack* track)
{
    EKVAutoLock hold(mpLock);
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    if (track == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    TrackEntry entry{};
    entry.index = static_cast<unsigned>(mTracks.size());
    entry.track = track;
    mTracks.push_back(entry);
    track->JoinSequencer(this);
    return EKV_STATUS_SUCCESS;
}

// Removes the first entry of the track. For a track added twice, the first call leaves one entry
// and the track stays joined; the second call finds no entry left and lets the track leave the
// sequencer.
EKVStatus VLK4Sequencer::RemoveTrack(VLK4SequencerTrack* track)
{
    EKVAutoLock hold(mpLock);
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    if (track == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const auto found = std::find_if(mTracks.begin(), mTracks.end(),
                                    [track](const TrackEntry& entry) { return entry.track == track; });
    if (found == mTracks.end())
    {
        return EKV_STATUS_FAILED;
    }
    // Read before the erase, which makes the iterator invalid.
    const bool heldPrepare = found->holdsPrepare;
    mTracks.erase(found);
    const bool listed = std::any_of(mTracks.begin(), mTracks.end(),
                                    [track](const TrackEntry& entry) { return entry.track == track; });
    // A prepare that failed keeps its task arrays until the next prepare or release, which tells only the
    // tracks then listed: a track leaving now lets go of them first. An entry left for the same track
    // still holds the same arrays and is told in time.
    if (heldPrepare &&
        !std::any_of(mTracks.begin(), mTracks.end(),
                     [track](const TrackEntry& entry) { return entry.track == track && entry.holdsPrepare; }))
    {
        track->SlotTasksFreed();
    }
    if (!listed)
    {
        track->LeaveSequencer(this);
    }
    return EKV_STATUS_SUCCESS;
}

// Drops all entries of the track without calling the track and without looking at mPrepared,
// unlike RemoveTrack. The lock keeps the list from changing while a pass of the thread walks it.
void VLK4Sequencer::ForgetTrack(VLK4SequencerTrack* track)
{
    EKVAutoLock hold(mpLock);
    mTracks.erase(std::remove_if(mTracks.begin(), mTracks.end(),
                                 [track](const TrackEntry& entry) { return entry.track == track; }),
                  mTracks.end());
}

// Source and mask are stored together, and only after the interrupt vector has accepted the
// source, so a refused source leaves the earlier choice in force.
EKVStatus VLK4Sequencer::SetClockSource(VLK4InterruptSource source)
{
    EKVAutoLock hold(mpLock);
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    if (mpInterruptVector == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned long long mask = 0;
    const EKVStatus status = mpInterruptVector->SourceToMask(source, mask);
    if (status <= 0)
    {
        return status;
    }
    mClockSource = source;
    mClockMask = mask;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Sequencer::GetClockSource(VLK4InterruptSource& source)
{
    source = mClockSource;
    return EKV_STATUS_SUCCESS;
}

// The rate is handed to the tracks in Prepare; the sequencer computes nothing from it. Zero is
// refused on either side of the fraction.
EKVStatus VLK4Sequencer::SetClockRate(int64_t numerator, int64_t denominator)
{
    EKVAutoLock hold(mpLock);
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    if (numerator == 0 || denominator == 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mRateNumerator = numerator;
    mRateDenominator = denominator;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Sequencer::GetClockRate(int64_t& numerator, int64_t& denominator)
{
    numerator = mRateNumerator;
    denominator = mRateDenominator;
    return EKV_STATUS_SUCCESS;
}

// Takes effect at the next Prepare, which copies it to mSlotCount; the ring code goes by that
// copy. Zero is refused because ring indices are taken modulo the size.
EKVStatus VLK4Sequencer::SetQueueSize(unsigned queueSize)
{
    EKVAutoLock hold(mpLock);
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    if (queueSize == 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mQueueSize = queueSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Sequencer::GetQueueSize(unsigned& queueSize)
{
    queueSize = mQueueSize;
    return EKV_STATUS_SUCCESS;
}

// The mode decides in Prepare whether a thread and a history exist, and later calls judge by it
// who refreshes the state. It therefore has to stay fixed while prepared.
EKVStatus VLK4Sequencer::SetSequencerMode(VLK4SequencerMode mode)
{
    EKVAutoLock hold(mpLock);
    if (mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    if (mode != VLK4_SequencerMode_ValidWait && mode != VLK4_SequencerMode_FreeRun)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    mMode = mode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Sequencer::GetSequencerMode(VLK4SequencerMode& mode)
{
    mode = mMode;
    return EKV_STATUS_SUCCESS;
}

// Builds a run in a fixed order: task layout, driver registration, tracks, ring, slot modes,
// pipeline depth, initial tasks and last the thread. A failure part way leaves what was made in
// place with mPrepared false; the next Prepare, Release or the destructor clears it away. Calling
// it on a prepared sequencer tears down the old run first.
EKVStatus VLK4Sequencer::Prepare()
{
    // Released before the lock is taken: the running thread needs the lock to finish its pass and end,
    // and Release waits for that end.
    EKVStatus status = Release();
    if (status <= 0)
    {
        return status;
    }
    EKVAutoLock hold(mpLock);
    if (mQueueSize == 0 || mClockSource == VLK4_InterruptSource_None || mTracks.empty())
    {
        return EKV_STATUS_FAILED;
    }
    if (mpMessage == nullptr || mpInterruptVector == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    status = mpInterruptVector->SourceToMask(mClockSource, mClockMask);
    if (status <= 0)
    {
        return status;
    }
    if (mClockMask == 0)
    {
        return EKV_STATUS_FAILED;
    }

    // The task layout: the active tracks' runs one after the other in every slot.
    mTotalTasks = 0;
    mPipelineDepth = 0;
    unsigned index = 0;
    for (TrackEntry& entry : mTracks)
    {
        VLK4SequencerTrack* track = entry.track;
        // Numbered afresh, because removed tracks leave gaps. Inactive tracks take a number too,
        // since the control block is told about them as well.
        entry.index = index++;
        entry.type = track->GetTrackType();
        entry.id = track->GetTrackID();
        entry.advance = track->GetTrackAdvance();
        entry.flags = track->GetTrackFlags();
        entry.active = track->GetActive();
        entry.ready = false;
        if (!entry.active)
        {
            continue;
        }
        // Where this track's run begins in each slot's task array. Two active tracks needing 3 and
        // 5 tasks get offsets 0 and 3, and mTotalTasks ends at 8.
        entry.taskOffset = mTotalTasks;
        entry.taskCount = track->NumTasksRequired();
        // A track whose blocks failed answers their status: as a count it would overlap the runs of the
        // tracks after it or run past the slot's tasks.
        if (IsStatusAnswer(entry.taskCount))
        {
            return static_cast<EKVStatus>(entry.taskCount);
        }
        // Compared with the room left rather than by adding first, so that a huge count cannot
        // wrap around. With 65,000 tasks laid out, 536 more fit and 600 are refused. mTotalTasks
        // never passes the limit, so the subtraction cannot wrap either.
        if (entry.taskCount > cMaxTasksPerSlot - mTotalTasks)
        {
            return EKV_STATUS_OUT_OF_RANGE;
        }
        mTotalTasks += entry.taskCount;
        entry.depth = track->PipelineDepthRequired();
        if (IsStatusAnswer(entry.depth))
        {
            return static_cast<EKVStatus>(entry.depth);
        }
        // One depth serves the whole sequence, so the deepest track decides: depths 2 and 4 give
        // 4.
        mPipelineDepth = std::max(mPipelineDepth, entry.depth);
        // One track's need turns a step on for all active tracks, so a track must put up with
        // calls it did not ask for. ResetState has cleared these flags, so they reflect the
        // present layout alone.
        mTaskInitRequired = mTaskInitRequired || track->TaskInitRequired();
        mTaskWriteRequired = mTaskWriteRequired || track->TaskWriteRequired();
        mTaskReadRequired = mTaskReadRequired || track->TaskReadRequired();
        mSeqStateRequired = mSeqStateRequired || track->SeqStateRequired();
        mSlotValidRequired = mSlotValidRequired || track->SlotValidRequired();
        mSlotDoneRequired = mSlotDoneRequired || track->SlotDoneRequired();
    }

    const unsigned n = mQueueSize;
    // The driver puts the sequence's number into mSequenceIndex. Zero there means that no sequence
    // is registered, so a failure sets it back and a later Release sends no close message for it.
    status =
        mpMessage->RegisterSequenceInit(&mSequenceIndex, mClockMask, n, mTotalTasks, cTaskSize, cInitOpen);
    if (status <= 0)
    {
        mSequenceIndex = 0;
        EKV_REPORT(cGroup, cFailure,
                   "VLK4Sequencer::Prepare() %s sequencer initialization failed  status %08x", mName, status);
        return status;
    }

    for (TrackEntry& entry : mTracks)
    {
        if (!entry.active)
        {
            continue;
        }
        // Before the call: a track that fails may have kept the clock event all the same.
        entry.holdsPrepare = true;
        status = entry.track->Prepare(mMode, n, mRateNumerator, mRateDenominator, mpClockEvent);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure, "VLK4Sequencer::Prepare() track %p failed with %d",
                       static_cast<void*>(entry.track), status);
            return status;
        }
    }

    // Zero-filled, so task pointers not yet set are null. Should a later allocation throw,
    // FreeRings can still walk all mSlotCount records, as deleting null does nothing.
    mpSlots = new SlotRecord[n]{};
    mSlotCount = n;
    if (mMode != VLK4_SequencerMode_FreeRun)
    {
        // The entries will be copies of slot records and share their tasks pointers. The arrays
        // belong to mpSlots alone and must not be freed through the history.
        mpHistory = new SlotRecord[n]{};
        mHistorySize = n;
    }
    for (unsigned slot = 0; slot < n; slot++)
    {
        mpSlots[slot].slot = slot;
        // Completed means free to QueueReadySlots and nothing to fetch for HarvestFinishedSlots.
        // Left at zero, the new slots would count as queued and QueueReadySlots would not fill
        // them.
        mpSlots[slot].done = cSlotCompleted;
        mpSlots[slot].tasks = new _VLK4RegSequenceTask[mTotalTasks]{};
    }

    unsigned long long slotMode = 0;
    switch (mMode)
    {
    case VLK4_SequencerMode_ValidWait:
        slotMode = cWaitForValid;
        break;
    case VLK4_SequencerMode_FreeRun:
        slotMode = cRunFreely;
        break;
    default:
        EKV_REPORT(cGroup, cFailure, "VLK4Sequencer::Prepare() %s sequencer bad sequencer mode %d", mName,
                   static_cast<int>(mMode));
        return EKV_STATUS_FAILED;
    }
    // Each slot gets its mode before the thread starts, so no valid count is sent to a slot that
    // has not been told how to treat it.
    for (unsigned slot = 0; slot < n; slot++)
    {
        status =
            mpMessage->RegisterSequenceControl(&mSequenceIndex, 0, 0, slot, nullptr, 0, 0, 0, 0, slotMode);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4Sequencer::Prepare() %s sequencer setup valid failed  status %08x", mName,
                       status);
            return status;
        }
    }

    status = mpMessage->RegisterSequenceControl(&mSequenceIndex, 0, 0, 0, nullptr, 0, 0, 0, mPipelineDepth,
                                                cSetDepth);
    if (status <= 0)
    {
        EKV_REPORT(cGroup, cFailure,
                   "VLK4Sequencer::Prepare() %s sequencer set pipeline depth failed  status %08x", mName,
                   status);
        return status;
    }

    // Fills each slot once before the run. In free-run mode this is the one place where the host
    // writes tasks, since no thread refreshes them later.
    if (mTaskInitRequired)
    {
        for (unsigned slot = 0; slot < n; slot++)
        {
            for (TrackEntry& entry : mTracks)
            {
                if (!entry.active)
                {
                    continue;
                }
                status = entry.track->TaskInit(slot, mpSlots[slot].tasks + entry.taskOffset);
                if (status <= 0)
                {
                    return status;
                }
            }
            status = mpMessage->RegisterSequenceControl(&mSequenceIndex, 0, 0, slot, mpSlots[slot].tasks, 0,
                                                        0, 0, 0, cWriteTasks);
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4Sequencer::Prepare() %s sequencer slot write failed  status %08x", mName,
                           status);
                return status;
            }
        }
    }

    if (mMode != VLK4_SequencerMode_FreeRun)
    {
        // The driver counts sequences from 1 and the widgets count from 0, so sequence 1 has
        // widget 0. The cast gives null when the widget is missing or of another type; the
        // sequencer then runs without publishing track states.
        mpControlBlock = dynamic_cast<VLK4SequencerWidget*>(
            mpDevice->GetWidget(VLK4_WidgetType_Sequencer, mSequenceIndex - 1));
        if (mpControlBlock != nullptr)
        {
            for (const TrackEntry& entry : mTracks)
            {
                mpControlBlock->SetTrackConfig(entry.index, entry.id, entry.type, entry.advance,
                                               (entry.flags & VLK4_SequencerTrackFlag_Read) != 0,
                                               (entry.flags & VLK4_SequencerTrackFlag_Write) != 0,
                                               (entry.flags & VLK4_SequencerTrackFlag_Transfer) != 0);
            }
        }
        // Both are reset before the thread starts. A stop request left from the last run would end
        // the loop before its first pass, and an old signal would cut short the timed wait in
        // StopThread.
        mStopRequested = false;
        mpThreadEnded->Clear();
        mpThread->Attach(&VLK4Sequencer::SequenceThreadStatic, this);
        // A priority the system refuses leaves the thread at its own; it runs all the same.
        mpThread->SetPriority(cThreadPriority);
        // Prepare still holds mpLock, and the thread's first act in SequenceThread is to take it,
        // so no pass runs before mPrepared and the open state are set below.
        status = mpThread->Start();
        if (status <= 0)
        {
            mHostState = VLK4_SequencerState_Error;
            return status;
        }
    }

    mHostState = VLK4_SequencerState_Open;
    mPrepared = true;
    EKV_REPORT(cGroup, cNote,
               "VLK4Sequencer::Prepare() %s sequencer prepared  mask %08x:%08x  slots %d  tasks %d  depth %d",
               mName, static_cast<unsigned>(mClockMask >> 32), static_cast<unsigned>(mClockMask), n,
               mTotalTasks, mPipelineDepth);
    return EKV_STATUS_SUCCESS;
}

// Must be called without mpLock, or a pass in progress could not finish and the wait would not
// end. For the same reason a track must not bring it about from a callback on the sequencer's
// thread, which would then wait for itself.
void VLK4Sequencer::StopThread()
{
    if (mpThread == nullptr)
    {
        return;
    }
    // Set before the signal. The thread clears the event after waking and reads this flag
    // afterwards, so the stop is noticed even when that clear wipes out the signal.
    mStopRequested = true;
    if (mpThread->Active())
    {
        // Woken at once rather than at its next clock interrupt.
        mpClockEvent->Signal();
        if (mpThreadEnded->WaitForSignal(cStopWait) <= 0)
        {
            EKV_REPORT(cGroup, cWarning, "VLK4Sequencer::Release() %s sequencer thread failed to stop",
                       mName);
        }
    }
    // The slots, the tracks' calls and the control block stay until the thread has ended, however long
    // its pass takes: freed under it they would be used after their end.
    mpThread->Stop(EKVLock::kInfinite);
}

// Also works on a sequencer that was never prepared or only partly: the close message goes out
// only while a sequence number is set, and freeing null arrays does nothing. If the driver refuses
// the close, this is reported, the host side is torn down all the same and the call succeeds.
EKVStatus VLK4Sequencer::Release()
{
    StopThread();
    EKVAutoLock hold(mpLock);
    if (mSequenceIndex != 0 && mpMessage != nullptr)
    {
        const EKVStatus status = mpMessage->RegisterSequenceInit(&mSequenceIndex, 0, 0, 0, 0, cInitClose);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cWarning, "VLK4Sequencer::Release() sequencer close failed");
        }
    }
    FreeRings();
    ResetState();
    EKV_REPORT(cGroup, cNote, "VLK4Sequencer::Release() %s sequencer released", mName);
    return EKV_STATUS_SUCCESS;
}

// Tells each entry that went through the track's Prepare that the task arrays are about to go. The
// mark is cleared before the call, so a second Release makes no further call for that entry.
void VLK4Sequencer::LetTracksGo()
{
    for (TrackEntry& entry : mTracks)
    {
        if (entry.holdsPrepare)
        {
            entry.holdsPrepare = false;
            entry.track->SlotTasksFreed();
        }
    }
}

void VLK4Sequencer::FreeRings()
{
    // The tracks prepared may hold runs of these arrays from TaskInit, and the clock event: they let go
    // first.
    LetTracksGo();
    if (mpSlots != nullptr)
    {
        for (unsigned slot = 0; slot < mSlotCount; slot++)
        {
            delete[] mpSlots[slot].tasks;
        }
    }
    delete[] mpSlots;
    delete[] mpHistory;
    mpSlots = nullptr;
    mpHistory = nullptr;
    mSlotCount = 0;
    mHistorySize = 0;
}

// Returns to the closed state but keeps the settings: mode, queue size, clock source, rate and
// track list survive, so Prepare can be called again without setting them anew.
void VLK4Sequencer::ResetState()
{
    mValidSlots = 0;
    mTotalTasks = 0;
    mPipelineDepth = 0;
    mSequenceIndex = 0;
    mWriteIndex = 0;
    mReadIndex = 0;
    mHistoryIndex = 0;
    mpControlBlock = nullptr;
    mTaskInitRequired = false;
    mTaskWriteRequired = false;
    mTaskReadRequired = false;
    mSeqStateRequired = false;
    mSlotValidRequired = false;
    mSlotDoneRequired = false;
    mStatus = CachedStatus{};
    mTime = 0;
    mStartCount = 0;
    mFillCount = 0;
    mRunCount = 0;
    mDropCount = 0;
    mFlushCount = 0;
    mHostState = VLK4_SequencerState_Closed;
    mPrepared = false;
}

// Counters begin again but the ring is left alone. The thread queues slots from its first pass
// after Prepare, whatever the driver state, so slots may already be waiting when the start time
// reaches the driver.
EKVStatus VLK4Sequencer::Start()
{
    EKVAutoLock hold(mpLock);
    if (!mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    mTime = 0;
    mStartCount = 0;
    mFillCount = 0;
    mRunCount = 0;
    mDropCount = 0;
    mFlushCount = 0;
    return StartOrStop(true);
}

// Sends the driver a stop time and returns without waiting. The thread and the ring live on until
// Release, so the new state shows up in later passes and WaitForState can wait for it.
EKVStatus VLK4Sequencer::Stop()
{
    EKVAutoLock hold(mpLock);
    if (!mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    return StartOrStop(false);
}

// Start and stop are one message with the two times swapped: start sends 1 and 0, stop sends 0 and
// 1. Active tracks are told before the driver, so they know of the change before it can take hold.
// The callers hold the lock and have checked mPrepared.
EKVStatus VLK4Sequencer::StartOrStop(bool start)
{
    for (TrackEntry& entry : mTracks)
    {
        if (entry.active)
        {
            if (start)
            {
                entry.track->Start(cAtOnce);
            }
            else
            {
                entry.track->Stop(cAtOnce);
            }
        }
    }
    const char* operation = start ? "Start()" : "Stop()";
    const EKVStatus status = mpMessage->RegisterSequenceControl(
        &mSequenceIndex, start ? cAtOnce : cNone, start ? cNone : cAtOnce, 0, nullptr, 0, 0, 0, 0, cSetTimes);
    if (status <= 0)
    {
        EKV_REPORT(cGroup, cFailure, "VLK4Sequencer::%s %s sequencer %s failed  status %08x", operation,
                   mName, start ? "start" : "stop", status);
        return status;
    }
    EKV_REPORT(cGroup, cNote, "VLK4Sequencer::%s %s sequencer %s", operation, mName,
               start ? "started" : "stopped");
    return EKV_STATUS_SUCCESS;
}

// Throws out queued slots that have not entered the pipeline. The driver flushes and answers which
// slot is the last it keeps; the host then marks the slots after it flushed, sets the write index
// right behind it and hands the slot numbers to the active tracks. Refused in free-run mode, where
// no slots are queued from the host.
EKVStatus VLK4Sequencer::Flush()
{
    EKVAutoLock hold(mpLock);
    if (!mPrepared || mMode == VLK4_SequencerMode_FreeRun)
    {
        return EKV_STATUS_FAILED;
    }
    const unsigned n = mSlotCount;
    unsigned state = 0;
    long long startTime = 0;
    long long stopTime = 0;
    unsigned current = 0;
    unsigned kept = 0;
    long long interruptTime = 0;
    long long deviceTime = 0;
    long long systemTime = 0;
    unsigned slotState = 0;
    long long slotTime = 0;
    long long slotDeviceTime = 0;
    long long slotSystemTime = 0;
    int validCount = 0;
    int slotCount = 0;
    int done = 0;
    // The slot argument n is one past the ring, so the call names no slot; the slot state, slot
    // times and done value it brings back go unused.
    const EKVStatus status = mpMessage->RegisterSequenceStatus(
        &mSequenceIndex, n, &state, &startTime, &stopTime, &current, &kept, &interruptTime, &deviceTime,
        &systemTime, &slotState, &slotTime, &slotDeviceTime, &slotSystemTime, &validCount, &slotCount, &done,
        cStatusFlush);
    if (status <= 0)
    {
        EKV_REPORT(cGroup, cFailure, "VLK4Sequencer::Flush() %s sequencer flush failed  status %08x", mName,
                   status);
        return status;
    }

    // Slots that finished before the flush keep their results: harvested first, in ring order, they are
    // not taken for queued ones below.
    HarvestFinishedSlots();

    // What follows the newest kept slot up to the oldest one in the pipeline never ran. While the pipeline
    // is still filling its oldest stage holds no slot: the queued slots then end at the write index.
    const unsigned end = current < n || kept >= n ? current : mWriteIndex;
    unsigned slot = (kept + 1) % n;
    // Take n = 8, current 2, kept 4 and write index 7. Slots 5 and 6 are queued: both become
    // flushed and mValidSlots falls by 2. Slots 7, 0 and 1 finished earlier and lose just their
    // valid count. The walk stops at 2 and the write index becomes 5. When end is no slot index,
    // the step limit ends the walk after one full round.
    for (unsigned steps = 0; steps < n && slot != end; steps++)
    {
        SlotRecord& record = mpSlots[slot];
        if (record.validCount != 0)
        {
            if (record.done == cSlotQueued)
            {
                // Settled here and not by the harvest, so such a slot brings no SlotDone call and
                // no history record; the tracks learn of it from flushSlot in their Flush call.
                record.done = cSlotFlushed;
                mValidSlots--;
            }
            record.validCount = 0;
        }
        slot = (slot + 1) % n;
    }
    // The next slot to queue is the one after the last kept. Kept slots may still be running, so
    // mReadIndex stays where it is; the harvest arrives at this same index once they are done.
    mWriteIndex = kept < n ? (kept + 1) % n : 0;
    if (kept >= n)
    {
        // Nothing is in the pipeline, so every queued slot went above and the driver starts again at slot
        // 0: the harvest follows from there, in ring order.
        mReadIndex = mWriteIndex;
    }

    VLK4SequencerData data{};
    data.state = state;
    data.interruptTime = interruptTime;
    data.deviceTime = deviceTime;
    data.systemTime = systemTime;
    data.startTime = startTime;
    data.stopTime = stopTime;
    data.time = mStatus.interruptTime - startTime;
    data.slot = current;
    data.flushSlot = kept;
    data.validCount = static_cast<unsigned>(validCount);
    data.slotCount = static_cast<unsigned>(slotCount);
    for (TrackEntry& entry : mTracks)
    {
        if (entry.active)
        {
            entry.track->Flush(&data);
        }
    }
    EKV_REPORT(cGroup, cNote, "VLK4Sequencer::Flush() %s sequencer flushed  valid %d", mName, mWriteIndex);
    return EKV_STATUS_SUCCESS;
}

// Looks at the state before it waits, so a state already reached needs no wait. The lock is held
// just inside GetStatus and not across the wait, because the thread needs it for the pass that
// ends in signalling mpStatusEvent.
EKVStatus VLK4Sequencer::WaitForState(VLK4SequencerState state, unsigned milliseconds)
{
    if (!mPrepared)
    {
        return EKV_STATUS_FAILED;
    }
    EKVTimer timer;
    timer.Start();
    while (!timer.Timeout(milliseconds))
    {
        VLK4SequencerStatus status{};
        const EKVStatus result = GetStatus(status);
        if (result <= 0)
        {
            return result;
        }
        if (status.state == state)
        {
            return EKV_STATUS_SUCCESS;
        }
        mpStatusEvent->Clear();
        mpStatusEvent->WaitForSignal(milliseconds);
    }
    return EKV_STATUS_TIMEOUT;
}

// Copies under the lock, so the fields belong together. In valid-wait mode they are those of the
// thread's last pass; in free-run mode the driver is asked first.
EKVStatus VLK4Sequencer::GetStatus(VLK4SequencerStatus& status)
{
    EKVAutoLock hold(mpLock);
    RefreshFreeRunState();
    status.state = mHostState;
    status.time = mTime;
    status.interruptTime = mStatus.interruptTime;
    status.deviceTime = mStatus.deviceTime;
    status.systemTime = mStatus.systemTime;
    status.startTime = mStatus.startTime;
    status.stopTime = mStatus.stopTime;
    status.validSlots = mValidSlots;
    status.startCount = mStartCount;
    status.fillCount = mFillCount;
    status.runCount = mRunCount;
    status.dropCount = mDropCount;
    status.flushCount = mFlushCount;
    return EKV_STATUS_SUCCESS;
}

// Finds the newest harvested slot whose interrupt came at or before the given time, counted from
// the start. With a start time of 1000 and time 250 it looks for 1250: among records at 1100, 1200
// and 1300 it passes over 1300 and answers with 1200, as time 200. Times not yet reached are
// refused.
EKVStatus VLK4Sequencer::GetSequencerHistory(int64_t time, VLK4SequencerHistory& history)
{
    EKVAutoLock hold(mpLock);
    if (mMode == VLK4_SequencerMode_FreeRun)
    {
        return EKV_STATUS_FAILED;
    }
    if (time >= mTime || mHistorySize == 0 || mpHistory == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const int64_t wanted = time + mStatus.startTime;
    unsigned index = mHistoryIndex;
    for (unsigned looked = 0; looked < mHistorySize; looked++)
    {
        // mHistoryIndex is the place of the next write, so stepping back once gives the newest
        // record. Adding the size first keeps the unsigned index from wrapping: 0 becomes 7 in a
        // ring of 8.
        index = (index + mHistorySize - 1) % mHistorySize;
        const SlotRecord& record = mpHistory[index];
        // A zero time is taken as an entry not yet written. The ring fills in order, so nothing
        // older can follow it.
        if (record.interruptTime == 0)
        {
            return EKV_STATUS_OUT_OF_RANGE;
        }
        if (record.interruptTime <= wanted)
        {
            history.state = GetSequenceState(record.state);
            history.time = record.interruptTime - mStatus.startTime;
            history.interruptTime = record.interruptTime;
            history.deviceTime = record.deviceTime;
            history.systemTime = record.systemTime;
            history.slotCount = record.slotCount;
            history.done = record.done == cSlotCompleted;
            history.flushed = record.done == cSlotFlushed;
            return EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_OUT_OF_RANGE;
}

// A sequence still filling its pipeline counts as starting.
bool VLK4Sequencer::IsStarting()
{
    return DriverStateIs(VLK4_SequencerDriverState_Start, VLK4_SequencerDriverState_Fill);
}

// Drop counts as running, so a caller who needs to tell the two apart has to look at the state in
// GetStatus.
bool VLK4Sequencer::IsRunning()
{
    return DriverStateIs(VLK4_SequencerDriverState_Run, VLK4_SequencerDriverState_Drop);
}

// One state answers this, so it is passed for both values that DriverStateIs compares.
bool VLK4Sequencer::IsStopping()
{
    return DriverStateIs(VLK4_SequencerDriverState_Flush, VLK4_SequencerDriverState_Flush);
}

// Open, the state after Prepare and before the first start, counts as stopped too.
bool VLK4Sequencer::IsStopped()
{
    return DriverStateIs(VLK4_SequencerDriverState_Open, VLK4_SequencerDriverState_Stop);
}

// Compares the cached driver state and not mHostState. In valid-wait mode the cache is filled by
// the thread, so the answer may be one pass old.
bool VLK4Sequencer::DriverStateIs(unsigned state, unsigned other)
{
    EKVAutoLock hold(mpLock);
    RefreshFreeRunState();
    return mStatus.state == state || mStatus.state == other;
}

// Stands in for the missing thread in free-run mode. In valid-wait mode it does nothing, so that
// queries do not add to the state counters, which the thread's passes drive.
void VLK4Sequencer::RefreshFreeRunState()
{
    if (mMode == VLK4_SequencerMode_FreeRun && mSequenceIndex != 0)
    {
        UpdateCurrentState();
    }
}

// Takes the lock although the thread and the queries already hold it, so the lock must let its
// owner take it again. Each call adds one to the counter of the state it finds: the counters
// therefore count passes of the thread in valid-wait mode and queries in free-run mode, not slots.
void VLK4Sequencer::UpdateCurrentState()
{
    EKVAutoLock hold(mpLock);
    if (mpMessage == nullptr)
    {
        return;
    }
    long long startTime = 0;
    long long stopTime = 0;
    long long interruptTime = 0;
    long long deviceTime = 0;
    long long systemTime = 0;
    unsigned slotState = 0;
    long long slotTime = 0;
    long long slotDeviceTime = 0;
    long long slotSystemTime = 0;
    int validCount = 0;
    int slotCount = 0;
    int done = 0;
    // Asks about the sequence as a whole: mSlotCount is one past the last slot, where PollSlot
    // passes a real one.
    const EKVStatus status = mpMessage->RegisterSequenceStatus(
        &mSequenceIndex, mSlotCount, &mStatus.state, &startTime, &stopTime, &mStatus.currentSlot,
        &mStatus.lastStageSlot, &interruptTime, &deviceTime, &systemTime, &slotState, &slotTime,
        &slotDeviceTime, &slotSystemTime, &validCount, &slotCount, &done, cStatusPoll);
    mStatus.startTime = startTime;
    mStatus.stopTime = stopTime;
    mStatus.interruptTime = interruptTime;
    mStatus.deviceTime = deviceTime;
    mStatus.systemTime = systemTime;
    mStatus.validCount = static_cast<unsigned>(validCount);
    mStatus.slotCount = static_cast<unsigned>(slotCount);
    if (status <= 0)
    {
        EKV_REPORT(cGroup, cFailure,
                   "VLK4Sequencer::SequenceThread() %s sequencer get status failed  status %08x", mName,
                   status);
    }
    // Turns the absolute interrupt time into time since the start: an interrupt at 5300 after a
    // start at 5000 gives 300. Open and stopped sequences use 0 instead, and with that
    // GetSequencerHistory refuses every time from 0 up.
    const int64_t sinceStart = mStatus.interruptTime - mStatus.startTime;
    switch (mStatus.state)
    {
    case VLK4_SequencerDriverState_Open:
        mHostState = VLK4_SequencerState_Open;
        mTime = 0;
        break;
    case VLK4_SequencerDriverState_Stop:
        mHostState = VLK4_SequencerState_Stop;
        mTime = 0;
        break;
    case VLK4_SequencerDriverState_Start:
        mHostState = VLK4_SequencerState_Start;
        mTime = sinceStart;
        mStartCount++;
        break;
    case VLK4_SequencerDriverState_Fill:
        mHostState = VLK4_SequencerState_Fill;
        mTime = sinceStart;
        mFillCount++;
        break;
    case VLK4_SequencerDriverState_Run:
        mHostState = VLK4_SequencerState_Run;
        mTime = sinceStart;
        mRunCount++;
        break;
    case VLK4_SequencerDriverState_Drop:
        mHostState = VLK4_SequencerState_Drop;
        mTime = sinceStart;
        mDropCount++;
        break;
    case VLK4_SequencerDriverState_Flush:
        mHostState = VLK4_SequencerState_Flush;
        mTime = sinceStart;
        mFlushCount++;
        break;
    // A state not listed here becomes Error, whereas GetSequenceState answers Unknown for it.
    default:
        mHostState = VLK4_SequencerState_Error;
        mTime = 0;
        break;
    }
}

// Asks the driver about one slot and stores the slot's own state, times, counts and done value in
// the record; the sequence-wide values of the same answer are dropped. The caller reads
// record.done afterwards to learn whether the slot has finished.
EKVStatus VLK4Sequencer::PollSlot(SlotRecord& record)
{
    unsigned state = 0;
    long long startTime = 0;
    long long stopTime = 0;
    unsigned current = 0;
    unsigned lastStage = 0;
    long long interruptTime = 0;
    long long deviceTime = 0;
    long long systemTime = 0;
    long long slotTime = 0;
    long long slotDeviceTime = 0;
    long long slotSystemTime = 0;
    int validCount = 0;
    int slotCount = 0;
    const EKVStatus status = mpMessage->RegisterSequenceStatus(
        &mSequenceIndex, record.slot, &state, &startTime, &stopTime, &current, &lastStage, &interruptTime,
        &deviceTime, &systemTime, &record.state, &slotTime, &slotDeviceTime, &slotSystemTime, &validCount,
        &slotCount, &record.done, cStatusPoll);
    record.interruptTime = slotTime;
    record.deviceTime = slotDeviceTime;
    record.systemTime = slotSystemTime;
    record.validCount = static_cast<unsigned>(validCount);
    record.slotCount = static_cast<unsigned>(slotCount);
    return status;
}

// Offers free slots to the tracks in ring order and hands a slot to the driver when all active
// tracks have tasks for it. Runs under the lock, after UpdateCurrentState, whose times go into the
// data for the tracks.
void VLK4Sequencer::QueueReadySlots()
{
    const unsigned n = mSlotCount;
    // Ends at the first slot still queued, which means the ring is full. With 8 free slots and
    // willing tracks, one pass queues 0 to 7, the index comes back to 0, and slot 0 is now queued,
    // so the loop stops.
    while (mpSlots[mWriteIndex].done != cSlotQueued)
    {
        SlotRecord& record = mpSlots[mWriteIndex];
        unsigned validCount = 0;
        bool allReady = true;
        for (TrackEntry& entry : mTracks)
        {
            if (!entry.active)
            {
                continue;
            }
            // The answer is how many times the slot's tasks are to count as valid; 0 means not
            // ready. The slot gets the largest answer, so tracks answering 1 and 3 give 3, while a
            // single 0 holds the slot back.
            const unsigned answer = entry.track->TaskValid(record.slot);
            if (answer > cMaxValidCount)
            {
                EKV_REPORT(
                    cGroup, cFailure,
                    "VLK4Sequencer::SequenceThread() %s track %p valid count %u for slot %u out of range",
                    mName, static_cast<void*>(entry.track), answer, record.slot);
                entry.ready = false;
            }
            else
            {
                entry.ready = answer != 0;
                validCount = std::max(validCount, answer);
            }
            // The remaining tracks are asked even after one was not ready, so that each active
            // track's ready flag is fresh when SequenceThread next counts drops.
            allReady = allReady && entry.ready;
        }
        // The slot stays free and is offered again in the next pass. Later slots are not tried
        // ahead of it, which keeps the ring in order.
        if (!allReady)
        {
            break;
        }

        // Wipes the results of the slot's last use. Setting done to queued is also what lets the
        // loop end once it has gone around the ring.
        record.state = 0;
        record.interruptTime = 0;
        record.deviceTime = 0;
        record.systemTime = 0;
        record.slotCount = 0;
        record.done = cSlotQueued;
        record.validCount = validCount;

        // Describes the moment of queuing: the times are those of the last interrupt and not the
        // slot's own, and slotCount stays zero because the slot has not run.
        VLK4SequencerData data{};
        data.state = mStatus.state;
        data.time = mTime;
        data.interruptTime = mStatus.interruptTime;
        data.deviceTime = mStatus.deviceTime;
        data.systemTime = mStatus.systemTime;
        data.startTime = mStatus.startTime;
        data.stopTime = mStatus.stopTime;
        data.slot = record.slot;
        data.validCount = validCount;
        for (TrackEntry& entry : mTracks)
        {
            if (!entry.active)
            {
                continue;
            }
            // A track that fails here is reported and the slot is queued all the same, since the
            // other tracks have already promised their tasks for it.
            if (mSlotValidRequired)
            {
                const EKVStatus status = entry.track->SlotValid(&data);
                if (status <= 0)
                {
                    EKV_REPORT(cGroup, cFailure,
                               "VLK4Sequencer::SequenceThread() %s SlotValid failed  status %08x", mName,
                               status);
                }
            }
            if (mTaskWriteRequired)
            {
                const EKVStatus status = entry.track->TaskWrite(record.slot, record.tasks + entry.taskOffset);
                if (status <= 0)
                {
                    EKV_REPORT(cGroup, cFailure,
                               "VLK4Sequencer::SequenceThread() %s TaskWrite failed  status %08x", mName,
                               status);
                }
            }
        }
        if (mTaskWriteRequired)
        {
            // The tasks go to the driver before the valid count below. The slots were set to wait
            // for that count, so sending it first could let a slot run with the tasks of its last
            // use.
            const EKVStatus status = mpMessage->RegisterSequenceControl(
                &mSequenceIndex, 0, 0, record.slot, record.tasks, 0, 0, 0, 0, cWriteTasks);
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4Sequencer::SequenceThread() %s sequencer write task failed  status %08x",
                           mName, status);
            }
        }
        const EKVStatus status =
            mpMessage->RegisterSequenceControl(&mSequenceIndex, 0, 0, record.slot, nullptr,
                                               static_cast<int>(validCount), 0, 0, 0, cSetValidCount);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4Sequencer::SequenceThread() %s sequencer write valid failed  status %08x", mName,
                       status);
        }
        mWriteIndex = (mWriteIndex + 1) % n;
        mValidSlots++;
    }
}

// Collects finished slots from the oldest queued one onwards and passes their results to the
// tracks and the history. It ends at a slot that is still queued in the driver, or at one that is
// not queued at all, when nothing is outstanding. Called under the lock by the thread and by
// Flush.
void VLK4Sequencer::HarvestFinishedSlots()
{
    const unsigned n = mSlotCount;
    while (mpSlots[mReadIndex].done == cSlotQueued)
    {
        SlotRecord& record = mpSlots[mReadIndex];
        EKVStatus status = PollSlot(record);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4Sequencer::SequenceThread() %s sequencer get status failed  status %08x", mName,
                       status);
        }
        if (record.done == cSlotQueued)
        {
            // Slots after this one wait for it, so tracks and history receive results in ring
            // order.
            break;
        }
        // The whole slot is read back in one call; each track is then given its own run of the
        // array, found by the offset that Prepare laid down.
        if (mTaskReadRequired)
        {
            status = mpMessage->RegisterSequenceControl(&mSequenceIndex, 0, 0, record.slot, record.tasks, 0,
                                                        0, 0, 0, cReadTasks);
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4Sequencer::SequenceThread() %s sequencer read task failed  status %08x",
                           mName, status);
            }
        }
        VLK4SequencerData data{};
        data.state = record.state;
        data.interruptTime = record.interruptTime;
        data.deviceTime = record.deviceTime;
        data.systemTime = record.systemTime;
        // The slot's own interrupt time counted from the start, unlike the time in
        // QueueReadySlots, which is that of the current pass.
        data.time = record.interruptTime - mStatus.startTime;
        data.startTime = mStatus.startTime;
        data.stopTime = mStatus.stopTime;
        data.slot = record.slot;
        data.validCount = record.validCount;
        data.slotCount = record.slotCount;
        for (TrackEntry& entry : mTracks)
        {
            if (!entry.active)
            {
                continue;
            }
            if (mTaskReadRequired)
            {
                status = entry.track->TaskRead(record.slot, record.tasks + entry.taskOffset);
                if (status <= 0)
                {
                    EKV_REPORT(cGroup, cFailure,
                               "VLK4Sequencer::SequenceThread() %s TaskRead failed  status %08x", mName,
                               status);
                }
            }
            if (mSlotDoneRequired)
            {
                status = entry.track->SlotDone(&data);
                if (status <= 0)
                {
                    EKV_REPORT(cGroup, cFailure,
                               "VLK4Sequencer::SequenceThread() %s SlotDone failed  status %08x", mName,
                               status);
                }
            }
        }
        if (mpHistory != nullptr)
        {
            // Copied now, because QueueReadySlots wipes the record when the slot is used again.
            // Once the ring is full, the oldest entry is overwritten.
            mpHistory[mHistoryIndex] = record;
            mHistoryIndex = (mHistoryIndex + 1) % mHistorySize;
        }
        mReadIndex = (mReadIndex + 1) % n;
        mValidSlots--;
    }
}

// Asks the active tracks how far they are and publishes the answers through the control block.
// Runs last in a pass, so mValidSlots already takes in the slots queued and harvested just before.
void VLK4Sequencer::ReportTrackStates()
{
    VLK4SequencerData data{};
    data.state = mStatus.state;
    data.time = mTime;
    data.interruptTime = mStatus.interruptTime;
    data.deviceTime = mStatus.deviceTime;
    data.systemTime = mStatus.systemTime;
    data.startTime = mStatus.startTime;
    data.stopTime = mStatus.stopTime;
    data.slot = mStatus.currentSlot;
    data.validCount = mStatus.validCount;
    data.slotCount = mStatus.slotCount;
    data.validSlots = mValidSlots;
    data.startCount = mStartCount;
    data.fillCount = mFillCount;
    data.runCount = mRunCount;
    data.dropCount = mDropCount;
    data.flushCount = mFlushCount;
    // The tracks are asked about the current slot, so they are left alone while the driver reports
    // none inside the ring.
    const bool askTracks = mSeqStateRequired && mStatus.currentSlot < mSlotCount;
    for (TrackEntry& entry : mTracks)
    {
        if (!entry.active)
        {
            continue;
        }
        if (askTracks)
        {
            VLK4SequencerTrackData trackData{};
            const EKVStatus status = entry.track->SequenceState(&data, &trackData);
            if (status > 0)
            {
                // Stored in the entry, so that a pass in which the track is not asked, or fails,
                // publishes the last known values again.
                entry.validSlot = trackData.validSlot;
                entry.completeSlot = trackData.completeSlot;
                entry.trackDropCount = trackData.dropCount;
            }
            else
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4Sequencer::SequenceThread() %s SequencerState failed  status=%08x slot=%d",
                           mName, status, mStatus.currentSlot);
            }
        }
        // Every pass, so that the drops this loop counts show while the tracks have nothing to say.
        if (mpControlBlock != nullptr)
        {
            // The track's own drop total and the drops counted by SequenceThread are kept apart
            // and added here, since each SequenceState answer replaces the first of them.
            mpControlBlock->SetTrackState(entry.index, entry.validSlot, entry.completeSlot, mSlotCount,
                                          entry.trackDropCount + entry.drops);
        }
    }
}

// The body of the sequencer's thread in valid-wait mode: one pass at once, then one after each
// clock interrupt or timed-out wait. Each pass holds the lock from the state update to the track
// report, so callers see the ring between passes and not in the middle of one.
void VLK4Sequencer::SequenceThread(EKVThread* thread)
{
    {
        EKVAutoLock hold(mpLock);
        mWriteIndex = 0;
        mReadIndex = 0;
        mHistoryIndex = 0;
    }
    // From here on the interrupt link signals mpClockEvent for the interrupts in the mask. The
    // mask must stay the same until EventRemove below; SetClockSource refuses to change it while
    // prepared.
    mpInterruptLink->EventConfig(mClockMask, mpClockEvent);
    while (!thread->Terminate() && !mStopRequested)
    {
        try
        {
            EKVAutoLock hold(mpLock);
            UpdateCurrentState();
            // The ready flags still hold the answers from the last slot offered, because
            // QueueReadySlots runs after this. A drop is therefore charged to the tracks that held
            // that slot back, and not to those that were ready.
            if (mStatus.state & VLK4_SequencerDriverState_Drop)
            {
                for (TrackEntry& entry : mTracks)
                {
                    if (entry.active && !entry.ready)
                    {
                        entry.drops++;
                    }
                }
            }
            // Queuing comes before the harvest, so a slot found finished in this pass is offered
            // to the tracks again in the next one.
            QueueReadySlots();
            HarvestFinishedSlots();
            ReportTrackStates();
        }
        catch (...)
        {
            // The lock is released on the way out; the loop goes on.
        }
        // Signalled after the lock is given back, so a caller woken in WaitForState can read the
        // status straight away. It is also signalled after a pass that threw.
        mpStatusEvent->Signal();
        // Checked before the wait as well, so a stop requested during the pass does not have to
        // wait for the next interrupt.
        if (thread->Terminate() || mStopRequested)
        {
            break;
        }
        // A timeout is reported but does not end the loop; the next pass runs as usual.
        const EKVStatus status = mpClockEvent->WaitForSignal(cPassInterval);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4Sequencer::SequenceThread() %s wait for interrupt failed  status %08x", mName,
                       status);
        }
        // Cleared before the loop condition reads the stop flag. In the other order, a stop
        // signalled between the two would be lost until the next interrupt or timeout.
        mpClockEvent->Clear();
    }
    // Taken back before the thread reports its end, because after that the destructor may delete
    // the event.
    mpInterruptLink->EventRemove(mClockMask, mpClockEvent);
}

// Entry point given to the thread object; context is the sequencer itself. The end is signalled
// after SequenceThread has returned, so by then the clock event is already withdrawn from the
// interrupt link.
EKVStatus VLK4Sequencer::SequenceThreadStatic(EKVThread* thread, void* context)
{
    auto* sequencer = static_cast<VLK4Sequencer*>(context);
    thread->SetThreadName("VLK4Sequencer");
    sequencer->SequenceThread(thread);
    // The last thing the thread does with the sequencer.
    sequencer->mpThreadEnded->Signal();
    return EKV_STATUS_SUCCESS;
}

// Searches the table for the host's name of a driver state. GetSequencerHistory uses it on the raw
// driver state kept in each slot record; a value without a row gives Unknown and no error.
VLK4SequencerState VLK4Sequencer::GetSequenceState(unsigned driverState)
{
    for (const StateRow& row : cStates)
    {
        if (row.driverState == driverState)
        {
            return row.hostState;
        }
    }
    return VLK4_SequencerState_Unknown;
}
