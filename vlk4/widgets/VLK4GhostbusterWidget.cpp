/*
 * Controls a 3D ghost-cancelling block through register fields placed relative to mRegisterOffset.
 * Mode setters check their enum and write it less 1; the matching getters add the 1 back and store
 * a result only on a positive status. The 96-entry table sits behind one address field and one
 * data field, so an address must be set before data moves and every table access shares that
 * state. Matrix coefficients pass from the double methods through the int overloads to
 * WriteCoefficient and ReadCoefficient. mPreset is the one software copy: coefficient writes clear
 * it, and a complete matrix sets it.
 */
#include "vlk4/widgets/VLK4GhostbusterWidget.h"

#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4CSCCoefficient.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// A field is given as word, lowest bit and width. Six settings share word 0, starting at bits 0,
// 4, 8, 12, 16 and 20, so each write must stay within its own field.
constexpr VLK4RegisterField cProcessorMode = {0, 0, 2};
// Kept as a bare shift, like the other two bypass bits, because ReadFlag takes a word and a shift
// and builds the one-bit field itself.
constexpr unsigned cRealDBypassShift = 4;
constexpr VLK4RegisterField cChromaFilterEdge = {0, 8, 1};
constexpr VLK4RegisterField cChromaFilterSelect = {0, 12, 2};
constexpr unsigned cGammaLUTBypassShift = 16;
constexpr unsigned cCSCBypassShift = 20;
// Seven bits could hold 0 to 127; SetGhostbusterTableAddress lets only 0 to 95 through. The
// auto-increment flag lives in the same word, at bit 8.
constexpr VLK4RegisterField cTableAddress = {2, 0, 7};
constexpr VLK4RegisterField cTableAutoIncrement = {2, 8, 1};
constexpr VLK4RegisterField cTableData = {3, 0, 15};
// Both eyes' inputs share word 63, the left eye in the higher byte: left code 0x12 with right code
// 0x34 reads as 0x1234 in the low 16 bits.
constexpr VLK4RegisterField cLeftEyeInput = {63, 8, 8};
constexpr VLK4RegisterField cRightEyeInput = {63, 0, 8};

// Three components of 32 zones each, so this must change together with cZones and the component
// enum.
constexpr unsigned cTableEntries = 96;
constexpr unsigned cZones = 32;
// A 3 by 3 matrix, stored row by row.
constexpr unsigned cCoefficientCount = 9;
// Each eye's nine coefficient words: the left eye's from word 4, the right eye's from word 13.
constexpr unsigned cLeftEyeCoefficients = 4;
// Follows directly on the left eye's block: words 4 to 12 are the left eye's, 13 to 21 the right
// eye's.
constexpr unsigned cRightEyeCoefficients = 13;
// Coefficients are 27-bit two's complement numbers, from -0x4000000 to 0x3FFFFFF.
constexpr unsigned cCoefficientMask = 0x7FFFFFF;
// Bit 26, the top bit of the 27; ReadCoefficient extends it into the upper five bits of an int.
constexpr unsigned cCoefficientSignBit = 0x4000000;

using CoefficientSetter = EKVStatus (VLK4GhostbusterWidget::*)(VLK4Ghostbuster3DChannelSelect, double);
using CoefficientGetter = EKVStatus (VLK4GhostbusterWidget::*)(VLK4Ghostbuster3DChannelSelect, double&);

// Entry k belongs to matrix row k / 3, column k % 3, and to the eye's coefficient word k. The
// order must match all three, or whole-matrix calls would put values in the wrong place. The
// pointer type picks the double overload of each method.
const CoefficientSetter cSetters[] = {
    &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_X, &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_Y,
    &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_Z, &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_X,
    &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_Y, &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_Z,
    &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_X, &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_Y,
    &VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_Z,
};
// Has to keep the same order as cSetters, so that a matrix written through one list reads back
// into the same cells through the other.
const CoefficientGetter cGetters[] = {
    &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_X, &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_Y,
    &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_Z, &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_X,
    &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_Y, &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_Z,
    &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_X, &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_Y,
    &VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_Z,
};

