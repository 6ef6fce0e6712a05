/*
 * Exercises the base block class against a control whose transport records each message instead of
 * reaching a device. The fixture initializes the control over that transport, and a scripted reply
 * sets the status and value of each message, so the tests can check both what a block sent and how
 * it took the answer. Small subclasses hide one control service, place a block from the feature
 * table, or count index builds. A block must be initialized with a control before its state
 * transfers work, while its names and register index work without one. Success is 2 throughout,
 * and failures are negative.
 */
#include "vlk4/widgets/VLK4Widget.h"
#include "tests/vlk4/device/VLK4CapturingIO.h"
#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Equal to 0x8000000, or 2 to the power 27. It is added to a block's virtual offset, which keeps
// virtual register numbers far above the hardware ones used here.
constexpr unsigned int kPemtoVirtualBase = 134217728;

// A control that hides one of its services, to see that a block asks for each.
class PartialControl : public VLK4DeviceControl
{
public:
    // Names the one service to hide; None leaves the control complete.
    enum Service
    {
        None,
        RegisterCache,
        Features,
        InterruptLink,
        Message,
        VideoSourceMap,
        AudioSourceMap,
        AudioStreamMap,
        InterruptVector,
    };

    // Like the other overrides, it returns null when its own service is hidden and otherwise
    // passes on the base's answer, so one hidden service does not disturb the rest.
    VLK4RegisterCache* GetRegisterCache() override
    {
        return hidden == RegisterCache ? nullptr : VLK4DeviceControl::GetRegisterCache();
    }
    VLK4DeviceFeatures* GetDeviceFeatures() override
    {
        return hidden == Features ? nullptr : VLK4DeviceControl::GetDeviceFeatures();
    }
    VLK4InterruptLink* GetInterruptLink() override
    {
        return hidden == InterruptLink ? nullptr : VLK4DeviceControl::GetInterruptLink();
    }
    VLK4BaseMessage* GetMessageControl() override
    {
        return hidden == Message ? nullptr : VLK4DeviceControl::GetMessageControl();
    }
    VLK4VideoSourceMap* GetVideoSourceMap() override
    {
        return hidden == VideoSourceMap ? nullptr : VLK4DeviceControl::GetVideoSourceMap();
    }
    VLK4AudioSourceMap* GetAudioSourceMap() override
    {
        return hidden == AudioSourceMap ? nullptr : VLK4DeviceControl::GetAudioSourceMap();
    }
    VLK4AudioStreamMap* GetAudioStreamMap() override
    {
        return hidden == AudioStreamMap ? nullptr : VLK4DeviceControl::GetAudioStreamMap();
    }
    VLK4InterruptVector* GetInterruptVector() override
    {
        return hidden == InterruptVector ? nullptr : VLK4DeviceControl::GetInterruptVector();
    }

    // May be changed between Initialize calls, so a single control serves for every case.
    Service hidden = None;
};

// A block class as the block Parts write them: the base's Initialize, then its registers from the
// features.
class PlacedBlock : public VLK4Widget
{
public:
    // The base must come first: it takes the features from the control and stores the instance as
    // the block's index, which is why neither lookup below is given an instance. A status of 0 or
    // less ends the sequence at once and is returned unchanged.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override
    {
        EKVStatus status = VLK4Widget::Initialize(control, instance);
        if (status <= 0)
        {
            return status;
        }
        status = FindRegisterBase(VLK4_Feature_SequencerWidget, base);
        if (status <= 0)
        {
            return status;
        }
        return FindVirtualRegisterBase(VLK4_Feature_SequencerVirtual, virtualBase);
    }

    unsigned long base = 0;
    unsigned long virtualBase = 0;
};

// A block whose index building the test counts.
class CountingBlock : public VLK4Widget
{
public:
    // Adds at most one register per call and reports 2 even when it adds none, so a successful
    // build can still leave the index empty.
    EKVStatus BuildRegisterIndex() override
    {
        builds++;
        if (registersToAdd > 0)
        {
            AddRegister("r", "d", 0, 1, false, false, true, false);
            registersToAdd--;
        }
        return 2;
    }

