#pragma once

#include <cstdint>

// The kind of a sequencer track; the same numbers go into the type field of the track's configuration
// word in the sequencer's control block.
enum VLK4SequencerTrackType : uint32_t
{
    VLK4_SequencerTrackType_Unknown = 0,
    VLK4_SequencerTrackType_Video = 1,
    VLK4_SequencerTrackType_Audio = 2,
    VLK4_SequencerTrackType_Effect = 3,
    VLK4_SequencerTrackType_Frame = 4,
    VLK4_SequencerTrackType_Register = 5,
    VLK4_SequencerTrackType_AncExtractor = 6,
    VLK4_SequencerTrackType_AncInserter = 7,
    VLK4_SequencerTrackType_ProResEncoder = 8,
    VLK4_SequencerTrackType_ProResDecoder = 9,
    VLK4_SequencerTrackType_TimeCodeRead = 10,
    VLK4_SequencerTrackType_TimeCodeWrite = 11,
};

// Bits of a track's flags; bits 0 to 2 reach the control block.
enum : uint32_t
{
    // The track brings data from the device to the host.
    VLK4_SequencerTrackFlag_Read = 0x1,
    // The track brings data from the host to the device.
    VLK4_SequencerTrackFlag_Write = 0x2,
    // The track moves data between host and device on its own (DMA).
    VLK4_SequencerTrackFlag_Transfer = 0x4,
};
