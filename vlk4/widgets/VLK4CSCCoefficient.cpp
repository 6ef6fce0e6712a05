/*
 * Converts coefficients between double and fixed point; both double-to-integer conversions share
 * one helper that tests the limits before casting, since casting an out-of-range double to int is
 * undefined.
 */
#include "vlk4/widgets/VLK4CSCCoefficient.h"

#include <cmath>

namespace
{

int ClampedTruncation(double scaled, double low, double high)
{
    // NaN has no place in the field; it reads as 0.
    if (std::isnan(scaled))
    {
        return 0;
    }
    if (scaled <= low)
    {
        return static_cast<int>(low);
    }
    if (scaled >= high)
    {
        return static_cast<int>(high);
    }
    return static_cast<int>(scaled);
}

} // namespace

int VLK4CSCCoefficient::FloatToInt(double value)
{
    return ClampedTruncation(value * cScale, -2147483648.0, 2147483647.0);
}

double VLK4CSCCoefficient::IntToFloat(int value)
{
    // Dividing by a double keeps the fraction: 8388608 gives 0.5.
    return value / cScale;
}

int VLK4CSCCoefficient::HardwareLimit(int value)
{
    return value < cMin ? cMin : (value > cMax ? cMax : value);
}

int VLK4CSCCoefficient::ToHardware(double value)
{
    // 4.0 scales to 67108864, one above cMax, so it yields 67108863.
    return ClampedTruncation(value * cScale, cMin, cMax);
}
