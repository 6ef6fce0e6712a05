#pragma once

#include "ekvstuff/system/EKVStatus.h"

// A point of the converters' picture geometry, in picture units (pixels across, lines down).
class VLK4UFCPoint2D
{
public:
    VLK4UFCPoint2D();
    VLK4UFCPoint2D(double x, double y);
    virtual ~VLK4UFCPoint2D();

    VLK4UFCPoint2D(const VLK4UFCPoint2D&) = default;
    VLK4UFCPoint2D& operator=(const VLK4UFCPoint2D&) = default;

    virtual EKVStatus Set(double x, double y);
    virtual EKVStatus Set(VLK4UFCPoint2D& point);
    // -6 for null, nothing changed.
    virtual EKVStatus Set(VLK4UFCPoint2D* point);
    virtual EKVStatus SetX(double x);
    virtual EKVStatus SetY(double y);
    virtual EKVStatus Get(double& x, double& y);
    // Copy this point into the argument; -6 for null.
    virtual EKVStatus Get(VLK4UFCPoint2D& point);
    virtual EKVStatus Get(VLK4UFCPoint2D* point);
    virtual EKVStatus GetX(double& x);
    virtual double X();
    virtual EKVStatus GetY(double& y);
    virtual double Y();
    virtual EKVStatus AddOffset(double dx, double dy);

private:
    double mX;
    double mY;
};
