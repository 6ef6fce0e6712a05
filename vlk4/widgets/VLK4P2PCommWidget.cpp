/*
 * Passes short byte messages between two endpoints through two 32-word register windows, one for
 * each direction. The last word of a window is its status: the sender writes the payload first and
 * the status last, and the receiver reads the payload and then writes 0 to the status to free the
 * window. Initialize decides which window and interrupt source are incoming and which outgoing,
 * and has to succeed before messages can move. One named lock per direction keeps callers on the
 * same side from mixing their messages.
 */
#include "vlk4/widgets/VLK4P2PCommWidget.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVLock.h"
#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4InterruptVector.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{

constexpr unsigned int kAllBits = 0xFFFFFFFFu;
constexpr unsigned int kWindowWords = 32;
// The status word takes one of the 32, which leaves 31 words, or 124 bytes, for payload.
constexpr unsigned int kPayloadWords = kWindowWords - 1;

// Window words and interrupt sources of one side of the mailbox.
struct Layout
{
    unsigned int incomingWindow;
    unsigned int outgoingWindow;
    VLK4InterruptSource incomingSource;
    VLK4InterruptSource outgoingSource;
};

// Endpoint 1 with instance 0, or endpoint 2 with instance 1, reads the upper window; the other pairing
// reads the lower one, so each side's outgoing window is the other side's incoming one.
constexpr Layout cUpperIncoming = {kWindowWords, 0, VLK4_InterruptSource_P2PComm2,
                                   VLK4_InterruptSource_P2PComm1};
constexpr Layout cLowerIncoming = {0, kWindowWords, VLK4_InterruptSource_P2PComm1,
                                   VLK4_InterruptSource_P2PComm2};

} // namespace

// Null locks mark a widget that is not initialised; WriteMessage and CheckAndReadMessage fail on
// them before touching a register.
VLK4P2PCommWidget::VLK4P2PCommWidget()
    : mRegisterBase(0), mEndpointID(0), mIncomingWindow(0), mOutgoingWindow(0), mIncomingStatus(0),
      mOutgoingStatus(0), mIncomingSource(VLK4_InterruptSource_None),
      mOutgoingSource(VLK4_InterruptSource_None), mpIncomingLock(nullptr), mpOutgoingLock(nullptr)
{
}

VLK4P2PCommWidget::~VLK4P2PCommWidget()
{
    delete mpIncomingLock;
    delete mpOutgoingLock;
}

EKVStatus VLK4P2PCommWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    unsigned long base = 0;
    status = FindRegisterBase(VLK4_Feature_P2PCommWidget, base);
    if (status <= 0)
    {
        return status;
    }
    mRegisterBase = static_cast<unsigned int>(base);
    mEndpointID =
        static_cast<unsigned int>(mpDeviceFeatures->QueryInteger(VLK4_Feature_P2PCommEndpointID, 0));
    if (mEndpointID != 1 && mEndpointID != 2)
    {
        return EKV_STATUS_FAILED;
    }
    if (instance > 1)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Endpoint 2 with instance 1 compares false with false and takes the upper window; endpoint 2
    // with instance 0 compares false with true and takes the lower. The two checks above limit the
    // input to the four pairings this covers.
    const bool upper = (mEndpointID == 1) == (instance == 0);
    const Layout& layout = upper ? cUpperIncoming : cLowerIncoming;
    mIncomingWindow = layout.incomingWindow;
    mOutgoingWindow = layout.outgoingWindow;
    // The status is the last word of its window: word 63 for the upper one, word 31 for the lower.
    mIncomingStatus = layout.incomingWindow + kPayloadWords;
    mOutgoingStatus = layout.outgoingWindow + kPayloadWords;
    mIncomingSource = layout.incomingSource;
    mOutgoingSource = layout.outgoingSource;

    // The names identify one device's mailbox among every device the process opens.
    VLK4BaseIO* baseIO = control->GetBaseIO();
    const std::string prefix = baseIO->GetDeviceName() + std::to_string(baseIO->GetDeviceInstance()) + "_";
    const std::string suffix = std::to_string(instance);
    // A repeated call replaces the locks, so nobody may be holding or waiting on the old ones at
    // that time.
    delete mpIncomingLock;
    delete mpOutgoingLock;
    mpIncomingLock = new EKVLock((prefix + "P2PCommIn" + suffix).c_str());
    mpOutgoingLock = new EKVLock((prefix + "P2PCommOut" + suffix).c_str());
    return EKV_STATUS_SUCCESS;
}

