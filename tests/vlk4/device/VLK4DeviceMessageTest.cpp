/*
 * Checks the messages sent to the driver: their sizes, the offsets of their fields and the words
 * that each builder call puts in them. Type numbers are tied to sizes and structs first. A table
 * of builder calls then names the words each call must produce, and the last test runs every entry
 * through a fresh message on a capturing transport. The one buffer sent is compared with an
 * expected image that is zero outside the header and the listed words, so a moved field or a stray
 * value fails just as a missing one does.
 */
#include "vlk4/device/VLK4DeviceMessage.h"
#include "tests/vlk4/device/VLK4CapturingIO.h"
#include "vlk4/device/VLK4LocalMessage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The fields that every type's record places, checked where the record is used rather than where it
// is declared.
static_assert(offsetof(_VLK4RegisterIOMessage, header.flags) == 56);
// The byte-for-byte test expects the sender's own address at this offset in the types that carry
// it.
static_assert(offsetof(_VLK4InterruptIOMessage, header.owner1) == 32);
// From here the offset of a field plus its width gives the full size of its message. For type 10,
// systemTime must start at 616, so that its 8 bytes end at 624.
static_assert(offsetof(_VLK4InterruptIOMessage, systemTime) + 8 == 624);
static_assert(offsetof(_VLK4InterruptMessage, systemTime) + 8 == 608);
static_assert(offsetof(_VLK4RegisterSequenceStatusMessage, slotDone) + 8 == 200);
static_assert(offsetof(_VLK4DmaTransferMessage, segmentCount) + 8 == 136);
static_assert(offsetof(_VLK4RegisterCacheMessage, recordCount) + 8 == 88);
static_assert(offsetof(_VLK4RegisterSequenceInitMessage, taskSize) + 8 == 104);
static_assert(offsetof(_VLK4DriverInfoMessage, driverInfo) + 16 == 256);

TEST(VLK4DeviceMessageTest, EveryTypeHasItsOneSize)
{
    // Pairs of message type and size in bytes. Types 2 and 4 have no struct check further down, so
    // these entries are what holds their 80 bytes.
    const std::vector<std::pair<uint64_t, uint64_t>> sizes = {
        {1, 256}, {2, 80},   {3, 80},  {4, 80},  {5, 96},   {6, 96},   {7, 96},   {8, 608},
        {9, 136}, {10, 624}, {11, 88}, {12, 96}, {13, 104}, {14, 136}, {15, 200}, {16, 1608},
    };
    for (const auto& [type, size] : sizes)
    {
        EXPECT_EQ(size, VLK4MessageSize(type)) << "type " << type;
    }
    // A type outside 1 to 16 has size 0. The last value has 1 in its low half, so a lookup that
    // cut the type to 32 bits would wrongly answer 256.
    EXPECT_EQ(0u, VLK4MessageSize(0));
    EXPECT_EQ(0u, VLK4MessageSize(17));
    EXPECT_EQ(0u, VLK4MessageSize(0xFFFFFFFF00000001ull));

    // The structs must agree with the sizes the function gives, or a message's announced length
    // would no longer match its layout.
    EXPECT_EQ(VLK4MessageSize(1), sizeof(_VLK4DriverInfoMessage));
    EXPECT_EQ(VLK4MessageSize(3), sizeof(_VLK4StateMessage));
    EXPECT_EQ(VLK4MessageSize(5), sizeof(_VLK4RegisterIOMessage));
    EXPECT_EQ(VLK4MessageSize(6), sizeof(_VLK4RegisterMapMessage));
    EXPECT_EQ(VLK4MessageSize(7), sizeof(_VLK4RegisterInfoMessage));
    EXPECT_EQ(VLK4MessageSize(8), sizeof(_VLK4InterruptMessage));
    EXPECT_EQ(VLK4MessageSize(9), sizeof(_VLK4DmaTransferMessage));
    EXPECT_EQ(VLK4MessageSize(10), sizeof(_VLK4InterruptIOMessage));
    EXPECT_EQ(VLK4MessageSize(11), sizeof(_VLK4RegisterCacheMessage));
    EXPECT_EQ(VLK4MessageSize(12), sizeof(_VLK4DmaInfoMessage));
    EXPECT_EQ(VLK4MessageSize(13), sizeof(_VLK4RegisterSequenceInitMessage));
    EXPECT_EQ(VLK4MessageSize(14), sizeof(_VLK4RegisterSequenceControlMessage));
    EXPECT_EQ(VLK4MessageSize(15), sizeof(_VLK4RegisterSequenceStatusMessage));
    EXPECT_EQ(VLK4MessageSize(16), sizeof(_VLK4InterruptHistoryMessage));
}

