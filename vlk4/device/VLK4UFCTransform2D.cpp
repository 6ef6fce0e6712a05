/*
 * Holds a scale and an offset for each axis and maps points and rectangles through them, forward
 * or backward. Pointer, point and rectangle forms all narrow down to the scalar forms, a rectangle
 * going through as its two corners. The backward direction builds a temporary inverse and runs the
 * forward mapping on it, so a zero scale is caught in one place. Append and Prepend share
 * Concatenate and differ in argument order. A status above 0 counts as success wherever one method
 * tests another's result.
 */
#include "vlk4/device/VLK4UFCTransform2D.h"

#include "vlk4/device/VLK4UFCPoint2D.h"
#include "vlk4/device/VLK4UFCRect2D.h"

#include <array>
#include <cstddef>

namespace
{

// The number is kept beside the scales for the order check below; SetTransform finds a row by its
// position and does not read it.
struct PresetScale
{
    VLK4UFCTransformPreset preset;
    double h;
    double v;
};

// The literals are the converters' own: near-equal values (1.33333333 and 1.333333333) are separate
// presets.
constexpr std::array<PresetScale, VLK4UFCTransform2D::cPresetCount> cPresets = {{
    {1, 1.0, 1.0},
    {2, 1.0, 0.75},
    {3, 1.33333333, 1.0},
    {4, 0.75, 1.0},
    {5, 1.0, 1.333333333},
    {6, 1.1392414, 0.86000735},
    {7, 1.0, 1.0},
    {8, 0.75, 1.0},
    {9, 1.0, 1.33333333},
    {10, 1.0, 1.1853376206},
    {11, 1.0, 1.1707561074},
    {12, 0.875, 1.16666667},
    {13, 0.875005934, 1.1853376206},
    {14, 0.875005934, 1.1707561074},
    {15, 1.0, 1.3575400479},
    {16, 1.0, 0.75},
    {17, 1.333333333, 1.0},
    {18, 1.0, 1.0},
    {19, 1.142857143, 0.857142858},
    {20, 1.146776406, 0.8600823045},
    {21, 1.148148148, 0.861111111},
    {22, 1.0, 0.703125},
    {23, 1.4222222222, 1.0},
    {24, 1.0, 1.0},
    {25, 1.2232281664, 0.8600823045},
    {26, 1.0, 1.0},
    {27, 0.703125, 1.0},
    {28, 1.0, 1.4222222},
    {29, 0.875, 1.2444444},
    {30, 1.0, 1.4222222},
    {31, 1.0, 0.9374694675134343},
    {32, 1.0667014069828036, 1.0},
    {33, 1.0, 1.0},
    {34, 1.0333506674830641, 0.9687347},
    {35, 1.0, 1.0},
    {36, 0.9374694675134343, 1.0},
    {37, 1.0, 1.0667014069828036},
    {38, 0.9687347, 1.0333506674830641},
    {39, 1.0, 1.0667014069828036},
    {40, 0.99999999999999, 0.99999999999999},
}};

// Checks that row i holds preset i + 1, so row 5 must hold preset 6. SetTransform relies on this,
// and a row out of turn would give another preset's scales. A table short of rows fails too,
// because the rest is filled with zeros and 0 never equals i + 1.
constexpr bool PresetsInOrder()
{
    for (std::size_t i = 0; i < cPresets.size(); i++)
    {
        if (cPresets[i].preset != i + 1)
        {
            return false;
        }
    }
    return true;
}
static_assert(PresetsInOrder(), "the presets are numbered 1 to 40 in order");

} // namespace

VLK4UFCTransform2D::VLK4UFCTransform2D() : mHScale(1.0), mVScale(1.0), mHPosition(0.0), mVPosition(0.0) {}

// Delegating first sets the identity, which is what remains when the preset is out of range and
// SetTransform writes nothing.
VLK4UFCTransform2D::VLK4UFCTransform2D(VLK4UFCTransformPreset preset) : VLK4UFCTransform2D()
{
    VLK4UFCTransform2D::SetTransform(preset);
}

VLK4UFCTransform2D::~VLK4UFCTransform2D() = default;

// No tolerance is applied: presets 5 and 9 differ in the last digits of the vertical scale and are
// unequal, while 1 and 7 are equal.
bool VLK4UFCTransform2D::operator==(const VLK4UFCTransform2D& other) const
{
    return mHScale == other.mHScale && mVScale == other.mVScale && mHPosition == other.mHPosition &&
           mVPosition == other.mVPosition;
}

