/*
 * Common base of the widgets: it collects the device's services, keeps the register index and
 * moves state objects to and from registers. Initialize must succeed before a derived block relies
 * on the service pointers. The index is filled lazily: GetNumberOfRegisters calls the overridden
 * BuildRegisterIndex, which adds registers, fields and values through the Add methods, and
 * GetRegister then reads them. Register bases are worked out from the device features and mIndex,
 * but storing one in mRegisterOffset is a separate step through SetRegisterOffset.
 */
#include "vlk4/widgets/VLK4Widget.h"

#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
constexpr unsigned int cAllBits = 0xFFFFFFFF;

// Adds the device-wide base to the block's own offset for the given instance. If the base is 0x100
// and the block's values are 0 and 0x40, instance 1 gets 0x140 and instance 2 is absent. On
// failure the caller's base is left as it was.
EKVStatus FindBase(const VLK4DeviceFeatures* features, _VLK4Feature baseFeature, _VLK4Feature blockFeature,
                   unsigned long instance, unsigned long& base)
{
    if (features == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The number of values listed for the block is its number of instances, so this test also
    // keeps the index below within range.
    if (!features->QueryExist(baseFeature) || instance >= features->QueryNumValues(blockFeature))
    {
        return EKV_STATUS_ABSENT;
    }
    const uint32_t index = static_cast<uint32_t>(instance);
    base = static_cast<unsigned long>(features->QueryInteger(baseFeature, 0) +
                                      features->QueryInteger(blockFeature, index));
    return EKV_STATUS_SUCCESS;
}
} // namespace

VLK4Widget::VLK4Widget()
    : mpDeviceControl(nullptr), mIndex(0), mpRegisterCache(nullptr), mpDeviceFeatures(nullptr),
      mpInterruptLink(nullptr), mpMessage(nullptr), mpVideoSourceMap(nullptr), mpInterruptVector(nullptr),
      mpAudioSourceMap(nullptr), mpAudioStreamMap(nullptr), mRegisterOffset(0), mType(VLK4_WidgetType_None),
      mName("Undefined name"), mDescription("Widget"), mBus("Main_Bus")
{
}

VLK4Widget::~VLK4Widget() = default;