    int builds = 0;
    // How many of the coming builds will add a register; 0 makes each build leave the index as it
    // is.
    int registersToAdd = 0;
};

// A state record over a plain vector, open to the tests for comparison. Its size is the number of
// words a transfer moves. An index past the end reads as 0 and is ignored on restore.
class Words : public VLK4StateRegisterObject
{
public:
    explicit Words(std::vector<uint32_t> initial) : words(std::move(initial)) {}

    int GetStateSize() const override { return static_cast<int>(words.size()); }
    uint32_t SaveState(unsigned index) const override { return index < words.size() ? words[index] : 0; }
    void RestoreState(unsigned index, uint32_t word) override
    {
        if (index < words.size())
        {
            words[index] = word;
        }
    }

    std::vector<uint32_t> words;
};

class VLK4WidgetTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running on a control that is not initialized.
    void SetUp() override { ASSERT_EQ(2, mControl.Initialize(&mTransport, "Pemto", 1)); }

    // Answers every message with status 2, or with failure for the message numbered failAt (from 0);
    // a read returns its register number plus 0x100.
    void Script(size_t failAt, int64_t failure)
    {
        // The two numbers are captured by value because the reply runs long after Script has
        // returned. A later call to Script replaces the whole rule.
        mTransport.reply = [this, failAt, failure](unsigned char* message)
        {
            // The message is already in the sent list when the reply runs, so the first one sees a
            // size of 1 and gets number 0. Clearing the list therefore starts the numbering again.
            const size_t number = mTransport.sent.size() - 1;
            // The status is a 64-bit word at byte 16; the cast keeps the bit pattern of a negative
            // status such as -9.
            VLK4CapturingIO::Put(message, 16, number == failAt ? static_cast<uint64_t>(failure) : 2);
            uint64_t reg = 0;
            std::memcpy(&reg, message + 64, sizeof(reg));
            // The register number is the low half of the word at byte 64. A read of 0x200 thus
            // answers 0x300, so every register gives a different value and a mix-up would show.
            VLK4CapturingIO::Put(message, 72, (reg & 0xFFFFFFFF) + 0x100);
        };
    }

    // Declared before the control, which holds on to it as its transport, so it outlives the
    // control.
    VLK4CapturingIO mTransport;
    PartialControl mControl;
};

// No control is involved: the hardware, open, close and index hooks of the base succeed without
// doing anything visible, so a subclass can override just the ones it needs.
TEST_F(VLK4WidgetTest, ANewBlockHasItsDefaults)
{
    VLK4Widget block;
    EXPECT_EQ("Undefined name", block.GetWidgetName());
    EXPECT_EQ("Widget", block.GetDescription());
    EXPECT_EQ("", block.GetDeviceName());
    EXPECT_EQ(VLK4_WidgetType_None, block.GetType());
    EXPECT_EQ(0u, block.GetIndex());
    EXPECT_EQ(0u, block.GetRegisterOffset());
    EXPECT_EQ(2, block.InitializeHardware());
    EXPECT_EQ(2, block.Open());
    EXPECT_EQ(2, block.Close());
    EXPECT_EQ(2, block.BuildRegisterIndex());
    EXPECT_EQ(0u, block.GetNumberOfRegisters());
}

// A null name or description is ignored and the earlier text stays, so neither can become null.
TEST_F(VLK4WidgetTest, NamesAreReplacedButNotByNull)
{
    VLK4Widget block;
    block.SetName("SDI In");
    block.SetDescription("Widget provides interface to the SDI Input 0 hardware block.");
    block.SetName(nullptr);
    block.SetDescription(nullptr);
    EXPECT_EQ("SDI In", block.GetWidgetName());
    EXPECT_EQ("Widget provides interface to the SDI Input 0 hardware block.", block.GetDescription());
    block.SetType(VLK4_WidgetType_SDIInput);
    block.SetIndex(3);
    block.SetRegisterOffset(704);
    EXPECT_EQ(VLK4_WidgetType_SDIInput, block.GetType());
    EXPECT_EQ(3u, block.GetIndex());
    EXPECT_EQ(704u, block.GetRegisterOffset());
}

