#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "vlk4/common/VLK4Scaler4KConfiguration.h"
#include "vlk4/common/VLK4ScalerCrop.h"
#include "vlk4/device/VLK4FIRCoeffGen.h"
#include "vlk4/device/VLK4Scaler1DCT.h"
#include "vlk4/sequencer/VLK4EffectTrackWidget.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <string>

// The 4K scaler of a Trivak Ultra expansion board: four one-dimensional scaler cores (LH, RH, TH, BH),
// each at its processor offset from the block, configured from a scaler configuration, with the current
// crops and their check word in virtual registers and double-buffered coefficient banks filled by the FIR
// generator (LH's RAM takes the vertical table, TH's the horizontal one).
class VLK4Scaler4kWidget : public VLK4FeatureWidget, public VLK4EffectTrackWidget
{
public:
    static constexpr unsigned cCoreCount = 4;

    VLK4Scaler4kWidget();

    // Also places the four cores: -12 when the processor offsets, sub-pixel bits or taps have fewer than
    // four values; a core's failure is returned.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // LH and TH scale, read back, and play and write coefficient bank 0.
    EKVStatus InitializeHardware() override;
    // Each core's WIM1, WIM2, RSM and scaler sections, and the control section of LH and TH, named
    // "Scaler <core> / <section> / " + the register, at offsets relative to the block.
    EKVStatus BuildRegisterIndex() override;

    // The four cores' element sets and the crops, as one change under the block's lock: a slot's tasks,
    // filled under it on the sequencer's thread, carry one configuration whole.
    virtual EKVStatus SetConfiguration(VLK4Scaler4KConfiguration& configuration);
    // New coefficients for the ratio b / a; c and d do not enter. Outside a sequence they are written
    // into the bank not on air, which then goes on air; inside one they wait for the next slot.
    virtual EKVStatus GenerateCoefficients(double a, double b, double c, double d);
    virtual EKVStatus SetFilterTypes(VLK4Scaler4kFilterType filter, VLK4Scaler4kWindowFunction window,
                                     VLK4Scaler4kFilterType interpolator);
    virtual EKVStatus SetBypass(bool bypass);
    // Bypassed when either LH or TH is.
    virtual EKVStatus GetBypass(bool& bypass);
    virtual EKVStatus SetInterlacedOutput(bool interlaced);
    virtual EKVStatus GetInterlacedOutput(bool& interlaced);
    // -8 when the check word does not match the crops read (the crops keep what was read).
    virtual EKVStatus GetCurrentCrops(VLK4ScalerCrop& input, VLK4ScalerCrop& output);
    // Counts the sequences using the block; the cores keep their element writes for tasks meanwhile.
    EKVStatus PrepareSequence(bool setupMode, unsigned slots) override;
    EKVStatus ReleaseSequence(bool setupMode, unsigned slots) override;
    EKVStatus GetSequencePipelineDepth(unsigned advance, unsigned& depth) override;
    // Core, virtual and coefficient tasks of one slot: 2 x table size + 113.
    EKVStatus GetSequenceNumTasks(unsigned& count) override;
    EKVStatus InitializeSequenceTasks(unsigned slot, unsigned advance, _VLK4RegSequenceTask* tasks) override;
    // The cores' element writes and the crops every slot; the coefficients, between bank switches, only
    // when new ones wait.
    EKVStatus WriteSequenceTasks(unsigned slot, unsigned advance, _VLK4RegSequenceTask* tasks) override;

    virtual VLK4Scaler1DCT* GetLHScaler();
    virtual VLK4Scaler1DCT* GetRHScaler();
    virtual VLK4Scaler1DCT* GetTHScaler();
    virtual VLK4Scaler1DCT* GetBHScaler();

    EKVStatus WriteVirtualRegs(const virtualBlockRegs* registers);
    EKVStatus PrepCoeffs();
    EKVStatus CommitCoeffs();
    EKVStatus SetOutputAdvance(unsigned vertical, unsigned horizontal);
    EKVStatus GetOutputAdvance(unsigned& vertical, unsigned& horizontal);
    // "4K Scaler Firmware Version=<n> Date: mm/dd/yyyy" from LH's version words; empty when unreadable.
    std::string GetFirmwareInfo();
    bool CoefficientsPending() const { return mCoefficientsPending; }
    // Each returns the task just past the last one it filled.
    _VLK4RegSequenceTask* WriteScalerTasks(unsigned advance, _VLK4RegSequenceTask* tasks);
    _VLK4RegSequenceTask* WriteVirtualTasks(unsigned advance, _VLK4RegSequenceTask* tasks);
    _VLK4RegSequenceTask* WriteCoeffTasks(unsigned advance, _VLK4RegSequenceTask* tasks);
    // The index sections, added after what the index holds; index counts the registers added.
    EKVStatus BuildRegisterFPGA(std::string& prefix, unsigned long& index, unsigned offset);
    EKVStatus BuildRegisterWIM(std::string& prefix, unsigned long& index, unsigned offset);
    EKVStatus BuildRegisterRSM(std::string& prefix, unsigned long& index, unsigned offset);
    EKVStatus BuildRegisterScaler(std::string& prefix, unsigned long& index, unsigned offset);
    // A coefficient RAM: "Coef Pos <i> Tap <j>" at offset + i x stride + j, then "Divider Pos <i>" after
    // the taps of each position. The block's index leaves it out.
    EKVStatus BuildRegisterCoef(std::string& prefix, unsigned& index, unsigned offset, unsigned phases,
                                unsigned stride, unsigned taps);

private:
    VLK4Scaler1DCT mCores[cCoreCount];
    VLK4FIRCoeffGen mGenerator;
    virtualBlockRegs mVirtualShadow[VLK4Scaler4KConfiguration::cVirtualCount];
    bool mVirtualShadowSet;
    bool mCoefficientsPending;
    int32_t mSequenceCount;
    EKVLock mLock;
    unsigned mImmediatePlayoutBank;
    unsigned mSequencePlayoutBank;
    unsigned mTotalTasks;
};
