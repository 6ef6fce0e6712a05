#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/sequencer/VLK4SequenceInfoBlock.h"

#include <cstdint>
#include <list>

// A registry of running sequences and their video and audio tracks in one named shared-memory block, so
// that any process on the machine can watch them. A client that runs a sequencer claims a sequence entry,
// then track entries bound to it, refreshes their data as it runs and releases the sequence entry, which
// frees its track entries too. Every user in a process opens and closes the registry once; the block
// stays mapped while any user has it open.
//
// Processes claim and release entries with an atomic exchange of the entry's in-use byte, so no two
// processes ever hold one entry; the data in the entries is refreshed without any lock, and a watcher
// may see a record half written.
class VLK4SequenceInfo
{
public:
    static constexpr const char* kShareName = "VLK4SequenceMemoy";

    VLK4SequenceInfo();
    virtual ~VLK4SequenceInfo();

    // Every operation but these two answers -107 while this process has the block unmapped.
    static EKVStatus Open();
    static EKVStatus Close();

    static EKVStatus CreateSequence(const char* name, unsigned& index);
    // Frees the sequence's track entries, then the entry itself; its name and data stay.
    static EKVStatus ReleaseSequence(unsigned index);
    static EKVStatus ReleaseVideoTracks(unsigned sequence);
    static EKVStatus ReleaseAudioTracks(unsigned sequence);
    static EKVStatus PutSequenceData(unsigned index, VLK4SequencerData& data);
    // Stores the first 8 records of the list and their count.
    static EKVStatus PutVideoTrackData(unsigned sequence, unsigned track, VLK4VideoTrackStatus& status,
                                       VLK4VideoTrackBufferStatus& bufferStatus,
                                       std::list<VLK4FrameBufferInfo>& info);
    static EKVStatus PutAudioTrackData(unsigned sequence, unsigned track, VLK4AudioTrackStatus& status,
                                       VLK4AudioTrackBufferStatus& bufferStatus,
                                       std::list<VLK4AudioWidgetInfo>& info);
    // The first free entry, bound to the sequence; all ones in track when none is free.
    static EKVStatus GetVideoTrackId(unsigned sequence, unsigned& track);
    static EKVStatus GetAudioTrackId(unsigned sequence, unsigned& track);
    // Refused when the entry is free or belongs to another sequence.
    static EKVStatus ReleaseVideoTrackId(unsigned sequence, unsigned track);
    static EKVStatus ReleaseAudioTrackId(unsigned sequence, unsigned track);
    static EKVStatus GetSequenceInfo(cSeqInfo& info);

private:
    static EKVLock mLock;
    static int32_t mRefCount;
    static cSeqInfo* mpSharedMemory;
};