TEST_F(VLK4WidgetTest, InitializeTakesTheServicesOfTheControl)
{
    VLK4Widget block;
    EXPECT_EQ(-6, block.Initialize(nullptr, 0));
    ASSERT_EQ(2, block.Initialize(&mControl, 2));
    EXPECT_EQ(2u, block.GetIndex());
    mTransport.SetDeviceType(VLK4_DeviceType_Pemto);
    EXPECT_EQ("Pemto", block.GetDeviceName());
}

// A control that lacks a service gives -2, while a null control gives -6.
TEST_F(VLK4WidgetTest, InitializeFailsForEachMissingService)
{
    const PartialControl::Service services[] = {
        PartialControl::RegisterCache,  PartialControl::Features,        PartialControl::InterruptLink,
        PartialControl::Message,        PartialControl::VideoSourceMap,  PartialControl::AudioSourceMap,
        PartialControl::AudioStreamMap, PartialControl::InterruptVector,
    };
    for (PartialControl::Service service : services)
    {
        mControl.hidden = service;
        // A new block for each service, so nothing taken in an earlier round can stand in for the
        // one now hidden.
        VLK4Widget block;
        EXPECT_EQ(-2, block.Initialize(&mControl, 0)) << service;
    }
}

TEST_F(VLK4WidgetTest, ABlockFindsItsRegistersFromTheFeatures)
{
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    PlacedBlock block;
    // Instance 3 is the last of the four, since instances count from 0. The virtual result is
    // 134217728 + 16832 = 134234560.
    ASSERT_EQ(2, block.Initialize(&mControl, 3));
    EXPECT_EQ(16576u, block.base);
    EXPECT_EQ(kPemtoVirtualBase + 16832u, block.virtualBase);

    // The Pemto has four sequencers.
    PlacedBlock beyond;
    EXPECT_EQ(-12, beyond.Initialize(&mControl, 4));
}

// The control itself is complete, so the base's Initialize succeeds and the -12 comes from the
// lookup that follows it.
TEST_F(VLK4WidgetTest, ABlockWhoseFeatureIsAbsentIsRefused)
{
    // Nothing loaded: neither the block's feature nor the register base.
    PlacedBlock block;
    EXPECT_EQ(-12, block.Initialize(&mControl, 0));
}

TEST_F(VLK4WidgetTest, WriteVirtualStateWritesEachWordWholeInOrder)
{
    VLK4Widget block;
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    // No test sends a hundred messages, so failing number 99 means that none fails.
    Script(99, 2);
    Words record({0xA, 0xFFFFFFFF, 0xC});
    ASSERT_EQ(2, block.WriteVirtualState(&record, 0x100));
    ASSERT_EQ(3u, mTransport.sent.size());
    for (size_t i = 0; i < 3; i++)
    {
        const std::vector<unsigned char>& message = mTransport.sent[i];
        EXPECT_EQ(VLK4_MessageType_RegisterIO, VLK4CapturingIO::Get(message, 0));
        EXPECT_EQ(1u, VLK4CapturingIO::Get(message, 56)) << "a write";
        // Word i goes to the start register plus i: 0x100, 0x101, 0x102. Just the low 32 bits are
        // compared here and below.
        EXPECT_EQ(0x100 + i, VLK4CapturingIO::Get(message, 64) & 0xFFFFFFFF);
        EXPECT_EQ(record.words[i], VLK4CapturingIO::Get(message, 72) & 0xFFFFFFFF);
        // All ones at byte 80 and zero at byte 88 mean the word is written whole and unshifted.
        // The 0xFFFFFFFF in the record would expose a narrower write.
        EXPECT_EQ(0xFFFFFFFFu, VLK4CapturingIO::Get(message, 80) & 0xFFFFFFFF);
        EXPECT_EQ(0u, VLK4CapturingIO::Get(message, 88) & 0xFFFFFFFF);
    }
}

