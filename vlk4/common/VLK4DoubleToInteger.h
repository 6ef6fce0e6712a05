#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncation toward zero of a computed double into an integer of the given type. Converting a value the
// type cannot hold (NaN, an infinity, anything out of range) is undefined behaviour in C++, and curve
// and scaler parameters come from callers: NaN gives 0 and out-of-range values saturate at the type's
// limits.
template <class Integer> Integer VLK4TruncateDouble(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    // Both limits exact as doubles: the lowest value (0 or minus a power of two) and one past the highest.
    const double lowest = static_cast<double>(std::numeric_limits<Integer>::lowest());
    const double pastHighest = std::ldexp(1.0, std::numeric_limits<Integer>::digits);
    if (value <= lowest)
    {
        return std::numeric_limits<Integer>::lowest();
    }
    if (value >= pastHighest)
    {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(value);
}
