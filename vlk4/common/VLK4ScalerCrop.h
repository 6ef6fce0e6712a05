#pragma once

#include <string>

// A rectangle of the 4K scaler, in pixel and line coordinates. A plain value.
struct VLK4ScalerCrop
{
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    // All four equal (a NaN never is).
    bool operator==(const VLK4ScalerCrop& other) const;
    bool operator!=(const VLK4ScalerCrop& other) const;
    // "l=<left> r=<right> t=<top> b=<bottom>", each in a stream's default format of a double.
    std::string dump() const;
};
