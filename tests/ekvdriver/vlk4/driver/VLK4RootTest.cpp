/*
 * Checks the root object: how it passes messages along chains of handlers, changes its root and
 * hardware states, and answers for driver data, interrupt counts and time. Chain tests connect
 * probes that forward to the handler before them, then log and record a status, so that order and
 * precedence become visible in the header. A message starts with status -1 and keeps it when
 * nobody handles it. The fixture opens a root in state 0, where messages do not yet reach probes,
 * and tests move it to state 1 when they need the chains served.
 */
#include "ekvdriver/vlk4/driver/VLK4Root.h"

#include "ekvdriver/vlk4/driver/VLK4Dispatch.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t kDerived = 0xFFFFFFFFu;
// Type 0 names no message, so no module of the driver ever acts on it: on its chain the probes alone
// decide. (The DMA module acts on the DMA types even when the device has no engines.)
constexpr uint32_t kProbeType = 0;

// What a test handler saw and what it answers with.
struct Probe
{
    Probe() = default;
    Probe(std::vector<std::string>* log, std::string name, EKVStatus record, EKVStatus result = 2)
        : log(log), name(std::move(name)), record(record), result(result)
    {
    }

    std::vector<std::string>* log = nullptr;
    std::string name;
    EKVStatus record = 2; // the status it records
    EKVStatus result = 2; // what it returns to the chain
    // The handler that was connected before this one; Connect fills it in. The probe must pass
    // messages on to it, or modules connected earlier would not see them.
    _VLK4DispatchHandler previous{};
    std::vector<_VLK4StateMessage> states;
};

// A module handler as every module writes one: forward first, then act and record.
EKVStatus ProbeHandler(_VLK4MessageHeader* message, void* context)
{
    auto* probe = static_cast<Probe*>(context);
    // The newest handler is called first but forwards before it acts, so the oldest acts first.
    // Connecting first, second and third therefore gives the log order first, second, third.
    const EKVStatus forwarded = VLK4DispatchNextMessage(message, &probe->previous);
    if (forwarded != 2)
    {
        // A result other than 2 stops the chain: this probe neither logs nor records anything and
        // hands the result back.
        return forwarded;
    }
    if (probe->log != nullptr)
    {
        probe->log->push_back(probe->name);
    }
    if (message->type == VLK4_MessageType_RootState || message->type == VLK4_MessageType_HardwareState)
    {
        // Stored as a copy, since the message belongs to the sender and its flags differ between
        // the two phases of a state change.
        probe->states.push_back(*reinterpret_cast<_VLK4StateMessage*>(message));
    }
    // A recorded success gives way to a later failure, but a recorded failure stays. Records of
    // -7, -10 and 2 in that order leave -7 in the header.
    VLK4DispatchSetStatus(message, probe->record);
    return probe->result;
}

class VLK4RootTest : public ::testing::Test
{
protected:
    // The root is left in state 0, so a test decides itself when chains begin to be served and can
    // connect probes before the first state change.
    void SetUp() override
    {
        mRoot = VLK4RootOpen();
        ASSERT_NE(mRoot, nullptr);
        ASSERT_EQ(VLK4RootGetDispatch(mRoot, &mDispatch), 2);
        VLK4RootSetDeviceInfo(mRoot, VLK4_DeviceType_Pemto, 1);
        VLK4RootSetDriverVersion(mRoot, 1, 0, 0, 1);
        VLK4RootSetDriverDate(mRoot, "Sep 10 2014", "15:35:21");
    }

    void TearDown() override
    {
        uint32_t state = 0;
        VLK4RootGetRootState(mRoot, &state);
        // Only a running root has to be moved to state 2. One that never started or has already
        // stopped goes straight to closing.
        if (state == 1)
        {
            VLK4RootSetRootState(mRoot, 2);
        }
        VLK4RootClose(mRoot);
    }

