#pragma once

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/sequencer/VLK4SequencerData.h"
#include "vlk4/sequencer/VLK4SequencerMode.h"
#include "vlk4/sequencer/VLK4SequencerTrackData.h"
#include "vlk4/sequencer/VLK4SequencerTrackType.h"

#include <cstdint>
#include <vector>

class EKVLock;
class VLK4Sequencer;

// One client of a sequencer's slot ring: it owns a fixed run of register tasks inside every slot, has
// the hardware blocks it drives fill them, and keeps its own bookkeeping per slot. The sequencer calls
// every operation below with its lock held, Prepare, TaskInit, Start, Stop and Flush from its client's
// thread and the rest from its own thread; a track guards what its own clients share with a lock of its
// own. The sequencer does not own its tracks.
//
// The base answers as a track that needs nothing: no tasks, no pipeline depth, no calls, every slot
// ready for two clock periods.
//
// A track and the sequencers that list it may go in either order. A track leaves the lists of its
// sequencers when it is destroyed, even of a prepared one; a sequencer destroyed first lets go of the tracks
// it prepared (SlotTasksFreed) and forgets them all. Only while a sequencer's thread runs (prepared in mode
// ValidWait) may a pass call a track during its destruction: such a sequencer is released first.
class VLK4SequencerTrack
{
public:
    VLK4SequencerTrack();
    // Leaves every sequencer that lists it.
    virtual ~VLK4SequencerTrack();

    VLK4SequencerTrack(const VLK4SequencerTrack&) = delete;
    VLK4SequencerTrack& operator=(const VLK4SequencerTrack&) = delete;

    // An inactive track keeps its place in the list and its configuration word, and is skipped by
    // every call.
    virtual void SetActive(bool active);
    virtual bool GetActive();
    virtual VLK4SequencerTrackType GetTrackType();
    // The client's number for the track; its low 8 bits reach the control block.
    virtual void SetTrackID(unsigned id);
    virtual unsigned GetTrackID();
    // Clock periods by which the track's tasks run ahead of their slot.
    virtual unsigned GetTrackAdvance();
    // VLK4_SequencerTrackFlag_* bits.
    virtual unsigned GetTrackFlags();
    // Tasks the track needs in every slot, and the pipeline depth it needs; a track whose blocks fail
    // answers their status instead (a negative number read as unsigned).
    virtual unsigned NumTasksRequired();
    virtual unsigned PipelineDepthRequired();
    // Whether the sequencer is to make the matching calls; one active track asking is enough for all.
    virtual bool TaskInitRequired();
    virtual bool TaskWriteRequired();
    virtual bool TaskReadRequired();
    virtual bool SeqStateRequired();
    virtual bool SlotValidRequired();
    virtual bool SlotDoneRequired();
    // Once per sequencer prepare, after the task layout is settled and the driver's sequence is open.
    // The event is the sequencer's clock event: signalling it makes the sequencer run a pass at once.
    virtual EKVStatus Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                              int64_t rateDenominator, EKVEvent* clockEvent);
    // Called by the track's owner, never by the sequencer.
    virtual EKVStatus Release();
    virtual EKVStatus Start(int64_t time);
    virtual EKVStatus Stop(int64_t time);
    virtual EKVStatus Step();
    // After the driver flushed the sequence: the slots after data->flushSlot up to, not including,
    // data->slot are gone.
    virtual EKVStatus Flush(VLK4SequencerData* data);
    // tasks is the track's own run of the slot's tasks.
    virtual EKVStatus TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks);
    virtual EKVStatus TaskWrite(unsigned slot, _VLK4RegSequenceTask* tasks);
    virtual EKVStatus TaskRead(unsigned slot, _VLK4RegSequenceTask* tasks);
    // Clock periods the slot is to stay current; 0 when the track has nothing ready for it.
    virtual unsigned TaskValid(unsigned slot);
    virtual EKVStatus SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData);
    virtual EKVStatus SlotValid(VLK4SequencerData* data);
    virtual EKVStatus SlotDone(VLK4SequencerData* data);
    // The sequencer lets go of what its prepare handed the track: it frees the task arrays whose runs
    // TaskInit got, and its clock event goes with the sequencer. Called on every track the sequencer
    // prepared, at its release (so at the start of every prepare and in its destructor) and when such a
    // track is removed from it. A track that keeps pointers into them drops them, and refuses what would
    // write there until it is prepared again.
    virtual void SlotTasksFreed();

protected:
    // A setting that holds from one prepare on: refused with -2 while the track is prepared.
    template <class T> static EKVStatus SetUnprepared(bool prepared, T& setting, T value)
    {
        if (prepared)
        {
            return EKV_STATUS_FAILED;
        }
        setting = value;
        return EKV_STATUS_SUCCESS;
    }

    // A client's wait for its slot, up to milliseconds: ready() is asked with the lock held and answers above
    // 0 once the slot is the client's, below 0 to refuse the wait (answered at once), 0 to wait on. The event
    // is the track's own, set whenever a slot finishes; -3 when the time runs out first.
    template <class Ready>
    static EKVStatus WaitForClientSlot(EKVLock* lock, EKVEvent* event, unsigned milliseconds, Ready ready)
    {
        EKVTimer timer;
        timer.Start();
        for (;;)
        {
            {
                EKVAutoLock hold(lock);
                // Cleared before looking, so that a slot finished after the look still wakes the wait below.
                event->Clear();
                const EKVStatus status = ready();
                if (status != 0)
                {
                    return status > 0 ? EKV_STATUS_SUCCESS : status;
                }
            }
            if (timer.Timeout(milliseconds))
            {
                return EKV_STATUS_TIMEOUT;
            }
            event->WaitForSignal(milliseconds);
        }
    }

    bool mActive;
    VLK4SequencerTrackType mTrackType;
    unsigned mTrackID;

private:
    friend class VLK4Sequencer;

    // The sequencers that list the track, each once: kept by AddTrack, RemoveTrack and the sequencer's
    // destructor, so that the track's destructor can take itself out of their lists.
    void JoinSequencer(VLK4Sequencer* sequencer);
    void LeaveSequencer(VLK4Sequencer* sequencer);

    std::vector<VLK4Sequencer*> mSequencers;
};