// Stops at the first service the control cannot supply and does not undo earlier assignments, so
// after a failure some pointers are set and the rest keep their previous values. The register
// offset is not touched.
EKVStatus VLK4Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    if (control == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mpDeviceControl = control;
    mIndex = instance;

    mpRegisterCache = control->GetRegisterCache();
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpDeviceFeatures = control->GetDeviceFeatures();
    if (mpDeviceFeatures == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpInterruptLink = control->GetInterruptLink();
    if (mpInterruptLink == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpMessage = control->GetMessageControl();
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpVideoSourceMap = control->GetVideoSourceMap();
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpAudioSourceMap = control->GetAudioSourceMap();
    if (mpAudioSourceMap == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpAudioStreamMap = control->GetAudioStreamMap();
    if (mpAudioStreamMap == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpInterruptVector = control->GetInterruptVector();
    if (mpInterruptVector == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Widget::InitializeHardware()
{
    return EKV_STATUS_SUCCESS;
}

// Null keeps the present name; a std::string cannot be assigned from a null pointer.
void VLK4Widget::SetName(const char* name)
{
    if (name != nullptr)
    {
        mName = name;
    }
}

void VLK4Widget::SetDescription(const char* description)
{
    if (description != nullptr)
    {
        mDescription = description;
    }
}

EKVStatus VLK4Widget::Open()
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Widget::Close()
{
    return EKV_STATUS_SUCCESS;
}

void VLK4Widget::SetBus(std::string bus)
{
    mBus = std::move(bus);
}

// Saves the state word by word into consecutive registers: three words at reg 100 go to 100, 101
// and 102. The register number is used as given, without mRegisterOffset.
EKVStatus VLK4Widget::WriteVirtualState(VLK4StateRegisterObject* state, unsigned int reg)
{
    if (state == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // A block that was never initialised has no path to the registers.
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const int size = state->GetStateSize();
    for (int i = 0; i < size; i++)
    {
        const unsigned int index = static_cast<unsigned int>(i);
        const EKVStatus status =
            mpRegisterCache->RegisterWrite(reg + index, state->SaveState(index), cAllBits, 0);
        // Words written before the failure stay written.
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Mirror of WriteVirtualState, with the same word order. A state of size 0 succeeds without any
// register access.
EKVStatus VLK4Widget::ReadVirtualState(VLK4StateRegisterObject* state, unsigned int reg)
{
    if (state == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const int size = state->GetStateSize();
    for (int i = 0; i < size; i++)
    {
        const unsigned int index = static_cast<unsigned int>(i);
        unsigned int word = 0;
        const EKVStatus status = mpRegisterCache->RegisterRead(reg + index, &word, cAllBits, 0);
        // Checked before RestoreState so that a failed read never reaches the object; words
        // restored earlier remain, leaving it partly updated.
        if (status <= 0)
        {
            return status;
        }
        state->RestoreState(index, word);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Widget::BuildRegisterIndex()
{
    return EKV_STATUS_SUCCESS;
}

// Returns the count after adding, so the new register's index is the result minus 1. Growing the
// vector can invalidate references obtained from GetRegister.
long VLK4Widget::AddRegister(const char* name, const char* description, unsigned long offset,
                             unsigned long range, bool readOnly, bool writeOnly, bool hardware,
                             bool isVirtual)
{
    mRegisters.emplace_back(name, description, offset, range, readOnly, writeOnly, hardware, isVirtual);
    return static_cast<long>(mRegisters.size());
}

// The register must have been added before. Otherwise the out-of-range status comes back in place
// of a count, so a caller who is unsure of the index must check before subtracting 1.
long VLK4Widget::AddField(unsigned long registerIndex, const char* name, const char* description,
                          unsigned long bitOffset, unsigned long bitSize, VLK4FieldType type,
                          VLK4FieldDisplayPreference preference, unsigned long significandSize)
{
    if (registerIndex >= mRegisters.size())
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return static_cast<long>(mRegisters[registerIndex].AddFieldInfoToRegister(
        name, description, bitOffset, bitSize, type, preference, significandSize));
}

long VLK4Widget::AddEnum(unsigned long registerIndex, unsigned long fieldIndex, const char* name,
                         const char* description, int value)
{
    // The register is tested first, since the field count can only be asked of an existing one.
    if (registerIndex >= mRegisters.size() || fieldIndex >= mRegisters[registerIndex].GetNumberOfFields())
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return static_cast<long>(
        mRegisters[registerIndex].AddEnumInfoToField(fieldIndex, name, description, value));
}

void VLK4Widget::SetType(VLK4WidgetType type)
{
    mType = type;
}

VLK4WidgetType VLK4Widget::GetType() const
{
    return mType;
}

// Later base lookups use the new instance, but an offset already stored in mRegisterOffset is not
// recalculated.
void VLK4Widget::SetIndex(unsigned long instance)
{
    mIndex = instance;
}

unsigned long VLK4Widget::GetIndex() const
{
    return mIndex;
}

std::string VLK4Widget::GetWidgetName() const
{
    return mName;
}

// Yields an empty string before Initialize has stored a control, or when the control has no base
// IO.
std::string VLK4Widget::GetDeviceName() const
{
    if (mpDeviceControl == nullptr || mpDeviceControl->GetBaseIO() == nullptr)
    {
        return std::string();
    }
    return mpDeviceControl->GetBaseIO()->GetDeviceName();
}

std::string VLK4Widget::GetDescription() const
{
    return mDescription;
}

void VLK4Widget::SetRegisterOffset(unsigned long offset)
{
    mRegisterOffset = offset;
}

unsigned long VLK4Widget::GetRegisterOffset() const
{
    return mRegisterOffset;
}

// Builds the index on first use. A block that adds no registers stays empty, so its
// BuildRegisterIndex runs again on the next call.
unsigned long VLK4Widget::GetNumberOfRegisters()
{
    if (mRegisters.empty())
    {
        BuildRegisterIndex();
    }
    return mRegisters.size();
}

// Does not build the index: call GetNumberOfRegisters first, or every index yields the default
// entry, as one past the end does.
const VLK4RegisterInfo& VLK4Widget::GetRegister(unsigned long index) const
{
    return index < mRegisters.size() ? mRegisters[index] : mDefaultRegister;
}

// Uses this widget's mIndex as the instance and only reports the base; it does not store it.
EKVStatus VLK4Widget::FindRegisterBase(_VLK4Feature blockFeature, unsigned long& base) const
{
    return FindBase(mpDeviceFeatures, VLK4_Feature_VideoRegisterBase, blockFeature, mIndex, base);
}

// Same calculation, but starting from the device's base for virtual registers.
EKVStatus VLK4Widget::FindVirtualRegisterBase(_VLK4Feature virtualFeature, unsigned long& base) const
{
    return FindBase(mpDeviceFeatures, VLK4_Feature_VirtualRegisterBase, virtualFeature, mIndex, base);
}

// Exposes the index as it stands, which is empty until something has built it.
const std::vector<VLK4RegisterInfo>& VLK4Widget::GetRegisters() const
{
    return mRegisters;
}