    // Probes live as long as the fixture: the root's teardown still runs through their handlers.
    Probe& NewProbe(std::vector<std::string>* log = nullptr, std::string name = "", EKVStatus record = 2,
                    EKVStatus result = 2)
    {
        return mProbes.emplace_back(log, std::move(name), record, result);
    }

    // The probe is both the handler's context and the place for the link to the previous handler.
    // It fits on one chain only, because a second connection would overwrite that link.
    void Connect(uint32_t type, Probe& probe)
    {
        const _VLK4DispatchHandler handler = {ProbeHandler, &probe};
        ASSERT_EQ(VLK4DispatchConnect(mDispatch, type, &handler, &probe.previous), 2);
    }

    // Returns the status left in the header; success of the call itself only means that the root
    // accepted the message.
    template <class Message> int64_t Send(Message& message)
    {
        EXPECT_EQ(VLK4RootSendMessage(mRoot, &message.header), 2);
        return message.header.status;
    }

    VLK4TestDriver mDriver;
    VLK4Root* mRoot = nullptr;
    VLK4Dispatch* mDispatch = nullptr;
    // A deque keeps its elements in place when it grows at the end. Connected handlers hold the
    // address of their probe, which a growing vector would leave dangling.
    std::deque<Probe> mProbes;
};

TEST_F(VLK4RootTest, DriverInformationIsAnsweredInEveryRootState)
{
    for (uint32_t state : {0u, 1u, 2u})
    {
        if (state > 0)
        {
            ASSERT_EQ(VLK4RootSetRootState(mRoot, state), 2);
        }
        auto info = VLK4TestMessage<_VLK4DriverInfoMessage>(VLK4_MessageType_DriverInfo);
        // Sent with bit 0 set to show that the answer clears it.
        info.header.flags = 1;
        ASSERT_EQ(Send(info), 2) << "root state " << state;
        EXPECT_EQ(info.header.flags & 1, 0u) << "not a debug build";
        EXPECT_EQ(info.deviceType, VLK4_DeviceType_Pemto);
        EXPECT_EQ(info.deviceVersion, 1u);
        EXPECT_EQ(info.driverVersion[0], 1u);
        EXPECT_EQ(info.driverVersion[1], 0u);
        EXPECT_EQ(info.driverVersion[2], 0u);
        EXPECT_EQ(info.driverVersion[3], 1u);
        EXPECT_STREQ(info.buildDate, "Sep 10 2014");
        EXPECT_STREQ(info.buildTime, "15:35:21");
        EXPECT_EQ(info.driverInfo[0], 0u);
        EXPECT_EQ(info.driverInfo[1], 5u);
    }
}

TEST_F(VLK4RootTest, DriverDateOfSixtyFourCharactersFillsItsFieldUnterminated)
{
    // 64 characters fill the text field exactly and leave no room for a terminator, and the 80 of
    // the other text are cut to 64. The message fields must therefore be read with a length and
    // not as C strings.
    const std::string date(64, 'D');
    const std::string longer(80, 'T');
    ASSERT_EQ(VLK4RootSetDriverDate(mRoot, date.c_str(), longer.c_str()), 2);
    auto info = VLK4TestMessage<_VLK4DriverInfoMessage>(VLK4_MessageType_DriverInfo);
    // A nonzero pattern makes the later 0 proof that the field was written.
    std::memset(info.driverInfo, 0x5A, sizeof(info.driverInfo));
    ASSERT_EQ(Send(info), 2);
    EXPECT_EQ(std::string(info.buildDate, 64), date);
    EXPECT_EQ(std::string(info.buildTime, 64), longer.substr(0, 64));
    EXPECT_EQ(info.driverInfo[0], 0u) << "the field after the texts is written, not overrun";

    const char* storedDate = nullptr;
    const char* storedTime = nullptr;
    ASSERT_EQ(VLK4RootGetDriverDate(mRoot, &storedDate, &storedTime), 2);
    // The copies held by the root are terminated, unlike the message fields, so they can be read
    // as plain strings.
    EXPECT_EQ(std::string(storedDate), date);
    EXPECT_EQ(std::string(storedTime), longer.substr(0, 64));
}

