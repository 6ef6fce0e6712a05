/*
 * Supplies the neutral behaviour of a track and the bookkeeping that ties tracks to sequencers.
 * Requirement queries answer zero or false and the operations succeed without doing anything, so a
 * subclass overrides just the parts it needs. The list of sequencers is the one link back: joining
 * and leaving edit it, and destruction walks it so that no sequencer keeps a dangling pointer.
 */
#include "vlk4/sequencer/VLK4SequencerTrack.h"

#include "vlk4/sequencer/VLK4Sequencer.h"

#include <algorithm>

namespace
{
// A slot that a track without tasks lets pass stays current this long.
constexpr unsigned cDefaultValidCount = 2;
} // namespace

// Until SetTrackID runs, the number is all ones, so the low 8 bits that reach the control block
// read 0xFF, or 255.
VLK4SequencerTrack::VLK4SequencerTrack()
    : mActive(true), mTrackType(VLK4_SequencerTrackType_Unknown), mTrackID(0xFFFFFFFFu)
{
}

VLK4SequencerTrack::~VLK4SequencerTrack()
{
    // Each sequencer forgets the track under its own lock; none calls it any more, not even to let go of its
    // prepare, since what the subclasses held is gone already.
    const std::vector<VLK4Sequencer*> sequencers = mSequencers;
    // The walk uses a copy because LeaveSequencer erases from mSequencers, which would invalidate
    // the loop's iterators if it ran meanwhile.
    for (VLK4Sequencer* sequencer : sequencers)
    {
        sequencer->ForgetTrack(this);
    }
}

void VLK4SequencerTrack::JoinSequencer(VLK4Sequencer* sequencer)
{
    // Joining twice leaves a single entry, so the destructor visits each sequencer once.
    if (std::find(mSequencers.begin(), mSequencers.end(), sequencer) == mSequencers.end())
    {
        mSequencers.push_back(sequencer);
    }
}

void VLK4SequencerTrack::LeaveSequencer(VLK4Sequencer* sequencer)
{
    // For a sequencer not in the list, remove returns the end and the erase covers an empty range.
    mSequencers.erase(std::remove(mSequencers.begin(), mSequencers.end(), sequencer), mSequencers.end());
}

void VLK4SequencerTrack::SetActive(bool active)
{
    mActive = active;
}

bool VLK4SequencerTrack::GetActive()
{
    return mActive;
}

VLK4SequencerTrackType VLK4SequencerTrack::GetTrackType()
{
    return mTrackType;
}

void VLK4SequencerTrack::SetTrackID(unsigned id)
{
    mTrackID = id;
}

unsigned VLK4SequencerTrack::GetTrackID()
{
    return mTrackID;
}

unsigned VLK4SequencerTrack::GetTrackAdvance()
{
    return 0;
}

unsigned VLK4SequencerTrack::GetTrackFlags()
{
    return 0;
}

unsigned VLK4SequencerTrack::NumTasksRequired()
{
    return 0;
}

unsigned VLK4SequencerTrack::PipelineDepthRequired()
{
    return 0;
}

// A subclass that overrides TaskInit answers true here as well; otherwise the call depends on
// another active track asking for it.
bool VLK4SequencerTrack::TaskInitRequired()
{
    return false;
}

bool VLK4SequencerTrack::TaskWriteRequired()
{
    return false;
}

bool VLK4SequencerTrack::TaskReadRequired()
{
    return false;
}

bool VLK4SequencerTrack::SeqStateRequired()
{
    return false;
}

bool VLK4SequencerTrack::SlotValidRequired()
{
    return false;
}

bool VLK4SequencerTrack::SlotDoneRequired()
{
    return false;
}

EKVStatus VLK4SequencerTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                                      int64_t rateDenominator, EKVEvent* clockEvent)
{
    return EKV_STATUS_SUCCESS;
}

// Success is a positive status; callers such as Renew in the slot ring track take zero or less as
// failure.
EKVStatus VLK4SequencerTrack::Release()
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::Start(int64_t time)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::Stop(int64_t time)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::Step()
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::Flush(VLK4SequencerData* data)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::TaskWrite(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::TaskRead(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    return EKV_STATUS_SUCCESS;
}

// Any slot number gets 2, never 0, since 0 would report that the track has nothing ready.
unsigned VLK4SequencerTrack::TaskValid(unsigned slot)
{
    return cDefaultValidCount;
}

// trackData is left untouched, so its fields keep whatever the caller put there.
EKVStatus VLK4SequencerTrack::SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::SlotValid(VLK4SequencerData* data)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerTrack::SlotDone(VLK4SequencerData* data)
{
    return EKV_STATUS_SUCCESS;
}

// Nothing to drop here: the base's Prepare and TaskInit store neither the clock event nor a task
// pointer.
void VLK4SequencerTrack::SlotTasksFreed() {}
