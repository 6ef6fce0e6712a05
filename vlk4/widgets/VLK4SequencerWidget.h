#pragma once

#include "vlk4/sequencer/VLK4SequencerTrackType.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// The control block of one of the driver's register sequences (instance i serves sequence i + 1), held
// in the driver's virtual registers. The driver keeps words 0 to 19 current at every clock interrupt;
// the host adds two words per track from word 32 on: a configuration word when the sequencer prepares
// and a state word at every pass of its loop.
class VLK4SequencerWidget : public VLK4FeatureWidget
{
public:
    // Tracks that have words in the block.
    static constexpr unsigned cTrackCount = 16;
    // Word of the first track's configuration; its state word follows, then the next track's pair.
    static constexpr unsigned cTrackWords = 32;

    VLK4SequencerWidget();
    ~VLK4SequencerWidget() override;

    // The placement, then -12 when the device's virtual sequencer feature has no value for the instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;
    // The track's state word: drop count, valid slot and complete slot (low 8 bits each) and the queue
    // depth between the two slots. -4 for a track above 15 or a queue size of 0, with nothing written.
    virtual EKVStatus SetTrackState(unsigned track, unsigned validSlot, unsigned completeSlot,
                                    unsigned queueSize, unsigned dropCount);

    // The track's configuration word: id, type (0 for a type outside the known ones), advance and the
    // read, write and transfer flags. -4 for a track above 15, with nothing written.
    EKVStatus SetTrackConfig(unsigned track, unsigned id, VLK4SequencerTrackType type, unsigned advance,
                             bool read, bool write, bool transfer);

    // The first register of the block, 0 until Initialize succeeded.
    unsigned GetTrackWordBase() const;

private:
    EKVStatus WriteWord(unsigned word, unsigned value);

    unsigned mTrackWordBase;
};