TEST_F(VLK4RootTest, DriverInformationOfTheWrongSizeComesBackUnchanged)
{
    auto info = VLK4TestMessage<_VLK4DriverInfoMessage>(VLK4_MessageType_DriverInfo);
    info.header.size = 248;
    const auto sent = info;
    EXPECT_EQ(Send(info), -1);
    EXPECT_EQ(std::memcmp(&info, &sent, sizeof(info)), 0);
}

TEST_F(VLK4RootTest, StateQueriesAnswerTheCurrentStateInBothWords)
{
    // The two states get different numbers, so an answer taken from the wrong one would show.
    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 4), 2);

    auto hardware = VLK4TestStateQuery(VLK4_MessageType_HardwareState);
    ASSERT_EQ(Send(hardware), 2);
    EXPECT_EQ(hardware.firstState, 4u);
    EXPECT_EQ(hardware.secondState, 4u);

    auto root = VLK4TestStateQuery(VLK4_MessageType_RootState);
    ASSERT_EQ(Send(root), 2);
    EXPECT_EQ(root.firstState, 1u);
    EXPECT_EQ(root.secondState, 1u);
}

TEST_F(VLK4RootTest, StateQueriesWorkBeforeTheModulesExist)
{
    auto hardware = VLK4TestStateQuery(VLK4_MessageType_HardwareState);
    hardware.firstState = 9;
    ASSERT_EQ(Send(hardware), 2);
    EXPECT_EQ(hardware.firstState, 0u);
}

TEST_F(VLK4RootTest, StateMessagesOfTheWrongSizeComeBackUnchanged)
{
    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    for (uint32_t type : {VLK4_MessageType_HardwareState, VLK4_MessageType_RootState})
    {
        // A state message is 80 bytes, and these sizes lie on both sides of it. Shorter and longer
        // ones are treated alike: the status stays -1 and no field is filled in.
        for (uint64_t size : {64ull, 72ull, 88ull, 96ull})
        {
            auto query = VLK4TestStateQuery(type);
            query.header.size = size;
            const auto sent = query;
            EXPECT_EQ(Send(query), -1) << type << " " << size;
            EXPECT_EQ(std::memcmp(&query, &sent, sizeof(query)), 0);
        }
    }
}

TEST_F(VLK4RootTest, QueriesNeedTheQueryBit)
{
    Probe& probe = NewProbe();
    probe.record = -11;
    auto hardware = VLK4TestMessage<_VLK4StateMessage>(VLK4_MessageType_HardwareState);
    hardware.header.flags = 2;
    EXPECT_EQ(Send(hardware), -1) << "not served before root state 1";

    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    Connect(VLK4_MessageType_HardwareState, probe);
    auto change = VLK4TestMessage<_VLK4StateMessage>(VLK4_MessageType_HardwareState);
    change.header.flags = 2;
    EXPECT_EQ(Send(change), -11) << "without the query bit the modules handle it";
    EXPECT_EQ(change.firstState, 0u);
}

TEST_F(VLK4RootTest, UnknownTypesAndWrongSizesStayUnhandled)
{
    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 2), 2);
    struct Case
    {
        uint64_t type;
        uint64_t size;
    };
    // Types that some module handles appear only with a wrong size.
    const Case cases[] = {{0, 96},   {17, 96},  {1000, 96}, {0x100000005ull, 96},
                          {5, 88},   {5, 104},  {7, 80},    {11, 96},
                          {9, 128},  {10, 616}, {12, 88},   {13, 96},
                          {14, 128}, {15, 192}, {16, 1600}, {4, 88},
                          {6, 88},   {8, 600}};
    for (const Case& c : cases)
    {
        // 2048 zeroed bytes, more than the largest size named above, 1600, so a handler that went
        // by the size would stay inside the buffer.
        std::array<uint64_t, 256> message{};
        auto* header = reinterpret_cast<_VLK4MessageHeader*>(message.data());
        header->type = c.type;
        header->version = 1;
        // -1 marks a message that nobody has handled, and the check relies on it still standing
        // afterwards.
        header->status = -1;
        header->size = c.size;
        EXPECT_EQ(VLK4RootSendMessage(mRoot, header), 2);
        EXPECT_EQ(header->status, -1) << "type " << c.type << " size " << c.size;
    }
}

