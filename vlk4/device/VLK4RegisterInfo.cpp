/*
 * Holds the description of one register: its own properties, an ordered list of bit fields and,
 * for each field, an ordered list of named values. The lists grow through AddFieldInfoToRegister
 * and AddEnumInfoToField, a field before its enums, and the getters address entries by zero-based
 * position. Lookups go through Field and Enum, which return null past the end, so a getter given a
 * bad position answers with an empty string, 0 or another default. Two converters turn a raw field
 * value into a signed number with the help of SignExtend.
 */
#include "vlk4/device/VLK4RegisterInfo.h"

#include <cmath>

namespace
{
// Building a std::string from a null pointer is undefined, so a null name or description becomes
// an empty string.
std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

VLK4RegisterInfo::VLK4RegisterInfo() = default;

VLK4RegisterInfo::VLK4RegisterInfo(const char* name, const char* description, unsigned long offset,
                                   unsigned long range, bool readOnly, bool writeOnly, bool hardware,
                                   bool isVirtual)
{
    mInfo.name = Text(name);
    mInfo.description = Text(description);
    mInfo.offset = offset;
    mInfo.range = range;
    mInfo.readOnly = readOnly;
    mInfo.writeOnly = writeOnly;
    mInfo.hardware = hardware;
    mInfo.isVirtual = isVirtual;
}

VLK4RegisterInfo::~VLK4RegisterInfo() = default;

std::string VLK4RegisterInfo::GetRegisterName() const
{
    return mInfo.name;
}

std::string VLK4RegisterInfo::GetRegisterDescription() const
{
    return mInfo.description;
}

unsigned long VLK4RegisterInfo::GetRegisterOffset() const
{
    return mInfo.offset;
}

unsigned long VLK4RegisterInfo::GetRegisterRange() const
{
    return mInfo.range;
}

bool VLK4RegisterInfo::IsRegisterReadOnly() const
{
    return mInfo.readOnly;
}

bool VLK4RegisterInfo::IsRegisterWriteOnly() const
{
    return mInfo.writeOnly;
}

bool VLK4RegisterInfo::IsRegisterHardware() const
{
    return mInfo.hardware;
}

bool VLK4RegisterInfo::IsRegisterVirtual() const
{
    return mInfo.isVirtual;
}

unsigned long VLK4RegisterInfo::GetNumberOfFields() const
{
    return mFields.size();
}

std::string VLK4RegisterInfo::GetFieldName(unsigned long field) const
{
    const VLK4FieldInfo* info = Field(field);
    return info != nullptr ? info->name : std::string();
}

std::string VLK4RegisterInfo::GetFieldDescription(unsigned long field) const
{
    const VLK4FieldInfo* info = Field(field);
    return info != nullptr ? info->description : std::string();
}

unsigned long VLK4RegisterInfo::GetFieldOffset(unsigned long field) const
{
    const VLK4FieldInfo* info = Field(field);
    return info != nullptr ? info->bitOffset : 0;
}

unsigned long VLK4RegisterInfo::GetFieldSize(unsigned long field) const
{
    const VLK4FieldInfo* info = Field(field);
    return info != nullptr ? info->bitSize : 0;
}

VLK4FieldType VLK4RegisterInfo::GetFieldType(unsigned long field) const
{
    const VLK4FieldInfo* info = Field(field);
    return info != nullptr ? info->type : VLK4_FieldType_None;
}

unsigned long VLK4RegisterInfo::GetSignificandSize(unsigned long field) const
{
    const VLK4FieldInfo* info = Field(field);
    return info != nullptr ? info->significandSize : 0;
}

VLK4FieldDisplayPreference VLK4RegisterInfo::GetFieldDisplayPreference(unsigned long field) const
{
    const VLK4FieldInfo* info = Field(field);
    // A missing field reads as hexadecimal, which a real field may report too; GetNumberOfFields
    // tells the two apart.
    return info != nullptr ? info->displayPreference : VLK4_FieldDisplayPreference_Hexadecimal;
}

double VLK4RegisterInfo::ConvertFieldValueToFloat(unsigned long field, unsigned int raw) const
{
    // The field's bit offset is not applied, so raw must already be moved down to bit 0. An 8-bit
    // field with 4 significand bits turns 0xF8 into -8 and then into -8 / 16 = -0.5.
    const int32_t value = static_cast<int32_t>(SignExtend(field, raw));
    // The cast to int comes before the minus sign, as negating an unsigned long would wrap around.
    // Taken modulo 32, a significand size of 32 leaves the integer unscaled.
    return std::ldexp(static_cast<double>(value), -static_cast<int>(GetSignificandSize(field) % 32));
}

int VLK4RegisterInfo::ConvertFieldValueToInt(unsigned long field, unsigned int raw) const
{
    // The field type is not consulted: an 8-bit field holding 0xFF comes out as -1 whatever its
    // type.
    return static_cast<int32_t>(SignExtend(field, raw));
}

unsigned long VLK4RegisterInfo::GetNumberOfEnumValues(unsigned long field) const
{
    const VLK4FieldInfo* info = Field(field);
    return info != nullptr ? info->enums.size() : 0;
}

std::string VLK4RegisterInfo::GetEnumName(unsigned long field, unsigned long value) const
{
    const VLK4EnumInfo* info = Enum(field, value);
    return info != nullptr ? info->name : std::string();
}

std::string VLK4RegisterInfo::GetEnumDescription(unsigned long field, unsigned long value) const
{
    const VLK4EnumInfo* info = Enum(field, value);
    return info != nullptr ? info->description : std::string();
}

int VLK4RegisterInfo::GetEnumValue(unsigned long field, unsigned long value) const
{
    // The argument named value is a position in the field's list, and the number stored there is
    // returned.
    const VLK4EnumInfo* info = Enum(field, value);
    return info != nullptr ? info->value : 0;
}

unsigned long VLK4RegisterInfo::AddFieldInfoToRegister(const char* name, const char* description,
                                                       unsigned long bitOffset, unsigned long bitSize,
                                                       VLK4FieldType type,
                                                       VLK4FieldDisplayPreference preference,
                                                       unsigned long significandSize)
{
    VLK4FieldInfo info;
    info.name = Text(name);
    info.description = Text(description);
    info.bitOffset = bitOffset;
    info.bitSize = bitSize;
    info.type = type;
    info.significandSize = significandSize;
    info.displayPreference = preference;
    mFields.push_back(std::move(info));
    // The new count is returned, so the field just added sits at that number minus one, the
    // position AddEnumInfoToField expects.
    return mFields.size();
}

unsigned long VLK4RegisterInfo::AddEnumInfoToField(unsigned long field, const char* name,
                                                   const char* description, int value)
{
    if (field >= mFields.size())
    {
        // 0 means a missing field and nothing else, since a successful add returns at least 1.
        return 0;
    }
    VLK4EnumInfo info;
    info.name = Text(name);
    info.description = Text(description);
    info.value = value;
    mFields[field].enums.push_back(std::move(info));
    return mFields[field].enums.size();
}

const VLK4RegisterInfo::VLK4FieldInfo* VLK4RegisterInfo::Field(unsigned long field) const
{
    // The pointer leads into mFields and may dangle once another field is added, so the getters
    // copy from it at once.
    return field < mFields.size() ? &mFields[field] : nullptr;
}

const VLK4RegisterInfo::VLK4EnumInfo* VLK4RegisterInfo::Enum(unsigned long field, unsigned long value) const
{
    const VLK4FieldInfo* info = Field(field);
    if (info == nullptr || value >= info->enums.size())
    {
        return nullptr;
    }
    return &info->enums[value];
}

uint32_t VLK4RegisterInfo::SignExtend(unsigned long field, unsigned int raw) const
{
    const unsigned long size = GetFieldSize(field);
    // Tests the field's top bit and, when set, fills every bit above it. For 12 bits, 0x800
    // becomes 0xFFFFF800, which is -2048, while 0x7FF stays 2047. Size 0, as a missing field
    // gives, and sizes from 32 up return raw unchanged, which also keeps both shift counts in
    // range.
    if (size >= 1 && size <= 31 && (raw & (1u << (size - 1))) != 0)
    {
        return raw | ~((1u << size) - 1u);
    }
    return raw;
}