// One message a builder makes, and the words it must contain beyond the common header.
struct BuiltMessage
{
    // Labels the failures of this entry through the scoped trace.
    std::string name;
    // Gets an initialised message and must cause exactly one send.
    std::function<void(VLK4LocalMessage&)> build;
    // Gives the expected first word and, through its size, the length of the whole buffer.
    uint64_t type;
    // True when the message must hold the address of the sending object at offset 32. That address
    // is not known until the test makes the object, so it cannot stand in the word list.
    bool carriesOwnIdentity;
    // Byte offset and 64-bit value. Offsets are multiples of 8, and a word left out here is
    // expected to be zero.
    std::vector<std::pair<size_t, uint64_t>> words;
};

// These live at namespace scope so that the table and the builder calls, which run at different
// times, see the same addresses.
_VLK4RegisterCacheData gRecords[3];
_VLK4RegSequenceTask gTasks[4];
unsigned char gHostBuffer[64];

// Gives a pointer in the form a message carries it, as a 64-bit word.
uint64_t Address(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}

std::vector<BuiltMessage> BuiltMessages()
{
    return {
        {"register write",
         [](VLK4LocalMessage& m) { m.RegisterIOWrite(0x1234, 0xCAFEBABE, 0xFF00, 8, 0); },
         5,
         false,
         {{56, 1}, {64, 0x1234}, {72, 0xCAFEBABE}, {80, 0xFF00}, {88, 8}}},
        // Flags 2 become 3, which the driver treats as a read: callers pass 0.
        {"register write with caller flags",
         [](VLK4LocalMessage& m) { m.RegisterIOWrite(7, 1, 0, 0, 2); },
         5,
         false,
         {{56, 3}, {64, 7}, {72, 1}}},
        {"register read",
         [](VLK4LocalMessage& m)
         {
             // The 0x5555 must not show up in the message, because the value is only an output.
             // Flags 3 go out as 2, so bit 0, which marks a write, is gone.
             unsigned int value = 0x5555;
             m.RegisterIORead(0x20, &value, 0, 0xFFFFFFFF, 3);
         },
         5,
         false,
         {{56, 2}, {64, 0x20}, {88, 0xFFFFFFFF}}},
        {"register information",
         [](VLK4LocalMessage& m) { m.RegisterInfo(5, nullptr, nullptr, nullptr); },
         7,
         false,
         {{72, 5}}},
        {"register cache commit and update",
         [](VLK4LocalMessage& m) { m.RegisterCache(gRecords, 3, true, true); },
         11,
         false,
         {{56, 3}, {64, Address(gRecords)}, {72, 24}, {80, 3}}},
        {"register cache update",
         [](VLK4LocalMessage& m) { m.RegisterCache(gRecords, 2, false, true); },
         11,
         false,
         {{56, 1}, {64, Address(gRecords)}, {72, 24}, {80, 2}}},
        {"register cache commit",
         [](VLK4LocalMessage& m) { m.RegisterCache(gRecords, 1, true, false); },
         11,
         false,
         {{56, 2}, {64, Address(gRecords)}, {72, 24}, {80, 1}}},
        {"interrupt wait",
         [](VLK4LocalMessage& m)
         {
             // The handle is read through the pointer and its value 7 is sent, not its address.
             // Bit 63 of the mask shows that all 64 bits get through.
             unsigned int handle = 7;
             _VLK4InterruptStatus status;
             m.InterruptIO(&handle, 0x8000000000000001ull, 100000, &status, 0x44);
         },
         10,
         true,
         {{56, 0x44}, {64, 7}, {72, 0x8000000000000001ull}, {88, 100000}}},
        // An open without a handle pointer sends handle 0.
        {"interrupt open without handle",
         [](VLK4LocalMessage& m) { m.InterruptIO(nullptr, 0, 0, nullptr, 1); },
         10,
         true,
         {{56, 1}}},
        {"interrupt history",
         [](VLK4LocalMessage& m)
         {
             // No words are listed, so everything past the header and the sender's address must be
             // zero through all 1608 bytes.
             _VLK4InterruptHistory history;
             m.InterruptHistory(&history);
         },
         16,
         true,
         {}},
        {"DMA to the card",
         [](VLK4LocalMessage& m)
         { m.DmaTransfer(2, 3, gHostBuffer, 0x10000000, 4096, 0, 0, 4096, 1, false, true); },
         9,
         false,
         {{56, 1},
          {64, 2},
          {72, 3},
          {80, Address(gHostBuffer)},
          {88, 0x10000000},
          {96, 4096},
          {120, 4096},
          {128, 1}}},
        {"DMA from the card with the extra flag",
         [](VLK4LocalMessage& m)
         {
             // True and false at the end give flags 6, where false and true gave 1 above. Two of
             // the values need more than 32 bits, so any narrowing on the way would show.
             m.DmaTransfer(0, 1, gHostBuffer, 0xFFFFFFFF00000000ull, 0x100000000ull, 1920, 3840, 7680, 1080,
                           true, false);
         },
         9,
         false,
         {{56, 6},
          {72, 1},
          {80, Address(gHostBuffer)},
          {88, 0xFFFFFFFF00000000ull},
          {96, 0x100000000ull},
          {104, 1920},
          {112, 3840},
          {120, 7680},
          {128, 1080}}},
        {"DMA information",
         [](VLK4LocalMessage& m) { m.DmaInfo(1, 2, nullptr, nullptr, nullptr, nullptr); },
         12,
         false,
         {{64, 1}, {72, 2}}},
        {"hardware state query",
         [](VLK4LocalMessage& m)
         {
             _VLK4HardwareState first = static_cast<_VLK4HardwareState>(0);
             _VLK4HardwareState second = static_cast<_VLK4HardwareState>(0);
             m.HardwareState(first, second, 4);
         },
         3,
         true,
         {{56, 4}}},
        {"hardware state change",
         [](VLK4LocalMessage& m)
         {
             // The first state lands at 64 and the second at 72, so Stopped travels as 3 and
             // Running as 2. Swapped arguments would fail.
             _VLK4HardwareState first = VLK4_HardwareState_Stopped;
             _VLK4HardwareState second = VLK4_HardwareState_Running;
             m.HardwareState(first, second, 1);
         },
         3,
         true,
         {{56, 1}, {64, 3}, {72, 2}}},
        // An open does not send the caller's index; a close does.
        {"register sequence open",
         [](VLK4LocalMessage& m)
         {
             // With a nonzero index a mistake is visible: word 64 would hold 5 instead of zero.
             unsigned int index = 5;
             m.RegisterSequenceInit(&index, 0x40, 8, 16, 32, 1);
         },
         13,
         true,
         {{56, 1}, {72, 0x40}, {80, 8}, {88, 16}, {96, 32}}},
        {"register sequence close",
         [](VLK4LocalMessage& m)
         {
             unsigned int index = 5;
             m.RegisterSequenceInit(&index, 0, 0, 0, 0, 2);
         },
         13,
         true,
         {{56, 2}, {64, 5}}},
        {"register sequence control",
         [](VLK4LocalMessage& m)
         {
             // The two negative arguments widen differently: -5 is sign-extended to 64 bits at
             // offset 72, while -1 keeps only its low 32 bits at offset 104 and arrives as
             // 0xFFFFFFFF.
             unsigned int index = 3;
             m.RegisterSequenceControl(&index, -5, 1000, 2, gTasks, -1, 4, 6, 3, 0x801000);
         },
         14,
         true,
         {{56, 0x801000},
          {64, 3},
          {72, static_cast<uint64_t>(-5ll)},
          {80, 1000},
          {88, 2},
          {96, Address(gTasks)},
          {104, 0xFFFFFFFF},
          {112, 4},
          {120, 6},
          {128, 3}}},
        {"register sequence control without index",
         [](VLK4LocalMessage& m)
         { m.RegisterSequenceControl(nullptr, 0, 0, 0, nullptr, 0, 0, 0, 16, 0x10000000); },
         14,
         true,
         {{56, 0x10000000}, {128, 16}}},
        {"register sequence status",
         [](VLK4LocalMessage& m)
         {
             // The index is the only pointer that is set. Null outputs must neither stop the send
             // nor leave anything in the message.
             unsigned int index = 9;
             m.RegisterSequenceStatus(&index, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, 0x40);
         },
         15,
         true,
         {{56, 0x40}, {64, 9}, {72, 1}}},
    };
}