TEST_F(VLK4RootTest, MessagesAreServedOnlyInRootStateOne)
{
    Probe& probe = NewProbe();
    // The probe is connected from the start, so the -1 before and after state 1 means that the
    // root held the message back, not that the chain was empty.
    Connect(kProbeType, probe);
    auto before = VLK4TestMessage<_VLK4DmaInfoMessage>(kProbeType);
    EXPECT_EQ(Send(before), -1);

    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    auto during = VLK4TestMessage<_VLK4DmaInfoMessage>(kProbeType);
    EXPECT_EQ(Send(during), 2);

    ASSERT_EQ(VLK4RootSetRootState(mRoot, 2), 2);
    auto after = VLK4TestMessage<_VLK4DmaInfoMessage>(kProbeType);
    EXPECT_EQ(Send(after), -1);
}

TEST_F(VLK4RootTest, TheFirstModuleToFailDecidesTheStatus)
{
    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    std::vector<std::string> log;
    Probe& first = NewProbe(&log, "first", -7);
    Probe& second = NewProbe(&log, "second", -10);
    Probe& third = NewProbe(&log, "third", 2);
    Connect(kProbeType, first);
    Connect(kProbeType, second);
    Connect(kProbeType, third);

    // A recorded failure does not stop the chain: all three probes act, and only the status is
    // settled by the first.
    auto message = VLK4TestMessage<_VLK4DmaInfoMessage>(kProbeType);
    EXPECT_EQ(Send(message), -7);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}))
        << "modules act in connection order";
}

TEST_F(VLK4RootTest, AModuleThatStopsTheChainKeepsTheOthersFromActing)
{
    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    std::vector<std::string> log;
    // This probe records success but returns -2 to the chain. The second one sees that result and
    // stands aside, so its -10 is never recorded and the sender still reads 2.
    Probe& first = NewProbe(&log, "first", 2, -2);
    Probe& second = NewProbe(&log, "second", -10);
    Connect(kProbeType, first);
    Connect(kProbeType, second);

    auto message = VLK4TestMessage<_VLK4DmaInfoMessage>(kProbeType);
    EXPECT_EQ(Send(message), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(VLK4RootTest, ALaterModulesFailureFollowsTheRegisterModulesOwn)
{
    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 2), 2);
    Probe& probe = NewProbe();
    probe.record = -13;
    Connect(VLK4_MessageType_RegisterIO, probe);

    // No map covers 0x4000 yet, so the register module records -2 and the probe's later -13 cannot
    // replace it.
    auto outside = VLK4TestRegisterIO(0, 0x4000, 0, 0, kDerived);
    EXPECT_EQ(Send(outside), -2) << "the register module acted first and failed";

    std::array<uint32_t, 4> memory{};
    VLK4Register* object = nullptr;
    ASSERT_EQ(VLK4RootGetRegister(mRoot, &object), 2);
    ASSERT_EQ(
        VLK4RegisterAddMap(object, nullptr, memory.data(), memory.size(), 0x4000, VLK4_RegisterMap_Memory),
        2);
    auto inside = VLK4TestRegisterIO(0, 0x4000, 0, 0, kDerived);
    EXPECT_EQ(Send(inside), -13) << "after a success the next failure counts";
}

