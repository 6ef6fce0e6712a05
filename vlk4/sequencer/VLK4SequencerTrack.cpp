#include "vlk4/sequencer/VLK4SequencerTrack.h"

namespace
{
// A slot that a track without tasks lets pass stays current this long.
constexpr unsigned cDefaultValidCount = 2;
} // namespace

VLK4SequencerTrack::VLK4SequencerTrack()
    : mActive(true), mTrackType(VLK4_SequencerTrackType_Unknown), mTrackID(0xFFFFFFFFu)
{
}

VLK4SequencerTrack::~VLK4SequencerTrack() = default;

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

unsigned VLK4SequencerTrack::TaskValid(unsigned slot)
{
    return cDefaultValidCount;
}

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

void VLK4SequencerTrack::SlotTasksFreed() {}
