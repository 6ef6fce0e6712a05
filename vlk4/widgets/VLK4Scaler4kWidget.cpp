/*
 * Drives the four cores of the 4K scaler, their filter coefficients and the crop words in the
 * virtual registers, in one of two modes. While no sequence is prepared, settings go straight to
 * the registers. Between PrepareSequence and the last ReleaseSequence the crops and new
 * coefficients are held back, and WriteSequenceTasks turns them, with the cores' shadow lists,
 * into the tasks of a slot. Coefficients go to the bank that is not playing, followed by a bank
 * switch. mLock keeps configuration, coefficient generation, mode changes and task writing apart,
 * and GetSequenceNumTasks has to run before tasks are written.
 */
#include "vlk4/widgets/VLK4Scaler4kWidget.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cstdio>
#include <cstring>

namespace
{
// Core order of the processor offsets.
constexpr unsigned cLH = 0;
constexpr unsigned cRH = 1;
constexpr unsigned cTH = 2;
constexpr unsigned cBH = 3;
constexpr int32_t cReportGroup = 65;
constexpr int32_t cSeverityError = 3;
constexpr int32_t cSeverityInfo = 6;
constexpr unsigned cAllBits = 0xFFFFFFFF;
// The check word follows the 16 words that hold eight crop doubles, two words each.
constexpr unsigned cCheckWord = 16;
// Every task writes once; the bank tasks touch the two bank bits only.
constexpr uint32_t cTaskFlags = 5;
// As WriteCoeffTasks uses them, bit 3 picks the bank being written and bit 4 the bank being
// played.
constexpr uint32_t cBankMask = 0x18;
// Per slot: 4 x 23 core writes, 17 virtual words, 4 bank switches.
constexpr unsigned cFixedTasks = 113;

// Fills one entry and returns the next, so callers chain the calls and always hold the first free
// position.
_VLK4RegSequenceTask* Task(_VLK4RegSequenceTask* task, int32_t stage, uint32_t reg, uint32_t value,
                           uint32_t mask = cAllBits)
{
    *task = {cTaskFlags, cAllBits, cAllBits, stage, reg, value, mask, 0};
    return task + 1;
}
} // namespace

VLK4Scaler4kWidget::VLK4Scaler4kWidget()
    : VLK4FeatureWidget(VLK4_Feature_Scaler4kWidget, Placement::Video, VLK4_Feature_Scaler4kVirtual),
      mVirtualShadow{}, mVirtualShadowSet(false), mCoefficientsPending(false), mSequenceCount(0),
      mImmediatePlayoutBank(0), mSequencePlayoutBank(0), mTotalTasks(0)
{
    // The crops and their check word live in the virtual words.
    NeedVirtualRegisters();
}

EKVStatus VLK4Scaler4kWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    // The base class goes first because the steps below use mpDeviceFeatures and mRegisterOffset.
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Each feature is indexed by core in the order LH, RH, TH, BH, so fewer than four values would
    // leave a core without its own.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_Scaler4kWidget_Processor_Offset) < cCoreCount ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_Scaler4kWidget_Coefficient_SubpixelBits) < cCoreCount ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_Scaler4kWidget_Coefficient_Taps) < cCoreCount)
    {
        return EKV_STATUS_ABSENT;
    }
    for (unsigned core = 0; core < cCoreCount; core++)
    {
        const unsigned offset = static_cast<unsigned>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_Scaler4kWidget_Processor_Offset, core));
        const unsigned bits = static_cast<unsigned>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_Scaler4kWidget_Coefficient_SubpixelBits, core));
        const unsigned taps = static_cast<unsigned>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_Scaler4kWidget_Coefficient_Taps, core));
        // The phase count is two to the power of the subpixel bits: 6 bits give 64 phases.
        // Shifting by 32 or more is undefined in C++, so such a value becomes 0 phases, which the
        // core refuses as a bad parameter.
        status = mCores[core].Initialize(control, static_cast<unsigned>(mRegisterOffset) + offset,
                                         bits < 32 ? 1u << bits : 0u, taps);
        if (status < 1)
        {
            return status;
        }
    }
    // The coefficient generator takes a single tap count and bit count, those of BH, and is
    // initialized only after all four cores have succeeded.
    const unsigned taps = static_cast<unsigned>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_Scaler4kWidget_Coefficient_Taps, cBH));
    const unsigned bits = static_cast<unsigned>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_Scaler4kWidget_Coefficient_SubpixelBits, cBH));
    return mGenerator.initialize(control, static_cast<unsigned>(mRegisterOffset), taps, bits);
}

