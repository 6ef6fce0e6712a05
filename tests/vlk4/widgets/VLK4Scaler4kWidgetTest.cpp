// The 4K scaler on the simulated Trivak Ultra, through the program's transport and the driver: the
// cores configured from a scaler configuration, the crops kept with a check word in virtual registers,
// and coefficients written into the bank not on air before it goes on air.

#include "vlk4/widgets/VLK4Scaler4kWidget.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr uint32_t kBlock = 0x214000;
constexpr uint32_t kLH = kBlock;
constexpr uint32_t kRH = kBlock + 0x2000;
constexpr uint32_t kTH = kBlock + 0x4000;
constexpr uint32_t kBH = kBlock + 0x6000;

// Word and SetWord take whole register numbers: the tests reach each of the four cores.
class VLK4Scaler4kWidgetTest : public VLK4BlockOnBoardTest<VLK4Scaler4kWidget>
{
protected:
    VLK4Scaler4kWidgetTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, VLK4_WidgetType_Scaler4k, 0)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mScaler = GetBlock(0);
    }

    VLK4RegisterCache* Cache() { return mDevice.GetDeviceControl()->GetRegisterCache(); }

    VLK4Scaler4kWidget* mScaler = nullptr;
};

TEST_F(VLK4Scaler4kWidgetTest, ConfigurationProgramsTheCoresAndTheCropsRoundTrip)
{
    VLK4Scaler4KConfiguration configuration(VLK4_VideoFormat_3840x2160p_2398_Quad);
    ASSERT_EQ(2, configuration.SetInputRect({100.5, 3740.25, 0, 2160}));
    ASSERT_EQ(2, configuration.SetOutputRect({0, 1920, 0, 1080}));
    ASSERT_EQ(2, mScaler->SetConfiguration(configuration));
    for (unsigned core = 0; core < 4; core++)
    {
        const uint32_t wim1 = (kLH + core * 0x2000) + 0x100;
        const ScalerElementDvr& element = configuration.GetElement(core);
        for (unsigned p = 0; p < ScalerElementDvr::cPairCount; p++)
        {
            const auto& pair = element.GetPairs()[p];
            ASSERT_EQ(pair.value, Word(wim1 + pair.reg)) << "core " << core << " pair " << p;
        }
    }
    VLK4ScalerCrop input, output;
    EXPECT_EQ(2, mScaler->GetCurrentCrops(input, output));
    EXPECT_EQ((VLK4ScalerCrop{100.5, 3740.25, 0, 2160}), input);
    EXPECT_EQ((VLK4ScalerCrop{0, 1920, 0, 1080}), output);

    // A corrupted check word: both crops are still read, the mismatch is a read failure.
    const unsigned check = static_cast<unsigned>(mScaler->GetVirtualRegisterOffset()) + 16;
    unsigned word = 0;
    ASSERT_EQ(2, Cache()->RegisterRead(check, &word, 0xFFFFFFFF, 0));
    ASSERT_EQ(2, Cache()->RegisterWrite(check, word + 1, 0xFFFFFFFF, 0));
    VLK4ScalerCrop in2, out2;
    EXPECT_EQ(-8, mScaler->GetCurrentCrops(in2, out2));
    EXPECT_EQ(input, in2);
    EXPECT_EQ(output, out2);
}

TEST_F(VLK4Scaler4kWidgetTest, ImmediateCoefficientsGoToTheIdleBankWhichThenPlays)
{
    ASSERT_EQ(2, mScaler->InitializeHardware());
    EXPECT_EQ(0x5u, Word(kLH) & 0x1D); // scaling, read-back, banks 0
    EXPECT_EQ(0x5u, Word(kTH) & 0x1D);
    SetWord(kLH, Word(kLH) | 0x10); // LH plays bank 1
    ASSERT_EQ(2, mScaler->GenerateCoefficients(1.0, 1.0, 0.0, 0.0));
    // Written into bank 0, which now plays on both LH and TH.
    EXPECT_EQ(0x0u, Word(kLH) & 0x18);
    EXPECT_EQ(0x0u, Word(kTH) & 0x18);
    // Unity ratio, cubic interpolator: phase 0 is 0x800000 at tap 16 in both tables.
    EXPECT_EQ(0x800000u, Word(kLH + 0x3000 + 16));
    EXPECT_EQ(0x800000u, Word(kTH + 0x3000 + 16));
    EXPECT_EQ(0u, Word(kRH + 0x3000 + 16));
    EXPECT_EQ(0u, Word(kBH + 0x3000 + 16));

    ASSERT_EQ(2, mScaler->GenerateCoefficients(1.0, 1.0, 0.0, 0.0));
    EXPECT_EQ(0x18u, Word(kLH) & 0x18); // bank 1 written and playing
    EXPECT_EQ(0x18u, Word(kTH) & 0x18);
}