// Sends one message. A timeout of 0 looks at the window once and answers busy if it is full; any
// other value waits for the peer to empty it. The outgoing lock is held from the check that finds
// the window free until the status word is written, so two writers cannot fill the same window.
EKVStatus VLK4P2PCommWidget::WriteMessage(VLK4_P2PCommProtocol protocol, VLK4_P2PCommSenderID sender,
                                          std::string bytes, unsigned int timeout)
{
    if (bytes.size() > kMaxMessageBytes)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Sender 2, protocol 3 and five bytes give 0x02030005. The result is 0 only for an empty
    // message with sender 0 and protocol 0.
    const unsigned int header = static_cast<unsigned int>(sender) << 24 |
                                static_cast<unsigned int>(protocol) << 16 |
                                (static_cast<unsigned int>(bytes.size()) & 0xFFFF);
    // A status word of 0 reads as an empty window: the peer would never take such a message.
    if (header == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (mpOutgoingLock == nullptr || mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }

    EKVStatus status = EKV_STATUS_SUCCESS;
    if (timeout == 0)
    {
        status = mpOutgoingLock->Lock(0xFFFFFFFF);
        if (status <= 0)
        {
            return status;
        }
        if (!isOkToSend())
        {
            mpOutgoingLock->Unlock();
            return EKV_STATUS_BUSY;
        }
    }
    else
    {
        // Started before the first lock, so time spent behind other writers counts against the
        // timeout too.
        EKVTimer timer;
        timer.Start();
        status = mpOutgoingLock->Lock(0xFFFFFFFF);
        if (status <= 0)
        {
            return status;
        }
        long long remaining = timeout;
        // The window is looked at again after each wait, under the lock, because another writer
        // may have filled it first.
        while (!isOkToSend())
        {
            // Other writers may go on while this one waits for the peer to empty the window.
            mpOutgoingLock->Unlock();
            status = OutgoingInterruptWait(static_cast<unsigned int>(remaining));
            if (status <= 0)
            {
                return status;
            }
            status = mpOutgoingLock->Lock(0xFFFFFFFF);
            if (status <= 0)
            {
                return status;
            }
            // The next wait gets only what is left: 70 after 30 of 100 have passed. The signed
            // type lets an overrun come out negative instead of wrapping to a huge wait.
            remaining = static_cast<long long>(timeout) - static_cast<long long>(timer.ElapsedTime());
            if (remaining <= 0)
            {
                mpOutgoingLock->Unlock();
                return EKV_STATUS_TIMEOUT;
            }
        }
    }

    // Rounds up to whole words: five bytes take two. An empty message takes none and consists of
    // its status word alone.
    const unsigned int words = (static_cast<unsigned int>(bytes.size()) + 3) / 4;
    for (unsigned int k = 0; k < words; k++)
    {
        unsigned int word = 0;
        for (unsigned int b = 0; b < 4; b++)
        {
            const size_t i = static_cast<size_t>(k) * 4 + b;
            if (i < bytes.size())
            {
                // The first byte goes into the top of the word, so ABCDE becomes 0x41424344 and
                // 0x45000000. The cast to unsigned char keeps bytes from 0x80 upwards from
                // spreading sign bits over their neighbours.
                word |= static_cast<unsigned int>(static_cast<unsigned char>(bytes[i])) << (24 - 8 * b);
            }
        }
        status = mpRegisterCache->RegisterWrite(mRegisterBase + mOutgoingWindow + k, word, kAllBits, 0);
        if (status <= 0)
        {
            // Without its status word the half-written message stays invisible to the peer.
            mpOutgoingLock->Unlock();
            return status;
        }
    }
    // Written last, since a status other than 0 is what shows the message to the peer; any earlier
    // and the peer could read payload words not yet written.
    status = mpRegisterCache->RegisterWrite(mRegisterBase + mOutgoingStatus, header, kAllBits, 0);
    mpOutgoingLock->Unlock();
    return status;
}

// The received protocol is not passed on: when one particular protocol is asked for, a successful
// read can only have found that one.
EKVStatus VLK4P2PCommWidget::CheckAndReadMessageMatch(VLK4_P2PCommProtocol protocol,
                                                      VLK4_P2PCommSenderID& sender, std::string& bytes)
{
    VLK4_P2PCommProtocol received = 0;
    return CheckAndReadMessage(protocol, received, sender, bytes);
}

EKVStatus VLK4P2PCommWidget::CheckAndReadMessage(VLK4_P2PCommProtocol& protocol, VLK4_P2PCommSenderID& sender,
                                                 std::string& bytes)
{
    return CheckAndReadMessage(VLK4_P2PCommProtocol_Any, protocol, sender, bytes);
}

EKVStatus VLK4P2PCommWidget::GetIncomingInterruptSource(VLK4InterruptSource& source)
{
    source = mIncomingSource;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4P2PCommWidget::GetOutgoingInterruptSource(VLK4InterruptSource& source)
{
    source = mOutgoingSource;
    return EKV_STATUS_SUCCESS;
}

// The peer frees the window by zeroing its status word. No lock is taken here, so the answer holds
// only while the caller has the outgoing lock, as WriteMessage does.
EKVStatus VLK4P2PCommWidget::GetOkToSend(bool& ok)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned int value = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(mRegisterBase + mOutgoingStatus, &value, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    ok = value == 0;
    return EKV_STATUS_SUCCESS;
}

// A failed register read counts as not free, so WriteMessage treats it like a full window.
bool VLK4P2PCommWidget::isOkToSend()
{
    bool ok = false;
    return GetOkToSend(ok) > 0 && ok;
}

EKVStatus VLK4P2PCommWidget::IncomingInterruptWait(unsigned int ms)
{
    return InterruptWait(mIncomingSource, ms);
}

EKVStatus VLK4P2PCommWidget::OutgoingInterruptWait(unsigned int ms)
{
    return InterruptWait(mOutgoingSource, ms);
}

EKVStatus VLK4P2PCommWidget::IncomingInterruptClear()
{
    return InterruptClear(mIncomingSource);
}

EKVStatus VLK4P2PCommWidget::OutgoingInterruptClear()
{
    return InterruptClear(mOutgoingSource);
}

// Takes the waiting message if it matches the filter, and does not wait for one to arrive. A
// message of another protocol stays in the window for a reader that wants it. Sender and protocol
// are set as soon as a status is found, even if the call then fails; bytes changes only on
// success.
EKVStatus VLK4P2PCommWidget::CheckAndReadMessage(VLK4_P2PCommProtocol filter, VLK4_P2PCommProtocol& protocol,
                                                 VLK4_P2PCommSenderID& sender, std::string& bytes)
{
    if (mpIncomingLock == nullptr || mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpIncomingLock);
    unsigned int header = 0;
    EKVStatus status = mpRegisterCache->RegisterRead(mRegisterBase + mIncomingStatus, &header, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    if (header == 0)
    {
        return EKV_STATUS_NO_INPUT;
    }
    sender = static_cast<VLK4_P2PCommSenderID>(header >> 24);
    // The shift leaves the sender's bits above the protocol and the cast drops them, so the
    // protocol type must be eight bits wide.
    protocol = static_cast<VLK4_P2PCommProtocol>(header >> 16);
    if (filter != VLK4_P2PCommProtocol_Any && protocol != filter)
    {
        return EKV_STATUS_NO_INPUT;
    }
    const unsigned int length = header & 0xFFFF;
    // The length comes from the peer; unchecked, a large one would carry the loop past the payload
    // words.
    if (length > kMaxMessageBytes)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    std::string payload(length, '\0');
    const unsigned int words = (length + 3) / 4;
    for (unsigned int k = 0; k < words; k++)
    {
        unsigned int word = 0;
        status = mpRegisterCache->RegisterRead(mRegisterBase + mIncomingWindow + k, &word, kAllBits, 0);
        if (status <= 0)
        {
            // The window stays the peer's message, so the read can be done again.
            return status;
        }
        for (unsigned int b = 0; b < 4 && k * 4 + b < length; b++)
        {
            // Undoes the packing in WriteMessage; the length test in the loop keeps the padding of
            // the last word out of the payload.
            payload[k * 4 + b] = static_cast<char>(word >> (24 - 8 * b));
        }
    }
    // The window is released only after the whole payload is read, as the peer may refill it at
    // once. If the release fails the message is still there, so bytes is withheld and the same
    // message is not delivered twice.
    status = mpRegisterCache->RegisterWrite(mRegisterBase + mIncomingStatus, 0, kAllBits, 0);
    if (status > 0)
    {
        bytes = std::move(payload);
    }
    return status;
}

EKVStatus VLK4P2PCommWidget::InterruptWait(VLK4InterruptSource source, unsigned int ms)
{
    unsigned long long mask = 0;
    if (mpInterruptVector != nullptr)
    {
        mpInterruptVector->SourceToMask(source, mask);
    }
    // Covers both a missing interrupt vector and a source that has no bit in the mask.
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (mpInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = mpInterruptLink->InterruptWait(mask, ms, nullptr);
    // A timeout returns without clearing, so an interrupt that arrives just after the wait is not
    // wiped here.
    if (status == EKV_STATUS_TIMEOUT)
    {
        return status;
    }
    // Any other outcome, failures included, ends with the interrupt cleared. A failed wait is the first
    // failure and stays the answer: a device lost under the wait must reach the caller as lost.
    const EKVStatus cleared = mpInterruptLink->InterruptClear(mask);
    return status <= 0 ? status : cleared;
}

// Clears without waiting, with the same lookup and refusals as InterruptWait: bad parameter for a
// source without a mask, failure without an interrupt link.
EKVStatus VLK4P2PCommWidget::InterruptClear(VLK4InterruptSource source)
{
    unsigned long long mask = 0;
    if (mpInterruptVector != nullptr)
    {
        mpInterruptVector->SourceToMask(source, mask);
    }
    if (mask == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (mpInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpInterruptLink->InterruptClear(mask);
}

EKVStatus VLK4P2PCommWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4P2PCommRegisterIndex);
}
