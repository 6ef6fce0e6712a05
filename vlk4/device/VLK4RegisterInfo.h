#pragma once

#include "vlk4/device/VLK4FieldDisplayPreference.h"
#include "vlk4/device/VLK4FieldType.h"

#include <cstdint>
#include <string>
#include <vector>

// One register of a block's register index, as register-browsing tools see it: the register's place
// relative to the block, its access, and its bit fields with their named values. Held by value in the
// block's index and copied whole.
class VLK4RegisterInfo
{
public:
    struct VLK4EnumInfo
    {
        std::string name;
        std::string description;
        int value = 0;
    };

    struct VLK4FieldInfo
    {
        std::string name;
        std::string description;
        unsigned long bitOffset = 0;
        unsigned long bitSize = 0;
        VLK4FieldType type = VLK4_FieldType_None;
        // Fraction bits of a fixed-point field.
        unsigned long significandSize = 0;
        VLK4FieldDisplayPreference displayPreference = VLK4_FieldDisplayPreference_Hexadecimal;
        std::vector<VLK4EnumInfo> enums;
    };

    struct VLK4RegisterFullInfo
    {
        std::string name;
        std::string description;
        // The register's number relative to the block's register base.
        unsigned long offset = 0;
        // How many consecutive registers the record covers.
        unsigned long range = 0;
        bool readOnly = false;
        bool writeOnly = false;
        bool hardware = false;
        bool isVirtual = false;
    };

    // Null texts are taken as empty ones.
    VLK4RegisterInfo();
    VLK4RegisterInfo(const char* name, const char* description, unsigned long offset, unsigned long range,
                     bool readOnly, bool writeOnly, bool hardware, bool isVirtual);
    virtual ~VLK4RegisterInfo();

    VLK4RegisterInfo(const VLK4RegisterInfo&) = default;
    VLK4RegisterInfo& operator=(const VLK4RegisterInfo&) = default;

    virtual std::string GetRegisterName() const;
    virtual std::string GetRegisterDescription() const;
    virtual unsigned long GetRegisterOffset() const;
    virtual unsigned long GetRegisterRange() const;
    virtual bool IsRegisterReadOnly() const;
    virtual bool IsRegisterWriteOnly() const;
    virtual bool IsRegisterHardware() const;
    virtual bool IsRegisterVirtual() const;

    // Callers keep field and value indexes below the counts; one that is not answers empty or 0 rather
    // than reading past the record.
    virtual unsigned long GetNumberOfFields() const;
    virtual std::string GetFieldName(unsigned long field) const;
    virtual std::string GetFieldDescription(unsigned long field) const;
    virtual unsigned long GetFieldOffset(unsigned long field) const;
    virtual unsigned long GetFieldSize(unsigned long field) const;
    virtual VLK4FieldType GetFieldType(unsigned long field) const;
    virtual unsigned long GetSignificandSize(unsigned long field) const;
    virtual VLK4FieldDisplayPreference GetFieldDisplayPreference(unsigned long field) const;
    // The raw value (already shifted down) sign-extended from the field's width, which the type does
    // not change; the float form is then divided by 2 to the power of the significand size (mod 32).
    virtual double ConvertFieldValueToFloat(unsigned long field, unsigned int raw) const;
    virtual int ConvertFieldValueToInt(unsigned long field, unsigned int raw) const;
    virtual unsigned long GetNumberOfEnumValues(unsigned long field) const;
    virtual std::string GetEnumName(unsigned long field, unsigned long value) const;
    virtual std::string GetEnumDescription(unsigned long field, unsigned long value) const;
    virtual int GetEnumValue(unsigned long field, unsigned long value) const;

    // Returns the new number of fields.
    virtual unsigned long AddFieldInfoToRegister(const char* name, const char* description,
                                                 unsigned long bitOffset, unsigned long bitSize,
                                                 VLK4FieldType type, VLK4FieldDisplayPreference preference,
                                                 unsigned long significandSize);
    // Returns the field's new number of named values; 0, adding nothing, for a field that does not exist.
    virtual unsigned long AddEnumInfoToField(unsigned long field, const char* name, const char* description,
                                             int value);

protected:
    VLK4RegisterFullInfo mInfo;
    std::vector<VLK4FieldInfo> mFields;

private:
    const VLK4FieldInfo* Field(unsigned long field) const;
    const VLK4EnumInfo* Enum(unsigned long field, unsigned long value) const;
    // The field's bits with the sign of its width carried up to bit 31.
    uint32_t SignExtend(unsigned long field, unsigned int raw) const;
};
