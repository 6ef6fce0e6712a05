/*
 * Publishes sequencer state in a named shared memory block with tables of sequences, video tracks
 * and audio tracks. Open obtains the block and counts its users. CreateSequence then claims a
 * sequence entry, the track id calls claim track entries tagged with that sequence's index, and
 * the Put calls copy status into them. Releasing a sequence gives back its tracks too, and the
 * Close that drops the last reference frees the block. Apart from Open and Close, the operations
 * answer EKV_STATUS_NOT_INITIALISED while there is no block.
 */
#include "vlk4/sequencer/VLK4SequenceInfo.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVMemory.h"

#include <atomic>
#include <cstring>
#include <exception>

// Held by Open, Close and each operation on the block, so the block cannot be freed by one thread
// while another copies into it.
EKVLock VLK4SequenceInfo::mLock;
int32_t VLK4SequenceInfo::mRefCount = 0;
// Null means not open; the operations test this pointer, not the count.
cSeqInfo* VLK4SequenceInfo::mpSharedMemory = nullptr;

namespace
{

// The in-use bytes are the only words that processes contend for: a claim takes a free entry only if no
// other process took it first.
bool Claim(uint8_t& inUse)
{
    // The strong form does not fail spuriously, so false means that the byte was not 0 and the
    // caller can go on to the next entry.
    uint8_t expected = 0;
    return std::atomic_ref<uint8_t>(inUse).compare_exchange_strong(expected, 1);
}

// Must be the last write to an entry: another process may claim it as soon as the byte is 0.
void Free(uint8_t& inUse)
{
    std::atomic_ref<uint8_t>(inUse).store(0);
}

bool InUse(uint8_t& inUse)
{
    return std::atomic_ref<uint8_t>(inUse).load() != 0;
}

// Scans from index 0 and takes the first entry it can claim: with 0 and 1 in use and 2 free, track
// becomes 2. When the table is full, track is set to kNoOwner, which the callers' range checks are
// not meant to see as an index.
template <class Entry>
EKVStatus ClaimTrack(Entry (&entries)[cSeqInfo::kEntries], unsigned sequence, unsigned& track)
{
    for (unsigned index = 0; index < cSeqInfo::kEntries; index++)
    {
        if (Claim(entries[index].inUse))
        {
            // Written only after the claim succeeded, since until then the entry may belong to
            // someone else.
            entries[index].sequence = sequence;
            track = index;
            return EKV_STATUS_SUCCESS;
        }
    }
    track = cSeqInfo::kNoOwner;
    return EKV_STATUS_FAILED;
}

// Frees the entries tagged with the sequence and skips the rest: if tracks 0 and 2 belong to
// sequence 1 and track 1 to sequence 3, releasing sequence 1 leaves track 1 claimed.
template <class Entry> void ReleaseTracks(Entry (&entries)[cSeqInfo::kEntries], unsigned sequence)
{
    for (Entry& entry : entries)
    {
        if (InUse(entry.inUse) && entry.sequence == sequence)
        {
            // The owner is cleared before the entry is freed; the other way round, this write
            // could wipe the tag of a new owner.
            entry.sequence = cSeqInfo::kNoOwner;
            Free(entry.inUse);
        }
    }
}

// Gives an entry back only under the sequence it is tagged with, so a second release of the same
// track, or one with another sequence's index, fails and changes nothing.
template <class Entry> EKVStatus ReleaseTrack(Entry& entry, unsigned sequence)
{
    if (!InUse(entry.inUse) || entry.sequence != sequence)
    {
        return EKV_STATUS_FAILED;
    }
    entry.sequence = cSeqInfo::kNoOwner;
    Free(entry.inUse);
    return EKV_STATUS_SUCCESS;
}

// Overwrites the entry's status and as many info records as fit; records past kInfoRecords are
// dropped without an error. Slots beyond the new count keep their old bytes, so after a list of
// three and then a list of one, numInfo is 1 and a reader must stop there.
template <class Entry, class Status, class BufferStatus, class Info>
void PutTrack(Entry& entry, Status& status, BufferStatus& bufferStatus, std::list<Info>& info)
{
    std::memcpy(&entry.status, &status, sizeof(Status));
    std::memcpy(&entry.bufferStatus, &bufferStatus, sizeof(BufferStatus));
    unsigned count = 0;
    for (const Info& record : info)
    {
        if (count == cSeqInfo::kInfoRecords)
        {
            break;
        }
        std::memcpy(&entry.info[count], &record, sizeof(Info));
        count++;
    }
    entry.numInfo = count;
}

} // namespace

VLK4SequenceInfo::VLK4SequenceInfo() = default;

VLK4SequenceInfo::~VLK4SequenceInfo() = default;

