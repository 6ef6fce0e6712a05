/*
 * Keeps a rectangle as two corner points and derives its sizes, centre, bounds and clipping from
 * them on request. The constructors and the whole-rectangle setters end in the four-value Set,
 * while the pointer forms check for null and pass on to the reference forms or to the points. The
 * corners are stored as given and are not sorted, so code that needs an ordered edge must ask for
 * the minimum or maximum.
 */
#include "vlk4/device/VLK4UFCRect2D.h"

#include <algorithm>
#include <cmath>

namespace
{

// The order of the tests matters when the bounds are inverted: with lower 10 and upper 5, a value
// of 7 gives 10 and a value of 12 gives 5.
double Clamp(double value, double lower, double upper)
{
    if (value < lower)
    {
        return lower;
    }
    if (value > upper)
    {
        return upper;
    }
    return value;
}

} // namespace

VLK4UFCRect2D::VLK4UFCRect2D()
{
    // The class is named because virtual calls made during construction do not reach a derived
    // override.
    VLK4UFCRect2D::Set(0.0, 0.0, 1.0, 1.0);
}

VLK4UFCRect2D::VLK4UFCRect2D(double x0, double y0, double x1, double y1)
{
    VLK4UFCRect2D::Set(x0, y0, x1, y1);
}

VLK4UFCRect2D::VLK4UFCRect2D(VLK4UFCPoint2D& pt0, VLK4UFCPoint2D& pt1)
{
    VLK4UFCRect2D::Set(pt0, pt1);
}

// With a null pointer Set changes nothing, so both corners keep the points' own default of (0, 0),
// not the unit rectangle.
VLK4UFCRect2D::VLK4UFCRect2D(VLK4UFCPoint2D* pt0, VLK4UFCPoint2D* pt1)
{
    VLK4UFCRect2D::Set(pt0, pt1);
}

// The parameter is not const, so a const rectangle cannot be copied through this constructor.
VLK4UFCRect2D::VLK4UFCRect2D(VLK4UFCRect2D& rect)
{
    VLK4UFCRect2D::Set(rect);
}

VLK4UFCRect2D::VLK4UFCRect2D(VLK4UFCRect2D* rect)
{
    VLK4UFCRect2D::Set(rect);
}

VLK4UFCRect2D::~VLK4UFCRect2D() = default;