TEST_F(VLK4WidgetTest, WriteVirtualStateStopsAtTheFirstFailure)
{
    VLK4Widget block;
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    // Message 1 is the second word: it is sent and refused, its -9 is returned, and the third word
    // is never sent.
    Script(1, -9);
    Words record({1, 2, 3});
    EXPECT_EQ(-9, block.WriteVirtualState(&record, 0x100));
    EXPECT_EQ(2u, mTransport.sent.size());

    // A failing transport likewise.
    mTransport.sent.clear();
    // Now the send itself fails, on the first word. The message still counts as sent because the
    // transport records it before returning its result.
    mTransport.result = -2;
    EXPECT_EQ(-2, block.WriteVirtualState(&record, 0x100));
    EXPECT_EQ(1u, mTransport.sent.size());
}

TEST_F(VLK4WidgetTest, ReadVirtualStateRestoresEachWordUntilTheFirstFailure)
{
    VLK4Widget block;
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    Script(99, 2);
    Words record({0, 0, 0});
    ASSERT_EQ(2, block.ReadVirtualState(&record, 0x200));
    // Start register 0x200 plus the word's index, plus the 0x100 that the scripted reply adds.
    const std::vector<uint32_t> read = {0x300, 0x301, 0x302};
    EXPECT_EQ(read, record.words);
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_NE(1u, VLK4CapturingIO::Get(mTransport.sent[i], 56)) << "a read";
        EXPECT_EQ(0xFFFFFFFFu, VLK4CapturingIO::Get(mTransport.sent[i], 80) & 0xFFFFFFFF);
        EXPECT_EQ(0u, VLK4CapturingIO::Get(mTransport.sent[i], 88) & 0xFFFFFFFF);
    }

    // Without this the numbering would go on from 3, and the failure set for message 2 would never
    // come.
    mTransport.sent.clear();
    Script(2, -8);
    Words partial({7, 7, 7});
    EXPECT_EQ(-8, block.ReadVirtualState(&partial, 0x200));
    // The words read before the failure stay restored, and the one that failed keeps its old 7. A
    // caller that gets an error may hold a record that is half new.
    const std::vector<uint32_t> kept = {0x300, 0x301, 7};
    EXPECT_EQ(kept, partial.words);
}

TEST_F(VLK4WidgetTest, StateOperationsRefuseANullRecordAndAnUninitializedBlock)
{
    VLK4Widget block;
    Words record({1});
    // The record is checked before the block's own state: a null record gives -6 even on a block
    // without a control, and a valid record then gives -2.
    EXPECT_EQ(-6, block.WriteVirtualState(nullptr, 0));
    EXPECT_EQ(-6, block.ReadVirtualState(nullptr, 0));
    EXPECT_EQ(-2, block.WriteVirtualState(&record, 0));
    EXPECT_EQ(-2, block.ReadVirtualState(&record, 0));
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    EXPECT_EQ(-6, block.WriteVirtualState(nullptr, 0));
    EXPECT_EQ(-6, block.ReadVirtualState(nullptr, 0));
    // Each refusal so far came before anything reached the transport.
    EXPECT_TRUE(mTransport.sent.empty());

    // A record of no words writes nothing.
    Words empty({});
    EXPECT_EQ(2, block.WriteVirtualState(&empty, 0));
    EXPECT_TRUE(mTransport.sent.empty());
}

