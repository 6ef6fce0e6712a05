#pragma once

// The device messages that the program and the kernel driver exchange. Both deliverables compile this
// file, and the driver links against nothing of the program: it includes the standard library only.
//
// Every message is one fixed-size record: the 64-byte header, then a payload of its type. The sender
// fills the message in its own memory; the receiver writes its answer into the same memory. All
// fields are little-endian 64-bit words unless said otherwise; every offset and reserved word is part
// of the wire format.

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "device messages are laid out in little-endian order");

enum _VLK4MessageType : uint32_t
{
    VLK4_MessageType_DriverInfo = 1,
    VLK4_MessageType_RootState = 2,
    VLK4_MessageType_HardwareState = 3,
    VLK4_MessageType_UserState = 4,
    VLK4_MessageType_RegisterIO = 5,
    VLK4_MessageType_RegisterMap = 6,
    VLK4_MessageType_RegisterInfo = 7,
    VLK4_MessageType_Interrupt = 8,
    VLK4_MessageType_DmaTransfer = 9,
    VLK4_MessageType_InterruptIO = 10,
    VLK4_MessageType_RegisterCache = 11,
    VLK4_MessageType_DmaInfo = 12,
    VLK4_MessageType_RegisterSequenceInit = 13,
    VLK4_MessageType_RegisterSequenceControl = 14,
    VLK4_MessageType_RegisterSequenceStatus = 15,
    VLK4_MessageType_InterruptHistory = 16,
};

enum _VLK4HardwareState : uint32_t
{
    VLK4_HardwareState_Running = 2,
    VLK4_HardwareState_Stopped = 3,
    VLK4_HardwareState_Configuring = 4,
};

// The only header version there is.
inline constexpr uint64_t cVLK4MessageVersion = 1;
// The status a message is sent with; it stays so when nothing handled the message.
inline constexpr int64_t cVLK4MessageNotHandled = -1;
inline constexpr uint32_t cVLK4MessageTypeLast = VLK4_MessageType_InterruptHistory;

// The one total size, header included, that each message type has (index 0 names no type).
inline constexpr uint64_t cVLK4MessageSizes[cVLK4MessageTypeLast + 1] = {
    0,    // none
    256,  // driver information
    80,   // root state
    80,   // hardware state
    80,   // user state
    96,   // register I/O
    96,   // register map
    96,   // register information
    608,  // interrupt
    136,  // DMA transfer
    624,  // interrupt I/O
    88,   // register cache
    96,   // DMA information
    104,  // register sequence open or close
    136,  // register sequence control
    200,  // register sequence status
    1608, // interrupt history
};

// The size of a message type; 0 for a number that is no type.
constexpr uint64_t VLK4MessageSize(uint64_t type)
{
    return type <= cVLK4MessageTypeLast ? cVLK4MessageSizes[type] : 0;
}

struct _VLK4MessageHeader
{
    uint64_t type;     // _VLK4MessageType
    uint64_t version;  // cVLK4MessageVersion
    int64_t status;    // -1 as sent; the handler's status, sign-extended
    uint64_t size;     // the whole message, header included
    uint64_t owner1;   // the sender's identity for the types that carry one, else 0; the driver's
    uint64_t owner2;   // user client stamps both with the calling task
    uint64_t reserved; // 0
    uint64_t flags;    // operation and reply bits of the type
};

// Type 1. Out: flags bit 0 set for a debug build of the driver.
struct _VLK4DriverInfoMessage
{
    _VLK4MessageHeader header;
    uint64_t deviceType; // _VLK4DeviceType
    uint64_t deviceVersion;
    uint64_t driverVersion[4]; // most significant first
    char buildDate[64];        // NUL-terminated unless all 64 characters are used
    char buildTime[64];        // likewise
    uint64_t driverInfo[2];
};

// Types 2 (root state), 3 (hardware state) and 4 (user state). Flags 1 the state is about to change,
// 2 it has changed, 4 query only (the answer is the current state in both words).
struct _VLK4StateMessage
{
    _VLK4MessageHeader header;
    uint64_t firstState;  // old state of a change
    uint64_t secondState; // new state of a change
};

