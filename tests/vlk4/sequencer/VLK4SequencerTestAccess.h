#pragma once

// The sequencer's inner parts that its tests and its benchmark synchronise with.

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVThread.h"
#include "vlk4/sequencer/VLK4Sequencer.h"

class VLK4SequencerTestAccess
{
public:
    // Signalled at the end of every pass of the loop.
    static EKVEvent& PassDone(VLK4Sequencer& sequencer) { return *sequencer.mpStatusEvent; }
    // Signalled by the clock interrupt; a signal makes the loop run a pass at once.
    static EKVEvent& Clock(VLK4Sequencer& sequencer) { return *sequencer.mpClockEvent; }
    // Held, it keeps the loop from its next pass.
    static EKVLock& Lock(VLK4Sequencer& sequencer) { return *sequencer.mpLock; }
    static unsigned SequenceIndex(VLK4Sequencer& sequencer)
    {
        EKVAutoLock hold(sequencer.mpLock);
        return sequencer.mSequenceIndex;
    }
    // Whether the thread object was told to end: Release does so once its bounded wait for the loop's end
    // is over.
    static bool ThreadToldToEnd(VLK4Sequencer& sequencer)
    {
        return sequencer.mpThread != nullptr && sequencer.mpThread->Terminate();
    }
    static bool ThreadRuns(VLK4Sequencer& sequencer)
    {
        return sequencer.mpThread != nullptr && sequencer.mpThread->Active();
    }
};
