#pragma once

#include "vlk4/device/VLK4InterruptSource.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <cstdint>
#include <string>

class EKVLock;

// The protocol byte of a mailbox message. When reading, 1 stands for any protocol.
typedef uint8_t VLK4_P2PCommProtocol;
// The sender byte of a mailbox message.
typedef uint8_t VLK4_P2PCommSenderID;

inline constexpr VLK4_P2PCommProtocol VLK4_P2PCommProtocol_Any = 1;
inline constexpr VLK4_P2PCommProtocol VLK4_P2PCommProtocol_TandemRecord = 3;
inline constexpr VLK4_P2PCommSenderID VLK4_P2PCommSenderID_Host = 1;

// The peer-to-peer mailbox between the host and the device's own processor: 64 registers holding one
// 32-word message window per direction (31 payload words of big-endian packed bytes under a status word
// of sender, protocol and byte length, 0 meaning empty) and an interrupt source per direction. Which
// window is ours to write follows from the endpoint the feature table gives and the block instance.
//
// A window holds one message at a time: the writer fills the payload and then the status word, the
// reader takes the payload and then writes 0 to the status word, handing the window back.
class VLK4P2PCommWidget : public VLK4Widget
{
public:
    static constexpr unsigned int kMaxMessageBytes = 124;

    VLK4P2PCommWidget();

    EKVStatus BuildRegisterIndex() override;
    ~VLK4P2PCommWidget() override;

    // -12 without the block's feature or instance, -2 for an endpoint other than 1 or 2, -11 for an
    // instance other than 0 or 1.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // A timeout of 0 does not wait for the outgoing window (-10 when it is occupied); otherwise it is
    // the milliseconds to wait for it (-3 when it stays occupied). -4 for more than 124 bytes; -11 for a
    // message whose status word would be 0, which the peer could never see. A failed payload write ends
    // the message before its status word and is returned.
    virtual EKVStatus WriteMessage(VLK4_P2PCommProtocol protocol, VLK4_P2PCommSenderID sender,
                                   std::string bytes, unsigned int timeout);
    virtual EKVStatus CheckAndReadMessageMatch(VLK4_P2PCommProtocol protocol, VLK4_P2PCommSenderID& sender,
                                               std::string& bytes);
    virtual EKVStatus CheckAndReadMessage(VLK4_P2PCommProtocol& protocol, VLK4_P2PCommSenderID& sender,
                                          std::string& bytes);
    virtual EKVStatus GetIncomingInterruptSource(VLK4InterruptSource& source);
    virtual EKVStatus GetOutgoingInterruptSource(VLK4InterruptSource& source);
    // The flag is left alone when the status word cannot be read.
    virtual EKVStatus GetOkToSend(bool& ok);
    virtual bool isOkToSend();
    // -11 for a source without a mask on this device, -3 on timeout; otherwise the status of clearing
    // the interrupt, which follows every wait that did not time out.
    virtual EKVStatus IncomingInterruptWait(unsigned int ms);
    virtual EKVStatus OutgoingInterruptWait(unsigned int ms);
    virtual EKVStatus IncomingInterruptClear();
    virtual EKVStatus OutgoingInterruptClear();
    // Takes the incoming message when its protocol matches the filter (1: any). -19 for an empty window
    // or another protocol, -4 for a length above 124; these and a failed read leave the window as it
    // was. The protocol and sender are given back whenever the window is not empty.
    virtual EKVStatus CheckAndReadMessage(VLK4_P2PCommProtocol filter, VLK4_P2PCommProtocol& protocol,
                                          VLK4_P2PCommSenderID& sender, std::string& bytes);

protected:
    EKVStatus InterruptWait(VLK4InterruptSource source, unsigned int ms);
    EKVStatus InterruptClear(VLK4InterruptSource source);

    unsigned int mRegisterBase;
    unsigned int mEndpointID;
    unsigned int mIncomingWindow;
    unsigned int mOutgoingWindow;
    unsigned int mIncomingStatus;
    unsigned int mOutgoingStatus;
    VLK4InterruptSource mIncomingSource;
    VLK4InterruptSource mOutgoingSource;
    EKVLock* mpIncomingLock;
    EKVLock* mpOutgoingLock;
};
