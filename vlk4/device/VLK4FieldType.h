#pragma once

#include <cstdint>

// How a register browser reads the bits of a field.
enum VLK4FieldType : uint32_t
{
    VLK4_FieldType_None = 0,
    VLK4_FieldType_Unsigned = 1,
    // Two's complement over the field's width.
    VLK4_FieldType_Signed = 2,
    // Two's complement over the field's width, with the significand size counting the fraction bits.
    VLK4_FieldType_SignedFixedPoint = 3,
    // A system monitor's 16-bit field: a temperature or a supply voltage reading in bits 15-6.
    VLK4_FieldType_MonitorTemperature = 4,
    VLK4_FieldType_MonitorVoltage = 5,
};
