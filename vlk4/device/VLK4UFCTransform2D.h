#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

class VLK4UFCPoint2D;
class VLK4UFCRect2D;

// The converters' preset scalings, 1 to 40; any other number is no preset.
typedef uint32_t VLK4UFCTransformPreset;

// A separable scale-and-position transform: (x, y) goes to (x * hScale + hPosition, y * vScale +
// vPosition). Operations taking a pointer give -6 for null and change nothing.
class VLK4UFCTransform2D
{
public:
    static constexpr VLK4UFCTransformPreset cPresetCount = 40;

    // The identity.
    VLK4UFCTransform2D();
    explicit VLK4UFCTransform2D(VLK4UFCTransformPreset preset);
    virtual ~VLK4UFCTransform2D();

    VLK4UFCTransform2D(const VLK4UFCTransform2D&) = default;
    VLK4UFCTransform2D& operator=(const VLK4UFCTransform2D&) = default;

    // Exact comparison of the four members; a NaN never compares equal.
    bool operator==(const VLK4UFCTransform2D& other) const;
    bool operator!=(const VLK4UFCTransform2D& other) const;

    virtual EKVStatus Clear();
    virtual EKVStatus Init(VLK4UFCTransformPreset preset);
    // A preset's scales with both positions 0; any other number changes nothing. Always 2.
    virtual EKVStatus SetTransform(VLK4UFCTransformPreset preset);
    virtual EKVStatus SetScale(double h, double v);
    virtual EKVStatus GetScale(double& h, double& v);
    virtual EKVStatus SetHScale(double h);
    virtual double GetHScale();
    virtual EKVStatus SetVScale(double v);
    virtual double GetVScale();
    virtual EKVStatus SetPosition(double h, double v);
    virtual EKVStatus GetPosition(double& h, double& v);
    virtual EKVStatus SetHPosition(double h);
    virtual double GetHPosition();
    virtual EKVStatus SetVPosition(double v);
    virtual double GetVPosition();
    // This, then t.
    virtual EKVStatus Append(VLK4UFCTransform2D* t);
    // T, then this.
    virtual EKVStatus Prepend(VLK4UFCTransform2D* t);
    // -2, nothing changed, when a scale is 0.
    virtual EKVStatus Invert();
    virtual EKVStatus GetInverse(VLK4UFCTransform2D* out);
    virtual EKVStatus Transform(double x, double y, double& xOut, double& yOut);
    virtual EKVStatus Transform(VLK4UFCPoint2D& in, VLK4UFCPoint2D& out);
    virtual EKVStatus Transform(VLK4UFCPoint2D* in, VLK4UFCPoint2D* out);
    virtual EKVStatus Transform(VLK4UFCRect2D& in, VLK4UFCRect2D& out);
    virtual EKVStatus Transform(VLK4UFCRect2D* in, VLK4UFCRect2D* out);
    // -2, outputs untouched, when a scale is 0.
    virtual EKVStatus InverseTransform(double x, double y, double& xOut, double& yOut);
    virtual EKVStatus InverseTransform(VLK4UFCPoint2D& in, VLK4UFCPoint2D& out);
    virtual EKVStatus InverseTransform(VLK4UFCRect2D& in, VLK4UFCRect2D& out);
    virtual EKVStatus InverseTransform(VLK4UFCRect2D* in, VLK4UFCRect2D* out);
    // Out applies a first, then b.
    virtual EKVStatus Concatenate(VLK4UFCTransform2D* a, VLK4UFCTransform2D* b, VLK4UFCTransform2D* out);

private:
    double mHScale;
    double mVScale;
    double mHPosition;
    double mVPosition;
};