// The add calls return the new count on success, not the index. The first register returns 1 and
// is then addressed as 0; fields and named values follow the same rule.
TEST_F(VLK4WidgetTest, TheRegisterIndexGrowsInCallOrderAndRefusesIndexesOutOfRange)
{
    VLK4Widget block;
    for (long i = 0; i < 5; i++)
    {
        EXPECT_EQ(i + 1, block.AddRegister("Control", "Control register", i, 1, false, false, true, false));
    }
    // Five registers have the indexes 0 to 4, so 5 is the first one refused.
    EXPECT_EQ(-4, block.AddField(5, "f", "d", 0, 1, VLK4_FieldType_Unsigned,
                                 VLK4_FieldDisplayPreference_Decimal, 0));
    EXPECT_EQ(1, block.AddField(4, "Enable", "Enables the block", 0, 1, VLK4_FieldType_Unsigned,
                                VLK4_FieldDisplayPreference_Decimal, 0));
    EXPECT_EQ(2, block.AddField(4, "Gain", "Gain", 8, 27, VLK4_FieldType_SignedFixedPoint,
                                VLK4_FieldDisplayPreference_Hexadecimal, 24));
    // Three ways to miss: register 4 has no field 2, there is no register 5, and register 3 exists
    // but has no fields.
    EXPECT_EQ(-4, block.AddEnum(4, 2, "On", "", 1));
    EXPECT_EQ(-4, block.AddEnum(5, 0, "On", "", 1));
    EXPECT_EQ(-4, block.AddEnum(3, 0, "On", "", 1));
    EXPECT_EQ(1, block.AddEnum(4, 0, "Off", "Disabled", 0));
    EXPECT_EQ(2, block.AddEnum(4, 0, "On", "Enabled", 1));
    // A second name for a value is kept after the first.
    EXPECT_EQ(3, block.AddEnum(4, 0, "Enabled", "Enabled", 1));

    ASSERT_EQ(5u, block.GetNumberOfRegisters());
    ASSERT_EQ(5u, block.GetRegisters().size());
    const VLK4RegisterInfo& last = block.GetRegister(4);
    EXPECT_EQ(4u, last.GetRegisterOffset());
    EXPECT_TRUE(last.IsRegisterHardware());
    ASSERT_EQ(2u, last.GetNumberOfFields());
    EXPECT_EQ("Gain", last.GetFieldName(1));
    EXPECT_EQ(24u, last.GetSignificandSize(1));
    ASSERT_EQ(3u, last.GetNumberOfEnumValues(0));
    EXPECT_EQ("Off", last.GetEnumName(0, 0));
    EXPECT_EQ("Enabled", last.GetEnumName(0, 2));
    // The fields went to register 4 alone, though all five registers share the same name.
    EXPECT_EQ(0u, block.GetRegister(3).GetNumberOfFields());

    // Out of range: the block's empty record.
    const VLK4RegisterInfo& none = block.GetRegister(5);
    EXPECT_EQ("", none.GetRegisterName());
    EXPECT_EQ(0u, none.GetRegisterRange());
    EXPECT_EQ(0u, none.GetNumberOfFields());
}

// Asking for the count is what triggers the build, and an empty index is the sole condition. Two
// counts on an empty index make two builds, the third count builds and adds a register, and the
// fourth finds it there, so builds stops at 3.
TEST_F(VLK4WidgetTest, AnEmptyIndexIsBuiltAtEachCountUntilItHoldsSomething)
{
    CountingBlock block;
    EXPECT_EQ(0u, block.GetNumberOfRegisters());
    EXPECT_EQ(0u, block.GetNumberOfRegisters());
    EXPECT_EQ(2, block.builds);

    block.registersToAdd = 1;
    EXPECT_EQ(1u, block.GetNumberOfRegisters());
    EXPECT_EQ(1u, block.GetNumberOfRegisters());
    EXPECT_EQ(3, block.builds);

    // The other readers of the index do not build it.
    CountingBlock other;
    other.registersToAdd = 1;
    // One register is waiting to be added, yet both readers see an empty index and no build runs.
    // Code that needs the registers has to ask for the count first.
    EXPECT_TRUE(other.GetRegisters().empty());
    EXPECT_EQ("", other.GetRegister(0).GetRegisterName());
    EXPECT_EQ(0, other.builds);
}

} // namespace