// Type 5. Flags exactly 1 writes; every other value reads.
struct _VLK4RegisterIOMessage
{
    _VLK4MessageHeader header;
    uint64_t registerNumber;
    uint64_t value; // in for a write, out for a read
    uint64_t mask;  // 0 means all 32 bits
    uint64_t shift; // 0xFFFFFFFF means the position of the mask's lowest set bit
};

// Type 6, built inside the driver only.
struct _VLK4RegisterMapMessage
{
    _VLK4MessageHeader header;
    uint64_t address; // kernel address of the mapped window
    uint64_t index;   // window index
    uint64_t length;  // window length in bytes
    uint64_t unused;
};

// Type 7. Out: flags bit 0 hardware registers, bit 1 virtual registers held by the driver.
struct _VLK4RegisterInfoMessage
{
    _VLK4MessageHeader header;
    uint64_t zero;          // out: 0
    uint64_t mapIndex;      // in: 0 to 7
    uint64_t registerCount; // out
    uint64_t firstRegister; // out
};

// Type 8, built inside the driver only. Flags: class (0x100 device, 0x200 boot FPGA) OR the operation.
struct _VLK4InterruptMessage
{
    _VLK4MessageHeader header;
    uint64_t sourceMask;
    uint64_t result; // bit 0 claimed, bit 1 service pass wanted, bit 2 deferred pass wanted
    uint64_t sourceTimes[64];
    uint64_t deviceTime;
    uint64_t systemTime;
};

// Type 9. Flags bit 0 host to card, bit 1 card to host, bit 2 the caller's extra transfer flag.
struct _VLK4DmaTransferMessage
{
    _VLK4MessageHeader header;
    uint64_t group;
    uint64_t engine;
    uint64_t hostAddress; // in the sending task
    uint64_t cardAddress;
    uint64_t byteCount;
    uint64_t pitch1;
    uint64_t pitch2;
    uint64_t segmentSize;
    uint64_t segmentCount;
};

// Type 10. Flags: 1 open, 2 close, 4 wait, 8 wake, 0x10 read and clear the state, 0x20 signal,
// 0x40 clear (with 4: clear before waiting), 0x80 set the history mask.
struct _VLK4InterruptIOMessage
{
    _VLK4MessageHeader header;
    uint64_t handle;     // out on open, in otherwise
    uint64_t sourceMask; // in
    uint64_t firedMask;  // out
    uint64_t timeout;    // in, microseconds
    uint64_t sourceTimes[64];
    uint64_t deviceTime;
    uint64_t systemTime;
};

// Type 11. Flags bit 0 update, bit 1 commit (commit runs first).
struct _VLK4RegisterCacheMessage
{
    _VLK4MessageHeader header;
    uint64_t recordsAddress; // _VLK4RegisterCacheData array in the sending task
    uint64_t recordSize;     // must be 24
    uint64_t recordCount;
};

// Type 12. Out: flags bit 0 the engine moves host to card, bit 1 card to host.
struct _VLK4DmaInfoMessage
{
    _VLK4MessageHeader header;
    uint64_t group;
    uint64_t engine;
    uint64_t info1;
    uint64_t info2;
};

// Type 13. Flags bit 0 open, bit 1 close.
struct _VLK4RegisterSequenceInitMessage
{
    _VLK4MessageHeader header;
    uint64_t sequence; // out on open, in on close
    uint64_t sourceMask;
    uint64_t slotCount;
    uint64_t tasksPerSlot;
    uint64_t taskSize;
};

// Type 14. Flags carry the commands; several may be combined.
struct _VLK4RegisterSequenceControlMessage
{
    _VLK4MessageHeader header;
    uint64_t sequence;
    int64_t startTime;
    int64_t stopTime;
    uint64_t slot;
    uint64_t tasksAddress; // _VLK4RegSequenceTask array in the sending task
    uint64_t repeatCount;
    uint64_t currentSlot;
    uint64_t extra;
    uint64_t pipelineDepth;
};