TEST_F(VLK4RootTest, DeviceGoneFromAnyModuleTurnsHardwareAccessOff)
{
    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 2), 2);
    std::array<uint32_t, 8> window{};
    VLK4Register* object = nullptr;
    ASSERT_EQ(VLK4RootGetRegister(mRoot, &object), 2);
    ASSERT_EQ(VLK4RegisterAddMap(object, nullptr, window.data(), window.size(), 0, VLK4_RegisterMap_Device),
              2);

    Probe& gone = NewProbe();
    // -20 is the status for a device that is gone. It arrives here on a chain that has nothing to
    // do with registers, so access must be turned off for any message that ends with it.
    gone.record = -20;
    Connect(kProbeType, gone);
    auto message = VLK4TestMessage<_VLK4DmaInfoMessage>(kProbeType);
    EXPECT_EQ(Send(message), -20);

    auto read = VLK4TestRegisterIO(0, 1, 0, 0, kDerived);
    EXPECT_EQ(Send(read), -2);
    // Leaving state 2 and entering it again turns device access back on; setting 2 while it is
    // current would do nothing.
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 3), 2);
    ASSERT_EQ(VLK4RootSetHardwareState(mRoot, 2), 2);
    auto again = VLK4TestRegisterIO(0, 1, 0, 0, kDerived);
    EXPECT_EQ(Send(again), 2);
}

TEST_F(VLK4RootTest, AStateChangeIsAnnouncedBeforeAndAfter)
{
    Probe& probe = NewProbe();
    Connect(VLK4_MessageType_RootState, probe);
    int context = 0;
    ASSERT_EQ(VLK4RootSetDriverContext(mRoot, &context), 2);
    ASSERT_EQ(VLK4RootSetRootState(mRoot, 1), 2);

    ASSERT_EQ(probe.states.size(), 2u);
    for (size_t i = 0; i < 2; i++)
    {
        const _VLK4StateMessage& seen = probe.states[i];
        // Flags 1 announce the coming change and flags 2 the completed one. Both carry the old
        // state 0 first and the new state 1 second, so a module sees the same pair in either
        // phase.
        EXPECT_EQ(seen.header.flags, i == 0 ? 1u : 2u);
        EXPECT_EQ(seen.header.size, 80u);
        EXPECT_EQ(seen.header.version, 1u);
        EXPECT_EQ(seen.header.owner2, reinterpret_cast<uint64_t>(&context));
        EXPECT_EQ(seen.firstState, 0u);
        EXPECT_EQ(seen.secondState, 1u);
    }
}

TEST_F(VLK4RootTest, SettingTheCurrentStateSendsNothing)
{
    Probe& root = NewProbe();
    Probe& hardware = NewProbe();
    Connect(VLK4_MessageType_RootState, root);
    Connect(VLK4_MessageType_HardwareState, hardware);
    // 0 is the state after opening, so neither call is a change.
    EXPECT_EQ(VLK4RootSetRootState(mRoot, 0), 2);
    EXPECT_EQ(VLK4RootSetHardwareState(mRoot, 0), 2);
    EXPECT_TRUE(root.states.empty());
    EXPECT_TRUE(hardware.states.empty());
}

TEST_F(VLK4RootTest, AChainFailureBeforeTheChangeKeepsTheOldState)
{
    Probe& refuse = NewProbe();
    // Returning a failure to the chain in the first phase vetoes the change, while recording one
    // in the header does not. The state stays 0 and the second announcement is not sent.
    refuse.result = -2;
    Connect(VLK4_MessageType_HardwareState, refuse);
    EXPECT_EQ(VLK4RootSetHardwareState(mRoot, 2), -2);
    uint32_t state = 9;
    ASSERT_EQ(VLK4RootGetHardwareState(mRoot, &state), 2);
    EXPECT_EQ(state, 0u);
    ASSERT_EQ(refuse.states.size(), 1u) << "no after phase";

    Probe& recordsFailure = NewProbe();
    recordsFailure.record = -2;
    Connect(VLK4_MessageType_RootState, recordsFailure);
    EXPECT_EQ(VLK4RootSetRootState(mRoot, 1), 2) << "a recorded status does not stop a change";
    ASSERT_EQ(VLK4RootGetRootState(mRoot, &state), 2);
    EXPECT_EQ(state, 1u);
}