EKVStatus VLK4UFCRect2D::Set(double x0, double y0, double x1, double y1)
{
    mPt0.Set(x0, y0);
    mPt1.Set(x1, y1);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCRect2D::Set(VLK4UFCPoint2D& pt0, VLK4UFCPoint2D& pt1)
{
    // The four values are read before either corner is written, so setting a rectangle from itself
    // works.
    return Set(pt0.X(), pt0.Y(), pt1.X(), pt1.Y());
}

EKVStatus VLK4UFCRect2D::Set(VLK4UFCPoint2D* pt0, VLK4UFCPoint2D* pt1)
{
    if (pt0 == nullptr || pt1 == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return Set(*pt0, *pt1);
}

EKVStatus VLK4UFCRect2D::Set(VLK4UFCRect2D& rect)
{
    return Set(rect.mPt0, rect.mPt1);
}

EKVStatus VLK4UFCRect2D::Set(VLK4UFCRect2D* rect)
{
    if (rect == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return Set(*rect);
}

EKVStatus VLK4UFCRect2D::SetPt0(double x, double y)
{
    return mPt0.Set(x, y);
}

EKVStatus VLK4UFCRect2D::SetPt0(VLK4UFCPoint2D& point)
{
    return mPt0.Set(point);
}

EKVStatus VLK4UFCRect2D::SetPt0(VLK4UFCPoint2D* point)
{
    return mPt0.Set(point);
}

EKVStatus VLK4UFCRect2D::SetPt1(double x, double y)
{
    return mPt1.Set(x, y);
}

EKVStatus VLK4UFCRect2D::SetPt1(VLK4UFCPoint2D& point)
{
    return mPt1.Set(point);
}

EKVStatus VLK4UFCRect2D::SetPt1(VLK4UFCPoint2D* point)
{
    return mPt1.Set(point);
}

EKVStatus VLK4UFCRect2D::Get(double& x0, double& y0, double& x1, double& y1)
{
    mPt0.Get(x0, y0);
    return mPt1.Get(x1, y1);
}

EKVStatus VLK4UFCRect2D::Get(VLK4UFCPoint2D& pt0, VLK4UFCPoint2D& pt1)
{
    const EKVStatus status = mPt0.Get(pt0);
    // A status of 0 or below ends the copy with pt1 untouched.
    if (status <= 0)
    {
        return status;
    }
    return mPt1.Get(pt1);
}

EKVStatus VLK4UFCRect2D::Get(VLK4UFCPoint2D* pt0, VLK4UFCPoint2D* pt1)
{
    // The null test is made by the point's Get, one corner at a time, so pt1 is looked at after
    // pt0 has been copied.
    const EKVStatus status = mPt0.Get(pt0);
    if (status <= 0)
    {
        return status;
    }
    return mPt1.Get(pt1);
}

EKVStatus VLK4UFCRect2D::Get(VLK4UFCRect2D& rect)
{
    return rect.Set(*this);
}

EKVStatus VLK4UFCRect2D::Get(VLK4UFCRect2D* rect)
{
    if (rect == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return Get(*rect);
}

EKVStatus VLK4UFCRect2D::GetPt0(double& x, double& y)
{
    return mPt0.Get(x, y);
}

EKVStatus VLK4UFCRect2D::GetPt0(VLK4UFCPoint2D& point)
{
    return mPt0.Get(point);
}

EKVStatus VLK4UFCRect2D::GetPt0(VLK4UFCPoint2D* point)
{
    return mPt0.Get(point);
}

EKVStatus VLK4UFCRect2D::GetPt1(double& x, double& y)
{
    return mPt1.Get(x, y);
}

EKVStatus VLK4UFCRect2D::GetPt1(VLK4UFCPoint2D& point)
{
    return mPt1.Get(point);
}

EKVStatus VLK4UFCRect2D::GetPt1(VLK4UFCPoint2D* point)
{
    return mPt1.Get(point);
}

EKVStatus VLK4UFCRect2D::GetWidth(double& value)
{
    value = width();
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCRect2D::width()
{
    // This is the distance between the corners, not a count of pixels: corners at 0 and 1919 give
    // 1919.
    return std::fabs(mPt1.X() - mPt0.X());
}

EKVStatus VLK4UFCRect2D::GetHeight(double& value)
{
    value = height();
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCRect2D::height()
{
    return std::fabs(mPt1.Y() - mPt0.Y());
}

EKVStatus VLK4UFCRect2D::GetCenter(double& x, double& y)
{
    // The midpoint does not depend on the order of the corners; 0 and 1919 give 959.5.
    x = (mPt0.X() + mPt1.X()) * 0.5;
    y = (mPt0.Y() + mPt1.Y()) * 0.5;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCRect2D::GetCenter(VLK4UFCPoint2D& point)
{
    double x = 0.0;
    double y = 0.0;
    GetCenter(x, y);
    return point.Set(x, y);
}

EKVStatus VLK4UFCRect2D::GetCenter(VLK4UFCPoint2D* point)
{
    if (point == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return GetCenter(*point);
}

EKVStatus VLK4UFCRect2D::GetMinX(double& x)
{
    x = minX();
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCRect2D::minX()
{
    // Corners at x = 30 and x = 10 give 10 here and 30 from maxX, whichever of them is mPt0.
    return std::min(mPt0.X(), mPt1.X());
}

EKVStatus VLK4UFCRect2D::GetMaxX(double& x)
{
    x = maxX();
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCRect2D::maxX()
{
    return std::max(mPt0.X(), mPt1.X());
}

EKVStatus VLK4UFCRect2D::GetMinY(double& y)
{
    y = minY();
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCRect2D::minY()
{
    return std::min(mPt0.Y(), mPt1.Y());
}

EKVStatus VLK4UFCRect2D::GetMaxY(double& y)
{
    y = maxY();
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCRect2D::maxY()
{
    return std::max(mPt0.Y(), mPt1.Y());
}

EKVStatus VLK4UFCRect2D::AddOffset(double dx, double dy)
{
    // Both corners move by the same amount, so the size is kept.
    return AddOffset(dx, dy, dx, dy);
}

// The offsets belong to the stored corners, not to the left or right side, and unequal ones change
// the size.
EKVStatus VLK4UFCRect2D::AddOffset(double dx0, double dy0, double dx1, double dy1)
{
    mPt0.AddOffset(dx0, dy0);
    return mPt1.AddOffset(dx1, dy1);
}

EKVStatus VLK4UFCRect2D::ClipRect(VLK4UFCRect2D& clip)
{
    // The bounds are read before the corners change, so clipping a rectangle with itself works.
    // One that lies wholly outside collapses onto the clip's edge: x from 10 to 20 against a clip
    // of 0 to 5 becomes 5 to 5, width 0.
    const double left = clip.mPt0.X();
    const double right = clip.mPt1.X();
    const double top = clip.mPt0.Y();
    const double bottom = clip.mPt1.Y();
    mPt0.Set(Clamp(mPt0.X(), left, right), Clamp(mPt0.Y(), top, bottom));
    mPt1.Set(Clamp(mPt1.X(), left, right), Clamp(mPt1.Y(), top, bottom));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCRect2D::ClipRect(VLK4UFCRect2D* clip)
{
    if (clip == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return ClipRect(*clip);
}