EKVStatus VLK4SequenceInfo::Open()
{
    EKVAutoLock lock(&mLock);
    // Counted before the block is obtained because the failure paths below undo it through Close:
    // a first Open that fails goes from 0 to 1 and back to 0. Close takes mLock again on this
    // thread, so the lock has to be re-entrant.
    mRefCount++;
    if (mpSharedMemory != nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    try
    {
        uint64_t size = sizeof(cSeqInfo);
        void* address = EKVMemory::AllocateShared(&size, kShareName);
        if (address == nullptr)
        {
            Close();
            return EKV_STATUS_FAILED;
        }
        // Stored before the size check so that Close finds the block and frees it when it is too
        // small.
        mpSharedMemory = static_cast<cSeqInfo*>(address);
        if (size < sizeof(cSeqInfo))
        {
            Close();
            return EKV_STATUS_FAILED;
        }
        // Another process may be taking a new block into use at the same moment; both agree on 1.
        uint32_t initialised = 0;
        // A failed exchange loads the stored value into the local. It stays 0 for a new block and
        // becomes 1 for one already in use; anything greater is refused below.
        std::atomic_ref<uint32_t>(mpSharedMemory->initialised).compare_exchange_strong(initialised, 1);
        if (initialised > 1)
        {
            Close();
            return EKV_STATUS_FAILED;
        }
    }
    catch (const std::exception&)
    {
        Close();
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequenceInfo::Close()
{
    EKVAutoLock lock(&mLock);
    // The count before this call decides: 2 becomes 1 and the block stays, while 1 frees it. A
    // surplus Close takes 0 to -1, which is then set back to 0 so that the next Open counts from 1
    // again.
    const int32_t count = mRefCount;
    mRefCount--;
    if (count > 1)
    {
        return EKV_STATUS_SUCCESS;
    }
    mRefCount = 0;
    if (mpSharedMemory != nullptr)
    {
        cSeqInfo* address = mpSharedMemory;
        // Cleared before the block is freed, so that even if freeing throws, later calls find no
        // block.
        mpSharedMemory = nullptr;
        try
        {
            EKVMemory::FreeShared(address);
        }
        catch (const std::exception&)
        {
            return EKV_STATUS_FAILED;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Claims the first free sequence entry. Only the name is written, so the data of an earlier user
// stays until PutSequenceData replaces it. If no entry is free, index is left unchanged.
EKVStatus VLK4SequenceInfo::CreateSequence(const char* name, unsigned& index)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    for (unsigned entry = 0; entry < cSeqInfo::kEntries; entry++)
    {
        cSeqInfo::Sequence& sequence = mpSharedMemory->sequences[entry];
        if (Claim(sequence.inUse))
        {
            // The whole field is written, zeros included, so nothing of a longer earlier name
            // remains, and a null name gives all zeros. A name of kNameSize characters or more is
            // cut and has no terminator.
            char padded[cSeqInfo::kNameSize] = {};
            if (name != nullptr)
            {
                std::memcpy(padded, name, strnlen(name, sizeof(padded)));
            }
            std::memcpy(sequence.name, padded, sizeof(padded));
            index = entry;
            return EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4SequenceInfo::ReleaseSequence(unsigned index)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (index >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Tracks go first: once the sequence entry is free, its index can be claimed again, and this
    // sweep would then also free the new owner's tracks.
    ReleaseTracks(mpSharedMemory->videoTracks, index);
    ReleaseTracks(mpSharedMemory->audioTracks, index);
    Free(mpSharedMemory->sequences[index].inUse);
    return EKV_STATUS_SUCCESS;
}

// The sequence itself stays claimed and can claim tracks again; owning none is also a success.
EKVStatus VLK4SequenceInfo::ReleaseVideoTracks(unsigned sequence)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (sequence >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    ReleaseTracks(mpSharedMemory->videoTracks, sequence);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequenceInfo::ReleaseAudioTracks(unsigned sequence)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (sequence >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    ReleaseTracks(mpSharedMemory->audioTracks, sequence);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequenceInfo::PutSequenceData(unsigned index, VLK4SequencerData& data)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (index >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    std::memcpy(&mpSharedMemory->sequences[index].data, &data, sizeof(VLK4SequencerData));
    return EKV_STATUS_SUCCESS;
}

// Here sequence is only checked for range and does not select the entry, so track must be one that
// GetVideoTrackId returned to the caller.
EKVStatus VLK4SequenceInfo::PutVideoTrackData(unsigned sequence, unsigned track, VLK4VideoTrackStatus& status,
                                              VLK4VideoTrackBufferStatus& bufferStatus,
                                              std::list<VLK4FrameBufferInfo>& info)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (sequence >= cSeqInfo::kEntries || track >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    PutTrack(mpSharedMemory->videoTracks[track], status, bufferStatus, info);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequenceInfo::PutAudioTrackData(unsigned sequence, unsigned track, VLK4AudioTrackStatus& status,
                                              VLK4AudioTrackBufferStatus& bufferStatus,
                                              std::list<VLK4AudioWidgetInfo>& info)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (sequence >= cSeqInfo::kEntries || track >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    PutTrack(mpSharedMemory->audioTracks[track], status, bufferStatus, info);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequenceInfo::GetVideoTrackId(unsigned sequence, unsigned& track)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (sequence >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return ClaimTrack(mpSharedMemory->videoTracks, sequence, track);
}

EKVStatus VLK4SequenceInfo::GetAudioTrackId(unsigned sequence, unsigned& track)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (sequence >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return ClaimTrack(mpSharedMemory->audioTracks, sequence, track);
}

// Unlike the Put calls, this compares sequence with the entry's owner and fails on a mismatch.
EKVStatus VLK4SequenceInfo::ReleaseVideoTrackId(unsigned sequence, unsigned track)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (sequence >= cSeqInfo::kEntries || track >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return ReleaseTrack(mpSharedMemory->videoTracks[track], sequence);
}

EKVStatus VLK4SequenceInfo::ReleaseAudioTrackId(unsigned sequence, unsigned track)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (sequence >= cSeqInfo::kEntries || track >= cSeqInfo::kEntries)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return ReleaseTrack(mpSharedMemory->audioTracks[track], sequence);
}

// Copies the entire block, free entries included, so a reader has to check each entry's inUse byte
// before using its contents.
EKVStatus VLK4SequenceInfo::GetSequenceInfo(cSeqInfo& info)
{
    EKVAutoLock lock(&mLock);
    if (mpSharedMemory == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    std::memcpy(&info, mpSharedMemory, sizeof(cSeqInfo));
    return EKV_STATUS_SUCCESS;
}