// Turns an eye and a coefficient index into a word of the block: index 8 gives word 12 for the
// left eye and 21 for the right. The index is not checked here; the callers pass constants 0 to 8.
// For another eye value it returns false and leaves word as it was.
bool EyeWord(VLK4Ghostbuster3DChannelSelect eye, unsigned index, unsigned& word)
{
    if (eye == VLK4_Ghostbuster3DChannelSelect_LeftEye)
    {
        word = cLeftEyeCoefficients + index;
        return true;
    }
    if (eye == VLK4_Ghostbuster3DChannelSelect_RightEye)
    {
        word = cRightEyeCoefficients + index;
        return true;
    }
    return false;
}

// The result points to a constant with static lifetime, so the caller does not own it; nullptr
// means the value names neither eye.
const VLK4RegisterField* EyeInput(VLK4Ghostbuster3DChannelSelect eye)
{
    if (eye == VLK4_Ghostbuster3DChannelSelect_LeftEye)
    {
        return &cLeftEyeInput;
    }
    if (eye == VLK4_Ghostbuster3DChannelSelect_RightEye)
    {
        return &cRightEyeInput;
    }
    return nullptr;
}

} // namespace

// mPreset starts at 0, the same value it has after a single coefficient is changed.
VLK4GhostbusterWidget::VLK4GhostbusterWidget()
    : VLK4FeatureWidget(VLK4_Feature_GhostbusterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mPreset(0)
{
}

EKVStatus VLK4GhostbusterWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4GhostbusterRegisterIndex);
}

// The check comes before the subtraction because the enum is unsigned: Unknown, 0, would wrap to
// 0xFFFFFFFF. RealDGhost, 3, is written as code 2.
EKVStatus VLK4GhostbusterWidget::Set3DProcessorMode(VLK4Ghostbuster3DProcessorMode mode)
{
    if (mode < VLK4_Ghostbuster3DProcessorMode_Bypass || mode > VLK4_Ghostbuster3DProcessorMode_RealDGhost)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cProcessorMode.Write(mpRegisterCache, mRegisterOffset, mode - 1);
}

EKVStatus VLK4GhostbusterWidget::Get3DProcessorMode(VLK4Ghostbuster3DProcessorMode& mode)
{
    unsigned code = 0;
    const EKVStatus status = cProcessorMode.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        // Two bits can also read as 3, for which there is no mode; casting 4 would give a value
        // outside the enum.
        mode = code < 3 ? static_cast<VLK4Ghostbuster3DProcessorMode>(code + 1)
                        : VLK4_Ghostbuster3DProcessorMode_Unknown;
    }
    return status;
}

// Builds a one-bit field in place, so only bit 4 of the shared word is addressed.
EKVStatus VLK4GhostbusterWidget::SetRealDHardwareBypassEnable(bool enable)
{
    return VLK4RegisterField{0, cRealDBypassShift, 1}.Write(mpRegisterCache, mRegisterOffset,
                                                            enable ? 1u : 0u);
}

EKVStatus VLK4GhostbusterWidget::GetRealDHardwareBypassEnable(bool& enable)
{
    return ReadFlag(0, cRealDBypassShift, enable);
}

// Blanking is written as 0 and Extend as 1, which fills the one-bit field.
EKVStatus VLK4GhostbusterWidget::SetChromaFilterEdgeMode(VLK4GhostbusterChromaFilterEdge mode)
{
    if (mode < VLK4_GhostbusterChromaFilterEdge_Blanking || mode > VLK4_GhostbusterChromaFilterEdge_Extend)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cChromaFilterEdge.Write(mpRegisterCache, mRegisterOffset, mode - 1);
}

EKVStatus VLK4GhostbusterWidget::GetChromaFilterEdgeMode(VLK4GhostbusterChromaFilterEdge& mode)
{
    unsigned code = 0;
    const EKVStatus status = cChromaFilterEdge.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        // No Unknown case is needed: a one-bit field reads 0 or 1, and both have a name.
        mode = static_cast<VLK4GhostbusterChromaFilterEdge>(code + 1);
    }
    return status;
}

// Full, Simple and Off are written as 0, 1 and 2.
EKVStatus VLK4GhostbusterWidget::SetChromaFilterSelect(VLK4GhostbusterChromaFilterSelect select)
{
    if (select < VLK4_GhostbusterChromaFilterSelect_Full || select > VLK4_GhostbusterChromaFilterSelect_Off)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cChromaFilterSelect.Write(mpRegisterCache, mRegisterOffset, select - 1);
}

