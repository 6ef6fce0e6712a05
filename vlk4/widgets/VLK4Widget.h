#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4FeatureTable.h"
#include "vlk4/device/VLK4FieldDisplayPreference.h"
#include "vlk4/device/VLK4FieldType.h"
#include "vlk4/device/VLK4RegisterInfo.h"
#include "vlk4/device/VLK4WidgetType.h"

#include <string>
#include <vector>

class VLK4AudioSourceMap;
class VLK4AudioStreamMap;
class VLK4BaseMessage;
class VLK4DeviceControl;
class VLK4DeviceFeatures;
class VLK4InterruptLink;
class VLK4InterruptVector;
class VLK4RegisterCache;
class VLK4StateRegisterObject;
class VLK4VideoSourceMap;

// The base of every hardware block of a device. A block has an identity (type, instance, name,
// description, bus), takes the device's services from the control context when it is initialised
// (none of them owned), saves configuration records into driver-held virtual registers, and describes
// its registers in a register index for register-browsing tools.
class VLK4Widget
{
public:
    VLK4Widget();
    virtual ~VLK4Widget();

    VLK4Widget(const VLK4Widget&) = delete;
    VLK4Widget& operator=(const VLK4Widget&) = delete;

    // Keeps the control and the instance and takes the services from the control. -6 for a null
    // control, -2 when the control lacks a service. A block class's own Initialize calls this first
    // and then finds its registers from the features (-12 when its feature or instance is absent).
    virtual EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance);
    virtual EKVStatus InitializeHardware();
    // A null text leaves the old one.
    virtual void SetName(const char* name);
    virtual void SetDescription(const char* description);
    virtual EKVStatus Open();
    virtual EKVStatus Close();
    // The bus on which the block selects its video sources.
    virtual void SetBus(std::string bus);
    // Writes the record's words whole into registers reg, reg + 1 and so on, in order; the first
    // failing write ends it and is returned. -6 for a null record.
    virtual EKVStatus WriteVirtualState(VLK4StateRegisterObject* state, unsigned int reg);
    // Reads the same words back into the record; the words restored before a failing read stay.
    virtual EKVStatus ReadVirtualState(VLK4StateRegisterObject* state, unsigned int reg);
    // Fills the register index; the base adds nothing.
    virtual EKVStatus BuildRegisterIndex();
    // Returns the new number of registers.
    virtual long AddRegister(const char* name, const char* description, unsigned long offset,
                             unsigned long range, bool readOnly, bool writeOnly, bool hardware,
                             bool isVirtual);
    // Returns the register's new number of fields, or -4 for a register that does not exist.
    virtual long AddField(unsigned long registerIndex, const char* name, const char* description,
                          unsigned long bitOffset, unsigned long bitSize, VLK4FieldType type,
                          VLK4FieldDisplayPreference preference, unsigned long significandSize);
    // Returns the field's new number of named values, or -4 for a register or field that does not
    // exist.
    virtual long AddEnum(unsigned long registerIndex, unsigned long fieldIndex, const char* name,
                         const char* description, int value);

    void SetType(VLK4WidgetType type);
    VLK4WidgetType GetType() const;
    void SetIndex(unsigned long instance);
    unsigned long GetIndex() const;
    std::string GetWidgetName() const;
    // The transport's device name; empty before Initialize.
    std::string GetDeviceName() const;
    std::string GetDescription() const;
    void SetRegisterOffset(unsigned long offset);
    unsigned long GetRegisterOffset() const;
    // Builds the index first while it is empty.
    unsigned long GetNumberOfRegisters();
    // The record, or an empty one for an index out of range. Neither builds the index.
    const VLK4RegisterInfo& GetRegister(unsigned long index) const;
    const std::vector<VLK4RegisterInfo>& GetRegisters() const;

protected:
    // The block's hardware register base: the device's VideoRegisterBase plus the block feature's value
    // at the block's instance. -12 when the device lacks the base feature or the feature has no value
    // for the instance, -2 before Initialize; base is left alone on failure.
    EKVStatus FindRegisterBase(_VLK4Feature blockFeature, unsigned long& base) const;
    // The same for the block's virtual registers, counted from VirtualRegisterBase.
    EKVStatus FindVirtualRegisterBase(_VLK4Feature virtualFeature, unsigned long& base) const;

    VLK4DeviceControl* mpDeviceControl;
    unsigned long mIndex;
    VLK4RegisterCache* mpRegisterCache;
    VLK4DeviceFeatures* mpDeviceFeatures;
    VLK4InterruptLink* mpInterruptLink;
    VLK4BaseMessage* mpMessage;
    VLK4VideoSourceMap* mpVideoSourceMap;
    VLK4InterruptVector* mpInterruptVector;
    VLK4AudioSourceMap* mpAudioSourceMap;
    VLK4AudioStreamMap* mpAudioStreamMap;
    // The block's register base within the device.
    unsigned long mRegisterOffset;
    VLK4WidgetType mType;
    VLK4RegisterInfo mDefaultRegister;
    std::string mName;
    std::string mDescription;
    std::string mBus;
    std::vector<VLK4RegisterInfo> mRegisters;
};