// Type 15. Flags 0x40 status, 0x80 flush. Everything after the slot is out.
struct _VLK4RegisterSequenceStatusMessage
{
    _VLK4MessageHeader header;
    uint64_t sequence;
    uint64_t slot;
    uint64_t state; // 32-bit
    uint64_t runStartCount;
    uint64_t stopCount;
    uint64_t fillSlot;    // 32-bit
    uint64_t currentSlot; // 32-bit
    uint64_t clockCount;
    uint64_t deviceTime;
    uint64_t systemTime;
    uint64_t slotState; // 32-bit; the slot record named by slot follows
    uint64_t slotClockCount;
    uint64_t slotDeviceTime;
    uint64_t slotSystemTime;
    uint64_t slotRepeatCount; // 32-bit signed
    uint64_t slotTickCount;   // 32-bit signed
    uint64_t slotDone;        // 32-bit signed
};

// Type 16. The reply is a _VLK4InterruptHistory that starts at the flags word (+56) and overwrites it.
struct _VLK4InterruptHistoryMessage
{
    _VLK4MessageHeader header;
    uint64_t replyTail[193];
};

// What an interrupt I/O message hands back to the program.
struct _VLK4InterruptStatus
{
    uint64_t firedMask;
    uint64_t sourceTimes[64];
    uint64_t deviceTime;
    uint64_t systemTime;
};

// The interrupt history as the type-16 reply carries it from +56.
struct _VLK4InterruptHistory
{
    uint64_t sourceCounts[64];
    uint64_t sourceDeviceTimes[64];
    uint64_t sourceSystemTimes[64];
    uint64_t deviceTime;
    uint64_t systemTime;
};

// One register-cache record; a type-11 message points at an array of them, which the driver reads
// and rewrites in place. Flags: bit 0 read value valid, bit 1 write pending, bit 2 read-only, bit 3
// write-only, bit 4 read caching on, bit 5 write caching on.
struct _VLK4RegisterCacheData
{
    uint64_t flags;
    uint32_t registerNumber;
    uint32_t readValue;
    uint32_t writeValue;
    uint32_t writeMask;
};

// One register task of a register sequence; a type-14 message points at an array of them.
struct _VLK4RegSequenceTask
{
    uint32_t flags; // 1 write, 2 read into readBack, 4 one-shot, 8 toggle
    uint32_t stateMask;
    uint32_t phaseMask;
    int32_t stage; // -1 runs when the slot leaves the pipeline
    uint32_t registerNumber;
    uint32_t value;
    uint32_t mask;
    uint32_t readBack;
};

// The layout is the wire format: a change of any of these is a change of the format.
static_assert(sizeof(_VLK4MessageHeader) == 64);
static_assert(offsetof(_VLK4MessageHeader, type) == 0);
static_assert(offsetof(_VLK4MessageHeader, version) == 8);
static_assert(offsetof(_VLK4MessageHeader, status) == 16);
static_assert(offsetof(_VLK4MessageHeader, size) == 24);
static_assert(offsetof(_VLK4MessageHeader, owner1) == 32);
static_assert(offsetof(_VLK4MessageHeader, owner2) == 40);
static_assert(offsetof(_VLK4MessageHeader, reserved) == 48);
static_assert(offsetof(_VLK4MessageHeader, flags) == 56);

static_assert(sizeof(_VLK4DriverInfoMessage) == VLK4MessageSize(VLK4_MessageType_DriverInfo));
static_assert(offsetof(_VLK4DriverInfoMessage, deviceType) == 64);
static_assert(offsetof(_VLK4DriverInfoMessage, deviceVersion) == 72);
static_assert(offsetof(_VLK4DriverInfoMessage, driverVersion) == 80);
static_assert(offsetof(_VLK4DriverInfoMessage, buildDate) == 112);
static_assert(offsetof(_VLK4DriverInfoMessage, buildTime) == 176);
static_assert(offsetof(_VLK4DriverInfoMessage, driverInfo) == 240);

static_assert(sizeof(_VLK4StateMessage) == VLK4MessageSize(VLK4_MessageType_RootState));
static_assert(sizeof(_VLK4StateMessage) == VLK4MessageSize(VLK4_MessageType_HardwareState));
static_assert(sizeof(_VLK4StateMessage) == VLK4MessageSize(VLK4_MessageType_UserState));
static_assert(offsetof(_VLK4StateMessage, firstState) == 64);
static_assert(offsetof(_VLK4StateMessage, secondState) == 72);

