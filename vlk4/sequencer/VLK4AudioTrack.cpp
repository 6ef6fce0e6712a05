/*
 * Moves audio between host buffers and a device ring, one slot per frame, while a sequencer drives
 * the slots. In playback the host transfer numbers a slot and places it in the ring before
 * SlotValid queues it; in capture SlotValid numbers it and the host fetches the bytes once the
 * slot is its own again. TaskWrite passes the ring offset to the widgets, TaskRead stores the
 * drift they measured, and SlotDone judges it. Initialize comes first, then Prepare, which learns
 * the ring's layout from the widgets. Client and sequencer calls share the slots and counters
 * under mpLock.
 */
#include "vlk4/sequencer/VLK4AudioTrack.h"

#include "ekvstuff/common/EKVTimeBase.h"

namespace
{

constexpr int cGroup = 52;
constexpr int cSlotGroup = 53;

// At 48 kHz this is 480 samples, the unit in which SlotDone compares.
constexpr unsigned cDefaultSyncTolerance = 10000; // microseconds
// The driver's run state bit in the sequencer data.
constexpr uint32_t cRunning = 0x08;

// Taking 64 bits means that even the most negative 32-bit drift has a positive counterpart;
// negating it as an int would overflow.
int64_t Magnitude(int64_t value)
{
    return value < 0 ? -value : value;
}

} // namespace

// The ring's address, size, sample size and stream count stay zero until the widgets supply them
// in Prepare. Until then a zero ring size makes the transfer calls refuse.
VLK4AudioTrack::VLK4AudioTrack()
    : VLK4SlotRingTrack(VLK4_SequencerTrackType_Audio, "VLK4AudioTrack", cGroup, cSlotGroup),
      mpTimeBase(nullptr), mRingAddress(0), mRingSize(0), mSampleSize(0), mNumStreams(0),
      mSyncTolerance(cDefaultSyncTolerance), mTotalSamples(0), mResyncRequests(0), mResyncsIssued(0),
      mResyncCount(0), mCurrentSamplePosition(0)
{
}

VLK4AudioTrack::~VLK4AudioTrack()
{
    // Named in full because a destructor runs only this class's own version in any case. The
    // release comes before the time base is deleted.
    VLK4AudioTrack::Release();
    delete mpTimeBase;
}

EKVStatus VLK4AudioTrack::Initialize(VLK4Device* device)
{
    // A second Initialize keeps the time base already made, so nothing leaks.
    if (mpTimeBase == nullptr)
    {
        mpTimeBase = new EKVTimeBase();
    }
    return InitializeTrack(device);
}

EKVStatus VLK4AudioTrack::SetCaptureMode(bool capture)
{
    // The direction has to hold still between Prepare and Release, since PrepareSequence, the task
    // calls and ReleaseSequence are all given mCaptureMode and must agree on it.
    return SetUnprepared(mPrepared, mCaptureMode, capture);
}

bool VLK4AudioTrack::GetCaptureMode()
{
    return mCaptureMode;
}

EKVStatus VLK4AudioTrack::SetTransferMode(bool transfer)
{
    return SetUnprepared(mPrepared, mTransferMode, transfer);
}

bool VLK4AudioTrack::GetTransferMode()
{
    return mTransferMode;
}

EKVStatus VLK4AudioTrack::SetTrackAdvance(unsigned advance)
{
    return SetUnprepared(mPrepared, mTrackAdvance, advance);
}

EKVStatus VLK4AudioTrack::SetSyncTolerance(unsigned microseconds)
{
    return SetUnprepared(mPrepared, mSyncTolerance, microseconds);
}

unsigned VLK4AudioTrack::GetSyncTolerance()
{
    return mSyncTolerance;
}

unsigned VLK4AudioTrack::NumTasksRequired()
{
    // Each widget states how many tasks it needs in the present direction. TaskWrite and TaskRead
    // later serve the widgets from the same task array, so their counts have to match what is
    // stated here.
    return mWidgets.LayOutTasks(cGroup, kFailure,
                                "VLK4AudioTrack::TasksRequired() GetSequenceNumTasks failed",
                                [&](VLK4AudioTrackWidget& widget, unsigned& count)
                                { return widget.GetSequenceNumTasks(mCaptureMode, count); });
}

