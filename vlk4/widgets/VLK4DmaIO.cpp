/*
 * Moves memory between the host and the card through the driver's DMA engines. Open asks the
 * driver for one engine after another and notes the first that can serve each direction; DoDma
 * picks an engine by the transfer's direction, trying Open again if there is none, and DmaTransfer
 * unpacks the request and hands it to the driver. The list form and the form with separate
 * arguments both lead to the DoDma for a single transfer. The object owns the engines until Close,
 * and the two noted indexes hold only as long as that list.
 */
#include "vlk4/widgets/VLK4DmaIO.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4BaseMessage.h"
#include "vlk4/widgets/VLK4DmaTransferBuffer.h"
#include "vlk4/widgets/VLK4DmaTransferSegment.h"

namespace
{

constexpr int kDebugGroup = 39;
constexpr int kSeverityError = 3;
constexpr int kSeverityWarning = 4;

} // namespace

VLK4DmaIO::VLK4DmaIO() : mEngineC2S(kNoEngine), mEngineS2C(kNoEngine) {}

VLK4DmaIO::~VLK4DmaIO()
{
    Close();
}

EKVStatus VLK4DmaIO::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DmaIO::Open()
{
    // A filled list makes a further Open do nothing, so the driver is asked afresh only after
    // Close.
    if (!mEngines.empty())
    {
        return EKV_STATUS_SUCCESS;
    }
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // There is no upper bound here: the driver's first status that is not above zero ends the
    // loop.
    for (uint32_t index = 0;; index++)
    {
        auto* engine = new DmaEngine;
        engine->group = static_cast<uint32_t>(mIndex);
        engine->engineIndex = index;
        engine->message = mpMessage;
        bool systemToCard = false;
        bool cardToSystem = false;
        const EKVStatus status =
            mpMessage->DmaInfo(mIndex, index, &systemToCard, &cardToSystem, &engine->info1, &engine->info2);
        if (status <= 0)
        {
            // This engine has not joined the list yet, so Close would not free it.
            delete engine;
            // The driver has no engine of this index: the list is complete.
            return status == EKV_STATUS_OUT_OF_RANGE ? EKV_STATUS_SUCCESS : status;
        }
        engine->systemToCard = systemToCard;
        engine->cardToSystem = cardToSystem;
        if (mEngineS2C == kNoEngine && systemToCard)
        {
            // The size before push_back is the position this engine is about to take. If engine 0
            // sends to the card and engine 1 from it, mEngineS2C becomes 0 and mEngineC2S 1; an
            // engine that does both can fill both.
            mEngineS2C = mEngines.size();
        }
        if (mEngineC2S == kNoEngine && cardToSystem)
        {
            mEngineC2S = mEngines.size();
        }
        mEngines.push_back(engine);
    }
}