TEST_F(VLK4RootTest, HardwareAccessFollowsTheHardwareState)
{
    VLK4Register* object = nullptr;
    ASSERT_EQ(VLK4RootGetRegister(mRoot, &object), 2);
    bool enabled = true;
    // State 2 comes up twice so that 3 and 4 are each entered with access switched on.
    for (uint32_t state : {2u, 3u, 2u, 4u})
    {
        ASSERT_EQ(VLK4RootSetHardwareState(mRoot, state), 2);
        ASSERT_EQ(VLK4RegisterGetHardwareEnable(object, &enabled), 2);
        EXPECT_EQ(enabled, state == 2) << state;
    }
}

TEST_F(VLK4RootTest, RegisterWindowsAreAnnouncedWithARegisterMapMessage)
{
    struct Capture
    {
        _VLK4DispatchHandler previous;
        _VLK4RegisterMapMessage seen;
    } capture{};
    const _VLK4DispatchHandler handler = {[](_VLK4MessageHeader* message, void* context) -> EKVStatus
                                          {
                                              auto* c = static_cast<Capture*>(context);
                                              // Copied before forwarding, so the message is seen
                                              // as it was sent, with its status still -1.
                                              c->seen = *reinterpret_cast<_VLK4RegisterMapMessage*>(message);
                                              return VLK4DispatchNextMessage(message, &c->previous);
                                          },
                                          &capture};
    ASSERT_EQ(VLK4DispatchConnect(mDispatch, VLK4_MessageType_RegisterMap, &handler, &capture.previous), 2);
    int context = 0;
    VLK4RootSetDriverContext(mRoot, &context);
    std::array<uint32_t, 16> window{};

    // The announcement reaches the chain although the root is still in state 0.
    EXPECT_EQ(VLK4RootAddPCIRegisters(mRoot, 1, window.data(), 0x10000), 2);
    const _VLK4RegisterMapMessage& seen = capture.seen;
    EXPECT_EQ(seen.header.type, 6u);
    EXPECT_EQ(seen.header.size, 96u);
    EXPECT_EQ(seen.header.flags, 1u);
    EXPECT_EQ(seen.header.status, -1);
    EXPECT_EQ(seen.header.owner2, reinterpret_cast<uint64_t>(&context));
    EXPECT_EQ(seen.address, reinterpret_cast<uint64_t>(window.data()));
    EXPECT_EQ(seen.index, 1u);
    EXPECT_EQ(seen.length, 0x10000u);
    EXPECT_EQ(VLK4RootAddPCIRegisters(mRoot, 0, nullptr, 0x10000), -6);
}

TEST_F(VLK4RootTest, InterruptCountsRiseOncePerSourceBitAndReadByTheLowestBit)
{
    // The first mask raises sources 1 and 3, the second 3 and 63, which leaves counts of 1, 2 and
    // 1.
    ASSERT_EQ(VLK4RootIncrementInterruptTime(mRoot, 0b1010), 2);
    ASSERT_EQ(VLK4RootIncrementInterruptTime(mRoot, 0b1000 | (1ull << 63)), 2);
    uint64_t value = 0;
    ASSERT_EQ(VLK4RootGetInterruptTime(mRoot, 0b1000, &value), 2);
    EXPECT_EQ(value, 2u);
    ASSERT_EQ(VLK4RootGetInterruptTime(mRoot, 0b1010, &value), 2);
    EXPECT_EQ(value, 1u) << "the lowest set bit counts";
    EXPECT_EQ(VLK4RootGetInterruptTime(mRoot, 0, &value), -2);

    uint64_t vector[cVLK4InterruptSourceCount];
    ASSERT_EQ(VLK4RootGetInterruptTimeVector(mRoot, vector), 2);
    EXPECT_EQ(vector[1], 1u);
    EXPECT_EQ(vector[3], 2u);
    EXPECT_EQ(vector[63], 1u);
    EXPECT_EQ(vector[0], 0u);
    ASSERT_EQ(VLK4InterruptTimeGetTime(vector, 1ull << 63, &value), 2);
    EXPECT_EQ(value, 1u);

    uint64_t copy[cVLK4InterruptSourceCount];
    ASSERT_EQ(VLK4InterruptTimeCopyVector(copy, vector), 2);
    EXPECT_EQ(std::memcmp(copy, vector, sizeof(copy)), 0);
    ASSERT_EQ(VLK4InterruptTimeClearVector(copy), 2);
    EXPECT_EQ(copy[3], 0u);
    EXPECT_EQ(VLK4InterruptTimeCopyVector(nullptr, vector), -2);
    EXPECT_EQ(VLK4InterruptTimeClearVector(nullptr), -2);
}

