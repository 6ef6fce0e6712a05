/*
 * Checks the record that describes one register: its name, place and access flags, the fields
 * added to it and the named values added to a field. Fields and values are appended first and then
 * looked up by an index from 0, and an index past the end gets an empty answer instead of a
 * failure. The last tests turn raw field values into int and double, which depends on the field's
 * size and significand but not on its type.
 */
#include "vlk4/device/VLK4RegisterInfo.h"

#include <gtest/gtest.h>

namespace
{

TEST(VLK4RegisterInfoTest, ARecordKeepsWhatItWasMadeOf)
{
    VLK4RegisterInfo info("Status", "Status of the block", 12, 4, true, false, true, false);
    EXPECT_EQ("Status", info.GetRegisterName());
    EXPECT_EQ("Status of the block", info.GetRegisterDescription());
    EXPECT_EQ(12u, info.GetRegisterOffset());
    EXPECT_EQ(4u, info.GetRegisterRange());
    EXPECT_TRUE(info.IsRegisterReadOnly());
    EXPECT_FALSE(info.IsRegisterWriteOnly());
    EXPECT_TRUE(info.IsRegisterHardware());
    EXPECT_FALSE(info.IsRegisterVirtual());
    EXPECT_EQ(0u, info.GetNumberOfFields());

    // Null texts are kept as empty strings. The access flags are the reverse of the first
    // record's, so a getter that mixed up two arguments would show.
    VLK4RegisterInfo flags(nullptr, nullptr, 0, 1, false, true, false, true);
    EXPECT_EQ("", flags.GetRegisterName());
    EXPECT_EQ("", flags.GetRegisterDescription());
    EXPECT_TRUE(flags.IsRegisterWriteOnly());
    EXPECT_TRUE(flags.IsRegisterVirtual());

    VLK4RegisterInfo empty;
    EXPECT_EQ("", empty.GetRegisterName());
    EXPECT_EQ(0u, empty.GetRegisterRange());
    EXPECT_FALSE(empty.IsRegisterHardware());
}

TEST(VLK4RegisterInfoTest, FieldsAndTheirValuesAreKeptInTheOrderAdded)
{
    VLK4RegisterInfo info("Control", "", 0, 1, false, false, true, false);
    // The return value is the new number of fields, not an index: the first field returns 1 and is
    // then addressed as 0.
    EXPECT_EQ(1u, info.AddFieldInfoToRegister("Mode", "Operating mode", 0, 2, VLK4_FieldType_Unsigned,
                                              VLK4_FieldDisplayPreference_Decimal, 0));
    EXPECT_EQ(2u, info.AddFieldInfoToRegister("Offset", nullptr, 4, 12, VLK4_FieldType_Signed,
                                              VLK4_FieldDisplayPreference_Hexadecimal, 0));
    EXPECT_EQ(1u, info.AddEnumInfoToField(0, "Off", "Switched off", 0));
    EXPECT_EQ(2u, info.AddEnumInfoToField(0, "On", "Switched on", 1));
    // A second name for the value 1 is kept as an entry of its own; values need not be unique.
    EXPECT_EQ(3u, info.AddEnumInfoToField(0, "Also on", nullptr, 1));

    ASSERT_EQ(2u, info.GetNumberOfFields());
    EXPECT_EQ("Mode", info.GetFieldName(0));
    EXPECT_EQ("Operating mode", info.GetFieldDescription(0));
    EXPECT_EQ(0u, info.GetFieldOffset(0));
    EXPECT_EQ(2u, info.GetFieldSize(0));
    EXPECT_EQ(VLK4_FieldType_Unsigned, info.GetFieldType(0));
    EXPECT_EQ(VLK4_FieldDisplayPreference_Decimal, info.GetFieldDisplayPreference(0));
    EXPECT_EQ("Offset", info.GetFieldName(1));
    EXPECT_EQ("", info.GetFieldDescription(1));
    EXPECT_EQ(4u, info.GetFieldOffset(1));
    EXPECT_EQ(12u, info.GetFieldSize(1));
    EXPECT_EQ(VLK4_FieldType_Signed, info.GetFieldType(1));
    EXPECT_EQ(VLK4_FieldDisplayPreference_Hexadecimal, info.GetFieldDisplayPreference(1));

    ASSERT_EQ(3u, info.GetNumberOfEnumValues(0));
    EXPECT_EQ(0u, info.GetNumberOfEnumValues(1));
    EXPECT_EQ("Off", info.GetEnumName(0, 0));
    EXPECT_EQ("Switched on", info.GetEnumDescription(0, 1));
    EXPECT_EQ(1, info.GetEnumValue(0, 1));
    EXPECT_EQ("Also on", info.GetEnumName(0, 2));
    EXPECT_EQ("", info.GetEnumDescription(0, 2));

    // A copy is a record of its own.
    VLK4RegisterInfo copy = info;
    copy.AddEnumInfoToField(1, "Zero", "", 0);
    EXPECT_EQ(0u, info.GetNumberOfEnumValues(1));
    EXPECT_EQ(1u, copy.GetNumberOfEnumValues(1));
}

TEST(VLK4RegisterInfoTest, IndexesPastTheEndAnswerEmptyAndAddNothing)
{
    VLK4RegisterInfo info("Control", "", 0, 1, false, false, true, false);
    info.AddFieldInfoToRegister("Mode", "", 0, 2, VLK4_FieldType_Unsigned,
                                VLK4_FieldDisplayPreference_Decimal, 3);
    // Success returns at least 1, so 0 says that nothing was added.
    EXPECT_EQ(0u, info.AddEnumInfoToField(1, "Nowhere", "", 5));
    EXPECT_EQ(0u, info.GetNumberOfEnumValues(0));
    EXPECT_EQ("", info.GetFieldName(1));
    EXPECT_EQ("", info.GetFieldDescription(7));
    EXPECT_EQ(0u, info.GetFieldOffset(1));
    EXPECT_EQ(0u, info.GetFieldSize(1));
    EXPECT_EQ(VLK4_FieldType_None, info.GetFieldType(1));
    EXPECT_EQ(0u, info.GetSignificandSize(1));
    EXPECT_EQ(0u, info.GetNumberOfEnumValues(1));
    EXPECT_EQ("", info.GetEnumName(0, 0));
    EXPECT_EQ("", info.GetEnumDescription(1, 0));
    // An answer of 0 can also be a real value, so callers should check the number of values first.
    EXPECT_EQ(0, info.GetEnumValue(0, 3));
    // A field that does not exist has no width, so nothing is extended.
    EXPECT_EQ(0xE, info.ConvertFieldValueToInt(1, 0xE));
}

TEST(VLK4RegisterInfoTest, FieldValuesAreSignExtendedFromTheirWidthAndScaledByTheSignificand)
{
    // Field width and fraction bits, the raw value, and the int and double expected from it.
    struct Case
    {
        unsigned long size;
        unsigned long significand;
        unsigned int raw;
        int asInt;
        double asFloat;
    };
    // In 4 bits 0xE has its top bit set, so it becomes -2, and one fraction bit halves that to
    // -1.0. In 27 bits 0x7000000 becomes 0x7000000 - 0x8000000 = -16777216, and dividing by 2^24
    // gives -1.0. A significand of 33 acts as 1, and 32 acts as 0.
    const Case cases[] = {
        {4, 0, 0xE, -2, -2.0},
        {4, 1, 0xE, -2, -1.0},
        {4, 0, 0x7, 7, 7.0},
        {1, 0, 0x1, -1, -1.0},
        {31, 0, 0x40000000, -1073741824, -1073741824.0},
        // Wider bits above the field are not looked at when the sign is clear.
        {8, 0, 0x17F, 0x17F, 383.0},
        // Widths 0 and 32 take the raw value as it is.
        {32, 0, 0xFFFFFFFE, -2, -2.0},
        {0, 0, 0xE, 14, 14.0},
        {0, 0, 0x80000000, -2147483647 - 1, -2147483648.0},
        // The colour-matrix coefficients: 27 bits, 24 of them fraction.
        {27, 24, 0x1000000, 16777216, 1.0},
        {27, 24, 0x7000000, -16777216, -1.0},
        {27, 24, 0x0800000, 8388608, 0.5},
        // The significand counts modulo 32.
        {4, 33, 0xE, -2, -1.0},
        {12, 32, 0x800, -2048, -2048.0},
    };
    for (const Case& c : cases)
    {
        // A new record for each case, so the field under test is always at index 0.
        VLK4RegisterInfo info("r", "", 0, 1, false, false, true, false);
        info.AddFieldInfoToRegister("f", "", 0, c.size, VLK4_FieldType_SignedFixedPoint,
                                    VLK4_FieldDisplayPreference_Hexadecimal, c.significand);
        EXPECT_EQ(c.asInt, info.ConvertFieldValueToInt(0, c.raw)) << c.size << " " << c.raw;
        EXPECT_DOUBLE_EQ(c.asFloat, info.ConvertFieldValueToFloat(0, c.raw)) << c.size << " " << c.raw;
    }
}

TEST(VLK4RegisterInfoTest, TheFieldTypeDoesNotChangeTheConversion)
{
    VLK4RegisterInfo info("r", "", 0, 1, false, false, true, false);
    info.AddFieldInfoToRegister("unsigned", "", 0, 4, VLK4_FieldType_Unsigned,
                                VLK4_FieldDisplayPreference_Decimal, 0);
    // Even a field declared unsigned is sign-extended: 0xE in 4 bits gives -2, not 14. A caller
    // that wants 14 has to use the raw value.
    EXPECT_EQ(-2, info.ConvertFieldValueToInt(0, 0xE));
}

} // namespace
