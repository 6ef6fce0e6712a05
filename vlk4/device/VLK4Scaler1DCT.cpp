/*
 * Reads and writes the registers of one scaler core through the device's register cache.
 * Initialize must succeed first: it fetches the cache and takes the section offsets from the
 * device features. The field accessors then reach a register by adding base, control group offset
 * and word number, and go through writeField, readField or readFlag, which pass a failing status
 * on. ConfigureFromScalerElementDvr works on the WIM1 section instead and keeps a shadow copy of
 * its pairs; the mode set by useSequencer decides whether they are also written at once.
 */
#include "vlk4/device/VLK4Scaler1DCT.h"

#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/ScalerElementDvr.h"

namespace
{
// With a shift of 0 this mask makes a transfer cover the whole 32-bit word.
constexpr unsigned cAllBits = 0xFFFFFFFF;
// Words of the control group.
constexpr unsigned cGlobalControl = 0;
// Word numbers are added unscaled to the base and the group's offset; 7, 9, 11 and 12 have no
// accessor here.
constexpr unsigned cGlobalStatus = 1;
constexpr unsigned cFPGAVersion = 2;
constexpr unsigned cScalerVersion = 3;
constexpr unsigned cDnaHigh = 4;
constexpr unsigned cDnaLow = 5;
constexpr unsigned cDeviceFuse = 6;
constexpr unsigned cAuroraControl = 8;
constexpr unsigned cAuroraStatus = 10;
constexpr unsigned cHSyncAdvance = 13;
constexpr unsigned cVSyncAdvance = 14;
// "Global Control" fields.
constexpr unsigned cNotBypassMask = 0x1;
// A mask lies at the field's place in the word and the shift is its distance from bit 0, while
// callers pass the value unshifted: interlaced output is value 1, mask 0x40, shift 6. Mask and
// shift must therefore change together.
constexpr unsigned cReadbackMask = 0x4;
constexpr unsigned cReadbackShift = 2;
constexpr unsigned cWriteBankMask = 0x8;
constexpr unsigned cWriteBankShift = 3;
constexpr unsigned cPlayoutBankMask = 0x10;
constexpr unsigned cPlayoutBankShift = 4;
constexpr unsigned cInterlacedMask = 0x40;
constexpr unsigned cInterlacedShift = 6;
constexpr unsigned cAdvanceMask = 0xFFFF;
constexpr unsigned cAuroraResetOn = 0x110;
} // namespace

// No register can be reached yet, since mpRegisterCache stays null until Initialize. The shadow
// list is zeroed and marked as not set, so its register numbers of 0 are not taken for real ones.
VLK4Scaler1DCT::VLK4Scaler1DCT()
    : mShadow{}, mpDeviceControl(nullptr), mpDeviceFeatures(nullptr), mpRegisterCache(nullptr),
      mRegisterBase(0), mFPGAControlOffset(0), mWIM1Offset(0), mWIM2Offset(0), mRSMOffset(0),
      mScalerOffset(0), mCoefficientOffset(0), mPhases(0), mTaps(0), mCoefficientStride(0),
      mUseSequencer(false), mShadowSet(false)
{
}

VLK4Scaler1DCT::~VLK4Scaler1DCT() = default;

