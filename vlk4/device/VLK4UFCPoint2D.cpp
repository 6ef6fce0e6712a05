/*
 * Holds an x and y pair in doubles and copies it in and out by value, reference or pointer. The
 * pointer forms test for null and pass on to the reference forms, which end in the two-value Set.
 */
#include "vlk4/device/VLK4UFCPoint2D.h"

VLK4UFCPoint2D::VLK4UFCPoint2D() : mX(0.0), mY(0.0) {}

VLK4UFCPoint2D::VLK4UFCPoint2D(double x, double y) : mX(x), mY(y) {}

VLK4UFCPoint2D::~VLK4UFCPoint2D() = default;

EKVStatus VLK4UFCPoint2D::Set(double x, double y)
{
    mX = x;
    mY = y;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCPoint2D::Set(VLK4UFCPoint2D& point)
{
    return Set(point.mX, point.mY);
}

EKVStatus VLK4UFCPoint2D::Set(VLK4UFCPoint2D* point)
{
    if (point == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return Set(*point);
}

EKVStatus VLK4UFCPoint2D::SetX(double x)
{
    mX = x;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCPoint2D::SetY(double y)
{
    mY = y;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCPoint2D::Get(double& x, double& y)
{
    x = mX;
    y = mY;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCPoint2D::Get(VLK4UFCPoint2D& point)
{
    // The copy goes through the target's virtual Set, so a derived point can react to it.
    return point.Set(mX, mY);
}

EKVStatus VLK4UFCPoint2D::Get(VLK4UFCPoint2D* point)
{
    if (point == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return Get(*point);
}

EKVStatus VLK4UFCPoint2D::GetX(double& x)
{
    x = mX;
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCPoint2D::X()
{
    return mX;
}

EKVStatus VLK4UFCPoint2D::GetY(double& y)
{
    y = mY;
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCPoint2D::Y()
{
    return mY;
}

// Moves the point relative to where it is, so repeated calls add up: 2 and then 3 across move it
// by 5.
EKVStatus VLK4UFCPoint2D::AddOffset(double dx, double dy)
{
    mX += dx;
    mY += dy;
    return EKV_STATUS_SUCCESS;
}