static_assert(sizeof(_VLK4RegisterIOMessage) == VLK4MessageSize(VLK4_MessageType_RegisterIO));
static_assert(offsetof(_VLK4RegisterIOMessage, registerNumber) == 64);
static_assert(offsetof(_VLK4RegisterIOMessage, value) == 72);
static_assert(offsetof(_VLK4RegisterIOMessage, mask) == 80);
static_assert(offsetof(_VLK4RegisterIOMessage, shift) == 88);

static_assert(sizeof(_VLK4RegisterMapMessage) == VLK4MessageSize(VLK4_MessageType_RegisterMap));
static_assert(offsetof(_VLK4RegisterMapMessage, address) == 64);
static_assert(offsetof(_VLK4RegisterMapMessage, index) == 72);
static_assert(offsetof(_VLK4RegisterMapMessage, length) == 80);

static_assert(sizeof(_VLK4RegisterInfoMessage) == VLK4MessageSize(VLK4_MessageType_RegisterInfo));
static_assert(offsetof(_VLK4RegisterInfoMessage, zero) == 64);
static_assert(offsetof(_VLK4RegisterInfoMessage, mapIndex) == 72);
static_assert(offsetof(_VLK4RegisterInfoMessage, registerCount) == 80);
static_assert(offsetof(_VLK4RegisterInfoMessage, firstRegister) == 88);

static_assert(sizeof(_VLK4InterruptMessage) == VLK4MessageSize(VLK4_MessageType_Interrupt));
static_assert(offsetof(_VLK4InterruptMessage, sourceMask) == 64);
static_assert(offsetof(_VLK4InterruptMessage, result) == 72);
static_assert(offsetof(_VLK4InterruptMessage, sourceTimes) == 80);
static_assert(offsetof(_VLK4InterruptMessage, deviceTime) == 592);
static_assert(offsetof(_VLK4InterruptMessage, systemTime) == 600);

static_assert(sizeof(_VLK4DmaTransferMessage) == VLK4MessageSize(VLK4_MessageType_DmaTransfer));
static_assert(offsetof(_VLK4DmaTransferMessage, group) == 64);
static_assert(offsetof(_VLK4DmaTransferMessage, engine) == 72);
static_assert(offsetof(_VLK4DmaTransferMessage, hostAddress) == 80);
static_assert(offsetof(_VLK4DmaTransferMessage, cardAddress) == 88);
static_assert(offsetof(_VLK4DmaTransferMessage, byteCount) == 96);
static_assert(offsetof(_VLK4DmaTransferMessage, pitch1) == 104);
static_assert(offsetof(_VLK4DmaTransferMessage, pitch2) == 112);
static_assert(offsetof(_VLK4DmaTransferMessage, segmentSize) == 120);
static_assert(offsetof(_VLK4DmaTransferMessage, segmentCount) == 128);

static_assert(sizeof(_VLK4InterruptIOMessage) == VLK4MessageSize(VLK4_MessageType_InterruptIO));
static_assert(offsetof(_VLK4InterruptIOMessage, handle) == 64);
static_assert(offsetof(_VLK4InterruptIOMessage, sourceMask) == 72);
static_assert(offsetof(_VLK4InterruptIOMessage, firedMask) == 80);
static_assert(offsetof(_VLK4InterruptIOMessage, timeout) == 88);
static_assert(offsetof(_VLK4InterruptIOMessage, sourceTimes) == 96);
static_assert(offsetof(_VLK4InterruptIOMessage, deviceTime) == 608);
static_assert(offsetof(_VLK4InterruptIOMessage, systemTime) == 616);

static_assert(sizeof(_VLK4RegisterCacheMessage) == VLK4MessageSize(VLK4_MessageType_RegisterCache));
static_assert(offsetof(_VLK4RegisterCacheMessage, recordsAddress) == 64);
static_assert(offsetof(_VLK4RegisterCacheMessage, recordSize) == 72);
static_assert(offsetof(_VLK4RegisterCacheMessage, recordCount) == 80);

static_assert(sizeof(_VLK4DmaInfoMessage) == VLK4MessageSize(VLK4_MessageType_DmaInfo));
static_assert(offsetof(_VLK4DmaInfoMessage, group) == 64);
static_assert(offsetof(_VLK4DmaInfoMessage, engine) == 72);
static_assert(offsetof(_VLK4DmaInfoMessage, info1) == 80);
static_assert(offsetof(_VLK4DmaInfoMessage, info2) == 88);

