/*
 * Compares crops by exact double values, without tolerance, and prints them as text; a crop
 * holding a NaN differs even from itself.
 */
#include "vlk4/common/VLK4ScalerCrop.h"

#include <sstream>

bool VLK4ScalerCrop::operator==(const VLK4ScalerCrop& other) const
{
    return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
}

bool VLK4ScalerCrop::operator!=(const VLK4ScalerCrop& other) const
{
    return !(*this == other);
}

std::string VLK4ScalerCrop::dump() const
{
    std::ostringstream text;
    text << "l=" << left << " r=" << right << " t=" << top << " b=" << bottom;
    return text.str();
}