TEST_F(VLK4Scaler4kWidgetTest, InsideASequenceCoefficientsWaitAndCoresKeepTheirElements)
{
    ASSERT_EQ(2, mScaler->PrepareSequence(false, 4));
    ASSERT_EQ(2, mScaler->GenerateCoefficients(1.0, 0.5, 0.0, 0.0));
    EXPECT_TRUE(mScaler->CoefficientsPending());
    EXPECT_EQ(0u, Word(kLH + 0x3000 + 16));
    VLK4Scaler4KConfiguration configuration(VLK4_VideoFormat_3840x2160p_2398_Quad);
    ASSERT_EQ(2, mScaler->SetConfiguration(configuration));
    EXPECT_EQ(0u, Word(kLH + 0x100 + 1)); // kept for tasks
    EXPECT_TRUE(mScaler->GetLHScaler()->usingSequencer());
    ASSERT_EQ(2, mScaler->ReleaseSequence(false, 4));
    EXPECT_FALSE(mScaler->GetBHScaler()->usingSequencer());
    ASSERT_EQ(2, mScaler->ReleaseSequence(false, 4)); // no count below zero
    EXPECT_FALSE(mScaler->GetLHScaler()->usingSequencer());
}

TEST_F(VLK4Scaler4kWidgetTest, SequenceTasksCarryElementsCropsAndOnePendingCoefficientSet)
{
    unsigned count = 0;
    ASSERT_EQ(2, mScaler->GetSequenceNumTasks(count));
    ASSERT_EQ(2225u, count); // 92 core, 17 virtual, 2 x (1 + 1056 + 1) coefficient tasks
    unsigned depth = 0;
    EXPECT_EQ(2, mScaler->GetSequencePipelineDepth(3, depth));
    EXPECT_EQ(5u, depth);
    SetWord(kLH, 0x10); // bank 1 on air
    ASSERT_EQ(2, mScaler->PrepareSequence(false, 4));

    VLK4Scaler4KConfiguration configuration(VLK4_VideoFormat_3840x2160p_2398_Quad);
    ASSERT_EQ(2, mScaler->SetConfiguration(configuration));
    ASSERT_EQ(2, mScaler->GenerateCoefficients(1.0, 0.5, 0.0, 0.0));
    ASSERT_EQ(2, mScaler->GenerateCoefficients(1.0, 1.0, 0.0, 0.0)); // the latest wins
    std::vector<_VLK4RegSequenceTask> tasks(count + 1);
    tasks[count].value = 0xFEEDu; // just past the slot's run: untouched
    ASSERT_EQ(2, mScaler->WriteSequenceTasks(0, 3, tasks.data()));
    EXPECT_EQ(0xFEEDu, tasks[count].value);
    for (unsigned i = 0; i < count; i++)
    {
        ASSERT_EQ(5u, tasks[i].flags) << i;
        ASSERT_EQ(0xFFFFFFFFu, tasks[i].stateMask) << i;
    }
    // Core writes: LH and RH at stage 5, TH and BH at 4.
    EXPECT_EQ(kLH + 0x100 + 1, tasks[1].registerNumber);
    EXPECT_EQ(8191u, tasks[1].value);
    EXPECT_EQ(5, tasks[0].stage);
    EXPECT_EQ(kRH + 0x100, tasks[23].registerNumber);
    EXPECT_EQ(5, tasks[45].stage);
    EXPECT_EQ(kTH + 0x100, tasks[46].registerNumber);
    EXPECT_EQ(4, tasks[46].stage);
    EXPECT_EQ(kBH + 0x100 + 36, tasks[91].registerNumber);
    // Virtual words at stage 5.
    const unsigned virtualBase = static_cast<unsigned>(mScaler->GetVirtualRegisterOffset());
    EXPECT_EQ(virtualBase, tasks[92].registerNumber);
    EXPECT_EQ(virtualBase + 16, tasks[108].registerNumber);
    EXPECT_EQ(5, tasks[108].stage);
    // LH: write bank 0 (playout stays 1), the vertical table, then both bits to bank 0.
    EXPECT_EQ(kLH, tasks[109].registerNumber);
    EXPECT_EQ(0x10u, tasks[109].value);
    EXPECT_EQ(0x18u, tasks[109].mask);
    EXPECT_EQ(kLH + 0x3000 + 16, tasks[110 + 16].registerNumber);
    EXPECT_EQ(0x800000u, tasks[110 + 16].value); // unity ratio, not the halving one
    EXPECT_EQ(0xFFFFFFFFu, tasks[110].mask);
    EXPECT_EQ(kLH, tasks[1166].registerNumber);
    EXPECT_EQ(0x18u, tasks[1166].mask);
    EXPECT_EQ(5, tasks[1166].stage);
    // TH at stage 4 with the horizontal table.
    EXPECT_EQ(kTH, tasks[1167].registerNumber);
    EXPECT_EQ(4, tasks[1167].stage);
    EXPECT_EQ(kTH + 0x3000 + 16, tasks[1168 + 16].registerNumber);
    EXPECT_EQ(kTH, tasks[2224].registerNumber);

    // The next slot carries no coefficients: the coefficient run stays zero.
    std::vector<_VLK4RegSequenceTask> again(count);
    ASSERT_EQ(2, mScaler->WriteSequenceTasks(1, 3, again.data()));
    EXPECT_EQ(0u, again[109].flags);
    EXPECT_EQ(0u, again[2224].registerNumber);
    EXPECT_EQ(5u, again[108].flags);
    // Nothing went to the hardware meanwhile.
    EXPECT_EQ(0u, Word(kLH + 0x3000 + 16));
    EXPECT_EQ(0u, Word(kLH + 0x100 + 1));
    ASSERT_EQ(2, mScaler->ReleaseSequence(false, 4));
}