static_assert(sizeof(_VLK4RegisterSequenceInitMessage) ==
              VLK4MessageSize(VLK4_MessageType_RegisterSequenceInit));
static_assert(offsetof(_VLK4RegisterSequenceInitMessage, sequence) == 64);
static_assert(offsetof(_VLK4RegisterSequenceInitMessage, sourceMask) == 72);
static_assert(offsetof(_VLK4RegisterSequenceInitMessage, slotCount) == 80);
static_assert(offsetof(_VLK4RegisterSequenceInitMessage, tasksPerSlot) == 88);
static_assert(offsetof(_VLK4RegisterSequenceInitMessage, taskSize) == 96);

static_assert(sizeof(_VLK4RegisterSequenceControlMessage) ==
              VLK4MessageSize(VLK4_MessageType_RegisterSequenceControl));
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, sequence) == 64);
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, startTime) == 72);
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, stopTime) == 80);
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, slot) == 88);
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, tasksAddress) == 96);
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, repeatCount) == 104);
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, currentSlot) == 112);
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, extra) == 120);
static_assert(offsetof(_VLK4RegisterSequenceControlMessage, pipelineDepth) == 128);

static_assert(sizeof(_VLK4RegisterSequenceStatusMessage) ==
              VLK4MessageSize(VLK4_MessageType_RegisterSequenceStatus));
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, sequence) == 64);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slot) == 72);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, state) == 80);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, runStartCount) == 88);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, stopCount) == 96);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, fillSlot) == 104);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, currentSlot) == 112);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, clockCount) == 120);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, deviceTime) == 128);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, systemTime) == 136);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slotState) == 144);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slotClockCount) == 152);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slotDeviceTime) == 160);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slotSystemTime) == 168);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slotRepeatCount) == 176);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slotTickCount) == 184);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slotDone) == 192);

static_assert(sizeof(_VLK4InterruptHistoryMessage) == VLK4MessageSize(VLK4_MessageType_InterruptHistory));
static_assert(offsetof(_VLK4InterruptHistoryMessage, replyTail) == 64);

static_assert(sizeof(_VLK4InterruptStatus) == 536);
static_assert(offsetof(_VLK4InterruptStatus, sourceTimes) == 8);
static_assert(offsetof(_VLK4InterruptStatus, deviceTime) == 520);
static_assert(offsetof(_VLK4InterruptStatus, systemTime) == 528);

static_assert(sizeof(_VLK4InterruptHistory) == 1552);
static_assert(sizeof(_VLK4InterruptHistory) ==
              VLK4MessageSize(VLK4_MessageType_InterruptHistory) - offsetof(_VLK4MessageHeader, flags));
static_assert(offsetof(_VLK4InterruptHistory, sourceDeviceTimes) == 512);
static_assert(offsetof(_VLK4InterruptHistory, sourceSystemTimes) == 1024);
static_assert(offsetof(_VLK4InterruptHistory, deviceTime) == 1536);
static_assert(offsetof(_VLK4InterruptHistory, systemTime) == 1544);

static_assert(sizeof(_VLK4RegisterCacheData) == 24);
static_assert(offsetof(_VLK4RegisterCacheData, registerNumber) == 8);
static_assert(offsetof(_VLK4RegisterCacheData, readValue) == 12);
static_assert(offsetof(_VLK4RegisterCacheData, writeValue) == 16);
static_assert(offsetof(_VLK4RegisterCacheData, writeMask) == 20);

static_assert(sizeof(_VLK4RegSequenceTask) == 32);
static_assert(offsetof(_VLK4RegSequenceTask, stateMask) == 4);
static_assert(offsetof(_VLK4RegSequenceTask, phaseMask) == 8);
static_assert(offsetof(_VLK4RegSequenceTask, stage) == 12);
static_assert(offsetof(_VLK4RegSequenceTask, registerNumber) == 16);
static_assert(offsetof(_VLK4RegSequenceTask, value) == 20);
static_assert(offsetof(_VLK4RegSequenceTask, mask) == 24);
static_assert(offsetof(_VLK4RegSequenceTask, readBack) == 28);
