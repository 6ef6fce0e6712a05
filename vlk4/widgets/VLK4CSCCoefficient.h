#pragma once

// The colour-matrix coefficient of the histogram's and the codecs' converters: signed, 27 bits, 24 of
// them fraction, so -4 .. 4 - 2^-24. A value beyond the field is clamped in floating point before it
// becomes an integer, so magnitudes of 128 and more cannot overflow the conversion.
class VLK4CSCCoefficient
{
public:
    static constexpr int cMin = -(1 << 26);
    static constexpr int cMax = (1 << 26) - 1;
    static constexpr double cScale = 16777216.0; // 2^24

    // x * 2^24 truncated towards zero, saturated at the 32-bit limits.
    static int FloatToInt(double value);
    static double IntToFloat(int value);
    // Clamps to the 27-bit field.
    static int HardwareLimit(int value);
    // The field's value for a coefficient: clamped to the field, then truncated.
    static int ToHardware(double value);
};