TEST_F(VLK4Scaler4kWidgetTest, BypassInterlaceAdvanceAndFirmwareText)
{
    EXPECT_EQ(2, mScaler->SetBypass(true));
    bool bypass = false;
    EXPECT_EQ(2, mScaler->GetBypass(bypass));
    EXPECT_TRUE(bypass);
    EXPECT_EQ(2, mScaler->SetBypass(false));
    SetWord(kTH, Word(kTH) & ~1u); // TH alone bypassed
    EXPECT_EQ(2, mScaler->GetBypass(bypass));
    EXPECT_TRUE(bypass);
    EXPECT_EQ(2, mScaler->SetInterlacedOutput(true));
    EXPECT_EQ(0x40u, Word(kTH) & 0x40);
    EXPECT_EQ(0u, Word(kLH) & 0x40);
    EXPECT_EQ(2, mScaler->SetOutputAdvance(12, 34));
    EXPECT_EQ(12u, Word(kTH + 14));
    EXPECT_EQ(34u, Word(kTH + 13));
    SetWord(kLH + 2, 0x06152014);
    SetWord(kLH + 3, 0xABCD0017);
    EXPECT_EQ("4K Scaler Firmware Version=23 Date: 06/15/2014", mScaler->GetFirmwareInfo());
}

// The index of a placed block: each core's sections at the core's offset from the block (0x2000 apart)
// plus the section's (control 0, WIM1 0x100, WIM2 0x108, RSM 0x110, scaler 0x120).
TEST_F(VLK4Scaler4kWidgetTest, RegisterIndexPlacesEachCoresSectionsRelativeToTheBlock)
{
    ASSERT_EQ(122u, mScaler->GetNumberOfRegisters());
    struct Spot
    {
        unsigned long index;
        const char* name;
        unsigned long word;
        bool readOnly;
        unsigned long fields;
    };
    const Spot spots[] = {
        {0, "Scaler LH / FPGA / Global Control", 0x0, false, 6},
        {8, "Scaler LH / FPGA / Aurora Status", 0xA, true, 4},
        {12, "Scaler LH / FPGA / V Output Sync Advance", 0xE, false, 1},
        {13, "Scaler LH / WIM1 / Crop Start Column", 0x100, false, 1},
        {21, "Scaler LH / WIM2 / Crop End Row", 0x10B, true, 1},
        {31, "Scaler LH / RSM / Split Column", 0x11C, false, 1},
        {32, "Scaler LH / Scaler / Scaling Ratio", 0x120, false, 2},
        {37, "Scaler RH / WIM1 / Crop Start Column", 0x2100, false, 1},
        {60, "Scaler RH / Scaler / Output Stop", 0x2124, false, 1},
        {61, "Scaler TH / FPGA / Global Control", 0x4000, false, 6},
        {67, "Scaler TH / FPGA / Device Fuse", 0x4006, true, 0},
        {98, "Scaler BH / WIM1 / Crop Start Column", 0x6100, false, 1},
        {121, "Scaler BH / Scaler / Output Stop", 0x6124, false, 1},
    };
    for (const Spot& spot : spots)
    {
        SCOPED_TRACE(spot.index);
        const VLK4RegisterInfo& reg = mScaler->GetRegister(spot.index);
        EXPECT_EQ(spot.name, reg.GetRegisterName());
        EXPECT_EQ(spot.word, reg.GetRegisterOffset());
        EXPECT_EQ(spot.readOnly, reg.IsRegisterReadOnly());
        EXPECT_TRUE(reg.IsRegisterHardware());
        EXPECT_EQ(spot.fields, reg.GetNumberOfFields());
    }
    // Only LH and TH have a control section.
    for (const VLK4RegisterInfo& reg : mScaler->GetRegisters())
    {
        EXPECT_EQ(std::string::npos, reg.GetRegisterName().find("RH / FPGA"));
        EXPECT_EQ(std::string::npos, reg.GetRegisterName().find("BH / FPGA"));
    }
}