// Code 3 comes back as Unknown, which SetChromaFilterSelect refuses, so a caller that saves and
// restores the setting must handle that value.
EKVStatus VLK4GhostbusterWidget::GetChromaFilterSelect(VLK4GhostbusterChromaFilterSelect& select)
{
    unsigned code = 0;
    const EKVStatus status = cChromaFilterSelect.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        select = code < 3 ? static_cast<VLK4GhostbusterChromaFilterSelect>(code + 1)
                          : VLK4_GhostbusterChromaFilterSelect_Unknown;
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::SetGammaLUTBypassEnable(bool enable)
{
    return VLK4RegisterField{0, cGammaLUTBypassShift, 1}.Write(mpRegisterCache, mRegisterOffset,
                                                               enable ? 1u : 0u);
}

EKVStatus VLK4GhostbusterWidget::GetGammaLUTBypassEnable(bool& enable)
{
    return ReadFlag(0, cGammaLUTBypassShift, enable);
}

EKVStatus VLK4GhostbusterWidget::SetGhostbusterTableAddress(unsigned address)
{
    // 95 is the last entry; 96 would still fit the seven-bit field, so the limit has to be
    // enforced here.
    if (address >= cTableEntries)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cTableAddress.Write(mpRegisterCache, mRegisterOffset, address);
}

EKVStatus VLK4GhostbusterWidget::GetGhostbusterTableAddress(unsigned& address)
{
    return cTableAddress.Read(mpRegisterCache, mRegisterOffset, address);
}

// Decides whether the address moves on by itself between data writes. The block load turns it on
// for its own duration; the single-entry calls set an address each time.
EKVStatus VLK4GhostbusterWidget::SetGhostbusterTableAutoIncrement(bool enable)
{
    return cTableAutoIncrement.Write(mpRegisterCache, mRegisterOffset, enable ? 1u : 0u);
}

EKVStatus VLK4GhostbusterWidget::GetGhostbusterTableAutoIncrement(bool& enable)
{
    return ReadFlag(cTableAutoIncrement.word, cTableAutoIncrement.shift, enable);
}

// Writes to whatever address the block holds at that moment. Callers that need a certain entry
// should use an overload that takes an address, or set the address first.
EKVStatus VLK4GhostbusterWidget::SetGhostbusterTableData(unsigned short value)
{
    return cTableData.Write(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4GhostbusterWidget::GetGhostbusterTableData(unsigned short& value)
{
    // The field read delivers an unsigned int, so it goes through a local; value keeps its old
    // content when the read fails.
    unsigned read = 0;
    const EKVStatus status = cTableData.Read(mpRegisterCache, mRegisterOffset, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::SetGhostbusterTableData(unsigned address, unsigned short value)
{
    // Address first, then data: if the address is refused, nothing is written, since the data
    // would land on the entry selected earlier.
    const EKVStatus status = SetGhostbusterTableAddress(address);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return SetGhostbusterTableData(value);
}

// Although a getter, this writes the address field, so it moves the position that a following
// address-less data call uses.
EKVStatus VLK4GhostbusterWidget::GetGhostbusterTableData(unsigned address, unsigned short& value)
{
    const EKVStatus status = SetGhostbusterTableAddress(address);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return GetGhostbusterTableData(value);
}

// Maps the pair to a flat address first: component 2, zone 5 becomes 32 + 5 = 37.
EKVStatus VLK4GhostbusterWidget::SetGhostbusterTableData(VLK4GhostbusterRealDComponentSelect component,
                                                         unsigned char zone, unsigned short value)
{
    unsigned address = 0;
    const EKVStatus status = GetRealDAddressFromComponentAndZone(component, zone, address);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return SetGhostbusterTableData(address, value);
}

// Uses the same mapping as the setter, so a component and zone name the same entry in both
// directions.
EKVStatus VLK4GhostbusterWidget::GetGhostbusterTableData(VLK4GhostbusterRealDComponentSelect component,
                                                         unsigned char zone, unsigned short& value)
{
    unsigned address = 0;
    const EKVStatus status = GetRealDAddressFromComponentAndZone(component, zone, address);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return GetGhostbusterTableData(address, value);
}

// Loads a run of entries by setting the address once and letting the block step it. The order is:
// check the range, note the auto-increment state, turn it on if needed, set the address, write the
// data, and put the state back.
EKVStatus VLK4GhostbusterWidget::SetGhostbusterTableData(unsigned start, unsigned count,
                                                         unsigned short* values)
{
    // Tested before the pointer, so an empty load succeeds even with a null pointer.
    if (count == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus status = CheckRange(start, count, values);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    bool wasOn = false;
    // The earlier state is kept so that a caller who had the increment on finds it still on
    // afterwards.
    status = GetGhostbusterTableAutoIncrement(wasOn);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    if (!wasOn)
    {
        status = SetGhostbusterTableAutoIncrement(true);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    // With start 30 and count 3 the values go to 30, 31 and 32, running over from the first
    // component's last zones into the second's zone 0. The loop ends at the first failure, leaving
    // earlier entries written.
    status = SetGhostbusterTableAddress(start);
    for (unsigned i = 0; i < count && status == EKV_STATUS_SUCCESS; i++)
    {
        status = SetGhostbusterTableData(values[i]);
    }
    // Single-entry writes after a load expect the address to stay put: the increment goes back to what
    // it was whether or not the load got through.
    if (!wasOn)
    {
        // A failed load is the more useful error, so the status of the restoring write is returned
        // only when the load itself succeeded.
        const EKVStatus restored = SetGhostbusterTableAutoIncrement(false);
        if (status == EKV_STATUS_SUCCESS)
        {
            return restored;
        }
    }
    return status;
}

// Unlike the block load, this sets the address anew for each entry, so it does not switch the
// increment on. That costs two register accesses per value.
EKVStatus VLK4GhostbusterWidget::GetGhostbusterTableData(unsigned start, unsigned count,
                                                         unsigned short* values)
{
    if (count == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus status = CheckRange(start, count, values);
    // A failed range check skips the loop. If a later read fails, the values before it have
    // already been stored.
    for (unsigned i = 0; i < count && status == EKV_STATUS_SUCCESS; i++)
    {
        status = GetGhostbusterTableData(start + i, values[i]);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::SetPostProcessorCSCBypassEnable(bool enable)
{
    return VLK4RegisterField{0, cCSCBypassShift, 1}.Write(mpRegisterCache, mRegisterOffset, enable ? 1u : 0u);
}

EKVStatus VLK4GhostbusterWidget::GetPostProcessorCSCBypassEnable(bool& enable)
{
    return ReadFlag(0, cCSCBypassShift, enable);
}

// Writes the nine coefficients one by one and stops at the first failure, leaving the earlier ones
// in the hardware and the preset at 0.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC(VLK4Ghostbuster3DChannelSelect eye, VLK4CSCMatrix& matrix)
{
    for (unsigned k = 0; k < cCoefficientCount; k++)
    {
        // For k = 5 this passes row 1, column 2 to the G_Z setter.
        const EKVStatus status = (this->*cSetters[k])(eye, matrix.mCoef[k / 3][k % 3]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    // Must come after the loop, because each coefficient write resets mPreset to 0. The number is
    // held once for the widget, not per eye.
    mPreset = static_cast<unsigned>(matrix.mPreset);
    return EKV_STATUS_SUCCESS;
}

// The coefficients are read from the hardware, but the preset comes from mPreset. After a failure
// the matrix holds the cells read so far and keeps its old preset.
EKVStatus VLK4GhostbusterWidget::GetDolbyCSC(VLK4Ghostbuster3DChannelSelect eye, VLK4CSCMatrix& matrix)
{
    for (unsigned k = 0; k < cCoefficientCount; k++)
    {
        const EKVStatus status = (this->*cGetters[k])(eye, matrix.mCoef[k / 3][k % 3]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    matrix.mPreset = static_cast<VLK4CSCMatrix_Preset>(mPreset);
    return EKV_STATUS_SUCCESS;
}

// Takes nine doubles in row order; the array length cannot be checked, so the caller must provide
// all nine.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficients(VLK4Ghostbuster3DChannelSelect eye,
                                                          double* coefficients)
{
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned k = 0; k < cCoefficientCount && status == EKV_STATUS_SUCCESS; k++)
    {
        status = (this->*cSetters[k])(eye, coefficients[k]);
    }
    // A plain list of numbers carries no preset, so none is remembered, whether or not the writes
    // succeed.
    mPreset = 0;
    return status;
}

// Fills the caller's array in the order SetDolbyCSC_Coefficients takes, and leaves the remaining
// elements alone after a failure.
EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficients(VLK4Ghostbuster3DChannelSelect eye,
                                                          double* coefficients)
{
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned k = 0; k < cCoefficientCount && status == EKV_STATUS_SUCCESS; k++)
    {
        status = (this->*cGetters[k])(eye, coefficients[k]);
    }
    return status;
}

// The register takes the code that the source map gives for this source on mBus, not the
// VLK4VideoSource number itself. The source is mapped before the eye is looked at, so a source
// that cannot be mapped decides the status when both are wrong.
EKVStatus VLK4GhostbusterWidget::Set_InputSelect(VLK4Ghostbuster3DChannelSelect eye, unsigned char source)
{
    uint32_t code = 0;
    const EKVStatus status =
        mpVideoSourceMap->MapVideoSource(static_cast<VLK4VideoSource>(source), mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    const VLK4RegisterField* field = EyeInput(eye);
    if (field == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return field->Write(mpRegisterCache, mRegisterOffset, code);
}

// Reverses Set_InputSelect: finds the eye's field, reads the code and maps it back to a source.
// Here the eye is checked first, before any register is read.
EKVStatus VLK4GhostbusterWidget::Get_InputSelect(VLK4Ghostbuster3DChannelSelect eye, unsigned char& source)
{
    const VLK4RegisterField* field = EyeInput(eye);
    if (field == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned code = 0;
    EKVStatus status = field->Read(mpRegisterCache, mRegisterOffset, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // A separate variable keeps source unchanged unless both the read and the mapping succeed.
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = static_cast<unsigned char>(mapped);
    return EKV_STATUS_SUCCESS;
}

// Delegates to VLK4CSCCoefficient so that the scaling is defined in one place for both directions.
int VLK4GhostbusterWidget::ConvertCoefFloatToInt(double value)
{
    return VLK4CSCCoefficient::FloatToInt(value);
}

double VLK4GhostbusterWidget::ConvertCoefIntToFloat(int value)
{
    return VLK4CSCCoefficient::IntToFloat(value);
}

// WriteCoefficient applies this to each value, so the int setters get the same limit as the double
// ones.
int VLK4GhostbusterWidget::HardwareLimit(int value)
{
    return VLK4CSCCoefficient::HardwareLimit(value);
}

// Lays the components out one after another, 32 entries each: component 3 with zone 31 gives 64 +
// 31 = 95, the table's last entry. Callers must not use the address unless the status is a
// success.
EKVStatus
VLK4GhostbusterWidget::GetRealDAddressFromComponentAndZone(VLK4GhostbusterRealDComponentSelect component,
                                                           unsigned char zone, unsigned& address)
{
    if (component < VLK4_GhostbusterRealDComponentSelect_1 ||
        component > VLK4_GhostbusterRealDComponentSelect_3)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const unsigned base = (component - 1) * cZones;
    // Set before the zone is checked, so a zone of 32 or more leaves the component's first address
    // behind along with the error; a bad component leaves the argument untouched.
    address = base;
    if (zone >= cZones)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    address = base + zone;
    return EKV_STATUS_SUCCESS;
}

// The common end of every coefficient setter: limits the value, forgets the preset and writes the
// word for this eye and index.
EKVStatus VLK4GhostbusterWidget::WriteCoefficient(VLK4Ghostbuster3DChannelSelect eye, unsigned index,
                                                  int value)
{
    const int limited = HardwareLimit(value);
    // Once a single cell may differ, the matrix no longer stands for a named preset. This is
    // cleared ahead of the eye check and the write, so it is also lost when either fails.
    mPreset = 0;
    unsigned word = 0;
    if (!EyeWord(eye, index, word))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The mask limits the write to 27 bits: -1, which is 0xFFFFFFFF as unsigned, is stored as
    // 0x7FFFFFF.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + word,
                                          static_cast<unsigned>(limited), cCoefficientMask, 0);
}

// The common end of every coefficient getter; it leaves value alone if the eye is unknown or the
// read fails.
EKVStatus VLK4GhostbusterWidget::ReadCoefficient(VLK4Ghostbuster3DChannelSelect eye, unsigned index,
                                                 int& value)
{
    unsigned word = 0;
    if (!EyeWord(eye, index, word))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned field = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + word,
                                                           &field, cCoefficientMask, 0);
    if (status > 0)
    {
        // Extends the sign by hand: 0x7FFFFFF has bit 26 set, so the upper five bits are filled in
        // and it becomes -1, while 0x3FFFFFF stays 67108863.
        value = static_cast<int>((field & cCoefficientSignBit) ? (field | ~cCoefficientMask) : field);
    }
    return status;
}

// Serves the getters of one-bit settings; flag changes only when the read succeeds.
EKVStatus VLK4GhostbusterWidget::ReadFlag(unsigned word, unsigned shift, bool& flag)
{
    unsigned bit = 0;
    const EKVStatus status = VLK4RegisterField{word, shift, 1}.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status > 0)
    {
        flag = bit != 0;
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::CheckRange(unsigned start, unsigned count, const unsigned short* values)
{
    if (values == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Comparing count with the room left avoids adding the two, which could wrap around for a huge
    // count. From start 90, a count of 6 passes and 7 does not. Testing start first keeps the
    // subtraction from going below 0.
    if (start >= cTableEntries || count > cTableEntries - start)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return EKV_STATUS_SUCCESS;
}

// All nine coefficients follow this pattern: the double overload converts and calls the int
// overload, which the converted value's type selects.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_X(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_R_X(eye, ConvertCoefFloatToInt(value));
}

// Takes the register code as it is, so the argument's type matters: passing 1 writes code 1, while
// 1.0 is converted first. Index 0 is word 4 or 13.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_X(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 0, value);
}

// The int local selects the raw overload; the conversion runs only on a successful read, so value
// is otherwise unchanged.
EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_X(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_R_X(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

// Gives the sign-extended register code without conversion.
EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_X(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 0, value);
}

EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_Y(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_R_Y(eye, ConvertCoefFloatToInt(value));
}

// Index 1: word 5 for the left eye, 14 for the right.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_Y(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 1, value);
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_Y(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_R_Y(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_Y(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 1, value);
}

EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_Z(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_R_Z(eye, ConvertCoefFloatToInt(value));
}

// Index 2 ends the first matrix row, at word 6 or 15.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_R_Z(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 2, value);
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_Z(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_R_Z(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_R_Z(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 2, value);
}

EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_X(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_G_X(eye, ConvertCoefFloatToInt(value));
}

// Index 3 starts the second row, since 3 / 3 is 1 and 3 % 3 is 0; it lies at word 7 or 16.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_X(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 3, value);
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_X(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_G_X(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_X(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 3, value);
}

EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_Y(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_G_Y(eye, ConvertCoefFloatToInt(value));
}

// Index 4, the middle of the matrix, at word 8 or 17.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_Y(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 4, value);
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_Y(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_G_Y(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_Y(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 4, value);
}

EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_Z(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_G_Z(eye, ConvertCoefFloatToInt(value));
}

// Index 5 ends the second row, at word 9 or 18.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_G_Z(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 5, value);
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_Z(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_G_Z(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_G_Z(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 5, value);
}

EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_X(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_B_X(eye, ConvertCoefFloatToInt(value));
}

// Index 6 starts the third row, at word 10 or 19.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_X(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 6, value);
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_X(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_B_X(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_X(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 6, value);
}

EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_Y(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_B_Y(eye, ConvertCoefFloatToInt(value));
}

// Index 7, at word 11 or 20.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_Y(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 7, value);
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_Y(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_B_Y(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_Y(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 7, value);
}

EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_Z(VLK4Ghostbuster3DChannelSelect eye, double value)
{
    return SetDolbyCSC_Coefficient_B_Z(eye, ConvertCoefFloatToInt(value));
}

// Index 8 is the last one: word 12, just below the right eye's block, or word 21.
EKVStatus VLK4GhostbusterWidget::SetDolbyCSC_Coefficient_B_Z(VLK4Ghostbuster3DChannelSelect eye, int value)
{
    return WriteCoefficient(eye, 8, value);
}

EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_Z(VLK4Ghostbuster3DChannelSelect eye,
                                                             double& value)
{
    int read = 0;
    const EKVStatus status = GetDolbyCSC_Coefficient_B_Z(eye, read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

// The index must equal the one in the matching setter, as in each pair above, or a value written
// would not be the one read back.
EKVStatus VLK4GhostbusterWidget::GetDolbyCSC_Coefficient_B_Z(VLK4Ghostbuster3DChannelSelect eye, int& value)
{
    return ReadCoefficient(eye, 8, value);
}