TEST(VLK4DeviceMessageTest, BuildersLayEveryMessageOutByteForByte)
{
    for (const BuiltMessage& built : BuiltMessages())
    {
        SCOPED_TRACE(built.name);
        VLK4CapturingIO transport;
        VLK4LocalMessage message;
        ASSERT_EQ(2, message.Initialize(&transport));
        built.build(message);
        // Asserted before sent[0] is read below, which needs at least one captured buffer.
        ASSERT_EQ(1u, transport.sent.size());

        // The whole message: zero, except the header and the words of its type.
        std::vector<unsigned char> expected(VLK4MessageSize(built.type), 0);
        // The common header: the type at 0, the constant 1 at 8, all ones at 16 and the message's
        // own size at 24.
        VLK4CapturingIO::Put(expected.data(), 0, built.type);
        VLK4CapturingIO::Put(expected.data(), 8, 1);
        VLK4CapturingIO::Put(expected.data(), 16, 0xFFFFFFFFFFFFFFFFull);
        VLK4CapturingIO::Put(expected.data(), 24, VLK4MessageSize(built.type));
        if (built.carriesOwnIdentity)
        {
            VLK4CapturingIO::Put(expected.data(), 32, Address(&message));
        }
        for (const auto& [offset, value] : built.words)
        {
            VLK4CapturingIO::Put(expected.data(), offset, value);
        }

        const std::vector<unsigned char>& sent = transport.sent[0];
        ASSERT_EQ(expected.size(), sent.size());
        // All the sizes are multiples of 8, so stepping by words reaches the last byte of every
        // message.
        for (size_t offset = 0; offset < expected.size(); offset += 8)
        {
            EXPECT_EQ(VLK4CapturingIO::Get(expected, offset), VLK4CapturingIO::Get(sent, offset))
                << "word at +" << offset;
        }
    }
}

} // namespace