TEST_F(VLK4RootTest, TimeProvidersAnswerOnceInstalled)
{
    uint64_t time = 7;
    uint64_t frequency = 7;
    // Without a provider the call fails but still writes time 0 and frequency 1, so a caller that
    // divides by the frequency does not divide by zero.
    EXPECT_EQ(VLK4RootGetDeviceTime(mRoot, &time, &frequency), -2);
    EXPECT_EQ(time, 0u);
    EXPECT_EQ(frequency, 1u);
    EXPECT_EQ(VLK4RootGetSystemTime(mRoot, &time, &frequency), -2);

    uint64_t source = 1234;
    ASSERT_EQ(VLK4RootRegisterDeviceTime(
                  mRoot,
                  [](void* context, uint64_t* t, uint64_t* f) -> EKVStatus
                  {
                      *t = *static_cast<uint64_t*>(context);
                      *f = 27000000;
                      return 2;
                  },
                  &source),
              2);
    ASSERT_EQ(VLK4RootGetDeviceTime(mRoot, &time, &frequency), 2);
    EXPECT_EQ(time, 1234u);
    EXPECT_EQ(frequency, 27000000u);
}

TEST_F(VLK4RootTest, AtMostFourDmaEngineEnumerators)
{
    const VLK4DmaEngineEnumerator enumerator = [](VLK4Root*, _VLK4DmaEngineItem*, uint32_t,
                                                  uint32_t*) -> EKVStatus { return 2; };
    // The same function is added four times, so the limit counts entries and not distinct
    // enumerators.
    for (int i = 0; i < 4; i++)
    {
        ASSERT_EQ(VLK4RootAddDmaEngineEnumerator(mRoot, enumerator), 2);
    }
    EXPECT_EQ(VLK4RootAddDmaEngineEnumerator(mRoot, enumerator), -2);
    VLK4DmaEngineEnumerator found = nullptr;
    EXPECT_EQ(VLK4RootGetDmaEngineEnumerator(mRoot, 3, &found), 2);
    EXPECT_EQ(found, enumerator);
    // A failed lookup also clears the output, which still held the entry found before.
    EXPECT_EQ(VLK4RootGetDmaEngineEnumerator(mRoot, 4, &found), -4);
    EXPECT_EQ(found, nullptr);
}

TEST(VLK4RootNull, EveryOperationRefusesAMissingRoot)
{
    _VLK4StateMessage message{};
    uint32_t state = 0;
    EXPECT_EQ(VLK4RootClose(nullptr), -6);
    EXPECT_EQ(VLK4RootSendMessage(nullptr, &message.header), -6);
    EXPECT_EQ(VLK4RootSetRootState(nullptr, 1), -6);
    EXPECT_EQ(VLK4RootSetHardwareState(nullptr, 2), -6);
    EXPECT_EQ(VLK4RootGetRootState(nullptr, &state), -6);
    EXPECT_EQ(VLK4RootSetDeviceInfo(nullptr, 1, 1), -6);
    EXPECT_EQ(VLK4RootIncrementInterruptTime(nullptr, 1), -6);

    VLK4Root* root = VLK4RootOpen();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(VLK4RootSendMessage(root, nullptr), -6);
    VLK4RootClose(root);
}
} // namespace