// Walks the cores and adds their register sections under names such as "Scaler LH / WIM1 / ". The
// running index is passed from section to section so that entries follow on from each other. The
// section offsets come from the cores, so Initialize has to come first.
EKVStatus VLK4Scaler4kWidget::BuildRegisterIndex()
{
    static constexpr const char* cCoreNames[cCoreCount] = {"LH", "RH", "TH", "BH"};
    unsigned long index = 0;
    for (unsigned core = 0; core < cCoreCount; core++)
    {
        unsigned base = 0, fpga = 0, wim1 = 0, wim2 = 0, rsm = 0, scaler = 0, coefficients = 0;
        mCores[core].GetRegisterOffsets(base, fpga, wim1, wim2, rsm, scaler, coefficients);
        // The core reports an absolute base, while the index wants offsets from the widget's
        // start, so the widget's own offset is taken off again.
        const unsigned offset = base - static_cast<unsigned>(mRegisterOffset);
        const std::string name = std::string("Scaler ") + cCoreNames[core];
        std::string prefix;
        // Only LH and TH get a control section; they are also the cores through which this widget
        // sets bypass and the coefficient banks.
        if (core == cLH || core == cTH)
        {
            prefix = name + " / FPGA / ";
            BuildRegisterFPGA(prefix, index, offset + fpga);
        }
        prefix = name + " / WIM1 / ";
        BuildRegisterWIM(prefix, index, offset + wim1);
        prefix = name + " / WIM2 / ";
        BuildRegisterWIM(prefix, index, offset + wim2);
        prefix = name + " / RSM / ";
        BuildRegisterRSM(prefix, index, offset + rsm);
        prefix = name + " / Scaler / ";
        BuildRegisterScaler(prefix, index, offset + scaler);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::BuildRegisterFPGA(std::string& prefix, unsigned long& index, unsigned offset)
{
    return VLK4RegisterIndexBuilder::BuildSection(*this, prefix, offset, cVLK4Scaler1DCtFPGARegisterIndex, index);
}

EKVStatus VLK4Scaler4kWidget::BuildRegisterWIM(std::string& prefix, unsigned long& index, unsigned offset)
{
    return VLK4RegisterIndexBuilder::BuildSection(*this, prefix, offset, cVLK4Scaler1DCtWIMRegisterIndex, index);
}

EKVStatus VLK4Scaler4kWidget::BuildRegisterRSM(std::string& prefix, unsigned long& index, unsigned offset)
{
    return VLK4RegisterIndexBuilder::BuildSection(*this, prefix, offset, cVLK4Scaler1DCtRSMRegisterIndex, index);
}

EKVStatus VLK4Scaler4kWidget::BuildRegisterScaler(std::string& prefix, unsigned long& index, unsigned offset)
{
    return VLK4RegisterIndexBuilder::BuildSection(*this, prefix, offset, cVLK4Scaler1DCtScalerRegisterIndex,
                                                  index);
}

// Each phase takes one stride: its taps come first and its divider directly after them. With 8
// taps and a stride of 16, phase 2 starts at offset + 32 and its divider is at offset + 40. The
// stride must therefore be greater than the tap count, or rows would overlap.
EKVStatus VLK4Scaler4kWidget::BuildRegisterCoef(std::string& prefix, unsigned& index, unsigned offset,
                                                unsigned phases, unsigned stride, unsigned taps)
{
    // BuildSection advances an unsigned long, so the caller's unsigned index is carried in a local
    // and copied back at the end.
    unsigned long added = index;
    for (unsigned i = 0; i < phases; i++)
    {
        const unsigned position = offset + i * stride;
        const std::string pos = prefix + "Coef Pos " + std::to_string(i);
        for (unsigned j = 0; j < taps; j++)
        {
            VLK4RegisterIndexBuilder::BuildSection(*this, pos + " Tap " + std::to_string(j), position + j,
                                                   cVLK4Scaler1DCtCoefficientRegisterIndex, added);
        }
        VLK4RegisterIndexBuilder::BuildSection(*this, prefix + "Divider Pos " + std::to_string(i),
                                               position + taps, cVLK4Scaler1DCtDividerRegisterIndex, added);
    }
    index = static_cast<unsigned>(added);
    return EKV_STATUS_SUCCESS;
}

// Takes LH and TH out of bypass and starts both on bank 0 for playing and writing. The steps are
// chained, so the first failure ends the call and later settings are not sent.
EKVStatus VLK4Scaler4kWidget::InitializeHardware()
{
    for (unsigned core : {cLH, cTH})
    {
        EKVStatus status = EKV_STATUS_SUCCESS;
        if ((status = mCores[core].SetBypass(false)) <= 0 ||
            (status = mCores[core].SetActiveReadback(true)) <= 0 ||
            (status = mCores[core].SetCoeffPlayoutBank(0)) <= 0 ||
            (status = mCores[core].SetCoeffWriteBank(0)) <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::SetConfiguration(VLK4Scaler4KConfiguration& configuration)
{
    const VLK4ScalerCrop& in = configuration.GetInputRect();
    EKV_REPORT(cReportGroup, cSeverityInfo,
               "VLK4Scaler4kWidget::SetScaler4KConfiguration widget=%d l=%f r=%f t=%f b=%f",
               static_cast<int>(mIndex), in.left, in.right, in.top, in.bottom);
    configuration.Compute();
    // The sequencer thread turns the cores' element sets and the crops into a slot's tasks under the same
    // lock: a slot carries this configuration whole or not at all, never part of it beside the last one.
    EKVAutoLock lock(&mLock);
    for (unsigned core = 0; core < cCoreCount; core++)
    {
        ScalerElementDvr element = configuration.GetElement(core);
        const EKVStatus status = mCores[core].ConfigureFromScalerElementDvr(&element);
        if (status <= 0)
        {
            return status;
        }
    }
    // WriteVirtualRegs takes mLock again while this method still holds it, so the lock has to
    // allow the same thread to enter twice.
    return WriteVirtualRegs(configuration.GetVirtualRegs());
}

EKVStatus VLK4Scaler4kWidget::WriteVirtualRegs(const virtualBlockRegs* registers)
{
    const unsigned base = static_cast<unsigned>(mVirtualRegisterOffset);
    // Held through the immediate writes too: a crop read waits for the whole set and its check word.
    EKVAutoLock lock(&mLock);
    // The shadow keeps the latest crops whether or not a sequence runs, so that a sequence prepared after
    // an immediate configuration sends the crops the block has rather than empty pairs.
    for (unsigned i = 0; i < VLK4Scaler4KConfiguration::cVirtualCount; i++)
    {
        // The shadow holds full register addresses, base included, so WriteVirtualTasks can use
        // them without adding anything.
        mVirtualShadow[i] = {base + registers[i].offset, registers[i].data};
    }
    mVirtualShadowSet = true;
    // With a sequence prepared the registers are left alone; the crops reach them through the
    // tasks of the next slot written.
    if (mSequenceCount != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    for (unsigned i = 0; i < VLK4Scaler4KConfiguration::cVirtualCount; i++)
    {
        const EKVStatus status =
            mpRegisterCache->RegisterWrite(base + registers[i].offset, registers[i].data, cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::SetFilterTypes(VLK4Scaler4kFilterType filter, VLK4Scaler4kWindowFunction window,
                                             VLK4Scaler4kFilterType interpolator)
{
    return mGenerator.setupFilters(filter, window, interpolator);
}

EKVStatus VLK4Scaler4kWidget::GenerateCoefficients(double a, double b, double c, double d)
{
    EKV_REPORT(cReportGroup, cSeverityInfo, "VLK4Scaler4kWidget::GenerateCoefficients widget=%d",
               static_cast<int>(mIndex));
    // The sequencer thread copies the tables into tasks under the same lock, and a prepare or release
    // changes the mode under it.
    EKVAutoLock lock(&mLock);
    // During a sequence only the tables are rebuilt and marked as pending. The mark is a flag and
    // not a queue, so two calls before the next slot lead to a single transfer.
    if (mSequenceCount != 0)
    {
        const EKVStatus status = mGenerator.generateCoefficients(a, b);
        if (status <= 0)
        {
            return status;
        }
        mCoefficientsPending = true;
        return EKV_STATUS_SUCCESS;
    }
    // The order matters: the bank now playing is read, the other one is opened for writing, both
    // tables are written, and only then does playout switch. If bank 0 plays, the tables go to
    // bank 1 and bank 1 is played afterwards. A failure before CommitCoeffs leaves the playing
    // bank as it was.
    EKVStatus status = mGenerator.generateCoefficients(a, b);
    if (status <= 0 || (status = mCores[cLH].GetCoeffPlayoutBank(mImmediatePlayoutBank)) <= 0 ||
        (status = PrepCoeffs()) <= 0 || (status = mGenerator.writeVCoefficients()) <= 0 ||
        (status = mGenerator.writeHCoefficients()) <= 0 || (status = CommitCoeffs()) <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

// Points LH and TH at the bank that is not playing. It relies on mImmediatePlayoutBank having just
// been read from the hardware; with an outdated value the tables could land in the bank on air.
EKVStatus VLK4Scaler4kWidget::PrepCoeffs()
{
    const unsigned bank = mImmediatePlayoutBank == 0 ? 1 : 0;
    EKVStatus status = mCores[cLH].SetCoeffWriteBank(bank);
    if (status <= 0 || (status = mCores[cTH].SetCoeffWriteBank(bank)) <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::CommitCoeffs()
{
    // The member is flipped before the writes and is not put back on failure. GenerateCoefficients
    // reads it from LH again on each immediate run, so it does not have to stay exact between
    // runs.
    mImmediatePlayoutBank = mImmediatePlayoutBank == 0 ? 1 : 0;
    EKVStatus status = mCores[cLH].SetCoeffPlayoutBank(mImmediatePlayoutBank);
    if (status <= 0 || (status = mCores[cTH].SetCoeffPlayoutBank(mImmediatePlayoutBank)) <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::SetBypass(bool bypass)
{
    const EKVStatus status = mCores[cLH].SetBypass(bypass);
    if (status <= 0)
    {
        return status;
    }
    return mCores[cTH].SetBypass(bypass);
}

EKVStatus VLK4Scaler4kWidget::GetBypass(bool& bypass)
{
    bool lh = false;
    bool th = false;
    EKVStatus status = mCores[cLH].GetBypass(lh);
    if (status <= 0 || (status = mCores[cTH].GetBypass(th)) <= 0)
    {
        return status;
    }
    // Bypass counts as on when either core has it, for example when SetBypass reached LH but
    // failed on TH.
    bypass = lh || th;
    return EKV_STATUS_SUCCESS;
}

// Applies to TH alone, as do the output sync advances below; the other cores are not told.
EKVStatus VLK4Scaler4kWidget::SetInterlacedOutput(bool interlaced)
{
    return mCores[cTH].SetInterlacedOutput(interlaced);
}

EKVStatus VLK4Scaler4kWidget::GetInterlacedOutput(bool& interlaced)
{
    return mCores[cTH].GetInterlacedOutput(interlaced);
}

EKVStatus VLK4Scaler4kWidget::SetOutputAdvance(unsigned vertical, unsigned horizontal)
{
    EKVStatus status = mCores[cTH].Set_V_OutputSyncAdvance(vertical);
    if (status <= 0 || (status = mCores[cTH].Set_H_OutputSyncAdvance(horizontal)) <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::GetOutputAdvance(unsigned& vertical, unsigned& horizontal)
{
    EKVStatus status = mCores[cTH].Get_V_OutputSyncAdvance(vertical);
    if (status <= 0 || (status = mCores[cTH].Get_H_OutputSyncAdvance(horizontal)) <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

// Rebuilds the eight crops from the registers, not from the shadow, so during a sequence it
// reports what has been sent so far. The lock keeps an immediate crop update from changing the
// words halfway through.
EKVStatus VLK4Scaler4kWidget::GetCurrentCrops(VLK4ScalerCrop& input, VLK4ScalerCrop& output)
{
    EKVAutoLock lock(&mLock);
    double* crops[] = {&input.left,  &input.right,  &input.top,  &input.bottom,
                       &output.left, &output.right, &output.top, &output.bottom};
    const unsigned base = static_cast<unsigned>(mVirtualRegisterOffset);
    uint32_t words[cCheckWord + 1] = {};
    uint32_t sum = 0;
    for (unsigned w = 0; w <= cCheckWord; w++)
    {
        const EKVStatus status = mpRegisterCache->RegisterRead(base + w, &words[w], cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
        if (w < cCheckWord)
        {
            sum += words[w];
        }
        // Each odd word completes a double, low word first: at w = 5, words 4 and 5 form crops[2],
        // the top of the input. The bits are copied with memcpy because reading an integer as a
        // double through a pointer is undefined.
        if (w % 2 == 1 && w < cCheckWord)
        {
            const uint64_t bits = uint64_t{words[w - 1]} | uint64_t{words[w]} << 32;
            std::memcpy(crops[w / 2], &bits, sizeof(double));
        }
    }
    // The check word is the sum of the 16 crop words modulo 2 to the power of 32, so overflow in
    // the sum is expected. The crops were already filled in the loop, so after a mismatch the
    // caller must not use them.
    if (words[cCheckWord] != sum)
    {
        char text[64];
        std::snprintf(text, sizeof(text), " reg read= %x reg calc= %x", words[cCheckWord], sum);
        EKV_REPORT(cReportGroup, cSeverityError, "VLK4Scaler4kWidget::GetCurrentCrops: %s", text);
        return EKV_STATUS_READ_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::PrepareSequence(bool, unsigned)
{
    // A configuration goes wholly to the registers or wholly to the shadow lists, never half and half.
    EKVAutoLock lock(&mLock);
    // Notes which bank is playing so that the first coefficient tasks write the other one. It is
    // read before anything changes, so a failure leaves the cores and the count in their earlier
    // mode.
    const EKVStatus status = mCores[cLH].GetCoeffPlayoutBank(mSequencePlayoutBank);
    if (status <= 0)
    {
        return status;
    }
    for (VLK4Scaler1DCT& core : mCores)
    {
        core.useSequencer(true);
    }
    mSequenceCount++;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::ReleaseSequence(bool, unsigned)
{
    EKVAutoLock lock(&mLock);
    // Prepares are counted, and only the release that brings the count to 0 returns the cores to
    // immediate writes. An extra release leaves the count at 0 instead of wrapping around.
    if (mSequenceCount > 0)
    {
        mSequenceCount--;
    }
    if (mSequenceCount == 0)
    {
        for (VLK4Scaler1DCT& core : mCores)
        {
            core.useSequencer(false);
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::GetSequencePipelineDepth(unsigned advance, unsigned& depth)
{
    // Matches the latest stage used by the tasks, advance + 2 for the vertical cores and the
    // crops: an advance of 1 gives a depth of 3.
    depth = advance + 2;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::GetSequenceNumTasks(unsigned& count)
{
    tblElement* table = nullptr;
    unsigned size = 0;
    const EKVStatus status = mGenerator.getVCoefficients(table, size);
    if (status <= 0)
    {
        return status;
    }
    // The vertical size is doubled to cover the horizontal table too, which counts on both having
    // the same number of entries. A table of 1000 gives 2000 + 113 = 2113 tasks. The total is kept
    // because WriteSequenceTasks clears that many entries.
    mTotalTasks = 2 * size + cFixedTasks;
    count = mTotalTasks;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::InitializeSequenceTasks(unsigned, unsigned, _VLK4RegSequenceTask*)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4kWidget::WriteSequenceTasks(unsigned, unsigned advance, _VLK4RegSequenceTask* tasks)
{
    // Clears the whole slot first, so positions that get no task below stay empty, including the
    // coefficient part when nothing is pending.
    std::memset(static_cast<void*>(tasks), 0, sizeof(_VLK4RegSequenceTask) * mTotalTasks);
    EKVAutoLock lock(&mLock);
    // Core settings take the first 92 entries and the crops the next 17, so coefficients start at
    // entry 109 whether or not the earlier parts were filled.
    _VLK4RegSequenceTask* next = WriteScalerTasks(advance, tasks);
    next = WriteVirtualTasks(advance, next);
    if (mCoefficientsPending)
    {
        // Cleared under the lock, so each generated set is sent once and a set generated later
        // raises the flag again.
        mCoefficientsPending = false;
        WriteCoeffTasks(advance, next);
    }
    return EKV_STATUS_SUCCESS;
}

// Turns each configured core's shadow list into tasks and returns the position after all four
// blocks of 23. A core that is skipped still uses up its block, which keeps the later parts at
// fixed positions.
_VLK4RegSequenceTask* VLK4Scaler4kWidget::WriteScalerTasks(unsigned advance, _VLK4RegSequenceTask* tasks)
{
    for (unsigned core = 0; core < cCoreCount; core++)
    {
        // The vertical cores (LH, RH) run a stage ahead of the horizontal ones.
        const int32_t stage = static_cast<int32_t>(advance) + (core == cLH || core == cRH ? 2 : 1);
        const VLK4Scaler1DCT::ShadowPair* shadow = mCores[core].shadowList();
        if (!mCores[core].shadowSet())
        {
            // A core never configured has no settings to send: its tasks stay empty (they never run).
            tasks += VLK4Scaler1DCT::cShadowCount;
            continue;
        }
        for (unsigned p = 0; p < VLK4Scaler1DCT::cShadowCount; p++)
        {
            tasks = Task(tasks, stage, shadow[p].reg, shadow[p].value);
        }
    }
    return tasks;
}

_VLK4RegSequenceTask* VLK4Scaler4kWidget::WriteVirtualTasks(unsigned advance, _VLK4RegSequenceTask* tasks)
{
    if (!mVirtualShadowSet)
    {
        // No crops were ever set: their tasks stay empty.
        return tasks + VLK4Scaler4KConfiguration::cVirtualCount;
    }
    for (const virtualBlockRegs& pair : mVirtualShadow)
    {
        // The crops run at the stage of the vertical cores, one later in number than that of the
        // horizontal ones.
        tasks = Task(tasks, static_cast<int32_t>(advance) + 2, pair.offset, pair.data);
    }
    return tasks;
}

// Writes the vertical table through LH and the horizontal one through TH, at the same stages as
// those cores' settings. Each table stands between two bank switches, which are the four switches
// counted in cFixedTasks.
_VLK4RegSequenceTask* VLK4Scaler4kWidget::WriteCoeffTasks(unsigned advance, _VLK4RegSequenceTask* tasks)
{
    const unsigned s = mSequencePlayoutBank;
    const struct
    {
        unsigned core;
        int32_t stage;
        unsigned base;
        bool vertical;
    } tables[] = {{cLH, static_cast<int32_t>(advance) + 2, mGenerator.verticalBase(), true},
                  {cTH, static_cast<int32_t>(advance) + 1, mGenerator.horizontalBase(), false}};
    for (const auto& t : tables)
    {
        unsigned base = 0, fpga = 0, wim1 = 0, wim2 = 0, rsm = 0, scaler = 0, coefficients = 0;
        mCores[t.core].GetRegisterOffsets(base, fpga, wim1, wim2, rsm, scaler, coefficients);
        // The bank bits are in the first word of the core's control group; the other section
        // offsets are not needed here.
        const unsigned control = base + fpga;
        tblElement* table = nullptr;
        unsigned count = 0;
        if (t.vertical)
        {
            mGenerator.getVCoefficients(table, count);
        }
        else
        {
            mGenerator.getHCoefficients(table, count);
        }
        // Write the bank not on air, then play it.
        tasks = Task(tasks, t.stage, control, s == 1 ? 0x10u : 0x8u, cBankMask);
        // With s = 0 the switch before this loop is 0x8, which writes bank 1 while bank 0 plays,
        // and the one after it is 0x18, which plays bank 1. Table registers are relative to the
        // table's base.
        for (unsigned e = 0; e < count; e++)
        {
            tasks = Task(tasks, t.stage, t.base + table[e].reg, table[e].value);
        }
        tasks = Task(tasks, t.stage, control, s == 0 ? 0x18u : 0x1u, cBankMask);
    }
    // The tasks run later, so the hardware cannot yet report the new bank; the member is flipped
    // here so that the next set goes to the other one.
    mSequencePlayoutBank = s == 0 ? 1 : 0;
    return tasks;
}

std::string VLK4Scaler4kWidget::GetFirmwareInfo()
{
    unsigned date = 0;
    unsigned version = 0;
    // If either word cannot be read the result is an empty string, never a partial text.
    if (mCores[cLH].GetFPGAVersion(date) <= 0 || mCores[cLH].GetScalerVersion(version) <= 0)
    {
        return std::string();
    }
    // The date word is month/day/year in BCD, one decimal digit per nibble.
    const auto digit = [date](unsigned nibble) { return std::to_string((date >> (nibble * 4)) & 0xF); };
    // Only the low 16 bits of the version word are shown. Nibble 7 is the leftmost digit, so a
    // date word of 0x12345678 prints as 12/34/5678.
    return "4K Scaler Firmware Version=" + std::to_string(version & 0xFFFF) + " Date: " + digit(7) +
           digit(6) + "/" + digit(5) + digit(4) + "/" + digit(3) + digit(2) + digit(1) + digit(0);
}

// This and the three getters below return pointers into the widget's own cores, so the caller must
// not delete them or keep them beyond the widget. Calls made through them do not take mLock.
VLK4Scaler1DCT* VLK4Scaler4kWidget::GetLHScaler()
{
    return &mCores[cLH];
}

VLK4Scaler1DCT* VLK4Scaler4kWidget::GetRHScaler()
{
    return &mCores[cRH];
}

VLK4Scaler1DCT* VLK4Scaler4kWidget::GetTHScaler()
{
    return &mCores[cTH];
}

VLK4Scaler1DCT* VLK4Scaler4kWidget::GetBHScaler()
{
    return &mCores[cBH];
}