TEST(VLK4Scaler4kWidgetIndexTest, CoefficientRamSectionNamesEveryTapAndDivider)
{
    VLK4Scaler4kWidget scaler;
    std::string prefix = "Scaler LH / Coef / ";
    unsigned index = 0;
    // Two positions of three taps, four words apart, from word 0x3000.
    EXPECT_EQ(2, scaler.BuildRegisterCoef(prefix, index, 0x3000, 2, 4, 3));
    EXPECT_EQ(8u, index);
    ASSERT_EQ(8u, scaler.GetRegisters().size());
    const std::pair<const char*, unsigned long> expected[] = {
        {"Scaler LH / Coef / Coef Pos 0 Tap 0", 0x3000}, {"Scaler LH / Coef / Coef Pos 0 Tap 1", 0x3001},
        {"Scaler LH / Coef / Coef Pos 0 Tap 2", 0x3002}, {"Scaler LH / Coef / Divider Pos 0", 0x3003},
        {"Scaler LH / Coef / Coef Pos 1 Tap 0", 0x3004}, {"Scaler LH / Coef / Coef Pos 1 Tap 1", 0x3005},
        {"Scaler LH / Coef / Coef Pos 1 Tap 2", 0x3006}, {"Scaler LH / Coef / Divider Pos 1", 0x3007},
    };
    for (unsigned long i = 0; i < 8; i++)
    {
        const VLK4RegisterInfo& reg = scaler.GetRegister(i);
        EXPECT_EQ(expected[i].first, reg.GetRegisterName());
        EXPECT_EQ(expected[i].second, reg.GetRegisterOffset());
    }
    const VLK4RegisterInfo& tap = scaler.GetRegister(5);
    ASSERT_EQ(3u, tap.GetNumberOfFields());
    EXPECT_EQ("Fraction", tap.GetFieldName(0));
    EXPECT_EQ(23u, tap.GetFieldSize(0));
    EXPECT_EQ("Unit", tap.GetFieldName(1));
    EXPECT_EQ(23u, tap.GetFieldOffset(1));
    EXPECT_EQ("Sign", tap.GetFieldName(2));
    EXPECT_EQ(24u, tap.GetFieldOffset(2));
    const VLK4RegisterInfo& divider = scaler.GetRegister(7);
    ASSERT_EQ(2u, divider.GetNumberOfFields());
    EXPECT_EQ("Shift", divider.GetFieldName(0));
    EXPECT_EQ(3u, divider.GetFieldSize(0));
    EXPECT_EQ("Negation", divider.GetFieldName(1));
    EXPECT_EQ(3u, divider.GetFieldOffset(1));
}

TEST(VLK4Scaler4kWidgetInstanceTest, AnInstanceBeyondTheFeatureIsRefused)
{
    VLK4SimulatedBoard board("TrivakUltra");
    EXPECT_EQ(-12, VLK4BlockOnBoardTest<VLK4Scaler4kWidget>::InitializeWithBlock(
                       board, VLK4_FeatureTable_TrivakUltraMain, VLK4_WidgetType_Scaler4k, 2));
}

} // namespace
