#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4InterruptSource.h"
#include "vlk4/sequencer/VLK4SequencerHistory.h"
#include "vlk4/sequencer/VLK4SequencerMode.h"
#include "vlk4/sequencer/VLK4SequencerState.h"
#include "vlk4/sequencer/VLK4SequencerStatus.h"
#include "vlk4/sequencer/VLK4SequencerTrackType.h"

#include <atomic>
#include <cstdint>
#include <vector>

class EKVEvent;
class EKVLock;
class EKVThread;
class VLK4Device;
class VLK4InterruptLink;
class VLK4InterruptVector;
class VLK4LocalMessage;
class VLK4SequencerTrack;
class VLK4SequencerWidget;

// The host side of one of the driver's register sequences: a ring of slots, each holding a run of
// register tasks per track, executed by the driver when the sequence's clock interrupt reaches the slot.
// The sequencer opens the sequence, lays its tracks' tasks out in every slot, starts and stops it, and,
// in mode ValidWait, keeps the ring fed from a thread of its own ("VLK4Sequencer"): once per clock
// interrupt, and at least every 100 ms, it queues every slot that all tracks have made ready, harvests
// the slots the driver has finished, keeps a history of them and mirrors each track's progress into the
// device's sequencer control block.
//
// One recursive lock guards everything; the thread holds it for a whole pass, so every call into a track
// happens under it. The tracks are the client's: the sequencer neither owns nor deletes them. Either may be
// destroyed first: a track leaves the list as it goes, even while the sequencer is prepared, and the
// sequencer's release and destructor let go of the tracks it prepared. Only a pass of the thread may call a
// track while it is being destroyed, so a sequencer prepared in mode ValidWait is released before any of its
// tracks goes.
class VLK4Sequencer
{
public:
    // The name (at most 31 characters are kept) appears in every log message.
    explicit VLK4Sequencer(const char* name);
    virtual ~VLK4Sequencer();

    VLK4Sequencer(const VLK4Sequencer&) = delete;
    VLK4Sequencer& operator=(const VLK4Sequencer&) = delete;

    // Binds the device (-2 when one is bound, -6 for none or for a device without its services) and
    // makes the sequencer's message object, thread, lock and events (-16 when an event cannot be made);
    // then queue size 8, no clock source, clock rate 1/1, released.
    virtual EKVStatus Initialize(VLK4Device* device);
    // The track list; refused with -2 while prepared, -6 for a null track. A track added twice takes part
    // twice; removing takes out its first entry (-2 when there is none). A track removed after a prepare
    // that failed lets go of that prepare's task arrays and clock event first (SlotTasksFreed).
    virtual EKVStatus AddTrack(VLK4SequencerTrack* track);
    virtual EKVStatus RemoveTrack(VLK4SequencerTrack* track);
    // The setters are refused with -2 while prepared. The clock source's mask comes from the device's
    // interrupt vector, whose failure is returned; a rate with a zero term and a queue size of 0 give -4, a
    // mode other than ValidWait and FreeRun -11.
    virtual EKVStatus SetClockSource(VLK4InterruptSource source);
    virtual EKVStatus GetClockSource(VLK4InterruptSource& source);
    virtual EKVStatus SetClockRate(int64_t numerator, int64_t denominator);
    virtual EKVStatus GetClockRate(int64_t& numerator, int64_t& denominator);
    virtual EKVStatus SetQueueSize(unsigned queueSize);
    virtual EKVStatus GetQueueSize(unsigned& queueSize);
    virtual EKVStatus SetSequencerMode(VLK4SequencerMode mode);
    virtual EKVStatus GetSequencerMode(VLK4SequencerMode& mode);
    // Releases whatever was prepared, then opens a driver sequence for the active tracks and sets it up;
    // in mode ValidWait also starts the thread. -2 without a queue size, clock source or track, or when the
    // clock source has no mask, before anything reaches the driver; a track's failing count or depth, or
    // more than 65,536 tasks in a slot (-4), end it there too. A failure after the sequence opened leaves
    // it open until the next Prepare or Release.
    virtual EKVStatus Prepare();
    // Stops the thread, closes the sequence and frees the slots; always 2.
    virtual EKVStatus Release();
    // The sequence runs at once, or stops through a flush of its pipeline; -2 when not prepared.
    virtual EKVStatus Start();
    virtual EKVStatus Stop();
    // Discards the queued slots that have not entered the driver's pipeline, after harvesting those that
    // have finished. -2 when not prepared or in mode FreeRun.
    virtual EKVStatus Flush();
    // 2 once the host state is the one given, -3 when the time runs out first (each single wait may last
    // the whole time), -2 when not prepared.
    virtual EKVStatus WaitForState(VLK4SequencerState state, unsigned milliseconds);
    // In mode FreeRun the driver is polled first.
    virtual EKVStatus GetStatus(VLK4SequencerStatus& status);
    // The newest finished slot that had started by the given time (clock periods since the run start);
    // -4 for a time not before now or older than the history keeps, -2 in mode FreeRun.
    virtual EKVStatus GetSequencerHistory(int64_t time, VLK4SequencerHistory& history);
    // The driver's state as last polled (in mode FreeRun polled now).
    virtual bool IsStarting();
    virtual bool IsRunning();
    virtual bool IsStopping();
    virtual bool IsStopped();