// Members are filled in as the checks pass and are not rolled back, so a failed call can leave a
// new base beside old offsets. Use the accessors only after a success.
EKVStatus VLK4Scaler1DCT::Initialize(VLK4DeviceControl* control, unsigned base, unsigned phases,
                                     unsigned taps)
{
    mpDeviceControl = control;
    if (control == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mpDeviceFeatures = control->GetDeviceFeatures();
    mpRegisterCache = control->GetRegisterCache();
    if (mpDeviceFeatures == nullptr || mpRegisterCache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mRegisterBase = base;
    // Pairs each feature with the member that receives it, so the six offsets share one check and
    // one query.
    const struct
    {
        _VLK4Feature feature;
        unsigned* offset;
    } sections[] = {
        {VLK4_Feature_Scaler1dCt_FPGA_Control_Offset, &mFPGAControlOffset},
        {VLK4_Feature_Scaler1dCt_WIM1_Control_Offset, &mWIM1Offset},
        {VLK4_Feature_Scaler1dCt_WIM2_Control_Offset, &mWIM2Offset},
        {VLK4_Feature_Scaler1dCt_RSM_Control_Offset, &mRSMOffset},
        {VLK4_Feature_Scaler1dCt_Scaler_Control_Offset, &mScalerOffset},
        {VLK4_Feature_Scaler1dCt_Coefficient_Table_Offset, &mCoefficientOffset},
    };
    for (const auto& section : sections)
    {
        // An absent offset could not be told from an offset of 0 by its number alone, so existence
        // is asked first.
        if (!mpDeviceFeatures->QueryExist(section.feature))
        {
            return EKV_STATUS_ABSENT;
        }
        *section.offset = static_cast<unsigned>(mpDeviceFeatures->QueryInteger(section.feature, 0));
    }
    mPhases = phases;
    mTaps = taps;
    // Both numbers are already stored at this point, but the stride still has its earlier value.
    if (phases == 0 || taps == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The smallest power of two above taps + 1.
    unsigned stride = 1;
    // The test is <=, so the stride ends strictly above taps + 1: 6 taps give 8, while 7 taps give
    // 16 because 8 is not above 8.
    while (stride <= taps + 1)
    {
        stride <<= 1;
    }
    mCoefficientStride = stride;
    // Initializing again returns to immediate writes but leaves the shadow list and its flag as
    // they were.
    mUseSequencer = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler1DCT::writeField(unsigned word, unsigned value, unsigned mask, unsigned shift)
{
    return mpRegisterCache->RegisterWrite(mRegisterBase + mFPGAControlOffset + word, value, mask, shift);
}

// The caller's variable goes straight to the cache, so a caller that must keep its old value on
// failure reads into a local first, as readFlag and GetDeviceDna do.
EKVStatus VLK4Scaler1DCT::readField(unsigned word, unsigned& value, unsigned mask, unsigned shift)
{
    return mpRegisterCache->RegisterRead(mRegisterBase + mFPGAControlOffset + word, &value, mask, shift);
}

EKVStatus VLK4Scaler1DCT::readFlag(unsigned word, bool& flag, unsigned mask, unsigned shift, bool whenZero)
{
    unsigned value = 0;
    const EKVStatus status = readField(word, value, mask, shift);
    if (status <= 0)
    {
        return status;
    }
    // whenZero gives the sense of the bit. Bypass passes true, so a 1 read back means false;
    // interlaced output passes false, so a 1 means true. A failed read has returned above with the
    // flag untouched.
    flag = value == 0 ? whenZero : !whenZero;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler1DCT::SetBypass(bool bypass)
{
    // The hardware bit says "not bypassed".
    return writeField(cGlobalControl, bypass ? 0u : 1u, cNotBypassMask, 0);
}

EKVStatus VLK4Scaler1DCT::GetBypass(bool& bypass)
{
    return readFlag(cGlobalControl, bypass, cNotBypassMask, 0, true);
}

EKVStatus VLK4Scaler1DCT::SetInterlacedOutput(bool interlaced)
{
    return writeField(cGlobalControl, interlaced ? 1u : 0u, cInterlacedMask, cInterlacedShift);
}

EKVStatus VLK4Scaler1DCT::GetInterlacedOutput(bool& interlaced)
{
    return readFlag(cGlobalControl, interlaced, cInterlacedMask, cInterlacedShift, false);
}

// The write bank is bit 3 and the playout bank bit 4 of the same word; the masks let one be
// changed without the other.
EKVStatus VLK4Scaler1DCT::SetCoeffWriteBank(unsigned bank)
{
    return writeField(cGlobalControl, bank, cWriteBankMask, cWriteBankShift);
}

EKVStatus VLK4Scaler1DCT::GetCoeffWriteBank(unsigned& bank)
{
    return readField(cGlobalControl, bank, cWriteBankMask, cWriteBankShift);
}

EKVStatus VLK4Scaler1DCT::SetCoeffPlayoutBank(unsigned bank)
{
    return writeField(cGlobalControl, bank, cPlayoutBankMask, cPlayoutBankShift);
}

EKVStatus VLK4Scaler1DCT::GetCoeffPlayoutBank(unsigned& bank)
{
    return readField(cGlobalControl, bank, cPlayoutBankMask, cPlayoutBankShift);
}

EKVStatus VLK4Scaler1DCT::SetActiveReadback(bool readback)
{
    return writeField(cGlobalControl, readback ? 1u : 0u, cReadbackMask, cReadbackShift);
}

EKVStatus VLK4Scaler1DCT::GetActiveReadback(bool& readback)
{
    return readFlag(cGlobalControl, readback, cReadbackMask, cReadbackShift, false);
}

EKVStatus VLK4Scaler1DCT::SetAuroraControl(unsigned control)
{
    return writeField(cAuroraControl, control, cAllBits, 0);
}

EKVStatus VLK4Scaler1DCT::GetAuroraControl(unsigned& control)
{
    return readField(cAuroraControl, control, cAllBits, 0);
}

EKVStatus VLK4Scaler1DCT::SetAuroraReset(bool reset)
{
    // Covers the whole word, unlike the one-bit setters above, so it replaces whatever
    // SetAuroraControl wrote before.
    return writeField(cAuroraControl, reset ? cAuroraResetOn : 0u, cAllBits, 0);
}

EKVStatus VLK4Scaler1DCT::GetAuroraStatus(unsigned& auroraStatus)
{
    return readField(cAuroraStatus, auroraStatus, cAllBits, 0);
}

EKVStatus VLK4Scaler1DCT::Set_H_OutputSyncAdvance(unsigned advance)
{
    return writeField(cHSyncAdvance, advance, cAdvanceMask, 0);
}

EKVStatus VLK4Scaler1DCT::Get_H_OutputSyncAdvance(unsigned& advance)
{
    return readField(cHSyncAdvance, advance, cAdvanceMask, 0);
}

EKVStatus VLK4Scaler1DCT::Set_V_OutputSyncAdvance(unsigned advance)
{
    return writeField(cVSyncAdvance, advance, cAdvanceMask, 0);
}

EKVStatus VLK4Scaler1DCT::Get_V_OutputSyncAdvance(unsigned& advance)
{
    return readField(cVSyncAdvance, advance, cAdvanceMask, 0);
}

EKVStatus VLK4Scaler1DCT::GetGlobalStatus(unsigned& status)
{
    return readField(cGlobalStatus, status, cAllBits, 0);
}

EKVStatus VLK4Scaler1DCT::GetFPGAVersion(unsigned& version)
{
    return readField(cFPGAVersion, version, cAllBits, 0);
}

EKVStatus VLK4Scaler1DCT::GetScalerVersion(unsigned& version)
{
    return readField(cScalerVersion, version, cAllBits, 0);
}

EKVStatus VLK4Scaler1DCT::GetDeviceDna(unsigned& high, unsigned& low)
{
    // Both halves are read into locals and handed over together, so a failure of the second read
    // cannot leave a new high half beside an old low one.
    unsigned dnaHigh = 0;
    unsigned dnaLow = 0;
    EKVStatus status = readField(cDnaHigh, dnaHigh, cAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    status = readField(cDnaLow, dnaLow, cAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    high = dnaHigh;
    low = dnaLow;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler1DCT::GetDeviceFuse(unsigned& fuse)
{
    return readField(cDeviceFuse, fuse, cAllBits, 0);
}

// Gives stored numbers without touching the hardware; they are 0 before Initialize. The six
// section offsets are relative to the base.
EKVStatus VLK4Scaler1DCT::GetRegisterOffsets(unsigned& base, unsigned& fpga, unsigned& wim1, unsigned& wim2,
                                             unsigned& rsm, unsigned& scaler, unsigned& coefficients)
{
    base = mRegisterBase;
    fpga = mFPGAControlOffset;
    wim1 = mWIM1Offset;
    wim2 = mWIM2Offset;
    rsm = mRSMOffset;
    scaler = mScalerOffset;
    coefficients = mCoefficientOffset;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler1DCT::GetScalerCoefficientRange(unsigned& phases, unsigned& stride, unsigned& taps)
{
    phases = mPhases;
    stride = mCoefficientStride;
    taps = mTaps;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler1DCT::ConfigureFromScalerElementDvr(ScalerElementDvr* element)
{
    if (element == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const ScalerElementDvr::Pair* pairs = element->GetPairs();
    // The element numbers its registers from the WIM1 section; this sum makes them absolute for
    // both the shadow list and the direct writes.
    const unsigned section = mRegisterBase + mWIM1Offset;
    // The shadow list always holds the core's latest element, written at once or not, so that a sequence
    // prepared after an immediate configuration sends the settings the core has rather than empty pairs.
    for (unsigned p = 0; p < cShadowCount; p++)
    {
        mShadow[p] = {section + pairs[p].reg, pairs[p].value};
    }
    mShadowSet = true;
    // In this mode success means that the pairs were kept, not that a register was written.
    if (mUseSequencer)
    {
        return EKV_STATUS_SUCCESS;
    }
    // This count comes from the element's class and the shadow's from this one, so GetPairs must
    // supply at least the larger number of pairs.
    for (unsigned p = 0; p < ScalerElementDvr::cPairCount; p++)
    {
        const EKVStatus status =
            mpRegisterCache->RegisterWrite(section + pairs[p].reg, pairs[p].value, cAllBits, 0);
        // Stops at the first failure: earlier pairs are already written, while the shadow list
        // holds the complete set.
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Switches the mode and nothing else; pairs kept while it was on are not written when it is turned
// off.
EKVStatus VLK4Scaler1DCT::useSequencer(bool use)
{
    mUseSequencer = use;
    return EKV_STATUS_SUCCESS;
}