unsigned VLK4AudioTrack::PipelineDepthRequired()
{
    // The widgets run side by side for the same slot, so the deepest pipeline among them decides,
    // not the sum. The track advance goes into each widget's answer.
    return mWidgets.DeepestPipeline(
        cGroup, kFailure, "VLK4AudioTrack::PipelineRequired() GetSequencePipelineDepth failed",
        [&](VLK4AudioTrackWidget& widget, unsigned& depth)
        { return widget.GetSequencePipelineDepth(mCaptureMode, mTrackAdvance, depth); });
}

bool VLK4AudioTrack::TaskWriteRequired()
{
    return true;
}

bool VLK4AudioTrack::TaskReadRequired()
{
    return true;
}

EKVStatus VLK4AudioTrack::GetSamplesForBuffer(unsigned bufferNumber, unsigned& samples)
{
    if (mpTimeBase == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Widened so that number + 1 cannot wrap to 0 at the largest 32-bit number.
    const int64_t number = bufferNumber;
    // Taking the difference of two running totals keeps rounding from piling up. At 30000/1001
    // frames per second a frame lasts 1601.6 samples, so single frames get 1601 or 1602, yet
    // frames 0 to 4 together give exactly 8008.
    samples = static_cast<unsigned>(mpTimeBase->FramesToSamples(number + 1, false) -
                                    mpTimeBase->FramesToSamples(number, false));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::GetSamplesForNextTransfer(unsigned& samples)
{
    return GetSamplesForBuffer(mSlots.NextBufferNumber(), samples);
}

void VLK4AudioTrack::NumberSlot(SlotInfo& slot, unsigned sampleCount)
{
    slot.bufferNumber = mSlots.NumberInTurn();
    // The position is taken before the count is added, so a slot begins exactly where the one
    // numbered before it ended.
    slot.samplePosition = mTotalSamples;
    slot.sampleCount = sampleCount;
    mTotalSamples += sampleCount;
    // The product is formed in 64 bits because the running count soon outgrows 32. With 8-byte
    // samples, position 1602 and a ring of 12800 bytes, 12816 % 12800 places the slot at offset
    // 16. An unprepared ring of size 0 gives offset 0 instead of a division by zero.
    slot.ringOffset =
        mRingSize != 0 ? static_cast<uint32_t>((uint64_t{mSampleSize} * slot.samplePosition) % mRingSize) : 0;
    // The slot's last round left its drift and resync mark behind; both would otherwise be judged
    // again in SlotDone.
    slot.drift = 0;
    slot.resync = false;
}

EKVStatus VLK4AudioTrack::NextAudioBufferDeviceAddress(unsigned& firstAddress, unsigned& firstSize,
                                                       unsigned& secondAddress, unsigned& secondSize)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    if (!ServesClient() || mRingSize == 0)
    {
        return EKV_STATUS_FAILED;
    }
    if (mCaptureMode)
    {
        const SlotInfo* slot = mSlots.TransferSlot();
        firstAddress = mRingAddress + slot->ringOffset;
        // Audio that runs past the ring's end goes on at its start. With a ring of 10000 bytes,
        // offset 9000 and 1600 bytes to move, the first span is 1000 bytes and the second 600.
        // Audio that ends exactly at the ring's end stays a single span.
        if (uint64_t{slot->ringOffset} + slot->transferSize > mRingSize)
        {
            firstSize = mRingSize - slot->ringOffset;
            secondAddress = mRingAddress;
            secondSize = slot->transferSize - firstSize;
        }
        else
        {
            firstSize = slot->transferSize;
            secondAddress = 0;
            secondSize = 0;
        }
        return EKV_STATUS_SUCCESS;
    }
    // In playback the next write position follows from the running sample count alone, not from a
    // slot, because a slot gets its offset only when it is numbered.
    const uint32_t offset = static_cast<uint32_t>((uint64_t{mSampleSize} * mTotalSamples) % mRingSize);
    firstAddress = mRingAddress + offset;
    firstSize = mRingSize - offset;
    secondAddress = mRingAddress;
    secondSize = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::DmaSpan(bool toDevice, void* host, uint32_t address, uint32_t bytes)
{
    if (mpDmaIO == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpDmaIO->DoDma(toDevice, host, address, bytes, 1, 0, 0, false);
}

// Works in two stages: under the lock it checks the request, claims the slot and copies what the
// DMA needs; then it moves the bytes unlocked and reports the outcome through FinishHostTransfer.
// A refusal in the first stage returns before the claim, so the slot stays unclaimed and the
// client can try again.
EKVStatus VLK4AudioTrack::TransferAudioBuffer(VLK4AudioTrackTransfer& transfer)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned slotIndex = 0;
    unsigned flushes = 0;
    void* host = nullptr;
    uint32_t bytes = 0;
    uint32_t ringOffset = 0;
    {
        EKVAutoLock hold(mpLock);
        if (!ServesHost())
        {
            return EKV_STATUS_FAILED;
        }
        if (mRingSize == 0 || mSampleSize == 0)
        {
            EKV_REPORT(cGroup, kFailure, "VLK4AudioTrack::TransferAudioBuffer() bad ring data");
            return EKV_STATUS_FAILED;
        }
        SlotInfo* slot = mSlots.TransferSlot();
        // The slot still belongs to the sequencer: in capture its audio is not ready, in playback
        // it is still waiting or playing.
        if (slot->sequencerReady != 0)
        {
            EKV_REPORT(cGroup, kFailure,
                       "VLK4AudioTrack::TransferAudioBuffer() no frame buffer ready for transfer");
            return EKV_STATUS_FAILED;
        }
        // In capture the slot's own sample count decides and the client's size is ignored. In
        // playback the offer is cut to whole samples: 1003 bytes of 8-byte samples become 1000.
        bytes = mCaptureMode ? slot->sampleCount * mSampleSize
                             : transfer.transferSize - transfer.transferSize % mSampleSize;
        if (bytes > transfer.hostBufferSize)
        {
            EKV_REPORT(
                cGroup, kWarning,
                "VLK4AudioTrack::QueueTransferBuffer() audio buffer size %d too small for transfer size %d",
                transfer.hostBufferSize, bytes);
            // Cut to whole samples again, since the host buffer may end inside one: 12801 bytes
            // hold 12800 bytes of 8-byte samples.
            bytes = transfer.hostBufferSize - transfer.hostBufferSize % mSampleSize;
        }
        // More than the ring holds would overwrite audio not yet played, and run past the ring's end.
        if (bytes > mRingSize)
        {
            EKV_REPORT(cGroup, kFailure,
                       "VLK4AudioTrack::TransferAudioBuffer() transfer size %d larger than ring size %d",
                       bytes, mRingSize);
            return EKV_STATUS_BAD_PARAMETER;
        }
        slot = mSlots.ClaimTransfer(slotIndex, flushes);
        slot->transferSize = bytes;
        slot->hostBuffer = transfer.hostBuffer;
        slot->hostBufferSize = transfer.hostBufferSize;
        slot->context = transfer.context;
        // A playback slot gets its number and ring place only now that the final byte count is
        // known. If the size was cut above, the next slot still follows directly behind the bytes
        // really moved. A capture slot was numbered in SlotValid.
        if (!mCaptureMode)
        {
            NumberSlot(*slot, bytes / mSampleSize);
            Ring::ResetSequence(*slot);
        }
        transfer.transferSize = bytes;
        transfer.bufferNumber = slot->bufferNumber;
        transfer.samplePosition = slot->samplePosition;
        // Copied out while the lock is held, because the slot must not be read once the DMA runs
        // unlocked.
        host = slot->hostBuffer;
        ringOffset = slot->ringOffset;
    }

    const EKVStatus spans = NextAudioBufferDeviceAddress(transfer.firstAddress, transfer.firstSize,
                                                         transfer.secondAddress, transfer.secondSize);
    if (spans <= 0)
    {
        return spans;
    }

    // Without the lock: the sequencer goes on harvesting and queueing other slots meanwhile.
    const bool toDevice = !mCaptureMode;
    EKVStatus result = EKV_STATUS_SUCCESS;
    // Without a host buffer no DMA runs and the result stays a success, so the slot goes on its
    // way with whatever the ring holds. A zero size with a buffer is an error, but one that still
    // reaches FinishHostTransfer.
    if (host != nullptr)
    {
        if (bytes == 0)
        {
            result = EKV_STATUS_BAD_PARAMETER;
        }
        else if (uint64_t{ringOffset} + bytes > mRingSize)
        {
            // With a ring of 10000 bytes, offset 9600 and 1600 bytes, the first DMA moves 400
            // bytes up to the ring's end and the second moves 1200 from host + 400 to or from the
            // ring's start. If the first fails, the second is not tried and the first one's status
            // is kept.
            const uint32_t first = mRingSize - ringOffset;
            EKV_REPORT(
                cSlotGroup, kNote,
                "VLK4AudioTrack::TransferAudioBuffer() transfer %s  slot %d  first address %08x  size %d",
                Direction(mCaptureMode), slotIndex, mRingAddress + ringOffset, first);
            result = DmaSpan(toDevice, host, mRingAddress + ringOffset, first);
            if (result > 0)
            {
                EKV_REPORT(
                    cSlotGroup, kNote,
                    "VLK4AudioTrack::TransferAudioBuffer() transfer %s  slot %d  last address %08x  size %d",
                    Direction(mCaptureMode), slotIndex, mRingAddress, bytes - first);
                result = DmaSpan(toDevice, static_cast<uint8_t*>(host) + first, mRingAddress, bytes - first);
            }
        }
        else
        {
            EKV_REPORT(
                cSlotGroup, kNote,
                "VLK4AudioTrack::TransferAudioBuffer() transfer %s  slot %d  single address %08x  size %d",
                Direction(mCaptureMode), slotIndex, mRingAddress + ringOffset, bytes);
            result = DmaSpan(toDevice, host, mRingAddress + ringOffset, bytes);
        }
    }

    // Reached whether the DMA succeeded, failed or never ran. The slot is named by the index and
    // flush count that ClaimTransfer gave out, since no pointer into the ring is kept across the
    // unlocked part.
    return FinishHostTransfer("TransferAudioBuffer()", slotIndex, flushes, result,
                              [&](SlotInfo& slot) { LoadSlotStatus(&slot, transfer.bufferStatus); });
}

EKVStatus VLK4AudioTrack::WaitForAudioBuffer(unsigned milliseconds)
{
    // The slot after the next as well: a playback client fills one slot while the other waits its turn.
    return WaitForHostSlots(2, milliseconds);
}

EKVStatus VLK4AudioTrack::GetAudioBufferStatus(unsigned bufferNumber, VLK4AudioTrackBufferStatus& status)
{
    return BufferStatus("GetAudioBufferStatus()", bufferNumber, status, &VLK4AudioTrack::LoadSlotStatus);
}

EKVStatus VLK4AudioTrack::GetAudioTrackStatus(VLK4AudioTrackStatus& status)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const EKVStatus result = TrackStatus(status);
    if (result <= 0)
    {
        return result;
    }
    status.currentSamplePosition = mCurrentSamplePosition;
    status.resyncCount = mResyncCount;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                                  int64_t rateDenominator, EKVEvent* clockEvent)
{
    if (mpLock == nullptr || mpTimeBase == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const EKVStatus renewed = Renew(mode, queueSize, clockEvent);
    if (renewed <= 0)
    {
        return renewed;
    }
    // GetSamplesForBuffer converts frame numbers with this rate, so it has to be set before a
    // client asks for sample counts.
    mpTimeBase->SetFrameRate(rateNumerator, rateDenominator);
    // Numbers handed out in turn name their slots only when the first of a prepare names slot 0.
    mSlots.AlignNextNumberToLap();
    // The last four arguments are filled in by the widgets. With several widgets each call gets
    // the same members, so the values left standing are those after the last call.
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status = entry.widget->PrepareSequence(
            mCaptureMode, rateNumerator, rateDenominator, mRingAddress, mRingSize, mSampleSize, mNumStreams);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, kFailure, "VLK4AudioTrack::Prepare() prepare audio widget failed  status %08x",
                       status);
            return status;
        }
    }
    // Checked only after the loop, since the widgets supply these values. A track that has never
    // had a widget fails here, with all of them still zero.
    if (mRingSize == 0 || mSampleSize == 0 || mNumStreams == 0)
    {
        EKV_REPORT(cGroup, kFailure,
                   "VLK4AudioTrack::Prepare() prepare failed  ring size %d  sample size %d  num streams %d",
                   mRingSize, mSampleSize, mNumStreams);
        return EKV_STATUS_FAILED;
    }
    // Set last, so that a failure on the way leaves the setters open.
    mPrepared = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::Release()
{
    // A track that was never initialized has nothing to release, which counts as success; the
    // destructor relies on this.
    if (mpLock == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVAutoLock hold(mpLock);
    ReleaseTrack("Prepare()",
                 [&](VLK4AudioTrackWidget& widget) { return widget.ReleaseSequence(mCaptureMode); });
    // All three resync counters go back together, as the code compares them with one another.
    // mTotalSamples is not touched here.
    mResyncRequests = 0;
    mResyncsIssued = 0;
    mResyncCount = 0;
    mCurrentSamplePosition = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::TaskWrite(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The slot's ring offset and resync mark must be settled before this point: the offset comes
    // from NumberSlot, the mark from SlotValid.
    return mWidgets.ServeTasks(cGroup, kFailure, "VLK4AudioTrack::TaskInit() WriteSequenceTasks failed",
                               tasks,
                               [&](VLK4AudioTrackWidget& widget, _VLK4RegSequenceTask* run) {
                                   return widget.WriteSequenceTasks(mCaptureMode, record->ringOffset,
                                                                    mTrackAdvance, record->resync, run);
                               });
}

EKVStatus VLK4AudioTrack::TaskRead(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    int kept = 0;
    const EKVStatus status =
        mWidgets.ServeTasks(cGroup, kFailure, "VLK4AudioTrack::TaskInit() WriteSequenceTasks failed", tasks,
                            [&](VLK4AudioTrackWidget& widget, _VLK4RegSequenceTask* run)
                            {
                                int drift = 0;
                                const EKVStatus read =
                                    widget.ReadSequenceTasks(mCaptureMode, record->ringOffset, run, drift);
                                // Of all widgets' drifts the one furthest from zero is kept, with
                                // its sign: 16, -64 and 32 leave -64. Widgets whose read failed do
                                // not count.
                                if (read > 0 && Magnitude(drift) > Magnitude(kept))
                                {
                                    kept = drift;
                                }
                                return read;
                            });
    if (status <= 0)
    {
        return status;
    }
    // Turns bytes into samples: -64 bytes of 8-byte samples are -8. The cast matters, because
    // dividing by the unsigned sample size would first turn a negative drift into a huge positive
    // number.
    record->drift = mSampleSize != 0 ? kept / static_cast<int>(mSampleSize) : 0;
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4AudioTrack::TaskValid(unsigned slot)
{
    if (mpLock == nullptr)
    {
        return 0;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return 0;
    }
    // In transfer mode the slot is valid only once the host has handed it over. Without host
    // transfers nobody would ever do so, so the slot is marked as the sequencer's right here.
    if (mTransferMode)
    {
        return record->sequencerReady;
    }
    record->sequencerReady = 1;
    return 1;
}

EKVStatus VLK4AudioTrack::SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    const EKVStatus result = VLK4SlotRingTrack::SequenceState(data, trackData);
    if (result <= 0)
    {
        return result;
    }
    mCurrentSamplePosition = mSlots.At(data->slot)->samplePosition;
    if (trackData != nullptr)
    {
        // An audio track reports its completed resynchronisations in the sequencer's drop count.
        trackData->dropCount = mResyncCount;
    }
    mpEvent->Signal();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::SlotValid(VLK4SequencerData* data)
{
    return QueueSlot(
        data,
        [&](SlotInfo& record)
        {
            // Slots are numbered here when no host transfer has done so: in capture, and in
            // playback without host transfers. Numbering a transferred playback slot again would
            // move its ring offset away from the audio already written.
            if (mCaptureMode || !mTransferMode)
            {
                unsigned samples = 0;
                if (mWidgets.empty())
                {
                    EKV_REPORT(cGroup, kWarning, "VLK4AudioTrack::SlotValid() no audio buffer widgets");
                }
                else
                {
                    // Asks about the number that NumberSlot is about to hand out, so the count
                    // belongs to this very frame. The first widget speaks for all.
                    const EKVStatus status = mWidgets.front().widget->GetSequenceSamples(
                        mCaptureMode, mSlots.NextBufferNumber(), samples);
                    if (status <= 0)
                    {
                        EKV_REPORT(cGroup, kWarning,
                                   "VLK4AudioTrack::SlotValid() GetSequenceSamples return error %08x",
                                   status);
                        // The slot still gets its number but carries no samples, and the running
                        // count does not advance.
                        samples = 0;
                    }
                }
                // Must come before the resync step below, as it clears the slot's resync mark.
                NumberSlot(record, samples);
            }
            if ((data->state & cRunning) != 0)
            {
                // Requests, issued and completed resyncs count upwards in that order, so completed
                // <= issued <= requests. A drift takes 0/0/0 to 1/0/0, this step to 1/1/0 with the
                // mark on one slot, and SlotDone of that slot to 1/1/1.
                if (mResyncsIssued < mResyncRequests)
                {
                    mResyncsIssued++;
                    record.resync = true;
                }
            }
            else
            {
                // Hardware that is not running has no drift to correct, so requests still open are
                // dropped by falling back to the completed count.
                mResyncRequests = mResyncCount;
                mResyncsIssued = mResyncCount;
            }
            if (mCaptureMode)
            {
                Ring::ResetTransfer(record);
            }
        });
}

EKVStatus VLK4AudioTrack::SlotDone(VLK4SequencerData* data)
{
    if (mpLock == nullptr || data == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    SlotInfo* record = Harvest(*data);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if ((data->state & cRunning) != 0)
    {
        // The slot that carries the resync is not judged by its drift. The inner check keeps the
        // completed count from passing the issued one when a stop has withdrawn the request
        // meanwhile.
        if (record->resync)
        {
            if (mResyncCount < mResyncsIssued)
            {
                mResyncCount++;
            }
        }
        else if (Magnitude(record->drift) > mpTimeBase->MicrosecondsToSamples(mSyncTolerance, false))
        {
            EKV_REPORT(cGroup, kWarning, "VLK4AudioTrack::SlotDone() slot %d  sync error %d", data->slot,
                       record->drift);
            // One request at a time: slots queued before the resync took effect still show the old
            // drift and must not ask again. Only when the completed count has caught up may a new
            // request be made.
            if (mResyncRequests <= mResyncCount)
            {
                mResyncRequests++;
            }
        }
    }
    else
    {
        mResyncRequests = mResyncCount;
        mResyncsIssued = mResyncCount;
    }
    mpEvent->Signal();
    EKV_REPORT(cSlotGroup, kNote,
               "VLK4AudioTrack::SlotDone() slot %d  valid count %d  time %d  slot count %d resyncs %d",
               data->slot, data->validCount, static_cast<int32_t>(data->interruptTime), data->slotCount,
               mResyncRequests);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioTrack::Flush(VLK4SequencerData* data)
{
    // The next number names the slot where numbering goes on: the new transfer slot in playback, the
    // sequencer's next slot in capture.
    return FlushSlots(data, false, true);
}

void VLK4AudioTrack::LoadSlotStatus(SlotInfo* slot, VLK4AudioTrackBufferStatus& status)
{
    // Clears the reserved bytes too, so that the byte-for-byte copy into shared memory carries no
    // leftover data. The slot's ring offset, drift and resync mark are not passed on.
    status = {};
    status.hostBuffer = reinterpret_cast<uintptr_t>(slot->hostBuffer);
    status.hostBufferSize = slot->hostBufferSize;
    status.transferSize = slot->transferSize;
    status.bufferNumber = slot->bufferNumber;
    status.samplePosition = slot->samplePosition;
    status.sampleCount = slot->sampleCount;
    status.context = slot->context;
    status.time = slot->time;
    status.interruptTime = slot->interruptTime;
    status.deviceTime = slot->deviceTime;
    status.systemTime = slot->systemTime;
    status.transferQueued = slot->transferQueued;
    status.transferDone = slot->transferDone;
    status.transferStatus = slot->transferStatus;
    status.sequenceValid = slot->sequenceValid;
    status.sequenceDone = slot->sequenceDone;
    status.sequenceStatus = slot->sequenceStatus;
    status.complete = slot->complete;
    status.flushed = slot->flushed;
}