    // The status poll: the driver's state, times and current slot, and the host state from them.
    void UpdateCurrentState();
    // The loop of the sequencer's thread.
    void SequenceThread(EKVThread* thread);
    static EKVStatus SequenceThreadStatic(EKVThread* thread, void* context);
    // The host state of a driver state: Unknown for a value that is no state.
    static VLK4SequencerState GetSequenceState(unsigned driverState);

private:
    friend class VLK4SequencerTestAccess;
    friend class VLK4SequencerTrack;

    struct TrackEntry
    {
        unsigned index;
        VLK4SequencerTrack* track;
        VLK4SequencerTrackType type;
        unsigned id;
        unsigned flags;
        unsigned advance;
        bool active;
        bool ready;
        unsigned taskOffset;
        unsigned taskCount;
        unsigned depth;
        unsigned validSlot;
        unsigned completeSlot;
        unsigned trackDropCount;
        unsigned drops;
        // The track was handed this prepare's clock event and, from TaskInit, runs of the task arrays: it
        // is told when they go.
        bool holdsPrepare;
    };

    struct SlotRecord
    {
        unsigned slot;
        _VLK4RegSequenceTask* tasks;
        unsigned state;
        int64_t interruptTime;
        int64_t deviceTime;
        int64_t systemTime;
        unsigned validCount;
        unsigned slotCount;
        int done; // 1 free (completed), 0 queued, 2 discarded by a flush
    };

    // The last status reply.
    struct CachedStatus
    {
        unsigned state;
        int64_t interruptTime;
        int64_t deviceTime;
        int64_t systemTime;
        unsigned currentSlot;
        unsigned lastStageSlot;
        unsigned validCount;
        unsigned slotCount;
        int64_t startTime;
        int64_t stopTime;
    };

    // With the lock held: the pass's three steps.
    void QueueReadySlots();
    void HarvestFinishedSlots();
    void ReportTrackStates();
    // With the lock held: asks the driver for one slot's record and keeps it; the message's status.
    EKVStatus PollSlot(SlotRecord& record);
    void FreeRings();
    // With the lock held: every track this prepare reached lets go of it.
    void LetTracksGo();
    // A track being destroyed: all its entries leave the list, whatever the state; it is not called.
    void ForgetTrack(VLK4SequencerTrack* track);
    void ResetState();
    // With the lock held: every active track, then the driver's sequence, starts (or stops) at once.
    EKVStatus StartOrStop(bool start);
    // With the lock held: in free run no pass of the thread keeps the driver's state, so it is read afresh.
    void RefreshFreeRunState();
    // Whether the driver's state, fresh in free run, is either of the two.
    bool DriverStateIs(unsigned state, unsigned other);
    void StopThread();

    char mName[32];
    VLK4Device* mpDevice;
    VLK4LocalMessage* mpMessage;
    VLK4InterruptLink* mpInterruptLink;
    VLK4InterruptVector* mpInterruptVector;
    VLK4SequencerWidget* mpControlBlock;
    std::vector<TrackEntry> mTracks;
    bool mTaskInitRequired;
    bool mTaskWriteRequired;
    bool mTaskReadRequired;
    bool mSeqStateRequired;
    bool mSlotValidRequired;
    bool mSlotDoneRequired;
    EKVThread* mpThread;
    EKVLock* mpLock;
    EKVEvent* mpStatusEvent;
    EKVEvent* mpClockEvent;
    // Signalled by the thread as its loop ends, so that Release can bound its wait and still free
    // nothing before the end.
    EKVEvent* mpThreadEnded;
    std::atomic<bool> mStopRequested;
    VLK4SequencerMode mMode;
    unsigned mQueueSize;
    unsigned mTotalTasks;
    unsigned mPipelineDepth;
    unsigned mSequenceIndex;
    std::atomic<bool> mPrepared;
    SlotRecord* mpSlots;
    SlotRecord* mpHistory;
    unsigned mSlotCount;
    unsigned mHistorySize;
    unsigned mWriteIndex;
    unsigned mReadIndex;
    unsigned mHistoryIndex;
    unsigned mValidSlots;
    VLK4InterruptSource mClockSource;
    unsigned long long mClockMask;
    int64_t mRateNumerator;
    int64_t mRateDenominator;
    CachedStatus mStatus;
    VLK4SequencerState mHostState;
    int64_t mTime;
    unsigned mStartCount;
    unsigned mFillCount;
    unsigned mRunCount;
    unsigned mDropCount;
    unsigned mFlushCount;
};