bool VLK4UFCTransform2D::operator!=(const VLK4UFCTransform2D& other) const
{
    return !(*this == other);
}

EKVStatus VLK4UFCTransform2D::Clear()
{
    mHScale = 1.0;
    mVScale = 1.0;
    mHPosition = 0.0;
    mVPosition = 0.0;
    return EKV_STATUS_SUCCESS;
}

// An unknown preset keeps the current values, so on an object already in use this is no reset;
// Clear is.
EKVStatus VLK4UFCTransform2D::Init(VLK4UFCTransformPreset preset)
{
    SetTransform(preset);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCTransform2D::SetTransform(VLK4UFCTransformPreset preset)
{
    // Also guards the index below, where preset 0 would wrap round to a huge unsigned number. The
    // status is the same whether or not a preset was applied.
    if (preset < 1 || preset > cPresetCount)
    {
        return EKV_STATUS_SUCCESS;
    }
    // Presets count from 1 and rows from 0: preset 6 reads row 5, giving 1.1392414 across and
    // 0.86000735 down.
    const PresetScale& scale = cPresets[preset - 1];
    SetHScale(scale.h);
    SetVScale(scale.v);
    SetHPosition(0.0);
    SetVPosition(0.0);
    return EKV_STATUS_SUCCESS;
}

// A zero scale is accepted here and comes to light later, when an inverse is asked for.
EKVStatus VLK4UFCTransform2D::SetScale(double h, double v)
{
    SetHScale(h);
    return SetVScale(v);
}

EKVStatus VLK4UFCTransform2D::GetScale(double& h, double& v)
{
    h = GetHScale();
    v = GetVScale();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCTransform2D::SetHScale(double h)
{
    mHScale = h;
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCTransform2D::GetHScale()
{
    return mHScale;
}

EKVStatus VLK4UFCTransform2D::SetVScale(double v)
{
    mVScale = v;
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCTransform2D::GetVScale()
{
    return mVScale;
}

EKVStatus VLK4UFCTransform2D::SetPosition(double h, double v)
{
    SetHPosition(h);
    return SetVPosition(v);
}

EKVStatus VLK4UFCTransform2D::GetPosition(double& h, double& v)
{
    h = GetHPosition();
    v = GetVPosition();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCTransform2D::SetHPosition(double h)
{
    mHPosition = h;
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCTransform2D::GetHPosition()
{
    return mHPosition;
}

EKVStatus VLK4UFCTransform2D::SetVPosition(double v)
{
    mVPosition = v;
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCTransform2D::GetVPosition()
{
    return mVPosition;
}

EKVStatus VLK4UFCTransform2D::Append(VLK4UFCTransform2D* t)
{
    if (t == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4UFCTransform2D result;
    // None of the three pointers can be null here. Appending a transform to itself works: scale 2
    // with position 3 becomes scale 4 with position 9.
    Concatenate(this, t, &result);
    *this = result;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCTransform2D::Prepend(VLK4UFCTransform2D* t)
{
    if (t == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4UFCTransform2D result;
    Concatenate(t, this, &result);
    *this = result;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCTransform2D::Invert()
{
    if (mHScale == 0.0 || mVScale == 0.0)
    {
        return EKV_STATUS_FAILED;
    }
    // The positions go first, while the scales still hold their forward values. Scale 2 with
    // position 10 inverts to scale 0.5 with position -5; dividing by the new scale would give -20.
    mHPosition = -mHPosition / mHScale;
    mVPosition = -mVPosition / mVScale;
    mHScale = 1.0 / mHScale;
    mVScale = 1.0 / mVScale;
    return EKV_STATUS_SUCCESS;
}

// The out object must be a different one from this, since the position lines still divide by this
// object's scales after those of out are set.
EKVStatus VLK4UFCTransform2D::GetInverse(VLK4UFCTransform2D* out)
{
    if (out == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mHScale == 0.0 || mVScale == 0.0)
    {
        return EKV_STATUS_FAILED;
    }
    out->SetHScale(1.0 / mHScale);
    out->SetVScale(1.0 / mVScale);
    out->SetHPosition(-mHPosition / mHScale);
    out->SetVPosition(-mVPosition / mVScale);
    return EKV_STATUS_SUCCESS;
}

// Inputs come by value and the axes do not mix, so the outputs may be the variables passed in.
// Scales 0.75 and 1 with positions 10 and 0 send (100, 50) to (85, 50).
EKVStatus VLK4UFCTransform2D::Transform(double x, double y, double& xOut, double& yOut)
{
    xOut = x * mHScale + mHPosition;
    yOut = y * mVScale + mVPosition;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCTransform2D::Transform(VLK4UFCPoint2D& in, VLK4UFCPoint2D& out)
{
    double x = 0.0;
    double y = 0.0;
    // The result lands in locals first, so in and out may be the same point, as the rectangle form
    // needs, and out is not written on failure.
    const EKVStatus status = Transform(in.X(), in.Y(), x, y);
    if (status <= 0)
    {
        return status;
    }
    return out.Set(x, y);
}

EKVStatus VLK4UFCTransform2D::Transform(VLK4UFCPoint2D* in, VLK4UFCPoint2D* out)
{
    if (in == nullptr || out == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return Transform(*in, *out);
}

// Maps both corners in place and writes out after both succeed. A negative scale reverses the
// order of the corners on its axis before they reach Set.
EKVStatus VLK4UFCTransform2D::Transform(VLK4UFCRect2D& in, VLK4UFCRect2D& out)
{
    VLK4UFCPoint2D pt0;
    VLK4UFCPoint2D pt1;
    in.Get(pt0, pt1);
    EKVStatus status = Transform(pt0, pt0);
    if (status <= 0)
    {
        return status;
    }
    status = Transform(pt1, pt1);
    if (status <= 0)
    {
        return status;
    }
    return out.Set(pt0, pt1);
}

EKVStatus VLK4UFCTransform2D::Transform(VLK4UFCRect2D* in, VLK4UFCRect2D* out)
{
    if (in == nullptr || out == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return Transform(*in, *out);
}

// Works out the inverse anew on each call, twice for a rectangle; for many points, one GetInverse
// followed by Transform saves the divisions. With scale 0.75 and position 10, 85 goes back to 100,
// up to rounding.
EKVStatus VLK4UFCTransform2D::InverseTransform(double x, double y, double& xOut, double& yOut)
{
    VLK4UFCTransform2D inverse;
    const EKVStatus status = GetInverse(&inverse);
    if (status <= 0)
    {
        return status;
    }
    return inverse.Transform(x, y, xOut, yOut);
}

EKVStatus VLK4UFCTransform2D::InverseTransform(VLK4UFCPoint2D& in, VLK4UFCPoint2D& out)
{
    double x = 0.0;
    double y = 0.0;
    const EKVStatus status = InverseTransform(in.X(), in.Y(), x, y);
    if (status <= 0)
    {
        return status;
    }
    return out.Set(x, y);
}

EKVStatus VLK4UFCTransform2D::InverseTransform(VLK4UFCRect2D& in, VLK4UFCRect2D& out)
{
    VLK4UFCPoint2D pt0;
    VLK4UFCPoint2D pt1;
    in.Get(pt0, pt1);
    EKVStatus status = InverseTransform(pt0, pt0);
    if (status <= 0)
    {
        return status;
    }
    status = InverseTransform(pt1, pt1);
    if (status <= 0)
    {
        return status;
    }
    return out.Set(pt0, pt1);
}

EKVStatus VLK4UFCTransform2D::InverseTransform(VLK4UFCRect2D* in, VLK4UFCRect2D* out)
{
    if (in == nullptr || out == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return InverseTransform(*in, *out);
}

EKVStatus VLK4UFCTransform2D::Concatenate(VLK4UFCTransform2D* a, VLK4UFCTransform2D* b,
                                          VLK4UFCTransform2D* out)
{
    if (a == nullptr || b == nullptr || out == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Substituting a's result into b multiplies the scales and passes a's position through b's
    // scale. With a at scale 2, position 3 and b at scale 10, position 1, the result is scale 20,
    // position 31; swapped, the position is 5. Everything is computed before the first write, so
    // out may be a or b.
    const double hScale = a->mHScale * b->mHScale;
    const double vScale = a->mVScale * b->mVScale;
    const double hPosition = b->mHPosition + b->mHScale * a->mHPosition;
    const double vPosition = b->mVPosition + b->mVScale * a->mVPosition;
    out->mHScale = hScale;
    out->mVScale = vScale;
    out->mHPosition = hPosition;
    out->mVPosition = vPosition;
    return EKV_STATUS_SUCCESS;
}