EKVStatus VLK4DmaIO::Close()
{
    // The indexes must go along with the engines, so that a later DoDma sees that it has none and
    // opens again.
    mEngineC2S = kNoEngine;
    mEngineS2C = kNoEngine;
    for (DmaEngine* engine : mEngines)
    {
        delete engine;
    }
    mEngines.clear();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DmaIO::DoDma(VLK4DmaTransferBase* transfer)
{
    if (transfer == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mEngineS2C == kNoEngine && transfer->direction == VLK4DmaTransferBase::kSystemToCard)
    {
        EKVDebug::Report(kDebugGroup, kSeverityWarning, __FILE__, __LINE__,
                         "VLK4DmaIO::%s: No mEngineS2C, retyring Open()", "DoDma");
        // The status is not looked at, because Open also succeeds when the driver has no engine
        // for this direction; the index is what tells. If the list already holds other engines,
        // Open returns at once and the transfer fails.
        Open();
        if (mEngineS2C == kNoEngine)
        {
            EKVDebug::Report(kDebugGroup, kSeverityError, __FILE__, __LINE__,
                             "VLK4DmaIO::%s: No mEngineS2C after retyring Open(), failing", "DoDma");
            return EKV_STATUS_FAILED;
        }
    }
    if (mEngineC2S == kNoEngine && transfer->direction == VLK4DmaTransferBase::kCardToSystem)
    {
        EKVDebug::Report(kDebugGroup, kSeverityWarning, __FILE__, __LINE__,
                         "VLK4DmaIO::%s: No mEngineC2S, retyring Open()", "DoDma");
        Open();
        if (mEngineC2S == kNoEngine)
        {
            EKVDebug::Report(kDebugGroup, kSeverityError, __FILE__, __LINE__,
                             "VLK4Device::%s: No mEngineC2S after retyring Open(), failing", "DoDma");
            return EKV_STATUS_FAILED;
        }
    }
    uint64_t engine = kNoEngine;
    if (transfer->direction == VLK4DmaTransferBase::kCardToSystem)
    {
        engine = mEngineC2S;
    }
    else if (transfer->direction == VLK4DmaTransferBase::kSystemToCard)
    {
        engine = mEngineS2C;
    }
    // A direction that is neither of the two leaves the index at kNoEngine and is turned away
    // here.
    if (engine == kNoEngine || engine >= mEngines.size())
    {
        return EKV_STATUS_FAILED;
    }
    return DmaTransfer(mEngines[engine], transfer);
}

EKVStatus VLK4DmaIO::DoDma(std::list<VLK4DmaTransferBase*>* transfers)
{
    if (transfers == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Runs in list order and stops at the first failure, with the earlier transfers already
    // carried out. A null entry counts as a failure, while an empty list succeeds.
    for (VLK4DmaTransferBase* transfer : *transfers)
    {
        const EKVStatus status = DoDma(transfer);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DmaIO::DoDma(bool toCard, void* host, unsigned int cardAddress, unsigned int segmentSize,
                           unsigned int segmentCount, unsigned int firstPitch, unsigned int secondPitch,
                           bool flag)
{
    VLK4DmaTransferSegment transfer;
    transfer.direction = toCard ? VLK4DmaTransferBase::kSystemToCard : VLK4DmaTransferBase::kCardToSystem;
    transfer.hostAddress = host;
    transfer.cardAddress = cardAddress;
    transfer.segmentSize = segmentSize;
    transfer.segmentCount = segmentCount;
    transfer.firstPitch = firstPitch;
    transfer.secondPitch = secondPitch;
    transfer.flag = flag ? 1 : 0;
    // In 64 bits: a span that wraps in 32 bits must not pass for an empty transfer.
    const uint64_t span =
        segmentCount == 0 ? segmentSize : static_cast<uint64_t>(segmentCount - 1) * firstPitch + segmentSize;
    // Two segments of 0x1000 bytes at a pitch of 0xFFFFF000 span 0x100000000, which 32 bits would
    // show as 0; here they go on and DmaTransfer refuses them for their count. A count of zero is
    // treated apart because count - 1 would wrap. An empty transfer succeeds without needing an
    // engine.
    if (span == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    return DoDma(&transfer);
}

EKVStatus VLK4DmaIO::DmaTransfer(DmaEngine* engine, VLK4DmaTransferBase* transfer)
{
    if (engine == nullptr || transfer == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    bool toCard = false;
    if (transfer->direction == VLK4DmaTransferBase::kSystemToCard)
    {
        toCard = true;
    }
    else if (transfer->direction != VLK4DmaTransferBase::kCardToSystem)
    {
        EKVDebug::Report(kDebugGroup, kSeverityError, __FILE__, __LINE__,
                         "VLK4DmaIO::%s: Unknown DmaEngineType %d", "DmaTransfer",
                         static_cast<int>(transfer->direction));
        return EKV_STATUS_FAILED;
    }

    void* host = nullptr;
    uint32_t card = 0;
    uint32_t size = 0;
    uint32_t firstPitch = 0;
    uint32_t secondPitch = 0;
    uint32_t segmentCount = 1;
    // A buffer has no segments, so the pitches stay 0 and the count stays 1 as set above.
    if (auto* buffer = dynamic_cast<VLK4DmaTransferBuffer*>(transfer))
    {
        host = buffer->hostAddress;
        card = buffer->cardAddress;
        size = buffer->byteCount;
    }
    else if (auto* segment = dynamic_cast<VLK4DmaTransferSegment*>(transfer))
    {
        host = segment->hostAddress;
        card = segment->cardAddress;
        size = segment->segmentSize;
        firstPitch = segment->firstPitch;
        secondPitch = segment->secondPitch;
        segmentCount = segment->segmentCount;
    }
    else
    {
        return EKV_STATUS_FAILED;
    }
    // Tested before the segment count, so segments of zero bytes succeed however many there are.
    if (size == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    // The driver moves one contiguous range of the size given per message; the further segments would
    // be left out while the transfer reported success.
    if (segmentCount > 1)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The group and index are the pair with which Open queried DmaInfo, so the driver is given the
    // same engine whose directions were read there.
    return engine->message->DmaTransfer(engine->group, engine->engineIndex, host, card, size, firstPitch,
                                        secondPitch, size, segmentCount, false, toCard);
}
